// The PostScript complexity check: a print whose page holds a path longer than the check allows
// asks the user through the output problem dialog, whose answer decides what is printed
// (rendered with Ghostscript); the fountain test on its own.
#include "tests/printman/printtest.h"
#include "tests/printman/ui/printui_fixture.h"

#include "fills/fillrecords.h"
#include "foundation/res.h"
#include "printman/printrun.h"
#include "printman/ui/printdlg.h"
#include "udx/prnglue/outputproblem.h"
#include "udx/udxpscheck.h"

#include <cmath>
#include <filesystem>
#include <vector>

namespace printui {
namespace {

constexpr LONG kInch = kPrintTestInch;

struct CheckPage {
    int longPaths = 1; // black polygons of 1600 corners, side by side left of the centre
    int warnings = 0;  // output problem dialogs seen
};

CheckPage* g_page = nullptr;

// A closed black polygon of n corners and half an inch radius around (cx, 0).
UdxResult drawPolygon(WUdxHead* pipeline, int n, LONG cx)
{
    std::vector<POINT> points;
    std::vector<BYTE> types(static_cast<size_t>(n), UdxNodeLine);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        points.push_back(POINT{cx + static_cast<LONG>(kInch / 2 * std::cos(a)), static_cast<LONG>(kInch / 2 * std::sin(a))});
    }
    types[0] = UdxNodeMove;
    types.back() |= UdxNodeClose;
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color = PrintTestRgb(0, 0, 0);
    PSOptionsInit(&fill.psOptions);
    const UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect bounds{cx - kInch / 2, kInch / 2, cx + kInch / 2, -kInch / 2};
    return UdxDrawPath(pipeline, &pair, n, points.data(), types.data(), &bounds, nullptr);
}

// The long polygons left of the centre and a red square of an inch right of it.
int drawCheckPage(WUdxHead* pipeline, LONG, LONG, PrintRequest*)
{
    for (int i = 0; i < g_page->longPaths; ++i)
        drawPolygon(pipeline, 1600, -kInch - i * 2 * kInch);
    return PrintTestRect(pipeline, PrintTestRgb(255, 0, 0), WorldRect{kInch / 2, kInch / 2, 3 * kInch / 2, -kInch / 2});
}

struct WarningCase {
    const char* name;
    int longPaths;
    int press;            // the button of the output problem dialog
    bool noMoreWarnings;  // tick the box first
    DWORD extraOptions;   // further bits of the job's option word
    int warnings;         // dialogs expected
    bool polygonsPrinted; // the long paths are on the page
    bool printed;         // the job ends with a file
};

class PSCheckTest : public PrintUiTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(PSCheckTest, ALongPathAsksBeforeItPrints)
{
    const WarningCase& c = GetParam();
    CheckPage page;
    page.longPaths = c.longPaths;
    g_page = &page;
    m_request->DrawPage = drawCheckPage;
    m_request->PageCount = m_request->LastPage = m_request->CurrentPage = 1;
    Then([](HWND dialog) { PressOk(dialog); });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\check.ps"); });
    ASSERT_EQ(PrnShowPrintDialog(m_request), 1);
    // A printer that takes paths of 2000 points, with the complexity check on.
    m_request->Job->PathPointLimit = 2000;
    EXPECT_TRUE(m_request->Job->Flags3 & UdxCheckComplexity) << "printers check by default";
    m_request->Job->Flags3 |= c.extraOptions;
    for (int i = 0; i < c.warnings; ++i)
        Then([&c, &page](HWND dialog) {
            ++page.warnings;
            char first[256] = {};
            GetDlgItemText(dialog, UdxIdProblemFirstLine, first, sizeof first);
            EXPECT_STREQ(first, ResLoadString(12320)) << "the long path's text";
            if (c.noMoreWarnings)
                Click(dialog, UdxIdProblemNoWarning);
            PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(c.press), 0);
        });
    ASSERT_EQ(PrnPrint(m_request), 1);
    g_page = nullptr;
    EXPECT_EQ(page.warnings, c.warnings);
    if (!c.printed) {
        EXPECT_FALSE(std::filesystem::exists(host("check.ps")));
        return;
    }
    testing_support::RenderedPage rendered;
    std::string messages;
    ASSERT_TRUE(testing_support::RenderPostScript(host("check.ps"), kPrintTestDpi, 1, &rendered, &messages)) << messages;
    const POINT square = PrintTestPixel(kInch, 0);
    EXPECT_EQ(testing_support::ColourClass(rendered.pixel(square.x, square.y)), "red");
    for (int i = 0; i < c.longPaths; ++i) {
        const POINT polygon = PrintTestPixel(-kInch - i * 2 * kInch, 0);
        EXPECT_EQ(testing_support::ColourClass(rendered.pixel(polygon.x, polygon.y)), c.polygonsPrinted ? "black" : "white")
            << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PSCheckTest,
    ::testing::Values(WarningCase{"LeftOut", 1, UdxIdProblemSkip, false, 0, 1, false, true},
                      WarningCase{"Printed", 1, UdxIdProblemPrint, false, 0, 1, true, true},
                      WarningCase{"CancelsTheJob", 1, UdxIdProblemCancel, false, 0, 1, false, false},
                      WarningCase{"EachItemAsks", 2, UdxIdProblemPrint, false, 0, 2, true, true},
                      WarningCase{"NoMoreWarningsForTheJob", 2, UdxIdProblemPrint, true, 0, 1, true, true},
                      WarningCase{"ChecksOff", 1, UdxIdProblemPrint, false, UdxCheckComplexityOff, 0, true, true}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// A linear fountain of two stops over the bounds: the check's verdict with no screen frequency.
struct BandCase {
    const char* name;
    LONG width, height; // inches x 1000
    LONG angle;         // degrees
    WORD steps;
    DWORD options;
    bool bands;
};

TEST(PSCheckFountainTest, ShortFountainsOverLongDistancesBand)
{
    const BandCase cases[] = {
        {"three inches at 0 degrees over 50 steps", 3000, 500, 0, 50, 0, true},
        {"one inch", 1000, 500, 0, 50, 0, false},
        {"90 degrees measures the height", 3000, 1000, 90, 50, 0, false},
        {"45 degrees measures the diagonal", 2200, 2200, 45, 50, 0, true},
        {"the steps do not cap the shades", 3000, 500, 0, 50, UdxCheckStepsDoNotCap, false},
        {"no steps: the job's", 3000, 500, 0, 0, 0, true},
    };
    PrnJob job;
    job.FountainSteps = 64;
    for (const BandCase& c : cases) {
        job.PSOptions = c.options;
        const WUdxPostScriptCheckFilter::Setup setup{300, 0, true, true, &job};
        WUdxPostScriptCheckFilter filter(nullptr, nullptr, setup);
        FillFountain fountain{};
        fountain.header.type = FillTypeFountain;
        fountain.kind = 1;
        fountain.angle = c.angle * 1000000;
        fountain.steps = c.steps;
        fountain.stopCount = 2;
        fountain.stops[0].color = PrintTestCmyk(0, 0, 0, 0);
        fountain.stops[1].color = PrintTestCmyk(0, 0, 0, 100);
        const WorldRect bounds{0, c.height * kInch / 1000, c.width * kInch / 1000, 0};
        EXPECT_EQ(filter.FountainWillBand(&fountain, &bounds), c.bands) << c.name;
    }
}

} // namespace
} // namespace printui
