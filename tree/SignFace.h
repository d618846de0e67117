#pragma once

#include "geometry/Face.h"
#include "platform/RasterTypes.h"
#include "render/Renderer.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

class Person;
class Picture;
class Union;

// Where the text sits inside a panel and how large it is, in the panel's own frame.
struct TextLayout {
    double textX = 0.0;      // left margin
    double textY = 0.0;      // bottom margin, also the gap between lines and the top margin
    double textZ = 0.0;      // depth offset of the text
    double charWidth = 0.0;  // horizontal advance of one character
    double lineHeight = 0.0; // height of one line
};

// The two layouts the sign builders use: text rows of 7 by 10 units with a third of a
// character as margins, and a picture panel whose size comes from its picture alone.
inline constexpr TextLayout kTextPanelLayout { 7.0 * 0.3333333333333333, 10.0 * 0.3333333333333333,
                                               0.0, 7.0, 10.0 };
inline constexpr TextLayout kPicturePanelLayout { 0.0, 0.0, 0.0, 1.0, 1.0 };

// A panel with one string: green, red while marked. The base of the sign panels.
class TextFace : public BoxFace {
public:
    // The box from centre and half-extents with its local matrix, as a BoxFace; text is
    // copied when given.
    TextFace(double cx, double cy, double cz, double hx, double hy, double hz,
             const Matrix4& matrix, const std::string* text, double textX, double textY,
             double textZ, double charWidth, double lineHeight);
    ~TextFace() override;

    std::size_t MovableSize() const override;
    Face* MoveTo(void* place) override;

    // Draws the panel and its text (none when quick is set); drawn = the fill's result.
    void Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
              std::uint8_t quick) override;

    std::optional<std::string> text; // none for every sign panel
    double textX = 0.0;
    double textY = 0.0;
    double textZ = 0.0;
    double charWidth = 0.0;
    double lineHeight = 0.0;

protected:
    TextFace(TextFace&&) = default;
};

// A sign's text rows as they are worked out, written one after another into one text;
// a row never set stays none and shows as a blank row.
class SignRows {
public:
    explicit SignRows(std::size_t count = 0)
        : rows(count)
    { }
    // Makes row `row` the parts one after another.
    void Set(std::size_t row, std::initializer_list<std::string_view> parts);
    // The rows as views of this text; valid while it lives and is not set again.
    std::vector<SignLine> Lines() const;

private:
    struct Row {
        std::size_t from = 0;
        std::size_t size = 0;
        bool set = false;
    };
    std::string text;
    std::vector<Row> rows;
};

// One panel of a person's or union's sign: text rows, or one picture, on a panel in the
// sign's colour.
class SignFace : public TextFace {
public:
    // A zero-size panel at the origin with the identity matrix and the given layout.
    // lineCount is the number of entries of lines; a picture panel passes none. The
    // lines' text is copied into one block the panel holds.
    SignFace(const TextLayout& layout, Person* person, Union* union_, std::vector<SignLine> lines);
    ~SignFace() override;

    std::size_t MovableSize() const override;
    Face* MoveTo(void* place) override;

    // Sizes the box around the picture (100 units high, in its proportions, centred on
    // (x, y)) or around the text rows (left edge at x, centred on y). A panel with neither
    // keeps its size. Units are those of the panel's own frame.
    void FitToContent(double x, double y, double z, double halfDepth);

    // Draws the panel with its lines (none when quick is set) or its picture. While the
    // anchor byte is set it records the projection of corner 0 in the renderer's
    // lastPoint; in a picking pass a panel wholly on the pane that comes nearest becomes the
    // renderer's pickedNode. A marked panel keeps its own colour.
    void Draw(DrawSurface& surface, Renderer& renderer, const Matrix4& parentMatrix,
              std::uint8_t quick) override;

    Person* person = nullptr;           // not owned
    Union* union_ = nullptr;            // not owned
    std::unique_ptr<Picture> picture;   // a picture panel shows it instead of text
    Colour fillColour = Rgb(0, 255, 0); // green until the builder colours it
    Colour textColour = Rgb(0, 0, 0);
    std::vector<SignLine> lines; // top line first, views of text; none keeps a blank row
    std::uint32_t lineCount = 0;
    std::uint32_t longestLine = 0; // in characters, set by FitToContent
    std::uint32_t longestLineIndex = 0;

protected:
    SignFace(SignFace&&) = default;

private:
    std::unique_ptr<char[]> lineText; // what lines view; it stays where it is on a move
};

} // namespace quorvell
