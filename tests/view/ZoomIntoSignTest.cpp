// A zoom rectangle drawn inside a magnified sign shows that part of the sign, and the
// sign can be hovered there, although none of its corners is then on the pane.

#include "tests/view/ViewTestSupport.h"

namespace quorvell::testing {
namespace {

TEST(ZoomIntoSign, TheLowerPaneShowsThePartOfTheSignZoomedInto)
{
    ScopedYear year(2026);
    Document doc(ReadExample());
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SignFace* panel = FirstPanel(doc.store->focus->sign);
    ASSERT_NE(panel, nullptr);
    Window::Repaint(window.lowerPane, window.lower);
    Bounds b;
    AddProjectedBounds(*panel, b);
    const double w = b.right - b.left;
    const double h = b.bottom - b.top;

    // A rectangle of the pane's proportions right of the short first lines: plain fill.
    const int x0 = int(b.left + 0.7 * w) - 20;
    const int y0 = int(b.top + 0.33 * h) - 15;
    const int x1 = x0 + 40;
    const int y1 = y0 + 30;
    ASSERT_LT(b.top + 0.05 * h, y0);
    ASSERT_LT(y1, b.top + 0.6 * h);
    window.lower.PointerDown(kLeftButton, x0, y0);
    window.lower.PointerMove(kLeftButton, x1, y1);
    window.lower.PointerUp(0, x1, y1);
    ASSERT_TRUE(window.Flush());

    Window::Repaint(window.lowerPane, window.lower);
    for (int i = 0; i < 4; ++i) {
        const Vec4& p = panel->box.projected[std::size_t(i)];
        const bool onPane = p.x > 0 && p.x < 400 && p.y > 0 && p.y < 300;
        ASSERT_FALSE(onPane) << "corner " << i << " is on the pane: the zoom went elsewhere";
    }
    EXPECT_GT(CountPixels(*window.lowerPane.dc, panel->fillColour), 400 * 300 * 3 / 4);

    // And the sign answers the pointer there.
    window.lowerPane.status.clear();
    window.lower.PointerMove(0, 200, 150);
    ASSERT_FALSE(window.lowerPane.status.empty());
    EXPECT_EQ(window.lowerPane.status.back().text, "Ingrid Tallqvist (born in 1932) ");
}

} // namespace
} // namespace quorvell::testing
