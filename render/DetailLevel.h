#pragma once

// How much of a sign is worth drawing at the size it is seen: decided by each drawing
// primitive from projected sizes in pane pixels, so that every pass that draws follows
// the same rules and no pass that only measures or picks is touched by them.

#include "geometry/Vector.h"
#include "platform/RasterTypes.h"

#include <algorithm>
#include <cmath>

namespace quorvell {

// A panel whose projection is narrower or lower than this many pixels has no room for
// its outline (a one-pixel pen on either side) and its fill: it is drawn as a block of
// its fill colour alone, at least kSmallestBlock pixels on each side.
inline constexpr double kSolidPanelBelow = 3.0;
inline constexpr int kSmallestBlock = 2;

// A link both of whose end signs are smaller than kSolidPanelBelow is drawn in this grey
// instead of black, so that the lines between many small signs do not bury them.
inline constexpr Colour kPaleLinkColour = Rgb(200, 200, 200);

// A text row whose projected height is under this many pixels is not drawn: at that
// size its glyphs are dots that cannot be read.
inline constexpr double kReadableRowPixels = 5.0;

// The smaller side of a projected quadrilateral p0 p1 p2 p3 (p1 - p0 along one side,
// p3 - p0 along the other), in pane pixels.
inline double SmallerSide(const Vec4& p0, const Vec4& p1, const Vec4& p3)
{
    const double a = std::hypot(p1.x - p0.x, p1.y - p0.y);
    const double b = std::hypot(p3.x - p0.x, p3.y - p0.y);
    return std::min(a, b);
}

inline bool IsSolidBlock(double smallerSide)
{
    return smallerSide < kSolidPanelBelow;
}

// The colour of a link between two signs whose smaller sides are a and b pixels.
inline Colour LinkColour(double a, double b, Colour full)
{
    return IsSolidBlock(std::max(a, b)) ? kPaleLinkColour : full;
}

} // namespace quorvell
