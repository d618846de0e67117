#pragma once

// Checks a store's lookups against plain scans of its lists: every answer an index gives
// must be the one a linear search gives. Returns the first disagreement found, or an
// empty text. Header-only, for the family tests and the fuzz targets alike.

#include "family/FamilyStore.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quorvell {

inline std::string FirstStoreDisagreement(const FamilyStore& store)
{
    std::unordered_map<std::string_view, const Person*> firstByName;
    std::unordered_map<std::string_view, std::size_t> firstBySurname;
    for (std::size_t i = 0; i < store.persons.size(); ++i) {
        const Person* p = store.persons[i].get();
        if (!p->name.empty())
            firstByName.emplace(p->name, p);
        if (auto surname = p->SurnameOf())
            firstBySurname.emplace(*surname, i);
    }
    for (const auto& owned : store.persons) {
        const Person* p = owned.get();
        if (!p->name.empty() && store.FindPerson(p->name) != firstByName[p->name])
            return "FindPerson(\"" + p->name + "\") is not the first of that name";
        const auto surname = p->SurnameOf();
        if (store.SurnameIndex(*p) != (surname ? firstBySurname[*surname] : 0))
            return "SurnameIndex of \"" + p->name + "\"";
        // Every partner and child of each union, and the person, through every lookup;
        // the scans keep the first union in list order, as the lookups must.
        std::unordered_map<const Person*, const Union*> firstWithPartner;
        std::unordered_map<const Person*, const Union*> firstWithChild;
        for (const Union* u : p->unions) {
            firstWithPartner.emplace(u->partner1, u);
            firstWithPartner.emplace(u->partner2, u);
            for (const Person* child : u->children)
                firstWithChild.emplace(child, u);
        }
        auto scanned = [](const auto& map, const Person* key) -> const Union* {
            auto at = map.find(key);
            return at == map.end() ? nullptr : at->second;
        };
        for (const Union* u : p->unions) {
            const Person* partners[] = { u->partner1, u->partner2, p };
            for (const Person* other : partners)
                if (p->FindUnionWith(other) != scanned(firstWithPartner, other))
                    return "FindUnionWith on \"" + p->name + "\"";
            for (const Person* child : u->children)
                if (p->FindUnionWithChild(child) != scanned(firstWithChild, child))
                    return "FindUnionWithChild on \"" + p->name + "\"";
        }
    }
    for (const auto& u : store.unions) {
        std::unordered_set<const Person*> members(u->children.begin(), u->children.end());
        if (members.size() != u->children.size())
            return "a union lists a child twice";
        for (const Person* child : u->children)
            if (!u->HasChild(child))
                return "HasChild misses a listed child";
        for (const Person* partner : { u->partner1, u->partner2 })
            if (partner != nullptr && !members.count(partner) && u->HasChild(partner))
                return "HasChild finds a partner who is no child";
    }
    return {};
}

} // namespace quorvell
