// The output pipeline drawing a slide of 200 objects into a 1920 x 1080 memory device context:
// shapes with fills and outlines, 20 texts and one bitmap. Beside it the same 200 shapes (plain
// fills, 1-pixel outlines) drawn by the pipeline and by cairo without antialiasing, the peer.
#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "bench/benchcanvas.h"
#include "bench/benchmedians.h"
#include "bench/benchshapes.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgimage.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = kBenchPageWidth, kHeight = kBenchPageHeight;
constexpr LONG kUnit = 2540; // world units per pixel
constexpr int kObjects = kBenchShapes, kTexts = 20;

using Shape = BenchShape;

std::vector<Shape> makeShapes(int count)
{
    return BenchMakeShapes(count);
}

// Device pixels to world units, y up.
std::vector<POINT> toWorld(const std::vector<POINT>& device)
{
    std::vector<POINT> world;
    for (const POINT& p : device)
        world.push_back({p.x * kUnit, (kHeight - p.y) * kUnit});
    return world;
}

ColorValue rgb(BYTE r, BYTE g, BYTE b)
{
    return {ClrModelRGB, 0, 0, {b, g, r, 0}};
}

using PipelineCanvas = BenchPipelineCanvas;

struct PipelineShape {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    WorldRect bounds;
    FillUniform fill;
    OutlineRecord outline;
};

std::vector<PipelineShape> pipelineShapes(const std::vector<Shape>& shapes, int outlinePixels)
{
    std::vector<PipelineShape> out;
    for (const Shape& s : shapes) {
        PipelineShape p;
        p.points = toWorld(s.points);
        // One closed figure: a move, lines, and the last line closing it.
        p.types.assign(s.points.size(), 0x44);
        p.types.front() = 0x0C;
        p.types.back() = 0x48;
        GduPointsBounds(p.points.data(), int(p.points.size()), &p.bounds);
        p.fill = {};
        p.fill.header.type = FillTypeUniform;
        p.fill.color = rgb(s.r, s.g, s.b);
        PSOptionsInit(&p.fill.psOptions);
        OutlineRecordInitDefault(&p.outline, TRUE);
        p.outline.width = outlinePixels * kUnit;
        p.outline.color = rgb(0, 0, 0);
        out.push_back(p);
    }
    return out;
}

void drawShapes(WUdxHead* head, const std::vector<PipelineShape>& shapes)
{
    for (const PipelineShape& s : shapes) {
        const UdxAttributePair pair = {&s.fill.header, &s.outline, nullptr, 0, nullptr};
        (void)UdxDrawPath(head, &pair, int(s.points.size()), s.points.data(), s.types.data(), &s.bounds, nullptr);
    }
}

// The library runs for the whole program (see main).
bool start()
{
    return UdxUseCount() > 0;
}

// The full slide: 179 shapes with 2-pixel outlines, 20 texts and one bitmap.
void BM_PipelineSlide(benchmark::State& state)
{
    if (!start()) {
        state.SkipWithError("the output library did not start");
        return;
    }
    PipelineCanvas canvas;
    std::vector<Shape> all = makeShapes(kObjects);
    std::vector<Shape> shapes;
    std::vector<POINT> textAt;
    for (int i = 0; i < kObjects - 1; ++i) {
        if (i % 10 == 5 && int(textAt.size()) < kTexts)
            textAt.push_back({all[i].points[0].x * kUnit, (kHeight - all[i].points[0].y - 30) * kUnit});
        else
            shapes.push_back(all[i]);
    }
    std::vector<PipelineShape> drawn = pipelineShapes(shapes, 2);
    FontNumber font = 0;
    uint32_t style = 0;
    FMGetDefaultFont(&font, &style);
    FillUniform black = {};
    black.header.type = FillTypeUniform;
    black.color = rgb(0, 0, 0);
    const UdxAttributePair textPair = {&black.header, nullptr, nullptr, 0, nullptr};
    ImgImage* picture = ImgCreate(1, 200, 150, 96, 96);
    for (LONG y = 0; y < picture->height; ++y)
        for (LONG x = 0; x < picture->width; ++x) {
            BYTE* p = ImgPixelAddress(picture, x, y);
            p[0] = BYTE(x);
            p[1] = BYTE(y);
            p[2] = 128;
        }
    const POINT pictureAt[2] = {{860 * kUnit, 610 * kUnit}, {1060 * kUnit, 460 * kUnit}};
    for (auto _ : state) {
        canvas.clear();
        drawShapes(canvas.head(), drawn);
        for (size_t i = 0; i < textAt.size(); ++i) {
            const std::string text = "Text " + std::to_string(i);
            std::vector<WORD> codes(text.begin(), text.end());
            std::vector<POINT> positions;
            for (size_t c = 0; c < codes.size(); ++c)
                positions.push_back({LONG(c) * 14 * kUnit, 0});
            AffineMatrix matrix;
            MatSetIdentity(&matrix);
            MatTranslate(&matrix, textAt[i].x, textAt[i].y);
            (void)UdxDrawTextW(canvas.head(), &textPair, font, LONG(style), 24 * kUnit, 0, &matrix, positions.data(),
                               codes.data(), int(codes.size()), nullptr);
        }
        (void)UdxDrawRawImage(canvas.head(), picture, pictureAt);
    }
    ImgDestroy(picture);
}
BENCHMARK(BM_PipelineSlide)->Unit(benchmark::kMillisecond);

// The 200 shapes with plain fills and 1-pixel outlines through the pipeline.
void BM_PipelineShapes(benchmark::State& state)
{
    if (!start()) {
        state.SkipWithError("the output library did not start");
        return;
    }
    PipelineCanvas canvas;
    std::vector<PipelineShape> drawn = pipelineShapes(makeShapes(kObjects), 1);
    for (auto _ : state) {
        canvas.clear();
        drawShapes(canvas.head(), drawn);
    }
}
BENCHMARK(BM_PipelineShapes)->Unit(benchmark::kMillisecond);

// The same 200 shapes drawn by cairo, without antialiasing, as the peer.
void BM_CairoShapes(benchmark::State& state)
{
    BenchCairoPage page;
    std::vector<Shape> shapes = makeShapes(kObjects);
    for (auto _ : state)
        BenchCairoShapes(page.cr, shapes);
}
BENCHMARK(BM_CairoShapes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchInitializeWithMedians(argc, argv);
    MedianReporter reporter;
    {
        UdxTestLibrary library;
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();

    const double slide = reporter.Median("BM_PipelineSlide");
    const double ours = reporter.Median("BM_PipelineShapes"), peer = reporter.Median("BM_CairoShapes");
    std::printf("\n%-64s %10s %10s %7s %6s\n", "work (median CPU ms)", "ours", "peer", "ratio", "goal");
    if (slide >= 0)
        std::printf("%-64s %10.3f %10s %7s %5s%s\n", "slide of 200 objects, 1920 x 1080 memory DC (goal 16 ms)", slide,
                    "-", "-", "-", slide <= 16.0 ? "" : "  (over)");
    if (ours >= 0 && peer > 0)
        std::printf("%-64s %10.3f %10.3f %6.2fx %5.1fx%s\n", "200 shapes, uniform fills, 1-pixel outlines (peer cairo)",
                    ours, peer, ours / peer, 1.5, ours / peer <= 1.5 ? "" : "  (over)");
    return 0;
}
