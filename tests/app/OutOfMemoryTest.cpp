// A family file larger than the memory the program is given: each mode says so and
// exits with 1 instead of aborting.

#include "tests/app/RunQuorvell.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// The program under a limit of 1 GB of address space: enough to start, too little for
// a file of 4 GB.
RunResult RunWithLittleMemory(const std::vector<std::string>& arguments,
                              const std::filesystem::path& folder)
{
    return RunQuorvell(arguments, folder, "ulimit -v 1000000 && ");
}

TEST(OutOfMemory, EachModeSaysSoAndExitsWithOne)
{
    TemporaryFolder folder;
    // Four GB of nothing, which takes no room on the disk, after a head of blank lines:
    // a file that begins with NUL bytes is no text and is refused before it is read.
    const std::string family = (folder.path / "huge.txt").string();
    const int fd = ::open(family.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string blank(8192, '\n');
    ASSERT_EQ(::write(fd, blank.data(), blank.size()), static_cast<ssize_t>(blank.size()));
    ASSERT_EQ(::ftruncate(fd, off_t(4096) << 20), 0);
    ::close(fd);
    const std::string reason =
        "Error Reading Family File: huge.txt: Not enough memory to read it (0 persons read of "
        "4096 MB)\n";
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             { "--check", "huge.txt" },
             { "--dump-family", "huge.txt" },
             { "--dump-scene", "huge.txt" },
             { "--convert", "huge.txt", "out.txt" } }) {
        RunResult run = RunWithLittleMemory(arguments, folder.path);
        EXPECT_EQ(run.code, 1) << arguments.front() << ": " << run.err;
        EXPECT_EQ(run.err, reason) << arguments.front();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out.txt"));
}

// A family read in full whose tree does not fit: one father of 200,000 children reads in
// a few MB and builds in about a GB. Each mode that builds the tree says so and exits
// with 1, writing nothing. One malloc arena, so that the reading's address space does not
// grow with the machine's processors.
TEST(OutOfMemory, ATreeTooLargeToBuildIsToldAsTheFileThatCannotBeShown)
{
    TemporaryFolder folder;
    {
        std::string text = "Big Root\n- male\n\n";
        for (int i = 0; i < 200000; ++i)
            text += "Kid " + std::to_string(i) + "\n- father Big Root\n\n";
        std::ofstream(folder.path / "big.txt") << text;
    }
    const std::string reason =
        "Error Reading Family File: big.txt: Not enough memory to show it (200001 persons read)\n";
    for (const auto& arguments : std::vector<std::vector<std::string>> {
             { "--dump-scene", "big.txt" },
             { "--snapshot", "out.png", "big.txt" },
             { "--poster", "out.pdf", "--pages", "2x2", "big.txt" } }) {
        RunResult run = RunQuorvell(arguments, folder.path,
                                    "export MALLOC_ARENA_MAX=1 && ulimit -v 800000 && ");
        EXPECT_EQ(run.code, 1) << arguments.front() << ": " << run.err;
        EXPECT_EQ(run.err, reason) << arguments.front();
        EXPECT_TRUE(run.out.empty()) << arguments.front();
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out.png"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "out.pdf"));
}

// A person of 20,000 spouses: the scene and the status texts of the dump take memory in
// proportion to them (about 300 MB), not a table of every person for each spouse
// (5 GB when the relation of each sign to the focus member was worked out so).
TEST(OutOfMemory, APersonOfManySpousesIsShownInMemoryInProportionToThem)
{
    TemporaryFolder folder;
    {
        std::string text = "Big Root\n- male\n";
        for (int i = 0; i < 20000; ++i)
            text += "- married Spouse " + std::to_string(i) + "\n";
        std::ofstream(folder.path / "spouses.txt") << text;
    }
    RunResult run = RunQuorvell({ "--dump-scene", "spouses.txt" }, folder.path,
                                "export MALLOC_ARENA_MAX=1 && ulimit -v 1500000 && ");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\"status\": \"Spouse 19999 - wife\""), std::string::npos);
}

} // namespace
} // namespace quorvell
