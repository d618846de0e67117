#pragma once

// Exact comparison of rendered pixels against a committed golden image (binary PPM).
// Run a test with QUORVELL_UPDATE_GOLDEN=1 to rewrite its golden files after an intended
// change; review and commit them. On a mismatch the actual image and a diff image (the
// differing pixels in red over a faded copy of the expected image) are written under
// QUORVELL_BINARY_DIR/golden-failures/.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvell {

class DeviceContext;

namespace testing_support {

enum class GoldenMode : std::uint8_t { Compare, Update };

// Compares width x height pixels (0x00BBGGRR, top row first) against the PPM file at
// goldenPath, or rewrites it in Update mode. failureDir receives <name>.actual.ppm and
// <name>.diff.ppm when the images differ.
::testing::AssertionResult CompareGoldenImage(const std::filesystem::path& goldenPath,
                                              const std::string& name, int width, int height,
                                              const std::uint32_t* pixels, GoldenMode mode,
                                              const std::filesystem::path& failureDir);

// Binary PPM (P6, maxval 255) of 0x00BBGGRR pixels; false when the file cannot be written.
bool WritePpm(const std::filesystem::path& path, int width, int height,
              const std::uint32_t* pixels);

} // namespace testing_support

// The golden image is <QUORVELL_SOURCE_DIR>/<folder>/<name>.ppm, e.g. folder
// "tests/render/golden". The mode comes from QUORVELL_UPDATE_GOLDEN.
::testing::AssertionResult MatchesGoldenImage(const std::string& folder, const std::string& name,
                                              int width, int height, const std::uint32_t* pixels);
::testing::AssertionResult MatchesGoldenImage(const std::string& folder, const std::string& name,
                                              const DeviceContext& dc);

} // namespace quorvell
