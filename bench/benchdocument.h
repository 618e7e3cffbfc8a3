// What the benchmarks that draw presentations share: the virtual clock, a screen of a given
// size, the resource library and the output pipeline for their lifetime, message boxes answered,
// and a new presentation that the benchmark deletes.
#pragma once

#include "document/showdoc.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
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
