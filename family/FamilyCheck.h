#pragma once

// The checks behind ReadAndCheckFamilyFile: the lines of a family text that the reader
// passes over in silence, and what the whole family shows once it is read.

#include "family/FamilyFile.h"

#include <cstdint>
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
// The same for the tree grown around `from`.
std::vector<const Person*> UnlinkedPersons(const FamilyStore& store, const Person* from);

// How the unlinked persons are reported: one finding each, where each is first named, or
// one summary with their number and the first few names.
enum class UnlinkedReport : std::uint8_t { EachPerson, Summary };

// Takes the family text's bytes apart line by line as the reader does, and adds a finding
// for every line it could not use or that looks like a mistake. `store` is the family the
// reader made of the same bytes; the lines where the unlinked persons are first named
// go into findings.personLines.
void CheckFamilyText(std::string text, const FamilyStore& store,
                     const std::vector<const Person*>& unlinked, FamilyFindings& findings);

// The persons not linked to `from` (the person the tree grows around), and pictures that
// are missing or cannot be drawn.
void CheckFamilyStore(const FamilyStore& store, const Person* from,
                      const std::vector<const Person*>& unlinked, UnlinkedReport report,
                      FamilyFindings& findings, const PictureProbe& probe);

// The keyword form nearest to a word that is none, or empty when none is near.
std::string_view NearestKeyword(std::string_view word);

} // namespace quorvell
