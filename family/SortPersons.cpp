#include "family/SortPersons.h"

#include "family/FamilyStore.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>

namespace quorvell {

namespace {

// One person's key: its text lies in a buffer shared by the keys of one part of the
// list, and its first eight bytes are kept as a number so that most comparisons read no
// text.
struct KeyEntry {
    std::uint64_t prefix = 0; // the first eight bytes, big-endian, zero after the end
    const char* text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t index = 0; // in the list before sorting; orders equal keys
};

// Lists shorter than this are sorted on the calling thread.
constexpr std::size_t kParallelFrom = std::size_t(1) << 16;
constexpr unsigned kMostThreads = 8;

void AppendKey(const Person& person, std::string& keys)
{
    std::string_view name = person.name;
    std::size_t space = name.rfind(' ');
    if (space == std::string_view::npos) {
        keys += name;
        keys += ',';
        return;
    }
    keys += name.substr(space + 1);
    keys += ", ";
    keys += name.substr(0, space);
}

std::uint64_t PrefixOf(std::string_view key)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

bool KeyOrder(const KeyEntry& a, const KeyEntry& b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    std::uint32_t common = std::min(a.length, b.length);
    if (int order = std::memcmp(a.text, b.text, common); order != 0)
        return order < 0;
    if (a.length != b.length)
        return a.length < b.length;
    return a.index < b.index;
}

// Makes the keys of persons [begin, end) into `keys` and their entries, then sorts
// those entries.
void MakeAndSortPart(const PersonList& persons, std::size_t begin, std::size_t end,
                     std::string& keys, std::vector<KeyEntry>& entries)
{
    std::vector<std::size_t> offsets(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        offsets[i - begin] = keys.size();
        AppendKey(*persons[i], keys);
    }
    // The buffer is complete, so views into it stay good.
    for (std::size_t i = begin; i < end; ++i) {
        KeyEntry& entry = entries[i];
        std::size_t offset = offsets[i - begin];
        std::size_t next = i + 1 < end ? offsets[i + 1 - begin] : keys.size();
        entry.text = keys.data() + offset;
        entry.length = static_cast<std::uint32_t>(next - offset);
        entry.prefix = PrefixOf(std::string_view(entry.text, entry.length));
        entry.index = static_cast<std::uint32_t>(i);
    }
    std::sort(entries.begin() + std::ptrdiff_t(begin), entries.begin() + std::ptrdiff_t(end),
              KeyOrder);
}

// The entries of the whole list, sorted: its keys made and sorted in equal parts on
// separate threads, then merged pairwise, a round of merges at a time. Every key is
// distinct through its index, so the result is that of any correct sort. The keys
// live in `keys`.
std::vector<KeyEntry> SortedEntries(const PersonList& persons, std::vector<std::string>& keys)
{
    std::vector<KeyEntry> entries(persons.size());
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    if (persons.size() < kParallelFrom)
        threads = 1;
    keys.resize(threads);
    std::vector<std::size_t> bounds;
    for (unsigned part = 0; part <= threads; ++part)
        bounds.push_back(persons.size() * part / threads);
    if (threads == 1) {
        MakeAndSortPart(persons, 0, persons.size(), keys[0], entries);
        return entries;
    }
    {
        std::vector<std::jthread> workers;
        for (unsigned part = 0; part < threads; ++part) {
            workers.emplace_back([&, part] {
                MakeAndSortPart(persons, bounds[part], bounds[part + 1], keys[part], entries);
            });
        }
    }
    std::vector<KeyEntry> spare(entries.size());
    while (bounds.size() > 2) {
        std::vector<std::size_t> merged;
        std::vector<std::jthread> workers;
        for (std::size_t run = 0; run + 1 < bounds.size(); run += 2) {
            merged.push_back(bounds[run]);
            std::size_t begin = bounds[run];
            std::size_t middle = bounds[run + 1];
            std::size_t end = run + 2 < bounds.size() ? bounds[run + 2] : middle;
            workers.emplace_back([&, begin, middle, end] {
                std::merge(entries.begin() + std::ptrdiff_t(begin),
                           entries.begin() + std::ptrdiff_t(middle),
                           entries.begin() + std::ptrdiff_t(middle),
                           entries.begin() + std::ptrdiff_t(end),
                           spare.begin() + std::ptrdiff_t(begin), KeyOrder);
            });
        }
        merged.push_back(entries.size());
        workers.clear(); // joins
        entries.swap(spare);
        bounds = std::move(merged);
    }
    return entries;
}

} // namespace

std::vector<std::uint32_t> SortedPersonOrder(const PersonList& persons)
{
    std::vector<std::uint32_t> order(persons.size());
    if (persons.size() < 2) {
        std::fill(order.begin(), order.end(), 0u);
        return order;
    }
    std::vector<std::string> keys;
    std::vector<KeyEntry> entries = SortedEntries(persons, keys);
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    return order;
}

void PutInOrder(PersonList& persons, const std::vector<std::uint32_t>& order)
{
    if (persons.size() < 2)
        return;
    PersonList sorted(persons.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        sorted[i] = std::move(persons[order[i]]);
    persons.swap(sorted);
}

} // namespace quorvell
