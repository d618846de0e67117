/*
 * Checks FindPictureFile, which turns a picture's name into a usable path, and FolderOf, which
 * cuts the folder out of a file's path. The lookup test puts overlapping file names into two
 * temporary folders and makes one of them the process's working folder, so that the expected
 * string shows where a file came from. Both tests compare plain strings, so the spelling of a
 * result counts, slashes included.
 */
#include "platform/PictureLookup.h"

#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quorvell {
namespace {

// The temporary stream closes at the end of the statement, so the file is complete on return. The
// folder must exist already, as a stream creates none.
void Touch(const std::filesystem::path& file)
{
    std::ofstream(file) << "x";
}

// Runs in a working folder of its own, given back on destruction.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder)
        : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// The family file's folder first, then the working folder; an absolute name as it is.
TEST(PictureLookup, FamilyFolderFirstThenWorkingFolder)
{
    TemporaryFolder family;
    TemporaryFolder working;
    std::filesystem::create_directory(family.path / "photos");
    Touch(family.path / "both.png");
    Touch(working.path / "both.png");
    Touch(working.path / "here.png");
    Touch(family.path / "photos" / "anna.jpg");
    const std::string folder = family.path.string();
    const std::string absolute = (working.path / "here.png").string();
    // Declared after both folders, so it is destroyed first and the process has left working
    // before that folder's own destructor runs.
    ScopedWorkingFolder inWorking(working.path);

    struct Case {
        const char* name;
        std::string picture;
        std::string familyFolder;
        std::string found;
    };
    const Case cases[] = {
        { "beside the family file wins", "both.png", folder, folder + "/both.png" },
        { "in a folder beside it", "photos/anna.jpg", folder, folder + "/photos/anna.jpg" },
        { "only in the working folder", "here.png", folder, "here.png" },
        { "a family in the working folder", "both.png", "", "both.png" },
        { "absolute", absolute, folder, absolute },
        { "missing everywhere", "gone.png", folder, "" },
        { "empty name", "", folder, "" },
        { "folder with a slash", "both.png", folder + "/", folder + "/both.png" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPictureFile(c.picture, c.familyFolder), c.found) << c.name;
    }
}

TEST(PictureLookup, FolderOf)
{
    EXPECT_EQ(FolderOf("MyFamily.txt"), "");
    EXPECT_EQ(FolderOf("family/MyFamily.txt"), "family");
    EXPECT_EQ(FolderOf("/home/anna/MyFamily.txt"), "/home/anna");
    // The root keeps its slash, since an empty string stands for a bare file name.
    EXPECT_EQ(FolderOf("/MyFamily.txt"), "/");
}

} // namespace
} // namespace quorvell
