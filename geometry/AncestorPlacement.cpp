#include "family/FamilyStore.h"
#include "geometry/AncestorTree.h"
#include "geometry/RefitTracker.h"
#include "geometry/SignMeasures.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

// The placing half of AncestorTree: rows, columns, the squeeze and the re-centring.

namespace quorvell {

namespace {

using Index = PedigreeSlots::Index;
constexpr Index kNoSlot = PedigreeSlots::kNone;

// What a sign of row k is: a person of person row k, or the union of a couple of that
// row (union row k - 1), which stands at the couple's height.
enum class RowOf : std::uint8_t { Persons, Unions };

// Ties between equal right edges go to the earlier sign in the order person row k, then
// union row k - 1, for k = 0..n-1, slots left to right.
std::uint64_t ScanOrder(std::uint32_t k, RowOf row, std::uint32_t rank)
{
    const std::uint64_t unions = row == RowOf::Unions ? 1 : 0;
    return (std::uint64_t(k) << 33) | (unions << 32) | rank;
}

// The slot whose path is the father's step followed by the path of `slot`: its column
// lies half a column left of half the column of `slot`. Made on first use and kept.
class HalvedColumns {
public:
    explicit HalvedColumns(PedigreeSlots& slots)
        : slots(slots)
        , halved(slots.size(), kNoSlot)
    { }

    Index Of(Index slot)
    {
        std::vector<Index> path;
        for (Index s = slot; s != kNoSlot && halved[s] == kNoSlot; s = slots[s].parent) {
            path.push_back(s);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const Index parent = slots[*it].parent;
            halved[*it] = parent == kNoSlot ? slots.Child(slots.Root(), PedigreeSlots::kFather)
                                            : slots.Child(halved[parent], slots[*it].step);
        }
        return halved[slot];
    }

    // The slot of column 0: n - 1 steps to the father.
    Index Leftmost(std::uint32_t n)
    {
        Index s = slots.Root();
        for (std::uint32_t i = 1; i < n; ++i) {
            s = slots.Child(s, PedigreeSlots::kFather);
        }
        return s;
    }

private:
    PedigreeSlots& slots;
    std::vector<Index> halved; // for the slots that existed at the start
};

// The sign standing in each slot, person and union apart. Slots made later (for the
// halved columns) lie beyond these tables and hold no one.
struct SlotSigns {
    std::vector<FamilyNode*> personAt;
    std::vector<FamilyNode*> unionAt;

    FamilyNode* PersonIn(Index slot) const
    {
        return slot < personAt.size() ? personAt[slot] : nullptr;
    }
};

SlotSigns SignsBySlot(std::size_t slotCount, const std::vector<PedigreeRow>& personRows,
                      const std::vector<PedigreeRow>& unionRows)
{
    SlotSigns signs { std::vector<FamilyNode*>(slotCount, nullptr),
                      std::vector<FamilyNode*>(slotCount, nullptr) };
    for (const PedigreeRow& row : personRows) {
        for (const PedigreeEntry& e : row) {
            signs.personAt[e.slot] = e.sign;
        }
    }
    for (const PedigreeRow& row : unionRows) {
        for (const PedigreeEntry& e : row) {
            signs.unionAt[e.slot] = e.sign;
        }
    }
    return signs;
}

// Each slot's left-to-right rank, and the draw order of each generation row: persons left
// to right, each couple's union after its mother's slot (slot 2m + 1 of the row).
struct DrawOrder {
    std::vector<std::uint32_t> rank;            // by slot
    std::vector<std::vector<FamilyNode*>> rows; // by generation
};

DrawOrder OrderForDrawing(const PedigreeSlots& slots, const SlotSigns& signs, std::uint32_t n)
{
    DrawOrder order { std::vector<std::uint32_t>(signs.personAt.size(), 0),
                      std::vector<std::vector<FamilyNode*>>(n) };
    const std::vector<Index> inOrder = slots.InOrder();
    for (std::size_t r = 0; r < inOrder.size(); ++r) {
        const Index s = inOrder[r];
        order.rank[s] = std::uint32_t(r);
        const auto& node = slots[s];
        if (signs.personAt[s] != nullptr) {
            order.rows[node.generation].push_back(signs.personAt[s]);
        }
        if (node.parent != kNoSlot && node.step == PedigreeSlots::kMother &&
            signs.unionAt[node.parent] != nullptr) {
            order.rows[node.generation].push_back(signs.unionAt[node.parent]);
        }
        if (signs.unionAt[s] != nullptr && node.mother == kNoSlot) {
            order.rows[node.generation + 1].push_back(signs.unionAt[s]);
        }
    }
    return order;
}

// The y of each generation row, from the oldest (y 0) down: y grows toward the member.
std::vector<double> RowTops(const std::vector<double>& rowHeights, std::uint32_t n)
{
    std::vector<double> rowY(n, 0.0);
    double y = 0.0;
    for (std::uint32_t i = n; i-- > 0;) {
        rowY[i] = y;
        if (i > 0) {
            y = y + rowHeights[i] * 0.5 + rowHeights[i - 1] + kSignGap;
        }
    }
    return rowY;
}

// A union sign's column and x within it: in the column of the couple's child when the
// child has a sign, else between the partners' edges, a missing partner's sign reading as
// width 0. mw is the widest sign's width, the width of a column.
ColumnItem UnionColumn(const PedigreeEntry& e, const PedigreeSlots& slots, const SlotSigns& signs,
                       HalvedColumns& halved, std::uint32_t n, double mw)
{
    FamilyNode* v = e.sign;
    const double wV = SignWidth(v);
    const Index fatherSlot = slots[e.slot].father;
    const Index motherSlot = slots[e.slot].mother;
    FamilyNode* f = signs.PersonIn(fatherSlot);
    FamilyNode* m = signs.PersonIn(motherSlot);
    ColumnItem item;
    if (signs.personAt[e.slot] != nullptr) {
        item.column = e.slot;
        item.x = (mw - wV) * 0.5;
        return item;
    }
    if (v->union_ == nullptr) {
        item.column = halved.Leftmost(n); // x is left as it is
        item.x = FrameEntry(v, 0, 3);
        return item;
    }
    const double wF = SignWidth(f);
    const double wM = SignWidth(m);
    const double xF = (mw - wF) * 0.5; // beyond the partner's own column
    const double xM = (mw - wM) * 0.5;
    if (f != nullptr && m != nullptr) {
        item.column = e.slot; // K_F + K_M = 2 K of the child's column
        item.x = (xF + wF + xM - wV) * 0.5;
    } else if (f != nullptr) {
        item.column = halved.Of(fatherSlot);
        item.halfColumns = 0.5;
        item.x = (xF + wF - wV) * 0.5;
    } else if (m != nullptr) {
        item.column = halved.Of(motherSlot);
        item.halfColumns = 0.5;
        item.x = (xM - wV) * 0.5;
    } else {
        item.column = halved.Leftmost(n);
        item.x = -wV * 0.5;
    }
    return item;
}

// Puts every sign into the group, the oldest generation first and within a row father,
// mother, then their union; the group owns them from then on.
void HandSignsToGroup(FamilyNode& group, const std::vector<std::vector<FamilyNode*>>& drawRows,
                      std::vector<std::unique_ptr<FamilyNode>>& madeSigns)
{
    std::size_t inserted = 0;
    for (std::size_t i = drawRows.size(); i-- > 0;) {
        for (FamilyNode* sign : drawRows[i]) {
            group.childNodes.InsertFirst(sign);
            ++inserted;
        }
    }
    assert(inserted == madeSigns.size() && "AncestorTree::PlaceGenerations(): a sign was lost");
    (void)inserted;
    for (auto& sign : madeSigns) {
        (void)sign.release();
    }
    madeSigns.clear();
}

} // namespace

// Sets each sign's row and column, puts the signs into the group in draw order, and
// squeezes the columns.
void AncestorTree::PlaceGenerations(RefitTracker& refits)
{
    const std::uint32_t n = generationCount;
    madeGroup =
        std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(), member);
    group = madeGroup.get();
    const double mw = maxWidth; // the slot unit g = 4 mw + kSignGap enters in the squeeze

    const SlotSigns signs = SignsBySlot(slots.size(), personRows, unionRows);
    const DrawOrder order = OrderForDrawing(slots, signs, n);
    const std::vector<double> rowY = RowTops(rowHeights, n);

    // Person signs: x = g (2^(n-i-1) - 1) + (maxWidth - width) / 2 + j g 2^(n-i), that is
    // g K of the slot's column plus the centring.
    for (std::uint32_t i = 0; i < n; ++i) {
        for (const PedigreeEntry& e : personRows[i]) {
            refits.SetFrameEntry(e.sign, 1, 3, rowY[i]);
            ColumnItem item;
            item.column = e.slot;
            item.x = (mw - SignWidth(e.sign)) * 0.5;
            item.scanOrder = ScanOrder(i, RowOf::Persons, order.rank[e.slot]);
            columnItems.push_back(item);
            columnSigns.push_back(e.sign);
        }
    }

    // Union signs, at the height of their partners' row.
    HalvedColumns halved(slots);
    for (std::uint32_t k = n; k-- > 1;) {
        for (const PedigreeEntry& e : unionRows[k - 1]) {
            refits.SetFrameEntry(e.sign, 1, 3, rowY[k]);
            ColumnItem item = UnionColumn(e, slots, signs, halved, n, mw);
            item.scanOrder = ScanOrder(k, RowOf::Unions, order.rank[e.slot]);
            columnItems.push_back(item);
            columnSigns.push_back(e.sign);
        }
    }

    HandSignsToGroup(*group, order.rows, madeSigns);
    refits.Changed(group);
    CompactColumns(refits);
}

void AncestorTree::CompactColumns(RefitTracker& refits)
{
    const std::uint32_t n = generationCount;
    if (n <= 1 || columnItems.empty()) {
        // One generation: the member's slot is column 0, nothing to squeeze.
        for (std::size_t i = 0; i < columnItems.size(); ++i) {
            refits.SetFrameEntry(columnSigns[i], 0, 3, columnItems[i].x);
        }
        refits.UpdateBounds(group);
        return;
    }
    // The sweep's working marks: cleared on every sign's record, set again at the end.
    for (FamilyNode* sign : columnSigns) {
        if (sign->person != nullptr)
            sign->person->visited = 0;
        if (sign->union_ != nullptr)
            sign->union_->visited = 0;
    }

    // Each sign's left and right edge relative to its frame x, from its own box.
    for (std::size_t i = 0; i < columnItems.size(); ++i) {
        FamilyNode* sign = columnSigns[i];
        refits.SetFrameEntry(sign, 0, 3, 0.0);
        refits.UpdateBounds(sign);
        columnItems[i].left = sign->box.corners[0].x;
        columnItems[i].right = sign->box.corners[1].x;
    }
    const std::vector<double> xs = SqueezeColumns(slots, n, maxWidth * 4.0 + kSignGap, columnItems);
    for (std::size_t i = 0; i < columnItems.size(); ++i) {
        refits.SetFrameEntry(columnSigns[i], 0, 3, xs[i]);
    }

    for (FamilyNode* sign : columnSigns) {
        if (sign->person != nullptr)
            sign->person->visited = 1;
        if (sign->union_ != nullptr)
            sign->union_->visited = 1;
    }
    refits.UpdateBounds(group);
    CentreUnions(refits);
}

// Centres each union sign between the edges of its partners' signs, when both are signs
// of this pedigree: a sign elsewhere stands in another frame, whose numbers say nothing
// about this one, so such a union keeps its place, as one with a missing partner does.
void AncestorTree::CentreUnions(RefitTracker& refits)
{
    std::unordered_set<const SceneNode*> own(columnSigns.begin(), columnSigns.end());
    for (const PedigreeRow& row : unionRows) {
        for (const PedigreeEntry& e : row) {
            FamilyNode* v = e.sign;
            const Union* u = v->union_;
            if (u == nullptr || u->partner1 == nullptr || u->partner2 == nullptr) {
                continue;
            }
            const SceneNode* s1 = u->partner1->sign;
            const SceneNode* s2 = u->partner2->sign;
            if (s1 == nullptr || s2 == nullptr || own.count(s1) == 0 || own.count(s2) == 0) {
                continue;
            }
            const double target = RightEdgeNotLess(v, s2)
                ? (s1->box.corners[1].x + s2->box.corners[0].x) * 0.5
                : (s2->box.corners[1].x + s1->box.corners[0].x) * 0.5;
            const double centre = (v->box.corners[0].x + v->box.corners[1].x) * 0.5;
            refits.SetFrameEntry(v, 0, 3, FrameEntry(v, 0, 3) + target - centre);
        }
    }
    refits.UpdateBounds(group);
}

} // namespace quorvell
