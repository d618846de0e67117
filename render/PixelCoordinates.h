#pragma once

#include "platform/RasterTypes.h"

#include <cmath>

namespace quorvell {

// Projected coordinates are pulled in to this bound (in device pixels) before they become
// ints: converting a double outside int range is undefined. Within the bound the result
// is plain truncation, so a shape whose coordinates lie within it (anything up to a quarter
// of a billion pixels off the pane) draws exactly the same pixels as without the clamp;
// only a coordinate beyond it is moved, to the bound. The bound leaves room for what the
// picture transfer forms without overflow: its fourth corner p1 + p2 - p0 lies within
// three bounds, the width of its bounding box within four, a frame a few pixels beyond.
inline constexpr double kPixelLimit = 268435456.0; // 2^28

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
    return int(value); // conversion truncates toward zero
}

inline PixelPoint ToPixelPoint(double x, double y)
{
    return PixelPoint { ToPixel(x), ToPixel(y) };
}

} // namespace quorvell
