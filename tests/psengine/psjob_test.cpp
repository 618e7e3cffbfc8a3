#include "foundation/err.h"
#include "foundation/fndhooks.h"
#include "foundation/res.h"
#include "psengine/psengine.h"
#include "tests/psengine/pstestjob.h"
#include "tests/udx/udxtestenv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

class PSJobTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_configuration.IsReady()); }

    // A document of one page with nothing drawn on it.
    std::string onePage(PSTestJob& t)
    {
        EXPECT_EQ(PSStartJob(&t.job), 1);
        PSBeginSheet(&t.job);
        ++t.job.PagesStarted;
        PSBeginPlatePage(&t.job);
        PSEndPlatePage(&t.job);
        PSEndSheet(&t.job);
        EXPECT_EQ(PSEndJob(&t.job), 1);
        return t.text;
    }

    static int count(const std::vector<std::string>& lines, const std::string& prefix)
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    UdxTestConfiguration m_configuration;
};

// The structure comments of a file: version first, one header, balanced prolog, setup and
// resource sections, a page count that matches, the trailer before %%EOF at the very end.
TEST_F(PSJobTest, FileRouteDocumentIsWellFormed)
{
    PSTestJob t;
    const WorldRect bounds{-254000, 254000, 254000, -254000};
    t.job.PageBounds = &bounds;
    t.job.PageCount = 1;
    const std::vector<std::string> lines = PSTestLines(onePage(t));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines.front(), "%!PS-Adobe-3.0");
    EXPECT_EQ(lines[1], "%%BoundingBox: -1 -1 145 145 ");
    EXPECT_EQ(lines.back(), "%%EOF");
    const std::pair<const char*, const char*> pairs[] = {{"%%BeginProlog", "%%EndProlog"},
                                                         {"%%BeginSetup", "%%EndSetup"},
                                                         {"%%BeginResource:", "%%EndResource"},
                                                         {"%%BeginPageSetup", "%%EndPageSetup"}};
    for (const auto& p : pairs) {
        EXPECT_EQ(count(lines, p.first), 1) << p.first;
        EXPECT_EQ(count(lines, p.second), 1) << p.second;
    }
    EXPECT_EQ(count(lines, "%%EndComments"), 1);
    EXPECT_EQ(count(lines, "%%Page: 1 1"), 1);
    EXPECT_EQ(count(lines, "%%Pages: (atend)"), 1);
    EXPECT_EQ(count(lines, "%%Pages: 1"), 1);
    const auto trailer = std::find(lines.begin(), lines.end(), "%%Trailer");
    ASSERT_NE(trailer, lines.end());
    EXPECT_LT(trailer - lines.begin(), static_cast<long>(lines.size()) - 1);
    // The file route has no driver wrapper and no printer options.
    EXPECT_EQ(count(lines, "userdict begin"), 0);
    EXPECT_EQ(count(lines, "%Option"), 0);
    EXPECT_EQ(count(lines, "/SepMode_5 0 def /CurrentInkName_5"), 0);
}

// A title or file name holding line breaks stays inside its comment line.
TEST_F(PSJobTest, TitleAndFileNameCannotStartPostScriptLines)
{
    PSTestJob t;
    std::strcpy(t.job.Title, "Deck\r\nerasepage");
    std::strcpy(t.job.OutputPath, "C:\\out\\a\nquit.ps");
    const std::vector<std::string> lines = PSTestLines(onePage(t));
    EXPECT_EQ(count(lines, "erasepage"), 0);
    EXPECT_EQ(count(lines, "quit"), 0);
    EXPECT_EQ(count(lines, "%%Title: Deck  erasepage"), 1);
}

TEST_F(PSJobTest, PrinterRouteWrapsTheFontSectionAndWritesCopiesOnce)
{
    PSTestJob t;
    t.job.Flags = PrnRoutePrinter;
    t.job.Copies = 3;
    ASSERT_EQ(PSStartJob(&t.job), 1);
    const std::vector<std::string> lines = PSTestLines(t.text);
    EXPECT_EQ(lines.front(), "%%BeginDocument: VistelleJob");
    EXPECT_EQ(count(lines, "/#copies 3 def"), 1);
    EXPECT_EQ(count(lines, "/#copies"), 1);
    EXPECT_EQ(t.job.Copies, 1);
    EXPECT_EQ(count(lines, "%Option: Composite"), 1);
    const auto begin = std::find(lines.begin(), lines.end(), "userdict begin");
    ASSERT_NE(begin, lines.end());
    EXPECT_EQ(*(begin + 1), "end");
    EXPECT_NE((begin + 2)->find("%EndDocument"), std::string::npos);
    EXPECT_EQ(count(lines, "%!PS-Adobe"), 0);
}

TEST_F(PSJobTest, WithoutPlateListTheJobFailsAndWritesOnlyTheWrapper)
{
    PSTestJob t;
    t.state.PlateList = nullptr;
    EXPECT_EQ(PSStartJob(&t.job), 0);
    EXPECT_EQ(t.text, "%%EndSetup\r\n");
}

TEST_F(PSJobTest, SeparatedPageNamesItsPlateAndSelectsIt)
{
    PSTestJob t;
    t.job.Flags |= PSFlagSeparations;
    ASSERT_EQ(SepSelectPlate(1, &t.plates, &t.state.CurPlate), 1);
    PSBeginPlatePage(&t.job);
    const std::vector<std::string> lines = PSTestLines(t.text);
    EXPECT_EQ(count(lines, "%%PlateColor: Magenta"), 1);
    EXPECT_EQ(count(lines, "/CurrentInkName_5 (Magenta) def"), 1);
    EXPECT_EQ(count(lines, "@sep"), 1);
}

// Error boxes shown while a test runs: their captions, answered at once.
std::vector<std::string> g_errorCaptions;

int recordBox(LPCSTR, LPCSTR caption, UINT)
{
    g_errorCaptions.push_back(caption ? caption : "");
    return 1;
}

int captionFormat(UINT id, LPSTR buffer, int size)
{
    const char* text = id == 20848 ? "%s - Error %d in %s, line %d" : "";
    std::snprintf(buffer, static_cast<size_t>(size), "%s", text);
    return static_cast<int>(std::strlen(buffer));
}

// Process plates are labelled by the resource texts 12440-12443 and inks by their names; a plate
// colour of another model is a bad argument (error 5002), reported once by each helper.
TEST_F(PSJobTest, PlateLabelsAndColoursOfAnotherModel)
{
    char label[64] = "unchanged";
    const ColorValue magenta = {ClrModelCMYK, ClrPaletteUser, 0, {0, 100, 0, 0}};
    ASSERT_EQ(SepGetPlateLabel(&magenta, label, sizeof label), 1);
    EXPECT_STREQ(label, ResLoadString(12441));
    char ink[64] = {};
    ASSERT_TRUE(ClrGetInkNameByPosition(0, ink, sizeof ink));
    const int number = ClrFindInkByName(ink, FALSE);
    ASSERT_GE(number, 0);
    const ColorValue spot = {ClrModelSpot, ClrPaletteSpot, 0,
                             {static_cast<BYTE>(number & 0xFF), static_cast<BYTE>(number >> 8), 100, 0}};
    ASSERT_NE(SepGetPlateLabel(&spot, label, sizeof label), 0);
    EXPECT_STREQ(label, ink);

    const FndHooks hooks = {captionFormat, recordBox, nullptr, nullptr, nullptr};
    FndSetHooks(&hooks);
    ErrLoadTexts();
    g_errorCaptions.clear();
    const ColorValue rgb = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 255, 0}};
    const ColorValue none = {};
    std::strcpy(label, "unchanged");
    EXPECT_EQ(SepGetColorName(&rgb, label, sizeof label), 0);
    EXPECT_EQ(SepGetPlateLabel(&rgb, label, sizeof label), 0);
    EXPECT_STREQ(label, "unchanged");
    ColorValue cmyk = rgb;
    EXPECT_EQ(SepGetColorCmyk(nullptr, &rgb, label, sizeof label, &cmyk), 0);
    EXPECT_EQ(cmyk.model, ClrModelCMYK);
    EXPECT_EQ(SepGetColorName(&none, label, sizeof label), 0) << "a plate not chosen yet";
    FndSetHooks(nullptr);
    ErrLoadTexts();
    EXPECT_EQ(g_errorCaptions, (std::vector<std::string>{
                                   "Orvex PostScript Engine - Error 5002 in COLSEP, line 157",
                                   "Orvex PostScript Engine - Error 5002 in COLSEP, line 206",
                                   "Orvex PostScript Engine - Error 5002 in COLSEP, line 252",
                               }));
}

TEST_F(PSJobTest, PlateSelectionSkipsPlatesNotPrinted)
{
    PSTestJob t;
    t.plates.entries[0].flags = 0;
    ColorValue plate;
    ASSERT_EQ(SepSelectPlate(0, &t.plates, &plate), 1);
    EXPECT_EQ(plate.comp[1], 100);
    EXPECT_EQ(SepSelectPlate(3, &t.plates, &plate), 0);
    EXPECT_EQ(plate.comp[3], 0);
}

TEST_F(PSJobTest, SpreadWidthFollowsTheLightnessOfTheFill)
{
    struct Case {
        const char* name;
        BYTE cmyk[4];
        LONG width;
    };
    const Case cases[] = {{"white", {0, 0, 0, 0}, 1000}, {"black", {0, 0, 0, 100}, 0}};
    for (const Case& c : cases) {
        PSTestJob t;
        t.job.Flags |= PSFlagSeparations;
        t.job.Options |= PrnOptAutoSpread;
        t.job.SpreadWidth = 1000;
        FillUniform fill = {};
        fill.header.type = FillTypeUniform;
        fill.color = ColorValue{ClrModelCMYK, ClrPaletteUser, 0, {c.cmyk[0], c.cmyk[1], c.cmyk[2], c.cmyk[3]}};
        OutlineRecord outline = {};
        outline.flags = OutlineKindNone;
        PSAutoSpread(&t.job, &fill.header, &outline, FALSE, 0);
        EXPECT_NEAR(outline.width, c.width, 1) << c.name;
        EXPECT_EQ(outline.psOptions.overprint, 1) << c.name;
    }
}

TEST_F(PSJobTest, TilesTranslateByColumnAndRow)
{
    PSTestJob t;
    t.job.Options |= PrnOptTiling;
    t.job.TileColumns = 3;
    t.job.TileWidth = 254000;
    t.job.TileHeight = 127000;
    PSStartTile(&t.job, 4, nullptr);
    PSEndTile(&t.job, 4);
    const std::vector<std::string> lines = PSTestLines(t.text);
    EXPECT_EQ(count(lines, "-72.00000 -36.00000 Tl"), 1);
    EXPECT_EQ(count(lines, "72.000 36.000 translate"), 1);
}

TEST_F(PSJobTest, TwoOrientationChangesGiveTheGeometryBack)
{
    PSTestJob t;
    t.job.PaperWidth = 300000;
    t.job.PrintableX = 100;
    t.job.Flags |= PrnFlagPortrait; // the paper is higher than wide
    const PrnJob before = t.job;
    const bool portrait = true;
    PSChangeOrientation(&t.job);
    EXPECT_EQ(t.job.PaperWidth, before.PaperHeight);
    // The sheet's bit follows the turned paper, so the second change turns the other way.
    EXPECT_EQ((t.job.Flags & PrnFlagPortrait) != 0, !portrait);
    PSChangeOrientation(&t.job);
    const std::vector<std::string> lines = PSTestLines(t.text);
    EXPECT_EQ(count(lines, "-90 rotate"), 1);
    EXPECT_EQ(count(lines, "90 rotate"), 1);
    EXPECT_EQ(t.job.PaperWidth, before.PaperWidth);
    EXPECT_EQ(t.job.PaperHeight, before.PaperHeight);
    EXPECT_EQ(t.job.PageLeft, before.PageLeft);
    EXPECT_EQ(t.job.PrintableX, before.PrintableX);
}

} // namespace
