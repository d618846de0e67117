#include "SceneTestSupport.h"
#include "tests/support/ListPasses.h"

#include "geometry/DrawList.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvell {
namespace {

using testing::ListPasses;
using testing::NewGroup;
using testing::NewPanel;
using testing::RecordingFace;

// dc has to stay declared before surface, which is built from its address: members are constructed
// in this order and destroyed in reverse.
struct Pane {
    DeviceContext dc { 64, 64 };
    DrawSurface surface { &dc };
    Renderer renderer;
};

TEST(DrawPasses, FacesBeforeChildrenEachListFromLastToFirst)
{
    std::vector<std::string> log;
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    node.faces.InsertLast(new RecordingFace("f1", log));
    node.faces.InsertLast(new RecordingFace("f2", log));
    SceneNode* a = node.childNodes.InsertFirst(NewGroup());
    SceneNode* b = node.childNodes.InsertFirst(NewGroup());
    a->faces.InsertLast(new RecordingFace("a", log));
    b->faces.InsertLast(new RecordingFace("b", log));
    Pane pane;

    ListPasses passes(node);
    passes.Draw(pane.surface, pane.renderer, IdentityMatrix());
    // No face draws lines of its own: the links pass draws none of them.
    passes.DrawLinks(pane.surface, pane.renderer);

    EXPECT_EQ(log, (std::vector<std::string> { "draw f2", "draw f1", "draw a", "draw b" }));
}

TEST(DrawPasses, ComposeParentTimesLocalOnTheWayDown)
{
    std::vector<std::string> log;
    FamilyNode node(0, 0, 0, 0, 0, 0, TranslationMatrix(1, 2, 3));
    SceneNode* child = node.childNodes.InsertLast(NewGroup(ScalingMatrix(2, 2, 2)));
    auto* face = child->faces.InsertLast(new RecordingFace("f", log));
    Pane pane;

    ListPasses(node).Draw(pane.surface, pane.renderer, TranslationMatrix(10, 0, 0));

    // Parent first: the pane's shift, then the node's, then the child's scaling.
    const Matrix4 expected = Multiply(
        Multiply(TranslationMatrix(10, 0, 0), TranslationMatrix(1, 2, 3)), ScalingMatrix(2, 2, 2));
    EXPECT_EQ(face->lastMatrix.m, expected.m);
}

TEST(DrawPasses, BaseFaceDrawsItsWireBoxAndKeepsTheComposedViewBox)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, TranslationMatrix(20, 20, 0));
    // Half-extent 5 scaled by the face's own matrix: x and y 10..30 on the pane.
    Face* face = node.faces.InsertLast(new BoxFace(0, 0, 0, 5, 5, 0, ScalingMatrix(2, 2, 1)));
    Pane pane;

    ListPasses(node).Draw(pane.surface, pane.renderer, IdentityMatrix());

    EXPECT_EQ(face->drawn, 1);
    // Parent times local: the node's shift is not scaled by the face's matrix.
    EXPECT_DOUBLE_EQ(face->viewBox.matrix(0, 3), 20.0);
    EXPECT_DOUBLE_EQ(face->viewBox.matrix(0, 0), 2.0);
    EXPECT_EQ(pane.dc.Pixel(20, 10), Rgb(0, 0, 0)); // the edge 2-3 at y = 10
    EXPECT_EQ(pane.dc.Pixel(20, 20), Rgb(255, 255, 255));
}

// root -> a -> b, b's faces hold the mark; root also holds an unmarked sibling.
struct MarkedTree {
    FamilyNode root { 0, 0, 0, 0, 0, 0, IdentityMatrix() };
    // This pointer and the ones below are borrowed: the lists under root own the objects.
    SceneNode* sibling = nullptr;
    SceneNode* a = nullptr;
    SceneNode* b = nullptr;
    Face* marked = nullptr;
    Face* plain = nullptr;

    MarkedTree()
    {
        sibling = root.childNodes.InsertFirst(NewGroup());
        sibling->faces.InsertLast(NewPanel(0, 0, 0, 50, 50));
        a = root.childNodes.InsertFirst(NewGroup(TranslationMatrix(100, 0, 0)));
        b = a->childNodes.InsertLast(NewGroup(TranslationMatrix(0, 10, 0)));
        marked = b->faces.InsertLast(NewPanel(0, 0, 0, 2, 1));
        plain = b->faces.InsertLast(NewPanel(10, 0, 0, 1, 3));
        marked->marked = 1;
    }

    SceneNode* Find(int wantedDepth, int& depth)
    {
        SceneNode* found = nullptr;
        DrawSurface surface;
        Renderer renderer;
        ListPasses(root).Project(surface, renderer, IdentityMatrix(), depth, found, wantedDepth);
        return found;
    }
};

TEST(ProjectPass, FindsTheNodeAtTheWantedDepthAboveTheMarkedFace)
{
    struct Row {
        int wantedDepth;
        const char* expected;
    };
    // Depth counts upwards from the mark: 1 is b, whose list holds the marked face, and 2 is its
    // parent a. At 3 the count would reach root, where the pass starts, and nothing is found; if
    // root were reported, the name would be "other".
    for (const Row row : { Row { 1, "b" }, Row { 2, "a" }, Row { 3, "none" } }) {
        // A new tree for each row, because a projection leaves bounds behind in the nodes and
        // faces.
        MarkedTree tree;
        int depth = -1;
        SceneNode* found = tree.Find(row.wantedDepth, depth);
        const char* name = found == tree.b ? "b" : found == tree.a ? "a" : found ? "other" : "none";
        EXPECT_STREQ(name, row.expected) << "wanted depth " << row.wantedDepth;
    }
}

TEST(ProjectPass, FoundNodeHoldsTheDeviceBoundsOfAllItsFaces)
{
    MarkedTree tree;
    // Stale, wider bounds of the node above are replaced by its first child visited
    // that holds the mark, not merged with.
    tree.a->screenBounds.Write().q[1].x = 5000.0;
    int depth = -1;
    ASSERT_EQ(tree.Find(1, depth), tree.b);
    // Marked face x 98..102, y 9..11; plain face x 109..111, y 7..13 (after both shifts).
    const ScreenBounds& bounds = tree.b->screenBounds.Get();
    // Corner 0 holds the smallest x and the largest y, corner 1 the largest x, corner 2 the
    // smallest y and corner 3 the smallest x. 98 comes from the marked face, and 111, 13 and 7
    // from the plain one: an unmarked face in the same list as the mark is merged too.
    EXPECT_DOUBLE_EQ(bounds.q[0].x, 98.0);
    EXPECT_DOUBLE_EQ(bounds.q[0].y, 13.0);
    EXPECT_DOUBLE_EQ(bounds.q[1].x, 111.0);
    EXPECT_DOUBLE_EQ(bounds.q[2].y, 7.0);
    EXPECT_DOUBLE_EQ(bounds.q[3].x, 98.0);
    for (std::size_t k = 0; k < 4; ++k) {
        // a has no faces of its own, so its bounds are those of b, and the 5000 written above is
        // gone.
        EXPECT_EQ(tree.a->screenBounds.Get().q[k].x, bounds.q[k].x) << "corner " << k;
        EXPECT_EQ(tree.a->screenBounds.Get().q[k].y, bounds.q[k].y) << "corner " << k;
    }
    // The unmarked sibling was not projected.
    EXPECT_EQ(tree.sibling->faces.FirstObject()->screenBounds.q[0].x, 10000.0);
}

TEST(ProjectPass, WithoutAMarkedFaceChangesNothing)
{
    MarkedTree tree;
    tree.marked->marked = 0;
    int depth = 7;
    EXPECT_EQ(tree.Find(1, depth), nullptr);
    EXPECT_EQ(depth, 7);
    // Empty bounds are inverted, with minima at 10000 and maxima at -10000, so that the first
    // merge replaces both. Finding them here shows that nothing was projected.
    EXPECT_EQ(tree.marked->screenBounds.q[1].x, -10000.0);
    EXPECT_EQ(tree.b->screenBounds.Get().q[1].x, -10000.0);
}

TEST(ProjectPass, FoundNodeStartsItsBoundsAfreshFromItsFirstFaceAndMergesTheRest)
{
    FamilyNode root(0, 0, 0, 0, 0, 0, IdentityMatrix());
    SceneNode* target = root.childNodes.InsertLast(NewGroup());
    target->faces.InsertLast(NewPanel(0, 0, 0, 1, 1));
    Face* middle = target->faces.InsertLast(NewPanel(5, 0, 0, 1, 1));
    target->faces.InsertLast(NewPanel(0, 5, 0, 1, 1));
    middle->marked = 1;
    DrawSurface surface;
    Renderer renderer;

    // Stale, wider bounds are replaced by the first face visited, not merged with.
    target->screenBounds.Write().q[1].x = 500.0;
    int depth = -5;
    SceneNode* found = nullptr;
    ListPasses(root).Project(surface, renderer, TranslationMatrix(10, 0, 0), depth, found, 1);
    ASSERT_EQ(found, target);
    EXPECT_DOUBLE_EQ(target->screenBounds.Get().q[0].x, 9.0);
    EXPECT_DOUBLE_EQ(target->screenBounds.Get().q[1].x, 16.0);
    EXPECT_DOUBLE_EQ(target->screenBounds.Get().q[0].y, 6.0);
    EXPECT_DOUBLE_EQ(target->screenBounds.Get().q[3].y, -1.0);
}

// A square panel whose drawing reports it not drawn, as a sign panel off the pane does.
class UndrawnFace : public BoxFace {
public:
    UndrawnFace(double x, double y, double half)
        : BoxFace(x, y, 0, half, half, 0, IdentityMatrix())
    { }
    void Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
              std::uint8_t quick) override
    {
        BoxFace::Draw(surface, renderer, parentMatrix, quick);
        drawn = 0;
    }
};

// Faces drawn with the identity view: device space is the scene's space. The pick point
// sits in front at z = 100; the ray parameter is 100 minus the face's z.
struct PickScene {
    FamilyNode root { 0, 0, 0, 0, 0, 0, IdentityMatrix() };
    Pane pane;

    ListPasses passes { root };

    void Draw() { passes.Draw(pane.surface, pane.renderer, IdentityMatrix()); }

    Face* PickAt(double x, double y, std::uint8_t force = 0, double* distance = nullptr,
                 Vec4* hit = nullptr)
    {
        Face* best = nullptr;
        double bestDistance = kNoHit;
        Vec4 point;
        passes.Pick(Vec4 { x, y, 100, 1 }, best, bestDistance, point, force);
        if (distance) {
            *distance = bestDistance;
        }
        if (hit) {
            *hit = point;
        }
        return best;
    }
};

TEST(PickPass, NearestFaceWinsWhetherVisitedBeforeOrAfterTheOthers)
{
    PickScene scene;
    Face* back = scene.root.faces.InsertLast(NewPanel(20, 20, 0, 10, 10));
    SceneNode* child = scene.root.childNodes.InsertLast(NewGroup(TranslationMatrix(0, 0, 5)));
    // Placed by its own matrix and not by its box centre, so its frame differs from device space
    // and a hit at 22, 19 comes back as 2, -1.
    Face* front =
        child->faces.InsertLast(new BoxFace(0, 0, 0, 5, 5, 0, TranslationMatrix(20, 20, 0)));
    SceneNode* later = scene.root.childNodes.InsertLast(NewGroup(TranslationMatrix(0, 0, -5)));
    later->faces.InsertLast(NewPanel(20, 20, 0, 10, 10));
    scene.Draw();

    double distance = 0.0;
    Vec4 hit;
    // All three faces cover this point, at distances 100, 95 and 105. The front one is visited
    // after back and before the one in later, so it must replace one hit and then hold against
    // another.
    EXPECT_EQ(scene.PickAt(22, 19, 0, &distance, &hit), front);
    EXPECT_DOUBLE_EQ(distance, 95.0);
    EXPECT_DOUBLE_EQ(hit.x, 2.0); // in the face's own frame
    EXPECT_DOUBLE_EQ(hit.y, -1.0);
    // This point is outside the front face's 15..25, and back at 100 beats the farther face at
    // 105.
    EXPECT_EQ(scene.PickAt(12, 12), back);
    EXPECT_EQ(scene.PickAt(40, 40), nullptr);
}

TEST(PickPass, EqualDistancesKeepTheFaceVisitedFirst)
{
    PickScene scene;
    Face* first = scene.root.faces.InsertLast(NewPanel(20, 20, 0, 10, 10));
    scene.root.faces.InsertLast(NewPanel(22, 20, 0, 10, 10));
    SceneNode* child = scene.root.childNodes.InsertFirst(NewGroup());
    child->faces.InsertLast(NewPanel(40, 20, 0, 10, 10));
    Face* inParent = scene.root.faces.InsertLast(NewPanel(40, 20, 0, 10, 10));
    SceneNode* earlierChild = scene.root.childNodes.InsertLast(NewGroup());
    Face* inEarlierChild = earlierChild->faces.InsertLast(NewPanel(20, 50, 0, 5, 5));
    scene.root.childNodes.InsertLast(NewGroup())->faces.InsertLast(NewPanel(20, 50, 0, 5, 5));
    scene.Draw();

    // x = 21 lies in both 10..30 and 12..32, at distance 100 each. Faces are tested from first to
    // last, the reverse of the draw order, so within one list the winner is also the face painted
    // last.
    EXPECT_EQ(scene.PickAt(21, 20), first);
    // A node's own faces are tested before its children's.
    EXPECT_EQ(scene.PickAt(45, 20), inParent);
    // Children are tested from first to last.
    EXPECT_EQ(scene.PickAt(20, 50), inEarlierChild);
}

TEST(PickPass, FrontRectangleSplitAlongTheDiagonalHasNoGap)
{
    PickScene scene;
    Face* face = scene.root.faces.InsertLast(NewPanel(20, 20, 0, 8, 8));
    scene.Draw();
    struct Row {
        const char* name;
        double x;
        double y;
        bool hit;
    };
    // The panel spans 12..28 both ways, with corners 0 to 3 at (12, 28), (28, 28), (28, 12) and
    // (12, 12). On the diagonal 0-2, x + y is 40: 15 + 14 lies below it, 25 + 26 above it and 24 +
    // 16 on it. Edges and corners count as hits, and the two misses lie 0.1 outside.
    for (const Row row :
         { Row { "inside triangle 0-3-2", 15, 14, true },
           Row { "inside triangle 0-1-2", 25, 26, true },
           Row { "on the diagonal 0-2", 24, 16, true }, Row { "the centre", 20, 20, true },
           Row { "corner 1", 28, 28, true }, Row { "on edge 3-2", 20, 12, true },
           Row { "just left", 11.9, 20, false }, Row { "just above", 20, 28.1, false } }) {
        EXPECT_EQ(scene.PickAt(row.x, row.y) == face, row.hit) << row.name;
    }
    // On an 18 x 18 panel the diagonal's cosines round below the corner angles.
    PickScene square;
    Face* squareFace = square.root.faces.InsertLast(NewPanel(20, 20, 0, 9, 9));
    square.Draw();
    // The centre lies on the diagonal both triangles share; if rounding made both reject it, the
    // pick would fall through the face.
    EXPECT_EQ(square.PickAt(20, 20), squareFace) << "the centre of an 18 x 18 panel";
}

TEST(PickPass, UndrawnFacesAreSkippedUnlessForcedAndNoMarkSurvives)
{
    PickScene scene;
    Face* face = scene.root.faces.InsertLast(NewPanel(20, 20, 0, 10, 10));
    SceneNode* child = scene.root.childNodes.InsertLast(NewGroup());
    Face* hidden = child->faces.InsertLast(new UndrawnFace(50, 50, 5));
    scene.Draw();
    face->marked = 1;
    hidden->marked = 1;
    int depth = -1;
    SceneNode* found = nullptr;
    scene.passes.Project(scene.pane.surface, scene.pane.renderer, IdentityMatrix(), depth, found,
                         1);

    EXPECT_EQ(scene.PickAt(50, 50), nullptr);
    EXPECT_EQ(face->marked, 0);
    EXPECT_EQ(hidden->marked, 0);
    EXPECT_EQ(hidden->screenBounds.q[0].x, 10000.0);
    EXPECT_EQ(scene.root.screenBounds.Get().q[1].x, -10000.0);
    EXPECT_EQ(child->screenBounds.Get().q[2].y, 10000.0);
    EXPECT_EQ(scene.PickAt(50, 50, 1), hidden);
}

// Two panes draw one list under their own views: each picks the faces where its own last
// drawing placed them, whichever pane drew last, and those its own drawing drew.
TEST(PickPass, EachPanePicksWhereItsOwnDrawingPlacedTheFaces)
{
    FamilyNode root { 0, 0, 0, 0, 0, 0, IdentityMatrix() };
    Face* panel = root.faces.InsertLast(NewPanel(20, 20, 0, 10, 10));
    DrawList list(root);
    Pane upper;
    Pane lower;
    DrawList::ComposedView upperView;
    DrawList::ComposedView lowerView;
    list.Compose(IdentityMatrix(), upperView);
    list.Draw(upper.surface, upper.renderer, upperView, 0);
    // The lower pane shows it 30 pixels to the right, then off the pane.
    list.Compose(TranslationMatrix(30, 0, 0), lowerView);
    list.Draw(lower.surface, lower.renderer, lowerView, 0);
    auto pick = [&list](double x, double y, DrawList::ComposedView& pane) {
        Face* best = nullptr;
        double distance = kNoHit;
        Vec4 hit;
        list.Pick(Vec4 { x, y, 100, 1 }, best, distance, hit, 0, pane);
        return best;
    };
    EXPECT_EQ(pick(15, 15, upperView), panel);
    EXPECT_EQ(pick(45, 15, upperView), nullptr);
    EXPECT_EQ(pick(45, 15, lowerView), panel);
    EXPECT_EQ(pick(15, 15, lowerView), nullptr);
    list.Compose(TranslationMatrix(300, 0, 0), lowerView);
    list.Draw(lower.surface, lower.renderer, lowerView, 0);
    EXPECT_EQ(pick(15, 15, upperView), panel);
    EXPECT_EQ(pick(315, 15, lowerView), panel);
    EXPECT_EQ(pick(45, 15, lowerView), nullptr);
}

} // namespace
} // namespace quorvell
