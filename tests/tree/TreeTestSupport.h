#pragma once

// Helpers shared by the sign tests: small 256-colour bitmaps, a renderer set up for a
// pane, and the parts of a built sign.

#include "geometry/SceneNode.h"
#include "render/Renderer.h"
#include "tree/SignFace.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvell::tree_test {

// The bytes of an 8-bit bitmap file (40-byte info header, 256 colours) of width x height
// pixels; pixel (x, y), y counted from the top, takes palette index pixel(x, y).
template <typename PixelIndex>
std::string EncodeBitmap(int width, int height, const std::vector<Colour>& palette,
                         PixelIndex pixel)
{
    std::string out;
    auto put16 = [&out](std::uint32_t v) {
        out.push_back(char(v & 0xFF));
        out.push_back(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const std::uint32_t rowSize = (std::uint32_t(width) + 3u) & ~3u;
    const std::uint32_t pixelOffset = 14 + 40 + 256 * 4;
    out += "BM";
    put32(pixelOffset + rowSize * std::uint32_t(height));
    put32(0);
    put32(pixelOffset);
    put32(40);
    put32(std::uint32_t(width));
    put32(std::uint32_t(height));
    put16(1);
    put16(8);
    put32(0);
    put32(rowSize * std::uint32_t(height));
    put32(2835);
    put32(2835);
    put32(256);
    put32(0);
    for (std::size_t i = 0; i < 256; ++i) {
        const Colour c = i < palette.size() ? palette[i] : 0;
        out.push_back(char(BlueOf(c)));
        out.push_back(char(GreenOf(c)));
        out.push_back(char(RedOf(c)));
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) { // bottom row first
        for (int x = 0; x < width; ++x)
            out.push_back(char(pixel(x, y)));
        for (std::uint32_t pad = std::uint32_t(width); pad < rowSize; ++pad)
            out.push_back(0);
    }
    return out;
}

// A bitmap of one colour.
inline std::string SolidBitmap(int width, int height, Colour colour)
{
    return EncodeBitmap(width, height, { colour }, [](int, int) { return 0; });
}

// A renderer whose screen box is a pane of width x height pixels, depth ±10000.
inline Renderer PaneRenderer(int width, int height)
{
    Renderer renderer;
    InitBox(renderer.screenBox, width * 0.5, height * 0.5, 0.0, width * 0.5, height * 0.5, 10000.0,
            IdentityMatrix());
    return renderer;
}

inline double Width(const Face& face)
{
    return face.box.corners[1].x - face.box.corners[0].x;
}
inline double Height(const Face& face)
{
    return face.box.corners[0].y - face.box.corners[3].y;
}
inline Vec4 Centre(const Face& face)
{
    return face.box.center;
}

// The depth node, the face group and its faces in list order, of a built sign.
struct SignParts {
    FamilyNode* depth = nullptr;
    FamilyNode* group = nullptr;
    std::vector<SignFace*> faces;
};

inline SignParts PartsOf(const FamilyNode& sign)
{
    SignParts parts;
    parts.depth = dynamic_cast<FamilyNode*>(sign.childNodes.FirstObject());
    if (parts.depth == nullptr)
        return parts;
    parts.group = dynamic_cast<FamilyNode*>(parts.depth->childNodes.FirstObject());
    if (parts.group == nullptr)
        return parts;
    for (auto* link = parts.group->faces.first; link != nullptr; link = link->next)
        parts.faces.push_back(dynamic_cast<SignFace*>(link->object.get()));
    return parts;
}

// The rows of a panel as texts, an absent row as "<none>".
inline std::vector<std::string> RowTexts(const SignFace& face)
{
    std::vector<std::string> rows;
    for (const SignLine& line : face.lines)
        rows.push_back(line.has_value() ? std::string(*line) : std::string("<none>"));
    return rows;
}

} // namespace quorvell::tree_test
