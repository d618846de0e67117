#pragma once

// Writes a store as a family text file a person can go on editing by hand: one block
// per person, the focus member first, then everyone in the store's order. Reading the
// written file gives the same store, except where the text format cannot say a thing
// (WriteReport counts those).

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;

// The order of the blocks: the focus member, then every other person in store order.
std::vector<Person*> WritingOrder(const FamilyStore& store);

struct WriteReport {
    std::size_t marked = 0;         // persons whose name got a distinguishing mark
    std::size_t unnamed = 0;        // persons without a name, written as "Unnamed"
    std::size_t changedTexts = 0;   // names and values with a keyword word, capitalised
    std::size_t lostLinks = 0;      // children of a union other than their parents'
    std::size_t lostUnionFacts = 0; // unions without a spouse that have a date, place or pictures
    std::size_t lostUnions = 0;     // unions with one partner and no children
    std::size_t datesWithoutYear = 0;
    std::size_t lostPlaces = 0; // marriage places ending in a year, which read as its date
    std::size_t cutTexts = 0;   // names and values too long for a line, cut short
    std::size_t splitNotes = 0; // notes too long for a line, written as several
    std::size_t yearsOnly = 0;  // dates of another calendar, written as their Gregorian year
    std::size_t openSexes = 0;  // persons of open sex, written as men
    std::size_t surnamesApart = 0; // persons whose surname is not their name's last word
    std::size_t factsAsNotes = 0;  // titles and occupations, written as notes
};

// The name each person of the store gets in the written file, in store order: persons who
// share a name get a mark before their surname ("Anna (2) Berg") so that they stay two
// persons, and a person without a name is "Unnamed".
struct WrittenName {
    std::string name;
    bool marked = false;  // differs from the name as written for the mark alone
    bool unnamed = false; // the person had no name
    bool changed = false; // a keyword word was capitalised, or a leading "-" dropped
    bool cut = false;     // too long for a line, cut short
};
std::vector<WrittenName> WrittenNames(const FamilyStore& store);

// False when the stream failed.
bool WriteFamilyText(const FamilyStore& store, std::ostream& out, WriteReport& report);

// What the text written from original, read back as readBack, does not give back as the
// writer meant to (beyond what WriteReport counts). The property of the writer: no
// persons and no couples for any store.
struct ReadBackDifferences {
    // Persons missing or with another gender, dates, places, parents or partners; every
    // person more.
    std::size_t persons = 0;
    // Couples missing, the other way round, or with other dates, place or children's order.
    std::size_t couples = 0;
    // Persons otherwise the same whose couples of one year (or none) come in another order.
    std::size_t partnerOrders = 0;
    std::size_t Total() const { return persons + couples + partnerOrders; }
};
ReadBackDifferences CountReadBackDifferences(const FamilyStore& original,
                                             const FamilyStore& readBack);

} // namespace quorvell
