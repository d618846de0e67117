#include "app/Dumps.h"

#include "app/JsonText.h"
#include "family/Dates.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "platform/ErrorMessage.h"

#include <nlohmann/json.hpp>

#include <ostream>
#include <unordered_map>

namespace quorvell {

namespace {

using Json = nlohmann::ordered_json;

Json TextOrNull(const std::optional<std::string>& text)
{
    return text ? Json(JsonText(*text)) : Json(nullptr);
}

template<typename Record>
class Positions {
public:
    explicit Positions(const std::vector<std::unique_ptr<Record>>& records)
    {
        positions.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            positions.emplace(records[i].get(), i);
    }

    Json Of(const Record* record) const
    {
        auto found = record ? positions.find(record) : positions.end();
        return found == positions.end() ? Json(nullptr) : Json(found->second);
    }

private:
    std::unordered_map<const Record*, std::size_t> positions;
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

} // namespace

// The store exactly as the document reads it, for a user or a test to see how the
// family file was understood.
int DumpFamily(const std::string& file, std::ostream& out, std::ostream& err)
{
    SetErrorMessageHook([&](const std::string& text) { err << text << ": " << file << '\n'; });
    FamilyStore store;
    FamilyReader reader(file, store);
    SetErrorMessageHook({});
    if (!reader.opened)
        return 1;

    Positions<Person> persons(store.persons);
    Positions<Union> unions(store.unions);
    Json dump;
    dump["file"] = JsonText(file);
    dump["currentYear"] = CurrentYear();
    dump["focus"] = persons.Of(store.focus);
    dump["earliestYear"] = store.earliestYear;
    dump["latestYear"] = store.latestYear;
    Json personList = Json::array();
    for (const auto& person : store.persons)
        personList.push_back(PersonJson(store, *person, persons, unions));
    dump["persons"] = std::move(personList);
    Json unionList = Json::array();
    for (const auto& u : store.unions)
        unionList.push_back(UnionJson(*u, persons));
    dump["unions"] = std::move(unionList);
    out << dump.dump(2) << '\n';
    return out ? 0 : 1;
}

} // namespace quorvell
