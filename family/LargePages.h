#pragma once

// An allocator for large blocks that are reached at random, such as a hash table of a
// million names: a block of 2 MiB or more lies on whole 2 MiB pages, and the system is
// asked to back it with large pages, so that a random access seldom has to walk the page
// tables. Smaller blocks come from the ordinary heap.

#include <cstddef>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace quorvell {

inline constexpr std::size_t kLargePage = std::size_t(2) << 20;

// A block of `bytes` for std::free, on large pages from 2 MiB up; none when memory is
// short. Fresh memory is also faulted in far fewer times on large pages.
inline void* AllocateLarge(std::size_t bytes) noexcept
{
    if (bytes < kLargePage)
        return std::malloc(bytes == 0 ? 1 : bytes);
    std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    if (rounded < bytes)
        return nullptr;
    void* block = std::aligned_alloc(kLargePage, rounded);
    // Only advice: without large pages the block works all the same.
    if (block)
        ::madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

struct LargeFree {
    void operator()(void* block) const noexcept { std::free(block); }
};

template <typename T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <typename U>
    LargePageAllocator(const LargePageAllocator<U>&) noexcept
    { }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        std::size_t bytes = count * sizeof(T);
        if (bytes < kLargePage)
            return static_cast<T*>(::operator new(bytes));
        std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        void* block = std::aligned_alloc(kLargePage, rounded);
        if (!block)
            throw std::bad_alloc();
        // Only advice: without large pages the block works all the same.
        ::madvise(block, rounded, MADV_HUGEPAGE);
        return static_cast<T*>(block);
    }

    void deallocate(T* block, std::size_t count) noexcept
    {
        if (count * sizeof(T) < kLargePage)
            ::operator delete(block);
        else
            std::free(block);
    }

    template <typename U>
    bool operator==(const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace quorvell
