// The print run through the PostScript engine: PostScript through the printer (the built-in
// PostScript-file printer) and PostScript into a client's open file, separations with one plate
// per ink and the printer's marks, cancellation and failing output. Ghostscript renders what
// was written.
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/router.h"
#include "tests/printman/printtest.h"

#include "colour/colour.h"
#include "foundation/res.h"
#include "foundation/scaleddc.h"
#include "platform/gdi/print.h"
#include "platform/system/mmio.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/support/program.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

using testing_support::RenderedPage;

namespace {

constexpr LONG kInch = kPrintTestInch;

// The number of times `text` occurs in `document`.
int occurrences(const std::string& document, const std::string& text)
{
    int count = 0;
    for (size_t at = document.find(text); at != std::string::npos; at = document.find(text, at + 1))
        ++count;
    return count;
}

// Page n: a red square of an inch, n - 1 inches right of the page centre.
int drawSquare(WUdxHead* pipeline, LONG page, LONG, PrintRequest*)
{
    const LONG left = (page - 1) * kInch;
    return PrintTestRect(pipeline, PrintTestRgb(255, 0, 0), WorldRect{left, kInch / 2, left + kInch, -kInch / 2});
}

// A cyan, a magenta and a spot-ink square of an inch in a row above the page's middle.
struct InkPage {
    ColorValue spot{};
};
constexpr LONG kCyanX = -2 * kInch;
constexpr LONG kMagentaX = 0;
constexpr LONG kSpotX = 2 * kInch;
constexpr LONG kSquaresY = kInch;

int drawInks(WUdxHead* pipeline, LONG, LONG, PrintRequest* request)
{
    const auto* page = static_cast<const InkPage*>(request->AppData);
    const auto square = [](LONG x) { return WorldRect{x - kInch / 2, kSquaresY + kInch / 2, x + kInch / 2, kSquaresY - kInch / 2}; };
    PrintTestRect(pipeline, PrintTestCmyk(100, 0, 0, 0), square(kCyanX));
    PrintTestRect(pipeline, PrintTestCmyk(0, 100, 0, 0), square(kMagentaX));
    return PrintTestRect(pipeline, page->spot, square(kSpotX));
}

class PSOutputTest : public PrintFileTest {
protected:
    void SetUp() override
    {
        PrintFileTest::SetUp();
        if (access("/usr/bin/gs", X_OK) != 0)
            GTEST_SKIP() << "Ghostscript is not installed";
    }

    // Renders page n of a file; fails on any message of Ghostscript.
    static ::testing::AssertionResult render(const std::string& file, int n, RenderedPage* page)
    {
        std::string messages;
        if (!testing_support::RenderPostScript(file, kPrintTestDpi, n, page, &messages) || !messages.empty())
            return ::testing::AssertionFailure() << "page " << n << ": " << messages;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PSOutputTest, ThePrinterGetsOneDocumentWhoseSheetsShowThemselves)
{
    PrintRequest* r = request(3, "D:\\", "sheets.ps", drawSquare, nullptr);
    ASSERT_EQ(PrnJobOutputKind(r->Job), PrnOutputPsPrinter); // every printer here takes PostScript
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    const std::string text = testing_support::ReadHostFile(host("sheets.ps"));
    // The printer's header, then the engine's document: every sheet but the last ends with the
    // sheet operator, and the printer shows the last.
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_EQ(occurrences(text, " @gs spg @gr\r\n"), 2);
    ASSERT_EQ(testing_support::CountPostScriptPages(host("sheets.ps")), 3);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        RenderedPage page;
        ASSERT_TRUE(render(host("sheets.ps"), n, &page));
        const POINT in = PrintTestPixel((n - 1) * kInch + kInch / 2, 0);
        EXPECT_EQ(testing_support::ColourClass(page.pixel(in.x, in.y)), "red");
        const POINT before = PrintTestPixel((n - 1) * kInch - kInch / 4, 0);
        EXPECT_EQ(page.pixel(before.x, before.y), 0xFFFFFFu);
    }
}

TEST_F(PSOutputTest, PostScriptIntoAnOpenFileIsACompleteDocument)
{
    const std::string path = platform::PathFromHost(host("open.ps"));
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    HMMIO file = mmioOpen(name.data(), nullptr, MMIO_CREATE | MMIO_WRITE);
    ASSERT_NE(file, nullptr);
    PrintRequest* r = request(2, "D:\\", "unused.ps", drawSquare, nullptr);
    r->ExtValid = 1;
    r->ExtOutput = static_cast<LONG>(reinterpret_cast<uintptr_t>(file));
    r->ExtValue = 64;
    EXPECT_EQ(PrnPrint(r), 1);
    EXPECT_EQ(PrnJobOutputKind(r->Job), PrnOutputPsFile);
    PrnRequestFree(r);
    mmioClose(file, 0);
    // No printer document: only the client's file.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"open.ps"});
    const std::string text = testing_support::ReadHostFile(host("open.ps"));
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(text.find("%%Pages: 2\r\n%%EOF"), std::string::npos);
    EXPECT_EQ(occurrences(text, " @gs spg @gr\r\n"), 1);
    // The file shows its pages itself, once each.
    ASSERT_EQ(testing_support::CountPostScriptPages(host("open.ps")), 2);
    RenderedPage page;
    ASSERT_TRUE(render(host("open.ps"), 2, &page));
}

TEST_F(PSOutputTest, AFileThatTakesNoMoreCancelsTheJobAndIsReported)
{
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    std::vector<char> memory(2000);
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = memory.data();
    info.cchBuffer = static_cast<LONG>(memory.size());
    HMMIO file = mmioOpen(nullptr, &info, MMIO_READWRITE);
    ASSERT_NE(file, nullptr);
    PrintRequest* r = request(2, "D:\\", "small.ps", drawSquare, nullptr);
    r->ExtValid = 1;
    r->ExtOutput = static_cast<LONG>(reinterpret_cast<uintptr_t>(file));
    EXPECT_EQ(PrnPrint(r), 1);
    EXPECT_TRUE(r->Job->Cancelled);
    PrnRequestFree(r);
    mmioClose(file, 0);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("small.ps"), std::string::npos) << boxes[0].text;
}

TEST_F(PSOutputTest, CancellingEndsThePrintersJobOnceWithQuit)
{
    PrintRequest* r = request(1, "D:\\", "cancel.ps", drawSquare, nullptr);
    PrintJobBlock* job = r->Job;
    PrnRequestToJob(job, r);
    ASSERT_EQ(PrnEngineStart(job), 1);
    PrnPreparePageList(job);
    ASSERT_EQ(PrnRouterStartDoc(nullptr, job), 1);
    PrnPsOutput* ps = PrnPsOf(job);
    ASSERT_NE(ps, nullptr);
    ps->State.StringOpen = 1; // a text string is open
    PrnPsCancel(job);
    PrnPsCancel(job); // Cancel pressed again
    EXPECT_TRUE(job->Cancelled);
    // The printer's job is ended here instead of aborted, so that what was sent can be read.
    ASSERT_GT(EndDoc(job->Output->hdc), 0);
    const std::string text = testing_support::ReadHostFile(host("cancel.ps"));
    EXPECT_EQ(occurrences(text, ")\r\n%%Job cancelled\r\nquit\r\n\r\n"), 1);
    // Nothing is written once the job is cancelled.
    EXPECT_EQ(PrnPsWrite(job, "more\r\n"), 0);
    SdcDeleteDC(job->Output);
    job->Output = nullptr;
    PrnEngineStop(job);
    PrnRequestFree(r);
}

// A page with a cyan, a magenta and a spot square prints one plate for each of the three inks,
// with crop and registration marks on every plate; each square appears on its plate only.
TEST_F(PSOutputTest, SeparationsPrintOnePlatePerInkWithMarks)
{
    InkPage inks;
    ASSERT_EQ(ClrGetInkByPosition(0, &inks.spot), 1);
    PrintRequest* r = request(1, "D:\\", "plates.ps", drawInks, &inks);
    r->PageRect = WorldRect{-3 * kInch, 2 * kInch, 3 * kInch, -2 * kInch};
    r->Job->Flags |= PrnFlagSeparations;
    r->Job->Flags2 |= PrnFlag2CropMarks | PrnFlag2Registration;
    EXPECT_EQ(PrnPrint(r), 1);
    EXPECT_EQ(r->Job->PlateCount, 3);
    PrnRequestFree(r);
    const std::string file = host("plates.ps");
    const std::string text = testing_support::ReadHostFile(file);
    char spotName[64] = {};
    SepGetColorName(&inks.spot, spotName, sizeof spotName);
    EXPECT_NE(text.find("%%PlateColor: Cyan"), std::string::npos);
    EXPECT_NE(text.find("%%PlateColor: Magenta"), std::string::npos);
    EXPECT_NE(text.find(std::string("%%PlateColor: ") + spotName), std::string::npos);
    EXPECT_EQ(text.find("%%PlateColor: Yellow"), std::string::npos);
    EXPECT_EQ(text.find("%%PlateColor: Black"), std::string::npos);
    ASSERT_EQ(testing_support::CountPostScriptPages(file), 3);
    struct Probe {
        const char* name;
        LONG x;
        int plate;
    };
    const Probe probes[] = {{"cyan", kCyanX, 1}, {"magenta", kMagentaX, 2}, {"spot", kSpotX, 3}};
    for (int plate = 1; plate <= 3; ++plate) {
        SCOPED_TRACE(plate);
        RenderedPage page;
        ASSERT_TRUE(render(file, plate, &page));
        for (const Probe& p : probes) {
            const POINT at = PrintTestPixel(p.x, kSquaresY);
            if (p.plate == plate)
                EXPECT_NE(page.pixel(at.x, at.y), 0xFFFFFFu) << p.name;
            else
                EXPECT_EQ(page.pixel(at.x, at.y), 0xFFFFFFu) << p.name;
        }
        // The crop mark under the page's lower-left corner (0.15 inch down, 24 points long) and
        // the centre of the registration mark 0.2 inch outside that corner are on every plate.
        EXPECT_TRUE(PrintTestInkedNear(page, -3 * kInch, -2 * kInch - kInch * 3 / 10, 1)) << "crop mark";
        EXPECT_TRUE(PrintTestInkedNear(page, -3 * kInch - kInch / 5, -2 * kInch - kInch / 5, 3)) << "registration mark";
    }
}

} // namespace
