// A family of thousands of persons opens as coloured signs in the upper pane, not as a
// tangle of black outlines and lines.

#include "tests/view/ViewTestSupport.h"

#include "render/DetailLevel.h"
#include "tools/ConnectedFamilyGenerator.h"
#include "tree/SceneSigns.h"

#include <set>

namespace quorvell::testing {
namespace {

TEST(LargeFamily, TheUpperPaneShowsMostlySignColours)
{
    ScopedYear year(2026);
    Document doc(ReadFamilyText(ConnectedFamilyGenerator(3000, 11).Text()));
    Window window(doc, true, 776, 262);
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.upperPane, window.upper);

    std::set<Colour> fills;
    for (const PlacedSign& sign : SignsInDrawOrder(doc.scene)) {
        if (sign.panel != nullptr)
            fills.insert(sign.panel->fillColour);
    }
    int ink = 0;
    int signInk = 0;
    int pale = 0;
    for (Colour c : window.upperPane.dc->Pixels()) {
        if (c == kWhite)
            continue;
        ++ink;
        signInk += fills.count(c) != 0 ? 1 : 0;
        pale += c == kPaleLinkColour ? 1 : 0;
    }
    ASSERT_GT(ink, 0);
    EXPECT_GT(double(signInk) / double(ink), 0.5) << signInk << " of " << ink;
    EXPECT_GT(pale, 0) << "the links between the small signs are pale";
}

} // namespace
} // namespace quorvell::testing
