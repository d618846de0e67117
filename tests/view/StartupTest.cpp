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

// The root's box as the upper pane shows it.
Bounds ProjectedRoot(const SceneViewer& viewer, const SceneRoot& root)
{
    Bounds b;
    for (const Vec4& c : root.box.corners) {
        const Vec4 p = Transform(viewer.Composite(), c);
        b.left = std::min(b.left, p.x);
        b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y);
        b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// The node that owns the focus member's first sign panel.
SceneNode* FocusPanelNode(FamilyStore& store)
{
    SceneNode* sign = store.focus->sign;
    SceneNode* frame = sign != nullptr ? sign->childNodes.FirstObject() : nullptr;
    return frame != nullptr ? frame->childNodes.FirstObject() : nullptr;
}

TEST(Startup, UpperPaneFitsTheTreeWithATwoPercentMargin)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());

    const Bounds b = ProjectedRoot(window.upper, *doc.scene.Root());
    const double w = b.right - b.left;
    const double h = b.bottom - b.top;
    // The limiting side fills 98 % of the pane; the tree's centre is the pane's centre.
    EXPECT_NEAR(std::max(w / 400.0, h / 300.0), 0.98, 1e-9);
    EXPECT_NEAR((b.left + b.right) / 2.0, 200.0, 1e-6);
    EXPECT_NEAR((b.top + b.bottom) / 2.0, 150.0, 1e-6);

    // What is drawn lies in that box, and fills most of it.
    const PixelRect ink = InkBounds(*window.upperPane.dc);
    ASSERT_LE(ink.left, ink.right) << "nothing drawn";
    EXPECT_GE(ink.left, int(b.left) - 2);
    EXPECT_LE(ink.right, int(b.right) + 2);
    EXPECT_GE(ink.top, int(b.top) - 2);
    EXPECT_LE(ink.bottom, int(b.bottom) + 2);
    EXPECT_GT(ink.right - ink.left, int(0.9 * w));

    // Both panes end their first paint in zoom-rectangle mode with PowerView off.
    for (const SceneViewer* v : { &window.upper, &window.lower }) {
        EXPECT_FALSE(v->Modes().FirstPaintDue());
        EXPECT_TRUE(v->Modes().ZoomRectangle());
        EXPECT_FALSE(v->Modes().EmptyClickSeen());
        EXPECT_FALSE(v->Modes().PowerView());
    }
    EXPECT_EQ(window.upperPane.caption, "Carl Smith");
}

TEST(Startup, LowerPaneZoomsOntoTheFocusMembersSign)
{
    ScopedYear year(2026);
    Document doc(kFamily);
    Window window(doc);
    ASSERT_TRUE(window.Flush());

    SceneNode* node = FocusPanelNode(*doc.store);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(doc.scene.ZoomTarget(), node);

    const double zoom = window.lower.CurrentCamera().scale / window.upper.CurrentCamera().scale;
    ASSERT_GT(zoom, 2.0) << "the lower pane is not magnified";

    // The sign fills the target rectangle, up to the one-pixel border of the zoom
    // rectangle, magnified, and a pixel of truncation.
    Window::Repaint(window.lowerPane, window.lower);
    Bounds b;
    AddProjectedBounds(*node, b);
    const auto& t = window.lower.TargetRect();
    const double slack = 2.0 * zoom + 1.0;
    EXPECT_GE(b.left, t[0].x - 1.0);
    EXPECT_LE(b.left, t[0].x + slack);
    EXPECT_LE(b.right, t[2].x + 1.0);
    EXPECT_GE(b.right, t[2].x - slack);
    EXPECT_GE(b.top, t[0].y - 1.0);
    EXPECT_LE(b.top, t[0].y + slack);
    EXPECT_LE(b.bottom, t[2].y + 1.0);
    EXPECT_GE(b.bottom, t[2].y - slack);
    // The target rectangle is the largest of the sign's proportions that fits the pane.
    EXPECT_TRUE(t[0].x == 0.0 || t[0].y == 0.0);
    EXPECT_TRUE(t[2].x >= 399.0 || t[2].y >= 299.0);
    // The sign's fill colour shows at the middle of the lower pane.
    const auto* panel = FirstPanel(node);
    ASSERT_NE(panel, nullptr);
    const PixelPoint c = CentreOf(*panel);
    EXPECT_NE(window.lowerPane.dc->Pixel(c.x, c.y), kWhite);
}

TEST(Startup, TelescopeIsDrawnOnlyInALinkedUpperPane)
{
    ScopedYear year(2026);
    const Colour red = Rgb(255, 0, 0);
    {
        Document doc(kFamily);
        Window window(doc, false);
        for (int i = 0; i < 2; ++i)
            Window::Repaint(window.upperPane, window.upper);
        EXPECT_EQ(CountPixels(*window.upperPane.dc, red), 0);
    }
    {
        Document doc(kFamily);
        Window window(doc);
        ASSERT_TRUE(window.Flush());
        Window::Repaint(window.upperPane, window.upper);
        EXPECT_GT(CountPixels(*window.upperPane.dc, red), 0);
        EXPECT_EQ(CountPixels(*window.lowerPane.dc, red), 0);

        // Its front rectangle, seen in the upper pane, frames what the lower pane shows:
        // the focus member's sign, with the lower pane's proportions.
        Bounds sign;
        AddProjectedBounds(*FocusPanelNode(*doc.store), sign);
        Bounds front;
        for (int i = 0; i < 4; ++i) {
            const Vec4 p =
                Transform(window.upper.Composite(), window.upper.Telescope().corners[std::size_t(i)]);
            front.left = std::min(front.left, p.x);
            front.right = std::max(front.right, p.x);
            front.top = std::min(front.top, p.y);
            front.bottom = std::max(front.bottom, p.y);
        }
        EXPECT_LE(front.left, sign.left);
        EXPECT_GE(front.right, sign.right);
        EXPECT_LE(front.top, sign.top);
        EXPECT_GE(front.bottom, sign.bottom);
        EXPECT_NEAR((front.right - front.left) / (front.bottom - front.top), 400.0 / 300.0, 1e-6);
        EXPECT_LT(front.right - front.left, 400.0 / 2.0);
    }
}

} // namespace
} // namespace quorvell::testing
