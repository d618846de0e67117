#include "family/FamilyStore.h"
#include "geometry/AncestorTree.h"
#include "geometry/RefitTracker.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

// The placing half of AncestorTree: rows, columns, the squeeze and the re-centring.

namespace quorvell {

namespace {

using Index = PedigreeSlots::Index;
constexpr Index kNoSlot = PedigreeSlots::kNone;

double WidthOf(const SceneNode* sign)
{
    return FrameCorner(sign, 1, 0) - FrameCorner(sign, 0, 0);
}

// Ties between equal right edges go to the earlier sign in the order person row k, then
// union row k - 1, for k = 0..n-1, slots left to right.
std::uint64_t ScanOrder(std::uint32_t k, bool unionRow, std::uint32_t rank)
{
    return (std::uint64_t(k) << 33) | (std::uint64_t(unionRow ? 1 : 0) << 32) | rank;
}

// The slot whose path is the father's step followed by the path of `slot`: its column
// lies half a column left of half the column of `slot`. Made on first use and kept.
class HalvedColumns {
public:
    explicit HalvedColumns(PedigreeSlots& slots) : slots(slots), halved(slots.size(), kNoSlot) {}

    Index Of(Index slot)
    {
        std::vector<Index> path;
        for (Index s = slot; s != kNoSlot && halved[s] == kNoSlot; s = slots[s].parent) {
            path.push_back(s);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const Index parent = slots[*it].parent;
            halved[*it] = parent == kNoSlot
                ? slots.Child(slots.Root(), PedigreeSlots::kFather)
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
    std::vector<Index> halved;   // for the slots that existed at the start
};

} // namespace

void AncestorTree::PlaceGenerations()
{
    RefitTracker& refits = CurrentRefits();
    const std::uint32_t n = generationCount;
    madeGroup = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, IdentityMatrix(),
                                             member);
    group = madeGroup.get();
    const double mw = maxWidth;   // the slot unit g = 4 mw + 5 enters in the squeeze

    // What each slot holds, and the slots' left-to-right ranks.
    const std::size_t filled = slots.size();
    std::vector<FamilyNode*> personAt(filled, nullptr);
    std::vector<FamilyNode*> unionAt(filled, nullptr);
    for (const PedigreeRow& row : personRows) {
        for (const PedigreeEntry& e : row) {
            personAt[e.slot] = e.sign;
        }
    }
    for (const PedigreeRow& row : unionRows) {
        for (const PedigreeEntry& e : row) {
            unionAt[e.slot] = e.sign;
        }
    }
    std::vector<std::uint32_t> rank(filled, 0);
    // The draw order of each generation row: persons left to right, each couple's union
    // after its mother's slot (slot 2m + 1 of the row).
    std::vector<std::vector<FamilyNode*>> drawRows(n);
    {
        const std::vector<Index> order = slots.InOrder();
        for (std::size_t r = 0; r < order.size(); ++r) {
            const Index s = order[r];
            rank[s] = std::uint32_t(r);
            const auto& node = slots[s];
            if (personAt[s] != nullptr) {
                drawRows[node.generation].push_back(personAt[s]);
            }
            if (node.parent != kNoSlot && node.step == PedigreeSlots::kMother
                && unionAt[node.parent] != nullptr) {
                drawRows[node.generation].push_back(unionAt[node.parent]);
            }
            if (unionAt[s] != nullptr && node.mother == kNoSlot) {
                drawRows[node.generation + 1].push_back(unionAt[s]);
            }
        }
    }

    // Rows from the oldest down: y grows toward the member.
    std::vector<double> rowY(n, 0.0);
    double y = 0.0;
    for (std::uint32_t i = n; i-- > 0;) {
        rowY[i] = y;
        if (i > 0) {
            y = y + rowHeights[i] * 0.5 + rowHeights[i - 1] + 5.0;
        }
    }

    // Person signs: x = g (2^(n-i-1) - 1) + (maxWidth - width) / 2 + j g 2^(n-i), that is
    // g K of the slot's column plus the centring.
    for (std::uint32_t i = 0; i < n; ++i) {
        for (const PedigreeEntry& e : personRows[i]) {
            refits.SetFrameEntry(e.sign, 1, 3, rowY[i]);
            ColumnItem item;
            item.column = e.slot;
            item.x = (mw - WidthOf(e.sign)) * 0.5;
            item.scanOrder = ScanOrder(i, false, rank[e.slot]);
            columnItems.push_back(item);
            columnSigns.push_back(e.sign);
        }
    }

    // Union signs, at the height of their partners' row: in the column of the couple's
    // child, else between the partners' edges, a missing partner's sign reading as 0.
    HalvedColumns halved(slots);
    for (std::uint32_t k = n; k-- > 1;) {
        for (const PedigreeEntry& e : unionRows[k - 1]) {
            FamilyNode* v = e.sign;
            refits.SetFrameEntry(v, 1, 3, rowY[k]);
            const double wV = WidthOf(v);
            ColumnItem item;
            item.scanOrder = ScanOrder(k, true, rank[e.slot]);
            const Index fatherSlot = slots[e.slot].father;
            const Index motherSlot = slots[e.slot].mother;
            // Slots made for the halved columns below hold no one.
            FamilyNode* f = fatherSlot < filled ? personAt[fatherSlot] : nullptr;
            FamilyNode* m = motherSlot < filled ? personAt[motherSlot] : nullptr;
            if (personAt[e.slot] != nullptr) {
                item.column = e.slot;
                item.x = (mw - wV) * 0.5;
            } else if (v->union_ != nullptr) {
                const double wF = WidthOf(f);
                const double wM = WidthOf(m);
                const double xF = (mw - wF) * 0.5;   // beyond the partner's own column
                const double xM = (mw - wM) * 0.5;
                if (f != nullptr && m != nullptr) {
                    item.column = e.slot;   // K_F + K_M = 2 K of the child's column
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
            } else {
                item.column = halved.Leftmost(n);   // x is left as it is
                item.x = FrameEntry(v, 0, 3);
            }
            columnItems.push_back(item);
            columnSigns.push_back(v);
        }
    }

    // Oldest generation first, within a row father, mother, then their union.
    std::size_t inserted = 0;
    for (std::uint32_t i = n; i-- > 0;) {
        for (FamilyNode* sign : drawRows[i]) {
            group->childNodes.InsertFirst(sign);
            ++inserted;
        }
    }
    assert(inserted == madeSigns.size() && "AncestorTree::PlaceGenerations(): a sign was lost");
    for (auto& sign : madeSigns) {
        (void)sign.release();   // owned by the group from now on
    }
    madeSigns.clear();
    refits.Changed(group);
    CompactColumns();
}

void AncestorTree::CompactColumns()
{
    RefitTracker& refits = CurrentRefits();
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
        if (sign->person != nullptr) sign->person->visited = 0;
        if (sign->union_ != nullptr) sign->union_->visited = 0;
    }

    // Each sign's left and right edge relative to its frame x, from its own box.
    for (std::size_t i = 0; i < columnItems.size(); ++i) {
        FamilyNode* sign = columnSigns[i];
        refits.SetFrameEntry(sign, 0, 3, 0.0);
        refits.UpdateBounds(sign);
        columnItems[i].left = sign->box.corners[0].x;
        columnItems[i].right = sign->box.corners[1].x;
    }
    const std::vector<double> xs =
        SqueezeColumns(slots, n, maxWidth * 4.0 + 5.0, columnItems);
    for (std::size_t i = 0; i < columnItems.size(); ++i) {
        refits.SetFrameEntry(columnSigns[i], 0, 3, xs[i]);
    }

    for (FamilyNode* sign : columnSigns) {
        if (sign->person != nullptr) sign->person->visited = 1;
        if (sign->union_ != nullptr) sign->union_->visited = 1;
    }
    refits.UpdateBounds(group);
    CentreUnions();
}

// Centres each union sign between the edges of its partners' signs, when both are signs
// of this pedigree: a sign elsewhere stands in another frame, whose numbers say nothing
// about this one, so such a union keeps its place, as one with a missing partner does.
void AncestorTree::CentreUnions()
{
    RefitTracker& refits = CurrentRefits();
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
