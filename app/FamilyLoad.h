#pragma once

// Reading a family file into a store, for every part of the program that does: the
// document windows, the reload and the dump and snapshot modes.

#include <optional>
#include <string>

namespace quorvell {

class FamilyStore;

// Reads the family file at path into store (which must be empty) and sets the store's
// folder to the file's, for the pictures. Shows nothing: on failure returns why the file
// could not be read ("No such file", "Permission denied", ...), for the caller to report.
std::optional<std::string> LoadFamilyFile(const std::string& path, FamilyStore& store);

// The file dialog's filter for the family files the program reads.
std::string FamilyFileFilter();

// The message for a family file that cannot be read: "Error Reading Family File", then
// the file's name and the reason on the lines below it.
std::string FamilyFileErrorText(const std::string& path, const std::string& reason);
// The same on one line, its parts joined by ": ", for standard error.
std::string OneLine(const std::string& text);

} // namespace quorvell
