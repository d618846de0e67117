// Even-odd scanline fill: pixel (x, y) is inside when its centre (x + 0.5, y + 0.5) lies
// inside the polygon by the alternate rule. An edge counts on the rows whose centres lie
// in [top, bottom) of it, and a span takes the pixels whose centres lie in
// [left crossing, right crossing): left and top edges are filled, right and bottom not.

#include "platform/RasterAlgorithms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorvell {

void ScanPolygon(std::span<const PixelPoint> points, const PixelRect& bounds,
                 PolygonScratch& scratch, SpanSink& sink)
{
    if (points.size() < 3 || bounds.left >= bounds.right || bounds.top >= bounds.bottom) {
        return;
    }
    // Every edge that is not horizontal, taken from its upper end, so that an edge shared
    // by two polygons computes the same crossings for both.
    scratch.edges.clear();
    int rowBegin = bounds.bottom;
    int rowEnd = bounds.top;
    for (std::size_t i = 0; i < points.size(); ++i) {
        PixelPoint a = points[i];
        PixelPoint b = points[(i + 1) % points.size()];
        if (a.y == b.y) {
            continue;
        }
        if (a.y > b.y) {
            std::swap(a, b);
        }
        const double slope = (double(b.x) - a.x) / (double(b.y) - a.y);
        scratch.edges.push_back(PolygonScratch::Edge { a.y, b.y, double(a.x), slope });
        rowBegin = std::min(rowBegin, a.y);
        rowEnd = std::max(rowEnd, b.y);
    }
    rowBegin = std::max(rowBegin, bounds.top);
    rowEnd = std::min(rowEnd, bounds.bottom);
    const double left = bounds.left;
    const double right = bounds.right;

    for (int y = rowBegin; y < rowEnd; ++y) {
        const double centreY = y + 0.5;
        scratch.crossings.clear();
        for (const PolygonScratch::Edge& edge : scratch.edges) {
            if (y >= edge.top && y < edge.bottom) {
                scratch.crossings.push_back(edge.x + (centreY - edge.top) * edge.slope);
            }
        }
        std::sort(scratch.crossings.begin(), scratch.crossings.end());
        for (std::size_t k = 0; k + 1 < scratch.crossings.size(); k += 2) {
            // First pixel whose centre is at or right of the crossing, clamped in double
            // before it becomes an int.
            const double x0 = std::clamp(std::ceil(scratch.crossings[k] - 0.5), left, right);
            const double x1 = std::clamp(std::ceil(scratch.crossings[k + 1] - 0.5), left, right);
            if (x0 < x1) {
                sink.Span(y, int(x0), int(x1));
            }
        }
    }
}

} // namespace quorvell
