// Printing through CUPS: a private CUPS server (its own configuration folder, a loopback port and
// queues whose test backend writes each job into a file) takes the jobs of a printer DC and
// reports its queues' state, description and waiting jobs.
#include "platform/gdi/print.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tests/support/cupsserver.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using testing_support::CupsTestQueue;
using testing_support::WaitFor;

constexpr const char* kQueue = "Spool";

class PrintCupsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::PrivateCupsServer::Installed())
            GTEST_SKIP() << "the CUPS scheduler is not installed";
    }
    void Start(const std::vector<CupsTestQueue>& queues)
    {
        std::string error;
        ASSERT_TRUE(m_server.Start("PrintCupsTest", queues, &error)) << error;
    }

    // The spool files of this process's jobs left in the private temporary folder.
    static int spoolFiles()
    {
        char temp[MAX_PATH];
        GetTempPath(sizeof temp, temp);
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(platform::PathToHost(temp)))
            count += entry.path().filename().string().rfind("vstspool.", 0) == 0;
        return count;
    }

    // The level-2 record of a printer; false when it cannot be read.
    static bool readPrinter(const char* name, std::vector<BYTE>* buffer, const PRINTER_INFO_2** info)
    {
        HANDLE printer = nullptr;
        if (!OpenPrinter(const_cast<LPSTR>(name), &printer, nullptr))
            return false;
        DWORD needed = 0;
        GetPrinter(printer, 2, nullptr, 0, &needed);
        buffer->assign(needed, 0);
        const bool read = needed > 0 && GetPrinter(printer, 2, buffer->data(), needed, &needed);
        ClosePrinter(printer);
        *info = reinterpret_cast<const PRINTER_INFO_2*>(buffer->data());
        return read;
    }

    // Prints one page with a green square to the queue.
    static void printGreenSquare(const char* queue, const char* title)
    {
        DEVMODE mode{};
        mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
        mode.dmPrintQuality = mode.dmYResolution = 72;
        HDC dc = CreateDC(PRINTER_DRIVER_NAME, queue, nullptr, &mode);
        ASSERT_TRUE(dc);
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = title;
        ASSERT_GT(StartDoc(dc, &info), 0);
        ASSERT_GT(StartPage(dc), 0);
        HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
        RECT rect{100, 100, 200, 200};
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
    }

    testing_support::PrivateCupsServer m_server;
};

TEST_F(PrintCupsTest, AJobReachesTheQueueAsPostScript)
{
    CupsTestQueue queue;
    queue.name = kQueue;
    queue.isDefault = true;
    Start({queue});
    char name[64];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinter(name, &size));
    EXPECT_STREQ(name, kQueue);
    EXPECT_EQ(DeviceCapabilities(kQueue, nullptr, DC_COPIES, nullptr, nullptr), 999);

    DEVMODE mode{};
    mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.dmPrintQuality = mode.dmYResolution = 72;
    HDC dc = CreateDC(PRINTER_DRIVER_NAME, kQueue, nullptr, &mode);
    ASSERT_TRUE(dc);
    int before = spoolFiles();

    // An aborted job sends nothing.
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = "Aborted";
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(spoolFiles(), before);
    DeleteDC(dc);

    printGreenSquare(kQueue, "Queued");
    EXPECT_EQ(spoolFiles(), before);

    std::string out = m_server.OutputFile(kQueue);
    ASSERT_TRUE(WaitFor([&] { return testing_support::CountPostScriptPages(out) == 1; })) << m_server.ErrorLog();
    testing_support::RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, 72, 1, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(18 + 150, 18 + 150), 0x008000u);
}

// Each queue's state and reasons become status bits; its description is the comment.
TEST_F(PrintCupsTest, QueuesReportTheirStateDescriptionAndLocation)
{
    struct Case {
        CupsTestQueue queue;
        DWORD status;
    };
    std::vector<Case> cases = {
        {{"Idle", true, "Idle", true, "Laser by the door", "Room 4", {}}, 0},
        {{"Stopped", false, "Stopped", true, "", "", {}}, PRINTER_STATUS_PAUSED},
        {{"Empty", false, "Idle", true, "", "", {"media-empty-error"}},
         PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR},
        {{"Toner", false, "Idle", true, "", "", {"toner-low-report", "cover-open-warning"}},
         PRINTER_STATUS_TONER_LOW | PRINTER_STATUS_DOOR_OPEN},
        {{"Refusing", false, "Idle", false, "", "", {}}, PRINTER_STATUS_NOT_AVAILABLE},
    };
    std::vector<CupsTestQueue> queues;
    for (const Case& c : cases)
        queues.push_back(c.queue);
    Start(queues);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue.name);
        std::vector<BYTE> buffer;
        const PRINTER_INFO_2* info = nullptr;
        ASSERT_TRUE(readPrinter(c.queue.name.c_str(), &buffer, &info));
        EXPECT_STREQ(info->pPrinterName, c.queue.name.c_str());
        EXPECT_STREQ(info->pDriverName, PRINTER_DRIVER_NAME);
        EXPECT_EQ(info->pPortName, c.queue.name + ":");
        EXPECT_EQ(info->Status, c.status);
        EXPECT_EQ(info->cJobs, 0u);
        EXPECT_EQ(info->pComment, c.queue.info);
        EXPECT_EQ(info->pLocation, c.queue.location);
        EXPECT_EQ((info->Attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0, c.queue.isDefault);
        ASSERT_NE(info->pDevMode, nullptr);
        EXPECT_EQ(info->pDevMode->dmSize, sizeof(DEVMODE));
    }
}

TEST_F(PrintCupsTest, AStoppedQueueCountsTheJobsWaitingInIt)
{
    CupsTestQueue queue;
    queue.name = kQueue;
    queue.state = "Stopped";
    Start({queue});
    printGreenSquare(kQueue, "Waiting");
    std::vector<BYTE> buffer;
    const PRINTER_INFO_2* info = nullptr;
    ASSERT_TRUE(readPrinter(kQueue, &buffer, &info));
    EXPECT_EQ(info->Status, DWORD(PRINTER_STATUS_PAUSED));
    EXPECT_EQ(info->cJobs, 1u);
}

} // namespace
