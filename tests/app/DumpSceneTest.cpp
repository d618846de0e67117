/*
 * Runs the program on small family files in a temporary folder and checks its scene dump and how
 * --focus chooses a person. A run is judged by its exit code and its two output streams: 0 with a
 * JSON dump, 1 for a file that cannot be read, 2 for a focus that does not settle on one person.
 * Indexes found in a dump are resolved in the family dump's person list. One test calls the
 * loading and lookup functions directly, since it must change the file between the two steps.
 */
#include "app/FamilyLoad.h"
#include "app/FocusOption.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "tests/app/RunQuorvell.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvell {
namespace {

using Json = nlohmann::ordered_json;

// A folder of its own holding MyFamily.txt with the given text.
class FamilyFolder {
public:
    explicit FamilyFolder(const std::string& text)
    {
        // The process id keeps apart test processes running at the same time, and the counter the
        // folders within one process: in process 4711 the first ends in -4711-1, the next in
        // -4711-2.
        path = std::filesystem::temp_directory_path() /
            ("quorvell-scene-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(path);
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the program starts. Binary mode keeps the line ends as given.
        std::ofstream(path / "MyFamily.txt", std::ios::binary) << text;
    }
    ~FamilyFolder() { std::filesystem::remove_all(path); }

    std::filesystem::path path;

private:
    static inline int count = 0;
};

// Four persons have entries; Olof Lind, named only as husband and father, makes a fifth. Sorted by
// surname, Anna Berg has index 0 and Kim Lind, after the three Bergs, index 3. The two unions are
// Anna with Olof and Karl with Eva. The counts and indexes the tests expect depend on this text.
const char* const kFamily =
    "Anna Berg\n- female\n- born 1931\n- father Karl Berg\n- mother Eva Berg\n"
    "- married Olof Lind on 1955\n- picture missing.bmp caption Gone\n"
    "Kim Lind\n- mother Anna Berg\n- father Olof Lind\n- born 1960\n"
    "Karl Berg\n- born 1902\nEva Berg\n- born 1905\n";

// Dumps one file in both modes and looks up each person sign's index in the family dump: a scene
// that numbered persons its own way would not match the name in the sign's first row.
TEST(DumpScene, ListsEverySignInPaintOrderWithTheFamilyDumpsIndexes)
{
    FamilyFolder folder(kFamily);
    const RunResult scene = RunQuorvell({ "--dump-scene" }, folder.path); // MyFamily.txt by default
    ASSERT_EQ(scene.code, 0) << scene.err;
    const RunResult family = RunQuorvell({ "--dump-family" }, folder.path);
    ASSERT_EQ(family.code, 0) << family.err;
    const Json dump = Json::parse(scene.out);
    // Copied into a Json of its own: the parsed document is a temporary that ends with this
    // statement, so a reference into it would dangle.
    const Json persons = Json::parse(family.out)["persons"];
    const Json unions = Json::parse(family.out)["unions"];

    ASSERT_TRUE(dump["signs"].is_array());
    std::vector<std::string> shown;
    int unionSigns = 0;
    for (const Json& sign : dump["signs"]) {
        const Json& lines = sign["lines"];
        if (sign["kind"] == "person") {
            ASSERT_TRUE(sign["person"].is_number()) << sign;
            EXPECT_TRUE(sign["union"].is_null());
            const std::string name = persons[sign["person"].get<std::size_t>()]["name"];
            EXPECT_EQ(lines[0], name); // the main panel's first row is the name
            shown.push_back(name);
            // Anna's picture counts although the folder holds no missing.bmp: the number follows
            // the family file, not the files present.
            EXPECT_EQ(sign["pictures"], name == "Anna Berg" ? 1 : 0) << name;
        } else {
            ASSERT_EQ(sign["kind"], "union");
            EXPECT_TRUE(sign["person"].is_null());
            ASSERT_TRUE(sign["union"].is_number());
            EXPECT_LT(sign["union"].get<std::size_t>(), unions.size());
            EXPECT_EQ(lines.size(), 5u);
            ++unionSigns;
        }
        EXPECT_TRUE(std::string(sign["fill"]).size() == 7 && std::string(sign["fill"])[0] == '#');
        // On each of the three axes a sign's box must lie within the scene's bounds. The slack of
        // 1e-6 lets small rounding differences pass.
        for (int a = 0; a < 3; ++a) {
            EXPECT_LE(sign["min"][a].get<double>(), sign["max"][a].get<double>());
            EXPECT_GE(sign["min"][a].get<double>(), dump["bounds"]["min"][a].get<double>() - 1e-6);
            EXPECT_LE(sign["max"][a].get<double>(), dump["bounds"]["max"][a].get<double>() + 1e-6);
        }
    }
    EXPECT_EQ(unionSigns, 2); // Anna's marriage and her parents' union
    EXPECT_EQ(shown.size(), 5u);
    // A person's blank rows come out as null: Kim has no birth place.
    for (const Json& sign : dump["signs"]) {
        if (sign["kind"] == "person" && sign["lines"][0] == "Kim Lind") {
            EXPECT_TRUE(sign["lines"][3].is_null());
        }
    }
    // Oldest generation first: the grandparents are painted before Anna, Anna before Kim.
    auto at = [&](const std::string& name) {
        // A name that was not shown gives shown.size(), so a missing Karl Berg fails the
        // comparison below instead of passing as first.
        return std::find(shown.begin(), shown.end(), name) - shown.begin();
    };
    EXPECT_LT(at("Karl Berg"), at("Anna Berg"));
}

TEST(DumpScene, UnreadableFileIsReportedLikeTheFamilyDump)
{
    // The folder does hold a MyFamily.txt, so the failure also shows that a file named in the
    // arguments is not replaced by the default one.
    FamilyFolder folder("");
    const RunResult run = RunQuorvell({ "--dump-scene", "no-such-family.txt" }, folder.path);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("Error Reading Family File"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("no-such-family.txt"), std::string::npos) << run.err;
}

TEST(DumpScene, EmptyFamilyGivesAnEmptyScene)
{
    FamilyFolder folder("");
    const RunResult run = RunQuorvell({ "--dump-scene", "MyFamily.txt" }, folder.path);
    ASSERT_EQ(run.code, 0) << run.err;
    const Json dump = Json::parse(run.out);
    EXPECT_TRUE(dump["signs"].empty());
    // With no sign to enclose, both corners are zero rather than an inverted or infinite box. JSON
    // numbers are compared by value, so 0 and 0.0 are equal here.
    EXPECT_EQ(dump["bounds"]["min"], Json::array({ 0.0, 0.0, 0.0 }));
    EXPECT_EQ(dump["bounds"]["max"], Json::array({ 0.0, 0.0, 0.0 }));
}

TEST(FocusOption, NamesTheFocusMemberOfEitherDumpWhereverItStands)
{
    FamilyFolder folder(kFamily);
    struct Case {
        std::vector<std::string> arguments;
        int code;
        Json focus; // the family dump's focus index (persons by surname); null for the scene dump
    };
    const Case cases[] = {
        { { "--dump-family", "--focus", "Kim Lind" }, 0, 3 },
        { { "--focus", "Kim Lind", "--dump-family", "MyFamily.txt" }, 0, 3 },
        { { "--dump-family", "MyFamily.txt", "--focus", "Anna Berg" }, 0, 0 },
        { { "--dump-scene", "--focus", "Kim Lind", "MyFamily.txt" }, 0, nullptr },
        { { "--dump-family", "--focus", "kim lind" }, 2, nullptr }, // names are exact
        { { "--dump-scene", "--focus", "Nobody" }, 2, nullptr },
        { { "--dump-scene", "--focus" }, 2, nullptr }, // no name
        { { "--dump-scene", "--focus", "Kim Lind", "--focus", "Anna Berg" }, 2, nullptr },
    };
    const RunResult plain = RunQuorvell({ "--dump-scene" }, folder.path);
    ASSERT_EQ(plain.code, 0) << plain.err;
    for (const Case& c : cases) {
        std::string row;
        for (const auto& argument : c.arguments)
            row += argument + " ";
        const RunResult run = RunQuorvell(c.arguments, folder.path);
        // Stops at the first wrong code, because the output of a run that should succeed is parsed
        // as JSON below. The row text, the arguments joined by spaces, tells which case failed.
        ASSERT_EQ(run.code, c.code) << row << run.err;
        if (c.code != 0) {
            EXPECT_TRUE(run.out.empty()) << row;
            continue;
        }
        const Json dump = Json::parse(run.out);
        if (!c.focus.is_null()) {
            EXPECT_EQ(dump["focus"], c.focus) << row;
        } else {
            // Kim's tree is not Anna's: Kim's parents' line grows above Kim.
            EXPECT_NE(run.out, plain.out) << row;
            // The focus changes the layout, not who is in it: both scenes have 7 signs, for 5
            // persons and 2 unions.
            EXPECT_EQ(dump["signs"].size(), Json::parse(plain.out)["signs"].size()) << row;
        }
    }
    const RunResult unknown = RunQuorvell({ "--dump-scene", "--focus", "Nobody" }, folder.path);
    EXPECT_NE(unknown.err.find("No person is named \"Nobody\" in MyFamily.txt"), std::string::npos)
        << unknown.err;
}

// Namesakes: a name that fits two persons names neither, and lists both with their years,
// parents and record ids; a record id, or the name --convert marks, names one of them.
TEST(FocusOption, NamesakesAreListedAndPickedByIdOrMarkedName)
{
    FamilyFolder folder("");
    std::ofstream(folder.path / "howards.ged", std::ios::binary)
        << "0 HEAD\n1 CHAR UTF-8\n"
           "0 @I1@ INDI\n1 NAME Thomas /Howard/\n1 BIRT\n2 DATE 1473\n1 DEAT\n2 DATE 1554\n"
           "0 @I2@ INDI\n1 NAME Thomas /Howard/\n1 SEX M\n1 BIRT\n2 DATE 1443\n"
           "0 @I3@ INDI\n1 NAME Elizabeth /Tilney/\n1 SEX F\n"
           "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n0 TRLR\n";
    for (const char* mode : { "--dump-scene", "--dump-family", "--snapshot" }) {
        std::vector<std::string> arguments { mode };
        if (std::string(mode) == "--snapshot")
            arguments.push_back("out.png");
        arguments.insert(arguments.end(), { "--focus", "Thomas Howard", "howards.ged" });
        const RunResult run = RunQuorvell(arguments, folder.path);
        EXPECT_EQ(run.code, 2) << mode;
        // The whole text is compared, so the order counts too: @I1@ comes before @I2@ though born
        // 30 years later. The father has no death and no parents in the file, which leaves his
        // years open as 1443- and his line without a "child of" part.
        EXPECT_EQ(run.err,
                  "2 persons are named \"Thomas Howard\" in howards.ged; --focus takes one of "
                  "them by the name or id below:\n"
                  "  Thomas Howard (1473-1554), child of Thomas Howard and Elizabeth Tilney, @I1@\n"
                  "  Thomas Howard (1443-), @I2@\n")
            << mode;
    }
    // Returns the birth date of the focus person, since the namesakes cannot be told apart by
    // name. An ASSERT cannot stand in a lambda that returns a value, so the exit code is checked
    // with EXPECT.
    const auto focusOf = [&](const std::string& name) {
        const RunResult run =
            RunQuorvell({ "--dump-family", "--focus", name, "howards.ged" }, folder.path);
        EXPECT_EQ(run.code, 0) << name << run.err;
        const Json dump = Json::parse(run.out);
        return dump["persons"][dump["focus"].get<std::size_t>()]["birthDate"].get<std::string>();
    };
    EXPECT_EQ(focusOf("@I1@"), "1473");
    EXPECT_EQ(focusOf("@I2@"), "1443");
    // --convert writes the second in the store's order with a mark.
    EXPECT_EQ(focusOf("Thomas (2) Howard"), "1443");
    EXPECT_EQ(RunQuorvell({ "--dump-family", "--focus", "@I9@", "howards.ged" }, folder.path).code,
              2);
}

// Record ids are found in a file of any line end and in UTF-16, as the GEDCOM reader reads it.
TEST(FocusOption, RecordIdsAreFoundWhateverTheLineEndsAndCharacterSet)
{
    const std::string lf = "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 BIRT\n2 DATE 1901\n"
                           "0 @I2@ INDI\n1 NAME Anna /Berg/\n1 BIRT\n2 DATE 1931\n0 TRLR\n";
    const auto replaced = [&](const std::string& end) {
        std::string text;
        for (const char c : lf)
            text += c == '\n' ? end : std::string(1, c);
        return text;
    };
    // FF FE is the byte order mark of little-endian UTF-16. The text is all ASCII, so each
    // character becomes its byte and a zero: A is written 41 00.
    std::string utf16 = "\xFF\xFE";
    for (const char c : lf)
        utf16 += std::string { c, '\0' };
    const std::pair<const char*, std::string> rows[] = {
        { "CR LF", replaced("\r\n") }, { "CR", replaced("\r") }, { "UTF-16", utf16 } };
    for (const auto& [row, bytes] : rows) {
        FamilyFolder folder("");
        std::ofstream(folder.path / "annas.ged", std::ios::binary) << bytes;
        const RunResult run =
            RunQuorvell({ "--dump-family", "--focus", "@I2@", "annas.ged" }, folder.path);
        ASSERT_EQ(run.code, 0) << row << ": " << run.err;
        const Json dump = Json::parse(run.out);
        EXPECT_EQ(dump["persons"][dump["focus"].get<std::size_t>()]["birthDate"], "1931") << row;
        // The other way round, from person to id: the name fits both records, and the list must
        // show the id as read from this encoding.
        const RunResult both =
            RunQuorvell({ "--dump-family", "--focus", "Anna Berg", "annas.ged" }, folder.path);
        EXPECT_NE(both.err.find("  Anna Berg (1931-), @I2@\n"), std::string::npos)
            << row << ": " << both.err;
    }
}

// A record id is the one the reading saw: the file is not read again to find it, so a file
// changed since gives no other person and no other id.
TEST(FocusOption, RecordIdsAreThoseReadThoughTheFileChangesAfterwards)
{
    FamilyFolder folder("");
    const std::string path = (folder.path / "annas.ged").string();
    std::ofstream(path, std::ios::binary)
        << "0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 BIRT\n2 DATE 1901\n"
           "0 @I2@ INDI\n1 NAME Anna /Berg/\n1 BIRT\n2 DATE 1931\n0 TRLR\n";
    FamilyStore store;
    FamilyFindings findings;
    ASSERT_EQ(LoadFamilyFile(path, store, &findings), std::nullopt);
    // Now @I2@ is Karl Lind, without a birth date, and @I1@ is gone. A lookup that opened the file
    // again would find him instead of the Anna born in 1931.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "0 HEAD\n0 @I2@ INDI\n1 NAME Karl /Lind/\n0 TRLR\n";

    const FocusLookup lookup = LookUpFocus(store, &findings, "@I2@");
    ASSERT_NE(lookup.person, nullptr);
    EXPECT_EQ(std::string_view(lookup.person->birthDate), "1931");
    EXPECT_EQ(FocusNameOf(store, &findings, *lookup.person), "@I2@");
    const FocusLookup both = LookUpFocus(store, &findings, "Anna Berg");
    // The message itself has no line end after its last entry, unlike the standard error of a run.
    EXPECT_EQ(AmbiguousFocusMessage(store, &findings, "annas.ged", "Anna Berg", both.candidates),
              "2 persons are named \"Anna Berg\" in annas.ged; --focus takes one of them by the "
              "name or id below:\n  Anna Berg (1901-), @I1@\n  Anna Berg (1931-), @I2@");
}

// Years before Christ are written as such, not as negative numbers joined by dashes.
TEST(FocusOption, NamesakesBornBeforeChristShowTheirYearsAsBC)
{
    FamilyFolder folder("");
    std::ofstream(folder.path / "rome.ged", std::ios::binary)
        << "0 HEAD\n0 @I1@ INDI\n1 NAME Gaius /Julius/\n1 BIRT\n2 DATE 100 BC\n1 DEAT\n"
           "2 DATE 44 BC\n0 @I2@ INDI\n1 NAME Gaius /Julius/\n1 DEAT\n2 DATE 14\n0 TRLR\n";
    const RunResult run =
        RunQuorvell({ "--dump-family", "--focus", "Gaius Julius", "rome.ged" }, folder.path);
    EXPECT_EQ(run.code, 2);
    // An unknown birth is written as a question mark, while an unknown death leaves the end blank,
    // as in 1443-. The death in 14 carries no mark, so BC stands only with the years that need it.
    EXPECT_NE(run.err.find("  Gaius Julius (100 BC-44 BC), @I1@\n  Gaius Julius (?-14), @I2@\n"),
              std::string::npos)
        << run.err;
}

} // namespace
} // namespace quorvell
