// The first paint of a document window, both panes as the program shows them at start-up
// (the upper pane fitted to the tree, the lower one zoomed onto the focus member), on the
// example family and on connected families of a few hundred to a few thousand persons.
// The repaints time one pane's paint alone, once the window is open. Besides the time,
// each first paint reports what the window shows:
//   sign_ink    the share of the upper pane's non-white pixels that are sign colours;
//   focus_fill  the share of the lower pane covered by the focus member's fill colour.

#include "BenchmarkFiles.h"
#include "family/FamilyReader.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/DeviceContext.h"
#include "tree/PersonNode.h"
#include "tree/SceneSigns.h"
#include "tools/ConnectedFamilyGenerator.h"
#include "tree/SignFace.h"
#include "view/OffscreenWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace quorvell {
namespace {

// The panes of the program's window at its first size.
constexpr int kPaneWidth = 776;
constexpr int kPaneHeight = 262;
constexpr Colour kWhite = 0x00FFFFFF;

struct Family {
    std::unique_ptr<FamilyStore> store = std::make_unique<FamilyStore>();
    Scene scene;
};

std::unique_ptr<Family> ReadFamily(const std::string& path)
{
    auto family = std::make_unique<Family>();
    FamilyReader reader(path, *family->store);
    if (!reader.Opened())
        return nullptr;
    BuildScene(family->scene, *family->store);
    return family;
}

void Report(benchmark::State& state, const Family& family, const OffscreenPane& upperPane,
            const OffscreenPane& lowerPane)
{
    std::set<Colour> signColours;
    for (const PlacedSign& sign : SignsInDrawOrder(family.scene)) {
        if (sign.panel != nullptr)
            signColours.insert(sign.panel->fillColour);
    }
    std::size_t ink = 0;
    std::size_t signInk = 0;
    for (Colour c : upperPane.dc->Pixels()) {
        if (c == kWhite)
            continue;
        ++ink;
        signInk += signColours.count(c);
    }
    const Person* focus = family.store->focus;
    const auto* panel = focus != nullptr && focus->sign != nullptr
        ? SignsInDrawOrder(*focus->sign).front().panel
        : nullptr;
    std::size_t focusFill = 0;
    if (panel != nullptr) {
        const auto pixels = lowerPane.dc->Pixels();
        focusFill = std::size_t(std::count(pixels.begin(), pixels.end(), panel->fillColour));
    }
    state.counters["signs"] = double(SignsInDrawOrder(family.scene).size());
    state.counters["sign_ink"] = ink != 0 ? double(signInk) / double(ink) : 0.0;
    state.counters["focus_fill"] = double(focusFill) / double(kPaneWidth * kPaneHeight);
}

// The scene is built once; every round opens a fresh window on it.
void FirstPaint(benchmark::State& state, const std::string& path)
{
    std::unique_ptr<Family> family = ReadFamily(path);
    if (family == nullptr) {
        state.SkipWithError("the family file did not read");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        family->scene.ForgetShared();
        auto window =
            std::make_unique<OffscreenWindow>(family->scene, true, kPaneWidth, kPaneHeight);
        state.ResumeTiming();

        window->Flush();

        state.PauseTiming();
        Report(state, *family, window->upperPane, window->lowerPane);
        state.ResumeTiming();
    }
}

enum class PaneRow : std::uint8_t { Upper, Lower };

// Repaints of one pane of an open window.
void Repaint(benchmark::State& state, const std::string& path, PaneRow row)
{
    std::unique_ptr<Family> family = ReadFamily(path);
    if (family == nullptr) {
        state.SkipWithError("the family file did not read");
        return;
    }
    OffscreenWindow window(family->scene, true, kPaneWidth, kPaneHeight);
    window.Flush();
    OffscreenPane& pane = row == PaneRow::Lower ? window.lowerPane : window.upperPane;
    SceneViewer& viewer = row == PaneRow::Lower ? window.lower : window.upper;
    for (auto _ : state)
        OffscreenWindow::Repaint(pane, viewer);
}

const std::string& ExamplePath()
{
    static const std::string path = std::string(QUORVELL_SOURCE_DIR) + "/examples/MyFamily.txt";
    return path;
}

// A connected family of the given size, written once per size to a temporary file.
std::string ConnectedPath(std::int64_t persons)
{
    const std::string path =
        quorvell::RunFile("bench-connected-" + std::to_string(persons) + ".txt");
    if (std::filesystem::exists(path))
        return path;
    const std::string text = ConnectedFamilyGenerator(std::size_t(persons), 1).Text();
    std::FILE* out = std::fopen(path.c_str(), "w");
    const bool written =
        out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (out != nullptr)
        std::fclose(out);
    if (!written)
        std::abort();
    return path;
}

void ExampleFamily(benchmark::State& state)
{
    FirstPaint(state, ExamplePath());
}
BENCHMARK(ExampleFamily)->Unit(benchmark::kMillisecond);

void ConnectedFamily(benchmark::State& state)
{
    FirstPaint(state, ConnectedPath(state.range(0)));
}
BENCHMARK(ConnectedFamily)->Arg(300)->Arg(3'000)->Arg(5'000)->Unit(benchmark::kMillisecond);

void ExampleUpperRepaint(benchmark::State& state)
{
    Repaint(state, ExamplePath(), PaneRow::Upper);
}
BENCHMARK(ExampleUpperRepaint)->Unit(benchmark::kMillisecond);

void ExampleLowerRepaint(benchmark::State& state)
{
    Repaint(state, ExamplePath(), PaneRow::Lower);
}
BENCHMARK(ExampleLowerRepaint)->Unit(benchmark::kMillisecond);

void ConnectedUpperRepaint(benchmark::State& state)
{
    Repaint(state, ConnectedPath(state.range(0)), PaneRow::Upper);
}
BENCHMARK(ConnectedUpperRepaint)->Arg(5'000)->Unit(benchmark::kMillisecond);

void ConnectedLowerRepaint(benchmark::State& state)
{
    Repaint(state, ConnectedPath(state.range(0)), PaneRow::Lower);
}
BENCHMARK(ConnectedLowerRepaint)->Arg(5'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvell
BENCHMARK_MAIN();
