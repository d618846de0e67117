#include "render/BitmapFile.h"
#include "render/Picture.h"
#include "render/PictureDecoder.h"

#include "RenderFixtures.h"
#include "tests/support/TemporaryFile.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace quorvell {
namespace {

using namespace render_test;

// A 3 x 2 picture of three colours: red green blue on top, blue blue red below.
IndexedImage ThreeByTwo()
{
    IndexedImage image;
    image.width = 3;
    image.height = 2;
    image.colours = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 } };
    image.pixels = { 0, 1, 2, 2, 2, 0 };
    return image;
}

// Keeps a decoder registered for one test only.
class ScopedDecoder {
public:
    explicit ScopedDecoder(PictureDecoder decoder) { SetPictureDecoder(std::move(decoder)); }
    ~ScopedDecoder() { SetPictureDecoder({}); }
};

TEST(PictureDecoder, BitmapDataReadsBackAsThe256ColourLayout)
{
    const auto data = BitmapDataOf(ThreeByTwo());
    ASSERT_TRUE(data.has_value());
    const auto layout = ReadBitmapLayout(*data);
    ASSERT_TRUE(layout.has_value());
    EXPECT_TRUE(layout->infoLayout);
    EXPECT_EQ(layout->width, 3);
    EXPECT_EQ(layout->height, 2);
    EXPECT_EQ(layout->bitsPerPixel, 8);
    EXPECT_EQ(layout->colourCount, 3u);
    EXPECT_EQ(layout->rowSize, 4u); // 3 bytes padded to 4
    const ColourEntry blue = ColourTableEntry(*data, *layout, 2);
    EXPECT_EQ(blue.red, 0);
    EXPECT_EQ(blue.green, 0);
    EXPECT_EQ(blue.blue, 255);
    // Stored bottom row first.
    const std::uint8_t* rows = data->data() + layout->pixelOffset;
    EXPECT_EQ(std::vector<std::uint8_t>(rows, rows + 3), (std::vector<std::uint8_t> { 2, 2, 0 }));
    EXPECT_EQ(std::vector<std::uint8_t>(rows + 4, rows + 7),
              (std::vector<std::uint8_t> { 0, 1, 2 }));
}

TEST(PictureDecoder, InconsistentImagesAreRefused)
{
    struct Case {
        const char* name;
        void (*damage)(IndexedImage&);
    };
    const Case cases[] = {
        { "index beyond the colours", [](IndexedImage& i) { i.pixels[4] = 3; } },
        { "too few pixels", [](IndexedImage& i) { i.pixels.pop_back(); } },
        { "too many pixels", [](IndexedImage& i) { i.pixels.push_back(0); } },
        { "no width", [](IndexedImage& i) { i.width = 0; } },
        { "negative height", [](IndexedImage& i) { i.height = -2; } },
        { "no colours", [](IndexedImage& i) { i.colours.clear(); } },
        { "257 colours", [](IndexedImage& i) { i.colours.resize(257); } },
    };
    for (const Case& c : cases) {
        IndexedImage image = ThreeByTwo();
        c.damage(image);
        EXPECT_FALSE(BitmapDataOf(image).has_value()) << c.name;
    }
}

// A file that is not a bitmap goes to the registered decoder, and its result is drawn
// like a bitmap; a bitmap never reaches the decoder.
TEST(PictureDecoder, PictureAsksTheDecoderForFilesThatAreNotBitmaps)
{
    TemporaryFile other("NOTABMP-bytes", ".png");
    ScopedFile bitmap(
        EightBitBmp(2, 2, DistinctColours(), [](int, int) { return std::uint8_t(1); }));
    {
        Picture without(other.path);
        EXPECT_FALSE(without.dib != nullptr);
    }
    int calls = 0;
    std::string seen;
    ScopedDecoder decoder([&](std::span<const std::uint8_t> file) -> std::optional<IndexedImage> {
        ++calls;
        seen.assign(file.begin(), file.end());
        return ThreeByTwo();
    });
    Picture decoded(other.path);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "NOTABMP-bytes");
    ASSERT_TRUE(decoded.dib != nullptr);
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);
    ASSERT_TRUE(decoded.palette.has_value());
    EXPECT_EQ(decoded.palette->entries.size(), 3u);

    DeviceContext dc(40, 30, kWhite);
    EXPECT_TRUE(DrawPicture(dc, PixelPoint { 5, 5 }, PixelPoint { 35, 5 }, PixelPoint { 5, 25 },
                            decoded, 0, 0));
    // Top left red, bottom right red, top right blue: upright, as a bitmap is drawn.
    EXPECT_EQ(dc.Pixel(8, 8), Rgb(255, 0, 0));
    EXPECT_EQ(dc.Pixel(31, 8), Rgb(0, 0, 255));
    EXPECT_EQ(dc.Pixel(31, 21), Rgb(255, 0, 0));
    EXPECT_EQ(dc.Pixel(8, 21), Rgb(0, 0, 255));

    Picture plain(bitmap.path);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(plain.width, 2);

    // A decoder that refuses leaves the picture without data.
    ScopedDecoder refusing(
        [](std::span<const std::uint8_t>) { return std::optional<IndexedImage>(); });
    EXPECT_FALSE(Picture(other.path).dib != nullptr);
}

// Many signs showing one picture file: its pixels are decoded once and shared, until the
// file is written anew.
TEST(PictureSharing, OneFileIsDecodedOnceForEveryPictureOfIt)
{
    TemporaryFile file("NOTABMP-bytes", ".jpg");
    int calls = 0;
    ScopedDecoder decoder([&](std::span<const std::uint8_t>) -> std::optional<IndexedImage> {
        ++calls;
        return ThreeByTwo();
    });
    Picture first(file.path);
    Picture second(file.path);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(first.dib != nullptr);
    EXPECT_EQ(first.dib, second.dib) << "the same pixels, not a copy";
    EXPECT_EQ(second.width, 3);
    EXPECT_EQ(second.height, 2);
    ASSERT_TRUE(second.palette.has_value());

    // Written anew (another size): read again.
    std::ofstream(file.path, std::ios::binary) << "NOTABMP-other-bytes";
    Picture third(file.path);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(third.dib, first.dib);
}

} // namespace
} // namespace quorvell
