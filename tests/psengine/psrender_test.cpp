// Pages drawn through the output pipeline into the PostScript sink, rendered by Ghostscript:
// the colours must land where they were drawn, and separations must give one plate per ink.
#include "fonts/fontmanager.h"
#include "foundation/cfg.h"
#include "imaging/imgmapped.h"
#include "psengine/psengine.h"
#include "platform/system/paths.h"
#include "tests/psengine/pstestjob.h"
#include "tests/support/tempdir.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PSRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        if (!PSTestHaveGhostscript())
            GTEST_SKIP() << "Ghostscript is not installed";
        ASSERT_TRUE(m_fonts.Started());
        m_font = m_fonts.Number();
        ASSERT_GE(m_font, 0);
        // The fonts configuration names the device's resident fonts.
        char path[MAX_PATH] = {};
        ASSERT_GT(CfgGetFntIniPath(path, sizeof path), 0);
        testing_support::WriteHostFile(platform::PathToHost(path), "[PSResidentFonts]\r\nArial=Helvetica,1\r\n");
    }
    static FillUniform cmyk(BYTE c, BYTE m, BYTE y, BYTE k)
    {
        FillUniform fill = {};
        fill.header.type = FillTypeUniform;
        fill.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {c, m, y, k}};
        return fill;
    }

    static void rect(WUdxHead* head, const FillUniform& fill, LONG left, LONG top, LONG right, LONG bottom)
    {
        const UdxAttributePair pair = {&fill.header, nullptr, nullptr, 0, nullptr};
        const WorldRect r{left, top, right, bottom};
        ASSERT_EQ(UdxDrawRectFromBounds(head, &pair, &r, nullptr, nullptr), UdxOk);
    }

    // A red rectangle, a blue ellipse outline, black text "HI" and a 2 x 2 image of red, green,
    // blue and yellow pixels (world units, the page centre at the origin, an inch is 254000).
    void drawContent(WUdxHead* head, UdxImage* image)
    {
        rect(head, cmyk(0, 100, 100, 0), -203200, 203200, -25400, 25400);
        OutlineRecord outline = {};
        outline.flags = OutlineKindSolid;
        outline.width = 7620;
        outline.stretch = 100;
        outline.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {100, 100, 0, 0}};
        const UdxAttributePair ring = {nullptr, &outline, nullptr, 0, nullptr};
        ASSERT_EQ(UdxDrawEllipse(head, &ring, 127000, 127000, 76200, 50800, 0, 0, 0, 0, nullptr, nullptr), UdxOk);
        const FillUniform black = cmyk(0, 0, 0, 100);
        const UdxAttributePair text = {&black.header, nullptr, nullptr, 0, nullptr};
        const WORD letters[2] = {'H', 'I'};
        const POINT positions[2] = {{-203200, -177800}, {-127000, -177800}};
        const WorldRect textBounds{-203200, -101600, -76200, -203200};
        ASSERT_EQ(UdxDrawTextW(head, &text, m_font, kFMStyleNormal, 101600, 0, nullptr, positions, letters, 2,
                               &textBounds),
                  UdxOk);
        const UdxAttributePair plain = {nullptr, nullptr, nullptr, 0, nullptr};
        const WorldRect imageRect{25400, -25400, 228600, -228600};
        ASSERT_EQ(UdxDrawBitmap(head, &plain, image, 3, &imageRect, nullptr, nullptr, 0, 0), UdxOk);
    }

    // Bottom row red, green; top row blue, yellow (bytes blue, green, red; row 0 at the bottom).
    static UdxImage* makeImage()
    {
        UdxImage* image = UdxCreateImage(1, nullptr, 2, 2, 72, 72);
        const BYTE bottom[8] = {0, 0, 255, 0, 255, 0, 0, 0};
        const BYTE top[8] = {255, 0, 0, 0, 255, 255, 0, 0};
        if (image) {
            ImgPutMappedRows(UdxGetImage(image), 24, 8, 0, 0, 2, 1, bottom);
            ImgPutMappedRows(UdxGetImage(image), 24, 8, 0, 1, 2, 1, top);
        }
        return image;
    }

    // Scans the page into the job's lists, then prints it as one page of a document.
    std::string printPage(PSTestJob& t, UdxImage* image)
    {
        t.state.FontResources = &t.fonts;
        WUdxHead* scan = UdxOpen(UdxDeviceResourceScan, &t.job);
        EXPECT_NE(scan, nullptr);
        drawContent(scan, image);
        UdxClose(scan);
        EXPECT_EQ(PSStartJob(&t.job), 1);
        PSBeginSheet(&t.job);
        ++t.job.PagesStarted;
        PSBeginPlatePage(&t.job);
        WUdxHead* head = UdxOpen(UdxDevicePostScript, &t.job);
        EXPECT_NE(head, nullptr);
        drawContent(head, image);
        UdxClose(head);
        PSEndPlatePage(&t.job);
        PSEndSheet(&t.job);
        EXPECT_EQ(PSEndJob(&t.job), 1);
        return t.text;
    }

    UdxTestLibrary m_library;
    PSTestArialScope m_fonts;
    FontNumber m_font = -1;
};

TEST_F(PSRenderTest, CompositePageShowsEachObjectInItsColourAndPlace)
{
    struct Case {
        const char* name;
        DWORD psOptions;
        DWORD options;
    };
    const Case cases[] = {
        {"level 1, text as outlines", 0, 0},
        {"level 2, text in a resident font", PSOptLevel2, PrnOptResourcesToFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PSTestJob t;
        t.job.PSOptions = c.psOptions;
        t.job.Options = c.options;
        UdxImage* image = makeImage();
        ASSERT_NE(image, nullptr);
        const std::string document = printPage(t, image);
        UdxReleaseImage(image);
        if (c.options & PrnOptResourcesToFile) {
            EXPECT_NE(document.find("/_R" + std::to_string(m_font) + "-Helvetica"), std::string::npos);
        }
        std::vector<PSTestPage> pages;
        std::string messages;
        ASSERT_EQ(PSTestRender(document, &pages, &messages), 0) << messages;
        EXPECT_EQ(messages, "");
        ASSERT_EQ(pages.size(), 1u);
        const PSTestPage& page = pages[0];
        EXPECT_EQ(PSTestColourClass(page.AtPoint(40, 104)), "red");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(12, 104)), "white");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(108, 108)), "white");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(129.6, 108)), "blue");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(93, 21)), "red");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(122, 21)), "green");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(93, 50)), "blue");
        EXPECT_EQ(PSTestColourClass(page.AtPoint(122, 50)), "yellow");
        int ink = 0;
        for (int y = 15; y < 50; ++y)
            for (int x = 10; x < 75; ++x)
                ink += PSTestColourClass(page.AtPoint(x, y)) == "black";
        EXPECT_GT(ink, 60);
    }
}

TEST_F(PSRenderTest, SeparationsGiveOnePlatePerInk)
{
    PSTestJob t;
    t.job.Flags |= PSFlagSeparations;
    ColorValue spot;
    ASSERT_EQ(ClrGetInkByPosition(0, &spot), 1);
    FillUniform spotFill = {};
    spotFill.header.type = FillTypeUniform;
    spotFill.color = spot;
    const FillUniform cyan = cmyk(100, 0, 0, 0);
    const FillUniform magenta = cmyk(0, 100, 0, 0);
    // The scan finds the spot ink and gives it a plate after the four process plates.
    WUdxHead* scan = UdxOpen(UdxDeviceResourceScan, &t.job);
    ASSERT_NE(scan, nullptr);
    rect(scan, spotFill, 25400, -25400, 127000, -127000);
    UdxClose(scan);
    ASSERT_EQ(t.plates.count, 5u);
    ASSERT_EQ(PSStartJob(&t.job), 1);
    ColorValue plate;
    for (int n = 0; SepSelectPlate(n, &t.plates, &plate); ++n) {
        t.state.CurPlate = plate;
        ++t.job.PagesStarted;
        PSSetupOverprint(&t.job);
        PSBeginPlatePage(&t.job);
        WUdxHead* head = UdxOpen(UdxDevicePostScript, &t.job);
        ASSERT_NE(head, nullptr);
        rect(head, cyan, -203200, 203200, -101600, 101600);
        rect(head, magenta, -50800, 203200, 50800, 101600);
        rect(head, spotFill, 25400, -25400, 127000, -127000);
        UdxClose(head);
        PSEndPlatePage(&t.job);
    }
    ASSERT_EQ(PSEndJob(&t.job), 1);
    char inkName[40] = {};
    SepGetColorName(&spot, inkName, sizeof inkName);
    EXPECT_NE(t.text.find("%%DocumentCustomColors: (" + PSEscapeString(inkName) + ")"), std::string::npos);
    EXPECT_NE(t.text.find("%%Pages: 5"), std::string::npos);
    std::vector<PSTestPage> pages;
    std::string messages;
    ASSERT_EQ(PSTestRender(t.text, &pages, &messages), 0) << messages;
    ASSERT_EQ(pages.size(), 5u);
    // The ink of each object appears on its own plate only.
    struct Probe {
        const char* name;
        double x;
        double y;
        int plate;
    };
    const Probe probes[] = {{"cyan", 28, 115, 0}, {"magenta", 72, 115, 1}, {"spot", 100, 50, 4}};
    for (const Probe& p : probes)
        for (int n = 0; n < 5; ++n)
            EXPECT_EQ(PSTestColourClass(pages[static_cast<size_t>(n)].AtPoint(p.x, p.y)), n == p.plate ? "black" : "white")
                << p.name << " on plate " << n;
}

} // namespace
