#include "geometry/SceneNode.h"

#include <array>
#include <vector>

namespace quorvell {

namespace {

// The extreme corners of a box's eight corners, componentwise, in the box's own frame.
struct Extremes {
    Vec4 lo;
    Vec4 hi;
};

Extremes CornerExtremes(const Box& box)
{
    Extremes e { box.corners[0], box.corners[0] };
    for (const Vec4& c : box.corners) {
        e.lo.x = c.x < e.lo.x ? c.x : e.lo.x;
        e.lo.y = c.y < e.lo.y ? c.y : e.lo.y;
        e.lo.z = c.z < e.lo.z ? c.z : e.lo.z;
        e.hi.x = c.x > e.hi.x ? c.x : e.hi.x;
        e.hi.y = c.y > e.hi.y ? c.y : e.hi.y;
        e.hi.z = c.z > e.hi.z ? c.z : e.hi.z;
    }
    e.lo.w = 1.0;
    e.hi.w = 1.0;
    return e;
}

// Only the two extreme corners are carried into the parent's frame: exact for the
// translations and axis scalings the layout uses.
Extremes TransformedExtremes(const Box& box)
{
    const Extremes e = CornerExtremes(box);
    return { Transform(box.matrix, e.lo), Transform(box.matrix, e.hi) };
}

// The running refit: bounds per axis (x, y, z) and the faces that reach them.
struct Refit {
    std::array<double, 3> min { 0.0, 0.0, 0.0 };
    std::array<double, 3> max { 0.0, 0.0, 0.0 };
    std::array<Face*, 3> minFace {};
    std::array<Face*, 3> maxFace {};

    void Seed(const Extremes& e, const std::array<Face*, 3>& lows,
              const std::array<Face*, 3>& highs)
    {
        min = { e.lo.x, e.lo.y, e.lo.z };
        max = { e.hi.x, e.hi.y, e.hi.z };
        minFace = lows;
        maxFace = highs;
    }

    void Widen(const Extremes& e, const std::array<Face*, 3>& lows,
               const std::array<Face*, 3>& highs)
    {
        const std::array<double, 3> t { e.lo.x, e.lo.y, e.lo.z };
        const std::array<double, 3> u { e.hi.x, e.hi.y, e.hi.z };
        for (std::size_t a = 0; a < 3; ++a) {
            if (t[a] < min[a]) {
                min[a] = t[a];
                minFace[a] = lows[a];
            }
            if (u[a] > max[a]) {
                max[a] = u[a];
                maxFace[a] = highs[a];
            }
        }
    }
};

std::array<Face*, 3> Same(Face* face) { return { face, face, face }; }

std::array<Face*, 3> Lows(const SceneNode& node)
{
    return { node.minXFace, node.minYFace, node.minZFace };
}

std::array<Face*, 3> Highs(const SceneNode& node)
{
    return { node.maxXFace, node.maxYFace, node.maxZFace };
}

// A node being refitted: its running refit and the next child to refit, first to last.
// The entry below each one is its parent.
struct RefitEntry {
    SceneNode* node;
    NodeList::Link* next;
    Refit refit;
};

// Kept per thread with its capacity, so that refits allocate nothing once it has grown to
// the depth of the scene; a refit nests as deep as the scene, which the call stack could
// not follow along a long family line.
std::vector<RefitEntry>& RefitStack()
{
    thread_local std::vector<RefitEntry> stack;
    return stack;
}

NodeList::Link* SkipEmpty(NodeList::Link* link)
{
    while (link != nullptr && !link->object) {
        link = link->next;
    }
    return link;
}

// Everything of a node's refit that comes before its children are refitted: the seeds
// (the first child's box as it is before its own refit) and the faces.
Refit BeginRefit(const SceneNode& node)
{
    Refit r;
    r.minFace = Lows(node);
    r.maxFace = Highs(node);
    if (Face* face = node.faces.FirstObject()) {
        r.Seed(TransformedExtremes(face->box), Same(face), Same(face));
    }
    // The first child overrides the face seed, read before the child is refitted.
    if (const SceneNode* child = node.childNodes.FirstObject()) {
        r.Seed(TransformedExtremes(child->box), Lows(*child), Highs(*child));
    }
    for (const FaceList::Link* link = node.faces.first; link != nullptr; link = link->next) {
        if (Face* face = link->object.get()) {
            r.Widen(TransformedExtremes(face->box), Same(face), Same(face));
        }
    }
    return r;
}

void FinishRefit(SceneNode& node, const Refit& r)
{
    node.minXFace = r.minFace[0];
    node.minYFace = r.minFace[1];
    node.minZFace = r.minFace[2];
    node.maxXFace = r.maxFace[0];
    node.maxYFace = r.maxFace[1];
    node.maxZFace = r.maxFace[2];
    ResizeBox(node.box, (r.min[0] + r.max[0]) * 0.5, (r.min[1] + r.max[1]) * 0.5,
              (r.min[2] + r.max[2]) * 0.5, (r.max[0] - r.min[0]) * 0.5,
              (r.max[1] - r.min[1]) * 0.5, (r.max[2] - r.min[2]) * 0.5);
}

} // namespace

void SceneNode::UpdateBounds()
{
    // Children are refitted first to last, each before its parent widens over it.
    std::vector<RefitEntry>& stack = RefitStack();
    const std::size_t base = stack.size();
    stack.push_back({ this, SkipEmpty(childNodes.first), BeginRefit(*this) });
    while (stack.size() > base) {
        RefitEntry& entry = stack.back();
        if (NodeList::Link* link = entry.next) {
            entry.next = SkipEmpty(link->next);
            SceneNode* child = link->object.get();
            stack.push_back({ child, SkipEmpty(child->childNodes.first), BeginRefit(*child) });
            continue;
        }
        SceneNode* node = entry.node;
        FinishRefit(*node, entry.refit);
        stack.pop_back();
        if (stack.size() > base) {
            stack.back().refit.Widen(TransformedExtremes(node->box), Lows(*node), Highs(*node));
        }
    }
}

} // namespace quorvell
