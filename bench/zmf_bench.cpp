// The binary metafile of a slide of 200 shapes (the shared benchmark slide, filled and outlined):
// recording it through the pipeline's metafile writer into a memory file, and playing the file
// back through a display pipeline into a 1920 x 1080 memory device context. The same slide
// written as the metafile's text form through the metafile glue, and that text played back.
#include "bench/benchcanvas.h"
#include "bench/benchshapes.h"
#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "gdiutils/gdiutils.h"
#include "platform/system/mmio.h"
#include "players/streamrec.h"
#include "players/zmf/zmfplayer.h"
#include "players/zmfglue/udx2zmf.h"
#include "players/zmfglue/zmfwriter.h"
#include "players/zmfplyr/zmftextplay.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxhead.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kHeight = kBenchPageHeight;
constexpr LONG kUnit = kBenchWorldUnit;

// The slide's shapes as world paths with their fills; one outline for all.
struct Slide {
    std::vector<std::vector<POINT>> paths;
    std::vector<std::vector<BYTE>> types;
    std::vector<FillUniform> fills;
    OutlineRecord outline;

    Slide()
    {
        for (const BenchShape& shape : BenchMakeShapes(kBenchShapes)) {
            std::vector<POINT> world;
            std::vector<BYTE> kinds;
            for (const POINT& p : shape.points) {
                world.push_back({p.x * kUnit, (kHeight - p.y) * kUnit});
                kinds.push_back(kinds.empty() ? 0x0C : 0x44);
            }
            kinds.back() = 0x48;
            paths.push_back(world);
            types.push_back(kinds);
            fills.push_back(UdxTestUniform(UdxTestRgb(shape.r, shape.g, shape.b)));
        }
        outline = UdxTestOutline(kUnit, UdxTestRgb(0, 0, 0));
    }

    void draw(WUdxHead* head) const
    {
        head->BeginPage();
        for (size_t i = 0; i < paths.size(); ++i) {
            const UdxAttributePair pair = {&fills[i].header, &outline, nullptr, 0, nullptr};
            WorldRect bounds;
            GduPointsBounds(paths[i].data(), static_cast<int>(paths[i].size()), &bounds);
            UdxDrawPath(head, &pair, static_cast<int>(paths[i].size()), paths[i].data(), types[i].data(), &bounds,
                        nullptr);
        }
        head->EndPage();
    }
};

// A growing memory file under a stream record.
class MemoryFile {
public:
    MemoryFile()
    {
        m_mmio = StrmCreateMemoryFile(65536);
        m_open = StrmOpen(m_mmio, kStrmBorrowedHandle | kStrmKindMmio, 0, &m_stream) == 1;
    }
    ~MemoryFile()
    {
        if (m_open)
            StrmClose(&m_stream);
        mmioClose(m_mmio, 0);
    }
    StreamRec* stream() { return &m_stream; }
    void rewind() { mmioSeek(m_mmio, 0, SEEK_SET); }

private:
    HMMIO m_mmio = nullptr;
    bool m_open = false;
    StreamRec m_stream;
};

void record(const Slide& slide, MemoryFile& file)
{
    file.rewind();
    ZmfWriterBlock block = {};
    block.stream = file.stream();
    block.wide = 1;
    WUdxHead* head = UdxOpen(UdxDeviceZmfWriter, &block);
    slide.draw(head);
    UdxClose(head);
}

void BM_RecordSlide(benchmark::State& state)
{
    UdxTestLibrary library;
    const Slide slide;
    MemoryFile file;
    for (auto _ : state)
        record(slide, file);
}
BENCHMARK(BM_RecordSlide)->Unit(benchmark::kMillisecond);

// The slide as text form through the metafile glue, for a client of curves and several subpaths.
void generate(const Slide& slide, HMMIO mmio)
{
    mmioSeek(mmio, 0, SEEK_SET);
    ZmfGenOptions options{};
    options.curves = options.subpaths = 1;
    ZmfGlueBlock block{};
    block.options = &options;
    block.context = mmio;
    WUdxHead* head = UdxOpen(UdxDeviceZmfGlue, &block);
    slide.draw(head);
    UdxClose(head);
}

void BM_GenerateSlide(benchmark::State& state)
{
    UdxTestLibrary library;
    const Slide slide;
    HMMIO mmio = StrmCreateMemoryFile(65536);
    for (auto _ : state)
        generate(slide, mmio);
    mmioClose(mmio, 0);
}
BENCHMARK(BM_GenerateSlide)->Unit(benchmark::kMillisecond);

void BM_PlayGeneratedSlide(benchmark::State& state)
{
    UdxTestLibrary library;
    const Slide slide;
    HMMIO mmio = StrmCreateMemoryFile(65536);
    generate(slide, mmio);
    BenchPipelineCanvas canvas;
    for (auto _ : state) {
        mmioSeek(mmio, 0, SEEK_SET);
        if (ZmfTextPlay(canvas.head(), mmio) != 1)
            state.SkipWithError("the text form did not play");
    }
    mmioClose(mmio, 0);
}
BENCHMARK(BM_PlayGeneratedSlide)->Unit(benchmark::kMillisecond);

void BM_PlaySlide(benchmark::State& state)
{
    UdxTestLibrary library;
    const Slide slide;
    MemoryFile file;
    record(slide, file);
    BenchPipelineCanvas canvas;
    WUdxHead* head = canvas.head();
    for (auto _ : state) {
        file.rewind();
        ZmfPlayer* player = ZmfPlayerOpen(file.stream());
        if (player == nullptr || ZmfPlayerPlay(player, head) != 0)
            state.SkipWithError("the slide did not play");
        ZmfPlayerClose(player);
    }
}
BENCHMARK(BM_PlaySlide)->Unit(benchmark::kMillisecond);

} // namespace
