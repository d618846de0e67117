#include "family/FamilyStore.h"

#include "family/Dates.h"
#include "family/SortPersons.h"
#include "family/WorkerThreads.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>

namespace quorvell {

namespace {

// Lists up to this length are scanned; longer ones are answered from an index.
constexpr std::size_t kScanLimit = 8;

// A family with this many records or more has its lists sorted on several threads.
constexpr std::size_t kParallelListsFrom = std::size_t(1) << 16;
constexpr unsigned kMostThreads = 8;

// Appends the record `make` returns to the list; the place comes first, so that a
// record made is never without its owner.
template <typename List, typename Make>
auto* AppendMade(List& list, Make make)
{
    list.emplace_back();
    try {
        list.back().reset(make());
    } catch (...) {
        list.pop_back();
        throw;
    }
    return list.back().get();
}

} // namespace

// A person made in the store's chunks, to be owned by its list.
Person* MakePerson(RecordChunks<Person>& chunks, std::string_view name)
{
    Person* person = chunks.Make(std::string(name));
    person->inChunk = true;
    return person;
}

TextItem::~TextItem() = default;

TextItem::TextItem(std::string text)
    : text(std::move(text))
{ }

PictureRef::~PictureRef() = default;

PictureRef::PictureRef(std::string fileName)
    : file(std::move(fileName))
{ }

// ---- Person ----

Person::~Person() = default;

Person::Person(std::string name)
    : name(std::move(name))
{ }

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
    if (surname)
        return *surname;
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

void Person::AddFact(std::string text)
{
    facts.push_back(std::make_unique<TextItem>(std::move(text)));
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
{ }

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
{ }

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
    return FindOrCreatePerson(name, name.empty() ? 0 : NameHash(name));
}

void FamilyStore::ReserveNames(std::size_t count)
{
    CoverNames();
    persons.reserve(persons.size() + count);
    nameIndex.byName.Reserve(persons.size() + count);
}

Person* FamilyStore::FindOrCreatePerson(std::string_view name, std::uint64_t nameHash)
{
    if (name.empty())
        return AppendMade(persons, [&] { return MakePerson(personChunks, name); });
    CoverNames();
    // One probe both finds the person and holds the place for a new one.
    Person* person = nameIndex.byName.FindOrAdd(name, nameHash, [&] {
        return AppendMade(persons, [&] { return MakePerson(personChunks, name); });
    });
    nameIndex.covered = persons.size();
    return person;
}

Union* FamilyStore::MakeUnion(Person* partner1, Person* partner2)
{
    return AppendMade(unions, [&] {
        Union* u = unionChunks.Make(partner1, partner2);
        u->inChunk = true;
        u->adoptedBy = this;
        return u;
    });
}

Union* FamilyStore::FindOrMakeParents(Person* mother, Person* father)
{
    Union* parents = nullptr;
    if (father)
        parents = father->FindUnionWith(mother);
    if (!parents && mother)
        parents = mother->FindUnionWith(father);
    if (!parents) {
        parents = MakeUnion(mother, father);
        Person* first = mother ? mother : father;
        first->AddUnion(parents, this);
        if (father && first != father)
            father->AddUnion(parents, this);
    }
    return parents;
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
    SortFamily(SortedPersonOrder(persons));
}

void FamilyStore::SortFamily(const std::vector<std::uint32_t>& personOrder)
{
    // Each index covers a prefix of its list and only follows appends, so every one over
    // a reordered list is dropped: a prefix of the old order is not one of the new order.
    // Each person's unions and each union's children are sorted first, while persons are
    // still in creation order and so walked through memory in the order they were made.
    // Every list is sorted on its own and only read from elsewhere, so a large family's
    // lists are sorted in parts on several threads.
    auto sortLists = [this](std::size_t part, std::size_t parts) {
        for (std::size_t i = persons.size() * part / parts; i < persons.size() * (part + 1) / parts;
             ++i) {
            SortStably(persons[i]->unions, [](const Union* u) { return -YearOf(u->date); });
            persons[i]->unionIndex.reset();
        }
        for (std::size_t i = unions.size() * part / parts; i < unions.size() * (part + 1) / parts;
             ++i) {
            SortStably(unions[i]->children, [](const Person* child) { return BirthYear(*child); });
            unions[i]->childIndex.reset();
        }
    };
    const unsigned parts = persons.size() + unions.size() < kParallelListsFrom
        ? 1u
        : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    if (parts == 1) {
        sortLists(0, 1);
    } else {
        // What a worker throws (a want of memory for its sort) is thrown here, all joined.
        WorkerFailure sorting;
        {
            std::vector<std::jthread> workers;
            for (unsigned part = 0; part < parts; ++part)
                workers.emplace_back(
                    [&, part] { sorting.Run("lists", [&] { sortLists(part, parts); }); });
        }
        sorting.ThrowIfFailed();
    }
    PutInOrder(persons, personOrder);
    nameIndex = NameIndex();
    surnameIndex = SurnameIndexTable();
}

void FamilyStore::IndexSurnames() const
{
    if (surnameIndex.covered > persons.size())
        surnameIndex = SurnameIndexTable();
    for (; surnameIndex.covered < persons.size(); ++surnameIndex.covered) {
        // Sorted persons lie at random in memory: each person, and then its name, is
        // asked for a few persons ahead.
        if (std::size_t ahead = surnameIndex.covered + 16; ahead < persons.size())
            __builtin_prefetch(persons[ahead].get());
        if (std::size_t ahead = surnameIndex.covered + 8; ahead < persons.size())
            __builtin_prefetch(persons[ahead]->name.data());
        auto each = persons[surnameIndex.covered]->SurnameOf();
        if (each && !surnameIndex.firstPosition.contains(*each))
            surnameIndex.firstPosition.emplace(std::string(*each), surnameIndex.covered);
    }
}

std::size_t FamilyStore::SurnameIndex(const Person& person) const
{
    auto surname = person.SurnameOf();
    if (!surname)
        return 0;
    IndexSurnames();
    auto found = surnameIndex.firstPosition.find(*surname);
    return found == surnameIndex.firstPosition.end() ? 0 : found->second;
}

std::string SortKey(const Person& person)
{
    std::string key;
    AppendSortKey(person, key);
    return key;
}

void AppendSortKey(const Person& person, std::string& key)
{
    const std::string_view name = person.name;
    if (!person.surname) {
        const std::size_t space = name.rfind(' ');
        if (space == std::string_view::npos) {
            key += name;
            key += ',';
            return;
        }
        key += name.substr(space + 1);
        key += ", ";
        key += name.substr(0, space);
        return;
    }
    const std::string_view surname = *person.surname;
    key += surname;
    key += ',';
    // The name without its surname, and without the space that stood before it.
    const std::size_t at = surname.empty() ? std::string_view::npos : name.rfind(surname);
    std::string_view before = name;
    std::string_view after;
    if (at != std::string_view::npos) {
        before = name.substr(0, at);
        after = name.substr(at + surname.size());
        while (!before.empty() && before.back() == ' ')
            before.remove_suffix(1);
        while (!after.empty() && after.front() == ' ')
            after.remove_prefix(1);
    }
    if (before.empty() && after.empty())
        return;
    key += ' ';
    key += before;
    if (!before.empty() && !after.empty())
        key += ' ';
    key += after;
}

} // namespace quorvell
