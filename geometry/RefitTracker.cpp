#include "geometry/RefitTracker.h"

#include "geometry/SceneNode.h"

#include <array>
#include <cassert>
#include <vector>

namespace quorvell {

namespace {

// The arithmetic below is that of SceneNode::UpdateBounds, step for step, so that both
// give the same doubles wherever a node's first child has not moved since its last refit.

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

Extremes TransformedExtremes(const Box& box)
{
    const Extremes e = CornerExtremes(box);
    return { Transform(box.matrix, e.lo), Transform(box.matrix, e.hi) };
}

using FaceRefs = std::array<Face*, 3>;

FaceRefs Lows(const SceneNode& node) { return { node.minXFace, node.minYFace, node.minZFace }; }
FaceRefs Highs(const SceneNode& node) { return { node.maxXFace, node.maxYFace, node.maxZFace }; }
FaceRefs Same(Face* face) { return { face, face, face }; }

struct Refit {
    std::array<double, 3> min { 0.0, 0.0, 0.0 };
    std::array<double, 3> max { 0.0, 0.0, 0.0 };
    FaceRefs minFace {};
    FaceRefs maxFace {};

    void Seed(const Extremes& e, const FaceRefs& lows, const FaceRefs& highs)
    {
        min = { e.lo.x, e.lo.y, e.lo.z };
        max = { e.hi.x, e.hi.y, e.hi.z };
        minFace = lows;
        maxFace = highs;
    }

    void Widen(const Extremes& e, const FaceRefs& lows, const FaceRefs& highs)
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

// One node being refitted on the tracker's own stack.
struct Visit {
    SceneNode* node = nullptr;
    NodeList::Link* next = nullptr;   // the next child to look at
    bool childrenSettled = true;
};

// The box of a node around its faces and its (refitted) children, in its own frame.
void Fit(SceneNode& n)
{
    Refit r;
    r.minFace = Lows(n);
    r.maxFace = Highs(n);
    if (Face* face = n.faces.FirstObject()) {
        r.Seed(TransformedExtremes(face->box), Same(face), Same(face));
    }
    if (SceneNode* child = n.childNodes.FirstObject()) {
        r.Seed(TransformedExtremes(child->box), Lows(*child), Highs(*child));
    }
    for (FaceList::Link* link = n.faces.first; link != nullptr; link = link->next) {
        if (Face* face = link->object.get()) {
            r.Widen(TransformedExtremes(face->box), Same(face), Same(face));
        }
    }
    for (NodeList::Link* link = n.childNodes.first; link != nullptr; link = link->next) {
        if (SceneNode* child = link->object.get()) {
            r.Widen(TransformedExtremes(child->box), Lows(*child), Highs(*child));
        }
    }
    n.minXFace = r.minFace[0];
    n.minYFace = r.minFace[1];
    n.minZFace = r.minFace[2];
    n.maxXFace = r.maxFace[0];
    n.maxYFace = r.maxFace[1];
    n.maxZFace = r.maxFace[2];
    ResizeBox(n.box, (r.min[0] + r.max[0]) * 0.5, (r.min[1] + r.max[1]) * 0.5,
              (r.min[2] + r.max[2]) * 0.5, (r.max[0] - r.min[0]) * 0.5,
              (r.max[1] - r.min[1]) * 0.5, (r.max[2] - r.min[2]) * 0.5);
}

thread_local RefitTracker* currentTracker = nullptr;

RefitTracker& AcquireTracker(bool& outermost)
{
    if (currentTracker == nullptr) {
        currentTracker = new RefitTracker;
        outermost = true;
    }
    return *currentTracker;
}

} // namespace

RefitTracker::RefitTracker()
{
    states.reserve(1024);
}

bool RefitTracker::Settled(const SceneNode* node) const
{
    auto found = states.find(node);
    return found != states.end() && found->second.settled;
}

void RefitTracker::UpdateBounds(SceneNode* node)
{
    if (node == nullptr || Settled(node)) {
        return;
    }
    std::vector<Visit> stack { { node, node->childNodes.first, true } };
    while (!stack.empty()) {
        Visit& v = stack.back();
        SceneNode* descend = nullptr;
        while (v.next != nullptr && descend == nullptr) {
            SceneNode* child = v.next->object.get();
            v.next = v.next->next;
            if (child == nullptr) {
                continue;
            }
            State& s = states[child];
            s.parent = v.node;
            if (!s.settled) {
                descend = child;
            }
        }
        if (descend != nullptr) {
            stack.push_back({ descend, descend->childNodes.first, true });   // v dangles
            continue;
        }
        Fit(*v.node);
        SceneNode* done = v.node;
        const bool settled = v.childrenSettled;
        states[done].settled = settled;
        stack.pop_back();
        if (!stack.empty()) {
            stack.back().childrenSettled = stack.back().childrenSettled && settled;
        }
    }
}

void RefitTracker::Changed(SceneNode* node)
{
    const SceneNode* n = node;
    while (n != nullptr) {
        auto found = states.find(n);
        if (found == states.end() || !found->second.settled) {
            return;   // nothing above an unsettled node is settled
        }
        found->second.settled = false;
        n = found->second.parent;
    }
}

void RefitTracker::SetFrameEntry(SceneNode* node, std::uint16_t row, std::uint16_t col,
                                 double value)
{
    quorvell::SetFrameEntry(node, row, col, value);
    Changed(node);
}

void RefitTracker::SetFrameScale(SceneNode* node, double s)
{
    quorvell::SetFrameScale(node, s);
    Changed(node);
}

void RefitTracker::Normalise(SceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    UpdateBounds(node);
    SetFrameEntry(node, 0, 3, -FrameCorner(node, 3, 0));
    SetFrameEntry(node, 1, 3, -FrameCorner(node, 3, 1));
    UpdateBounds(node);
}

void RefitTracker::InsertFirstNode(SceneNode* parent, SceneNode* child)
{
    assert(parent != nullptr && "RefitTracker::InsertFirst(): no parent to own the child");
    parent->childNodes.InsertFirst(child);
    Changed(parent);
}

void RefitTracker::InsertLastNode(SceneNode* parent, SceneNode* child)
{
    assert(parent != nullptr && "RefitTracker::InsertLast(): no parent to own the child");
    parent->childNodes.InsertLast(child);
    Changed(parent);
}

LayoutSession::LayoutSession() : refits(AcquireTracker(outermost)) {}

RefitTracker& CurrentRefits()
{
    assert(currentTracker != nullptr && "CurrentRefits(): no layout session is open");
    return *currentTracker;
}

LayoutSession::~LayoutSession()
{
    if (outermost) {
        delete currentTracker;
        currentTracker = nullptr;
    }
}

} // namespace quorvell
