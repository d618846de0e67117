#pragma once

#include <QString>

#include <cstddef>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;

// The text a search compares: letters without their accents, in case-folded form, every
// run of other characters (spaces, hyphens, apostrophes) one space, no space at either
// end. "Östling" and "ostling" fold alike, and so do "Sołowiej" and "solowiej".
QString FoldForSearch(const QString& text);

// The named persons of a family as the find field offers them, in the store's order
// (by surname). A typed text matches a name when each of its words begins a word of the
// name, ignoring case and accents. Persons who share a name are labelled with their
// birth year to tell them apart.
class PersonSearch {
public:
    struct Entry {
        Person* person = nullptr; // not owned
        QString label;            // the name, "(born 1901)" added when it is shared
        QString folded;           // the name folded, words after single spaces
    };

    explicit PersonSearch(const FamilyStore& store);

    const std::vector<Entry>& Entries() const { return entries; }
    // The entries that match typed, at most limit of them.
    std::vector<const Entry*> Matches(const QString& typed, std::size_t limit) const;
    // The person typed names: the entry whose label it is, else the first that matches
    // it; none when nothing matches.
    Person* Resolve(const QString& typed) const;

private:
    std::vector<Entry> entries;
};

} // namespace quorvell
