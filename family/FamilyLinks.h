#pragma once

// Who is linked to whom: persons joined by parent, partner and child links form families,
// and a tree grown around anyone of a family shows all of it.

#include <cstddef>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;

// Whether the person has a parent, a partner or a child.
bool IsLinked(const Person& person);

// The families of the store: for each person, by position in the store's list, the number
// of its family (0 upward, in the order of each family's first person), and each family's
// size.
struct Families {
    std::vector<std::size_t> familyOf;
    std::vector<std::size_t> sizes;
};
Families FamiliesOf(const FamilyStore& store);

// The person a tree starts from: the store's focus member when linked to anyone (or when
// nobody at all is linked); otherwise the first person, in the store's order, of the
// largest family (of equal ones, the one whose first person comes first) who has a name.
// None for an empty store.
Person* StartPerson(const FamilyStore& store);

} // namespace quorvell
