/*
 * Loads a picture entirely in the constructor: the file is read, turned into bitmap data by the
 * decoder if it is no bitmap, checked for a usable layout, and only then stored. A failure at any
 * step returns before the first field is set, so callers see an absent dib and zero sizes.
 */
#include "render/Picture.h"

#include "render/BitmapFile.h"
#include "render/PictureDecoder.h"

#include <utility>

namespace quorvell {
namespace {

Palette BuildPalette(std::span<const std::uint8_t> data, const BitmapLayout& layout)
{
    Palette palette;
    palette.entries.reserve(layout.colourCount);
    for (std::uint32_t i = 0; i < layout.colourCount; ++i) {
        ColourEntry entry = ColourTableEntry(data, layout, i);
        palette.entries.push_back(PaletteEntry { entry.red, entry.green, entry.blue, 0 });
    }
    return palette;
}

} // namespace

Picture::Picture(std::string path_)
    : path(std::move(path_))
{
    auto content = ReadPictureFile(path, HasPictureDecoder());
    if (!content)
        return;
    std::vector<std::uint8_t> data;
    if (content->bitmap) {
        data = std::move(content->data);
    } else if (auto decoded = DecodePictureData(content->data)) {
        // Another format, made into the same 256-colour bitmap data.
        data = std::move(*decoded);
    } else {
        return;
    }
    // Decoded data passes the same layout check as a bitmap file.
    auto layout = ReadBitmapLayout(data);
    if (!layout)
        return;
    width = layout->width;
    height = layout->height;
    if (layout->colourCount != 0)
        palette = BuildPalette(data, *layout);
    // Moved last, because the palette is still read from data above.
    dib = std::move(data);
}

Picture::~Picture() = default;

} // namespace quorvell
