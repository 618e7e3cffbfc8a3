// Drawing speed of the software GDI for full-screen animation: polygon fills and full-screen
// blits on a 1024x768 32-bit surface.
#include "platform/gdi/gdi.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A memory DC over a screen-sized colour bitmap.
struct Screen {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~Screen()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// 1000 polygons of 20 random points each, the same every run.
std::vector<POINT> randomPolygons()
{
    std::vector<POINT> points;
    unsigned seed = 1;
    auto next = [&seed] {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7FFF);
    };
    for (int i = 0; i < 1000 * 20; ++i)
        points.push_back(POINT{next() % kWidth, next() % kHeight});
    return points;
}

void fillPolygons(benchmark::State& state, int pen, int fillMode)
{
    Screen screen;
    std::vector<POINT> points = randomPolygons();
    HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
    SelectObject(screen.dc, brush);
    SelectObject(screen.dc, GetStockObject(pen));
    SetPolyFillMode(screen.dc, fillMode);
    SetROP2(screen.dc, R2_XORPEN);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            Polygon(screen.dc, points.data() + i * 20, 20);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    SelectObject(screen.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

void BM_Fill1000PolygonsAlternate(benchmark::State& state) { fillPolygons(state, NULL_PEN, ALTERNATE); }
void BM_Fill1000PolygonsWinding(benchmark::State& state) { fillPolygons(state, NULL_PEN, WINDING); }
void BM_Fill1000PolygonsWithOutline(benchmark::State& state) { fillPolygons(state, BLACK_PEN, ALTERNATE); }
BENCHMARK(BM_Fill1000PolygonsAlternate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill1000PolygonsWinding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill1000PolygonsWithOutline)->Unit(benchmark::kMillisecond);

void blit(benchmark::State& state, DWORD rop)
{
    Screen source, target;
    PatBlt(source.dc, 0, 0, kWidth, kHeight, WHITENESS);
    for (auto _ : state)
        BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, rop);
    state.SetBytesProcessed(state.iterations() * int64_t(kWidth) * kHeight * 4);
}

void BM_BlitScreenSrcCopy(benchmark::State& state) { blit(state, SRCCOPY); }
void BM_BlitScreenSrcInvert(benchmark::State& state) { blit(state, SRCINVERT); }
BENCHMARK(BM_BlitScreenSrcCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitScreenSrcInvert)->Unit(benchmark::kMillisecond);

} // namespace
