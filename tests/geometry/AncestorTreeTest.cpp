#include "geometry/AncestorTree.h"

#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"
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

double WidthOf(const SceneNode* n) { return n ? FrameCorner(n, 1, 0) - FrameCorner(n, 0, 0) : 0.0; }
double HeightOf(const SceneNode* n) { return n ? FrameCorner(n, 0, 1) - FrameCorner(n, 3, 1) : 0.0; }
double XOf(const SceneNode* n) { return n ? FrameEntry(n, 0, 3) : 0.0; }
double Left(const SceneNode* n) { return n->box.corners[0].x; }
double Right(const SceneNode* n) { return n->box.corners[1].x; }

// The pedigree with dense rows of 2^i slots, laid out by the rules read literally: slot
// x positions in plain doubles, the sweep over every sign as often as it takes. Only for
// a few generations; it re-lays the tree's own signs and reports where they end up.
class DenseReference {
public:
    explicit DenseReference(AncestorTree& tree) : tree(tree), n(tree.generationCount)
    {
        persons.resize(n);
        unions.resize(n > 0 ? n - 1 : 0);
        for (std::uint32_t i = 0; i < n; ++i) {
            persons[i].assign(std::size_t(1) << i, nullptr);
            if (i + 1 < n)
                unions[i].assign(std::size_t(1) << i, nullptr);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            for (const PedigreeEntry& e : tree.personRows[i])
                persons[i][*tree.SlotNumberOf(e)] = e.sign;
            if (i + 1 < n)
                for (const PedigreeEntry& e : tree.unionRows[i])
                    unions[i][*tree.SlotNumberOf(e)] = e.sign;
        }
    }

    // Sign -> (x, y) of its frame after the literal layout.
    std::map<const SceneNode*, std::pair<double, double>> Layout()
    {
        Measure();
        Place();
        tree.group->UpdateBounds();
        Sweep();
        tree.group->UpdateBounds();
        Centre();
        std::map<const SceneNode*, std::pair<double, double>> at;
        for (FamilyNode* s : ScanOrder())
            at[s] = { XOf(s), FrameEntry(s, 1, 3) };
        return at;
    }

    // The group's draw order: oldest row first, father, mother, then their union.
    std::vector<const SceneNode*> DrawOrder() const
    {
        std::vector<const SceneNode*> order;
        for (std::uint32_t i = n; i-- > 0;)
            for (std::size_t j = 0; j < persons[i].size(); ++j) {
                if (persons[i][j]) order.push_back(persons[i][j]);
                if (i > 0 && j % 2 == 1 && unions[i - 1][j / 2]) order.push_back(unions[i - 1][j / 2]);
            }
        return order;
    }

    double maxWidth = 0.0;
    std::vector<double> rowHeights;

private:
    std::vector<FamilyNode*> ScanOrder() const
    {
        std::vector<FamilyNode*> order;
        for (std::uint32_t k = 0; k < n; ++k) {
            for (FamilyNode* s : persons[k]) if (s) order.push_back(s);
            if (k > 0)
                for (FamilyNode* s : unions[k - 1]) if (s) order.push_back(s);
        }
        return order;
    }

    void Measure()
    {
        rowHeights.assign(n, 0.0);
        for (std::uint32_t i = n; i-- > 0;) {
            for (FamilyNode* s : persons[i]) {
                rowHeights[i] = std::max(rowHeights[i], HeightOf(s));
                maxWidth = std::max(maxWidth, WidthOf(s));
            }
            if (i > 0)
                for (FamilyNode* s : unions[i - 1]) {
                    rowHeights[i] = std::max(rowHeights[i], HeightOf(s));
                    maxWidth = std::max(maxWidth, WidthOf(s));
                }
        }
    }

    void Place()
    {
        const double g = maxWidth * 4.0 + 5.0;
        std::vector<double> y(n);
        double at = 0.0;
        for (std::uint32_t i = n; i-- > 0;) {
            y[i] = at;
            if (i > 0) at += rowHeights[i] * 0.5 + rowHeights[i - 1] + 5.0;
        }
        for (std::uint32_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < persons[i].size(); ++j)
                if (FamilyNode* s = persons[i][j]) {
                    SetFrameEntry(s, 1, 3, y[i]);
                    SetFrameEntry(s, 0, 3, g * (std::ldexp(1.0, int(n - i - 1)) - 1)
                                               + (maxWidth - WidthOf(s)) * 0.5
                                               + double(j) * g * std::ldexp(1.0, int(n - i)));
                }
        for (std::uint32_t k = n; k-- > 1;)
            for (std::size_t i = 0; i < unions[k - 1].size(); ++i)
                if (FamilyNode* v = unions[k - 1][i]) {
                    SetFrameEntry(v, 1, 3, y[k]);
                    const FamilyNode* c = persons[k - 1][i];
                    double x = XOf(v);
                    if (c) {
                        x = XOf(c) - (maxWidth - WidthOf(c)) * 0.5 + (maxWidth - WidthOf(v)) * 0.5;
                    } else if (v->union_) {
                        const FamilyNode* f = persons[k][2 * i];
                        const FamilyNode* m = persons[k][2 * i + 1];
                        x = (XOf(f) + WidthOf(f) + XOf(m) - WidthOf(v)) * 0.5;
                    }
                    SetFrameEntry(v, 0, 3, x);
                }
    }

    void Sweep()
    {
        const std::vector<FamilyNode*> order = ScanOrder();
        std::set<const FamilyNode*> unswept(order.begin(), order.end());
        std::vector<FamilyNode*> swept;
        double e = 0.0;
        double b = 0.0;
        for (;;) {
            if (b - e - 5 > 0)
                for (FamilyNode* s : swept) SetFrameEntry(s, 0, 3, XOf(s) + b - e - 5);
            for (;;) {
                FamilyNode* next = nullptr;
                for (FamilyNode* s : order)
                    if (unswept.count(s) && (!next || Right(s) < Right(next))) next = s;
                e = Right(next);
                unswept.erase(next);
                swept.push_back(next);
                bool inside = false;
                for (FamilyNode* s : order)
                    if (unswept.count(s) && Left(s) < e && e < Right(s)) inside = true;
                if (!inside) break;
            }
            if (unswept.empty()) break;
            b = 1e300;
            for (FamilyNode* s : order)
                if (unswept.count(s)) b = std::min(b, Left(s));
        }
    }

    void Centre()
    {
        for (auto& row : unions)
            for (FamilyNode* v : row) {
                if (!v || !v->union_ || !v->union_->partner1 || !v->union_->partner2) continue;
                const SceneNode* s1 = v->union_->partner1->sign;
                const SceneNode* s2 = v->union_->partner2->sign;
                if (!s1 || !s2) continue;
                const double target = RightEdgeNotLess(v, s2) ? (Right(s1) + Left(s2)) * 0.5
                                                              : (Right(s2) + Left(s1)) * 0.5;
                SetFrameEntry(v, 0, 3, XOf(v) + target - (Left(v) + Right(v)) * 0.5);
            }
        tree.group->UpdateBounds();
    }

    AncestorTree& tree;
    std::uint32_t n;
    std::vector<std::vector<FamilyNode*>> persons;
    std::vector<std::vector<FamilyNode*>> unions;
};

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
    for (auto& p : store->persons)   // signs already shown elsewhere leave their slots empty
        if (p.get() != store->focus && std::uniform_real_distribution<double>(0, 1)(random) < visitShare)
            p->visited = 1;
    if (memberShownElsewhere)
        store->focus->visited = 1;
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_NE(tree.group, nullptr) << label;

    std::map<const SceneNode*, std::pair<double, double>> mine;
    for (const auto& row : tree.personRows)
        for (const auto& e : row) mine[e.sign] = { XOf(e.sign), FrameEntry(e.sign, 1, 3) };
    for (const auto& row : tree.unionRows)
        for (const auto& e : row) mine[e.sign] = { XOf(e.sign), FrameEntry(e.sign, 1, 3) };
    if (mine.empty())
        return;   // nothing left to lay out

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
            << label << ": x of " << (static_cast<const FamilyNode*>(sign)->person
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
        { "member shown elsewhere", "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n", true, 0.0 },
        { "only a father", "Kid Berg\n- father Olof Berg\n", true, 0.0 },
        { "only a mother, her parents",
          "Kid Berg\n- mother Anna Lind\nAnna Lind\n- father Per Lind\n- mother Eva Holm\n", true, 0.0 },
        { "a long name over short ones",
          "K B\n- father Bartholomew Maximilian Berg\n- mother A L\nA L\n- father X L\n", false, 0.0 },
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

double Centre(const SceneNode* n) { return (Left(n) + Right(n)) * 0.5; }

TEST(AncestorTree, ParentsUnionSitsInTheirRowMidwayBetweenThem)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Maria Lindqvist\n");
    store->focus->visited = 1;   // its sign belongs to a descendant tree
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

// With the mother missing, her sign reads as 0: the union goes to half the father's right
// edge less its own width, and keeps that place since one partner has no sign.
TEST(AncestorTree, UnionOfAnOnlyFatherTakesHalfHisRightEdge)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\nOlof Berg\n- born 1950 in Stora Kopparberg\n");
    store->focus->visited = 1;
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_EQ(tree.unionRows[0].size(), 1u);
    const FamilyNode* v = tree.unionRows[0][0].sign;
    const FamilyNode* f = SignOf(*store, "Olof Berg");
    const double wF = WidthOf(f);
    const double wV = WidthOf(v);
    ASSERT_GT(wF, wV);
    const double xF = (tree.maxWidth - wF) * 0.5;   // before the squeeze
    const double xV = (xF + wF - wV) * 0.5;
    ASSERT_LT(Left(v), Right(f));                   // one block: the squeeze keeps the distance
    EXPECT_NEAR(XOf(v) - XOf(f), xV - xF, 1e-9);
}

TEST(AncestorTree, AncestorReachedTwiceIsShownOnceInTheFirstSlot)
{
    ScopedYear year(2026);
    // Gustav is the father's father's father and the mother's father's father.
    auto store = ReadFamilyText(
        "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n"
        "Olof Berg\n- father Axel Berg\nAnna Lind\n- father Bo Lind\n"
        "Axel Berg\n- father Gustav Berg\nBo Lind\n- father Gustav Berg\n");
    AncestorTree tree(*store, store->focus, nullptr);
    ASSERT_EQ(tree.generationCount, 4u);
    ASSERT_EQ(tree.personRows[3].size(), 1u);
    const PedigreeEntry& g = tree.personRows[3][0];
    EXPECT_EQ(g.sign->person->name, "Gustav Berg");
    EXPECT_EQ(tree.SlotNumberOf(g), 0u);       // father, father, father
    EXPECT_EQ(tree.SideOf(g), -1);
    // Bo Lind is in slot 0b10 of row 2: first step to the mother, on the right.
    ASSERT_EQ(tree.personRows[2].size(), 2u);
    EXPECT_EQ(tree.personRows[2][1].sign->person->name, "Bo Lind");
    EXPECT_EQ(tree.SlotNumberOf(tree.personRows[2][1]), 2u);
    EXPECT_EQ(tree.SideOf(tree.personRows[2][1]), +1);
    EXPECT_EQ(tree.SideOf(tree.personRows[0][0]), +1);   // the member's own row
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
          "Ada Berg\n- mother Eva Berg\nEva Berg\n- father Bo Berg\nBo Berg\n- mother Ada Berg\n", 3 },
        { "loop above the member",
          "Kid Berg\n- father Bo Berg\nBo Berg\n- father Cai Berg\nCai Berg\n- father Bo Berg\n", 3 },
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
        for (const auto& row : tree.personRows) persons += row.size();
        EXPECT_EQ(persons, c.memberShownElsewhere ? 59u : 60u) << c.steps;
        EXPECT_EQ(tree.group->childNodes.count, int(persons) + 59) << c.steps;
        for (std::uint32_t i = 1; i + 1 < 60; ++i)   // parents above children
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
