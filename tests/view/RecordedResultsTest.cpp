// A recorded result that differs names where: the region of a picture, the lines of a text.

#include "tests/support/RecordedResults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvell {
namespace {

// Each test starts without a recorded file: the folder is created only when File() is called, and
// TearDown removes it with all its contents. The process id in its name keeps test processes
// running at the same time apart.
class RecordedParts : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorvell-recorded-" + std::to_string(getpid()));
    std::filesystem::path File() const
    {
        std::filesystem::create_directories(folder);
        return folder / "case.txt";
    }
};

TEST_F(RecordedParts, APictureThatDiffersNamesItsFirstRegionThatDoes)
{
    const std::filesystem::path file = File();
    std::vector<std::uint32_t> pixels(400 * 200, 0x00FFFFFF);
    // The later objects share only the file path with this one, so their Check() depends on what
    // Record() left on disk.
    RecordedResults recorded(file);
    recorded.AddPixels("pane", pixels, 400, 200);
    ASSERT_TRUE(recorded.Record());

    RecordedResults same(file);
    same.AddPixels("pane", pixels, 400, 200);
    EXPECT_TRUE(same.Check());

    // Two pixels changed: in the region of columns 100-199 and rows 50-99, and a later one.
    pixels[std::size_t(60) * 400 + 150] = 0;
    pixels[std::size_t(190) * 400 + 390] = 0;
    RecordedResults changed(file);
    changed.AddPixels("pane", pixels, 400, 200);
    const ::testing::AssertionResult result = changed.Check();
    ASSERT_FALSE(result);
    // The search is for a substring, so it doesn't prove that the message leaves out the later
    // region.
    EXPECT_NE(std::string(result.message())
                  .find("first that differs: pane, in pixels x 100-199, y 50-99"),
              std::string::npos)
        << result.message();
}

TEST_F(RecordedParts, ATextThatDiffersNamesItsFirstLinesThatDo)
{
    const std::filesystem::path file = File();
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "\"field" + std::to_string(i) + "\": " + std::to_string(i) + ",\n";
    RecordedResults recorded(file);
    // This entry stays equal and comes first, so the message has to skip it and name the dump.
    recorded.Add("code", "0");
    recorded.AddText("dump", text);
    ASSERT_TRUE(recorded.Record());

    std::string changedText = text;
    changedText.replace(changedText.find("\"field600\": 600"), 15, "\"field600\": 601");
    RecordedResults changed(file);
    changed.Add("code", "0");
    changed.AddText("dump", changedText);
    const ::testing::AssertionResult result = changed.Check();
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("first that differs: dump, in lines 513-768"),
              std::string::npos)
        << result.message();
}

} // namespace
} // namespace quorvell
