#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "family/LargePages.h"

namespace quorvell {

class Person;

// Persons by name: an open-addressing hash table with linear probing, kept at most half
// full. A family of a million persons is looked up some three million times while it is
// read, in no useful order. Each slot carries a tag of the name's hash, its length and a
// view of the name's bytes interned in the table's own chunks, so a probe compares names
// without touching a person, and the names it reads lie together in insertion order.
class PersonNameTable {
public:
    PersonNameTable() = default;
    PersonNameTable(PersonNameTable&&) noexcept = default;
    PersonNameTable& operator=(PersonNameTable&&) noexcept = default;

    // The hash a name is filed under; a pure function, so it may be worked out ahead,
    // on any thread.
    static std::uint64_t Hash(std::string_view name);

    Person* Find(std::string_view name) const;

    // The person entered under that name; when there is none, the one `make` returns
    // is entered and returned. The first person of a name keeps it.
    template <typename Make>
    Person* FindOrAdd(std::string_view name, Make make)
    {
        return FindOrAdd(name, Hash(name), make);
    }

    // As above, with Hash(name) given.
    template <typename Make>
    Person* FindOrAdd(std::string_view name, std::uint64_t hash, Make make)
    {
        Reserve(used + 1);
        Slot& slot = slots[Probe(name, hash)];
        if (!slot.person) {
            slot.person = make();
            Enter(slot, name, hash);
        }
        return slot.person;
    }

    // Asks for the slot where a probe for this hash starts to be brought into the cache;
    // what the table holds does not change.
    // Inline, as they come once per lookup.
    void Prefetch(std::uint64_t hash) const
    {
        if (!slots.empty())
            __builtin_prefetch(&slots[Home(hash, slots.size() - 1)]);
    }
    // The next step, once that slot is in the cache: when it holds a name of this hash,
    // its bytes and its person are asked for too.
    void PrefetchEntry(std::uint64_t hash) const
    {
        if (slots.empty())
            return;
        const Slot& slot = slots[Home(hash, slots.size() - 1)];
        if (slot.person && slot.tag == static_cast<std::uint32_t>(hash >> 32)) {
            __builtin_prefetch(slot.text);
            __builtin_prefetch(slot.person);
        }
    }

    // Room for `count` names in all without growing.
    void Reserve(std::size_t count)
    {
        if (count * 2 > slots.size())
            Grow(count);
    }

    void Clear();

private:
    struct Slot {
        std::uint32_t tag = 0;    // the high half of the name's hash
        std::uint32_t length = 0; // of the name in bytes
        const char* text = nullptr;
        Person* person = nullptr; // none: the slot is free
    };

    static std::size_t Home(std::uint64_t hash, std::size_t mask)
    {
        // Multiplying mixes the low bits into the high ones, which spread best.
        return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ULL) >> 24) & mask;
    }
    void Grow(std::size_t count);
    // The slot holding the name, or the free slot where it belongs.
    std::size_t Probe(std::string_view name, std::uint64_t hash) const;
    void Enter(Slot& slot, std::string_view name, std::uint64_t hash);
    // A copy of the name's bytes that lives as long as the table.
    const char* Intern(std::string_view name);

    std::vector<Slot, LargePageAllocator<Slot>> slots;
    std::size_t used = 0;
    std::vector<std::unique_ptr<char[]>> chunks;
    char* chunkFree = nullptr;
    std::size_t chunkLeft = 0;
};

} // namespace quorvell
