// A deck of 300 slides (a title, five bullet lines and three shapes each) written as one
// PostScript document: scanned for its resources and drawn through the output pipeline's
// PostScript sink directly, and printed through the print manager (print request, resource
// scan, router, sheets) to the PostScript-file printer; beside them, once each, Ghostscript's
// time to render the documents (-sDEVICE=nullpage). Goal: each document under 1.5 s in a Release
// build.
#include "fonts/fonts_internal.h"
#include "foundation/cfg.h"
#include "platform/gdi/print.h"
#include "platform/system/paths.h"
#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "psengine/psengine.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kSlides = 300;
// A slide of 10 x 7.5 inches, centred on the origin.
constexpr LONG kHalfWidth = 1270000;
constexpr LONG kHalfHeight = 952500;

DWORD appendText(void* data, const void* bytes, DWORD count)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(bytes), count);
    return count;
}

int addArial(ScaledDC*)
{
    return FMAddListEntry("Arial", "", kFMStyleNormal, 0, 0, kFMSourceGdi, kFMValid);
}

int addNothing()
{
    return 1;
}

FillUniform cmyk(BYTE c, BYTE m, BYTE y, BYTE k)
{
    FillUniform fill = {};
    fill.header.type = FillTypeUniform;
    fill.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {c, m, y, k}};
    return fill;
}

void drawText(WUdxHead* head, const FillUniform& fill, const std::string& text, LONG x, LONG y, LONG size)
{
    const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
    std::vector<WORD> codes(text.begin(), text.end());
    std::vector<POINT> positions;
    for (size_t i = 0; i < codes.size(); ++i)
        positions.push_back(POINT{x + static_cast<LONG>(i) * size / 2, y});
    const WorldRect bounds{x, y + size, x + static_cast<LONG>(codes.size()) * size / 2, y - size / 4};
    (void)UdxDrawTextW(head, &pair, 0, kFMStyleNormal, size, 0, nullptr, positions.data(), codes.data(),
                       static_cast<int>(codes.size()), &bounds);
}

void drawSlide(WUdxHead* head, int n)
{
    const FillUniform black = cmyk(0, 0, 0, 100);
    const FillUniform blue = cmyk(100, 60, 0, 0);
    drawText(head, black, "Slide " + std::to_string(n + 1) + ": quarterly results", -1100000, 700000, 110000);
    for (int line = 0; line < 5; ++line)
        drawText(head, black, "Bullet point " + std::to_string(line + 1) + " of the slide's body text", -1000000,
                 450000 - line * 160000, 70000);
    const UdxAttributePair filled = {&blue.header, nullptr, nullptr, 0, nullptr};
    const WorldRect box{300000, -300000, 700000, -700000};
    (void)UdxDrawRectFromBounds(head, &filled, &box, nullptr, nullptr);
    OutlineRecord outline = {};
    outline.flags = OutlineKindSolid;
    outline.width = 12700;
    outline.stretch = 100;
    outline.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 100, 100, 0}};
    const UdxAttributePair ring = {nullptr, &outline, nullptr, 0, nullptr};
    (void)UdxDrawEllipse(head, &ring, 950000, -500000, 200000, 150000, 0, 0, 0, 0, nullptr, nullptr);
    const UdxAttributePair both = {&blue.header, &outline, nullptr, 0, nullptr};
    const POINT triangle[4] = {{-900000, -700000}, {-500000, -700000}, {-700000, -300000}, {-900000, -700000}};
    const BYTE types[4] = {UdxNodeMove, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    const WorldRect bounds{-900000, -300000, -500000, -700000};
    (void)UdxDrawPath(head, &both, 4, triangle, types, &bounds, nullptr);
}

// The print run of the deck: every slide scanned, then the document written.
std::string printDeck()
{
    std::string text;
    PSPlateList plates;
    PSInitPlateList(&plates);
    static PSFontResources fonts;
    fonts = PSFontResources{};
    PSJobState state;
    state.PlateList = &plates;
    state.FontResources = &fonts;
    PrnJob job;
    job.State = &state;
    job.Flags = PrnRouteFile;
    job.Options = PrnOptResourcesToFile;
    job.PageLeft = -kHalfWidth;
    job.PageRight = kHalfWidth;
    job.PageTop = kHalfHeight;
    job.PageBottom = -kHalfHeight;
    job.PaperWidth = 2 * kHalfWidth;
    job.PaperHeight = 2 * kHalfHeight;
    job.Output = appendText;
    job.OutputData = &text;
    std::strcpy(job.Title, "Performance deck");
    for (int n = 0; n < kSlides; ++n) {
        WUdxHead* scan = UdxOpen(UdxDeviceResourceScan, &job);
        drawSlide(scan, n);
        UdxClose(scan);
    }
    PSStartJob(&job);
    for (int n = 0; n < kSlides; ++n) {
        ++job.PagesStarted;
        PSBeginPlatePage(&job);
        WUdxHead* head = UdxOpen(UdxDevicePostScript, &job);
        drawSlide(head, n);
        UdxClose(head);
        PSEndPlatePage(&job);
    }
    PSEndJob(&job);
    return text;
}

// The print manager's page callback: slide n of the deck.
int drawDeckPage(WUdxHead* pipeline, LONG page, LONG, PrintRequest*)
{
    drawSlide(pipeline, static_cast<int>(page - 1));
    return 1;
}

// The deck printed to the PostScript-file printer into `file` (a host path); the document.
std::string printDeckThroughPrintManager(const std::string& file)
{
    PrintRequest* request = PrnRequestCreate();
    if (!request)
        return std::string();
    std::string title = "Performance deck";
    std::string folder = platform::PathFromHost(file.substr(0, file.rfind('/')));
    std::string name = file.substr(file.rfind('/') + 1);
    request->UseDialog = 0;
    request->Interactive = 0;
    request->DrawPage = drawDeckPage;
    request->PageCount = kSlides;
    request->FirstPage = 1;
    request->LastPage = kSlides;
    request->LayoutType = 1;
    request->PagesDown = request->PagesAcross = 1;
    request->Precision = 45000000;
    request->PageRect = WorldRect{-kHalfWidth, kHalfHeight, kHalfWidth, -kHalfHeight};
    request->Title = title.data();
    request->OutputDir = folder.data();
    request->OutputFile = name.data();
    // The slides are wider than the paper: it is turned.
    request->Job->OrientationAnswer = IDYES;
    PrnPrint(request);
    PrnRequestFree(request);
    return testing_support::ReadHostFile(file);
}

struct DeckEnvironment {
    DeckEnvironment()
    {
        static const FMListSources sources = {addArial, addNothing};
        FMSetListSources(&sources);
        FMInitWithDC(nullptr);
        char path[MAX_PATH] = {};
        if (CfgGetFntIniPath(path, sizeof path) > 0)
            testing_support::WriteHostFile(platform::PathToHost(path), "[PSResidentFonts]\r\nArial=Helvetica,1\r\n");
    }
    ~DeckEnvironment()
    {
        FMTerm();
        FMSetListSources(nullptr);
    }
    UdxTestLibrary library;
};

std::string g_lastDocument;

void BM_DeckToPostScript(benchmark::State& state)
{
    DeckEnvironment environment;
    for (auto _ : state) {
        g_lastDocument = printDeck();
        benchmark::DoNotOptimize(g_lastDocument.data());
    }
    state.counters["bytes"] = static_cast<double>(g_lastDocument.size());
}
BENCHMARK(BM_DeckToPostScript)->Unit(benchmark::kMillisecond);

std::string g_printedDocument;

void BM_DeckThroughPrintManager(benchmark::State& state)
{
    DeckEnvironment environment;
    platform::PrinterSetCupsEnabled(false);
    const std::string file = testing_support::FreshTempDir("psbenchprint") + "/deck.ps";
    for (auto _ : state) {
        g_printedDocument = printDeckThroughPrintManager(file);
        benchmark::DoNotOptimize(g_printedDocument.data());
    }
    state.counters["bytes"] = static_cast<double>(g_printedDocument.size());
    platform::PrinterSetCupsEnabled(true);
}
BENCHMARK(BM_DeckThroughPrintManager)->Unit(benchmark::kMillisecond);

// Ghostscript's time to render a document, printed with its size.
void reportGhostscript(const char* what, const std::string& document)
{
    if (document.empty())
        return;
    const std::string dir = testing_support::FreshTempDir("psbench");
    const std::string file = dir + "/deck.ps";
    testing_support::WriteHostFile(file, document);
    std::string output;
    const auto start = std::chrono::steady_clock::now();
    const int code = testing_support::RunProgram(
        {"/usr/bin/gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage", file}, &output, true);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("Ghostscript rendering the %d pages %s (%zu bytes): %.3f s, exit %d%s%s\n", kSlides, what,
                document.size(), seconds, code, output.empty() ? "" : ", ", output.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportGhostscript("written by the engine", g_lastDocument);
    reportGhostscript("printed through the print manager", g_printedDocument);
    benchmark::Shutdown();
    return 0;
}
