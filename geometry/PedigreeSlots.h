#pragma once

// The slots of a pedigree. Slot j of generation i is the ancestor reached from the
// member in i steps, each to the father (0) or to the mother (1), the steps read as the
// binary digits of j, the first step the highest. A row of generation i thus has 2^i
// slots, but only the slots on the way to someone exist here, as nodes of a binary tree,
// so that a pedigree sixty or a hundred thousand generations deep costs what it shows.
//
// Left to right in the pedigree drawing is the in-order of this tree (father side,
// the slot, mother side), at every generation at once.

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvell {

class PedigreeSlots {
public:
    using Index = std::uint32_t;
    static constexpr Index kNone = 0xFFFFFFFFu;
    static constexpr int kFather = 0;
    static constexpr int kMother = 1;

    struct Node {
        Index parent = kNone;
        Index father = kNone; // the slot one step further, to the father
        Index mother = kNone;
        std::uint32_t generation = 0;
        std::uint8_t step = 0;     // kFather or kMother: how this slot was reached
        std::uint8_t maternal = 0; // 1 when the first step from the member was to the mother
    };

    // The member's slot (generation 0, slot 0), made on first use.
    Index Root();
    // The slot one step further from `slot`, made on first use.
    Index Child(Index slot, int step);

    const Node& operator[](Index slot) const { return nodes[slot]; }
    std::size_t size() const { return nodes.size(); }

    // The side a slot's relatives hang on: with k slots in its row, slot j is on the
    // right (+1) when j >= k / 2, else on the left (-1). That is the mother's side, and
    // the member's own row of one slot.
    int Side(Index slot) const;

    // j, for slots of generations below 64.
    std::optional<std::uint64_t> SlotNumber(Index slot) const;

    // Every slot, left to right.
    std::vector<Index> InOrder() const;

private:
    std::vector<Node> nodes;
};

} // namespace quorvell
