// Cost of drawing a picture panel (at its usual size and zoomed a thousand times, where
// only the visible part may cost anything) and of a sign's text line in both glyph modes.

#include "BenchmarkFiles.h"
#include "platform/DeviceContext.h"
#include "render/Picture.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace quorvell {
namespace {

// A 100 x 60 picture with a 256-colour table, written once to a temporary file.
const Picture& TestPicture()
{
    static std::unique_ptr<Picture> picture = [] {
        const int w = 100, h = 60;
        std::vector<std::uint8_t> bytes(14 + 40 + 1024 + std::size_t(w * h), 0);
        auto put = [&](std::size_t at, std::uint32_t v, int size) {
            for (int i = 0; i < size; ++i)
                bytes[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put(14, 40, 4);
        put(18, w, 4);
        put(22, h, 4);
        put(28, 8, 2);
        for (std::size_t i = 0; i < 256; ++i)
            bytes[54 + 4 * i] = std::uint8_t(i);
        for (std::size_t i = 0; i < std::size_t(w * h); ++i)
            bytes[14 + 40 + 1024 + i] = std::uint8_t(i * 7);
        const std::string path =
            quorvell::RunFile("render-benchmark.bmp");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        auto loaded = std::make_unique<Picture>(path);
        std::filesystem::remove(path);
        return loaded;
    }();
    return *picture;
}

void PicturePanel(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    const Picture& picture = TestPicture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawPicture(dc, PixelPoint { 400, 300 }, PixelPoint { 600, 300 },
                                             PixelPoint { 400, 420 }, picture, 2, 0x00336699));
}
BENCHMARK(PicturePanel);

// A 100000 x 60000 panel covering the whole 1000 x 800 pane.
void PicturePanelZoomedThousandTimes(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    const Picture& picture = TestPicture();
    const int x0 = -49500, y0 = -29600;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            DrawPicture(dc, PixelPoint { x0, y0 }, PixelPoint { x0 + 100000, y0 },
                        PixelPoint { x0, y0 + 60000 }, picture, 2, 0x00336699));
}
BENCHMARK(PicturePanelZoomedThousandTimes);

// One sign line of 24 characters, cells `height` pixels tall.
void SignLine(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    DrawSurface surface { &dc };
    Renderer renderer;
    Box matrixBox;
    const double height = double(state.range(0));
    for (auto _ : state)
        renderer.DrawString(surface, matrixBox, "Anna Berg (1931 - 2004)", 10, -400, 0, height * 24,
                            height, 0);
}
BENCHMARK(SignLine)->Arg(5)->Arg(13)->Arg(40);

} // namespace
} // namespace quorvell

BENCHMARK_MAIN();
