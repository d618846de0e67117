/*
 * Groups the store's persons into families by walking parent, partner and child pointers breadth
 * first, and uses the family sizes to choose where a tree starts. The full walk is run by
 * StartPerson only when the focus person is missing or has no link. Nothing is kept between calls,
 * and the store is only read.
 */
#include "family/FamilyLinks.h"

#include "family/FamilyStore.h"

#include <unordered_map>

namespace quorvell {

bool IsLinked(const Person& person)
{
    if (person.mother != nullptr || person.father != nullptr)
        return true;
    for (const Union* u : person.unions) {
        // A union that names this person on both sides gives the person back here, so it links
        // nobody unless it has children.
        const Person* other = u->partner1 == &person ? u->partner2 : u->partner1;
        if ((other != nullptr && other != &person) || u->children.size() > 0)
            return true;
    }
    return false;
}

Families FamiliesOf(const FamilyStore& store)
{
    const std::size_t count = store.persons.size();
    std::unordered_map<const Person*, std::size_t> positions;
    positions.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        positions.emplace(store.persons[i].get(), i);
    constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
    Families families;
    families.familyOf.assign(count, kUnset);
    std::vector<std::size_t> queue;
    for (std::size_t first = 0; first < count; ++first) {
        if (families.familyOf[first] != kUnset)
            continue;
        const std::size_t family = families.sizes.size();
        families.sizes.push_back(0);
        queue.assign(1, first);
        families.familyOf[first] = family;
        // Numbering a person when queued, not when visited, keeps a child reached through both
        // parents from being counted twice. Pointers to persons outside the store's list are
        // passed over.
        const auto reach = [&](const Person* p) {
            if (p == nullptr)
                return;
            const auto at = positions.find(p);
            if (at != positions.end() && families.familyOf[at->second] == kUnset) {
                families.familyOf[at->second] = family;
                queue.push_back(at->second);
            }
        };
        // By index, since reach appends to the queue while it is walked and may move its memory.
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const Person& person = *store.persons[queue[i]];
            ++families.sizes[family];
            reach(person.mother);
            reach(person.father);
            for (const Union* u : person.unions) {
                reach(u->partner1);
                reach(u->partner2);
                for (const Person* child : u->children)
                    reach(child);
            }
        }
    }
    return families;
}

Person* StartPerson(const FamilyStore& store)
{
    if (store.focus != nullptr && IsLinked(*store.focus))
        return store.focus;
    const Families families = FamiliesOf(store);
    std::size_t largest = 0;
    // Strictly larger only: sizes 3, 5, 5 choose family 1, not 2.
    for (std::size_t f = 1; f < families.sizes.size(); ++f) {
        if (families.sizes[f] > families.sizes[largest])
            largest = f;
    }
    if (families.sizes.empty() || families.sizes[largest] < 2)
        return store.focus;
    // A person without a name gets no sign to grow a tree from.
    for (std::size_t i = 0; i < store.persons.size(); ++i) {
        if (families.familyOf[i] == largest && !store.persons[i]->name.empty())
            return store.persons[i].get();
    }
    // Everyone in the largest family is nameless; the focus may be null.
    return store.focus;
}

} // namespace quorvell
