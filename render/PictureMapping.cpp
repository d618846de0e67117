/*
 * Places a picture on a parallelogram in two steps. MapParallelogram works out the bounding box
 * and how far one source pixel moves along each side; MapPictureRows then takes those steps and
 * inverts them for each target pixel. Going from target to source leaves no gaps when the picture
 * is enlarged.
 */
#include "render/PictureMapping.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quorvell {

bool MapParallelogram(std::uint32_t width, std::uint32_t height, std::array<PixelPoint, 4>& points,
                      PixelPoint& minimum, PixelPoint& size, std::array<double, 4>& steps)
{
    if (width == 0 || height == 0)
        return false;
    const PixelPoint p0 = points[0], p1 = points[1], p2 = points[2];
    points[3] = PixelPoint { p1.x + p2.x - p0.x, p1.y + p2.y - p0.y };
    int minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const PixelPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minimum = PixelPoint { minX, minY };
    size = PixelPoint { maxX - minX, maxY - minY };
    // Dividing by the unsigned sizes is done in double, so negative steps survive. A width of 4
    // from x = 10 to x = 2 gives a step of -2.
    steps = { double(p1.x - p0.x) / width, double(p1.y - p0.y) / width,
              double(p2.x - p0.x) / height, double(p2.y - p0.y) / height };
    return true;
}

void MapPictureRows(const PictureRows& source, const std::array<double, 4>& steps, int p0x, int p1x,
                    int minX, const MappingTarget& target)
{
    const double m00 = steps[0], m01 = steps[1], m10 = steps[2], m11 = steps[3];
    // Zero when the parallelogram has collapsed to a line, which has no inverse.
    const double det = m00 * m11 - m10 * m01;
    // With x1 = x0 the column correction k is infinite: nothing maps.
    if (det == 0.0 || p1x == p0x)
        return;
    const std::int64_t sourceSize = source.rowSize * source.height;
    assert(sourceSize >= 0 && std::size_t(sourceSize) <= source.pixels.size() &&
           "MapPictureRows: pixel rows missing from the source");
    // Source bytes per device pixel across the first row: a rowSize of 8 over 16 pixels gives 0.5.
    // If p0 lies 6 pixels right of the box's left edge, shift is 3.
    const double k = std::fabs(double(source.rowSize) / double(p1x - p0x));
    const double shift = double(p0x - minX) * k;
    const double limit = double(sourceSize);
    const PixelRect& window = target.window;
    for (int r = window.top; r < window.bottom; ++r) {
        // Target rows are stored bottom first: in a window from 0 to 10, r = 9 goes to row 0.
        const std::size_t rowIndex = std::size_t(window.bottom - 1 - r);
        assert((rowIndex + 1) * target.stride <= target.pixels.size() &&
               target.stride >= std::size_t(window.right - window.left) &&
               "MapPictureRows: target buffer smaller than its window");
        std::uint8_t* row = target.pixels.data() + rowIndex * target.stride;
        for (int q = window.left; q < window.right; ++q) {
            // Truncation toward zero; values out of range (or not numbers) map nothing.
            const double py = std::trunc((r * m00 - q * m01) / det);
            // Written as a negated range so that NaN, which fails every comparison, is skipped
            // too.
            if (!(py >= 0.0 && py < double(source.height)))
                continue;
            const double px = std::trunc((q * m11 - r * m10) / det - shift);
            // Bounds px so that its conversion to an integer is defined; the offset test below
            // decides whether a byte is read.
            if (!(px > -limit && px < limit))
                continue;
            // Row 0 of the picture is stored last: with height 4 and rowSize 8, py = 0 and px = 2
            // give 3 * 8 + 2 = 26.
            const std::int64_t offset =
                (source.height - 1 - std::int64_t(py)) * source.rowSize + std::int64_t(px);
            if (offset >= 0 && offset < sourceSize)
                row[q - window.left] = source.pixels[std::size_t(offset)];
        }
    }
}

} // namespace quorvell
