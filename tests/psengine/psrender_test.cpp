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

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// The two ways text reaches the page: drawn from the glyph outlines, or shown in the device's
// resident font.
struct PSTextRoute {
    const char* name;
    DWORD psOptions;
    DWORD options;
};
const PSTextRoute kTextRoutes[] = {
    {"level 1, text as outlines", 0, 0},
    {"level 2, text in a resident font", PSOptLevel2, PrnOptResourcesToFile},
};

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
        return printDrawing(t, [&](WUdxHead* head) { drawContent(head, image); });
    }

    // The same for any drawing.
    std::string printDrawing(PSTestJob& t, const std::function<void(WUdxHead*)>& draw)
    {
        t.state.FontResources = &t.fonts;
        WUdxHead* scan = UdxOpen(UdxDeviceResourceScan, &t.job);
        EXPECT_NE(scan, nullptr);
        draw(scan);
        UdxClose(scan);
        EXPECT_EQ(PSStartJob(&t.job), 1);
        PSBeginSheet(&t.job);
        ++t.job.PagesStarted;
        PSBeginPlatePage(&t.job);
        WUdxHead* head = UdxOpen(UdxDevicePostScript, &t.job);
        EXPECT_NE(head, nullptr);
        draw(head);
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
    for (const PSTextRoute& c : kTextRoutes) {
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
        EXPECT_GT(PSTestBlackPixels(page, 10, 15, 75, 50), 60);
    }
}

// A square outline an inch wide round the page centre (36 to 108 points), solid or dashed, under a
// band that takes in its right or its top side and cuts the two sides across it: the outline
// prints inside the band up to the band's edge, at its width, and nothing prints outside the band
// or along its edges.
TEST_F(PSRenderTest, AnOutlineUnderABandPrintsCutAtTheBand)
{
    struct Area {
        int x0, y0, x1, y1; // whole points, y up
        bool inked;
    };
    struct Case {
        const char* name;
        UdxClipShape band;
        std::vector<Area> areas;
    };
    // The band runs from -0.25 to 0.75 inch: 54 to 126 points.
    UdxClipShape xBand = {};
    xBand.kind = UdxClipXBand;
    xBand.xBand = {-63500, 190500};
    UdxClipShape yBand = {};
    yBand.kind = UdxClipYBand;
    yBand.yBand = {-63500, 190500};
    const Case cases[] = {
        {"x band",
         xBand,
         {{60, 105, 100, 111, true},
          {60, 33, 100, 39, true},
          {105, 45, 111, 99, true},
          {0, 0, 53, 144, false},
          {0, 45, 60, 99, false},
          {112, 0, 144, 144, false}}},
        {"y band",
         yBand,
         {{33, 60, 39, 100, true},
          {105, 60, 111, 100, true},
          {45, 105, 99, 111, true},
          {0, 0, 144, 53, false},
          {45, 0, 99, 60, false},
          {0, 112, 144, 144, false}}},
    };
    OutlineRecord solid = {};
    solid.flags = OutlineKindSolid;
    solid.width = 12700;
    solid.stretch = 100;
    solid.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 0, 100}};
    // Dashes and gaps of two widths (7.2 points).
    OutlineRecord dashed = solid;
    dashed.flags = OutlineKindDashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = dashed.dashes[1] = 2;
    const WorldRect square{-127000, 127000, 127000, -127000};
    for (DWORD level : {DWORD(0), PSOptLevel2}) {
        for (const OutlineRecord* outline : {&solid, &dashed}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(level ? "level 2, " : "level 1, ") +
                             (outline == &solid ? "solid, " : "dashed, ") + c.name);
                const UdxAttributePair pair = {nullptr, outline, nullptr, 0, nullptr};
                PSTestJob t;
                t.job.PSOptions = level;
                const std::string document = printDrawing(t, [&](WUdxHead* head) {
                    ASSERT_EQ(UdxPushClipShape(head, &c.band, 1), UdxOk);
                    EXPECT_EQ(UdxDrawRectFromBounds(head, &pair, &square, nullptr, nullptr), UdxOk);
                    EXPECT_EQ(UdxPopClipShape(head), UdxOk);
                });
                std::vector<PSTestPage> pages;
                std::string messages;
                ASSERT_EQ(PSTestRender(document, &pages, &messages), 0) << messages;
                EXPECT_EQ(messages, "");
                ASSERT_EQ(pages.size(), 1u);
                for (const Area& a : c.areas) {
                    const int black = PSTestBlackPixels(pages[0], a.x0, a.y0, a.x1, a.y1);
                    if (a.inked)
                        EXPECT_GT(black, 0) << a.x0 << " " << a.y0 << " " << a.x1 << " " << a.y1;
                    else
                        EXPECT_EQ(black, 0) << a.x0 << " " << a.y0 << " " << a.x1 << " " << a.y1;
                }
            }
        }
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

// With automatic spreading a filled shape without an outline grows on its plate by half its
// spread on each side: yellow is spread by (0.299 + 0.587) of the spread width, 0.886 x 0.2 inch
// = 12.76 points, so a one-inch (72-point) square prints about 84.8 points wide; without
// spreading 72.
TEST_F(PSRenderTest, ShapesGrowByTheirSpreadOnTheirPlate)
{
    for (bool spread : {false, true}) {
        PSTestJob t;
        t.job.Flags |= PSFlagSeparations;
        t.job.Options = spread ? PrnOptAutoSpread : 0;
        t.job.SpreadWidth = 50800;
        t.state.CurPlate = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {0, 0, 100, 0}};
        PSTestBeginPage(t);
        WUdxHead* head = UdxOpen(UdxDevicePostScript, &t.job);
        ASSERT_NE(head, nullptr);
        rect(head, cmyk(0, 0, 100, 0), -127000, 127000, 127000, -127000);
        UdxClose(head);
        PSTestPage page;
        ASSERT_TRUE(PSTestEndAndRender(t, &page)) << spread;
        int ink = 0;
        for (int x = 0; x < page.width; ++x)
            ink += PSTestColourClass(page.AtPoint(x, 72)) == "black";
        EXPECT_NEAR(ink, spread ? 85 : 72, 2) << spread;
    }
}

} // namespace

namespace {

// The ink rows (from the top) of the columns from..to of a page; false when there is none.
bool inkRows(const PSTestPage& page, int from, int to, int* top, int* bottom)
{
    *top = page.height;
    *bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = from; x <= to; ++x)
            if (PSTestColourClass(page.At(x, y)) == "black") {
                *top = std::min(*top, y);
                *bottom = std::max(*bottom, y);
            }
    return *bottom >= 0;
}

} // namespace

// "Ag" an inch high: the device fonts and the glyph outlines print the capital modes as
// capitals: "g" keeps its descender in the plain style, under all capitals it is a "G" as high
// as the "A", under small capitals a "G" four fifths as high.
TEST_F(PSRenderTest, TheCapitalModesOfTheStylePrintCapitals)
{
    struct Case {
        const char* name;
        LONG style;
        bool descender;
        double heightOfA; // the second letter's height over the "A"'s; 0 for not checked
    };
    const Case cases[] = {
        {"plain", kFMStyleNormal, true, 0},
        {"all capitals", kFMStyleNormal | static_cast<LONG>(kFMAllCaps), false, 1.0},
        {"small capitals", kFMStyleNormal | static_cast<LONG>(kFMSmallCaps), false, 0.8},
    };
    for (const PSTextRoute& route : kTextRoutes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.name) + ", " + c.name);
            PSTestJob t;
            t.job.PSOptions = route.psOptions;
            t.job.Options = route.options;
            const std::string document = printDrawing(t, [&](WUdxHead* head) {
                const FillUniform black = cmyk(0, 0, 0, 100);
                const UdxAttributePair pair = {&black.header, nullptr, nullptr, 0, nullptr};
                const WORD letters[2] = {'A', 'g'};
                const POINT positions[2] = {{-220000, -127000}, {0, -127000}};
                const WorldRect bounds{-220000, 254000, 254000, -254000};
                ASSERT_EQ(UdxDrawTextW(head, &pair, m_font, c.style, 254000, 0, nullptr, positions, letters, 2,
                                       &bounds),
                          UdxOk);
            });
            std::vector<PSTestPage> pages;
            std::string messages;
            ASSERT_EQ(PSTestRender(document, &pages, &messages), 0) << messages;
            EXPECT_EQ(messages, "");
            ASSERT_EQ(pages.size(), 1u);
            int topA = 0, bottomA = 0, top = 0, bottom = 0;
            ASSERT_TRUE(inkRows(pages[0], 8, 60, &topA, &bottomA));
            ASSERT_TRUE(inkRows(pages[0], 70, 143, &top, &bottom));
            // The baseline is 36 points from the bottom: row 108 counted from the top.
            EXPECT_NEAR(bottomA, 107, 2);
            if (c.descender) {
                EXPECT_GT(bottom, bottomA + 8);
                continue;
            }
            EXPECT_NEAR(bottom, bottomA, 2);
            EXPECT_NEAR(bottom - top, (bottomA - topA) * c.heightOfA, 3);
        }
}
