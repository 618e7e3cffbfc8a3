// The print request and the job block: reset values, the copies between them, deep copies of the
// block and the printer query.
#include "printman/printrequest.h"

#include "foundation/res.h"
#include "printman/printprofile.h"
#include "printman/printrun.h"
#include "printman/psoutput.h"
#include "printman/sheetlayout.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class PrintRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PrinterSetCupsEnabled(false);
        ASSERT_TRUE(m_configuration.IsReady());
    }
    void TearDown() override { platform::PrinterSetCupsEnabled(true); }

    UdxTestConfiguration m_configuration;
};

TEST_F(PrintRequestTest, CreateResetsTheRequestAndQueriesThePrinter)
{
    PrintRequest* request = PrnRequestCreate();
    ASSERT_NE(request, nullptr);
    ASSERT_NE(request->Job, nullptr);
    EXPECT_EQ(request->UseDialog, 1);
    EXPECT_EQ(request->Interactive, 1);
    EXPECT_EQ(request->SheetOption, 1);
    EXPECT_EQ(request->CurrentPage, 1);
    const PrintJobBlock* job = request->Job;
    EXPECT_STREQ(job->DeviceName, PRINTER_FILE_NAME);
    EXPECT_STREQ(job->DriverName, PRINTER_DRIVER_NAME);
    EXPECT_STREQ(job->PortName, PRINTER_FILE_PORT);
    // Letter at 300 dpi in world units; the printable area less the quarter-inch edges and
    // the tenth of an inch kept free.
    EXPECT_EQ(job->PaperWidth, 2159000);
    EXPECT_EQ(job->PaperHeight, 2794000);
    EXPECT_EQ(job->PrintableLeft, 63500);
    EXPECT_EQ(job->PrintableWidth, 2159000 - 2 * 63500 - 25400);
    EXPECT_EQ(job->DpiX, 300);
    EXPECT_TRUE(job->DeviceCaps & PrnCapsPostScript);
    EXPECT_TRUE(job->DeviceCaps & PrnCapsColour);
    EXPECT_FALSE(job->Flags & PrnFlagLandscape);
    EXPECT_TRUE(job->Flags & PrnFlagToFile);
    EXPECT_EQ(job->FountainSteps, 128);
    EXPECT_EQ(job->GutterX, 63500);
    EXPECT_EQ(job->Precision, 45000000);
    PrnRequestFree(request);
    PrnRequestFree(nullptr);
}

TEST_F(PrintRequestTest, ExtendedFlagsMapBothWays)
{
    struct Case {
        DWORD ext;
        DWORD PrintJobBlock::*word;
        DWORD bit;
    } cases[] = {
        {1u << 0, &PrintJobBlock::Flags, 1u << 12},  {1u << 1, &PrintJobBlock::Flags2, 1u << 7},
        {1u << 2, &PrintJobBlock::Flags2, 1u << 9},  {1u << 3, &PrintJobBlock::Flags2, 1u << 28},
        {1u << 4, &PrintJobBlock::Flags2, 1u << 29}, {1u << 5, &PrintJobBlock::Flags3, 1u << 12},
        {1u << 6, &PrintJobBlock::Flags3, 1u << 8},
    };
    for (const Case& c : cases) {
        PrintRequest* request = PrnRequestCreate();
        request->ExtValid = 1;
        request->ExtFlags = c.ext;
        request->ExtValue = 333;
        PrnRequestToJob(request->Job, request);
        EXPECT_TRUE(request->Job->*c.word & c.bit) << c.ext;
        EXPECT_EQ(PrnJobOutputKind(request->Job), PrnOutputPsFile);
        EXPECT_EQ(request->Job->FountainSteps, 333);
        request->ExtFlags = 0;
        request->ExtValue = 0;
        PrnJobToRequest(request, request->Job);
        EXPECT_EQ(request->ExtFlags, c.ext);
        EXPECT_EQ(request->ExtValue, 333);
        PrnRequestFree(request);
    }
}

// A new job takes three choices of the PostScript output from the PostScript preferences, each
// on when its preference is missing: fonts downloaded to the printer (12502), TrueType fonts
// converted (12503) and the spot fountain choice (12498). The first two reach the request's file
// options.
TEST_F(PrintRequestTest, DefaultsTakeThePostScriptPreferences)
{
    char profile[260];
    ASSERT_TRUE(PrnProfilePath(profile, sizeof profile));
    const std::string section = ResLoadString(12493);
    const struct {
        UINT key;
        DWORD PrintJobBlock::*word;
        DWORD bit;
        DWORD fileOption;
    } cases[] = {
        {12502, &PrintJobBlock::Flags2, 1u << 27, 1u << 1},
        {12503, &PrintJobBlock::Flags2, 1u << 26, 1u << 0},
        {12498, &PrintJobBlock::Flags3, 1u << 6, 0},
    };
    for (const auto& c : cases) {
        for (LONG stored : {-1, 0, 1}) {
            SCOPED_TRACE(std::to_string(c.key) + " stored " + std::to_string(stored));
            if (stored >= 0) {
                ASSERT_EQ(PrnProfileWriteInt(profile, section.c_str(), c.key, stored), 1);
            }
            PrintRequest* request = PrnRequestCreate();
            ASSERT_NE(request, nullptr);
            const bool on = stored != 0;
            EXPECT_EQ((request->Job->*c.word & c.bit) != 0, on);
            EXPECT_EQ(request->FileOptions & c.fileOption, on ? c.fileOption : 0);
            PrnRequestFree(request);
            ASSERT_EQ(PrnProfileWriteText(profile, section.c_str(), c.key, nullptr), 1);
        }
    }
}

// Re-applied to a used block, the defaults keep its page selection (Flags bits 2 and 3), send
// images in RGB while the colour profile does not separate them (there is none here), clear the
// image replacement comments and the two style items (Flags3 bits 8, 12 and 13), leave the
// printer's warnings (bits 9 and 10) off for a PostScript file and on otherwise, and put the
// screen back to 45 degrees.
TEST_F(PrintRequestTest, DefaultsReappliedKeepThePageSelection)
{
    struct Case {
        DWORD outputKind;
        DWORD warnings;
    } cases[] = {
        {PrnOutputPsFile, 0},
        {PrnOutputPsPrinter, (1u << 9) | (1u << 10)},
        {PrnOutputDriver, (1u << 9) | (1u << 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputKind);
        PrintRequest* request = PrnRequestCreate();
        ASSERT_NE(request, nullptr);
        PrintJobBlock* job = request->Job;
        job->Flags = (job->Flags & ~DWORD(0x180)) | (c.outputKind << 7) | 0xC;
        job->Flags3 = (1u << 8) | (1u << 9) | (1u << 12) | (1u << 13) | (1u << 15);
        job->ScreenAngle = 15000000;
        PrnJobSetDefaults(job);
        EXPECT_EQ(job->Flags & 0xC, 0xCu);
        EXPECT_EQ(job->Flags3 & ((1u << 7) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 12) | (1u << 13)),
                  (1u << 7) | c.warnings);
        EXPECT_EQ(job->Flags3 & (1u << 15), 1u << 15);
        EXPECT_EQ(job->ScreenAngle, 45000000);
        PrnRequestFree(request);
    }
}

TEST_F(PrintRequestTest, TextsAreCutToTheirFields)
{
    PrintRequest* request = PrnRequestCreate();
    std::string longTitle(100, 'T');
    std::string longFile(200, 'f');
    request->Title = longTitle.data();
    request->OutputFile = longFile.data();
    PrnRequestToJob(request->Job, request);
    EXPECT_EQ(std::strlen(request->Job->Title), 53u);
    EXPECT_EQ(std::strlen(request->Job->OutputFile), 79u);
    request->Title = nullptr;
    request->OutputFile = nullptr;
    PrnRequestFree(request);
}

TEST_F(PrintRequestTest, NupLayoutWaitsForItsMargins)
{
    PrintRequest* request = PrnRequestCreate();
    request->LayoutType = 8;
    PrnRequestToJob(request->Job, request);
    EXPECT_EQ(request->Job->NupRequested, 1);
    EXPECT_EQ(request->Job->MarginsComputed, 0);
    request->LayoutType = 1;
    request->PagesAcross = request->PagesDown = 1;
    request->PageRect = WorldRect{-1000000, 1000000, 1000000, -1000000};
    request->Job->NupRequested = 0;
    PrnRequestToJob(request->Job, request);
    EXPECT_EQ(request->Job->MarginsComputed, 1);
    // A two-inch page centred on Letter paper.
    EXPECT_EQ(request->Job->MarginLeft, (2159000 - 2000000) / 2);
    EXPECT_EQ(request->Job->MarginTop, (2794000 - 2000000) / 2);
    PrintOptions options;
    options.Rows = 2;
    options.Columns = 3;
    options.MarginLeft = 500;
    options.GutterX = 250;
    PrnApplyPrintOptions(request->Job, &options);
    EXPECT_EQ(request->Job->PagesDown, 2);
    EXPECT_EQ(request->Job->PagesAcross, 3);
    EXPECT_EQ(request->Job->MarginLeft, 127000);
    EXPECT_EQ(request->Job->GutterX, 63500);
    PrnRequestFree(request);
}

TEST_F(PrintRequestTest, ACopyOwnsItsParts)
{
    PrintRequest* request = PrnRequestCreate();
    PrintJobBlock* job = request->Job;
    job->PageCount = 3;
    job->PageList.reset(new LONG[3]{4, 5, 6}, 3);
    PrintJobBlock* copy = PrnJobDuplicate(job);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->PageList.get(), job->PageList.get());
    EXPECT_EQ(copy->PageList[2], 6);
    EXPECT_NE(copy->DevMode.get(), job->DevMode.get());
    // The names point into the copy's own text.
    EXPECT_GE(copy->DeviceName, copy->DeviceText);
    EXPECT_LT(copy->PortName, copy->DeviceText + sizeof copy->DeviceText);
    EXPECT_STREQ(copy->PortName, PRINTER_FILE_PORT);
    copy->DevMode->dmOrientation = DMORIENT_LANDSCAPE;
    EXPECT_EQ(job->DevMode->dmOrientation, DMORIENT_PORTRAIT);
    PrnJobFree(copy);
    PrnJobFree(nullptr);
    PrnRequestFree(request);
}

// The dialogs work on a copy of the block and copy it back on OK: the copy takes the parts
// worked out so far (the sheet layout with its placed cells) as its own, but not the engine
// state and progress record of the block's run; copied back, its layout replaces the block's
// and the block is left without engine state, which the caller hands back.
TEST_F(PrintRequestTest, ACopyTakesTheWorkedOutPartsButNotTheRun)
{
    PrintRequest* request = PrnRequestCreate();
    PrintJobBlock* job = request->Job;
    job->Layout.reset(new SheetLayout);
    job->Layout->SheetCount = 3;
    job->PsState.reset(new PrnEngineState);
    job->ProgressTexts.reset(new PrintProgress);
    job->Resolutions = {POINT{300, 300}, POINT{600, 600}};
    PrintJobBlock* copy = PrnJobDuplicate(job);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Layout, nullptr);
    EXPECT_NE(copy->Layout.get(), job->Layout.get());
    EXPECT_EQ(copy->Layout->SheetCount, 3);
    EXPECT_EQ(copy->PsState, nullptr);
    EXPECT_EQ(copy->ProgressTexts, nullptr);
    EXPECT_EQ(copy->Resolutions.size(), 2u);

    copy->Layout->SheetCount = 5;
    PrnJobCopy(job, copy);
    EXPECT_EQ(job->Layout->SheetCount, 5);
    EXPECT_NE(job->Layout.get(), copy->Layout.get());
    EXPECT_EQ(job->PsState, nullptr);
    EXPECT_EQ(job->ProgressTexts, nullptr);
    PrnJobFree(copy);
    PrnRequestFree(request);
}

TEST_F(PrintRequestTest, SmallQueries)
{
    EXPECT_EQ(PrnRectIsEmpty(0, 0, 0, 0), 1);
    EXPECT_EQ(PrnRectIsEmpty(5, 5, 5, 5), 0);
    EXPECT_EQ(PrnRectIsEmpty(0, 0, 0, 1), 0);
    EXPECT_EQ(PrnGetJobDC(nullptr), nullptr);
    PrintRequest request;
    EXPECT_EQ(PrnGetJobDC(&request), nullptr);
    EXPECT_EQ(PrnGetPaperInfo(&request, nullptr, nullptr, nullptr), 0);
}

TEST_F(PrintRequestTest, DeviceTextSplitsInPlace)
{
    struct Case {
        const char* text;
        const char* device;
        const char* driver;
        const char* port;
    } cases[] = {
        {"Laser,VSTPS,lp0:", "Laser", "VSTPS", "lp0:"},
        {"Laser, VSTPS, lp0:", "Laser", "VSTPS", "lp0:"},
        {"Laser,,lp0:", "Laser", nullptr, "lp0:"},
        {"Laser", "Laser", nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        PrintJobBlock job;
        std::strcpy(job.DeviceText, c.text);
        PrnSplitDeviceText(&job);
        auto text = [](const char* p) { return std::string(p ? p : "(none)"); };
        EXPECT_EQ(text(job.DeviceName), text(c.device)) << c.text;
        EXPECT_EQ(text(job.DriverName), text(c.driver)) << c.text;
        EXPECT_EQ(text(job.PortName), text(c.port)) << c.text;
    }
}

// A job that printed one page of a list gets the request's larger count: the short list and its
// page entries are gone (a copy of the block would read past them) and the pages are listed
// again. A list of the request's own length stays, as the names chosen in the print dialog do.
TEST_F(PrintRequestTest, ANewPageCountDropsTheListOfTheOldOne)
{
    PrintRequest* request = PrnRequestCreate();
    PrintJobBlock* job = request->Job;
    PrnRequestToJob(job, request);
    job->PageCount = 1;
    job->PageList.reset(new LONG[1]{7}, 1);
    job->Pages.reset(new PrintPageEntry[1], 1);
    job->Flags2 |= PrnFlag2ScanCurrent;
    request->PageCount = 4;
    request->FirstPage = 1;
    request->LastPage = 4;
    PrnRequestToJob(job, request);
    EXPECT_EQ(job->PageCount, 4);
    EXPECT_EQ(job->PageList, nullptr);
    EXPECT_EQ(job->Pages, nullptr);
    EXPECT_FALSE(job->Flags2 & PrnFlag2ScanCurrent);
    PrintJobBlock* copy = PrnJobDuplicate(job);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->PageList, nullptr);
    PrnJobFree(copy);
    job->Flags = (job->Flags & ~DWORD(PrnFlagPageSelection)) | PrnFlagAllPages;
    PrnPreparePageList(job);
    ASSERT_EQ(job->PageCount, 4);
    EXPECT_EQ(std::vector<LONG>(job->PageList.get(), job->PageList.get() + 4), (std::vector<LONG>{1, 2, 3, 4}));

    // The same count keeps the list.
    job->PageList[0] = 3;
    PrnRequestToJob(job, request);
    ASSERT_NE(job->PageList, nullptr);
    EXPECT_EQ(job->PageList[0], 3);
    PrnRequestFree(request);
}

TEST_F(PrintRequestTest, PageListFromTheSelection)
{
    PrintRequest* request = PrnRequestCreate();
    PrintJobBlock* job = request->Job;
    PrnRequestToJob(job, request);
    LONG listed[] = {2, 4};
    struct Case {
        DWORD selection;
        std::vector<LONG> expected;
    } cases[] = {{0, {1, 2, 3, 4, 5}}, {1u << 2, {2, 4}}, {2u << 2, {3}}};
    for (const Case& c : cases) {
        request->PageCount = 5;
        request->ListCount = 2;
        request->PageListIn = listed;
        request->CurrentPage = 3;
        job->FirstPage = 1;
        job->LastPage = 5;
        job->Flags = (job->Flags & ~DWORD(PrnFlagPageSelection)) | c.selection;
        PrnPreparePageList(job);
        ASSERT_EQ(job->PageCount, static_cast<LONG>(c.expected.size()));
        EXPECT_EQ(std::vector<LONG>(job->PageList.get(), job->PageList.get() + job->PageCount), c.expected);
        EXPECT_EQ(job->Pages[0].PageNumber, c.expected[0]);
    }
    request->PageListIn = nullptr;
    PrnRequestFree(request);
}

// The cells of a layout grid as (page, turn) pairs, in index order.
std::vector<std::pair<LONG, LONG>> cellsOf(const std::vector<PrnCellEntry>& cells)
{
    std::vector<std::pair<LONG, LONG>> pairs;
    for (const PrnCellEntry& cell : cells)
        pairs.emplace_back(cell.PageIndex, cell.Rotation);
    return pairs;
}

// Before the print dialog opens, the working copy's custom layout record holds the grid of the
// chosen built-in layout (an n-up request shows layout 1); a custom layout keeps its record.
TEST_F(PrintRequestTest, TheDialogsCopyStartsWithTheGridOfItsLayout)
{
    using Cells = std::vector<std::pair<LONG, LONG>>;
    const Cells threeAcross{{1, 0}, {2, 0}, {3, 0}};
    const struct {
        LONG layout;
        LONG across, down;
        Cells front;
    } cases[] = {
        {5, 2, 2, {{3, 180}, {2, 180}, {4, 0}, {1, 0}}},
        {4, 1, 2, {{2, 180}, {1, 0}}},
        {8, 1, 1, {{1, 0}}},
        {PrnLayoutCustom, 3, 1, threeAcross},
    };
    static CustomLayout shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        PrintRequest* request = PrnRequestCreate();
        ASSERT_NE(request, nullptr);
        PrnCustomFromBuiltIn(&request->Job->CustomLayout, 7);
        request->LayoutType = c.layout;
        request->PageCount = request->LastPage = 4;
        request->FirstPage = 1;
        shown = CustomLayout{};
        EXPECT_EQ(PrnRunOnWorkingCopy(request,
                                      [](HWND, PrintJobBlock* work) {
                                          shown = work->CustomLayout;
                                          return 0;
                                      },
                                      false),
                  0);
        EXPECT_EQ(shown.Across, c.across);
        EXPECT_EQ(shown.Down, c.down);
        EXPECT_EQ(cellsOf(shown.FrontCells), c.front);
        PrnRequestFree(request);
    }
}

} // namespace
