#pragma once

// Helpers of the renderer's tests: boxes to draw with, bitmap files made in memory and
// written to a temporary file, and pixel counts. Header-only, compiled into each test.

#include "geometry/Vector.h"
#include "platform/DeviceContext.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvell::render_test {

inline constexpr Colour kWhite = 0x00FFFFFF;
inline constexpr Colour kBlack = 0x00000000;

// A matrix box: only its matrix (and its corner 0, here the origin) is read.
inline Box MatrixBox(const Matrix4& matrix = Matrix4 {})
{
    Box box;
    box.matrix = matrix;
    return box;
}

// A point box whose first corners are the given points (z 0 unless given).
inline Box PointBox(std::initializer_list<Vec4> points)
{
    Box box;
    std::size_t i = 0;
    for (const Vec4& p : points)
        box.corners[i++] = p;
    return box;
}

// A renderer whose screen volume runs from (0, 0) to (width, height).
inline Renderer RendererFor(int width, int height)
{
    Renderer renderer;
    InitBox(renderer.screenBox, width / 2.0, height / 2.0, 0, width / 2.0, height / 2.0, 1000,
            Matrix4 {});
    return renderer;
}

inline int CountPixels(const DeviceContext& dc, Colour colour)
{
    int count = 0;
    for (Colour c : dc.Pixels())
        count += c == colour ? 1 : 0;
    return count;
}

// The smallest rectangle holding every pixel unlike the background (right and bottom
// exclusive); all zero when there is none.
inline PixelRect InkBounds(const DeviceContext& dc, Colour background = kWhite)
{
    PixelRect r { dc.Width(), dc.Height(), 0, 0 };
    for (int y = 0; y < dc.Height(); ++y)
        for (int x = 0; x < dc.Width(); ++x)
            if (dc.Pixel(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.right == 0 ? PixelRect {} : r;
}

inline void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t offset,
                            std::uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        bytes[offset + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// A well-formed 8-bit bitmap file: 14-byte file header, 40-byte info header, the colour
// table, then the rows bottom row first, padded to 4 bytes. pixel(x, row) gives the index
// of the pixel in column x of row `row` counted from the top of the picture.
inline std::vector<std::uint8_t> EightBitBmp(int width, int height,
                                             const std::vector<Colour>& table,
                                             const std::function<std::uint8_t(int, int)>& pixel)
{
    const std::size_t rowSize = (std::size_t(width) + 3) / 4 * 4;
    const std::size_t tableSize = table.size() * 4;
    std::vector<std::uint8_t> bytes(14 + 40 + tableSize + rowSize * std::size_t(height), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittleEndian(bytes, 2, std::uint32_t(bytes.size()));
    PutLittleEndian(bytes, 10, std::uint32_t(14 + 40 + tableSize));
    PutLittleEndian(bytes, 14, 40);
    PutLittleEndian(bytes, 18, std::uint32_t(width));
    PutLittleEndian(bytes, 22, std::uint32_t(height));
    PutLittleEndian(bytes, 26, 1, 2);
    PutLittleEndian(bytes, 28, 8, 2);
    PutLittleEndian(bytes, 46, std::uint32_t(table.size() == 256 ? 0 : table.size()));
    for (std::size_t i = 0; i < table.size(); ++i) {
        bytes[54 + 4 * i] = BlueOf(table[i]);
        bytes[54 + 4 * i + 1] = GreenOf(table[i]);
        bytes[54 + 4 * i + 2] = RedOf(table[i]);
    }
    const std::size_t pixels = 14 + 40 + tableSize;
    for (int fileRow = 0; fileRow < height; ++fileRow)
        for (int x = 0; x < width; ++x)
            bytes[pixels + std::size_t(fileRow) * rowSize + std::size_t(x)] =
                pixel(x, height - 1 - fileRow);
    return bytes;
}

// 256 distinct colours: entry i is Rgb(i, 255 - i, (37 * i) % 256).
inline std::vector<Colour> DistinctColours()
{
    std::vector<Colour> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(Rgb(std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t((37 * i) % 256)));
    return table;
}

// A file in the temporary folder holding the given bytes, removed on destruction.
class ScopedFile {
public:
    explicit ScopedFile(const std::vector<std::uint8_t>& bytes)
    {
        static int counter = 0;
        path = (std::filesystem::temp_directory_path() /
                ("quorvell-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                 ".bmp"))
                   .string();
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ~ScopedFile() { std::filesystem::remove(path); }
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;

    std::string path;
};

} // namespace quorvell::render_test
