/*
 * Builds small node trees by hand, with sizes easy to add up, and checks how boxes are refitted,
 * how a node's frame is read and moved, and how screen positions come out of them. A node's box is
 * kept in its own coordinates, and its parent applies the node's matrix when fitting around it, so
 * the expected numbers depend on whose space is meant. The refit also records which face is
 * outermost on each side, and the anchor points are later taken from those faces. State is carried
 * from one refit to the next, so the order and number of calls matter in several tests.
 */
#include "SceneTestSupport.h"

#include "geometry/SceneNode.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

using testing::NewGroup;
using testing::NewPanel;

// Two opposite corners and the centre fix an axis-aligned box, so the other six corners are not
// compared. The w of both arguments is ignored.
void ExpectBox(const NodeBox& box, Vec4 centre, Vec4 half)
{
    EXPECT_DOUBLE_EQ(box.Centre().x, centre.x);
    EXPECT_DOUBLE_EQ(box.Centre().y, centre.y);
    EXPECT_DOUBLE_EQ(box.Centre().z, centre.z);
    // Corner 1 is (+x, +y, +z), corner 7 (-x, -y, -z).
    EXPECT_DOUBLE_EQ(box.corners[1].x, centre.x + half.x);
    EXPECT_DOUBLE_EQ(box.corners[1].y, centre.y + half.y);
    EXPECT_DOUBLE_EQ(box.corners[1].z, centre.z + half.z);
    EXPECT_DOUBLE_EQ(box.corners[7].x, centre.x - half.x);
    EXPECT_DOUBLE_EQ(box.corners[7].y, centre.y - half.y);
    EXPECT_DOUBLE_EQ(box.corners[7].z, centre.z - half.z);
}

// The node starts with a box around (3, 4, 5), so the zero box at the origin can only come from
// the refit. With no content there is no new outermost face to record, and the old references
// stay, even one to a face outside the node.
TEST(UpdateBounds, EmptyNodeShrinksToItsOriginAndKeepsItsFaceReferences)
{
    BoxFace elsewhere;
    FamilyNode node(3, 4, 5, 1, 2, 3, IdentityMatrix());
    node.minXFace = &elsewhere;
    node.UpdateBounds();
    ExpectBox(node.box, { 0, 0, 0, 1 }, { 0, 0, 0, 1 });
    EXPECT_EQ(node.minXFace, &elsewhere);
    EXPECT_EQ(node.maxZFace, nullptr);
}

// The panels are one unit to each side of x = -5 and x = 5, so the span is -6..6, half 6.
// Whichever child seeds the bounds, its zero box at -5 or 5 lies inside that span and leaves no
// trace.
TEST(UpdateBounds, TwoTranslatedChildrenSpanBothAndNameTheirOuterFaces)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    SceneNode* left = node.childNodes.InsertFirst(NewGroup(TranslationMatrix(-5, 0, 0)));
    SceneNode* right = node.childNodes.InsertFirst(NewGroup(TranslationMatrix(5, 0, 0)));
    Face* leftFace = left->faces.InsertLast(NewPanel(0, 0, 0, 1, 1));
    Face* rightFace = right->faces.InsertLast(NewPanel(0, 0, 0, 1, 1));

    node.UpdateBounds();

    ExpectBox(node.box, { 0, 0, 0, 1 }, { 6, 1, 0, 1 });
    EXPECT_EQ(node.minXFace, leftFace);
    EXPECT_EQ(node.maxXFace, rightFace);
    // The children are refitted on the way.
    ExpectBox(left->box, { 0, 0, 0, 1 }, { 1, 1, 0, 1 });
}

TEST(UpdateBounds, FacesAloneDoNotIncludeTheOriginAndUseTheirMatrices)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    // The scaling acts before the translation: x -1..1 becomes -2..2 and then 8..12. The other
    // order would give 18..22.
    Face* face = node.faces.InsertLast(new BoxFace(
        0, 0, 0, 1, 1, 0, Multiply(TranslationMatrix(10, 0, 0), ScalingMatrix(2, 2, 1))));
    Face* high = node.faces.InsertLast(NewPanel(10, 5, 0, 1, 1));

    node.UpdateBounds();

    // The two faces cover x 8..12 and y -2..6, hence centre (10, 2) and half (2, 4). Had the
    // origin been counted, x would start at 0.
    ExpectBox(node.box, { 10, 2, 0, 1 }, { 2, 4, 0, 1 });
    EXPECT_EQ(node.minXFace, face);
    EXPECT_EQ(node.maxXFace, face);
    EXPECT_EQ(node.minYFace, face);
    EXPECT_EQ(node.maxYFace, high);
    // The matrix of the refitted node itself is not touched.
    EXPECT_DOUBLE_EQ(node.box.matrix(0, 3), 0.0);
}

TEST(UpdateBounds, FirstChildSeedsFromItsBoxAsItWasBeforeTheRefit)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    Face* own = node.faces.InsertLast(NewPanel(0, 0, 0, 1, 1)); // x -1..1
    SceneNode* child = node.childNodes.InsertLast(NewGroup(TranslationMatrix(-20, 0, 0)));
    Face* distant = child->faces.InsertLast(NewPanel(32, 0, 0, 2, 1)); // x 10..14 here

    // The child's zero box at x = -20 replaces the seed of the node's own face and stays
    // in the bounds; its face references (none yet) stay with it.
    node.UpdateBounds();
    // The span is -20..14: the left end is the child's stale zero box, the right end its panel at
    // 32 + 2 - 20.
    ExpectBox(node.box, { -3, 0, 0, 1 }, { 17, 1, 0, 1 });
    EXPECT_EQ(node.minXFace, nullptr);
    EXPECT_EQ(node.maxXFace, distant);
    EXPECT_EQ(node.minYFace, own) << "equal extents keep the item visited first";

    // Refitted once, the child seeds with its content.
    node.UpdateBounds();
    // Now the child's box is 30..34, or 10..14 here, and with the node's own -1..1 the span is
    // -1..14. A tree changed below a first child can therefore need a second refit before its
    // bounds settle.
    ExpectBox(node.box, { 6.5, 0, 0, 1 }, { 7.5, 1, 0, 1 });
    EXPECT_EQ(node.minXFace, own);
}

TEST(Normalise, MovesTheFrameSoThatTheContentStartsAtTheOrigin)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    SceneNode* frame = node.childNodes.InsertLast(NewGroup(TranslationMatrix(50, 60, 0)));
    frame->faces.InsertLast(NewPanel(5, 0, 0, 2, 2)); // x 3..7, y -2..2

    Normalise(&node);

    // The frame's old position (50, 60) is replaced, not added to: -3 cancels the content's left
    // edge at 3, and 2 cancels its lower edge at -2.
    EXPECT_DOUBLE_EQ(FrameEntry(&node, 0, 3), -3.0);
    EXPECT_DOUBLE_EQ(FrameEntry(&node, 1, 3), 2.0);
    // The content now covers 0..4 both ways. The frame's initial zero box, which would sit at x =
    // -3, has not widened it.
    ExpectBox(node.box, { 2, 2, 0, 1 }, { 2, 2, 0, 1 });
}

TEST(FrameAccessors, ReadAndWriteTheFirstChildOnly)
{
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    SceneNode* frame =
        node.childNodes.InsertLast(new FamilyNode(1, 2, 3, 1, 1, 1, IdentityMatrix()));
    SceneNode* second = node.childNodes.InsertLast(NewGroup());

    EXPECT_DOUBLE_EQ(FrameCorner(&node, 1, 0), 2.0);
    // Corner 6 is on the -z side, so its z is 3 - 1 = 2. Index 3 reads the w of the corner.
    EXPECT_DOUBLE_EQ(FrameCorner(&node, 6, 2), 2.0);
    EXPECT_DOUBLE_EQ(FrameCorner(&node, 6, 3), 1.0);
    SetFrameEntry(&node, 2, 3, 7.5);
    SetFrameScale(&node, 0.5);
    EXPECT_DOUBLE_EQ(frame->box.matrix(2, 3), 7.5);
    EXPECT_DOUBLE_EQ(frame->box.matrix(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(frame->box.matrix(1, 1), 0.5);
    // The scale goes to x and y only, and depth keeps its 1.
    EXPECT_DOUBLE_EQ(frame->box.matrix(2, 2), 1.0);
    EXPECT_DOUBLE_EQ(FrameEntry(&node, 1, 1), 0.5);
    EXPECT_DOUBLE_EQ(second->box.matrix(2, 3), 0.0);
}

TEST(FrameAccessors, WithoutAFrameReadZeroAndWriteNothing)
{
    FamilyNode childless(0, 0, 0, 0, 0, 0, IdentityMatrix());
    FamilyNode emptyLink(0, 0, 0, 0, 0, 0, IdentityMatrix());
    emptyLink.childNodes.InsertLast(static_cast<SceneNode*>(nullptr));
    const NodeBox before = childless.box;

    // The three ways to have no frame: no node, no child, and a link that holds no object. The
    // casts give the list a single element type, which the loop needs.
    for (SceneNode* node : { static_cast<SceneNode*>(nullptr), static_cast<SceneNode*>(&childless),
                             static_cast<SceneNode*>(&emptyLink) }) {
        SetFrameEntry(node, 0, 0, 9.0);
        SetFrameScale(node, 9.0);
        Normalise(node);
        EXPECT_EQ(FrameCorner(node, 1, 0), 0.0);
        // The node's own matrix has 1 at this entry, so 0 shows that it is not read in place of
        // the missing frame's.
        EXPECT_EQ(FrameEntry(node, 0, 0), 0.0);
    }
    EXPECT_EQ(childless.box.matrix.m, before.matrix.m);
}

TEST(MakeGroupChain, BuildsInnerMiddleOuterOnlyFromNothing)
{
    FamilyNode* inner = nullptr;
    FamilyNode* middle = nullptr;
    FamilyNode* outer = nullptr;
    ASSERT_TRUE(MakeGroupChain(inner, middle, outer));
    // Only the outer group gets an owner here, since middle and inner already belong to the child
    // lists above them.
    std::unique_ptr<FamilyNode> owner(outer);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->childNodes.count, 1);
    EXPECT_EQ(outer->childNodes.FirstObject(), middle);
    EXPECT_EQ(middle->childNodes.count, 1);
    EXPECT_EQ(middle->childNodes.FirstObject(), inner);
    EXPECT_EQ(inner->childNodes.count, 0);
    for (const FamilyNode* node : { inner, middle, outer }) {
        EXPECT_EQ(node->person, nullptr);
        EXPECT_EQ(node->union_, nullptr);
        EXPECT_EQ(node->box.corners[1].x, 0.0);
        EXPECT_EQ(node->box.matrix.m, IdentityMatrix().m);
    }

    // A chain that exists is reported and left as it is.
    FamilyNode* keptInner = inner;
    EXPECT_TRUE(MakeGroupChain(inner, middle, outer));
    EXPECT_EQ(inner, keptInner);

    // A partial chain builds nothing.
    FamilyNode lone(0, 0, 0, 0, 0, 0, IdentityMatrix());
    // One pointer set and two null is neither a whole chain nor an empty start, so the call
    // reports failure and leaves the null ones null.
    FamilyNode* partInner = &lone;
    FamilyNode* partMiddle = nullptr;
    FamilyNode* partOuter = nullptr;
    EXPECT_FALSE(MakeGroupChain(partInner, partMiddle, partOuter));
    EXPECT_EQ(partMiddle, nullptr);
    EXPECT_EQ(partOuter, nullptr);
}

TEST(RightEdgeNotLess, ComparesTheUntransformedRightEdges)
{
    FamilyNode node(0, 0, 0, 2, 1, 0, IdentityMatrix());              // right edge 2
    FamilyNode same(1, 0, 0, 1, 1, 0, TranslationMatrix(-100, 0, 0)); // right edge 2
    FamilyNode less(0, 0, 0, 1.5, 1, 0, IdentityMatrix());
    EXPECT_TRUE(RightEdgeNotLess(&node, &same));
    // The question is asked of the second node: is its edge at least the first one's? Here 1.5 is
    // less than 2, and with the arguments swapped the answer turns. Equal edges count as not less,
    // and a missing second node gives false.
    EXPECT_FALSE(RightEdgeNotLess(&node, &less));
    EXPECT_TRUE(RightEdgeNotLess(&less, &node));
    EXPECT_FALSE(RightEdgeNotLess(&node, nullptr));
}

TEST(AnchorPoint, MissingExtremeFacesGiveWZero)
{
    // The node has a face but was not refitted, so no outermost faces are recorded yet. A w of 0
    // marks the point as unusable, where a found point has w 1.
    FamilyNode fresh(0, 0, 0, 5, 5, 0, IdentityMatrix());
    fresh.faces.InsertLast(NewPanel(0, 0, 0, 1, 1));
    const Vec4 p = AnchorPoint(&fresh, 1, 2);
    EXPECT_EQ(p.w, 0.0);
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(AnchorPoint(nullptr, 0, 1).w, 0.0);
}

TEST(AnchorPoint, AveragesTheProjectedCornersOfTheExtremeFaces)
{
    // The panels differ in height as well as in x, so each expected coordinate can be traced to
    // one face.
    FamilyNode node(0, 0, 0, 0, 0, 0, IdentityMatrix());
    Face* left = node.faces.InsertLast(NewPanel(-10, -1, 0, 1, 2)); // x -11..-9, y -3..1
    Face* right = node.faces.InsertLast(NewPanel(10, 1, 0, 1, 2));  // x 9..11, y -1..3
    // This has to run before the anchor points are asked for, since it records the outermost
    // faces.
    node.UpdateBounds();
    ASSERT_EQ(node.minYFace, left);
    ASSERT_EQ(node.maxYFace, right);
    // As if drawn: device positions, here a shift of (100, 200, 7).
    for (Face* face : { left, right }) {
        for (std::size_t k = 0; k < 8; ++k) {
            face->box.projected[k] =
                Transform(TranslationMatrix(100, 200, 7), face->box.corners[k]);
        }
    }

    // Corners 0 and 3: x from the min x face; y of 0 from the max y face, of 3 from the
    // min y face; z from the min z face.
    const Vec4 leftEdge = AnchorPoint(&node, 0, 3);
    EXPECT_DOUBLE_EQ(leftEdge.x, 100 - 11);
    EXPECT_DOUBLE_EQ(leftEdge.y, 200 + (3 + -3) * 0.5);
    EXPECT_DOUBLE_EQ(leftEdge.z, 7);
    EXPECT_EQ(leftEdge.w, 1.0);
    // Corners 0 and 1, the +y edge: x halfway between the outer edges, y of the max y face.
    const Vec4 upperEdge = AnchorPoint(&node, 0, 1);
    EXPECT_DOUBLE_EQ(upperEdge.x, 100 + (-11 + 11) * 0.5);
    EXPECT_DOUBLE_EQ(upperEdge.y, 200 + 3);
    // Corners 3 and 2, the -y edge: y of the min y face.
    EXPECT_DOUBLE_EQ(AnchorPoint(&node, 3, 2).y, 200 - 3);
}

// Corners 0 and 3 are the left ones and 0 and 1 those with the greater y, so corner 0 takes the
// smaller x and the greater y, while corner 2 takes the greater x and the smaller y.
TEST(ScreenBounds, MergeWidensEachCornerStrictlyAndNeverTouchesDepth)
{
    ScreenBounds target;
    target.q = { Vec4 { 0, 10, 1, 1 }, Vec4 { 20, 10, 1, 1 }, Vec4 { 20, 0, 1, 1 },
                 Vec4 { 0, 0, 1, 1 } };
    ScreenBounds wider;
    // Each corner has its own numbers because corners merge one by one: the left x ends as -1 at
    // corner 0 and -2 at corner 3, so the result need not be a rectangle.
    wider.q = { Vec4 { -1, 11, 9, 9 }, Vec4 { 21, 12, 9, 9 }, Vec4 { 22, -1, 9, 9 },
                Vec4 { -2, -2, 9, 9 } };
    ScreenBounds narrower;
    narrower.q = { Vec4 { 5, 5, 9, 9 }, Vec4 { 5, 5, 9, 9 }, Vec4 { 5, 5, 9, 9 },
                   Vec4 { 5, 5, 9, 9 } };

    ScreenBounds merged = target;
    MergeScreenBounds(merged, narrower);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(merged.q[k].x, target.q[k].x) << "corner " << k;
        EXPECT_EQ(merged.q[k].y, target.q[k].y) << "corner " << k;
    }
    MergeScreenBounds(merged, wider);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(merged.q[k].x, wider.q[k].x) << "corner " << k;
        EXPECT_EQ(merged.q[k].y, wider.q[k].y) << "corner " << k;
        EXPECT_EQ(merged.q[k].z, 1.0) << "corner " << k;
        EXPECT_EQ(merged.q[k].w, 1.0) << "corner " << k;
    }

    // Merging into the empty value gives the other bounds.
    ScreenBounds fromEmpty;
    MergeScreenBounds(fromEmpty, target);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(fromEmpty.q[k].x, target.q[k].x) << "corner " << k;
        EXPECT_EQ(fromEmpty.q[k].y, target.q[k].y) << "corner " << k;
    }
    ResetScreenBounds(merged);
    // The empty value is turned inside out: the right corner lies far left and its lower y far up,
    // so a merged corner with x above -10000 and y below 10000 replaces it.
    EXPECT_EQ(merged.q[2].x, -10000.0);
    EXPECT_EQ(merged.q[2].y, 10000.0);
    EXPECT_EQ(merged.q[2].z, 1.0);
}

} // namespace
} // namespace quorvell
