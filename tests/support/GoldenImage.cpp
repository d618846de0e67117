/*
 * Checks rendered pixels against a golden PPM stored in the source tree, or rewrites that file on
 * request. The public entry points take the mode from the environment and build the golden and
 * failure paths, then hand over to the comparison, which gets both as arguments. That reads the
 * golden into memory, rejects a missing file or another size, counts differing pixels and, on a
 * mismatch, writes the actual image and a diff. Reader and writer must agree on channel order: red
 * is the low byte in memory and the first byte of each sample triple on disk.
 */
#include "tests/support/GoldenImage.h"

#include "platform/DeviceContext.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace quorvell {
namespace testing_support {
namespace {

// Rows follow one another without padding, so pixel (x, y) is at y * width + x; ReadPpm fills
// exactly width * height entries and leaves their top byte zero.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Drops the top byte, which the comparison ignores too, and pads to six digits: 0xFF0000FF gives
// "0x0000FF", pure red.
std::string Hex(std::uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", unsigned(colour & 0xFFFFFF));
    return text;
}

// Skips whitespace and '#' comments, then reads one decimal header field.
std::optional<int> ReadHeaderNumber(std::string_view bytes, std::size_t& at)
{
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n') {
                ++at;
            }
        } else if (bytes[at] == ' ' || bytes[at] == '\n' || bytes[at] == '\r' ||
                   bytes[at] == '\t') {
            ++at;
        } else {
            break;
        }
    }
    long value = 0;
    std::size_t digits = 0;
    // Nine digits at most keep the value within int (999999999); digits beyond that stay unread at
    // `at`.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 9) {
        value = value * 10 + (bytes[at] - '0');
        ++at;
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return int(value);
}

// Gives nullopt for a file that can't be opened and for a malformed one alike, so the caller
// reports both with one message.
std::optional<Image> ReadPpm(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string bytes { std::istreambuf_iterator<char>(in),
                              std::istreambuf_iterator<char>() };
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        return std::nullopt;
    }
    std::size_t at = 2;
    const std::optional<int> width = ReadHeaderNumber(bytes, at);
    const std::optional<int> height = ReadHeaderNumber(bytes, at);
    const std::optional<int> maxValue = ReadHeaderNumber(bytes, at);
    // An absent maximum compares unequal to 255, so this covers it as well. The check on `at`
    // ensures there is a byte to step over next and keeps the subtraction below from wrapping.
    if (!width || !height || maxValue != 255 || at >= bytes.size()) {
        return std::nullopt;
    }
    // Skipping more than one byte would be wrong, as a first sample of 10 or 32 looks like
    // whitespace.
    ++at; // the single whitespace byte before the samples
    const std::size_t count = std::size_t(*width) * std::size_t(*height);
    // Too few samples are rejected; bytes after the last pixel are ignored.
    if (bytes.size() - at < count * 3) {
        return std::nullopt;
    }
    Image image { *width, *height, std::vector<std::uint32_t>(count) };
    for (std::size_t i = 0; i < count; ++i) {
        const auto sample = [&](std::size_t k) {
            // Goes through uint8_t because char may be signed: 0xFF would otherwise extend to
            // 0xFFFFFFFF and overwrite the other channels.
            return std::uint32_t(std::uint8_t(bytes[at + 3 * i + k]));
        };
        // File bytes 12 34 56 (hex) become 0x563412.
        image.pixels[i] = sample(0) | (sample(1) << 8) | (sample(2) << 16);
    }
    return image;
}

// Differing pixels in red, equal ones as a faded grey of the expected image.
std::vector<std::uint32_t> DiffImage(const Image& expected, const std::uint32_t* actual)
{
    std::vector<std::uint32_t> diff(expected.pixels.size());
    for (std::size_t i = 0; i < diff.size(); ++i) {
        if ((expected.pixels[i] & 0xFFFFFF) != (actual[i] & 0xFFFFFF)) {
            // Red, since the low byte is the red channel.
            diff[i] = 0x0000FF;
        } else {
            const std::uint32_t c = expected.pixels[i];
            const std::uint32_t grey = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
            // Maps grey 0..255 to 160..255, e.g. 128 to 160 + 47 = 207, so equal pixels stay pale
            // and can't be mistaken for the red ones.
            const std::uint32_t faded = 160 + grey * 95 / 255;
            diff[i] = faded | (faded << 8) | (faded << 16);
        }
    }
    return diff;
}

} // namespace

bool WritePpm(const std::filesystem::path& path, int width, int height, const std::uint32_t* pixels)
{
    // The error is dropped here because a folder that could not be made shows up as a failure to
    // open the file.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out << "P6\n" << width << ' ' << height << "\n255\n";
    const std::size_t count = std::size_t(width) * std::size_t(height);
    std::string samples(count * 3, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        samples[3 * i] = char(pixels[i] & 0xFF);
        samples[3 * i + 1] = char((pixels[i] >> 8) & 0xFF);
        samples[3 * i + 2] = char((pixels[i] >> 16) & 0xFF);
    }
    out.write(samples.data(), std::streamsize(samples.size()));
    return bool(out);
}

::testing::AssertionResult CompareGoldenImage(const std::filesystem::path& goldenPath,
                                              const std::string& name, int width, int height,
                                              const std::uint32_t* pixels, GoldenMode mode,
                                              const std::filesystem::path& failureDir)
{
    // A null pointer is accepted for an image of zero area, which has no pixels to read.
    if (width < 0 || height < 0 || (pixels == nullptr && width * height > 0)) {
        return ::testing::AssertionFailure() << "golden image " << name << ": no pixels to compare";
    }
    // Returns before the golden is read, so a missing or malformed one can be replaced.
    if (mode == GoldenMode::Update) {
        if (!WritePpm(goldenPath, width, height, pixels)) {
            return ::testing::AssertionFailure() << "could not write golden image " << goldenPath;
        }
        return ::testing::AssertionSuccess() << "rewrote " << goldenPath;
    }

    const std::filesystem::path actualPath = failureDir / (name + ".actual.ppm");
    const std::optional<Image> expected = ReadPpm(goldenPath);
    if (!expected) {
        WritePpm(actualPath, width, height, pixels);
        return ::testing::AssertionFailure()
            << "golden image " << goldenPath << " is missing or unreadable; run the test with "
            << "QUORVELL_UPDATE_GOLDEN=1 to create it, check it and commit it (actual image: "
            << actualPath << ")";
    }
    // Must come before the pixel loop, which indexes `pixels` by the golden's count. Equal counts
    // would not do: 2 x 8 and 4 x 4 both have 16 pixels.
    if (expected->width != width || expected->height != height) {
        WritePpm(actualPath, width, height, pixels);
        return ::testing::AssertionFailure()
            << "golden image " << goldenPath << " is " << expected->width << " x "
            << expected->height << " pixels, the actual image " << width << " x " << height
            << " (actual image: " << actualPath << ")";
    }

    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected->pixels.size(); ++i) {
        if ((expected->pixels[i] & 0xFFFFFF) != (pixels[i] & 0xFFFFFF)) {
            // Keeps the index of the first difference only; it means nothing while `differing` is
            // 0.
            first = differing == 0 ? i : first;
            ++differing;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    const std::filesystem::path diffPath = failureDir / (name + ".diff.ppm");
    WritePpm(actualPath, width, height, pixels);
    // DiffImage relies on both images having the same size, as established above.
    const std::vector<std::uint32_t> diff = DiffImage(*expected, pixels);
    WritePpm(diffPath, width, height, diff.data());
    // A differing pixel implies a width above zero, so the divisions are defined. Index 7 at width
    // 3 is reported as (1, 2).
    return ::testing::AssertionFailure()
        << "golden image " << name << ": " << differing << " of " << expected->pixels.size()
        << " pixels differ; first at (" << first % std::size_t(width) << ", "
        << first / std::size_t(width) << "): expected " << Hex(expected->pixels[first])
        << ", actual " << Hex(pixels[first]) << " (colours 0xBBGGRR; actual image: " << actualPath
        << ", diff: " << diffPath << ")";
}

} // namespace testing_support

::testing::AssertionResult MatchesGoldenImage(const std::string& folder, const std::string& name,
                                              int width, int height, const std::uint32_t* pixels)
{
    const char* update = std::getenv("QUORVELL_UPDATE_GOLDEN");
    // Only the exact text "1" rewrites; unset, empty or any other value compares.
    const bool rewrite = update != nullptr && std::string_view(update) == "1";
    const std::filesystem::path golden =
        std::filesystem::path(QUORVELL_SOURCE_DIR) / folder / (name + ".ppm");
    const std::filesystem::path failures =
        std::filesystem::path(QUORVELL_BINARY_DIR) / "golden-failures";
    return testing_support::CompareGoldenImage(golden, name, width, height, pixels,
                                               rewrite ? testing_support::GoldenMode::Update
                                                       : testing_support::GoldenMode::Compare,
                                               failures);
}

::testing::AssertionResult MatchesGoldenImage(const std::string& folder, const std::string& name,
                                              const DeviceContext& dc)
{
    return MatchesGoldenImage(folder, name, dc.Width(), dc.Height(), dc.Pixels().data());
}

} // namespace quorvell
