/*
 * Runs the real program with --dump-family on small family files and compares the JSON it prints
 * with what the text should give. DumpOf carries the runs that must succeed on a given text: it
 * writes the file into a fresh folder, starts the program there and parses its standard output.
 * The tests of the default name and of files that cannot be opened call RunQuorvell themselves. No
 * state is shared between tests, and the current year is taken from the dump, so the expectations
 * hold in any year.
 */
#include "tests/app/RunQuorvell.h"
#include "tests/support/TemporaryFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace quorvell {
namespace {

using Json = nlohmann::ordered_json;

// The checks here are EXPECT_ because gtest's ASSERT_ macros return without a value, which does
// not compile in a function that returns one. So the parse runs even after a failed run, and
// output that is not JSON throws and fails the test.
Json DumpOf(const std::string& familyText)
{
    TemporaryFolder folder;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(folder.path / "family.txt", std::ios::binary) << familyText;
    RunResult run = RunQuorvell({ "--dump-family", "family.txt" }, folder.path);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return Json::parse(run.out);
}

TEST(DumpFamily, PrintsTheStoreAsTheDocumentReadsIt)
{
    // The marriage of Anna and Olof is told from both sides and must give one union, with date and
    // place from Anna's lines and the married name from Olof's. Eva, Karl and Olof have no gender
    // line, yet come out with a gender.
    Json dump = DumpOf("Anna Berg\n"
                       "- female\n"
                       "- born 12 Mar 1931 in Lund\n"
                       "- father Karl Berg\n"
                       "- mother Eva Berg\n"
                       "- married Olof Lind on 1955 in Malmo\n"
                       "- picture anna.bmp caption Anna at twenty\n"
                       "- picture anna2.bmp\n"
                       "- note Kept the family records.\n"
                       "Olof Lind\n"
                       "- married Anna Berg marriedname Anna Lind\n"
                       "- married Eva Berg divorced 1950 picture w.bmp\n"
                       "Karl Berg\n"
                       "- born 1902\n"
                       "- died 1975 in Lund\n"
                       "Eva Berg\n"
                       "- born: 1905\n"
                       "END\n");
    ASSERT_TRUE(dump["currentYear"].is_number_integer());
    int now = dump["currentYear"].get<int>();
    // Persons stand in the order of sortKey, not of the file, and the indexes follow it: Anna 0,
    // Eva 1, Karl 2, Olof 3, so Anna's father is 2 and her mother 1. The zeros in currentYear and
    // age are placeholders, filled in below.
    Json expected = Json::parse(R"({
      "file": "family.txt", "currentYear": 0, "focus": 0, "earliestYear": 1902, "latestYear": 1975,
      "persons": [
        { "name": "Anna Berg", "gender": "female", "birthDate": "12 Mar 1931", "birthPlace": "Lund",
          "deathDate": "", "deathPlace": null, "father": 2, "mother": 1, "unions": [0],
          "notes": ["Kept the family records."],
          "pictures": [ { "file": "anna.bmp", "caption": "Anna at twenty" }, { "file": "anna2.bmp", "caption": null } ],
          "sortKey": "Berg, Anna", "surname": "Berg", "surnameIndex": 0, "age": 0, "ageLabel": "- woman" },
        { "name": "Eva Berg", "gender": "female", "birthDate": "1905", "birthPlace": null,
          "deathDate": "", "deathPlace": null, "father": null, "mother": null, "unions": [1, 2],
          "notes": [], "pictures": [],
          "sortKey": "Berg, Eva", "surname": "Berg", "surnameIndex": 0, "age": 0, "ageLabel": "- woman" },
        { "name": "Karl Berg", "gender": "male", "birthDate": "1902", "birthPlace": null,
          "deathDate": "1975", "deathPlace": "Lund", "father": null, "mother": null, "unions": [1],
          "notes": [], "pictures": [],
          "sortKey": "Berg, Karl", "surname": "Berg", "surnameIndex": 0, "age": 0, "ageLabel": "- man" },
        { "name": "Olof Lind", "gender": "male", "birthDate": "", "birthPlace": null,
          "deathDate": "", "deathPlace": null, "father": null, "mother": null, "unions": [0, 2],
          "notes": [], "pictures": [],
          "sortKey": "Lind, Olof", "surname": "Lind", "surnameIndex": 3, "age": 0, "ageLabel": "- male" }
      ],
      "unions": [
        { "partner1": 0, "partner2": 3, "date": "1955", "place": "Malmo", "marriedName1": "Anna Lind",
          "marriedName2": null, "divorceDate": "", "children": [], "pictures": [] },
        { "partner1": 1, "partner2": 2, "date": "", "place": null, "marriedName1": null,
          "marriedName2": null, "divorceDate": "", "children": [0], "pictures": [] },
        { "partner1": 3, "partner2": 1, "date": "", "place": null, "marriedName1": null,
          "marriedName2": null, "divorceDate": "1950", "children": [],
          "pictures": [ { "file": "w.bmp", "caption": null } ] }
      ]
    })");
    expected["currentYear"] = now;
    // One year per person, in the order of the dump. An age runs on after death: with a
    // currentYear of 2000, Karl, who died in 1975, is 2000 - 1902 = 98.
    const std::array<int, 4> ageFrom { 1931, 1905, 1902,
                                       1902 }; // Olof has no birth year: the earliest year
    for (std::size_t i = 0; i < ageFrom.size(); ++i)
        expected["persons"][i]["age"] = static_cast<double>(now - ageFrom[i]);
    // Key order is part of the contract: ordered objects compare in order.
    EXPECT_EQ(dump, expected) << dump.dump(2);
}

TEST(DumpFamily, TextIsUtf8WhereValidAndLatin1Elsewhere)
{
    struct Row {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // The expected text is always valid UTF-8. In the first row C5 could start a two-byte
    // sequence, but 's' does not continue it, so C5 stands for U+00C5 and comes out as C3 85. In
    // the surrogate row ED A0 80 is refused as a whole, and its three bytes become three Latin-1
    // characters: C3 AD, C2 A0, C2 80.
    const std::vector<Row> rows {
        { "Latin-1 letter", "\xc5sa", "\xc3\x85sa" },
        { "UTF-8 letter", "\xc3\x85ke", "\xc3\x85ke" },
        { "four-byte UTF-8", "Smile \xf0\x9f\x98\x80", "Smile \xf0\x9f\x98\x80" },
        { "overlong form", "Over \xc0\x80", "Over \xc3\x80\xc2\x80" },
        { "surrogate", "Sur \xed\xa0\x80", "Sur \xc3\xad\xc2\xa0\xc2\x80" },
        { "cut sequence", "Cut \xe2\x82", "Cut \xc3\xa2\xc2\x82" },
        { "beyond U+10FFFF", "Big \xf4\x90\x80\x80", "Big \xc3\xb4\xc2\x90\xc2\x80\xc2\x80" },
        { "control and tab", "Ctl \x01\tx", "Ctl \x01\tx" },
    };
    std::string family;
    for (const auto& row : rows)
        family += row.bytes + "\n- note " + row.bytes + "\n";
    Json dump = DumpOf(family);
    for (const auto& row : rows) {
        // The dump sorts the persons, so a row is looked up by its decoded name. Without this flag
        // a name decoded wrongly would match nobody and go unnoticed.
        bool found = false;
        for (const auto& person : dump["persons"]) {
            if (person["name"] == row.text) {
                found = true;
                EXPECT_EQ(person["notes"][0], row.text) << row.name;
            }
        }
        EXPECT_TRUE(found) << row.name;
    }
}

TEST(DumpFamily, ReadsMyFamilyFromTheWorkingFolderByDefault)
{
    TemporaryFolder folder;
    std::ofstream(folder.path / "MyFamily.txt", std::ios::binary) << "Anna Berg\n";
    RunResult run = RunQuorvell({ "--dump-family" }, folder.path);
    ASSERT_EQ(run.code, 0) << run.err;
    Json dump = Json::parse(run.out);
    EXPECT_EQ(dump["file"], "MyFamily.txt");
    ASSERT_EQ(dump["persons"].size(), 1u);
    EXPECT_EQ(dump["persons"][0]["name"], "Anna Berg");
    EXPECT_EQ(dump["focus"], 0);
}

TEST(DumpFamily, AnEmptyFileGivesAnEmptyStore)
{
    Json dump = DumpOf("");
    int now = dump["currentYear"].get<int>();
    // With nobody to focus on, the index is null, not 0. With no years in the file, both ends of
    // the range are the year after the current one.
    EXPECT_EQ(dump["focus"], nullptr);
    EXPECT_EQ(dump["earliestYear"], now + 1);
    EXPECT_EQ(dump["latestYear"], now + 1);
    EXPECT_EQ(dump["persons"], Json::array());
    EXPECT_EQ(dump["unions"], Json::array());
}

TEST(DumpFamily, AFileThatCannotBeOpenedFails)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder.path / "a folder");
    // A folder is a case of its own because POSIX systems let it be opened for reading and fail
    // only when it is read.
    const std::pair<std::string, std::string> cases[] = {
        { "missing.txt", "No such file" },
        { "a folder", "It is a folder, not a file" },
    };
    for (const auto& [name, reason] : cases) {
        RunResult run = RunQuorvell({ "--dump-family", name }, folder.path);
        EXPECT_EQ(run.code, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(run.err, "Error Reading Family File: " + name + ": " + reason + "\n") << name;
    }
    RunResult defaultName = RunQuorvell({ "--dump-family" }, folder.path);
    EXPECT_EQ(defaultName.code, 1);
    EXPECT_EQ(defaultName.err, "Error Reading Family File: MyFamily.txt: No such file\n");
}

} // namespace
} // namespace quorvell
