/*
 * Reads temporary files through ReadFileBytes and ReadOnlyFile to pin down the size limit, the
 * refusal of anything but regular files, and the read position that successive Read calls share.
 */
#include "platform/FileSystem.h"

#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorvell {
namespace {

TEST(ReadFileBytes, ReadsRegularFilesUpToTheLimitOnly)
{
    TemporaryFile file("0123456789");
    auto whole = ReadFileBytes(file.path, 10);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(whole->begin(), whole->end()), "0123456789");
    // The limit is inclusive: ten bytes pass with 10, and with 9 the result is empty rather than
    // cut short.
    EXPECT_FALSE(ReadFileBytes(file.path, 9)) << "one byte over the limit";
    TemporaryFile empty("");
    auto nothing = ReadFileBytes(empty.path, 10);
    // An empty file is a success with no bytes, distinct from the failure a missing file gives.
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->empty());
    EXPECT_FALSE(ReadFileBytes(file.path + ".missing", 100));
}

// Names of things that are no regular file: each is refused at once, without waiting
// for a writer and without reading what a device would give for ever.
TEST(ReadOnlyFile, RefusesFoldersDevicesAndPipes)
{
    TemporaryFolder folder;
    const std::string pipe = (folder.path / "pipe").string();
    // Must succeed, since a pipe that was never created would be refused merely for being missing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path :
         { folder.path.string(), pipe, std::string("/dev/zero"), std::string("/dev/null") }) {
        EXPECT_FALSE(ReadOnlyFile::Open(path)) << path;
        EXPECT_FALSE(ReadFileBytes(path, 1 << 20)) << path;
    }
}

TEST(ReadOnlyFile, ReadsInPiecesAndStopsAtTheEnd)
{
    TemporaryFile file("abcdefg");
    auto opened = ReadOnlyFile::Open(file.path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->Size(), 7u);
    std::uint8_t head[3] {};
    EXPECT_EQ(opened->Read(head), 3u);
    EXPECT_EQ(head[2], 'c');
    std::uint8_t rest[10] {};
    // Only 7 - 3 = 4 bytes remain, so the larger buffer is filled in part.
    EXPECT_EQ(opened->Read(rest), 4u);
    EXPECT_EQ(rest[3], 'g');
    ReadOnlyFile moved = std::move(*opened);
    // The moved object keeps the position at the end, where Read returns 0.
    EXPECT_EQ(moved.Read(rest), 0u);
}

} // namespace
} // namespace quorvell
