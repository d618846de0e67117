#pragma once

// Reading a family file of either kind: a GEDCOM file, recognised by its content, or
// else a family text file. Every caller that opens a family file goes through here.

#include "family/GedcomCharset.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quorvell {

class FamilyStore;
struct FamilyFindings;

enum class FamilyFormat : std::uint8_t { Text, Gedcom };

// How many of a file's first bytes tell what it is.
inline constexpr std::size_t kFamilyHeadBytes = 4096;

// What a file's first bytes say it is.
struct FamilyContent {
    FamilyFormat format = FamilyFormat::Text;
    // Why the file is no family file of either kind, in words a message can follow
    // "Not a family file: " with ("it is a PNG picture", "it holds a NUL byte, so it is
    // not text"); empty for a family file. Refers to a constant.
    std::string_view notFamily;
};

// Decides from the head of a file (its first kFamilyHeadBytes, or all of a shorter
// file) whether it is GEDCOM, family text or neither. Only reads the bytes.
FamilyContent FamilyContentOf(std::string_view head);

struct FamilyFileInfo {
    bool opened = false;
    FamilyFormat format = FamilyFormat::Text;
    GedcomCharset charset = GedcomCharset::Utf8; // GEDCOM only
    // Set when the file was refused as no family file (see FamilyContent); opened is
    // then false.
    std::string_view notFamily;
};

// Reads the file into the store, linked and sorted. When it cannot be opened, or is no
// family file, "Error Reading Family File" is shown through ShowErrorMessage and the
// store stays empty.
FamilyFileInfo ReadFamilyFile(const std::string& path, FamilyStore& store);

// Whether a picture file is one Quorvell can draw; the program decides with its loaders.
using PictureProbe = std::function<bool(const std::string& path)>;

// ReadFamilyFile, and everything in the file that could not be used or is likely a
// mistake, in line order; a file without persons says so ("no persons"). Without a
// probe, pictures are only checked to exist.
FamilyFileInfo ReadAndCheckFamilyFile(const std::string& path, FamilyStore& store,
                                      FamilyFindings& findings, const PictureProbe& probe = {});

} // namespace quorvell
