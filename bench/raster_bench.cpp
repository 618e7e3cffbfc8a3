// The raster core beside the libraries a program would otherwise draw with: pixman fills and
// blits, cairo lines, text and polygons without antialiasing, and every ROP beside our own
// SRCCOPY. The same work on both sides, on 1024x768 32-bit surfaces (SRCCOPY beside pixman at
// 640x480 and 1920x1080 too); repetitions run interleaved, and the closing table gives the
// median CPU time of each side and their ratio.
//
// Run pinned to one core, e.g. `taskset -c 3 build-rel/bench/bench_raster`; other
// Google Benchmark flags pass through (a --benchmark_repetitions of your own replaces ours).
#include "bench/benchmedians.h"
#include "bench/benchshapes.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Deterministic numbers, the same every run.
class Random {
public:
    explicit Random(unsigned seed) : m_seed(seed) {}
    int operator()(int range)
    {
        m_seed = m_seed * 214013u + 2531011u;
        return static_cast<int>((m_seed >> 16) & 0x7FFF) % range;
    }

private:
    unsigned m_seed;
};

// A memory DC over a colour bitmap, screen-sized unless told otherwise.
struct Screen {
    explicit Screen(int width = kWidth, int height = kHeight)
        : bitmap(CreateBitmap(width, height, 1, 32, nullptr)), old(SelectObject(dc, bitmap))
    {
    }
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    ~Screen()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A pixman image over its own memory, screen-sized unless told otherwise.
struct PixmanScreen {
    explicit PixmanScreen(int width = kWidth, int height = kHeight)
        : bits(size_t(width) * size_t(height), 0xFFFFFF),
          image(pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, bits.data(), width * 4))
    {
    }
    std::vector<uint32_t> bits;
    pixman_image_t* image;
    ~PixmanScreen() { pixman_image_unref(image); }
};

// A cairo context on a screen-sized image, drawing without antialiasing.
struct CairoScreen {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    CairoScreen()
    {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 40 / 255.0, 120 / 255.0, 200 / 255.0);
    }
    ~CairoScreen()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

// --- Fills ---------------------------------------------------------------------------------

struct Box {
    int x, y, w, h;
};

std::vector<Box> smallBoxes()
{
    std::vector<Box> boxes;
    for (int i = 0; i < 1000; ++i)
        boxes.push_back(Box{(i * 37) % (kWidth - 100), (i * 53) % (kHeight - 75), 100, 75});
    return boxes;
}

std::vector<Box> screenBoxes() { return std::vector<Box>(10, Box{0, 0, kWidth, kHeight}); }

void patBltOurs(benchmark::State& state, const std::vector<Box>& boxes)
{
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
    HGDIOBJ old = SelectObject(screen.dc, brush);
    for (auto _ : state)
        for (const Box& b : boxes)
            PatBlt(screen.dc, b.x, b.y, b.w, b.h, PATCOPY);
    SelectObject(screen.dc, old);
    DeleteObject(brush);
}

void patBltPixman(benchmark::State& state, const std::vector<Box>& boxes)
{
    PixmanScreen screen;
    for (auto _ : state) {
        for (const Box& b : boxes)
            pixman_fill(screen.bits.data(), kWidth, 32, b.x, b.y, b.w, b.h, 0x2878C8);
        benchmark::DoNotOptimize(screen.bits.data());
    }
}

// --- Blits ---------------------------------------------------------------------------------

struct Size {
    int width, height;
};

// The sizes a whole picture is copied at: smaller than, about as large as and larger than the
// caches near one core hold.
const Size kCopySizes[] = {{640, 480}, {kWidth, kHeight}, {1920, 1080}};

void blitOurs(benchmark::State& state, DWORD rop, Size size = {kWidth, kHeight})
{
    Screen source(size.width, size.height), target(size.width, size.height);
    PatBlt(source.dc, 0, 0, size.width, size.height, WHITENESS);
    HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
    HGDIOBJ old = SelectObject(target.dc, brush);
    for (auto _ : state)
        BitBlt(target.dc, 0, 0, size.width, size.height, source.dc, 0, 0, rop);
    SelectObject(target.dc, old);
    DeleteObject(brush);
}

void blitPixman(benchmark::State& state, Size size)
{
    PixmanScreen source(size.width, size.height), target(size.width, size.height);
    for (auto _ : state) {
        pixman_blt(source.bits.data(), target.bits.data(), size.width, size.width, 32, 32, 0, 0, 0, 0, size.width,
                   size.height);
        benchmark::DoNotOptimize(target.bits.data());
    }
}

struct NamedRop {
    const char* name;
    DWORD rop;
};

const std::vector<NamedRop>& rops()
{
    static const std::vector<NamedRop> all = {
        {"SRCCOPY", SRCCOPY},       {"SRCINVERT", SRCINVERT},     {"SRCAND", SRCAND},
        {"SRCPAINT", SRCPAINT},     {"SRCERASE", SRCERASE},       {"NOTSRCCOPY", NOTSRCCOPY},
        {"NOTSRCERASE", NOTSRCERASE}, {"MERGECOPY", MERGECOPY},   {"MERGEPAINT", MERGEPAINT},
        {"PATCOPY", PATCOPY},       {"PATPAINT", PATPAINT},       {"PATINVERT", PATINVERT},
        {"DSTINVERT", DSTINVERT},   {"BLACKNESS", BLACKNESS},     {"WHITENESS", WHITENESS},
    };
    return all;
}

// --- Lines ---------------------------------------------------------------------------------

std::vector<POINT> lineEnds()
{
    Random next(7);
    std::vector<POINT> ends;
    for (int i = 0; i < 2 * 10000; ++i)
        ends.push_back(POINT{next(kWidth), next(kHeight)});
    return ends;
}

void linesOurs(benchmark::State& state)
{
    Screen screen;
    std::vector<POINT> ends = lineEnds();
    SelectObject(screen.dc, GetStockObject(BLACK_PEN));
    for (auto _ : state)
        for (size_t i = 0; i < ends.size(); i += 2) {
            MoveToEx(screen.dc, ends[i].x, ends[i].y, nullptr);
            LineTo(screen.dc, ends[i + 1].x, ends[i + 1].y);
        }
}

void linesCairo(benchmark::State& state)
{
    CairoScreen screen;
    std::vector<POINT> ends = lineEnds();
    cairo_set_line_width(screen.cr, 1);
    cairo_set_source_rgb(screen.cr, 0, 0, 0);
    for (auto _ : state) {
        for (size_t i = 0; i < ends.size(); i += 2) {
            // Pixel centres, so the one-pixel stroke covers whole pixels.
            cairo_move_to(screen.cr, ends[i].x + 0.5, ends[i].y + 0.5);
            cairo_line_to(screen.cr, ends[i + 1].x + 0.5, ends[i + 1].y + 0.5);
            cairo_stroke(screen.cr);
        }
        cairo_surface_flush(screen.surface);
    }
}

// --- Text ----------------------------------------------------------------------------------

const char* const kTexts[] = {
    "The quick brown fox jumps", "over the lazy dog 0123", "Presentation graphics",
    "Slide 42: Quarterly sales", "Title, body and shapes", "Lorem ipsum dolor sit",
    "ABCDEFGHIJKLMNOPQRSTU", "abcdefghijklmnopqrstuvw",
};
constexpr int kStrings = 10000;

POINT textPlace(int i) { return POINT{(i * 97) % (kWidth - 200), 12 + (i * 29) % (kHeight - 24)}; }

void textOurs(benchmark::State& state)
{
    Screen screen;
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Sans");
    HGDIOBJ old = SelectObject(screen.dc, font);
    SetBkMode(screen.dc, TRANSPARENT);
    SetTextAlign(screen.dc, TA_BASELINE);
    SetTextColor(screen.dc, RGB(0, 0, 0));
    for (auto _ : state)
        for (int i = 0; i < kStrings; ++i) {
            const char* text = kTexts[i % 8];
            POINT at = textPlace(i);
            TextOut(screen.dc, at.x, at.y, text, static_cast<int>(std::strlen(text)));
        }
    SelectObject(screen.dc, old);
    DeleteObject(font);
}

void textCairo(benchmark::State& state)
{
    CairoScreen screen;
    cairo_select_font_face(screen.cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(screen.cr, 12);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(screen.cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgb(screen.cr, 0, 0, 0);
    for (auto _ : state) {
        for (int i = 0; i < kStrings; ++i) {
            POINT at = textPlace(i);
            cairo_move_to(screen.cr, at.x, at.y);
            cairo_show_text(screen.cr, kTexts[i % 8]);
        }
        cairo_surface_flush(screen.surface);
    }
}

// --- Polygons ------------------------------------------------------------------------------

// 10 000 polygons of 8 points, each a star-shaped outline inside its own 32-pixel box.
std::vector<POINT> smallPolygons()
{
    Random next(3);
    std::vector<POINT> points;
    constexpr double kPi = 3.14159265358979323846;
    for (int i = 0; i < 10000; ++i) {
        int cx = 16 + (i % 32) * 32, cy = 16 + ((i / 32) % 24) * 32;
        for (int k = 0; k < 8; ++k) {
            double angle = k * kPi / 4 + next(40) / 100.0;
            double radius = 6 + next(10);
            points.push_back(POINT{cx + static_cast<LONG>(std::lround(radius * std::cos(angle))),
                                   cy + static_cast<LONG>(std::lround(radius * std::sin(angle)))});
        }
    }
    return points;
}

// 1000 polygons of 20 random points across the screen.
std::vector<POINT> largePolygons()
{
    Random next(1);
    std::vector<POINT> points;
    for (int i = 0; i < 1000 * 20; ++i)
        points.push_back(POINT{next(kWidth), next(kHeight)});
    return points;
}

void polygonsOurs(benchmark::State& state, const std::vector<POINT>& points, int corners)
{
    Screen screen;
    HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
    HGDIOBJ oldBrush = SelectObject(screen.dc, brush);
    SelectObject(screen.dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(screen.dc, ALTERNATE);
    for (auto _ : state)
        for (size_t i = 0; i < points.size(); i += static_cast<size_t>(corners))
            Polygon(screen.dc, points.data() + i, corners);
    SelectObject(screen.dc, oldBrush);
    DeleteObject(brush);
}

void polygonsCairo(benchmark::State& state, const std::vector<POINT>& points, int corners)
{
    CairoScreen screen;
    cairo_set_fill_rule(screen.cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (auto _ : state) {
        for (size_t i = 0; i < points.size(); i += static_cast<size_t>(corners)) {
            cairo_move_to(screen.cr, points[i].x, points[i].y);
            for (int k = 1; k < corners; ++k)
                cairo_line_to(screen.cr, points[i + static_cast<size_t>(k)].x, points[i + static_cast<size_t>(k)].y);
            cairo_close_path(screen.cr);
            cairo_fill(screen.cr);
        }
        cairo_surface_flush(screen.surface);
    }
}

// --- A page of shapes ----------------------------------------------------------------------

// The page cleared to white, then each shape filled with its colour and outlined by a one-pixel
// black pen, with a brush and a pen made for each shape, as the output pipeline draws them.
void shapesOurs(benchmark::State& state)
{
    Screen page(kBenchPageWidth, kBenchPageHeight);
    std::vector<BenchShape> shapes = BenchMakeShapes(kBenchShapes);
    SetPolyFillMode(page.dc, ALTERNATE);
    for (auto _ : state) {
        PatBlt(page.dc, 0, 0, kBenchPageWidth, kBenchPageHeight, WHITENESS);
        for (const BenchShape& s : shapes) {
            HBRUSH brush = CreateSolidBrush(RGB(s.r, s.g, s.b));
            HGDIOBJ oldBrush = SelectObject(page.dc, brush);
            HGDIOBJ oldPen = SelectObject(page.dc, GetStockObject(NULL_PEN));
            Polygon(page.dc, s.points.data(), static_cast<int>(s.points.size()));
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
            SelectObject(page.dc, pen);
            Polyline(page.dc, s.points.data(), static_cast<int>(s.points.size()));
            SelectObject(page.dc, oldPen);
            SelectObject(page.dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }
}

void shapesCairo(benchmark::State& state)
{
    BenchCairoPage page;
    std::vector<BenchShape> shapes = BenchMakeShapes(kBenchShapes);
    for (auto _ : state)
        BenchCairoShapes(page.cr, shapes);
}

// --- The closing table ---------------------------------------------------------------------

struct Comparison {
    std::string work;
    std::string ours;
    std::string peer;
    double goal; // the ratio ours / peer to stay within
};

void registerAll(std::vector<Comparison>& table)
{
    auto add = [](const std::string& name, auto&& run) {
        benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMillisecond);
    };
    static const std::vector<Box> small = smallBoxes(), screen = screenBoxes();
    add("PatBltSmall/ours", [](benchmark::State& s) { patBltOurs(s, small); });
    add("PatBltSmall/pixman_fill", [](benchmark::State& s) { patBltPixman(s, small); });
    table.push_back({"PatBlt PATCOPY, solid brush, 1000 x 100x75", "PatBltSmall/ours", "PatBltSmall/pixman_fill", 1.0});
    add("PatBltScreen/ours", [](benchmark::State& s) { patBltOurs(s, screen); });
    add("PatBltScreen/pixman_fill", [](benchmark::State& s) { patBltPixman(s, screen); });
    table.push_back({"PatBlt PATCOPY, solid brush, 10 x 1024x768", "PatBltScreen/ours", "PatBltScreen/pixman_fill", 1.0});
    // Every ROP at the screen size, as BitBlt/<ROP>; SRCCOPY beside pixman at each copy size,
    // the screen size's under the same names.
    for (const NamedRop& rop : rops()) {
        DWORD code = rop.rop;
        add(std::string("BitBlt/") + rop.name, [code](benchmark::State& s) { blitOurs(s, code); });
    }
    for (const Size& size : kCopySizes) {
        const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
        const bool screenSize = size.width == kWidth && size.height == kHeight;
        const std::string group = screenSize ? "BitBlt/" : "BitBlt" + dims + "/";
        if (!screenSize)
            add(group + "SRCCOPY", [size](benchmark::State& s) { blitOurs(s, SRCCOPY, size); });
        add(group + "pixman_blt", [size](benchmark::State& s) { blitPixman(s, size); });
        table.push_back(
            {"BitBlt SRCCOPY " + dims + " (peer pixman_blt)", group + "SRCCOPY", group + "pixman_blt", 1.0});
    }
    for (const NamedRop& rop : rops())
        if (rop.rop != SRCCOPY)
            table.push_back({std::string("BitBlt ") + rop.name + " 1024x768 (peer our SRCCOPY)",
                             std::string("BitBlt/") + rop.name, "BitBlt/SRCCOPY", 1.5});
    add("Lines/ours", [](benchmark::State& s) { linesOurs(s); });
    add("Lines/cairo", [](benchmark::State& s) { linesCairo(s); });
    table.push_back({"1-pixel lines, 10 000 random (peer cairo width 1, no AA)", "Lines/ours", "Lines/cairo", 1.2});
    add("Text/ours", [](benchmark::State& s) { textOurs(s); });
    add("Text/cairo", [](benchmark::State& s) { textCairo(s); });
    table.push_back({"TextOut Liberation Sans 12 px, 10 000 strings (peer cairo show_text, no AA)", "Text/ours",
                     "Text/cairo", 1.1});
    static const std::vector<POINT> smallPoints = smallPolygons(), largePoints = largePolygons();
    add("SmallPolygons/ours", [](benchmark::State& s) { polygonsOurs(s, smallPoints, 8); });
    add("SmallPolygons/cairo", [](benchmark::State& s) { polygonsCairo(s, smallPoints, 8); });
    table.push_back({"10 000 8-point polygons in 32-px boxes (peer cairo fill, no AA)", "SmallPolygons/ours",
                     "SmallPolygons/cairo", 1.1});
    add("LargePolygons/ours", [](benchmark::State& s) { polygonsOurs(s, largePoints, 20); });
    add("LargePolygons/cairo", [](benchmark::State& s) { polygonsCairo(s, largePoints, 20); });
    table.push_back({"1000 20-point polygons across the screen (peer cairo fill, no AA)", "LargePolygons/ours",
                     "LargePolygons/cairo", 1.0});
    add("Shapes/ours", [](benchmark::State& s) { shapesOurs(s); });
    add("Shapes/cairo", [](benchmark::State& s) { shapesCairo(s); });
    table.push_back({"page of 200 shapes, fills and 1-pixel outlines, 1920x1080 (peer cairo, no AA)", "Shapes/ours",
                     "Shapes/cairo", 1.5});
}

} // namespace

int main(int argc, char** argv)
{
    BenchInitializeWithMedians(argc, argv);
    std::vector<Comparison> table;
    registerAll(table);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-78s %10s %10s %7s %6s\n", "work (median CPU ms)", "ours", "peer", "ratio", "goal");
    for (const Comparison& row : table) {
        auto ours = reporter.medians.find(row.ours);
        auto peer = reporter.medians.find(row.peer);
        if (ours == reporter.medians.end() || peer == reporter.medians.end())
            continue;
        double ratio = ours->second / peer->second;
        std::printf("%-78s %10.3f %10.3f %6.2fx %5.1fx%s\n", row.work.c_str(), ours->second, peer->second, ratio,
                    row.goal, ratio <= row.goal ? "" : "  (over)");
    }
    return 0;
}
