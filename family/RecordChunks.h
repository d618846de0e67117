#pragma once

// Storage for the records a store makes itself: records side by side in large chunks,
// in the order they are made. A record never moves, so plain pointers to it stay good
// for the life of the storage; the storage frees the chunks, but whoever owns a record
// runs its destructor (see RecordDelete).

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "family/LargePages.h"

namespace quorvell {

template <typename Record>
class RecordChunks {
public:
    RecordChunks() = default;
    ~RecordChunks()
    {
        for (Record* chunk : chunks)
            std::free(chunk);
    }
    RecordChunks(const RecordChunks&) = delete;
    RecordChunks& operator=(const RecordChunks&) = delete;

    // A new record made from the arguments, in the next free place.
    template <typename... Arguments>
    Record* Make(Arguments&&... arguments)
    {
        if (usedInLast == lastSize) {
            // Chunks grow, so that a small store stays small and a large one is made in
            // a few blocks on large pages, each faulted in a large page at a time.
            std::size_t size = std::min(lastSize == 0 ? kFirstRecords : lastSize * 2, kMostRecords);
            chunks.reserve(chunks.size() + 1);
            auto* chunk = static_cast<Record*>(AllocateLarge(size * sizeof(Record)));
            if (!chunk)
                throw std::bad_alloc();
            chunks.push_back(chunk);
            lastSize = size;
            usedInLast = 0;
        }
        Record* record =
            new (chunks.back() + usedInLast) Record(std::forward<Arguments>(arguments)...);
        ++usedInLast;
        return record;
    }

private:
    static constexpr std::size_t kFirstRecords = 16;
    // About 8 MiB of records for the sizes persons and unions have.
    static constexpr std::size_t kMostRecords = std::size_t(1) << 16;
    std::vector<Record*> chunks;
    std::size_t lastSize = 0;
    std::size_t usedInLast = 0;
};

} // namespace quorvell
