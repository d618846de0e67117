#include "tree/PersonNode.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/LayoutFamilies.h"
#include "tests/support/ListPasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvell {
namespace {

// A family line of a hundred thousand generations nests its scene about seven hundred
// thousand levels deep. The views paint, hover and click through it: every pass must
// get to the far end of the line on the ordinary call stack.
TEST(DeepScenePasses, AHundredThousandGenerationLineIsRefittedDrawnProjectedAndPicked)
{
    const int generations = 100000;
    ScopedYear year(2026);
    auto store = ReadFamilyText(layout_test::DescendantLine(generations));
    auto scene = std::make_unique<Scene>();
    BuildScene(*scene, *store);
    ASSERT_NE(scene->Root(), nullptr);
    SceneNode& root = *scene->Root();

    // The refit spans the whole line: a row of signs per generation.
    root.UpdateBounds();
    EXPECT_GT(root.box.corners[0].y - root.box.corners[3].y, double(generations));

    DeviceContext dc(64, 64);
    DrawSurface surface { &dc };
    Renderer renderer;
    testing::ListPasses passes(root);
    passes.Draw(surface, renderer, IdentityMatrix());
    passes.DrawLinks(surface, renderer);

    // The youngest person's panel, marked as a click in the other pane would: the search
    // finds the node holding it at the end of the line, with the panel's device bounds.
    Person* youngest = store->FindPerson("Person" + std::to_string(generations - 1) + " Line");
    ASSERT_NE(youngest, nullptr);
    ASSERT_NE(youngest->sign, nullptr);
    SceneNode* owner = youngest->sign; // the panels sit in the sign's frame
    while (owner->faces.FirstObject() == nullptr && owner->childNodes.FirstObject() != nullptr) {
        owner = owner->childNodes.FirstObject();
    }
    Face* panel = owner->faces.FirstObject();
    ASSERT_NE(panel, nullptr);
    panel->marked = 1;
    int depth = -1;
    SceneNode* found = nullptr;
    passes.FaceFlagsChanged();
    passes.Project(surface, renderer, IdentityMatrix(), depth, found, 1);
    EXPECT_EQ(found, owner);
    ASSERT_NE(found, nullptr);
    const ScreenBounds& bounds = found->screenBounds.Get();
    EXPECT_LT(bounds.q[0].x, bounds.q[1].x);

    // A click in the middle of that panel picks it (forced: it lies outside the pane).
    const Vec4 middle { (bounds.q[0].x + bounds.q[2].x) * 0.5,
                        (bounds.q[0].y + bounds.q[2].y) * 0.5, 1e6, 1.0 };
    Face* best = nullptr;
    double distance = 0.0;
    Vec4 hit;
    passes.Pick(middle, best, distance, hit, 1);
    EXPECT_EQ(best, panel);
    EXPECT_EQ(panel->marked, 0);
}

} // namespace
} // namespace quorvell
