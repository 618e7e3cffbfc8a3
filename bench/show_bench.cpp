// The full-screen show on a 1024 by 768 screen: three slides of 60 shapes and a title each,
// the first two entering through a wipe and a box of 18 steps, the second holding a picture of
// 320 by 240 pixels and the third a body text that flies in word by word. Each iteration is one
// tick of the show clock followed by a whole repaint of the window, so every frame is composed
// off-screen and copied; the transitions' steps are timed as frames too. The counters give the
// frames drawn per second of drawing and the slowest and median frame in milliseconds (goal:
// the slowest frame under 4 ms of processor time), by the clock and in processor time. Between
// two frames the show gets the idle time the program's message loop gives it, in which it builds
// the next slide's pictures; that work is timed apart (slowest_idle_cpu_ms), as no frame waits
// on it. Under xvfb-run the SDL display shows the frames.
#include "app/showwnd.h"
#include "benchdocument.h"
#include "colour/colour.h"
#include "document/anim/animtextactor.h"
#include "document/anim/masktransition.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/placeholdertext.h"
#include "document/preferences.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fills/fillhandle.h"
#include "objects/minidrawobject.h"
#include "platform/display/display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <time.h>
#include <vector>

namespace {

constexpr int kShapes = 60;

// Processor time of the calling thread in milliseconds.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

void addShape(CPageFrame* pSlide, int i, LONG w, LONG h)
{
    const int nColumns = 10;
    const LONG cw = w / nColumns, ch = h / (kShapes / nColumns);
    const LONG left = -w / 2 + (i % nColumns) * cw, top = h / 2 - (i / nColumns) * ch;
    const WorldRect rect{left + cw / 10, top - ch / 10, left + cw - cw / 10, top - ch + ch / 10};
    const int shapes[] = {CMiniDrawObject::ShapeRect, CMiniDrawObject::ShapeEllipse,
                          CMiniDrawObject::ShapeStar, CMiniDrawObject::ShapeRoundRect};
    auto* pShape = new CMiniDrawObject(shapes[i % 4], rect);
    ColorValue value = {};
    value.model = ClrModelRGB;
    value.comp[0] = 200;
    value.comp[1] = static_cast<BYTE>(i * 91);
    value.comp[2] = static_cast<BYTE>(i * 37);
    pShape->SetFill(WFillHandle::WFillHandleFromColor(&value));
    BenchAddFrame(pSlide, pShape, rect);
}

// A body text whose words fly in one after another over the first 18 frames of the slide.
void addFlyingText(CPageFrame* pSlide, const WorldRect& rect)
{
    auto* pText = new CTextObject(rect);
    pText->SetText("Words that fly in one after another");
    auto* pFrame = new CDrawObjectFrame(pText);
    WorldRect at = rect;
    pFrame->SetRectAtTime(&at, nullptr);
    pSlide->InsertChild(pFrame, nullptr, 1);
    auto* pActor = new WAnimTextActor(nullptr, pFrame);
    pFrame->SetAnimObject(pActor, 1);
    pActor->Release();
    pActor->SetSetting(WAnimTextActor::SettingSplit, WAnimTextActor::SplitWords);
    WTime entry;
    entry.SetFrames(18);
    pActor->SetEntryDuration(entry);
    pFrame->Release();
}

void BM_ShowFrames(benchmark::State& state)
{
    platform::DisplayInitialize();
    BenchPresentationEnvironment environment(1024, 768);
    CShowDoc* pDoc = environment.NewDocument(state);
    if (!pDoc)
        return;
    if (!pDoc->GetPreferences()) {
        state.SkipWithError("no settings");
        delete pDoc;
        return;
    }
    while (pDoc->GetSlideCount() < 3)
        pDoc->AddFrameToGroup(new CSlideFrame, pDoc->GetSlideGroup(), nullptr);
    const LONG w = pDoc->GetSlideFormat()->GetPageWidth(), h = pDoc->GetSlideFormat()->GetPageHeight();
    for (int s = 0; s < 3; ++s) {
        CPageFrame* pSlide = pDoc->GetSlide(s);
        for (int i = 0; i < kShapes; ++i)
            addShape(pSlide, i, w, h);
        auto* pTitle = new CTitleTextObject(WorldRect{0, 0, 0, 0});
        pTitle->SetText(("Slide " + std::to_string(s + 1)).c_str());
        BenchAddFrame(pSlide, pTitle, WorldRect{-w / 3, h / 8, w / 3, -h / 8});
        if (s == 1)
            BenchAddFrame(pSlide, BenchNewPicture(320, 240, true), WorldRect{-w / 6, h / 6, w / 6, -h / 6});
        if (s == 2)
            addFlyingText(pSlide, WorldRect{-w / 3, -h / 6, w / 3, -h / 3});
        WTime end(0, 0, 2);
        pSlide->SetEndTime(&end);
    }
    pDoc->GetSlide(0)->SetTransitions(new WMaskTransition(1, WTime(0, 0, 1), 1, 18, 0), nullptr);
    pDoc->GetSlide(1)->SetTransitions(new WMaskTransition(22, WTime(0, 0, 1), 1, 18, 0), nullptr);
    pDoc->GetPreferences()->m_bAdvanceAutomatically = 1;
    pDoc->GetPreferences()->m_bLoopShow = 1;

    using Clock = std::chrono::steady_clock;
    std::vector<double> frames, cpuFrames;
    double slowestIdle = 0;
    Clock::time_point stepStart = Clock::now();
    double cpuStart = cpuMs();
    // A frame ends at each step of a transition and at the end of each repaint.
    auto endFrame = [&] {
        Clock::time_point now = Clock::now();
        double cpu = cpuMs();
        frames.push_back(std::chrono::duration<double, std::milli>(now - stepStart).count());
        cpuFrames.push_back(cpu - cpuStart);
        stepStart = now;
        cpuStart = cpu;
    };
    auto* pShow = new CScreenShowWnd;
    pShow->SetStepObserver([&](int) { endFrame(); });
    pShow->StartShow(pDoc);
    platform::WinPumpMessages();
    for (auto _ : state) {
        stepStart = Clock::now();
        cpuStart = cpuMs();
        platform::ClockAdvance(CScreenShowWnd::GetTimerPeriod());
        platform::WinPumpMessages();
        pShow->Invalidate(FALSE);
        pShow->UpdateWindow();
        endFrame();
        const double idleStart = cpuMs();
        pShow->PrepareNextSlide();
        slowestIdle = std::max(slowestIdle, cpuMs() - idleStart);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpuFrames.begin(), cpuFrames.end());
    double total = 0;
    for (double ms : frames)
        total += ms;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["frames_per_s"] = total > 0 ? frames.size() * 1000.0 / total : 0;
    state.counters["slowest_ms"] = frames.empty() ? 0 : frames.back();
    state.counters["median_ms"] = frames.empty() ? 0 : frames[frames.size() / 2];
    // The same in processor time of this thread, which time spent waiting for a busy machine
    // does not inflate.
    state.counters["slowest_cpu_ms"] = cpuFrames.empty() ? 0 : cpuFrames.back();
    state.counters["median_cpu_ms"] = cpuFrames.empty() ? 0 : cpuFrames[cpuFrames.size() / 2];
    state.counters["slowest_idle_cpu_ms"] = slowestIdle;
    pShow->EndShow();
    delete pShow;
    platform::WinPumpMessages();
    delete pDoc;
}

} // namespace

BENCHMARK(BM_ShowFrames)->Unit(benchmark::kMillisecond)->Iterations(200);
