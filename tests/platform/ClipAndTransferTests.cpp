/*
 * Draws on small in-memory surfaces and compares them with pictures in text, where '.' is kPaper,
 * '#' kInk, 'o' kFill, '+' kOther and '?' another colour. The clip tests run the drawing calls
 * through a region and look for pixels outside it. The transfer tests copy from DIBs, layers and
 * memory contexts, with source and target partly or wholly out of range. The last test checks that
 * selecting an object or setting a state hands back the previous one, which callers need to
 * restore it.
 */
#include "platform/DeviceContext.h"
#include "tests/platform/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace quorvell {
namespace {

using namespace raster_test;

// A 3 x 2 DIB: rows of 3 index bytes padded to 4, bottom row first.
struct SmallDib {
    std::array<RgbQuad, 3> colours { RgbQuad { 0x80, 0x00, 0x00, 0 },   // index 0 -> kOther
                                     RgbQuad { 0x00, 0x80, 0x00, 0 },   // index 1 -> kFill
                                     RgbQuad { 0x00, 0x00, 0x80, 0 } }; // index 2 -> kInk
    // The rows take 4 bytes, 3 indices and 1 padding byte, so the second row starts at byte 4. The
    // padding value must not appear as a pixel.
    std::array<std::uint8_t, 8> bits { 0, 1, 2, 0xEE,   // bottom row; 0xEE is padding
                                       2, 9, 1, 0xEE }; // top row; 9 is beyond the table
    // The arguments are width, height, bits per pixel, colour table and index bytes.
    DibImage Image() const { return DibImage { 3, 2, 8, colours, bits }; }
};

TEST(ClipRegionTest, NothingIsWrittenOutsideTheRegion)
{
    SmallDib dib;
    DeviceContext source(12, 12, kOther);
    using Draw = std::function<void(DeviceContext&)>;
    struct Row {
        const char* name;
        Draw draw;
    };
    // The calls reach across or beyond the whole 12 x 12 surface, so without clipping they would
    // paint outside the diamond. The DIB row tiles it with 4 x 6 images of 3 x 2. TransparentBlt
    // names kInk as transparent while the source is all kOther, so no pixel is skipped.
    const Row rows[] = {
        { "Fill",
          [](DeviceContext& dc) {
              dc.Fill(PixelRect { 0, 0, 12, 12 }, kFill);
          } },
        { "thin lines",
          [](DeviceContext& dc) {
              for (int i = -12; i < 24; ++i) {
                  dc.MoveTo(i, 0);
                  dc.LineTo(11 - i, 12);
              }
          } },
        { "wide line",
          [](DeviceContext& dc) {
              dc.SelectPen(Pen { 9, kInk });
              dc.MoveTo(0, 6);
              dc.LineTo(12, 6);
          } },
        { "Polygon",
          [](DeviceContext& dc) {
              const PixelPoint all[] = { { -1, -1 }, { 13, -1 }, { 13, 13 }, { -1, 13 } };
              dc.Polygon(all, 4);
          } },
        { "SetPixel",
          [](DeviceContext& dc) {
              for (int y = 0; y < 12; ++y) {
                  for (int x = 0; x < 12; ++x) {
                      dc.SetPixel(x, y, kFill);
                  }
              }
          } },
        { "BitBlt", [&source](DeviceContext& dc) { dc.BitBlt(0, 0, 12, 12, source, 0, 0); } },
        { "TransparentBlt", [&source](DeviceContext& dc) { dc.TransparentBlt(source, kInk); } },
        { "SetDIBitsToDevice",
          [&dib](DeviceContext& dc) {
              for (int y = 0; y < 12; y += 2) {
                  for (int x = 0; x < 12; x += 3) {
                      dc.SetDIBitsToDevice(x, y, 3, 2, dib.Image());
                  }
              }
          } },
    };
    // A diamond; its pixels are those a polygon fill of it covers.
    const PixelPoint diamond[] = { { 6, 1 }, { 11, 6 }, { 6, 11 }, { 1, 6 } };
    const ClipRegion region = ClipRegion::FromPolygon(diamond, 4, FillRule::Alternate);
    DeviceContext shape(12, 12, kPaper);
    shape.SelectPen(Pen { 1, kPaper });
    shape.SelectBrush(Brush { kFill });
    shape.SelectClipRegion(&region);
    // This surface becomes the mask: pixels that take kFill through the region count as inside,
    // and the other calls are held to the same set.
    shape.Fill(PixelRect { 0, 0, 12, 12 }, kFill);

    for (const Row& row : rows) {
        DeviceContext dc(12, 12, kPaper);
        dc.SelectPen(Pen { 1, kInk });
        dc.SelectBrush(Brush { kFill });
        dc.SelectClipRegion(&region);
        EXPECT_TRUE(dc.HasClipRegion());
        row.draw(dc);
        int paintedInside = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inside = shape.Pixel(x, y) == kFill;
                if (!inside) {
                    ASSERT_EQ(dc.Pixel(x, y), kPaper) << row.name << " wrote outside at (" << x
                                                      << ", " << y << ")" << Picture(dc);
                } else if (dc.Pixel(x, y) != kPaper) {
                    ++paintedInside;
                }
            }
        }
        // Guards against a call that paints nothing, which would pass the check above. The diamond
        // covers about 50 pixels, so 20 leaves room for the thin lines, which need not fill it.
        EXPECT_GT(paintedInside, 20) << row.name << " drew inside the region" << Picture(dc);

        // Without a region the same call reaches the corners again.
        dc.SelectClipRegion(nullptr);
        EXPECT_FALSE(dc.HasClipRegion());
        dc.Fill(PixelRect { 0, 0, 1, 1 }, kInk);
        EXPECT_EQ(dc.Pixel(0, 0), kInk) << row.name;
    }
}

TEST(ClipRegionTest, RegionFarOffTheSurfaceClipsEverything)
{
    const PixelPoint far[] = { { 1000000000, 0 }, { 1000000010, 0 }, { 1000000010, 10 } };
    // The coordinates are around a billion, so the region shares no pixel with the surface.
    const ClipRegion region = ClipRegion::FromPolygon(far, 3, FillRule::Alternate);
    DeviceContext dc(4, 4, kPaper);
    dc.SelectClipRegion(&region);
    dc.Fill(PixelRect { 0, 0, 4, 4 }, kFill);
    // A clipped pixel reports false, just as one off the surface does.
    EXPECT_FALSE(dc.SetPixel(1, 1, kInk));
    EXPECT_EQ(Picture(dc), Rows({ "....", "....", "....", "...." }));

    // A region without points clips everything, unlike a null region, which lifts the clipping.
    const ClipRegion empty = ClipRegion::FromPolygon(nullptr, 0, FillRule::Alternate);
    dc.SelectClipRegion(&empty);
    dc.Fill(PixelRect { 0, 0, 4, 4 }, kFill);
    EXPECT_EQ(Picture(dc), Rows({ "....", "....", "....", "...." }));
}

TEST(TransferTest, DibRowsLandBottomUpThroughTheColourTable)
{
    SmallDib dib;
    DeviceContext dc(5, 4, kPaper);
    // The return value is the number of rows taken, not the pixels painted.
    EXPECT_EQ(dc.SetDIBitsToDevice(1, 1, 3, 2, dib.Image()), 2);
    // Top row 2, 9, 1 (9 has no entry: black); bottom row 0, 1, 2.
    EXPECT_EQ(Picture(dc), Rows({ ".....", ".#?o.", ".+o#.", "....." }));
    EXPECT_EQ(dc.Pixel(2, 1), 0x00000000u);

    // Partly off the surface: the visible part lands, the lines are still taken.
    DeviceContext corner(5, 4, kPaper);
    // Shifted by (-1, -1), the top row and the left column fall off the surface. Only indices 1
    // and 2 of the bottom row remain, at (0, 0) and (1, 0).
    EXPECT_EQ(corner.SetDIBitsToDevice(-1, -1, 3, 2, dib.Image()), 2);
    EXPECT_EQ(Picture(corner), Rows({ "o#...", ".....", ".....", "....." }));
    // Positions near the ends of the int range must paint nothing, and the rows still count as
    // taken.
    EXPECT_EQ(corner.SetDIBitsToDevice(-2000000000, 2000000000, 3, 2, dib.Image()), 2);
    EXPECT_EQ(Picture(corner), Rows({ "o#...", ".....", ".....", "....." }));
}

TEST(TransferTest, BadDibArgumentsTransferNothing)
{
    SmallDib dib;
    struct Row {
        const char* name;
        DibImage image;
        int width;
        int height;
    };
    // Two rows of 4 bytes need 8. All six indices fit into 7 bytes, but the padding of the last
    // row is required too.
    const std::span<const std::uint8_t> shortBits(dib.bits.data(),
                                                  7); // the last padding byte missing
    // The first four rows spoil the image and the last one the destination size. In all of them
    // the result is 0 and the surface stays blank.
    const Row rows[] = {
        { "4 bits per pixel", DibImage { 3, 2, 4, dib.colours, dib.bits }, 3, 2 },
        { "zero width", DibImage { 0, 2, 8, dib.colours, dib.bits }, 3, 2 },
        { "negative height", DibImage { 3, -2, 8, dib.colours, dib.bits }, 3, 2 },
        { "rows not padded", DibImage { 3, 2, 8, dib.colours, shortBits }, 3, 2 },
        { "no destination", dib.Image(), 0, 2 },
    };
    for (const Row& row : rows) {
        DeviceContext dc(5, 4, kPaper);
        EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, row.width, row.height, row.image), 0) << row.name;
        EXPECT_EQ(Picture(dc), Rows({ ".....", ".....", ".....", "....." })) << row.name;
    }
}

// A layer's pixels of the transparent colour leave the target as it was; the rest are
// copied to the same place, over the part both surfaces have.
TEST(TransferTest, TransparentBltCopiesAllButTheTransparentColour)
{
    DeviceContext layer(4, 3, kInk);
    // The rectangle gives left, top, right and bottom, with right and bottom exclusive: columns 1
    // and 2, rows 0 and 1.
    layer.Fill(PixelRect { 1, 0, 3, 2 }, kFill);
    // Row 2 does not exist in the target, which is 2 high, so this pixel must not turn up
    // anywhere.
    layer.SetPixel(3, 2, kOther);
    DeviceContext target(5, 2, kPaper);
    // The layer holds the transparent kInk at this place, so the mark must survive.
    target.SetPixel(0, 0, kOther);
    target.TransparentBlt(layer, kInk);
    EXPECT_EQ(Picture(target), Rows({ "+oo..", ".oo.." }));
}

TEST(TransferTest, MemoryContextDrawsOnItsBitmapAndBitBltCopiesIt)
{
    DeviceContext window(6, 4, kPaper);
    std::unique_ptr<DeviceContext> memory = DeviceContext::CreateCompatible(window);
    ASSERT_TRUE(memory);
    EXPECT_TRUE(memory->IsMemoryContext());
    EXPECT_EQ(memory->Width(), 1); // its own 1 x 1 bitmap until one is selected
    std::unique_ptr<Bitmap> bitmap = CreateCompatibleBitmap(window, 3, 2);
    ASSERT_TRUE(bitmap);
    // Selecting hands back the context's own 1 x 1 bitmap, which is kept here to be selected again
    // below.
    Bitmap* stock = memory->SelectBitmap(bitmap.get());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(memory->Width(), 3);
    EXPECT_EQ(memory->Height(), 2);
    memory->Fill(PixelRect { 0, 0, 3, 2 }, kFill);
    memory->SetPixel(0, 0, kInk);
    EXPECT_EQ(bitmap->Pixels()[0], kInk) << "drawing lands in the selected bitmap";

    EXPECT_TRUE(window.BitBlt(2, 1, 3, 2, *memory, 0, 0));
    EXPECT_EQ(Picture(window), Rows({ "......", "..#oo.", "..ooo.", "......" }));
    // Clipped on both sides: only the overlap of source and target is copied.
    EXPECT_TRUE(window.BitBlt(-1, 3, 3, 2, *memory, -1, 0));
    EXPECT_EQ(Picture(window), Rows({ "......", "..#oo.", "..ooo.", "#o...." }));
    // Having nothing to copy is still success, even where position plus size exceeds an int; a
    // negative size is a failure.
    EXPECT_TRUE(window.BitBlt(1000000000, -1000000000, 2000000000, 2000000000, *memory, 0, 0));
    EXPECT_FALSE(window.BitBlt(0, 0, -1, 2, *memory, 0, 0));
    EXPECT_EQ(Picture(window), Rows({ "......", "..#oo.", "..ooo.", "#o...." }));

    EXPECT_EQ(memory->SelectBitmap(stock), bitmap.get());
    EXPECT_EQ(memory->Width(), 1);
    EXPECT_EQ(window.SelectBitmap(bitmap.get()), nullptr) << "a window context keeps its surface";
    EXPECT_EQ(window.Width(), 6);

    // Negative sizes and 100000 x 100000, ten billion pixels, give null, while 0 x 0 gives a valid
    // empty bitmap.
    EXPECT_FALSE(CreateCompatibleBitmap(window, -1, 2));
    EXPECT_FALSE(CreateCompatibleBitmap(window, 100000, 100000));
    const std::unique_ptr<Bitmap> empty = CreateCompatibleBitmap(window, 0, 0);
    ASSERT_TRUE(empty);
    EXPECT_EQ(memory->SelectBitmap(empty.get()), stock);
    memory->Fill(PixelRect { 0, 0, 5, 5 }, kInk); // nothing to paint, nothing to break
    // The source has no pixels, so the copy succeeds and the window keeps its paper colour.
    EXPECT_TRUE(window.BitBlt(0, 0, 5, 5, *memory, 0, 0));
    EXPECT_EQ(window.Pixel(0, 0), kPaper);
}

TEST(TransferTest, BitBltWithinOneSurfaceHandlesOverlap)
{
    DeviceContext dc(5, 5, kPaper);
    dc.SetPixel(0, 0, kInk);
    dc.SetPixel(1, 1, kFill);
    dc.SetPixel(2, 2, kOther);
    // Copying from the top left would overwrite (1, 1) with kInk before it is read for (2, 2) and
    // smear kInk down the diagonal.
    EXPECT_TRUE(dc.BitBlt(1, 1, 3, 3, dc, 0, 0)); // down and right over itself
    EXPECT_EQ(Picture(dc), Rows({ "#....", ".#...", "..o..", "...+.", "....." }));
    // The reverse shift would smear if copied from the bottom right, so no single fixed order
    // suits both. The paper from (4, 4) replaces the mark at (3, 3).
    EXPECT_TRUE(dc.BitBlt(0, 0, 4, 4, dc, 1, 1)); // back up and left
    EXPECT_EQ(Picture(dc), Rows({ "#....", ".o...", "..+..", ".....", "....." }));
}

TEST(DeviceContextTest, SelectionsReturnWhatWasSelectedBefore)
{
    DeviceContext dc(2, 2);
    EXPECT_EQ(dc.Pixel(0, 0), kPaper) << "a new surface is white";
    const Pen previousPen = dc.SelectPen(Pen { 3, kInk });
    // Putting the old pen back returns the 3-wide one, so a caller can restore its state with the
    // value it was given.
    EXPECT_EQ(dc.SelectPen(previousPen).width, 3);
    EXPECT_EQ(dc.CurrentPen().width, previousPen.width);
    dc.SelectBrush(Brush { kFill });
    EXPECT_EQ(dc.SelectBrush(Brush {}).colour, kFill);

    Palette palette { { PaletteEntry { 1, 2, 3, 0 } } };
    EXPECT_EQ(dc.SelectPalette(&palette, PaletteMode::Background), nullptr);
    EXPECT_EQ(dc.SelectPalette(nullptr, PaletteMode::Background), &palette);
    // The value returned is the earlier mode, which shows that a new context starts out opaque.
    EXPECT_EQ(dc.SetBkMode(BackgroundMode::Opaque), BackgroundMode::Opaque);
    // MoveTo returns the position left behind: first the initial x of 0, then the y of 1 just set.
    EXPECT_EQ(dc.MoveTo(1, 1).x, 0);
    EXPECT_EQ(dc.MoveTo(0, 0).y, 1);

    // Reading outside the surface gives a fixed value instead of failing. Row 2 is already
    // outside, as a 2-high surface ends at y = 1.
    EXPECT_EQ(dc.Pixel(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(dc.Pixel(0, 2), 0xFFFFFFFFu);
    EXPECT_FALSE(dc.SetPixel(2, 0, kInk));
    EXPECT_TRUE(dc.SetPixel(1, 0, kInk));
    EXPECT_EQ(dc.Pixels()[1], kInk);
}

} // namespace
} // namespace quorvell
