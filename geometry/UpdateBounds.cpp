#include "geometry/SceneNode.h"

#include <array>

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

} // namespace

void SceneNode::UpdateBounds()
{
    Refit r;
    r.minFace = { minXFace, minYFace, minZFace };
    r.maxFace = { maxXFace, maxYFace, maxZFace };

    if (Face* face = faces.FirstObject()) {
        r.Seed(TransformedExtremes(face->box), Same(face), Same(face));
    }
    // The first child overrides the face seed, read before the child is refitted.
    if (SceneNode* child = childNodes.FirstObject()) {
        r.Seed(TransformedExtremes(child->box),
               { child->minXFace, child->minYFace, child->minZFace },
               { child->maxXFace, child->maxYFace, child->maxZFace });
    }
    for (FaceList::Link* link = faces.first; link != nullptr; link = link->next) {
        if (Face* face = link->object.get()) {
            r.Widen(TransformedExtremes(face->box), Same(face), Same(face));
        }
    }
    for (NodeList::Link* link = childNodes.first; link != nullptr; link = link->next) {
        if (SceneNode* child = link->object.get()) {
            child->UpdateBounds();
            r.Widen(TransformedExtremes(child->box),
                    { child->minXFace, child->minYFace, child->minZFace },
                    { child->maxXFace, child->maxYFace, child->maxZFace });
        }
    }

    minXFace = r.minFace[0];
    minYFace = r.minFace[1];
    minZFace = r.minFace[2];
    maxXFace = r.maxFace[0];
    maxYFace = r.maxFace[1];
    maxZFace = r.maxFace[2];
    ResizeBox(box, (r.min[0] + r.max[0]) * 0.5, (r.min[1] + r.max[1]) * 0.5,
              (r.min[2] + r.max[2]) * 0.5, (r.max[0] - r.min[0]) * 0.5,
              (r.max[1] - r.min[1]) * 0.5, (r.max[2] - r.min[2]) * 0.5);
}

} // namespace quorvell
