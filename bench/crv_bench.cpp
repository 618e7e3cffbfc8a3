// Speed of the curve mathematics: flattening 100000 cubic segments, the work of drawing and
// hit-testing a page full of curved shapes.
#include "foundation/crv.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCurves = 100000;

// kCurves segments of four random points within an extent of the given size, the same every
// run; an extent of 700 gives 32 pieces, 100 gives 8.
std::vector<POINT> randomCurves(int extent)
{
    std::vector<POINT> points;
    unsigned seed = 1;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7FFF);
    };
    for (int i = 0; i < kCurves; ++i) {
        POINT origin = {next() * 100, next() * 100};
        points.push_back(origin);
        points.push_back(POINT{origin.x + next() % extent, origin.y + next() % extent});
        points.push_back(POINT{origin.x + next() % extent, origin.y + next() % extent});
        points.push_back(POINT{origin.x + extent, origin.y});
    }
    return points;
}

void flattenCurves(benchmark::State& state, int extent)
{
    std::vector<POINT> curves = randomCurves(extent);
    POINT out[33];
    int64_t pieces = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCurves; ++i)
            pieces += CrvFlattenBezierAuto32(curves.data() + 4 * i, out);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
    state.counters["pieces"] = double(pieces) / double(state.iterations()) / kCurves;
}

void BM_Flatten100000Curves32Pieces(benchmark::State& state) { flattenCurves(state, 700); }
void BM_Flatten100000Curves8Pieces(benchmark::State& state) { flattenCurves(state, 100); }
BENCHMARK(BM_Flatten100000Curves32Pieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flatten100000Curves8Pieces)->Unit(benchmark::kMillisecond);

// A path of 100000 curve segments converted into one polyline.
void BM_PathOf100000CurvesToPolyline(benchmark::State& state)
{
    std::vector<POINT> curves = randomCurves(700);
    std::vector<POINT> points(1, curves[0]);
    std::vector<BYTE> types(1, NodeMoveTo);
    for (int i = 0; i < kCurves; ++i) {
        POINT start = points.back();
        for (int k = 1; k < 4; ++k)
            points.push_back(POINT{start.x + curves[4 * i + k].x - curves[4 * i].x,
                                   start.y + curves[4 * i + k].y - curves[4 * i].y});
        types.insert(types.end(), {NodeControl, NodeControl, NodeCurveTo});
    }
    int count = int(points.size());
    int capacity = CrvFlatPointCount32(points.data(), types.data(), count);
    std::vector<POINT> outPoints(capacity);
    std::vector<BYTE> outTypes(capacity);
    for (auto _ : state) {
        int n = CrvPathToPolyline(points.data(), types.data(), count, outPoints.data(), outTypes.data(), capacity);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
}
BENCHMARK(BM_PathOf100000CurvesToPolyline)->Unit(benchmark::kMillisecond);

} // namespace
