// What the benchmarks that draw presentations share: the virtual clock, a screen of a given
// size, the resource library and the output pipeline for their lifetime, message boxes answered,
// a new presentation that the benchmark deletes, and the making of frames and pictures.
#pragma once

#include "document/drawobjectframe.h"
#include "document/pageframe.h"
#include "document/showdoc.h"
#include "objects/bitmapobject.h"
#include "platform/framework/gdiobjects.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/window.h"
#include "platform/window/testhooks.h"
#include "tests/document/transactiontest.h"
#include "tests/udx/udxtestenv.h"

#include <benchmark/benchmark.h>

class BenchPresentationEnvironment {
public:
    BenchPresentationEnvironment(int nScreenWidth, int nScreenHeight)
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        platform::ClockUseVirtual(start, 100000);
        platform::WinScreenResize(nScreenWidth, nScreenHeight);
        platform::WinTestClearAnswers();
        platform::WinTestAnswerMessageBox(nullptr, IDOK);
    }

    // A new presentation with its settings, or null after marking the benchmark skipped. Closing
    // a window of it does not delete it: the benchmark does.
    CShowDoc* NewDocument(benchmark::State& state)
    {
        if (!m_output.IsStarted()) {
            state.SkipWithError("the output library did not start");
            return nullptr;
        }
        auto* pDoc = new CShowDoc;
        pDoc->m_bAutoDelete = FALSE;
        if (!pDoc->OnNewDocument()) {
            state.SkipWithError("no new document");
            delete pDoc;
            return nullptr;
        }
        return pDoc;
    }

private:
    ResourceLibraryScope m_resources;
    // Pages draw through the output pipeline.
    UdxTestLibrary m_output;
};

// Puts the content into a frame of its own on the page at the rectangle.
inline void BenchAddFrame(CPageFrame* pPage, CDrawObject* pContent, const WorldRect& rect)
{
    auto* pFrame = new CDrawObjectFrame(pContent);
    WorldRect at = rect;
    pFrame->SetRectAtTime(&at, nullptr);
    pPage->InsertChild(pFrame, nullptr, 1);
    pFrame->Release();
}

// A picture of the screen's format, cx by cy pixels; with `patterned` its 16-pixel cells take
// colours of their own (otherwise it stays as made).
inline WBitmapObject* BenchNewPicture(int cx, int cy, bool patterned)
{
    auto* pObject = new WBitmapObject;
    HDC hScreen = GetDC(nullptr);
    pObject->CreateBitmap(cx, cy, static_cast<UINT>(GetDeviceCaps(hScreen, PLANES)),
                          static_cast<UINT>(GetDeviceCaps(hScreen, BITSPIXEL)));
    ReleaseDC(nullptr, hScreen);
    CBitmap* pBitmap = pObject->GetBitmap();
    if (!patterned || !pBitmap)
        return pObject;
    HDC hMemory = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMemory, pBitmap->GetSafeHandle());
    for (int y = 0; y < cy; y += 16)
        for (int x = 0; x < cx; x += 16) {
            HBRUSH hBrush = CreateSolidBrush(RGB(x % 256, y % 256, (x + y) % 256));
            RECT cell{x, y, x + 16, y + 16};
            FillRect(hMemory, &cell, hBrush);
            DeleteObject(hBrush);
        }
    SelectObject(hMemory, hOld);
    DeleteDC(hMemory);
    return pObject;
}
