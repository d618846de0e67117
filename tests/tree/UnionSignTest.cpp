/*
 * Checks what BuildUnionSign makes of a union: the text rows of its main panel, the links between
 * sign and union, the fill colour and the depth. Most cases start as family text that
 * ReadFamilyText turns into a store; the sign built from one of its unions is taken apart with
 * PartsOf and compared with values written out here. A union yields a sign only once, so the
 * table-driven tests read a fresh store for each case.
 */
#include "tree/UnionSign.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tests/tree/TreeTestSupport.h"
#include "tree/PersonSign.h"
#include "tree/SurnameColour.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quorvell {
namespace {

using tree_test::PartsOf;
using tree_test::RowTexts;
using tree_test::SignParts;

constexpr const char* kNone = "<none>";

// The rows of the sign of the only union of a family.
std::vector<std::string> UnionRowsOf(const std::string& family)
{
    auto store = ReadFamilyText(family);
    // Any other count comes back as a row of its own, so the caller's comparison fails with the
    // count in its message and unions[0] is not read from an empty list.
    if (store->unions.size() != 1)
        return { "unions: " + std::to_string(store->unions.size()) };
    auto sign = BuildUnionSign(*store, store->unions[0].get());
    if (sign == nullptr)
        return { "no sign" };
    // Face 0 is the main panel; at() throws if the sign has no faces. The rows are copied out as
    // strings, so they outlive the sign and the store, which both end with this function.
    return RowTexts(*PartsOf(*sign).faces.at(0));
}

// The rows are the slots of the main panel from first to last: partner2, the separator, partner1,
// the wedding, the place. An absent slot keeps its position as kNone, and the separator is absent
// too when only one partner is known.
struct RowsCase {
    const char* name;
    std::string family;
    std::vector<std::string> rows;
};

TEST(UnionSignRows, PartnersDateAndPlace)
{
    const RowsCase cases[] = {
        // A dated union gives the woman her partner's surname.
        { "dated",
          "Anna Berg\n- female\n- married Olof Lind on 1955\n",
          { "Olof Lind", "  - & -  ", "Anna Berg (Lind)", "- married: 1955", kNone } },
        { "undated",
          "Anna Berg\n- female\n- married Olof Lind\n",
          { "Olof Lind", "  - & -  ", "Anna Berg", kNone, kNone } },
        { "divorce without marriage date",
          "Anna Berg\n- female\n- married Olof Lind divorced 1960\n",
          { "Olof Lind", "  - & -  ", "Anna Berg", kNone, kNone } },
        // The married name given in Olof's block is Anna's (marriedName1).
        { "married name, divorce and place",
          "Anna Berg\n- female\n- married Olof Lind on 1955 in Malmo divorced 1960\n"
          "Olof Lind\n- married Anna Berg marriedname Anna Lind\n",
          { "Olof Lind", "  - & -  ", "Anna Berg (Anna Lind)", "- married: 1955 to 1960",
            "- in: Malmo" } },
        // Without a date the married name is not shown either.
        { "married name, undated",
          "Anna Berg\n- female\n- married Olof Lind\n"
          "Olof Lind\n- married Anna Berg marriedname Anna Lind\n",
          { "Olof Lind", "  - & -  ", "Anna Berg", kNone, kNone } },
        // Here the woman is partner2, named in the man's block.
        { "wife as partner2",
          "Olof Lind\n- married Anna Berg on 1955\n",
          { "Anna Berg (Lind)", "  - & -  ", "Olof Lind", "- married: 1955", kNone } },
        { "parents with only a mother",
          "Karl Berg\n- mother Eva Lind\n",
          { kNone, kNone, "Eva Lind", kNone, kNone } },
    };
    for (const RowsCase& c : cases) {
        ScopedYear year(2026);
        EXPECT_EQ(UnionRowsOf(c.family), c.rows) << c.name;
    }
}

TEST(UnionSign, BuiltOnceAndRecordedInTheUnion)
{
    ScopedYear year(2026);
    TemporaryFile boat(tree_test::SolidBitmap(150, 100, Rgb(0, 0, 200)), ".bmp");
    auto store = ReadFamilyText("Anna Berg\n- female\n- married Olof Lind on 1955 picture " +
                                boat.path + " caption The boat\n");
    Union* u = store->unions.at(0).get();
    auto sign = BuildUnionSign(*store, u);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(u->sign, sign.get());
    EXPECT_EQ(sign->union_, u);
    EXPECT_EQ(sign->person, nullptr);
    // The main panel, the picture and its caption, stacked as on a person's sign.
    const SignParts parts = PartsOf(*sign);
    ASSERT_EQ(parts.faces.size(), 3u);
    EXPECT_NE(parts.faces[1]->picture, nullptr);
    // matrix(0, 3) is the shift along x: the picture stands 80 units beyond the main panel's
    // width, so a panel 300 wide would put it at 380.
    EXPECT_DOUBLE_EQ(parts.faces[1]->box.matrix(0, 3), tree_test::Width(*parts.faces[0]) + 80.0);
    EXPECT_EQ(RowTexts(*parts.faces[2]), std::vector<std::string> { "The boat" });
    for (const SignFace* face : parts.faces) {
        EXPECT_EQ(face->union_, u);
        EXPECT_EQ(face->person, nullptr);
        EXPECT_EQ(face->fillColour, parts.faces[0]->fillColour);
    }
    EXPECT_EQ(BuildUnionSign(*store, u), nullptr);
    EXPECT_EQ(BuildUnionSign(*store, nullptr), nullptr);
    Union visited;
    visited.visited = 1;
    EXPECT_EQ(BuildUnionSign(*store, &visited), nullptr);
    EXPECT_EQ(visited.sign, nullptr);
}

TEST(UnionSign, ColourFromTheMiddleOfTheSurnameIndexes)
{
    ScopedYear year(2026);
    // Sorted by key: "Alm, Karl", "Alm, Per", "Ek, Sven", "Lind, Eva", "Ost, Ulla";
    // the surname Alm starts at 0, Lind at 3, Ost at 4.
    auto store = ReadFamilyText(
        "Karl Alm\n- father Per Alm\n- mother Eva Lind\nSven Ek\n- mother Ulla Ost\n");
    Person* per = store->FindPerson("Per Alm");
    Person* eva = store->FindPerson("Eva Lind");
    Person* ulla = store->FindPerson("Ulla Ost");
    // The colours expected below follow from these positions, so a change in the sort order stops
    // the test here rather than showing up as a wrong colour.
    ASSERT_EQ(store->SurnameIndex(*per), 0u);
    ASSERT_EQ(store->SurnameIndex(*eva), 3u);
    ASSERT_EQ(store->SurnameIndex(*ulla), 4u);

    auto both = BuildUnionSign(*store, per->FindUnionWith(eva));
    ASSERT_NE(both, nullptr);
    // (0 + 3) / 2 is 1 in integer division.
    for (const SignFace* face : PartsOf(*both).faces)
        EXPECT_EQ(face->fillColour, SurnameColour(*store, 1));
    // Keeps the check above meaningful: were colours 1 and 2 the same, rounding 1.5 up to 2 would
    // pass unnoticed.
    EXPECT_NE(SurnameColour(*store, 1), SurnameColour(*store, 2));

    // This union has no second partner, so the one index is used as it is: 4, not the middle
    // between 4 and 0, which would be 2.
    auto motherOnly = BuildUnionSign(*store, ulla->FindUnionWith(nullptr));
    ASSERT_NE(motherOnly, nullptr);
    EXPECT_EQ(PartsOf(*motherOnly).faces.at(0)->fillColour, SurnameColour(*store, 4));

    // Partners without names still get a sign: white, with the date and place only.
    Person nameless("");
    // Made by hand, outside the store, with partner2 null. The sign is declared after the union
    // and so is destroyed before it, which matters because the sign keeps a pointer to its union.
    Union unnamed(&nameless, nullptr);
    unnamed.date = "1960";
    unnamed.place = "Lund";
    auto white = BuildUnionSign(*store, &unnamed);
    ASSERT_NE(white, nullptr);
    const SignFace& panel = *PartsOf(*white).faces.at(0);
    EXPECT_EQ(panel.fillColour, Rgb(255, 255, 255));
    EXPECT_EQ(RowTexts(panel),
              (std::vector<std::string> { kNone, kNone, kNone, "- married: 1960", "- in: Lund" }));
}

// The change is made after the store has been read, so the store's earliest and latest years stay
// at 1950 and 2000 whatever it clears. The year is the one that the sign's depth must stand for.
struct YearCase {
    const char* name;
    std::function<void(FamilyStore&, Union&)> change;
    int year;
};

// The depth of a union sign is that of its year: the wedding, else 25 after the younger
// partner's birth, else the store's earliest year.
TEST(UnionSign, YearFromDateOrBirthsOrEarliest)
{
    // Births in 1950 and 1954 give 1954 + 25 = 1979. Clearing partner2's leaves 1950 + 25 = 1975,
    // and clearing both falls back to the store's 1950. A wedding date counts only if it ends in a
    // year other than 0, so "in 1955s" and "0000" fall through to the births.
    const YearCase cases[] = {
        { "births 1950 and 1954", [](FamilyStore&, Union&) {}, 1979 },
        { "dated", [](FamilyStore&, Union& u) { u.date = "12 Jun 1955"; }, 1955 },
        { "date not ending in a year", [](FamilyStore&, Union& u) { u.date = "in 1955s"; }, 1979 },
        { "date of year 0", [](FamilyStore&, Union& u) { u.date = "0000"; }, 1979 },
        { "only partner2 born", [](FamilyStore&, Union& u) { u.partner1->birthDate.clear(); },
          1979 },
        { "only partner1 born", [](FamilyStore&, Union& u) { u.partner2->birthDate.clear(); },
          1975 },
        { "no year at all",
          [](FamilyStore&, Union& u) {
              u.partner1->birthDate.clear();
              u.partner2->birthDate.clear();
          },
          1950 },
        // A birth date without a year counts as year 0.
        { "birth date without year",
          [](FamilyStore&, Union& u) {
              u.partner1->birthDate = "spring";
              u.partner2->birthDate.clear();
          },
          25 },
    };
    for (const YearCase& c : cases) {
        ScopedYear year(2026);
        auto store = ReadFamilyText("Anna Berg\n- female\n- born 1950\n- married Olof Lind\n"
                                    "Olof Lind\n- born 1954\nYoung Berg\n- born 2000\n");
        ASSERT_EQ(store->earliestYear, 1950) << c.name;
        ASSERT_EQ(store->latestYear, 2000) << c.name;
        Union& u = *store->unions.at(0);
        c.change(*store, u);
        auto sign = BuildUnionSign(*store, &u);
        ASSERT_NE(sign, nullptr) << c.name;
        // The arguments are ages in 2026: the union's own, then those of the store's earliest and
        // latest years, 2026 - 1950 = 76 and 2026 - 2000 = 26. A union of 1979 has the age 47.
        const DepthScale expected = AgeDepth(2026.0 - c.year, 76.0, 26.0);
        const Matrix4& m = PartsOf(*sign).depth->box.matrix;
        EXPECT_NEAR(m(2, 3), expected.z, 1e-9) << c.name;
        EXPECT_NEAR(m(0, 0), expected.s, 1e-12) << c.name;
    }
}

} // namespace
} // namespace quorvell
