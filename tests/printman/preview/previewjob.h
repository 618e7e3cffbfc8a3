// A started print job for the preview tests: Letter paper on the PostScript-file printer, pages
// that draw one coloured square each (page n an inch square n - 1 inches right of the page
// centre, red, blue, green, ...), scanned so that every page has its bounds and placement.
#pragma once

#include "printman/printjob.h"
#include "printman/printrequest.h"
#include "printman/ui/preview.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <vector>

namespace previewtest {

constexpr LONG kInch = 254000;
// The colours of pages 1 to 3.
extern const COLORREF kPageColours[3];

// A hand-made job (no printer) on Letter paper with a printable area of 8 x 10.5 inches
// centred on it, and `pages` page entries of 4 x 3 inches drawn around the page centre.
constexpr LONG kLetterW = 2159000;
constexpr LONG kLetterH = 2794000;
void MakeLetterJob(PrintJobBlock* job, int pages);

struct PreviewClient {
    int drawn = 0;
};

class PreviewJobTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the job with `pages` pages laid out `across` x `down` a sheet, in sheet layout
    // `layout`.
    void StartJob(int pages, LONG across = 1, LONG down = 1, LONG layout = 1);
    // Closes the control and stops and frees the job, so that another can start.
    void FreeJob();
    // A preview control of width x height pixels on a parent popup, with the job attached.
    HWND CreateControl(int width, int height);
    PreviewState* State() const { return PrnPreviewStateOf(m_control); }

    UdxTestLibrary m_library;
    PrintRequest* m_request = nullptr;
    PrintJobBlock* m_job = nullptr;
    PreviewClient m_client;
    HWND m_parent = nullptr;
    HWND m_control = nullptr;
};

} // namespace previewtest
