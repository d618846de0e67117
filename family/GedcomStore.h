#pragma once

// The persons and families of a GEDCOM file on their way into the store. Persons are
// made as their records are read; the unions are made by Link, in the order in which
// reading the file that --convert writes would make them, so that the converted file
// reads back into the same store.

#include "family/RecordTexts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;
struct FamilyFindings;

struct GedcomPerson {
    Person* person = nullptr;
    std::size_t line = 0;
    bool sexGiven = false;
    std::optional<std::string> marriedName;
};

struct GedcomUnion {
    std::size_t line = 0;
    std::string id;
    std::optional<std::size_t> husband; // indexes into GedcomFamily::persons
    std::optional<std::size_t> wife;
    std::vector<std::size_t> children;
    DateText date;
    std::optional<std::string> place;
    DateText divorceDate;
    std::vector<std::pair<std::string, std::optional<std::string>>> pictures; // file, caption
};

class GedcomFamily {
public:
    explicit GedcomFamily(FamilyStore& store);

    // A new person with an empty name, appended to the store; the first is the focus.
    Person* AddPerson();
    // Makes the unions, links parents and children, records the years and sorts the store.
    void Link(FamilyFindings* findings);

    std::vector<GedcomPerson> persons;
    std::vector<GedcomUnion> unions;

private:
    FamilyStore& store;
};

} // namespace quorvell
