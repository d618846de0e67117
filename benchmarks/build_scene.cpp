// Building the scene from a read store: the time per person must stay flat as families
// grow, for a wide family of many lines and for a single line a hundred thousand
// generations long in either direction.

#include "BenchmarkFiles.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tests/support/LayoutFamilies.h"
#include "tools/ConnectedFamily.h"
#include "tools/FamilyGenerator.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = quorvell::RunFile(name);
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size())
        std::abort();
    std::fclose(out);
    return path;
}

std::string GeneratedFamily(std::size_t persons)
{
    const std::string path = quorvell::RunFile("bench-scene-" + std::to_string(persons) + ".txt");
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out || !quorvell::FamilyGenerator(persons).Write(out))
        std::abort();
    std::fclose(out);
    return path;
}

// Reads the file afresh for every round (the build marks the store), and times only the
// building of the scene; the signs built are reported per second.
void BuildFrom(benchmark::State& state, const std::string& path)
{
    std::size_t signs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<quorvell::FamilyStore>();
        quorvell::FamilyReader reader(path, *store);
        if (!reader.Opened()) {
            // Nothing more of the loop may run once the benchmark is skipped.
            state.SkipWithError("the family file did not read");
            break;
        }
        auto scene = std::make_unique<quorvell::Scene>();
        state.ResumeTiming();

        quorvell::BuildScene(*scene, *store);

        state.PauseTiming();
        signs = quorvell::SignsInDrawOrder(*scene).size();
        scene.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["signs"] = double(signs);
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(signs));
}

// The generator's families join up only from some tens of thousands of persons on.
void WideFamily(benchmark::State& state)
{
    const std::string path = GeneratedFamily(std::size_t(state.range(0)));
    BuildFrom(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(WideFamily)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(200'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void DescendantLine(benchmark::State& state)
{
    const std::string path = WriteFile("quorvell-bench-descendants.txt",
                                       quorvell::layout_test::DescendantLine(int(state.range(0))));
    BuildFrom(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(DescendantLine)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

void AncestorLine(benchmark::State& state)
{
    const std::string path =
        WriteFile("quorvell-bench-ancestors.txt",
                  quorvell::layout_test::AncestorLine(int(state.range(0)), "fm"));
    BuildFrom(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(AncestorLine)
    ->Arg(60)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A line of fathers, each with a brother: every brother's branch stands below the whole
// line above it.
void DeepPedigreeWithSiblings(benchmark::State& state)
{
    const std::string path = WriteFile("quorvell-bench-deep-pedigree.txt",
                                       quorvell::DeepPedigreeWithSiblings(int(state.range(0))));
    BuildFrom(state, path);
    std::filesystem::remove(path);
}
BENCHMARK(DeepPedigreeWithSiblings)
    ->Arg(2'000)
    ->Arg(4'000)
    ->Arg(8'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
