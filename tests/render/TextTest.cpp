#include "render/GlyphFont.h"
#include "render/Picture.h"
#include "render/Renderer.h"

#include "RenderFixtures.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>

namespace quorvell {
namespace {

using namespace render_test;

constexpr Colour kInk = Rgb(200, 0, 0);

int Glyph(char32_t c)
{
    return GlyphFont::IndexOf(c);
}

// The number of set font pixels in rows 0, rowStep, ... and bits 0, columnStep, ...
int SampledBits(int glyph, int columnStep, int rowStep)
{
    const std::uint8_t* rows = GlyphFont::Rows(glyph);
    int count = 0;
    for (int r = 0; r < GlyphFont::kGlyphHeight; r += rowStep)
        for (int b = 0; b < GlyphFont::kGlyphWidth; b += columnStep)
            count += (rows[r] >> b) & 1;
    return count;
}

std::array<int, 4> Edges(const PixelRect& r)
{
    return { r.left, r.top, r.right, r.bottom };
}

// A string drawn with an identity matrix box (corner 0 at the origin): text box x is the
// screen x, and the glyphs stand on screen row -y.
std::unique_ptr<DeviceContext> DrawText(std::string_view text, double x, double y, double width,
                                        double height, int surfaceWidth = 240,
                                        int surfaceHeight = 50)
{
    auto dc = std::make_unique<DeviceContext>(surfaceWidth, surfaceHeight, kWhite);
    DrawSurface surface { dc.get() };
    Renderer renderer = RendererFor(surfaceWidth, surfaceHeight);
    renderer.DrawString(surface, MatrixBox(), text, x, y, 0, width, height, kInk);
    return dc;
}

bool SamePixels(const DeviceContext& a, const DeviceContext& b)
{
    return std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin(), b.Pixels().end());
}

TEST(DrawGlyph, ModeFollowsTheSizeOfAFontPixel)
{
    const int a = Glyph('A');
    struct Case {
        const char* name;
        double columnsPerPixel, rowsPerPixel;
        int expectedPixels; // -1: filled cells, more pixels than set bits
    };
    const Case cases[] = {
        { "one font pixel per screen pixel: sampled", 1.0, 1.0, SampledBits(a, 1, 1) },
        { "every second row and column", 2.0, 2.5, SampledBits(a, 2, 2) },
        { "largest sampling steps", 7.99, 12.99, SampledBits(a, 7, 12) },
        { "8 columns per pixel: under one pixel", 8.0, 1.0, 0 },
        { "13 rows per pixel: under one pixel", 1.0, 13.0, 0 },
        { "not a number: nothing", std::nan(""), 1.0, 0 },
        { "columns cover more than a pixel: filled", 0.5, 2.0, -1 },
        { "rows cover more than a pixel: filled", 3.0, 0.9, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dc(60, 60, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(60, 60);
        // A cell of 16 x 26 units: font pixels 2 x 2 apart, so samples never coincide.
        renderer.DrawGlyph(surface, MatrixBox(), a, 10, 40, 0, 16, 26, c.columnsPerPixel,
                           c.rowsPerPixel, kInk);
        const int painted = CountPixels(dc, kInk);
        if (c.expectedPixels >= 0) {
            EXPECT_EQ(painted, c.expectedPixels);
        } else {
            EXPECT_GT(painted, 2 * SampledBits(a, 1, 1));
            // 'A' fills all 8 columns and rows 2..12; bit 7 lies one column right of x.
            // The cells cover x from 12 to 28 and y from 14 to 36, and nothing beyond.
            EXPECT_EQ(Edges(InkBounds(dc)), (std::array<int, 4> { 12, 14, 28, 36 }));
        }
    }
}

// Filled cells: each font pixel covers the screen pixels whose centres lie in it, and no
// more, so the one-column gaps of m, w, M, W, # and % stay open at every magnification
// from just over one screen pixel per font pixel up.
TEST(DrawGlyph, FilledCellsKeepTheGapsBetweenStrokes)
{
    for (char32_t c : { U'm', U'w', U'M', U'W', U'#', U'%' }) {
        for (double pixelsPerFontPixel : { 1.05, 1.3, 1.5, 1.99, 2.5, 4.0 }) {
            SCOPED_TRACE(std::string(1, char(c)) + " at " + std::to_string(pixelsPerFontPixel));
            const int glyph = Glyph(c);
            const double colW = pixelsPerFontPixel;
            const double rowH = pixelsPerFontPixel;
            const double x = 3.25;
            const double y = 60.5;
            DeviceContext dc(48, 64, kWhite);
            DrawSurface surface { &dc };
            Renderer renderer = RendererFor(48, 64);
            renderer.DrawGlyph(surface, MatrixBox(), glyph, x, y, 0, 8 * colW, 13 * rowH, 1 / colW,
                               1 / rowH, kInk);

            // The font pixel of bit b spans x + (8 - b)·colW to one column further, row r
            // spans y - (r + 1)·rowH to y - r·rowH; corners are truncated to pixels.
            const std::uint8_t* rows = GlyphFont::Rows(glyph);
            int wrong = 0;
            for (int py = 0; py < dc.Height(); ++py) {
                for (int px = 0; px < dc.Width(); ++px) {
                    bool ink = false;
                    for (int r = 0; r < 13; ++r)
                        for (int b = 0; b < 8; ++b)
                            if ((rows[r] >> b) & 1) {
                                const int left = int(x + (8 - b) * colW);
                                const int right = int(x + (9 - b) * colW);
                                const int top = int(y - (r + 1) * rowH);
                                const int bottom = int(y - r * rowH);
                                ink = ink || (left <= px && px < right && top <= py && py < bottom);
                            }
                    wrong += (dc.Pixel(px, py) == kInk) != ink ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(DrawGlyph, IndexesOutsideTheTableAndMeasuringDrawNothing)
{
    for (int index : { -1, GlyphFont::GlyphCount(), 1 << 30 }) {
        DeviceContext dc(30, 30, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(30, 30);
        renderer.DrawGlyph(surface, MatrixBox(), index, 2, 20, 0, 16, 26, 0.5, 0.5, kInk);
        EXPECT_EQ(CountPixels(dc, kWhite), 900) << index;
    }
    DeviceContext dc(30, 30, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(30, 30);
    const PassScope measuring = renderer.Enter(PassFlag::Measure);
    renderer.DrawGlyph(surface, MatrixBox(), Glyph('A'), 2, 20, 0, 16, 26, 0.5, 0.5, kInk);
    EXPECT_EQ(CountPixels(dc, kWhite), 900);
}

TEST(DrawString, WideBoxKeepsSquareCellsAndCentresTheText)
{
    // 200 wide for two characters 26 high: drawn as in a box 52 wide, 74 further right.
    auto wide = DrawText("AA", 10, -40, 200, 26);
    auto exact = DrawText("AA", 84, -40, 52, 26);
    EXPECT_TRUE(SamePixels(*wide, *exact));
    const PixelRect ink = InkBounds(*wide);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 110, 2.0) << "centred in the box";

    auto single = DrawText("A", 10, -40, 200, 26);
    const PixelRect a = InkBounds(*single);
    EXPECT_NEAR(a.right - a.left, a.bottom - a.top, 2) << "a font pixel is as wide as tall";
}

TEST(DrawString, NarrowBoxSqueezesTheCharacters)
{
    auto square = DrawText("AA", 10, -40, 52, 26);
    auto narrow = DrawText("AA", 10, -40, 26, 26);
    const PixelRect s = InkBounds(*square), n = InkBounds(*narrow);
    EXPECT_EQ(n.top, s.top);
    EXPECT_EQ(n.bottom, s.bottom);
    EXPECT_EQ(n.left, 10 + 1) << "the box starts at x; the glyph one column right of it";
    EXPECT_NEAR(n.right - n.left, (s.right - s.left) / 2.0, 2.0);
}

TEST(DrawString, EveryCharacterTakesOneCell)
{
    ASSERT_EQ(GlyphFont::IndexOf(U'\u4E00'), -1) << "the font has no glyph for it";
    // A character without a glyph leaves its cell empty, as a space does.
    EXPECT_TRUE(SamePixels(*DrawText("A\xE4\xB8\x80"
                                     "A",
                                     10, -40, 120, 26),
                           *DrawText("A A", 10, -40, 120, 26)));
    // A byte that is not UTF-8 is taken as Latin-1.
    EXPECT_TRUE(SamePixels(*DrawText("\xC9t\xE9", 10, -40, 120, 26),
                           *DrawText("\xC3\x89t\xC3\xA9", 10, -40, 120, 26)));
    // Empty texts and zero-sized boxes draw nothing.
    EXPECT_EQ(CountPixels(*DrawText("", 10, -40, 120, 26), kWhite), 240 * 50);
    EXPECT_EQ(CountPixels(*DrawText("AA", 10, -40, 0, 26), kWhite), 240 * 50);
    EXPECT_EQ(CountPixels(*DrawText("AA", 10, -40, 120, 0), kWhite), 240 * 50);
}

TEST(DrawString, MatchesGoldenImagesInBothGlyphModes)
{
    // Large: filled cells. Half size through the matrix: sampling.
    const std::string text = "Ag~! \xC3\x89mile";
    auto filled = DrawText(text, 2, -20, 150, 15, 156, 24);
    EXPECT_TRUE(MatchesGoldenImage("tests/render/golden", "text_filled", *filled));

    DeviceContext sampled(100, 16, kWhite);
    DrawSurface surface { &sampled };
    Renderer renderer = RendererFor(100, 16);
    renderer.DrawString(surface, MatrixBox(ScalingMatrix(0.5, 0.5, 1)), text, 2, -26, 0, 200, 19,
                        kInk);
    EXPECT_TRUE(MatchesGoldenImage("tests/render/golden", "text_sampled", sampled));
}

// A sign panel: corner 0 is its lower-left corner on the screen; text offsets count up.
struct Panel {
    Box box;
    Panel()
    {
        InitBox(box, 30, 20, 0, 28, 18, 0, Matrix4 {}); // (2, 2)..(58, 38)
    }
};

TEST(DrawSignLines, StacksLinesFromTheTopAndKeepsAbsentOnesBlank)
{
    DeviceContext dc(60, 40, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(60, 40);
    Panel panel;
    const Box view = panel.box;
    const std::array<SignLine, 3> lines { SignLine("AB"), std::nullopt, SignLine("AB") };
    const Colour text = 0x12000000 | kInk; // the high byte is dropped
    EXPECT_EQ(renderer.DrawSignLines(surface, view, panel.box, kBlack, kWhite, lines, 3, 4, 0, 6, 8,
                                     2, text, PanelFill::Own, 0, nullptr),
              1);
    // Line 2 stands on row 38 - 4 = 34, line 0 two line pitches (2 x 10) higher.
    int line0 = 0, line2 = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            if (dc.Pixel(x, y) != kInk)
                continue;
            EXPECT_TRUE((y >= 6 && y <= 14) || (y >= 26 && y <= 34)) << x << ", " << y;
            if (y >= 26) {
                ++line2;
                EXPECT_EQ(dc.Pixel(x, y - 20), kInk) << "line 0 is line 2 moved up";
            } else {
                ++line0;
            }
        }
    EXPECT_GT(line2, 10);
    EXPECT_EQ(line0, line2);
}

TEST(DrawSignText, FillsThePanelThenWritesTheTextIfThePanelIsOnThePane)
{
    struct Case {
        const char* name;
        bool hasText;
        PanelFill fillWith;
        double panelShift; // moves the panel off the pane
        Colour fill;       // expected panel colour, white for none
        bool text;
    };
    const Colour green = Rgb(0, 255, 0), red = Rgb(255, 0, 0);
    const Case cases[] = {
        { "text on the fill colour", true, PanelFill::Own, 0, green, true },
        { "override fill colour", true, PanelFill::Override, 0, red, true },
        { "no text", false, PanelFill::Own, 0, green, false },
        { "off the pane: nothing", true, PanelFill::Own, 500, kWhite, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dc(60, 40, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(60, 40);
        Panel panel;
        Box view = panel.box;
        view.matrix = TranslationMatrix(c.panelShift, 0, 0);
        const std::string words = "Hi";
        const std::uint8_t result = renderer.DrawSignText(
            surface, view, panel.box, kBlack, green, c.hasText ? &words : nullptr,
            TextBox { 4, 4, 0, 20, 13 }, kInk, c.fillWith, red);
        EXPECT_EQ(result, c.fill == kWhite ? 0 : 1);
        EXPECT_EQ(dc.Pixel(50, 10), c.fill);
        EXPECT_EQ(CountPixels(dc, kInk) > 0, c.text);
    }
}

TEST(DrawSignLines, PicturePanelShowsThePictureAndNoText)
{
    ScopedFile file(
        EightBitBmp(4, 4, DistinctColours(), [](int x, int y) { return std::uint8_t(x + 4 * y); }));
    Picture picture(file.path);
    DeviceContext dc(60, 40, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(60, 40);
    Panel panel;
    const std::array<SignLine, 1> lines { SignLine("AB") };
    EXPECT_EQ(renderer.DrawSignLines(surface, panel.box, panel.box, kBlack, Rgb(0, 0, 255), lines,
                                     3, 4, 0, 6, 8, 2, kInk, PanelFill::Own, 0, &picture),
              1);
    EXPECT_EQ(CountPixels(dc, kInk), 0);
    // Corner 3 (top-left on the screen) is the picture's origin, its top row runs to
    // corner 2 (top-right) and its left column to corner 0 (bottom-left).
    EXPECT_EQ(dc.Pixel(10, 6), DistinctColours()[0]);
    EXPECT_EQ(dc.Pixel(50, 6), DistinctColours()[3]);
    EXPECT_EQ(dc.Pixel(10, 34), DistinctColours()[12]);
    EXPECT_EQ(dc.Pixel(50, 34), DistinctColours()[15]);
    EXPECT_GT(CountPixels(dc, Rgb(0, 0, 255)), 50) << "the fill colour frames the picture";
}

} // namespace
} // namespace quorvell
