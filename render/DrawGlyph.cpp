#include "render/Renderer.h"

#include "platform/DeviceContext.h"
#include "render/DrawingState.h"
#include "render/GlyphFont.h"
#include "render/PixelCoordinates.h"

namespace quorvell {
namespace {

constexpr std::uint8_t kBitMasks[8] = { 1, 2, 4, 8, 16, 32, 64, 128 };

} // namespace

// Font pixel (row r, bit b) has its corner at (x + cellWidth - b·colW, y - r·rowH, z) in
// the matrix box's frame: bit 0 is the rightmost column, rows stack toward -y (up the
// screen) from the bottom row at y. Glyphs under one pixel in either direction are
// skipped; glyphs whose font pixels cover more than a screen pixel are drawn as filled
// cells, each covering its own screen area and no more, the rest by sampling every
// step-th row and column.
void Renderer::DrawGlyph(DrawSurface& surface, MatrixFrame matrixBox, int glyphIndex, double x,
                         double y, double z, double cellWidth, double cellHeight,
                         double columnsPerPixel, double rowsPerPixel, Colour colour)
{
    if (Measuring() || surface.dc == nullptr)
        return;
    if (glyphIndex < 0 || glyphIndex >= GlyphFont::GlyphCount())
        return;
    const std::uint8_t* rows = GlyphFont::Rows(glyphIndex);
    if (rows == nullptr)
        return;
    constexpr int kColumns = GlyphFont::kGlyphWidth;
    constexpr int kRows = GlyphFont::kGlyphHeight;
    if (!(columnsPerPixel < kColumns && rowsPerPixel < kRows))
        return;

    const double colW = cellWidth / kColumns;
    const double rowH = cellHeight / kRows;
    const Matrix4& m = matrixBox.matrix;
    DeviceContext& dc = *surface.dc;

    if (columnsPerPixel < 1 || rowsPerPixel < 1) {
        // No outline: each font pixel covers the screen pixels whose centres lie in it,
        // so neighbouring font pixels tile and the gaps between strokes stay open.
        SelectedPen pen(dc, Pen { 1, colour, PenStyle::Null });
        SelectedBrush brush(dc, Brush { colour });
        SelectedBackground background(dc, BackgroundMode::Opaque);
        for (int r = 0; r < kRows; ++r) {
            for (int b = 0; b < kColumns; ++b) {
                if ((rows[r] & kBitMasks[b]) == 0)
                    continue;
                const double X = x + cellWidth - b * colW;
                const double Y = y - r * rowH;
                const Vec4 cell[4] = { { X, Y, z, 1 },
                                       { X + colW, Y, z, 1 },
                                       { X + colW, Y - rowH, z, 1 },
                                       { X, Y - rowH, z, 1 } };
                PixelPoint points[4];
                for (int i = 0; i < 4; ++i) {
                    const Vec4 p = Transform(m, cell[i]);
                    points[i] = ToPixelPoint(p.x, p.y);
                }
                dc.Polygon(points, 4);
            }
        }
        return;
    }

    // Both between 1 and the limits: truncation gives steps of at least 1.
    const int columnStep = int(columnsPerPixel);
    const int rowStep = int(rowsPerPixel);
    for (int r = 0; r < kRows; r += rowStep) {
        for (int b = 0; b < kColumns; b += columnStep) {
            if ((rows[r] & kBitMasks[b]) == 0)
                continue;
            const Vec4 p = Transform(m, Vec4 { x + cellWidth - b * colW, y - r * rowH, z, 1 });
            dc.SetPixel(ToPixel(p.x), ToPixel(p.y), colour);
        }
    }
}

} // namespace quorvell
