/*
 * Checks how a pane keeps its cameras, screen box and repaint areas. The ring and transform tests
 * work on bare objects, while the others open a window on a small or empty document and mostly
 * flush it first, so that start-up has set the cameras before anything is measured. They then
 * resize, invalidate or drag in one pane and read back its camera, screen box, paint queue or
 * pixels. Upper and lower pane are checked separately because they answer the same call
 * differently: the lower keeps its view, the upper is fitted to the tree again.
 */
#include "tests/view/ViewTestSupport.h"

#include "geometry/Vector.h"

#include <cmath>

namespace quorvell::testing {
namespace {

constexpr const char* kFamily =
    "Carl Smith\n- born 12 MAR 1901\n- father Bob\n- mother Ann\n- married Eva Berg on 1925\n\n"
    "Ann\n- married Bob on 1950\n\n"
    "Eva Berg\n- born 1903\n\n"
    "Dora Smith\n- born 1927\n- father Carl Smith\n- mother Eva Berg\n";

// The scale serves as a label here: it tells the pushed cameras apart when the ring is read back.
Camera Scaled(double scale)
{
    Camera c;
    c.scale = scale;
    return c;
}

TEST(CameraHistory, IsARingOfTenWhoseOldestEntryIsReused)
{
    CameraHistory history;
    for (std::size_t i = 0; i < CameraHistory::kSize; ++i)
        EXPECT_EQ(history.Entry(i), Camera {}) << i;
    // Twelve pushes into ten slots overwrite the two oldest, so scales 12 down to 3 remain, newest
    // first.
    for (int k = 1; k <= 12; ++k)
        history.Push(Scaled(k));
    for (std::size_t i = 0; i < CameraHistory::kSize; ++i)
        EXPECT_EQ(history.Entry(i).scale, 12.0 - double(i)) << i;

    history.Pop();
    EXPECT_EQ(history.Current().scale, 11.0);
    EXPECT_EQ(history.Entry(9).scale, 12.0); // the popped camera is now the oldest
    // The push reuses the oldest slot, which after the pop is the one holding 12. The ring then
    // reads 11, 11, 10 and on down to 3, and the popped camera can no longer be reached.
    history.Push(history.Current());         // a copy of the current one
    EXPECT_EQ(history.Entry(0).scale, 11.0);
    EXPECT_EQ(history.Entry(1).scale, 11.0);
    EXPECT_EQ(history.Entry(2).scale, 10.0);
    for (std::size_t i = 0; i < CameraHistory::kSize; ++i)
        EXPECT_NE(history.Entry(i).scale, 12.0) << i;

    // Ten pops come round to the same head.
    for (int k = 0; k < 10; ++k)
        history.Pop();
    EXPECT_EQ(history.Current().scale, 11.0);
}

// The expected point is rotation * (scale * w - pivot) + pivot + (cx, cy, cz). The pivot is
// subtracted after scaling, so it is given in scaled units, not in world units.
TEST(Transform, PlacesAWorldPointAtRotatedScaledOffsetFromThePivot)
{
    SceneViewer viewer;
    Camera& c = viewer.CurrentCamera();
    c.scale = 2.0;
    c.cx = 10.0;
    c.cy = 20.0;
    c.cz = 30.0;
    c.pivot = Vec4 { 5.0, 6.0, 7.0, 1.0 };
    c.rotX = 0.3;
    c.rotY = -0.4;
    // The camera was edited through a reference, so the composite matrix has to be rebuilt before
    // it is read.
    viewer.RecomputeTransform();
    ASSERT_EQ(viewer.TransformSlots(), 6u);

    const Vec4 w { 3.0, -4.0, 8.0, 1.0 };
    // Rotations about different axes do not commute, so the order of the two factors is part of
    // what is checked.
    const Matrix4 r = Multiply(RotationMatrix(c.rotY, Vec4 { 0, 1, 0, 1 }),
                               RotationMatrix(c.rotX, Vec4 { 1, 0, 0, 1 }));
    // Before rotation the offset is (1, -14, 9), for instance 2 * 3 - 5 = 1 in x.
    const Vec4 rotated =
        Transform(r, Vec4 { 2.0 * w.x - 5.0, 2.0 * w.y - 6.0, 2.0 * w.z - 7.0, 1.0 });
    const Vec4 got = Transform(viewer.Composite(), w);
    EXPECT_NEAR(got.x, rotated.x + 5.0 + 10.0, 1e-9);
    EXPECT_NEAR(got.y, rotated.y + 6.0 + 20.0, 1e-9);
    EXPECT_NEAR(got.z, rotated.z + 7.0 + 30.0, 1e-9);
    EXPECT_NEAR(got.w, 1.0, 1e-12);
}

TEST(Resize, LowerPaneKeepsItsMagnificationUpperPaneGetsItsFittedViewBack)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());

    const Camera lowerBefore = window.lower.CurrentCamera();
    window.lowerPane.Resize(window.lower, 300, 200);
    EXPECT_EQ(window.lower.CurrentCamera(), lowerBefore);
    const Box& box = window.lower.ScreenBox();
    // Corner 3 is the origin of the box, corner 1 carries the right edge and corner 0 the bottom
    // edge. Corners 0 and 4 give the depth of the front and back faces.
    EXPECT_EQ(box.corners[1].x, 300.0);
    EXPECT_EQ(box.corners[0].y, 200.0);
    EXPECT_DOUBLE_EQ(box.corners[0].z, lowerBefore.near); // the zoom's front plane stays
    EXPECT_DOUBLE_EQ(box.corners[4].z, -lowerBefore.far);
    EXPECT_EQ(window.lower.FullScreenBox().corners[1].x, 300.0);

    SceneViewer& upper = window.upper;
    // Tilting the camera first makes the return to the fitted view visible: both angles must come
    // back as zero.
    upper.CurrentCamera().rotX = 0.3;
    upper.CurrentCamera().rotY = 0.7;
    upper.RecomputeTransform();
    window.upperPane.Resize(upper, 500, 360);
    const Camera& c = upper.CurrentCamera();
    EXPECT_EQ(c.rotX, 0.0);
    EXPECT_EQ(c.rotY, 0.0);
    EXPECT_EQ(c.width, 500);
    EXPECT_EQ(c.height, 360);
    const auto& k = doc.scene.Root()->box.corners;
    // Corners 0 and 1 span the width, 1 and 2 the height, 1 and 5 the depth. Their middle must
    // land at the middle of the 500 x 360 pane.
    const Vec4 centre { (k[0].x + k[1].x) / 2, (k[1].y + k[2].y) / 2, (k[1].z + k[5].z) / 2, 1 };
    const Vec4 at = Transform(upper.Composite(), centre);
    EXPECT_NEAR(at.x, 250.0, 1e-6);
    EXPECT_NEAR(at.y, 180.0, 1e-6);
    // The tighter of the two directions decides the fit. If width limits, the tree covers 490 of
    // 500 pixels, and the height then fills no more than the same share.
    const double fill =
        std::max(c.scale * (k[1].x - k[0].x) / 500.0, c.scale * (k[1].y - k[2].y) / 360.0);
    EXPECT_NEAR(fill, 0.98, 1e-9);
    EXPECT_TRUE(upper.Modes().RearmPending());
    ASSERT_TRUE(window.Flush());
}

TEST(Resize, ScreenBoxUsesIntegerHalvesAndIgnoresAnEmptyPane)
{
    struct Case {
        int w;
        int h;
        double right; // expected largest x and y of the screen box
        double bottom;
    };
    // Half the size is taken in integers and doubled again: 301 / 2 = 150 gives 300, and 3 / 2 = 1
    // gives 2. An odd size therefore loses one pixel, and a zero in either direction leaves the
    // whole box as it was.
    const Case cases[] = {
        { 300, 200, 300, 200 }, { 301, 201, 300, 200 }, { 3, 2, 2, 2 },
        { 0, 200, 400, 300 },   { 200, 0, 400, 300 }, // left alone: the 400 x 300 box stays
    };
    ScopedYear year(2026);
    for (const Case& c : cases) {
        Document doc(kFamily);
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        const Camera before = window.lower.CurrentCamera();
        window.lowerPane.Resize(window.lower, c.w, c.h);
        const Box& box = window.lower.ScreenBox();
        EXPECT_EQ(box.corners[3].x, 0.0) << c.w << "x" << c.h;
        EXPECT_EQ(box.corners[3].y, 0.0) << c.w << "x" << c.h;
        EXPECT_EQ(box.corners[1].x, c.right) << c.w << "x" << c.h;
        EXPECT_EQ(box.corners[1].y, c.bottom) << c.w << "x" << c.h;
        EXPECT_EQ(window.lower.CurrentCamera(), before) << c.w << "x" << c.h;
    }
    // The reset of an odd pane builds the same box.
    Document doc(kFamily);
    // Here the odd size is present from the start, so the box comes from the start-up reset and
    // not from a resize.
    Window odd(doc, true, 301, 201);
    ASSERT_TRUE(odd.Flush());
    EXPECT_EQ(odd.upper.ScreenBox().corners[1].x, 300.0);
    EXPECT_EQ(odd.upper.ScreenBox().corners[0].y, 200.0);
    // A pane that was never reset ignores its size.
    SceneViewer fresh;
    fresh.ResizePane(100, 100);
    EXPECT_EQ(fresh.ScreenBox().corners[1].x, 0.0);
}

TEST(Invalidate, BandMergesWithTheLastAreaUpperPaneCoversTheTree)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& upper = window.upper;
    PaintQueue& queue = window.upperPane.queue;

    // A rectangle merges with the last one grown by a pixel, and becomes the last one.
    const PixelRect before { 10, 10, 20, 20 };
    // This sets a known last area; otherwise the merge below would depend on what start-up had
    // left there.
    upper.InvalidatePane(&before, PaneArea::Changed, Erase::No);
    queue.Clear();
    const PixelRect band { 50, 60, 70, 80 };
    upper.InvalidatePane(&band, PaneArea::Changed, Erase::Yes);
    // The last area grown by a pixel is 9, 9 to 21, 21. Its union with the band is 9, 9 to 70, 80.
    EXPECT_EQ(queue.Area().left, 9);
    EXPECT_EQ(queue.Area().top, 9);
    EXPECT_EQ(queue.Area().right, 70);
    EXPECT_EQ(queue.Area().bottom, 80);
    EXPECT_TRUE(queue.Erase());
    // The band itself is remembered, not the merged area, so repeated moves do not pile up an ever
    // larger rectangle.
    EXPECT_EQ(upper.LastInvalid().left, 50);
    EXPECT_EQ(upper.LastInvalid().bottom, 80);

    // The whole of a rectangle: exactly the rectangle.
    queue.Clear();
    const PixelRect exact { 1, 2, 3, 4 };
    upper.InvalidatePane(&exact, PaneArea::Whole, Erase::No);
    EXPECT_EQ(queue.Area().left, 1);
    EXPECT_EQ(queue.Area().bottom, 4);
    EXPECT_FALSE(queue.Erase());
    // A request for the whole of a rectangle leaves the remembered area alone.
    EXPECT_EQ(upper.LastInvalid().left, 50);

    // Without a rectangle the upper pane takes the tree's measured area.
    queue.Clear();
    const PixelRect small { 100, 100, 101, 101 };
    // A tiny last area ensures that the bounds read below were measured by the next call and not
    // left over.
    upper.InvalidatePane(&small, PaneArea::Changed, Erase::No);
    queue.Clear();
    upper.InvalidatePane(nullptr, PaneArea::Changed, Erase::Yes);
    Window::Repaint(window.upperPane, upper);
    const PixelRect ink = InkBounds(*window.upperPane.dc);
    EXPECT_NEAR(upper.LastInvalid().left, ink.left, 2);
    EXPECT_NEAR(upper.LastInvalid().top, ink.top, 2);
    EXPECT_NEAR(upper.LastInvalid().right, ink.right, 2);
    EXPECT_NEAR(upper.LastInvalid().bottom, ink.bottom, 2);
    // Narrower than the 400 pixel pane, so the area follows the tree and is not simply the full
    // client width.
    EXPECT_LT(upper.LastInvalid().right - upper.LastInvalid().left, 400);

    // The lower pane always takes its whole client area.
    window.lowerPane.queue.Clear();
    window.lower.InvalidatePane(nullptr, PaneArea::Changed, Erase::Yes);
    EXPECT_EQ(window.lowerPane.queue.Area().left, 0);
    EXPECT_EQ(window.lowerPane.queue.Area().right, 400);
    EXPECT_EQ(window.lowerPane.queue.Area().bottom, 300);
}

TEST(Robustness, PanesWithoutSceneOrTreePaintAndZoomNothing)
{
    ScopedYear year(2026);
    // No scene at all: the paints skip the tree and the telescope.
    {
        FakePane upperPane(400, 300);
        FakePane lowerPane(400, 300);
        SceneViewer upper;
        SceneViewer lower;
        upper.AttachView(&upperPane, nullptr);
        lower.AttachView(&lowerPane, nullptr);
        LinkPanes(upper, lower);
        // The upper pane is delivered both before and after the lower one, so its paint is tried
        // on each side of the lower pane's first delivery.
        upperPane.queue.Deliver(upper, upperPane.dc.get());
        lowerPane.queue.Deliver(lower, lowerPane.dc.get());
        upperPane.queue.Deliver(upper, upperPane.dc.get());
        // Hover, press, drag and release run the picking and the zoom band with no scene to
        // search.
        upper.PointerMove(0, 10, 10);
        upper.PointerDown(kLeftButton, 10, 10);
        upper.PointerMove(kLeftButton, 60, 60);
        upper.PointerUp(0, 60, 60);
        EXPECT_EQ(InkBounds(*upperPane.dc).right, -1);
        EXPECT_EQ(InkBounds(*lowerPane.dc).right, -1);
        EXPECT_EQ(upperPane.status.back().text, "");
        EXPECT_EQ(upper.CurrentCamera().scale, 1.0);
        EXPECT_EQ(lower.CurrentCamera().scale, 1.0);
        EXPECT_TRUE(upperPane.caption.empty());
    }
    // An empty family: a root without size. The fit keeps the scale; a zoom rectangle
    // finds no sign and leaves the cameras as they were (one extra copy in the history).
    {
        Document doc("");
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        EXPECT_EQ(window.upper.CurrentCamera().scale, 1.0);
        const Camera upperBefore = window.upper.CurrentCamera();
        const Camera lowerBefore = window.lower.CurrentCamera();
        // The drag is large enough to be a band, yet both current cameras must stay equal to their
        // earlier values.
        window.upper.PointerDown(kLeftButton, 100, 100);
        window.upper.PointerMove(kLeftButton, 200, 200);
        window.upper.PointerUp(0, 200, 200);
        EXPECT_EQ(window.upper.CurrentCamera(), upperBefore);
        EXPECT_EQ(window.upper.History().Entry(1), upperBefore);
        EXPECT_EQ(window.lower.CurrentCamera(), lowerBefore);
        // Fitting or zooming onto a root without size could divide by zero; an infinity or NaN
        // would show up in one of the sixteen matrix elements.
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(std::isfinite(window.lower.Composite().m[std::size_t(i)]));
        ASSERT_TRUE(window.Flush());
    }
}

} // namespace
} // namespace quorvell::testing
