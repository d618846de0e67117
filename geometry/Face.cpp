/*
 * Carries a flat panel through its life in a scene: allocated from the arena, moved within memory,
 * drawn, projected and picked. Drawing and projecting leave the parent-times-local matrix in
 * viewBox, and HitTest later inverts that matrix, so a pick depends on one of them having run
 * before it. The marked flag steers the search in Project and is cleared again by the next hit
 * test.
 */
#include "geometry/Face.h"

#include "geometry/SceneNode.h"
#include "geometry/SceneArena.h"
#include "render/Renderer.h"

#include <new>
#include <utility>

namespace quorvell {

namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);

void KeepNearer(Face* face, double t, const Vec4& point, Face*& best, double& bestDistance,
                Vec4& hit)
{
    // While best is null, bestDistance is not read, so it needs no starting value. The strict
    // comparison lets the earlier face win a tie: after a hit at 5.0, another at 5.0 changes
    // nothing.
    if (t != kNoHit && (best == nullptr || t < bestDistance)) {
        best = face;
        bestDistance = t;
        hit = point;
    }
}

} // namespace

Face::Face()
{
    InitBox(box, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix());
}

Face::~Face() = default;

void* Face::operator new(std::size_t size)
{
    static_assert(alignof(Face) <= SceneArena::kAlignment &&
                  alignof(BoxFace) <= SceneArena::kAlignment);
    return SceneArena::Allocate(size, true);
}

void Face::operator delete(void* face) noexcept
{
    SceneArena::Release(face);
}

std::size_t Face::MovableSize() const
{
    // A derived class that overrides neither this nor MoveTo gets 0 here, which keeps it from
    // being sliced to a plain Face.
    return MovableSizeOf(*this);
}

Face* Face::MoveTo(void* place)
{
    // The global placement form must be named, because the class's own operator new hides it.
    return ::new (place) Face(std::move(*this));
}

void Face::RefreshViewBox(const Matrix4& parentMatrix)
{
    viewBox.matrix = Multiply(parentMatrix, box.matrix);
}

void Face::Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                std::uint8_t /*quick*/)
{
    RefreshViewBox(parentMatrix, renderer);
    renderer.DrawBoxEdges(surface, ViewFrame(), box, kBlack, BoxSides::Included);
    drawn = 1; // a plain face always counts as drawn, on the pane or not
}

void Face::Project(DrawSurface& /*surface*/, Renderer& /*renderer*/, const Matrix4& parentMatrix,
                   int& depth, std::uint8_t /*quick*/, std::uint8_t force)
{
    if (marked) {
        // NodeList::Project starts its counter at -1 and takes 0 or more as found; each list
        // upward then adds one, giving 1, 2 and so on.
        depth = 0;
    } else if (!force) {
        return;
    }
    RefreshViewBox(parentMatrix);
    // The view matrix maps straight to device units; w is never divided out.
    for (std::size_t k = 0; k < screenBounds.q.size(); ++k) {
        screenBounds.q[k] = Transform(viewBox.matrix, box.corners[k]);
    }
}

void Face::HitTest(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit, std::uint8_t force)
{
    HitTestUnder(viewBox.matrix, drawn, p, best, bestDistance, hit, force);
}

void Face::HitTestUnder(const Matrix4& view, std::uint8_t wasDrawn, const Vec4& p, Face*& best,
                        double& bestDistance, Vec4& hit, std::uint8_t force)
{
    // Done before the early return, so that undrawn faces lose their mark and old bounds too.
    ResetScreenBounds(screenBounds);
    marked = 0;
    if (!force && !wasDrawn) {
        return;
    }
    const Matrix4 inverse = Inverse(view);
    Vec4 point;
    double t = RayTriangle(inverse, p, box.corners[0], box.corners[3], box.corners[2], point);
    KeepNearer(this, t, point, best, bestDistance, hit);
    t = RayTriangle(inverse, p, box.corners[0], box.corners[1], box.corners[2], point);
    KeepNearer(this, t, point, best, bestDistance, hit);
}

BoxFace::BoxFace() = default;

BoxFace::BoxFace(double cx, double cy, double cz, double hx, double hy, double hz,
                 const Matrix4& matrix)
{
    ResizeBox(box, cx, cy, cz, hx, hy, hz);
    box.matrix = matrix;
    // Copies the corners as ResizeBox left them, so it must stay after that call.
    box.projected = box.corners;
}

BoxFace::~BoxFace() = default;

std::size_t BoxFace::MovableSize() const
{
    return MovableSizeOf(*this);
}

Face* BoxFace::MoveTo(void* place)
{
    return ::new (place) BoxFace(std::move(*this));
}

} // namespace quorvell
