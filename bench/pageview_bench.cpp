// Repainting a page view of 1920 by 1080 pixels showing a slide of 200 objects: shapes with
// fills and outlines, 20 titles and one bitmap. Each iteration invalidates the whole view and
// lets it paint through its off-screen bitmap.
#include "benchdocument.h"
#include "colour/colour.h"
#include "document/drawobjectframe.h"
#include "document/grouppageframe.h"
#include "document/pageformat.h"
#include "document/placeholdertext.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "fills/fillhandle.h"
#include "objects/minidrawobject.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "views/slideview.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kObjects = 200;
constexpr int kTexts = 20;

WFillHandle* fillOf(BYTE r, BYTE g, BYTE b)
{
    ColorValue value = {};
    value.model = ClrModelRGB;
    value.comp[0] = b;
    value.comp[1] = g;
    value.comp[2] = r;
    return WFillHandle::WFillHandleFromColor(&value);
}

// The slide: a grid of shapes over the page, every tenth a title, one bitmap in the middle.
void fillSlide(CShowDoc& doc, CPageFrame* pSlide)
{
    const LONG w = doc.GetSlideFormat()->GetPageWidth();
    const LONG h = doc.GetSlideFormat()->GetPageHeight();
    const int nColumns = 20;
    const int nRows = kObjects / nColumns;
    const LONG cw = w / nColumns;
    const LONG ch = h / nRows;
    const int shapes[] = {CMiniDrawObject::ShapeRect, CMiniDrawObject::ShapeEllipse,
                          CMiniDrawObject::ShapeStar, CMiniDrawObject::ShapeRoundRect};
    int nTexts = 0;
    for (int i = 0; i < kObjects - 1; ++i) {
        const LONG left = -w / 2 + (i % nColumns) * cw;
        const LONG top = h / 2 - (i / nColumns) * ch;
        const WorldRect rect{left + cw / 10, top - ch / 10, left + cw - cw / 10, top - ch + ch / 10};
        if (i % 10 == 5 && nTexts < kTexts) {
            auto* pText = new CTitleTextObject(WorldRect{0, 0, 0, 0});
            pText->SetText(("Text " + std::to_string(i)).c_str());
            BenchAddFrame(pSlide, pText, rect);
            ++nTexts;
            continue;
        }
        auto* pShape = new CMiniDrawObject(shapes[i % 4], rect);
        pShape->SetFill(fillOf(static_cast<BYTE>(i * 37), static_cast<BYTE>(i * 91), 200));
        BenchAddFrame(pSlide, pShape, rect);
    }
    BenchAddFrame(pSlide, BenchNewPicture(64, 64, false), WorldRect{-w / 8, h / 8, w / 8, -h / 8});
}

void BM_RepaintPageView(benchmark::State& state)
{
    BenchPresentationEnvironment environment(2000, 1200);
    CShowDoc* pDoc = environment.NewDocument(state);
    if (!pDoc)
        return;
    if (pDoc->GetSlideCount() == 0)
        pDoc->AddFrameToGroup(new CSlideFrame, pDoc->GetSlideGroup(), nullptr);
    CPageFrame* pSlide = pDoc->GetSlide(0);
    fillSlide(*pDoc, pSlide);
    if (pSlide->GetChildCount() != kObjects) {
        state.SkipWithError("the slide does not hold the objects");
        delete pDoc;
        return;
    }
    pDoc->SelectSlide(0);

    auto* pFrame = new CFrameWnd;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CSlideView);
    context.m_pCurrentDoc = pDoc;
    if (!pFrame->Create(nullptr, "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                        CRect(0, 0, 1920, 1080), nullptr, nullptr, 0, &context)) {
        state.SkipWithError("no frame");
        return;
    }
    pFrame->InitialUpdateFrame(pDoc, TRUE);
    platform::WinPumpMessages();
    CView* pView = pFrame->GetActiveView();
    if (!pView) {
        state.SkipWithError("no view");
        return;
    }
    // The view's client area is made exactly 1920 by 1080 pixels.
    RECT client;
    pView->GetClientRect(&client);
    pFrame->MoveWindow(0, 0, 1920 + (1920 - client.right), 1080 + (1080 - client.bottom));
    platform::WinPumpMessages();
    pView->GetClientRect(&client);
    for (auto _ : state) {
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
    }
    state.counters["width"] = client.right;
    state.counters["height"] = client.bottom;
    state.counters["objects"] = pSlide->GetChildCount();
    pFrame->DestroyWindow();
    platform::WinPumpMessages();
    delete pDoc;
}

} // namespace

BENCHMARK(BM_RepaintPageView)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
