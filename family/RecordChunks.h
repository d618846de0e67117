#pragma once

// Storage for the records a store makes itself: records side by side in large chunks,
// in the order they are made. A record never moves, so plain pointers to it stay good
// for the life of the storage; the storage frees the chunks, but whoever owns a record
// runs its destructor (see RecordDelete).

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace quorvell {

template <typename Record>
class RecordChunks {
public:
    RecordChunks() = default;
    ~RecordChunks()
    {
        for (Record* chunk : chunks)
            std::allocator<Record>().deallocate(chunk, kChunkRecords);
    }
    RecordChunks(const RecordChunks&) = delete;
    RecordChunks& operator=(const RecordChunks&) = delete;

    // A new record made from the arguments, in the next free place.
    template <typename... Arguments>
    Record* Make(Arguments&&... arguments)
    {
        if (usedInLast == kChunkRecords || chunks.empty()) {
            chunks.reserve(chunks.size() + 1);
            chunks.push_back(std::allocator<Record>().allocate(kChunkRecords));
            usedInLast = 0;
        }
        Record* record =
            new (chunks.back() + usedInLast) Record(std::forward<Arguments>(arguments)...);
        ++usedInLast;
        return record;
    }

private:
    static constexpr std::size_t kChunkRecords = 4096;
    std::vector<Record*> chunks;
    std::size_t usedInLast = 0;
};

} // namespace quorvell
