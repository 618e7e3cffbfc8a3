#include "tests/printman/printtest.h"

#include "fills/fillrecords.h"
#include "platform/gdi/print.h"
#include "platform/window/testhooks.h"

#include <filesystem>

ColorValue PrintTestRgb(BYTE r, BYTE g, BYTE b)
{
    return ColorValue{ClrModelRGB, 0, 0, {b, g, r, 0}};
}

ColorValue PrintTestCmyk(BYTE c, BYTE m, BYTE y, BYTE k)
{
    return ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {c, m, y, k}};
}

UdxResult PrintTestRect(WUdxHead* pipeline, const ColorValue& colour, const WorldRect& rect)
{
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color = colour;
    PSOptionsInit(&fill.psOptions);
    UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    return UdxDrawRectFromBounds(pipeline, &pair, &rect, nullptr, nullptr);
}

POINT PrintTestPixel(LONG x, LONG y)
{
    return POINT{306 + MulDiv(x, kPrintTestDpi, kPrintTestInch), 396 - MulDiv(y, kPrintTestDpi, kPrintTestInch)};
}

bool PrintTestInkedNear(const testing_support::RenderedPage& page, LONG x, LONG y, int reach)
{
    const POINT p = PrintTestPixel(x, y);
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (page.pixel(p.x + dx, p.y + dy) != 0xFFFFFFu)
                return true;
    return false;
}

void PrintFileTest::SetUp()
{
    DriveTest::SetUp();
    platform::PrinterSetCupsEnabled(false);
    platform::WinTestClearAnswers();
    ASSERT_TRUE(m_library.IsStarted());
}

void PrintFileTest::TearDown()
{
    platform::WinTestClearAnswers();
    platform::PrinterSetCupsEnabled(true);
    DriveTest::TearDown();
}

PrintRequest* PrintFileTest::request(int pages, const char* folder, const char* file, PrnDrawPageProc draw,
                                     void* data)
{
    PrintRequest* r = PrnRequestCreate();
    EXPECT_NE(r, nullptr);
    DEVMODE mode{};
    mode.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION;
    mode.dmPrintQuality = mode.dmYResolution = kPrintTestDpi;
    *r->Job->DevMode = mode;
    ApplyDevMode(r->Job);
    r->UseDialog = 0;
    r->Interactive = 0;
    r->DrawPage = draw;
    r->AppData = data;
    r->PageCount = pages;
    r->FirstPage = 1;
    r->LastPage = pages;
    r->LayoutType = 1;
    r->PagesDown = r->PagesAcross = 1;
    r->Precision = 45000000;
    r->PageRect = WorldRect{-4 * kPrintTestInch, 3 * kPrintTestInch, 4 * kPrintTestInch, -3 * kPrintTestInch};
    m_title = "Run test";
    m_folder = folder;
    m_file = file;
    r->Title = m_title.data();
    r->OutputDir = m_folder.data();
    r->OutputFile = m_file.data();
    return r;
}

void PrintFileTest::ApplyDevMode(PrintJobBlock* job)
{
    ASSERT_EQ(PrnQueryDevice(job, 0, 1), 1);
}

std::vector<std::string> PrintFileTest::folderNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_root))
        names.push_back(entry.path().filename().string());
    return names;
}
