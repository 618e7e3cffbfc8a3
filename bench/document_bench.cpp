// Saving and opening presentations of ordinary slides (title, five-line body, three shapes: five
// frames a slide), in-process, at several sizes, with the fonts and the output pipeline running
// as in the program; each reports its time per slide as "per_slide" (seconds, by the clock: the
// user waits for the file to be on the disk). The peak resident size of a process that builds, saves and opens one presentation
// is reported by BM_PeakResident, which is meant to run alone in its process (one size a run:
// the peak of a process never falls).
#include "bench/benchdocument.h"
#include "bench/benchfiles.h"
#include "platform/system/paths.h"
#include "tests/document/largepresentation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// A new presentation of nSlides ordinary slides, or null after marking the benchmark skipped.
std::unique_ptr<CShowDoc> newPresentation(BenchPresentationEnvironment& environment,
                                          benchmark::State& state, int nSlides)
{
    std::unique_ptr<CShowDoc> pDoc(environment.NewDocument(state));
    if (pDoc)
        doctest::AddOrdinarySlides(*pDoc, nSlides);
    return pDoc;
}

void setPerSlide(benchmark::State& state, int nSlides)
{
    state.counters["slides"] = nSlides;
    BenchSetPerItem(state, "per_slide", nSlides);
}

// Saving a presentation again, as a user saves while working: the slides' thumbnails were drawn
// by the first save and are kept while the slides do not change.
void BM_SavePresentation(benchmark::State& state)
{
    const int nSlides = static_cast<int>(state.range(0));
    BenchPresentationEnvironment environment(kScreenWidth, kScreenHeight);
    const std::string hostPath = BenchTempFile("document_bench", ".vst");
    const std::string path = platform::PathFromHost(hostPath);
    std::unique_ptr<CShowDoc> pDoc = newPresentation(environment, state, nSlides);
    if (!pDoc)
        return;
    if (!pDoc->OnSaveDocument(path.c_str())) {
        state.SkipWithError("saving the presentation failed");
        return;
    }
    for (auto _ : state) {
        if (!pDoc->OnSaveDocument(path.c_str())) {
            state.SkipWithError("saving the presentation failed");
            break;
        }
    }
    setPerSlide(state, nSlides);
    pDoc.reset();
    std::remove(hostPath.c_str());
}

// The first save of a new presentation, which draws every slide's thumbnail.
void BM_SaveNewPresentation(benchmark::State& state)
{
    const int nSlides = static_cast<int>(state.range(0));
    BenchPresentationEnvironment environment(kScreenWidth, kScreenHeight);
    const std::string hostPath = BenchTempFile("document_bench", ".vst");
    const std::string path = platform::PathFromHost(hostPath);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<CShowDoc> pDoc = newPresentation(environment, state, nSlides);
        state.ResumeTiming();
        if (!pDoc || !pDoc->OnSaveDocument(path.c_str())) {
            state.SkipWithError("saving the presentation failed");
            break;
        }
        state.PauseTiming();
        pDoc.reset();
        state.ResumeTiming();
    }
    setPerSlide(state, nSlides);
    std::remove(hostPath.c_str());
}

void BM_OpenPresentation(benchmark::State& state)
{
    const int nSlides = static_cast<int>(state.range(0));
    BenchPresentationEnvironment environment(kScreenWidth, kScreenHeight);
    const std::string hostPath = BenchTempFile("document_bench", ".vst");
    const std::string path = platform::PathFromHost(hostPath);
    int nSaved = 0;
    {
        std::unique_ptr<CShowDoc> pSource = newPresentation(environment, state, nSlides);
        if (!pSource)
            return;
        nSaved = pSource->GetSlideCount();
        if (!pSource->OnSaveDocument(path.c_str())) {
            state.SkipWithError("saving the presentation failed");
            return;
        }
    }
    for (auto _ : state) {
        CShowDoc doc;
        if (!doc.OnOpenDocument(path.c_str()) || doc.GetSlideCount() != nSaved) {
            state.SkipWithError("opening the presentation failed");
            break;
        }
    }
    setPerSlide(state, nSlides);
    std::remove(hostPath.c_str());
}

// Builds, saves and opens one presentation once, then reports the process's peak resident size
// in megabytes as "peak_rss_mb".
void BM_PeakResident(benchmark::State& state)
{
    const int nSlides = static_cast<int>(state.range(0));
    BenchPresentationEnvironment environment(kScreenWidth, kScreenHeight);
    const std::string hostPath = BenchTempFile("document_bench", ".vst");
    const std::string path = platform::PathFromHost(hostPath);
    for (auto _ : state) {
        std::unique_ptr<CShowDoc> pDoc = newPresentation(environment, state, nSlides);
        if (!pDoc || !pDoc->OnSaveDocument(path.c_str())) {
            state.SkipWithError("saving the presentation failed");
            break;
        }
        pDoc.reset();
        CShowDoc loaded;
        if (!loaded.OnOpenDocument(path.c_str())) {
            state.SkipWithError("opening the presentation failed");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["slides"] = nSlides;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::remove(hostPath.c_str());
}

} // namespace

BENCHMARK(BM_SavePresentation)->Arg(300)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveNewPresentation)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_OpenPresentation)->Arg(300)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakResident)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
