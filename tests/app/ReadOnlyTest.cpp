#include "family/FamilyFile.h"
#include "family/FamilyStore.h"
#include "tests/app/RunQuorvell.h"
#include "tools/GedcomExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>

namespace quorvell {
namespace {

namespace fs = std::filesystem;

// Everything about a folder that a write would change: each entry's bytes and modification
// time (to the nanosecond), and the folder's own modification time, which a file made or
// removed in it would change.
struct FolderState {
    std::map<std::string, std::pair<std::string, timespec>> entries;
    timespec folderTime {};
};

timespec ModificationTime(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mtim;
}

FolderState StateOf(const fs::path& folder)
{
    FolderState state;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        state.entries[entry.path().filename().string()] = { bytes.str(),
                                                            ModificationTime(entry.path()) };
    }
    state.folderTime = ModificationTime(folder);
    return state;
}

void ExpectUnchanged(const FolderState& before, const FolderState& after, const std::string& mode)
{
    ASSERT_EQ(after.entries.size(), before.entries.size())
        << mode << ": files were added or removed";
    for (const auto& [name, was] : before.entries) {
        auto now = after.entries.find(name);
        ASSERT_NE(now, after.entries.end()) << mode << ": " << name << " is gone";
        EXPECT_TRUE(now->second.first == was.first) << mode << ": " << name << " changed";
        EXPECT_EQ(now->second.second.tv_sec, was.second.tv_sec)
            << mode << ": " << name << " touched";
        EXPECT_EQ(now->second.second.tv_nsec, was.second.tv_nsec)
            << mode << ": " << name << " touched";
    }
    EXPECT_EQ(after.folderTime.tv_sec, before.folderTime.tv_sec) << mode << ": the folder changed";
    EXPECT_EQ(after.folderTime.tv_nsec, before.folderTime.tv_nsec)
        << mode << ": the folder changed";
}

// The example family, as family text and as GEDCOM, and its pictures in a folder nobody
// may write to, run through every mode of the program from inside it. Permissions do not
// stop a process run as root, so the check is on what is there afterwards, not on a
// refused write.
TEST(ReadOnly, EveryModeLeavesTheFamilyAndItsPicturesAsTheyWere)
{
    TemporaryFolder work;
    const fs::path family = work.path / "family";
    fs::create_directory(family);
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVELL_SOURCE_DIR) / "examples"))
        fs::copy_file(entry.path(), family / entry.path().filename());
    ASSERT_TRUE(fs::exists(family / "MyFamily.txt"));
    {
        // The same family as GEDCOM, which the program reads another way.
        FamilyStore store;
        ASSERT_TRUE(ReadFamilyFile((family / "MyFamily.txt").string(), store).Opened());
        std::ofstream out(family / "MyFamily.ged");
        ASSERT_TRUE(GedcomExport(store).Write(out));
    }
    for (const auto& entry : fs::directory_iterator(family))
        fs::permissions(entry.path(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(family,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Writable again at the end, however the test ends, so that the folder can be removed.
    struct Restore {
        fs::path folder;
        ~Restore() { fs::permissions(folder, fs::perms::owner_all); }
    } restore { family };
    const FolderState before = StateOf(family);
    ASSERT_GE(before.entries.size(), 2u);

    const std::string snapshot = (work.path / "window.png").string();
    struct Mode {
        const char* name;
        std::vector<std::string> arguments;
        int code = 0;
    };
    const Mode modes[] = {
        { "--dump-family", { "--dump-family" } },
        { "--dump-scene", { "--dump-scene", "MyFamily.txt" } },
        { "--dump-scene --focus", { "--dump-scene", "--focus", "Tomas Renmark", "MyFamily.txt" } },
        { "--snapshot", { "--snapshot", snapshot } },
        { "--check", { "--check", "MyFamily.txt" } },
        { "--convert", { "--convert", "MyFamily.txt", (work.path / "converted.txt").string() } },
        { "GEDCOM --dump-family", { "--dump-family", "MyFamily.ged" } },
        { "GEDCOM --dump-scene", { "--dump-scene", "MyFamily.ged" } },
        { "GEDCOM --snapshot",
          { "--snapshot", (work.path / "gedcom.png").string(), "MyFamily.ged" } },
        // The example's date "21/5/1985" is no GEDCOM date: one finding.
        { "GEDCOM --check", { "--check", "MyFamily.ged" }, 1 },
        { "GEDCOM --convert",
          { "--convert", "MyFamily.ged", (work.path / "converted-gedcom.txt").string() } },
    };
    for (const Mode& mode : modes) {
        const RunResult run = RunQuorvell(mode.arguments, family);
        EXPECT_EQ(run.code, mode.code) << mode.name << ": " << run.err;
        ExpectUnchanged(before, StateOf(family), mode.name);
    }
    for (const char* written :
         { "window.png", "converted.txt", "gedcom.png", "converted-gedcom.txt" })
        EXPECT_TRUE(fs::exists(work.path / written)) << written;

    // The viewer itself, on the offscreen platform, stopped once it has had time to start.
    const std::string command = "cd " + ShellQuoted(family.string()) +
        " && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuoted(work.path.string()) +
        " timeout 3 " + ShellQuoted(QUORVELL_EXECUTABLE) + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 124) << "the viewer should still be running when stopped";
    ExpectUnchanged(before, StateOf(family), "the viewer");
}

} // namespace
} // namespace quorvell
