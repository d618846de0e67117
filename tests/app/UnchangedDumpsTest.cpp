// The family and scene dumps of a table of families, recorded once and compared on every
// run (QUORVELL_RECORD_RESULTS=1 rewrites them after an intended change). The dumps run
// in the test itself, with the clock's year fixed, so that ages stay what they were.

#include "app/Dumps.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/LayoutFamilies.h"
#include "tests/support/RecordedResults.h"
#include "tools/ConnectedFamily.h"
#include "tools/GedcomExport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace quorvell {
namespace {

struct Family {
    const char* name;
    std::function<std::string()> text; // none: the example family
};

// A family text written as GEDCOM, as another program would hand it over.
std::string AsGedcom(const std::string& text)
{
    std::unique_ptr<FamilyStore> store = ReadFamilyText(text);
    std::ostringstream out;
    GedcomExport(*store).Write(out);
    return out.str();
}

std::string ExampleText()
{
    std::ifstream in(QUORVELL_SOURCE_DIR "/examples/MyFamily.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const Family kFamilies[] = {
    { "example", nullptr },
    { "random_pedigree", [] { return layout_test::RandomPedigree(11, 9, 0.9); } },
    { "deep_pedigree_60", [] { return DeepPedigreeWithSiblings(60); } },
    { "deep_pedigree_300", [] { return DeepPedigreeWithSiblings(300); } },
    { "clan_5000", [] { return ConnectedFamily(5000).Text(); } },
    { "example_gedcom", [] { return AsGedcom(ExampleText()); } },
    { "clan_gedcom_5000", [] { return AsGedcom(ConnectedFamily(5000).Text()); } },
};

// The temporary file's name differs from run to run.
std::string WithoutPath(std::string text, const std::string& path)
{
    for (std::size_t at = text.find(path); at != std::string::npos; at = text.find(path, at))
        text.replace(at, path.size(), "FILE");
    return text;
}

// Names the family in test listings and failures instead of dumping its bytes.
void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.name;
}

class UnchangedDumps : public ::testing::TestWithParam<Family> { };

TEST_P(UnchangedDumps, AreThoseRecorded)
{
    const Family& family = GetParam();
    ScopedYear year(2026);
    std::unique_ptr<TemporaryFile> written;
    std::string path = QUORVELL_SOURCE_DIR "/examples/MyFamily.txt";
    if (family.text) {
        written = std::make_unique<TemporaryFile>(family.text());
        path = written->path;
    }
    RecordedResults results(std::string(QUORVELL_SOURCE_DIR "/tests/app/recorded/") + family.name +
                            ".txt");
    for (const auto& [mode, dump] :
         { std::pair { "family", &DumpFamily }, std::pair { "scene", &DumpScene } }) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = dump(path, std::nullopt, out, err);
        results.Add(std::string(mode) + ".code", std::to_string(code));
        results.Add(std::string(mode) + ".err", HashOf(WithoutPath(err.str(), path)));
        const std::string text = WithoutPath(out.str(), path);
        results.AddText(std::string(mode) + ".out", text);
        results.Add(std::string(mode) + ".bytes", std::to_string(text.size()));
    }
    EXPECT_TRUE(results.Check());
}

INSTANTIATE_TEST_SUITE_P(Families, UnchangedDumps, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvell
