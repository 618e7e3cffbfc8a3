// Printing through CUPS: a private CUPS server (its own configuration folder, a loopback port and
// queues whose test backend writes each job into a file) takes the jobs of a printer DC and
// reports its queues' state, description and waiting jobs; a queue's PPD names the fonts resident
// in its printer.
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/print.h"

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "tests/support/cupsserver.h"
#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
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
        {{"Idle", true, "Idle", true, "Laser by the door", "Room 4", {}, ""}, 0},
        {{"Stopped", false, "Stopped", true, "", "", {}, ""}, PRINTER_STATUS_PAUSED},
        {{"Empty", false, "Idle", true, "", "", {"media-empty-error"}, ""},
         PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR},
        {{"Toner", false, "Idle", true, "", "", {"toner-low-report", "cover-open-warning"}, ""},
         PRINTER_STATUS_TONER_LOW | PRINTER_STATUS_DOOR_OPEN},
        {{"Refusing", false, "Idle", false, "", "", {}, ""}, PRINTER_STATUS_NOT_AVAILABLE},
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

struct DeviceFace {
    std::string face;
    LONG weight;
    bool italic;
    BYTE charSet;
};

int CALLBACK collectDeviceFaces(const LOGFONT* font, const TEXTMETRIC* metrics, DWORD type, LPARAM data)
{
    if (type == DEVICE_FONTTYPE) {
        EXPECT_EQ(metrics->tmWeight, font->lfWeight);
        reinterpret_cast<std::vector<DeviceFace>*>(data)->push_back(
            {font->lfFaceName, font->lfWeight, font->lfItalic != 0, font->lfCharSet});
    }
    return 1;
}

int escapeSupport(HDC dc, int escape)
{
    return Escape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<LPCSTR>(&escape), nullptr);
}

class PrintCupsFontsTest : public PrintCupsTest {
protected:
    void SetUp() override
    {
        PrintCupsTest::SetUp();
        if (IsSkipped())
            return;
        CupsTestQueue fonts;
        fonts.name = "Fonts";
        fonts.isDefault = true;
        fonts.ppd = testing_support::TestPpd({"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
                                              "Helvetica-Narrow-BoldOblique", "Symbol", "ZapfChancery-MediumItalic",
                                              "Univers-Condensed"});
        CupsTestQueue plain;
        plain.name = "Plain";
        Start({fonts, plain});
    }
    static std::vector<DeviceFace> deviceFaces(HDC dc, const char* face)
    {
        std::vector<DeviceFace> faces;
        EnumFontFamilies(dc, face, collectDeviceFaces, reinterpret_cast<LPARAM>(&faces));
        return faces;
    }
};

TEST_F(PrintCupsFontsTest, ThePpdsFontsAreTheDevicesFamilies)
{
    HDC dc = CreateIC(PRINTER_DRIVER_NAME, "Fonts", nullptr, nullptr);
    ASSERT_TRUE(dc);
    // One entry a family without a name: its regular face where it has one.
    struct Family {
        const char* face;
        LONG weight;
        bool italic;
        BYTE charSet;
    };
    const Family families[] = {{"Times", FW_NORMAL, false, ANSI_CHARSET},
                               {"Helvetica-Narrow", FW_BOLD, true, ANSI_CHARSET},
                               {"Symbol", FW_NORMAL, false, SYMBOL_CHARSET},
                               {"ZapfChancery", 500, true, ANSI_CHARSET},
                               {"Univers-Condensed", FW_NORMAL, false, ANSI_CHARSET}};
    const std::vector<DeviceFace> all = deviceFaces(dc, nullptr);
    ASSERT_EQ(all.size(), std::size(families));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(families[i].face);
        EXPECT_EQ(all[i].face, families[i].face);
        EXPECT_EQ(all[i].weight, families[i].weight);
        EXPECT_EQ(all[i].italic, families[i].italic);
        EXPECT_EQ(all[i].charSet, families[i].charSet);
    }
    // Each face of a named family, matched without regard to case.
    const std::vector<DeviceFace> times = deviceFaces(dc, "TIMES");
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(times[1].weight, FW_BOLD);
    EXPECT_FALSE(times[1].italic);
    EXPECT_EQ(times[2].weight, FW_NORMAL);
    EXPECT_TRUE(times[2].italic);
    EXPECT_EQ(times[3].weight, FW_BOLD);
    EXPECT_TRUE(times[3].italic);
    DeleteDC(dc);

    // A queue without a PPD has no resident fonts.
    dc = CreateIC(PRINTER_DRIVER_NAME, "Plain", nullptr, nullptr);
    ASSERT_TRUE(dc);
    EXPECT_TRUE(deviceFaces(dc, nullptr).empty());
    DeleteDC(dc);
}

TEST_F(PrintCupsFontsTest, TheFaceNameEscapeNamesTheResidentFontOfTheSelectedFont)
{
    HDC dc = CreateIC(PRINTER_DRIVER_NAME, "Fonts", nullptr, nullptr);
    ASSERT_TRUE(dc);
    EXPECT_EQ(escapeSupport(dc, GETFACENAME), 1);
    EXPECT_EQ(escapeSupport(dc, DOWNLOADFACE), 1);
    struct Case {
        const char* face;
        LONG weight;
        bool italic;
        const char* name; // null: not resident
    };
    const Case cases[] = {
        {"Times", FW_NORMAL, false, "Times-Roman"},
        {"times", FW_BOLD, true, "Times-BoldItalic"},
        {"Times", 600, false, "Times-Bold"},  // boldness is a weight above 550
        {"Times", 550, true, "Times-Italic"},
        {"Helvetica-Narrow", FW_NORMAL, false, nullptr}, // only its bold oblique is resident
        {"Helvetica", FW_NORMAL, false, nullptr},
        {"Symbol", FW_NORMAL, false, "Symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.weight));
        LOGFONT request{};
        request.lfWeight = c.weight;
        request.lfItalic = c.italic;
        std::strcpy(request.lfFaceName, c.face);
        HFONT font = CreateFontIndirect(&request);
        HGDIOBJ previous = SelectObject(dc, font);
        char name[LF_FULLFACESIZE] = {};
        DWORD mode = 0;
        if (c.name) {
            EXPECT_EQ(Escape(dc, GETFACENAME, 0, nullptr, name), 1);
            EXPECT_STREQ(name, c.name);
            // Resident: the driver downloads nothing.
            EXPECT_EQ(Escape(dc, DOWNLOADFACE, sizeof mode, reinterpret_cast<LPCSTR>(&mode), &mode), 0);
        } else {
            EXPECT_EQ(Escape(dc, GETFACENAME, 0, nullptr, name), SP_ERROR);
            EXPECT_EQ(Escape(dc, DOWNLOADFACE, sizeof mode, reinterpret_cast<LPCSTR>(&mode), &mode), SP_ERROR);
        }
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    DeleteDC(dc);

    dc = CreateIC(PRINTER_DRIVER_NAME, "Plain", nullptr, nullptr);
    ASSERT_TRUE(dc);
    EXPECT_EQ(escapeSupport(dc, GETFACENAME), 0);
    EXPECT_EQ(escapeSupport(dc, DOWNLOADFACE), 0);
    DeleteDC(dc);
}

} // namespace
