#include "family/SortPersons.h"

#include "family/FamilyStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>

namespace quorvell {

// One person's key: its text lies in a buffer shared by the keys of one part of the
// list, and its first eight bytes are kept as a number so that most comparisons read no
// text.
struct KeyEntry {
    std::uint64_t prefix = 0; // the first eight bytes, big-endian, zero after the end
    const char* text = nullptr;
    std::uint32_t length = 0;
    std::uint32_t index = 0; // in the list before sorting; orders equal keys
};

namespace {

// Lists shorter than this are sorted on the calling thread.
constexpr std::size_t kParallelFrom = std::size_t(1) << 16;
constexpr unsigned kMostThreads = 8;
// A part this large is sorted on a thread of its own; a smaller one at once.
constexpr std::size_t kPartOnItsOwnThreadFrom = 1024;
// Keys drawn from each sorted part to choose the ranges the parts are merged in.
constexpr std::size_t kSamplesPerPart = 64;

void AppendKey(const Person& person, std::string& keys)
{
    AppendSortKey(person, keys);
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

} // namespace

// One part of the list: the keys of its persons, made into its own buffer, and their
// entries, sorted.
struct PersonOrder::Part {
    std::string keys;
    std::vector<KeyEntry> entries;
};

namespace {

// Makes the keys of the persons, which stand in the list from position `first` on, and
// sorts their entries.
void MakeAndSortPart(const Person* const* persons, std::size_t count, std::size_t first,
                     std::string& keys, std::vector<KeyEntry>& entries)
{
    std::vector<std::size_t> offsets(count);
    for (std::size_t i = 0; i < count; ++i) {
        offsets[i] = keys.size();
        AppendKey(*persons[i], keys);
    }
    // The buffer is complete, so views into it stay good.
    entries.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        KeyEntry& entry = entries[i];
        std::size_t next = i + 1 < count ? offsets[i + 1] : keys.size();
        entry.text = keys.data() + offsets[i];
        entry.length = static_cast<std::uint32_t>(next - offsets[i]);
        entry.prefix = PrefixOf(std::string_view(entry.text, entry.length));
        entry.index = static_cast<std::uint32_t>(first + i);
    }
    std::sort(entries.begin(), entries.end(), KeyOrder);
}

} // namespace

PersonOrder::PersonOrder() = default;

PersonOrder::~PersonOrder() = default;

void PersonOrder::AddPart(std::vector<const Person*> persons)
{
    auto part = std::make_unique<Part>();
    std::size_t first = added;
    added += persons.size();
    Part* into = part.get();
    parts.push_back(std::move(part));
    if (persons.size() < kPartOnItsOwnThreadFrom) {
        MakeAndSortPart(persons.data(), persons.size(), first, into->keys, into->entries);
        return;
    }
    // What the thread throws (a want of memory) is thrown again by Finish.
    workers.emplace_back([this, into, first, persons = std::move(persons)] {
        sorting.Run("sort", [&] {
            MakeAndSortPart(persons.data(), persons.size(), first, into->keys, into->entries);
        });
    });
}

std::vector<std::uint32_t> PersonOrder::Finish()
{
    workers.clear(); // joins
    sorting.ThrowIfFailed();
    // The sorted parts are merged in ranges of keys, a range on each thread: splitting
    // keys drawn from the parts cut every part into runs, and the runs of one range,
    // taken from all parts and sorted together, make that range's stretch of the whole.
    // Every key is distinct through its index, so the result is that of any correct
    // sort of the whole list.
    std::vector<KeyEntry> entries(added);
    const unsigned ranges = parts.size() < 2 || added < kParallelFrom
        ? 1u
        : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    std::vector<KeyEntry> samples;
    for (const auto& part : parts) {
        const std::vector<KeyEntry>& sorted = part->entries;
        for (std::size_t i = 1; i < kSamplesPerPart; ++i)
            if (!sorted.empty())
                samples.push_back(sorted[sorted.size() * i / kSamplesPerPart]);
    }
    std::sort(samples.begin(), samples.end(), KeyOrder);
    // cuts[part][range]: where the range starts in the part; one more cut ends each part.
    std::vector<std::vector<std::size_t>> cuts(parts.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const std::vector<KeyEntry>& sorted = parts[p]->entries;
        cuts[p].push_back(0);
        for (unsigned range = 1; range < ranges; ++range) {
            const KeyEntry& splitter = samples[samples.size() * range / ranges];
            cuts[p].push_back(static_cast<std::size_t>(
                std::lower_bound(sorted.begin(), sorted.end(), splitter, KeyOrder) -
                sorted.begin()));
        }
        cuts[p].push_back(sorted.size());
    }
    std::vector<std::size_t> starts(ranges + 1, 0);
    for (unsigned range = 0; range < ranges; ++range) {
        starts[range + 1] = starts[range];
        for (std::size_t p = 0; p < parts.size(); ++p)
            starts[range + 1] += cuts[p][range + 1] - cuts[p][range];
    }
    auto mergeRange = [&](unsigned range) {
        auto out = entries.begin() + std::ptrdiff_t(starts[range]);
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto& sorted = parts[p]->entries;
            out = std::copy(sorted.begin() + std::ptrdiff_t(cuts[p][range]),
                            sorted.begin() + std::ptrdiff_t(cuts[p][range + 1]), out);
        }
        std::sort(entries.begin() + std::ptrdiff_t(starts[range]), out, KeyOrder);
    };
    if (parts.size() == 1) {
        entries = std::move(parts[0]->entries);
    } else if (ranges == 1) {
        mergeRange(0);
    } else {
        WorkerFailure merging;
        {
            std::vector<std::jthread> mergers;
            for (unsigned range = 0; range < ranges; ++range)
                mergers.emplace_back(
                    [&, range] { merging.Run("merge", [&] { mergeRange(range); }); });
        }
        merging.ThrowIfFailed();
    }
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].index;
    parts.clear();
    added = 0;
    return order;
}

std::vector<std::uint32_t> SortedPersonOrder(const PersonList& persons)
{
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    if (persons.size() < kParallelFrom)
        threads = 1;
    PersonOrder order;
    for (unsigned part = 0; part < threads; ++part) {
        std::size_t begin = persons.size() * part / threads;
        std::size_t end = persons.size() * (part + 1) / threads;
        std::vector<const Person*> some;
        some.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i)
            some.push_back(persons[i].get());
        order.AddPart(std::move(some));
    }
    return order.Finish();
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
