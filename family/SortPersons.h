#pragma once

// The sorts SortFamily runs: short lists in place, the persons on keys laid out together.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "family/WorkerThreads.h"

namespace quorvell {

class Person;
template <typename Record>
struct RecordDelete;
using PersonList = std::vector<std::unique_ptr<Person, RecordDelete<Person>>>;

// Sorts the list by the integer `keyOf` gives for each element, keeping the order of
// equal keys. Most lists hold one or two elements and are left as they are or sorted
// in place; only long ones use a buffer.
template <typename List, typename KeyOf>
void SortStably(List& list, KeyOf keyOf)
{
    if (list.size() < 2)
        return;
    if (list.size() <= 16) {
        for (std::size_t i = 1; i < list.size(); ++i) {
            auto moving = list[i];
            auto key = keyOf(moving);
            std::size_t j = i;
            for (; j > 0 && key < keyOf(list[j - 1]); --j)
                list[j] = list[j - 1];
            list[j] = moving;
        }
        return;
    }
    using Element = typename List::value_type;
    std::vector<std::pair<decltype(keyOf(list[0])), Element>> keyed;
    keyed.reserve(list.size());
    for (Element element : list)
        keyed.emplace_back(keyOf(element), element);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = keyed[i].second;
}

// The order of the persons by SortKey, bytes compared as unsigned values and a prefix
// first, keeping the order of equal keys: the positions in the list, sorted. The list
// stays as it is, and only names and surnames are read, so this may run while other fields of the
// persons change. A large list is sorted on several threads.
std::vector<std::uint32_t> SortedPersonOrder(const PersonList& persons);
// Works out the same order a part of the list at a time, as the list grows: each part
// is sorted on a thread of its own as soon as it is added (a small one at once), and
// Finish merges them. The parts are added in list order and must make up the list.
class PersonOrder {
public:
    PersonOrder();
    ~PersonOrder();
    PersonOrder(const PersonOrder&) = delete;
    PersonOrder& operator=(const PersonOrder&) = delete;

    // The persons that follow those of the parts before in the list; only their names
    // are read, and they must not change until Finish.
    void AddPart(std::vector<const Person*> persons);
    // The order of all the parts' persons, as SortedPersonOrder gives it.
    std::vector<std::uint32_t> Finish();

private:
    struct Part;
    std::vector<std::unique_ptr<Part>> parts;
    std::size_t added = 0;
    WorkerFailure sorting;
    std::vector<std::jthread> workers; // declared last, so joined first
};

// Puts the persons into that order.
void PutInOrder(PersonList& persons, const std::vector<std::uint32_t>& order);

} // namespace quorvell
