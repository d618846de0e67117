/*
 * An open-addressing hash table from names to persons, with linear probing. A slot holds the upper
 * half of the hash, the length and a pointer to the name's text, which lives in chunks the table
 * owns. Find reads the slot that Probe picks, Enter writes a name into one, and a slot without a
 * person counts as free.
 */
#include "family/PersonNameTable.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace quorvell {

namespace {

constexpr std::size_t kChunkSize = std::size_t(1) << 20;

} // namespace

std::uint64_t PersonNameTable::Hash(std::string_view name)
{
    return std::hash<std::string_view> {}(name);
}

// Needs a table whose size is a power of two and that has a free slot left, or the search for a
// missing name would not end.
std::size_t PersonNameTable::Probe(std::string_view name, std::uint64_t hash) const
{
    std::size_t mask = slots.size() - 1;
    auto tag = static_cast<std::uint32_t>(hash >> 32);
    std::size_t at = Home(hash, mask);
    for (;; at = (at + 1) & mask) {
        const Slot& slot = slots[at];
        if (!slot.person)
            return at;
        if (slot.tag == tag && slot.length == name.size() &&
            std::memcmp(slot.text, name.data(), name.size()) == 0)
            return at;
    }
}

Person* PersonNameTable::Find(std::string_view name) const
{
    if (slots.empty() || name.size() > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    return slots[Probe(name, Hash(name))].person;
}

// Does not set slot.person; until that is done the slot still counts as free.
void PersonNameTable::Enter(Slot& slot, std::string_view name, std::uint64_t hash)
{
    slot.tag = static_cast<std::uint32_t>(hash >> 32);
    slot.length = static_cast<std::uint32_t>(name.size());
    slot.text = Intern(name);
    ++used;
}

const char* PersonNameTable::Intern(std::string_view name)
{
    if (name.size() > chunkLeft) {
        // A name longer than a chunk gets a chunk of its own.
        std::size_t size = std::max(kChunkSize, name.size());
        chunks.push_back(std::make_unique_for_overwrite<char[]>(size));
        chunkFree = chunks.back().get();
        chunkLeft = size;
    }
    char* text = chunkFree;
    if (!name.empty())
        std::memcpy(text, name.data(), name.size());
    chunkFree += name.size();
    chunkLeft -= name.size();
    return text;
}

void PersonNameTable::Grow(std::size_t count)
{
    // Leaves the table at most half full with count names: a count of 100 takes an empty table
    // from 64 to 128 to 256.
    std::size_t size = std::max<std::size_t>(64, slots.size() * 2);
    while (count * 2 > size)
        size *= 2;
    auto old = std::move(slots);
    slots.assign(size, Slot());
    std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.person)
            continue;
        // Names in the table are distinct, so each goes to the first free slot.
        std::size_t at = Home(Hash(std::string_view(slot.text, slot.length)), mask);
        while (slots[at].person)
            at = (at + 1) & mask;
        // The text stays in its chunk, so copying the slot is enough.
        slots[at] = slot;
    }
}

void PersonNameTable::Clear()
{
    slots.clear();
    used = 0;
    chunks.clear();
    chunkFree = nullptr;
    chunkLeft = 0;
}

} // namespace quorvell
