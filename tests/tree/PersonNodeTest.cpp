#include "tree/PersonNode.h"

#include "family/FamilyStore.h"
#include "geometry/AncestorTree.h"
#include "geometry/DescendantTree.h"
#include "geometry/LineageTree.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// The persons of one table row, by the member of each placed cluster.
std::vector<std::string> RowNames(const PlacementTable& table, std::size_t row)
{
    std::vector<std::string> names;
    if (row < table.size())
        for (const Placement* p : table[row])
            names.push_back(static_cast<const FamilyNode*>(p->node)->person->name);
    return names;
}

std::size_t Placed(const PlacementTable& table)
{
    std::size_t n = 0;
    for (const auto& row : table)
        n += row.size();
    return n;
}

using Names = std::vector<std::string>;

TEST(PersonNode, MemberWithoutRelativesHoldsOnlyItsLineage)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Anna Berg\n");
    PersonNode node(*store, store->focus, nullptr);
    ASSERT_EQ(node.placements.size(), 1u);
    const Placement& lineage = *node.placements[0];
    EXPECT_NE(dynamic_cast<const LineageTree*>(lineage.node), nullptr);
    EXPECT_EQ(lineage.side, 0);
    EXPECT_EQ(lineage.generation, 0);
    EXPECT_EQ(lineage.sizeFactor, 1.0);
    ASSERT_EQ(node.lowerLeft.size(), 1u);
    EXPECT_EQ(node.lowerLeft[0].size(), 1u);
    EXPECT_TRUE(node.upperLeft.empty() && node.upperRight.empty() && node.lowerRight.empty());
    // The lineage itself is never moved or scaled: its frame stays where it was normalised.
    EXPECT_EQ(FrameEntry(lineage.node, 0, 0), 1.0);
    EXPECT_NEAR(node.box.corners[3].x, 0.0, 1e-9); // the cluster starts at the origin
    EXPECT_NEAR(node.box.corners[3].y, 0.0, 1e-9);
}

TEST(PersonNode, SiblingsGoRightInTheParentsRowInBirthOrder)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Lind\n- born 1958\n"
                                "Bro Berg\n- father Olof Berg\n- mother Anna Lind\n- born 1962\n"
                                "Sis Berg\n- father Olof Berg\n- mother Anna Lind\n- born 1960\n");
    PersonNode node(*store, store->focus, nullptr);
    EXPECT_EQ(RowNames(node.upperRight, 1), (Names { "Sis Berg", "Bro Berg" }));
    EXPECT_EQ(Placed(node.upperLeft), 0u);
    const Placement* sis = node.upperRight[1][0];
    const Placement* bro = node.upperRight[1][1];
    EXPECT_EQ(sis->generation, 1);
    EXPECT_EQ(sis->side, 1);
    EXPECT_EQ(sis->sizeFactor, 1.0);
    EXPECT_LT(FrameEntry(sis->node, 0, 3), FrameEntry(bro->node, 0, 3)); // left to right
    // Each shown once: Bro and Sis in their own clusters, none of them twice.
    EXPECT_EQ(node.placements.size(), 3u);
}

// Half-siblings recorded with one parent only belong to a union with no other partner:
// neither the siblings of the pedigree's unions nor the other partners reach them, so
// they are grown beside that parent's other partners, after them.
TEST(PersonNode, HalfSiblingsOfAOneParentUnionGoBesideThatParent)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Lind\n"
                                "Half Lind\n- mother Anna Lind\n"
                                "Step Berg\n- father Olof Berg\n"
                                "Anna Lind\n- married Nils Ek\n"
                                "Ek Lind\n- mother Anna Lind\n- father Nils Ek\n");
    PersonNode node(*store, store->focus, nullptr);
    // Olof is slot 0 of two (left), Anna slot 1 (right); Ek Lind is shown in Nils Ek's
    // cluster, among his descendants.
    EXPECT_EQ(RowNames(node.upperLeft, 1), (Names { "Step Berg" }));
    EXPECT_EQ(RowNames(node.upperRight, 1), (Names { "Nils Ek", "Half Lind" }));
    EXPECT_EQ(node.upperRight[1][1]->sizeFactor, 1.0);
    EXPECT_EQ(node.placements.size(), 4u);
    EXPECT_NE(store->FindPerson("Ek Lind")->sign, nullptr);
}

TEST(PersonNode, SiblingsOfFourGrandparentsSplitByTheSlotRule)
{
    ScopedYear year(2026);
    std::string text = "Kid Berg\n- father Fa Berg\n- mother Mo Lind\n"
                       "Fa Berg\n- father Ff Berg\n- mother Fm Holm\n"
                       "Mo Lind\n- father Mf Lind\n- mother Mm Ny\n";
    for (const char* g : { "Ff Berg", "Fm Holm", "Mf Lind", "Mm Ny" }) {
        const std::string name = g;
        const std::string sibling = "Sib" + name;
        for (const std::string& person : { name, sibling })
            text += person + "\n- father Pa" + name + "\n- mother Ma" + name + "\n";
    }
    auto store = ReadFamilyText(text);
    PersonNode node(*store, store->focus, nullptr);
    EXPECT_EQ(RowNames(node.upperLeft, 3), (Names { "SibFf Berg", "SibFm Holm" }));
    EXPECT_EQ(RowNames(node.upperRight, 3), (Names { "SibMf Lind", "SibMm Ny" }));
}

TEST(PersonNode, PartnersOfDescendantsGoBelowAtDoubleSize)
{
    const struct {
        const char* name;
        const char* family;
        Names left;
        Names right;
    } cases[] = {
        { "one union", "Anna Berg\n- female\n- married Olof Lind\n", { "Olof Lind" }, {} },
        // Latest first: the union of 1950 is the third, i = 2 > 3 / 2, so it goes right.
        { "three unions",
          "Anna Berg\n- female\n- married Per Holm on 1950\n- married Olof Lind on 1960\n"
          "- married Bo Ny on 1970\n",
          { "Bo Ny", "Olof Lind" },
          { "Per Holm" } },
    };
    for (const auto& c : cases) {
        ScopedYear year(2026);
        auto store = ReadFamilyText(c.family);
        PersonNode node(*store, store->focus, nullptr);
        EXPECT_EQ(RowNames(node.lowerLeft, 1), c.left) << c.name;
        EXPECT_EQ(RowNames(node.lowerRight, 1), c.right) << c.name;
        for (const auto& p : node.placements) {
            if (p.get() != node.placements[0].get()) {
                EXPECT_EQ(p->sizeFactor, 2.0) << c.name;
                EXPECT_EQ(p->generation, -1) << c.name;
            }
        }
    }
}

// The partners of a child get the row below that child's: one per generation down.
TEST(PersonNode, PartnersOfGrandchildrenGoTwoRowsDown)
{
    ScopedYear year(2026);
    auto store =
        ReadFamilyText("Anna Berg\n- female\n- married Olof Lind\n"
                       "Kim Lind\n- mother Anna Berg\n- father Olof Lind\n- married Eva Holm\n"
                       "Lo Lind\n- father Kim Lind\n- mother Eva Holm\n- married Bo Ny\n");
    PersonNode node(*store, store->focus, nullptr);
    // Kim is the only child (side +1); Lo is Kim's only child (+1): their partners go right.
    EXPECT_EQ(RowNames(node.lowerLeft, 1), (Names { "Olof Lind" }));
    EXPECT_EQ(RowNames(node.lowerRight, 2), (Names { "Eva Holm" }));
    EXPECT_EQ(RowNames(node.lowerRight, 3), (Names { "Bo Ny" }));
}

// Row j of an upper table of `rows` rows sits (rows - j) steps down, a step being the
// pedigree's height over rows - 1 (here the whole height, 96.67); a branch shorter than
// half a step grows, up to 1.5x: Sis, 116 high, is drawn at 1.5 x 48.33 / 116.
TEST(PersonNode, UpperBranchesScaleToTheirRow)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText("Kid Berg\n- father Olof Berg\n- mother Anna Lind\n"
                                "Sis Berg\n- father Olof Berg\n- mother Anna Lind\n");
    PersonNode node(*store, store->focus, nullptr);
    ASSERT_EQ(node.upperRight.size(), 2u);
    const SceneNode* sis = node.upperRight[1][0]->node;
    EXPECT_NEAR(FrameEntry(sis, 1, 3), 96.6666666667, 1e-9);
    EXPECT_DOUBLE_EQ(FrameEntry(sis, 0, 0), 0.625);
    EXPECT_DOUBLE_EQ(FrameEntry(sis, 1, 1), 0.625);
}

// Where Arrange puts branches beside the lineage, as literal frame positions and scales.
// Upper rows step outward from the lineage's left edge by 15/16 of each branch's drawn
// width before and after it, one step (the ancestors' height, 78.3) up; lower rows step
// by 15/8 of it and place each branch's own left edge there, at the top of the
// descendant part.
TEST(PersonNode, BranchesStepOutwardFromTheLineageEdges)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(
        "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n- married Eva Holm on 1980\n"
        "- married Mia Ny on 1990\n"
        "Olof Berg\n- married Greta Ny on 1940\n- married Hedda Ek on 1945\n");
    PersonNode node(*store, store->focus, nullptr);
    ASSERT_EQ(RowNames(node.upperLeft, 1), (Names { "Hedda Ek", "Greta Ny" }));
    ASSERT_EQ(RowNames(node.lowerLeft, 1), (Names { "Mia Ny", "Eva Holm" }));
    struct Expected {
        const char* name;
        const Placement* placement;
        double x, y, scale;
    };
    const Expected expected[] = {
        { "Hedda Ek", node.upperLeft[1][0], -32.8773777080, 78.3, 0.351197850758 },
        { "Greta Ny", node.upperLeft[1][1], -98.7428676728, 78.3, 0.355822830829 },
        { "Mia Ny", node.lowerLeft[1][0], -95.68125, 164.606666666667, 1.0 },
        { "Eva Holm", node.lowerLeft[1][1], -191.3625, 164.606666666667, 1.0 },
    };
    for (const Expected& e : expected) {
        const SceneNode* n = e.placement->node;
        EXPECT_NEAR(FrameEntry(n, 0, 3), e.x, 1e-9) << e.name;
        EXPECT_NEAR(FrameEntry(n, 1, 3), e.y, 1e-9) << e.name;
        EXPECT_NEAR(FrameEntry(n, 0, 0), e.scale, 1e-11) << e.name;
        EXPECT_EQ(FrameEntry(n, 1, 1), FrameEntry(n, 0, 0)) << e.name;
    }
}

// A cluster as the growth rules read literally build it: each branch grown completely,
// by recursion, the moment its relative is reached; the descendants' partners by a walk
// that follows every child every time. The real growth lists relatives first and skips
// walks already done; both must place the same relatives in the same order.
struct GrownCluster {
    std::string name;
    int side = 0;
    int generation = 0;
    double sizeFactor = 0.0;
    std::vector<GrownCluster> branches;
    bool operator==(const GrownCluster&) const = default;
};

class LiteralGrowth {
public:
    explicit LiteralGrowth(FamilyStore& store)
        : store(store)
    { }

    std::vector<GrownCluster> Grow(Person* member)
    {
        std::vector<GrownCluster> placed;
        lineages.push_back(std::make_unique<LineageTree>(store, member, nullptr));
        const AncestorTree* tree = lineages.back()->ancestors;
        auto side = [](const AncestorTree& t, const PedigreeEntry& e, std::uint32_t rowSlots) {
            return *t.SlotNumberOf(e) >= rowSlots / 2 ? +1 : -1;
        };
        for (std::uint32_t g = tree->generationCount; g-- > 0;) {
            if (g > 0)
                for (const PedigreeEntry& e : tree->UnionRow(g - 1))
                    for (Person* c : e.sign->union_->children)
                        if (c && !c->visited)
                            Branch(placed, c, side(*tree, e, 1u << (g - 1)), int(g), 1.0);
            for (const PedigreeEntry& e : tree->PersonRow(g)) {
                for (const Union* u : e.sign->person->unions)
                    for (Person* q : { u->partner1, u->partner2 })
                        if (q && q != e.sign->person && !q->visited)
                            Branch(placed, q, side(*tree, e, 1u << g), int(g), 1.0);
                // Children of the ancestor's unions that no partner's branch showed.
                for (const Union* u : e.sign->person->unions)
                    for (Person* c : u->children)
                        if (c && !c->visited)
                            Branch(placed, c, side(*tree, e, 1u << g), int(g), 1.0);
            }
            // The same for ancestors without a sign.
            for (const SignlessAncestor& a : tree->SignlessRow(g)) {
                const int s = tree->slots.Side(a.slot);
                for (const Union* u : a.person->unions)
                    for (Person* q : { u->partner1, u->partner2 })
                        if (q && q != a.person && !q->visited)
                            Branch(placed, q, s, int(g), 1.0);
                for (const Union* u : a.person->unions)
                    for (Person* c : u->children)
                        if (c && !c->visited)
                            Branch(placed, c, s, int(g), 1.0);
            }
        }
        PartnersBelow(placed, member, -1, 0);
        return placed;
    }

private:
    void Branch(std::vector<GrownCluster>& placed, Person* p, int side, int g, double f)
    {
        GrownCluster c { p->name, side, g, f, {} };
        c.branches = Grow(p);
        placed.push_back(std::move(c));
    }

    void PartnersBelow(std::vector<GrownCluster>& placed, Person* p, int g, int side)
    {
        const std::size_t m = p->unions.size();
        for (std::size_t i = 0; i < m; ++i) {
            const Union* u = p->unions[i];
            if (!u)
                continue;
            const std::size_t count = u->children.size();
            for (std::size_t j = 0; j < count; ++j) {
                const std::size_t half = count / 2;
                const int sj = j < half ? -1 : (j % 2 == 0 ? 1 : (j == half ? 0 : 1));
                if (u->children[j])
                    PartnersBelow(placed, u->children[j], g - 1, sj);
            }
            const int d = side != 0 ? side : (i > m / 2 ? 1 : -1);
            for (Person* q : { u->partner1, u->partner2 })
                if (q && q != p && !q->visited && !q->sign)
                    Branch(placed, q, d, g, 2.0);
            for (Person* c : u->children)
                for (Person* q : { c ? c->mother : nullptr, c ? c->father : nullptr })
                    if (q && q != u->partner1 && q != u->partner2 && !q->visited && !q->sign)
                        Branch(placed, q, d, g, 2.0);
        }
    }

    FamilyStore& store;
    std::vector<std::unique_ptr<LineageTree>> lineages;
};

std::vector<GrownCluster> BranchesOf(const PersonNode& node)
{
    std::vector<GrownCluster> out;
    for (std::size_t i = 1; i < node.placements.size(); ++i) {
        const Placement& p = *node.placements[i];
        const auto& branch = static_cast<const PersonNode&>(*p.node);
        out.push_back(
            { branch.person->name, p.side, p.generation, p.sizeFactor, BranchesOf(branch) });
    }
    return out;
}

TEST(PersonNode, GrowsTheSameBranchesAsTheLiteralRecursiveGrowth)
{
    std::size_t branchesSeen = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        std::mt19937 random(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        // Parent links only toward a higher rank, so no one is their own ancestor.
        const int n = 5 + pick(25);
        std::vector<int> rank(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            rank[std::size_t(i)] = pick(1000) * 64 + i;
        auto name = [](int i) { return "P" + std::to_string(i) + " Grow"; };
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += name(i) + "\n";
            for (const char* kind : { "- father ", "- mother " }) {
                const int q = pick(n);
                if (rank[std::size_t(q)] > rank[std::size_t(i)] && pick(3) != 0)
                    text += kind + name(q) + "\n";
            }
            if (pick(3) == 0)
                text +=
                    "- married " + name(pick(n)) + " on " + std::to_string(1900 + pick(100)) + "\n";
        }
        std::vector<GrownCluster> literal;
        {
            ScopedYear year(2026);
            auto store = ReadFamilyText(text);
            literal = LiteralGrowth(*store).Grow(store->focus);
        }
        ScopedYear year(2026);
        auto store = ReadFamilyText(text);
        PersonNode node(*store, store->focus, nullptr);
        const std::vector<GrownCluster> grown = BranchesOf(node);
        EXPECT_TRUE(grown == literal) << "seed " << seed;
        branchesSeen += grown.size();
    }
    EXPECT_GT(branchesSeen, 60u); // the families do reach relatives
}

} // namespace
} // namespace quorvell
