/*
 * Grows a tree of ancestor slots inside one vector and reads positions back from it. Root must run
 * before Child, which links each new slot both ways. Slots are only appended, so an index stays
 * valid while a reference may not.
 */
#include "geometry/PedigreeSlots.h"

#include <cassert>

namespace quorvell {

PedigreeSlots::Index PedigreeSlots::Root()
{
    if (nodes.empty()) {
        nodes.push_back(Node {});
    }
    return 0;
}

PedigreeSlots::Index PedigreeSlots::Child(Index slot, int step)
{
    assert(slot < nodes.size() && "PedigreeSlots::Child(): no such slot");
    assert((step == kFather || step == kMother) && "PedigreeSlots::Child(): step is 0 or 1");
    Index existing = step == kFather ? nodes[slot].father : nodes[slot].mother;
    if (existing != kNone) {
        return existing;
    }
    Node child;
    child.parent = slot;
    child.generation = nodes[slot].generation + 1;
    child.step = std::uint8_t(step);
    // The first step settles the side; deeper slots copy it, so Side needs no climb.
    child.maternal = nodes[slot].generation == 0 ? std::uint8_t(step) : nodes[slot].maternal;
    const Index made = Index(nodes.size());
    assert(made != kNone && "PedigreeSlots::Child(): too many slots");
    // The append may move the vector, so the parent is indexed afresh afterwards.
    nodes.push_back(child);
    (step == kFather ? nodes[slot].father : nodes[slot].mother) = made;
    return made;
}

int PedigreeSlots::Side(Index slot) const
{
    const Node& n = nodes[slot];
    return (n.generation == 0 || n.maternal) ? +1 : -1;
}

std::optional<std::uint64_t> PedigreeSlots::SlotNumber(Index slot) const
{
    if (nodes[slot].generation >= 64) {
        return std::nullopt;
    }
    std::uint64_t j = 0;
    std::uint32_t bit = 0;
    // Climbing meets the last step first, so it lands in bit 0: mother, father, mother gives 1 + 0
    // + 4 = 5.
    for (Index s = slot; nodes[s].parent != kNone; s = nodes[s].parent, ++bit) {
        j |= std::uint64_t(nodes[s].step) << bit;
    }
    return j;
}

std::vector<PedigreeSlots::Index> PedigreeSlots::InOrder() const
{
    std::vector<Index> order;
    order.reserve(nodes.size());
    if (nodes.empty()) {
        return order;
    }
    std::vector<Index> path;
    Index s = 0;
    // An explicit path replaces recursion, so deep lines use no call frames.
    while (s != kNone || !path.empty()) {
        while (s != kNone) {
            path.push_back(s);
            s = nodes[s].father;
        }
        s = path.back();
        path.pop_back();
        order.push_back(s);
        // Without a mother, s is kNone and the next round pops the nearest waiting descendant.
        s = nodes[s].mother;
    }
    return order;
}

} // namespace quorvell
