#pragma once

#include <cstdint>
#include <span>

namespace quorvell {

// The whole glyph table of GlyphFont: 13 bytes a glyph, the 95 ASCII glyphs first, then
// the glyphs beyond ASCII in ascending order of their code points.
std::span<const std::uint8_t> GlyphTableRows();

// The code points of the glyphs beyond ASCII, ascending: entry i is glyph 95 + i.
std::span<const char32_t> GlyphTableExtendedCodes();

} // namespace quorvell
