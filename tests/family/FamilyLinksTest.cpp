#include "family/FamilyLinks.h"
#include "family/FamilyStore.h"
#include "tests/family/GedcomFixture.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

namespace quorvell {
namespace {

// Where the tree starts: a first person linked to anyone stays; one linked to nobody gives
// way to the first named person of the largest family.
TEST(FamilyLinks, StartPersonIsTheFocusOrTheLargestFamilysFirstPerson)
{
    struct Case {
        const char* name;
        const char* text;
        const char* start;
    };
    const Case cases[] = {
        { "a linked first person stays",
          "Anna Berg\n- father Olof Berg\n\nCarl Dahl\n- father Eric Dahl\n- mother Eva Dahl\n",
          "Anna Berg" },
        { "a lone first person gives way to the largest family",
          "Compiler Self\n\nAnna Berg\n- father Olof Berg\n\nCarl Dahl\n- father Eric Dahl\n- "
          "mother Eva Dahl\n",
          "Carl Dahl" },
        { "a partner counts as a link",
          "Anna Berg\n- married Olof Berg\n\nCarl Dahl\n- father Eric Dahl\n- mother Eva Dahl\n",
          "Anna Berg" },
        { "nobody linked at all: the first person stays", "Compiler Self\n\nAnna Berg\n",
          "Compiler Self" },
        // Families of equal size: the one whose first person, by surname, comes first.
        { "equal families",
          "Zed Self\n\nKarl Ek\n- father Nils Ek\n\nAnna Berg\n- father Olof Berg\n", "Anna Berg" },
    };
    for (const Case& c : cases) {
        const auto store = ReadFamilyText(c.text);
        const Person* start = StartPerson(*store);
        ASSERT_NE(start, nullptr) << c.name;
        EXPECT_EQ(start->name, c.start) << c.name;
    }
    FamilyStore empty;
    EXPECT_EQ(StartPerson(empty), nullptr);
}

TEST(FamilyLinks, FamiliesCountEveryPersonOnce)
{
    const auto store = ReadFamilyText("Lone\n\nA\n- father B\n- married C\n\nD\n- mother E\n");
    const Families families = FamiliesOf(*store);
    ASSERT_EQ(families.familyOf.size(), store->persons.size());
    std::size_t total = 0;
    for (std::size_t size : families.sizes)
        total += size;
    EXPECT_EQ(total, store->persons.size());
    EXPECT_EQ(families.sizes.size(), 3u);
    EXPECT_EQ(families.familyOf[0], 0u);
}

} // namespace
} // namespace quorvell

namespace quorvell {
namespace {

// The check measures links from the person the viewer starts from. A GEDCOM file, which
// often holds several families, gets one summary with the first few names; a family text
// one finding per person, on the line that names them.
TEST(FamilyLinks, CheckReportsUnlinkedPersonsOncePerGedcomFileAndPerLineInAText)
{
    std::string gedcom = "0 HEAD\n1 CHAR UTF-8\n0 @I0@ INDI\n1 NAME Compiler /Self/\n";
    for (int i = 1; i <= 5; ++i)
        gedcom +=
            "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Lone" + std::to_string(i) + " /Ek/\n";
    gedcom += "0 @I8@ INDI\n1 NAME Anna /Berg/\n0 @I9@ INDI\n1 NAME Olof /Berg/\n"
              "0 @F1@ FAM\n1 HUSB @I9@\n1 CHIL @I8@\n0 TRLR\n";
    const ReadResult read = ReadFamilyBytes(gedcom);
    EXPECT_EQ(FindingsText(read.findings),
              "0: 6 persons are not linked to 'Anna Berg' and never drawn: 'Lone1 Ek', "
              "'Lone2 Ek', 'Lone3 Ek', ...\n");

    const ReadResult text =
        ReadFamilyBytes("Compiler Self\n\nAnna Berg\n- father Olof Berg\n", ".txt");
    EXPECT_EQ(FindingsText(text.findings),
              "1: 'Compiler Self' is not linked to 'Anna Berg' and is never drawn\n");
}

} // namespace
} // namespace quorvell
