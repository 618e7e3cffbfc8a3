// What the print run's tests share: the built-in PostScript-file printer at 72 dpi printing into
// the test's folder (drive D:), requests whose pages a test draws, and rectangles to draw.
#pragma once

#include "printman/printrequest.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Letter paper at 72 dpi: 612 x 792 pixels, 1 world unit is 72 / 254000 pixel.
constexpr int kPrintTestDpi = 72;
constexpr LONG kPrintTestInch = 254000;

ColorValue PrintTestRgb(BYTE r, BYTE g, BYTE b);
ColorValue PrintTestCmyk(BYTE c, BYTE m, BYTE y, BYTE k);
// Fills a rectangle (world units) with a colour.
UdxResult PrintTestRect(WUdxHead* pipeline, const ColorValue& colour, const WorldRect& rect);
// The pixel of a world point of the paper at 72 dpi, Letter portrait, the paper's centre at 0 0.
POINT PrintTestPixel(LONG x, LONG y);
// True when a pixel within `reach` pixels of the world point is not white.
bool PrintTestInkedNear(const testing_support::RenderedPage& page, LONG x, LONG y, int reach);

class PrintFileTest : public testing_support::DriveTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A request of `pages` pages of 8 x 6 inches, printed without the dialog by `draw` (its
    // AppData `data`) into `file` of `folder` (Windows style) at 72 dpi.
    PrintRequest* request(int pages, const char* folder, const char* file, PrnDrawPageProc draw, void* data);
    // Makes the job read its device mode and the device's resolution again, as the print dialog
    // does after a change.
    static void ApplyDevMode(PrintJobBlock* job);
    std::vector<std::string> folderNames() const;

    UdxTestLibrary m_library;
    std::string m_title, m_folder, m_file;
};
