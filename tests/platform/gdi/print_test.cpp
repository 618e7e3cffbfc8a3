// Printers: the list, device modes and capabilities, printer DCs and their jobs, checked with
// Ghostscript where a job writes PostScript.
#include "platform/gdi/print.h"

#include "tests/support/program.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <filesystem>

using testing_support::RenderedPage;

namespace {

// Every test sees only the built-in printer: no CUPS server is asked.
class PrintTest : public testing_support::DriveTest {
protected:
    void SetUp() override
    {
        DriveTest::SetUp();
        platform::PrinterSetCupsEnabled(false);
    }
    void TearDown() override
    {
        platform::PrinterSetCupsEnabled(true);
        DriveTest::TearDown();
    }

    // A DC of the file printer at `dpi`, portrait Letter unless `orientation` says otherwise.
    static HDC fileDC(int dpi, short orientation = DMORIENT_PORTRAIT)
    {
        DEVMODE mode{};
        mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION | DM_ORIENTATION;
        mode.dmPrintQuality = static_cast<short>(dpi);
        mode.dmYResolution = static_cast<short>(dpi);
        mode.dmOrientation = orientation;
        return CreateDC(PRINTER_DRIVER_NAME, PRINTER_FILE_NAME, nullptr, &mode);
    }

    static int startDoc(HDC dc, const char* output)
    {
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = "Two slides";
        info.lpszOutput = output;
        return StartDoc(dc, &info);
    }

    // The names in the test's folder, hidden temporary files included.
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_root))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static void fillRect(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT rect{left, top, right, bottom};
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }
};

TEST_F(PrintTest, ListHasTheFilePrinterAsDefault)
{
    DWORD needed = 0, returned = 0;
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 5, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_GT(needed, sizeof(PRINTER_INFO_5));
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 5, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, 1u);
    const auto* info = reinterpret_cast<const PRINTER_INFO_5*>(buffer.data());
    EXPECT_STREQ(info->pPrinterName, PRINTER_FILE_NAME);
    EXPECT_STREQ(info->pPortName, PRINTER_FILE_PORT);
    EXPECT_TRUE(info->Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    EXPECT_FALSE(EnumPrinters(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));

    char name[8];
    DWORD size = sizeof name;
    EXPECT_FALSE(GetDefaultPrinter(name, &size));
    EXPECT_EQ(size, sizeof PRINTER_FILE_NAME);
    char full[64];
    size = sizeof full;
    ASSERT_TRUE(GetDefaultPrinter(full, &size));
    EXPECT_STREQ(full, PRINTER_FILE_NAME);
}

// The built-in printer is always ready and has no queue of its own.
TEST_F(PrintTest, TheFilePrinterIsAlwaysReady)
{
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinter(const_cast<LPSTR>(PRINTER_FILE_NAME), &printer, nullptr));
    DWORD needed = 0;
    EXPECT_FALSE(GetPrinter(printer, 2, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(needed);
    EXPECT_FALSE(GetPrinter(printer, 2, buffer.data(), needed - 1, &needed));
    ASSERT_TRUE(GetPrinter(printer, 2, buffer.data(), needed, &needed));
    const auto* info = reinterpret_cast<const PRINTER_INFO_2*>(buffer.data());
    EXPECT_STREQ(info->pPrinterName, PRINTER_FILE_NAME);
    EXPECT_STREQ(info->pPortName, PRINTER_FILE_PORT);
    EXPECT_STREQ(info->pDriverName, PRINTER_DRIVER_NAME);
    EXPECT_STREQ(info->pComment, "");
    EXPECT_EQ(info->Status, 0u);
    EXPECT_EQ(info->cJobs, 0u);
    EXPECT_TRUE(info->Attributes & PRINTER_ATTRIBUTE_DEFAULT);
    ASSERT_NE(info->pDevMode, nullptr);
    EXPECT_EQ(info->pDevMode->dmPaperSize, DMPAPER_LETTER);
    EXPECT_FALSE(GetPrinter(printer, 5, buffer.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));

    // A closed handle is stale; closing zero is harmless.
    EXPECT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(GetPrinter(printer, 2, buffer.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_TRUE(ClosePrinter(nullptr));
    HANDLE unknown = reinterpret_cast<HANDLE>(1);
    EXPECT_FALSE(OpenPrinter(const_cast<LPSTR>("No such printer"), &unknown, nullptr));
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
}

TEST_F(PrintTest, DeviceModesMergeOnlyValidFields)
{
    DEVMODE out{};
    ASSERT_EQ(DocumentProperties(nullptr, nullptr, const_cast<LPSTR>(PRINTER_FILE_NAME), nullptr, nullptr, 0),
              static_cast<LONG>(sizeof(DEVMODE)));
    struct Case {
        const char* name;
        DWORD fields;
        short orientation, paper, quality, copies;
        short wantOrientation, wantPaper, wantWidth, wantLength, wantQuality, wantCopies;
    } cases[] = {
        {"defaults", 0, 0, 0, 0, 0, DMORIENT_PORTRAIT, DMPAPER_LETTER, 2159, 2794, 300, 1},
        {"A4 landscape", DM_ORIENTATION | DM_PAPERSIZE, DMORIENT_LANDSCAPE, DMPAPER_A4, 0, 0, DMORIENT_LANDSCAPE,
         DMPAPER_A4, 2100, 2970, 300, 1},
        {"unknown values kept out", DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES, 7, 1234, 0, -3, DMORIENT_PORTRAIT,
         DMPAPER_LETTER, 2159, 2794, 300, 1},
        {"resolution clamped", DM_PRINTQUALITY | DM_COPIES, 0, 0, 5000, 5000, DMORIENT_PORTRAIT, DMPAPER_LETTER, 2159,
         2794, 600, 999},
        {"fields not named are ignored", 0, DMORIENT_LANDSCAPE, DMPAPER_A4, 72, 9, DMORIENT_PORTRAIT,
         DMPAPER_LETTER, 2159, 2794, 300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DEVMODE in{};
        in.dmFields = c.fields;
        in.dmOrientation = c.orientation;
        in.dmPaperSize = c.paper;
        in.dmPrintQuality = c.quality;
        in.dmCopies = c.copies;
        ASSERT_EQ(DocumentProperties(nullptr, nullptr, const_cast<LPSTR>(PRINTER_FILE_NAME), &out, &in,
                                     DM_IN_BUFFER | DM_OUT_BUFFER),
                  1);
        EXPECT_EQ(out.dmOrientation, c.wantOrientation);
        EXPECT_EQ(out.dmPaperSize, c.wantPaper);
        EXPECT_EQ(out.dmPaperWidth, c.wantWidth);
        EXPECT_EQ(out.dmPaperLength, c.wantLength);
        EXPECT_EQ(out.dmPrintQuality, c.wantQuality);
        EXPECT_EQ(out.dmCopies, c.wantCopies);
        EXPECT_STREQ(reinterpret_cast<const char*>(out.dmDeviceName), PRINTER_FILE_NAME);
    }
    EXPECT_EQ(DocumentProperties(nullptr, nullptr, const_cast<LPSTR>("No such printer"), &out, nullptr,
                                 DM_OUT_BUFFER),
              -1);
}

TEST_F(PrintTest, DeviceCapabilities)
{
    struct Case {
        WORD capability;
        int expected;
    } cases[] = {
        {DC_PAPERS, 5}, {DC_PAPERSIZE, 5}, {DC_PAPERNAMES, 5}, {DC_ENUMRESOLUTIONS, 4}, {DC_COPIES, 1},
        {DC_DUPLEX, 0}, {DC_SIZE, static_cast<int>(sizeof(DEVMODE))}, {DC_EXTRA, 0}, {DC_ORIENTATION, 90},
        {DC_COLORDEVICE, 1}, {999, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceCapabilities(PRINTER_FILE_NAME, PRINTER_FILE_PORT, c.capability, nullptr, nullptr), c.expected)
            << c.capability;
    std::vector<POINT> sizes(5);
    ASSERT_EQ(DeviceCapabilities(PRINTER_FILE_NAME, nullptr, DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()),
                                 nullptr),
              5);
    EXPECT_EQ(sizes[3].x, 2100); // A4, tenths of a millimetre
    EXPECT_EQ(sizes[3].y, 2970);
    EXPECT_EQ(DeviceCapabilities("No such printer", nullptr, DC_PAPERS, nullptr, nullptr), -1);
}

TEST_F(PrintTest, DeviceCapsFollowTheDeviceMode)
{
    struct Case {
        const char* name;
        short orientation;
        int index;
        int expected;
    } cases[] = {
        // Letter at 100 dpi: 850 x 1100 pixels, a quarter inch (25 pixels) unprintable around.
        {"technology", DMORIENT_PORTRAIT, TECHNOLOGY, DT_RASPRINTER},
        {"dpi", DMORIENT_PORTRAIT, LOGPIXELSX, 100},
        {"paper width", DMORIENT_PORTRAIT, PHYSICALWIDTH, 850},
        {"paper height", DMORIENT_PORTRAIT, PHYSICALHEIGHT, 1100},
        {"offset", DMORIENT_PORTRAIT, PHYSICALOFFSETX, 25},
        {"printable width", DMORIENT_PORTRAIT, HORZRES, 800},
        {"printable height", DMORIENT_PORTRAIT, VERTRES, 1050},
        {"landscape width", DMORIENT_LANDSCAPE, PHYSICALWIDTH, 1100},
        {"landscape printable height", DMORIENT_LANDSCAPE, VERTRES, 800},
        {"colours", DMORIENT_PORTRAIT, NUMCOLORS, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HDC dc = fileDC(100, c.orientation);
        ASSERT_TRUE(dc);
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.expected);
        DeleteDC(dc);
    }
    HDC ic = CreateIC(PRINTER_DRIVER_NAME, PRINTER_FILE_NAME, nullptr, nullptr);
    ASSERT_TRUE(ic);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 300);
    EXPECT_EQ(StartDoc(ic, nullptr), SP_ERROR); // an information context prints nothing
    DeleteDC(ic);
    EXPECT_EQ(CreateDC(PRINTER_DRIVER_NAME, "No such printer", nullptr, nullptr), nullptr);
}

TEST_F(PrintTest, PagesRenderWhereTheyWereDrawn)
{
    HDC dc = fileDC(72);
    ASSERT_TRUE(dc);
    std::string out = host("two.ps");
    ASSERT_GT(startDoc(dc, "D:\\two.ps"), 0);
    ASSERT_GT(StartPage(dc), 0);
    fillRect(dc, 100, 200, 200, 300, RGB(255, 0, 0));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    fillRect(dc, 0, 0, 50, 40, RGB(0, 0, 255));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"two.ps"});

    ASSERT_EQ(testing_support::CountPostScriptPages(out), 2);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(out, 72, 1, &page, &messages)) << messages;
    ASSERT_EQ(page.width, 612);
    ASSERT_EQ(page.height, 792);
    // The device's (0, 0) is the printable area's corner, 18 points in from the paper's.
    EXPECT_EQ(page.pixel(18 + 150, 18 + 250), 0xFF0000u);
    EXPECT_EQ(page.pixel(18 + 100, 18 + 200), 0xFF0000u);
    EXPECT_EQ(page.pixel(18 + 99, 18 + 250), 0xFFFFFFu);
    EXPECT_EQ(page.pixel(18 + 200, 18 + 250), 0xFFFFFFu);
    ASSERT_TRUE(testing_support::RenderPostScript(out, 72, 2, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(18 + 10, 18 + 10), 0x0000FFu);
    EXPECT_EQ(page.pixel(18 + 160, 18 + 260), 0xFFFFFFu); // the raster is cleared at StartPage
}

TEST_F(PrintTest, AnOutputFileHasTheModeOfTheFileItReplacesOrANewFiles)
{
    testing_support::ScopedUmask mask(027);
    testing_support::WriteHostFile(host("shared.ps"), "old");
    ASSERT_EQ(chmod(host("shared.ps").c_str(), 0604), 0);
    struct Case {
        const char* output;
        const char* name;
        int mode;
    };
    for (const Case& c : {Case{"D:\\new.ps", "new.ps", 0640}, Case{"D:\\shared.ps", "shared.ps", 0604}}) {
        HDC dc = fileDC(72);
        ASSERT_GT(startDoc(dc, c.output), 0);
        ASSERT_GT(StartPage(dc), 0);
        ASSERT_GT(EndPage(dc), 0);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_EQ(testing_support::HostFileMode(host(c.name)), c.mode) << c.name;
    }
}

TEST_F(PrintTest, AbortedAndFailedJobsLeaveNoFile)
{
    // An output file from before survives an aborted job unchanged.
    testing_support::WriteHostFile(host("keep.ps"), "old");
    HDC dc = fileDC(72);
    ASSERT_GT(startDoc(dc, "D:\\keep.ps"), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(testing_support::ReadHostFile(host("keep.ps")), "old");
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);

    // A DC deleted in the middle of a job drops it.
    ASSERT_GT(startDoc(dc, "D:\\gone.ps"), 0);
    ASSERT_GT(StartPage(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"keep.ps"});

    dc = fileDC(72);
    EXPECT_EQ(startDoc(dc, "D:\\missing\\out.ps"), SP_ERROR); // no such folder
    EXPECT_EQ(startDoc(dc, nullptr), SP_ERROR);               // the file printer needs a file
    EXPECT_EQ(StartPage(dc), SP_ERROR);                       // no job
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"keep.ps"});
}

TEST_F(PrintTest, PassThroughPostScriptIsThePage)
{
    HDC dc = fileDC(72);
    int query = PASSTHROUGH;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr), 1);
    query = 4242;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr), 0);

    std::string ps = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                     "0 1 0 setrgbcolor 72 72 144 144 rectfill showpage\n%%EOF\n";
    std::vector<char> block(2 + ps.size());
    WORD count = static_cast<WORD>(ps.size());
    std::memcpy(block.data(), &count, 2);
    std::memcpy(block.data() + 2, ps.data(), ps.size());
    ASSERT_GT(startDoc(dc, "D:\\raw.ps"), 0);
    ASSERT_GT(StartPage(dc), 0);
    fillRect(dc, 0, 0, 500, 700, RGB(255, 0, 0)); // not printed: the page came as PostScript
    // A count beyond the block is refused.
    EXPECT_EQ(Escape(dc, PASSTHROUGH, static_cast<int>(block.size()) - 1, block.data(), nullptr), SP_ERROR);
    EXPECT_EQ(Escape(dc, PASSTHROUGH, static_cast<int>(block.size()), block.data(), nullptr),
              static_cast<int>(ps.size()));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(testing_support::ReadHostFile(host("raw.ps")), ps);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("raw.ps"), 72, 1, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(100, 792 - 100), 0x00FF00u);
    EXPECT_EQ(page.pixel(300, 300), 0xFFFFFFu);
}

// PostScript passed through outside StartPage and EndPage shows its own pages but the last,
// which the DC shows at EndDoc, after a header of its own.
TEST_F(PrintTest, PassThroughOutsidePagesGoesIntoTheDriversPage)
{
    HDC dc = fileDC(72);
    const auto pass = [dc](const std::string& ps) {
        std::vector<char> block(2 + ps.size());
        WORD count = static_cast<WORD>(ps.size());
        std::memcpy(block.data(), &count, 2);
        std::memcpy(block.data() + 2, ps.data(), ps.size());
        return Escape(dc, PASSTHROUGH, static_cast<int>(block.size()), block.data(), nullptr);
    };
    ASSERT_GT(startDoc(dc, "D:\\driverpage.ps"), 0);
    EXPECT_GT(pass("0 1 0 setrgbcolor 72 72 144 144 rectfill showpage\n"), 0);
    EXPECT_GT(pass("1 0 0 setrgbcolor 72 72 144 144 rectfill\n"), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const std::string text = testing_support::ReadHostFile(host("driverpage.ps"));
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    RenderedPage page;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("driverpage.ps"), 72, 1, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(100, 792 - 100), 0x00FF00u);
    ASSERT_TRUE(testing_support::RenderPostScript(host("driverpage.ps"), 72, 2, &page, &messages)) << messages;
    EXPECT_EQ(page.pixel(100, 792 - 100), 0xFF0000u);
}

// Bands cover the page once; the empty band ends a page that the bands began, while a page begun
// with StartPage stays open for its EndPage.
TEST_F(PrintTest, BandsCoverThePageOnceAndEndIt)
{
    HDC dc = fileDC(72);
    ASSERT_GT(startDoc(dc, "D:\\bands.ps"), 0);
    for (bool started : {false, true}) {
        SCOPED_TRACE(started ? "StartPage first" : "bands alone");
        if (started) {
            ASSERT_GT(StartPage(dc), 0);
        }
        RECT band{};
        ASSERT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
        EXPECT_EQ(band.right, GetDeviceCaps(dc, HORZRES));
        EXPECT_EQ(band.bottom, GetDeviceCaps(dc, VERTRES));
        ASSERT_GT(Escape(dc, NEXTBAND, 0, nullptr, &band), 0);
        EXPECT_TRUE(IsRectEmpty(&band));
        // Only a page begun with StartPage is still open.
        EXPECT_EQ(EndPage(dc) > 0, started);
    }
    int copies = 5, actual = 0;
    EXPECT_EQ(Escape(dc, SETCOPYCOUNT, sizeof copies, reinterpret_cast<LPCSTR>(&copies), &actual), 1);
    EXPECT_EQ(actual, 1); // the file printer makes no copies of its own
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(testing_support::CountPostScriptPages(host("bands.ps")), 2);
}

} // namespace
