#include "tests/view/ViewTestSupport.h"

#include "platform/DeviceContext.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvell::testing {
namespace {

// The first pixel where the pane differs from its picture drawn anew, or none.
std::string FirstDifference(const DeviceContext& pane, SceneViewer& viewer)
{
    DeviceContext fresh(pane.Width(), pane.Height(), Rgb(255, 255, 255));
    viewer.DrawScaled(fresh, 1.0);
    const auto a = pane.Pixels();
    const auto b = fresh.Pixels();
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    if (at.first == a.end())
        return "";
    const auto index = at.first - a.begin();
    return "first at " + std::to_string(index % pane.Width()) + "," +
        std::to_string(index / pane.Width());
}

// The lower pane's moves repaint the upper pane, where only the telescope moves: its tree
// and labels come from its last paint while they would come out the same. Whatever it
// took, the upper pane shows what a drawing anew shows and names the same signs: after
// wheel steps and a pan, with a sign picked and marked and after the pick was dropped,
// and at another size.
TEST(PaneLayers, TheUpperPaneShowsWhatADrawingAnewShows)
{
    ScopedYear year(2026);
    Document doc(ReadExample());
    Window window(doc, true, 500, 360);
    ASSERT_TRUE(window.Flush());
    SceneViewer& upper = window.upper;
    SceneViewer& lower = window.lower;
    const PixelPoint focus = CentreOf(*FirstPanel(doc.store->focus->sign));
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Step> steps {
        { "the start", [] {} },
        { "a wheel step in", [&] { lower.WheelZoom(250, 180, 1.25); } },
        { "a wheel step out", [&] { lower.WheelZoom(100, 60, 0.8); } },
        { "a pan", [&] { lower.PanBy(17, -9); } },
        // A click marks the sign it picks; a hover over empty space drops the pick but
        // leaves the mark, so the upper pane is drawn with it under its old camera.
        { "a click on the focus member's sign", [&] {
             lower.PointerDown(kLeftButton, focus.x, focus.y);
             lower.PointerUp(0, focus.x, focus.y);
         } },
        { "a hover over empty space, then a wheel step", [&] {
             lower.PointerMove(0, 1, 1);
             lower.WheelZoom(250, 180, 1.1);
         } },
        { "another size", [&] {
             window.upperPane.Resize(upper, 420, 300);
             lower.WheelZoom(250, 180, 0.9);
         } },
    };
    for (const Step& step : steps) {
        step.run();
        ASSERT_TRUE(window.Flush()) << step.name;
        const std::vector<PlacedLabel> shown = upper.ShownLabels();
        EXPECT_EQ(FirstDifference(*window.upperPane.dc, upper), "") << step.name;
        ASSERT_EQ(shown.size(), upper.ShownLabels().size()) << step.name;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].name, upper.ShownLabels()[i].name) << step.name;
            const PixelRect& a = shown[i].rect;
            const PixelRect& b = upper.ShownLabels()[i].rect;
            EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right &&
                        a.bottom == b.bottom)
                << step.name << ": " << shown[i].name;
        }
    }
}

} // namespace
} // namespace quorvell::testing
