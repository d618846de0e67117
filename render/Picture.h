#pragma once

#include "platform/DeviceContext.h"
#include "platform/RasterTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvell {

// A 256-colour picture read from a bitmap file once, when its sign is built.
class Picture {
public:
    // Reads the file (only reads it). A file that is not a bitmap Quorvell can read
    // leaves the picture without dib and palette, and with width and height 0. A file
    // that another living Picture read as it is now (same file, size and time of change)
    // is not read again: they share its pixels.
    explicit Picture(std::string path);
    virtual ~Picture();

    std::string path; // the file it was read from
    // The file after its 14-byte header (another format: as a bitmap would hold it);
    // none for a file that could not be read.
    std::shared_ptr<const std::vector<std::uint8_t>> dib;
    std::optional<Palette> palette;               // from the colour table; none without one
    std::int32_t width = 0;                       // in pixels, from the header
    std::int32_t height = 0;

private:
    // The pixels of the file as key names it, from a Picture that read it before.
    bool FromShared(const struct PictureKey& key);
    void Share(const struct PictureKey& key) const;
};

// Lays the picture into the parallelogram p0 (its top-left pixel), p1 (end of its top
// row), p2 (end of its left column), in device pixels of dc, clipped to the
// parallelogram, and frames it: frameWidth pixels in frameColour between black
// outlines (no frame for width 0). True when the picture's pixels were transferred.
bool DrawPicture(DeviceContext& dc, PixelPoint p0, PixelPoint p1, PixelPoint p2,
                 const Picture& picture, int frameWidth, Colour frameColour);

// True when DrawPicture lays this picture's pixels in. A sign lays out a picture it
// cannot draw as one whose file is missing, so that its header cannot size the panel.
bool CanDrawPicture(const Picture& picture);

} // namespace quorvell
