/*
 * Reads and changes the placement of a node's content through its frame, the first object in its
 * childNodes, and measures signs for the link lines. The setters write into the frame's local
 * matrix and leave the bounds alone, so UpdateBounds has to run before corners are relied on
 * again, as Normalise does. Points use w to tell a result, 1, from a missing one, 0.
 */
#include "geometry/SceneNode.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

namespace quorvell {

namespace {

SceneNode* FrameOf(const SceneNode* node)
{
    return node != nullptr ? node->childNodes.FirstObject() : nullptr;
}

double Component(const Vec4& v, int axis)
{
    switch (axis) {
    case 0:
        return v.x;
    case 1:
        return v.y;
    case 2:
        return v.z;
    default:
        return v.w;
    }
}

// A negative index turns into a large unsigned one, such as -1 into 65535, and is refused too.
bool InMatrix(std::uint16_t row, std::uint16_t col)
{
    return row < 4 && col < 4;
}

} // namespace

double FrameCorner(const SceneNode* node, int corner, int axis)
{
    assert(corner >= 0 && corner < 8 && axis >= 0 && axis < 4 &&
           "FrameCorner(): corner must be 0..7 and axis 0..3");
    const SceneNode* frame = FrameOf(node);
    if (frame == nullptr || corner < 0 || corner >= 8) {
        return 0.0;
    }
    return Component(frame->box.corners[std::size_t(corner)], axis);
}

double FrameEntry(const SceneNode* node, std::uint16_t row, std::uint16_t col)
{
    assert(InMatrix(row, col) && "FrameEntry(): row and col must be 0..3");
    const SceneNode* frame = FrameOf(node);
    if (frame == nullptr || !InMatrix(row, col)) {
        return 0.0;
    }
    return frame->box.matrix(row, col);
}

void SetFrameEntry(SceneNode* node, std::uint16_t row, std::uint16_t col, double value)
{
    assert(InMatrix(row, col) && "SetFrameEntry(): row and col must be 0..3");
    SceneNode* frame = FrameOf(node);
    if (frame == nullptr || !InMatrix(row, col)) {
        return;
    }
    frame->box.matrix(row, col) = value;
}

void SetFrameScale(SceneNode* node, double s)
{
    // Overwrites the two diagonal entries, so a second call replaces the first scale instead of
    // multiplying it; z and the translation stay.
    SetFrameEntry(node, 0, 0, s);
    SetFrameEntry(node, 1, 1, s);
}

bool RightEdgeNotLess(const SceneNode* node, const SceneNode* other)
{
    if (node == nullptr || other == nullptr) {
        return false;
    }
    // With node at 10, an other at 10 or 12 gives true and one at 8 gives false.
    return other->box.corners[1].x >= node->box.corners[1].x;
}

// Midpoint of corners i and j of the extent spanned by the extreme faces. Corners 1 and 2 share
// maxXFace but take y from maxYFace and minYFace, so (40, 10) and (40, 30) give (40, 20), the
// middle of that side edge. Passing i equal to j gives the corner itself.
Vec4 AnchorPoint(const SceneNode* node, int i, int j)
{
    assert(i >= 0 && i < 8 && j >= 0 && j < 8 && "AnchorPoint(): corners must be 0..7");
    const Vec4 missing { 0.0, 0.0, 0.0, 0.0 };
    if (node == nullptr || i < 0 || i >= 8 || j < 0 || j >= 8) {
        return missing;
    }
    // Which extreme face supplies each coordinate of corner k (see the corner order).
    auto xFace = [node](int k) {
        return (k == 0 || k == 3 || k == 4 || k == 7) ? node->minXFace : node->maxXFace;
    };
    auto yFace = [node](int k) {
        return (k == 0 || k == 1 || k == 4 || k == 5) ? node->maxYFace : node->minYFace;
    };
    auto zFace = [node](int k) { return k < 4 ? node->minZFace : node->maxZFace; };

    const Face* fx = xFace(i);
    const Face* fy = yFace(i);
    const Face* fz = zFace(i);
    const Face* gx = xFace(j);
    const Face* gy = yFace(j);
    const Face* gz = zFace(j);
    if (!fx || !fy || !fz || !gx || !gy || !gz) {
        return missing;
    }
    const auto a = std::size_t(i);
    const auto b = std::size_t(j);
    return { (fx->box.projected[a].x + gx->box.projected[b].x) * 0.5,
             (fy->box.projected[a].y + gy->box.projected[b].y) * 0.5,
             (fz->box.projected[a].z + gz->box.projected[b].z) * 0.5, 1.0 };
}

double SeenSmallerSide(const SceneNode* node)
{
    const Vec4 c0 = AnchorPoint(node, 0, 0);
    const Vec4 c1 = AnchorPoint(node, 1, 1);
    const Vec4 c3 = AnchorPoint(node, 3, 3);
    if (c0.w == 0.0)
        return 0.0;
    // Lengths combine x and y, so a turned sign is measured along its sides: differences of (30,
    // 40) and (8, 6) give 50 and 10, and 10 is returned.
    return std::min(std::hypot(c1.x - c0.x, c1.y - c0.y), std::hypot(c3.x - c0.x, c3.y - c0.y));
}

bool MakeGroupChain(FamilyNode*& inner, FamilyNode*& middle, FamilyNode*& outer)
{
    // Builds only when all three are null; a partly filled set is left as it is and reported as
    // false, a full one as true.
    if (inner == nullptr && middle == nullptr && outer == nullptr) {
        const Matrix4 identity = IdentityMatrix();
        auto newGroup = [&identity] {
            return std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, identity);
        };
        auto innerGroup = newGroup();
        auto middleGroup = newGroup();
        auto outerGroup = newGroup();
        inner = middleGroup->childNodes.InsertLast(std::move(innerGroup));
        middle = outerGroup->childNodes.InsertLast(std::move(middleGroup));
        // The caller becomes the owner of outer and, through the child lists, of the other two.
        outer = outerGroup.release();
    }
    return inner != nullptr && middle != nullptr && outer != nullptr;
}

SceneNode* GroupChainInner(const SceneNode* outer)
{
    SceneNode* middle = outer != nullptr ? outer->childNodes.FirstObject() : nullptr;
    return middle != nullptr ? middle->childNodes.FirstObject() : nullptr;
}

void Normalise(SceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    // The bounds are refitted before corner 3 is read. With that corner at (5, -2) and no scale,
    // the entries become -5 and 2, which moves it to the origin; the second refit takes in the
    // move.
    node->UpdateBounds();
    SetFrameEntry(node, 0, 3, -FrameCorner(node, 3, 0));
    SetFrameEntry(node, 1, 3, -FrameCorner(node, 3, 1));
    node->UpdateBounds();
}

} // namespace quorvell
