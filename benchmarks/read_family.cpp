// Reading generated family files of growing size, and dumping them. The time per person
// must stay flat, which it does only while every lookup of the reader is answered from
// an index.

#include "BenchmarkFiles.h"
#ifdef QUORVELL_HAVE_DUMPS
#include "app/Dumps.h"
#endif
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "tools/FamilyGenerator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The path depends only on the process and the size, so benchmarks of one size share it: opening
// with "w" replaces what an earlier one left, and each caller removes the file once it is done
// with it.
std::string GeneratedFile(std::size_t persons)
{
    std::string path = quorvell::RunFile("bench-family-" + std::to_string(persons) + ".txt");
    std::FILE* out = std::fopen(path.c_str(), "w");
    // A file that cannot be opened or written ends the whole run, since there is no benchmark
    // state here to report the failure through.
    if (!out || !quorvell::FamilyGenerator(persons).Write(out))
        std::abort();
    std::fclose(out);
    return path;
}

// The store lives inside the loop body, so each round times its construction, the reading and its
// destruction; ReadAndSortFamily leaves the last out.
void ReadFamily(benchmark::State& state)
{
    auto persons = static_cast<std::size_t>(state.range(0));
    std::string path = GeneratedFile(persons);
    for (auto _ : state) {
        quorvell::FamilyStore store;
        quorvell::FamilyReader reader(path, store);
        // The count is checked as well as the opening, so that a file read only in part cannot
        // pass for a fast reading.
        if (!reader.Opened() || store.persons.size() != persons) {
            state.SkipWithError("the generated file did not read back");
            break;
        }
        benchmark::DoNotOptimize(store.persons.data());
    }
    // Items are persons: 3 rounds over 10'000 persons count as 30'000, so a flat time per person
    // shows as the same rate at every size.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    // The file goes only now, because the byte count above still asks for its size.
    std::filesystem::remove(path);
}
BENCHMARK(ReadFamily)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Reading and sorting alone: the store is taken apart outside the timed part.
void ReadAndSortFamily(benchmark::State& state)
{
    auto persons = static_cast<std::size_t>(state.range(0));
    std::string path = GeneratedFile(persons);
    for (auto _ : state) {
        // The store is on the heap so that it can be destroyed at a chosen point, while the clock
        // is stopped.
        auto store = std::make_unique<quorvell::FamilyStore>();
        {
            // The inner block ends the reader before the store it was given is reset; the reader's
            // own destruction is still timed.
            quorvell::FamilyReader reader(path, *store);
            if (!reader.Opened() || store->persons.size() != persons) {
                // Not PauseTiming after this: the loop ends here.
                state.SkipWithError("the generated file did not read back");
                break;
            }
        }
        benchmark::DoNotOptimize(store->persons.data());
        state.PauseTiming();
        store.reset();
        // The clock must run again before the loop tests whether to go on, as the library stops it
        // itself after the last round.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(ReadAndSortFamily)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

#ifdef QUORVELL_HAVE_DUMPS
// --dump-family as the program runs it, the reading included, into a stream that keeps
// nothing.
void DumpFamilyToNowhere(benchmark::State& state)
{
    auto persons = static_cast<std::size_t>(state.range(0));
    std::string path = GeneratedFile(persons);
    for (auto _ : state) {
        std::ofstream out("/dev/null", std::ios::binary);
        // Messages are collected here, apart from the benchmark's own report.
        std::ostringstream err;
        if (quorvell::DumpFamily(path, std::nullopt, out, err) != 0) {
            state.SkipWithError("the dump failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    std::filesystem::remove(path);
}
BENCHMARK(DumpFamilyToNowhere)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
#endif

// SurnameIndex is asked once for every sign built.
void SurnameIndexOfEveryone(benchmark::State& state)
{
    auto persons = static_cast<std::size_t>(state.range(0));
    std::string path = GeneratedFile(persons);
    quorvell::FamilyStore store;
    quorvell::FamilyReader reader(path, store);
    // The reader's constructor has already filled the store, so the lookups below need no file.
    std::filesystem::remove(path);
    for (auto _ : state) {
        // Adding up the indices gives every lookup a used result, which keeps the compiler from
        // dropping the calls.
        std::size_t sum = 0;
        for (const auto& person : store.persons)
            sum += store.SurnameIndex(*person);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(SurnameIndexOfEveryone)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
