// The bundled example family (examples/MyFamily.txt) is what a new user sees first,
// so it must keep what it promises: a large, deep tree with every kind of relation,
// readable pictures, and every keyword form of the family file in use.

#include "family/Dates.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvell {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(QUORVELL_SOURCE_DIR) / "examples";

class ExampleFamily : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        store = new FamilyStore();
        FamilyReader reader((kExamples / "MyFamily.txt").string(), *store);
        opened = reader.Opened();
    }
    static void TearDownTestSuite()
    {
        delete store;
        store = nullptr;
    }

    static std::vector<const PictureRef*> AllPictures(bool onUnionsOnly = false)
    {
        std::vector<const PictureRef*> found;
        if (!onUnionsOnly)
            for (const auto& person : store->persons)
                for (const auto& picture : person->pictures)
                    found.push_back(picture.get());
        for (const auto& u : store->unions)
            for (const auto& picture : u->pictures)
                found.push_back(picture.get());
        return found;
    }

    static FamilyStore* store;
    static bool opened;
};

FamilyStore* ExampleFamily::store = nullptr;
bool ExampleFamily::opened = false;

// Generations in the longest chain of parents above a person, the person included.
int Generations(const Person* person, std::map<const Person*, int>& memo)
{
    if (!person)
        return 0;
    auto [it, inserted] = memo.emplace(person, 0);
    if (!inserted)
        return it->second; // 0 while on the current path: a cycle adds nothing
    int depth = 1 + std::max(Generations(person->father, memo), Generations(person->mother, memo));
    memo[person] = depth;
    return depth;
}

// Generations in the longest chain of children below a person, the person included.
int GenerationsBelow(const FamilyStore& store, const Person* person, int limit = 100)
{
    int below = 0;
    for (const auto& child : store.persons)
        if (limit > 0 && (child->father == person || child->mother == person))
            below = std::max(below, GenerationsBelow(store, child.get(), limit - 1));
    return 1 + below;
}

TEST_F(ExampleFamily, IsLargeAndDeepWithTheFocusInTheMiddle)
{
    ASSERT_TRUE(opened);
    EXPECT_GE(store->persons.size(), 40u);

    std::map<const Person*, int> memo;
    int deepest = 0;
    for (const auto& person : store->persons)
        deepest = std::max(deepest, Generations(person.get(), memo));
    EXPECT_GE(deepest, 6);

    ASSERT_NE(store->focus, nullptr);
    EXPECT_EQ(store->focus->name, "Ingrid Tallqvist");
    EXPECT_GE(Generations(store->focus, memo), 3) << "the focus member needs ancestors";
    EXPECT_GE(GenerationsBelow(*store, store->focus), 3) << "and descendants";
}

// A misspelt name in a father, mother or married value silently makes a new person
// with nothing but a name; in this example everyone has at least a birth place.
TEST_F(ExampleFamily, HasNoStrayPersonsAndOnlyWholeDates)
{
    ASSERT_TRUE(opened);
    for (const auto& person : store->persons) {
        EXPECT_FALSE(person->name.empty());
        EXPECT_TRUE(person->birthPlace && !person->birthPlace->empty()) << person->name;
        // A date longer than 12 characters loses its year when it is stored.
        for (const auto* date : { &person->birthDate, &person->deathDate })
            EXPECT_TRUE(date->empty() || IsYearDate(*date)) << person->name << ": " << *date;
    }
    for (const auto& u : store->unions)
        for (const auto* date : { &u->date, &u->divorceDate })
            EXPECT_TRUE(date->empty() || IsYearDate(*date)) << *date;
}

TEST_F(ExampleFamily, ShowsEveryKindOfRelation)
{
    ASSERT_TRUE(opened);
    int divorces = 0, marriedNames = 0, remarried = 0, onlyMother = 0, deathsWithPlace = 0;
    for (const auto& u : store->unions) {
        divorces += IsYearDate(u->divorceDate);
        marriedNames += u->marriedName1.has_value() + u->marriedName2.has_value();
    }
    bool lettersBeyondAscii = false;
    for (const auto& person : store->persons) {
        int dated = 0;
        for (const Union* u : person->unions)
            dated += IsYearDate(u->date);
        remarried += dated >= 2;
        onlyMother += person->mother && !person->father;
        deathsWithPlace +=
            IsYearDate(person->deathDate) && person->deathPlace && !person->deathPlace->empty();
        for (unsigned char byte : person->name)
            lettersBeyondAscii |= byte >= 0x80;
    }
    EXPECT_GE(divorces, 1);
    EXPECT_GE(marriedNames, 5);
    EXPECT_GE(remarried, 2);
    EXPECT_GE(onlyMother, 1);
    EXPECT_GE(deathsWithPlace, 10);
    EXPECT_TRUE(lettersBeyondAscii);

    // Half-siblings: two children of one parent whose other parents differ.
    bool halfSiblings = false;
    for (const auto& a : store->persons)
        for (const auto& b : store->persons) {
            if (a == b)
                continue;
            bool sameFather = a->father && a->father == b->father;
            bool sameMother = a->mother && a->mother == b->mother;
            halfSiblings |= sameFather != sameMother && (sameFather || sameMother);
        }
    EXPECT_TRUE(halfSiblings);
}

// Reads a little-endian field of a BMP file.
std::uint32_t Field(const std::string& bytes, std::size_t offset, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

TEST_F(ExampleFamily, PicturesAreReadable256ColourBitmapsWithCaptions)
{
    ASSERT_TRUE(opened);
    const std::vector<const PictureRef*> pictures = AllPictures();
    int captioned = 0;
    bool unpaddedWidth = false;
    for (const PictureRef* picture : pictures) {
        captioned += picture->caption && !picture->caption->text.empty();
        std::ifstream in(kExamples / picture->file.text, std::ios::binary);
        ASSERT_TRUE(in) << picture->file.text << " is missing from examples/";
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 54u) << picture->file.text;
        EXPECT_EQ(bytes.substr(0, 2), "BM") << picture->file.text;
        EXPECT_EQ(Field(bytes, 14, 4), 40u) << picture->file.text << ": header size";
        EXPECT_EQ(Field(bytes, 28, 2), 8u) << picture->file.text << ": bits per pixel";
        EXPECT_EQ(Field(bytes, 30, 4), 0u) << picture->file.text << ": compression";
        const auto width = std::int32_t(Field(bytes, 18, 4)),
                   height = std::int32_t(Field(bytes, 22, 4));
        EXPECT_GT(width, 0) << picture->file.text;
        EXPECT_GT(height, 0) << picture->file.text << ": rows must be bottom-up";
        std::uint32_t colours = Field(bytes, 46, 4) ? Field(bytes, 46, 4) : 256;
        // The viewer takes the pixels to follow the colour table directly.
        std::size_t rowBytes = (std::size_t(width) + 3) / 4 * 4;
        EXPECT_EQ(bytes.size(), 54 + 4 * colours + rowBytes * std::size_t(height))
            << picture->file.text;
        unpaddedWidth |= width % 4 != 0;
    }
    EXPECT_GE(pictures.size(), 4u);
    EXPECT_GE(captioned, 4);
    EXPECT_TRUE(unpaddedWidth) << "one picture should need padded rows";

    bool captionOnUnion = false;
    for (const PictureRef* picture : AllPictures(true))
        captionOnUnion |= picture->caption != nullptr;
    EXPECT_TRUE(captionOnUnion);
}

// Every accepted form of every keyword appears as a word of some attribute line.
TEST_F(ExampleFamily, UsesEveryKeywordForm)
{
    std::ifstream in(kExamples / "MyFamily.txt");
    ASSERT_TRUE(in);
    std::set<std::string> words;
    std::string line;
    bool endMarker = false;
    while (std::getline(in, line)) {
        endMarker |= line == "END";
        if (line.rfind("- ", 0) != 0)
            continue;
        std::istringstream split(line.substr(2));
        for (std::string word; split >> word;) {
            Keyword keyword = FindKeyword(word);
            if (keyword != Keyword::None)
                words.insert(word);
            if (keyword == Keyword::Note || keyword == Keyword::Caption)
                break; // the rest of the line is text
        }
    }
    EXPECT_TRUE(endMarker);
    const char* forms[] = {
        "male",        "m",
        "female",      "f",
        "born",        "b",
        "born:",       "b:",
        "mother",      "mother:",
        "father",      "father:",
        "married",     "mated",
        "married:",    "mated:",
        "marriedname", "marriedname:",
        "marriedName", "marriedName:",
        "divorced",    "in",
        "on",          "picture",
        "photo",       "picture:",
        "photo:",      "caption",
        "caption:",    "note",
        "note:",       "died",
        "d",           "deceased:",
    };
    for (const char* form : forms)
        EXPECT_EQ(words.count(form), 1u) << "no line uses \"" << form << "\"";
}

} // namespace
} // namespace quorvell
