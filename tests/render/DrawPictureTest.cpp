#include "render/Picture.h"
#include "render/PictureMapping.h"

#include "RenderFixtures.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvell {
namespace {

using namespace render_test;

// Each pixel's index tells its column and row apart from its neighbours'.
std::uint8_t Pattern(int x, int y)
{
    return std::uint8_t((x * 7 + y * 29) % 256);
}

std::unique_ptr<Picture> PatternPicture(int width, int height, std::unique_ptr<ScopedFile>& file)
{
    file = std::make_unique<ScopedFile>(EightBitBmp(width, height, DistinctColours(), Pattern));
    return std::make_unique<Picture>(file->path);
}

TEST(MapParallelogram, GivesFourthCornerBoundsAndSteps)
{
    std::array<PixelPoint, 4> points { PixelPoint { 10, 20 }, PixelPoint { 50, 30 },
                                       PixelPoint { 0, 60 }, PixelPoint {} };
    PixelPoint minimum, size;
    std::array<double, 4> steps {};
    ASSERT_TRUE(MapParallelogram(8, 4, points, minimum, size, steps));
    EXPECT_EQ(points[3].x, 40);
    EXPECT_EQ(points[3].y, 70);
    EXPECT_EQ(minimum.x, 0);
    EXPECT_EQ(minimum.y, 20);
    EXPECT_EQ(size.x, 50);
    EXPECT_EQ(size.y, 50);
    EXPECT_EQ(steps, (std::array<double, 4> { 5.0, 1.25, -2.5, 10.0 }));

    PixelPoint untouched { 7, 7 };
    EXPECT_FALSE(MapParallelogram(0, 4, points, untouched, size, steps));
    EXPECT_FALSE(MapParallelogram(8, 0, points, untouched, size, steps));
    EXPECT_EQ(untouched.x, 7);
}

// Upright panels: target pixel (q, r) of the panel shows source pixel
// (q * w / W, r * h / H), truncated, with the picture's top row at the top.
TEST(DrawPicture, UprightPanelsShowTheWholePictureScaled)
{
    struct Case {
        const char* name;
        int w, h, W, H;
    };
    const Case cases[] = {
        { "100 x 60 into 200 x 120: 2 x 2 pixels each", 100, 60, 200, 120 },
        { "width 101 (padded rows) at scale 1", 101, 7, 101, 7 },
        { "width 101 enlarged", 101, 5, 303, 15 },
        { "reduced by sampling", 100, 60, 50, 30 },
        { "enlarged 3 times", 30, 20, 90, 60 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ScopedFile> file;
        auto picture = PatternPicture(c.w, c.h, file);
        DeviceContext dc(c.W + 20, c.H + 20, kWhite);
        const int x0 = 10, y0 = 10;
        EXPECT_TRUE(DrawPicture(dc, PixelPoint { x0, y0 }, PixelPoint { x0 + c.W, y0 },
                                PixelPoint { x0, y0 + c.H }, *picture, 0, kBlack));
        const std::vector<Colour> colours = DistinctColours();
        int wrong = 0;
        for (int r = 0; r < c.H; ++r)
            for (int q = 0; q < c.W; ++q) {
                Colour expected = colours[Pattern(q * c.w / c.W, r * c.h / c.H)];
                if (dc.Pixel(x0 + q, y0 + r) != expected && wrong++ < 5)
                    ADD_FAILURE() << "pixel (" << q << ", " << r << ") of the panel";
            }
        EXPECT_EQ(wrong, 0);
        // Frame width 0: nothing outside the panel.
        EXPECT_EQ(CountPixels(dc, kWhite), dc.Width() * dc.Height() - c.W * c.H);
    }
}

TEST(DrawPicture, PanelsMatchTheirGoldenImages)
{
    std::unique_ptr<ScopedFile> file;
    auto picture = PatternPicture(12, 8, file);
    {
        DeviceContext dc(40, 30, kWhite);
        EXPECT_TRUE(DrawPicture(dc, PixelPoint { 8, 6 }, PixelPoint { 32, 6 }, PixelPoint { 8, 22 },
                                *picture, 2, Rgb(0, 160, 0)));
        EXPECT_TRUE(MatchesGoldenImage("tests/render/golden", "picture_upright_framed", dc));
    }
    {
        // A panel seen at a slant: the clip region trims what the approximate column
        // correction lays outside the parallelogram.
        DeviceContext dc(48, 40, kWhite);
        EXPECT_TRUE(DrawPicture(dc, PixelPoint { 14, 6 }, PixelPoint { 40, 12 },
                                PixelPoint { 6, 26 }, *picture, 2, Rgb(200, 0, 0)));
        EXPECT_TRUE(MatchesGoldenImage("tests/render/golden", "picture_slanted_framed", dc));
    }
}

// The transfer covers only the part of the bounding box on the surface, with the same
// pixels as when the whole box is on it.
TEST(DrawPicture, VisiblePartEqualsTheWholeDrawing)
{
    std::unique_ptr<ScopedFile> file;
    auto picture = PatternPicture(20, 14, file);
    const PixelPoint p0 { 60, 20 }, p1 { 150, 50 }, p2 { 30, 110 };
    DeviceContext whole(200, 160, kWhite);
    ASSERT_TRUE(DrawPicture(whole, p0, p1, p2, *picture, 2, Rgb(0, 0, 200)));

    const int dx = -70, dy = -45; // the small surface sees (70, 45)..(130, 85) of the whole
    DeviceContext part(60, 40, kWhite);
    ASSERT_TRUE(DrawPicture(part, PixelPoint { p0.x + dx, p0.y + dy },
                            PixelPoint { p1.x + dx, p1.y + dy },
                            PixelPoint { p2.x + dx, p2.y + dy }, *picture, 2, Rgb(0, 0, 200)));
    int wrong = 0;
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            wrong += part.Pixel(x, y) != whole.Pixel(x - dx, y - dy) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(CountPixels(part, kWhite), part.Width() * part.Height() / 2)
        << "the panel covers the view";
}

TEST(DrawPicture, PanelZoomedAThousandTimesDrawsItsVisiblePart)
{
    std::unique_ptr<ScopedFile> file;
    auto picture = PatternPicture(100, 60, file);
    // A 100000 x 60000 panel whose pixels (49990..50070, 29990..30050) are on the surface.
    const int x0 = -49990, y0 = -29990;
    DeviceContext dc(80, 60, kWhite);
    EXPECT_TRUE(DrawPicture(dc, PixelPoint { x0, y0 }, PixelPoint { x0 + 100000, y0 },
                            PixelPoint { x0, y0 + 60000 }, *picture, 2, Rgb(0, 160, 0)));
    const std::vector<Colour> colours = DistinctColours();
    int wrong = 0;
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            wrong += dc.Pixel(x, y) != colours[Pattern((x - x0) / 1000, (y - y0) / 1000)] ? 1 : 0;
    EXPECT_EQ(wrong, 0);
}

TEST(DrawPicture, HugeCornersAreSafe)
{
    std::unique_ptr<ScopedFile> file;
    auto picture = PatternPicture(10, 10, file);
    const int big = 2147483647;
    struct Case {
        const char* name;
        PixelPoint p0, p1, p2;
    };
    const Case cases[] = {
        { "upright, corners at the int limits", { -big, -big }, { big, -big }, { -big, big } },
        // Both edges from p0 run left: the fourth corner lies two panel widths left of
        // p0, and the bounding box is four times the coordinate bound wide.
        { "slanted, both edges running left", { big, 0 }, { -big, -big }, { -big, big } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dc(30, 30, kWhite);
        DrawPicture(dc, c.p0, c.p1, c.p2, *picture, 2, Rgb(0, 160, 0));
        // Every pixel of the surface lies inside the panel: all of it shows picture pixels.
        EXPECT_EQ(CountPixels(dc, kWhite), 0);
    }
}

TEST(DrawPicture, FrameWidthZeroDrawsNoOutlineAndAFrameEdgesThePanel)
{
    std::unique_ptr<ScopedFile> file;
    auto picture = PatternPicture(10, 10, file);
    const Colour frame = Rgb(1, 2, 3); // not among the picture's colours
    for (int width : { 0, 2 }) {
        SCOPED_TRACE(width);
        DeviceContext dc(40, 40, kWhite);
        DrawPicture(dc, PixelPoint { 10, 10 }, PixelPoint { 30, 10 }, PixelPoint { 10, 30 },
                    *picture, width, frame);
        const PixelRect ink = InkBounds(dc);
        if (width == 0) {
            EXPECT_EQ(CountPixels(dc, frame), 0);
            EXPECT_EQ(CountPixels(dc, kBlack), 0);
            EXPECT_EQ((std::array<int, 4> { ink.left, ink.top, ink.right, ink.bottom }),
                      (std::array<int, 4> { 10, 10, 30, 30 }));
        } else {
            EXPECT_GT(CountPixels(dc, frame), 60);
            // The outer outline runs from (8, 8) to (32, 30).
            EXPECT_EQ((std::array<int, 4> { ink.left, ink.top, ink.right, ink.bottom }),
                      (std::array<int, 4> { 8, 8, 33, 31 }));
        }
    }
}

TEST(DrawPicture, RestoresPaletteAndClipping)
{
    std::unique_ptr<ScopedFile> file;
    auto picture = PatternPicture(4, 4, file);
    DeviceContext dc(20, 20, kWhite);
    Palette own;
    dc.SelectPalette(&own, PaletteMode::Foreground);
    const Pen pen = dc.SelectPen(Pen { 3, Rgb(9, 9, 9) });
    (void)pen;
    EXPECT_TRUE(DrawPicture(dc, PixelPoint { 2, 2 }, PixelPoint { 10, 2 }, PixelPoint { 2, 10 },
                            *picture, 2, kBlack));
    EXPECT_EQ(dc.CurrentPalette(), &own);
    EXPECT_FALSE(dc.HasClipRegion());
    EXPECT_EQ(dc.CurrentPen().width, 3);
    EXPECT_EQ(dc.CurrentPen().colour, Rgb(9, 9, 9));
}

} // namespace
} // namespace quorvell
