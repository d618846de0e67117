#pragma once

#include "geometry/Vector.h"
#include "platform/RasterTypes.h"
#include "render/LinkLine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// One line of a sign, a view of text its panel holds; an absent line keeps its row blank.
using SignLine = std::optional<std::string_view>;

// A sign's rows seen too low to be read give way to its name alone (line 0), drawn as one
// row over the rows' area: this high, with its bottom this far above the rows' bottom, and
// as wide as the widest row; in the units of the rows' own frame. All 0 without a name.
struct NameRow {
    double height = 0.0;
    double bottom = 0.0;
    double width = 0.0;
};
NameRow NameRowOf(std::span<const SignLine> lines, double charWidth, double lineHeight,
                  double lineGap);
// The same from the number of rows, the widest row's and the name's lengths in characters.
NameRow NameRowFor(std::size_t lineCount, std::size_t widest, std::size_t nameLength,
                   double charWidth, double lineHeight, double lineGap);

// What a pass over the scene does besides drawing, or instead of it. A pass is a set of
// these, held by the renderer and changed only for a scope (Renderer::Enter).
enum class PassFlag : std::uint8_t {
    Measure = 1,     // draw nothing; FillPolygon widens boundsMin/boundsMax
    RecordPoint = 2, // store the first projected point of a call in lastPoint
    Pick = 4,        // FillPolygon counts inside corners, keeps pickNearest
    ViewsKept = 8,   // the faces already hold the view matrices the pass would give them
};

class PassSet {
public:
    constexpr PassSet() = default;
    constexpr PassSet(PassFlag flag)
        : bits(std::uint8_t(flag))
    { }
    constexpr bool Has(PassFlag flag) const { return (bits & std::uint8_t(flag)) != 0; }
    constexpr PassSet With(PassSet more) const { return FromBits(bits | more.bits); }
    constexpr PassSet Without(PassSet less) const { return FromBits(bits & ~less.bits); }
    // A plain drawing: none of the flags.
    constexpr bool Drawing() const { return bits == 0; }
    constexpr std::uint8_t Bits() const { return bits; }
    constexpr bool operator==(const PassSet&) const = default;

private:
    static constexpr PassSet FromBits(int b)
    {
        PassSet set;
        set.bits = std::uint8_t(b);
        return set;
    }
    std::uint8_t bits = 0;
};

class Renderer;

// Whether the links DrawLink draws for the lifetime of a LinkRun scope form a run.
enum class LinkRunning : std::uint8_t { Off, On };

// A run of links (see Renderer::RunLinks) for the lifetime of the scope, and as it was
// before after.
class [[nodiscard]] LinkRun {
public:
    LinkRun(Renderer& renderer, LinkRunning running);
    ~LinkRun();
    LinkRun(const LinkRun&) = delete;
    LinkRun& operator=(const LinkRun&) = delete;

private:
    Renderer& renderer;
    LinkRunning before;
};

// The renderer's pass for the lifetime of the scope, and the one before it again after.
class [[nodiscard]] PassScope {
public:
    PassScope(Renderer& renderer, PassSet pass);
    ~PassScope();
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    Renderer& renderer;
    PassSet before;
};

// The drawing state of one pane. Every primitive projects its points with a matrix,
// truncates toward zero to device pixels and draws through the surface's device context.
class Renderer {
public:
    Box screenBox; // the pane's screen volume, in pane pixels, y down
    Vec4 boundsMin { 0, 0, 0, 1 };
    Vec4 boundsMax { 0, 0, 0, 1 };
    Vec4 pickNearest { 0, 0, 0, 1 };
    Vec4 lastPoint { 0, 0, 0, 1 };
    // The pass under way; a plain drawing outside every scope.
    PassSet Pass() const { return pass; }
    bool Measuring() const { return pass.Has(PassFlag::Measure); }
    bool Picking() const { return pass.Has(PassFlag::Pick); }
    bool RecordingPoint() const { return pass.Has(PassFlag::RecordPoint); }
    bool ViewsKept() const { return pass.Has(PassFlag::ViewsKept); }
    // The pass with flags added for the scope the result lives in.
    PassScope Enter(PassSet flags) { return PassScope(*this, pass.With(flags)); }
    // The pass with flag on or off for the scope, as kept says.
    PassScope Keep(PassFlag flag, bool kept)
    {
        return PassScope(*this, kept ? pass.With(flag) : pass.Without(flag));
    }

    Face* pickedNode = nullptr; // the face recorded as picked; not owned
    // When set, DrawLink also appends its arguments here, so that the same lines can be
    // drawn again without working them out (DrawList::DrawLinks). Not owned.
    std::vector<LinkLine>* linkRecord = nullptr;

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
    // Links drawn in a run, where nothing but DrawLink draws on the surface between them:
    // a link that would paint the pixels of the link just before it, in its colour, is
    // recorded but not drawn again (at a distance many lines of a family fall on one
    // pixel path). Outside a run, and while recording a point, every link is drawn.
    LinkRun RunLinks(LinkRunning running) { return LinkRun(*this, running); }
    void DrawQuadOutline(DrawSurface& surface, const std::array<Vec4, 4>& points, Colour colour);
    // Front rectangle, side edges of the given length, back rectangle where they end.
    void DrawPrism(DrawSurface& surface, const Box& pointBox, const Matrix4& matrix, Colour front,
                   Colour side, Colour back, std::int16_t length);
    // Back rectangle, the depth edges when sides is Included, then the front rectangle.
    void DrawBoxEdges(DrawSurface& surface, MatrixFrame matrixBox, const Box& pointBox,
                      Colour colour, BoxSides sides);
    // Writes projected corners 0..n-1 of pointBox. Returns 1 when any corner was inside
    // the screen box (0 otherwise), or while picking the number of corners counted inside.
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

private:
    friend class PassScope;
    friend class LinkRun;
    PassSet pass;
    // The last link a run drew: its end pixels and colour, on which surface.
    struct LastLink {
        const DeviceContext* dc = nullptr;
        PixelPoint from, to;
        Colour colour = 0;
    };
    LinkRunning linkRun = LinkRunning::Off;
    LastLink lastLink; // dc none: no link drawn yet in the run
};

inline LinkRun::LinkRun(Renderer& renderer, LinkRunning running)
    : renderer(renderer)
    , before(renderer.linkRun)
{
    renderer.linkRun = running;
    renderer.lastLink = Renderer::LastLink {};
}

inline LinkRun::~LinkRun()
{
    renderer.linkRun = before;
    renderer.lastLink = Renderer::LastLink {};
}

inline PassScope::PassScope(Renderer& renderer, PassSet pass)
    : renderer(renderer)
    , before(renderer.pass)
{
    renderer.pass = pass;
}

inline PassScope::~PassScope()
{
    renderer.pass = before;
}

void UnionRect(PixelRect& result, const PixelRect& a, const PixelRect& b);

} // namespace quorvell
