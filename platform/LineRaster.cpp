// Clipped line rasterisation: the pixels of a midpoint line, found by closed form so
// that a line far longer than the surface is walked only where it crosses the bounds.

#include "platform/RasterAlgorithms.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace quorvell {
namespace {

using Int64 = std::int64_t;
using Int128 = __int128;

// A line walked along its major axis: step i (0 <= i < length) is at major coordinate
// majorStart + majorSign * i and minor coordinate minorStart + minorSign * Minor(i), with
// Minor(i) = floor((2 i minorDelta + majorDelta) / (2 majorDelta)): the pixel nearest the
// ideal line, a tie going toward the end point.
struct LineWalk {
    Int64 majorStart = 0;
    Int64 minorStart = 0;
    int majorSign = 1;
    int minorSign = 1;
    Int64 majorDelta = 0; // > 0
    Int64 minorDelta = 0; // 0 <= minorDelta <= majorDelta
    bool xMajor = true;

    Int64 Minor(Int64 i) const
    {
        if (majorDelta < (Int64(1) << 30)) { // then 0 <= i < 2^30: fits in 64 bits
            return (2 * i * minorDelta + majorDelta) / (2 * majorDelta);
        }
        const Int128 numerator = Int128(2) * i * minorDelta + majorDelta;
        return Int64(numerator / (Int128(2) * majorDelta));
    }
};

// The steps [first, last) whose coordinate start + sign * f(i) lies in [low, high), f
// non-decreasing; searched inside [first, last).
template <typename F>
void NarrowSteps(Int64& first, Int64& last, Int64 start, int sign, Int64 low, Int64 high, F f)
{
    // Bounds on f(i) itself.
    const Int64 fLow = sign > 0 ? low - start : start - high + 1;
    const Int64 fHigh = sign > 0 ? high - start : start - low + 1;
    const auto firstAtLeast = [&](Int64 value) {
        Int64 lo = first;
        Int64 hi = last;
        while (lo < hi) {
            const Int64 mid = lo + (hi - lo) / 2;
            if (f(mid) >= value) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    const Int64 newFirst = firstAtLeast(fLow);
    const Int64 newLast = firstAtLeast(fHigh);
    first = newFirst;
    last = std::max(newFirst, newLast);
}

// The round footprint of a pen: for each row offset, the column offsets [x0, x1) whose
// pixel centres lie strictly within width / 2 of the pen's centre. The centre is a pixel
// centre for odd widths and a pixel corner (up and left) for even ones, so a pen of
// width w covers w pixels across.
struct FootprintRow {
    int dy = 0;
    int x0 = 0;
    int x1 = 0;
};

// Kept per thread for the last width asked for, so that drawing again with a pen of the
// same width (the picture frames of every paint) allocates nothing.
const std::vector<FootprintRow>& PenFootprint(int width)
{
    thread_local int cachedWidth = 0;
    thread_local std::vector<FootprintRow> rows;
    if (width == cachedWidth) {
        return rows;
    }
    cachedWidth = width;
    rows.clear();
    const double radius = width / 2.0;
    const double offset = (width % 2 == 0) ? 0.5 : 0.0;
    const int reach = width / 2 + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        FootprintRow row { dy, 0, 0 };
        bool any = false;
        for (int dx = -reach; dx <= reach; ++dx) {
            const double fx = dx + offset;
            const double fy = dy + offset;
            if (fx * fx + fy * fy < radius * radius) {
                row.x0 = any ? row.x0 : dx;
                row.x1 = dx + 1;
                any = true;
            }
        }
        if (any) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Joins the pixels of a thin line into horizontal runs before handing them on.
class RunJoiner {
public:
    explicit RunJoiner(SpanSink& sink)
        : sink(sink)
    { }
    ~RunJoiner() { Flush(); }

    void Pixel(int x, int y)
    {
        if (open && y == runY && x == runX1) {
            ++runX1;
            return;
        }
        if (open && y == runY && x == runX0 - 1) {
            --runX0;
            return;
        }
        Flush();
        open = true;
        runY = y;
        runX0 = x;
        runX1 = x + 1;
    }

private:
    void Flush()
    {
        if (open) {
            sink.Span(runY, runX0, runX1);
        }
        open = false;
    }

    SpanSink& sink;
    bool open = false;
    int runY = 0;
    int runX0 = 0;
    int runX1 = 0;
};

// The walk of a line from `from` by (dx, dy), along its major axis.
LineWalk WalkFrom(PixelPoint from, Int64 dx, Int64 dy)
{
    LineWalk walk;
    walk.xMajor = std::llabs(dx) >= std::llabs(dy);
    walk.majorStart = walk.xMajor ? from.x : from.y;
    walk.minorStart = walk.xMajor ? from.y : from.x;
    const Int64 majorDiff = walk.xMajor ? dx : dy;
    const Int64 minorDiff = walk.xMajor ? dy : dx;
    walk.majorSign = majorDiff < 0 ? -1 : 1;
    walk.minorSign = minorDiff < 0 ? -1 : 1;
    walk.majorDelta = std::llabs(majorDiff);
    walk.minorDelta = std::llabs(minorDiff);
    return walk;
}

} // namespace

void RasterLine(PixelPoint from, PixelPoint to, int penWidth, const PixelRect& bounds,
                SpanSink& sink)
{
    const Int64 dx = Int64(to.x) - from.x;
    const Int64 dy = Int64(to.y) - from.y;
    if ((dx == 0 && dy == 0) || bounds.left >= bounds.right || bounds.top >= bounds.bottom) {
        return;
    }
    const LineWalk walk = WalkFrom(from, dx, dy);

    const bool thick = penWidth > 1;
    static const std::vector<FootprintRow> kNoFootprint;
    const std::vector<FootprintRow>& footprint = thick ? PenFootprint(penWidth) : kNoFootprint;
    // Steps whose footprint can reach the bounds.
    const Int64 margin = thick ? penWidth / 2 + 2 : 0;
    const Int64 majorLow = (walk.xMajor ? bounds.left : bounds.top) - margin;
    const Int64 majorHigh = (walk.xMajor ? bounds.right : bounds.bottom) + margin;
    const Int64 minorLow = (walk.xMajor ? bounds.top : bounds.left) - margin;
    const Int64 minorHigh = (walk.xMajor ? bounds.bottom : bounds.right) + margin;

    Int64 first = 0;
    Int64 last = walk.majorDelta; // the end pixel is not painted
    const auto within = [&](PixelPoint p) {
        const Int64 major = walk.xMajor ? p.x : p.y;
        const Int64 minor = walk.xMajor ? p.y : p.x;
        return major >= majorLow && major < majorHigh && minor >= minorLow && minor < minorHigh;
    };
    if (!within(from) || !within(to)) { // most lines lie wholly inside: no search
        NarrowSteps(first, last, walk.majorStart, walk.majorSign, majorLow, majorHigh,
                    [](Int64 i) { return i; });
        NarrowSteps(first, last, walk.minorStart, walk.minorSign, minorLow, minorHigh,
                    [&walk](Int64 i) { return walk.Minor(i); });
    }
    if (first >= last) {
        return;
    }

    // Walk incrementally from the first visible step: minor = Minor(i) and remainder
    // holds (2 i minorDelta + majorDelta) mod (2 majorDelta).
    const Int64 twiceMajor = 2 * walk.majorDelta;
    const Int64 twiceMinor = 2 * walk.minorDelta;
    Int64 minor = walk.Minor(first);
    Int64 remainder =
        Int64((Int128(2) * first * walk.minorDelta + walk.majorDelta) % Int128(twiceMajor));
    RunJoiner joiner(sink);
    for (Int64 i = first; i < last; ++i) {
        const Int64 major = walk.majorStart + walk.majorSign * i;
        const Int64 minorAt = walk.minorStart + walk.minorSign * minor;
        const int x = int(walk.xMajor ? major : minorAt);
        const int y = int(walk.xMajor ? minorAt : major);
        if (!thick) {
            if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) {
                joiner.Pixel(x, y);
            }
        } else {
            for (const FootprintRow& row : footprint) {
                const Int64 rowY = Int64(y) + row.dy;
                const Int64 x0 = std::max<Int64>(Int64(x) + row.x0, bounds.left);
                const Int64 x1 = std::min<Int64>(Int64(x) + row.x1, bounds.right);
                if (rowY >= bounds.top && rowY < bounds.bottom && x0 < x1) {
                    sink.Span(int(rowY), int(x0), int(x1));
                }
            }
        }
        remainder += twiceMinor;
        if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            ++minor;
        }
    }
}

} // namespace quorvell
