/*
 * Checks what Renderer::FillPolygon returns, paints and writes back, mostly on a 40 x 40 pane. A
 * helper draws one polygon on a fresh white surface and reports the return value with the number
 * of fill pixels. The same call runs in a plain pass and inside PassScope objects for picking,
 * measuring and recording, whose effect lasts as long as the scope object. Results that outlive a
 * call, such as bounds, nearest pick and last point, are read from the renderer, so the order of
 * calls within a test matters. The closing test compares a whole picture with a stored image.
 */
#include "render/Renderer.h"

#include "RenderFixtures.h"
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

using namespace render_test;

// Fill and edge differ so that counting kFill pixels leaves the outline out.
constexpr Colour kFill = Rgb(0, 200, 0);
constexpr Colour kEdge = Rgb(0, 0, 200);
constexpr int kSize = 40; // the pane: 40 x 40, screen box (0, 0)..(40, 40)

struct PassResult {
    // In a plain pass 1 for drawn and 0 for not drawn; in a picking pass the number of corners
    // counted.
    std::uint8_t result = 0;
    int filled = 0; // pixels of the fill colour
};

// The surface is new on each call while the renderer is the caller's, so the pixel count belongs
// to this polygon alone, but bounds and pick state build up from call to call.
PassResult Fill(Renderer& renderer, Box& points, int n = 4)
{
    DeviceContext dc(kSize, kSize, kWhite);
    DrawSurface surface { &dc };
    PassResult pass;
    pass.result = renderer.FillPolygon(surface, MatrixBox(), points, n, 0, kFill, kEdge, nullptr);
    pass.filled = CountPixels(dc, kFill);
    return pass;
}

// Which corners count as inside decides drawing, picking and measuring alike.
TEST(FillPolygon, CornersCountFromTheFirstOneInside)
{
    struct Case {
        const char* name;
        std::array<Vec4, 4> corners;
        std::uint8_t result;
        std::uint8_t pickCount;
        bool filled;
    };
    // A corner is inside when 0 < x < 40 and 0 < y < 40, tested before any rounding: x = 1e-9 is
    // inside, x = 0 is not. The pick count is 4 minus the index of the first inside corner, so
    // first inside at corner 2 gives 2, and later corners count even when they lie outside.
    // Drawing follows the real shape instead: the slanted band lies between x + y = -2 and x + y =
    // 4 and so covers the pane's corner, while the polygon whose box merely overlaps never gets
    // past x + y = -5.
    const Case cases[] = {
        { "all inside",
          { { { 5, 5, 0 }, { 20, 5, 0 }, { 20, 20, 0 }, { 5, 20, 0 } } },
          1,
          4,
          true },
        { "only corner 0 inside",
          { { { 30, 30, 0 }, { 90, 30, 0 }, { 90, 90, 0 }, { 30, 90, 0 } } },
          1,
          4,
          true },
        { "first inside is corner 2 of 4",
          { { { -30, -30, 0 }, { -5, -30, 0 }, { 10, 10, 0 }, { -30, 10, 0 } } },
          1,
          2,
          true },
        { "only corner 3 inside",
          { { { -10, 50, 0 }, { -10, -5, 0 }, { -5, -5, 0 }, { 5, 5, 0 } } },
          1,
          1,
          true },
        { "x on 0 and y on the largest value are outside (the edges still cross the pane)",
          { { { 0, 10, 0 }, { 10, kSize, 0 }, { 0.0, 0.5, 0 }, { kSize, 20, 0 } } },
          1,
          0,
          true },
        { "just inside 0",
          { { { 1e-9, 10, 0 }, { 10, 10, 0 }, { 10, 20, 0 }, { 0, 20, 0 } } },
          1,
          4,
          true },
        // No corner on the pane, yet the polygon covers part of it: drawn, but counted
        // nowhere for picking.
        { "all off the pane around it",
          { { { -10, -10, 0 }, { 50, -10, 0 }, { 50, 50, 0 }, { -10, 50, 0 } } },
          1,
          0,
          true },
        { "a band across the pane",
          { { { -10, 15, 0 }, { 50, 15, 0 }, { 50, 25, 0 }, { -10, 25, 0 } } },
          1,
          0,
          true },
        { "a slanted band across a corner",
          { { { -10, 8, 0 }, { 8, -10, 0 }, { 14, -10, 0 }, { -10, 14, 0 } } },
          1,
          0,
          true },
        { "its box overlaps the pane, it does not",
          { { { -10, -10, 0 }, { 5, -10, 0 }, { 4, -9, 0 }, { -10, 5, 0 } } },
          0,
          0,
          false },
        { "far off the pane",
          { { { 500, 5, 0 }, { 600, 5, 0 }, { 600, 30, 0 }, { 500, 30, 0 } } },
          0,
          0,
          false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box points = PointBox({ c.corners[0], c.corners[1], c.corners[2], c.corners[3] });
        // A new renderer for each case keeps one case's picking from reaching the next.
        Renderer renderer = RendererFor(kSize, kSize);
        const PassResult plain = Fill(renderer, points);
        EXPECT_EQ(plain.result, c.result);
        EXPECT_EQ(plain.filled > 0, c.filled);

        // The scope lasts to the end of the loop body, so the plain call has to come before it.
        const PassScope picking = renderer.Enter(PassFlag::Pick);
        const PassResult pick = Fill(renderer, points);
        EXPECT_EQ(pick.result, c.pickCount);
        // A band across the pane is painted in the plain pass but leaves no fill pixel here,
        // because its count is 0.
        EXPECT_EQ(pick.filled > 0, c.pickCount > 0) << "picking still draws what it counts";
    }
}

TEST(FillPolygon, WritesProjectedCornersAndRecordsCorner0)
{
    Box points = PointBox({ { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10, 11, 12 } });
    // Slot 3 is preset to x = 10. With n = 3 it must stay so; if it were projected too, it would
    // read 110.
    points.projected[3] = points.corners[3];
    Renderer renderer = RendererFor(kSize, kSize);
    const PassScope recording = renderer.Enter(PassFlag::RecordPoint);
    // Projection and recording have to happen even though there is no surface to paint.
    DrawSurface surface; // no device context: nothing to draw on
    renderer.FillPolygon(surface, MatrixBox(TranslationMatrix(100, 0, 0)), points, 3, 0, kFill,
                         kEdge, nullptr);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points.projected[i].x, points.corners[i].x + 100) << i;
        EXPECT_EQ(points.projected[i].z, points.corners[i].z) << i;
    }
    EXPECT_EQ(points.projected[3].x, 10) << "slots beyond n keep their value";
    // Corner 0 is recorded after projection: 1 + 100 = 101, with y left at 2.
    EXPECT_EQ(renderer.lastPoint.x, 101);
    EXPECT_EQ(renderer.lastPoint.y, 2);
}

TEST(FillPolygon, MeasuringWidensBoundsByCountedCornersAndDrawsNothing)
{
    Renderer renderer = RendererFor(kSize, kSize);
    // Held to the end of the test, so the four Fill calls below all measure and widen the same
    // bounds.
    const PassScope measuring = renderer.Enter(PassFlag::Measure);
    // Corner 0 inside, the others off the pane: all four widen the bounds.
    Box first = PointBox({ { 30, 30, 0 }, { 90, 30, 0 }, { 90, 95, 0 }, { -7, 90, 0 } });
    EXPECT_EQ(Fill(renderer, first).filled, 0);
    // The extremes come from corners that are off the pane: -7 from corner 3, 90 from corners 1
    // and 2, 95 from corner 2.
    EXPECT_EQ(renderer.boundsMin.x, -7);
    EXPECT_EQ(renderer.boundsMin.y, 30);
    EXPECT_EQ(renderer.boundsMax.x, 90);
    EXPECT_EQ(renderer.boundsMax.y, 95);

    // A polygon first inside at corner 2 adds corners 2 and 3 only.
    Box second = PointBox({ { -50, -50, 0 }, { 200, -60, 0 }, { 10, 5, 0 }, { 12, 20, 0 } });
    Fill(renderer, second);
    // Corner 2 lowers the minimum y from 30 to 5. The -60 and 200 of corner 1 come before the
    // first inside corner, so they leave no trace.
    EXPECT_EQ(renderer.boundsMin.y, 5);
    EXPECT_EQ(renderer.boundsMax.x, 90);

    // Nothing inside, off the pane or across it: the bounds stay as they are.
    Box outside = PointBox({ { -50, -50, 0 }, { -60, -50, 0 }, { -60, -40, 0 }, { -50, -40, 0 } });
    EXPECT_EQ(Fill(renderer, outside).result, 0);
    Box across = PointBox({ { -50, 2, 0 }, { 90, 2, 0 }, { 90, 3, 0 }, { -50, 3, 0 } });
    // The return value tells that the shape touches the pane, not that any corner was counted, so
    // it can be 1 while the bounds stand still.
    EXPECT_EQ(Fill(renderer, across).result, 1) << "drawn, so that it can be picked";
    EXPECT_EQ(renderer.boundsMin.x, -7);
    EXPECT_EQ(renderer.boundsMin.y, 5);
    EXPECT_EQ(renderer.boundsMax.x, 90);
    EXPECT_EQ(renderer.boundsMax.y, 95);
}

TEST(FillPolygon, PickingKeepsTheNearestCornerOfWhollyInsidePolygons)
{
    Renderer renderer = RendererFor(kSize, kSize);
    const PassScope picking = renderer.Enter(PassFlag::Pick);
    Box far = PointBox({ { 5, 5, -3 }, { 9, 5, -1 }, { 9, 9, -1 }, { 5, 9, -2 } });
    Fill(renderer, far);
    // Larger z is nearer. Corners 1 and 2 tie at -1, and corner 1 at (9, 5) is kept.
    EXPECT_EQ(renderer.pickNearest.z, -1)
        << "no node picked yet: the first wholly inside polygon wins";
    EXPECT_EQ(renderer.pickNearest.x, 9);
    EXPECT_EQ(renderer.pickNearest.y, 5) << "ties keep the earlier corner";

    Face* picked = reinterpret_cast<Face*>(&renderer); // any node: FillPolygon only compares it
    // With a node set, a polygon has to beat the stored z instead of winning outright.
    renderer.pickedNode = picked;
    Box farther = PointBox({ { 5, 5, -5 }, { 9, 5, -5 }, { 9, 9, -5 }, { 5, 9, -5 } });
    Fill(renderer, farther);
    EXPECT_EQ(renderer.pickNearest.z, -1) << "a farther polygon does not win";

    Box nearer = PointBox({ { 6, 6, 4 }, { 9, 5, 2 }, { 9, 9, 7 }, { 5, 9, 1 } });
    Fill(renderer, nearer);
    // The largest z among the corners decides, here 7 at corner 2, not the z of the first corner.
    EXPECT_EQ(renderer.pickNearest.z, 7);
    EXPECT_EQ(renderer.pickNearest.x, 9);

    Box partly = PointBox({ { -5, 5, 50 }, { 9, 5, 50 }, { 9, 9, 50 }, { 5, 9, 50 } });
    // Corner 0 is outside, so 4 - 1 = 3 corners count. Since that is fewer than n, z = 50 does not
    // replace 7.
    EXPECT_EQ(Fill(renderer, partly).result, 3);
    EXPECT_EQ(renderer.pickNearest.z, 7) << "a polygon counted only in part does not win";
    EXPECT_EQ(renderer.pickedNode, picked) << "FillPolygon only reads pickedNode";
}

// The alternate rule on a self-crossing star (the centre stays unfilled), a thick edge
// pen and a polygon running off the pane.
TEST(FillPolygon, MatchesItsGoldenImage)
{
    // All three polygons share this surface and lie apart from each other, so the one stored image
    // covers them together.
    DeviceContext dc(40, 40, kWhite);
    DrawSurface surface { &dc };
    Renderer renderer = RendererFor(40, 40);
    Box star = PointBox({ { 12, 2, 0 }, { 19, 20, 0 }, { 3, 9, 0 }, { 21, 9, 0 }, { 5, 20, 0 } });
    EXPECT_EQ(renderer.FillPolygon(surface, MatrixBox(), star, 5, 0, kFill, kEdge, nullptr), 1);
    // The outline winds round the centre twice. The alternate rule leaves such an even region
    // empty, where a nonzero winding rule would fill it.
    EXPECT_EQ(dc.Pixel(12, 12), kWhite) << "the star's centre is crossed twice";
    Box thick = PointBox({ { 27, 4, 0 }, { 37, 8, 0 }, { 33, 18, 0 }, { 25, 14, 0 } });
    renderer.FillPolygon(surface, MatrixBox(), thick, 4, 3, Rgb(250, 200, 0), kEdge, nullptr);
    Box offPane = PointBox({ { 20, 30, 0 }, { 70, 26, 0 }, { 60, 70, 0 }, { -8, 36, 0 } });
    renderer.FillPolygon(surface, MatrixBox(), offPane, 4, 1, Rgb(200, 0, 200), kBlack, nullptr);
    EXPECT_TRUE(MatchesGoldenImage("tests/render/golden", "fill_polygon", dc));
}

} // namespace
} // namespace quorvell
