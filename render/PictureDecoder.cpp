/*
 * Keeps one registered decoder for the whole program and turns the indexed image it returns into
 * headerless bitmap data. Decoding gives none if no decoder is set, if the decoder refuses the
 * bytes, or if the image fails the checks made before anything is written. Each registration
 * raises a counter that becomes part of a picture's sharing key, so pixels from an earlier decoder
 * are not reused.
 */
#include "render/PictureDecoder.h"

#include "render/BitmapFile.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace quorvell {
namespace {

PictureDecoder& Registered()
{
    // Built on first use, so it exists even if a decoder is registered during static
    // initialisation.
    static PictureDecoder decoder;
    return decoder;
}

constexpr std::size_t kInfoHeaderSize = 40;

void Put(std::vector<std::uint8_t>& data, std::size_t offset, std::uint32_t value, std::size_t size)
{
    // Low byte first: 300 in two bytes is stored as 0x2C, 0x01. The caller must have sized data
    // already.
    for (std::size_t i = 0; i < size; ++i)
        data[offset + i] = std::uint8_t(value >> (8 * i));
}

} // namespace

namespace {

std::atomic<std::uint64_t> decoderGeneration { 0 };

} // namespace

void SetPictureDecoder(PictureDecoder decoder)
{
    Registered() = std::move(decoder);
    // Removing the decoder with an empty one counts as well.
    ++decoderGeneration;
}

std::uint64_t PictureDecoderGeneration()
{
    return decoderGeneration.load();
}

bool HasPictureDecoder()
{
    return static_cast<bool>(Registered());
}

std::optional<std::vector<std::uint8_t>> DecodePictureData(std::span<const std::uint8_t> file)
{
    const PictureDecoder& decoder = Registered();
    if (!decoder)
        return std::nullopt;
    const std::optional<IndexedImage> image = decoder(file);
    if (!image)
        return std::nullopt;
    return BitmapDataOf(*image);
}

std::optional<std::vector<std::uint8_t>> BitmapDataOf(const IndexedImage& image)
{
    const std::size_t colours = image.colours.size();
    if (image.width <= 0 || image.height <= 0 || colours == 0 || colours > kMaxColours)
        return std::nullopt;
    const std::size_t w = std::size_t(image.width);
    const std::size_t h = std::size_t(image.height);
    // Dividing avoids the overflow that w * h could have. The remainder matters too: 7 pixels at
    // width 3 give quotient 2, yet do not fill two rows.
    if (image.pixels.size() / w != h || image.pixels.size() % w != 0)
        return std::nullopt;
    for (std::uint8_t index : image.pixels) {
        if (index >= colours)
            return std::nullopt;
    }
    // Rounds up to a multiple of 4: width 5 gives 8.
    const std::size_t rowSize = (w + 3) / 4 * 4;
    const std::size_t tableOffset = kInfoHeaderSize;
    const std::size_t pixelOffset = tableOffset + 4 * colours;
    // The zero fill supplies what is not written below: the remaining header fields, the fourth
    // byte of each colour entry and the row padding.
    std::vector<std::uint8_t> data(pixelOffset + rowSize * h, 0);
    Put(data, 0, kInfoHeaderSize, 4);
    Put(data, 4, std::uint32_t(image.width), 4);
    Put(data, 8, std::uint32_t(image.height), 4);
    Put(data, 12, 1, 2);                          // planes
    Put(data, 14, 8, 2);                          // bits per pixel
    Put(data, 20, std::uint32_t(rowSize * h), 4); // image size
    Put(data, 32, std::uint32_t(colours), 4);     // colours used
    for (std::size_t i = 0; i < colours; ++i) {
        const IndexedImage::Colour& c = image.colours[i];
        data[tableOffset + 4 * i] = c.blue;
        data[tableOffset + 4 * i + 1] = c.green;
        data[tableOffset + 4 * i + 2] = c.red;
    }
    // The first stored row is the picture's bottom row.
    for (std::size_t row = 0; row < h; ++row) {
        // With h = 3, stored row 0 is copied from image row 2.
        const std::uint8_t* from = image.pixels.data() + (h - 1 - row) * w;
        std::copy(from, from + w, data.begin() + std::ptrdiff_t(pixelOffset + row * rowSize));
    }
    return data;
}

} // namespace quorvell
