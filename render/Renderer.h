#pragma once

#include "geometry/Vector.h"
#include "platform/RasterTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvell {

class DeviceContext;
class Face;
class Picture;

// What one pane draws on: its device context, or none (a pass that only measures or picks).
struct DrawSurface {
    DeviceContext* dc = nullptr;
};

// Whether DrawBoxEdges also draws the four depth edges between front and back.
enum class BoxSides : std::uint8_t { Omitted, Included };

// Which colour fills a sign's panel: its own fill colour, or the override colour given
// with it (a marked panel's).
enum class PanelFill : std::uint8_t { Own, Override };

// A text box in the frame of a matrix box: offsets from its corner 0, width and height.
struct TextBox {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The matrix a primitive projects with, and the corner 0 its text is placed from: a box's
// own, or a face's view matrix with the corner of its panel.
struct MatrixFrame {
    MatrixFrame(const Box& box)
        : matrix(box.matrix)
        , corner0(box.corners[0])
    { }
    MatrixFrame(const Matrix4& matrix, const Vec4& corner0)
        : matrix(matrix)
        , corner0(corner0)
    { }
    const Matrix4& matrix;
    const Vec4& corner0;
};

// One line of a sign; an absent line keeps its row blank.
using SignLine = std::optional<std::string>;

// The drawing state of one pane. Every primitive projects its points with a matrix,
// truncates toward zero to device pixels and draws through the surface's device context.
class Renderer {
public:
    Box screenBox;                // the pane's screen volume, in pane pixels, y down
    std::uint8_t measureOnly = 0; // draw nothing; FillPolygon widens boundsMin/boundsMax
    std::uint8_t recordPoint = 0; // store the first projected point of a call in lastPoint
    std::uint8_t pickMode = 0;    // FillPolygon counts inside corners, keeps pickNearest
    // Set by a pass whose faces already hold the view matrices it would give them.
    std::uint8_t viewsKept = 0;
    Vec4 boundsMin { 0, 0, 0, 1 };
    Vec4 boundsMax { 0, 0, 0, 1 };
    Vec4 pickNearest { 0, 0, 0, 1 };
    Vec4 lastPoint { 0, 0, 0, 1 };
    std::uint8_t zoomToSelection = 0;
    Face* pickedNode = nullptr; // the face recorded as picked; not owned

    // Lines never paint their end pixel; a surface without a device context gets nothing drawn (measuring, picking
    // and recording still happen). Colours are 0x00BBGGRR.

    // A dot: the line from the projected point to one pixel right and below it, in a pen
    // of penWidth (2 gives a small square).
    void DrawDot(DrawSurface& surface, MatrixFrame matrixBox, const Vec4& point, int penWidth,
                 Colour colour);
    // A one-pixel line from a to b. A length other than 1 puts b at that distance from a
    // (3D, before projection) on the line through both; a negative one points away from b.
    void DrawLine(DrawSurface& surface, const Matrix4& matrix, const Vec4& a, const Vec4& b,
                  Colour colour, std::int16_t length);
    void DrawLine(DrawSurface& surface, MatrixFrame matrixBox, const Vec4& a, const Vec4& b,
                  Colour colour, std::int16_t length);
    // A one-pixel line between two points already in pane pixels (x and y used).
    void DrawScreenLine(DrawSurface& surface, const Vec4& p, const Vec4& q, Colour colour);
    // The line joining two signs, between points already in pane pixels: black, or pale
    // grey where both end signs are seen smaller than kSolidPanelBelow pixels across
    // (endA and endB are the smaller sides of the two signs, render/DetailLevel.h).
    void DrawLink(DrawSurface& surface, const Vec4& p, const Vec4& q, double endA, double endB);
    void DrawQuadOutline(DrawSurface& surface, const std::array<Vec4, 4>& points, Colour colour);
    // Front rectangle, side edges of the given length, back rectangle where they end.
    void DrawPrism(DrawSurface& surface, const Box& pointBox, const Matrix4& matrix, Colour front,
                   Colour side, Colour back, std::int16_t length);
    // Back rectangle, the depth edges when sides is Included, then the front rectangle.
    void DrawBoxEdges(DrawSurface& surface, MatrixFrame matrixBox, const Box& pointBox,
                      Colour colour, BoxSides sides);
    // Writes projected corners 0..n-1 of pointBox. Returns 1 when any corner was inside
    // the screen box (0 otherwise), or in pickMode the number of corners counted inside.
    // Fills with the alternate rule and outlines in a pen of penWidth, or lays the
    // picture into corners 3, 2, 0 with a frame in the fill colour.
    std::uint8_t FillPolygon(DrawSurface& surface, MatrixFrame matrixBox, Box& pointBox, int n,
                             int penWidth, Colour fill, Colour edge, const Picture* picture);
    std::uint8_t DrawSignText(DrawSurface& surface, MatrixFrame matrixBox, Box& pointBox,
                              Colour edge, Colour fill, const std::string* text,
                              const TextBox& textBox, Colour textColour, PanelFill fillWith,
                              Colour overrideFill);
    // lines.size() is the line count; line 0 is drawn on top.
    std::uint8_t DrawSignLines(DrawSurface& surface, MatrixFrame matrixBox, Box& pointBox,
                               Colour edge, Colour fill, std::span<const SignLine> lines, double x,
                               double y, double z, double charWidth, double lineHeight,
                               double lineGap, Colour textColour, PanelFill fillWith,
                               Colour overrideFill, const Picture* picture);
    void DrawTextLines(DrawSurface& surface, MatrixFrame matrixBox, std::span<const SignLine> lines,
                       double x, double y, double z, double charWidth, double lineHeight,
                       double lineGap, Colour colour);
    // UTF-8 text (other bytes as Latin-1) in the text box at offsets (x, y, z) from the
    // matrix box's corner 0, one cell per character; y grows up the screen.
    void DrawString(DrawSurface& surface, MatrixFrame matrixBox, std::string_view text, double x,
                    double y, double z, double width, double height, Colour colour);
    // One glyph with its bottom row at y: nothing under one pixel, filled font pixels when
    // a font pixel covers more than a screen pixel, sampled pixels otherwise.
    void DrawGlyph(DrawSurface& surface, MatrixFrame matrixBox, int glyphIndex, double x, double y,
                   double z, double cellWidth, double cellHeight, double columnsPerPixel,
                   double rowsPerPixel, Colour colour);
};

void UnionRect(PixelRect& result, const PixelRect& a, const PixelRect& b);

} // namespace quorvell
