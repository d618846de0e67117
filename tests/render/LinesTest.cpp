#include "render/Renderer.h"

#include "render/DetailLevel.h"

#include "RenderFixtures.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvell {
namespace {

using namespace render_test;

constexpr Colour kRed = 0x000000FF;

// The painted pixels of row y, as a string of '#' and '.'.
std::string Row(const DeviceContext& dc, int y)
{
    std::string row;
    for (int x = 0; x < dc.Width(); ++x)
        row += dc.Pixel(x, y) == kWhite ? '.' : '#';
    return row;
}

TEST(DrawLine, LengthShortensExtendsOrReversesTheSegment)
{
    // The segment is 5 units long. Length 3 moves the end to x = 7 and paints 4..6, and length 7
    // moves it to 11 and paints 4..10. Length -3 moves it to 1 and paints 4 down to 2. Length 1 is
    // special: it means the segment as given, not one unit.
    struct Case {
        const char* name;
        std::int16_t length;
        const char* row;
    };
    // From (4, 1) toward (9, 1); the end pixel is never painted.
    const Case cases[] = {
        { "length 1 keeps the whole segment", 1, "....#####..." },
        { "length 0 draws nothing", 0, "............" },
        { "length 3 ends 3 units from a", 3, "....###....." },
        { "length 7 runs past b", 7, "....#######." },
        { "negative length draws backwards from a", -3, "..###......." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dc(12, 3, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(12, 3);
        renderer.DrawLine(surface, MatrixBox(), Vec4 { 4, 1, 0, 1 }, Vec4 { 9, 1, 0, 1 }, kRed,
                          c.length);
        EXPECT_EQ(Row(dc, 1), c.row);
        // The context has 12 * 3 = 36 pixels, so this shows that nothing was painted outside row
        // 1.
        EXPECT_EQ(CountPixels(dc, kWhite), 36 - int(std::count(c.row, c.row + 12, '#')));
    }
}

TEST(DrawLine, LengthIsMeasuredInThreeDimensionsBeforeProjection)
{
    // a to b is 5 long in (x, z); length 10 doubles it; the matrix drops z and scales x by 2.
    DeviceContext dc(40, 3, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(40, 3);
    // The order matters for the result. Measured on the screen the segment would run from x = 2 to
    // 8, 6 units, and length 10 would end it at 12 instead of 14.
    Matrix4 m = ScalingMatrix(2, 1, 1);
    renderer.DrawLine(surface, m, Vec4 { 1, 1, 0, 1 }, Vec4 { 4, 1, 4, 1 }, kRed, 10);
    // Ends at x = 1 + 2 * 3 = 7 before scaling: pixels 2..13.
    EXPECT_EQ(Row(dc, 1), std::string(2, '.') + std::string(12, '#') + std::string(26, '.'));
}

TEST(DrawLine, ProjectedCoordinatesTruncateTowardZero)
{
    DeviceContext dc(8, 4, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(8, 4);
    // -0.7 becomes 0 (not -1), so the line ends at pixel 0 and leaves it unpainted; 2.9 becomes 2.
    renderer.DrawScreenLine(surface, Vec4 { 5.9, 2.9, 0, 1 }, Vec4 { -0.7, 2.9, 0, 1 }, kRed);
    // 5.9 becomes 5, so the line starts there and runs left to pixel 1. Rounding down would take
    // -0.7 to -1 and paint pixel 0 too.
    EXPECT_EQ(Row(dc, 2), ".#####..");
    EXPECT_EQ(CountPixels(dc, kRed), 5);
}

TEST(DrawLine, HugeCoordinatesAreSafe)
{
    DeviceContext dc(10, 10, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(10, 10);
    // In C++ the conversion of NaN, or of a double too large for int, to int is undefined, so such
    // values need handling before they become pixels. The full row 5 shows that the line still
    // crosses the whole context.
    renderer.DrawScreenLine(surface, Vec4 { -1e300, 5, 0, 1 }, Vec4 { 1e300, 5, 0, 1 }, kRed);
    renderer.DrawScreenLine(surface, Vec4 { 3, std::nan(""), 0, 1 }, Vec4 { 3, 1e20, 0, 1 }, kRed);
    EXPECT_EQ(Row(dc, 5), "##########");
    EXPECT_EQ(dc.Pixel(3, 9), kRed);
}

TEST(DrawLine, MeasuringDrawsNothingAndRecordingKeepsTheFirstPoint)
{
    DeviceContext dc(20, 20, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(20, 20);
    std::optional<PassScope> recording(std::in_place, renderer,
                                       PassSet(PassFlag::Measure).With(PassFlag::RecordPoint));
    const Matrix4 shift = TranslationMatrix(1, 2, 3);
    renderer.DrawLine(surface, shift, Vec4 { 4, 4, 0, 1 }, Vec4 { 10, 4, 0, 1 }, kRed, 1);
    EXPECT_EQ(renderer.lastPoint.x, 5);
    EXPECT_EQ(renderer.lastPoint.y, 6);
    EXPECT_EQ(renderer.lastPoint.z, 3);
    renderer.DrawDot(surface, MatrixBox(shift), Vec4 { 7, 7, 0, 1 }, 2, kRed);
    EXPECT_EQ(renderer.lastPoint.x, 8);
    renderer.DrawScreenLine(surface, Vec4 { 11, 12, 0, 1 }, Vec4 { 0, 0, 0, 1 }, kRed);
    EXPECT_EQ(renderer.lastPoint.x, 11);
    EXPECT_EQ(CountPixels(dc, kWhite), 400);

    recording.reset();
    renderer.DrawScreenLine(surface, Vec4 { 1, 1, 0, 1 }, Vec4 { 0, 0, 0, 1 }, kRed);
    EXPECT_EQ(renderer.lastPoint.x, 11) << "recorded only in a recording pass";
}

TEST(DrawLine, RestoresThePenOfTheContext)
{
    DeviceContext dc(10, 10, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(10, 10);
    // A width and colour that the line itself does not use, so a pen left behind by DrawLine would
    // be noticed.
    dc.SelectPen(Pen { 5, Rgb(1, 2, 3) });
    renderer.DrawLine(surface, MatrixBox(), Vec4 { 1, 1, 0, 1 }, Vec4 { 8, 8, 0, 1 }, kRed, 1);
    EXPECT_EQ(dc.CurrentPen().width, 5);
    EXPECT_EQ(dc.CurrentPen().colour, Rgb(1, 2, 3));
}

// A fan of lines showing which end pixels stay unpainted, a dot of pen width 2, box edges
// and a prism whose side edges end at a given length.
TEST(Lines, MatchTheirGoldenImage)
{
    DeviceContext dc(48, 40, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(48, 40);
    const Vec4 centre { 12, 12, 0, 1 };
    for (const Vec4& end : { Vec4 { 22, 12, 0, 1 }, Vec4 { 22, 17, 0, 1 }, Vec4 { 17, 22, 0, 1 },
                             Vec4 { 12, 22, 0, 1 }, Vec4 { 2, 2, 0, 1 }, Vec4 { 12, 2, 0, 1 } })
        renderer.DrawScreenLine(surface, centre, end, kRed);
    renderer.DrawDot(surface, MatrixBox(), Vec4 { 4, 20, 0, 1 }, 2, Rgb(0, 0, 255));

    Box cube;
    InitBox(cube, 0, 0, 0, 4, 3, 2, Matrix4 {});
    // Seen from the front at an angle: z moves points right and up.
    Matrix4 view = TranslationMatrix(36, 12, 0);
    // Column 2 holds what z adds: 1.5 to x and -1 to y, which is upward because y grows down the
    // screen.
    view(0, 2) = 1.5;
    view(1, 2) = -1.0;
    renderer.DrawBoxEdges(surface, MatrixBox(view), cube, kBlack, BoxSides::Included);
    Box prism;
    InitBox(prism, 0, 0, 0, 4, 3, 4, Matrix4 {});
    // The added translation puts the prism 19 rows below the cube, with its centre at y = 12 + 19
    // = 31, so the two do not overlap.
    renderer.DrawPrism(surface, prism, Multiply(TranslationMatrix(0, 19, 0), view), Rgb(0, 160, 0),
                       Rgb(0, 0, 255), 0xFF0000FF, 4);
    EXPECT_TRUE(MatchesGoldenImage("tests/render/golden", "lines", dc));
}

TEST(DrawBoxEdges, SidesFlagAddsTheFourDepthEdges)
{
    Box cube;
    InitBox(cube, 0, 0, 0, 4, 3, 2, Matrix4 {});
    // Depth moves points left and down: the front rectangle spans (12..20, 5..11), the
    // back one (4..12, 13..19).
    Matrix4 view = TranslationMatrix(12, 12, 0);
    // The cube reaches 4, 3 and 2 units from its centre. At z = 2 the shift is (4, -4), which
    // gives x = 16 - 4..16 + 4 and y = 8 - 3..8 + 3; at z = -2 it is (-4, 4).
    view(0, 2) = 2.0;
    view(1, 2) = -2.0;
    // Halfway points of the four depth edges: the one from (12, 5) to (4, 13) passes (8, 9). None
    // lies on either rectangle, so they are painted only if the sides are drawn.
    const PixelPoint sideMiddles[] = { { 8, 15 }, { 16, 15 }, { 16, 9 }, { 8, 9 } };
    DeviceContext without(24, 22, kWhite), with(24, 22, kWhite);
    DrawSurface surfaceWithout { &without }, surfaceWith { &with };
    Renderer renderer = RendererFor(24, 22);
    renderer.DrawBoxEdges(surfaceWithout, MatrixBox(view), cube, kRed, BoxSides::Omitted);
    renderer.DrawBoxEdges(surfaceWith, MatrixBox(view), cube, kRed, BoxSides::Included);
    for (PixelPoint p : sideMiddles) {
        EXPECT_EQ(without.Pixel(p.x, p.y), kWhite) << p.x << ", " << p.y;
        EXPECT_EQ(with.Pixel(p.x, p.y), kRed) << p.x << ", " << p.y;
    }
    // Both rectangles in both: 2 x 28 outline pixels.
    EXPECT_EQ(CountPixels(without, kRed), 56);
    // Each rectangle is 8 by 6, so its outline has 2 * (8 + 6) = 28 pixels, and the two share
    // none. The loop then shows that adding the sides takes none of them away.
    for (int y = 0; y < 22; ++y) {
        for (int x = 0; x < 24; ++x) {
            if (without.Pixel(x, y) == kRed) {
                EXPECT_EQ(with.Pixel(x, y), kRed) << x << ", " << y;
            }
        }
    }
}

TEST(UnionRect, TakesTheOuterEdges)
{
    PixelRect r;
    // Neither rectangle holds the other, so the result must mix them: left and bottom come from
    // the second, top and right from the first.
    UnionRect(r, PixelRect { 5, 2, 9, 8 }, PixelRect { -1, 4, 7, 12 });
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments.
    EXPECT_EQ((std::array<int, 4> { r.left, r.top, r.right, r.bottom }),
              (std::array<int, 4> { -1, 2, 9, 12 }));
}

// In a run of links one that would paint the pixels of the one just before it, in its
// colour, is left out: whatever comes between, or a point being recorded, draws again.
TEST(DrawLink, ARunLeavesOutOnlyARepeatOfTheLinkJustBefore)
{
    const Vec4 a { 2.0, 5.0, 0.0, 1.0 };
    const Vec4 b { 30.0, 5.0, 0.0, 1.0 };
    const Vec4 aNear { 2.4, 5.3, 0.0, 1.0 }; // the same pixel as a
    constexpr double kLarge = 100.0;         // both ends large: a black line
    constexpr double kSmall = 0.0;           // both ends small: a pale one
    DeviceContext dc(40, 10, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(40, 10);
    std::vector<LinkLine> record;
    renderer.linkRecord = &record;
    {
        const LinkRun run = renderer.RunLinks(LinkRunning::On);
        renderer.DrawLink(surface, a, b, kLarge, kLarge);
        renderer.DrawLink(surface, aNear, b, kLarge, kLarge); // left out
        renderer.DrawLink(surface, a, b, kSmall, kSmall);     // another colour: drawn
        EXPECT_EQ(CountPixels(dc, kPaleLinkColour), 28);
        renderer.DrawLink(surface, a, b, kLarge, kLarge); // after another: drawn again
        EXPECT_EQ(CountPixels(dc, kBlack), 28);
        const PassScope recording = renderer.Enter(PassFlag::RecordPoint);
        renderer.DrawLink(surface, aNear, b, kLarge, kLarge);
        EXPECT_EQ(renderer.lastPoint.x, aNear.x);
    }
    EXPECT_EQ(record.size(), 5u); // every link is recorded, drawn or not
    // Outside a run other drawing may come between two links: every link is drawn.
    renderer.DrawLink(surface, a, b, kLarge, kLarge);
    renderer.DrawScreenLine(surface, a, b, kPaleLinkColour);
    renderer.DrawLink(surface, a, b, kLarge, kLarge);
    EXPECT_EQ(CountPixels(dc, kBlack), 28);
}

} // namespace
} // namespace quorvell
