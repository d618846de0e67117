#pragma once

// The arithmetic of one node's refit, shared by SceneNode::UpdateBounds and the layout's
// RefitTracker so that both give the same doubles and the same extreme faces.

#include "geometry/SceneNode.h"

#include <array>

namespace quorvell::refit {

// The extreme corners of a box's eight corners, componentwise, in the box's own frame.
struct Extremes {
    Vec4 lo;
    Vec4 hi;
};

template <class AnyBox>
inline Extremes CornerExtremes(const AnyBox& box)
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
template <class AnyBox>
inline Extremes TransformedExtremes(const AnyBox& box)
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

inline std::array<Face*, 3> Same(Face* face)
{
    return { face, face, face };
}

inline std::array<Face*, 3> Lows(const SceneNode& node)
{
    return { node.minXFace, node.minYFace, node.minZFace };
}

inline std::array<Face*, 3> Highs(const SceneNode& node)
{
    return { node.maxXFace, node.maxYFace, node.maxZFace };
}

// Everything of a node's refit that comes before its children are refitted: the seeds
// (the first child's box as it is before its own refit) and the faces.
inline Refit BeginRefit(const SceneNode& node)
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

inline void FinishRefit(SceneNode& node, const Refit& r)
{
    node.minXFace = r.minFace[0];
    node.minYFace = r.minFace[1];
    node.minZFace = r.minFace[2];
    node.maxXFace = r.maxFace[0];
    node.maxYFace = r.maxFace[1];
    node.maxZFace = r.maxFace[2];
    ResizeBox(node.box, (r.min[0] + r.max[0]) * 0.5, (r.min[1] + r.max[1]) * 0.5,
              (r.min[2] + r.max[2]) * 0.5, (r.max[0] - r.min[0]) * 0.5, (r.max[1] - r.min[1]) * 0.5,
              (r.max[2] - r.min[2]) * 0.5);
}

} // namespace quorvell::refit
