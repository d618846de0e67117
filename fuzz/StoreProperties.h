#pragma once

// The properties both family targets check on a store: written as a family text and read
// back as any later reading would, it gives the family the writer meant; and every lookup
// agrees with a scan of the lists, after the reader's sort and again after changes made
// later (a child for every union and a union for the focus member).

#include "FuzzFile.h"

#include "family/FamilyFile.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"
#include "tests/support/StoreChecks.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace quorvell::fuzz {

// converted holds the written text between runs.
inline void RequireLosslessConversion(const FamilyStore& store, FuzzFile& converted)
{
    std::ostringstream text;
    WriteReport report;
    Require(WriteFamilyText(store, text, report), "the family text is written");
    const std::string written = text.str();
    converted.Set(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    FamilyStore back;
    ReadFamilyFile(converted.path, back);
    Require(back.persons.size() == store.persons.size(), "the converted family holds every person");
    // The order of a person's couples of one year is told on the error output, not kept.
    const ReadBackDifferences differences = CountReadBackDifferences(store, back);
    Require(differences.persons == 0, std::to_string(differences.persons) +
                " persons read back from the family text otherwise than written");
    Require(differences.couples == 0, std::to_string(differences.couples) +
                " couples read back from the family text otherwise than written");
}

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
