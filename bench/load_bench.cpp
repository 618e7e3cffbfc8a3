// Opening a presentation of 300 ordinary slides (title, five-line body, three shapes): the
// whole load, from the compound file to the page tree.
#include "document/showdoc.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/document/largepresentation.h"
#include "tests/document/transactiontest.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

constexpr int kSlides = 300;

std::string benchPath()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/load_bench_" + std::to_string(getpid()) + ".vst";
}

void BM_OpenPresentation(benchmark::State& state)
{
    ResourceLibraryScope resources;
    platform::WinTestClearAnswers();
    const std::string hostPath = benchPath();
    const std::string path = platform::PathFromHost(hostPath);
    int nSlides = 0;
    {
        CShowDoc source;
        if (!source.OnNewDocument()) {
            state.SkipWithError("no new document");
            return;
        }
        doctest::AddOrdinarySlides(source, kSlides);
        nSlides = source.GetSlideCount();
        if (!source.OnSaveDocument(path.c_str())) {
            state.SkipWithError("saving the presentation failed");
            return;
        }
    }
    for (auto _ : state) {
        CShowDoc doc;
        if (!doc.OnOpenDocument(path.c_str()) || doc.GetSlideCount() != nSlides) {
            state.SkipWithError("opening the presentation failed");
            break;
        }
    }
    state.counters["slides"] = kSlides;
    std::remove(hostPath.c_str());
}

} // namespace

BENCHMARK(BM_OpenPresentation)->Unit(benchmark::kMillisecond);
