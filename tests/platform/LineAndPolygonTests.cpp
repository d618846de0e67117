#include "platform/DeviceContext.h"
#include "tests/platform/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace quorvell {
namespace {

using namespace raster_test;

// The pixels a polygon fill covers, seen through a clip region of the same polygon (the
// fill and the region share one coverage rule; the outline would hide the fill's edges).
std::string Coverage(int width, int height, const std::vector<PixelPoint>& points)
{
    DeviceContext dc(width, height, kPaper);
    const ClipRegion region =
        ClipRegion::FromPolygon(points.data(), int(points.size()), FillRule::Alternate);
    dc.SelectClipRegion(&region);
    dc.Fill(PixelRect { -5, -5, width + 5, height + 5 }, kFill);
    return Picture(dc);
}

void Line(DeviceContext& dc, int x0, int y0, int x1, int y1, int width = 1)
{
    dc.SelectPen(Pen { width, kInk });
    dc.MoveTo(x0, y0);
    dc.LineTo(x1, y1);
}

TEST(LineTest, OnePixelLinesStopBeforeTheirEndPoint)
{
    struct Row {
        const char* name;
        PixelPoint from;
        PixelPoint to;
        std::string expected;
    };
    const Row rows[] = {
        { "right", { 1, 1 }, { 5, 1 }, Rows({ "......", ".####.", "......", "......" }) },
        { "left", { 5, 2 }, { 1, 2 }, Rows({ "......", "......", "..####", "......" }) },
        { "down", { 0, 0 }, { 0, 3 }, Rows({ "#.....", "#.....", "#.....", "......" }) },
        { "diagonal up", { 0, 3 }, { 3, 0 }, Rows({ "......", "..#...", ".#....", "#....." }) },
        { "shallow", { 0, 0 }, { 6, 2 }, Rows({ "##....", "..###.", ".....#", "......" }) },
        { "to its own start",
          { 2, 2 },
          { 2, 2 },
          Rows({ "......", "......", "......", "......" }) },
    };
    for (const Row& row : rows) {
        DeviceContext dc(6, 4, kPaper);
        Line(dc, row.from.x, row.from.y, row.to.x, row.to.y);
        EXPECT_EQ(Picture(dc), row.expected) << row.name;
        EXPECT_EQ(dc.CurrentPosition().x, row.to.x) << row.name << ": LineTo moves the position";
        EXPECT_EQ(dc.CurrentPosition().y, row.to.y) << row.name;
    }
}

TEST(LineTest, ConnectedLinesPaintEveryCornerOnce)
{
    DeviceContext dc(5, 4, kPaper);
    dc.SelectPen(Pen { 0, kInk }); // width 0 draws one pixel, as width 1 does
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    dc.LineTo(4, 3);
    EXPECT_EQ(Picture(dc), Rows({ "#####", "....#", "....#", "....." }));
}

TEST(LineTest, WidePensDrawRoundThickLines)
{
    struct Row {
        const char* name;
        int width;
        PixelPoint from;
        PixelPoint to;
        std::string expected;
    };
    const Row rows[] = {
        // The dot of a two-pixel pen: a square up and left of the start pixel.
        { "width 2 dot",
          2,
          { 3, 3 },
          { 4, 4 },
          Rows({ ".......", ".......", "..##...", "..##...", ".......", "......." }) },
        { "width 2 across",
          2,
          { 1, 3 },
          { 5, 3 },
          Rows({ ".......", ".......", "#####..", "#####..", ".......", "......." }) },
        { "width 3 across",
          3,
          { 2, 2 },
          { 5, 2 },
          Rows({ ".......", ".#####.", ".#####.", ".#####.", ".......", "......." }) },
        { "width 5 dot",
          5,
          { 3, 3 },
          { 4, 3 },
          Rows({ ".......", "..###..", ".#####.", ".#####.", ".#####.", "..###.." }) },
    };
    for (const Row& row : rows) {
        DeviceContext dc(7, 6, kPaper);
        Line(dc, row.from.x, row.from.y, row.to.x, row.to.y, row.width);
        EXPECT_EQ(Picture(dc), row.expected) << row.name;
    }
}

// A line clipped to a small surface paints exactly what the same line paints on a
// surface large enough to hold it whole.
TEST(LineTest, ClippedLinesMatchUnclippedOnes)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> coordinate(-40, 50);
    for (int width : { 1, 2, 4 }) {
        for (int trial = 0; trial < 300; ++trial) {
            const PixelPoint from { coordinate(random), coordinate(random) };
            const PixelPoint to { coordinate(random), coordinate(random) };
            DeviceContext small(10, 10, kPaper);
            DeviceContext large(140, 140, kPaper);
            Line(small, from.x, from.y, to.x, to.y, width);
            Line(large, from.x + 60, from.y + 60, to.x + 60, to.y + 60, width);
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    ASSERT_EQ(small.Pixel(x, y), large.Pixel(x + 60, y + 60))
                        << "width " << width << " line (" << from.x << ", " << from.y << ") to ("
                        << to.x << ", " << to.y << ") at pixel (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST(LineTest, HugeCoordinatesAreSafe)
{
    // Crossing the whole surface from a billion pixels away on both sides.
    DeviceContext dc(6, 6, kPaper);
    Line(dc, -1000000000, -1000000000, 1000000000, 1000000000);
    EXPECT_EQ(Picture(dc), Rows({ "#.....", ".#....", "..#...", "...#..", "....#.", ".....#" }));

    DeviceContext flat(6, 3, kPaper);
    Line(flat, -2000000000, 1, 2000000000, 1, 3);
    EXPECT_EQ(Picture(flat), Rows({ "######", "######", "######" }));

    // Far off the surface: nothing at all.
    DeviceContext away(6, 3, kPaper);
    Line(away, -1000000000, -5, 1000000000, -5, 3);
    Line(away, 2147483647, 2147483647, -2147483647 - 1, 2147483647);
    EXPECT_EQ(Picture(away), Rows({ "......", "......", "......" }));
}

TEST(PolygonTest, FillsCentresInsideThenOutlinesWithThePen)
{
    DeviceContext dc(7, 6, kPaper);
    dc.SelectPen(Pen { 1, kInk });
    dc.SelectBrush(Brush { kFill });
    const PixelPoint rectangle[] = { { 1, 1 }, { 5, 1 }, { 5, 4 }, { 1, 4 } };
    EXPECT_TRUE(dc.Polygon(rectangle, 4));
    EXPECT_EQ(Picture(dc),
              Rows({ ".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......." }));

    // The fill alone: 4 x 3 pixels, the right and bottom edges left to the outline.
    EXPECT_EQ(Coverage(7, 6, { { 1, 1 }, { 5, 1 }, { 5, 4 }, { 1, 4 } }),
              Rows({ ".......", ".oooo..", ".oooo..", ".oooo..", ".......", "......." }));
    // A slanted right edge takes the pixels whose centres lie inside it; a centre exactly
    // on it, as (5, 0) is, stays outside.
    EXPECT_EQ(Coverage(7, 6, { { 0, 0 }, { 6, 0 }, { 0, 6 } }),
              Rows({ "ooooo..", "oooo...", "ooo....", "oo.....", "o......", "......." }));
}

// A null pen outlines nothing and draws no lines: the polygon covers its fill alone, and
// two polygons sharing an edge tile without overlap or gap.
TEST(PolygonTest, ANullPenLeavesTheFillAlone)
{
    DeviceContext dc(7, 6, kPaper);
    dc.SelectPen(Pen { 1, kInk, PenStyle::Null });
    dc.SelectBrush(Brush { kFill });
    const PixelPoint left[] = { { 1, 1 }, { 3, 1 }, { 3, 4 }, { 1, 4 } };
    const PixelPoint right[] = { { 4, 1 }, { 6, 1 }, { 6, 4 }, { 4, 4 } };
    EXPECT_TRUE(dc.Polygon(left, 4));
    EXPECT_TRUE(dc.Polygon(right, 4));
    dc.MoveTo(0, 5);
    dc.LineTo(6, 5);
    EXPECT_EQ(Picture(dc),
              Rows({ ".......", ".oo.oo.", ".oo.oo.", ".oo.oo.", ".......", "......." }));
    EXPECT_EQ(dc.CurrentPosition().x, 6) << "the line still moves the position";
}

TEST(PolygonTest, SelfCrossingStarLeavesItsCentreOpen)
{
    // A five-pointed star drawn in one stroke: the centre is crossed twice, so the
    // alternate rule leaves it unfilled while the points are filled.
    EXPECT_EQ(Coverage(11, 11, { { 5, 0 }, { 9, 10 }, { 0, 4 }, { 10, 4 }, { 1, 10 } }),
              Rows({ "...........", "....oo.....", "....oo.....", "....oo.....", ".oo....oo..",
                     "..o....o...", "..oo..oo...", "..oooooo...", "..o....o...", ".o......o..",
                     "..........." }));
}

TEST(PolygonTest, HugePolygonsFillOnlyTheSurface)
{
    DeviceContext dc(8, 5, kPaper);
    dc.SelectPen(Pen { 3, kInk });
    dc.SelectBrush(Brush { kFill });
    const PixelPoint cover[] = { { -1000000000, -1000000000 },
                                 { 1000000000, -1000000000 },
                                 { 0, 1000000000 } };
    dc.Polygon(cover, 3);
    EXPECT_EQ(Picture(dc), Rows({ "oooooooo", "oooooooo", "oooooooo", "oooooooo", "oooooooo" }));

    const PixelPoint extremes[] = {
        { -2147483647 - 1, 2 }, { 2147483647, 2 }, { 2147483647, 3 }, { -2147483647 - 1, 3 }
    };
    EXPECT_EQ(Coverage(8, 5, { extremes, extremes + 4 }),
              Rows({ "........", "........", "oooooooo", "........", "........" }));
}

TEST(PolygonTest, DegenerateInputPaintsOnlyWhatTheOutlineCovers)
{
    DeviceContext dc(5, 3, kPaper);
    dc.SelectPen(Pen { 1, kInk });
    dc.SelectBrush(Brush { kFill });
    const PixelPoint segment[] = { { 0, 1 }, { 4, 1 } };
    EXPECT_FALSE(dc.Polygon(segment, 1));
    EXPECT_FALSE(dc.Polygon(nullptr, 4));
    EXPECT_EQ(Picture(dc), Rows({ ".....", ".....", "....." }));
    EXPECT_TRUE(dc.Polygon(segment, 2)); // there and back: a line including both ends
    EXPECT_EQ(Picture(dc), Rows({ ".....", "#####", "....." }));
}

} // namespace
} // namespace quorvell
