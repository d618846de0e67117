#pragma once

// Reading a family file into a store, for every part of the program that does: the
// document windows, the reload and the dump and snapshot modes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorvell {

class FamilyStore;
struct FamilyFileInfo;
struct FamilyFindings;

// Reads the family file at path, a family text or a GEDCOM file, into store (which must
// be empty); with findings also what the file holds that could not be used, with info
// what kind of file it was. Shows nothing: on failure returns why the file could not be
// read ("No such file", "Permission denied", ...), for the caller to report.
// With PipeFiles::Refuse, a pipe, a device or a socket is not read but refused ("It is a
// pipe or a device, not a file"), since reading it may wait for ever.
enum class PipeFiles : std::uint8_t { Read, Refuse };
std::optional<std::string> LoadFamilyFile(const std::string& path, FamilyStore& store,
                                          FamilyFindings* findings = nullptr,
                                          FamilyFileInfo* info = nullptr,
                                          PipeFiles pipes = PipeFiles::Read);

// The reason for a family file too large for the memory given, with how far the reading
// came: "Not enough memory to read it (N persons read of M MB)". LoadFamilyFile returns
// it when reading runs out of memory.
std::string NotEnoughMemory(const std::string& path, std::size_t persons);
// The reason for a family file read in full whose tree does not fit in the memory given:
// "Not enough memory to show it (N persons read)".
std::string NotEnoughMemoryToShow(std::size_t persons);

// The file dialog's filter for the family files the program reads.
std::string FamilyFileFilter();

// The message for a family file that cannot be read: "Error Reading Family File", then
// the file's name and the reason on the lines below it.
std::string FamilyFileErrorText(const std::string& path, const std::string& reason);
// The same on one line, its parts joined by ": ", for standard error.
std::string OneLine(const std::string& text);

} // namespace quorvell
