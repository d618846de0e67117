#include "family/PersonNameTable.h"

#include "family/FamilyStore.h"

#include <functional>

namespace quorvell {

std::uint64_t PersonNameTable::Hash(std::string_view name)
{
    return std::hash<std::string_view> {}(name);
}

std::size_t PersonNameTable::Probe(std::string_view name, std::uint64_t hash) const
{
    std::size_t mask = slots.size() - 1;
    // The high bits of the hash spread best; multiplying first mixes in the low ones.
    std::size_t at = static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
    while (slots[at].person && (slots[at].hash != hash || slots[at].person->name != name))
        at = (at + 1) & mask;
    return at;
}

Person* PersonNameTable::Find(std::string_view name) const
{
    if (slots.empty())
        return nullptr;
    return slots[Probe(name, Hash(name))].person;
}

void PersonNameTable::Reserve(std::size_t count)
{
    if (count * 2 <= slots.size())
        return;
    std::vector<Slot> old = std::move(slots);
    slots.assign(old.empty() ? 64 : old.size() * 2, Slot());
    std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.person)
            continue;
        // Names in the table are distinct, so each goes to the first free slot.
        std::size_t at = static_cast<std::size_t>((slot.hash * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
        while (slots[at].person)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

void PersonNameTable::Clear()
{
    slots.clear();
    used = 0;
}

} // namespace quorvell
