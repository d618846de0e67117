// Draws the pictures of the bundled example family (examples/) and writes them as
// 256-colour BMP files: a 14-byte file header, the 40-byte info header, 8 bits per
// pixel, no compression, a full colour table of 256 entries and bottom-up rows padded
// to multiples of 4 bytes. That is the kind of picture the viewer is made for.
//
// Usage: make_pictures <output folder>
// Every picture is drawn from simple shapes in code, so the output is the same on
// every run and every machine.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Named entries of the shared colour table; the ramps for backgrounds follow them.
// clang-format off
enum Ink : std::uint8_t {
    Black, White, Skin, SkinShadow, Cheek, Lips, HairBlonde, HairBlondeDark, HairDark,
    EyeBlue, DressBlue, DressBlueDark, SuitGrey, SuitDark, Collar, TieRed, FaluRed,
    FaluRedDark, Roof, WindowGlass, Grass, GrassDark, Leaf, LeafLight, LeafDark, Bark,
    BarkDark, Sun, Sail, Hull, Flag, Linen, StitchRed, StitchGreen, StitchBlue, Gold,
    Stone, NamedInkCount
};
// clang-format on

// clang-format off
constexpr std::array<Rgb, NamedInkCount> kNamedInks{{
    {0, 0, 0}, {255, 255, 255}, {236, 194, 160}, {210, 160, 128}, {232, 152, 140},
    {178, 62, 72}, {214, 176, 98}, {170, 130, 62}, {72, 50, 36}, {64, 104, 164},
    {52, 84, 150}, {34, 58, 110}, {76, 80, 88}, {46, 48, 56}, {244, 240, 228},
    {150, 40, 46}, {152, 42, 32}, {108, 30, 24}, {62, 60, 66}, {168, 198, 220},
    {94, 152, 66}, {64, 116, 48}, {70, 132, 58}, {112, 170, 74}, {44, 94, 42},
    {100, 72, 48}, {70, 50, 34}, {250, 222, 124}, {246, 242, 230}, {122, 62, 42},
    {200, 42, 52}, {236, 226, 204}, {168, 40, 54}, {58, 112, 72}, {46, 72, 132},
    {204, 164, 62}, {152, 148, 142},
}};
// clang-format on

// Ramps: first palette index and number of entries, lightest or darkest first as noted.
struct Ramp {
    int first, count;
    Rgb from, to;
};
constexpr Ramp kSky { 40, 64, { 72, 122, 192 }, { 206, 228, 246 } }; // top of the sky first
constexpr Ramp kSea { 104, 40, { 92, 150, 190 }, { 34, 84, 132 } };  // horizon first
constexpr Ramp kBackdrop {
    144, 64, { 150, 132, 116 }, { 222, 208, 188 }
}; // studio wall, top first
constexpr Ramp kGrey { 208, 48, { 0, 0, 0 }, { 255, 255, 255 } };

std::array<Rgb, 256> MakePalette()
{
    std::array<Rgb, 256> palette {};
    std::copy(kNamedInks.begin(), kNamedInks.end(), palette.begin());
    for (const Ramp& ramp : { kSky, kSea, kBackdrop, kGrey }) {
        for (int i = 0; i < ramp.count; ++i) {
            double t = ramp.count > 1 ? double(i) / (ramp.count - 1) : 0.0;
            auto mix = [t](std::uint8_t a, std::uint8_t b) {
                return std::uint8_t(std::lround(a + (b - a) * t));
            };
            palette[ramp.first + i] = { mix(ramp.from.r, ramp.to.r), mix(ramp.from.g, ramp.to.g),
                                        mix(ramp.from.b, ramp.to.b) };
        }
    }
    return palette;
}

struct Point {
    double x, y;
};

// An 8-bit picture being drawn. Coordinates in pixels, x to the right, y downward;
// a pixel (x, y) is covered by a shape when its centre (x + 0.5, y + 0.5) is inside.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width)
        , height_(height)
        , pixels_(std::size_t(width) * height)
    { }

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint8_t At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

    void Plot(int x, int y, std::uint8_t ink)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_)
            pixels_[std::size_t(y) * width_ + x] = ink;
    }

    void Rect(int x0, int y0, int x1, int y1, std::uint8_t ink) // x1, y1 exclusive
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Plot(x, y, ink);
    }

    // Rows y0 .. y1 - 1 shaded through a ramp, its first entry at y0.
    void Gradient(int y0, int y1, const Ramp& ramp)
    {
        for (int y = y0; y < y1; ++y)
            Rect(0, y, width_, y + 1,
                 std::uint8_t(ramp.first + (y - y0) * ramp.count / std::max(1, y1 - y0)));
    }

    void Ellipse(double cx, double cy, double rx, double ry, std::uint8_t ink)
    {
        for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
            for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
                double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy <= 1.0)
                    Plot(x, y, ink);
            }
    }

    // Even-odd fill of a closed polygon.
    void Polygon(const std::vector<Point>& points, std::uint8_t ink)
    {
        for (int y = 0; y < height_; ++y) {
            double yc = y + 0.5;
            std::vector<double> crossings;
            for (std::size_t i = 0; i < points.size(); ++i) {
                Point a = points[i], b = points[(i + 1) % points.size()];
                if ((a.y <= yc) != (b.y <= yc))
                    crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
                for (int x = 0; x < width_; ++x)
                    if (x + 0.5 >= crossings[i] && x + 0.5 < crossings[i + 1])
                        Plot(x, y, ink);
        }
    }

    // A stroke of the given thickness with round ends.
    void Line(Point a, Point b, double thickness, std::uint8_t ink)
    {
        double r = thickness * 0.5;
        double dx = b.x - a.x, dy = b.y - a.y, lengthSquared = dx * dx + dy * dy;
        for (int y = int(std::min(a.y, b.y) - r) - 1; y <= int(std::max(a.y, b.y) + r) + 1; ++y)
            for (int x = int(std::min(a.x, b.x) - r) - 1; x <= int(std::max(a.x, b.x) + r) + 1;
                 ++x) {
                double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
                double t = lengthSquared > 0
                    ? std::clamp((px * dx + py * dy) / lengthSquared, 0.0, 1.0)
                    : 0.0;
                double ex = px - t * dx, ey = py - t * dy;
                if (ex * ex + ey * ey <= r * r)
                    Plot(x, y, ink);
            }
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_; // top row first
};

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, const std::array<Rgb, 256>& palette)
{
    const std::uint32_t rowBytes = (std::uint32_t(canvas.Width()) + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(canvas.Height());
    const std::uint32_t pixelOffset = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> out;
    out.reserve(pixelOffset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, pixelOffset + imageBytes); // file size
    PutU32(out, 0);                        // two reserved words
    PutU32(out, pixelOffset);
    PutU32(out, 40); // info header size
    PutU32(out, std::uint32_t(canvas.Width()));
    PutU32(out, std::uint32_t(canvas.Height())); // positive: bottom row first
    PutU16(out, 1);                              // planes
    PutU16(out, 8);                              // bits per pixel
    PutU32(out, 0);                              // no compression
    PutU32(out, imageBytes);
    PutU32(out, 2835); // 72 dots per inch, in dots per metre
    PutU32(out, 2835);
    PutU32(out, 256); // colours used
    PutU32(out, 0);   // all colours important
    for (const Rgb& c : palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = canvas.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.Width(); ++x)
            out.push_back(canvas.At(x, y));
        out.resize(out.size() + (rowBytes - std::uint32_t(canvas.Width())), 0);
    }
    return out;
}

// --- The pictures -------------------------------------------------------------------

void Eye(Canvas& c, double x, double y, std::uint8_t iris)
{
    c.Ellipse(x, y, 4.0, 2.2, White);
    c.Ellipse(x, y, 1.9, 1.9, iris);
    c.Plot(int(x), int(y), Black);
}

// A young woman with fair hair in a blue dress with a white collar.
Canvas YoungWoman()
{
    Canvas c(101, 128);
    c.Gradient(0, 128, kBackdrop);
    c.Ellipse(50.5, 54, 34, 40, HairBlonde); // hair behind the head
    c.Ellipse(50.5, 76, 33, 30, HairBlonde); // and falling to the shoulders
    c.Ellipse(50.5, 140, 54, 40, DressBlue); // shoulders
    c.Ellipse(50.5, 146, 40, 34, DressBlueDark);
    c.Rect(42, 78, 59, 104, Skin); // neck
    c.Ellipse(50.5, 82, 10, 5, SkinShadow);
    c.Polygon({ { 36, 102 }, { 50.5, 118 }, { 50.5, 104 }, { 40, 100 } }, Collar);
    c.Polygon({ { 65, 102 }, { 50.5, 118 }, { 50.5, 104 }, { 61, 100 } }, Collar);
    c.Polygon({ { 42, 100 }, { 59, 100 }, { 50.5, 113 } }, Skin);
    c.Ellipse(50.5, 58, 22, 28, Skin);       // face
    c.Ellipse(50.5, 36, 25, 13, HairBlonde); // fringe
    c.Line({ 36, 52 }, { 45, 50.5 }, 1.5, HairBlondeDark);
    c.Line({ 56, 50.5 }, { 65, 52 }, 1.5, HairBlondeDark);
    Eye(c, 41, 57, EyeBlue);
    Eye(c, 60, 57, EyeBlue);
    c.Line({ 50.5, 59 }, { 48.5, 67 }, 1.2, SkinShadow);
    c.Line({ 48.5, 67 }, { 52.5, 67.5 }, 1.2, SkinShadow);
    c.Ellipse(38, 67, 4, 3, Cheek);
    c.Ellipse(63, 67, 4, 3, Cheek);
    c.Ellipse(50.5, 75, 6.5, 2.3, Lips);
    c.Line({ 45, 75 }, { 56, 75 }, 0.8, Black);
    c.Ellipse(28.5, 66, 1.8, 1.8, Gold); // earrings
    c.Ellipse(72.5, 66, 1.8, 1.8, Gold);
    return c;
}

// A man with dark hair and a moustache, in a grey suit and a red tie.
Canvas ManInSuit()
{
    Canvas c(75, 100);
    c.Gradient(0, 100, kBackdrop);
    c.Ellipse(37.5, 110, 40, 34, SuitGrey); // shoulders
    c.Rect(31, 56, 44, 80, Skin);           // neck
    c.Polygon({ { 27, 77 }, { 48, 77 }, { 37.5, 100 } }, Collar);
    c.Polygon({ { 35.5, 79 }, { 39.5, 79 }, { 41, 95 }, { 37.5, 99 }, { 34, 95 } }, TieRed);
    c.Line({ 27, 77 }, { 35, 100 }, 2.0, SuitDark); // lapels
    c.Line({ 48, 77 }, { 40, 100 }, 2.0, SuitDark);
    c.Ellipse(21.5, 44, 3, 5, SkinShadow); // ears
    c.Ellipse(53.5, 44, 3, 5, SkinShadow);
    c.Ellipse(37.5, 31, 17.5, 15, HairDark); // hair, covered below by the face
    c.Ellipse(37.5, 45, 16, 20, Skin);
    c.Ellipse(37.5, 29, 15, 7, HairDark);
    c.Line({ 29, 38 }, { 35, 37.5 }, 1.6, HairDark);
    c.Line({ 40, 37.5 }, { 46, 38 }, 1.6, HairDark);
    c.Ellipse(32, 42, 2.2, 1.4, Black);
    c.Ellipse(43, 42, 2.2, 1.4, Black);
    c.Line({ 37.5, 43 }, { 36, 50 }, 1.2, SkinShadow);
    c.Ellipse(37.5, 53.5, 6.5, 2.0, HairDark); // moustache
    c.Line({ 34, 58 }, { 41, 58 }, 1.0, Lips);
    return c;
}

void Window(Canvas& c, int x, int y)
{
    c.Rect(x, y, x + 10, y + 13, White);
    c.Rect(x + 1, y + 1, x + 9, y + 12, WindowGlass);
    c.Rect(x + 4, y + 1, x + 6, y + 12, White);
    c.Rect(x + 1, y + 6, x + 9, y + 7, White);
}

// A red farmhouse with white corners in a green field, a birch beside it.
Canvas Farmhouse()
{
    Canvas c(160, 112);
    c.Gradient(0, 70, kSky);
    c.Ellipse(132, 20, 10, 10, Sun);
    std::vector<Point> forest { { 0, 72 } };
    for (int i = 0; i <= 16; ++i) // a row of spruce tops on the horizon
        forest.push_back({ i * 10.0, 58.0 + (i * 7) % 5 }),
            forest.push_back({ i * 10.0 + 5, 68.0 });
    forest.push_back({ 160, 72 });
    c.Polygon(forest, LeafDark);
    c.Rect(0, 70, 160, 112, Grass);
    for (int y = 76; y < 112; y += 7)
        c.Line({ 0, double(y) }, { 160, y + 2.0 }, 1.0, GrassDark);
    c.Polygon({ { 82, 93 }, { 92, 93 }, { 110, 112 }, { 70, 112 } }, Stone); // path to the door
    c.Rect(92, 22, 99, 38, FaluRedDark);                                     // chimney
    c.Polygon({ { 34, 55 }, { 126, 55 }, { 106, 32 }, { 54, 32 } }, Roof);
    c.Rect(40, 54, 120, 94, FaluRed);
    c.Rect(40, 54, 43, 94, White);
    c.Rect(117, 54, 120, 94, White);
    Window(c, 48, 62);
    Window(c, 64, 62);
    Window(c, 99, 62);
    c.Rect(80, 66, 94, 94, White); // door
    c.Rect(82, 68, 92, 94, FaluRedDark);
    c.Line({ 14, 100 }, { 16, 38 }, 3.0, White); // birch
    for (int y = 46; y < 100; y += 9)
        c.Line({ 13, double(y) }, { 16, y + 1.0 }, 1.0, Black);
    c.Ellipse(16, 38, 11, 16, LeafLight);
    c.Ellipse(20, 46, 8, 10, Leaf);
    return c;
}

// An old oak on a hill with a swing on its lowest branch.
Canvas OakWithSwing()
{
    Canvas c(90, 150);
    c.Gradient(0, 150, kSky);
    c.Ellipse(45, 168, 78, 52, Grass);
    c.Ellipse(45, 176, 60, 40, GrassDark);
    c.Polygon({ { 37, 138 },
                { 54, 138 },
                { 50, 96 },
                { 62, 70 },
                { 55, 66 },
                { 46, 86 },
                { 40, 62 },
                { 33, 66 },
                { 41, 96 } },
              Bark);
    c.Line({ 46, 136 }, { 47, 98 }, 2.0, BarkDark);
    c.Line({ 48, 92 }, { 72, 84 }, 4.0, Bark); // the swing's branch
    struct Blob {
        double x, y, rx, ry;
        Ink ink;
    };
    const Blob crown[] = {
        { 45, 40, 30, 24, LeafDark }, { 24, 52, 16, 13, Leaf },     { 66, 52, 17, 14, Leaf },
        { 32, 30, 16, 14, Leaf },     { 58, 28, 17, 15, Leaf },     { 45, 20, 18, 13, LeafLight },
        { 20, 40, 10, 9, LeafLight }, { 70, 40, 11, 9, LeafLight }, { 44, 56, 14, 10, LeafDark },
        { 36, 44, 9, 7, LeafLight },  { 56, 46, 8, 6, LeafDark },
    };
    for (const Blob& b : crown)
        c.Ellipse(b.x, b.y, b.rx, b.ry, b.ink);
    c.Line({ 64, 87 }, { 64, 118 }, 1.0, BarkDark); // ropes and seat
    c.Line({ 73, 84 }, { 73, 118 }, 1.0, BarkDark);
    c.Rect(61, 118, 77, 121, Bark);
    return c;
}

// A sailing boat with a bride and groom, a white church on the far shore.
Canvas WeddingBoat()
{
    Canvas c(150, 96);
    c.Gradient(0, 60, kSky);
    c.Gradient(60, 96, kSea);
    c.Ellipse(118, 48, 9, 9, Sun);
    c.Polygon({ { 0, 60 }, { 0, 50 }, { 20, 44 }, { 44, 48 }, { 64, 55 }, { 80, 60 } }, GrassDark);
    c.Rect(16, 36, 30, 48, White); // church and its tower
    c.Polygon({ { 14, 37 }, { 32, 37 }, { 23, 30 } }, FaluRed);
    c.Rect(27, 26, 32, 40, White);
    c.Polygon({ { 26, 27 }, { 33, 27 }, { 29.5, 18 } }, FaluRed);
    for (int i = 0; i < 14; ++i) { // ripples, placed by a fixed pattern
        double x = (i * 37) % 140 + 4.0, y = 64.0 + (i * 11) % 30;
        c.Line({ x, y }, { x + 7, y }, 1.0, std::uint8_t(kSea.first + 2));
    }
    c.Polygon({ { 58, 86 }, { 102, 86 }, { 98, 90 }, { 62, 90 } },
              std::uint8_t(kSea.first + 36));  // reflection
    c.Line({ 80, 26 }, { 80, 76 }, 1.5, Bark); // mast
    c.Polygon({ { 81.5, 29 }, { 81.5, 71 }, { 108, 71 } }, Sail);
    c.Polygon({ { 78.5, 33 }, { 78.5, 71 }, { 58, 71 } }, Sail);
    c.Polygon({ { 80, 24 }, { 89, 26.5 }, { 80, 29 } }, Flag);
    c.Ellipse(66, 70, 3.5, 5, White); // bride in white
    c.Ellipse(66, 62, 3.0, 2.8, HairBlonde);
    c.Ellipse(66, 63.5, 2.5, 2.4, Skin);
    c.Ellipse(94, 70, 3.5, 5, SuitDark); // groom
    c.Ellipse(94, 62, 2.8, 2.4, HairDark);
    c.Ellipse(94, 63.5, 2.5, 2.4, Skin);
    c.Polygon({ { 48, 74 }, { 112, 74 }, { 102, 85 }, { 58, 85 } }, Hull);
    c.Line({ 50, 75 }, { 110, 75 }, 1.2, White);
    c.Line({ 40, 14 }, { 44, 17 }, 1.0, Black); // two gulls
    c.Line({ 44, 17 }, { 48, 14 }, 1.0, Black);
    c.Line({ 56, 20 }, { 59, 22 }, 1.0, Black);
    c.Line({ 59, 22 }, { 62, 20 }, 1.0, Black);
    return c;
}

// One cross stitch filling the 4 x 4 cell (i, j) of the sampler's grid.
void Stitch(Canvas& c, int i, int j, std::uint8_t ink)
{
    int x = 2 + i * 4, y = 2 + j * 4;
    for (int k = 0; k < 3; ++k) {
        c.Plot(x + k, y + k, ink);
        c.Plot(x + 2 - k, y + k, ink);
    }
}

// An embroidered sampler: a border, a heart between two tulips, a row of diamonds.
Canvas Sampler()
{
    Canvas c(120, 120);
    c.Rect(0, 0, 120, 120, Linen);
    const int cells = 29;
    for (int k = 0; k < cells; ++k) {
        std::uint8_t ink = k % 2 == 0 ? StitchRed : StitchBlue;
        Stitch(c, k, 0, ink), Stitch(c, k, cells - 1, ink);
        Stitch(c, 0, k, ink), Stitch(c, cells - 1, k, ink);
    }
    for (int j = 3; j < 20; ++j) // the heart: two round lobes over a point
        for (int i = 7; i < 22; ++i) {
            auto inLobe = [i, j](double cx) {
                return (i - cx) * (i - cx) + (j - 8.0) * (j - 8.0) <= 3.3 * 3.3;
            };
            bool inPoint = j >= 8 && std::abs(i - 14.0) <= 5.5 * (17.0 - j) / 9.0;
            if (inLobe(11.5) || inLobe(16.5) || inPoint)
                Stitch(c, i, j, StitchRed);
        }
    for (int side : { 4, 24 }) { // tulips
        for (int j = 10; j < 21; ++j)
            Stitch(c, side, j, StitchGreen);
        Stitch(c, side - 1, 15, StitchGreen), Stitch(c, side + 1, 17, StitchGreen);
        for (int i = side - 1; i <= side + 1; ++i)
            Stitch(c, i, 8, StitchBlue), Stitch(c, i, 9, StitchBlue);
        Stitch(c, side - 1, 7, StitchBlue), Stitch(c, side + 1, 7, StitchBlue);
    }
    for (int i = 3; i < 26; ++i) { // a band of diamonds
        int phase = i % 4;
        int offset = phase == 3 ? 1 : phase;
        Stitch(c, i, 24 - offset, StitchGreen);
        Stitch(c, i, 24 + offset, StitchGreen);
    }
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::array<Rgb, 256> palette = MakePalette();
    const std::pair<const char*, Canvas> pictures[] = {
        { "ingrid_1952.bmp", YoungWoman() },   { "gustaf_1930.bmp", ManInSuit() },
        { "krakvik_farm.bmp", Farmhouse() },   { "school_oak.bmp", OakWithSwing() },
        { "wedding_boat.bmp", WeddingBoat() }, { "hedvig_sampler.bmp", Sampler() },
    };
    for (const auto& [name, canvas] : pictures) {
        const std::string path = folder + "/" + name;
        const std::vector<std::uint8_t> bytes = EncodeBmp(canvas, palette);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s  %d x %d\n", path.c_str(), canvas.Width(), canvas.Height());
    }
    return 0;
}
