#pragma once

// How each person of a store is related to one person, the focus member, in plain English
// kinship terms: "father", "great-great-grandmother", "half-brother", "second cousin once
// removed", "sister-in-law", "stepson", "wife of a first cousin".
//
// The table is worked out once for a focus member, by walks over the store into arrays
// indexed by each person's position in the store's list; asking for a person's relation
// afterwards is one lookup and the making of a short text. The store is only read, and
// must not change while the table is used.
//
// Blood relatives come first, by the common ancestor nearest to both (so a person related
// in two ways gets the closer way); a person related by marriage only gets the shortest
// chain with one marriage in it: a spouse of a blood relative, a blood relative of a
// spouse, or a child of a parent's spouse.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorvell {

class FamilyStore;
class Person;

// A blood tie: generations up from one person to the nearest common ancestor and down
// from there to the other. up = down = 0 is the person themself.
struct BloodTie {
    std::uint16_t up = 0;
    std::uint16_t down = 0;
    bool half = false; // through one parent only of the two siblings below the ancestor
};

// The name of a blood tie for a person of gender `gender` (kMale, kFemale, kOpenSex), such as "aunt"
// for up 2, down 1, female; empty for the person themself.
std::string BloodRelationName(BloodTie tie, std::uint8_t gender);

class Kinship {
public:
    // Works out every person's relation to focus (none: nobody is related).
    Kinship(const FamilyStore& store, const Person* focus);

    const Person* Focus() const { return focus; }
    // The person's relation to the focus member; "relative by marriage" for a person linked
    // to the focus member by a longer chain through marriages; empty for the focus member,
    // for a person linked to nobody of the focus member's family and for a person not in
    // the store.
    std::string RelationOf(const Person& person) const;

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::uint16_t kFar = 0xFFFFu;

    // One walk's findings, indexed by position in the store's list.
    struct BloodTable {
        BloodTable() = default;
        explicit BloodTable(std::size_t count); // as found by no walk
        // Clears the entries of the persons reached, for the next walk.
        void Forget();
        std::vector<std::uint16_t> total; // up + down; kFar when unrelated
        std::vector<std::uint16_t> up;
        std::vector<std::uint32_t> focusSide;  // the ancestor's child on the start's side
        std::vector<std::uint32_t> personSide; // the ancestor's child on the person's side
        std::vector<std::uint32_t> order;      // the persons reached, nearest first
    };
    // A walk's own arrays, kept from one walk to the next.
    struct BloodWalk {
        explicit BloodWalk(std::size_t count);
        std::vector<std::uint16_t> upDistance;
        std::vector<std::uint32_t> upFrom;
        std::vector<std::uint32_t> ancestors;
    };
    // The way a person related by marriage only is related.
    enum class MarriageWay : std::uint8_t { None, SpouseOfBlood, BloodOfSpouse, StepSibling };

    std::uint32_t IndexOf(const Person* person) const;
    // Fills table (as found by no walk) from start.
    void BloodFrom(std::uint32_t start, BloodTable& table, BloodWalk& walk) const;
    BloodTie TieIn(const BloodTable& table, std::uint32_t person) const;
    void FindMarriageTies(BloodWalk& walk);
    void FindLinkedPersons();
    template <typename Visit>
    void ForEachChild(std::uint32_t person, Visit visit) const;
    template <typename Visit>
    void ForEachSpouse(std::uint32_t person, Visit visit) const;

    const FamilyStore& store;
    const Person* focus = nullptr;
    std::uint32_t focusIndex = kNone;
    std::unordered_map<const Person*, std::uint32_t> positions;
    BloodTable blood;                      // from the focus member
    std::vector<std::uint32_t> spouses;    // the focus member's, in union order
    std::vector<std::uint32_t> spouseSlot; // by person: their entry in spouses, or kNone
    // For a person related by marriage only: the way, and through whom (the blood
    // relative they married, or the spouse whose relative they are, or the step-parent).
    std::vector<MarriageWay> marriageWay;
    std::vector<std::uint32_t> marriageVia;
    // For a blood relative of a spouse: the tie to that spouse.
    std::vector<BloodTie> marriageTie;
    std::vector<bool> linked; // reached from the focus member by any chain of links
};

// The focus member with their ancestors and descendants, found by walking the parents up
// and the unions' children down from the focus member alone: a few hundred persons of a
// family of any size, so it costs next to nothing beside a Kinship table.
class Lineage {
public:
    // None: nobody is in the lineage.
    explicit Lineage(const Person* focus);

    const Person* Focus() const { return focus; }
    bool Contains(const Person& person) const { return members.contains(&person); }

private:
    const Person* focus = nullptr;
    std::unordered_set<const Person*> members;
};

} // namespace quorvell
