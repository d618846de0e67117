#include "family/GedcomStore.h"

#include "family/Dates.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "family/FamilyWriter.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unordered_map>

namespace quorvell {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// A FAM record, or several that name the same couple, with its persons as indexes
// into GedcomFamily::persons.
struct Couple {
    std::uint32_t wife = kNone;
    std::uint32_t husband = kNone;
    std::vector<std::uint32_t> children;
    std::vector<const GedcomUnion*> records; // the first one first
    Union* made = nullptr;
    bool filled = false;
};

// The same key whichever partner comes first: 5 and 2 give 2 in the high half and 5 in the low
// half, as do 2 and 5. With one partner missing, kNone, the largest value, takes the low half.
std::uint64_t KeyOf(std::uint32_t a, std::uint32_t b)
{
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

// The date the union gets: the first one of its records that has one.
const DateText& CoupleDate(const Couple& couple)
{
    for (const GedcomUnion* record : couple.records) {
        if (!record->date.empty())
            return record->date;
    }
    return couple.records.front()->date;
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
    { }

    void Run()
    {
        MakeCouples();
        AssignParents();
        for (std::uint32_t person : BlockOrder())
            WriteBlock(person);
        // Only now, after the blocks, so that a child is added to the union of its first parents
        // before it is added to any other.
        for (auto [child, index] : extraChildren)
            FindOrMakeParents(couples[index].wife, couples[index].husband)
                ->AddChild(PersonAt(child));
        // A couple with one partner is not in the spouses table, so no partner's block fills it;
        // it is filled here, and made here too if no child's link has done so.
        for (Couple& couple : couples) {
            if (!couple.made)
                couple.made = FindOrMakeParents(couple.wife, couple.husband);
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

    Person* PersonAt(std::uint32_t index) const
    {
        return index == kNone ? nullptr : family.persons[index].person;
    }

    void MakeCouples()
    {
        coupleOf.reserve(family.unions.size());
        for (const GedcomUnion& record : family.unions)
            AddToCouple(record);
        ListEachChildOnce();
        IndexSpouses();
        // A married name belongs to the person's first union with a spouse.
        for (std::uint32_t i = 0; i < family.persons.size(); ++i) {
            const GedcomPerson& entry = family.persons[i];
            if (entry.marriedName && spousesStart[i] != spousesStart[i + 1])
                marriedNames.emplace(i, *entry.marriedName);
        }
    }

    // A family record joins the couple of its partners (made at their first record), with
    // its children; the partners' sex follows from their role unless the file gave it.
    void AddToCouple(const GedcomUnion& record)
    {
        auto wife = record.wife ? static_cast<std::uint32_t>(*record.wife) : kNone;
        auto husband = record.husband ? static_cast<std::uint32_t>(*record.husband) : kNone;
        if (wife != kNone && wife == husband) {
            Note(record.line,
                 "the family " + record.id + " names " + Describe(PersonAt(wife)) +
                     " as both partners");
            husband = kNone;
        }
        if (wife == kNone && husband == kNone) {
            Note(record.line,
                 "the family " + record.id + " has no partners; its children are not linked to it");
            return;
        }
        if (wife != kNone && !family.persons[wife].sexGiven)
            PersonAt(wife)->gender = kFemale;
        if (husband != kNone && !family.persons[husband].sexGiven)
            PersonAt(husband)->gender = kMale;
        auto [found, made] =
            coupleOf.emplace(KeyOf(wife, husband), static_cast<std::uint32_t>(couples.size()));
        if (made) {
            couples.emplace_back();
            couples.back().wife = wife;
            couples.back().husband = husband;
        } else {
            const GedcomUnion& first = *couples[found->second].records.front();
            Note(record.line,
                 "the family " + record.id + " has the same partners as " + first.id + " (line " +
                     std::to_string(first.line) + "); read as one union");
        }
        Couple& couple = couples[found->second];
        couple.records.push_back(&record);
        for (std::size_t index : record.children) {
            auto child = static_cast<std::uint32_t>(index);
            if (child == wife || child == husband)
                Note(record.line,
                     Describe(PersonAt(child)) + " is their own parent in the family " + record.id);
            couple.children.push_back(child);
        }
    }

    // A child listed twice for one couple (in one record or in two) counts once, at its
    // first place. A mark per person, set to the couple at hand, keeps this linear however
    // many children a family has.
    void ListEachChildOnce()
    {
        std::vector<std::uint32_t> listedIn(family.persons.size(), kNone);
        for (std::uint32_t i = 0; i < couples.size(); ++i) {
            std::vector<std::uint32_t>& children = couples[i].children;
            std::size_t kept = 0;
            for (std::uint32_t child : children) {
                if (listedIn[child] != i) {
                    listedIn[child] = i;
                    children[kept++] = child;
                }
            }
            children.resize(kept);
        }
    }

    // Each person's couples with a spouse, in file order, as one flat table.
    void IndexSpouses()
    {
        const std::size_t count = family.persons.size();
        spousesStart.assign(count + 1, 0);
        for (const Couple& couple : couples) {
            if (couple.wife != kNone && couple.husband != kNone) {
                ++spousesStart[couple.wife + 1];
                ++spousesStart[couple.husband + 1];
            }
        }
        for (std::size_t i = 0; i < count; ++i)
            spousesStart[i + 1] += spousesStart[i];
        spouses.resize(spousesStart[count]);
        std::vector<std::uint32_t> filled(spousesStart.begin(), spousesStart.end() - 1);
        for (std::uint32_t i = 0; i < couples.size(); ++i) {
            if (couples[i].wife != kNone && couples[i].husband != kNone) {
                spouses[filled[couples[i].wife]++] = i;
                spouses[filled[couples[i].husband]++] = i;
            }
        }
    }

    // The family records decide who a child's parents are: the first family that
    // lists the child.
    void AssignParents()
    {
        // Couples are gone through, not records, so a child from a merged record counts at the
        // place of the couple's first record. The parents are kept as indexes too, since
        // WriteBlock needs them to find the couple again by its key.
        std::vector<bool> placed(family.persons.size(), false);
        mothers.assign(family.persons.size(), kNone);
        fathers.assign(family.persons.size(), kNone);
        for (std::uint32_t i = 0; i < couples.size(); ++i) {
            for (std::uint32_t child : couples[i].children) {
                if (!placed[child]) {
                    placed[child] = true;
                    mothers[child] = couples[i].wife;
                    fathers[child] = couples[i].husband;
                    PersonAt(child)->mother = PersonAt(couples[i].wife);
                    PersonAt(child)->father = PersonAt(couples[i].husband);
                } else {
                    extraChildren.emplace_back(child, i);
                }
            }
        }
    }

    // The order of the blocks that --convert writes: the first person (the focus
    // member), then everyone in the order the store sorts them into.
    std::vector<std::uint32_t> BlockOrder() const
    {
        std::vector<std::pair<std::string, std::uint32_t>> keyed;
        keyed.reserve(family.persons.size());
        for (std::uint32_t i = 0; i < family.persons.size(); ++i)
            keyed.emplace_back(SortKey(*family.persons[i].person), i);
        // Equal keys stay in file order. With the keys b, c, a for persons 0, 1, 2, sorting gives
        // 2, 0, 1 and the result is 0, 2, 1: person 0 is put in front and skipped later.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::uint32_t> order;
        order.reserve(keyed.size());
        if (!keyed.empty())
            order.push_back(0);
        for (const auto& entry : keyed) {
            if (entry.second != 0)
                order.push_back(entry.second);
        }
        return order;
    }

    // The married name a person has in the couple, if the file gives one there.
    const std::string* MarriedName(std::uint32_t person, const Couple& couple) const
    {
        std::uint32_t spouse = couple.wife == person ? couple.husband : couple.wife;
        // Only the first couple in the person's range carries the name. The test is by address, so
        // the couple passed in must be an element of couples, not a copy.
        if (spouse == kNone || spousesStart[person] == spousesStart[person + 1] ||
            &couples[spouses[spousesStart[person]]] != &couple)
            return nullptr;
        auto found = marriedNames.find(person);
        return found == marriedNames.end() ? nullptr : &found->second;
    }

    std::uint32_t IndexOf(const Couple& couple, const Person* person) const
    {
        return PersonAt(couple.wife) == person ? couple.wife : couple.husband;
    }

    // The union must be made before this call. Date, place and divorce date each come from the
    // first record that has one, so they may stem from different records, and values the union
    // already has stay; the pictures of all records are added.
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
        // Only the second partner's married name is set here; the first partner's is set when
        // WriteBlock reaches the second partner.
        if (u.partner1 && u.partner2 && !u.marriedName2) {
            if (const std::string* name = MarriedName(IndexOf(couple, u.partner2), couple))
                u.marriedName2 = *name;
        }
    }

    // As a person's block of the written file does it: the person's unions with a
    // spouse, latest first, then the person's link to the union of its parents.
    void WriteBlock(std::uint32_t index)
    {
        Person* person = PersonAt(index);
        if (!person->birthDate.empty())
            RecordYear(store, person->birthDate);
        std::vector<std::uint32_t>& order = blockCouples;
        order.assign(spouses.begin() + spousesStart[index],
                     spouses.begin() + spousesStart[index + 1]);
        if (order.size() > 1) {
            // Each couple's key is worked out once, its union's place among the person's
            // unions from one pass over them: a person with many spouses sorts in
            // n log n.
            std::unordered_map<const Union*, std::size_t> existingAt;
            for (std::size_t i = 0; i < person->unions.size(); ++i)
                existingAt.emplace(person->unions[i], i);
            using Rank = std::tuple<std::int32_t, int, std::size_t, std::uint32_t>;
            std::vector<std::pair<Rank, std::uint32_t>> ranked;
            ranked.reserve(order.size());
            for (std::uint32_t each : order) {
                const Union* made = couples[each].made;
                const auto at = made ? existingAt.find(made) : existingAt.end();
                const std::size_t existing =
                    at != existingAt.end() ? at->second : person->unions.size();
                ranked.emplace_back(Rank(-YearOf(CoupleDate(couples[each])), made ? 0 : 1,
                                         existing, each),
                                    each);
            }
            std::sort(ranked.begin(), ranked.end());
            for (std::size_t i = 0; i < ranked.size(); ++i)
                order[i] = ranked[i].second;
        }
        for (std::uint32_t each : order) {
            Couple& couple = couples[each];
            if (!couple.made) {
                Person* spouse = PersonAt(couple.wife == index ? couple.husband : couple.wife);
                couple.made = new Union(person, spouse);
                person->AddUnion(couple.made, &store); // the store takes it over
                spouse->AddUnion(couple.made, &store);
            }
            Union& u = *couple.made;
            if (u.partner1 == person && !couple.filled) {
                Fill(couple);
            } else if (u.partner2 == person && !u.marriedName1) {
                if (const std::string* name = MarriedName(IndexOf(couple, u.partner1), couple))
                    u.marriedName1 = *name;
            }
        }
        if (!person->deathDate.empty())
            RecordYear(store, person->deathDate);
        if (mothers[index] != kNone || fathers[index] != kNone)
            FindOrMakeParents(mothers[index], fathers[index])->AddChild(person);
    }

    // The union of a mother and a father as the text reader finds or makes it.
    Union* FindOrMakeParents(std::uint32_t motherIndex, std::uint32_t fatherIndex)
    {
        Person* mother = PersonAt(motherIndex);
        Person* father = PersonAt(fatherIndex);
        Union* parents = store.FindOrMakeParents(mother, father);
        auto couple = coupleOf.find(KeyOf(motherIndex, fatherIndex));
        if (couple != coupleOf.end() && !couples[couple->second].made)
            couples[couple->second].made = parents;
        return parents;
    }

    FamilyStore& store;
    GedcomFamily& family;
    FamilyFindings* findings;
    std::vector<Couple> couples;
    std::unordered_map<std::uint64_t, std::uint32_t> coupleOf;
    std::vector<std::uint32_t> spousesStart; // by person: where its couples start in `spouses`
    std::vector<std::uint32_t> spouses;
    std::unordered_map<std::uint32_t, std::string> marriedNames; // by person, for its first couple
    std::vector<std::uint32_t> mothers;
    std::vector<std::uint32_t> fathers;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> extraChildren; // child, couple
    std::vector<std::uint32_t> blockCouples;
};

} // namespace

GedcomFamily::GedcomFamily(FamilyStore& store)
    : store(store)
{ }

// The store owns the person, and the pointer stays good when the vector of owners grows. Nothing
// is added to GedcomFamily::persons here, and a focus that is already set is kept.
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
