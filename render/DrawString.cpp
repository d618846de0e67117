#include "render/Renderer.h"

#include "render/DetailLevel.h"
#include "render/GlyphFont.h"

#include <algorithm>

namespace quorvell {
namespace {

constexpr Colour kColourMask = 0x00FFFFFF;
// The single-precision values of 5/6 and 1.2: cells take 5/6 of the box width per
// character and advance by 1.2 cells, so len advances span the box.
constexpr double kCellShare = 0.8333333002196431;
constexpr double kAdvanceFactor = 1.2000000476837158;
// Sampling steps that stand for "no pixels" when a glyph projects to nothing.
constexpr double kNoColumns = 16.0;
constexpr double kNoRows = 26.0;

} // namespace

NameRow NameRowOf(std::span<const SignLine> lines, double charWidth, double lineHeight,
                  double lineGap)
{
    if (lines.empty() || !lines[0] || lines[0]->empty())
        return NameRow {};
    std::size_t widest = 0;
    for (const SignLine& line : lines)
        if (line)
            widest = std::max(widest, CharacterCount(*line));
    return NameRowFor(lines.size(), widest, CharacterCount(*lines[0]), charWidth, lineHeight,
                      lineGap);
}

NameRow NameRowFor(std::size_t lineCount, std::size_t widest, std::size_t nameLength,
                   double charWidth, double lineHeight, double lineGap)
{
    NameRow row;
    if (lineCount == 0 || nameLength == 0)
        return row;
    const double area = double(lineCount) * (lineHeight + lineGap) - lineGap;
    row.width = double(widest) * charWidth;
    // As high as the rows' area, but no higher than keeps the font's 8 by 13 cells across
    // the widest row.
    row.height = std::min(area, row.width / double(nameLength) / kCellShare * 13.0 / 8.0);
    row.bottom = area - row.height;
    return row;
}

std::uint8_t Renderer::DrawSignText(DrawSurface& surface, MatrixFrame matrixBox, Box& pointBox,
                                    Colour edge, Colour fill, const std::string* text,
                                    const TextBox& textBox, Colour textColour, PanelFill fillWith,
                                    Colour overrideFill)
{
    const std::uint8_t result =
        FillPolygon(surface, matrixBox, pointBox, 4, 0,
                    fillWith == PanelFill::Override ? overrideFill : fill, edge, nullptr);
    if (result != 0 && text != nullptr)
        DrawString(surface, matrixBox, *text, textBox.x, textBox.y, textBox.z, textBox.width,
                   textBox.height, textColour);
    return result;
}

std::uint8_t Renderer::DrawSignLines(DrawSurface& surface, MatrixFrame matrixBox, Box& pointBox,
                                     Colour edge, Colour fill, std::span<const SignLine> lines,
                                     double x, double y, double z, double charWidth,
                                     double lineHeight, double lineGap, Colour textColour,
                                     PanelFill fillWith, Colour overrideFill,
                                     const Picture* picture)
{
    const std::uint8_t result =
        FillPolygon(surface, matrixBox, pointBox, 4, 0,
                    fillWith == PanelFill::Override ? overrideFill : fill, edge, picture);
    if (result != 0 && picture == nullptr && !lines.empty())
        DrawTextLines(surface, matrixBox, lines, x, y, z, charWidth, lineHeight, lineGap,
                      textColour & kColourMask);
    return result;
}

// Line 0 gets the largest offset from corner 0, which puts it on top. Rows too low to be
// read, on a panel that has room for one readable row, give way to the name (line 0)
// alone, as large as the rows' area and the widest row allow.
void Renderer::DrawTextLines(DrawSurface& surface, MatrixFrame matrixBox,
                             std::span<const SignLine> lines, double x, double y, double z,
                             double charWidth, double lineHeight, double lineGap, Colour colour)
{
    const std::size_t count = lines.size();
    if (count > 1 && lines[0] && !lines[0]->empty()) {
        const Matrix4& m = matrixBox.matrix;
        const Vec4 origin = Transform(m, Vec4 { 0, 0, 0, 1 });
        const double rowPixels =
            Length(Difference(Transform(m, Vec4 { 0, lineHeight, 0, 1 }), origin));
        if (rowPixels < kReadableRowPixels) {
            // The name row is never higher than the rows' area: a panel too small for that
            // is passed without measuring its rows.
            const double area = double(count) * (lineHeight + lineGap) - lineGap;
            if (rowPixels * area / lineHeight < kReadableRowPixels)
                return;
            const NameRow name = NameRowOf(lines, charWidth, lineHeight, lineGap);
            if (rowPixels * name.height / lineHeight >= kReadableRowPixels)
                DrawString(surface, matrixBox, *lines[0], x, y + name.bottom, z, name.width,
                           name.height, colour);
            return;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!lines[i])
            continue;
        const double offset = double(count - 1 - i) * (lineHeight + lineGap);
        const double width = double(CharacterCount(*lines[i])) * charWidth;
        DrawString(surface, matrixBox, *lines[i], x, y + offset, z, width, lineHeight, colour);
    }
}

// The text box lies at offsets (x, y, z) from the matrix box's corner 0, in the frame of
// its matrix; y grows upward on the screen. One cell per character, as CharacterCount
// counts them; a character without a glyph leaves its cell empty. A text whose height is
// seen under kReadableRowPixels is not drawn.
void Renderer::DrawString(DrawSurface& surface, MatrixFrame matrixBox, std::string_view text,
                          double x, double y, double z, double width, double height, Colour colour)
{
    const std::size_t count = CharacterCount(text);
    if (height == 0 || width == 0 || count == 0)
        return;
    const double len = double(count);
    if (width / height / len > 1) {
        // Cells would come out wider than tall: keep them square and centre the text.
        x += (width - height * len) * 0.5;
        width = height * len;
    }
    const double cellWidth = width * kCellShare / len;
    const double advance = cellWidth * kAdvanceFactor;

    const Matrix4& m = matrixBox.matrix;
    const Vec4 origin = Transform(m, Vec4 { 0, 0, 0, 1 });
    const double pixelsPerColumn =
        Length(Difference(Transform(m, Vec4 { cellWidth, 0, 0, 1 }), origin)) /
        GlyphFont::kGlyphWidth;
    const double pixelsPerRow = Length(Difference(Transform(m, Vec4 { 0, height, 0, 1 }), origin)) /
        GlyphFont::kGlyphHeight;
    if (pixelsPerRow * GlyphFont::kGlyphHeight < kReadableRowPixels)
        return; // too low to be read: dots only
    const double columnsPerPixel = pixelsPerColumn != 0 ? 1 / pixelsPerColumn : kNoColumns;
    const double rowsPerPixel = pixelsPerRow != 0 ? 1 / pixelsPerRow : kNoRows;

    const Vec4& corner0 = matrixBox.corner0;
    double x0 = x + corner0.x;
    ForEachCharacter(text, [&](char32_t code) {
        const int glyph = GlyphFont::IndexOf(code);
        if (glyph >= 0)
            DrawGlyph(surface, matrixBox, glyph, x0, corner0.y - y, corner0.z - z, cellWidth,
                      height, columnsPerPixel, rowsPerPixel, colour);
        x0 += advance;
    });
}

} // namespace quorvell
