// Speed of the scaled device context on the drawing path: mapping 1e6 world points to device
// pixels and clipping a 1e6-point device polyline to the drawing square.
#include "foundation/scaleddc.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kPoints = 1000000;

// kPoints points within +-range, the same every run.
std::vector<POINT> randomPoints(int range)
{
    std::vector<POINT> points(kPoints);
    unsigned seed = 1;
    auto next = [&seed, range] {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 8) % (2u * range + 1)) - range;
    };
    for (POINT& p : points)
        p = POINT{next(), next()};
    return points;
}

// A page at 96 pixels an inch, world y up, scrolled.
ScaledDC* pageRecord()
{
    ScaledDC* sdc = SdcCreateCompatibleDC(nullptr);
    SdcSetWindowExt(sdc, 254000, -254000, nullptr);
    SdcSetViewportExt(sdc, 96, 96, nullptr);
    SdcSetWindowOrg(sdc, 1270000, 1270000, nullptr);
    SdcSetViewportOrg(sdc, 20, 20, nullptr);
    return sdc;
}

void BM_SdcMapPoints(benchmark::State& state)
{
    ScaledDC* sdc = pageRecord();
    std::vector<POINT> world = randomPoints(10000000);
    std::vector<POINT> device(kPoints);
    for (auto _ : state) {
        SdcLPtoDP(sdc, world.data(), device.data(), kPoints);
        benchmark::DoNotOptimize(device.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    SdcDeleteDC(sdc);
}
BENCHMARK(BM_SdcMapPoints)->Unit(benchmark::kMillisecond);

void BM_SdcMapPointsClamped(benchmark::State& state)
{
    ScaledDC* sdc = pageRecord();
    std::vector<POINT> world = randomPoints(10000000);
    std::vector<POINT> device(kPoints);
    for (auto _ : state) {
        SdcLPtoDPClamped(sdc, world.data(), device.data(), kPoints);
        benchmark::DoNotOptimize(device.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    SdcDeleteDC(sdc);
}
BENCHMARK(BM_SdcMapPointsClamped)->Unit(benchmark::kMillisecond);

// Device points within +-range: 20000 leaves most segments inside or crossing the square,
// 100000 sends most far outside.
void BM_SdcClipPoints(benchmark::State& state)
{
    std::vector<POINT> device = randomPoints(static_cast<int>(state.range(0)));
    std::vector<POINT> out(2 * kPoints);
    for (auto _ : state) {
        int n = SdcClipPoints(device.data(), out.data(), kPoints, 2);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_SdcClipPoints)->Arg(15000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
