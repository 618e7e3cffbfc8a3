// The image engine's hot loops beside a peer doing the same work on 4096 x 4096 images: the
// affine transform with bilinear sampling beside pixman, Floyd-Steinberg dithering to 256
// colours beside Pillow (run by bench/imaging_peer.py on the same pixels, its repetitions
// between ours), and the paste
// weighted by a mask plane beside a memcpy of the same image, with bytes moved per second.
// The closing lines also compare the mean error of our median cut with Pillow's on a
// photograph-like image.
//
// Run pinned to one core in a Release build, e.g. `taskset -c 3 build-rel/bench/bench_imaging`.
#include "bench/benchmedians.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgoperation.h"
#include "imaging/imgreduce.h"
#include "imaging/imgtransform.h"
#include "tests/imaging/imgphoto.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr LONG kSize = 4096;

struct ImageDeleter {
    void operator()(ImgImage* image) const { ImgDestroy(image); }
};
using ImagePtr = std::unique_ptr<ImgImage, ImageDeleter>;

// Every image is written once before it is timed, so that no run pays for first touches.
ImagePtr makeImage(DWORD type)
{
    ImagePtr image(ImgCreate(type, kSize, kSize, 0, 0));
    if (!image) {
        std::fprintf(stderr, "out of memory\n");
        std::exit(1);
    }
    ImgFill(image.get(), 0x80);
    return image;
}

// The photograph-like pixels, made once.
const ImgImage* photo()
{
    static ImagePtr image = [] {
        ImagePtr made = makeImage(IMG_TYPE_RGB);
        ImgTestPaintPhoto(made.get());
        return made;
    }();
    return image.get();
}

// --- Affine transform -----------------------------------------------------------------------

// A turn by 30 degrees about the centre, optionally scaled by 0.8 (a divisor other than 16384).
ImgMatrix turn(double scale)
{
    const double angle = 30.0 * 3.14159265358979 / 180.0;
    const double c = std::cos(angle) * scale, s = std::sin(angle) * scale;
    const double h = kSize / 2.0;
    return {c, -s, h - c * h + s * h, s, c, h - s * h - c * h};
}

void transformOurs(benchmark::State& state, double scale)
{
    ImagePtr source = makeImage(IMG_TYPE_QUAD), destination = makeImage(IMG_TYPE_QUAD);
    for (LONG y = 0; y < kSize; ++y)
        for (LONG x = 0; x < kSize; ++x)
            std::memcpy(ImgPixelAddress(source.get(), x, y), ImgPixelAddress(photo(), x, y), 3);
    ImgPaintContext context;
    context.resampleMode = 2;
    const ImgMatrix m = turn(scale);
    for (auto _ : state)
        if (!ImgTransform(&context, source.get(), destination.get(), nullptr, m.a, m.b, m.tx, m.c, m.d, m.ty))
            state.SkipWithError("transform refused");
}

// pixman maps destination pixels to source pixels, so it gets the inverse matrix.
void transformPixman(benchmark::State& state, double scale)
{
    std::vector<uint32_t> source(size_t(kSize) * kSize), destination(size_t(kSize) * kSize);
    for (LONG y = 0; y < kSize; ++y)
        for (LONG x = 0; x < kSize; ++x) {
            const BYTE* p = ImgPixelAddress(photo(), x, y);
            source[size_t(y) * kSize + x] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
        }
    pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, source.data(), kSize * 4);
    pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, destination.data(), kSize * 4);
    const ImgMatrix m = turn(scale);
    const double det = m.a * m.d - m.b * m.c;
    struct pixman_f_transform inverse = {{{m.d / det, -m.b / det, (m.b * m.ty - m.d * m.tx) / det},
                                          {-m.c / det, m.a / det, (m.c * m.tx - m.a * m.ty) / det},
                                          {0, 0, 1}}};
    pixman_transform_t transform;
    pixman_transform_from_pixman_f_transform(&transform, &inverse);
    pixman_image_set_transform(from, &transform);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, kSize, kSize);
    pixman_image_unref(from);
    pixman_image_unref(to);
}

// --- Dithering ------------------------------------------------------------------------------

// The 256-colour table of the photo by median cut, with its inverse look-up.
ImgColorTable* photoTable()
{
    static ImgColorTable* table = [] {
        ImgColorTable* made = ImgCreateColorTable(IMG_TABLE_GENERAL, 256);
        ImgPixelSource source;
        ImgInitPixelSource(&source, photo());
        LONG count = ImgReduceMedianCut(&source, ImgTableEntries(made), 256);
        for (LONG i = count; i < 256; ++i)
            std::memcpy(ImgTableEntries(made) + 3 * i, ImgTableEntries(made), 3);
        ImgAttachColorLookup(made, 1);
        return made;
    }();
    return table;
}

void ditherOurs(benchmark::State& state)
{
    ImagePtr destination(ImgCreatePaletted(photoTable(), kSize, kSize, 8, 1, 0, 0));
    ImgFill(destination.get(), 0);
    ImgPaintContext context;
    context.ditherMode = 2;
    // Every run starts from an empty look-up, as Pillow starts each quantize with an empty cache.
    for (auto _ : state) {
        ImgResetColorLookup(photoTable());
        if (!ImgCopyConvert(&context, destination.get(), 0, 0, photo(), 0, 0, kSize, kSize))
            state.SkipWithError("conversion refused");
    }
}

// --- Mask-weighted paste --------------------------------------------------------------------

void maskedPasteOurs(benchmark::State& state)
{
    ImagePtr source = makeImage(IMG_TYPE_RGB), destination = makeImage(IMG_TYPE_RGB);
    std::memcpy(source->pixels, photo()->pixels, photo()->pixelBytes);
    ImgMaskPlane* mask = ImgCreateMaskPlane(kSize, kSize);
    for (LONG y = 0; y < kSize; ++y)
        for (LONG x = 0; x < kSize; ++x)
            mask->bytes[size_t(y) * mask->stride + x] = static_cast<BYTE>((x ^ y) & 0xFF);
    ImgSetMask(source.get(), mask);
    for (auto _ : state)
        if (!ImgApplyOperation(nullptr, destination.get(), 0, 0, kSize, kSize, source.get(), 0, 0, kSize, kSize,
                               IMG_OP_PASTE_SOURCE_MASK))
            state.SkipWithError("paste refused");
    // Source, mask and destination read, destination written.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize * kSize * (3 + 1 + 3 + 3));
}

void memcpySameImage(benchmark::State& state)
{
    ImagePtr source = makeImage(IMG_TYPE_RGB), destination = makeImage(IMG_TYPE_RGB);
    std::memcpy(source->pixels, photo()->pixels, photo()->pixelBytes);
    for (auto _ : state) {
        std::memcpy(destination->pixels, source->pixels, source->pixelBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * source->pixelBytes * 2);
}

// --- Pillow on the same pixels --------------------------------------------------------------

struct PeerFigures {
    double ditherMs = -1;
    double medianCutMs = -1;
    std::vector<BYTE> medianCutEntries; // blue, green, red
};

bool writeFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// The photograph and the table as the script reads them, written once into a folder of their
// own that the run removes at its end.
class PeerInputs {
public:
    PeerInputs()
    {
        char folder[] = "/tmp/vstbenchXXXXXX";
        if (mkdtemp(folder) == nullptr)
            return;
        m_folder = folder;
        m_raw = m_folder + "/photo.rgb";
        m_palette = m_folder + "/palette.rgb";
        std::vector<BYTE> rgb(size_t(kSize) * kSize * 3);
        for (LONG y = 0; y < kSize; ++y)
            for (LONG x = 0; x < kSize; ++x) {
                const BYTE* p = ImgPixelAddress(photo(), x, kSize - 1 - y); // top row first
                BYTE* q = &rgb[(size_t(y) * kSize + x) * 3];
                q[0] = p[2], q[1] = p[1], q[2] = p[0];
            }
        std::vector<BYTE> entries(256 * 3);
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                entries[3 * i + c] = ImgTableEntries(photoTable())[3 * i + 2 - c];
        m_ready = writeFile(m_raw, rgb) && writeFile(m_palette, entries);
    }
    ~PeerInputs()
    {
        for (const std::string& path : {m_raw, m_palette})
            if (!path.empty())
                unlink(path.c_str());
        if (!m_folder.empty())
            rmdir(m_folder.c_str());
    }

    // Runs the script `repetitions` times over the inputs, the dithering only or everything.
    PeerFigures run(const char* repetitions, bool ditherOnly) const
    {
        PeerFigures figures;
        if (!m_ready)
            return figures;
        const std::string output = m_folder + "/peer.txt", size = std::to_string(kSize),
                          script = std::string(VISTELLE_SOURCE_DIR) + "/bench/imaging_peer.py";
        const char* argv[] = {"/usr/bin/python3", script.c_str(), m_raw.c_str(), size.c_str(), size.c_str(),
                              m_palette.c_str(), repetitions, ditherOnly ? "dither" : nullptr, nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        if (FILE* file = std::fopen(output.c_str(), "r")) {
            char name[64];
            static char value[256 * 6 + 2];
            while (std::fscanf(file, "%63s %1537s", name, value) == 2) {
                std::string key = name;
                if (key == "dither_ms")
                    figures.ditherMs = std::atof(value);
                else if (key == "mediancut_ms")
                    figures.medianCutMs = std::atof(value);
                else if (key == "mediancut_palette")
                    for (size_t i = 0; i + 6 <= std::strlen(value); i += 6)
                        for (int c = 2; c >= 0; --c)
                            figures.medianCutEntries.push_back(
                                static_cast<BYTE>(std::strtoul(std::string(value + i + 2 * c, 2).c_str(), nullptr, 16)));
            }
            std::fclose(file);
        }
        unlink(output.c_str());
        return figures;
    }

private:
    std::string m_folder, m_raw, m_palette;
    bool m_ready = false;
};

const PeerInputs& peerInputs()
{
    static PeerInputs inputs;
    return inputs;
}

// Pillow's dithering as a benchmark of its own, so that its repetitions run between ours: each
// iteration is one run of the script, timed by the script's processor time of the dithering.
void ditherPillow(benchmark::State& state)
{
    for (auto _ : state) {
        PeerFigures figures = peerInputs().run("1", true);
        if (figures.ditherMs < 0) {
            state.SkipWithError("Pillow did not run (install python3-pil)");
            break;
        }
        state.SetIterationTime(figures.ditherMs / 1000);
    }
}

// Every eighth pixel of every eighth row of the photograph (the error finds nearest entries by
// brute force).
double medianCutError(const BYTE* entries, LONG count)
{
    return ImgTestMeanError(photo(), entries, count, 8);
}

} // namespace

int main(int argc, char** argv)
{
    BenchInitializeWithMedians(argc, argv);
    auto add = [](const char* name, auto&& run) {
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond);
    };
    add("TransformTurn/ours", [](benchmark::State& s) { transformOurs(s, 1.0); });
    add("TransformTurn/pixman", [](benchmark::State& s) { transformPixman(s, 1.0); });
    add("TransformTurnScaled/ours", [](benchmark::State& s) { transformOurs(s, 0.8); });
    add("TransformTurnScaled/pixman", [](benchmark::State& s) { transformPixman(s, 0.8); });
    add("DitherFloydSteinberg/ours", ditherOurs);
    benchmark::RegisterBenchmark("DitherFloydSteinberg/pillow", ditherPillow)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    add("MaskedPaste/ours", maskedPasteOurs);
    add("MaskedPaste/memcpy", memcpySameImage);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The median cut's figures, which are no row of the table, from one run of everything.
    PeerFigures pillow = peerInputs().run("3", false);

    std::printf("\n%-70s %10s %10s %7s %6s\n", "work (median CPU ms, 4096 x 4096)", "ours", "peer", "ratio", "goal");
    struct Row {
        const char* work;
        double ours, peer, goal;
    } rows[] = {
        {"affine turn 30 deg, 32-bit, bilinear (peer pixman SRC bilinear)", reporter.Median("TransformTurn/ours"),
         reporter.Median("TransformTurn/pixman"), 1.5},
        {"affine turn 30 deg scaled 0.8, 32-bit, bilinear (peer pixman)", reporter.Median("TransformTurnScaled/ours"),
         reporter.Median("TransformTurnScaled/pixman"), 1.0},
        {"Floyd-Steinberg to 256 colours (peer Pillow quantize)", reporter.Median("DitherFloydSteinberg/ours"),
         reporter.RealMedian("DitherFloydSteinberg/pillow"), 1.0},
        {"paste weighted by a mask plane, RGB (peer memcpy of the image)", reporter.Median("MaskedPaste/ours"),
         reporter.Median("MaskedPaste/memcpy"), 1.2},
    };
    for (const Row& row : rows) {
        if (row.ours < 0 || row.peer < 0) {
            std::printf("%-70s %10s\n", row.work, "not run");
            continue;
        }
        std::printf("%-70s %10.1f %10.1f %6.2fx %5.1fx%s\n", row.work, row.ours, row.peer, row.ours / row.peer,
                    row.goal, row.ours / row.peer <= row.goal ? "" : "  (over)");
    }
    const double pixels = double(kSize) * kSize;
    double paste = reporter.Median("MaskedPaste/ours"), copy = reporter.Median("MaskedPaste/memcpy");
    if (paste > 0 && copy > 0)
        std::printf("bytes moved: masked paste %.2f GB/s (10 bytes a pixel), memcpy %.2f GB/s (6 bytes a pixel)\n",
                    pixels * 10 / (paste / 1000) / 1e9, pixels * 6 / (copy / 1000) / 1e9);

    ImgPixelSource source;
    ImgInitPixelSource(&source, photo());
    std::vector<BYTE> ours(256 * 3);
    LONG count = ImgReduceMedianCut(&source, ours.data(), 256);
    if (!pillow.medianCutEntries.empty()) {
        double ourError = medianCutError(ours.data(), count);
        double peerError = medianCutError(pillow.medianCutEntries.data(), LONG(pillow.medianCutEntries.size() / 3));
        std::printf("median cut mean error a pixel (every 64th pixel): ours %.2f, Pillow %.2f%s; Pillow's "
                    "median cut of 4096 x 4096 takes %.1f ms\n",
                    ourError, peerError, ourError <= peerError ? "" : "  (worse)", pillow.medianCutMs);
    } else {
        std::printf("Pillow did not run (install python3-pil): no peer figures for dithering and median cut\n");
    }
    return 0;
}
