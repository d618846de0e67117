// Finding one's way in a large family, on two panes of 800 x 300 pixels with the paints
// a window would get: growing the tree around another person and starting both panes
// over, a wheel step in the lower pane, and the zoom onto a found person. The generated
// families join up into one tree only from some tens of thousands of persons on.

#include "BenchmarkFiles.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tools/FamilyGenerator.h"
#include "tree/PersonNode.h"
#include "view/OffscreenWindow.h"
#include "view/SceneFocus.h"
#include "view/SceneViewer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace quorvell;

// The window's two panes, 800 x 300 pixels each.
struct Window : OffscreenWindow {
    explicit Window(Scene& scene)
        : OffscreenWindow(scene, true, 800, 300)
    {
        Settle();
    }
    // Delivers paints until none is left; returns how many ran.
    int Settle()
    {
        int paints = 0;
        Flush(&paints);
        return paints;
    }
};

struct Family {
    explicit Family(std::size_t persons)
    {
        path = RunFile("bench-refocus-" + std::to_string(persons) + ".txt");
        std::FILE* out = std::fopen(path.c_str(), "w");
        if (!out || !FamilyGenerator(persons).Write(out))
            std::abort();
        std::fclose(out);
        FamilyReader reader(path, store);
        BuildScene(scene, store);
    }
    ~Family() { std::filesystem::remove(path); }
    // Two persons from the middle of the family, taken in turn; with shown, the first
    // from there on that the current tree shows.
    Person* Other(int round, bool shown = false)
    {
        const std::size_t from = store.persons.size() / (round % 2 == 0 ? 2 : 3);
        for (std::size_t i = from; i < store.persons.size(); ++i) {
            if (!shown || store.persons[i]->sign != nullptr)
                return store.persons[i].get();
        }
        return store.persons.front().get();
    }

    std::string path;
    FamilyStore store;
    Scene scene;
};

void GrowAroundAnotherPerson(benchmark::State& state)
{
    Family family(std::size_t(state.range(0)));
    Window window(family.scene);
    int round = 0;
    int paints = 0;
    for (auto _ : state) {
        BuildSceneAround(family.scene, family.store, family.Other(round++));
        window.upper.Restart();
        window.lower.Restart();
        paints = window.Settle();
    }
    state.counters["paints"] = paints;
}
BENCHMARK(GrowAroundAnotherPerson)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void WheelStepInTheLowerPane(benchmark::State& state)
{
    Family family(std::size_t(state.range(0)));
    Window window(family.scene);
    int paints = 0;
    for (auto _ : state) {
        window.lower.WheelZoom(400, 150, 1.25);
        paints = window.Settle();
    }
    state.counters["paints"] = paints;
}
BENCHMARK(WheelStepInTheLowerPane)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void ZoomOntoAFoundPerson(benchmark::State& state)
{
    Family family(std::size_t(state.range(0)));
    Window window(family.scene);
    int round = 0;
    for (auto _ : state) {
        if (!window.lower.ShowPerson(*family.Other(round++, true))) {
            state.SkipWithError("the person has no sign");
            break;
        }
        window.Settle();
    }
}
BENCHMARK(ZoomOntoAFoundPerson)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
