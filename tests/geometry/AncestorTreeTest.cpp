#include "geometry/AncestorTree.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
#include "tests/reference/DensePedigree.h"
#include "tests/support/LayoutFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quorvell {
namespace {

using reference::DenseReference;
using reference::HeightOf;
using reference::Left;
using reference::Right;
using reference::WidthOf;
using reference::XOf;

std::vector<const SceneNode*> GroupDrawOrder(const AncestorTree& tree)
{
    std::vector<const SceneNode*> order;
    for (auto* l = tree.group->childNodes.last; l != nullptr; l = l->prev)
        order.push_back(l->object.get());
    return order;
}

// Compares the tree's layout with the literal one, up to a shift shared by all signs.
void ExpectSameAsDense(const std::string& family, bool memberShownElsewhere, double visitShare,
                       unsigned seed, const std::string& label)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(family);
    std::mt19937 random(seed);
    for (auto& p : store->persons) // signs already shown elsewhere leave their slots empty
        if (p.get() != store->focus &&
            std::uniform_real_distribution<double>(0, 1)(random) < visitShare)
            p->visited = 1;
    if (memberShownElsewhere)
        store->focus->visited = 1;
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_NE(tree.group, nullptr) << label;

    std::map<const SceneNode*, std::pair<double, double>> mine;
    for (const auto& row : tree.personRows)
        for (const auto& e : row)
            mine[e.sign] = { XOf(e.sign), FrameEntry(e.sign, 1, 3) };
    for (const auto& row : tree.unionRows)
        for (const auto& e : row)
            mine[e.sign] = { XOf(e.sign), FrameEntry(e.sign, 1, 3) };
    if (mine.empty())
        return; // nothing left to lay out

    DenseReference dense(tree);
    const auto order = GroupDrawOrder(tree);
    EXPECT_EQ(order, dense.DrawOrder()) << label;
    const auto reference = dense.Layout();
    EXPECT_EQ(tree.maxWidth, dense.maxWidth) << label;
    EXPECT_EQ(tree.rowHeights, dense.rowHeights) << label;
    ASSERT_EQ(mine.size(), reference.size()) << label;
    const SceneNode* anchor = mine.begin()->first;
    for (const auto& [sign, at] : mine) {
        const auto& ref = reference.at(sign);
        EXPECT_NEAR(at.first - mine.at(anchor).first, ref.first - reference.at(anchor).first, 1e-6)
            << label << ": x of "
            << (static_cast<const FamilyNode*>(sign)->person
                    ? static_cast<const FamilyNode*>(sign)->person->name
                    : std::string("a union"));
        EXPECT_EQ(at.second, ref.second) << label << ": y";
    }
}

TEST(AncestorTree, LaysOutSmallPedigreesAsTheDenseSlotTablesDo)
{
    struct Case {
        const char* name;
        std::string family;
        bool memberShownElsewhere;
        double visitShare;
    };
    const Case named[] = {
        { "two parents", "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n", false, 0.0 },
        { "member shown elsewhere", "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n", true,
          0.0 },
        { "only a father", "Kid Berg\n- father Olof Berg\n", true, 0.0 },
        { "only a mother, her parents",
          "Kid Berg\n- mother Anna Lind\nAnna Lind\n- father Per Lind\n- mother Eva Holm\n", true,
          0.0 },
        { "a long name over short ones",
          "K B\n- father Bartholomew Maximilian Berg\n- mother A L\nA L\n- father X L\n", false,
          0.0 },
    };
    for (const Case& c : named)
        ExpectSameAsDense(c.family, c.memberShownElsewhere, c.visitShare, 1, c.name);
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const std::string family = layout_test::RandomPedigree(seed, 2 + int(seed % 5), 0.8);
        ExpectSameAsDense(family, seed % 2 == 0, seed % 3 == 0 ? 0.25 : 0.0, seed,
                          "random pedigree " + std::to_string(seed));
    }
}

const FamilyNode* SignOf(const FamilyStore& store, const char* name)
{
    const Person* p = store.FindPerson(name);
    return p != nullptr ? p->sign : nullptr;
}

double Centre(const SceneNode* n)
{
    return (Left(n) + Right(n)) * 0.5;
}

TEST(AncestorTree, ParentsUnionSitsInTheirRowMidwayBetweenThem)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Maria Lindqvist\n");
    store->focus->visited = 1; // its sign belongs to a descendant tree
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_EQ(tree.generationCount, 2u);
    ASSERT_EQ(tree.unionRows[0].size(), 1u);
    const FamilyNode* v = tree.unionRows[0][0].sign;
    const FamilyNode* father = SignOf(*store, "Olof Berg");
    const FamilyNode* mother = SignOf(*store, "Anna Maria Lindqvist");
    ASSERT_TRUE(father && mother);
    EXPECT_LT(Right(father), Left(mother));
    EXPECT_NEAR(Centre(v), (Right(father) + Left(mother)) * 0.5, 1e-9);
    EXPECT_EQ(FrameEntry(v, 1, 3), FrameEntry(father, 1, 3));
    EXPECT_EQ(FrameEntry(v, 1, 3), FrameEntry(mother, 1, 3));
    // Squeezed: father, union and mother are three blocks 5 apart.
    EXPECT_NEAR(Left(mother) - Right(father), Right(v) - Left(v) + 10.0, 1e-9);
}

// The rules on one small pedigree, in literal frame positions: rows 150 apart (half the
// upper row's height 96.67, the lower row's height, and 5), every gap between blocks
// squeezed to 5, the parents' union centred between them, and the union of an only
// father left inside the block of his son's sign above which it stands.
TEST(AncestorTree, SmallPedigreeStandsWhereTheRulesPutIt)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(
        "Kid Berg\n- father Olof Berg\n- mother Anna Lind\nOlof Berg\n- father Per Berg\n");
    store->focus->visited = 1; // its sign belongs to a descendant tree
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_EQ(tree.generationCount, 3u);
    ASSERT_EQ(tree.unionRows[0].size(), 1u);
    ASSERT_EQ(tree.unionRows[1].size(), 1u);
    struct Expected {
        const char* what;
        const SceneNode* sign;
        double left, right, y;
    };
    const Expected expected[] = {
        { "Per Berg", SignOf(*store, "Per Berg"), 35, 98, 0 },
        { "Per's union", tree.unionRows[1][0].sign, 138, 201, 0 },
        { "Olof Berg", SignOf(*store, "Olof Berg"), 103, 236, 150 },
        { "Olof and Anna's union", tree.unionRows[0][0].sign, 241, 311, 150 },
        { "Anna Lind", SignOf(*store, "Anna Lind"), 316, 386, 150 },
    };
    for (const Expected& e : expected) {
        ASSERT_NE(e.sign, nullptr) << e.what;
        EXPECT_EQ(Left(e.sign), e.left) << e.what;
        EXPECT_EQ(Right(e.sign), e.right) << e.what;
        EXPECT_EQ(FrameEntry(e.sign, 1, 3), e.y) << e.what;
    }
}

// With the mother missing, her sign reads as 0: the union goes to half the father's right
// edge less its own width, and keeps that place since one partner has no sign.
TEST(AncestorTree, UnionOfAnOnlyFatherTakesHalfHisRightEdge)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(
        "Kid Berg\n- father Olof Berg\nOlof Berg\n- born 1950 in Stora Kopparberg\n");
    store->focus->visited = 1;
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_EQ(tree.unionRows[0].size(), 1u);
    const FamilyNode* v = tree.unionRows[0][0].sign;
    const FamilyNode* f = SignOf(*store, "Olof Berg");
    const double wF = WidthOf(f);
    const double wV = WidthOf(v);
    ASSERT_GT(wF, wV);
    const double xF = (tree.maxWidth - wF) * 0.5; // before the squeeze
    const double xV = (xF + wF - wV) * 0.5;
    ASSERT_LT(Left(v), Right(f)); // one block: the squeeze keeps the distance
    EXPECT_NEAR(XOf(v) - XOf(f), xV - xF, 1e-9);
}

TEST(AncestorTree, AncestorReachedTwiceIsShownOnceInTheFirstSlot)
{
    ScopedYear year(2026);
    // Gustav is the father's father's father and the mother's father's father.
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Lind\n"
                                "Olof Berg\n- father Axel Berg\nAnna Lind\n- father Bo Lind\n"
                                "Axel Berg\n- father Gustav Berg\nBo Lind\n- father Gustav Berg\n");
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_EQ(tree.generationCount, 4u);
    ASSERT_EQ(tree.personRows[3].size(), 1u);
    const PedigreeEntry& g = tree.personRows[3][0];
    EXPECT_EQ(g.sign->person->name, "Gustav Berg");
    EXPECT_EQ(tree.SlotNumberOf(g), 0u); // father, father, father
    EXPECT_EQ(tree.SideOf(g), -1);
    // Bo Lind is in slot 0b10 of row 2: first step to the mother, on the right.
    ASSERT_EQ(tree.personRows[2].size(), 2u);
    EXPECT_EQ(tree.personRows[2][1].sign->person->name, "Bo Lind");
    EXPECT_EQ(tree.SlotNumberOf(tree.personRows[2][1]), 2u);
    EXPECT_EQ(tree.SideOf(tree.personRows[2][1]), +1);
    EXPECT_EQ(tree.SideOf(tree.personRows[0][0]), +1); // the member's own row
}

TEST(AncestorTree, LoopsOfParentLinksEndAtTheFirstRepeat)
{
    const struct {
        const char* name;
        const char* family;
        std::uint32_t depth;
    } cases[] = {
        { "own father", "Ada Berg\n- father Ada Berg\n", 1 },
        { "father's father", "Ada Berg\n- father Bo Berg\nBo Berg\n- father Ada Berg\n", 2 },
        { "through a mother",
          "Ada Berg\n- mother Eva Berg\nEva Berg\n- father Bo Berg\nBo Berg\n- mother Ada Berg\n",
          3 },
        { "loop above the member",
          "Kid Berg\n- father Bo Berg\nBo Berg\n- father Cai Berg\nCai Berg\n- father Bo Berg\n",
          3 },
    };
    for (const auto& c : cases) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(c.family);
        EXPECT_EQ(AncestorTree::PedigreeDepth(store->focus), c.depth) << c.name;
        AncestorTree tree(*store, store->focus, nullptr);
        std::set<const Person*> shown;
        std::size_t signs = 0;
        for (const auto& row : tree.personRows)
            for (const auto& e : row) {
                shown.insert(e.sign->person);
                ++signs;
            }
        EXPECT_EQ(signs, shown.size()) << c.name;
        EXPECT_EQ(shown.size(), store->persons.size()) << c.name;
    }
}

// Every gap between signs that do not overlap, left to right.
std::vector<double> GapsBetweenBlocks(const AncestorTree& tree)
{
    std::vector<std::pair<double, double>> spans;
    for (auto* l = tree.group->childNodes.first; l != nullptr; l = l->next)
        spans.push_back({ Left(l->object.get()), Right(l->object.get()) });
    std::sort(spans.begin(), spans.end());
    std::vector<double> gaps;
    double right = spans.front().second;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first >= right)
            gaps.push_back(spans[i].first - right);
        right = std::max(right, spans[i].second);
    }
    return gaps;
}

// Sixty generations put columns 2^59 slot units apart before the squeeze, beyond what a
// double resolves to one unit; after it every gap must be exactly 5 all the same.
TEST(AncestorTree, SixtyGenerationLinesSqueezeEveryGapToFive)
{
    const struct {
        const char* steps;
        bool memberShownElsewhere;
    } cases[] = { { "f", false }, { "m", false }, { "fm", false }, { "ffm", true }, { "f", true } };
    for (const auto& c : cases) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(layout_test::AncestorLine(60, c.steps));
        if (c.memberShownElsewhere)
            store->focus->visited = 1;
        AncestorTree tree(*store, store->focus, nullptr);
        ASSERT_EQ(tree.generationCount, 60u) << c.steps;
        std::size_t persons = 0;
        for (const auto& row : tree.personRows)
            persons += row.size();
        EXPECT_EQ(persons, c.memberShownElsewhere ? 59u : 60u) << c.steps;
        EXPECT_EQ(tree.group->childNodes.count, int(persons) + 59) << c.steps;
        for (std::uint32_t i = 1; i + 1 < 60; ++i) // parents above children
            EXPECT_LT(FrameEntry(tree.personRows[i + 1][0].sign, 1, 3),
                      FrameEntry(tree.personRows[i][0].sign, 1, 3));
        const std::vector<double> gaps = GapsBetweenBlocks(tree);
        ASSERT_FALSE(gaps.empty());
        for (double gap : gaps)
            EXPECT_NEAR(gap, 5.0, 1e-6) << c.steps;
    }
}

} // namespace
} // namespace quorvell
