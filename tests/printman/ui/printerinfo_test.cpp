// The print dialog's printer status line (the built-in printer and the queues of a private CUPS
// server, read again on the dialog's timer) and the printer information dialog of its system
// menu.
#include "printman/ui/printerinfo.h"

#include "foundation/res.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printdlg.h"
#include "platform/gdi/print.h"
#include "platform/system/clock.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"
#include "tests/support/cupsserver.h"

#include <cstdio>
#include <string>
#include <vector>

namespace printui {
namespace {

std::string itemText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

std::string joined(std::initializer_list<UINT> ids)
{
    std::string text;
    for (UINT id : ids) {
        if (!text.empty())
            text += ResLoadString(12921);
        text += ResLoadString(id);
    }
    return text;
}

std::vector<std::string> listLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char line[256] = {};
        SendDlgItemMessage(dialog, id, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
        lines.push_back(line);
    }
    return lines;
}

// The index of the printer list's entry that starts with the name; -1 when none.
int printerEntry(HWND dialog, const std::string& name)
{
    const LRESULT count = SendDlgItemMessage(dialog, PrnIdPrinterList, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = {};
        SendDlgItemMessage(dialog, PrnIdPrinterList, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text));
        if (std::string(text).rfind(name + ",", 0) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

using PrinterStatusTest = PrintUiTest;

TEST_F(PrinterStatusTest, TheFilePrinterIsTheReadyDefaultWithoutComment)
{
    Then([](HWND dialog) {
        EXPECT_EQ(itemText(dialog, PrnIdStatus), joined({12922, 12896}));
        EXPECT_EQ(itemText(dialog, PrnIdDriver), PRINTER_DRIVER_NAME);
        EXPECT_EQ(itemText(dialog, PrnIdPort), PRINTER_FILE_PORT);
        EXPECT_EQ(itemText(dialog, PrnIdComment), "");
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

// A stopped queue with a description: its status, comment and waiting jobs, read again on the
// dialog's five-second timer; going back to the file printer clears the comment.
TEST_F(PrinterStatusTest, AQueueShowsItsStateCommentAndWaitingJobs)
{
    if (!testing_support::PrivateCupsServer::Installed())
        GTEST_SKIP() << "the CUPS scheduler is not installed";
    testing_support::CupsTestQueue queue;
    queue.name = "Office";
    queue.isDefault = true;
    queue.state = "Stopped";
    queue.info = "Laser by the door";
    queue.reasons = {"toner-low-report"};
    testing_support::PrivateCupsServer server;
    std::string error;
    ASSERT_TRUE(server.Start("PrinterStatusTest", {queue}, &error)) << error;
    // The dialog's timer runs on a clock the test moves.
    struct VirtualClock {
        VirtualClock()
        {
            SYSTEMTIME start{2026, 12, 2, 15, 12, 0, 0, 0};
            platform::ClockUseVirtual(start, 100000);
        }
        ~VirtualClock() { platform::ClockUseReal(); }
    } clock;

    Then([](HWND dialog) {
        // The file printer is no longer the default.
        EXPECT_EQ(itemText(dialog, PrnIdStatus), joined({12896}));
        const int office = printerEntry(dialog, "Office");
        ASSERT_GE(office, 0);
        Choose(dialog, PrnIdPrinterList, office);
        char none[64];
        std::snprintf(none, sizeof none, ResLoadString(12923), 0);
        EXPECT_EQ(itemText(dialog, PrnIdStatus), joined({12922, 12897, 12914}) + ResLoadString(12921) + none);
        EXPECT_EQ(itemText(dialog, PrnIdPort), "Office:");
        EXPECT_EQ(itemText(dialog, PrnIdComment), "Laser by the door");

        // A job waits in the stopped queue; the timer shows it.
        HDC dc = CreateDC(PRINTER_DRIVER_NAME, "Office", nullptr, nullptr);
        ASSERT_TRUE(dc);
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "Waiting";
        ASSERT_GT(StartDoc(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        platform::ClockAdvance(5000);
    });
    Then([](HWND dialog) {
        EXPECT_EQ(itemText(dialog, PrnIdStatus), joined({12922, 12897, 12914, 12924}));
        Choose(dialog, PrnIdPrinterList, printerEntry(dialog, PRINTER_FILE_NAME));
        EXPECT_EQ(itemText(dialog, PrnIdStatus), joined({12896}));
        EXPECT_EQ(itemText(dialog, PrnIdComment), "");
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

// The file printer checks print to file; choosing a queue after it clears the box and the job's
// flag, so that the queue's job goes to the queue. Back on the file printer it is checked again.
TEST_F(PrinterStatusTest, LeavingTheFilePrinterForAQueueClearsPrintToFile)
{
    if (!testing_support::PrivateCupsServer::Installed())
        GTEST_SKIP() << "the CUPS scheduler is not installed";
    testing_support::CupsTestQueue queue;
    queue.name = "Office";
    testing_support::PrivateCupsServer server;
    std::string error;
    ASSERT_TRUE(server.Start("PrintToFileTest", {queue}, &error)) << error;
    Then([](HWND dialog) {
        PrintJobBlock* job = PrnDlgJob(dialog);
        ASSERT_NE(job, nullptr);
        Choose(dialog, PrnIdPrinterList, printerEntry(dialog, PRINTER_FILE_NAME));
        EXPECT_EQ(IsDlgButtonChecked(dialog, PrnIdToFile), BST_CHECKED);
        EXPECT_NE(job->Flags & PrnFlagToFile, 0u);
        Choose(dialog, PrnIdPrinterList, printerEntry(dialog, "Office"));
        EXPECT_EQ(itemText(dialog, PrnIdPort), "Office:");
        EXPECT_EQ(IsDlgButtonChecked(dialog, PrnIdToFile), BST_UNCHECKED);
        EXPECT_EQ(job->Flags & PrnFlagToFile, 0u);
        Choose(dialog, PrnIdPrinterList, printerEntry(dialog, PRINTER_FILE_NAME));
        EXPECT_EQ(IsDlgButtonChecked(dialog, PrnIdToFile), BST_CHECKED);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

TEST_F(PrinterStatusTest, TheSystemMenuOpensThePrinterInformation)
{
    Then([](HWND dialog) { PostMessage(dialog, WM_SYSCOMMAND, PrnSysMenuPrinterInfo, 0); });
    Then([](HWND info) {
        EXPECT_EQ(itemText(info, PrnIdInfoNames), std::string(PRINTER_FILE_NAME) + ",VSTPS.drv,FILE:");
        const std::vector<std::string> mode = listLines(info, PrnIdInfoDevMode);
        ASSERT_EQ(mode.size(), 17u);
        EXPECT_EQ(mode[0], std::string(ResLoadString(12521)) + PRINTER_FILE_NAME);
        EXPECT_EQ(mode[2], std::string(ResLoadString(12523)) + "0x" + [] {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%zx", sizeof(DEVMODE));
            return std::string(hex);
        }());
        EXPECT_EQ(mode[6], std::string(ResLoadString(12527)) + std::to_string(DMPAPER_LETTER));
        // The head lines and the fields the record holds are selected: the file printer's record
        // has no paper source (bit 9, line 11) and no duplex field (bit 12, line 14).
        for (int line = 0; line < 17; ++line) {
            const bool selected = line != 11 && line != 14;
            EXPECT_EQ(SendDlgItemMessage(info, PrnIdInfoDevMode, LB_GETSEL, line, 0) > 0, selected) << line;
        }
        const std::vector<std::string> device = listLines(info, PrnIdInfoDevice);
        ASSERT_EQ(device.size(), 16u);
        EXPECT_EQ(device[0], ResLoadString(12551));
        char line[128];
        std::snprintf(line, sizeof line, ResLoadString(12539), 8500L, 11000L);
        EXPECT_EQ(device[2], line);
        std::snprintf(line, sizeof line, ResLoadString(12544), ResLoadString(12547));
        EXPECT_EQ(device[7], line);
        std::snprintf(line, sizeof line, ResLoadString(12550), ResLoadString(12554));
        EXPECT_EQ(device[8], line) << "the printer does not band";
        std::snprintf(line, sizeof line, ResLoadString(12548), ResLoadString(12553));
        EXPECT_EQ(device[11], line);
        PressOk(info);
    });
    Then([](HWND dialog) {
        // Back in the print dialog, which still has its job.
        EXPECT_NE(PrnDlgJob(dialog), nullptr);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
}

} // namespace
} // namespace printui
