#pragma once

// The status-bar texts of signs: a person's name, birth year and relation to the focus
// member; a union's partners and year. The relations come from a Kinship table made once
// for each store and focus member and kept until either changes.

#include "family/Kinship.h"

#include <memory>
#include <string>

namespace quorvell {

class FamilyStore;
class Person;
class Union;

class SignStatus {
public:
    // "Name (born in 1901) - aunt"; without a birth year "Name - aunt"; the focus member and
    // a person linked to nobody of the focus member's family get no relation. store none:
    // no relation.
    std::string PersonText(const FamilyStore* store, const Person& person);
    // "Partner1 & Partner2 (joined in 1929) ".
    static std::string UnionText(const Union& u);
    // The table for the store's focus member, made on first use; none without a store.
    const Kinship* TableFor(const FamilyStore* store);
    // Drops the table: its store may be gone.
    void Forget()
    {
        table.reset();
        tableStore = nullptr;
    }

private:
    std::unique_ptr<Kinship> table;
    const FamilyStore* tableStore = nullptr;
};

// The person's name with " (born in 1901) " when the store knows the birth year.
std::string NameAndBirthText(const Person& person);

} // namespace quorvell
