// Printer's marks on a printer that prints through its driver: a page of 4 x 3 inches printed
// on Letter paper with crop marks, registration marks, the colour bar and the densitometer
// strips, checked on the page the printer wrote, on every plate of a separated page too.
#include "printman/printrun.h"
#include "tests/printman/printtest.h"

#include "tests/support/program.h"
#include "colour/colour.h"

#include <unistd.h>

using testing_support::RenderedPage;

namespace {

constexpr LONG kInch = kPrintTestInch;
constexpr LONG kHalfWidth = 2 * kInch;
constexpr LONG kHalfHeight = 3 * kInch / 2;

int drawNothing(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    // A white page of the page's size, so that the page's bounds are the page.
    return PrintTestRect(pipeline, PrintTestRgb(255, 255, 255),
                         WorldRect{-kHalfWidth, kHalfHeight, kHalfWidth, -kHalfHeight});
}

// A white page of 10 by 8 inches.
int drawBigPage(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    return PrintTestRect(pipeline, PrintTestRgb(255, 255, 255), WorldRect{-5 * kInch, 4 * kInch, 5 * kInch, -4 * kInch});
}

// A square of cyan left of the centre and one of the first spot ink right of it, an inch each.
int drawTwoInks(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    ColorValue spot{};
    if (!ClrGetInkByPosition(0, &spot))
        return UdxFailed;
    if (UdxResult result = PrintTestRect(pipeline, PrintTestCmyk(100, 0, 0, 0),
                                         WorldRect{-3 * kInch / 2, kInch / 2, -kInch / 2, -kInch / 2}))
        return result;
    return PrintTestRect(pipeline, spot, WorldRect{kInch / 2, kInch / 2, 3 * kInch / 2, -kInch / 2});
}

class MarksTest : public PrintFileTest {
protected:
    void SetUp() override
    {
        PrintFileTest::SetUp();
        if (access("/usr/bin/gs", X_OK) != 0)
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    // Prints the page through the printer's driver with the marks of `marks` (Flags2 bits) and
    // the job's `flags`; the sheets printed.
    int print(DWORD marks, RenderedPage* page, PrnDrawPageProc draw = drawNothing, DWORD flags = 0)
    {
        PrintRequest* r = request(1, "D:\\", "marks.ps", draw, nullptr);
        r->PageRect = WorldRect{-kHalfWidth, kHalfHeight, kHalfWidth, -kHalfHeight};
        PrnJobSetOutputKind(r->Job, PrnOutputDriver);
        r->Job->Flags2 |= marks;
        r->Job->Flags |= flags;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        std::string messages;
        EXPECT_TRUE(testing_support::RenderPostScript(host("marks.ps"), kPrintTestDpi, 1, page, &messages))
            << messages;
        return testing_support::CountPostScriptPages(host("marks.ps"));
    }
};

TEST_F(MarksTest, CropMarksStandOffTheCorners)
{
    RenderedPage page;
    print(PrnFlag2CropMarks, &page);
    // One block on the sheet: lines of 24 points (a third of an inch), 0.15 inch off each corner.
    struct Probe {
        const char* name;
        LONG x, y;
        bool inked;
    };
    const Probe probes[] = {
        {"below the lower left", -kHalfWidth, -kHalfHeight - kInch / 4, true},
        {"left of the lower left", -kHalfWidth - kInch / 4, -kHalfHeight, true},
        {"above the upper right", kHalfWidth, kHalfHeight + kInch / 4, true},
        {"right of the upper right", kHalfWidth + kInch / 4, kHalfHeight, true},
        {"the corner itself", -kHalfWidth - kInch / 20, -kHalfHeight - kInch / 20, false},
        {"beyond the line's end", -kHalfWidth, -kHalfHeight - kInch * 6 / 10, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(PrintTestInkedNear(page, p.x, p.y, 1), p.inked) << p.name;
}

// A page of 10 by 8 inches is wider than Letter paper: its cell is the page shrunk to the paper's
// width. Scaled into the printable area with everything it prints (the page's own width being
// the widest), the crop marks stand off the scaled cell's corners, through the printer's driver
// and in PostScript alike; before, they stayed at the unscaled cell, on the paper's edges.
TEST_F(MarksTest, CropMarksFollowTheSheetScaledIntoThePrintableArea)
{
    constexpr LONG kBigHalfWidth = 5 * kInch, kBigHalfHeight = 4 * kInch;
    for (int route : {PrnOutputDriver, PrnOutputPsPrinter}) {
        SCOPED_TRACE(route);
        PrintRequest* r = request(1, "D:\\", "marks.ps", drawBigPage, nullptr);
        r->PageRect = WorldRect{-kBigHalfWidth, kBigHalfHeight, kBigHalfWidth, -kBigHalfHeight};
        PrnJobSetOutputKind(r->Job, route);
        r->Job->Flags2 |= PrnFlag2CropMarks | PrnFlag2ScaleToPrintable;
        EXPECT_EQ(PrnPrint(r), 1);
        const double scale = 2 * (r->Job->PrintableWidth / 2) / double(2 * kBigHalfWidth);
        const double cellHalfWidth = r->Job->PaperWidth / 2.0, cellHalfHeight = cellHalfWidth * 4 / 5;
        PrnRequestFree(r);
        ASSERT_LT(scale, 1.0);
        const LONG right = LONG(cellHalfWidth * scale), top = LONG(cellHalfHeight * scale);
        RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(host("marks.ps"), kPrintTestDpi, 1, &page, &messages))
            << messages;
        const struct {
            const char* name;
            LONG x, y;
            bool inked;
        } probes[] = {
            {"left of the upper left", -right - kInch / 4, top, true},
            {"above the upper right", right, top + kInch / 4, true},
            {"below the lower left", -right, -top - kInch / 4, true},
            {"right of the lower right", right + kInch / 4, -top, true},
            {"the corner itself", -right - kInch / 20, top + kInch / 20, false},
        };
        for (const auto& p : probes)
            EXPECT_EQ(PrintTestInkedNear(page, p.x, p.y, 1), p.inked) << p.name;
    }
}

TEST_F(MarksTest, RegistrationMarksColourBarAndDensitometer)
{
    RenderedPage page;
    print(PrnFlag2Registration | PrnFlag2ColourBar | PrnFlag2Densitometer, &page);
    // Registration marks 0.2 inch outside each corner and 0.2 inch inside the side's ends.
    EXPECT_TRUE(PrintTestInkedNear(page, -kHalfWidth - kInch / 5, -kHalfHeight - kInch / 5, 3));
    EXPECT_TRUE(PrintTestInkedNear(page, kHalfWidth + kInch / 5, kHalfHeight + kInch / 5, 3));
    EXPECT_TRUE(PrintTestInkedNear(page, kHalfWidth + kInch / 5, kHalfHeight - kInch / 5, 3));
    // The colour bar's squares of 20 points under the page's right part: cyan first, the
    // cyan-magenta-yellow square last.
    const LONG square = 70612;
    const LONG barLeft = kHalfWidth - 7 * square - 50800 - square;
    const LONG barY = -kHalfHeight - 50800 - square / 2;
    const POINT first = PrintTestPixel(barLeft + square / 2, barY);
    const POINT last = PrintTestPixel(barLeft + 6 * square + square / 2, barY);
    EXPECT_EQ(page.pixel(first.x, first.y) & 0xFF0000u, 0u) << std::hex << page.pixel(first.x, first.y);
    EXPECT_GT(page.pixel(first.x, first.y) & 0xFFu, 0x80u);
    EXPECT_LT(page.pixel(last.x, last.y) & 0xFFu, 0x40u);
    EXPECT_LT((page.pixel(last.x, last.y) >> 16) & 0xFFu, 0x40u);
    // Without separations four strips of seven grey steps, the first strip left of the page's
    // lower left corner: 0 % at the bottom is white, 100 % at the top black.
    const LONG stripX = -kHalfWidth - 50800 - square / 2;
    const LONG stripY = -kHalfHeight + 101600;
    const POINT light = PrintTestPixel(stripX, stripY + square / 2);
    const POINT dark = PrintTestPixel(stripX, stripY + 6 * square + square / 2);
    EXPECT_EQ(page.pixel(light.x, light.y), 0xFFFFFFu);
    EXPECT_EQ(testing_support::ColourClass(page.pixel(dark.x, dark.y)), "black");
}

// The page number starts at its anchor, 0.1 inch below the page's middle, and stands on it as
// on a baseline: its ink lies right of and above the anchor, none below it.
TEST_F(MarksTest, ThePageNumberStartsAtItsAnchorOnItsBaseline)
{
    RenderedPage page;
    print(PrnFlag2PageNumbers, &page);
    const LONG anchorY = -kHalfHeight - kInch / 10;
    EXPECT_TRUE(PrintTestInkedNear(page, kInch / 36, anchorY + kInch / 30, 1));
    EXPECT_FALSE(PrintTestInkedNear(page, 0, anchorY - kInch / 20, 1));
    EXPECT_FALSE(PrintTestInkedNear(page, -kInch / 12, anchorY + kInch / 30, 1));
}

// Separations of a page of a process and a spot colour: one plate per ink, each with its
// registration marks, and each ink on its own plate only.
TEST_F(MarksTest, EveryPlateCarriesTheMarksAndOnlyItsInk)
{
    RenderedPage page;
    ASSERT_EQ(print(PrnFlag2Registration, &page, drawTwoInks, PrnFlagSeparations), 2);
    const POINT cyan = PrintTestPixel(-kInch, 0), spot = PrintTestPixel(kInch, 0);
    for (int plate = 1; plate <= 2; ++plate) {
        SCOPED_TRACE(plate);
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(host("marks.ps"), kPrintTestDpi, plate, &page, &messages))
            << messages;
        EXPECT_EQ(messages, "");
        EXPECT_TRUE(PrintTestInkedNear(page, -kHalfWidth - kInch / 5, -kHalfHeight - kInch / 5, 3));
        EXPECT_TRUE(PrintTestInkedNear(page, kHalfWidth + kInch / 5, kHalfHeight + kInch / 5, 3));
        // The cyan plate comes first, the spot plate after the process plates.
        EXPECT_EQ(page.pixel(cyan.x, cyan.y) != 0xFFFFFFu, plate == 1);
        EXPECT_EQ(page.pixel(spot.x, spot.y) != 0xFFFFFFu, plate == 2);
    }
}

} // namespace
