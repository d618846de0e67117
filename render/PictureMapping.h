#pragma once

#include "platform/RasterTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvell {

// Lays a picture of width x height pixels onto the parallelogram whose first row runs
// from points[0] to points[1] and whose first column from points[0] to points[2] (device
// pixels). Writes points[3] = points[1] + points[2] - points[0], the smallest x and y of
// the four points (minimum), the extent of their bounding box (size) and the steps
// ((x1 - x0) / width, (y1 - y0) / width, (x2 - x0) / height, (y2 - y0) / height).
// False, with nothing written, when width or height is 0.
bool MapParallelogram(std::uint32_t width, std::uint32_t height, std::array<PixelPoint, 4>& points,
                      PixelPoint& minimum, PixelPoint& size, std::array<double, 4>& steps);

// The source of an inverse mapping: 8-bit pixel rows, bottom row first, rowSize bytes
// apart (the width padded to a multiple of 4), all height rows present in pixels.
struct PictureRows {
    std::span<const std::uint8_t> pixels;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t rowSize = 0;
};

// The target of an inverse mapping: the part of the parallelogram's bounding box to fill,
// in box coordinates (column q and row r counted from the box's top-left corner,
// right/bottom exclusive), and where its pixels go: one byte each, rows stride bytes
// apart, the window's bottom row first (as a bitmap stores them).
struct MappingTarget {
    PixelRect window;
    std::span<std::uint8_t> pixels;
    std::size_t stride = 0;
};

// Fills every pixel of the target window to which a source pixel maps, by the inverse of
// the steps MapParallelogram gave; other pixels keep their value. p0x is the x of the
// parallelogram's origin, p1x the end of its first row, minX the box's smallest x. Each
// pixel depends only on its own box coordinates, so any window gives the same pixels as
// the whole box would.
void MapPictureRows(const PictureRows& source, const std::array<double, 4>& steps, int p0x, int p1x,
                    int minX, const MappingTarget& target);

} // namespace quorvell
