#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvell {

// Where the parts of a picture's bitmap data lie. The data is the file after its 14-byte
// file header: info header, colour table, pixel rows. Every offset here was checked
// against the bytes that are really there.
struct BitmapLayout {
    std::uint32_t headerSize = 0; // the header-size field as stored
    bool infoLayout = false;      // true: the 40-byte layout; false: the 12-byte core one
    std::int32_t width = 0;       // in pixels, never negative
    std::int32_t height = 0;      // in pixels, never negative; rows stored bottom row first
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t colourCount = 0; // colour-table entries, at most kMaxColours
    std::size_t colourTableOffset = 0;
    std::size_t colourEntrySize =
        4;                       // 4 bytes (blue, green, red, reserved), or 3 in the core layout
    std::size_t pixelOffset = 0; // the first pixel row: right after the colour table
    std::size_t rowSize = 0;     // bytes per stored row, padded to a multiple of 4
};

inline constexpr std::uint32_t kMaxColours = 256;

// The largest picture file read: 256 MiB holds a 256-colour picture of 16384 x 16384.
inline constexpr std::uint64_t kMaxBitmapFileSize = std::uint64_t(256) << 20;

// What a picture file holds: for a file that starts with "BM" its bitmap data (the file
// after its 14-byte file header), for any other file the whole file.
struct PictureFileContent {
    bool bitmap = false;
    std::vector<std::uint8_t> data;
};

// Reads a picture file, only ever a regular file of at most kMaxBitmapFileSize bytes. A
// file that does not start with "BM" is read on only when `otherFormats` says it may be
// decoded, and refused after its first 14 bytes otherwise. None when the file cannot be
// used, is a bitmap shorter than its file header, or ends before its size said.
std::optional<PictureFileContent> ReadPictureFile(const std::string& path, bool otherFormats);

// Reads the layout of bitmap data, or none when the data is refused: shorter than its
// info header, its colour table or its pixel rows say; a negative width or height; more
// than kMaxColours colour-table entries.
std::optional<BitmapLayout> ReadBitmapLayout(std::span<const std::uint8_t> data);

// Colour-table entry i of checked data as red, green, blue.
struct ColourEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};
ColourEntry ColourTableEntry(std::span<const std::uint8_t> data, const BitmapLayout& layout,
                             std::uint32_t index);

// True when drawing lays in the pixels of this layout: 8 bits per pixel after the 40-byte
// header, at least one pixel wide and high. Other bitmaps are read but never shown.
bool LaysInPixels(const BitmapLayout& layout);

} // namespace quorvell
