/*
 * Opens the example family in a two-pane window and checks the captions, the way the lower pane
 * frames the focus member's sign, and the hover texts of the upper pane. Both panes draw the same
 * scene, and projected positions are read back from its nodes, so each group of position checks
 * first repaints the pane it measures.
 */
#include "tests/view/ViewTestSupport.h"

#include <memory>

namespace quorvell::testing {
namespace {

TEST(ExampleFamilyPanes, StartOnIngridAndNamesHerSignsAndHerParentsUnion)
{
    ScopedYear year(2026);
    Document doc(ReadExample());
    ASSERT_NE(doc.store->focus, nullptr);
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    EXPECT_EQ(window.upperPane.caption, "Ingrid Tallqvist");
    EXPECT_EQ(window.lowerPane.caption, "Ingrid Tallqvist");

    // The lower pane shows Ingrid's sign across its middle, magnified.
    Person* ingrid = doc.store->focus;
    // The sign's first child is its depth node, and that node's first child is the group holding
    // the faces: the zoom aims at this group, not at the sign's root.
    SceneNode* node = ingrid->sign->childNodes.FirstObject()->childNodes.FirstObject();
    EXPECT_EQ(doc.scene.ZoomTarget(), node);
    Window::Repaint(window.lowerPane, window.lower);
    Bounds b;
    AddProjectedBounds(*node, b);
    const auto& t = window.lower.TargetRect();
    EXPECT_GE(b.left, t[0].x - 1.0);
    EXPECT_LE(b.right, t[2].x + 1.0);
    EXPECT_GE(b.top, t[0].y - 1.0);
    EXPECT_LE(b.bottom, t[2].y + 1.0);
    // Up to the zoom rectangle's one-pixel border, magnified, and truncation.
    const double zoom = window.lower.CurrentCamera().scale / window.upper.CurrentCamera().scale;
    // The checks above keep the sign inside the target rectangle; those below make it nearly fill
    // it. At a zoom of 3, each side may fall short by 2 * 3 + 1 = 7 pixels.
    const double slack = 2.0 * zoom + 1.0;
    EXPECT_GT(zoom, 2.0);
    EXPECT_LE(b.left, t[0].x + slack);
    EXPECT_GE(b.right, t[2].x - slack);
    EXPECT_LE(b.top, t[0].y + slack);
    EXPECT_GE(b.bottom, t[2].y - slack);

    // Hover texts in the upper pane; the parents' union names the mother first.
    Window::Repaint(window.upperPane, window.upper);
    Person* gustaf = doc.store->FindPerson("Gustaf Tallqvist");
    Person* maria = doc.store->FindPerson("Maria Sołowiej");
    ASSERT_NE(gustaf, nullptr);
    ASSERT_NE(maria, nullptr);
    Union* parents = gustaf->FindUnionWith(maria);
    ASSERT_NE(parents, nullptr);
    struct Case {
        Face* panel;
        const char* text;
    };
    // A text with a year ends in a space, which belongs to the expected string; a relation to the
    // focus member follows that space.
    const Case cases[] = {
        { FirstPanel(ingrid->sign), "Ingrid Tallqvist (born in 1932) " },
        { FirstPanel(gustaf->sign), "Gustaf Tallqvist (born in 1901) - father" },
        { FirstPanel(parents->sign), "Maria Sołowiej & Gustaf Tallqvist (joined in 1929) " },
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.panel, nullptr) << c.text;
        const PixelPoint at = CentreOf(*c.panel);
        window.upperPane.status.clear();
        window.upper.PointerMove(0, at.x, at.y);
        ASSERT_EQ(window.upperPane.status.size(), 1u) << c.text;
        EXPECT_EQ(window.upperPane.status[0].text, c.text);
        EXPECT_EQ(window.upperPane.status[0].colour, static_cast<SignFace*>(c.panel)->fillColour);
    }
}

} // namespace
} // namespace quorvell::testing
