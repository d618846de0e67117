// The family reader on any bytes, then the store's lookups against scans of its lists,
// after the sort and again after appends made later.

#include "FuzzFile.h"

#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "tests/support/StoreChecks.h"

#include <memory>

using namespace quorvell;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzz::FuzzFile file;
    file.Set(data, size);
    FamilyStore store;
    FamilyReader reader(file.path, store);
    fuzz::Require(reader.opened, "the input file opens");
    fuzz::Require(store.persons.empty() || store.focus != nullptr, "a family has a focus member");
    fuzz::Require(FirstStoreDisagreement(store).empty(), "after sorting: " + FirstStoreDisagreement(store));

    // Later changes: a child for every union and a union for the focus member.
    if (store.focus != nullptr) {
        Person* late = store.FindOrCreatePerson("Late Addition");
        for (auto& u : store.unions)
            u->AddChild(late);
        auto* u = new Union(store.focus, late);
        store.focus->AddUnion(u, &store);
        late->AddUnion(u, &store);
        fuzz::Require(FirstStoreDisagreement(store).empty(), "after appends: " + FirstStoreDisagreement(store));
    }
    return 0;
}
