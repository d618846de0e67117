#include "tests/view/ViewTestSupport.h"

#include "geometry/Vector.h"

#include <cmath>
#include <string>

namespace quorvell::testing {
namespace {

constexpr const char* kOnePerson = "Carl Smith\n- born 1901\n";

constexpr const char* kFamily =
    "Carl Smith\n- born 12 MAR 1901\n- father Bob\n- mother Ann\n- married Eva Berg on 1925\n\n"
    "Ann\n- married Bob on 1950\n\n"
    "Eva Berg\n- born 1903\n\n"
    "Dora Smith\n- born 1927\n- father Carl Smith\n- mother Eva Berg\n";

PixelPoint PanelCentre(FakePane& pane, SceneViewer& viewer, Person* person)
{
    Window::Repaint(pane, viewer);
    return CentreOf(*FirstPanel(person->sign));
}

// Puts a pane into free-drag mode: PowerView on and a click on empty space at (x, y).
void ClickEmptySpace(SceneViewer& viewer, int x, int y)
{
    viewer.TogglePowerView();
    viewer.PointerDown(kLeftButton, x, y);
    viewer.PointerUp(0, x, y);
    ASSERT_FALSE(viewer.Modes().ZoomRectangle());
    ASSERT_TRUE(viewer.Modes().EmptyClickSeen());
}

TEST(Pointer, ReleaseWithinTwoPixelsIsAClickFromThreeADrag)
{
    struct Case {
        int dx;
        int dy;
        bool click;
    };
    const Case cases[] = { { 2, 2, true },  { -2, 2, true }, { 2, -2, true },  { 0, 0, true },
                           { 3, 0, false }, { 0, 3, false }, { -3, 1, false }, { 1, -3, false } };
    ScopedYear year(2026);
    for (const Case& c : cases) {
        Document doc(kOnePerson);
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        doc.scene.SetPickedFace(nullptr);
        const Camera lowerBefore = window.lower.CurrentCamera();
        const PixelPoint at = PanelCentre(window.upperPane, window.upper, doc.store->focus);
        window.upper.PointerDown(kLeftButton, at.x, at.y);
        window.upper.PointerUp(0, at.x + c.dx, at.y + c.dy);
        const std::string row = std::to_string(c.dx) + "," + std::to_string(c.dy);
        if (c.click) {
            EXPECT_EQ(doc.scene.PickedFace(), FirstPanel(doc.store->focus->sign)) << row;
            EXPECT_EQ(doc.scene.PickedFace()->marked, 1) << row;
        } else {
            EXPECT_EQ(doc.scene.PickedFace(), nullptr) << row;
        }
        // Neither a click without PowerView nor a drag without extent moves the lower pane.
        EXPECT_EQ(window.lower.CurrentCamera(), lowerBefore) << row;
    }
}

TEST(Pointer, LowerPanePansOnlyByStepsOfMoreThanOnePixel)
{
    ScopedYear year(2026);
    Document doc(kOnePerson);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& lower = window.lower;
    ASSERT_GT(lower.TargetRect()[0].x, 4.0) << "no empty column left of the sign";
    ClickEmptySpace(lower, 1, 150);

    lower.PointerDown(kLeftButton, 1, 150);
    struct Step {
        int x;
        int y;
        double dcx; // change of the camera's cx by this move
        double dcy;
    };
    const Step steps[] = {
        { 3, 150, 0, 0 }, // under 3 pixels from the press: no pan yet
        { 5, 150, 2, 0 }, // from the last position, now that the press is left behind
        { 6, 150, 0, 0 }, // one pixel: nothing
        { 8, 150, 2, 0 }, // two pixels: two
        { 8, 151, 0, 0 }, { 7, 153, 0, 2 }, { 11, 156, 4, 3 },
    };
    for (const Step& s : steps) {
        const Camera before = lower.CurrentCamera();
        lower.PointerMove(kLeftButton, s.x, s.y);
        EXPECT_EQ(lower.CurrentCamera().cx - before.cx, s.dcx) << s.x << "," << s.y;
        EXPECT_EQ(lower.CurrentCamera().cy - before.cy, s.dcy) << s.x << "," << s.y;
        EXPECT_EQ(lower.CurrentCamera().scale, before.scale);
    }
    EXPECT_TRUE(lower.Modes().Dragging());

    // The release ends the free drag; the next paint rearms the zoom rectangle.
    lower.PointerUp(0, 11, 156);
    EXPECT_FALSE(lower.Modes().ZoomRectangle());
    EXPECT_TRUE(lower.Modes().RearmPending());
    ASSERT_TRUE(window.Flush());
    EXPECT_TRUE(lower.Modes().ZoomRectangle());
    EXPECT_FALSE(lower.Modes().EmptyClickSeen());
    // What the user sees of it: the same press and drag now draws a band and pans nothing.
    const Camera rearmed = lower.CurrentCamera();
    lower.PointerDown(kLeftButton, 1, 150);
    lower.PointerMove(kLeftButton, 5, 150);
    lower.PointerMove(kLeftButton, 11, 156);
    EXPECT_EQ(lower.CurrentCamera(), rearmed);
}

TEST(Pointer, UpperPaneRotatesByAnyNonZeroStep)
{
    ScopedYear year(2026);
    Document doc(kOnePerson);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& upper = window.upper;
    ClickEmptySpace(upper, 1, 1);
    upper.PointerDown(kLeftButton, 1, 1);
    const double perRow = kTwoPi / 300.0;
    const double perColumn = kTwoPi / 400.0;
    struct Step {
        int x;
        int y;
        double drotX;
        double drotY;
    };
    const Step steps[] = {
        { 1, 3, 0, 0 }, // still within 3 pixels of the press
        { 1, 4, perRow, 0 },
        { 2, 4, 0, perColumn }, // one pixel turns too
        { 0, 6, 2 * perRow, -2 * perColumn },
    };
    for (const Step& s : steps) {
        const Camera before = upper.CurrentCamera();
        upper.PointerMove(kLeftButton, s.x, s.y);
        EXPECT_NEAR(upper.CurrentCamera().rotX - before.rotX, s.drotX, 1e-15) << s.x << "," << s.y;
        EXPECT_NEAR(upper.CurrentCamera().rotY - before.rotY, s.drotY, 1e-15) << s.x << "," << s.y;
    }
    // The composite follows the camera.
    const Camera& c = upper.CurrentCamera();
    EXPECT_NEAR(upper.Composite()(1, 1), c.scale * Cosine(c.rotX), 1e-12);
    EXPECT_NEAR(upper.Composite()(0, 0), c.scale * Cosine(c.rotY), 1e-12);
}

TEST(Pointer, ZoomRectangleInTheUpperPaneMovesOnlyTheLowerPane)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& upper = window.upper;
    SceneViewer& lower = window.lower;
    Person* dora = doc.store->FindPerson("Dora Smith");
    ASSERT_NE(dora, nullptr);
    Window::Repaint(window.upperPane, upper);
    Bounds sign;
    AddProjectedBounds(*dora->sign, sign);

    std::vector<Camera> history;
    for (std::size_t i = 0; i < CameraHistory::kSize; ++i)
        history.push_back(upper.History().Entry(i));
    const Camera lowerBefore = lower.CurrentCamera();

    // A band drawn around Dora's sign.
    const int x0 = int(sign.left) - 4;
    const int y0 = int(sign.top) - 4;
    const int x1 = int(sign.right) + 5;
    const int y1 = int(sign.bottom) + 5;
    upper.PointerDown(kLeftButton, x0, y0);
    upper.PointerMove(kLeftButton, (x0 + x1) / 2, (y0 + y1) / 2);
    EXPECT_TRUE(upper.Modes().Dragging());
    upper.PointerMove(kLeftButton, x1, y1);
    EXPECT_EQ(upper.ZoomRect()[2].x, double(x1));
    EXPECT_EQ(upper.ZoomRect()[2].y, double(y1));
    // The band's paint draws its outline in magenta, corner to corner.
    ASSERT_TRUE(window.upperPane.queue.Pending());
    ASSERT_TRUE(window.Flush());
    const Colour magenta = Rgb(255, 0, 255);
    EXPECT_EQ(window.upperPane.dc->Pixel(x0, y0), magenta);
    EXPECT_EQ(window.upperPane.dc->Pixel(x1, (y0 + y1) / 2), magenta);
    EXPECT_EQ(window.upperPane.dc->Pixel((x0 + x1) / 2, y0), magenta);
    upper.PointerUp(0, x1, y1);

    // The upper pane's history got the zoomed camera and gave it back.
    for (std::size_t i = 0; i + 1 < CameraHistory::kSize; ++i)
        EXPECT_EQ(upper.History().Entry(i), history[i]) << "entry " << i;
    EXPECT_NE(lower.CurrentCamera(), lowerBefore);
    EXPECT_GT(lower.CurrentCamera().scale, upper.CurrentCamera().scale * 2.0);
    EXPECT_EQ(doc.scene.AnchorFace(), FirstPanel(dora->sign));

    // The lower pane now shows Dora's sign, magnified, in the middle of the pane.
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.lowerPane, lower);
    Bounds shown;
    AddProjectedBounds(*dora->sign, shown);
    EXPECT_GT(shown.right - shown.left, 2.0 * (sign.right - sign.left));
    EXPECT_NEAR((shown.left + shown.right) / 2.0, 200.0, 40.0);
    EXPECT_NEAR((shown.top + shown.bottom) / 2.0, 150.0, 40.0);
    const PixelPoint centre = CentreOf(*FirstPanel(dora->sign));
    EXPECT_EQ(window.lowerPane.dc->Pixel(centre.x, centre.y), FirstPanel(dora->sign)->fillColour);
}

TEST(Pointer, ZoomRectangleInTheLowerPaneMagnifiesItself)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& lower = window.lower;
    const Camera upperBefore = window.upper.CurrentCamera();
    const Camera lowerBefore = lower.CurrentCamera();
    Person* carl = doc.store->focus;
    Window::Repaint(window.lowerPane, lower);
    Bounds before;
    AddProjectedBounds(*carl->sign, before);

    // A band over the middle of the sign.
    const int x0 = int((3 * before.left + before.right) / 4);
    const int x1 = int((before.left + 3 * before.right) / 4);
    const int y0 = int((3 * before.top + before.bottom) / 4);
    const int y1 = int((before.top + 3 * before.bottom) / 4);
    lower.PointerDown(kLeftButton, x0, y0);
    lower.PointerMove(kLeftButton, x1, y1);
    lower.PointerUp(0, x1, y1);
    // Released, the band's lower edge comes down two pixels.
    EXPECT_EQ(lower.ZoomRect()[2].y, double(y1 + 2));
    EXPECT_EQ(window.upper.CurrentCamera(), upperBefore);
    EXPECT_EQ(lower.History().Entry(1), lowerBefore);
    EXPECT_GT(lower.CurrentCamera().scale, 1.5 * lowerBefore.scale);
    EXPECT_TRUE(lower.Modes().OutlinePending());

    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.lowerPane, lower);
    Bounds after;
    AddProjectedBounds(*carl->sign, after);
    EXPECT_GT(after.right - after.left, 1.5 * (before.right - before.left));

    // The next drag step first wipes the target rectangle's outline in white.
    lower.PointerDown(kLeftButton, 100, 100);
    lower.PointerMove(kLeftButton, 101, 101);
    EXPECT_FALSE(lower.Modes().OutlinePending());
}

TEST(Pointer, ZoomRectangleWithoutWidthOrHeightIsIgnored)
{
    struct Case {
        const char* name;
        int dx;
        int dy;
    };
    const Case cases[] = { { "no width", 0, 40 }, { "no height", 40, 0 }, { "a point", 0, 0 } };
    ScopedYear year(2026);
    for (const Case& c : cases) {
        Document doc(kFamily);
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        for (SceneViewer* viewer : { &window.upper, &window.lower }) {
            const Camera upperBefore = window.upper.CurrentCamera();
            const Camera lowerBefore = window.lower.CurrentCamera();
            const Camera lowerSecond = window.lower.History().Entry(1);
            // The band the release zooms is the one of the last move.
            viewer->PointerDown(kLeftButton, 150, 100);
            viewer->PointerMove(kLeftButton, 150 + c.dx, 100 + c.dy);
            // A release three pixels on, so that even the point is a drag.
            const int releaseX = 150 + c.dx + (c.dx == 0 && c.dy == 0 ? 3 : 0);
            viewer->PointerUp(0, releaseX, 100 + c.dy);
            EXPECT_EQ(window.upper.CurrentCamera(), upperBefore) << c.name;
            EXPECT_EQ(window.lower.CurrentCamera(), lowerBefore) << c.name;
            EXPECT_EQ(window.lower.History().Entry(1), lowerSecond) << c.name;
            EXPECT_TRUE(std::isfinite(window.lower.Composite()(0, 0))) << c.name;
        }
    }
}

} // namespace
} // namespace quorvell::testing
