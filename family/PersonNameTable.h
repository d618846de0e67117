#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorvell {

class Person;

// Persons by name: an open-addressing hash table of (hash, person) slots with linear
// probing, kept at most half full. A family of a million persons is looked up some
// three million times while it is read, in no useful order; a node-based map would
// spend that time chasing pointers through memory. The names stay in the persons.
class PersonNameTable {
public:
    Person* Find(std::string_view name) const;

    // The person entered under that name; when there is none, the one `make` returns
    // is entered and returned. The first person of a name keeps it.
    template<typename Make>
    Person* FindOrAdd(std::string_view name, Make make)
    {
        Reserve(used + 1);
        std::uint64_t hash = Hash(name);
        Slot& slot = slots[Probe(name, hash)];
        if (!slot.person) {
            slot.person = make();
            slot.hash = hash;
            ++used;
        }
        return slot.person;
    }

    void Clear();

private:
    struct Slot {
        std::uint64_t hash = 0;
        Person* person = nullptr; // none: the slot is free
    };

    static std::uint64_t Hash(std::string_view name);
    // The slot holding the name, or the free slot where it belongs.
    std::size_t Probe(std::string_view name, std::uint64_t hash) const;
    void Reserve(std::size_t count);

    std::vector<Slot> slots;
    std::size_t used = 0;
};

} // namespace quorvell
