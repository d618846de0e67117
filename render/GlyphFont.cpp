/*
 * Turns a character code into a glyph index, and that index into a pointer to the glyph's rows in
 * one contiguous byte table.
 */
#include "render/GlyphFont.h"

#include "render/GlyphTable.h"

#include <algorithm>

namespace quorvell {

int GlyphFont::GlyphCount()
{
    return static_cast<int>(GlyphTableRows().size()) / kGlyphHeight;
}

const std::uint8_t* GlyphFont::Rows(int glyphIndex)
{
    if (glyphIndex < 0 || glyphIndex >= GlyphCount())
        return nullptr;
    return GlyphTableRows().data() + static_cast<std::size_t>(glyphIndex) * kGlyphHeight;
}

int GlyphFont::IndexOf(char32_t codePoint)
{
    constexpr char32_t kLastAscii = kFirstCode + kAsciiGlyphCount - 1;
    // Direct offset: 'A' (65) gives 33.
    if (codePoint >= static_cast<char32_t>(kFirstCode) && codePoint <= kLastAscii)
        return static_cast<int>(codePoint) - kFirstCode;
    const auto codes = GlyphTableExtendedCodes();
    // The binary search needs the codes in ascending order.
    const auto found = std::lower_bound(codes.begin(), codes.end(), codePoint);
    if (found == codes.end() || *found != codePoint)
        return -1;
    // The extended rows must follow the ASCII ones in the order of this code list.
    return kAsciiGlyphCount + static_cast<int>(found - codes.begin());
}

} // namespace quorvell
