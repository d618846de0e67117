// The one file a mode writes: refused where it would harm a file of the user's, written
// whole or not at all.

#include "app/OutputFile.h"
#include "tests/app/RunQuorvell.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace quorvell {
namespace {

namespace fs = std::filesystem;

// Sets up a folder of a user's files and checks what a write does to them. The Snapshot tests run
// the program itself in that folder and look at its exit code, its standard error and the files
// afterwards; the OutputFile test calls WriteOutputFile directly, with a callback that can fail
// halfway. Names is taken before and after, to show files added or lost, while Contents shows
// whether the bytes under a name are still the old ones.
const std::string kFamily = "Anna Berg\n- born 1900\nJan Berg\n- father Anna Berg\n";
// The 8 signature bytes and 14 of plain text, 22 in all: a PNG file by its head, though no picture
// could be decoded from it.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "an old picture";

std::string Contents(const fs::path& path)
{
    // A file that cannot be opened reads as empty text, so comparing with a non-empty text also
    // catches a deleted file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& bytes)
{
    // The unnamed stream is destroyed at the semicolon, which flushes and closes the file before
    // anything reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every name in the folder, so that a left-over temporary file shows.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The order of a directory_iterator is unspecified; unsorted, two lists of the same names
    // could compare unequal.
    std::sort(names.begin(), names.end());
    return names;
}

// A folder with a family file, a text with a picture's name, an old picture, a folder
// with a picture's name and a link to the family file.
struct UserFiles {
    UserFiles()
    {
        Write(folder.path / "family.txt", kFamily);
        // Family text under a GEDCOM name: the rows that use it expect a refusal over the ending,
        // whatever the file holds.
        Write(folder.path / "family.ged", kFamily);
        Write(folder.path / "notes.png", "my notes\n");
        Write(folder.path / "old.png", kPng);
        fs::create_directory(folder.path / "pictures.png");
        // The relative target is resolved from the link's own folder, so the link leads to the
        // family.txt beside it.
        fs::create_symlink("family.txt", folder.path / "link.png");
    }
    TemporaryFolder folder;
};

TEST(Snapshot, RefusesEveryOutThatIsNotAPictureOfItsOwn)
{
    // The message is searched for within standard error, so a row may give the whole line or just
    // the telling part.
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    };
    // Some rows break two rules at once and so fix which one is reported. With family.ged as both
    // out and FILE, the ending is named, not the family file; with notes.png as both, the message
    // is that it is the family file, not that it is no PNG picture.
    const std::vector<Row> rows = {
        { "the out forgotten, the default family file taken for it",
          { "--snapshot", "family.txt" },
          "quorvell: family.txt does not end in .png; --snapshot writes a PNG picture only to "
          "a name that does\n" },
        { "a GEDCOM file as out", { "--snapshot", "family.ged" }, "family.ged does not end in .png" },
        { "the family file as out and as FILE",
          { "--snapshot", "family.ged", "family.ged" },
          "family.ged does not end in .png" },
        { "a family file with a picture's name",
          { "--snapshot", "notes.png", "notes.png" },
          "quorvell: notes.png is the family file; --snapshot only reads it\n" },
        { "a link to the family file",
          { "--snapshot", "link.png", "family.txt" },
          "quorvell: link.png is the family file; --snapshot only reads it\n" },
        { "a text with a picture's name",
          { "--snapshot", "notes.png", "family.txt" },
          "quorvell: notes.png exists and is not a PNG picture; --snapshot never writes over "
          "it\n" },
        { "a folder", { "--snapshot", "pictures.png", "family.txt" },
          "quorvell: pictures.png exists and is not a file; --snapshot never writes over it\n" },
    };
    for (const Row& row : rows) {
        // A new folder for each row, so that damage done in one row cannot show up in, or hide
        // behind, the next.
        UserFiles files;
        const std::vector<std::string> before = Names(files.folder.path);
        RunResult run = RunQuorvell(row.arguments, files.folder.path);
        EXPECT_EQ(run.code, 2) << row.name;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << row.name << ": " << run.err;
        // Equal names do not prove equal bytes, so the contents are compared too. For the link.png
        // row this check would show a write that went through the link.
        EXPECT_EQ(Contents(files.folder.path / "family.txt"), kFamily) << row.name;
        EXPECT_EQ(Contents(files.folder.path / "family.ged"), kFamily) << row.name;
        EXPECT_EQ(Contents(files.folder.path / "notes.png"), "my notes\n") << row.name;
        EXPECT_EQ(Names(files.folder.path), before) << row.name;
    }
}

TEST(Snapshot, ReplacesAnOldPicture)
{
    UserFiles files;
    const std::vector<std::string> before = Names(files.folder.path);
    RunResult run = RunQuorvell({ "--snapshot", "old.png", "--size", "300x200", "family.txt" },
                                files.folder.path);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string picture = Contents(files.folder.path / "old.png");
    EXPECT_EQ(picture.substr(0, 8), kPng.substr(0, 8));
    // The signature is the same in the old and the new file, so the size tells them apart:
    // anything not above 22 bytes could still be the old file.
    EXPECT_GT(picture.size(), kPng.size());
    EXPECT_EQ(Names(files.folder.path), before);
}

// A PNG picture the family shows is the family's, not an old snapshot.
TEST(Snapshot, NeverWritesOverAPictureOfTheFamily)
{
    UserFiles files;
    // Written before the names are listed, so it counts as there from the start. Its picture line
    // is what makes old.png, replaceable in the test above, a file to keep.
    Write(files.folder.path / "pictured.txt", "Anna Berg\n- picture old.png\n");
    const std::vector<std::string> before = Names(files.folder.path);
    RunResult run = RunQuorvell({ "--snapshot", "old.png", "--size", "300x200", "pictured.txt" },
                                files.folder.path);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("old.png is a file the family is read from; --snapshot only reads it"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Contents(files.folder.path / "old.png"), kPng);
    EXPECT_EQ(Names(files.folder.path), before);
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileAndNoPart)
{
    UserFiles files;
    // Full paths, because WriteOutputFile runs in the test's own process, whose working folder is
    // not the temporary one.
    const std::string old = (files.folder.path / "old.png").string();
    const std::string fresh = (files.folder.path / "new.png").string();
    const std::vector<std::string> before = Names(files.folder.path);
    const std::string inputs[] = { (files.folder.path / "family.txt").string() };
    for (const std::string& out : { old, fresh }) {
        const auto failure = WriteOutputFile(out, "--snapshot", kPngOutput,
                                             ExistingOutput::ReplaceSameFormat, inputs,
                                             [](std::ostream& stream) {
                                                 stream << "half a picture";
                                                 // The stream itself is still good here; the false
                                                 // returned is what reports the failure, after bytes
                                                 // have already been written.
                                                 return false;
                                             });
        // A value is the error text and an empty optional means success, so this must stop the
        // test before the text is read below.
        ASSERT_TRUE(failure.has_value()) << out;
        EXPECT_NE(failure->find(out), std::string::npos) << *failure;
    }
    EXPECT_EQ(Contents(old), kPng);
    // One comparison covers both rounds: new.png must not have appeared, and neither round may
    // leave a partial file under another name.
    EXPECT_EQ(Names(files.folder.path), before);

    // Written whole, the new file takes the name; an existing one is never written over
    // where the mode refuses them all.
    const auto written =
        WriteOutputFile(fresh, "--convert", kFamilyTextOutput, ExistingOutput::Refuse, inputs,
                        [](std::ostream& stream) { return bool(stream << "Anna Berg\n"); });
    // The streamed text is evaluated only if the expectation fails, which is just when there is an
    // error text to read.
    EXPECT_FALSE(written.has_value()) << *written;
    EXPECT_EQ(Contents(fresh), "Anna Berg\n");
    // Other text than the first time, so that a write that went through would show in the
    // contents.
    const auto again =
        WriteOutputFile(fresh, "--convert", kFamilyTextOutput, ExistingOutput::Refuse, inputs,
                        [](std::ostream& stream) { return bool(stream << "Jan Berg\n"); });
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, fresh + " exists; --convert never writes over a file");
    EXPECT_EQ(Contents(fresh), "Anna Berg\n");
}

} // namespace
} // namespace quorvell
