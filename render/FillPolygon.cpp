#include "render/Renderer.h"

#include "platform/DeviceContext.h"
#include "render/DetailLevel.h"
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

// Whether segment a-b passes through the inside of the range (Liang-Barsky clipping).
bool SegmentCrosses(const ScreenRange& range, const Vec4& a, const Vec4& b)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // Each side keeps the part of the segment on its inner side: p·t <= q.
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x - range.minX, range.maxX - a.x, a.y - range.minY, range.maxY - a.y };
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] <= 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 >= t1)
            return false;
    }
    return true;
}

// Whether point (x, y) lies inside the polygon by the alternate rule.
bool Encloses(const Vec4* corners, int n, double x, double y)
{
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vec4& a = corners[i];
        const Vec4& b = corners[j];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
    }
    return in;
}

// For a polygon none of whose corners is inside the range: whether it still covers part of
// it, crossing it or enclosing it. A polygon whose bounding box misses the range, as every
// polygon far off the pane does, costs only the box.
bool Crosses(const ScreenRange& range, const Vec4* corners, int n)
{
    if (n < 3)
        return false;
    ScreenRange box { corners[0].x, corners[0].x, corners[0].y, corners[0].y };
    for (int i = 1; i < n; ++i) {
        box.minX = std::min(box.minX, corners[i].x);
        box.maxX = std::max(box.maxX, corners[i].x);
        box.minY = std::min(box.minY, corners[i].y);
        box.maxY = std::max(box.maxY, corners[i].y);
    }
    if (box.maxX <= range.minX || box.minX >= range.maxX || box.maxY <= range.minY ||
        box.minY >= range.maxY)
        return false;
    for (int i = 0; i < n; ++i) {
        if (SegmentCrosses(range, corners[i], corners[(i + 1) % n]))
            return true;
    }
    return Encloses(corners, n, (range.minX + range.maxX) / 2.0, (range.minY + range.maxY) / 2.0);
}

// Whether a polygon is seen too small for its outline: the smaller of its first two sides
// for a quadrilateral (a panel seen at any angle), of its bounding box otherwise. A
// polygon of no size at all (a panel whose picture is missing) is no sign to show.
bool SeenAsBlock(const std::array<Vec4, 8>& p, int n)
{
    ScreenRange box { p[0].x, p[0].x, p[0].y, p[0].y };
    for (std::size_t i = 1; i < std::size_t(n); ++i) {
        box.minX = std::min(box.minX, p[i].x);
        box.maxX = std::max(box.maxX, p[i].x);
        box.minY = std::min(box.minY, p[i].y);
        box.maxY = std::max(box.maxY, p[i].y);
    }
    if (box.maxX == box.minX && box.maxY == box.minY)
        return false;
    if (n == 4)
        return IsSolidBlock(SmallerSide(p[0], p[1], p[3]));
    return IsSolidBlock(std::min(box.maxX - box.minX, box.maxY - box.minY));
}

// A panel too small for its outline: its own shape in the fill colour, edge included, or
// where it is under one pixel across, a block of kSmallestBlock pixels from its top-left.
void FillSolidBlock(DeviceContext& dc, const std::array<PixelPoint, 8>& points, int n, Colour fill)
{
    PixelRect box { points[0].x, points[0].y, points[0].x, points[0].y };
    for (std::size_t i = 1; i < std::size_t(n); ++i) {
        box.left = std::min(box.left, points[i].x);
        box.top = std::min(box.top, points[i].y);
        box.right = std::max(box.right, points[i].x);
        box.bottom = std::max(box.bottom, points[i].y);
    }
    SelectedPen pen(dc, Pen { 1, fill });
    SelectedBrush brush(dc, Brush { fill });
    SelectedBackground background(dc, BackgroundMode::Opaque);
    if (n >= 3 && box.right > box.left && box.bottom > box.top) {
        dc.Polygon(points.data(), n);
        return;
    }
    // The outline paints both end columns and rows: right - left = 1 gives 2 pixels.
    box.right = std::max(box.right, box.left + kSmallestBlock - 1);
    box.bottom = std::max(box.bottom, box.top + kSmallestBlock - 1);
    const PixelPoint block[4] = { { box.left, box.top },
                                  { box.right, box.top },
                                  { box.right, box.bottom },
                                  { box.left, box.bottom } };
    dc.Polygon(block, 4);
}

} // namespace

// Projects corners 0..n-1 of pointBox into its projected slots and fills the polygon (or
// lays the picture into it) when any corner is inside the screen box. From the first
// corner found inside, every later corner counts as inside: a polygon counts as wholly
// inside for picking exactly when its corner 0 is inside. A polygon that crosses the
// screen box with none of its corners inside is drawn too (a sign magnified beyond the
// pane), and reports 1, but it neither widens the measured bounds nor counts while picking.
// A polygon seen smaller than kSolidPanelBelow pixels across is drawn as a solid block of
// its fill colour, picture or not; measuring and picking do not change with its size.
std::uint8_t Renderer::FillPolygon(DrawSurface& surface, MatrixFrame matrixBox, Box& pointBox,
                                   int n, int penWidth, Colour fill, Colour edge,
                                   const Picture* picture)
{
    assert(n >= 0 && n <= int(pointBox.corners.size()) &&
           "Renderer::FillPolygon: bad corner count");
    const ScreenRange range = RangeOf(screenBox);
    std::array<PixelPoint, 8> points {};
    Vec4 localMin = boundsMin, localMax = boundsMax;
    Vec4 nearest { 0, 0, 0, 1 };
    int counted = 0;
    bool inside = false;
    const bool measuring = Measuring();
    const bool picking = Picking();
    const bool recording = RecordingPoint();

    for (int i = 0; i < n; ++i) {
        const std::size_t slot = std::size_t(i);
        const Vec4 p = Transform(matrixBox.matrix, pointBox.corners[slot]);
        pointBox.projected[slot] = p;
        if (i == 0 && recording)
            lastPoint = p;
        if (!inside)
            inside = Inside(range, p);
        points[slot] = ToPixelPoint(p.x, p.y);
        if (!inside)
            continue;
        if (measuring)
            Widen(localMin, localMax, p);
        if (picking) {
            ++counted;
            if (i == 0 || p.z > nearest.z)
                nearest = p;
        }
    }
    if (measuring && inside) {
        boundsMin = localMin;
        boundsMax = localMax;
    }

    const bool crossing = !inside && !picking && Crosses(range, pointBox.projected.data(), n);
    const std::uint8_t result =
        picking ? std::uint8_t(counted) : std::uint8_t(inside || crossing ? 1 : 0);
    if (picking && counted == n && (pickedNode == nullptr || nearest.z > pickNearest.z))
        pickNearest = nearest;

    if (result == 0 || measuring || surface.dc == nullptr)
        return result;
    DeviceContext& dc = *surface.dc;
    if (n > 0 && SeenAsBlock(pointBox.projected, n)) {
        FillSolidBlock(dc, points, n, fill);
        return result;
    }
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
