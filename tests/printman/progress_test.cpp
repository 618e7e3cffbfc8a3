// Progress of a run: the client's callback, the dialog's bar and lines, and Cancel.
#include "printman/ui/progress.h"

#include "printman/printrequest.h"
#include "printman/printrun.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<int> g_percents;

int record(int percent, PrintRequest*)
{
    g_percents.push_back(percent);
    return 0;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::PrinterSetCupsEnabled(false);
        ASSERT_TRUE(m_configuration.IsReady());
        m_request = PrnRequestCreate();
        ASSERT_NE(m_request, nullptr);
        m_job = m_request->Job;
        m_job->Request = m_request;
        m_job->PageCount = 2;
        ASSERT_EQ(PrnEngineStart(m_job), 1);
        m_job->Pages[0].DrawCount = 3;
        m_job->Pages[1].DrawCount = 1;
        // Progress is counted while a pipeline draws.
        m_job->Pipeline = reinterpret_cast<WUdxHead*>(this);
        g_percents.clear();
    }
    void TearDown() override
    {
        m_job->Pipeline = nullptr;
        PrnProgressClose(m_job);
        PrnEngineStop(m_job);
        PrnRequestFree(m_request);
        platform::PrinterSetCupsEnabled(true);
    }

    UdxTestConfiguration m_configuration;
    PrintRequest* m_request = nullptr;
    PrintJobBlock* m_job = nullptr;
};

TEST_F(ProgressTest, AClientCallbackGetsThePercentagesAndNoDialog)
{
    m_request->ProgressProc = record;
    ASSERT_EQ(PrnProgressOpen(nullptr, m_job), 1);
    EXPECT_EQ(m_job->PsState->ProgressWindow, nullptr);
    // Four units of the pages' draw counts.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PrnProgressStep(m_job), 0);
    EXPECT_EQ(g_percents, (std::vector<int>{25, 50, 75, 100}));
}

TEST_F(ProgressTest, ApplicationBandingNeverShowsAHundred)
{
    m_job->DeviceCaps |= PrnCapsAppBanding;
    m_request->ProgressProc = record;
    ASSERT_EQ(PrnProgressOpen(nullptr, m_job), 1);
    for (int i = 0; i < 6; ++i)
        PrnProgressStep(m_job);
    EXPECT_EQ(g_percents.back(), 99);
}

TEST_F(ProgressTest, TheDialogShowsTheJobAndCancelStopsIt)
{
    std::strcpy(m_job->DocName, "C:\\talks\\deck.vst");
    m_job->Flags &= ~DWORD(PrnFlagToFile);
    std::strcpy(m_job->DeviceText, "Laser,VSTPS,lp0:");
    PrnSplitDeviceText(m_job);
    ASSERT_EQ(PrnProgressOpen(nullptr, m_job), 1);
    HWND dialog = m_job->PsState->ProgressWindow;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(PrnProgressOpen(nullptr, m_job), 0); // one dialog a job
    char text[128];
    GetDlgItemText(dialog, 5395, text, sizeof text);
    EXPECT_STREQ(text, "deck.vst\nLaser\n(lp0)");

    // The bar grows and never shrinks.
    EXPECT_EQ(PrnProgressUpdate(m_job, 40, 1, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetProp(dialog, "PercentDone")), 40);
    EXPECT_EQ(PrnProgressUpdate(m_job, 20, 1, 0, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(GetProp(dialog, "PercentDone")), 40);
    GetDlgItemText(dialog, 5392, text, sizeof text);
    EXPECT_STREQ(text, "Page 1");

    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(m_job->Cancelled, 1);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(m_job->PsState->ProgressWindow, nullptr);
    EXPECT_EQ(PrnProgressUpdate(m_job, 60, 1, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(PrnProgressStep(m_job), 1);
}

TEST_F(ProgressTest, ThePlateLineNamesThePlateBeingPrinted)
{
    ASSERT_EQ(PrnProgressOpen(nullptr, m_job), 1);
    HWND dialog = m_job->PsState->ProgressWindow;
    ASSERT_TRUE(IsWindow(dialog));
    struct Step {
        DWORD separations;
        ColorValue plate;
        const char* line;
    };
    const Step steps[] = {
        {0, ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {100, 0, 0, 0}}, "Composite"},
        {PrnFlagSeparations, ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {100, 0, 0, 0}}, "Plate: Cyan"},
        {PrnFlagSeparations, ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 100, 0, 0}}, "Plate: Magenta"},
        {PrnFlagSeparations, ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}}, "Plate: Black"},
    };
    for (const Step& step : steps) {
        m_job->Flags = (m_job->Flags & ~DWORD(PrnFlagSeparations)) | step.separations;
        m_job->PsState->CurrentPlate = step.plate;
        EXPECT_EQ(PrnProgressUpdate(m_job, 10, 1, 0, nullptr, nullptr, nullptr), 1);
        char text[128];
        GetDlgItemText(dialog, 5393, text, sizeof text);
        EXPECT_STREQ(text, step.line);
    }
    PrnProgressClose(m_job);
}

// The third line names the tile being printed, or for a printer that bands through the program
// the cells printed; a text the caller gives replaces it.
TEST_F(ProgressTest, TheThirdLineShowsTheTileOrTheCells)
{
    ASSERT_EQ(PrnProgressOpen(nullptr, m_job), 1);
    HWND dialog = m_job->PsState->ProgressWindow;
    ASSERT_TRUE(IsWindow(dialog));
    struct Step {
        const char* name;
        DWORD tile;
        DWORD banding;
        LONG tilesStarted;
        LONG cellsDrawn;
        const char* given;
        const char* line;
    };
    const Step steps[] = {
        {"second of six tiles", PrnFlag2Tile, 0, 2, 0, nullptr, "Tile 2 of 6"},
        {"the next tile", PrnFlag2Tile, 0, 3, 0, nullptr, "Tile 3 of 6"},
        {"banding printer", 0, PrnCapsAppBanding, 0, 4, nullptr, "Cells printed: 4"},
        {"a given text", 0, PrnCapsAppBanding, 0, 5, "Sending", "Sending"},
    };
    m_job->TileCount = 6;
    PrnJobSetOutputKind(m_job, PrnOutputDriver);
    for (const Step& step : steps) {
        m_job->Flags2 = (m_job->Flags2 & ~DWORD(PrnFlag2Tile)) | step.tile;
        m_job->DeviceCaps = (m_job->DeviceCaps & ~DWORD(PrnCapsAppBanding)) | step.banding;
        m_job->TilesStarted = step.tilesStarted;
        m_job->CellsDrawn = step.cellsDrawn;
        EXPECT_EQ(PrnProgressUpdate(m_job, 10, 1, 0, nullptr, nullptr, step.given), 1) << step.name;
        char text[128];
        GetDlgItemText(dialog, 5394, text, sizeof text);
        EXPECT_STREQ(text, step.line) << step.name;
    }
    PrnProgressClose(m_job);
}

} // namespace
