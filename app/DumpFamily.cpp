#include "app/Dumps.h"

#include "app/FamilyLoad.h"
#include "app/FocusOption.h"
#include "app/JsonText.h"
#include "family/Dates.h"
#include "family/FamilyStore.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <vector>

namespace quorvell {

namespace {

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::optional<std::string>& text)
{
    return text ? Json(JsonText(*text)) : Json(nullptr);
}

// The position of each record in its store list. An open-addressing table: the dump
// asks it several times for every record, and a node-based map spends most of a large
// dump waiting for memory.
template<typename Record>
class Positions {
public:
    explicit Positions(const std::vector<std::unique_ptr<Record>>& records)
    {
        std::size_t capacity = 16;
        while (capacity < records.size() * 2)
            capacity *= 2;
        slots.resize(capacity);
        for (std::size_t i = 0; i < records.size(); ++i) {
            Slot& slot = Find(records[i].get());
            if (!slot.record)
                slot = Slot { records[i].get(), i };
        }
    }

    Json Of(const Record* record) const
    {
        if (!record)
            return nullptr;
        const Slot& slot = const_cast<Positions*>(this)->Find(record);
        return slot.record ? Json(slot.position) : Json(nullptr);
    }

private:
    struct Slot {
        const Record* record = nullptr;
        std::size_t position = 0;
    };

    // The slot holding the record, or the empty slot where it belongs.
    Slot& Find(const Record* record)
    {
        std::size_t mask = slots.size() - 1;
        auto bits = reinterpret_cast<std::uintptr_t>(record);
        std::size_t at = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL) & mask;
        while (slots[at].record && slots[at].record != record)
            at = (at + 1) & mask;
        return slots[at];
    }

    std::vector<Slot> slots;
};

Json PicturesJson(const std::vector<std::unique_ptr<PictureRef>>& pictures)
{
    Json list = Json::array();
    for (const auto& picture : pictures) {
        Json entry;
        entry["file"] = JsonText(picture->file.text);
        entry["caption"] = picture->caption ? Json(JsonText(picture->caption->text)) : Json(nullptr);
        list.push_back(std::move(entry));
    }
    return list;
}

Json PersonJson(const FamilyStore& store, const Person& person, const Positions<Person>& persons,
                const Positions<Union>& unions)
{
    Json entry;
    entry["name"] = JsonText(person.name);
    entry["gender"] = person.gender == kFemale ? "female" : "male";
    entry["birthDate"] = JsonText(person.birthDate);
    entry["birthPlace"] = TextOrNull(person.birthPlace);
    entry["deathDate"] = JsonText(person.deathDate);
    entry["deathPlace"] = TextOrNull(person.deathPlace);
    entry["father"] = persons.Of(person.father);
    entry["mother"] = persons.Of(person.mother);
    Json unionList = Json::array();
    for (const Union* u : person.unions)
        unionList.push_back(unions.Of(u));
    entry["unions"] = std::move(unionList);
    Json notes = Json::array();
    for (const auto& note : person.notes)
        notes.push_back(JsonText(note->text));
    entry["notes"] = std::move(notes);
    entry["pictures"] = PicturesJson(person.pictures);
    entry["sortKey"] = JsonText(SortKey(person));
    auto surname = person.SurnameOf();
    entry["surname"] = surname ? Json(JsonText(*surname)) : Json(nullptr);
    entry["surnameIndex"] = store.SurnameIndex(person);
    double age = 0;
    std::string_view label = AgeLabel(store, &person, age);
    entry["age"] = age;
    entry["ageLabel"] = std::string(label);
    return entry;
}

Json UnionJson(const Union& u, const Positions<Person>& persons)
{
    Json entry;
    entry["partner1"] = persons.Of(u.partner1);
    entry["partner2"] = persons.Of(u.partner2);
    entry["date"] = JsonText(u.date);
    entry["place"] = TextOrNull(u.place);
    entry["marriedName1"] = TextOrNull(u.marriedName1);
    entry["marriedName2"] = TextOrNull(u.marriedName2);
    entry["divorceDate"] = JsonText(u.divorceDate);
    Json children = Json::array();
    for (const Person* child : u.children)
        children.push_back(persons.Of(child));
    entry["children"] = std::move(children);
    entry["pictures"] = PicturesJson(u.pictures);
    return entry;
}

// Writes a list one element to a line, so that a family of any size is written
// without holding its whole text in memory.
template<typename Records, typename ToJson>
void WriteList(std::ostream& out, std::string_view key, const Records& records, ToJson toJson, bool last)
{
    out << "  \"" << key << "\": [";
    const char* separator = "\n    ";
    for (const auto& record : records) {
        out << separator << toJson(*record).dump();
        separator = ",\n    ";
    }
    out << (records.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

} // namespace

// The store exactly as the document reads it, for a user or a test to see how the
// family file was understood: one JSON object, with one person or union to a line.
int DumpFamily(const std::string& file, const std::optional<std::string>& focusName,
               std::ostream& out, std::ostream& err)
{
    FamilyStore store;
    if (const auto reason = LoadFamilyFile(file, store)) {
        err << OneLine(FamilyFileErrorText(file, *reason)) << '\n';
        return 1;
    }
    if (focusName) {
        store.focus = store.FindPerson(*focusName);
        if (store.focus == nullptr) {
            err << UnknownFocusMessage(*focusName, file) << '\n';
            return kUnknownFocusExit;
        }
    }

    Positions<Person> persons(store.persons);
    Positions<Union> unions(store.unions);
    out << "{\n";
    out << "  \"file\": " << Json(JsonText(file)).dump() << ",\n";
    out << "  \"currentYear\": " << CurrentYear() << ",\n";
    out << "  \"focus\": " << persons.Of(store.focus).dump() << ",\n";
    out << "  \"earliestYear\": " << store.earliestYear << ",\n";
    out << "  \"latestYear\": " << store.latestYear << ",\n";
    WriteList(out, "persons", store.persons,
              [&](const Person& person) { return PersonJson(store, person, persons, unions); }, false);
    WriteList(out, "unions", store.unions, [&](const Union& u) { return UnionJson(u, persons); }, true);
    out << "}\n";
    out.flush();
    return out ? 0 : 1;
}

} // namespace quorvell
