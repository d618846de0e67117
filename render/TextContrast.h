#pragma once

// Text that stays readable on any background colour: black or white, whichever contrasts
// more with it by relative luminance. The better of the two always reaches a contrast of
// more than 4.5:1 (the two are equal, about 4.58:1, at a luminance of about 0.18).

#include "platform/RasterTypes.h"

#include <algorithm>
#include <cmath>

namespace quorvell {

// The relative luminance of a colour, 0 for black to 1 for white: its red, green and blue
// taken from their sRGB coding to linear light and weighted 0.2126, 0.7152 and 0.0722.
inline double RelativeLuminance(Colour colour)
{
    auto linear = [](std::uint8_t value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(colour)) + 0.7152 * linear(GreenOf(colour)) +
        0.0722 * linear(BlueOf(colour));
}

// The contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
inline double ContrastRatio(Colour a, Colour b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Black text on light colours, white text on dark ones.
inline Colour ReadableTextColour(Colour background)
{
    const Colour black = Rgb(0, 0, 0);
    const Colour white = Rgb(255, 255, 255);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

} // namespace quorvell
