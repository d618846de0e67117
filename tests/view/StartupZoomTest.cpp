// Wherever a family's size puts the focus member's sign at start-up, the lower pane ends
// up showing its main panel across the pane.

#include "tests/view/ViewTestSupport.h"

#include "tools/ConnectedFamilyGenerator.h"
#include "tree/SceneSigns.h"

#include <functional>
#include <string>

namespace quorvell::testing {
namespace {

// One couple with this many children; the first child is the focus member.
std::string ManyChildren(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Child" + std::to_string(i) +
            " Berg\n- born 1950\n- father Olof Berg\n"
            "- mother Eva Lund\n";
    return text + "Olof Berg\n- married Eva Lund on 1948\n";
}

// A small panel of someone else's, nearer than the focus member's panel and over its
// centre, in the scene root's own frame (the frame the sign positions are given in).
void CoverFocusPanel(Document& doc)
{
    const std::vector<PlacedSign> signs = SignsInDrawOrder(doc.scene);
    const PlacedSign* focus = nullptr;
    Person* other = nullptr;
    for (const PlacedSign& s : signs) {
        if (s.person == doc.store->focus)
            focus = &s;
        else if (s.person != nullptr && other == nullptr)
            other = s.person;
    }
    ASSERT_NE(focus, nullptr);
    auto cover = std::make_unique<SignFace>(kTextPanelLayout, other, nullptr,
                                            std::vector<SignLine> { std::string("X") });
    cover->fillColour = Rgb(200, 10, 10);
    ResizeBox(cover->box, (focus->min.x + focus->max.x) / 2.0, (focus->min.y + focus->max.y) / 2.0,
              focus->max.z + 5.0, (focus->max.x - focus->min.x) / 6.0,
              (focus->max.y - focus->min.y) / 6.0, 0.0);
    doc.scene.Root()->faces.InsertLast(std::move(cover));
}

struct StartupCase {
    const char* name;
    std::function<std::unique_ptr<FamilyStore>()> read;
    bool covered = false;
};

TEST(StartupZoom, TheFocusMembersMainPanelFillsTheLowerPane)
{
    ScopedYear year(2026);
    const StartupCase cases[] = {
        { "the example", ReadExample },
        { "a connected family of 3,000",
          [] { return ReadFamilyText(ConnectedFamilyGenerator(3000, 7).Text()); } },
        { "300 children of one couple", [] { return ReadFamilyText(ManyChildren(300)); } },
        { "a focus panel partly covered", ReadExample, true },
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc(c.read());
        ASSERT_NE(doc.store->focus, nullptr);
        if (c.covered)
            CoverFocusPanel(doc);
        Window window(doc);
        ASSERT_TRUE(window.Flush());

        SignFace* panel = FirstPanel(doc.store->focus->sign);
        ASSERT_NE(panel, nullptr);
        Window::Repaint(window.lowerPane, window.lower);
        Bounds b;
        AddProjectedBounds(*panel, b);
        EXPECT_GE(b.left, -1.0);
        EXPECT_GE(b.top, -1.0);
        EXPECT_LE(b.right, 401.0);
        EXPECT_LE(b.bottom, 301.0);
        EXPECT_TRUE(b.right - b.left >= 200.0 || b.bottom - b.top >= 150.0)
            << "the panel spans " << b.right - b.left << " x " << b.bottom - b.top;
        // And what the pane shows is mostly the panel's fill.
        EXPECT_GT(CountPixels(*window.lowerPane.dc, panel->fillColour), 400 * 300 / 5);
    }
}

// A second window on the document, opened after the first one zoomed onto the focus
// member's sign, starts its lower pane as the first window did (onto the whole sign, not
// as a second click onto its panel alone).
TEST(StartupZoom, ASecondWindowStartsLikeTheFirst)
{
    ScopedYear year(2026);
    Document doc(ReadExample());
    Window first(doc);
    ASSERT_TRUE(first.Flush());

    Window second(doc);
    ASSERT_TRUE(second.Flush());
    const Camera& a = second.lower.CurrentCamera();
    Document again(ReadExample());
    Window reference(again);
    ASSERT_TRUE(reference.Flush());
    const Camera& b = reference.lower.CurrentCamera();
    EXPECT_DOUBLE_EQ(a.scale, b.scale);
    EXPECT_DOUBLE_EQ(a.cx, b.cx);
    EXPECT_DOUBLE_EQ(a.cy, b.cy);
}

} // namespace
} // namespace quorvell::testing
