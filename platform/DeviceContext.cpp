/*
 * Turns lines, polygons and fills into horizontal spans and writes them to a surface of 32-bit
 * pixels. The raster algorithms hand their spans to a sink: a painter passes them on to PaintSpan,
 * while a collector stores them as the clip table that limits later painting. That table is
 * indexed by surface row, so it has to be rebuilt whenever the region or the surface changes.
 * Drawing and selecting also advance the change counter that CurrentVersion reports.
 */
#include "platform/DeviceContext.h"

#include "platform/RasterAlgorithms.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

namespace quorvell {
namespace {

constexpr Colour kInvalidColour = 0xFFFFFFFF;

// Paints every span it receives in one colour.
class SpanPainter : public SpanSink {
public:
    SpanPainter(DeviceContext& dc, Colour colour)
        : dc(dc)
        , colour(colour)
    { }
    // The algorithms are given only the surface rectangle; the clip region takes effect here,
    // inside PaintSpan.
    void Span(int y, int x0, int x1) override { dc.PaintSpan(y, x0, x1, colour); }

private:
    DeviceContext& dc;
    Colour colour;
};

// Collects spans row by row into the row-start table of a clip region.
class ClipCollector : public SpanSink {
public:
    ClipCollector(std::vector<int>& rowStart, std::vector<PixelSpan>& spans)
        : rowStart(rowStart)
        , spans(spans)
    { }
    void Span(int y, int x0, int x1) override
    {
        // Rows arrive top to bottom; rows without spans start where the next one does.
        for (std::size_t row = std::size_t(lastRow + 1); row <= std::size_t(y); ++row) {
            rowStart[row] = int(spans.size());
        }
        // A further span on the same row finds lastRow already at y, so the loop above does
        // nothing and the row keeps its first start.
        lastRow = std::max(lastRow, y);
        spans.push_back(PixelSpan { y, x0, x1 });
    }
    // Must follow the last span, to close the table. With height 4 and one span on row 2, entries
    // 0 to 2 hold 0 and this sets entries 3 and 4 to 1, so row 2 owns span 0 and the other rows
    // own none.
    void Finish(int height)
    {
        for (std::size_t row = std::size_t(lastRow + 1); row <= std::size_t(height); ++row) {
            rowStart[row] = int(spans.size());
        }
    }

private:
    std::vector<int>& rowStart;
    std::vector<PixelSpan>& spans;
    int lastRow = -1;
};

PixelRect SurfaceRect(const DeviceContext& dc)
{
    return PixelRect { 0, 0, dc.Width(), dc.Height() };
}

} // namespace

Bitmap::Bitmap(int width, int height, Colour fill)
    : width(std::max(width, 0))
    , height(std::max(height, 0))
    , pixels(std::size_t(this->width) * std::size_t(this->height), fill)
{ }

namespace {

std::uint64_t NextContextId()
{
    // Atomic, so contexts created on different threads still get different ids.
    static std::atomic<std::uint64_t> last { 0 };
    return ++last;
}

} // namespace

DeviceContext::DeviceContext(int width, int height, Colour fill)
    : ownBitmap(std::make_unique<Bitmap>(width, height, fill))
    , surface(ownBitmap.get())
    , scratch(std::make_unique<PolygonScratch>())
    , id(NextContextId())
{ }

DeviceContext::DeviceContext(MemoryTag)
    : ownBitmap(std::make_unique<Bitmap>(1, 1, 0x00000000))
    , surface(ownBitmap.get())
    , memory(true)
    , scratch(std::make_unique<PolygonScratch>())
    , id(NextContextId())
{ }

// Defined here because the header only forward-declares PolygonScratch, and unique_ptr needs the
// complete type to delete it.
DeviceContext::~DeviceContext() = default;

std::unique_ptr<DeviceContext> DeviceContext::CreateCompatible(const DeviceContext& /*dc*/)
{
    // Every surface has the same pixel format, so any context is compatible with any other.
    return std::unique_ptr<DeviceContext>(new DeviceContext(MemoryTag {}));
}

int DeviceContext::Width() const
{
    return surface->Width();
}

int DeviceContext::Height() const
{
    return surface->Height();
}

Colour DeviceContext::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
        return kInvalidColour;
    }
    return surface->Pixels()[std::size_t(y) * std::size_t(Width()) + std::size_t(x)];
}

std::span<const Colour> DeviceContext::Pixels() const
{
    return static_cast<const Bitmap*>(surface)->Pixels();
}

Pen DeviceContext::SelectPen(const Pen& newPen)
{
    Changed();
    return std::exchange(pen, newPen);
}

Brush DeviceContext::SelectBrush(const Brush& newBrush)
{
    Changed();
    return std::exchange(brush, newBrush);
}

const Palette* DeviceContext::SelectPalette(const Palette* newPalette, PaletteMode /*mode*/)
{
    Changed();
    return std::exchange(palette, newPalette);
}

Bitmap* DeviceContext::SelectBitmap(Bitmap* bitmap)
{
    Changed();
    if (!memory || bitmap == nullptr) {
        return nullptr;
    }
    // The first call hands back the context's own 1 x 1 bitmap. The context still owns it, so a
    // caller may select it again but must not delete it.
    Bitmap* previous = std::exchange(surface, bitmap);
    // The old spans were cut to the previous surface; on a taller bitmap the row lookup would run
    // past the end of the table.
    if (clipActive) {
        RebuildClip();
    }
    return previous;
}

void DeviceContext::SelectClipRegion(const ClipRegion* region)
{
    Changed();
    clipActive = region != nullptr;
    clipRegion = region != nullptr ? *region : ClipRegion {};
    RebuildClip();
}

void DeviceContext::RebuildClip()
{
    clipRowStart.clear();
    clipSpans.clear();
    if (!clipActive) {
        return;
    }
    // One entry more than there are rows, since row y ends where entry y + 1 begins. If the scan
    // yields no spans, every entry is 0 and nothing can be painted.
    clipRowStart.assign(std::size_t(Height()) + 1, 0);
    ClipCollector collector(clipRowStart, clipSpans);
    ScanPolygon(clipRegion.Points(), SurfaceRect(*this), *scratch, collector);
    collector.Finish(Height());
}

BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode)
{
    Changed();
    return std::exchange(backgroundMode, mode);
}

void DeviceContext::PaintSpan(int y, int x0, int x1, Colour colour)
{
    // Counts once per span, so one polygon can advance the version many times. Versions are useful
    // for equality, not for counting calls.
    Changed();
    const std::span<Colour> pixels = surface->Pixels();
    const std::size_t rowOffset = std::size_t(y) * std::size_t(Width()); // used on the surface only
    ForEachVisibleRun(y, x0, x1, [&](int from, int to) {
        std::fill(pixels.begin() + std::ptrdiff_t(rowOffset) + from,
                  pixels.begin() + std::ptrdiff_t(rowOffset) + to, colour);
    });
}

void DeviceContext::Fill(const PixelRect& rect, Colour colour)
{
    Changed();
    // Clamping the rows first keeps a rectangle that reaches far off the surface from looping over
    // invisible rows; PaintSpan cuts the columns.
    const int top = std::max(rect.top, 0);
    const int bottom = std::min(rect.bottom, Height());
    for (int y = top; y < bottom; ++y) {
        PaintSpan(y, rect.left, rect.right, colour);
    }
}

PixelPoint DeviceContext::MoveTo(int x, int y)
{
    Changed();
    return std::exchange(position, PixelPoint { x, y });
}

bool DeviceContext::LineTo(int x, int y)
{
    Changed();
    if (pen.style == PenStyle::Solid) {
        SpanPainter painter(*this, pen.colour);
        RasterLine(position, PixelPoint { x, y }, pen.width, SurfaceRect(*this), painter);
    }
    // The position moves even with a null pen, so a later line starts from the right place.
    position = PixelPoint { x, y };
    return true;
}

bool DeviceContext::Polygon(const PixelPoint* points, int count)
{
    Changed();
    if (points == nullptr || count < 2) {
        return false;
    }
    const std::span<const PixelPoint> corners(points, std::size_t(count));
    SpanPainter filler(*this, brush.colour);
    // The fill comes first so that the outline lies on top of it.
    ScanPolygon(corners, SurfaceRect(*this), *scratch, filler);
    if (pen.style == PenStyle::Null) {
        return true;
    }
    SpanPainter outliner(*this, pen.colour);
    // The modulo closes the outline: three corners give the edges 0-1, 1-2 and 2-0. Calling
    // RasterLine directly leaves the current position alone.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        RasterLine(corners[i], corners[(i + 1) % corners.size()], pen.width, SurfaceRect(*this),
                   outliner);
    }
    return true;
}

bool DeviceContext::SetPixel(int x, int y, Colour colour)
{
    Changed();
    bool painted = false;
    // Widened before adding 1, so that the largest int as x doesn't overflow. If no run is
    // visible, the lambda is not called and the result stays false.
    ForEachVisibleRun(y, x, std::int64_t(x) + 1, [&](int from, int) {
        surface->Pixels()[std::size_t(y) * std::size_t(Width()) + std::size_t(from)] = colour;
        painted = true;
    });
    return painted;
}

} // namespace quorvell
