#pragma once

// Sets and maps of persons that only grow, for the walks of a scene build that ask
// "seen already?" or "which depth?" once per relative: the pointers lie in one open table
// (linear probing, at most half full), so that a lookup is one hash and mostly one cache
// line, with nothing allocated per person. Nothing is ever taken out, and nothing walks
// them: what they hold never depends on an order.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvell {

class Person;

// The slots of PersonSet and PersonMap: where a person is, or the empty slot to put them.
class PersonSlots {
public:
    std::size_t Size() const { return count; }

protected:
    static constexpr std::size_t kNone = ~std::size_t(0);

    // The slot of p, or kNone.
    std::size_t Find(const Person* p) const
    {
        if (count == 0)
            return kNone;
        for (std::size_t at = SlotFor(p);; at = (at + 1) & (keys.size() - 1)) {
            if (keys[at] == p)
                return at;
            if (keys[at] == nullptr)
                return kNone;
        }
    }

    // The slot of p, taken for it when it was not there (then added = true). Grows the
    // table first when it would be more than half full; `moved` is told each slot's new
    // place, so that a map can carry its values along.
    template <typename Moved>
    std::size_t Take(const Person* p, bool& added, Moved moved)
    {
        assert(p != nullptr && "PersonSlots::Take(): none is no person to hold");
        if (2 * (count + 1) > keys.size())
            Grow(moved);
        std::size_t at = SlotFor(p);
        while (keys[at] != nullptr && keys[at] != p)
            at = (at + 1) & (keys.size() - 1);
        added = keys[at] == nullptr;
        if (added) {
            keys[at] = p;
            ++count;
        }
        return at;
    }

    std::size_t SlotCount() const { return keys.size(); }

private:
    std::size_t SlotFor(const Person* p) const
    {
        // Fibonacci hashing of the address: the high bits of the product, as many as the
        // table has slots.
        const std::uint64_t h =
            std::uint64_t(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ULL;
        return std::size_t(h >> shift);
    }

    template <typename Moved>
    void Grow(Moved moved)
    {
        std::vector<const Person*> old = std::move(keys);
        const std::size_t size = old.empty() ? 16 : 2 * old.size();
        keys.assign(size, nullptr);
        shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1)
            --shift;
        for (std::size_t from = 0; from < old.size(); ++from) {
            if (old[from] == nullptr)
                continue;
            std::size_t at = SlotFor(old[from]);
            while (keys[at] != nullptr)
                at = (at + 1) & (keys.size() - 1);
            keys[at] = old[from];
            moved(from, at, size);
        }
    }

    std::vector<const Person*> keys; // a power of two of them, none where empty
    std::size_t count = 0;
    int shift = 64; // 64 - log2(keys.size())
};

class PersonSet : public PersonSlots {
public:
    // True when p was not in the set; p must not be none.
    bool Insert(const Person* p)
    {
        bool added = false;
        Take(p, added, [](std::size_t, std::size_t, std::size_t) {});
        return added;
    }
    bool Contains(const Person* p) const { return Find(p) != kNone; }
};

template <typename Value>
class PersonMap : public PersonSlots {
public:
    // p's value, or none; valid until the next change of the map.
    const Value* Find(const Person* p) const
    {
        const std::size_t at = PersonSlots::Find(p);
        return at != kNone ? &values[at] : nullptr;
    }
    bool Contains(const Person* p) const { return PersonSlots::Find(p) != kNone; }
    // Sets p's value, whether p was there or not.
    void Set(const Person* p, Value value)
    {
        bool added = false;
        values[Slot(p, added)] = value;
    }
    // Adds p with value unless p is there already, whose value then stays.
    void Add(const Person* p, Value value)
    {
        bool added = false;
        const std::size_t at = Slot(p, added);
        if (added)
            values[at] = value;
    }

private:
    std::size_t Slot(const Person* p, bool& added)
    {
        std::vector<Value> old;
        const std::size_t at = Take(p, added, [&](std::size_t from, std::size_t to, std::size_t size) {
            if (old.empty()) {
                old = std::move(values);
                values.assign(size, Value {});
            }
            values[to] = old[from];
        });
        if (values.size() != SlotCount())
            values.resize(SlotCount()); // the first growth moves nothing
        return at;
    }

    std::vector<Value> values; // beside the slots
};

} // namespace quorvell
