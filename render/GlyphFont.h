#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvell {

// The built-in bitmap font: cells of 8 columns by 13 rows. Each glyph is 13 bytes,
// byte 0 the bottom row; bit 7 is the leftmost column. Glyphs stand on row 2, rows 0
// and 1 hold descenders. Glyph indexes 0..94 are the codes 32..126; the glyphs beyond
// ASCII (the Latin-1 signs and letters, Latin Extended-A, a few punctuation marks)
// follow at higher indexes, in ascending order of their code points.
struct GlyphFont {
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 13;
    static constexpr int kFirstCode = 32;
    static constexpr int kAsciiGlyphCount = 95;

    // Number of glyphs in the table (ASCII and the rest).
    static int GlyphCount();
    // The 13 rows of a glyph, or nullptr for an index outside the table.
    static const std::uint8_t* Rows(int glyphIndex);
    // The glyph index of a character, or -1 when the font has no glyph for it (it then
    // takes an empty cell).
    static int IndexOf(char32_t codePoint);
};

// Text is decoded as UTF-8; any byte that does not start a valid UTF-8 sequence (overlong
// forms, surrogates and values above U+10FFFF are not valid) is taken as one Latin-1
// character, and decoding goes on with the next byte. Calls visitor(codePoint) for every
// character.
template <typename Visitor>
void ForEachCharacter(std::string_view text, Visitor&& visitor);

// The number of characters (cells) of a text, counted as ForEachCharacter counts them.
// Every length that sizes a panel or a text box uses this count.
std::size_t CharacterCount(std::string_view text);

// Decodes one character at text[pos], which must lie inside the text; advances pos past it.
char32_t DecodeCharacter(std::string_view text, std::size_t& pos);

template <typename Visitor>
void ForEachCharacter(std::string_view text, Visitor&& visitor)
{
    std::size_t pos = 0;
    while (pos < text.size())
        visitor(DecodeCharacter(text, pos));
}

} // namespace quorvell
