#pragma once

// Reading a family file of either kind: a GEDCOM file, recognised by its content, or
// else a family text file. Every caller that opens a family file goes through here.

#include "family/GedcomCharset.h"

#include <functional>
#include <string>

namespace quorvell {

class FamilyStore;
struct FamilyFindings;

enum class FamilyFormat : std::uint8_t { Text, Gedcom };

struct FamilyFileInfo {
    bool opened = false;
    FamilyFormat format = FamilyFormat::Text;
    GedcomCharset charset = GedcomCharset::Utf8; // GEDCOM only
};

// Reads the file into the store, linked and sorted. When it cannot be opened,
// "Error Reading Family File" is shown through ShowErrorMessage and the store stays empty.
FamilyFileInfo ReadFamilyFile(const std::string& path, FamilyStore& store);

// Whether a picture file is one Quorvell can draw; the program decides with its loaders.
using PictureProbe = std::function<bool(const std::string& path)>;

// ReadFamilyFile, and everything in the file that could not be used or is likely a
// mistake, in line order. Without a probe, pictures are only checked to exist.
FamilyFileInfo ReadAndCheckFamilyFile(const std::string& path, FamilyStore& store,
                                      FamilyFindings& findings, const PictureProbe& probe = {});

} // namespace quorvell
