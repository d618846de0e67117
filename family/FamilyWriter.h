#pragma once

// Writes a store as a family text file a person can go on editing by hand: one block
// per person, the focus member first, then everyone in the store's order. Reading the
// written file gives the same store, except where the text format cannot say a thing
// (WriteReport counts those).

#include <cstddef>
#include <ostream>
#include <string>
#include <unordered_map>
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
};

// The name each person was written under.
using WrittenNames = std::unordered_map<const Person*, std::string>;

// False when the stream failed. With written, also the name each person got.
bool WriteFamilyText(const FamilyStore& store, std::ostream& out, WriteReport& report,
                     WrittenNames* written = nullptr);

// What the text written from original, read back as readBack, does not give back as the
// writer meant to (beyond what WriteReport counts).
struct ReadBackDifferences {
    // Persons missing or with another gender, dates, places or parents; every person more.
    std::size_t persons = 0;
    // Couples missing, the other way round, or with other dates, place or children's order.
    std::size_t couples = 0;
    // Persons otherwise the same whose couples of one year (or none) come in another order.
    std::size_t partnerOrders = 0;
    std::size_t Total() const { return persons + couples + partnerOrders; }
};
ReadBackDifferences CountReadBackDifferences(const FamilyStore& original,
                                             const FamilyStore& readBack,
                                             const WrittenNames& names);

} // namespace quorvell
