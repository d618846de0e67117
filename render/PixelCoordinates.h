#pragma once

#include "platform/RasterTypes.h"

#include <cmath>

namespace quorvell {

// Projected coordinates far beyond any surface are pulled in to this bound (in device
// pixels) before they become ints: a double outside int range must never be converted.
// The bound leaves room for the sums the picture transfer forms (p1 + p2 - p0 and a
// frame a few pixels wide) without overflow, and lies over 500 million pixels beyond
// any pane, so every coordinate a drawing can really reach passes unchanged.
inline constexpr double kPixelLimit = 536870912.0;   // 2^29

// A projected coordinate as a device pixel: truncated toward zero (-0.7 gives 0, 2.9
// gives 2), clamped to +-kPixelLimit; a coordinate that is not a number gives 0.
inline int ToPixel(double value)
{
    if (std::isnan(value))
        return 0;
    if (value > kPixelLimit)
        return int(kPixelLimit);
    if (value < -kPixelLimit)
        return -int(kPixelLimit);
    return int(value);   // conversion truncates toward zero
}

inline PixelPoint ToPixelPoint(double x, double y)
{
    return PixelPoint { ToPixel(x), ToPixel(y) };
}

} // namespace quorvell
