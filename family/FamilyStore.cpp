#include "family/FamilyStore.h"

#include "family/Dates.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace quorvell {

namespace {

// Lists up to this length are scanned; longer ones are answered from an index.
constexpr std::size_t kScanLimit = 8;

} // namespace

TextItem::~TextItem() = default;

TextItem::TextItem(std::string text)
    : text(std::move(text))
{
}

PictureRef::~PictureRef() = default;

PictureRef::PictureRef(std::string fileName)
    : file(std::move(fileName))
{
}

// ---- Person ----

Person::~Person() = default;

Person::Person(std::string name)
    : name(std::move(name))
{
}

const UnionListIndex* Person::IndexedUnions() const
{
    if (unions.size() <= kScanLimit)
        return nullptr;
    if (!unionIndex || unionIndex->covered > unions.size())
        unionIndex = std::make_unique<UnionListIndex>();
    auto& index = *unionIndex;
    for (; index.covered < unions.size(); ++index.covered) {
        Union* u = unions[index.covered];
        index.members.insert(u);
        index.firstWithPartner.emplace(u->partner1, u);
        index.firstWithPartner.emplace(u->partner2, u);
    }
    return unionIndex.get();
}

void Person::AddUnion(Union* u, FamilyStore* store)
{
    bool present = false;
    if (const auto* index = IndexedUnions())
        present = index->members.contains(u);
    else
        present = std::find(unions.begin(), unions.end(), u) != unions.end();
    if (present)
        return;
    unions.push_back(u);
    if (store && !store->HasUnion(u)) {
        store->unions.emplace_back(u);
        u->adoptedBy = store;
    }
}

Union* Person::FindUnionWith(const Person* other) const
{
    if (const auto* index = IndexedUnions()) {
        auto found = index->firstWithPartner.find(other);
        return found == index->firstWithPartner.end() ? nullptr : found->second;
    }
    for (Union* u : unions) {
        if (u->partner1 == other || u->partner2 == other)
            return u;
    }
    return nullptr;
}

Union* Person::FindUnionWithChild(const Person* child) const
{
    for (Union* u : unions) {
        if (u->HasChild(child))
            return u;
    }
    return nullptr;
}

std::optional<std::string_view> Person::SurnameOf() const
{
    if (name.empty())
        return std::nullopt;
    std::string_view whole = name;
    std::size_t space = whole.rfind(' ');
    return space == std::string_view::npos ? whole : whole.substr(space + 1);
}

void Person::AddNote(std::string text)
{
    notes.push_back(std::make_unique<TextItem>(std::move(text)));
}

PictureRef* Person::AddPicture(std::string fileName)
{
    pictures.push_back(std::make_unique<PictureRef>(std::move(fileName)));
    return pictures.back().get();
}

// ---- Union ----

Union::~Union() = default;

Union::Union(Person* partner1, Person* partner2)
    : partner1(partner1)
    , partner2(partner2)
{
}

bool Union::HasChild(const Person* person) const
{
    if (children.size() <= kScanLimit)
        return std::find(children.begin(), children.end(), person) != children.end();
    if (!childIndex || childIndex->covered > children.size())
        childIndex = std::make_unique<ChildIndex>();
    for (; childIndex->covered < children.size(); ++childIndex->covered)
        childIndex->members.insert(children[childIndex->covered]);
    return childIndex->members.contains(person);
}

void Union::AddChild(Person* person)
{
    if (!HasChild(person))
        children.push_back(person);
}

PictureRef* Union::AddPicture(std::string fileName)
{
    pictures.push_back(std::make_unique<PictureRef>(std::move(fileName)));
    return pictures.back().get();
}

// ---- FamilyStore ----

FamilyStore::FamilyStore()
    : earliestYear(CurrentYear() + 1)
    , latestYear(CurrentYear() + 1)
{
}

FamilyStore::~FamilyStore()
{
    // Persons go first, then unions. Persons are freed in the order of their addresses,
    // which is about the order they were made in: after sorting by name, freeing them
    // in list order would visit memory at random and take seconds for a large family.
    std::sort(persons.begin(), persons.end(), [](const auto& a, const auto& b) {
        return std::less<const Person*>()(a.get(), b.get());
    });
    persons.clear();
    unions.clear();
}

void FamilyStore::CoverNames() const
{
    if (nameIndex.covered > persons.size())
        nameIndex = NameIndex();
    for (; nameIndex.covered < persons.size(); ++nameIndex.covered) {
        Person* person = persons[nameIndex.covered].get();
        if (!person->name.empty())
            nameIndex.byName.FindOrAdd(person->name, [person] { return person; });
    }
}

Person* FamilyStore::FindPerson(std::string_view name) const
{
    if (name.empty())
        return nullptr;
    CoverNames();
    return nameIndex.byName.Find(name);
}

Person* FamilyStore::FindOrCreatePerson(std::string_view name)
{
    if (name.empty()) {
        persons.push_back(std::make_unique<Person>(std::string()));
        return persons.back().get();
    }
    CoverNames();
    // One probe both finds the person and holds the place for a new one.
    Person* person = nameIndex.byName.FindOrAdd(name, [&] {
        persons.push_back(std::make_unique<Person>(std::string(name)));
        return persons.back().get();
    });
    nameIndex.covered = persons.size();
    return person;
}

bool FamilyStore::HasUnion(const Union* u) const
{
    if (u->adoptedBy == this)
        return true;
    // Only unions that were appended to the list directly need remembering.
    if (unionMembership.covered > unions.size())
        unionMembership = UnionMembership();
    for (; unionMembership.covered < unions.size(); ++unionMembership.covered) {
        const Union* each = unions[unionMembership.covered].get();
        if (each->adoptedBy != this)
            unionMembership.members.insert(each);
    }
    return unionMembership.members.contains(u);
}

void FamilyStore::SortFamily()
{
    // Each person's unions and each union's children first, while persons are still in
    // creation order and so walked through memory in the order they were made.
    // A list of one is sorted already; a stable sort would still ask for a buffer.
    for (auto& person : persons) {
        if (person->unions.size() > 1)
            std::stable_sort(person->unions.begin(), person->unions.end(),
                             [](const Union* a, const Union* b) { return YearOf(a->date) > YearOf(b->date); });
    }
    for (auto& u : unions) {
        if (u->children.size() > 1)
            std::stable_sort(u->children.begin(), u->children.end(),
                             [](const Person* a, const Person* b) { return BirthYear(*a) < BirthYear(*b); });
    }

    // The keys side by side in one buffer, each entry with its first eight bytes as a
    // number that orders as they do, so that most comparisons touch neither the buffer
    // nor a person. Equal keys keep the creation order, as a stable sort would.
    struct Keyed {
        std::uint64_t head;       // the key's first eight bytes, big-endian, zero-padded
        std::size_t offset;       // in keys
        std::size_t length;
        std::size_t position;     // in persons, before the sort
    };
    std::string keys;
    std::vector<Keyed> keyed;
    keyed.reserve(persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const std::string key = SortKey(*persons[i]);
        std::uint64_t head = 0;
        for (std::size_t b = 0; b < 8; ++b)
            head = (head << 8) | (b < key.size() ? std::uint8_t(key[b]) : 0u);
        keyed.push_back({ head, keys.size(), key.size(), i });
        keys += key;
    }
    const std::string_view all(keys);
    // Bytes compare as unsigned values and a prefix comes first, as std::string's do.
    std::sort(keyed.begin(), keyed.end(), [all](const Keyed& a, const Keyed& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const int order = all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
        return order != 0 ? order < 0 : a.position < b.position;
    });
    std::vector<std::unique_ptr<Person>> sorted;
    sorted.reserve(persons.size());
    for (const Keyed& k : keyed)
        sorted.push_back(std::move(persons[k.position]));
    persons = std::move(sorted);
    ResetIndexes();
}

void FamilyStore::ResetIndexes()
{
    // Each index covers a prefix of its list and only follows appends, so every one over
    // a reordered list is dropped: a prefix of the old order is not one of the new order.
    nameIndex = NameIndex();
    surnameIndex = SurnameIndexTable();
    for (auto& person : persons)
        person->unionIndex.reset();
    for (auto& u : unions)
        u->childIndex.reset();
}

std::size_t FamilyStore::SurnameIndex(const Person& person) const
{
    auto surname = person.SurnameOf();
    if (!surname)
        return 0;
    if (surnameIndex.covered > persons.size())
        surnameIndex = SurnameIndexTable();
    for (; surnameIndex.covered < persons.size(); ++surnameIndex.covered) {
        auto each = persons[surnameIndex.covered]->SurnameOf();
        if (each && !surnameIndex.firstPosition.contains(*each))
            surnameIndex.firstPosition.emplace(std::string(*each), surnameIndex.covered);
    }
    auto found = surnameIndex.firstPosition.find(*surname);
    return found == surnameIndex.firstPosition.end() ? 0 : found->second;
}

std::string SortKey(const Person& person)
{
    std::string key(person.SurnameOf().value_or(std::string_view()));
    key += ',';
    std::size_t space = person.name.rfind(' ');
    if (space != std::string::npos) {
        key += ' ';
        key.append(person.name, 0, space);
    }
    return key;
}

} // namespace quorvell
