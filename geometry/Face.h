#pragma once

#include "geometry/OwningList.h"
#include "geometry/ScreenBounds.h"
#include "geometry/Vector.h"
#include "render/Renderer.h"

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace quorvell {

struct DrawSurface;
class Renderer;
class SceneNode;

// The drawable leaf of the scene: a flat rectangular panel owned by a node's FaceList.
// Its front rectangle is box corners 0-3; picking tests only that quad, split into the
// triangles (0, 3, 2) and (0, 1, 2).
class Face {
public:
    // Zero-size box and view box at the origin with the identity matrix; flags 0.
    Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    virtual ~Face();

    // Faces made while a scene is built come from that scene's arena (SceneArena).
    static void* operator new(std::size_t size);
    static void operator delete(void* face) noexcept;

    // The size of this face when it is exactly of a class that can move itself with
    // MoveTo, else 0: a face of any other class stays where it was made.
    virtual std::size_t MovableSize() const;
    // Makes a face of this class at `place` out of this one, which is left to be
    // destroyed. Only for a face whose MovableSize is not 0.
    virtual Face* MoveTo(void* place);

    // Base: the wire box (back rectangle, depth edges, front rectangle) in black.
    // Refreshes viewBox with the composed matrix parentMatrix x box.matrix.
    virtual void Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                      std::uint8_t quick);
    // A marked face sets depth = 0. A marked face, or any face when force is set, refreshes
    // viewBox and writes screenBounds (front corners in device units). surface, renderer
    // and quick are not read.
    virtual void Project(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                         int& depth, std::uint8_t quick, std::uint8_t force);

    // Tests the pick point p (in the space of viewBox.matrix) against the front rectangle,
    // through the inverse of that matrix; keeps the strictly nearest hit in best,
    // bestDistance and hit (in the face's own frame). Always clears marked and resets
    // screenBounds; skips the triangle tests for a face that was not drawn unless force is
    // set.
    void HitTest(const Vec4& p, Face*& best, double& bestDistance, Vec4& hit, std::uint8_t force);
    // The same for the face as a pane's last Draw left it there: under view, its drawn flag
    // wasDrawn (DrawList::Pick).
    void HitTestUnder(const Matrix4& view, std::uint8_t wasDrawn, const Vec4& p, Face*& best,
                      double& bestDistance, Vec4& hit, std::uint8_t force);

    // Makes viewBox the face's as drawn or projected now: matrix = parentMatrix x
    // box.matrix. Every drawing and projecting of a face starts with it; a drawing whose
    // renderer says the views are kept finds the product there already.
    void RefreshViewBox(const Matrix4& parentMatrix);
    void RefreshViewBox(const Matrix4& parentMatrix, const Renderer& renderer)
    {
        if (!renderer.ViewsKept())
            RefreshViewBox(parentMatrix);
    }

    // The panel's view matrix as last drawn or projected, parent x local. The corners are
    // box's own.
    struct ViewBox {
        Matrix4 matrix;
    };

    Box box; // the panel in its own frame, with its local matrix
    ViewBox viewBox;
    // The frame the renderer draws the panel in: the view matrix and the panel's corners.
    MatrixFrame ViewFrame() const { return MatrixFrame(viewBox.matrix, box.corners[0]); }
    std::uint8_t marked = 0;   // set by the views on the picked face
    std::uint8_t drawn = 0;    // result of the last Draw
    std::uint8_t anchor = 0;   // set by the views on the zoom anchor face
    ScreenBounds screenBounds; // device-space front corners after Project

protected:
    Face(Face&&) = default;
};

// sizeof(T) when face is exactly a T and not of a class derived from it, else 0: what
// MovableSize answers in class T.
template <class T>
std::size_t MovableSizeOf(const T& face)
{
    return typeid(face) == typeid(T) ? sizeof(T) : 0;
}

// A plain panel whose geometry is given at construction; the base of the sign panels.
class BoxFace : public Face {
public:
    BoxFace();
    // Centre and half-extents in the face's own frame; matrix is its local transform.
    BoxFace(double cx, double cy, double cz, double hx, double hy, double hz,
            const Matrix4& matrix);
    ~BoxFace() override;

    std::size_t MovableSize() const override;
    Face* MoveTo(void* place) override;

protected:
    BoxFace(BoxFace&&) = default;
};

// The owning list of a node's faces.
class FaceList : public OwningList<Face> { };

} // namespace quorvell
