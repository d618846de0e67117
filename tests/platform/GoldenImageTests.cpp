/*
 * Exercises CompareGoldenImage on a tiny image: matching, differing, missing, rewritten and
 * resized goldens. The fixture gives each test its own folder, in which the golden, the actual
 * image and the diff are written and then read back.
 */
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvell::testing_support {
namespace {

namespace fs = std::filesystem;

class GoldenImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests running side by side do not delete each
        // other's files.
        folder = fs::path(QUORVELL_BINARY_DIR) / "golden-support-test" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clearing happens before the test, not after it, so old output cannot influence a run and
        // the files of the last one stay for inspection.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    fs::path folder;
    // 3 x 2 pixels, 0x00BBGGRR.
    std::array<std::uint32_t, 6> image {
        0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456
    };
};

TEST_F(GoldenImageTest, ReportsTheFirstDifferenceAndWritesActualAndDiff)
{
    ASSERT_TRUE(WritePpm(folder / "g.ppm", 3, 2, image.data()));
    EXPECT_TRUE(
        CompareGoldenImage(folder / "g.ppm", "g", 3, 2, image.data(), GoldenMode::Compare, folder));

    std::array<std::uint32_t, 6> changed = image;
    // The index is y * 3 + x. The later pixel is changed first, yet the report must name (1, 1),
    // the first in row order; that one differs by just 1 in a single channel, so no tolerance
    // applies.
    changed[5] = 0x654321; // (2, 1)
    changed[4] = 0xFF0001; // (1, 1)
    const ::testing::AssertionResult result = CompareGoldenImage(
        folder / "g.ppm", "g", 3, 2, changed.data(), GoldenMode::Compare, folder);
    ASSERT_FALSE(result);
    EXPECT_NE(
        std::string(result.message())
            .find("2 of 6 pixels differ; first at (1, 1): expected 0xFF0000, actual 0xFF0001"),
        std::string::npos)
        << result.message();

    // The actual image round-trips; the diff marks exactly the two changed pixels in red.
    std::array<std::uint32_t, 6> unchanged = changed;
    EXPECT_TRUE(CompareGoldenImage(folder / "g.actual.ppm", "again", 3, 2, unchanged.data(),
                                   GoldenMode::Compare, folder / "unused"));
    std::ifstream diff(folder / "g.diff.ppm", std::ios::binary);
    const std::string bytes { std::istreambuf_iterator<char>(diff),
                              std::istreambuf_iterator<char>() };
    const std::string header = "P6\n3 2\n255\n";
    // Six pixels of three bytes each follow the header.
    ASSERT_EQ(bytes.size(), header.size() + 18);
    for (std::size_t i = 0; i < 6; ++i) {
        // The cast matters where char is signed: there the stored byte is -1 and would never equal
        // the int 0xFF.
        const bool red = bytes[header.size() + 3 * i] == char(0xFF) &&
            bytes[header.size() + 3 * i + 1] == 0 && bytes[header.size() + 3 * i + 2] == 0;
        // Pixel 2 is itself pure red (0x0000FF) but unchanged, so a diff that simply copied
        // unchanged pixels would fail here.
        EXPECT_EQ(red, i == 4 || i == 5) << "diff pixel " << i;
    }
}

TEST_F(GoldenImageTest, MissingOrResizedGoldenFailsAndUpdateRewrites)
{
    const ::testing::AssertionResult missing = CompareGoldenImage(
        folder / "new.ppm", "new", 3, 2, image.data(), GoldenMode::Compare, folder);
    ASSERT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("QUORVELL_UPDATE_GOLDEN=1"), std::string::npos);

    // Update writes the missing golden and succeeds, which is what lets the Compare call after it
    // pass.
    EXPECT_TRUE(CompareGoldenImage(folder / "new.ppm", "new", 3, 2, image.data(),
                                   GoldenMode::Update, folder));
    EXPECT_TRUE(CompareGoldenImage(folder / "new.ppm", "new", 3, 2, image.data(),
                                   GoldenMode::Compare, folder));

    // 2 x 3 has the same six pixels in the same order, so only a check of width and height can
    // tell the images apart.
    const ::testing::AssertionResult resized = CompareGoldenImage(
        folder / "new.ppm", "new", 2, 3, image.data(), GoldenMode::Compare, folder);
    ASSERT_FALSE(resized);
    EXPECT_NE(std::string(resized.message()).find("3 x 2 pixels, the actual image 2 x 3"),
              std::string::npos)
        << resized.message();
}

} // namespace
} // namespace quorvell::testing_support
