#pragma once

#include "render/GlyphAscii.h"

#include <array>
#include <cstdint>
#include <string_view>

// The building blocks of the font's letters beyond ASCII: base letters, accent marks and
// the helpers that put them together. The helpers run only at compile time, so a shape
// that would leave the cell, or a mark that would cover its letter, stops the build.
namespace quorvell::glyph_shapes {

constexpr int kRows = 13;
using Glyph = std::array<std::uint8_t, kRows>; // byte 0 the bottom row, bit 7 the left column

consteval Glyph Ascii(char c)
{
    Glyph g {};
    const int start = (c - 32) * kRows;
    for (int r = 0; r < kRows; ++r)
        g[r] = kAsciiGlyphRows[start + r];
    return g;
}

// A shape drawn as text, its first string being row topRow and each next one a row lower;
// '#' is ink. Strings may be shorter than 8 columns.
template <typename... Row>
consteval Glyph Art(int topRow, Row... rows)
{
    Glyph g {};
    int r = topRow;
    for (std::string_view row : { std::string_view(rows)... }) {
        if (r < 0 || row.size() > 8)
            throw "Art: the shape does not fit the cell";
        for (std::size_t c = 0; c < row.size(); ++c)
            if (row[c] == '#')
                g[r] |= static_cast<std::uint8_t>(0x80 >> c);
        --r;
    }
    return g;
}

// Moves a shape right by the given number of columns (left when negative).
consteval Glyph Shifted(Glyph g, int columns)
{
    for (auto& row : g) {
        if (columns >= 0 ? (row & ((1 << columns) - 1)) != 0
                         : (row & (0xFF00 >> -columns) & 0xFF) != 0)
            throw "Shifted: the shape would leave the cell";
        row = static_cast<std::uint8_t>(columns >= 0 ? row >> columns : row << -columns);
    }
    return g;
}

// Moves a shape up by one row: accents sit a row higher over capitals than over lowercase.
consteval Glyph Raised(Glyph g)
{
    if (g[kRows - 1] != 0)
        throw "Raised: the shape would leave the cell";
    for (int r = kRows - 1; r > 0; --r)
        g[r] = g[r - 1];
    g[0] = 0;
    return g;
}

// The glyph without the given rows; the rows above them move down, so the glyph keeps
// its baseline and loses height.
template <typename... Row>
consteval Glyph Squeezed(const Glyph& g, Row... dropped)
{
    bool drop[kRows] = {};
    for (int r : { dropped... }) {
        if (r < 0 || r >= kRows || drop[r])
            throw "Squeezed: no such row, or a row given twice";
        drop[r] = true;
    }
    Glyph out {};
    int to = 0;
    for (int r = 0; r < kRows; ++r)
        if (!drop[r])
            out[to++] = g[r];
    return out;
}

// A letter with a diacritic mark. The mark must not cover any pixel of the letter: the
// compiler rejects one that does.
consteval Glyph With(Glyph letter, Glyph mark)
{
    for (int r = 0; r < kRows; ++r) {
        if ((letter[r] & mark[r]) != 0)
            throw "With: the mark overlaps the letter";
        letter[r] |= mark[r];
    }
    return letter;
}

// A letter crossed by a stroke or bar, which may overlap it.
consteval Glyph Struck(Glyph letter, Glyph stroke)
{
    for (int r = 0; r < kRows; ++r)
        letter[r] |= stroke[r];
    return letter;
}

// Marks above lowercase letters (x-height rows 2..8): rows 10 and 11, over row 9 left
// blank.
inline constexpr Glyph kGrave = Art(11, "..##....", "...##...");
inline constexpr Glyph kAcute = Art(11, "....##..", "...##...");
inline constexpr Glyph kCircumflex = Art(11, "...##...", ".##..##.");
inline constexpr Glyph kCaron = Art(11, ".##..##.", "...##...");
inline constexpr Glyph kBreve = Art(11, ".#....#.", "..####..");
inline constexpr Glyph kTilde = Art(11, ".###..#.", ".#..###.");
inline constexpr Glyph kDiaeresis = Art(11, ".##..##.", ".##..##.");
inline constexpr Glyph kDotAbove = Art(11, "...##...", "...##...");
inline constexpr Glyph kDoubleAcute = Art(11, "...##.##", "..##.##.");
inline constexpr Glyph kMacron = Art(10, ".######.");
inline constexpr Glyph kRing = Art(12, "..####..", ".##..##.", "..####..");
// Latvian g carries its comma above, since its descender takes the rows below.
inline constexpr Glyph kCommaAbove = Art(12, "....#...", "...##...", "...##...");

// Marks in rows 11 and 12, in thin strokes, over the lowercase letters whose ascenders
// are cut to row 10, and the acute as a sign of its own.
inline constexpr Glyph kAcuteCap = Art(12, ".....#..", "....#...");
inline constexpr Glyph kCircumflexCap = Art(12, "...##...", "..#..#..");

// Capitals with a mark above keep the plain capital's height but for one row, picked
// where a stroke runs straight (rows 2..11), so that they stand as tall as the letters
// around them; the mark takes row 12 alone, in one row. The plain capitals fill rows 2..12
// themselves, so one row is all the cell leaves to a mark.
inline constexpr Glyph kTallA = Squeezed(Ascii('A'), 4);
inline constexpr Glyph kTallC = Squeezed(Ascii('C'), 7);
inline constexpr Glyph kTallD = Squeezed(Ascii('D'), 7);
inline constexpr Glyph kTallE = Squeezed(Ascii('E'), 9);
inline constexpr Glyph kTallG = Squeezed(Ascii('G'), 9);
inline constexpr Glyph kTallH = Squeezed(Ascii('H'), 9);
inline constexpr Glyph kTallI = Squeezed(Ascii('I'), 7);
inline constexpr Glyph kTallJ = Squeezed(Ascii('J'), 7);
inline constexpr Glyph kTallL = Squeezed(Ascii('L'), 7);
inline constexpr Glyph kTallN = Squeezed(Ascii('N'), 11);
inline constexpr Glyph kTallO = Squeezed(Ascii('O'), 7);
inline constexpr Glyph kTallR = Squeezed(Ascii('R'), 9);
inline constexpr Glyph kTallS = Squeezed(Ascii('S'), 9);
inline constexpr Glyph kTallT = Squeezed(Ascii('T'), 7);
inline constexpr Glyph kTallU = Squeezed(Ascii('U'), 7);
inline constexpr Glyph kTallW = Squeezed(Ascii('W'), 9);
inline constexpr Glyph kTallY = Squeezed(Ascii('Y'), 4);
inline constexpr Glyph kTallZ = Squeezed(Ascii('Z'), 8);

// The one-row marks over those capitals, each unlike the others a letter can carry.
inline constexpr Glyph kGraveTop = Art(12, ".##.....");
inline constexpr Glyph kAcuteTop = Art(12, ".....##.");
inline constexpr Glyph kCircumflexTop = Art(12, "..####..");
inline constexpr Glyph kCaronTop = Art(12, ".#.##.#.");
inline constexpr Glyph kBreveTop = Art(12, ".#....#.");
inline constexpr Glyph kTildeTop = Art(12, ".###.##.");
inline constexpr Glyph kDiaeresisTop = Art(12, ".##..##.");
inline constexpr Glyph kDotAboveTop = Art(12, "...##...");
inline constexpr Glyph kMacronTop = Art(12, ".######.");
inline constexpr Glyph kDoubleAcuteTop = Art(12, "...#..#.");
inline constexpr Glyph kRingTop = Art(12, "..#..#..");

// Marks below the baseline, rows 0 and 1, centred unless shifted.
inline constexpr Glyph kCedilla = Art(1, "....##..", "..###...");
inline constexpr Glyph kCommaBelow = Art(1, "...##...", "..##....");
// Hangs from the bottom right of a letter: shift it under the letter's last stroke.
inline constexpr Glyph kOgonek = Art(1, "##......", ".###....");

// Marks beside a tall letter: the apostrophe-like caron of d, l, L and t, and the middle
// dot of Catalan l; both at column 0, to be shifted.
inline constexpr Glyph kSideCaron = Art(12, "##......", "##......", "#.......");
inline constexpr Glyph kMiddleDot = Art(7, "##......", "##......");

// h and l with their ascenders cut to row 10, for an accent above them.
inline constexpr Glyph kShortSmallH = Squeezed(Ascii('h'), 12, 11);
inline constexpr Glyph kShortSmallL = Squeezed(Ascii('l'), 11, 10);

// Lowercase bases: i and j without their dots, and a narrower d that leaves room for
// its caron at the right.
inline constexpr Glyph kDotlessI = { 0x00, 0x00, 0x3c, 0x18, 0x18, 0x18, 0x18,
                                     0x18, 0x38, 0x00, 0x00, 0x00, 0x00 };
inline constexpr Glyph kDotlessJ = { 0x7c, 0xc6, 0x06, 0x06, 0x06, 0x06, 0x06,
                                     0x06, 0x0e, 0x00, 0x00, 0x00, 0x00 };
inline constexpr Glyph kNarrowD = { 0x00, 0x00, 0x7c, 0xcc, 0xcc, 0xcc, 0xcc,
                                    0xcc, 0x7c, 0x0c, 0x0c, 0x0c, 0x0c };

// Capital eth, which is also the Croatian capital D with stroke.
inline constexpr Glyph kEth = { 0x00, 0x00, 0xf8, 0xcc, 0xc6, 0xc3, 0xc3,
                                0xf3, 0xc3, 0xc3, 0xc6, 0xcc, 0xf8 };

} // namespace quorvell::glyph_shapes
