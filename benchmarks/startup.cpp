// The start-up of a document window on one connected family (tools/generate_connected_family,
// seed 1) of 10,000, 100,000 and 1,000,000 persons, stage by stage, each with the
// process's peak resident memory while it ran:
//
//     read          the family file into the store, linked and sorted
//     store         the checks a document runs over the store it opens
//     build         BuildScene
//     flat list     the flat draw list the first paint asks for
//     upper paint   the upper pane's first paint
//     lower paint   the lower pane's first paint up to its start-up zoom
//     zoom          the start-up zoom rounds, the upper pane's paint under its fitted camera
//                   included
//     repaints      the paints the zoom asked for, up to the first frame
//
// Beside it, `LC_ALL=C sort --parallel=1` of the same file, run just before, and the
// first frame as a multiple of it (the machine's speed drifts; the ratio less). Then, in
// the same window, the processor time of moving about: a wheel step in the lower pane, a
// move of a rotating drag in the upper pane (each with its paints, the average of a few),
// and growing the tree around another person up to both panes' paints (refocus).
//
//     startup                                  10,000 and 100,000 persons
//     QUORVELL_BENCHMARK_SIZES=1000000 startup
//     QUORVELL_BENCHMARK_SMOKE=1 startup       once, at 2,000 persons

#include "family/FamilyCheck.h"
#include "family/FamilyFile.h"
#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "tools/ConnectedFamilyGenerator.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "view/OffscreenWindow.h"
#include "view/SceneFocus.h"
#include "view/SceneViewer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace quorvell {
namespace {

bool anyFailed = false;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The processor time of the whole process, in milliseconds.
double CpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// ---- The process's peak resident memory, from a reset on ----

// Sets the peak to what is resident now; false where the kernel does not allow it.
bool ResetPeak()
{
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

// The peak resident memory since the last reset, in MB.
double PeakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return double(std::atoll(line.c_str() + 6)) * 1024.0 / 1e6;
    }
    return 0.0;
}

// ---- The family file and the sort beside it ----

std::string FamilyFile(std::size_t persons)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorvell-startup-" + std::to_string(persons) + ".txt"))
                                 .string();
    // Written afresh by every run, so that a file of an older generator is never measured.
    {
        const std::string text = ConnectedFamilyGenerator(persons, 1).Text();
        std::FILE* out = std::fopen(path.c_str(), "w");
        if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size())
            std::abort();
        std::fclose(out);
    }
    malloc_trim(0); // the generator's memory is not the viewer's
    return path;
}

// `LC_ALL=C sort --parallel=1 -o /dev/null path` in milliseconds, or a negative number
// when it could not run.
double SortMilliseconds(const std::string& path)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "LC_ALL=", 7) != 0)
            environment.emplace_back(*e);
    }
    environment.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string args[] = { "sort", "--parallel=1", "-o", "/dev/null", path };
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "sort", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1.0;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return Milliseconds(start, Clock::now());
}

// ---- One start-up, stage by stage ----

struct Stage {
    const char* name;
    double ms = 0.0;
    double peakMB = 0.0;
};

enum StageIndex { Read, Store, Build, FlatList, UpperPaint, LowerPaint, Zoom, Repaints, Count };

struct StartUpRun {
    Stage stages[Count] = { { "read" },       { "store" },       { "build" }, { "flat_list" },
                            { "upper_paint" }, { "lower_paint" }, { "zoom" },  { "repaints" } };
    std::size_t signs = 0;
    bool ok = true;
    // Processor time after the first frame, in ms.
    double wheelMs = 0.0;
    double dragMs = 0.0;
    double refocusMs = 0.0;
};

constexpr int kMoves = 4;

// The moves after the first frame, in the window that reached it.
bool MoveAbout(OffscreenWindow& window, Scene& scene, FamilyStore& store, StartUpRun& run)
{
    double start = CpuMilliseconds();
    for (int i = 0; i < kMoves; ++i) {
        window.lower.WheelZoom(500, 350, i % 2 == 0 ? 1.25 : 0.8);
        if (!window.Flush())
            return false;
    }
    run.wheelMs = (CpuMilliseconds() - start) / kMoves;

    // With PowerView, a drag that starts after a click on empty space turns the tree.
    window.upper.TogglePowerView();
    window.upper.PointerDown(kLeftButton, 1, 1);
    window.upper.PointerUp(0, 1, 1);
    window.upper.PointerDown(kLeftButton, 1, 1);
    if (!window.Flush())
        return false;
    const double before = window.upper.CurrentCamera().rotY;
    start = CpuMilliseconds();
    for (int i = 1; i <= kMoves; ++i) {
        window.upper.PointerMove(kLeftButton, 1 + 10 * i, 1 + 6 * i);
        if (!window.Flush())
            return false;
    }
    run.dragMs = (CpuMilliseconds() - start) / kMoves;
    window.upper.PointerUp(0, 1 + 10 * kMoves, 1 + 6 * kMoves);
    if (!window.Flush() || window.upper.CurrentCamera().rotY == before)
        return false;
    window.upper.TogglePowerView();

    // Someone from the middle of the family whom the tree shows.
    Person* other = nullptr;
    for (std::size_t i = store.persons.size() / 2; i < store.persons.size() && !other; ++i) {
        if (store.persons[i]->sign != nullptr && store.persons[i].get() != store.focus)
            other = store.persons[i].get();
    }
    if (other == nullptr)
        return false;
    start = CpuMilliseconds();
    BuildSceneAround(scene, store, other);
    window.upper.Restart();
    window.lower.Restart();
    const bool settled = window.Flush();
    run.refocusMs = CpuMilliseconds() - start;
    return settled && scene.Root() != nullptr;
}

// Times a stage from `from` to now, with the peak since the last reset; resets again.
class StageClock {
public:
    explicit StageClock(StartUpRun& run)
        : run(run)
    {
        ResetPeak();
        from = Clock::now();
    }
    void End(StageIndex index)
    {
        const Clock::time_point now = Clock::now();
        run.stages[index].ms = Milliseconds(from, now);
        run.stages[index].peakMB = PeakMegabytes();
        ResetPeak();
        from = Clock::now();
    }

private:
    StartUpRun& run;
    Clock::time_point from;
};

StartUpRun StartUp(const std::string& path)
{
    StartUpRun run;
    StageClock clock(run);

    auto store = std::make_unique<FamilyStore>();
    if (!ReadFamilyFile(path, *store).Opened()) {
        run.ok = false;
        return run;
    }
    clock.End(Read);

    FamilyFindings findings;
    const std::vector<const Person*> unlinked = UnlinkedPersons(*store);
    CheckFamilyText(path, *store, unlinked, findings);
    CheckFamilyStore(*store, store->focus, unlinked, UnlinkedReport::EachPerson, findings, {});
    benchmark::DoNotOptimize(findings.items.data());
    clock.End(Store);

    auto scene = std::make_unique<Scene>();
    BuildScene(*scene, *store);
    clock.End(Build);

    benchmark::DoNotOptimize(scene->FlatList());
    clock.End(FlatList);

    {
        OffscreenWindow window(*scene, true, 1000, 700);
        // Only the first start-up zoom ends the lower pane's first paint: a refocus in
        // MoveAbout zooms at start-up again and must not overwrite the stage.
        bool zoomed = false;
        window.lower.SetBeforeStartupZoom([&clock, &zoomed] {
            if (!zoomed)
                clock.End(LowerPaint);
            zoomed = true;
        });
        ResetPeak();
        window.upperPane.queue.Deliver(window.upper, window.upperPane.dc.get());
        clock.End(UpperPaint);
        window.lowerPane.queue.Deliver(window.lower, window.lowerPane.dc.get());
        clock.End(Zoom);
        run.ok = window.Flush() && scene->PickedFace() != nullptr;
        clock.End(Repaints);
        run.signs = SignsInDrawOrder(*scene).size();
        run.ok = run.ok && MoveAbout(window, *scene, *store, run);
    }
    return run;
}

// ---- The benchmark; state.range(0) is the number of persons ----

void StartUpBenchmark(benchmark::State& state)
{
    const std::string path = FamilyFile(std::size_t(state.range(0)));
    double sum[Count] = {};
    double peak[Count] = {};
    double sortMs = 0.0;
    double frameMs = 0.0;
    double moves[3] = {};
    std::size_t signs = 0;
    for (auto _ : state) {
        const double sorted = SortMilliseconds(path);
        malloc_trim(0);
        const StartUpRun run = StartUp(path);
        if (!run.ok || sorted < 0.0) {
            anyFailed = true;
            state.SkipWithError(!run.ok ? "the start-up or a move after it did not finish"
                                        : "sort did not run");
            break;
        }
        double frame = 0.0;
        for (int i = 0; i < Count; ++i) {
            sum[i] += run.stages[i].ms;
            peak[i] = std::max(peak[i], run.stages[i].peakMB);
            frame += run.stages[i].ms;
        }
        state.SetIterationTime(frame / 1000.0);
        sortMs += sorted;
        frameMs += frame;
        signs = run.signs;
        moves[0] += run.wheelMs;
        moves[1] += run.dragMs;
        moves[2] += run.refocusMs;
        malloc_trim(0);
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const StartUpRun names;
    for (int i = 0; i < Count; ++i) {
        state.counters[std::string(names.stages[i].name) + "_ms"] = sum[i] / n;
        state.counters[std::string(names.stages[i].name) + "_MB"] = peak[i];
    }
    state.counters["signs"] = double(signs);
    state.counters["sort_ms"] = sortMs / n;
    state.counters["x_sort"] = sortMs > 0.0 ? frameMs / sortMs : 0.0;
    state.counters["wheel_cpu_ms"] = moves[0] / n;
    state.counters["drag_cpu_ms"] = moves[1] / n;
    state.counters["refocus_cpu_ms"] = moves[2] / n;
    std::filesystem::remove(path);
}

std::vector<std::int64_t> Sizes(bool smoke)
{
    if (smoke)
        return { 2000 };
    std::vector<std::int64_t> sizes;
    const char* text = std::getenv("QUORVELL_BENCHMARK_SIZES");
    const std::string list = text != nullptr ? text : "10000,100000";
    for (std::size_t at = 0; at < list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos)
            comma = list.size();
        sizes.push_back(std::atoll(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return sizes;
}

} // namespace
} // namespace quorvell

int main(int argc, char** argv)
{
    using namespace quorvell;
    const bool smoke = std::getenv("QUORVELL_BENCHMARK_SMOKE") != nullptr;
    if (!ResetPeak())
        std::fprintf(stderr, "startup: the peak memory cannot be reset here; the peaks "
                             "are those of the whole run\n");
    for (std::int64_t size : Sizes(smoke)) {
        const int iterations = smoke ? 1 : size >= 1'000'000 ? 1 : size >= 100'000 ? 3 : 5;
        benchmark::RegisterBenchmark("StartUp", StartUpBenchmark)
            ->Arg(size)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyFailed ? 1 : 0;
}
