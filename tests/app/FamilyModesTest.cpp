/*
 * Tests --convert, --check and the reading of GEDCOM files by running the real program in
 * temporary folders. Write and Contents put files in and read them back byte for byte, so the
 * tests can prove both what was written and what was left alone. Conversion is also checked by
 * meaning: the GEDCOM file and the text made from it must give the same family dump, apart from
 * file name and namesake marks. The tests share only the constant kGedcom.
 */
#include "tests/app/RunQuorvell.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace quorvell {
namespace {

using Json = nlohmann::ordered_json;

// In ANSEL an accent precedes its letter, so E8 followed by 'u' is one character, written as C3 BC
// in UTF-8. Mother and daughter are both Anna Berg on purpose, to bring out the "(2)" mark. The
// text has 20 lines, which the line number expected from --check relies on.
const std::string kGedcom =
    "0 HEAD\n1 CHAR ANSEL\n"
    "0 @I1@ INDI\n1 NAME J\xE8urgen /Berg/\n1 SEX M\n1 BIRT\n2 DATE ABT 1931\n"
    "0 @I2@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n"
    "0 @I3@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1955\n"
    "0 TRLR\n";

// Gives an empty string for a file that cannot be opened, so a missing file looks the same as an
// empty one.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The dump without its file name and with the namesakes' marks taken out.
Json DumpWithoutFile(const std::string& file, const std::filesystem::path& folder)
{
    RunResult run = RunQuorvell({ "--dump-family", file }, folder);
    EXPECT_EQ(run.code, 0) << run.err;
    Json dump = Json::parse(run.out);
    dump.erase("file");
    for (auto& person : dump["persons"]) {
        // The mark is cut from the name and the sort key alike, so "Anna (2) Berg" becomes "Anna
        // Berg". Its four characters include the leading space. Only "(2)" is handled, so a third
        // namesake in the data would need more.
        for (const char* key : { "name", "sortKey" }) {
            std::string text = person[key];
            if (auto mark = text.find(" (2)"); mark != std::string::npos)
                text.erase(mark, 4);
            person[key] = text;
        }
    }
    return dump;
}

TEST(Convert, WritesAFamilyTextThatReadsBackAsTheSameFamily)
{
    TemporaryFolder folder;
    Write(folder.path / "family.ged", kGedcom);
    RunResult run = RunQuorvell({ "--convert", "family.ged", "family.txt" }, folder.path);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(
        run.err,
        "quorvell: family.ged: 1 person who shares a name with another has a mark such as \"(2)\" "
        "before the surname\n");
    EXPECT_EQ(Contents(folder.path / "family.ged"), kGedcom) << "the input is only read";
    // Each link is written once: the marriage under the husband and the parents under the child.
    // The wife's entry therefore holds only her gender, and the comparison of dumps below shows
    // that the links are restored on both sides.
    EXPECT_EQ(Contents(folder.path / "family.txt"),
              "J\xC3\xBCrgen Berg\n"
              "- male\n"
              "- born ABT 1931\n"
              "- married Anna Berg on 1955\n"
              "Anna Berg\n"
              "- female\n"
              "Anna (2) Berg\n"
              "- female\n"
              "- father J\xC3\xBCrgen Berg\n"
              "- mother Anna Berg\n"
              "END\n");
    EXPECT_EQ(DumpWithoutFile("family.txt", folder.path),
              DumpWithoutFile("family.ged", folder.path));
}

TEST(Convert, NeverWritesOverAFile)
{
    TemporaryFolder folder;
    Write(folder.path / "family.ged", kGedcom);
    Write(folder.path / "old.txt", "Keep me\n");
    // The second pair names the input itself as the output. Both pairs must have the same type to
    // form one list, hence c_str() on the constant.
    for (const auto& [out, kept] :
         { std::pair { "old.txt", "Keep me\n" }, std::pair { "family.ged", kGedcom.c_str() } }) {
        RunResult run = RunQuorvell({ "--convert", "family.ged", out }, folder.path);
        EXPECT_EQ(run.code, 1) << out;
        EXPECT_EQ(run.err,
                  std::string("quorvell: ") + out +
                      " exists; --convert never writes over a file\n");
        EXPECT_EQ(Contents(folder.path / out), kept) << out;
    }
}

TEST(Convert, RefusesWhatItCannotReadOrIsNotAsked)
{
    TemporaryFolder folder;
    RunResult missing = RunQuorvell({ "--convert", "missing.ged", "out.txt" }, folder.path);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Error Reading Family File: missing.ged: No such file\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out.txt"));
    // No in.ged exists here, yet the code is 2 and not 1: the number of arguments is judged before
    // the file matters.
    for (const auto& arguments :
         { std::vector<std::string> { "--convert", "in.ged" },
           std::vector<std::string> { "--convert", "in.ged", "out.txt", "more" } }) {
        RunResult run = RunQuorvell(arguments, folder.path);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
}

TEST(Check, PrintsOneLinePerFindingAndASummary)
{
    TemporaryFolder folder;
    Write(folder.path / "clean.txt", "Anna Berg\n- born 1931\n");
    Write(folder.path / "typos.txt", "Anna Berg\n- mohter Eva Berg\n- born\t1931\nOlof Lind\n");
    Write(folder.path / "family.ged", kGedcom + "0 @S1@ SOUR\n");
    struct Row {
        const char* file;
        int code;
        const char* out;
    };
    const Row rows[] {
        { "clean.txt", 0, "clean.txt: no findings (family text)\n" },
        { "typos.txt", 1,
          "typos.txt:2: unknown keyword 'mohter' (did you mean 'mother'?); the line is ignored\n"
          "typos.txt:3: a tab follows 'born'; keywords are separated from values by spaces, so the "
          "line is ignored\n"
          "typos.txt:4: 'Olof Lind' is not linked to 'Anna Berg' and is never drawn\n"
          "typos.txt: 3 findings (family text)\n" },
        { "family.ged", 1,
          "family.ged:21: 'SOUR' skipped 1 time (the first here)\n"
          "family.ged: 1 finding (GEDCOM, character set ANSEL)\n" },
    };
    for (const Row& row : rows) {
        RunResult run = RunQuorvell({ "--check", row.file }, folder.path);
        EXPECT_EQ(run.code, row.code) << row.file;
        EXPECT_EQ(run.out, row.out) << row.file;
        EXPECT_EQ(run.err, "") << row.file;
    }
    // Code 1 means either findings or a file that cannot be read. The stream tells them apart:
    // findings go to standard output, the failure to standard error.
    RunResult missing = RunQuorvell({ "--check", "missing.txt" }, folder.path);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "Error Reading Family File: missing.txt: No such file\n");
    EXPECT_EQ(RunQuorvell({ "--check", "a.txt", "b.txt" }, folder.path).code, 2);
}

TEST(Check, TheSceneDumpBuildsATreeFromAGedcomFile)
{
    TemporaryFolder folder;
    Write(folder.path / "family.ged", kGedcom);
    RunResult run = RunQuorvell({ "--dump-scene", "family.ged" }, folder.path);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Json::parse(run.out)["signs"].size(), 4u) << "three persons and their union";
}

} // namespace
} // namespace quorvell
