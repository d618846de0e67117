// Moving pixels between surfaces: compatible bitmaps, the 8-bit DIB transfer through its
// colour table, and the rectangle copy.

#include "platform/DeviceContext.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace quorvell {
namespace {

// Each transfer into a DeviceContext calls Changed first, cuts the request down to rows that exist
// on the target, and then passes one target row at a time to ForEachVisibleRun. The callback
// receives half-open column runs and does the actual writing, so a pixel outside those runs keeps
// its value. Row and column offsets are mapped back to the source inside the callback.
constexpr std::int64_t kMaxBitmapSide = 32768;
// Tighter than the side limit for large bitmaps: 8192 x 8192 is exactly 1 << 26 and passes, while
// a bitmap 32768 wide can be at most 2048 high.
constexpr std::int64_t kMaxBitmapPixels = std::int64_t(1) << 26;

} // namespace

std::unique_ptr<Bitmap> CreateCompatibleBitmap(const DeviceContext& /*dc*/, int width, int height)
{
    // A zero side passes. The product is taken in 64 bits so it cannot overflow before the
    // comparison.
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        std::int64_t(width) * height > kMaxBitmapPixels) {
        return nullptr;
    }
    return std::make_unique<Bitmap>(width, height, 0x00000000);
}

int DeviceContext::SetDIBitsToDevice(int x, int y, int width, int height, const DibImage& dib)
{
    Changed();
    if (dib.bitCount != 8 || dib.width <= 0 || dib.height <= 0 || width <= 0 || height <= 0) {
        return 0;
    }
    // Rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
    const std::int64_t rowBytes = (std::int64_t(dib.width) + 3) / 4 * 4;
    // The whole image must be present, even when only part of it would be copied.
    if (std::int64_t(dib.bits.size()) < rowBytes * dib.height) {
        return 0;
    }
    std::array<Colour, 256> lookup {}; // indices beyond the table stay black
    const std::size_t entries = std::min<std::size_t>(dib.colours.size(), lookup.size());
    for (std::size_t i = 0; i < entries; ++i) {
        lookup[i] = Rgb(dib.colours[i].red, dib.colours[i].green, dib.colours[i].blue);
    }

    // Nothing is stretched; the smaller extent wins.
    const int columns = std::min(width, dib.width);
    const int rows = std::min(height, dib.height);
    const std::span<Colour> pixels = surface->Pixels();
    // DIB row k (0 = its bottom row) lands on destination row y + height - 1 - k.
    const std::int64_t bottomRow = std::int64_t(y) + height - 1;
    // Limits k so that targetY stays on the surface. With y = 10, height = 4 and a surface 12
    // high, bottomRow is 13 and firstK is 2, which lands on row 11.
    const std::int64_t firstK = std::max<std::int64_t>(0, bottomRow - (Height() - 1));
    const std::int64_t lastK = std::min<std::int64_t>(rows, bottomRow + 1);
    for (std::int64_t k = firstK; k < lastK; ++k) {
        const std::int64_t targetY = bottomRow - k;
        const std::uint8_t* source = dib.bits.data() + k * rowBytes;
        ForEachVisibleRun(targetY, x, std::int64_t(x) + columns, [&](int from, int to) {
            Colour* target = pixels.data() + std::size_t(targetY) * std::size_t(Width());
            for (int column = from; column < to; ++column) {
                target[column] = lookup[source[std::int64_t(column) - x]];
            }
        });
    }
    // Counts rows clipped off the surface too.
    return rows;
}

bool DeviceContext::BitBlt(int dx, int dy, int width, int height, const DeviceContext& source,
                           int sx, int sy)
{
    Changed();
    if (width < 0 || height < 0) {
        return false;
    }
    // Steps i (columns) and j (rows) that lie on both surfaces.
    const auto stepRange = [](std::int64_t count, std::int64_t to, std::int64_t toSize,
                              std::int64_t from, std::int64_t fromSize) {
        // With count 10, to -2, toSize 8, from 1 and fromSize 6, first is 2 and last is 5: steps 2
        // to 4 read 3 to 5 and write 0 to 2.
        const std::int64_t first = std::max({ std::int64_t(0), -to, -from });
        const std::int64_t last = std::min({ count, toSize - to, fromSize - from });
        return std::pair { first, std::max(first, last) };
    };
    // Plain variables, not structured bindings: the row lambda below captures the columns.
    const auto columns = stepRange(width, dx, Width(), sx, source.Width());
    const std::int64_t firstColumn = columns.first;
    const std::int64_t lastColumn = columns.second;
    const auto [firstRow, lastRow] = stepRange(height, dy, Height(), sy, source.Height());
    // No overlap counts as success.
    if (firstColumn >= lastColumn || firstRow >= lastRow) {
        return true;
    }

    const std::span<const Colour> from = static_cast<const Bitmap*>(source.surface)->Pixels();
    const std::span<Colour> to = surface->Pixels();
    const bool sameSurface = source.surface == surface;
    const auto copyRow = [&](std::int64_t j) {
        const std::int64_t targetY = dy + j;
        const std::int64_t sourceY = sy + j;
        ForEachVisibleRun(targetY, dx + firstColumn, dx + lastColumn, [&](int x0, int x1) {
            const Colour* src = from.data() + sourceY * source.Width() + (x0 - dx + sx);
            Colour* dst = to.data() + targetY * Width() + x0;
            // memmove, since source and target may be the same surface.
            std::memmove(dst, src, std::size_t(x1 - x0) * sizeof(Colour));
        });
    };
    // Moving down within one surface must start at the last row; from the top, a shift by one row
    // would overwrite row 1 before it was read.
    if (sameSurface && dy > sy) {
        for (std::int64_t j = lastRow - 1; j >= firstRow; --j) {
            copyRow(j);
        }
    } else {
        for (std::int64_t j = firstRow; j < lastRow; ++j) {
            copyRow(j);
        }
    }
    return true;
}

void DeviceContext::TransparentBlt(const DeviceContext& source, Colour transparent)
{
    Changed();
    const int width = std::min(Width(), source.Width());
    const int height = std::min(Height(), source.Height());
    const std::span<const Colour> from = static_cast<const Bitmap*>(source.surface)->Pixels();
    const std::span<Colour> to = surface->Pixels();
    for (int y = 0; y < height; ++y) {
        const Colour* src = from.data() + std::size_t(y) * std::size_t(source.Width());
        Colour* dst = to.data() + std::size_t(y) * std::size_t(Width());
        ForEachVisibleRun(y, 0, width, [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                // Only an exact match of the whole Colour value is skipped, leaving the target
                // pixel as it was.
                if (src[x] != transparent)
                    dst[x] = src[x];
            }
        });
    }
}

} // namespace quorvell
