#pragma once

// The checks behind ReadAndCheckFamilyFile: the lines of a family text that the reader
// passes over in silence, and what the whole family shows once it is read.

#include "family/FamilyFile.h"

#include <string>
#include <string_view>

namespace quorvell {

class FamilyStore;
struct FamilyFindings;

// Reads the text file again, line by line as the reader does, and adds a finding for
// every line it could not use or that looks like a mistake. `store` is the family the
// reader made of the same file.
void CheckFamilyText(const std::string& path, const FamilyStore& store, FamilyFindings& findings);

// Persons nothing links to the focus member, and pictures that are missing or cannot
// be drawn.
void CheckFamilyStore(const FamilyStore& store, FamilyFindings& findings, const PictureProbe& probe);

// The keyword form nearest to a word that is none, or empty when none is near.
std::string_view NearestKeyword(std::string_view word);

} // namespace quorvell
