/*
 * Strokes straight edges in device pixels. A point is projected, stored in lastPoint if the pass
 * records points, and painted only when the pass is not measuring and the surface has a device
 * context. Prisms, boxes and quad outlines are loops over the line calls and so follow the same
 * rules. Links can also be recorded for replay, and within a run a link equal to the one just
 * before it is not painted again.
 */
#include "render/Renderer.h"

#include "platform/DeviceContext.h"
#include "render/DetailLevel.h"
#include "render/DrawingState.h"
#include "render/PixelCoordinates.h"

namespace quorvell {
namespace {

constexpr Colour kColourMask = 0x00FFFFFF;

// (1 - t)·a + t·b on x, y and z.
Vec4 PointOnLine(const Vec4& a, const Vec4& b, double t)
{
    // t may lie outside 0..1: with a.x = 10 and b.x = 20, t = 1.5 gives 25 and t = -0.5 gives 5. w
    // is not blended but taken from b.
    return Vec4 { (1 - t) * a.x + t * b.x, (1 - t) * a.y + t * b.y, (1 - t) * a.z + t * b.z, b.w };
}

// A solid line between two device positions, its end pixel unpainted.
void JoinPixels(DeviceContext& dc, int penWidth, Colour colour, const Vec4& from, const Vec4& to)
{
    SelectedPen pen(dc, Pen { penWidth, colour });
    dc.MoveTo(ToPixel(from.x), ToPixel(from.y));
    dc.LineTo(ToPixel(to.x), ToPixel(to.y));
}

} // namespace

void Renderer::DrawDot(DrawSurface& surface, MatrixFrame matrixBox, const Vec4& point, int penWidth,
                       Colour colour)
{
    const Vec4 p = Transform(matrixBox.matrix, point);
    if (RecordingPoint())
        lastPoint = p;
    if (Measuring() || surface.dc == nullptr)
        return;
    // The step of one is added after projection, so the dot keeps its size at any scale: 5.7
    // becomes pixel 5 and the end, 6.7, pixel 6.
    JoinPixels(*surface.dc, penWidth, colour, p, Vec4 { p.x + 1, p.y + 1, p.z, p.w });
}

void Renderer::DrawLine(DrawSurface& surface, const Matrix4& matrix, const Vec4& a, const Vec4& b,
                        Colour colour, std::int16_t length)
{
    Vec4 end = b;
    if (length != 1) {
        const double d = Length(Difference(b, a));
        // Coinciding points give no direction and would divide by zero, so end stays at b.
        // Otherwise points 10 apart with length 5 give t = 0.5, the midpoint.
        if (d != 0.0)
            end = PointOnLine(a, b, length / d);
    }
    const Vec4 pa = Transform(matrix, a);
    const Vec4 pb = Transform(matrix, end);
    if (RecordingPoint())
        lastPoint = pa;
    if (Measuring() || surface.dc == nullptr)
        return;
    JoinPixels(*surface.dc, 0, colour, pa, pb);
}

void Renderer::DrawLine(DrawSurface& surface, MatrixFrame matrixBox, const Vec4& a, const Vec4& b,
                        Colour colour, std::int16_t length)
{
    DrawLine(surface, matrixBox.matrix, a, b, colour, length);
}

void Renderer::DrawScreenLine(DrawSurface& surface, const Vec4& p, const Vec4& q, Colour colour)
{
    if (RecordingPoint())
        lastPoint = p;
    if (Measuring() || surface.dc == nullptr)
        return;
    JoinPixels(*surface.dc, 0, colour, p, q);
}

void Renderer::DrawLink(DrawSurface& surface, const Vec4& p, const Vec4& q, double endA,
                        double endB)
{
    // Recorded before any early return, so the list also holds links that are skipped as repeats
    // or met without a device context.
    if (linkRecord != nullptr)
        linkRecord->push_back(LinkLine { p, q, endA, endB });
    const Colour colour = LinkColour(endA, endB, Rgb(0, 0, 0));
    // A link that paints nothing must not become lastLink, or the next real one could be skipped.
    // A recording pass stays out because the early return would leave lastPoint unset.
    if (linkRun == LinkRunning::On && !RecordingPoint() && !Measuring() && surface.dc != nullptr) {
        // The same pen over the same pixels again: they already hold its colour.
        const LastLink now { surface.dc, ToPixelPoint(p.x, p.y), ToPixelPoint(q.x, q.y),
                             colour & kColourMask };
        const LastLink& last = lastLink;
        // Ends are compared as truncated pixels, so x = 10.2 and x = 10.9 match. The same link
        // reversed does not match, since it leaves a different end pixel unpainted.
        if (last.dc == now.dc && last.from.x == now.from.x && last.from.y == now.from.y &&
            last.to.x == now.to.x && last.to.y == now.to.y && last.colour == now.colour)
            return;
        lastLink = now;
    }
    DrawScreenLine(surface, p, q, colour);
}

void Renderer::DrawQuadOutline(DrawSurface& surface, const std::array<Vec4, 4>& points,
                               Colour colour)
{
    // The modulo closes the outline, point 3 joining point 0. Each line starts on the end pixel
    // its predecessor left unpainted.
    for (std::size_t i = 0; i < 4; ++i)
        DrawScreenLine(surface, points[i], points[(i + 1) % 4], colour);
}

void Renderer::DrawPrism(DrawSurface& surface, const Box& pointBox, const Matrix4& matrix,
                         Colour front, Colour side, Colour back, std::int16_t length)
{
    front &= kColourMask;
    side &= kColourMask;
    back &= kColourMask;
    const auto& c = pointBox.corners;
    for (std::size_t i = 0; i < 4; ++i)
        DrawLine(surface, matrix, c[i], c[(i + 1) % 4], front, 1);
    for (std::size_t i : { 0, 2, 1, 3 })
        DrawLine(surface, matrix, c[i], c[i + 4], side, length);

    // The back rectangle sits where the side edges end.
    std::array<Vec4, 8> shifted = c;
    // The edge from corner 0 to 4 sets the fraction for all four side edges, so they must be
    // equally long for the back corners to meet their ends. With f = 20 and length = 5, g is 0.25.
    const double f = Length(Difference(c[4], c[0]));
    if (length != 1 && f != 0.0) {
        const double g = length / f;
        for (std::size_t k = 4; k < 8; ++k)
            shifted[k] = PointOnLine(c[k - 4], c[k], g);
    }
    for (std::size_t i = 4; i < 8; ++i)
        DrawLine(surface, matrix, shifted[i], shifted[i == 7 ? 4 : i + 1], back, 1);
}

void Renderer::DrawBoxEdges(DrawSurface& surface, MatrixFrame matrixBox, const Box& pointBox,
                            Colour colour, BoxSides sides)
{
    const auto& c = pointBox.corners;
    for (std::size_t i = 4; i < 8; ++i)
        DrawLine(surface, matrixBox, c[i], c[i == 7 ? 4 : i + 1], colour, 1);
    if (sides == BoxSides::Included) {
        for (std::size_t i : { 0, 1, 3, 2 })
            DrawLine(surface, matrixBox, c[i], c[i + 4], colour, 1);
    }
    // While a point is recorded each line overwrites lastPoint, so it ends up holding the
    // projection of corner 3.
    for (std::size_t i = 0; i < 4; ++i)
        DrawLine(surface, matrixBox, c[i], c[(i + 1) % 4], colour, 1);
}

} // namespace quorvell
