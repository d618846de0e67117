#pragma once

// The checks behind ReadAndCheckFamilyFile: the lines of a family text that the reader
// passes over in silence, and what the whole family shows once it is read.

#include "family/FamilyFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;
struct FamilyFindings;

// The persons nothing links to the focus member (through unions and parents), who are
// therefore never drawn, in store order.
std::vector<const Person*> UnlinkedPersons(const FamilyStore& store);

// Takes the family text's bytes apart line by line as the reader does, and adds a finding
// for every line it could not use or that looks like a mistake. `store` is the family the
// reader made of the same bytes; the lines where the unlinked persons are first named
// go into findings.personLines.
void CheckFamilyText(std::string text, const FamilyStore& store,
                     const std::vector<const Person*>& unlinked, FamilyFindings& findings);

// The unlinked persons, and pictures that are missing or cannot be drawn.
void CheckFamilyStore(const FamilyStore& store, const std::vector<const Person*>& unlinked,
                      FamilyFindings& findings, const PictureProbe& probe);

// The keyword form nearest to a word that is none, or empty when none is near.
std::string_view NearestKeyword(std::string_view word);

} // namespace quorvell
