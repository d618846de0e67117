#pragma once

#include "platform/RasterTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorvell {

// How a polygon decides which pixels are inside. Only the alternate (even-odd) rule is
// used by Quorvell.
enum class FillRule : std::uint8_t { Alternate };

// Background mode. It only matters for hatched brushes, styled pens and text, none of
// which the raster context draws; it is kept so callers can set and restore it.
enum class BackgroundMode : std::uint8_t { Transparent, Opaque };

// How a palette is selected. A 32-bit surface shows every colour exactly, so the
// palette only records what the caller selected.
enum class PaletteMode : std::uint8_t { Foreground, Background };

// Whether a pen draws: a null pen draws no lines and no polygon outlines, so that a
// polygon covers exactly the pixels of its fill.
enum class PenStyle : std::uint8_t { Solid, Null };

// A solid pen. Widths of 1 and below draw one-pixel lines; wider pens draw thick lines
// with round ends.
struct Pen {
    int width = 1;
    Colour colour = 0x00000000;
    PenStyle style = PenStyle::Solid;
};

// A solid brush.
struct Brush {
    Colour colour = 0x00FFFFFF;
};

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

// A logical palette of up to 256 entries.
struct Palette {
    std::vector<PaletteEntry> entries;
};

// One colour-table entry of a device-independent bitmap, in file order.
struct RgbQuad {
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t red = 0;
    std::uint8_t reserved = 0;
};

// An 8-bit-per-pixel device-independent bitmap as it is handed to SetDIBitsToDevice:
// its header fields, its colour table and its pixel rows, bottom row first, each row
// padded to a multiple of 4 bytes. Nothing is owned.
struct DibImage {
    int width = 0;
    int height = 0;
    int bitCount = 8;
    std::span<const RgbQuad> colours;
    std::span<const std::uint8_t> bits;
};

// A block of 32-bit pixels (0x00BBGGRR), top row first, width pixels per row.
class Bitmap {
public:
    Bitmap(int width, int height, Colour fill);

    int Width() const { return width; }
    int Height() const { return height; }
    std::span<Colour> Pixels() { return pixels; }
    std::span<const Colour> Pixels() const { return pixels; }

private:
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
};

// A horizontal run of pixels [x0, x1) on row y, in device pixels.
struct PixelSpan {
    int y = 0;
    int x0 = 0;
    int x1 = 0;
};

// A clip region made from a polygon, in device pixels of the context it is selected into.
// It covers the pixels whose centres lie inside the polygon by the alternate rule, the
// same pixels Polygon fills.
class ClipRegion {
public:
    static ClipRegion FromPolygon(const PixelPoint* points, int count, FillRule rule);

    const std::vector<PixelPoint>& Points() const { return points; }

private:
    std::vector<PixelPoint> points;
};

class DeviceContext;
struct PolygonScratch;

// A bitmap of width x height pixels (black) to select into a memory context made
// compatible with dc. None for a negative size or one above the size limit (a side of
// more than 32768 pixels or more than 2^26 pixels in all).
std::unique_ptr<Bitmap> CreateCompatibleBitmap(const DeviceContext& dc, int width, int height);

// The raster device context: draws with solid pens and brushes onto a surface of 32-bit
// pixels (0x00BBGGRR, top row first). Every call clips to the surface and to the selected
// clip region, so any coordinates (a billion pixels off the surface included) are safe
// and cost only what is visible. Coordinates are device pixels, x right, y down; pixel
// (x, y) covers the unit square from (x, y) to (x + 1, y + 1).
class DeviceContext {
public:
    // A context that owns a surface of width x height pixels filled with one colour
    // (a pane's client area).
    DeviceContext(int width, int height, Colour fill = 0x00FFFFFF);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    // A memory context: it draws onto the bitmap selected into it, at first a 1 x 1
    // black one of its own.
    static std::unique_ptr<DeviceContext> CreateCompatible(const DeviceContext& dc);

    // Tells apart the states of contexts: unique to this context, and changed by every
    // call that draws or changes what a later call would draw. A caller that finds it as it
    // left it knows that nothing has been drawn here since.
    struct Version {
        std::uint64_t context = 0;
        std::uint64_t changes = 0;
        bool operator==(const Version&) const = default;
    };
    Version CurrentVersion() const { return Version { id, changes }; }

    int Width() const;
    int Height() const;
    bool IsMemoryContext() const { return memory; }
    // The colour of pixel (x, y), or 0xFFFFFFFF outside the surface.
    Colour Pixel(int x, int y) const;
    std::span<const Colour> Pixels() const;

    // Selection: each returns the object selected before.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    // The palette must outlive its selection; nullptr selects none.
    const Palette* SelectPalette(const Palette* palette, PaletteMode mode);
    // Memory contexts only: draw onto bitmap from now on (it must outlive its selection).
    // Returns the bitmap selected before, or nullptr (and changes nothing) for a context
    // that owns its surface or for a null bitmap.
    Bitmap* SelectBitmap(Bitmap* bitmap);
    // The context keeps its own copy of the region; nullptr removes clipping.
    void SelectClipRegion(const ClipRegion* region);
    BackgroundMode SetBkMode(BackgroundMode mode);

    const Pen& CurrentPen() const { return pen; }
    const Brush& CurrentBrush() const { return brush; }
    const Palette* CurrentPalette() const { return palette; }
    BackgroundMode BkMode() const { return backgroundMode; }
    bool HasClipRegion() const { return clipActive; }
    PixelPoint CurrentPosition() const { return position; }

    // Fills the pixels of rect (right and bottom exclusive) with colour.
    void Fill(const PixelRect& rect, Colour colour);

    // Moves the current position; returns the previous one.
    PixelPoint MoveTo(int x, int y);
    // Draws from the current position to (x, y) with the pen and moves there. A one-pixel
    // line paints the pixel nearest the ideal line in every column (every row when steep),
    // from the start pixel up to but not including the end pixel; a wider pen paints its
    // round footprint around each of those pixels. A line to its own start paints nothing.
    bool LineTo(int x, int y);
    // Fills the pixels whose centres lie inside the closed polygon by the alternate rule
    // (so a rectangle from (0,0) to (4,3) fills 4 x 3 pixels), then outlines every edge,
    // the closing one included, with the pen as LineTo does. False for fewer than 2 points.
    bool Polygon(const PixelPoint* points, int count);
    // Paints one pixel; false when it lies outside the surface or the clip region.
    bool SetPixel(int x, int y, Colour colour);

    // Writes the DIB's lower-left width x height pixels into the destination rectangle at
    // (x, y) through its colour table: DIB row k (0 = its bottom row) lands on row
    // y + height - 1 - k, its column c on x + c; indices beyond the table give black. Returns the number of scan lines taken
    // from the DIB, or 0 for bad arguments: a bit count other than 8, a size that is not
    // positive, or too few bytes for the padded rows.
    int SetDIBitsToDevice(int x, int y, int width, int height, const DibImage& dib);
    // Copies width x height pixels from (sx, sy) of source to (dx, dy) of this context.
    // Pixels outside either surface, or outside this context's clip region, are left
    // alone. False for a negative size.
    bool BitBlt(int dx, int dy, int width, int height, const DeviceContext& source, int sx, int sy);
    // Copies every pixel of source that is not of the colour `transparent` to the same
    // place of this context; pixels outside either surface, or outside this context's clip
    // region, are left alone.
    void TransparentBlt(const DeviceContext& source, Colour transparent);

    // Paints the span [x0, x1) of row y in colour, clipped to the surface and the clip
    // region. Every primitive ends here.
    void PaintSpan(int y, int x0, int x1, Colour colour);

private:
    struct MemoryTag { };
    DeviceContext(MemoryTag);

    // Calls visit(x0, x1) for each part of [x0, x1) on row y that lies on the surface and
    // inside the clip region, left to right.
    template <typename Visit>
    void ForEachVisibleRun(std::int64_t y, std::int64_t x0, std::int64_t x1, Visit&& visit) const;
    void RebuildClip();

    std::unique_ptr<Bitmap> ownBitmap;
    Bitmap* surface = nullptr;
    bool memory = false;

    Pen pen;
    Brush brush;
    const Palette* palette = nullptr;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    PixelPoint position;

    // The selected clip region and its spans over this surface: the spans of row y are
    // clipSpans[clipRowStart[y] .. clipRowStart[y + 1]).
    bool clipActive = false;
    ClipRegion clipRegion;
    std::vector<int> clipRowStart;
    std::vector<PixelSpan> clipSpans;

    std::unique_ptr<PolygonScratch> scratch; // reused by every polygon scan

    std::uint64_t id;
    std::uint64_t changes = 0;
    void Changed() { ++changes; }
};

template <typename Visit>
void DeviceContext::ForEachVisibleRun(std::int64_t y, std::int64_t x0, std::int64_t x1,
                                      Visit&& visit) const
{
    if (y < 0 || y >= surface->Height()) {
        return;
    }
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 > surface->Width() ? surface->Width() : x1;
    if (x0 >= x1) {
        return;
    }
    if (!clipActive) {
        visit(int(x0), int(x1));
        return;
    }
    const std::size_t row = std::size_t(y);
    for (int k = clipRowStart[row]; k < clipRowStart[row + 1]; ++k) {
        const PixelSpan& span = clipSpans[std::size_t(k)];
        const std::int64_t from = x0 > span.x0 ? x0 : span.x0;
        const std::int64_t to = x1 < span.x1 ? x1 : span.x1;
        if (from < to) {
            visit(int(from), int(to));
        }
    }
}

} // namespace quorvell
