#pragma once

// The --focus NAME option of every command-line mode: the person the tree grows around
// instead of the family file's first person.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;
struct FamilyFindings;

// The process exit code when NAME names nobody in the family file.
inline constexpr int kUnknownFocusExit = 2;

// The message for a NAME that names nobody.
inline std::string UnknownFocusMessage(const std::string& name, const std::string& file)
{
    return "No person is named \"" + name + "\" in " + file +
        " (--focus needs a name exactly as the file writes it)";
}

// The process exit code when NAME names several persons.
inline constexpr int kAmbiguousFocusExit = 2;

// Whom a --focus NAME names: every person of exactly that name; else, for a GEDCOM record
// id such as "@I12@", the person of that record (the findings of the read hold each
// record's id; without them ids are not looked up); else the person whose name --convert writes
// with a mark for namesakes ("Anna (2) Berg"). person is set when exactly one fits.
struct FocusLookup {
    Person* person = nullptr;
    std::vector<Person*> candidates;
};
FocusLookup LookUpFocus(const FamilyStore& store, const FamilyFindings* findings,
                        const std::string& name);

// What --focus takes to name the person: the name when no one else has it, else the
// record id (GEDCOM) or the marked name.
std::string FocusNameOf(const FamilyStore& store, const FamilyFindings* findings,
                        const Person& person);

// "Name (1801-1860), child of Father and Mother": a person told apart from namesakes.
std::string PersonSummary(const Person& person);

// The message for a NAME that names several persons: one line, then one line for each
// with its summary and its record id (or, without one, its marked name).
std::string AmbiguousFocusMessage(const FamilyStore& store, const FamilyFindings* findings,
                                  const std::string& file, const std::string& name,
                                  const std::vector<Person*>& candidates);

// A dump mode's start: the family file read into `store` and, with --focus NAME, the
// person NAME names put in `named` (left alone without the option). On a failure the
// message goes to `err` and the process's exit code comes back.
std::optional<int> ReadFamilyAndFocus(const std::string& file,
                                      const std::optional<std::string>& focusName,
                                      FamilyStore& store, Person*& named, std::ostream& err);

} // namespace quorvell
