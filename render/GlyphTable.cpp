/*
 * Joins the glyph rows into one constant array at compile time and hands out views of it and of
 * the code point list; both have static storage, so the views stay valid for the whole run.
 */
#include "render/GlyphTable.h"

#include "render/GlyphAscii.h"

#include <array>

namespace quorvell {

namespace {

constexpr int kRowsPerGlyph = 13;
constexpr int kAsciiCount = static_cast<int>(kAsciiGlyphRows.size()) / kRowsPerGlyph;
static_assert(kAsciiCount == 95);

// Letters beyond ASCII follow here; none yet.
constexpr std::array<char32_t, 0> kExtendedCodes {};

constexpr std::array<std::uint8_t, (kAsciiCount + kExtendedCodes.size()) * kRowsPerGlyph>
BuildTable()
{
    std::array<std::uint8_t, (kAsciiCount + kExtendedCodes.size()) * kRowsPerGlyph> table {};
    // A source longer than the table would write out of range here, which fails to compile because
    // kTable is constexpr.
    for (std::size_t i = 0; i < kAsciiGlyphRows.size(); ++i)
        table[i] = kAsciiGlyphRows[i];
    return table;
}

constexpr auto kTable = BuildTable();

} // namespace

std::span<const std::uint8_t> GlyphTableRows()
{
    return kTable;
}

std::span<const char32_t> GlyphTableExtendedCodes()
{
    return kExtendedCodes;
}

} // namespace quorvell
