#include "render/GlyphFont.h"

#include <cassert>

namespace quorvell {

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

} // namespace

// UTF-8 as far as it is well formed; every other byte stands for itself as a Latin-1
// character, so text from older files written in Latin-1 still reads right. A sequence
// is taken only whole: no overlong form, no surrogate (U+D800..U+DFFF), nothing above
// U+10FFFF. When it is refused, only its first byte is consumed, and the bytes after it
// are decoded afresh (a continuation byte on its own is Latin-1 too).
char32_t DecodeCharacter(std::string_view text, std::size_t& pos)
{
    assert(pos < text.size() && "DecodeCharacter: position is past the end of the text");
    if (pos >= text.size())
        return U'\0';

    const auto lead = static_cast<unsigned char>(text[pos]);
    int length = 0;
    char32_t value = 0;
    // The bounds of the second byte rule out overlong forms, surrogates and values
    // above U+10FFFF in one place.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0)
            secondMin = 0xA0;
        else if (lead == 0xED)
            secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0)
            secondMin = 0x90;
        else if (lead == 0xF4)
            secondMax = 0x8F;
    }

    if (length > 0 && pos + length <= text.size()) {
        const auto second = static_cast<unsigned char>(text[pos + 1]);
        bool whole = second >= secondMin && second <= secondMax;
        for (int i = 1; whole && i < length; ++i) {
            const auto byte = static_cast<unsigned char>(text[pos + i]);
            whole = IsContinuation(byte);
            value = (value << 6) | (byte & 0x3F);
        }
        if (whole) {
            pos += length;
            return value;
        }
    }
    pos += 1;
    return lead;
}

std::size_t CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // An ASCII byte is a character of its own; names are mostly made of them.
        if (static_cast<unsigned char>(text[pos]) < 0x80)
            ++pos;
        else
            DecodeCharacter(text, pos);
        ++count;
    }
    return count;
}

} // namespace quorvell
