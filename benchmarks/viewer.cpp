// The whole viewer on connected clans of 10,000, 100,000 and 1,000,000 persons (every
// person gets a sign): reading, the family dump, building the scene with its peak heap,
// both first paints of a 1000 x 700 document window, a repaint and a hover in each pane,
// and a PowerView click that zooms the lower pane.
//
//     viewer                                  all sizes up to 100,000
//     QUORVELL_BENCHMARK_SIZES=10000,1000000 viewer
//     QUORVELL_BENCHMARK_SMOKE=1 viewer       each benchmark once, at the smallest size
//
// The sizes run one after another, so that only one size's family is held at a time.

#include "app/Dumps.h"
#include "family/Kinship.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tools/ConnectedFamily.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "tree/SignFace.h"
#include "view/OffscreenWindow.h"
#include "view/SceneViewer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

// ---- The heap in use, and its peak since the last reset ----

namespace {

std::atomic<std::size_t> heapInUse { 0 };
std::atomic<std::size_t> heapPeak { 0 };

void* Allocate(std::size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const std::size_t now = heapInUse += malloc_usable_size(p);
    std::size_t peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) { }
    return p;
}

void Release(void* p) noexcept
{
    if (p != nullptr) {
        heapInUse -= malloc_usable_size(p);
        std::free(p);
    }
}

} // namespace

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}

namespace quorvell {
namespace {

// A benchmark that cannot measure what it should makes the whole run fail.
bool anyFailed = false;

void Fail(benchmark::State& state, const char* why)
{
    anyFailed = true;
    state.SkipWithError(why);
}

struct DocumentWindow;

// The family of one size; the window, when made, goes before the scene it shows.
struct Document {
    ~Document();
    std::string path;
    std::unique_ptr<FamilyStore> store;
    std::unique_ptr<Scene> scene;
    std::size_t signs = 0;
    std::unique_ptr<DocumentWindow> window; // painted once, kept for the size
};

// A window of the panes' size when Quorvell opens full-screen on a common monitor.
struct DocumentWindow : OffscreenWindow {
    explicit DocumentWindow(Scene& scene)
        : OffscreenWindow(scene, true, 1000, 700)
    { }
};

Document::~Document() = default;

// ---- The family of the size being measured, made once per size ----

std::string FamilyFile(std::size_t persons)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quorvell-bench-clan-" + std::to_string(persons) + ".txt"))
                                 .string();
    // Written afresh by every run, so that a file of an older generator is never measured.
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out || !ConnectedFamily(persons).Write(out))
        std::abort();
    std::fclose(out);
    return path;
}

std::unique_ptr<FamilyStore> Read(const std::string& path)
{
    auto store = std::make_unique<FamilyStore>();
    FamilyReader reader(path, *store);
    if (!reader.Opened())
        std::abort();
    return store;
}

Document& DocumentOf(std::size_t persons, bool withScene)
{
    static std::unique_ptr<Document> held;
    static std::size_t heldSize = 0;
    if (!held || heldSize != persons) {
        held.reset();
        held = std::make_unique<Document>();
        heldSize = persons;
        held->path = FamilyFile(persons);
    }
    if (withScene && !held->scene) {
        held->store = Read(held->path);
        held->scene = std::make_unique<Scene>();
        BuildScene(*held->scene, *held->store);
        held->signs = SignsInDrawOrder(*held->scene).size();
    }
    return *held;
}

// A window that has had its first paints, kept across the benchmarks of one size.
DocumentWindow& StartedWindow(std::size_t persons)
{
    Document& doc = DocumentOf(persons, true);
    if (!doc.window) {
        doc.window = std::make_unique<DocumentWindow>(*doc.scene);
        doc.window->Flush();
    }
    return *doc.window;
}

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// ---- The benchmarks; state.range(0) is the number of persons ----

void Read(benchmark::State& state)
{
    const std::string& path = DocumentOf(std::size_t(state.range(0)), false).path;
    for (auto _ : state) {
        auto store = Read(path);
        benchmark::DoNotOptimize(store.get());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(std::filesystem::file_size(path)));
}

void DumpFamilyToNowhere(benchmark::State& state)
{
    const std::string& path = DocumentOf(std::size_t(state.range(0)), false).path;
    NullBuffer nothing;
    std::ostream out(&nothing);
    std::ostringstream err;
    for (auto _ : state)
        benchmark::DoNotOptimize(DumpFamily(path, std::nullopt, out, err));
}

void DumpSceneToNowhere(benchmark::State& state)
{
    const std::string& path = DocumentOf(std::size_t(state.range(0)), false).path;
    NullBuffer nothing;
    std::ostream out(&nothing);
    std::ostringstream err;
    for (auto _ : state)
        benchmark::DoNotOptimize(DumpScene(path, std::nullopt, out, err));
}

void BuildTheScene(benchmark::State& state)
{
    const std::string& path = DocumentOf(std::size_t(state.range(0)), false).path;
    std::size_t peak = 0;
    std::size_t signs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = Read(path);
        auto scene = std::make_unique<Scene>();
        const std::size_t before = heapInUse.load();
        heapPeak = before;
        state.ResumeTiming();

        BuildScene(*scene, *store);

        state.PauseTiming();
        peak = heapPeak.load() - before;
        signs = SignsInDrawOrder(*scene).size();
        scene.reset();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["signs"] = double(signs);
    state.counters["peak_MB"] = double(peak) / 1e6;
}

// Destroying a built scene, as closing a document or growing the tree around another
// person does.
void DestroyTheScene(benchmark::State& state)
{
    const std::string& path = DocumentOf(std::size_t(state.range(0)), false).path;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = Read(path);
        auto scene = std::make_unique<Scene>();
        BuildScene(*scene, *store);
        state.ResumeTiming();

        scene.reset();

        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

void FirstPaints(benchmark::State& state)
{
    Document& doc = DocumentOf(std::size_t(state.range(0)), true);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<DocumentWindow>(*doc.scene);
        state.ResumeTiming();
        window->Flush();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.counters["signs"] = double(doc.signs);
}

void RepaintUpper(benchmark::State& state)
{
    DocumentWindow& w = StartedWindow(std::size_t(state.range(0)));
    for (auto _ : state)
        DocumentWindow::Repaint(w.upperPane, w.upper);
}

void RepaintLower(benchmark::State& state)
{
    DocumentWindow& w = StartedWindow(std::size_t(state.range(0)));
    for (auto _ : state)
        DocumentWindow::Repaint(w.lowerPane, w.lower);
}

// What a pane on a screen of two device pixels per pixel draws after a change: the
// pane's picture anew at twice its pixels (the widget does this on top of the pane's own
// paint).
void RepaintUpperDense(benchmark::State& state)
{
    DocumentWindow& w = StartedWindow(std::size_t(state.range(0)));
    DeviceContext dense(w.upperPane.width * 2, w.upperPane.height * 2, Rgb(255, 255, 255));
    for (auto _ : state)
        w.upper.DrawScaled(dense, 2.0);
}

// From the pointer move to the status text, over the middle of the pane.
void Hover(benchmark::State& state, bool upperPane)
{
    DocumentWindow& w = StartedWindow(std::size_t(state.range(0)));
    SceneViewer& viewer = upperPane ? w.upper : w.lower;
    int x = 500;
    for (auto _ : state) {
        viewer.PointerMove(0, x, 350);
        x = x == 500 ? 501 : 500;
    }
    w.Flush();
}
void HoverUpper(benchmark::State& state)
{
    Hover(state, true);
}
void HoverLower(benchmark::State& state)
{
    Hover(state, false);
}

// Every person's relation to the focus member, as the status texts read it.
void KinshipTable(benchmark::State& state)
{
    Document& doc = DocumentOf(std::size_t(state.range(0)), true);
    for (auto _ : state) {
        const Kinship kinship(*doc.store, doc.store->focus);
        benchmark::DoNotOptimize(kinship.Focus());
    }
}

// The signs that may get a name label, with their priorities, as a first paint gathers
// them for the scene.
void GatherLabelSources(benchmark::State& state)
{
    Document& doc = DocumentOf(std::size_t(state.range(0)), true);
    for (auto _ : state) {
        LabelSources sources;
        benchmark::DoNotOptimize(sources.For(doc.scene->Root(), doc.store->focus).size());
    }
}

// The centre of a panel's front corners as the pane that drew last projected them.
PixelPoint CentreOf(const Face& panel)
{
    double sx = 0.0;
    double sy = 0.0;
    for (int i = 0; i < 4; ++i) {
        sx += panel.box.projected[std::size_t(i)].x;
        sy += panel.box.projected[std::size_t(i)].y;
    }
    return PixelPoint { int(sx / 4.0), int(sy / 4.0) };
}

// A click with PowerView on the focus member's sign in the lower pane, zooming onto it,
// up to the repaints it asks for. A small rubber band in the upper pane around the sign
// first magnifies it in the lower pane, as a user would, so that it can be clicked.
void PowerViewClick(benchmark::State& state)
{
    Document& doc = DocumentOf(std::size_t(state.range(0)), true);
    DocumentWindow w(*doc.scene);
    w.Flush();
    const Face* panel = nullptr;
    for (const PlacedSign& sign : SignsInDrawOrder(*doc.scene)) {
        if (sign.person == doc.store->focus) {
            panel = sign.panel;
            break;
        }
    }
    if (panel == nullptr) {
        Fail(state, "the focus member has no panel");
        return;
    }
    DocumentWindow::Repaint(w.upperPane, w.upper);
    const PixelPoint focus = CentreOf(*panel);
    w.upper.PointerDown(kLeftButton, focus.x - 5, focus.y - 4);
    w.upper.PointerMove(kLeftButton, focus.x, focus.y);
    w.upper.PointerMove(kLeftButton, focus.x + 5, focus.y + 4);
    w.upper.PointerUp(0, focus.x + 5, focus.y + 4);
    w.Flush();
    DocumentWindow::Repaint(w.lowerPane, w.lower);
    // The focus member's panel, or else the first panel the zoom made large enough.
    auto clickable = [&w](const Face& p, PixelPoint& centre) {
        centre = CentreOf(p);
        const double width = std::fabs(p.box.projected[1].x - p.box.projected[0].x);
        return centre.x > 0 && centre.x < w.lowerPane.width && centre.y > 0 &&
            centre.y < w.lowerPane.height && width >= 4.0;
    };
    PixelPoint at;
    bool found = clickable(*panel, at);
    for (const PlacedSign& sign : SignsInDrawOrder(*doc.scene)) {
        if (found)
            break;
        found = sign.panel != nullptr && clickable(*sign.panel, at);
    }
    if (!found) {
        Fail(state, "no panel large enough to click");
        return;
    }
    w.lower.TogglePowerView();
    for (auto _ : state) {
        w.lower.PointerDown(kLeftButton, at.x, at.y);
        w.lower.PointerUp(0, at.x, at.y);
        w.Flush();
        if (doc.scene->PickedFace() == nullptr) {
            Fail(state, "the click picked nothing");
            break;
        }
    }
}

std::vector<std::int64_t> Sizes(bool smoke)
{
    std::vector<std::int64_t> sizes;
    const char* text = std::getenv("QUORVELL_BENCHMARK_SIZES");
    std::string list = text != nullptr ? text : "10000,100000";
    for (std::size_t at = 0; at < list.size();) {
        std::size_t comma = list.find(',', at);
        if (comma == std::string::npos)
            comma = list.size();
        sizes.push_back(std::atoll(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    if (smoke)
        sizes = { 2000 };
    return sizes;
}

} // namespace
} // namespace quorvell

int main(int argc, char** argv)
{
    using namespace quorvell;
    const bool smoke = std::getenv("QUORVELL_BENCHMARK_SMOKE") != nullptr;
    struct Entry {
        const char* name;
        void (*run)(benchmark::State&);
        int iterations; // at 10,000 persons; fewer above
    };
    const Entry entries[] = {
        { "Read", Read, 5 },
        { "DumpFamily", DumpFamilyToNowhere, 3 },
        { "DumpScene", DumpSceneToNowhere, 2 },
        { "BuildScene", BuildTheScene, 3 },
        { "DestroyScene", DestroyTheScene, 3 },
        { "FirstPaints", FirstPaints, 3 },
        { "RepaintUpper", RepaintUpper, 10 },
        { "RepaintLower", RepaintLower, 10 },
        { "RepaintUpperDense", RepaintUpperDense, 10 },
        { "HoverUpper", HoverUpper, 10 },
        { "HoverLower", HoverLower, 10 },
        { "PowerViewClick", PowerViewClick, 5 },
        { "KinshipTable", KinshipTable, 5 },
        { "GatherLabelSources", GatherLabelSources, 5 },
    };
    for (std::int64_t size : Sizes(smoke)) {
        for (const Entry& e : entries) {
            const int iterations = smoke ? 1
                : size >= 1'000'000      ? 1
                : size >= 100'000        ? std::max(1, e.iterations / 3)
                                         : e.iterations;
            benchmark::RegisterBenchmark(e.name, e.run)
                ->Arg(size)
                ->Iterations(iterations)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyFailed ? 1 : 0;
}
