#pragma once

// The in-memory model of one family: persons, unions and the store that owns them.
//
// Every Person and Union is a heap object that never moves once created, so other
// parts of Quorvell keep plain pointers to them. The store fills its records through
// the operations below; after SortFamily the records are only read, apart from the
// working fields `sign` and `visited`.
//
// Lookups keep the meaning of a scan in list order (the first match wins), but are
// answered from indexes so that a file of a million persons reads in seconds. The
// indexes follow appends to the public lists by themselves; lists are reordered only
// by SortFamily, which drops every index it keeps, so each is rebuilt from the new
// order.
//
// Threads. Lookups bring the indexes up to date, so a store is used from one thread at
// a time, with two exceptions and no others:
// - While it is filled, one thread may find and make persons (ReserveNames,
//   FindOrCreatePerson, the Prefetch calls: they change `persons`, the name index and
//   the person chunks) while one other thread handles persons already made (their own
//   fields) and makes unions (MakeUnion, Person::AddUnion: `unions`, the union chunks
//   and index, the partners' and children's lists). A person made on the first thread
//   reaches the second only through a release and acquire between the two, and neither
//   touches focus, earliestYear, latestYear or folder meanwhile. FamilyReader does this.
// - After IndexSurnames, and until the lists change, SurnameIndex may be asked from
//   several threads at once.
// SortFamily uses threads of its own and has joined them on return.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "family/PersonNameTable.h"
#include "family/RecordChunks.h"
#include "family/RecordTexts.h"

namespace quorvell {

class FamilyNode; // a sign in the scene (geometry/); referred to, never owned
class FamilyStore;
class Person;
class Union;

inline constexpr std::uint8_t kMale = 0;
inline constexpr std::uint8_t kFemale = 1;
// Neither: a GEDCOM file says the sex is unknown or other, or says nothing of it.
inline constexpr std::uint8_t kOpenSex = 2;

// One owned text: a note, a picture's file name or a caption.
class TextItem {
public:
    virtual ~TextItem();
    TextItem() = default;
    explicit TextItem(std::string text);

    std::string text;
};

class PictureRef {
public:
    virtual ~PictureRef();
    explicit PictureRef(std::string fileName);

    TextItem file;                     // the picture's file name as written
    std::unique_ptr<TextItem> caption; // none when the picture has no caption
};

// Deletes a record of a store's lists: one the store made in its chunks is only
// destroyed (the store frees the chunks), any other is deleted. A list takes over a
// record from std::make_unique or new as well.
template <typename Record>
struct RecordDelete {
    RecordDelete() = default;
    RecordDelete(std::default_delete<Record>) { }
    void operator()(Record* record) const
    {
        if (record->inChunk)
            record->~Record();
        else
            delete record;
    }
};

// Hashing for maps keyed by owned text that are searched with a string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const
    {
        return std::hash<std::string_view> {}(text);
    }
};

// Index of the first union in a list for each partner value (nullptr included),
// and membership, covering a prefix of the list. Built only for long lists.
struct UnionListIndex {
    std::size_t covered = 0;
    std::unordered_set<const Union*> members;
    std::unordered_map<const Person*, Union*> firstWithPartner;
};

// Records are kept small (a large family holds a million of them), so the texts most
// records have lie inside them and what few have lies behind one pointer each.
class Person {
public:
    ~Person();
    explicit Person(std::string name);
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    std::string name;            // as written; may be empty
    std::uint8_t gender = kMale; // kMale, kFemale or kOpenSex
    std::int16_t visited = 0;
    DateText birthDate; // empty when none
    DateText deathDate;
    OptionalText birthPlace; // an empty text counts as present
    OptionalText deathPlace;
    Person* mother = nullptr;
    Person* father = nullptr;
    RecordList<Union*, 1> unions; // after SortFamily: by year, latest first
    SideList<std::unique_ptr<TextItem>> notes;
    // What a person is known by besides the name, a title or an occupation, each a row
    // of the sign before the notes; only GEDCOM files give them.
    SideList<std::unique_ptr<TextItem>> facts;
    PictureList pictures;
    // The surname as the file marks it out, a part of the name (GEDCOM's /Surname/;
    // empty for a name written with "//", which has none). None: the name's last word
    // is the surname, as in a family text.
    OptionalText surname;
    FamilyNode* sign = nullptr;

    // Appends the union unless the person already has it. With a store, the union is
    // also appended to the store's list unless it is there already; the store then
    // owns it, so it must be a heap object (new) that nothing else owns.
    void AddUnion(Union* u, FamilyStore* store);
    // The first union in `unions` in which `other` is partner1 or partner2; with
    // other == nullptr, the first union with an absent partner.
    Union* FindUnionWith(const Person* other) const;
    // The first union in `unions` whose children contain `child`.
    Union* FindUnionWithChild(const Person* child) const;
    // The surname the file marks out when it does (possibly empty: no surname, which
    // groups with the others that have none); else the text after the last space of the
    // name, the whole name without a space, none for an empty name. Refers into the
    // person.
    std::optional<std::string_view> SurnameOf() const;

    void AddNote(std::string text);
    void AddFact(std::string text);
    PictureRef* AddPicture(std::string fileName);

private:
    friend class FamilyStore;
    friend struct RecordDelete<Person>;
    friend Person* MakePerson(RecordChunks<Person>& chunks, std::string_view name);
    const UnionListIndex* IndexedUnions() const;
    bool inChunk = false; // made by a store in its chunks
    mutable std::unique_ptr<UnionListIndex> unionIndex;
};

class Union {
public:
    ~Union();
    Union() = default;
    Union(Person* partner1, Person* partner2);
    Union(const Union&) = delete;
    Union& operator=(const Union&) = delete;

    Person* partner1 = nullptr; // declared union: the person whose block names it; parents: mother
    Person* partner2 = nullptr; // declared union: the spouse; parents: father
    DateText date;              // empty when none
    DateText divorceDate;
    std::int16_t visited = 0;
    OptionalText place;
    OptionalText marriedName1;
    OptionalText marriedName2;
    RecordList<Person*, 2> children; // each at most once; after SortFamily by birth year
    PictureList pictures;
    FamilyNode* sign = nullptr;

    bool HasChild(const Person* person) const;
    // Appends the person unless it is a child already.
    void AddChild(Person* person);
    PictureRef* AddPicture(std::string fileName);

private:
    friend class FamilyStore;
    friend class Person;
    friend struct RecordDelete<Union>;
    bool inChunk = false;                   // made by a store in its chunks
    const FamilyStore* adoptedBy = nullptr; // the store that took it over through AddUnion

    struct ChildIndex {
        std::size_t covered = 0;
        std::unordered_set<const Person*> members;
    };
    mutable std::unique_ptr<ChildIndex> childIndex;
};

class FamilyStore {
public:
    virtual ~FamilyStore();
    // The year range starts at CurrentYear() + 1, read from the clock now.
    FamilyStore();
    FamilyStore(const FamilyStore&) = delete;
    FamilyStore& operator=(const FamilyStore&) = delete;

    // Each record is owned by its list; those the store makes lie side by side in the
    // store's chunks, freed with the store.
    std::vector<std::unique_ptr<Person, RecordDelete<Person>>>
        persons; // creation order, then SortKey order
    // Lists apart from each other and from the rest (alignas), since the two threads of
    // a filling (above) append to `persons` and to `unions` at the same time.
    alignas(64) std::vector<
        std::unique_ptr<Union, RecordDelete<Union>>> unions; // creation order; never sorted
    alignas(64) Person* focus = nullptr;
    std::int32_t earliestYear;
    std::int32_t latestYear;
    // The folder of the family file read into the store ("" for the working folder):
    // relative picture names are looked up there first.
    std::string folder;

    // The first person whose name equals `name` byte for byte; an empty name finds no one.
    Person* FindPerson(std::string_view name) const;
    Person* FindOrCreatePerson(std::string_view name);
    // Room for `count` more persons without growing the lists and the name index.
    void ReserveNames(std::size_t count);
    // As above, with NameHash(name) worked out beforehand.
    Person* FindOrCreatePerson(std::string_view name, std::uint64_t nameHash);
    // Brings what a lookup of a name with this hash reads first into the cache, so that
    // a reader that knows its next names can have the lookups overlap; changes nothing.
    void PrefetchName(std::uint64_t nameHash) const { nameIndex.byName.Prefetch(nameHash); }
    // The next step, a few lookups later: what that memory leads to.
    void PrefetchNameEntry(std::uint64_t nameHash) const
    {
        nameIndex.byName.PrefetchEntry(nameHash);
    }
    // A new union of the two, made and owned by the store and appended to `unions`;
    // AddUnion then puts it into the partners' lists.
    Union* MakeUnion(Person* partner1, Person* partner2);
    // The union of mother and father as parents (either may be none, not both): the
    // first of the father's unions with the mother, else of the mother's with the
    // father, else a new one made by the store and put into their lists, the mother's
    // first.
    Union* FindOrMakeParents(Person* mother, Person* father);
    // Persons by SortKey, each union's children by birth year (earliest first, none
    // as 0), each person's unions by year (latest first, none as 0). Stable.
    void SortFamily();
    // The same, with SortedPersonOrder(persons) worked out beforehand, while the list
    // stayed as it is now.
    void SortFamily(const std::vector<std::uint32_t>& personOrder);
    // The position in `persons` of the first named person sharing this person's
    // surname; 0 for an empty name or when no one matches.
    std::size_t SurnameIndex(const Person& person) const;
    // Brings the surname index up to date with `persons`. Until the lists change again,
    // SurnameIndex then only reads, so several threads may ask it at once.
    void IndexSurnames() const;

private:
    friend class Person;
    bool HasUnion(const Union* u) const;
    void CoverNames() const;

    struct NameIndex {
        std::size_t covered = 0;
        PersonNameTable byName;
    };
    struct SurnameIndexTable {
        std::size_t covered = 0;
        std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> firstPosition;
    };
    // Unions put into `unions` other than through AddUnion.
    struct UnionMembership {
        std::size_t covered = 0;
        std::unordered_set<const Union*> members;
    };
    // Declared after the lists, so destroyed before them: the destructor empties the
    // lists itself first.
    RecordChunks<Person> personChunks;
    RecordChunks<Union> unionChunks;
    mutable NameIndex nameIndex;
    mutable SurnameIndexTable surnameIndex;
    mutable UnionMembership unionMembership;
};

// The hash the store files a person's name under.
inline std::uint64_t NameHash(std::string_view name)
{
    return PersonNameTable::Hash(name);
}

// "Surname, Given Names": SurnameOf, ",", then a space and the part of the name before
// its last space when the name has one. "Berg" gives "Berg,"; an empty name gives ",".
// For a surname the file marks out, the given names are the name without it.
std::string SortKey(const Person& person);
// Appends SortKey(person).
void AppendSortKey(const Person& person, std::string& key);

} // namespace quorvell
