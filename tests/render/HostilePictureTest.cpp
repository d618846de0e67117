/*
 * Loads damaged and odd picture files and checks that each ends in a stated outcome. Load turns a
 * file into an Outcome by building a Picture, drawing it on a white surface and asking whether it
 * can be shown; Describe turns that into one line of text for comparison. One test takes its
 * expectations from a table in the picture folder, the other makes its inputs itself and expects a
 * default Outcome.
 */
#include "render/Picture.h"

#include "RenderFixtures.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace quorvell {
namespace {

using namespace render_test;

const std::filesystem::path kFolder =
    std::filesystem::path(QUORVELL_SOURCE_DIR) / "tests/render/hostile";

// The default values are the outcome of a file that gives no picture, and the second test compares
// against them directly.
struct Outcome {
    bool data = false;
    std::size_t paletteEntries = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::string drawn = "nothing";
    std::string layout = "missing";
};

// Comparing one string checks all six values at once and shows both full rows when they differ.
std::string Describe(const Outcome& o)
{
    std::ostringstream out;
    out << (o.data ? "yes" : "no") << ' ' << o.paletteEntries << ' ' << o.width << ' ' << o.height
        << ' ' << o.drawn << ' ' << o.layout;
    return out.str();
}

Outcome Load(const std::string& path)
{
    Picture picture(path);
    Outcome o;
    o.data = picture.dib != nullptr;
    o.paletteEntries = picture.palette ? picture.palette->entries.size() : 0;
    o.width = picture.width;
    o.height = picture.height;
    DeviceContext dc(50, 40, kWhite);
    const bool transferred = DrawPicture(dc, PixelPoint { 10, 10 }, PixelPoint { 40, 10 },
                                         PixelPoint { 10, 30 }, picture, 2, Rgb(0, 200, 0));
    const int all = dc.Width() * dc.Height();
    const int white = CountPixels(dc, kWhite);
    // Blank is tested first, because a surface with no black pixels would also pass the outline
    // test. A picture painted in black and white alone would read as "outline", so a row expecting
    // "picture" needs a file with some other colour.
    o.drawn = white == all                       ? "nothing"
        : white + CountPixels(dc, kBlack) == all ? "outline"
                                                 : "picture";
    EXPECT_EQ(transferred, o.drawn == "picture") << path;
    o.layout = CanDrawPicture(picture) ? "shown" : "missing";
    return o;
}

// The folder of hostile pictures, each against its row of pictures.txt.
TEST(HostilePictures, EachFileOfTheFolderGetsItsStatedOutcome)
{
    std::ifstream table(kFolder / "pictures.txt");
    ASSERT_TRUE(table) << "no pictures.txt";
    std::set<std::string> listed;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string file, data;
        Outcome expected;
        // Fields are split at white space, so a file name cannot contain any, and the columns
        // follow the order in which Describe writes them.
        row >> file >> data >> expected.paletteEntries >> expected.width >> expected.height >>
            expected.drawn >> expected.layout;
        ASSERT_TRUE(row) << "malformed row: " << line;
        expected.data = data == "yes";
        listed.insert(file);
        EXPECT_EQ(Describe(Load((kFolder / file).string())), Describe(expected)) << file;
    }
    // The reverse check: a .bmp added to the folder without a row fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(kFolder)) {
        if (entry.path().extension() == ".bmp") {
            EXPECT_TRUE(listed.count(entry.path().filename().string()))
                << entry.path().filename() << " has no row";
        }
    }
    // Keeps a table that has lost most of its rows from passing.
    EXPECT_GE(listed.size(), 20u);
}

// Made here rather than kept in the folder: every cut of a good file, and names of things
// that are no file at all.
TEST(HostilePictures, CutsDevicesPipesAndFoldersGiveNoPicture)
{
    std::ifstream in(kFolder / "good-8bit.bmp", std::ios::binary);
    const std::vector<std::uint8_t> good((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    ASSERT_EQ(good.size(), 82u);
    // Lengths run from 0 to 81, so the whole file is never among the cuts.
    for (std::size_t length = 0; length < good.size(); ++length) {
        ScopedFile cut(
            std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(length)));
        EXPECT_EQ(Describe(Load(cut.path)), Describe(Outcome {}))
            << "cut to " << length << " bytes";
    }
    TemporaryFolder folder;
    const std::string pipe = (folder.path / "pipe.bmp").string();
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test;
    // /dev/zero, in turn, never ends.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path :
         { pipe, folder.path.string(), std::string("/dev/zero"), std::string("/dev/null") })
        EXPECT_EQ(Describe(Load(path)), Describe(Outcome {})) << path;
}

} // namespace
} // namespace quorvell
