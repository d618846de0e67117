#include "tree/PersonNode.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tests/support/LayoutFamilies.h"
#include "tests/support/Relatives.h"
#include "tree/SceneSigns.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

namespace quorvell {
namespace {

// How many signs each person and union got in the scene.
struct Shown {
    std::map<const Person*, int> persons;
    std::map<const Union*, int> unions;
};

Shown Count(const std::vector<PlacedSign>& signs)
{
    Shown shown;
    for (const PlacedSign& s : signs) {
        if (s.person)
            ++shown.persons[s.person];
        if (s.union_)
            ++shown.unions[s.union_];
    }
    return shown;
}

void ExpectEachShownAtMostOnce(const Shown& shown, const std::string& label)
{
    for (const auto& [p, n] : shown.persons) {
        EXPECT_EQ(n, 1) << label << ": " << p->name;
    }
    for (const auto& [u, n] : shown.unions) {
        EXPECT_EQ(n, 1) << label << ": a union";
    }
}

// Every named person linked to the focus member has a sign.
void ExpectEveryRelativeShown(const FamilyStore& store, const Shown& shown,
                              const std::string& label)
{
    for (const Person* p : ConnectedNamedPersons(store)) {
        EXPECT_EQ(shown.persons.count(p), 1u) << label << ": " << p->name << " has no sign";
    }
}

TEST(BuildScene, WithoutAFocusTheRootStaysEmpty)
{
    ScopedYear year(2026);
    FamilyStore store;
    Scene scene;
    BuildScene(scene, store);
    ASSERT_NE(scene.Root(), nullptr);
    EXPECT_EQ(scene.Root()->store, &store);
    EXPECT_EQ(scene.Root()->childNodes.count, 0);
}

TEST(BuildScene, RootHoldsAGroupHoldingTheFocusCluster)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Anna Berg\n- father Olof Berg\n");
    Scene scene;
    BuildScene(scene, *store);
    ASSERT_EQ(scene.Root()->childNodes.count, 1);
    auto* group = dynamic_cast<SceneRoot*>(scene.Root()->childNodes.FirstObject());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->store, store.get());
    auto* focus = dynamic_cast<PersonNode*>(group->childNodes.FirstObject());
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->person, store->focus);
    EXPECT_EQ(FrameEntry(focus, 1, 3), 0.0);
    // The root's box holds every sign.
    for (const PlacedSign& s : SignsInDrawOrder(scene)) {
        EXPECT_GE(s.min.x, scene.Root()->box.corners[0].x - 1e-9);
        EXPECT_LE(s.max.x, scene.Root()->box.corners[1].x + 1e-9);
        EXPECT_GE(s.min.y, scene.Root()->box.corners[3].y - 1e-9);
        EXPECT_LE(s.max.y, scene.Root()->box.corners[0].y + 1e-9);
    }
}

// The example family: everyone reached once, parents above their children in the
// member's own lineage, and older signs further back.
TEST(BuildScene, ExampleFamilyKeepsTheLayoutRules)
{
    ScopedYear year(2026);
    auto store = std::make_unique<FamilyStore>();
    FamilyReader reader(std::string(QUORVELL_SOURCE_DIR) + "/examples/MyFamily.txt", *store);
    ASSERT_TRUE(reader.Opened());
    Scene scene;
    BuildScene(scene, *store);
    const auto signs = SignsInDrawOrder(scene);
    const Shown shown = Count(signs);
    ExpectEachShownAtMostOnce(shown, "example");
    EXPECT_EQ(shown.persons.size(), store->persons.size());

    std::map<const Person*, const PlacedSign*> at;
    for (const PlacedSign& s : signs)
        if (s.person)
            at[s.person] = &s;
    const Person* focus = store->focus;
    // Up the focus member's pedigree every parent stands above the child.
    std::vector<const Person*> line { focus };
    for (std::size_t i = 0; i < line.size(); ++i)
        for (const Person* parent : { line[i]->father, line[i]->mother })
            if (parent && at.count(parent) && at.count(line[i])) {
                EXPECT_LT(at[parent]->max.y, at[line[i]]->min.y) << parent->name;
                line.push_back(parent);
            }
    EXPECT_GT(line.size(), 7u);
    // Depth follows the birth year: older further back (-z).
    for (const auto& [a, sa] : at) {
        for (const auto& [b, sb] : at) {
            if (IsYearDate(a->birthDate) && IsYearDate(b->birthDate) &&
                BirthYear(*a) < BirthYear(*b)) {
                EXPECT_LT(sa->min.z, sb->min.z) << a->name << " / " << b->name;
            }
        }
    }
}

// Families whose parent and partner links loop, and random tangles of links: the scene
// is finite and nobody is shown twice.
TEST(BuildScene, LoopsAndTanglesBuildAFiniteSceneShowingEachOnce)
{
    const char* loops[] = {
        "Ada Berg\n- father Ada Berg\n- married Ada Berg\n",
        "Ada Berg\n- father Bo Berg\n- married Cai Lind\nBo Berg\n- father Ada Berg\n"
        "Cai Lind\n- mother Ada Berg\n",
        "Ada Berg\n- mother Eva Holm\nEva Holm\n- mother Ada Berg\n- married Bo Berg\n"
        "Bo Berg\n- father Ada Berg\n",
        // A half-brother through a mother without a name, who has no sign: his wife is
        // still reached from the nameless mother's branch.
        "Ny Berg\n- father Karl Berg\nDag Berg\n- married Li Holm\n- father Karl Berg\n- mother\n",
        // A second block gives the member nameless parents: the first father, now the
        // partner of a nameless mother, is still grown.
        "Sib Berg\n- father Nils Berg\n- mother\nSib Berg\n- father\n",
        // A second block names another mother for a child, or another father for a
        // member's father: each is grown beside the partners of the descendant.
        "Ada Berg\nBo Berg\n- mother Ada Berg\n- married Ada Berg\nBo Berg\n- mother Vera Holm\n",
        "Ada Lind\nBo Berg\n- father Cai Lind\nCai Lind\n- mother Ada Lind\nBo Berg\n- father Cai\n"
        "Cai Lind\n- father Bo Berg\n",
    };
    for (const char* text : loops) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(text);
        Scene scene;
        BuildScene(scene, *store);
        const Shown shown = Count(SignsInDrawOrder(scene));
        ExpectEachShownAtMostOnce(shown, text);
        ExpectEveryRelativeShown(*store, shown, text);
    }
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const int n = 4 + pick(20);
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += "P" + std::to_string(i) + " Tangle\n";
            for (int k = pick(4); k > 0; --k) {
                const char* kinds[] = { "- father P", "- mother P", "- married P" };
                text += std::string(kinds[pick(3)]) + std::to_string(pick(n)) + " Tangle\n";
            }
        }
        ScopedYear year(2026);
        auto store = ReadFamilyText(text);
        Scene scene;
        BuildScene(scene, *store);
        const Shown shown = Count(SignsInDrawOrder(scene));
        ExpectEachShownAtMostOnce(shown, "tangle " + std::to_string(seed));
        ExpectEveryRelativeShown(*store, shown, "tangle " + std::to_string(seed));
    }
}

// An eldest son whose block comes after those of his nine younger siblings: sorting moves
// him to the front of his parents' children, and the scene must still find his parents
// and show every sibling.
TEST(BuildScene, ALateBlockOfAnEldestChildKeepsParentsAndSiblings)
{
    std::string text = "Ida Berg\n- father Olof Berg\n- born 1930\n";
    for (int i = 0; i < 9; ++i)
        text += "Sib" + std::to_string(i) +
            " Berg\n- father Nils Berg\n- mother Eva Berg\n- born " + std::to_string(1902 + i) +
            "\n";
    text += "Olof Berg\n- father Nils Berg\n- mother Eva Berg\n- born 1900\n";
    ScopedYear year(2026);
    auto store = ReadFamilyText(text);
    ASSERT_EQ(store->persons.size(), 13u);
    Scene scene;
    BuildScene(scene, *store);
    const Shown shown = Count(SignsInDrawOrder(scene));
    ExpectEachShownAtMostOnce(shown, "eldest last");
    for (const auto& person : store->persons)
        EXPECT_EQ(shown.persons.count(person.get()), 1u) << person->name;
    EXPECT_EQ(shown.unions.size(), 2u);
}

// A hundred thousand generations, each the only child of the one before: from the oldest
// down a descendant chain, from the youngest up a pedigree. Both build and go away on
// the ordinary stack.
TEST(BuildScene, HundredThousandGenerationLinesBuildAndDestroy)
{
    const int generations = 100000;
    for (const bool fromOldest : { true, false }) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(fromOldest ? layout_test::DescendantLine(generations)
                                               : layout_test::AncestorLine(generations, "f"));
        auto scene = std::make_unique<Scene>();
        BuildScene(*scene, *store);
        const auto signs = SignsInDrawOrder(*scene);
        const Shown shown = Count(signs);
        EXPECT_EQ(shown.persons.size(), std::size_t(generations)) << fromOldest;
        EXPECT_EQ(shown.unions.size(), std::size_t(generations - 1)) << fromOldest;
        // Parents above children, all the way.
        std::map<const Person*, double> top;
        for (const PlacedSign& s : signs)
            if (s.person)
                top[s.person] = s.min.y;
        std::size_t above = 0;
        for (const auto& p : store->persons)
            if (p->father && top[p->father] < top[p.get()])
                ++above;
        EXPECT_EQ(above, std::size_t(generations - 1)) << fromOldest;
        scene.reset();
    }
}

} // namespace
} // namespace quorvell
