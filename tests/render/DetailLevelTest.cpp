// What the primitives leave out or simplify when a sign is seen small: panels become
// blocks of their fill, links between small signs turn pale, low text rows are skipped.
// Measuring and picking see the shapes as they are.

#include "render/DetailLevel.h"
#include "render/Picture.h"
#include "render/Renderer.h"

#include "RenderFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace quorvell {
namespace {

using namespace render_test;

constexpr Colour kFill = Rgb(0, 160, 220);
constexpr int kSize = 40;

Box Rectangle(double x, double y, double w, double h)
{
    return PointBox({ { x, y, 0 }, { x + w, y, 0 }, { x + w, y + h, 0 }, { x, y + h, 0 } });
}

TEST(DetailLevel, PanelsTooSmallForTheirOutlineAreBlocksOfTheirFill)
{
    struct Case {
        const char* name;
        Box panel;
        int fill;  // pixels of the fill colour
        int black; // pixels of the outline
    };
    const Case cases[] = {
        // Under a pixel each way: a 2 x 2 block at its corner's pixel.
        { "a sub-pixel panel", Rectangle(10.2, 10.3, 0.5, 0.4), 4, 0 },
        { "a line of a panel, 12 by 0.6", Rectangle(5.5, 20.1, 12, 0.6), 13 * 2, 0 },
        { "2.5 by 2.5", Rectangle(10, 10, 2.5, 2.5), 9, 0 },
        // At the threshold the outline has room: drawn as before.
        { "3 by 3", Rectangle(10, 10, 3, 3), 4, 12 },
        { "a large panel", Rectangle(5, 5, 20, 10), 19 * 9, 2 * 21 + 2 * 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dc(kSize, kSize, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(kSize, kSize);
        Box panel = c.panel;
        EXPECT_EQ(renderer.FillPolygon(surface, MatrixBox(), panel, 4, 0, kFill, kBlack, nullptr),
                  1);
        EXPECT_EQ(CountPixels(dc, kFill), c.fill);
        EXPECT_EQ(CountPixels(dc, kBlack), c.black);
    }
}

// A picture panel seen that small is a block of its frame colour too: no picture pixels.
TEST(DetailLevel, ASmallPicturePanelIsABlockOfItsFill)
{
    const std::vector<Colour> table = DistinctColours();
    ScopedFile file(EightBitBmp(8, 6, table, [](int x, int y) { return std::uint8_t(x + 8 * y); }));
    const Picture picture(file.path);
    ASSERT_GT(picture.width, 0);
    for (const double size : { 0.6, 2.9 }) {
        SCOPED_TRACE(size);
        DeviceContext dc(kSize, kSize, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(kSize, kSize);
        Box panel = Rectangle(10.2, 10.3, size, size);
        renderer.FillPolygon(surface, MatrixBox(), panel, 4, 0, kFill, kBlack, &picture);
        const int block = CountPixels(dc, kFill);
        EXPECT_GE(block, 4);
        EXPECT_EQ(block + CountPixels(dc, kWhite), kSize * kSize) << "only the block is drawn";
    }
}

TEST(DetailLevel, ABlockIsMeasuredAndPickedAtItsTrueSize)
{
    Renderer renderer = RendererFor(kSize, kSize);
    Box panel = Rectangle(10.2, 10.3, 0.5, 0.4);
    DrawSurface surface;
    {
        const PassScope measuring = renderer.Enter(PassFlag::Measure);
        EXPECT_EQ(renderer.FillPolygon(surface, MatrixBox(), panel, 4, 0, kFill, kBlack, nullptr),
                  1);
        EXPECT_DOUBLE_EQ(renderer.boundsMin.x, 10.2);
        EXPECT_DOUBLE_EQ(renderer.boundsMax.x, 10.7);
        EXPECT_DOUBLE_EQ(renderer.boundsMax.y, 10.7);
    }
    const PassScope picking = renderer.Enter(PassFlag::Pick);
    EXPECT_EQ(renderer.FillPolygon(surface, MatrixBox(), panel, 4, 0, kFill, kBlack, nullptr), 4);
    EXPECT_DOUBLE_EQ(renderer.pickNearest.x, 10.2);
}

TEST(DetailLevel, ALinkIsPaleOnlyBetweenTwoSmallSigns)
{
    struct Case {
        double endA;
        double endB;
        Colour colour;
    };
    const Case cases[] = {
        { 1.0, 2.9, kPaleLinkColour }, { 0.0, 0.0, kPaleLinkColour }, { 1.0, 3.0, kBlack },
        { 40.0, 0.5, kBlack },         { 40.0, 40.0, kBlack },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.endA) + " and " + std::to_string(c.endB));
        DeviceContext dc(kSize, kSize, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(kSize, kSize);
        renderer.DrawLink(surface, Vec4 { 2, 5, 0, 1 }, Vec4 { 30, 5, 0, 1 }, c.endA, c.endB);
        EXPECT_EQ(CountPixels(dc, c.colour), 28);
    }
}

// Rows are drawn from a readable height on. Below it, a panel with room for one readable
// row shows the name (line 0) alone, across the rows' area; below that, nothing.
TEST(DetailLevel, TextRowsAreDrawnFromAReadableHeightOn)
{
    enum class Shown { Nothing, NameAlone, Rows };
    struct Case {
        double scale; // pixels per unit; a row is 10 units high
        Shown shown;
    };
    // The name row here is 13.65 units high (its cells as wide as four letters of the
    // widest row allow), so it is readable from 0.367 pixels per unit on.
    const Case cases[] = { { 0.3, Shown::Nothing },    { 0.36, Shown::Nothing },
                           { 0.37, Shown::NameAlone }, { 0.499, Shown::NameAlone },
                           { 0.5, Shown::Rows },       { 2.0, Shown::Rows } };
    const auto draw = [](double scale, const std::vector<SignLine>& lines) {
        DeviceContext dc(200, 100, kWhite);
        DrawSurface surface { &dc };
        Renderer renderer = RendererFor(200, 100);
        Box panel = Rectangle(0, -30, 40, 30);
        Matrix4 m = TranslationMatrix(10, 80, 0);
        m(0, 0) = scale;
        m(1, 1) = scale;
        Box matrixBox = MatrixBox(m);
        renderer.DrawSignLines(surface, matrixBox, panel, kBlack, kFill, lines, 2, 3, 0, 7, 10, 3,
                               Rgb(250, 0, 0), PanelFill::Own, kFill, nullptr);
        const auto pixels = dc.Pixels();
        return std::vector<Colour>(pixels.begin(), pixels.end());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const std::vector<Colour> berg =
            draw(c.scale, { std::string("Anna"), std::string("Berg") });
        const std::vector<Colour> lund =
            draw(c.scale, { std::string("Anna"), std::string("Lund") });
        const bool anyText = std::count(berg.begin(), berg.end(), Rgb(250, 0, 0)) > 0;
        EXPECT_EQ(anyText, c.shown != Shown::Nothing);
        // Only the rows show the second line.
        EXPECT_EQ(berg != lund, c.shown == Shown::Rows);
    }
}

} // namespace
} // namespace quorvell
