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
                 std::vector<double>& crossings, SpanSink& sink)
{
    if (points.size() < 3 || bounds.left >= bounds.right || bounds.top >= bounds.bottom) {
        return;
    }
    int minY = points[0].y;
    int maxY = points[0].y;
    for (const PixelPoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int rowBegin = std::max(minY, bounds.top);
    const int rowEnd = std::min(maxY, bounds.bottom);
    const double left = bounds.left;
    const double right = bounds.right;

    for (int y = rowBegin; y < rowEnd; ++y) {
        const double centreY = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            PixelPoint a = points[i];
            PixelPoint b = points[(i + 1) % points.size()];
            if (a.y == b.y) {
                continue;
            }
            if (a.y > b.y) {
                std::swap(a, b);   // the same edge always computes the same crossing
            }
            if (y < a.y || y >= b.y) {
                continue;
            }
            const double slope = (double(b.x) - a.x) / (double(b.y) - a.y);
            crossings.push_back(a.x + (centreY - a.y) * slope);
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // First pixel whose centre is at or right of the crossing, clamped in double
            // before it becomes an int.
            const double x0 = std::clamp(std::ceil(crossings[k] - 0.5), left, right);
            const double x1 = std::clamp(std::ceil(crossings[k + 1] - 0.5), left, right);
            if (x0 < x1) {
                sink.Span(y, int(x0), int(x1));
            }
        }
    }
}

} // namespace quorvell
