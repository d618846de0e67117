// The picture reader on any bytes, then the picture drawn into upright, slanted, mirrored,
// tiny and huge parallelograms on a small surface.

#include "FuzzFile.h"

#include "platform/DeviceContext.h"
#include "render/Picture.h"

#include <array>

using namespace quorvell;

namespace {

struct Corners {
    PixelPoint p0, p1, p2;
};

constexpr std::array kCorners {
    Corners { { 10, 10 }, { 70, 10 }, { 10, 50 } },                             // upright
    Corners { { 20, 4 }, { 75, 24 }, { 6, 52 } },                               // slanted
    Corners { { 70, 50 }, { 10, 50 }, { 70, 10 } },                             // turned half round
    Corners { { 30, 30 }, { 31, 30 }, { 30, 31 } },                             // one pixel
    Corners { { 40, 20 }, { 40, 20 }, { 40, 20 } },                             // a point
    Corners { { -300000, -200000 }, { 400000, -150000 }, { -250000, 900000 } }, // huge
    Corners { { -2147483647, 5 }, { 2147483647, 5 }, { 0, 2147483647 } },       // the limits
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::FuzzFile file;
    file.Set(data, size);
    Picture picture(file.path);
    const bool drawable = CanDrawPicture(picture);
    fuzz::Require(!drawable || (picture.width > 0 && picture.height > 0),
                  "a drawable picture has a size");
    DeviceContext dc(80, 60, Rgb(255, 255, 255));
    for (const Corners& c : kCorners) {
        const bool drawn = DrawPicture(dc, c.p0, c.p1, c.p2, picture, 2, Rgb(0, 160, 0));
        fuzz::Require(drawable || !drawn, "only a drawable picture is transferred");
    }
    return 0;
}
