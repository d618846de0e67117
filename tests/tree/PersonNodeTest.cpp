#include "tree/PersonNode.h"

#include "family/FamilyStore.h"
#include "geometry/AncestorTree.h"
#include "geometry/LineageTree.h"
#include "geometry/SceneNode.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
    for (const auto& row : table) n += row.size();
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
    EXPECT_NEAR(node.box.corners[3].x, 0.0, 1e-9);   // the cluster starts at the origin
    EXPECT_NEAR(node.box.corners[3].y, 0.0, 1e-9);
}

TEST(PersonNode, SiblingsGoRightInTheParentsRowInBirthOrder)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(
        "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n- born 1958\n"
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
    EXPECT_LT(FrameEntry(sis->node, 0, 3), FrameEntry(bro->node, 0, 3));   // left to right
    // Each shown once: Bro and Sis in their own clusters, none of them twice.
    EXPECT_EQ(node.placements.size(), 3u);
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
          { "Bo Ny", "Olof Lind" }, { "Per Holm" } },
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
    auto store = ReadFamilyText(
        "Anna Berg\n- female\n- married Olof Lind\n"
        "Kim Lind\n- mother Anna Berg\n- father Olof Lind\n- married Eva Holm\n"
        "Lo Lind\n- father Kim Lind\n- mother Eva Holm\n- married Bo Ny\n");
    PersonNode node(*store, store->focus, nullptr);
    // Kim is the only child (side +1); Lo is Kim's only child (+1): their partners go right.
    EXPECT_EQ(RowNames(node.lowerLeft, 1), (Names { "Olof Lind" }));
    EXPECT_EQ(RowNames(node.lowerRight, 2), (Names { "Eva Holm" }));
    EXPECT_EQ(RowNames(node.lowerRight, 3), (Names { "Bo Ny" }));
}

// Row j of an upper table of `rows` rows sits (rows - j) steps down, a step being the
// pedigree's height over rows - 1; a branch shorter than half a step grows up to 1.5x.
TEST(PersonNode, UpperBranchesScaleToTheirRow)
{
    ScopedYear year(2026);
    auto store = ReadFamilyText(
        "Kid Berg\n- father Olof Berg\n- mother Anna Lind\n"
        "Sis Berg\n- father Olof Berg\n- mother Anna Lind\n");
    PersonNode node(*store, store->focus, nullptr);
    ASSERT_EQ(node.upperRight.size(), 2u);
    const auto* lineage = static_cast<const LineageTree*>(node.placements[0]->node);
    const SceneNode* ancestors = lineage->ancestors;
    const double ancH = FrameCorner(ancestors, 1, 1) - FrameCorner(ancestors, 2, 1);
    const SceneNode* sis = node.upperRight[1][0]->node;
    const double h = FrameCorner(sis, 1, 1) - FrameCorner(sis, 2, 1);
    const double step = ancH;   // rows - 1 = 1
    const double s = 1.5 * std::min(step * 0.5 / h, 1.0);
    EXPECT_DOUBLE_EQ(FrameEntry(sis, 1, 3), step);
    EXPECT_DOUBLE_EQ(FrameEntry(sis, 0, 0), s);
    EXPECT_DOUBLE_EQ(FrameEntry(sis, 1, 1), s);
}

} // namespace
} // namespace quorvell
