#pragma once

// Pictures in formats other than the 256-colour bitmap. The picture loader reads a file
// that does not start with "BM" through the decoder registered here; the program
// registers one made with its image library, which reduces the picture to 256 colours.
// Without a decoder such a file gives a picture without data, as before.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace quorvell {

// A picture of at most 256 colours, one byte per pixel.
struct IndexedImage {
    struct Colour {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
    };
    std::int32_t width = 0; // in pixels
    std::int32_t height = 0;
    std::vector<Colour> colours;      // at most 256 entries
    std::vector<std::uint8_t> pixels; // width x height indexes, top row first
};

// Decodes a whole file's bytes; none when they are no picture the decoder knows.
using PictureDecoder =
    std::function<std::optional<IndexedImage>(std::span<const std::uint8_t> file)>;

// Registers the decoder for every picture loaded from now on; an empty one removes it.
void SetPictureDecoder(PictureDecoder decoder);

// Whether a decoder is registered: without one, a file that is no bitmap is not read.
bool HasPictureDecoder();
// Counts the decoders registered so far: a picture decoded under one count is not the
// picture another decoder would give.
std::uint64_t PictureDecoderGeneration();

// The bitmap data a Picture holds (the file after its 14-byte header: a 40-byte info
// header, the colour table, rows bottom row first, each padded to 4 bytes) for the
// registered decoder's result; none without a decoder, when it refuses the bytes, or
// when its result is inconsistent (sizes that do not match, an index beyond the colours).
std::optional<std::vector<std::uint8_t>> DecodePictureData(std::span<const std::uint8_t> file);

// The bitmap data of an image, as above; none when the image is inconsistent.
std::optional<std::vector<std::uint8_t>> BitmapDataOf(const IndexedImage& image);

} // namespace quorvell
