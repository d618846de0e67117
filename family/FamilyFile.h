#pragma once

// Reading a family file of either kind: a GEDCOM file, recognised by its content, or
// else a family text file. Every caller that opens a family file goes through here.
// The file is read once: its bytes serve telling the kinds apart, reading and checking,
// so that a file that changes meanwhile cannot give findings for other bytes.

#include "family/GedcomCharset.h"
#include "family/LargePages.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// Why a family file could not be read. The program words it for the user.
enum class ReadFailure : std::uint8_t {
    NoSuchFile,       // no file of that name, or a folder on the way that is none
    PermissionDenied, // the file may not be read
    Folder,           // the name is a folder's
    Unreadable,       // any other failure to open it (no memory for it throws std::bad_alloc)
    NotFamily,        // read, but its head says it is no family file (FamilyContent)
};

struct FamilyFileError {
    ReadFailure reason = ReadFailure::Unreadable;
    std::string path;
    std::string_view notFamily; // for NotFamily: FamilyContent's words
};

// A family file's bytes, read whole. The text reader takes them apart where they lie.
struct FamilyBytes {
    std::unique_ptr<char, LargeFree> data;
    std::size_t size = 0;
    std::string_view View() const { return { data.get(), size }; }
};

// The bytes of the file at path, read once from start to end (a pipe or a file that grows
// is read on to its end; a read error ends the file where it happened), or why they
// cannot be read.
struct FamilyBytesRead {
    FamilyBytes bytes;
    std::optional<FamilyFileError> error;
};
FamilyBytesRead ReadWholeFamilyFile(const std::string& path);
// Drops a UTF-8 byte-order mark at the start of a family text's bytes: it is no part of
// the first person's name.
void DropByteOrderMark(FamilyBytes& bytes);

struct FamilyFileInfo {
    // Set when the file could not be read or is no family file; the store then stays
    // empty.
    std::optional<FamilyFileError> error;
    FamilyFormat format = FamilyFormat::Text;
    GedcomCharset charset = GedcomCharset::Utf8; // GEDCOM only
    bool Opened() const { return !error.has_value(); }
};

// Reads the file into the store, linked and sorted. Shows nothing: when it cannot be
// read, the store stays empty and the result says why.
FamilyFileInfo ReadFamilyFile(const std::string& path, FamilyStore& store);

// Whether a picture file is one Quorvell can draw; the program decides with its loaders.
using PictureProbe = std::function<bool(const std::string& path)>;

// ReadFamilyFile, and everything in the file that could not be used or is likely a
// mistake, in line order; a file without persons says so ("no persons"). Without a
// probe, pictures are only checked to exist.
FamilyFileInfo ReadAndCheckFamilyFile(const std::string& path, FamilyStore& store,
                                      FamilyFindings& findings, const PictureProbe& probe = {});

} // namespace quorvell
