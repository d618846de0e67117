#pragma once

// Helpers for the GEDCOM and conversion tests: read bytes as a family file of either
// kind, and describe a whole store as text, so that two stores compare field by field
// with a readable difference.

#include "family/FamilyFile.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "tests/support/TemporaryFile.h"

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvell {

struct ReadResult {
    std::unique_ptr<FamilyStore> store = std::make_unique<FamilyStore>();
    FamilyFindings findings;
    FamilyFileInfo info;
};

// The bytes as a file with that suffix, read and checked as the viewer does.
inline ReadResult ReadFamilyBytes(std::string_view bytes, std::string_view suffix = ".ged")
{
    TemporaryFile file(bytes, suffix);
    ReadResult result;
    result.info = ReadAndCheckFamilyFile(file.path, *result.store, result.findings);
    return result;
}

inline std::string Optional(const std::optional<std::string>& text)
{
    return text ? "'" + *text + "'" : std::string("-");
}

// Every field of every record, with persons and unions as their store positions.
inline std::string StoreText(const FamilyStore& store)
{
    std::unordered_map<const Person*, std::size_t> persons;
    std::unordered_map<const Union*, std::size_t> unions;
    for (std::size_t i = 0; i < store.persons.size(); ++i)
        persons.emplace(store.persons[i].get(), i);
    for (std::size_t i = 0; i < store.unions.size(); ++i)
        unions.emplace(store.unions[i].get(), i);
    auto person = [&](const Person* p) {
        return p ? std::to_string(persons.at(p)) : std::string("-");
    };
    auto pictures = [](const std::vector<std::unique_ptr<PictureRef>>& list) {
        std::string text;
        for (const auto& picture : list)
            text += " [" + picture->file.text +
                (picture->caption ? " | " + picture->caption->text : "") + "]";
        return text;
    };
    std::ostringstream out;
    out << "focus " << person(store.focus) << " years " << store.earliestYear << ".."
        << store.latestYear << '\n';
    for (std::size_t i = 0; i < store.persons.size(); ++i) {
        const Person& p = *store.persons[i];
        out << "P" << i << " '" << p.name << "' " << (p.gender == kFemale ? 'F' : p.gender == kOpenSex ? 'U' : 'M') << " born '"
            << p.birthDate << "' " << Optional(p.birthPlace) << " died '" << p.deathDate << "' "
            << Optional(p.deathPlace) << " father " << person(p.father) << " mother "
            << person(p.mother) << " unions";
        for (const Union* u : p.unions)
            out << ' ' << unions.at(u);
        out << " notes";
        for (const auto& note : p.notes)
            out << " '" << note->text << "'";
        out << pictures(p.pictures) << '\n';
    }
    for (std::size_t i = 0; i < store.unions.size(); ++i) {
        const Union& u = *store.unions[i];
        out << "U" << i << ' ' << person(u.partner1) << '+' << person(u.partner2) << " on '"
            << u.date << "' " << Optional(u.place) << " names " << Optional(u.marriedName1) << ' '
            << Optional(u.marriedName2) << " divorced '" << u.divorceDate << "' children";
        for (const Person* child : u.children)
            out << ' ' << person(child);
        out << pictures(u.pictures) << '\n';
    }
    return out.str();
}

// The findings as "LINE: message" lines.
inline std::string FindingsText(const FamilyFindings& findings)
{
    std::string text;
    for (const Finding& finding : findings.items)
        text += std::to_string(finding.line) + ": " + finding.message + '\n';
    return text;
}

} // namespace quorvell
