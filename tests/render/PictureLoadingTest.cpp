/*
 * Checks how Picture loads bitmap files and what DrawPicture then paints. The main test damages a
 * good file held in memory in one way per case, writes it out, loads it and compares data,
 * palette, size and drawing. The others check the palette colours, refuse names that are not
 * regular files or exceed the size cap, and load a missing file. Refused input shows as a null dib
 * and zero sizes.
 */
#include "render/Picture.h"

#include "RenderFixtures.h"
#include "render/BitmapFile.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quorvell {
namespace {

using namespace render_test;

// What a file must give: data or none, a palette of that many entries (0: none), the
// size, and what DrawPicture then does on a white surface.
enum class Drawn { Nothing, OutlineOnly, Picture };

// One way of spoiling a good file and everything that must follow from it. The damage function
// edits a fresh copy, so cases do not affect each other.
struct LoadCase {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    bool hasData;
    std::size_t paletteEntries;
    std::int32_t width;
    std::int32_t height;
    Drawn drawn;
};

// A 6 x 4 picture with 16 colours: indices 0..15 across.
std::vector<std::uint8_t> GoodFile()
{
    std::vector<Colour> table = DistinctColours();
    table.resize(16);
    // The sum x + y goes from 0 to 8, so entries 9 to 15 are in the colour table but used by no
    // pixel.
    return EightBitBmp(6, 4, table, [](int x, int y) { return std::uint8_t((x + y) % 16); });
}

// 14 + 40 + 64 = 118.
constexpr std::size_t kTableEnd = 14 + 40 + 16 * 4; // where GoodFile's pixels start

// The surface must be all white on entry, since whatever is not white counts as painted. The
// return value of DrawPicture goes to result, so that it can be checked apart from the pixels.
Drawn DrawOnto(DeviceContext& dc, const Picture& picture, bool& result)
{
    result = DrawPicture(dc, PixelPoint { 10, 10 }, PixelPoint { 40, 10 }, PixelPoint { 10, 30 },
                         picture, 2, Rgb(0, 200, 0));
    const int untouched = CountPixels(dc, kWhite);
    // Has to come before the outline test, which a blank surface with 0 black pixels would pass as
    // well.
    if (untouched == dc.Width() * dc.Height())
        return Drawn::Nothing;
    const int black = CountPixels(dc, kBlack);
    return untouched + black == dc.Width() * dc.Height() ? Drawn::OutlineOnly : Drawn::Picture;
}

TEST(PictureLoading, EachFileGetsItsOutcomeWithoutReadingOutsideIt)
{
    // The damage works on the fixed offsets of the bitmap headers: 14 is the info header's size,
    // 18 the width, 22 the height, 28 the bits per pixel and 46 the colours used. A last argument
    // of 2 writes a two-byte field. Some files keep their data without being drawable as a
    // picture; those expect hasData with OutlineOnly or Nothing.
    const std::vector<LoadCase> cases = {
        { "well formed", [](auto&) {}, true, 16, 6, 4, Drawn::Picture },
        { "bad signature", [](auto& b) { b[1] = 'N'; }, false, 0, 0, 0, Drawn::Nothing },
        { "empty file", [](auto& b) { b.clear(); }, false, 0, 0, 0, Drawn::Nothing },
        { "shorter than the file header", [](auto& b) { b.resize(10); }, false, 0, 0, 0,
          Drawn::Nothing },
        { "truncated info header", [](auto& b) { b.resize(14 + 30); }, false, 0, 0, 0,
          Drawn::Nothing },
        { "truncated colour table", [](auto& b) { b.resize(14 + 40 + 10 * 4); }, false, 0, 0, 0,
          Drawn::Nothing },
        { "colours used beyond the file", [](auto& b) { PutLittleEndian(b, 46, 200); }, false, 0, 0,
          0, Drawn::Nothing },
        { "colours used huge", [](auto& b) { PutLittleEndian(b, 46, 0xFFFFFFFF); }, false, 0, 0, 0,
          Drawn::Nothing },
        { "more than 256 colours, all present",
          [](auto& b) {
              // The file grows by 1200 bytes so that all 300 entries are present. The refusal then
              // has to come from the limit of 256 and not from missing bytes.
              PutLittleEndian(b, 46, 300);
              b.resize(b.size() + 300 * 4);
          },
          false, 0, 0, 0, Drawn::Nothing },
        { "width times height overflows",
          [](auto& b) {
              // 0x10000 times 0x10000 is 2 to the power 32, which wraps to 0 in 32 bits; a size
              // check done at that width would find the file long enough.
              PutLittleEndian(b, 18, 0x10000);
              PutLittleEndian(b, 22, 0x10000);
          },
          false, 0, 0, 0, Drawn::Nothing },
        { "largest width and height",
          [](auto& b) {
              // The product is close to 2 to the power 62 and still fits 64 bits, but counting 8
              // bits for each pixel goes beyond them.
              PutLittleEndian(b, 18, 0x7FFFFFFF);
              PutLittleEndian(b, 22, 0x7FFFFFFF);
          },
          false, 0, 0, 0, Drawn::Nothing },
        { "negative width", [](auto& b) { PutLittleEndian(b, 18, std::uint32_t(-6)); }, false, 0, 0,
          0, Drawn::Nothing },
        { "negative height (top-down rows)",
          [](auto& b) { PutLittleEndian(b, 22, std::uint32_t(-4)); }, false, 0, 0, 0,
          Drawn::Nothing },
        { "truncated pixel rows", [](auto& b) { b.resize(b.size() - 3); }, false, 0, 0, 0,
          Drawn::Nothing },
        { "24 bits per pixel",
          [](auto& b) {
              PutLittleEndian(b, 28, 24, 2);
              PutLittleEndian(b, 46, 0);
              // Shrinking first drops the old pixel bytes, so that the growth to 134 bytes fills
              // the end with 0x55.
              b.resize(kTableEnd);
              b.resize(14 + 40 + 4 * 20, 0x55); // rows of 18 bytes padded to 20, 4 of them
          },
          true, 0, 6, 4, Drawn::OutlineOnly },
        { "0 bits per pixel", [](auto& b) { PutLittleEndian(b, 28, 0, 2); }, true, 16, 6, 4,
          Drawn::OutlineOnly },
        { "12-byte core header",
          [](auto& b) {
              // 6 x 4, 1 bit per pixel: two 3-byte colour entries, then 4 rows of 4 bytes.
              b.assign(14 + 12 + 6 + 16, 0);
              b[0] = 'B';
              b[1] = 'M';
              // The short header has two-byte sizes, with width at 18 and height at 20. Its colour
              // entries start at 14 + 12 = 26, and 6 pixels of 1 bit still take a padded row of 4
              // bytes.
              PutLittleEndian(b, 14, 12);
              PutLittleEndian(b, 18, 6, 2);
              PutLittleEndian(b, 20, 4, 2);
              PutLittleEndian(b, 24, 1, 2);
              // Sets the first byte of the second colour entry, so the two entries differ.
              b[26 + 3] = 0xFF;
          },
          true, 2, 6, 4, Drawn::OutlineOnly },
        { "zero width", [](auto& b) { PutLittleEndian(b, 18, 0); }, true, 16, 0, 4,
          Drawn::Nothing },
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = GoodFile();
        c.damage(bytes);
        ScopedFile file(bytes);
        Picture picture(file.path);
        EXPECT_EQ(picture.path, file.path);
        EXPECT_EQ(picture.dib != nullptr, c.hasData);
        if (picture.dib) {
            // The size is taken after the damage: the 24-bit case has 134 bytes and must keep 120.
            EXPECT_EQ(picture.dib->size(), bytes.size() - 14)
                << "the data is the file after its header";
        }
        EXPECT_EQ(picture.palette ? picture.palette->entries.size() : 0, c.paletteEntries);
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);

        DeviceContext dc(50, 40, kWhite);
        bool result = false;
        EXPECT_EQ(int(DrawOnto(dc, picture, result)), int(c.drawn));
        // DrawPicture reports true just for transferred pixels; an outline drawn in their place
        // gives false.
        EXPECT_EQ(result, c.drawn == Drawn::Picture);
    }
}

TEST(PictureLoading, PaletteComesFromTheColourTable)
{
    ScopedFile file(GoodFile());
    Picture picture(file.path);
    ASSERT_TRUE(picture.palette);
    const std::vector<Colour> table = DistinctColours();
    for (std::size_t i = 0; i < 16; ++i) {
        const PaletteEntry& e = picture.palette->entries[i];
        // Bitmap entries are stored blue first, so this comparison also catches red and blue
        // exchanged on the way into the palette.
        EXPECT_EQ(Rgb(e.red, e.green, e.blue), table[i]) << "entry " << i;
        EXPECT_EQ(e.flags, 0);
    }
}

// A picture name may be anything: only a regular file is read, its header is checked
// before the rest is, and a file larger than the cap is never read at all.
TEST(PictureLoading, OnlyRegularFilesWithinTheCapAreRead)
{
    TemporaryFolder folder;
    const std::string pipe = (folder.path / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Sparse files of a good picture's first bytes, at and one past the cap.
    std::vector<std::uint8_t> head = GoodFile();
    // Starts the file with a valid picture and then stretches it to the wanted size; the added
    // part reads as zeros and usually takes no disk space.
    auto sparse = [&](const char* name, std::uint64_t size) {
        const std::string path = (folder.path / name).string();
        {
            // The inner block closes the stream, so the bytes are on file before resize_file sets
            // the length.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
        }
        std::filesystem::resize_file(path, size);
        return path;
    };
    // The header is good and the length one byte past the cap, which leaves the size as the reason
    // for refusal.
    const std::string over = sparse("over.bmp", kMaxBitmapFileSize + 1);
    for (const std::string& path : { pipe, folder.path.string(), std::string("/dev/zero"), over }) {
        Picture picture(path);
        EXPECT_FALSE(picture.dib) << path;
        EXPECT_EQ(picture.width, 0) << path;
    }
    // The standard input on a pipe that nobody writes to or closes.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Standard input belongs to the whole test process, so it is saved here and put back before
    // anything is checked.
    const int savedInput = ::dup(0);
    ASSERT_EQ(::dup2(ends[0], 0), 0);
    // Both pipe ends are still open here. With the write end closed a read would meet the end of
    // the file at once; as it is, a read would wait forever.
    Picture fromInput("/dev/stdin");
    ::dup2(savedInput, 0);
    for (int fd : { savedInput, ends[0], ends[1] })
        ::close(fd);
    EXPECT_FALSE(fromInput.dib);
}

TEST(PictureLoading, MissingFileGivesNoData)
{
    // A name that cannot be opened gives an empty Picture and not an exception, so callers test
    // dib.
    Picture picture("no-such-picture-here.bmp");
    EXPECT_FALSE(picture.dib);
    EXPECT_FALSE(picture.palette);
    EXPECT_EQ(picture.width, 0);
}

} // namespace
} // namespace quorvell
