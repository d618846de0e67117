/*
 * Checks the bitmap font's table and the decoder that turns bytes into the characters looked up in
 * it. A code point goes through IndexOf to an index and through Rows to 13 bytes, one for each
 * pixel row, counted from the bottom up. The helpers GlyphRows and RowsOf copy those bytes into an
 * array that can be compared, scanned for ink or printed by Hex. The decoder tests stand apart
 * from the table and check that malformed UTF-8 is read byte by byte as Latin-1 with no byte lost.
 */
#include "render/GlyphFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvell {
namespace {

using Rows = std::array<std::uint8_t, GlyphFont::kGlyphHeight>;

// An index without rows gives thirteen zero bytes, the same as a blank glyph. Tests that must tell
// the two apart therefore ask IndexOf or Rows directly.
Rows GlyphRows(int index)
{
    Rows rows {};
    const std::uint8_t* data = GlyphFont::Rows(index);
    if (data != nullptr)
        std::copy(data, data + rows.size(), rows.begin());
    return rows;
}

Rows RowsOf(char32_t code)
{
    return GlyphRows(GlyphFont::IndexOf(code));
}

// Row 0 comes first, and each byte gives two digits, high half before low: 0x8f becomes "8f". The
// fixed width lets a failed comparison be read row by row.
std::string Hex(const Rows& rows)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t byte : rows) {
        if (!out.empty())
            out += ' ';
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Both ends are included and must lie in 0..12, as the rows are indexed without a check.
bool RowsBlank(const Rows& rows, int from, int to)
{
    for (int r = from; r <= to; ++r)
        if (rows[r] != 0)
            return false;
    return true;
}

TEST(GlyphFontTest, KnownRowsAreExact)
{
    EXPECT_EQ(Hex(RowsOf(U'!')), "00 00 18 18 00 00 18 18 18 18 18 18 18");
    EXPECT_EQ(Hex(RowsOf(U'A')), "00 00 c3 c3 c3 c3 ff c3 c3 c3 66 3c 18");
    EXPECT_EQ(Hex(RowsOf(U'g')), "7e c3 03 03 7f c3 c3 c3 7e 00 00 00 00");
    EXPECT_EQ(Hex(RowsOf(U'~')), "00 00 00 00 00 00 06 8f f1 60 00 00 00");
}

TEST(GlyphFontTest, AsciiGlyphsAreContiguousInCodeOrder)
{
    ASSERT_GE(GlyphFont::GlyphCount(), GlyphFont::kAsciiGlyphCount);
    const std::uint8_t* first = GlyphFont::Rows(0);
    ASSERT_NE(first, nullptr);
    // The 95 codes from 32 to 126 sit in one run of 13 bytes each. 'A' is 65, so its index is 33
    // and its rows begin 13 * 33 = 429 bytes after those of the space.
    for (int code = 32; code <= 126; ++code) {
        EXPECT_EQ(GlyphFont::IndexOf(static_cast<char32_t>(code)), code - 32) << code;
        EXPECT_EQ(GlyphFont::Rows(code - 32), first + 13 * (code - 32)) << code;
    }
    EXPECT_EQ(Hex(GlyphRows(0)), "00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST(GlyphFontTest, OnlyDescendersReachBelowTheBaseline)
{
    // The baseline runs between rows 1 and 2. Characters left out of this list, such as 'Q' and
    // '(', must keep rows 0 and 1 empty. The loop starts at 33 because the space has no ink and
    // would fail the last check.
    const std::u32string descending = U"gjpqy,;_";
    for (char32_t code = 33; code <= 126; ++code) {
        const Rows rows = RowsOf(code);
        const bool descends = descending.find(code) != std::u32string::npos;
        EXPECT_EQ(!RowsBlank(rows, 0, 1), descends) << static_cast<char>(code);
        EXPECT_FALSE(RowsBlank(rows, 0, 12)) << static_cast<char>(code);
    }
}

TEST(GlyphFontTest, CapitalsAndDigitsFillRowsTwoToTwelve)
{
    // Only the two end rows are looked at: ink in rows 2 and 12 proves the full height of eleven
    // rows, whatever lies between.
    for (char32_t code : std::u32string(U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        const Rows rows = RowsOf(code);
        EXPECT_NE(rows[2], 0) << static_cast<char>(code);
        EXPECT_NE(rows[12], 0) << static_cast<char>(code);
    }
    // Lowercase letters without ascenders or descenders keep to the x-height, rows 2..8.
    for (char32_t code : std::u32string(U"acemnorsuvwxz")) {
        const Rows rows = RowsOf(code);
        EXPECT_NE(rows[2], 0) << static_cast<char>(code);
        EXPECT_NE(rows[8], 0) << static_cast<char>(code);
        EXPECT_TRUE(RowsBlank(rows, 9, 12)) << static_cast<char>(code);
    }
    // Ascenders reach the height of the capitals. The letters f, i and t are in neither lowercase
    // list, so this test leaves their height open.
    for (char32_t code : std::u32string(U"bdhkl"))
        EXPECT_NE(RowsOf(code)[12], 0) << static_cast<char>(code);
}

TEST(GlyphFontTest, IndexesOutsideTheTableHaveNoRows)
{
    // These are the nearest indexes on either side of the table. -1 is also what IndexOf gives for
    // a character without a glyph, so its result can be passed straight to Rows, as RowsOf does.
    EXPECT_EQ(GlyphFont::Rows(-1), nullptr);
    EXPECT_EQ(GlyphFont::Rows(GlyphFont::GlyphCount()), nullptr);
    EXPECT_NE(GlyphFont::Rows(GlyphFont::GlyphCount() - 1), nullptr);
    // The codes take in controls on both sides of ASCII, characters of far higher blocks and two
    // values above U+10FFFF. The largest would become -1 if it were narrowed to a signed int, so
    // it also tries the lower bound.
    for (char32_t code : { U'\0', U'\t', char32_t(31), char32_t(127), char32_t(0x80),
                           char32_t(0x9F), char32_t(0x4E2D), char32_t(0xFFFD), char32_t(0x1F600),
                           char32_t(0x110000), char32_t(0xFFFFFFFF) })
        EXPECT_EQ(GlyphFont::IndexOf(code), -1) << std::hex << static_cast<std::uint32_t>(code);
}

// Makes failure messages readable. It writes one to three bytes, which is enough for code points
// up to U+FFFF. U+0141 gives 0xC0 | 5 and 0x80 | 1, the bytes C5 81.
std::string Utf8(char32_t code)
{
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

TEST(GlyphFontTest, EveryGlyphIsReachedByExactlyOneCodePointInOrder)
{
    // Indexes beyond ASCII rise with the code point and cover the rest of the table.
    int expected = GlyphFont::kAsciiGlyphCount;
    // Each index found must be the next one expected, so a repeated, skipped or swapped glyph
    // fails at once. It stops the test there because one slip would shift all the later indexes.
    // The total at the end shows that no glyph is left over.
    for (char32_t code = 127; code < 0x3000; ++code) {
        const int index = GlyphFont::IndexOf(code);
        if (index < 0)
            continue;
        ASSERT_EQ(index, expected) << "U+" << std::hex << static_cast<std::uint32_t>(code);
        ++expected;
    }
    EXPECT_EQ(expected, GlyphFont::GlyphCount());
}

TEST(GlyphFontTest, LettersOfLatin1AndLatinExtendedAAllHaveGlyphs)
{
    // The range also takes in U+00D7 and U+00F7, the multiplication and division signs, so these
    // need glyphs as well.
    for (char32_t code = 0xC0; code <= 0x17F; ++code) {
        const int index = GlyphFont::IndexOf(code);
        ASSERT_GE(index, GlyphFont::kAsciiGlyphCount) << Utf8(code);
        EXPECT_FALSE(RowsBlank(GlyphRows(index), 0, 12)) << Utf8(code);
    }
    // These lie outside the range above: some punctuation below U+00C0, the S and T with a comma
    // below, and a few signs from U+2000 on.
    for (char32_t code : std::u32string(U"¡¿«»°ȘșȚț’†–"))
        EXPECT_GE(GlyphFont::IndexOf(code), GlyphFont::kAsciiGlyphCount) << Utf8(code);
}

TEST(GlyphFontTest, NoTwoCharactersShareAGlyphExceptEthAndDWithStroke)
{
    // A lost accent would make a letter look like its base letter or a sibling.
    std::vector<std::pair<std::string, Rows>> seen;
    std::vector<std::string> clashes;
    for (char32_t code = 33; code < 0x3000; ++code) {
        if (GlyphFont::IndexOf(code) < 0)
            continue;
        const Rows rows = RowsOf(code);
        // Each glyph is compared with those before it, so a clash is named once, lower code point
        // first: U+00D0 and then U+0110. The expected list holds that single pair, so the test
        // also fails if those two come to differ.
        for (const auto& [name, other] : seen)
            if (other == rows)
                clashes.push_back(name + Utf8(code));
        seen.emplace_back(Utf8(code), rows);
    }
    EXPECT_EQ(clashes, std::vector<std::string> { "\u00D0\u0110" });
}

// One group of letters whose marks share the same rows. A false belowBlank makes no claim about
// rows 0 and 1; it is used where a descender or the mark itself has ink there.
struct MarkCase {
    const char* name;
    std::u32string letters;
    int markFrom; // the mark's rows, which must hold ink
    int markTo;
    bool belowBlank; // rows 0..1 hold nothing
};

TEST(GlyphFontTest, MarksSitAboveOrBelowTheirLetters)
{
    // Over a capital the mark has just row 12, while over a lowercase letter it has rows 10 and
    // 11, above the x-height that ends in row 8.
    const std::vector<MarkCase> cases = {
        { "accent over a capital",
          U"ÀÁÂÃÄÅÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝĀĂĆĈĊČĎĒĔĖĚĜĞĠĤĨĪĬİĴĹŃŇŌŎŐŔŘŚŜŠŤŨŪŬŮŰŴŶŸŹŻŽ", 12, 12, true },
        { "accent over a lowercase letter",
          U"àáâãäåèéêëìíîïñòóôõöùúûüāăćĉċčēĕėěĩīĭńňōŏőŕřśŝšũūŭůűŵźżž", 10, 11, true },
        { "accent over a descending letter", U"ýÿŷĝğġģ", 10, 11, false },
        { "mark under a capital", U"ĄÇĘĢĮĶĻŅŖŞŢŲȘȚ", 0, 1, false },
        { "mark under a lowercase letter", U"ąçęįķļņŗşţųșț", 0, 1, false },
    };
    for (const MarkCase& c : cases) {
        for (char32_t code : c.letters) {
            const Rows rows = RowsOf(code);
            // Ink anywhere in the range is enough, so a mark may leave one of two rows empty.
            EXPECT_FALSE(RowsBlank(rows, c.markFrom, c.markTo)) << c.name << ": " << Utf8(code);
            if (c.belowBlank) {
                EXPECT_TRUE(RowsBlank(rows, 0, 1)) << c.name << ": " << Utf8(code);
            }
        }
    }
}

// A capital with a mark above is its plain capital with one row taken out of the body,
// rows 2..11, under a mark in row 12: as tall as the letters around it but for one row.
TEST(GlyphFontTest, AccentedCapitalsStandAtTheHeightOfTheirPlainCapital)
{
    const std::u32string accented =
        U"ÀÁÂÃÄÅÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝĀĂĆĈĊČĎĒĔĖĚĜĞĠĤĨĪĬİĴĹŃŇŌŎŐŔŘŚŜŠŤŨŪŬŮŰŴŶŸŹŻŽ";
    const std::u32string plain =
        U"AAAAAAEEEEIIIINOOOOOUUUUYAACCCCDEEEEGGGHIIIIJLNNOOORRSSSTUUUUUWYYZZZ";
    // The strings are paired by position, and a missing letter would run past the end of the
    // shorter one or compare the wrong pair.
    ASSERT_EQ(accented.size(), plain.size());
    for (std::size_t i = 0; i < accented.size(); ++i) {
        const Rows rows = RowsOf(accented[i]);
        const Rows base = RowsOf(plain[i]);
        bool oneRowShorter = false;
        // Tries each row of the plain capital as the one taken out. With dropped = 5, rows 2..4
        // must equal rows 2..4 of the plain letter, and rows 5..11 must equal its rows 6..12. With
        // dropped = 12 nothing is skipped, and rows 2..11 must match as they are.
        for (int dropped = 2; dropped <= 12 && !oneRowShorter; ++dropped) {
            bool same = true;
            for (int r = 2, from = 2; r <= 11; ++r, ++from) {
                if (from == dropped)
                    ++from;
                same = same && rows[std::size_t(r)] == base[std::size_t(from)];
            }
            oneRowShorter = same;
        }
        EXPECT_TRUE(oneRowShorter)
            << Utf8(accented[i]) << " is not " << Utf8(plain[i]) << " less one row: " << Hex(rows);
        EXPECT_NE(rows[12], 0) << Utf8(accented[i]) << " has no mark in row 12";
    }
}

std::u32string Decode(std::string_view text)
{
    std::u32string out;
    ForEachCharacter(text, [&out](char32_t c) { out += c; });
    return out;
}

struct DecodeCase {
    const char* name;
    std::string_view bytes;
    std::u32string expected;
};

TEST(GlyphFontTest, DecodesUtf8AndFallsBackToLatin1ByteByByte)
{
    using namespace std::string_view_literals;
    // A well-formed sequence gives one character; otherwise its first byte is taken alone and
    // decoding goes on at the next byte. So E2 C3 A9 gives E2, and then C3 A9 still joins into E9.
    // C0 AF is refused since it would spell U+002F in too many bytes, ED A0 80 since it is the
    // surrogate D800, and F4 90 80 80 since it is 0x110000. The sv suffix keeps the embedded NUL,
    // and "berg" is a literal of its own because its b and e would be read into the hex escape.
    const std::vector<DecodeCase> cases = {
        { "empty", ""sv, U"" },
        { "ascii", "Ann 1843"sv, U"Ann 1843" },
        { "embedded NUL counts", "a\0b"sv, { U'a', U'\0', U'b' } },
        { "two bytes", "\xC3\xA5sa \xC5\x81"sv, U"\u00E5sa \u0141" },
        { "smallest two-byte", "\xC2\x80"sv, { char32_t(0x80) } },
        { "three bytes", "\xE2\x80\xA0 \xE2\x82\xAC"sv, U"\u2020 \u20AC" },
        { "largest three-byte", "\xEF\xBF\xBF"sv, { char32_t(0xFFFF) } },
        { "four bytes", "\xF0\x9F\x98\x80"sv, { char32_t(0x1F600) } },
        { "largest code point", "\xF4\x8F\xBF\xBF"sv, { char32_t(0x10FFFF) } },
        { "latin-1 text",
          "\xC5sa \xD6"
          "berg"sv,
          U"\u00C5sa \u00D6berg" },
        { "lone continuation", "a\x80\xBF"sv, { U'a', char32_t(0x80), char32_t(0xBF) } },
        { "truncated at end", "\xE2\x82"sv, { char32_t(0xE2), char32_t(0x82) } },
        { "truncated before ascii", "\xC3z"sv, { char32_t(0xC3), U'z' } },
        { "broken sequence then a valid one",
          "\xE2\xC3\xA9"sv,
          { char32_t(0xE2), char32_t(0xE9) } },
        { "overlong two-byte",
          "\xC0\xAF\xC1\xBF"sv,
          { char32_t(0xC0), char32_t(0xAF), char32_t(0xC1), char32_t(0xBF) } },
        { "overlong three-byte",
          "\xE0\x80\xAF"sv,
          { char32_t(0xE0), char32_t(0x80), char32_t(0xAF) } },
        { "overlong four-byte",
          "\xF0\x8F\xBF\xBF"sv,
          { char32_t(0xF0), char32_t(0x8F), char32_t(0xBF), char32_t(0xBF) } },
        { "surrogate", "\xED\xA0\x80"sv, { char32_t(0xED), char32_t(0xA0), char32_t(0x80) } },
        { "above U+10FFFF",
          "\xF4\x90\x80\x80"sv,
          { char32_t(0xF4), char32_t(0x90), char32_t(0x80), char32_t(0x80) } },
        { "lead bytes F5 to FF", "\xF5\xFF"sv, { char32_t(0xF5), char32_t(0xFF) } },
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.expected) << c.name;
        // The count must follow the same fallback as the decoding: the two bytes of a cut sequence
        // count as two characters.
        EXPECT_EQ(CharacterCount(c.bytes), c.expected.size()) << c.name;
    }
}

TEST(GlyphFontTest, DecodeCharacterAdvancesPastOneCharacter)
{
    const std::string_view text = "\xC3\xB6x\xF0\x9F\x98\x80\xFF";
    // pos is a byte offset that each call reads and moves on: by 2, 1 and 4 bytes for the valid
    // characters, and by 1 for the stray FF, ending at the text's length of 8.
    std::size_t pos = 0;
    EXPECT_EQ(DecodeCharacter(text, pos), U'\u00F6');
    EXPECT_EQ(pos, 2u);
    EXPECT_EQ(DecodeCharacter(text, pos), U'x');
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(DecodeCharacter(text, pos), char32_t(0x1F600));
    EXPECT_EQ(pos, 7u);
    EXPECT_EQ(DecodeCharacter(text, pos), char32_t(0xFF));
    EXPECT_EQ(pos, 8u);
}

} // namespace
} // namespace quorvell
