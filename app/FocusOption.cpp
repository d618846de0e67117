/*
 * Translates between persons and the texts that name them on the command line. LookUpFocus goes
 * from a text to the persons it fits, while FocusNameOf and AmbiguousFocusMessage go the other way
 * and give a text that tells a person from their namesakes. ReadFamilyAndFocus joins the loading
 * of the file with the lookup and turns each failure into a message and an exit code. The written
 * names used here match the store's persons by position, so both lists must come from the same,
 * unchanged store.
 */
#include "app/FocusOption.h"

#include "app/FamilyLoad.h"
#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"

#include <ostream>
#include <string_view>

namespace quorvell {

namespace {

// "@I12@" and the like: a GEDCOM record id.
bool IsRecordId(std::string_view name)
{
    // Three characters at least, so that something stands between the two signs: "@@" is no id,
    // "@1@" is one.
    return name.size() >= 3 && name.front() == '@' && name.back() == '@' &&
        name.find(' ') == std::string_view::npos;
}

// Year 0 means none known. Born 1801 and died 1860 gives "1801-1860", a birth alone "1801-", a
// death alone "?-1860", and neither gives an empty text.
std::string YearsOf(const Person& person)
{
    const std::int32_t born = BirthYear(person);
    const std::int32_t died = IsYearDate(person.deathDate) ? YearOf(person.deathDate) : 0;
    if (born == 0 && died == 0)
        return "";
    const auto text = [](std::int32_t year) {
        // Widened to 64 bits before the sign is turned, since the lowest 32-bit number has no
        // positive counterpart. Year -44 reads "44 BC".
        return year < 0 ? std::to_string(-std::int64_t(year)) + " BC" : std::to_string(year);
    };
    return std::string(born != 0 ? text(born) : "?") + "-" + (died != 0 ? text(died) : "");
}

} // namespace

// The name has to come first and unchanged: the find dialog cuts exactly that many characters off
// the front to get the details alone.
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

// Three ways are tried in turn, each one just when those before it found nobody, so an exact name
// wins over a record id or a marked name. Several candidates leave person null, as does none.
FocusLookup LookUpFocus(const FamilyStore& store, const FamilyFindings* findings,
                        const std::string& name)
{
    FocusLookup found;
    if (name.empty())
        return found;
    for (const auto& person : store.persons) {
        if (person->name == name)
            found.candidates.push_back(person.get());
    }
    if (found.candidates.empty() && IsRecordId(name) && findings != nullptr) {
        // Of two records with one id, the first in the file.
        const Person* first = nullptr;
        std::size_t firstLine = 0;
        for (const auto& [person, id] : findings->personIds) {
            if (id != name)
                continue;
            const auto line = findings->personLines.find(person);
            const std::size_t at = line == findings->personLines.end() ? 0 : line->second;
            if (first == nullptr || at < firstLine) {
                first = person;
                firstLine = at;
            }
        }
        if (first != nullptr)
            found.candidates.push_back(const_cast<Person*>(first));
    }
    if (found.candidates.empty()) {
        const std::vector<WrittenName> written = WrittenNames(store);
        for (std::size_t i = 0; i < written.size(); ++i) {
            // Unmarked names need no second look, since an exact match on the person's own name
            // would have been found above.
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
                 const std::vector<WrittenName>& written, const Person& person)
{
    if (findings != nullptr) {
        const auto id = findings->personIds.find(&person);
        if (id != findings->personIds.end())
            return id->second;
    }
    // Finds the person's position by address, because namesakes cannot be told apart by name. A
    // person outside the store falls through to the plain name.
    for (std::size_t i = 0; i < store.persons.size(); ++i) {
        if (store.persons[i].get() == &person)
            return written[i].name;
    }
    return person.name;
}

} // namespace

std::string FocusNameOf(const FamilyStore& store, const FamilyFindings* findings,
                        const Person& person)
{
    // The person is counted too, so 1 means nobody else has the name.
    std::size_t namesakes = 0;
    for (const auto& other : store.persons)
        namesakes += other->name == person.name ? 1 : 0;
    // An empty name goes on to the id or written name even when it is the only one, because
    // LookUpFocus finds nobody for an empty text.
    if (namesakes == 1 && !person.name.empty())
        return person.name;
    return IdOf(store, findings, WrittenNames(store), person);
}

std::string AmbiguousFocusMessage(const FamilyStore& store, const FamilyFindings* findings,
                                  const std::string& file, const std::string& name,
                                  const std::vector<Person*>& candidates)
{
    std::string text = std::to_string(candidates.size()) + " persons are named \"" + name +
        "\" in " + file + "; --focus takes one of them by the name or id below:";
    // Worked out once for the whole list, as it covers every person in the store.
    const std::vector<WrittenName> written = WrittenNames(store);
    for (const Person* person : candidates)
        text += "\n  " + PersonSummary(*person) + ", " + IdOf(store, findings, written, *person);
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
    const FocusLookup lookup = LookUpFocus(store, &findings, *focusName);
    // Tested before the null check below: person is null for several candidates as well, and they
    // would be reported as unknown.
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
