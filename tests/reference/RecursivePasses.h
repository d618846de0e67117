/*
 * Walks a scene graph depth first by direct recursion, with one function for each kind of pass:
 * drawing faces, drawing links, projecting, picking, refitting boxes and listing the order of
 * destruction. Drawing and projecting compose a matrix on the way down, while refitting builds
 * each box from the boxes below it. Project and ProjectList call each other, hand a depth back up
 * through reference arguments and share one found node for the whole walk. List direction is part
 * of the result: picking and refitting go from first to last, the other walks from last to first.
 */
#pragma once

// The scene passes as they were written before they became iterative: one call per node
// level. Kept only to show that the iterative passes visit, compose and decide exactly as
// these did; usable on shallow graphs only.

#include "family/FamilyStore.h"
#include "geometry/Face.h"
#include "geometry/SceneNode.h"
#include "render/Renderer.h"

#include <array>
#include <functional>

namespace quorvell::recursive_reference {

inline void LinkPoints(DrawSurface& surface, Renderer& renderer, const Vec4& a, const Vec4& b,
                       const SceneNode* from, const SceneNode* to)
{
    // A point whose w is zero has no finite position to divide down to, so a link with such an end
    // is left out altogether.
    if (a.w != 0.0 && b.w != 0.0) {
        renderer.DrawLink(surface, a, b, SeenSmallerSide(from), SeenSmallerSide(to));
    }
}

inline void UnionLinks(const FamilyNode& node, DrawSurface& surface, Renderer& renderer)
{
    const Union* u = node.union_;
    if (u == nullptr) {
        return;
    }
    for (const Person* partner : { u->partner1, u->partner2 }) {
        if (partner == nullptr || partner->sign == nullptr) {
            continue;
        }
        const SceneNode* other = partner->sign;
        // The two branches mirror each other: whichever index pair the node's end takes, the
        // partner's end takes the other one, so the four anchors have to be changed together.
        if (RightEdgeNotLess(&node, other)) {
            LinkPoints(surface, renderer, AnchorPoint(&node, 1, 2), AnchorPoint(other, 0, 3), &node,
                       other);
        } else {
            LinkPoints(surface, renderer, AnchorPoint(&node, 0, 3), AnchorPoint(other, 1, 2), &node,
                       other);
        }
    }
    if (!u->children.empty()) {
        const Vec4 top = AnchorPoint(&node, 0, 1);
        for (const Person* child : u->children) {
            if (child != nullptr && child->sign != nullptr) {
                LinkPoints(surface, renderer, top, AnchorPoint(child->sign, 3, 2), &node,
                           child->sign);
            }
        }
    }
}

// A node's own faces, from last to first.
template <class Visit>
inline void FacesBackward(SceneNode& node, Visit&& visit)
{
    // The flag marks the face in the last link, which is the first one visited. If that link is
    // empty, no face gets the flag.
    for (FaceList::Link* link = node.faces.last; link != nullptr; link = link->prev) {
        if (link->object) {
            visit(*link->object, link == node.faces.last);
        }
    }
}

// The product w serves both the node's faces and its children, so a node's matrix acts on its
// whole subtree. The node's own faces are drawn before those of its children.
inline void Draw(SceneNode& node, DrawSurface& surface, Renderer& renderer,
                 const Matrix4& parentMatrix, std::uint8_t quick)
{
    const Matrix4 w = Multiply(parentMatrix, node.box.matrix);
    FacesBackward(node, [&](Face& face, bool) { face.Draw(surface, renderer, w, quick); });
    for (NodeList::Link* link = node.childNodes.last; link != nullptr; link = link->prev) {
        if (link->object) {
            Draw(*link->object, surface, renderer, w, quick);
        }
    }
}

// Unlike Draw, this hands parentMatrix down as it came, because UnionLinks takes no matrix. A node
// that is not a FamilyNode adds no links, but the walk still goes on into its children.
inline void DrawLinks(SceneNode& node, DrawSurface& surface, Renderer& renderer,
                      const Matrix4& parentMatrix, std::uint8_t quick)
{
    if (const auto* family = dynamic_cast<const FamilyNode*>(&node)) {
        UnionLinks(*family, surface, renderer);
    }
    // No face draws lines of its own.
    for (NodeList::Link* link = node.childNodes.last; link != nullptr; link = link->prev) {
        if (link->object) {
            DrawLinks(*link->object, surface, renderer, parentMatrix, quick);
        }
    }
}

// Declared ahead of ProjectList because the two call each other.
void Project(SceneNode& node, DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
             int& depth, SceneNode*& found, int wantedDepth, std::uint8_t quick,
             std::uint8_t force);

// Without force, depth counts levels upwards from a face that reported g >= 0: the face's node has
// 0, its parent 1, its grandparent 2. With wantedDepth 2 the match is made in the grandparent's
// list, and found becomes the parent. That list is then run a second time with force set, which is
// what fills in the screen bounds.
inline void ProjectList(NodeList& list, DrawSurface& surface, Renderer& renderer, const Matrix4& w,
                        int& depth, SceneNode*& found, SceneNode* target, int wantedDepth,
                        std::uint8_t quick, std::uint8_t force)
{
    if (!force) {
        int d = -1;
        SceneNode* candidate = nullptr;
        for (NodeList::Link* link = list.last; link != nullptr; link = link->prev) {
            SceneNode* child = link->object.get();
            if (child == nullptr) {
                continue;
            }
            Project(*child, surface, renderer, w, d, found, wantedDepth, quick, 0);
            // The first child to bring back a depth, counting from the last link, fixes both
            // candidate and depth. Later children are still projected, but they can change
            // neither, even though d is not reset between them.
            if (candidate == nullptr && d >= 0) {
                candidate = child;
                depth = d + 1;
            }
        }
        // found is shared by the whole walk, so once another list has filled it, this one returns
        // with its depth set but without a forced run.
        if (candidate == nullptr || depth != wantedDepth || found != nullptr) {
            return;
        }
        found = candidate;
    }
    for (NodeList::Link* link = list.last; link != nullptr; link = link->prev) {
        SceneNode* child = link->object.get();
        if (child == nullptr) {
            continue;
        }
        // In the forced run d starts afresh for each child, so a child that reports nothing adds
        // no bounds and does not pass on its neighbour's depth.
        int d = -1;
        Project(*child, surface, renderer, w, d, found, wantedDepth, quick, 1);
        if (d >= 0) {
            if (target != nullptr) {
                // The bounds of the child in the last link replace what the node's own faces left
                // there; those of the other children are merged in.
                if (link == list.last) {
                    target->screenBounds.Write() = child->screenBounds.Get();
                }
                MergeScreenBounds(target->screenBounds.Write(), child->screenBounds.Get());
            }
            depth = d;
        }
    }
}

inline void Project(SceneNode& node, DrawSurface& surface, Renderer& renderer,
                    const Matrix4& parentMatrix, int& depth, SceneNode*& found, int wantedDepth,
                    std::uint8_t quick, std::uint8_t force)
{
    const Matrix4 w = Multiply(parentMatrix, node.box.matrix);
    FacesBackward(node, [&](Face& face, bool last) {
        int g = -1;
        face.Project(surface, renderer, w, g, quick, force);
        // Unforced, a g of zero or more only means that the face was reached: the node gets depth
        // 0 and its bounds stay untouched. Forced, depth takes g itself, and the child list may
        // overwrite it afterwards.
        if (!force) {
            depth = g >= 0 ? 0 : depth;
            return;
        }
        // Starting from the first face visited drops the bounds of an earlier pass, which merging
        // alone would carry along.
        if (last) {
            node.screenBounds.Write() = face.screenBounds;
        }
        MergeScreenBounds(node.screenBounds.Write(), face.screenBounds);
        depth = g >= 0 ? g : depth;
    });
    ProjectList(node.childNodes, surface, renderer, w, depth, found, &node, wantedDepth, quick,
                force);
}

// best, bestDistance and hit run through the whole walk by reference, so each face is tested
// against the outcome so far and the caller must set them beforehand. Each node visited has its
// screenBounds reset, whether or not anything is hit.
inline void Pick(SceneNode& node, const Vec4& p, Face*& best, double& bestDistance, Vec4& hit,
                 std::uint8_t force)
{
    node.screenBounds.Reset();
    for (FaceList::Link* link = node.faces.first; link != nullptr; link = link->next) {
        if (link->object) {
            link->object->HitTest(p, best, bestDistance, hit, force);
        }
    }
    for (NodeList::Link* link = node.childNodes.first; link != nullptr; link = link->next) {
        if (link->object) {
            Pick(*link->object, p, best, bestDistance, hit, force);
        }
    }
}

struct Extremes {
    Vec4 lo;
    Vec4 hi;
};

// The box's extent in its parent's frame, worked out its own way: every corner carried
// into the parent's frame, then the smallest and largest of each coordinate. For the
// translations and positive axis scalings of the layouts this is the extent the refit
// finds by carrying only its two extreme corners.
template <class AnyBox>
inline Extremes TransformedExtremes(const AnyBox& box)
{
    Extremes e {};
    bool first = true;
    for (const Vec4& corner : box.corners) {
        const Vec4 c = Transform(box.matrix, corner);
        const double xyz[3] = { c.x, c.y, c.z };
        double* lo[3] = { &e.lo.x, &e.lo.y, &e.lo.z };
        double* hi[3] = { &e.hi.x, &e.hi.y, &e.hi.z };
        for (int a = 0; a < 3; ++a) {
            // The first corner is taken as it is, because e starts at zero: x values from 2 to 5
            // must give 2..5, not 0..5.
            if (first || xyz[a] < *lo[a])
                *lo[a] = xyz[a];
            if (first || xyz[a] > *hi[a])
                *hi[a] = xyz[a];
        }
        first = false;
    }
    e.lo.w = 1.0;
    e.hi.w = 1.0;
    return e;
}

inline void UpdateBounds(SceneNode& node)
{
    // For a node without faces and children these zeros remain: ResizeBox gets centre 0 and half
    // sizes 0, and the six face pointers keep the values they had on entry.
    std::array<double, 3> min { 0.0, 0.0, 0.0 };
    std::array<double, 3> max { 0.0, 0.0, 0.0 };
    std::array<Face*, 3> minFace { node.minXFace, node.minYFace, node.minZFace };
    std::array<Face*, 3> maxFace { node.maxXFace, node.maxYFace, node.maxZFace };
    auto seed = [&](const Extremes& e, std::array<Face*, 3> lows, std::array<Face*, 3> highs) {
        min = { e.lo.x, e.lo.y, e.lo.z };
        max = { e.hi.x, e.hi.y, e.hi.z };
        minFace = lows;
        maxFace = highs;
    };
    // The comparisons are strict, so on a tie the face already recorded stays. Each axis is
    // decided on its own, and the six extremes may come from six different faces.
    auto widen = [&](const Extremes& e, std::array<Face*, 3> lows, std::array<Face*, 3> highs) {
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
    };
    // A child passes up the faces it recorded, so a node's extreme face can belong to a distant
    // descendant.
    auto lowsOf = [](const SceneNode& n) {
        return std::array<Face*, 3> { n.minXFace, n.minYFace, n.minZFace };
    };
    auto highsOf = [](const SceneNode& n) {
        return std::array<Face*, 3> { n.maxXFace, n.maxYFace, n.maxZFace };
    };
    if (Face* face = node.faces.FirstObject()) {
        seed(TransformedExtremes(face->box), { face, face, face }, { face, face, face });
    }
    // This seed replaces the one from the first face, and the loop over the faces below brings
    // their extents back in. It reads the child's box before the recursion refits it, so moving it
    // behind that loop can change the result.
    if (SceneNode* child = node.childNodes.FirstObject()) {
        seed(TransformedExtremes(child->box), lowsOf(*child), highsOf(*child));
    }
    for (FaceList::Link* link = node.faces.first; link != nullptr; link = link->next) {
        if (Face* face = link->object.get()) {
            widen(TransformedExtremes(face->box), { face, face, face }, { face, face, face });
        }
    }
    for (NodeList::Link* link = node.childNodes.first; link != nullptr; link = link->next) {
        if (SceneNode* child = link->object.get()) {
            // The child has to be refitted first, since its box and its extreme faces are read
            // right after.
            UpdateBounds(*child);
            widen(TransformedExtremes(child->box), lowsOf(*child), highsOf(*child));
        }
    }
    node.minXFace = minFace[0];
    node.minYFace = minFace[1];
    node.minZFace = minFace[2];
    node.maxXFace = maxFace[0];
    node.maxYFace = maxFace[1];
    node.maxZFace = maxFace[2];
    // Passes centres, then half sizes: a minimum of 2 and a maximum of 6 give centre 4 and half
    // size 2.
    ResizeBox(node.box, (min[0] + max[0]) * 0.5, (min[1] + max[1]) * 0.5, (min[2] + max[2]) * 0.5,
              (max[0] - min[0]) * 0.5, (max[1] - min[1]) * 0.5, (max[2] - min[2]) * 0.5);
}

// The order in which destroying node destroys what it owns: the node itself (its derived
// destructor runs first), then its faces from last to first, then each child from last to
// first with everything it owns. visit is called with either a node or a face.
inline void DestructionOrder(const SceneNode& node,
                             const std::function<void(const SceneNode*, const Face*)>& visit)
{
    visit(&node, nullptr);
    for (const FaceList::Link* link = node.faces.last; link != nullptr; link = link->prev) {
        if (link->object) {
            visit(nullptr, link->object.get());
        }
    }
    // With faces F1, F2 and children A, B, the calls are: the node, F2, F1, B with its whole
    // subtree, then A with its own.
    for (const NodeList::Link* link = node.childNodes.last; link != nullptr; link = link->prev) {
        if (link->object) {
            DestructionOrder(*link->object, visit);
        }
    }
}

} // namespace quorvell::recursive_reference
