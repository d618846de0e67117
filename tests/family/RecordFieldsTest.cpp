/*
 * Checks the compact text and list types of the person records, and the ordering of persons by
 * sort key, against plain standard library counterparts. The type tests put the same values into a
 * record type and into a std::string, std::optional or std::vector, then compare the two after
 * each change. The ordering test builds persons with ManyPersons, takes the expected order from
 * PlainOrder, and holds both the one-call sort and the part-by-part PersonOrder to it.
 */
#include "family/FamilyStore.h"
#include "family/RecordTexts.h"
#include "family/SortPersons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace quorvell {
namespace {

TEST(DateText, KeepsTwelveBytesAndCutsLongerTexts)
{
    struct Row {
        std::string given;
        std::string kept;
    };
    const Row rows[] = {
        { "", "" },
        { "1950", "1950" },
        { "12 Mar 1931", "12 Mar 1931" },
        { "about 1 1900", "about 1 1900" },  // twelve bytes
        { "12 March 1900", "12 March 190" }, // thirteen
        { std::string(300, 'x'), std::string(12, 'x') },
    };
    for (const Row& row : rows) {
        DateText date;
        // Ten bytes are stored first, so the empty and four-byte rows fail if a shorter text
        // leaves part of the previous one behind.
        date = "stale text";
        date = row.given;
        EXPECT_EQ(date, row.kept) << row.given;
        EXPECT_EQ(date.size(), row.kept.size()) << row.given;
        EXPECT_EQ(date.empty(), row.kept.empty()) << row.given;
        EXPECT_EQ("[" + date + "]", "[" + row.kept + "]") << row.given;
        EXPECT_EQ(std::string(date), row.kept) << row.given;
    }
}

// Texts on both sides of the longest one the object holds itself (14 bytes).
TEST(OptionalText, HoldsShortAndLongTextsThroughCopiesMovesAndReassignment)
{
    const std::string texts[] = { "", "Lund", std::string(14, 'a'), std::string(15, 'b'),
                                  std::string(1000, 'c') };
    for (const std::string& text : texts) {
        OptionalText place;
        EXPECT_FALSE(place.has_value());
        EXPECT_EQ(place, std::nullopt);
        place = text;
        // The first text is empty, and it must still count as a value: an empty text and no text
        // are different states.
        ASSERT_TRUE(place.has_value()) << text.size();
        EXPECT_EQ(*place, text);
        EXPECT_EQ(place->size(), text.size());
        EXPECT_EQ(std::optional<std::string>(place), text);

        OptionalText copy = place;
        EXPECT_EQ(copy, text);
        const OptionalText& same = copy;
        copy = same; // a copy onto itself keeps the text
        EXPECT_EQ(copy, text);
        // The source lies inside the object being assigned, so an assignment that drops the old
        // text before reading the new one would fail here.
        copy = *copy; // and so does the object's own text
        EXPECT_EQ(copy, text);

        OptionalText moved = std::move(copy);
        EXPECT_EQ(moved, text);
        // This is stricter than std::optional, which still holds a value after being moved from.
        EXPECT_FALSE(copy.has_value());

        // From each size to every other and back to none: ASan sees a lost heap text.
        for (const std::string& other : texts) {
            moved = other;
            EXPECT_EQ(moved, other);
        }
        moved = std::nullopt;
        EXPECT_FALSE(moved.has_value());
        EXPECT_EQ(moved.value_or("none"), "none");
        EXPECT_EQ(place, text) << "the first object is untouched";
    }
}

TEST(RecordList, KeepsOrderAcrossTheMoveToTheHeap)
{
    // Sized once and never grown, because both lists keep pointers to these elements and a
    // reallocation would leave them dangling.
    std::vector<int> values(40);
    std::vector<int*> expected;
    RecordList<int*, 2> list;
    for (int& value : values) {
        list.push_back(&value);
        expected.push_back(&value);
        // Comparing after every push makes a lost or swapped element fail at the very size where
        // it happens.
        ASSERT_EQ(list.size(), expected.size());
        ASSERT_TRUE(std::equal(list.begin(), list.end(), expected.begin(), expected.end()));
    }
    RecordList<int*, 2> copy = list;
    EXPECT_EQ(copy, expected);
    copy = { &values[5] }; // shrinks; stays on the heap
    EXPECT_EQ(copy, std::vector<int*> { &values[5] });
    copy.pop_back();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(list, expected) << "the first list is untouched";

    RecordList<int*, 1> one { &values[0] };
    EXPECT_EQ(one.front(), &values[0]);
    one = { &values[1], &values[2], &values[3] };
    EXPECT_EQ(one, (std::vector<int*> { &values[1], &values[2], &values[3] }));
    EXPECT_EQ(one.back(), &values[3]);
}

TEST(SideList, ReadsAsAnEmptyVectorUntilTheFirstElement)
{
    SideList<std::unique_ptr<TextItem>> notes;
    const std::vector<std::unique_ptr<TextItem>>& none = notes;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(notes.begin(), notes.end());
    notes.push_back(std::make_unique<TextItem>("first"));
    notes.emplace_back(std::make_unique<TextItem>("second"));
    // Bound anew after the pushes, so the test does not depend on the earlier reference seeing
    // later elements.
    const std::vector<std::unique_ptr<TextItem>>& two = notes;
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(notes[0]->text, "first");
    EXPECT_EQ(notes.back()->text, "second");
}

// Names whose keys tie on their first eight bytes and more, and empty names, which
// all have the key ",": only their place in the list orders them.
PersonList ManyPersons(std::size_t count)
{
    PersonList persons;
    for (std::size_t i = 0; i < count; ++i) {
        // 7919 shares no factor with the counts used, so mixed takes each value below count once,
        // in scattered order. With count 500 and i = 1 it is 419, which gives "Given3
        // Lindqvistberg6d1". A count of 0 never reaches the modulo.
        std::size_t mixed = i * 7919 % count;
        std::string name = mixed % 97 == 0
            ? std::string()
            : "Given" + std::to_string(mixed % 13) + " Lindqvistberg" + std::to_string(mixed % 7);
        if (!name.empty())
            name += std::string(1, static_cast<char>('a' + mixed % 26)) + std::to_string(i);
        persons.emplace_back(new Person(name));
    }
    return persons;
}

std::vector<std::uint32_t> PlainOrder(const PersonList& persons)
{
    std::vector<std::uint32_t> order(persons.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<std::string> keys;
    for (const auto& person : persons)
        keys.push_back(SortKey(*person));
    // Stability settles ties by list position: keys b, a, a give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

// Parts of every size up to large ones, which are sorted on threads and merged in
// ranges of keys.
TEST(PersonOrder, PartsAddedAsTheListGrowsGiveTheOrderOfTheWholeList)
{
    for (std::size_t count :
         { std::size_t(0), std::size_t(1), std::size_t(500), std::size_t(90'000) }) {
        PersonList persons = ManyPersons(count);
        std::vector<std::uint32_t> expected = PlainOrder(persons);
        EXPECT_EQ(SortedPersonOrder(persons), expected) << count;

        PersonOrder order;
        std::size_t at = 0;
        // The last size is clamped to what remains, so the parts always cover the list: 500
        // persons split into 166, 1, 0, 100 and 233. A count of 0 adds only empty parts.
        for (std::size_t size : { count / 3, std::size_t(1), std::size_t(0), count / 5, count }) {
            std::size_t end = std::min(count, at + size);
            std::vector<const Person*> part;
            for (; at < end; ++at)
                part.push_back(persons[at].get());
            // Parts must be added in list order, since the expected numbers are positions in the
            // whole list and a part carries only pointers. Those point into persons, which has to
            // outlive the order.
            order.AddPart(std::move(part));
        }
        EXPECT_EQ(order.Finish(), expected) << count;
    }
}

} // namespace
} // namespace quorvell
