#include "app/FocusOption.h"

#include "app/FamilyLoad.h"
#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"

#include <fstream>
#include <iterator>
#include <ostream>
#include <string_view>

namespace quorvell {

namespace {

// "@I12@" and the like: a GEDCOM record id.
bool IsRecordId(std::string_view name)
{
    return name.size() >= 3 && name.front() == '@' && name.back() == '@' &&
        name.find(' ') == std::string_view::npos;
}

// The lines of a file, numbered from 1 (index 0 unused), ended by CR, LF or CR LF as the
// GEDCOM reader counts them; only read for a record id. Of a UTF-16 file, the low byte of
// each unit: the record lines are ASCII.
std::vector<std::string> FileLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool bigEndian = bytes.size() >= 2 && (bytes.starts_with("\xFE\xFF") ||
                                                 (bytes[0] == '\0' && bytes[1] != '\0'));
    const bool littleEndian = bytes.size() >= 2 && (bytes.starts_with("\xFF\xFE") ||
                                                    (bytes[0] != '\0' && bytes[1] == '\0'));
    if (bigEndian || littleEndian) {
        std::string low;
        for (std::size_t i = bigEndian ? 1 : 0; i < bytes.size(); i += 2)
            low += bytes[i];
        bytes = std::move(low);
    }
    std::vector<std::string> lines(1);
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// The record id of a GEDCOM line "0 @I12@ INDI", or empty.
std::string RecordIdOf(std::string_view line)
{
    const std::size_t at = line.find('@');
    if (at == std::string_view::npos ||
        line.substr(0, at).find_first_not_of("0 \t\xEF\xBB\xBF") != std::string_view::npos)
        return {};
    const std::size_t end = line.find('@', at + 1);
    return end == std::string_view::npos ? std::string()
                                         : std::string(line.substr(at, end - at + 1));
}

std::string YearsOf(const Person& person)
{
    const std::int32_t born = BirthYear(person);
    const std::int32_t died = IsYearDate(person.deathDate) ? YearOf(person.deathDate) : 0;
    if (born == 0 && died == 0)
        return "";
    const auto text = [](std::int32_t year) {
        return year < 0 ? std::to_string(-std::int64_t(year)) + " BC" : std::to_string(year);
    };
    return std::string(born != 0 ? text(born) : "?") + "-" + (died != 0 ? text(died) : "");
}

} // namespace

std::string PersonSummary(const Person& person)
{
    std::string text = person.name.empty() ? std::string("(no name)") : person.name;
    const std::string years = YearsOf(person);
    if (!years.empty())
        text += " (" + years + ")";
    const Person* parents[] = { person.father, person.mother };
    std::string names;
    for (const Person* parent : parents) {
        if (parent == nullptr || parent->name.empty())
            continue;
        names += (names.empty() ? "" : " and ") + parent->name;
    }
    if (!names.empty())
        text += ", child of " + names;
    return text;
}

FocusLookup LookUpFocus(const FamilyStore& store, const FamilyFindings* findings,
                        const std::string& file, const std::string& name)
{
    FocusLookup found;
    if (name.empty())
        return found;
    for (const auto& person : store.persons) {
        if (person->name == name)
            found.candidates.push_back(person.get());
    }
    if (found.candidates.empty() && IsRecordId(name) && findings != nullptr) {
        const std::vector<std::string> lines = FileLines(file);
        for (const auto& [person, line] : findings->personLines) {
            if (line < lines.size() && RecordIdOf(lines[line]) == name) {
                found.candidates.push_back(const_cast<Person*>(person));
                break;
            }
        }
    }
    if (found.candidates.empty()) {
        const std::vector<WrittenName> written = WrittenNames(store);
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i].marked && written[i].name == name) {
                found.candidates.push_back(store.persons[i].get());
                break;
            }
        }
    }
    if (found.candidates.size() == 1)
        found.person = found.candidates.front();
    return found;
}

namespace {

// The record id of a person read from a GEDCOM file, else the name --convert writes.
std::string IdOf(const FamilyStore& store, const FamilyFindings* findings,
                 const std::vector<std::string>& lines, const std::vector<WrittenName>& written,
                 const Person& person)
{
    if (findings != nullptr) {
        const auto at = findings->personLines.find(&person);
        if (at != findings->personLines.end() && at->second < lines.size()) {
            std::string id = RecordIdOf(lines[at->second]);
            if (!id.empty())
                return id;
        }
    }
    for (std::size_t i = 0; i < store.persons.size(); ++i) {
        if (store.persons[i].get() == &person)
            return written[i].name;
    }
    return person.name;
}

} // namespace

std::string FocusNameOf(const FamilyStore& store, const FamilyFindings* findings,
                        const std::string& file, const Person& person)
{
    std::size_t namesakes = 0;
    for (const auto& other : store.persons)
        namesakes += other->name == person.name ? 1 : 0;
    if (namesakes == 1 && !person.name.empty())
        return person.name;
    const std::vector<std::string> lines =
        findings != nullptr ? FileLines(file) : std::vector<std::string>();
    return IdOf(store, findings, lines, WrittenNames(store), person);
}

std::string AmbiguousFocusMessage(const FamilyStore& store, const FamilyFindings* findings,
                                  const std::string& file, const std::string& name,
                                  const std::vector<Person*>& candidates)
{
    std::string text = std::to_string(candidates.size()) + " persons are named \"" + name +
        "\" in " + file + "; --focus takes one of them by the name or id below:";
    const std::vector<std::string> lines =
        findings != nullptr ? FileLines(file) : std::vector<std::string>();
    const std::vector<WrittenName> written = WrittenNames(store);
    for (const Person* person : candidates)
        text += "\n  " + PersonSummary(*person) + ", " + IdOf(store, findings, lines, written, *person);
    return text;
}

std::optional<int> ReadFamilyAndFocus(const std::string& file,
                                      const std::optional<std::string>& focusName,
                                      FamilyStore& store, Person*& named, std::ostream& err)
{
    // The findings only to look up a --focus record id.
    FamilyFindings findings;
    if (const auto reason = LoadFamilyFile(file, store, focusName ? &findings : nullptr)) {
        err << OneLine(FamilyFileErrorText(file, *reason)) << '\n';
        return 1;
    }
    if (!focusName)
        return std::nullopt;
    const FocusLookup lookup = LookUpFocus(store, &findings, file, *focusName);
    if (lookup.candidates.size() > 1) {
        err << AmbiguousFocusMessage(store, &findings, file, *focusName, lookup.candidates) << '\n';
        return kAmbiguousFocusExit;
    }
    if (lookup.person == nullptr) {
        err << UnknownFocusMessage(*focusName, file) << '\n';
        return kUnknownFocusExit;
    }
    named = lookup.person;
    return std::nullopt;
}

} // namespace quorvell
