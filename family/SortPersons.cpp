#include "family/SortPersons.h"

#include "family/FamilyStore.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <thread>

namespace quorvell {

namespace {

// One person's key: its text lies in a buffer shared by all keys, in list order, and
// its first eight bytes are kept as a number so that most comparisons read no text.
struct KeyEntry {
    std::uint64_t prefix = 0; // the first eight bytes, big-endian, zero after the end
    std::size_t offset = 0;   // of the text in the key buffer
    std::uint32_t length = 0;
    std::uint32_t index = 0;  // in the list before sorting; orders equal keys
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

class KeyOrder {
public:
    explicit KeyOrder(const char* keys)
        : keys(keys)
    {
    }

    bool operator()(const KeyEntry& a, const KeyEntry& b) const
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        std::uint32_t common = std::min(a.length, b.length);
        if (int order = std::memcmp(keys + a.offset, keys + b.offset, common); order != 0)
            return order < 0;
        if (a.length != b.length)
            return a.length < b.length;
        return a.index < b.index;
    }

private:
    const char* keys;
};

// Sorts the entries: equal parts on separate threads, then merged pairwise, a round of
// merges at a time. Every key is distinct through its index, so the result is that of
// any correct sort.
void SortEntries(std::vector<KeyEntry>& entries, const KeyOrder& order)
{
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    if (entries.size() < kParallelFrom || threads < 2) {
        std::sort(entries.begin(), entries.end(), order);
        return;
    }
    std::vector<std::size_t> bounds;
    for (unsigned part = 0; part <= threads; ++part)
        bounds.push_back(entries.size() * part / threads);
    {
        std::vector<std::jthread> workers;
        for (unsigned part = 0; part < threads; ++part) {
            workers.emplace_back([&, part] {
                std::sort(entries.begin() + std::ptrdiff_t(bounds[part]),
                          entries.begin() + std::ptrdiff_t(bounds[part + 1]), order);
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
                std::merge(entries.begin() + std::ptrdiff_t(begin), entries.begin() + std::ptrdiff_t(middle),
                           entries.begin() + std::ptrdiff_t(middle), entries.begin() + std::ptrdiff_t(end),
                           spare.begin() + std::ptrdiff_t(begin), order);
            });
        }
        merged.push_back(entries.size());
        workers.clear(); // joins
        entries.swap(spare);
        bounds = std::move(merged);
    }
}

} // namespace

void SortPersonsByKey(PersonList& persons)
{
    if (persons.size() < 2)
        return;
    std::string keys;
    std::vector<KeyEntry> entries(persons.size());
    for (std::size_t i = 0; i < persons.size(); ++i) {
        KeyEntry& entry = entries[i];
        entry.offset = keys.size();
        AppendKey(*persons[i], keys);
        entry.length = static_cast<std::uint32_t>(keys.size() - entry.offset);
        entry.prefix = PrefixOf(std::string_view(keys).substr(entry.offset, entry.length));
        entry.index = static_cast<std::uint32_t>(i);
    }
    SortEntries(entries, KeyOrder(keys.data()));
    PersonList sorted(persons.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        sorted[i] = std::move(persons[entries[i].index]);
    persons.swap(sorted);
}

} // namespace quorvell
