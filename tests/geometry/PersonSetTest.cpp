/*
 * Fills a pointer set and a pointer-keyed map with half of 3000 persons, then looks up all 3000,
 * so an entry lost or invented during growth shows as a mismatch. The vectors own the persons and
 * the containers are handed raw pointers as keys; being declared first, the vectors are destroyed
 * last.
 */
#include "geometry/PersonSet.h"

#include "family/FamilyStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvell {
namespace {

TEST(PersonSet, HoldsWhatWasInsertedThroughItsGrowth)
{
    std::vector<std::unique_ptr<Person>> persons;
    for (int i = 0; i < 3000; ++i)
        persons.push_back(std::make_unique<Person>("p" + std::to_string(i)));
    PersonSet set;
    EXPECT_FALSE(set.Contains(persons[0].get())) << "an empty set";
    // Every other person, so that those left out lie between those held.
    for (std::size_t i = 0; i < persons.size(); i += 2)
        ASSERT_TRUE(set.Insert(persons[i].get())) << "person " << i << " is new";
    for (std::size_t i = 0; i < persons.size(); i += 2)
        EXPECT_FALSE(set.Insert(persons[i].get())) << "person " << i << " is held already";
    EXPECT_EQ(set.Size(), persons.size() / 2);
    // Mismatches are counted and checked once, so a broken lookup gives one failure instead of up
    // to 3000.
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < persons.size(); ++i)
        wrong += set.Contains(persons[i].get()) != (i % 2 == 0) ? 1 : 0;
    EXPECT_EQ(wrong, 0u) << "of " << persons.size() << " persons";
}

TEST(PersonMap, KeepsEachValueThroughItsGrowth)
{
    std::vector<std::unique_ptr<Person>> persons;
    for (int i = 0; i < 3000; ++i)
        persons.push_back(std::make_unique<Person>("p" + std::to_string(i)));
    PersonMap<std::uint32_t> map;
    EXPECT_EQ(map.Find(persons[0].get()), nullptr) << "an empty map";
    for (std::size_t i = 0; i < persons.size(); i += 2)
        map.Add(persons[i].get(), std::uint32_t(i));
    // Add keeps a value there already; Set replaces it.
    map.Add(persons[0].get(), 7u);
    map.Set(persons[2].get(), 9u);
    EXPECT_EQ(map.Size(), persons.size() / 2);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const std::uint32_t* value = map.Find(persons[i].get());
        // Values equal the person's index: person 0 still holds 0 because the later Add of 7 was
        // ignored, person 2 holds 9 from Set, and odd indices must find null.
        const std::uint32_t expected = i == 2 ? 9u : std::uint32_t(i);
        wrong += i % 2 == 0 ? (value == nullptr || *value != expected) : value != nullptr;
    }
    EXPECT_EQ(wrong, 0u) << "of " << persons.size() << " persons";
}

} // namespace
} // namespace quorvell
