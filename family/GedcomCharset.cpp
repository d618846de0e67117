/*
 * Turns bytes of several character sets into UTF-8 and matches charset names to the enum that
 * selects the decoder. AppendDecoded picks one helper by charset; the helpers copy bytes that are
 * already right and send other code points through AppendUtf8, using the tables for the 8-bit
 * sets. A byte that has no meaning in its set becomes U+FFFD and is counted in DecodeFaults rather
 * than stopping the work. UTF-16 has its own way in, DecodeUtf16, which takes the byte order as an
 * argument and counts no faults. Nothing is kept between calls, so each call must be given whole
 * characters.
 */
#include "family/GedcomCharset.h"

#include <array>
#include <cctype>

namespace quorvell {

namespace {

// The upper halves of the 8-bit code pages, from 0x80 on.
// clang-format off
constexpr std::array<char16_t, 128> kCodePage437 {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// clang-format off
constexpr std::array<char16_t, 128> kCodePage850 {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// 0x80 to 0x9F of Windows-1252; 0 where the code page leaves a byte undefined.
// clang-format off
constexpr std::array<char16_t, 32> kWindows1252 {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};
// clang-format on

// ANSEL's spacing characters from 0xA1 to 0xCF; 0 where undefined. 0xC7 and 0xCF are
// both sharp s, the two places files put it.
// clang-format off
constexpr std::array<char16_t, 47> kAnselSpacing {
    0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9, 0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA, 0x0131, 0x00A3, 0x00F0, 0, 0x01A1, 0x01B0, 0, 0,
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF, 0x20AC, 0, 0, 0, 0, 0, 0, 0x00DF,
};
// clang-format on

// ANSEL's combining marks from 0xE0 to 0xFE, as Unicode combining characters; 0 where
// undefined. In ANSEL a mark comes before its letter.
// clang-format off
constexpr std::array<char16_t, 31> kAnselMarks {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307, 0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326, 0x031C, 0x032E, 0xFE22, 0xFE23, 0, 0, 0x0313,
};
// clang-format on

struct Composition {
    // Mark and base together are the key of an entry. The mark is the Unicode combining character,
    // not the ANSEL byte, so kAnselMarks has to be applied before a lookup.
    char16_t mark;
    char base;
    char16_t letter;
};

// The precomposed Latin letters that a mark and a base letter make.
// clang-format off
constexpr Composition kCompositions[] {
    { 0x0300, 'A', 0xC0 }, { 0x0300, 'E', 0xC8 }, { 0x0300, 'I', 0xCC }, { 0x0300, 'O', 0xD2 }, { 0x0300, 'U', 0xD9 },
    { 0x0300, 'a', 0xE0 }, { 0x0300, 'e', 0xE8 }, { 0x0300, 'i', 0xEC }, { 0x0300, 'o', 0xF2 }, { 0x0300, 'u', 0xF9 },
    { 0x0300, 'N', 0x1F8 }, { 0x0300, 'n', 0x1F9 }, { 0x0300, 'W', 0x1E80 }, { 0x0300, 'w', 0x1E81 }, { 0x0300, 'Y', 0x1EF2 },
    { 0x0300, 'y', 0x1EF3 },
    { 0x0301, 'A', 0xC1 }, { 0x0301, 'E', 0xC9 }, { 0x0301, 'I', 0xCD }, { 0x0301, 'O', 0xD3 }, { 0x0301, 'U', 0xDA },
    { 0x0301, 'Y', 0xDD }, { 0x0301, 'a', 0xE1 }, { 0x0301, 'e', 0xE9 }, { 0x0301, 'i', 0xED }, { 0x0301, 'o', 0xF3 },
    { 0x0301, 'u', 0xFA }, { 0x0301, 'y', 0xFD }, { 0x0301, 'C', 0x106 }, { 0x0301, 'c', 0x107 }, { 0x0301, 'L', 0x139 },
    { 0x0301, 'l', 0x13A }, { 0x0301, 'N', 0x143 }, { 0x0301, 'n', 0x144 }, { 0x0301, 'R', 0x154 }, { 0x0301, 'r', 0x155 },
    { 0x0301, 'S', 0x15A }, { 0x0301, 's', 0x15B }, { 0x0301, 'Z', 0x179 }, { 0x0301, 'z', 0x17A }, { 0x0301, 'G', 0x1F4 },
    { 0x0301, 'g', 0x1F5 }, { 0x0301, 'K', 0x1E30 }, { 0x0301, 'k', 0x1E31 }, { 0x0301, 'M', 0x1E3E }, { 0x0301, 'm', 0x1E3F },
    { 0x0301, 'P', 0x1E54 }, { 0x0301, 'p', 0x1E55 }, { 0x0301, 'W', 0x1E82 }, { 0x0301, 'w', 0x1E83 },
    { 0x0302, 'A', 0xC2 }, { 0x0302, 'E', 0xCA }, { 0x0302, 'I', 0xCE }, { 0x0302, 'O', 0xD4 }, { 0x0302, 'U', 0xDB },
    { 0x0302, 'a', 0xE2 }, { 0x0302, 'e', 0xEA }, { 0x0302, 'i', 0xEE }, { 0x0302, 'o', 0xF4 }, { 0x0302, 'u', 0xFB },
    { 0x0302, 'C', 0x108 }, { 0x0302, 'c', 0x109 }, { 0x0302, 'G', 0x11C }, { 0x0302, 'g', 0x11D }, { 0x0302, 'H', 0x124 },
    { 0x0302, 'h', 0x125 }, { 0x0302, 'J', 0x134 }, { 0x0302, 'j', 0x135 }, { 0x0302, 'S', 0x15C }, { 0x0302, 's', 0x15D },
    { 0x0302, 'W', 0x174 }, { 0x0302, 'w', 0x175 }, { 0x0302, 'Y', 0x176 }, { 0x0302, 'y', 0x177 },
    { 0x0303, 'A', 0xC3 }, { 0x0303, 'N', 0xD1 }, { 0x0303, 'O', 0xD5 }, { 0x0303, 'a', 0xE3 }, { 0x0303, 'n', 0xF1 },
    { 0x0303, 'o', 0xF5 }, { 0x0303, 'I', 0x128 }, { 0x0303, 'i', 0x129 }, { 0x0303, 'U', 0x168 }, { 0x0303, 'u', 0x169 },
    { 0x0303, 'E', 0x1EBC }, { 0x0303, 'e', 0x1EBD }, { 0x0303, 'Y', 0x1EF8 }, { 0x0303, 'y', 0x1EF9 },
    { 0x0304, 'A', 0x100 }, { 0x0304, 'a', 0x101 }, { 0x0304, 'E', 0x112 }, { 0x0304, 'e', 0x113 }, { 0x0304, 'I', 0x12A },
    { 0x0304, 'i', 0x12B }, { 0x0304, 'O', 0x14C }, { 0x0304, 'o', 0x14D }, { 0x0304, 'U', 0x16A }, { 0x0304, 'u', 0x16B },
    { 0x0306, 'A', 0x102 }, { 0x0306, 'a', 0x103 }, { 0x0306, 'E', 0x114 }, { 0x0306, 'e', 0x115 }, { 0x0306, 'G', 0x11E },
    { 0x0306, 'g', 0x11F }, { 0x0306, 'I', 0x12C }, { 0x0306, 'i', 0x12D }, { 0x0306, 'O', 0x14E }, { 0x0306, 'o', 0x14F },
    { 0x0306, 'U', 0x16C }, { 0x0306, 'u', 0x16D },
    { 0x0307, 'C', 0x10A }, { 0x0307, 'c', 0x10B }, { 0x0307, 'E', 0x116 }, { 0x0307, 'e', 0x117 }, { 0x0307, 'G', 0x120 },
    { 0x0307, 'g', 0x121 }, { 0x0307, 'I', 0x130 }, { 0x0307, 'Z', 0x17B }, { 0x0307, 'z', 0x17C },
    { 0x0308, 'A', 0xC4 }, { 0x0308, 'E', 0xCB }, { 0x0308, 'I', 0xCF }, { 0x0308, 'O', 0xD6 }, { 0x0308, 'U', 0xDC },
    { 0x0308, 'a', 0xE4 }, { 0x0308, 'e', 0xEB }, { 0x0308, 'i', 0xEF }, { 0x0308, 'o', 0xF6 }, { 0x0308, 'u', 0xFC },
    { 0x0308, 'y', 0xFF }, { 0x0308, 'Y', 0x178 }, { 0x0308, 'W', 0x1E84 }, { 0x0308, 'w', 0x1E85 }, { 0x0308, 'H', 0x1E26 },
    { 0x0308, 'h', 0x1E27 }, { 0x0308, 'X', 0x1E8C }, { 0x0308, 'x', 0x1E8D }, { 0x0308, 't', 0x1E97 },
    { 0x030A, 'A', 0xC5 }, { 0x030A, 'a', 0xE5 }, { 0x030A, 'U', 0x16E }, { 0x030A, 'u', 0x16F }, { 0x030A, 'w', 0x1E98 },
    { 0x030A, 'y', 0x1E99 },
    { 0x030B, 'O', 0x150 }, { 0x030B, 'o', 0x151 }, { 0x030B, 'U', 0x170 }, { 0x030B, 'u', 0x171 },
    { 0x030C, 'C', 0x10C }, { 0x030C, 'c', 0x10D }, { 0x030C, 'D', 0x10E }, { 0x030C, 'd', 0x10F }, { 0x030C, 'E', 0x11A },
    { 0x030C, 'e', 0x11B }, { 0x030C, 'N', 0x147 }, { 0x030C, 'n', 0x148 }, { 0x030C, 'R', 0x158 }, { 0x030C, 'r', 0x159 },
    { 0x030C, 'S', 0x160 }, { 0x030C, 's', 0x161 }, { 0x030C, 'T', 0x164 }, { 0x030C, 't', 0x165 }, { 0x030C, 'Z', 0x17D },
    { 0x030C, 'z', 0x17E }, { 0x030C, 'A', 0x1CD }, { 0x030C, 'a', 0x1CE }, { 0x030C, 'I', 0x1CF }, { 0x030C, 'i', 0x1D0 },
    { 0x030C, 'O', 0x1D1 }, { 0x030C, 'o', 0x1D2 }, { 0x030C, 'U', 0x1D3 }, { 0x030C, 'u', 0x1D4 }, { 0x030C, 'G', 0x1E6 },
    { 0x030C, 'g', 0x1E7 }, { 0x030C, 'K', 0x1E8 }, { 0x030C, 'k', 0x1E9 }, { 0x030C, 'L', 0x13D }, { 0x030C, 'l', 0x13E },
    { 0x0323, 'A', 0x1EA0 }, { 0x0323, 'a', 0x1EA1 }, { 0x0323, 'E', 0x1EB8 }, { 0x0323, 'e', 0x1EB9 }, { 0x0323, 'I', 0x1ECA },
    { 0x0323, 'i', 0x1ECB }, { 0x0323, 'O', 0x1ECC }, { 0x0323, 'o', 0x1ECD }, { 0x0323, 'U', 0x1EE4 }, { 0x0323, 'u', 0x1EE5 },
    { 0x0323, 'D', 0x1E0C }, { 0x0323, 'd', 0x1E0D }, { 0x0323, 'H', 0x1E24 }, { 0x0323, 'h', 0x1E25 }, { 0x0323, 'S', 0x1E62 },
    { 0x0323, 's', 0x1E63 }, { 0x0323, 'T', 0x1E6C }, { 0x0323, 't', 0x1E6D }, { 0x0323, 'Z', 0x1E92 }, { 0x0323, 'z', 0x1E93 },
    { 0x0323, 'N', 0x1E46 }, { 0x0323, 'n', 0x1E47 }, { 0x0323, 'L', 0x1E36 }, { 0x0323, 'l', 0x1E37 }, { 0x0323, 'M', 0x1E42 },
    { 0x0323, 'm', 0x1E43 }, { 0x0323, 'R', 0x1E5A }, { 0x0323, 'r', 0x1E5B },
    { 0x0327, 'C', 0xC7 }, { 0x0327, 'c', 0xE7 }, { 0x0327, 'G', 0x122 }, { 0x0327, 'g', 0x123 }, { 0x0327, 'K', 0x136 },
    { 0x0327, 'k', 0x137 }, { 0x0327, 'L', 0x13B }, { 0x0327, 'l', 0x13C }, { 0x0327, 'N', 0x145 }, { 0x0327, 'n', 0x146 },
    { 0x0327, 'R', 0x156 }, { 0x0327, 'r', 0x157 }, { 0x0327, 'S', 0x15E }, { 0x0327, 's', 0x15F }, { 0x0327, 'T', 0x162 },
    { 0x0327, 't', 0x163 },
    { 0x0328, 'A', 0x104 }, { 0x0328, 'a', 0x105 }, { 0x0328, 'E', 0x118 }, { 0x0328, 'e', 0x119 }, { 0x0328, 'I', 0x12E },
    { 0x0328, 'i', 0x12F }, { 0x0328, 'U', 0x172 }, { 0x0328, 'u', 0x173 }, { 0x0328, 'O', 0x1EA }, { 0x0328, 'o', 0x1EB },
};
// clang-format on

char16_t Compose(char16_t mark, char base)
{
    // A plain search from the start, so the order of the table does not affect the result as long
    // as each pair of mark and base stands in it once.
    for (const Composition& entry : kCompositions) {
        if (entry.mark == mark && entry.base == base)
            return entry.letter;
    }
    // 0 can mean "no such letter" because no entry of the table has 0 as its letter. AppendAnsel
    // relies on this to tell a composed letter from a failed lookup.
    return 0;
}

// In UTF-8 this is the three bytes EF BF BD, so text with bad bytes comes out longer than it went
// in.
constexpr char32_t kReplacement = 0xFFFD;

// The length of the valid UTF-8 sequence at bytes[i], or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t i)
{
    // char may be signed, and a byte such as 0xC3 would then compare as negative; the cast keeps
    // the range tests below right. The caller must pass an i below bytes.size().
    auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80)
        return 1;
    // The lead byte gives the length. A byte from 0x80 to 0xBF can only continue a sequence, so as
    // a lead it gets 0, which makes the result invalid.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Keeps just the payload bits of the lead: three for a length of 4, four for 3 and five for 2.
    char32_t code = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
    // The size test must come before the loop, which reads up to bytes[i + length - 1]; a sequence
    // cut off by the end of the input is invalid. Leads above 0xF4 would begin codes beyond
    // Unicode's range.
    bool valid = length != 0 && lead <= 0xF4 && i + length <= bytes.size();
    // Stops at the first byte that is not of the form 10xxxxxx. For C3 A9 the lead leaves 3, and
    // (3 << 6) | 0x29 gives 0xE9.
    for (std::size_t k = 1; valid && k < length; ++k) {
        auto next = static_cast<unsigned char>(bytes[i + k]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3Fu);
    }
    // Indexed by length: the smallest code that needs so many bytes. It rejects overlong forms,
    // such as C0 80, which would spell code 0 in two bytes. The first two entries only fill the
    // places of lengths 0 and 1.
    constexpr char32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    valid =
        valid && code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // Surrogates, 0xD800 to 0xDFFF, have been refused as well, so ED A0 80 gives 0 although its
    // bytes are well formed.
    return valid ? length : 0;
}

// Valid UTF-8 is copied; each byte of an invalid sequence becomes U+FFFD.
void AppendUtf8Checked(std::string_view bytes, std::string& out, DecodeFaults& faults)
{
    // Each pass moves i on by at least one byte, so the loop ends for every input.
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t length = Utf8SequenceAt(bytes, i);
        if (length == 0) {
            AppendUtf8(kReplacement, out);
            ++faults.invalidBytes;
            // Only one byte is passed over, so that a good character right after a broken lead is
            // not lost. E2 82 41 gives two U+FFFD, two faults and then "A".
            ++i;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
}

// ANSEL puts a mark before its letter and Unicode after it, so marks are held back until the next
// byte that is neither a mark nor a joiner. E8 61 holds U+0308, then composes it with "a" to
// U+00E4; E8 71 finds no letter for "q" and writes "q" followed by U+0308.
void AppendAnsel(std::string_view bytes, std::string& out, DecodeFaults& faults)
{
    // Marks wait for the letter that follows them.
    char16_t pending[4] {};
    std::size_t pendingCount = 0;
    // Writes the held marks in the order they came and empties the list; with none held it does
    // nothing, so it can be called after every written character.
    auto flushMarks = [&] {
        for (std::size_t k = 0; k < pendingCount; ++k)
            AppendUtf8(pending[k], out);
        pendingCount = 0;
    };
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        // The size test keeps 0xFF, one past the table, from being looked up. 0xFC and 0xFD have a
        // 0 in the table, so they are not taken as marks and end up as invalid bytes below.
        if (byte >= 0xE0 && byte - 0xE0u < kAnselMarks.size() && kAnselMarks[byte - 0xE0] != 0) {
            if (pendingCount == std::size(pending))
                flushMarks();
            // The list holds four marks. When it is full it has just been flushed, so this index
            // stays inside the array.
            pending[pendingCount++] = kAnselMarks[byte - 0xE0];
            continue;
        }
        // The non-sorting marks and the joiners only steer sorting and joining.
        if (byte == 0x88 || byte == 0x89 || byte == 0x8D || byte == 0x8E)
            continue;
        // The skipped joiners leave the held marks alone, so a joiner between a mark and its
        // letter does not prevent the composition. 0 stands for "not composed" from here on.
        char16_t letter = 0;
        if (pendingCount > 0 && std::isalpha(byte))
            letter = Compose(pending[0], static_cast<char>(byte));
        // Only the first held mark is tried with the letter. If that pair has no entry, the letter
        // and all its marks are written separately, even if a later mark would have had one.
        if (letter != 0) {
            // The first mark made the letter; any others follow it, as Unicode orders them.
            AppendUtf8(letter, out);
            for (std::size_t k = 1; k < pendingCount; ++k)
                AppendUtf8(pending[k], out);
            // This path leaves the loop body before flushMarks, so it has to empty the list
            // itself; otherwise the same marks would be written again after the next character.
            pendingCount = 0;
            continue;
        }
        // Reached by characters that did not compose, including digits, spaces and line ends.
        // Marks held at this point are written after them.
        if (byte < 0x80) {
            out += c;
        } else if (byte >= 0xA1 && byte <= 0xCF && kAnselSpacing[byte - 0xA1] != 0) {
            // The table starts at 0xA1, hence the offset: 0xA1 gives entry 0, U+0141, and 0xCF
            // gives entry 46, the last.
            AppendUtf8(kAnselSpacing[byte - 0xA1], out);
        } else {
            // Covers the gaps in the table as well as the bytes outside both ANSEL ranges, such as
            // 0x80 or 0xFF.
            AppendUtf8(kReplacement, out);
            ++faults.invalidBytes;
        }
        // An uncomposed letter carries its marks after it.
        flushMarks();
    }
    // Marks at the very end have no letter to sit on.
    faults.loneMarks += pendingCount;
}

// Takes no DecodeFaults because both tables passed to it have a character for each of the 128
// upper bytes, so no byte can be invalid. A table with gaps would need a check like the one in
// AppendWindows1252, or its zeros would come out as NUL characters.
void AppendCodePage(std::string_view bytes, const std::array<char16_t, 128>& table,
                    std::string& out)
{
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            out += c;
        else
            AppendUtf8(table[byte - 0x80], out);
    }
}

// Only 0x80 to 0x9F need the table. 0x80 becomes U+20AC, 0xE9 stays the code U+00E9, and 0x81,
// which is undefined, becomes U+FFFD and counts as a fault.
void AppendWindows1252(std::string_view bytes, std::string& out, DecodeFaults& faults)
{
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte >= 0xA0) {
            AppendUtf8(byte, out); // the upper half is Latin-1's
        } else if (kWindows1252[byte - 0x80] != 0) {
            AppendUtf8(kWindows1252[byte - 0x80], out);
        } else {
            AppendUtf8(kReplacement, out);
            ++faults.invalidBytes;
        }
    }
}

// The sizes are compared first, which keeps b[i] in range and means that spaces around a name make
// it differ. The casts are needed because std::toupper is undefined for negative values other than
// EOF.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

// Picks the shortest form by the size of the code: 0xE9 gives C3 A9 and 0x20AC gives E2 82 AC. The
// code is not checked, so a caller must replace surrogates and values above 0x10FFFF beforehand,
// as DecodeUtf16 does with unpaired surrogates. It appends and leaves what out already holds.
void AppendUtf8(char32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The views point to string literals and so stay valid. The two UTF-16 names carry their byte
// order and are not names that CharsetFromName accepts; the others can be read back by it to the
// same value.
std::string_view CharsetName(GedcomCharset charset)
{
    switch (charset) {
    case GedcomCharset::Utf8:
        return "UTF-8";
    case GedcomCharset::Utf16LittleEndian:
        return "UNICODE (UTF-16, little-endian)";
    case GedcomCharset::Utf16BigEndian:
        return "UNICODE (UTF-16, big-endian)";
    case GedcomCharset::Ansel:
        return "ANSEL";
    case GedcomCharset::Windows1252:
        return "ANSI";
    case GedcomCharset::CodePage437:
        return "IBMPC";
    case GedcomCharset::CodePage850:
        return "IBM WINDOWS";
    case GedcomCharset::Ascii:
        return "ASCII";
    }
    // The switch has no default, so that a compiler can warn when an enumerator is added without a
    // name. This line serves only a value that matches no case.
    return "UTF-8";
}

// Ignores case but otherwise needs the whole name to match. When it returns false, charset keeps
// the value it had, so a caller can set a fallback there first.
bool CharsetFromName(std::string_view name, GedcomCharset& charset)
{
    struct Entry {
        std::string_view name;
        GedcomCharset charset;
    };
    // Several spellings may lead to one charset. "UNICODE" says nothing about byte order, so it
    // yields little-endian whatever the bytes are; the order has to be found from the bytes
    // themselves.
    constexpr Entry kNames[] {
        { "UTF-8", GedcomCharset::Utf8 },
        { "UTF8", GedcomCharset::Utf8 },
        { "UNICODE", GedcomCharset::Utf16LittleEndian },
        { "ANSEL", GedcomCharset::Ansel },
        { "ANSI", GedcomCharset::Windows1252 },
        { "WINDOWS-1252", GedcomCharset::Windows1252 },
        { "CP1252", GedcomCharset::Windows1252 },
        { "IBMPC", GedcomCharset::CodePage437 },
        { "IBM PC", GedcomCharset::CodePage437 },
        { "IBM WINDOWS", GedcomCharset::CodePage850 },
        { "ASCII", GedcomCharset::Ascii },
        { "US-ASCII", GedcomCharset::Ascii },
    };
    for (const Entry& entry : kNames) {
        if (EqualsIgnoringCase(entry.name, name)) {
            charset = entry.charset;
            return true;
        }
    }
    return false;
}

// Appends to out without clearing it, and the returned faults are for this call alone. Text must
// not be split inside a character: a UTF-8 sequence cut in two counts as invalid bytes in both
// calls, and an ANSEL mark at the end of one call is counted as lone and never reaches the letter
// that starts the next.
DecodeFaults AppendDecoded(std::string_view bytes, GedcomCharset charset, std::string& out)
{
    DecodeFaults faults;
    switch (charset) {
    case GedcomCharset::Ansel:
        AppendAnsel(bytes, out, faults);
        break;
    case GedcomCharset::Windows1252:
        AppendWindows1252(bytes, out, faults);
        break;
    case GedcomCharset::CodePage437:
        AppendCodePage(bytes, kCodePage437, out);
        break;
    case GedcomCharset::CodePage850:
        AppendCodePage(bytes, kCodePage850, out);
        break;
    case GedcomCharset::Ascii:
        // The strict 7-bit case: the upper half is not guessed at, and each such byte becomes one
        // U+FFFD and one fault.
        for (char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out += c;
            } else {
                AppendUtf8(kReplacement, out);
                ++faults.invalidBytes;
            }
        }
        break;
    default:
        // Utf8 comes here, and so do both UTF-16 values. For those the bytes must already have
        // been through DecodeUtf16, since they are checked as UTF-8 at this point.
        AppendUtf8Checked(bytes, out, faults);
        break;
    }
    return faults;
}

// Applies the same test as AppendUtf8Checked but writes nothing and stops at the first bad
// sequence. True means that decoding these bytes as Utf8 would copy them unchanged with no faults.
// Empty input and pure ASCII are valid.
bool IsValidUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII are the most of any file.
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            // A shortcut only: Utf8SequenceAt would return 1 for such a byte and lead to the same
            // step.
            ++i;
            continue;
        }
        std::size_t length = Utf8SequenceAt(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// Reads two bytes at a time and joins surrogate pairs. A byte order mark is not skipped but comes
// out as U+FEFF, so a caller that does not want it must remove it first.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::string out;
    // A starting size, not a limit: ASCII text needs half of it, while a unit from 0x800 up turns
    // two bytes into three and can make the string grow.
    out.reserve(bytes.size());
    // Reads bytes[at + 1] without a check, so both uses below first test that i + 1 is inside the
    // input.
    auto unit = [&](std::size_t at) {
        auto first = static_cast<unsigned char>(bytes[at]);
        auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::size_t i = 0;
    // An odd byte at the end is no whole unit and is dropped without a sign.
    while (i + 1 < bytes.size()) {
        char32_t code = unit(i);
        i += 2;
        // A high surrogate looks ahead for its low half. D83D followed by DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200, which is 0x1F600.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < bytes.size()) {
            char32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                // The second unit is consumed only when it completed the pair. Otherwise i still
                // points to it, and the next pass decodes it as a character of its own.
                i += 2;
            }
        }
        // A joined pair is at least 0x10000 by now, so this catches only halves left alone: a high
        // one without its low one, or a low one that comes first. AppendUtf8 would otherwise
        // encode them as invalid UTF-8.
        if (code >= 0xD800 && code <= 0xDFFF)
            code = 0xFFFD;
        AppendUtf8(code, out);
    }
    return out;
}

} // namespace quorvell
