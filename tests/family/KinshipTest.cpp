/*
 * Builds small families as family text and checks the word Kinship gives for one person seen from
 * another, and which persons Lineage holds. Tests describe persons as Block values; Family writes
 * them out and reads them into a store, and ExpectRelations runs a table of Case rows against it.
 * The open-sex test reads its text directly, because it changes the persons after reading. Persons
 * are looked up as pointers into the store, which therefore has to live to the end of the test.
 */
#include "family/Kinship.h"
#include "family/FamilyStore.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// One person block of a family text: name, gender (m or f), parents, partners.
struct Block {
    std::string name;
    // Family writes 'f' as female and any other letter as male.
    char gender;
    // Empty means unknown: no line is written for that parent.
    std::string father;
    std::string mother;
    // Naming the marriage on one side is enough: Adam Root lists Eve Root, and she lists nobody.
    std::vector<std::string> married;
};

// Writes the blocks as text and reads it back. L1 below becomes the lines "L1", "- male", "-
// father Adam Root", "- mother Eve Root" and an empty one. A person named only in another's block,
// such as Ken or Walter, needs no block, since the reader adds them to the store.
std::unique_ptr<FamilyStore> Family(const std::vector<Block>& blocks)
{
    std::string text;
    for (const Block& b : blocks) {
        text += b.name + "\n- " + (b.gender == 'f' ? "female" : "male") + "\n";
        if (!b.father.empty())
            text += "- father " + b.father + "\n";
        if (!b.mother.empty())
            text += "- mother " + b.mother + "\n";
        for (const std::string& partner : b.married)
            text += "- married " + partner + "\n";
        text += "\n";
    }
    return ReadFamilyText(text);
}

// The relation is what person is to focus: { "L4", "L3", "mother" } says that L3 is the mother of
// L4. An empty relation expects no word at all.
struct Case {
    const char* focus;
    const char* person;
    const char* relation;
};

// A name that is not in the store fails with that name and ends this function, so the rows after
// it are not checked, while the calling test goes on.
void ExpectRelations(const FamilyStore& store, const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const Person* focus = store.FindPerson(c.focus);
        const Person* person = store.FindPerson(c.person);
        ASSERT_NE(focus, nullptr) << c.focus;
        ASSERT_NE(person, nullptr) << c.person;
        // A Kinship is bound to one focus, so a row builds its own.
        EXPECT_EQ(Kinship(store, focus).RelationOf(*person), c.relation)
            << c.person << " seen from " << c.focus;
    }
}

// Two lines of six generations below one couple: every blood tie up to third cousins
// twice removed, seen from the fourth and from the sixth generation of one line.
TEST(Kinship, BloodRelativesUpToThirdCousinsTwiceRemoved)
{
    // L1 and R1 are siblings, so persons with the same number n in both lines are cousins of
    // degree n - 1. Between generations the smaller number sets the degree and the difference the
    // times removed: L6 and R5 give 5 - 1 = 4 and 6 - 5 = 1, a fourth cousin once removed.
    std::vector<Block> blocks { { "Adam Root", 'm', "", "", { "Eve Root" } },
                                { "Eve Root", 'f', "", "", {} },
                                { "L1", 'm', "Adam Root", "Eve Root", {} },
                                { "R1", 'f', "Adam Root", "Eve Root", {} } };
    // Each generation of a line names its one known parent as father or mother.
    const auto child = [](const std::string& line, int g, char gender, char parentGender) {
        const std::string parent = line + std::to_string(g - 1);
        return Block { line + std::to_string(g),
                       gender,
                       parentGender == 'm' ? parent : "",
                       parentGender == 'f' ? parent : "",
                       {} };
    };
    // Sexes alternate so that words for both occur. From L2 on, even generations of L are male and
    // odd ones female; L1 is male as well, hence the special case for g == 2. R is the mirror
    // image. The last argument must agree with the parent's own sex, or a mother would be written
    // as a father.
    for (int g = 2; g <= 6; ++g) {
        blocks.push_back(child("L", g, g % 2 ? 'f' : 'm', (g == 2 || g % 2) ? 'm' : 'f'));
        blocks.push_back(child("R", g, g % 2 ? 'm' : 'f', (g == 2 || g % 2) ? 'f' : 'm'));
    }
    // L3 is the one known parent of both L4 and this sister, and the word is still "sister". In
    // the next test "half-brother" goes with a second parent that differs: Stella for Half, Mary
    // for Focus.
    blocks.push_back({ "L4 Sister", 'f', "", "L3", {} });
    const auto store = Family(blocks);
    // An ancestor n steps up gets n - 2 greats: Eve Root is 4 steps above L4 and has two, Adam
    // Root is 6 above L6 and has four, written "4x".
    ExpectRelations(*store,
                    {
                        { "L4", "L4", "" },
                        { "L4", "L3", "mother" },
                        { "L4", "L2", "grandfather" },
                        { "L4", "L1", "great-grandfather" },
                        { "L4", "Eve Root", "great-great-grandmother" },
                        { "L4", "L5", "daughter" },
                        { "L4", "L6", "grandson" },
                        { "L4", "L4 Sister", "sister" },
                        { "L4", "R1", "great-great-aunt" },
                        { "L4", "R2", "first cousin twice removed" },
                        { "L4", "R3", "second cousin once removed" },
                        { "L4", "R4", "third cousin" },
                        { "L4", "R5", "third cousin once removed" },
                        { "L4", "R6", "third cousin twice removed" },
                        { "L6", "R4", "third cousin twice removed" },
                        { "L6", "R5", "fourth cousin once removed" },
                        { "L6", "R2", "first cousin four times removed" },
                        { "L6", "Adam Root", "4x great-grandfather" },
                        { "R1", "L6", "4x great-nephew" },
                        { "R2", "L4", "first cousin twice removed" },
                        { "L2", "R2", "first cousin" },
                        { "L2", "R3", "first cousin once removed" },
                        { "L2", "L4 Sister", "granddaughter" },
                        { "R3", "R1", "grandmother" },
                        { "L3", "R1", "great-aunt" },
                        { "L1", "R3", "great-nephew" },
                    });
}

// A small family around "Focus": half, step and in-law ties both ways, and a person tied
// by marriage only.
TEST(Kinship, HalfStepAndInLawRelations)
{
    // The step ties come from second marriages: Mary is also married to Steve, the father of
    // Stepbro, and Paul to Stella. Halfuncle shares Gramps with Paul but has Nora as mother.
    const auto store = Family({
        { "Focus", 'm', "Paul", "Mary", { "Wendy" } },
        { "Paul", 'm', "Gramps", "Gran", { "Mary", "Stella" } },
        { "Mary", 'f', "", "", { "Steve" } },
        { "Sis", 'f', "Paul", "Mary", { "Bob" } },
        { "Half", 'm', "Paul", "Stella", {} },
        { "Stepbro", 'm', "Steve", "Other", {} },
        { "Wendy", 'f', "Walter", "Wilma", {} },
        { "Wally", 'm', "Walter", "Wilma", {} },
        { "Wnephew", 'm', "Wally", "", {} },
        { "Sonny", 'm', "Earl", "Wendy", {} },
        { "Kid", 'f', "Focus", "Wendy", { "Ken" } },
        { "Auntie", 'f', "Gramps", "Gran", {} },
        { "Halfuncle", 'm', "Gramps", "Nora", {} },
        { "Cuz", 'm', "", "Auntie", { "Cuzwife" } },
        { "Cuzwife", 'f', "Cuzwife's father", "", {} },
        { "Cuzwife's brother", 'm', "Cuzwife's father", "", {} },
        { "Stranger", 'm', "", "", {} },
        // Paul's second wife and her kin: each wife's relatives apart from the other's.
        { "Stella", 'f', "Stan", "", {} },
        { "Stellabro", 'm', "Stan", "", {} },
    });
    // A brother-in-law is either the wife's brother (Wally) or the sister's husband (Bob), and
    // both are asked in the two directions. The tie does not pass through a second marriage: Stan
    // is father-in-law to Paul, but to Mary, Paul's other wife, a relative by marriage.
    ExpectRelations(*store,
                    {
                        { "Focus", "Wendy", "wife" },
                        { "Wendy", "Focus", "husband" },
                        { "Focus", "Half", "half-brother" },
                        { "Half", "Sis", "half-sister" },
                        { "Focus", "Halfuncle", "half-uncle" },
                        { "Focus", "Auntie", "aunt" },
                        { "Focus", "Steve", "stepfather" },
                        { "Focus", "Stella", "stepmother" },
                        { "Focus", "Stepbro", "stepbrother" },
                        { "Focus", "Sonny", "stepson" },
                        { "Focus", "Walter", "father-in-law" },
                        { "Focus", "Wilma", "mother-in-law" },
                        { "Wendy", "Paul", "father-in-law" },
                        { "Paul", "Wendy", "daughter-in-law" },
                        { "Focus", "Ken", "son-in-law" },
                        { "Ken", "Focus", "father-in-law" },
                        { "Focus", "Wally", "brother-in-law" },
                        { "Wally", "Focus", "brother-in-law" },
                        { "Focus", "Bob", "brother-in-law" },
                        { "Bob", "Focus", "brother-in-law" },
                        { "Focus", "Wnephew", "nephew of the wife" },
                        { "Focus", "Cuz", "first cousin" },
                        { "Focus", "Cuzwife", "wife of a first cousin" },
                        { "Cuzwife", "Auntie", "mother-in-law" },
                        { "Focus", "Stranger", "" },
                        { "Paul", "Stellabro", "brother-in-law" },
                        { "Paul", "Stan", "father-in-law" },
                        { "Paul", "Wally", "relative by marriage" },
                        { "Mary", "Stan", "relative by marriage" },
                    });
}

// Two ways to one person: the closer one is named.
TEST(Kinship, PedigreeCollapseGivesTheCloserWay)
{
    const auto store = Family({
        // An uncle who married his niece: to their child he is father and great-uncle.
        { "Child", 'f', "Uncle", "Niece", {} },
        { "Uncle", 'm', "Grandpa", "Grandma", { "Niece" } },
        { "Brother", 'm', "Grandpa", "Grandma", {} },
        { "Niece", 'f', "Brother", "", {} },
        // A first cousin on the father's side who is a second cousin on the mother's.
        { "Me", 'm', "Dad", "Mum", {} },
        { "Dad", 'm', "G1", "G2", {} },
        { "Mum", 'f', "M0", "", {} },
        { "M0", 'f', "H1", "H2", {} },
        { "S", 'm', "G1", "G2", { "D" } },
        { "D", 'f', "D0", "", {} },
        { "D0", 'm', "H1", "H2", {} },
        { "Cousin", 'f', "S", "D", {} },
    });
    // Brother is a grandfather of Child through Niece, 2 steps, and an uncle through Uncle, 3
    // steps. Grandpa is 2 steps away through Uncle and 3 through Niece. D is the wife of Dad's
    // brother S and also a first cousin of Mum, and the blood tie is the one named.
    ExpectRelations(*store,
                    {
                        { "Child", "Uncle", "father" },
                        { "Child", "Grandpa", "grandfather" },
                        { "Child", "Brother", "grandfather" },
                        { "Me", "Cousin", "first cousin" },
                        { "Me", "D", "first cousin once removed" },
                        { "Me", "H1", "great-grandfather" },
                    });
}

TEST(Kinship, NoFocusOrAPersonOutsideTheStoreHasNoRelation)
{
    const auto store = Family({ { "Anna", 'f', "", "", {} } });
    // Belongs to no store, so a Kinship has to answer for a person it does not know.
    const Person outside("Outside");
    // A null focus is accepted and gives the empty word even for a person in the store.
    EXPECT_EQ(Kinship(*store, nullptr).RelationOf(*store->persons[0]), "");
    EXPECT_EQ(Kinship(*store, store->persons[0].get()).RelationOf(outside), "");
}

} // namespace
} // namespace quorvell

namespace quorvell {
namespace {

// A person whose sex is open gets the word for either.
TEST(Kinship, OpenSexGetsTheNeutralWord)
{
    auto store = ReadFamilyText("Focus\n- father Paul\n- married Wendy\n\nKid\n- father Focus\n"
                                "- mother Wendy\n\nSis\n- father Paul\n- married Bob\n");
    // Done before the Kinship below is built, so that it works from the open sexes. Family could
    // not express this, as it writes male or female for a block.
    for (const char* name : { "Paul", "Wendy", "Kid", "Sis", "Bob" })
        store->FindPerson(name)->gender = kOpenSex;
    const Kinship kinship(*store, store->FindPerson("Focus"));
    const std::pair<const char*, const char*> expected[] = {
        { "Paul", "parent" }, { "Wendy", "spouse" },       { "Kid", "child" },
        { "Sis", "sibling" }, { "Bob", "sibling-in-law" },
    };
    for (const auto& [name, relation] : expected)
        EXPECT_EQ(kinship.RelationOf(*store->FindPerson(name)), relation) << name;
}

// The lineage is the focus member's ancestors and descendants: no sibling, cousin,
// spouse or in-law, and an ancestor reached by two ways (an uncle and niece who married)
// once.
TEST(Lineage, AncestorsAndDescendantsOnly)
{
    // Aunt and Inlaw belong to the lineage as the parents of Niece, and so as grandparents of
    // Focus; that Aunt is also his father's sister does not shut her out. Grandfather is reached
    // through Uncle in two steps and through Niece and Aunt in three.
    const auto store = Family({
        { "Grandfather", 'm', "", "", { "Grandmother" } },
        { "Grandmother", 'f', "", "", {} },
        { "Uncle", 'm', "Grandfather", "Grandmother", { "Niece" } },
        { "Aunt", 'f', "Grandfather", "Grandmother", { "Inlaw" } },
        { "Inlaw", 'm', "", "", {} },
        { "Niece", 'f', "Inlaw", "Aunt", {} },
        { "Focus", 'm', "Uncle", "Niece", { "Wife" } },
        { "Wife", 'f', "", "", {} },
        { "Sister", 'f', "Uncle", "Niece", {} },
        { "Son", 'm', "Focus", "Wife", {} },
        { "Grandson", 'm', "Son", "", {} },
        { "Nephew", 'm', "", "Sister", {} },
    });
    const Lineage lineage(store->FindPerson("Focus"));
    // Nine of the twelve persons, Focus himself included. Wife, Sister and Nephew are left out.
    const std::set<std::string> expected { "Focus", "Uncle", "Niece", "Aunt", "Inlaw",
                                           "Grandfather", "Grandmother", "Son", "Grandson" };
    // Goes through the whole store, so a person wrongly included fails just as one left out does.
    for (const auto& person : store->persons)
        EXPECT_EQ(lineage.Contains(*person), expected.contains(person->name)) << person->name;
    // Without a focus the lineage is empty.
    EXPECT_FALSE(Lineage(nullptr).Contains(*store->persons.front()));
}

} // namespace
} // namespace quorvell
