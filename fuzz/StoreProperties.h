#pragma once

// The property both family targets check on a store: every lookup agrees with a scan of
// the lists, after the reader's sort and again after changes made later (a child for
// every union and a union for the focus member).

#include "FuzzFile.h"

#include "family/FamilyStore.h"
#include "tests/support/StoreChecks.h"

namespace quorvell::fuzz {

inline void RequireTrueLookups(FamilyStore& store)
{
    Require(store.persons.empty() || store.focus != nullptr, "a family has a focus member");
    Require(FirstStoreDisagreement(store).empty(),
            "after sorting: " + FirstStoreDisagreement(store));
    if (store.focus == nullptr)
        return;
    Person* late = store.FindOrCreatePerson("Late Addition");
    for (auto& u : store.unions)
        u->AddChild(late);
    auto* u = new Union(store.focus, late);
    store.focus->AddUnion(u, &store);
    late->AddUnion(u, &store);
    Require(FirstStoreDisagreement(store).empty(),
            "after appends: " + FirstStoreDisagreement(store));
}

} // namespace quorvell::fuzz
