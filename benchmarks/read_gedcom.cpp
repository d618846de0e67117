// The same generated family read as a family text file and as a GEDCOM file: reading
// the GEDCOM file of a family should take at most twice as long as its text file.

#include "BenchmarkFiles.h"
#include "family/FamilyFile.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "tools/FamilyGenerator.h"
#include "tools/GedcomExport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

struct Files {
    std::string text;
    std::string gedcom;
};

// Both files of the generated family of that size, made once per run.
const Files& GeneratedFiles(std::size_t persons)
{
    static std::map<std::size_t, Files> made;
    auto found = made.find(persons);
    if (found != made.end())
        return found->second;
    Files files { quorvell::RunFile("bench-" + std::to_string(persons) + ".txt"),
                  quorvell::RunFile("bench-" + std::to_string(persons) + ".ged") };
    std::FILE* out = std::fopen(files.text.c_str(), "w");
    if (!out || !quorvell::FamilyGenerator(persons).Write(out))
        std::abort();
    std::fclose(out);
    quorvell::FamilyStore store;
    quorvell::FamilyReader reader(files.text, store);
    std::ofstream gedcom(files.gedcom, std::ios::binary);
    if (!quorvell::GedcomExport(store).Write(gedcom))
        std::abort();
    return made.emplace(persons, files).first->second;
}

void Read(benchmark::State& state, bool gedcom)
{
    auto persons = static_cast<std::size_t>(state.range(0));
    const Files& files = GeneratedFiles(persons);
    const std::string& path = gedcom ? files.gedcom : files.text;
    for (auto _ : state) {
        quorvell::FamilyStore store;
        if (!quorvell::ReadFamilyFile(path, store).Opened() || store.persons.size() != persons) {
            state.SkipWithError("the generated file did not read back");
            break;
        }
        benchmark::DoNotOptimize(store.persons.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void ReadText(benchmark::State& state)
{
    Read(state, false);
}

void ReadGedcom(benchmark::State& state)
{
    Read(state, true);
}

BENCHMARK(ReadText)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadGedcom)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
