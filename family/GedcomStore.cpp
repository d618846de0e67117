#include "family/GedcomStore.h"

#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace quorvell {

namespace {

// A FAM record, or several that name the same couple, with its persons resolved.
struct Couple {
    Person* wife = nullptr;
    Person* husband = nullptr;
    std::vector<Person*> children;
    const GedcomUnion* record = nullptr; // the first record of the couple
    std::vector<const GedcomUnion*> records;
    Union* made = nullptr;
    bool filled = false;
};

using PartnerKey = std::pair<const Person*, const Person*>;

PartnerKey KeyOf(const Person* a, const Person* b)
{
    return std::less<const Person*>()(a, b) ? PartnerKey { a, b } : PartnerKey { b, a };
}

// The date the union gets: the first one of its records that has one.
const std::string& CoupleDate(const Couple& couple)
{
    for (const GedcomUnion* record : couple.records) {
        if (!record->date.empty())
            return record->date;
    }
    return couple.record->date;
}

std::string Describe(const Person* person)
{
    return person->name.empty() ? std::string("a person without a name") : "'" + person->name + "'";
}

class Linker {
public:
    Linker(FamilyStore& store, GedcomFamily& family, FamilyFindings* findings)
        : store(store)
        , family(family)
        , findings(findings)
    {
    }

    void Run()
    {
        MakeCouples();
        AssignParents();
        // Persons first, so that the order of the written blocks is known.
        store.SortFamily();
        for (Person* person : WritingOrder(store))
            WriteBlock(person);
        for (auto [child, index] : extraChildren)
            FindOrMakeParents(couples[index].wife, couples[index].husband)->AddChild(child);
        for (Couple& couple : couples) {
            if (!couple.made) {
                couple.made = FindOrMakeParents(couple.wife, couple.husband);
            }
            if (!couple.filled)
                Fill(couple);
        }
        store.SortFamily();
    }

private:
    void Note(std::size_t line, std::string message)
    {
        if (findings)
            findings->Add(line, std::move(message));
    }

    void MakeCouples()
    {
        std::map<PartnerKey, std::size_t> byPartners;
        for (const GedcomUnion& record : family.unions) {
            Person* wife = record.wife ? family.persons[*record.wife].person : nullptr;
            Person* husband = record.husband ? family.persons[*record.husband].person : nullptr;
            if (wife && wife == husband) {
                Note(record.line, "the family " + record.id + " names " + Describe(wife) + " as both partners");
                husband = nullptr;
            }
            if (!wife && !husband) {
                Note(record.line, "the family " + record.id + " has no partners; its children are not linked to it");
                continue;
            }
            if (wife && !family.persons[*record.wife].sexGiven)
                wife->gender = kFemale;
            if (husband && !family.persons[*record.husband].sexGiven)
                husband->gender = kMale;
            auto [found, made] = byPartners.emplace(KeyOf(wife, husband), couples.size());
            if (made) {
                couples.push_back({ wife, husband, {}, &record, {}, nullptr, false });
            } else {
                const Couple& first = couples[found->second];
                Note(record.line, "the family " + record.id + " has the same partners as " + first.record->id +
                                      " (line " + std::to_string(first.record->line) + "); read as one union");
            }
            Couple& couple = couples[found->second];
            couple.records.push_back(&record);
            for (std::size_t index : record.children) {
                Person* child = family.persons[index].person;
                if (child == wife || child == husband)
                    Note(record.line, Describe(child) + " is their own parent in the family " + record.id);
                if (std::find(couple.children.begin(), couple.children.end(), child) == couple.children.end())
                    couple.children.push_back(child);
            }
        }
        for (std::size_t i = 0; i < couples.size(); ++i)
            coupleOf.emplace(KeyOf(couples[i].wife, couples[i].husband), i);
        for (std::size_t i = 0; i < couples.size(); ++i) {
            if (couples[i].wife && couples[i].husband) {
                couplesOf[couples[i].wife].push_back(i);
                couplesOf[couples[i].husband].push_back(i);
            }
        }
        // A married name belongs to the person's first union with a spouse.
        for (const GedcomPerson& entry : family.persons) {
            if (!entry.marriedName)
                continue;
            auto found = couplesOf.find(entry.person);
            if (found != couplesOf.end())
                marriedNames.emplace(std::make_pair(entry.person, found->second.front()), *entry.marriedName);
        }
    }

    // The family records decide who a child's parents are: the first family that
    // lists the child.
    void AssignParents()
    {
        std::unordered_set<const Person*> placed;
        for (std::size_t i = 0; i < couples.size(); ++i) {
            for (Person* child : couples[i].children) {
                if (placed.insert(child).second) {
                    child->mother = couples[i].wife;
                    child->father = couples[i].husband;
                } else {
                    extraChildren.emplace_back(child, i);
                }
            }
        }
    }

    const std::string* MarriedName(const Person* person, std::size_t couple) const
    {
        auto found = marriedNames.find(std::make_pair(person, couple));
        return found == marriedNames.end() ? nullptr : &found->second;
    }

    void Fill(Couple& couple)
    {
        Union& u = *couple.made;
        couple.filled = true;
        for (const GedcomUnion* record : couple.records) {
            if (u.date.empty() && !record->date.empty()) {
                u.date = record->date;
                RecordYear(store, record->date);
            }
            if (!u.place && record->place)
                u.place = record->place;
            if (u.divorceDate.empty() && !record->divorceDate.empty()) {
                u.divorceDate = record->divorceDate;
                RecordYear(store, record->divorceDate);
            }
            for (const auto& [file, caption] : record->pictures) {
                PictureRef* picture = u.AddPicture(file);
                if (caption)
                    picture->caption = std::make_unique<TextItem>(*caption);
            }
        }
        std::size_t index = static_cast<std::size_t>(&couple - couples.data());
        if (u.partner2 && !u.marriedName2) {
            if (const std::string* name = MarriedName(u.partner2, index))
                u.marriedName2 = *name;
        }
    }

    // As a person's block of the written file does it: the person's unions with a
    // spouse, latest first, then the person's link to the union of its parents.
    void WriteBlock(Person* person)
    {
        if (!person->birthDate.empty())
            RecordYear(store, person->birthDate);
        auto found = couplesOf.find(person);
        if (found != couplesOf.end()) {
            std::vector<std::size_t> order = found->second;
            auto rank = [&](std::size_t index) {
                const Union* made = couples[index].made;
                auto at = std::find(person->unions.begin(), person->unions.end(), made);
                std::size_t existing = made ? static_cast<std::size_t>(at - person->unions.begin()) : person->unions.size();
                return std::make_tuple(-YearOf(CoupleDate(couples[index])), made ? 0 : 1, existing, index);
            };
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
            for (std::size_t index : order) {
                Couple& couple = couples[index];
                Person* spouse = couple.wife == person ? couple.husband : couple.wife;
                if (!couple.made) {
                    couple.made = new Union(person, spouse);
                    person->AddUnion(couple.made, &store); // the store takes it over
                    spouse->AddUnion(couple.made, &store);
                }
                Union& u = *couple.made;
                if (u.partner1 == person && !couple.filled) {
                    Fill(couple);
                } else if (u.partner2 == person && !u.marriedName1) {
                    if (const std::string* name = MarriedName(u.partner1, index))
                        u.marriedName1 = *name;
                }
            }
        }
        if (!person->deathDate.empty())
            RecordYear(store, person->deathDate);
        if (person->mother || person->father)
            FindOrMakeParents(person->mother, person->father)->AddChild(person);
    }

    // The union of a mother and a father as the text reader finds or makes it.
    Union* FindOrMakeParents(Person* mother, Person* father)
    {
        Union* parents = nullptr;
        if (father)
            parents = father->FindUnionWith(mother);
        if (!parents && mother)
            parents = mother->FindUnionWith(father);
        if (!parents) {
            parents = new Union(mother, father);
            Person* first = mother ? mother : father;
            first->AddUnion(parents, &store); // the store takes it over
            if (father && first != father)
                father->AddUnion(parents, &store);
        }
        auto couple = coupleOf.find(KeyOf(mother, father));
        if (couple != coupleOf.end() && !couples[couple->second].made)
            couples[couple->second].made = parents;
        return parents;
    }

    FamilyStore& store;
    GedcomFamily& family;
    FamilyFindings* findings;
    std::vector<Couple> couples;
    std::map<PartnerKey, std::size_t> coupleOf;
    std::unordered_map<const Person*, std::vector<std::size_t>> couplesOf;
    std::map<std::pair<const Person*, std::size_t>, std::string> marriedNames;
    std::vector<std::pair<Person*, std::size_t>> extraChildren;
};

} // namespace

GedcomFamily::GedcomFamily(FamilyStore& store)
    : store(store)
{
}

Person* GedcomFamily::AddPerson()
{
    // Not FindOrCreatePerson: two records may carry the same name and stay two persons.
    store.persons.push_back(std::make_unique<Person>(std::string()));
    Person* person = store.persons.back().get();
    if (!store.focus)
        store.focus = person;
    return person;
}

void GedcomFamily::Link(FamilyFindings* findings)
{
    Linker(store, *this, findings).Run();
}

} // namespace quorvell
