#include "tests/view/ViewTestSupport.h"

#include "tests/support/Relatives.h"
#include "tests/support/StoreChecks.h"
#include "tree/SceneSigns.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace quorvell::testing {
namespace {

const std::filesystem::path kFolder =
    std::filesystem::path(QUORVELL_SOURCE_DIR) / "tests/view/hostile";

struct Counts {
    std::size_t persons = 0;
    std::size_t unions = 0;
    std::size_t personSigns = 0;
    std::size_t unionSigns = 0;
    bool operator==(const Counts&) const = default;
};

std::string Describe(const Counts& c)
{
    std::ostringstream out;
    out << c.persons << " persons, " << c.unions << " unions, " << c.personSigns << " + "
        << c.unionSigns << " signs";
    return out.str();
}

// Reads the file, builds and paints its document window, checks what every hostile family
// must get, and gives the counts that differ from file to file.
Counts ReadBuildAndPaint(const std::string& path, const std::string& label, bool paint = true)
{
    ScopedYear year(2026);
    auto store = std::make_unique<FamilyStore>();
    FamilyReader reader(path, *store);
    EXPECT_TRUE(reader.Opened()) << label;
    EXPECT_EQ(FirstStoreDisagreement(*store), "") << label;
    Document document(std::move(store));
    const FamilyStore& family = *document.store;

    Counts counts { family.persons.size(), family.unions.size(), 0, 0 };
    std::map<const void*, int> shown;
    for (const PlacedSign& s : SignsInDrawOrder(document.scene)) {
        ++(s.person != nullptr ? counts.personSigns : counts.unionSigns);
        const void* record = s.person != nullptr ? static_cast<const void*>(s.person) : s.union_;
        EXPECT_EQ(++shown[record], 1) << label << ": a second sign";
    }
    for (const Person* p : ConnectedNamedPersons(family))
        EXPECT_EQ(shown.count(p), 1u) << label << ": " << p->name.substr(0, 40) << " has no sign";

    if (paint) {
        Window window(document, true, 200, 150);
        EXPECT_TRUE(window.Flush()) << label << ": the panes keep asking for paints";
        // White and the telescope's outline, and more where signs were drawn.
        const std::set<Colour> colours(window.upperPane.dc->Pixels().begin(),
                                       window.upperPane.dc->Pixels().end());
        EXPECT_EQ(colours.size() > 2, counts.personSigns > 0)
            << label << ": signs drawn in the upper pane";
    }
    return counts;
}

TEST(HostileFamilies, EachFileOfTheFolderGetsItsStatedOutcome)
{
    std::ifstream table(kFolder / "families.txt");
    ASSERT_TRUE(table) << "no families.txt";
    std::set<std::string> listed { "families.txt" };
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string file;
        Counts expected;
        row >> file >> expected.persons >> expected.unions >> expected.personSigns >>
            expected.unionSigns;
        ASSERT_TRUE(row) << "malformed row: " << line;
        listed.insert(file);
        EXPECT_EQ(Describe(ReadBuildAndPaint((kFolder / file).string(), file)), Describe(expected))
            << file;
    }
    for (const auto& entry : std::filesystem::directory_iterator(kFolder))
        EXPECT_TRUE(listed.count(entry.path().filename().string()))
            << entry.path().filename() << " has no row";
    EXPECT_GE(listed.size(), 8u);
}

// The large ones are made here rather than kept as files, one test each so that they run
// side by side. A line of 100,000 generations is built, drawn and picked in the deep-scene
// tests.
struct LargeFamily {
    const char* name;
    std::string (*text)();
    Counts expected;
    bool paint = true;
};

// Names the case in test listings and failures instead of dumping its bytes.
void PrintTo(const LargeFamily& family, std::ostream* out)
{
    *out << family.name;
}

class HostileLargeFamilies : public ::testing::TestWithParam<LargeFamily> { };

TEST_P(HostileLargeFamilies, GetTheirStatedOutcome)
{
    const LargeFamily& c = GetParam();
    TemporaryFile file(c.text());
    EXPECT_EQ(Describe(ReadBuildAndPaint(file.path, c.name, c.paint)), Describe(c.expected))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Made, HostileLargeFamilies,
    ::testing::Values(
        // Read in pieces of 9,999 bytes, each a line of its own: after the note, two names
        // of x's (9,999 and 1,007 of them), neither related to Anna.
        LargeFamily {
            "ALineOf10MB",
            [] { return "Anna Berg\n- note " + std::string(10'000'000, 'x') + "\n- born 1931\n"; },
            { 3, 0, 1, 0 } },
        LargeFamily { "AMillionBlankLines",
                      [] {
                          std::string blank;
                          for (int i = 0; i < 1'000'000; ++i)
                              blank += i % 3 == 0 ? "\n" : i % 3 == 1 ? " \t\n" : "\r\n";
                          return "Anna Berg\n" + blank + "- born 1931\n- father Karl Berg\n";
                      },
                      { 2, 1, 2, 1 } },
        // Each sibling is a cluster of its own: built and counted, not painted.
        LargeFamily { "AHundredThousandChildrenOfOneUnion",
                      [] {
                          std::string text;
                          for (int i = 0; i < 100'000; ++i)
                              text += "Kid" + std::to_string(i) +
                                  " Berg\n- father Olof Berg\n- mother Anna Lind\n";
                          return text;
                      },
                      { 100'002, 1, 100'002, 1 },
                      false },
        // Only name lines can be so long: longer attribute lines are cut into pieces.
        LargeFamily { "NamesOf9999Characters",
                      [] {
                          return std::string(9999, 'N') + "\n- father Olof Berg\n" +
                              std::string(9998, 'M') + "\n- father Olof Berg\n" +
                              std::string(4999, 'S') + " " + std::string(4999, 'T') +
                              "\n- mother Eva Berg\n- married Olof Berg\n";
                      },
                      { 5, 3, 5, 3 } }),
    [](const ::testing::TestParamInfo<LargeFamily>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvell::testing
