#include "view/NameLabels.h"

#include "platform/DeviceContext.h"
#include "render/DetailLevel.h"
#include "render/GlyphFont.h"
#include "render/TextContrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvell {

namespace {

// Room around the text inside a label's frame, in font pixels.
constexpr int kPadding = 2;
// The occupancy grid's cells, and the room between a sign and a label beside it, in pane
// pixels.
constexpr int kGridCell = 4;
constexpr int kGap = 2;

// The pane's cells of cell x cell pixels, each taken or free.
class OccupancyGrid {
public:
    OccupancyGrid(int width, int height)
        : columns((width + cell - 1) / cell)
        , rows((height + cell - 1) / cell)
        , taken(std::size_t(std::max(columns, 0)) * std::size_t(std::max(rows, 0)), 0)
    { }

    // The corners first: in a crowded spot a taken cell is found at once.
    bool Free(const PixelRect& r) const
    {
        const Span span = SpanOf(r);
        if (span.c0 > span.c1 || span.r0 > span.r1)
            return true;
        if (At(span.c0, span.r0) || At(span.c1, span.r0) || At(span.c0, span.r1) ||
            At(span.c1, span.r1))
            return false;
        for (int y = span.r0; y <= span.r1; ++y)
            for (int x = span.c0; x <= span.c1; ++x)
                if (At(x, y))
                    return false;
        return true;
    }
    void Take(const PixelRect& r)
    {
        const Span span = SpanOf(r);
        for (int y = span.r0; y <= span.r1; ++y)
            for (int x = span.c0; x <= span.c1; ++x)
                taken[Index(x, y)] = 1;
    }

private:
    struct Span {
        int c0, c1, r0, r1;
    };
    Span SpanOf(const PixelRect& r) const
    {
        return Span { std::max(r.left / cell, 0), std::min((r.right - 1) / cell, columns - 1),
                      std::max(r.top / cell, 0), std::min((r.bottom - 1) / cell, rows - 1) };
    }
    std::size_t Index(int x, int y) const
    {
        return std::size_t(y) * std::size_t(columns) + std::size_t(x);
    }
    bool At(int x, int y) const { return taken[Index(x, y)] != 0; }

    static constexpr int cell = kGridCell;
    int columns;
    int rows;
    std::vector<std::uint8_t> taken;
};

// The glyph indexes of a name, cut to kLongestLabel cells with a last ".." when longer.
std::vector<int> GlyphsOf(std::string_view name)
{
    std::vector<int> glyphs;
    ForEachCharacter(name, [&](char32_t c) { glyphs.push_back(GlyphFont::IndexOf(c)); });
    if (glyphs.size() > kLongestLabel) {
        glyphs.resize(kLongestLabel);
        glyphs[kLongestLabel - 1] = GlyphFont::IndexOf(U'.');
        glyphs[kLongestLabel - 2] = GlyphFont::IndexOf(U'.');
    }
    return glyphs;
}

// How many label rows away from its sign, above and below, a label may stand.
constexpr int kFarthestRow = 6;

// The places tried for a w x h label of a sign, in order: on it, below, above, right and
// left of it, then a row further below and above at a time; each moved onto the pane
// where it sticks out.
constexpr std::size_t kPlaceCount = 5 + 2 * kFarthestRow;

std::array<PixelRect, kPlaceCount> PlacesFor(const LabelSign& sign, int w, int h, int width,
                                             int height, int gap)
{
    const double cx = (sign.left + sign.right) / 2.0;
    const double cy = (sign.top + sign.bottom) / 2.0;
    const auto at = [&](double left, double top) {
        const int x = std::clamp(int(std::floor(left)), 0, std::max(width - w, 0));
        const int y = std::clamp(int(std::floor(top)), 0, std::max(height - h, 0));
        return PixelRect { x, y, x + w, y + h };
    };
    std::array<PixelRect, kPlaceCount> places {};
    places[0] = at(cx - w / 2.0, cy - h / 2.0);
    places[1] = at(cx - w / 2.0, sign.bottom + gap);
    places[2] = at(cx - w / 2.0, sign.top - gap - h);
    places[3] = at(sign.right + gap, cy - h / 2.0);
    places[4] = at(sign.left - gap - w, cy - h / 2.0);
    for (int row = 1; row <= kFarthestRow; ++row) {
        places[std::size_t(3 + 2 * row)] = at(cx - w / 2.0, sign.bottom + gap + row * (h + gap));
        places[std::size_t(4 + 2 * row)] = at(cx - w / 2.0, sign.top - gap - h - row * (h + gap));
    }
    return places;
}

// A label that does not touch its sign is joined to it by a line in the sign's colour,
// from the middle of the label's near edge to the nearest point of the sign's bounds.
// r and the sign in pane pixels; drawn at scale device pixels per pane pixel.
void DrawLeader(DeviceContext& dc, const PixelRect& r, const LabelSign& sign, int scale)
{
    const double cx = (r.left + r.right) / 2.0;
    const bool below = r.top > sign.bottom;
    const bool above = r.bottom < sign.top;
    if (!below && !above)
        return;
    const int x = int(std::floor(std::clamp(cx, sign.left, sign.right)));
    const int from = below ? int(std::floor(sign.bottom)) : r.bottom;
    const int to = below ? r.top : int(std::floor(sign.top));
    dc.Fill(PixelRect { x * scale, from * scale, (x + 1) * scale, to * scale }, sign.fill);
}

void DrawLabel(DeviceContext& dc, const PixelRect& r, const std::vector<int>& glyphs, Colour fill,
               int scale)
{
    const Colour ink = ReadableTextColour(fill);
    dc.Fill(r, ink);
    dc.Fill(PixelRect { r.left + scale, r.top + scale, r.right - scale, r.bottom - scale }, fill);
    const int x0 = r.left + kPadding * scale;
    const int baseline = r.bottom - kPadding * scale; // below the font's bottom row
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::uint8_t* rows = GlyphFont::Rows(glyphs[i]);
        if (rows == nullptr)
            continue;
        const int cellX = x0 + int(i) * GlyphFont::kGlyphWidth * scale;
        for (int row = 0; row < GlyphFont::kGlyphHeight; ++row) {
            const int y = baseline - (row + 1) * scale;
            // Each run of set bits is one span per device row.
            for (int bit = 0; bit < GlyphFont::kGlyphWidth;) {
                if ((rows[row] & (0x80 >> bit)) == 0) {
                    ++bit;
                    continue;
                }
                int end = bit;
                while (end < GlyphFont::kGlyphWidth && (rows[row] & (0x80 >> end)) != 0)
                    ++end;
                for (int k = 0; k < scale; ++k)
                    dc.PaintSpan(y + k, cellX + bit * scale, cellX + end * scale, ink);
                bit = end;
            }
        }
    }
}

// The signs in pane pixels (their device pixels over scale), without those that get no
// label: off the pane, nameless, or readable on the sign.
void KeepLabelled(std::vector<LabelSign>& signs, int scale, int width, int height)
{
    for (LabelSign& s : signs) {
        s.left /= scale;
        s.right /= scale;
        s.top /= scale;
        s.bottom /= scale;
        s.rowPixels /= scale;
    }
    std::erase_if(signs, [&](const LabelSign& s) {
        return s.name.empty() || s.rowPixels >= kNameRowReadablePixels || s.right < 0.0 ||
            s.bottom < 0.0 || s.left > double(width) || s.top > double(height) ||
            !std::isfinite(s.left) || !std::isfinite(s.right) || !std::isfinite(s.top) ||
            !std::isfinite(s.bottom);
    });
}

// The indexes of signs by rank, then largest first, then by order, then as given; sorted
// as small keys.
std::vector<std::uint32_t> PriorityOrder(const std::vector<LabelSign>& signs)
{
    struct Key {
        std::uint8_t rank;
        double area;
        std::uint32_t order;
        std::uint32_t index;
    };
    std::vector<Key> keys;
    keys.reserve(signs.size());
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const LabelSign& s = signs[i];
        keys.push_back(
            Key { s.rank, (s.right - s.left) * (s.bottom - s.top), s.order, std::uint32_t(i) });
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.area != b.area)
            return a.area > b.area;
        if (a.order != b.order)
            return a.order < b.order;
        return a.index < b.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys)
        order.push_back(key.index);
    return order;
}

// A label chosen for a sign, in pane pixels.
struct ChosenLabel {
    const LabelSign* sign;
    std::vector<int> glyphs;
    PixelRect rect;
};

// Each sign in turn gets the first of its places that covers no label before it.
std::vector<ChosenLabel> ChooseLabels(const std::vector<LabelSign>& signs, int width, int height)
{
    OccupancyGrid grid(width, height);
    const int h = GlyphFont::kGlyphHeight + 2 * kPadding;
    std::vector<ChosenLabel> chosen;
    const std::vector<std::uint32_t> order = PriorityOrder(signs);
    // Taken in that order the signs lie all over memory: each is asked for a few ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + kAhead < order.size()) {
            const char* ahead = reinterpret_cast<const char*>(&signs[order[i + kAhead]]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(LabelSign) - 1);
        }
        const LabelSign& sign = signs[order[i]];
        const std::size_t cells = std::min(sign.cells, kLongestLabel);
        const int w = int(cells) * GlyphFont::kGlyphWidth + 2 * kPadding;
        if (w > width || h > height)
            continue;
        // Where the scene draws the sign's rows, if small, the label keeps off them.
        const bool rowsDrawn = sign.rowPixels >= kReadableRowPixels;
        const auto places = PlacesFor(sign, w, h, width, height, kGap);
        for (std::size_t k = rowsDrawn ? 1 : 0; k < places.size(); ++k) {
            if (!grid.Free(places[k]))
                continue;
            grid.Take(places[k]);
            chosen.push_back(ChosenLabel { &sign, GlyphsOf(sign.name), places[k] });
            break;
        }
    }
    return chosen;
}

} // namespace

std::vector<PlacedLabel> DrawNameLabels(DeviceContext& dc, std::vector<LabelSign>& signs, int scale)
{
    // The labels are placed in pixels of the pane (device pixels / scale), so that a
    // picture drawn at a higher density shows the same labels in the same places.
    scale = std::max(scale, 1);
    const int width = dc.Width() / scale;
    const int height = dc.Height() / scale;
    std::vector<PlacedLabel> placed;
    if (width <= 0 || height <= 0)
        return placed;
    KeepLabelled(signs, scale, width, height);
    const std::vector<ChosenLabel> chosen = ChooseLabels(signs, width, height);
    // The lines first, so that no line crosses a label.
    for (const ChosenLabel& c : chosen)
        DrawLeader(dc, c.rect, *c.sign, scale);
    for (const ChosenLabel& c : chosen) {
        const PixelRect r { c.rect.left * scale, c.rect.top * scale, c.rect.right * scale,
                            c.rect.bottom * scale };
        DrawLabel(dc, r, c.glyphs, c.sign->fill, scale);
        placed.push_back(PlacedLabel { r, c.sign->name });
    }
    return placed;
}

} // namespace quorvell
