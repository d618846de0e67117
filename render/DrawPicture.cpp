#include "render/Picture.h"

#include "render/BitmapFile.h"
#include "render/PictureMapping.h"
#include "render/PixelCoordinates.h"

#include <algorithm>
#include <new>
#include <optional>

namespace quorvell {
namespace {

constexpr Colour kBlack = 0x00000000;

PixelPoint ClampPoint(PixelPoint p)
{
    return ToPixelPoint(double(p.x), double(p.y));
}

// A closed outline through four points with its own solid pen.
void Outline(DeviceContext& dc, const Pen& pen, const std::array<PixelPoint, 4>& points)
{
    Pen previous = dc.SelectPen(pen);
    dc.MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < 4; ++i)
        dc.LineTo(points[i].x, points[i].y);
    dc.LineTo(points[0].x, points[0].y);
    dc.SelectPen(previous);
}

// The black outline drawn around the frame, before the picture and again after it.
void OuterOutline(DeviceContext& dc, const std::array<PixelPoint, 4>& p, int f)
{
    Outline(dc, Pen { 1, kBlack },
            { PixelPoint { p[0].x - f, p[0].y - f }, PixelPoint { p[1].x + f, p[1].y - f },
              PixelPoint { p[3].x + f, p[3].y + f - 2 },
              PixelPoint { p[2].x - f, p[2].y + f - 2 } });
}

void Frame(DeviceContext& dc, const std::array<PixelPoint, 4>& p, int f, Colour colour)
{
    const int h2 = f / 2;
    Outline(
        dc, Pen { f, colour },
        { PixelPoint { p[0].x - h2, p[0].y - f + 2 }, PixelPoint { p[1].x + h2, p[1].y - f + 2 },
          PixelPoint { p[3].x + h2, p[3].y + f - 2 }, PixelPoint { p[2].x - h2, p[2].y + f - 2 } });
    Outline(dc, Pen { 1, kBlack },
            { p[0], p[1], PixelPoint { p[3].x, p[3].y - 2 }, PixelPoint { p[2].x, p[2].y - 2 } });
    OuterOutline(dc, p, f);
}

std::vector<RgbQuad> ColourTable(std::span<const std::uint8_t> data, const BitmapLayout& layout)
{
    std::vector<RgbQuad> table;
    table.reserve(layout.colourCount);
    for (std::uint32_t i = 0; i < layout.colourCount; ++i) {
        ColourEntry entry = ColourTableEntry(data, layout, i);
        table.push_back(RgbQuad { entry.blue, entry.green, entry.red, 0 });
    }
    return table;
}

// Maps the visible window of the bounding box (in box coordinates) into a bitmap, lays
// it onto dc at its place through the selected clip region. True when pixels were copied;
// none when there was no memory for the mapping buffer.
std::optional<bool> TransferWindow(DeviceContext& dc, std::span<const std::uint8_t> data,
                                   const BitmapLayout& layout, const std::array<PixelPoint, 4>& p,
                                   PixelPoint minimum, const std::array<double, 4>& steps,
                                   const PixelRect& window)
{
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    const std::size_t stride = (std::size_t(w) + 3) / 4 * 4;
    std::vector<std::uint8_t> buffer;
    try {
        buffer.assign(stride * std::size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    PictureRows source { data.subspan(layout.pixelOffset), layout.width, layout.height,
                         std::int64_t(layout.rowSize) };
    MapPictureRows(source, steps, p[0].x, p[1].x, minimum.x,
                   MappingTarget { window, buffer, stride });

    auto memory = DeviceContext::CreateCompatible(dc);
    auto bitmap = CreateCompatibleBitmap(dc, w, h);
    if (!memory || !bitmap)
        return false;
    Bitmap* oldBitmap = memory->SelectBitmap(bitmap.get());
    std::vector<RgbQuad> colours = ColourTable(data, layout);
    int lines = memory->SetDIBitsToDevice(0, 0, w, h, DibImage { w, h, 8, colours, buffer });
    bool copied = lines > 0 &&
        dc.BitBlt(minimum.x + window.left, minimum.y + window.top, w, h, *memory, 0, 0);
    memory->SelectBitmap(oldBitmap);
    return copied;
}

} // namespace

bool DrawPicture(DeviceContext& dc, PixelPoint p0, PixelPoint p1, PixelPoint p2,
                 const Picture& picture, int frameWidth, Colour frameColour)
{
    if (!picture.dib || picture.width <= 0 || picture.height <= 0)
        return false;
    std::span<const std::uint8_t> data = *picture.dib;
    auto layout = ReadBitmapLayout(data);
    if (!layout || layout->width != picture.width || layout->height != picture.height)
        return false;

    const Palette* oldPalette = dc.CurrentPalette();
    if (picture.palette)
        oldPalette = dc.SelectPalette(&*picture.palette, PaletteMode::Background);

    std::array<PixelPoint, 4> p { ClampPoint(p0), ClampPoint(p1), ClampPoint(p2), PixelPoint {} };
    PixelPoint minimum, size;
    std::array<double, 4> steps {};
    MapParallelogram(std::uint32_t(picture.width), std::uint32_t(picture.height), p, minimum, size,
                     steps);
    const std::array<PixelPoint, 4> region { p[0], p[1], p[3], p[2] };
    ClipRegion clip = ClipRegion::FromPolygon(region.data(), 4, FillRule::Alternate);
    const int f = frameWidth;
    if (f != 0)
        OuterOutline(dc, p, f);

    bool result = false;
    bool framed = f != 0;
    // Only 8-bit pixels after a 40-byte header are laid in; other pictures get the
    // outline alone, as a picture without a bit count does.
    if (LaysInPixels(*layout)) {
        // Only the part of the bounding box on the surface is mapped: a panel zoomed far
        // beyond the pane costs what is visible. In box coordinates:
        const PixelRect window {
            std::max(0, -minimum.x), std::max(0, -minimum.y),
            int(std::min<std::int64_t>(size.x, std::int64_t(dc.Width()) - minimum.x)),
            int(std::min<std::int64_t>(size.y, std::int64_t(dc.Height()) - minimum.y))
        };
        dc.SelectClipRegion(&clip);
        if (size.x <= 0 || size.y <= 0)
            result = false; // nothing to transfer
        else if (window.left >= window.right || window.top >= window.bottom)
            result = true; // transferred, all of it off the surface
        else if (auto copied = TransferWindow(dc, data, *layout, p, minimum, steps, window))
            result = *copied;
        else
            framed = false; // no memory: the outline alone, as without pixels
        dc.SelectClipRegion(nullptr);
        if (framed)
            Frame(dc, p, f, frameColour);
    }

    if (picture.palette)
        dc.SelectPalette(oldPalette, PaletteMode::Background);
    return result;
}

bool CanDrawPicture(const Picture& picture)
{
    if (!picture.dib)
        return false;
    auto layout = ReadBitmapLayout(*picture.dib);
    return layout && LaysInPixels(*layout) && layout->width == picture.width &&
        layout->height == picture.height;
}

} // namespace quorvell
