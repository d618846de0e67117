// Cost of the raster device context's primitives on a pane-sized surface, and proof
// that shapes far off the surface cost nothing.

#include "platform/DeviceContext.h"

#include <benchmark/benchmark.h>

namespace quorvell {
namespace {

// Times polygon fills, lines and a clipped transfer on a 1000 x 800 device context, which each
// benchmark sets up before its loop so that construction stays out of the measurement.
// ClobberMemory ends every round so that the compiler must treat the drawn pixels as observable
// and keep the writes.
void FullPanePolygon(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    dc.SelectBrush(Brush { 0x00336699 });
    const PixelPoint quad[] = { { 10, 5 }, { 990, 40 }, { 960, 790 }, { 30, 760 } };
    for (auto _ : state) {
        dc.Polygon(quad, 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(FullPanePolygon);

void SmallSignPolygon(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    const PixelPoint quad[] = { { 100, 100 }, { 130, 102 }, { 129, 112 }, { 99, 110 } };
    for (auto _ : state) {
        dc.Polygon(quad, 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(SmallSignPolygon);

void BillionPixelPolygonOffSurface(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    // The strip is 2,000,000,000 pixels wide and 1000 high with every y negative, so no row
    // reaches the surface. That width still fits a 32-bit int, whose limit is 2,147,483,647.
    const PixelPoint quad[] = { { -1000000000, -1000000000 },
                                { 1000000000, -1000000000 },
                                { 1000000000, -999999000 },
                                { -1000000000, -999999000 } };
    for (auto _ : state) {
        dc.Polygon(quad, 4);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BillionPixelPolygonOffSurface);

void BillionPixelLineAcross(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    dc.SelectPen(Pen { static_cast<int>(state.range(0)), 0 });
    for (auto _ : state) {
        // Through (0, 400): about a thousand pixels on the surface.
        dc.MoveTo(-1000000000, -800000000 + 400);
        dc.LineTo(1000000000, 800000000 + 400);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BillionPixelLineAcross)->Arg(1)->Arg(2);

void ClippedPictureTransfer(benchmark::State& state)
{
    DeviceContext dc(1000, 800);
    std::unique_ptr<DeviceContext> memory = DeviceContext::CreateCompatible(dc);
    std::unique_ptr<Bitmap> bitmap = CreateCompatibleBitmap(dc, 200, 120);
    memory->SelectBitmap(bitmap.get());
    const PixelPoint panel[] = { { 300, 300 }, { 500, 310 }, { 490, 430 }, { 290, 420 } };
    for (auto _ : state) {
        // Building the region is part of the timed work. The transfer covers x 290 to 490 and y
        // 300 to 420, and the panel's slanted left and top edges cut thin wedges off it.
        const ClipRegion region = ClipRegion::FromPolygon(panel, 4, FillRule::Alternate);
        dc.SelectClipRegion(&region);
        dc.BitBlt(290, 300, 200, 120, *memory, 0, 0);
        // Deselected before region goes out of scope, so that no pointer to it stays selected into
        // the next round.
        dc.SelectClipRegion(nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ClippedPictureTransfer);

} // namespace
} // namespace quorvell

BENCHMARK_MAIN();
