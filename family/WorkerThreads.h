#pragma once

// Work spread over threads. An exception that leaves a thread ends the program, so each
// worker's work runs inside a WorkerFailure, which keeps the first exception thrown on
// any of them; the thread that joins them throws it again once every one is joined.

#include <atomic>
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>

namespace quorvell {

// For tests: when set, called at the start of each piece of work a worker thread does,
// with the kind of work ("scan", "find", "sort", ...); what it throws goes where that
// work's own failures go. Set only while no work runs. Unset, as outside tests, it costs
// one test of a pointer per piece of work.
inline void (*workerFault)(std::string_view work) = nullptr;

class WorkerFailure {
public:
    // Runs work (on a worker thread), keeping what it throws.
    template <typename Work>
    void Run(std::string_view kind, Work&& work) noexcept
    {
        try {
            if (workerFault != nullptr) [[unlikely]]
                workerFault(kind);
            std::forward<Work>(work)();
        } catch (...) {
            Keep(std::current_exception());
        }
    }

    void Keep(std::exception_ptr thrown) noexcept
    {
        const std::lock_guard lock(mutex);
        if (!first)
            first = std::move(thrown);
        failed.store(true, std::memory_order_release);
    }

    // Whether some worker has failed: the others stop at their next piece of work.
    bool Failed() const noexcept { return failed.load(std::memory_order_acquire); }

    // Throws again what the first failure threw. Call it with every worker joined.
    void ThrowIfFailed()
    {
        if (first)
            std::rethrow_exception(first);
    }

private:
    std::mutex mutex;
    std::exception_ptr first;
    std::atomic<bool> failed { false };
};

} // namespace quorvell
