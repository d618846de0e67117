#include "tree/SignFace.h"

#include "geometry/SceneArena.h"
#include "render/GlyphFont.h"
#include "render/Picture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>
#include <utility>

namespace quorvell {

namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kGreen = Rgb(0, 255, 0);
constexpr Colour kRed = Rgb(255, 0, 0);

// The pass recording the projection of corner 0 in lastPoint, for the drawing of a panel
// that is the zoom anchor; the pass as it was for any other.
PassSet AnchorRecording(bool anchor)
{
    return anchor ? PassSet(PassFlag::RecordPoint) : PassSet();
}

// True when no glyph of any line could be drawn: a glyph needs its cell more than a pixel
// wide and its line more than a pixel tall on the pane, and every cell and line lies
// within the panel's width and height. Half a pixel for either edge of the panel leaves
// room for rounding.
bool TooSmallForText(const Face& panel)
{
    const Matrix4& m = panel.viewBox.matrix;
    const auto& c = panel.box.corners;
    auto edge = [&m](const Vec4& from, const Vec4& to) {
        const double dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
        const double x = m(0, 0) * dx + m(0, 1) * dy + m(0, 2) * dz;
        const double y = m(1, 0) * dx + m(1, 1) * dy + m(1, 2) * dz;
        const double z = m(2, 0) * dx + m(2, 1) * dy + m(2, 2) * dz;
        return std::sqrt(x * x + y * y + z * z);
    };
    return edge(c[3], c[2]) < 0.5 || edge(c[3], c[0]) < 0.5;
}

std::uint32_t LineLength(std::string_view line)
{
    return std::uint32_t(CharacterCount(line));
}

} // namespace

TextFace::TextFace(double cx, double cy, double cz, double hx, double hy, double hz,
                   const Matrix4& matrix, const std::string* text, double textX, double textY,
                   double textZ, double charWidth, double lineHeight)
    : BoxFace(cx, cy, cz, hx, hy, hz, matrix)
    , textX(textX)
    , textY(textY)
    , textZ(textZ)
    , charWidth(charWidth)
    , lineHeight(lineHeight)
{
    if (text != nullptr)
        this->text = *text;
}

TextFace::~TextFace() = default;

std::size_t TextFace::MovableSize() const
{
    return MovableSizeOf(*this);
}

Face* TextFace::MoveTo(void* place)
{
    return ::new (place) TextFace(std::move(*this));
}

void TextFace::Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                    std::uint8_t quick)
{
    RefreshViewBox(parentMatrix, renderer);
    // Text has nothing to measure: a measuring pass leaves it out.
    const std::string* shown =
        (quick == 0 && !renderer.Measuring() && text.has_value()) ? &*text : nullptr;
    // Cleared again afterwards, so that the anchor's recording never leaks into the
    // drawing of the panels that follow.
    const PassScope recording = renderer.Enter(AnchorRecording(anchor != 0));
    const TextBox textBox { textX, textY, textZ, charWidth, lineHeight };
    const PanelFill fillWith = marked != 0 ? PanelFill::Override : PanelFill::Own;
    drawn = renderer.DrawSignText(surface, ViewFrame(), box, kBlack, kGreen, shown, textBox, kBlack,
                                  fillWith, kRed);
}

void SignRows::Set(std::size_t row, std::initializer_list<std::string_view> parts)
{
    assert(row < rows.size() && "SignRows::Set(): no such row");
    rows[row] = Row { text.size(), 0, true };
    for (std::string_view part : parts) {
        text += part;
    }
    rows[row].size = text.size() - rows[row].from;
}

std::vector<SignLine> SignRows::Lines() const
{
    std::vector<SignLine> lines(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].set) {
            lines[i] = std::string_view(text).substr(rows[i].from, rows[i].size);
        }
    }
    return lines;
}

SignFace::SignFace(const TextLayout& layout, Person* person, Union* union_,
                   std::vector<SignLine> lines)
    : TextFace(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), nullptr, layout.textX, layout.textY,
               layout.textZ, layout.charWidth, layout.lineHeight)
    , person(person)
    , union_(union_)
    , lines(std::move(lines))
    , lineCount(std::uint32_t(this->lines.size()))
{
    std::size_t size = 0;
    for (const SignLine& line : this->lines) {
        size += line ? line->size() : 0;
    }
    if (size != 0) {
        lineText = std::make_unique<char[]>(size);
    }
    char* at = lineText.get();
    for (SignLine& line : this->lines) {
        if (line && line->empty()) {
            line = std::string_view(); // views nothing the caller holds
        } else if (line) {
            std::copy(line->begin(), line->end(), at);
            line = std::string_view(at, line->size());
            at += line->size();
        }
    }
}

SignFace::~SignFace() = default;

std::size_t SignFace::MovableSize() const
{
    static_assert(alignof(SignFace) <= SceneArena::kAlignment);
    return MovableSizeOf(*this);
}

Face* SignFace::MoveTo(void* place)
{
    return ::new (place) SignFace(std::move(*this));
}

void SignFace::FitToContent(double x, double y, double z, double halfDepth)
{
    if (picture != nullptr) {
        // A picture that cannot be drawn (no data, no width or height, pixels that are
        // not laid in) has no proportions to give: its panel keeps its size, as one whose
        // file was missing.
        if (!CanDrawPicture(*picture))
            return;
        const double w = double(picture->width);
        const double h = double(picture->height);
        const double hw = (w / h) * 10.0 * 10.0 * 0.5;
        const double hh = 10.0 * 10.0 * 0.5;
        ResizeBox(box, x, y, z, hw, hh, halfDepth);
        return;
    }
    if (lineCount == 0)
        return;
    assert(lineCount <= lines.size() && "SignFace::FitToContent: lineCount beyond lines");

    longestLine = lines[0].has_value() ? LineLength(*lines[0]) : 1;
    longestLineIndex = 0;
    for (std::uint32_t i = 0; i < lineCount; ++i) {
        if (lines[i].has_value() && LineLength(*lines[i]) > longestLine) {
            longestLine = LineLength(*lines[i]);
            longestLineIndex = i;
        }
    }
    const double hw = (double(longestLine) + 1.0) * charWidth * 0.5;
    const double hh = (textY + (lineHeight + textY) * double(lineCount)) * 0.5;
    ResizeBox(box, x + hw, y, z, hw, hh, halfDepth);
}

void SignFace::Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
                    std::uint8_t quick)
{
    RefreshViewBox(parentMatrix, renderer);
    const Vec4 nearestBefore = renderer.pickNearest;
    // A quick redraw, while the user drags, shows the panels and pictures without text;
    // a measuring pass has no use for text, and a panel too small for any glyph gets none.
    const bool textShown = quick == 0 && !renderer.Measuring() && !TooSmallForText(*this);
    const std::span<const SignLine> shown =
        textShown ? std::span<const SignLine>(lines) : std::span<const SignLine>();
    {
        const PassScope recording = renderer.Enter(AnchorRecording(anchor != 0));
        // A marked sign panel is overridden with its own colour: it looks unmarked.
        const PanelFill fillWith = marked != 0 ? PanelFill::Override : PanelFill::Own;
        drawn = renderer.DrawSignLines(surface, ViewFrame(), box, kBlack, fillColour, shown, textX,
                                       textY, textZ, charWidth, lineHeight, textY, textColour,
                                       fillWith, fillColour, picture.get());
    }
    if (renderer.Picking() && drawn >= 4) {
        const Vec4& now = renderer.pickNearest;
        const bool moved =
            now.x != nearestBefore.x || now.y != nearestBefore.y || now.z != nearestBefore.z;
        if (renderer.pickedNode == nullptr || moved)
            renderer.pickedNode = this;
    }
}

} // namespace quorvell
