#include "tests/view/ViewTestSupport.h"

#include <string>

namespace quorvell::testing {
namespace {

// Dora's sign has a picture panel beside her text panel.
std::string FamilyWithPicture()
{
    return std::string("Carl Smith\n- born 1901\n- married Eva Berg on 1925\n\n"
                       "Eva Berg\n- born 1903\n\n"
                       "Dora Smith\n- born 1927\n- father Carl Smith\n- mother Eva Berg\n"
                       "- picture ") +
        QUORVELL_SOURCE_DIR "/examples/ingrid_1952.bmp\n";
}

// The faces of the node that holds a sign's panels.
SceneNode* PanelNode(Person* person)
{
    SceneNode* frame = person->sign->childNodes.FirstObject();
    return frame != nullptr ? frame->childNodes.FirstObject() : nullptr;
}

Face* PicturePanel(SceneNode* node)
{
    for (auto* link = node->faces.first; link != nullptr; link = link->next) {
        auto* face = dynamic_cast<SignFace*>(link->object.get());
        if (face != nullptr && face->picture != nullptr)
            return face;
    }
    return nullptr;
}

void Click(SceneViewer& viewer, PixelPoint at)
{
    viewer.PointerDown(kLeftButton, at.x, at.y);
    viewer.PointerUp(0, at.x, at.y);
}

// Whether what was last drawn of the faces (of node, or the one face) fills the lower
// pane's target rectangle, up to the magnified one-pixel border of the zoom.
void ExpectFillsTarget(const Bounds& b, const SceneViewer& lower, double zoom)
{
    const auto& t = lower.TargetRect();
    const double slack = 2.0 * zoom + 1.0;
    EXPECT_GE(b.left, t[0].x - 1.0);
    EXPECT_LE(b.left, t[0].x + slack);
    EXPECT_LE(b.right, t[2].x + 1.0);
    EXPECT_GE(b.right, t[2].x - slack);
    EXPECT_GE(b.top, t[0].y - 1.0);
    EXPECT_LE(b.top, t[0].y + slack);
    EXPECT_LE(b.bottom, t[2].y + 1.0);
    EXPECT_GE(b.bottom, t[2].y - slack);
}

TEST(PowerView, ClickZoomsTheLowerPaneOntoTheSignThenOntoThePanel)
{
    ScopedYear year(2026);
    Document doc(FamilyWithPicture());
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    Person* dora = doc.store->FindPerson("Dora Smith");
    ASSERT_NE(dora, nullptr);
    SceneNode* node = PanelNode(dora);
    ASSERT_NE(node, nullptr);
    Face* picture = PicturePanel(node);
    ASSERT_NE(picture, nullptr) << "the picture was not loaded";

    // A click in the upper pane zooms the lower pane onto Dora's whole sign.
    window.upper.TogglePowerView();
    Window::Repaint(window.upperPane, window.upper);
    const Camera upperBefore = window.upper.CurrentCamera();
    Click(window.upper, CentreOf(*FirstPanel(dora->sign)));
    EXPECT_EQ(doc.scene.ZoomTarget(), node);
    EXPECT_EQ(doc.scene.PickedFace(), FirstPanel(dora->sign));
    EXPECT_EQ(window.upper.CurrentCamera(), upperBefore);
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.lowerPane, window.lower);
    const double zoom = window.lower.CurrentCamera().scale / window.upper.CurrentCamera().scale;
    {
        Bounds b;
        AddProjectedBounds(*node, b);
        SCOPED_TRACE("whole sign");
        ExpectFillsTarget(b, window.lower, zoom);
    }

    // A second click, in the lower pane on the picture, zooms onto the picture alone.
    window.lower.TogglePowerView();
    Click(window.lower, CentreOf(*picture));
    EXPECT_EQ(doc.scene.PickedFace(), picture);
    EXPECT_EQ(doc.scene.ZoomTarget(), node);
    ASSERT_TRUE(window.Flush());
    Window::Repaint(window.lowerPane, window.lower);
    const double pictureZoom =
        window.lower.CurrentCamera().scale / window.upper.CurrentCamera().scale;
    EXPECT_GT(pictureZoom, zoom);
    Bounds b;
    AddProjectedBounds(*picture, b);
    SCOPED_TRACE("picture");
    ExpectFillsTarget(b, window.lower, pictureZoom);
}

TEST(PowerView, ClickOnEmptySpaceKeepsThePickAndFreesTheNextDrag)
{
    ScopedYear year(2026);
    Document doc("Carl Smith\n- born 1901\n");
    Window window(doc);
    ASSERT_TRUE(window.Flush());
    SceneViewer& upper = window.upper;
    Face* panel = FirstPanel(doc.store->focus->sign);
    Window::Repaint(window.upperPane, upper);
    Click(upper, CentreOf(*panel)); // PowerView off: a plain pick
    ASSERT_EQ(doc.scene.PickedFace(), panel);

    upper.TogglePowerView();
    EXPECT_TRUE(upper.PowerViewChecked());
    Click(upper, PixelPoint { 1, 1 });
    EXPECT_EQ(doc.scene.PickedFace(), panel);
    EXPECT_FALSE(upper.Modes().ZoomRectangle());
    EXPECT_TRUE(upper.Modes().EmptyClickSeen());
    // In free-drag mode a press on a sign picks at once and starts no press.
    upper.PointerDown(kLeftButton, CentreOf(*panel).x, CentreOf(*panel).y);
    EXPECT_FALSE(upper.Modes().ButtonDown());
    EXPECT_EQ(upper.PressPoint().x, 1);
    EXPECT_EQ(upper.PressPoint().y, 1);
    EXPECT_EQ(doc.scene.PickedFace(), panel);
    // A drag from empty space turns the tree instead of drawing a band.
    const Camera before = upper.CurrentCamera();
    upper.PointerDown(kLeftButton, 1, 1);
    upper.PointerMove(kLeftButton, 31, 1);
    EXPECT_EQ(upper.CurrentCamera().rotX, before.rotX);
    EXPECT_GT(upper.CurrentCamera().rotY, before.rotY);
}

} // namespace
} // namespace quorvell::testing
