#include "render/Renderer.h"

#include "platform/DeviceContext.h"
#include "render/DrawingState.h"
#include "render/Picture.h"
#include "render/PixelCoordinates.h"

#include <algorithm>
#include <cassert>

namespace quorvell {
namespace {

// The x and y range of a screen volume, in pane pixels.
struct ScreenRange {
    double minX, maxX, minY, maxY;
};

ScreenRange RangeOf(const Box& box)
{
    ScreenRange range { box.corners[0].x, box.corners[0].x, box.corners[0].y, box.corners[0].y };
    for (const Vec4& c : box.corners) {
        range.minX = std::min(range.minX, c.x);
        range.maxX = std::max(range.maxX, c.x);
        range.minY = std::min(range.minY, c.y);
        range.maxY = std::max(range.maxY, c.y);
    }
    return range;
}

// Strictly inside in x and y; depth is not tested.
bool Inside(const ScreenRange& range, const Vec4& p)
{
    return range.minX < p.x && p.x < range.maxX && range.minY < p.y && p.y < range.maxY;
}

bool IsEmpty(const Vec4& min, const Vec4& max)
{
    return min.x == 0 && min.y == 0 && max.x == 0 && max.y == 0;
}

void Widen(Vec4& min, Vec4& max, const Vec4& p)
{
    if (IsEmpty(min, max)) {
        min = p;
        max = p;
        return;
    }
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
}

} // namespace

// Projects corners 0..n-1 of pointBox into its projected slots and fills the polygon (or
// lays the picture into it) when any corner is inside the screen box. From the first
// corner found inside, every later corner counts as inside: a polygon counts as wholly
// inside for picking exactly when its corner 0 is inside.
std::uint8_t Renderer::FillPolygon(DrawSurface& surface, const Box& matrixBox, Box& pointBox, int n,
                                   int penWidth, Colour fill, Colour edge, const Picture* picture)
{
    assert(n >= 0 && n <= int(pointBox.corners.size()) && "Renderer::FillPolygon: bad corner count");
    const ScreenRange range = RangeOf(screenBox);
    std::array<PixelPoint, 8> points {};
    Vec4 localMin = boundsMin, localMax = boundsMax;
    Vec4 nearest { 0, 0, 0, 1 };
    int counted = 0;
    bool inside = false;

    for (int i = 0; i < n; ++i) {
        const std::size_t slot = std::size_t(i);
        const Vec4 p = Transform(matrixBox.matrix, pointBox.corners[slot]);
        pointBox.projected[slot] = p;
        if (i == 0 && recordPoint)
            lastPoint = p;
        if (!inside)
            inside = Inside(range, p);
        points[slot] = ToPixelPoint(p.x, p.y);
        if (!inside)
            continue;
        if (measureOnly)
            Widen(localMin, localMax, p);
        if (pickMode) {
            ++counted;
            if (i == 0 || p.z > nearest.z)
                nearest = p;
        }
    }
    if (measureOnly && inside) {
        boundsMin = localMin;
        boundsMax = localMax;
    }

    const std::uint8_t result = pickMode ? std::uint8_t(counted) : std::uint8_t(inside ? 1 : 0);
    if (pickMode && counted == n && (pickedNode == nullptr || nearest.z > pickNearest.z))
        pickNearest = nearest;

    if (result == 0 || measureOnly || surface.dc == nullptr)
        return result;
    DeviceContext& dc = *surface.dc;
    if (picture != nullptr) {
        assert(n >= 4 && "Renderer::FillPolygon: a picture needs corners 0, 2 and 3");
        DrawPicture(dc, points[3], points[2], points[0], *picture, 2, fill);
        return result;
    }
    SelectedPen pen(dc, Pen { penWidth, edge });
    SelectedBrush brush(dc, Brush { fill });
    SelectedBackground background(dc, BackgroundMode::Opaque);
    dc.Polygon(points.data(), n);
    return result;
}

} // namespace quorvell
