/*
 * Checks the sign built for one person: the text rows of its main panel, the pictures and captions
 * beside it, and the depth the sign gets from the person's age. Most tests read a small family
 * text or GEDCOM record into a store, or link persons by hand, pass one person to BuildPersonSign
 * and take the resulting node tree apart with PartsOf. The face list starts with the main panel,
 * and each picture panel follows, with its caption directly after it if it has one. Building a
 * sign changes the person, so a test that needs a fresh sign also needs a person not built before.
 * AgeDepth is also checked directly, without a store.
 */
#include "tree/PersonSign.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tests/tree/TreeTestSupport.h"
#include "tree/SurnameColour.h"

#include "family/GedcomReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quorvell {
namespace {

using tree_test::Height;
using tree_test::PartsOf;
using tree_test::RowTexts;
using tree_test::SignParts;
using tree_test::Width;

// Rows are compared as plain strings, so a row that is kept but blank has to come back from
// RowTexts as exactly this text.
constexpr const char* kNone = "<none>";

// One family text, the person in it whose sign is built, and every row expected on the main panel,
// blank ones included.
struct RowsCase {
    const char* name;
    std::string family;
    std::string person;
    std::vector<std::string> rows;
};

// Six rows have fixed places: name, age label, birth date, birth place, father, mother. One row
// per note follows, then one for the death, which is there even when blank. A bare name therefore
// gives 6 + 0 + 1 = 7 rows, and the person with two notes gives 6 + 2 + 1 = 9.
TEST(PersonSignRows, RowsStayInTheirPlaces)
{
    const RowsCase cases[] = {
        { "name only",
          "Karl Berg\n",
          "Karl Berg",
          { "Karl Berg", "- male", kNone, kNone, kNone, kNone, kNone } },
        { "all facts",
          "Anna Berg\n- female\n- born 12 Mar 1931 in Lund\n- father Karl Berg\n"
          "- mother Eva Berg\n- note Kept the records.\n- note Sang.\n- died 1999 in Malmo\n",
          "Anna Berg",
          { "Anna Berg", "- woman", "- birthdate: 12 Mar 1931", "- birthplace: Lund",
            "- father: Karl Berg", "- mother: Eva Berg", "-- Kept the records.", "-- Sang.",
            "- d 1999 in Malmo" } },
        // No birth place leaves row 3 blank; a death without a place ends at its date.
        { "death without place",
          "Eva Berg\n- female\n- born 2025\n- died 2025\n",
          "Eva Berg",
          { "Eva Berg", "- baby girl", "- birthdate: 2025", kNone, kNone, kNone, "- d 2025" } },
        // A present but empty death place still adds " in "; an empty note stays blank.
        { "empty place and note",
          "Olof Lind\n- note\n- died 1970 in\n",
          "Olof Lind",
          { "Olof Lind", "- male", kNone, kNone, kNone, kNone, kNone, "- d 1970 in " } },
    };
    for (const RowsCase& c : cases) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(c.family);
        Person* person = store->FindPerson(c.person);
        ASSERT_NE(person, nullptr) << c.name;
        auto sign = BuildPersonSign(*store, person);
        ASSERT_NE(sign, nullptr) << c.name;
        const SignParts parts = PartsOf(*sign);
        ASSERT_FALSE(parts.faces.empty()) << c.name;
        EXPECT_EQ(RowTexts(*parts.faces[0]), c.rows) << c.name;
        // Blank rows count as lines too: the bare name has text in two rows but a line count of 7.
        EXPECT_EQ(parts.faces[0]->lineCount, c.rows.size()) << c.name;
    }
}

// A GEDCOM person's titles and occupations are rows like notes, before them; an open
// sex leaves the age label without one.
TEST(PersonSignRows, TitlesAndOccupationsComeBeforeTheNotes)
{
    ScopedYear year(2026);
    FamilyStore store;
    // The note stands before the title and the occupation in this record, while the expected rows
    // have it after them, so the order on the sign goes by kind and not by place in the input.
    ReadGedcom("0 HEAD\n0 @I1@ INDI\n1 NAME Victoria /Hanover/\n1 SEX U\n1 BIRT\n2 DATE 1819\n"
               "1 NOTE Reigned long.\n1 TITL Queen of England\n1 OCCU Monarch\n1 DEAT\n"
               "2 DATE 1901\n0 TRLR\n",
               "", store, nullptr);
    ASSERT_EQ(store.persons.size(), 1u);
    auto sign = BuildPersonSign(store, store.persons[0].get());
    ASSERT_NE(sign, nullptr);
    const std::vector<std::string> expected {
        "Victoria Hanover",    "- adult",    "- birthdate: 1819", kNone,     kNone, kNone,
        "-- Queen of England", "-- Monarch", "-- Reigned long.",  "- d 1901"
    };
    EXPECT_EQ(RowTexts(*PartsOf(*sign).faces.at(0)), expected);
}

TEST(PersonSignRows, FatherWithoutNameLeavesRowFourBlank)
{
    ScopedYear year(2026);
    FamilyStore store;
    // The store holds its persons through unique_ptr, so these references stay valid when the
    // vector grows with the next emplace_back.
    auto& child = *store.persons.emplace_back(std::make_unique<Person>("Karl Berg"));
    auto& father = *store.persons.emplace_back(std::make_unique<Person>(""));
    auto& mother = *store.persons.emplace_back(std::make_unique<Person>("Eva Berg"));
    // Only the child's own parent pointers are set; no union is made, so the rows for father and
    // mother must come from these pointers.
    child.father = &father;
    child.mother = &mother;
    auto sign = BuildPersonSign(store, &child);
    ASSERT_NE(sign, nullptr);
    const std::vector<std::string> rows = RowTexts(*PartsOf(*sign).faces.at(0));
    // The mother must stay in row 5 and not move up into the blank row. The at calls make a sign
    // with too few rows fail the test instead of reading past the end.
    EXPECT_EQ(rows.at(4), kNone);
    EXPECT_EQ(rows.at(5), "- mother: Eva Berg");
}

TEST(PersonSign, BuiltOnceAndRecordedInThePerson)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Anna Berg\nOlof Lind\n");
    Person* anna = store->FindPerson("Anna Berg");
    Person* olof = store->FindPerson("Olof Lind");
    ASSERT_NE(anna, nullptr);
    ASSERT_NE(olof, nullptr);

    auto sign = BuildPersonSign(*store, anna);
    ASSERT_NE(sign, nullptr);
    // The person points back to the very node that was returned, and the sign is kept alive here
    // while the second build below is refused.
    EXPECT_EQ(anna->sign, sign.get());
    EXPECT_EQ(sign->person, anna);
    EXPECT_EQ(sign->union_, nullptr);
    // A second build, a visited person, no person and a person without a name get none.
    EXPECT_EQ(BuildPersonSign(*store, anna), nullptr);
    // Olof has no sign yet, so the visited mark alone must be enough to refuse him, and the
    // refusal must leave his sign unset.
    olof->visited = 1;
    EXPECT_EQ(BuildPersonSign(*store, olof), nullptr);
    EXPECT_EQ(olof->sign, nullptr);
    EXPECT_EQ(BuildPersonSign(*store, nullptr), nullptr);
    Person nameless("");
    EXPECT_EQ(BuildPersonSign(*store, &nameless), nullptr);

    // Only the sign node carries the person; every panel carries it and the colour.
    const SignParts parts = PartsOf(*sign);
    ASSERT_NE(parts.depth, nullptr);
    ASSERT_NE(parts.group, nullptr);
    EXPECT_EQ(parts.depth->person, nullptr);
    EXPECT_EQ(parts.group->person, nullptr);
    ASSERT_EQ(parts.faces.size(), 1u);
    EXPECT_EQ(parts.faces[0]->person, anna);
    // The expected colour is worked out from the person's surname index in this store, so the test
    // does not depend on a literal colour value.
    EXPECT_EQ(parts.faces[0]->fillColour, SurnameColour(*store, store->SurnameIndex(*anna)));
    EXPECT_NE(parts.faces[0]->fillColour, Rgb(0, 255, 0));
    // Normalised: the content's (-x, -y) corner lies at the sign's origin.
    EXPECT_NEAR(sign->box.corners[3].x, 0.0, 1e-9);
    EXPECT_NEAR(sign->box.corners[3].y, 0.0, 1e-9);
}

// Two pictures and captions beside a main panel of width W: one column centred at
// W + maxW / 2 + 5, stacked 5 apart, each caption 5 right of its picture.
TEST(PersonSignPictures, StackBesideTheMainPanel)
{
    ScopedYear year(2026);
    // Both pictures are 100 high but differ in width, so the wider one alone sets maxW = 200 and
    // the narrower one shows whether the column is centred.
    TemporaryFile square(tree_test::SolidBitmap(100, 100, Rgb(200, 0, 0)), ".bmp");
    TemporaryFile wide(tree_test::SolidBitmap(200, 100, Rgb(0, 200, 0)), ".bmp");
    auto store =
        ReadFamilyText("Anna Berg\n- picture " + square.path + " caption At home\n- picture " +
                       wide.path + " caption By the sea\n");
    Person* anna = store->FindPerson("Anna Berg");
    ASSERT_NE(anna, nullptr);
    auto sign = BuildPersonSign(*store, anna);
    ASSERT_NE(sign, nullptr);
    const SignParts parts = PartsOf(*sign);
    // The main panel comes first, then picture, caption, picture, caption; the indices below rely
    // on that order.
    ASSERT_EQ(parts.faces.size(), 5u);
    const SignFace& main = *parts.faces[0];
    const SignFace& first = *parts.faces[1];
    const SignFace& firstCaption = *parts.faces[2];
    const SignFace& second = *parts.faces[3];
    const SignFace& secondCaption = *parts.faces[4];
    // The width is taken from the built panel because it belongs to the text layout; all positions
    // across are then checked relative to it.
    const double w = Width(main);

    ASSERT_NE(first.picture, nullptr);
    ASSERT_NE(second.picture, nullptr);
    EXPECT_DOUBLE_EQ(Width(first), 100.0);
    EXPECT_DOUBLE_EQ(Width(second), 200.0);
    // With maxW = 200 the column's centre is w + 200 / 2 + 5 = w + 105, for the 100 wide picture
    // as well as the 200 wide one.
    EXPECT_DOUBLE_EQ(first.box.matrix(0, 3), w + 105.0);
    EXPECT_DOUBLE_EQ(first.box.matrix(1, 3), 0.0);
    EXPECT_DOUBLE_EQ(second.box.matrix(0, 3), w + 105.0);
    // The second picture starts below the height of the first plus the gap: 0 + 100 + 5 = 105.
    EXPECT_DOUBLE_EQ(second.box.matrix(1, 3), 105.0);
    // A caption is placed from its own picture's half width, not from the column's: 100 / 2 + 5 =
    // 55 here and 200 / 2 + 5 = 105 for the second, so the two captions do not line up.
    EXPECT_DOUBLE_EQ(firstCaption.box.matrix(0, 3), w + 105.0 + 55.0);
    EXPECT_DOUBLE_EQ(firstCaption.box.matrix(1, 3), 0.0);
    EXPECT_DOUBLE_EQ(secondCaption.box.matrix(0, 3), w + 105.0 + 105.0);
    EXPECT_DOUBLE_EQ(secondCaption.box.matrix(1, 3), 105.0);
    EXPECT_EQ(RowTexts(firstCaption), std::vector<std::string> { "At home" });
    EXPECT_EQ(RowTexts(secondCaption), std::vector<std::string> { "By the sea" });
    for (const SignFace* face : parts.faces) {
        EXPECT_EQ(face->person, anna);
        EXPECT_EQ(face->fillColour, main.fillColour);
    }
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(first.lineCount, 0u);
}

TEST(PersonSignPictures, MissingFileGivesZeroPanelWithoutCaption)
{
    ScopedYear year(2026);
    TemporaryFile square(tree_test::SolidBitmap(100, 100, Rgb(200, 0, 0)), ".bmp");
    // Adding a suffix to the path of a real temporary file gives a name in an existing directory
    // with no file behind it.
    const std::string missing = square.path + ".missing.bmp";
    auto store = ReadFamilyText("Anna Berg\n- picture " + missing + " caption Lost\n" +
                                "- picture " + square.path + "\n");
    auto sign = BuildPersonSign(*store, store->FindPerson("Anna Berg"));
    ASSERT_NE(sign, nullptr);
    const SignParts parts = PartsOf(*sign);
    ASSERT_EQ(parts.faces.size(), 3u); // main, the empty panel, the square
    const SignFace& lost = *parts.faces[1];
    const SignFace& found = *parts.faces[2];
    EXPECT_EQ(lost.picture, nullptr);
    EXPECT_EQ(Width(lost), 0.0);
    EXPECT_EQ(Height(lost), 0.0);
    ASSERT_NE(found.picture, nullptr);
    // The empty panel adds no width, so the square alone sets maxW = 100 and the offset is 100 / 2
    // + 5 = 55.
    const double x = Width(*parts.faces[0]) + 55.0;
    EXPECT_DOUBLE_EQ(lost.box.matrix(0, 3), x);
    EXPECT_DOUBLE_EQ(found.box.matrix(0, 3), x);
    // A panel of height 0 still takes its gap: 0 + 0 + 5 = 5.
    EXPECT_DOUBLE_EQ(found.box.matrix(1, 3), 5.0);
}

// A picture that is read but cannot be drawn takes the place of a missing file: its
// header must not size the panel (a 54-byte file of no bits per pixel once made a tree
// billions of units wide), and it gets no caption.
TEST(PersonSignPictures, APictureThatCannotBeDrawnIsLaidOutAsMissing)
{
    // Makes a bitmap that is nothing but headers, with the given size and bit count written over
    // those of a valid one. The fields are little-endian, so the width 0x7FFFFFFF goes in as FF FF
    // FF 7F from byte 18 on.
    auto header = [](std::uint32_t width, std::uint32_t height, std::uint16_t bits) {
        std::string b = tree_test::SolidBitmap(4, 4, Rgb(1, 2, 3));
        b.resize(54); // file and info header, no colour table, no pixels
        for (int i = 0; i < 4; ++i) {
            b[std::size_t(18 + i)] = char((width >> (8 * i)) & 0xFF);
            b[std::size_t(22 + i)] = char((height >> (8 * i)) & 0xFF);
            b[std::size_t(46 + i)] = 0; // colours used: by the bit count
        }
        b[28] = char(bits & 0xFF);
        b[29] = char(bits >> 8);
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "no bits per pixel, widest width", header(0x7FFFFFFF, 100, 0) },
        { "no bits per pixel, widest height", header(100, 0x7FFFFFFF, 0) },
        { "24 bits per pixel",
          [] {
              std::string b = tree_test::SolidBitmap(4, 4, Rgb(1, 2, 3)).substr(0, 54);
              b[28] = 24;
              b[46] = b[47] = 0;
              // Four rows of four pixels at three bytes each: 12 bytes a row, already a multiple
              // of four, so the rows need no padding.
              return b + std::string(4 * 12, '\x55');
          }() },
        { "no width", tree_test::SolidBitmap(0, 40, Rgb(1, 2, 3)) },
        { "no height", tree_test::SolidBitmap(40, 0, Rgb(1, 2, 3)) },
    };
    ScopedYear year(2026);
    TemporaryFile square(tree_test::SolidBitmap(100, 100, Rgb(200, 0, 0)), ".bmp");
    for (const Case& c : cases) {
        TemporaryFile bad(c.bytes, ".bmp");
        auto store = ReadFamilyText("Anna Berg\n- picture " + bad.path + " caption Lost\n" +
                                    "- picture " + square.path + "\n");
        auto sign = BuildPersonSign(*store, store->FindPerson("Anna Berg"));
        ASSERT_NE(sign, nullptr) << c.name;
        const SignParts parts = PartsOf(*sign);
        ASSERT_EQ(parts.faces.size(), 3u) << c.name << ": main, the empty panel, the square";
        const SignFace& lost = *parts.faces[1];
        EXPECT_EQ(lost.picture, nullptr) << c.name;
        EXPECT_EQ(Width(lost), 0.0) << c.name;
        EXPECT_EQ(Height(lost), 0.0) << c.name;
        // If the widest header width counted, half of 0x7FFFFFFF would push the column more than a
        // billion units to the right; 55 shows that only the square was measured.
        EXPECT_DOUBLE_EQ(parts.faces[2]->box.matrix(0, 3), Width(*parts.faces[0]) + 55.0) << c.name;
        EXPECT_DOUBLE_EQ(parts.faces[2]->box.matrix(1, 3), 5.0) << c.name;
    }
}

// The expected values follow one share t = (age - b) / (a - b), where a is the earliest year's age
// and b the latest's: z is -5000 t and the scale is 0.9 to the power 4 t. At t = 1 that gives
// 0.9^4 = 0.6561.
TEST(AgeDepth, LatestYearAtFrontEarliestAtTheBack)
{
    // A store spanning 100 years: ages 0 (latest) to 100 (earliest).
    const DepthScale youngest = AgeDepth(0.0, 100.0, 0.0);
    EXPECT_DOUBLE_EQ(youngest.z, 0.0);
    EXPECT_DOUBLE_EQ(youngest.s, 1.0);
    const DepthScale earliest = AgeDepth(100.0, 100.0, 0.0);
    EXPECT_DOUBLE_EQ(earliest.z, -5000.0);
    EXPECT_NEAR(earliest.s, 0.6561, 1e-12);
    // Ages are counted from the latest year, b.
    const DepthScale middle = AgeDepth(60.0, 110.0, 10.0);
    // t = (60 - 10) / (110 - 10) = 0.5, half of the full depth.
    EXPECT_DOUBLE_EQ(middle.z, -2500.0);
    // A store whose years span 0 is taken as spanning 100.
    const DepthScale flat = AgeDepth(50.0, 10.0, 10.0);
    // The span 10 - 10 = 0 would divide by zero; with 100 in its place t = (50 - 10) / 100 = 0.4,
    // so z is -2000 and the exponent 4 * 0.4 = 1.6.
    EXPECT_DOUBLE_EQ(flat.z, -2000.0);
    EXPECT_DOUBLE_EQ(flat.s, std::pow(0.9, 1.6));
}

// The births of 1926 and 2026 span 100 years, so Old Berg lies at the full depth and Young Berg at
// none.
TEST(PersonSign, DepthNodePlacesTheSignByAge)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Old Berg\n- born 1926\nYoung Berg\n- born 2026\nNo Year\n");
    struct Expect {
        const char* name;
        double z;
        double s;
    };
    // Without a birth year a person gets the age of the earliest year: at the back.
    for (const Expect& e :
         { Expect { "Old Berg", -5000.0, 0.6561 }, Expect { "Young Berg", 0.0, 1.0 },
           Expect { "No Year", -5000.0, 0.6561 } }) {
        auto sign = BuildPersonSign(*store, store->FindPerson(e.name));
        ASSERT_NE(sign, nullptr) << e.name;
        // This refers into the node tree held by sign, not into the temporary that PartsOf
        // returns, so it stays valid for the checks below.
        const Matrix4& m = PartsOf(*sign).depth->box.matrix;
        EXPECT_NEAR(m(2, 3), e.z, 1e-9) << e.name;
        // The scale must be the same on all three axes, so the sign shrinks with depth without
        // being distorted.
        EXPECT_NEAR(m(0, 0), e.s, 1e-12) << e.name;
        EXPECT_NEAR(m(1, 1), e.s, 1e-12) << e.name;
        EXPECT_NEAR(m(2, 2), e.s, 1e-12) << e.name;
    }
}

} // namespace
} // namespace quorvell
