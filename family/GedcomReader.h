#pragma once

// Reads a GEDCOM file (the line grammar of 5.5 and 5.5.1, and what version 7 files keep
// of it) into a FamilyStore: each INDI record one person, each FAM record one union.
// Persons are linked by their record ids, never by name.

#include "family/GedcomCharset.h"

#include <string>
#include <string_view>

namespace quorvell {

class FamilyStore;
struct FamilyFindings;

// Whether the bytes begin like a GEDCOM file: an optional byte-order mark, then a first
// line "0 HEAD".
bool LooksLikeGedcom(std::string_view head);

// Reads the whole file content into the store, links and sorts it. Picture file names
// are resolved against `folder` (empty: the working directory). With findings, what
// could not be used is added there. Returns the character set the file was read in.
GedcomCharset ReadGedcom(std::string_view bytes, const std::string& folder, FamilyStore& store,
                         FamilyFindings* findings);

} // namespace quorvell
