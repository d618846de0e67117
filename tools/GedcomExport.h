#pragma once

// Writes a family store as a GEDCOM 5.5.1 file in UTF-8: the focus member's record
// first, every person an INDI record, every union a FAM record in store order. For the
// round-trip tests and the speed comparison of the two formats.

#include "family/FamilyStore.h"

#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace quorvell {

class GedcomExport {
public:
    explicit GedcomExport(const FamilyStore& store)
        : store(store)
    { }

    // False when writing failed.
    bool Write(std::ostream& out)
    {
        out << "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n";
        std::size_t next = 1;
        auto number = [&](const Person* person) {
            if (ids.emplace(person, next).second)
                ++next;
        };
        if (store.focus)
            number(store.focus);
        for (const auto& person : store.persons)
            number(person.get());
        // Each person's own married name, from the first union that gives it one.
        std::unordered_map<const Person*, std::string> marriedNames;
        for (const auto& u : store.unions) {
            if (u->partner1 && u->marriedName1)
                marriedNames.emplace(u->partner1, *u->marriedName1);
            if (u->partner2 && u->marriedName2)
                marriedNames.emplace(u->partner2, *u->marriedName2);
        }
        std::string text;
        auto person = [&](const Person& p) {
            text.clear();
            text += "0 @I" + std::to_string(ids.at(&p)) + "@ INDI\n";
            text += "1 NAME " + NameValue(p.name) + '\n';
            auto married = marriedNames.find(&p);
            if (married != marriedNames.end())
                text += "1 NAME " + NameValue(married->second) + "\n2 TYPE married\n";
            text += p.gender == kFemale ? "1 SEX F\n" : "1 SEX M\n";
            Event(text, "BIRT", p.birthDate, p.birthPlace);
            Event(text, "DEAT", p.deathDate, p.deathPlace);
            for (const auto& note : p.notes)
                text += "1 NOTE " + note->text + '\n';
            Pictures(text, p.pictures);
            out << text;
        };
        if (store.focus)
            person(*store.focus);
        for (const auto& p : store.persons) {
            if (p.get() != store.focus)
                person(*p);
        }
        std::size_t family = 1;
        for (const auto& u : store.unions) {
            text.clear();
            text += "0 @F" + std::to_string(family++) + "@ FAM\n";
            // The husband is the second partner unless the first is the man of the two.
            const Person* husband = u->partner2;
            const Person* wife = u->partner1;
            if (husband && wife && husband->gender == kFemale && wife->gender == kMale)
                std::swap(husband, wife);
            if (husband)
                text += "1 HUSB @I" + std::to_string(ids.at(husband)) + "@\n";
            if (wife)
                text += "1 WIFE @I" + std::to_string(ids.at(wife)) + "@\n";
            for (const Person* child : u->children)
                text += "1 CHIL @I" + std::to_string(ids.at(child)) + "@\n";
            Event(text, "MARR", u->date, u->place);
            if (!u->divorceDate.empty())
                text += "1 DIV\n2 DATE " + u->divorceDate + '\n';
            Pictures(text, u->pictures);
            out << text;
        }
        out << "0 TRLR\n";
        out.flush();
        return static_cast<bool>(out);
    }

private:
    // "Anna Maria Berg" as "Anna Maria /Berg/": the surname is the name's last word.
    static std::string NameValue(const std::string& name)
    {
        std::size_t space = name.rfind(' ');
        if (space == std::string::npos)
            return "/" + name + "/";
        return name.substr(0, space) + " /" + name.substr(space + 1) + "/";
    }

    static void Event(std::string& text, const char* tag, const std::string& date,
                      const std::optional<std::string>& place)
    {
        if (date.empty() && !place)
            return;
        text += "1 " + std::string(tag) + '\n';
        if (!date.empty())
            text += "2 DATE " + date + '\n';
        if (place)
            text += "2 PLAC " + *place + '\n';
    }

    static void Pictures(std::string& text,
                         const std::vector<std::unique_ptr<PictureRef>>& pictures)
    {
        for (const auto& picture : pictures) {
            text += "1 OBJE\n2 FILE " + picture->file.text + '\n';
            if (picture->caption)
                text += "2 TITL " + picture->caption->text + '\n';
        }
    }

    const FamilyStore& store;
    std::unordered_map<const Person*, std::size_t> ids;
};

} // namespace quorvell
