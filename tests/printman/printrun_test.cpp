// The print run end to end on the built-in PostScript-file printer and a private CUPS queue: a
// request whose pages draw a coloured rectangle each, printed to a file that Ghostscript renders;
// cancelled and failing jobs.
#include "printman/printrequest.h"
#include "printman/imposition.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/sheetlayout.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printoptions.h"
#include "tests/printman/printtest.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "fills/patternfile.h"
#include "foundation/mem.h"
#include "foundation/prog.h"
#include "imaging/imgimage.h"
#include "foundation/res.h"
#include "platform/gdi/print.h"
#include "platform/system/paths.h"
#include "platform/window/testhooks.h"
#include "tests/support/cupsserver.h"
#include "tests/support/program.h"
#include "udx/prnglue/outputproblem.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_support::RenderedPage;

namespace {

constexpr int kDpi = kPrintTestDpi;
constexpr LONG kInch = kPrintTestInch;

struct Client {
    int drawn = 0;
    int cancelAtPercentCalls = -1; // the progress call that asks to stop; -1 never
    int progressCalls = 0;
    int scanProgressSeen = 0;      // pages drawn while a progress was open
    int cancelScanAtDrawn = -1;    // the drawing at which the progress is cancelled; -1 never
};

// Page n draws a square of an inch at (n - 1) inches right of the page centre, red on page 1
// and blue on page 2.
int drawPage(WUdxHead* pipeline, LONG page, LONG, PrintRequest* request)
{
    auto* client = static_cast<Client*>(request->AppData);
    ++client->drawn;
    ProgDialogState state;
    if (ProgGetDialogState(&state)) {
        ++client->scanProgressSeen;
        if (client->drawn == client->cancelScanAtDrawn)
            ProgOnCancelButton();
    }
    LONG left = (page - 1) * kInch;
    return PrintTestRect(pipeline, page == 1 ? PrintTestRgb(255, 0, 0) : PrintTestRgb(0, 0, 255),
                         WorldRect{left, kInch / 2, left + kInch, -kInch / 2});
}

int progress(int, PrintRequest* request)
{
    auto* client = static_cast<Client*>(request->AppData);
    return client->progressCalls++ == client->cancelAtPercentCalls ? 1 : 0;
}

class PrintRunTest : public PrintFileTest {
protected:
    // A request of `pages` pages drawn by drawPage into D:\<file>.
    PrintRequest* request(int pages, const char* folder, const char* file)
    {
        return PrintFileTest::request(pages, folder, file, drawPage, &m_client);
    }

    Client m_client;
};

TEST_F(PrintRunTest, PagesPrintIntoTheFileWhereTheyWereDrawn)
{
    PrintRequest* r = request(2, "D:\\", "pages.ps");
    EXPECT_TRUE(r->Job->Flags & PrnFlagToFile); // the file printer's port prints to a file
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    EXPECT_EQ(m_client.drawn, 4); // once for the scan, once printed
    EXPECT_EQ(folderNames(), std::vector<std::string>{"pages.ps"});
    std::string out = host("pages.ps");
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 2);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    // The page's centre is the paper's: Letter at 72 dpi is 612 x 792. The colours reach the
    // printer in CMYK.
    ASSERT_EQ(page.width, 612);
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 36, 396)), "red");
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 4, 396 - 32)), "red");
    EXPECT_EQ(page.pixel(306 - 4, 396), 0xFFFFFFu);
    EXPECT_EQ(page.pixel(306 + 76, 396), 0xFFFFFFu);
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 72 + 36, 396)), "blue");
    EXPECT_EQ(page.pixel(306 + 36, 396), 0xFFFFFFu);
}

// A page of 16 x 12 inches filled in red, scaled with everything printed into the printable area
// of Letter paper (7.9 inches across once the edges are kept free).
int drawLargePage(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    return PrintTestRect(pipeline, PrintTestRgb(255, 0, 0), WorldRect{-8 * kInch, 6 * kInch, 8 * kInch, -6 * kInch});
}

TEST_F(PrintRunTest, ScalingToThePrintableAreaFitsAPageLargerThanThePaper)
{
    PrintRequest* r = request(1, "D:\\", "large.ps");
    r->DrawPage = drawLargePage;
    r->PageRect = WorldRect{-8 * kInch, 6 * kInch, 8 * kInch, -6 * kInch};
    r->Job->Flags2 |= PrnFlag2ScaleToPrintable;
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("large.ps"), kDpi, 1, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306, 396)), "red");
    EXPECT_EQ(testing_support::ColourClass(page.pixel(26, 396)), "red");  // 0.36 inch from the left edge
    EXPECT_EQ(page.pixel(14, 396), 0xFFFFFFu);  // 0.2 inch
    EXPECT_EQ(page.pixel(306, 160), 0xFFFFFFu); // above the scaled page
}

TEST_F(PrintRunTest, ContentLeftOutByTheOptionsIsNotPrinted)
{
    PrintRequest* r = request(1, "D:\\", "noshapes.ps");
    r->Job->Flags3 |= 1u << 21; // no vector shapes
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("noshapes.ps"), kDpi, 1, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(306 + 36, 396), 0xFFFFFFu);
}

// The colour mapping of the job turns the red square of page 1 grey or black; the paper around
// it stays white, and with both mapping bits set black wins.
TEST_F(PrintRunTest, TheColourMappingPrintsColoursGreyOrBlack)
{
    const struct {
        DWORD flags3;
        const char* expected; // colour class, or "grey" for an even middle grey
    } cases[] = {
        {0, "red"},
        {PrnFlag3MapGrey, "grey"},
        {PrnFlag3MapBlack, "black"},
        {PrnFlag3MapGrey | PrnFlag3MapBlack, "black"},
        {PrnFlag3MapGrey | (1u << 21), "white"}, // the shapes left out are not mapped back in
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index);
        std::string file = "mapped" + std::to_string(index++) + ".ps";
        PrintRequest* r = request(1, "D:\\", file.c_str());
        r->Job->Flags3 |= c.flags3;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(host(file), kDpi, 1, &page, &messages)) << messages;
        const unsigned inside = page.pixel(306 + 36, 396);
        if (std::string(c.expected) == "grey") {
            const int red = (inside >> 16) & 0xFF, green = (inside >> 8) & 0xFF, blue = inside & 0xFF;
            EXPECT_NEAR(red, green, 12) << std::hex << inside;
            EXPECT_NEAR(green, blue, 12) << std::hex << inside;
            EXPECT_NEAR(red, 85, 30) << std::hex << inside; // the grey level of pure red
        } else {
            EXPECT_EQ(testing_support::ColourClass(inside), c.expected);
        }
        EXPECT_EQ(page.pixel(306 - 4, 396), 0xFFFFFFu);
    }
}

// Page n draws three images: one linked to a file of its own, one linked to a file every page
// shares, and one that stands for no file.
int drawLinkedImages(WUdxHead* pipeline, LONG page, LONG, PrintRequest*)
{
    const std::string names[] = {"D:\\page" + std::to_string(page) + ".bmp", "D:\\shared.bmp", ""};
    const WorldRect r{0, kInch, kInch, 0};
    UdxResult result = UdxOk;
    for (const std::string& name : names) {
        UdxImage* image = UdxTestSolidImage(4, 4, 0, 0, 255);
        if (!image)
            return UdxOutOfMemory;
        if (!name.empty())
            UdxSetImageReference(image, name.c_str(), static_cast<int>(name.size()));
        UdxAttributePair pair{};
        if (result == UdxOk)
            result = UdxDrawBitmap(pipeline, &pair, image, 5, &r, nullptr, nullptr, 0, 0);
        UdxReleaseImage(image);
    }
    return result;
}

TEST_F(PrintRunTest, TheScanListsTheFilesImagesAreLinkedToOnceEach)
{
    PrintRequest* r = request(2, "D:\\", "linked.ps");
    r->DrawPage = drawLinkedImages;
    PrintJobBlock* job = r->Job;
    PrnRequestToJob(job, r);
    ASSERT_EQ(PrnEngineStart(job), 1);
    PrnPreparePageList(job);
    ASSERT_EQ(PrnScanResources(job, 1, nullptr, 1), 1);
    PrnPsOutput* ps = PrnPsOf(job);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->FileNames.Names, (std::vector<std::string>{"D:\\page1.bmp", "D:\\shared.bmp", "D:\\page2.bmp"}));
    // A new scan starts a new list; forgetting the scan forgets the names.
    ASSERT_EQ(PrnScanResources(job, 1, nullptr, 1), 1);
    EXPECT_EQ(ps->FileNames.Names.size(), 3u);
    PrnFreeScanResults(job);
    EXPECT_TRUE(ps->FileNames.Names.empty());
    PrnEngineStop(job);
    PrnRequestFree(r);
}

// A page of three squares, each 1.5 inches wide, whose colours go to different plates: a square
// fountain from cyan to light cyan, a checked pattern of a spot ink on yellow, and a picture of
// cyan ink alone.
constexpr LONG kPlateSquare = kInch * 3 / 2;
constexpr LONG kFountainX = -3 * kInch, kPatternX = -kInch / 2 + kInch / 4, kImageX = 2 * kInch;

struct PlatePage {
    ColorValue spot{};
    MemHandle pattern = 0;
};

WorldRect plateSquare(LONG left)
{
    return WorldRect{left, kPlateSquare / 2, left + kPlateSquare, -kPlateSquare / 2};
}

int drawPlatePage(WUdxHead* pipeline, LONG, LONG, PrintRequest* request)
{
    const auto* page = static_cast<const PlatePage*>(request->AppData);
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 4; // square: drawn by the printer sink itself, stop by stop
    PSOptionsInit(&fountain.psOptions);
    fountain.stopCount = 2;
    fountain.stops[0] = {PrintTestCmyk(100, 0, 0, 0), 0, 0};
    fountain.stops[1] = {PrintTestCmyk(40, 0, 0, 0), 100, 0};
    UdxAttributePair pair{&fountain.header, nullptr, nullptr, 0, nullptr};
    WorldRect square = plateSquare(kFountainX);
    UdxResult result = UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr);

    FillTwoColorPattern pattern{};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.pattern = page->pattern;
    pattern.tile = {kInch / 8, kInch / 8, 0, 0, 0, 0};
    pattern.foreground = page->spot;
    pattern.background = PrintTestCmyk(0, 0, 100, 0);
    PSOptionsInit(&pattern.psOptions);
    pair.fill = &pattern.header;
    square = plateSquare(kPatternX);
    if (result == UdxOk)
        result = UdxDrawRectFromBounds(pipeline, &pair, &square, nullptr, nullptr);

    // Four ink channels: cyan full, the others none.
    ImgImage* cyan = ImgCreate(IMG_TYPE_QUAD, 8, 8, 0, 0);
    if (!cyan)
        return UdxOutOfMemory;
    for (LONG y = 0; y < 8; ++y)
        for (LONG x = 0; x < 8; ++x) {
            BYTE* p = ImgPixelAddress(cyan, x, y);
            p[0] = 255;
            p[1] = p[2] = p[3] = 0;
        }
    UdxImage* image = UdxCreateImageCopy(cyan);
    ImgDestroy(cyan);
    square = plateSquare(kImageX);
    UdxAttributePair none{};
    if (image && result == UdxOk)
        result = UdxDrawBitmap(pipeline, &none, image, 5, &square, nullptr, nullptr, 0, 0);
    if (image)
        UdxReleaseImage(image);
    return image ? result : UdxOutOfMemory;
}

// Inked pixels inside a square, a few pixels in from its edges.
int inkInside(const RenderedPage& page, LONG left)
{
    const WorldRect r = plateSquare(left);
    const POINT a = PrintTestPixel(r.left, r.top), b = PrintTestPixel(r.right, r.bottom);
    int inked = 0;
    for (LONG y = a.y + 4; y < b.y - 4; ++y)
        for (LONG x = a.x + 4; x < b.x - 4; ++x)
            inked += page.pixel(x, y) != 0xFFFFFFu;
    return inked;
}

// Separations through the printer driver and as PostScript: a fountain, a two-colour pattern and
// a picture print one plate per ink, and Ghostscript finds each square's ink on its own plates
// only.
TEST_F(PrintRunTest, SeparationsPutEachInkOnItsPlateOnly)
{
    static const BYTE checker[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    PlatePage page;
    ASSERT_EQ(ClrGetInkByPosition(0, &page.spot), 1);
    page.pattern = PatternCreate(8, 8, checker);
    ASSERT_NE(page.pattern, 0u);
    struct Plate {
        const char* name;
        bool fountain, pattern, image;
    } plates[] = {{"cyan", true, false, true},
                  {"magenta", false, false, false},
                  {"yellow", false, true, false},
                  {"black", false, false, false},
                  {"spot", false, true, false}};
    const int all = (MulDiv(kPlateSquare, kDpi, kInch) - 8) * (MulDiv(kPlateSquare, kDpi, kInch) - 8);
    for (int route : {PrnOutputDriver, PrnOutputPsPrinter}) {
        SCOPED_TRACE(route);
        PrintRequest* r = request(1, "D:\\", "plates.ps");
        r->DrawPage = drawPlatePage;
        r->AppData = &page;
        r->Job->Flags |= PrnFlagSeparations;
        PrnJobSetOutputKind(r->Job, route);
        EXPECT_EQ(PrnPrint(r), 1);
        // The picture's four channels choose every process plate; the pattern adds the spot ink.
        EXPECT_EQ(r->Job->PlateCount, 5);
        PrnRequestFree(r);
        const std::string file = host("plates.ps");
        ASSERT_EQ(testing_support::CountPostScriptPages(file), 5);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(plates[i].name);
            RenderedPage rendered;
            std::string messages;
            ASSERT_TRUE(testing_support::RenderPostScript(file, kDpi, i + 1, &rendered, &messages)) << messages;
            EXPECT_EQ(messages, "");
            const int fountain = inkInside(rendered, kFountainX), pattern = inkInside(rendered, kPatternX),
                      image = inkInside(rendered, kImageX);
            EXPECT_EQ(fountain, plates[i].fountain ? all : 0);
            EXPECT_EQ(image, plates[i].image ? all : 0);
            // The pattern's ink covers half the square on the plate of each of its two colours.
            if (plates[i].pattern) {
                EXPECT_GT(pattern, all / 3);
                EXPECT_LT(pattern, all * 2 / 3);
            } else {
                EXPECT_EQ(pattern, 0);
            }
        }
    }
    MemFree(page.pattern);
}

TEST_F(PrintRunTest, TheScanGivesThePlatesTheirDefaultScreens)
{
    for (LONG frequency : {0, 85}) {
        SCOPED_TRACE(frequency);
        PrintRequest* r = request(1, "D:\\", "screens.ps");
        PrintJobBlock* job = r->Job;
        PrnRequestToJob(job, r);
        job->ScreenFrequency = frequency;
        ASSERT_EQ(PrnEngineStart(job), 1);
        PrnPreparePageList(job);
        ASSERT_EQ(PrnScanResources(job, 1, nullptr, 1), 1);
        const PSPlateList& plates = PrnPsOf(job)->Colors;
        const LONG expected = frequency ? frequency : PrnDefaultScreenFrequency(job->DpiX);
        ASSERT_GE(plates.count, 4u);
        const Angle angles[4] = {15000000, 75000000, 0, 45000000};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(plates.entries[i].screenAngle, angles[i]) << i;
            EXPECT_EQ(plates.entries[i].screenFrequency, expected) << i;
        }
        PrnEngineStop(job);
        PrnRequestFree(r);
    }
}

TEST_F(PrintRunTest, CopiesAreSheetsAgain)
{
    PrintRequest* r = request(2, "D:\\", "copies.ps");
    r->Job->Copies = 3;
    r->Interactive = 0;
    // The engine start keeps the copies of a job that asks nothing.
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    EXPECT_EQ(testing_support::CountPostScriptPages(host("copies.ps")), 6);
}

// A print to a CUPS queue (the test run's scheduler's, or a private one): the PostScript goes
// through the printer's spooler to the queue, which writes it into a file that Ghostscript renders.
TEST_F(PrintRunTest, AJobReachesACupsQueueThroughTheSpooler)
{
    if (!testing_support::PrivateCupsServer::Installed())
        GTEST_SKIP() << "the CUPS scheduler is not installed";
    testing_support::PrivateCupsServer server;
    std::string queue, error;
    ASSERT_TRUE(server.StartFileQueue("PrintRunCups", &queue, &error)) << error;
    PrintRequest* r = request(2, "D:\\", "unused.ps");
    PrintJobBlock* job = r->Job;
    const std::string device = queue + "," PRINTER_DRIVER_NAME "," + queue + ":";
    ASSERT_LT(device.size(), sizeof job->DeviceText);
    std::strcpy(job->DeviceText, device.c_str());
    PrnSplitDeviceText(job);
    job->Flags &= ~DWORD(PrnFlagToFile);
    ApplyDevMode(job);
    EXPECT_FALSE(job->Flags & PrnFlagToFile);
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    EXPECT_TRUE(folderNames().empty());
    const std::string out = server.OutputFile(queue);
    ASSERT_TRUE(testing_support::WaitFor([&] { return testing_support::CountPostScriptPages(out) == 2; }))
        << server.ErrorLog();
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 36, 396)), "red");
    EXPECT_EQ(page.pixel(306 - 4, 396), 0xFFFFFFu);
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 72 + 36, 396)), "blue");
}

// Page 1 of drawPage with an end-of-job byte passed through to the printer, as a driver's
// own PostScript may carry one.
int drawPageWithCtrlD(WUdxHead* pipeline, LONG page, LONG pageIndex, PrintRequest* request)
{
    EXPECT_EQ(pipeline->WriteRawLine("%\x04", -1), UdxOk);
    return drawPage(pipeline, page, pageIndex, request);
}

TEST_F(PrintRunTest, CtrlDIsTakenOutOfAFileWhenAsked)
{
    for (bool strip : {false, true}) {
        SCOPED_TRACE(strip);
        PrintRequest* r = request(1, "D:\\", "ctrld.ps");
        r->DrawPage = drawPageWithCtrlD;
        if (strip)
            r->Job->Flags |= PrnFlagStripCtrlD;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        const std::string text = testing_support::ReadHostFile(host("ctrld.ps"));
        EXPECT_EQ(text.find('\x04') == std::string::npos, strip);
        EXPECT_NE(text.find(strip ? "% \r\n" : "%\x04\r\n"), std::string::npos);
        EXPECT_EQ(testing_support::CountPostScriptPages(host("ctrld.ps")), 1);
    }
}

// With the conforming-files preference the printed file is rewritten into one document: the page
// count deferred to the trailer, which counts the pages and ends the file.
TEST_F(PrintRunTest, AFilePrintedThroughThePrinterIsMadeConformingWhenAsked)
{
    char profile[MAX_PATH] = {};
    ASSERT_TRUE(PrnProfilePath(profile, sizeof profile));
    ASSERT_EQ(PrnProfileWriteInt(profile, ResLoadString(12493), 12499, 1), 1);
    PrintRequest* r = request(2, "D:\\", "conforming.ps");
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    ASSERT_EQ(PrnProfileWriteText(profile, ResLoadString(12493), 12499, nullptr), 1);
    const std::string out = host("conforming.ps");
    const std::string text = testing_support::ReadHostFile(out);
    const size_t headerEnd = text.find("%%EndComments");
    ASSERT_NE(headerEnd, std::string::npos);
    EXPECT_NE(text.rfind("%%Pages: (atend)\r\n", headerEnd), std::string::npos);
    const size_t trailer = text.find("%%Trailer");
    ASSERT_NE(trailer, std::string::npos);
    EXPECT_EQ(text.find("%%Trailer", trailer + 1), std::string::npos);
    const size_t pages = text.find("%%Pages: 2\r\n", trailer);
    ASSERT_NE(pages, std::string::npos) << text.substr(trailer);
    EXPECT_LT(pages, text.find("%%EOF", trailer));
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 2);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 72 + 36, 396)), "blue");
}

// A request that names its pages (counted from 0) prints each page's name in the file
// information of its sheet, where the other requests print the document's name.
TEST_F(PrintRunTest, TheFileInformationNamesEachNamedPage)
{
    static char first[] = "C:\\talks\\intro.vst", second[] = "close.vst";
    static char* names[] = {first, second};
    PrintRequest* r = request(2, "D:\\", "named.ps");
    r->NameList = names;
    r->NameCount = 2;
    r->DialogOptions |= PrnRequestNamesPages;
    r->FirstPage = 0;
    r->LastPage = 1;
    r->Job->Flags2 |= PrnFlag2FileInfo;
    EXPECT_EQ(PrnPrint(r), 1);
    r->NameList = nullptr;
    r->NameCount = 0;
    PrnRequestFree(r);
    const std::string text = testing_support::ReadHostFile(host("named.ps"));
    const size_t page2 = text.find("%%Page: 2 2");
    ASSERT_NE(page2, std::string::npos);
    const size_t intro = text.find("(C:\\\\talks\\\\intro.vst) show");
    const size_t close = text.find("(close.vst) show");
    EXPECT_LT(intro, page2);
    EXPECT_NE(close, std::string::npos);
    EXPECT_GT(close, page2);
    EXPECT_EQ(text.find("(Run test) show"), std::string::npos);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("named.ps"), kDpi, 2, &page, &messages)) << messages;
    EXPECT_EQ(messages, "");
}

TEST_F(PrintRunTest, ACancelledJobLeavesNoFile)
{
    for (int stopAt : {0, 1}) {
        SCOPED_TRACE(stopAt);
        testing_support::WriteHostFile(host("old.ps"), "old");
        Client client;
        client.cancelAtPercentCalls = stopAt;
        PrintRequest* r = request(3, "D:\\", "old.ps");
        r->AppData = &client;
        r->ProgressProc = progress;
        r->ShowProgress = 1;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        // Nothing after the page that was being printed is drawn, and the old file stays.
        EXPECT_LT(client.drawn, 6);
        EXPECT_EQ(testing_support::ReadHostFile(host("old.ps")), "old");
        EXPECT_EQ(folderNames(), std::vector<std::string>{"old.ps"});
    }
}

TEST_F(PrintRunTest, AnUnwritableOutputIsReportedAndLeavesNothing)
{
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    PrintRequest* r = request(2, "D:\\missing", "out.ps");
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    const auto& boxes = platform::WinTestMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Run test");
    EXPECT_NE(boxes[0].text.find("out.ps"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(m_client.drawn, 2); // the scan only
    EXPECT_TRUE(folderNames().empty());
}

TEST_F(PrintRunTest, ARequestWithoutPageDrawingPrintsNothing)
{
    PrintRequest* r = PrintFileTest::request(2, "D:\\", "none.ps", nullptr, &m_client);
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    EXPECT_TRUE(folderNames().empty());
}

// Scanning more than four pages shows a progress, whose Cancel stops the job before it prints.
TEST_F(PrintRunTest, ALongScanShowsItsProgressAndMayBeCancelled)
{
    struct Case {
        const char* name;
        const char* file;
        int pages;
        int cancelAt;
        int seen;
        int drawn;
        bool printed;
    };
    const Case cases[] = {
        {"four pages", "four.ps", 4, -1, 0, 8, true},
        {"five pages", "five.ps", 5, -1, 5, 10, true},
        {"five pages, cancelled at the second", "cancelled.ps", 5, 2, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client client;
        client.cancelScanAtDrawn = c.cancelAt;
        PrintRequest* r = PrintFileTest::request(c.pages, "D:\\", c.file, drawPage, &client);
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        EXPECT_EQ(client.scanProgressSeen, c.seen);
        EXPECT_EQ(client.drawn, c.drawn);
        EXPECT_EQ(hostExists(c.file), c.printed);
    }
}

// Pages of 4 x 3 inches, each an inch square in its upper left quarter: page 1 red, 2 blue,
// 3 green, 4 black.
int drawCornerSquare(WUdxHead* pipeline, LONG page, LONG, PrintRequest*)
{
    static const ColorValue colours[] = {PrintTestRgb(255, 0, 0), PrintTestRgb(0, 0, 255), PrintTestRgb(0, 255, 0),
                                         PrintTestRgb(0, 0, 0)};
    return PrintTestRect(pipeline, colours[(page - 1) % 4],
                         WorldRect{-3 * kInch / 2, 5 * kInch / 4, -kInch / 2, kInch / 4});
}

TEST_F(PrintRunTest, FoldLayoutsPrintTheirPagesTurnedAndInOrder)
{
    // Probes in inches from the paper's centre (y up) with the colour expected on each printed
    // page. The tent card stands on the margins centred for its group of 4 x 6.25 inches (with
    // the gutter): page 2 turned above page 1. The booklet prints pages 4 and 1 on the front,
    // 2 and 3 on the back.
    struct Probe {
        double x, y;
        std::vector<std::string> colours;
    };
    struct Case {
        const char* name;
        LONG layout;
        int pages;
        std::vector<Probe> probes;
    } cases[] = {
        {"tent card", 4, 2, {{-1, -0.625, {"red"}}, {1, 0.875, {"blue"}}, {-1, 2.375, {"white"}}}},
        {"booklet", 3, 4, {{-3.125, 0.75, {"black", "blue"}}, {0.875, 0.75, {"red", "green"}}}},
    };
    for (const Case& c : cases) {
        for (int output : {PrnOutputDriver, PrnOutputPsPrinter}) {
            SCOPED_TRACE(std::string(c.name) + (output == PrnOutputDriver ? ", driver" : ", PostScript"));
            PrintRequest* r = PrintFileTest::request(c.pages, "D:\\", "fold.ps", drawCornerSquare, nullptr);
            r->PageRect = WorldRect{-2 * kInch, 3 * kInch / 2, 2 * kInch, -3 * kInch / 2};
            r->LayoutType = c.layout;
            PrnJobSetOutputKind(r->Job, output);
            EXPECT_EQ(PrnPrint(r), 1);
            PrnRequestFree(r);
            const int printed = static_cast<int>(c.probes.front().colours.size());
            ASSERT_EQ(testing_support::CountPostScriptPages(host("fold.ps")), printed);
            for (int i = 0; i < printed; ++i) {
                RenderedPage page;
                std::string messages;
                ASSERT_TRUE(testing_support::RenderPostScript(host("fold.ps"), kDpi, i + 1, &page, &messages))
                    << messages;
                for (const Probe& p : c.probes) {
                    const POINT at = PrintTestPixel(static_cast<LONG>(p.x * kInch), static_cast<LONG>(p.y * kInch));
                    EXPECT_EQ(testing_support::ColourClass(page.pixel(at.x, at.y)), p.colours[static_cast<size_t>(i)])
                        << "page " << i + 1 << " at " << p.x << ", " << p.y;
                }
            }
        }
    }
}

// A job printed without the dialog takes the grid of its built-in layout into its custom layout
// record, as the dialog's copy does: the tent card is page 2 turned above page 1.
TEST_F(PrintRunTest, APrintWithoutTheDialogTakesTheGridOfItsLayout)
{
    PrintRequest* r = request(2, "D:\\", "grid.ps");
    PrnCustomFromBuiltIn(&r->Job->CustomLayout, 7);
    r->LayoutType = 4;
    EXPECT_EQ(PrnPrint(r), 1);
    const CustomLayout& grid = r->Job->CustomLayout;
    EXPECT_EQ(grid.Across, 1);
    EXPECT_EQ(grid.Down, 2);
    ASSERT_EQ(grid.FrontCells.size(), 2u);
    EXPECT_EQ(grid.FrontCells[0].PageIndex, 2);
    EXPECT_EQ(grid.FrontCells[0].Rotation, 180);
    EXPECT_EQ(grid.FrontCells[1].PageIndex, 1);
    EXPECT_EQ(grid.FrontCells[1].Rotation, 0);
    EXPECT_TRUE(grid.BackCells.empty());
    PrnRequestFree(r);
}

TEST_F(PrintRunTest, CellsPlacedInTheDialogsPrintWhereTheyWerePlaced)
{
    // Pages per sheet on the dialogs' working copy: two cells, the second moved to the upper
    // left of the paper. The copy goes back to the request, which prints it.
    PrintRequest* r = PrintFileTest::request(2, "D:\\", "placed.ps", drawCornerSquare, nullptr);
    r->PageRect = WorldRect{-2 * kInch, 3 * kInch / 2, 2 * kInch, -3 * kInch / 2};
    r->LayoutType = 9;
    PrnRequestToJob(r->Job, r);
    PrintJobBlock* copy = PrnJobDuplicate(r->Job);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(PrnEngineStart(copy), 1);
    PrnPreparePageList(copy);
    ASSERT_EQ(PrnLayoutBuildForJob(copy), 1);
    ASSERT_EQ(LaySetCellCount(copy->Layout.get(), 2), 1);
    ASSERT_EQ(LaySetCellRect(copy->Layout.get(), 1, WorldRect{-4 * kInch, 5 * kInch, 0, 2 * kInch}), 1);
    PrnJobCopy(r->Job, copy);
    PrnJobFree(copy);
    r->UseDialog = 1;
    EXPECT_EQ(PrnPrint(r), 1);
    PrnRequestFree(r);
    ASSERT_EQ(testing_support::CountPostScriptPages(host("placed.ps")), 1);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("placed.ps"), kDpi, 1, &page, &messages)) << messages;
    // Page 1's square in the centred cell, page 2's in the moved one.
    const POINT first = PrintTestPixel(-kInch, 3 * kInch / 4);
    const POINT second = PrintTestPixel(-3 * kInch, 17 * kInch / 4);
    EXPECT_EQ(testing_support::ColourClass(page.pixel(first.x, first.y)), "red");
    EXPECT_EQ(testing_support::ColourClass(page.pixel(second.x, second.y)), "blue");
}


TEST_F(PrintRunTest, PagesOfATwoUpSheetPrintAtTheirPlacementCentredOrNot)
{
    // Two pages of 4 x 3 inches side by side on Letter paper without a gutter: the group grid
    // is centred with margins of a quarter inch, so page 1's frame prints 2 inches left of the
    // paper's centre and page 2's 2 inches right. Each page's inch square (page 1 red, page 2
    // blue) lies at (-1.5, 0.25)-(-0.5, 1.25) inches of its page. The page goes where the scan
    // placed it: at its own position, centred on its frame, or at its own top-left corner at
    // half size. Probes are inches from the paper's centre, y up.
    struct Probe {
        double x, y;
        const char* colour;
    };
    struct Case {
        const char* name;
        bool centre;
        LONG scale;
        std::vector<Probe> probes;
    } cases[] = {
        {"own position", false, 100,
         {{-3, 0.75, "red"}, {1, 0.75, "blue"}, {-2, 0, "white"}, {2, 0, "white"}}},
        {"centred", true, 100,
         {{-2, 0, "red"}, {2, 0, "blue"}, {-3, 0.75, "white"}, {1, 0.75, "white"}}},
        {"half size", false, 50,
         {{-3.25, 1, "red"}, {0.75, 1, "blue"}, {-2.75, 0.5, "white"}, {1.25, 0.5, "white"}}},
    };
    for (const Case& c : cases) {
        for (int output : {PrnOutputDriver, PrnOutputPsPrinter}) {
            SCOPED_TRACE(std::string(c.name) + (output == PrnOutputDriver ? ", driver" : ", PostScript"));
            PrintRequest* r = PrintFileTest::request(2, "D:\\", "twoup.ps", drawCornerSquare, nullptr);
            r->PageRect = WorldRect{-2 * kInch, 3 * kInch / 2, 2 * kInch, -3 * kInch / 2};
            r->LayoutType = 1;
            r->PagesAcross = 2;
            r->PagesDown = 1;
            r->Job->GutterX = r->Job->GutterY = 0;
            r->Job->ScaleX = r->Job->ScaleY = c.scale;
            if (c.centre)
                r->Job->Flags2 |= PrnFlag2Centre;
            PrnJobSetOutputKind(r->Job, output);
            EXPECT_EQ(PrnPrint(r), 1);
            PrnRequestFree(r);
            ASSERT_EQ(testing_support::CountPostScriptPages(host("twoup.ps")), 1);
            RenderedPage page;
            std::string messages;
            ASSERT_TRUE(testing_support::RenderPostScript(host("twoup.ps"), kDpi, 1, &page, &messages)) << messages;
            for (const Probe& p : c.probes) {
                const POINT at = PrintTestPixel(static_cast<LONG>(p.x * kInch), static_cast<LONG>(p.y * kInch));
                EXPECT_EQ(testing_support::ColourClass(page.pixel(at.x, at.y)), p.colour) << p.x << ", " << p.y;
            }
        }
    }
}

// A linear fountain from black to white across a rectangle of 4 x 2 inches prints from black at
// its first edge to white at its last, as on screen, whichever way it runs (it ran over the
// rectangle's diagonal, so both ends printed grey).
struct FountainCase {
    LONG angle;   // millionths of a degree
    POINT first;  // pixels inside the first edge and the last, from the rectangle's centre
    POINT last;
};

int drawFountainPage(WUdxHead* pipeline, LONG, LONG, PrintRequest* request)
{
    const auto* which = static_cast<const FountainCase*>(request->AppData);
    FillFountain fountain{};
    fountain.header.type = FillTypeFountain;
    fountain.kind = 1;
    PSOptionsInit(&fountain.psOptions);
    fountain.angle = which->angle;
    fountain.steps = 50;
    fountain.stopCount = 2;
    fountain.stops[0] = {PrintTestRgb(0, 0, 0), 0, 0};
    fountain.stops[1] = {PrintTestRgb(255, 255, 255), 100, 0};
    UdxAttributePair pair{&fountain.header, nullptr, nullptr, 0, nullptr};
    WorldRect rect{-2 * kInch, kInch, 2 * kInch, -kInch};
    return UdxDrawRectFromBounds(pipeline, &pair, &rect, nullptr, nullptr);
}

TEST_F(PrintRunTest, ALinearFountainRunsFromEdgeToEdge)
{
    const FountainCase cases[] = {
        {0, {-140, 0}, {140, 0}},
        {90000000, {0, 68}, {0, -68}},
    };
    // At 72 dots an inch the printer warns that a fountain this long will show bands; the user
    // prints it all the same.
    platform::WinTestAnswerDialog(UdxOutputProblemTemplate, UdxIdProblemPrint);
    for (const FountainCase& c : cases) {
        SCOPED_TRACE(c.angle);
        PrintRequest* r = PrintFileTest::request(1, "D:\\", "fountain.ps", drawFountainPage,
                                                 const_cast<FountainCase*>(&c));
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(host("fountain.ps"), kDpi, 1, &page, &messages,
                                                      {"-dUseFastColor=true"}))
            << messages;
        const auto level = [&page](POINT p) { return page.pixel(306 + p.x, 396 + p.y) & 0xFF; };
        EXPECT_LT(level(c.first), 16u);
        EXPECT_GT(level(c.last), 239u);
    }
}

// Crop marks of four pages two by two on a sheet: around every page, or with the option of
// check box 5070 only on the outer edges of the grid, so that each page keeps the marks of its
// two outer sides (four of its eight). On PostScript that is one "@crop" call a mark; through the
// printer driver the lines drawn (the pages draw nothing else) are about half as many.
TEST_F(PrintRunTest, CropMarksMayMarkOnlyTheOuterEdgesOfTheGrid)
{
    const auto drawNothing = [](WUdxHead*, LONG, LONG, PrintRequest*) { return 1; };
    for (int output : {PrnOutputDriver, PrnOutputPsPrinter}) {
        long counts[2] = {};
        for (LONG outerOnly : {0, 1}) {
            SCOPED_TRACE(std::string(output == PrnOutputDriver ? "driver" : "PostScript") +
                         (outerOnly ? ", outer edges only" : ", every page"));
            PrintRequest* r = PrintFileTest::request(4, "D:\\", "crop.ps", drawNothing, nullptr);
            r->PageRect = WorldRect{-3 * kInch / 2, kInch, 3 * kInch / 2, -kInch};
            r->PagesDown = r->PagesAcross = 2;
            PrnJobSetOutputKind(r->Job, output);
            r->Job->Flags2 |= PrnFlag2CropMarks;
            r->Job->MarkOption5070 = outerOnly;
            EXPECT_EQ(PrnPrint(r), 1);
            PrnRequestFree(r);
            ASSERT_EQ(testing_support::CountPostScriptPages(host("crop.ps")), 1);
            if (output == PrnOutputPsPrinter) {
                std::string text = testing_support::ReadHostFile(host("crop.ps"));
                for (size_t at = text.find(" @crop\r\n"); at != std::string::npos; at = text.find(" @crop\r\n", at + 1))
                    ++counts[outerOnly];
                continue;
            }
            RenderedPage page;
            std::string messages;
            ASSERT_TRUE(testing_support::RenderPostScript(host("crop.ps"), kDpi, 1, &page, &messages)) << messages;
            for (int y = 0; y < page.height; ++y)
                for (int x = 0; x < page.width; ++x)
                    counts[outerOnly] += page.pixel(x, y) != 0xFFFFFFu;
        }
        if (output == PrnOutputPsPrinter) {
            EXPECT_EQ(counts[0], 32);
            EXPECT_EQ(counts[1], 16);
        } else {
            ASSERT_GT(counts[0], 0);
            EXPECT_NEAR(double(counts[1]) / double(counts[0]), 0.5, 0.15);
        }
    }
}

// With the print preference for application banding the program draws each page of a printer
// driver in the bands the printer gives: the progress dialog's third line counts the cells
// printed while a page draws, and the pages print as they do without banding.
std::vector<std::string> g_thirdLines;

int drawPageNotingTheThirdLine(WUdxHead* pipeline, LONG page, LONG selection, PrintRequest* request)
{
    const int result = drawPage(pipeline, page, selection, request);
    // The drawing reported its progress.
    const PrintJobBlock* job = request->Job;
    if (job && job->PsState && job->PsState->ProgressWindow) {
        char text[64] = {};
        GetDlgItemText(job->PsState->ProgressWindow, 5394, text, sizeof text);
        g_thirdLines.push_back(text);
    }
    return result;
}

TEST_F(PrintRunTest, ABandingPrinterShowsTheCellsPrintedAndPrintsThePagesAsBefore)
{
    PrnWritePsPreference(12519, 1);
    g_thirdLines.clear();
    PrintRequest* r = PrintFileTest::request(2, "D:\\", "banded.ps", drawPageNotingTheThirdLine, &m_client);
    r->ShowProgress = 1;
    PrnJobSetOutputKind(r->Job, PrnOutputDriver);
    EXPECT_EQ(PrnPrint(r), 1);
    EXPECT_NE(r->Job->DeviceCaps & PrnCapsAppBanding, 0u);
    PrnRequestFree(r);
    PrnWritePsPreference(12519, 0);
    // Drawn once a page in its one band while the dialog is open (the scan opens none); by the
    // second page the dialog has reported the first page's cells.
    ASSERT_EQ(g_thirdLines.size(), 2u);
    EXPECT_EQ(g_thirdLines.back(), "Cells printed: 1");
    const std::string out = host("banded.ps");
    ASSERT_EQ(testing_support::CountPostScriptPages(out), 2);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 1, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 36, 396)), "red");
    EXPECT_EQ(page.pixel(306 - 4, 396), 0xFFFFFFu);
    ASSERT_TRUE(testing_support::RenderPostScript(out, kDpi, 2, &page, &messages)) << messages;
    EXPECT_EQ(testing_support::ColourClass(page.pixel(306 + 72 + 36, 396)), "blue");
}

// Negative output through the printer driver: each band starts as the inverse of white paper,
// so a page that draws nothing prints dark, while the same page printed positive stays white.
TEST_F(PrintRunTest, NegativeOutputDarkensThePaperOfEachBand)
{
    const auto drawNothing = [](WUdxHead*, LONG, LONG, PrintRequest*) { return 1; };
    for (bool negative : {false, true}) {
        SCOPED_TRACE(negative ? "negative" : "positive");
        PrintRequest* r = PrintFileTest::request(1, "D:\\", "negative.ps", drawNothing, nullptr);
        PrnJobSetOutputKind(r->Job, PrnOutputDriver);
        if (negative)
            r->Job->Flags2 |= PrnFlag2Negative;
        EXPECT_EQ(PrnPrint(r), 1);
        PrnRequestFree(r);
        RenderedPage page;
        std::string messages;
        ASSERT_TRUE(testing_support::RenderPostScript(host("negative.ps"), kDpi, 1, &page, &messages)) << messages;
        EXPECT_EQ(testing_support::ColourClass(page.pixel(306, 396)), negative ? "black" : "white");
    }
}

} // namespace
