#pragma once

// Pixel pictures of small surfaces for the raster tests: one character per pixel, one
// line per row, so a failure shows the whole surface.

#include "platform/DeviceContext.h"

#include <string>

namespace quorvell::raster_test {

inline constexpr Colour kPaper = 0x00FFFFFF;
inline constexpr Colour kInk = 0x00000080;  // pen
inline constexpr Colour kFill = 0x00008000; // brush
inline constexpr Colour kOther = 0x00800000;

// '.' paper, '#' ink, 'o' fill, '+' other, '?' anything else.
inline std::string Picture(const DeviceContext& dc)
{
    std::string text = "\n";
    for (int y = 0; y < dc.Height(); ++y) {
        for (int x = 0; x < dc.Width(); ++x) {
            const Colour c = dc.Pixel(x, y);
            text += c == kPaper ? '.'
                : c == kInk     ? '#'
                : c == kFill    ? 'o'
                : c == kOther   ? '+'
                                : '?';
        }
        text += '\n';
    }
    return text;
}

// The same layout for expected pictures written as one string per row.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string text = "\n";
    for (const char* row : rows) {
        text += row;
        text += '\n';
    }
    return text;
}

} // namespace quorvell::raster_test
