#pragma once

#include <cstdint>

namespace quorvell {

// A 24-bit colour with red in the low byte, then green, then blue: 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Colour(red) | (Colour(green) << 8) | (Colour(blue) << 16);
}
constexpr std::uint8_t RedOf(Colour c)
{
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Colour c)
{
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Colour c)
{
    return std::uint8_t((c >> 16) & 0xFF);
}

// A position in device pixels, x to the right and y down.
struct PixelPoint {
    int x = 0;
    int y = 0;
};

// A rectangle in device pixels; right and bottom are exclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

} // namespace quorvell
