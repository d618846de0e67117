/*
 * Tests the store of persons and unions directly, without the parser: lookup by name, ownership of
 * unions, sorting, surname positions and the lookups in long lists. Families are built with
 * FindOrCreatePerson, AddUnion and AddChild, and results are compared with literals or with a
 * plain stable sort or linear scan of the same data. Persons and unions are separate heap objects
 * held by owning pointers, so a raw pointer kept by a test stays valid while the lists grow or are
 * sorted. Several tests look something up before they change a list, since an answer prepared
 * earlier must not outlive the change.
 */
#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "tests/support/FamilyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// Gives the names in the store's present order, so it shows a sorted list only after SortFamily.
std::vector<std::string> Names(const FamilyStore& store)
{
    std::vector<std::string> names;
    for (const auto& person : store.persons)
        names.push_back(person->name);
    return names;
}

// A union owned by the store, with both partners linked to it.
Union* Marry(FamilyStore& store, Person* a, Person* b, std::string date = {})
{
    // The raw pointer passes to the store with the first AddUnion, and the second call only links
    // the other partner, as the store takes a union once. At least one partner must be given,
    // because nothing else hands the union over.
    auto* u = new Union(a, b);
    u->date = std::move(date);
    if (a)
        a->AddUnion(u, &store);
    if (b)
        b->AddUnion(u, &store);
    return u;
}

TEST(FamilyStore, FindPersonMatchesWholeNamesWithCaseAndNeverTheEmptyName)
{
    FamilyStore store;
    Person* anna = store.FindOrCreatePerson("Anna Berg");
    Person* lower = store.FindOrCreatePerson("anna berg");
    EXPECT_NE(anna, lower);
    EXPECT_EQ(store.FindOrCreatePerson("Anna Berg"), anna);
    EXPECT_EQ(store.FindPerson("Anna"), nullptr);
    EXPECT_EQ(store.FindPerson("Anna Berg "), nullptr);

    // An empty name matches nobody, so asking for it twice makes two persons. This keeps unnamed
    // people from being merged into one.
    Person* empty1 = store.FindOrCreatePerson("");
    Person* empty2 = store.FindOrCreatePerson("");
    EXPECT_NE(empty1, empty2);
    EXPECT_EQ(store.FindPerson(""), nullptr);
    // Two spellings of Anna and two nameless persons; the repeated request for "Anna Berg" added
    // nothing.
    EXPECT_EQ(store.persons.size(), 4u);
    EXPECT_EQ(anna->gender, kMale);
    EXPECT_EQ(anna->sign, nullptr);
    EXPECT_EQ(anna->visited, 0);
}

TEST(FamilyStore, FindPersonAmongManyNames)
{
    FamilyStore store;
    std::vector<Person*> made;
    for (int i = 0; i < 5000; ++i)
        made.push_back(store.FindOrCreatePerson("Person " + std::to_string(i)));
    // Every seventh name is tried both ways. FindOrCreatePerson must return the existing person,
    // and the size check further down would show a duplicate it had added.
    for (int i = 0; i < 5000; i += 7) {
        EXPECT_EQ(store.FindPerson("Person " + std::to_string(i)),
                  made[static_cast<std::size_t>(i)])
            << i;
        EXPECT_EQ(store.FindOrCreatePerson("Person " + std::to_string(i)),
                  made[static_cast<std::size_t>(i)])
            << i;
    }
    EXPECT_EQ(store.FindPerson("Person 5000"), nullptr);
    EXPECT_EQ(store.FindPerson("person 1"), nullptr);
    EXPECT_EQ(store.persons.size(), 5000u);
    store.SortFamily();
    // Sorting changes positions, so a lookup that remembered positions from before would return
    // someone else here.
    EXPECT_EQ(store.FindPerson("Person 4999"), made[4999]);
}

TEST(FamilyStore, FindPersonKnowsNamesLongerThanTheTablesChunks)
{
    FamilyStore store;
    // The name is 3 MiB long and is added between two short ones, so names on both sides of it are
    // checked as well.
    std::string longName(3u << 20, 'b');
    Person* first = store.FindOrCreatePerson("Anna Berg");
    Person* longOne = store.FindOrCreatePerson(longName);
    Person* after = store.FindOrCreatePerson("Karl Berg");
    EXPECT_EQ(store.FindPerson(longName), longOne);
    // One byte shorter and made of the same letter, so only a comparison that includes the length
    // can tell the two apart.
    EXPECT_EQ(store.FindPerson(longName.substr(1)), nullptr);
    EXPECT_EQ(store.FindPerson("Anna Berg"), first);
    EXPECT_EQ(store.FindPerson("Karl Berg"), after);
}

TEST(FamilyStore, FindPersonSeesPersonsAppendedDirectly)
{
    FamilyStore store;
    // Bypasses FindOrCreatePerson, so the lookup has to notice by itself that the list has grown.
    // The second append comes after a successful lookup, when whatever that lookup prepared is
    // already out of date.
    store.persons.push_back(std::make_unique<Person>("Karl Berg"));
    Person* karl = store.persons.back().get();
    EXPECT_EQ(store.FindPerson("Karl Berg"), karl);
    store.persons.push_back(std::make_unique<Person>("Eva Berg"));
    EXPECT_EQ(store.FindPerson("Eva Berg"), store.persons.back().get());
}

TEST(FamilyStore, SurnameAndSortKey)
{
    struct Row {
        std::string name;
        std::optional<std::string> surname;
        std::string key;
    };
    // The surname is the last word, even if that is "Jr", and the key puts it first: "Anna Maria
    // Berg" becomes "Berg, Anna Maria". A single word keeps the comma but gets no space after it,
    // and an empty name has no surname and the key ",". The literals are split after \xd6 because
    // b and e are hex digits and would be read as part of the escape.
    const std::vector<Row> rows {
        { "Anna Maria Berg", "Berg", "Berg, Anna Maria" },
        { "Berg", "Berg", "Berg," },
        { "Karl Berg Jr", "Jr", "Jr, Karl Berg" },
        { "", std::nullopt, "," },
        { "\xc5sa \xd6"
          "berg",
          "\xd6"
          "berg",
          "\xd6"
          "berg, \xc5sa" },
    };
    for (const auto& row : rows) {
        Person person(row.name);
        auto surname = person.SurnameOf();
        EXPECT_EQ(surname.has_value(), row.surname.has_value()) << row.name;
        // Guards the dereference: if only one side has a surname, the check above has already
        // failed and there is nothing to compare.
        if (surname && row.surname) {
            EXPECT_EQ(*surname, *row.surname) << row.name;
        }
        EXPECT_EQ(SortKey(person), row.key) << row.name;
    }
}

TEST(FamilyStore, SortFamilyOrdersPersonsByKeyComparingUnsignedBytes)
{
    FamilyStore store;
    for (const char* name :
         { "Anna Berg", "\xc5sa Berg", "Berg", "Olof Bergman", "Karl Berg", "Zed Ab" })
        store.FindOrCreatePerson(name);
    // The comma in the key sorts before letters, so "Berg, Karl" comes ahead of "Bergman, Olof",
    // and "Berg," comes before the longer keys that begin with it.
    store.SortFamily();
    // 0xC5 sorts after every ASCII letter.
    EXPECT_EQ(Names(store),
              (std::vector<std::string> { "Zed Ab", "Berg", "Anna Berg", "Karl Berg", "\xc5sa Berg",
                                          "Olof Bergman" }));
}

// Names from a few bytes chosen to collide: shared long prefixes, commas and spaces that
// meet the key's own ", ", bytes above 0x7F, duplicates and empty names.
std::string CollidingName(std::uint32_t& state)
{
    // The empty piece makes empty names possible, since the loop below appends at least one piece
    // but that piece may be this one.
    static const std::string_view kPieces[] = { "Berg", "Bergman", "Bergmansson", ",", " ",
                                                "a",    "\xc5",    "Z",           "" };
    std::string name;
    do {
        // A linear congruential step whose unsigned overflow wraps by definition, so the names are
        // the same on every platform. The caller's state is updated in place, and the next call
        // continues the series.
        state = state * 1664525u + 1013904223u;
        // The top byte picks the piece, and two other bits decide whether to go on, with a chance
        // of three in four. The lowest bits are left alone because in such a generator they repeat
        // after short cycles.
        name += kPieces[(state >> 24) % std::size(kPieces)];
    } while ((state >> 8) % 4 != 0);
    return name;
}

TEST(FamilyStore, SortFamilyOrdersAsAStableSortOnSortKeyAtEverySize)
{
    // The largest size is sorted on several threads.
    for (std::size_t count : { 2u, 50u, 70'000u }) {
        FamilyStore store;
        std::uint32_t state = 7;
        // Appended directly, because FindOrCreatePerson would return the existing person for a
        // repeated name and the duplicates would be lost.
        for (std::size_t i = 0; i < count; ++i)
            store.persons.push_back(std::make_unique<Person>(CollidingName(state)));
        // Built before the sort, while the store still has its original order, which is what
        // decides between equal keys.
        std::vector<std::pair<std::string, Person*>> expected;
        for (const auto& person : store.persons)
            expected.emplace_back(SortKey(*person), person.get());
        // std::string compares its characters as unsigned bytes, the same order SortFamily has to
        // follow.
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        store.SortFamily();
        std::size_t differing = 0;
        // Compares persons and not names, so two persons of the same name in swapped order count
        // as a difference. Counting first gives one message for a failing size instead of up to
        // 70,000.
        for (std::size_t i = 0; i < count; ++i)
            differing += store.persons[i].get() != expected[i].second;
        EXPECT_EQ(differing, 0u) << count << " persons";
    }
}

TEST(FamilyStore, SortFamilyKeepsTheOrderOfEqualYearsInListsOfEveryLength)
{
    for (std::size_t count : { 2u, 16u, 17u, 300u }) {
        FamilyStore store;
        Person* anna = store.FindOrCreatePerson("Anna Berg");
        auto* u = new Union(anna, nullptr);
        anna->AddUnion(u, &store);
        std::vector<Person*> expected;
        for (std::size_t i = 0; i < count; ++i) {
            Person* child = store.FindOrCreatePerson("child " + std::to_string(i));
            // Every third child has no birth date and the others share at most five years, so ties
            // are frequent. Since 7919 % 5 is 4, child 1 gets 1904, child 2 gets 1903 and child 4
            // gets 1901.
            child->birthDate = i % 3 == 0 ? "" : std::to_string(1900 + (i * 7919) % 5);
            u->AddChild(child);
            expected.push_back(child);
        }
        // A stable sort leaves children of the same year, and those without one, in the order they
        // were added; SortFamily must do the same.
        std::stable_sort(expected.begin(), expected.end(), [](const Person* a, const Person* b) {
            return BirthYear(*a) < BirthYear(*b);
        });
        store.SortFamily();
        EXPECT_EQ(u->children, expected) << count << " children";
    }
}

TEST(FamilyStore, SortFamilyOrdersUnionsLatestFirstAndChildrenEarliestFirst)
{
    FamilyStore store;
    Person* anna = store.FindOrCreatePerson("Anna Berg");
    Union* u1960 = Marry(store, anna, store.FindOrCreatePerson("A"), "1960");
    Union* undated = Marry(store, anna, store.FindOrCreatePerson("B"), "in spring");
    Union* u1950 = Marry(store, anna, store.FindOrCreatePerson("C"), "12 Mar 1950");
    std::vector<Person*> children;
    for (const char* born : { "1935", "", "1931" }) {
        Person* child = store.FindOrCreatePerson(std::string("child ") + born);
        child->birthDate = born;
        u1960->AddChild(child);
        children.push_back(child);
    }
    store.SortFamily();
    // A date without a year counts as earlier than the dated ones. That puts "in spring" last
    // here, where the latest comes first, and the child without a birth date first in the list
    // below, where the earliest comes first.
    EXPECT_EQ(anna->unions, (std::vector<Union*> { u1960, u1950, undated }));
    EXPECT_EQ(u1960->children, (std::vector<Person*> { children[1], children[2], children[0] }));
    // The store's own list keeps creation order.
    ASSERT_EQ(store.unions.size(), 3u);
    EXPECT_EQ(store.unions[0].get(), u1960);
    EXPECT_EQ(store.unions[1].get(), undated);
    EXPECT_EQ(store.unions[2].get(), u1950);
}

TEST(FamilyStore, SurnameIndexIsTheFirstPositionOfTheSurname)
{
    FamilyStore store;
    for (const char* name : { "Karl Berg", "Olof Lind", "", "Berg", "Anna Berg", "Eva Bergman" })
        store.FindOrCreatePerson(name);
    store.SortFamily();
    // Sorted: "" (key ","), Berg, Anna Berg, Karl Berg, Eva Bergman, Olof Lind.
    ASSERT_EQ(Names(store),
              (std::vector<std::string> { "", "Berg", "Anna Berg", "Karl Berg", "Eva Bergman",
                                          "Olof Lind" }));
    EXPECT_EQ(store.SurnameIndex(*store.persons[0]), 0u);
    EXPECT_EQ(store.SurnameIndex(*store.FindPerson("Karl Berg")), 1u);
    EXPECT_EQ(store.SurnameIndex(*store.FindPerson("Anna Berg")), 1u);
    // Bergman is a surname of its own, although it begins with Berg, so its first position is 4
    // and not 1.
    EXPECT_EQ(store.SurnameIndex(*store.FindPerson("Eva Bergman")), 4u);
    EXPECT_EQ(store.SurnameIndex(*store.FindPerson("Olof Lind")), 5u);
    // A person outside the store whose surname nobody has gives 0, which is also a real position,
    // so the result alone doesn't tell whether the surname was found.
    Person stranger("Nils Holm");
    EXPECT_EQ(store.SurnameIndex(stranger), 0u);
}

TEST(FamilyStore, SurnameIndexFollowsLaterAppends)
{
    FamilyStore store;
    store.FindOrCreatePerson("Karl Berg");
    Person* olof = store.FindOrCreatePerson("Olof Lind");
    // Works on a list that has not been sorted. The call also comes before the append and the sort
    // below, so positions worked out here must not be reused after them.
    EXPECT_EQ(store.SurnameIndex(*olof), 1u);
    Person* nils = store.FindOrCreatePerson("Nils Holm");
    EXPECT_EQ(store.SurnameIndex(*nils), 2u);
    store.SortFamily(); // Karl Berg, Nils Holm, Olof Lind
    EXPECT_EQ(store.SurnameIndex(*olof), 2u);
    EXPECT_EQ(store.SurnameIndex(*nils), 1u);
}

TEST(FamilyStore, AddUnionKeepsEachUnionOnceInPersonAndStore)
{
    FamilyStore store;
    Person* anna = store.FindOrCreatePerson("Anna Berg");
    Person* olof = store.FindOrCreatePerson("Olof Lind");
    auto* u = new Union(anna, olof);
    anna->AddUnion(u, &store);
    // Repeating the call, or making it for the other partner, must not give the store a second
    // owning pointer to the same union.
    anna->AddUnion(u, &store);
    olof->AddUnion(u, &store);
    EXPECT_EQ(anna->unions, std::vector<Union*> { u });
    EXPECT_EQ(olof->unions, std::vector<Union*> { u });
    ASSERT_EQ(store.unions.size(), 1u);
    EXPECT_EQ(store.unions[0].get(), u);

    // A union put into the store's list directly is not taken over a second time.
    store.unions.push_back(std::make_unique<Union>(olof, nullptr));
    Union* direct = store.unions.back().get();
    olof->AddUnion(direct, &store);
    EXPECT_EQ(olof->unions, (std::vector<Union*> { u, direct }));
    EXPECT_EQ(store.unions.size(), 2u);

    // Without a store only the person's list changes.
    Union loose(anna, nullptr);
    // The union is a local variable, so no store may take it over: the store would delete an
    // object that is not on the heap.
    anna->AddUnion(&loose, nullptr);
    EXPECT_EQ(anna->unions.size(), 2u);
    EXPECT_EQ(store.unions.size(), 2u);
    // Taken out by hand, so that the person's list doesn't keep a pointer to the local union after
    // it has ended.
    anna->unions.pop_back();
}

TEST(FamilyStore, FindUnionWithTakesTheFirstMatchIncludingAnAbsentPartner)
{
    FamilyStore store;
    Person* eva = store.FindOrCreatePerson("Eva Berg");
    Person* karl = store.FindOrCreatePerson("Karl Berg");
    Person* child = store.FindOrCreatePerson("Anna Berg");
    Person* other = store.FindOrCreatePerson("Nils Holm");
    // Eva's list becomes single, first, second, and Karl's becomes first, second. The expected
    // answers follow from these orders, as the first match in the person's own list wins.
    Union* single = Marry(store, eva, nullptr);
    Union* first = Marry(store, eva, karl);
    Union* second = Marry(store, karl, eva);
    single->AddChild(child);
    second->AddChild(child);
    // Null is a value to look for: it matches a union with an empty position. Karl has no such
    // union and gets null back.
    EXPECT_EQ(eva->FindUnionWith(nullptr), single);
    EXPECT_EQ(eva->FindUnionWith(karl), first);
    EXPECT_EQ(karl->FindUnionWith(eva), first);
    EXPECT_EQ(karl->FindUnionWith(nullptr), nullptr);
    EXPECT_EQ(eva->FindUnionWith(other), nullptr);
    EXPECT_EQ(eva->FindUnionWith(eva), single); // every union of hers has her
    EXPECT_EQ(eva->FindUnionWithChild(child), single);
    EXPECT_EQ(karl->FindUnionWithChild(child), second);
    EXPECT_EQ(karl->FindUnionWithChild(other), nullptr);
}

// Long lists are answered from indexes; the answers must be those of a scan.
TEST(FamilyStore, LongListsGiveTheSameAnswersAsAScan)
{
    FamilyStore store;
    Person* hub = store.FindOrCreatePerson("Hub");
    std::vector<Person*> partners;
    std::vector<Union*> made;
    for (int i = 0; i < 40; ++i) {
        // Partners 0 to 19 come round twice and six of the forty are absent, so a lookup often has
        // several matches and must choose the first.
        Person* partner =
            i % 7 == 3 ? nullptr : store.FindOrCreatePerson("P" + std::to_string(i % 20));
        partners.push_back(partner);
        // 37 and 100 share no factor, so the forty years differ and sorting leaves no ties.
        made.push_back(Marry(store, hub, partner, std::to_string(1900 + (i * 37) % 100)));
    }
    // Adding the forty unions again must change neither the hub's list nor the store's.
    for (int i = 0; i < 40; ++i)
        hub->AddUnion(made[static_cast<std::size_t>(i)], &store);
    EXPECT_EQ(hub->unions.size(), 40u);
    EXPECT_EQ(store.unions.size(), 40u);

    // The reference answer: the first union in list order with the person in either position,
    // where null stands for an empty one.
    auto scan = [&](const Person* other) -> Union* {
        for (Union* u : hub->unions) {
            if (u->partner1 == other || u->partner2 == other)
                return u;
        }
        return nullptr;
    };
    auto checkAll = [&] {
        for (Person* partner : partners)
            EXPECT_EQ(hub->FindUnionWith(partner), scan(partner));
        EXPECT_EQ(hub->FindUnionWith(hub), hub->unions.front());
    };
    checkAll();
    EXPECT_EQ(hub->FindUnionWith(nullptr), made[3]);
    // Sorting changes which match is first. P0 belongs to made[0] of 1900 and made[20] of 1940, so
    // before the sort the answer is made[0], and afterwards, with the latest year in front, it is
    // made[20].
    store.SortFamily(); // reorders the hub's unions
    checkAll();

    // A direct append is seen too.
    Person* late = store.FindOrCreatePerson("Late");
    // The hub stands in the second position here, unlike in the unions above. The object is local,
    // so it is taken off the list again below.
    Union lateUnion(late, hub);
    hub->unions.push_back(&lateUnion);
    EXPECT_EQ(hub->FindUnionWith(late), &lateUnion);
    hub->unions.pop_back();

    Union* big = made[0];
    // Fifteen names are offered twice, and the second round must add nobody.
    for (int i = 0; i < 30; ++i)
        big->AddChild(store.FindOrCreatePerson("C" + std::to_string(i % 15)));
    EXPECT_EQ(big->children.size(), 15u);
    EXPECT_TRUE(big->HasChild(store.FindPerson("C14")));
    EXPECT_FALSE(big->HasChild(hub));
    EXPECT_EQ(hub->FindUnionWithChild(store.FindPerson("C7")), big);
}

// Sorting moves entries of a list out of the part its index has seen: every lookup
// after the sort, and after appends that follow it, must still be that of a scan.
TEST(FamilyStore, IndexesStayTrueThroughSortingAndLaterAppends)
{
    FamilyStore store;
    Person* mother = store.FindOrCreatePerson("Eva Berg");
    Person* father = store.FindOrCreatePerson("Karl Berg");
    Union* parents = Marry(store, mother, father);
    std::vector<Person*> children;
    // Nine children born 1910..1918, each looked up as it is added (so the index covers
    // them), then the eldest, born 1905, whom the sort moves to the front.
    for (int i = 0; i < 10; ++i) {
        Person* child = store.FindOrCreatePerson("Child " + std::to_string(i));
        child->birthDate = std::to_string(i < 9 ? 1910 + i : 1905);
        parents->AddChild(child);
        children.push_back(child);
    }
    // Dated 1950 down to 1939, one year apart, which makes the father's list long enough to matter
    // and its sorted order certain.
    for (int i = 0; i < 12; ++i)
        Marry(store, father, store.FindOrCreatePerson("Partner " + std::to_string(i)),
              std::to_string(1950 - i));
    Person* firstPartner = store.FindPerson("Partner 0");
    // The union with the mother was added first, so this one is second. The lookup also takes
    // place before the sort on purpose, so that an index exists which the sort can make stale.
    EXPECT_EQ(father->FindUnionWith(firstPartner), father->unions[1]);
    store.SortFamily();
    ASSERT_EQ(parents->children.front(), children[9]);
    for (Person* child : children) {
        EXPECT_TRUE(parents->HasChild(child)) << child->name;
        EXPECT_EQ(mother->FindUnionWithChild(child), parents) << child->name;
        EXPECT_EQ(father->FindUnionWithChild(child), parents) << child->name;
    }
    // The undated union with the mother sorts last, the 1950 union first.
    EXPECT_EQ(father->FindUnionWith(firstPartner), father->unions[0]);
    EXPECT_EQ(father->FindUnionWith(mother), father->unions.back());

    // Appends after the sort: a new child must be found, while the child that the sort moved to
    // the front must be recognised as present. Ten children and the late one make eleven.
    Person* late = store.FindOrCreatePerson("Child late");
    parents->AddChild(late);
    parents->AddChild(children[9]);
    EXPECT_EQ(parents->children.size(), 11u);
    EXPECT_TRUE(parents->HasChild(late));
    EXPECT_FALSE(parents->HasChild(mother));
}

TEST(FamilyStore, NotesAndPicturesAreAppendedInOrder)
{
    Person anna("Anna Berg");
    anna.AddNote("first");
    anna.AddNote("");
    PictureRef* picture = anna.AddPicture("a.bmp");
    anna.AddPicture("b.bmp");
    ASSERT_EQ(anna.notes.size(), 2u);
    EXPECT_EQ(anna.notes[0]->text, "first");
    EXPECT_EQ(anna.notes[1]->text, "");
    ASSERT_EQ(anna.pictures.size(), 2u);
    // The pointer returned by the first AddPicture is still the right one after a second picture
    // was added, so a caller can go on to set its caption.
    EXPECT_EQ(anna.pictures[0].get(), picture);
    EXPECT_EQ(anna.pictures[1]->file.text, "b.bmp");
    // A picture starts without a caption object, which is how a missing caption differs from an
    // empty one.
    EXPECT_EQ(anna.pictures[1]->caption, nullptr);
}

} // namespace
} // namespace quorvell
