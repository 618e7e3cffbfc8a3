// The output problem dialog: the lines of each problem, the first button disabled when asked,
// the three endings with the cancel byte, and the box that stops further warnings.
#include "udx/prnglue/outputproblem.h"

#include "foundation/res.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"

#include <string>

namespace printui {
namespace {

struct ProblemCase {
    const char* name;
    LONG type;
    LONG enableContinue;
    int press;          // the button pressed
    int noWarningClicks; // clicks on the box before it
    bool cancelled;     // the cancel byte afterwards
};

class OutputProblemTest : public PrintUiTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(OutputProblemTest, EndsWithTheButtonPressed)
{
    const ProblemCase& c = GetParam();
    SetActiveWindow(m_owner);
    BYTE cancel = 0;
    OutputProblemRequest request;
    request.ProblemType = c.type;
    request.EnableContinue = c.enableContinue;
    request.CancelFlag = &cancel;
    std::string firstLine;
    bool skipEnabled = false;
    Then([&](HWND dialog) {
        char text[256] = {};
        GetDlgItemText(dialog, UdxIdProblemFirstLine, text, sizeof text);
        firstLine = text;
        skipEnabled = IsWindowEnabled(GetDlgItem(dialog, UdxIdProblemSkip)) != FALSE;
        for (int i = 0; i < c.noWarningClicks; ++i)
            Click(dialog, UdxIdProblemNoWarning);
        EXPECT_TRUE(IsWindow(dialog)) << "the box keeps the dialog open";
        PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(c.press), 0);
    });
    EXPECT_EQ(UdxShowOutputProblem(&request), c.press);
    EXPECT_EQ(skipEnabled, c.enableContinue != 0);
    const bool known = c.type >= 1 && c.type <= 7;
    EXPECT_EQ(firstLine, known ? std::string(ResLoadString(12320 + 16 * (c.type - 1))) : std::string());
    EXPECT_EQ(cancel != 0, c.cancelled);
    EXPECT_EQ(request.DontWarnAgain, c.noWarningClicks > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, OutputProblemTest,
    ::testing::Values(ProblemCase{"LeaveOut", 1, 1, UdxIdProblemSkip, 0, false},
                      ProblemCase{"CancelTheJob", 2, 1, UdxIdProblemCancel, 0, true},
                      ProblemCase{"ClipPathWithoutLeavingOut", 3, 0, UdxIdProblemPrint, 0, false},
                      ProblemCase{"NoWarningTickedTwiceStaysSet", 7, 1, UdxIdProblemPrint, 2, false},
                      ProblemCase{"UnknownTypeKeepsTheTemplateLines", 9, 1, UdxIdProblemPrint, 0, false}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace printui
