// A document's scene rebuilt from a new store: the upper pane fits the new tree, the
// lower pane keeps its camera moved with the sign it showed, rotated or not.

#include "ViewTestSupport.h"

#include "tree/SceneSigns.h"

#include <gtest/gtest.h>

namespace quorvell::testing {
namespace {

const char* const kBefore = "Anna Berg\n- born 1931\n- father Karl Berg\n- mother Eva Lind\n"
                            "Karl Berg\n- born 1900\nEva Lind\n- born 1905\n";
// Anna's longer note widens her panel: its middle moves in the tree.
const char* const kAfter =
    "Anna Berg\n- born 1931\n- father Karl Berg\n- mother Eva Lind\n"
    "- note Kept the farm's books for forty years and every letter that came.\n"
    "Karl Berg\n- born 1900\nEva Lind\n- born 1905\n";

// The middle of the person's main panel in world units; w = 0 when it has no sign.
Vec4 PanelMiddle(const Scene& scene, const std::string& name)
{
    for (const PlacedSign& placed : SignsInDrawOrder(scene)) {
        if (placed.person != nullptr && placed.person->name == name && placed.panel != nullptr)
            return { (placed.min.x + placed.max.x) / 2.0, (placed.min.y + placed.max.y) / 2.0,
                     (placed.min.z + placed.max.z) / 2.0, 1.0 };
    }
    return { 0.0, 0.0, 0.0, 0.0 };
}

void Rebuild(Window& window, Scene& scene)
{
    const SceneViewer::ShownSign upper = window.upper.SignShown();
    const SceneViewer::ShownSign lower = window.lower.SignShown();
    window.upper.SceneRebuilt(&scene, upper);
    window.lower.SceneRebuilt(&scene, lower);
}

TEST(SceneRebuild, LowerPaneFollowsItsSignUpperPaneRefits)
{
    ScopedYear year(2026);
    const struct {
        const char* name;
        double rotX;
        double rotY;
    } cases[] = { { "upright", 0.0, 0.0 }, { "rotated", 0.2, 0.5 } };
    for (const auto& c : cases) {
        Document before(kBefore);
        Document after(kAfter);
        Window window(before);
        ASSERT_TRUE(window.Flush());
        Camera& camera = window.lower.CurrentCamera();
        camera.rotX = c.rotX;
        camera.rotY = c.rotY;
        window.lower.RecomputeTransform();
        const SceneViewer::ShownSign shown = window.lower.SignShown();
        ASSERT_TRUE(shown.found) << c.name;
        EXPECT_EQ(shown.name, "Anna Berg") << c.name; // the sign the start-up zoomed onto
        EXPECT_FALSE(shown.isUnion) << c.name;
        const Vec4 was = Transform(window.lower.Composite(), PanelMiddle(before.scene, "Anna Berg"));
        const Vec4 moved = PanelMiddle(after.scene, "Anna Berg");
        ASSERT_NE(moved.x, PanelMiddle(before.scene, "Anna Berg").x) << c.name;
        const double scale = camera.scale;

        Rebuild(window, after.scene);
        EXPECT_EQ(window.lower.Root(), after.scene.Root()) << c.name;
        const Vec4 now = Transform(window.lower.Composite(), moved);
        EXPECT_NEAR(now.x, was.x, 1e-6) << c.name;
        EXPECT_NEAR(now.y, was.y, 1e-6) << c.name;
        EXPECT_EQ(window.lower.CurrentCamera().scale, scale) << c.name;
        EXPECT_EQ(window.lower.CurrentCamera().rotY, c.rotY) << c.name;
        // The upper pane holds the whole new tree.
        for (const Vec4& corner : after.scene.Root()->box.corners) {
            const Vec4 at = Transform(window.upper.Composite(), corner);
            EXPECT_GE(at.x, -1.0) << c.name;
            EXPECT_LE(at.x, 401.0) << c.name;
            EXPECT_GE(at.y, -1.0) << c.name;
            EXPECT_LE(at.y, 301.0) << c.name;
        }
        EXPECT_TRUE(window.Flush()) << c.name;
    }
}

TEST(SceneRebuild, LowerPaneKeepsItsCameraWhenItsSignIsGone)
{
    ScopedYear year(2026);
    Document before(kBefore);
    Document after("Karin Ek\n- born 1950\n");
    Window window(before);
    ASSERT_TRUE(window.Flush());
    const Camera kept = window.lower.CurrentCamera();
    Rebuild(window, after.scene);
    EXPECT_EQ(window.lower.CurrentCamera(), kept);
    EXPECT_TRUE(window.Flush());
    // An empty tree: nothing to show, nothing found.
    Document empty("");
    Rebuild(window, empty.scene);
    EXPECT_FALSE(window.lower.SignShown().found);
    EXPECT_TRUE(window.Flush());
}

} // namespace
} // namespace quorvell::testing
