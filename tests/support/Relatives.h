#pragma once

// The relatives a scene must show: every named person linked to the focus member by a
// chain of parent links (mother, father, either way) and partner links (the partners of
// each of a person's unions), whatever the persons on the chain are called.
// Header-only, for the tree tests and the fuzz targets alike.

#include "family/FamilyStore.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvell {

inline std::vector<const Person*> ConnectedNamedPersons(const FamilyStore& store)
{
    std::vector<const Person*> found;
    if (store.focus == nullptr)
        return found;
    std::unordered_map<const Person*, std::vector<const Person*>> children;
    for (const auto& p : store.persons) {
        for (const Person* parent : { p->mother, p->father })
            if (parent != nullptr)
                children[parent].push_back(p.get());
    }
    std::unordered_set<const Person*> seen { store.focus };
    std::vector<const Person*> queue { store.focus };
    auto reach = [&](const Person* p) {
        if (p != nullptr && seen.insert(p).second)
            queue.push_back(p);
    };
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const Person* p = queue[i];
        if (!p->name.empty())
            found.push_back(p);
        reach(p->mother);
        reach(p->father);
        if (auto at = children.find(p); at != children.end())
            for (const Person* child : at->second)
                reach(child);
        for (const Union* u : p->unions) {
            if (u != nullptr) {
                reach(u->partner1);
                reach(u->partner2);
            }
        }
    }
    return found;
}

} // namespace quorvell
