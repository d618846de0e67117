#pragma once

// A set of persons that only grows, for the walks of tree growth that ask "seen already?"
// once per relative: the pointers lie in one open table (linear probing, at most half
// full), so that a lookup is one hash and mostly one cache line, with nothing allocated
// per person.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvell {

class Person;

class PersonSet {
public:
    // True when p was not in the set; p must not be none.
    bool Insert(const Person* p)
    {
        if (2 * (count + 1) > slots.size())
            Grow();
        std::size_t at = SlotFor(p);
        while (slots[at] != nullptr) {
            if (slots[at] == p)
                return false;
            at = (at + 1) & (slots.size() - 1);
        }
        slots[at] = p;
        ++count;
        return true;
    }

    bool Contains(const Person* p) const
    {
        if (count == 0)
            return false;
        std::size_t at = SlotFor(p);
        while (slots[at] != nullptr) {
            if (slots[at] == p)
                return true;
            at = (at + 1) & (slots.size() - 1);
        }
        return false;
    }

    std::size_t Size() const { return count; }

private:
    std::size_t SlotFor(const Person* p) const
    {
        // Fibonacci hashing of the address: the high bits of the product, as many as the
        // table has slots.
        const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(p)) *
            0x9E3779B97F4A7C15ULL;
        return std::size_t(h >> shift);
    }

    void Grow()
    {
        std::vector<const Person*> old = std::move(slots);
        const std::size_t size = old.empty() ? 16 : 2 * old.size();
        slots.assign(size, nullptr);
        shift = 64;
        for (std::size_t s = size; s > 1; s >>= 1)
            --shift;
        count = 0;
        for (const Person* p : old) {
            if (p != nullptr)
                Insert(p);
        }
    }

    std::vector<const Person*> slots; // a power of two of them, none where empty
    std::size_t count = 0;
    int shift = 64; // 64 - log2(slots.size())
};

} // namespace quorvell
