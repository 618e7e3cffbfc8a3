// The print dialog choosing the pages from the request's names: a check list of the names'
// file-name parts in place of the range controls, the current name checked at first, OK only
// with a checked name, and the checked names become the pages printed, counted from 0.
#include "controls/checklist.h"
#include "foundation/res.h"
#include "printman/printrun.h"
#include "printman/ui/dlgsupport.h"
#include "printman/ui/printdlg.h"
#include "platform/window/window.h"
#include "tests/printman/ui/printui_fixture.h"
#include "tests/support/input.h"

#include <string>
#include <vector>

namespace printui {
namespace {

constexpr int kNameColumn = 999;

std::vector<LRESULT> checks(HWND dialog)
{
    HWND list = GetDlgItem(dialog, PrnIdNameList);
    std::vector<LRESULT> out;
    for (LRESULT i = 0; i < SendMessage(list, CLM_GETCOUNT, 0, 0); ++i)
        out.push_back(SendMessage(list, CLM_GETCHECK, MAKEWPARAM(kNameColumn, i), 0));
    return out;
}

// A click on the first name's box, as the user makes it.
void toggleFirstName(HWND dialog)
{
    HWND list = GetDlgItem(dialog, PrnIdNameList);
    testing_support::MousePress(list, 8, 6);
    testing_support::MouseRelease(list, 8, 6);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class PrintByNameTest : public PrintUiTest {
protected:
    void SetUp() override
    {
        PrintUiTest::SetUp();
        m_request->DialogOptions |= PrnDlgOptCheckList;
        m_request->NameList = m_names;
        m_request->NameCount = 3;
        m_request->PageCount = 3;
        m_request->CurrentPage = 1;
    }
    void TearDown() override
    {
        m_request->NameList = nullptr;
        m_request->NameCount = 0;
        PrintUiTest::TearDown();
    }

    char m_first[32] = "C:\\talks\\intro.vst";
    char m_second[32] = "D:/decks/body.vst";
    char m_third[32] = "close.vst";
    char* m_names[3] = {m_first, m_second, m_third};
};

TEST_F(PrintByNameTest, CheckedNamesBecomeThePagesFromZero)
{
    Then([](HWND dialog) {
        EXPECT_TRUE(Visible(dialog, PrnIdNameList));
        for (int id : {PrnIdAll, PrnIdSelection, PrnIdCurrent, PrnIdRange, PrnIdRangeText, PrnIdParity}) {
            EXPECT_FALSE(Visible(dialog, id)) << id;
            EXPECT_FALSE(Enabled(dialog, id)) << id;
        }
        char caption[64] = {};
        GetDlgItemText(dialog, PrnIdRangeGroup, caption, sizeof caption);
        EXPECT_STREQ(caption, ResLoadString(12963));
        // The current name (the second, counted from 0) is checked.
        EXPECT_EQ(checks(dialog), (std::vector<LRESULT>{0, 1, 0}));
        toggleFirstName(dialog);
        EXPECT_EQ(checks(dialog), (std::vector<LRESULT>{1, 1, 0}));
        PressOk(dialog);
    });
    Then([](HWND fileDialog) { TypeFileName(fileDialog, "D:\\names.ps"); });
    ASSERT_EQ(ShowPrintDialog(), 1);
    PrintJobBlock* job = m_request->Job;
    ASSERT_EQ(job->PageCount, 2);
    EXPECT_EQ(std::vector<LONG>(job->PageList.get(), job->PageList.get() + job->PageCount), (std::vector<LONG>{0, 1}));
    // The run keeps the names chosen.
    PrnPreparePageList(job);
    ASSERT_EQ(job->PageCount, 2);
    EXPECT_EQ(std::vector<LONG>(job->PageList.get(), job->PageList.get() + job->PageCount), (std::vector<LONG>{0, 1}));
    EXPECT_EQ(job->Pages[1].PageNumber, 1);
}

TEST_F(PrintByNameTest, OkAndOptionsWaitForACheckedName)
{
    m_request->CurrentPage = 0;
    bool okWithout = true;
    bool optionsWithout = true;
    bool okAgain = false;
    Then([&](HWND dialog) {
        EXPECT_TRUE(Enabled(dialog, IDOK));
        toggleFirstName(dialog);
        okWithout = Enabled(dialog, IDOK);
        optionsWithout = Enabled(dialog, PrnIdOptions);
        // Without a checked name there is no page list to make.
        EXPECT_EQ(PrnBuildPageList(dialog, PrnDlgJob(dialog)), 0);
        toggleFirstName(dialog);
        okAgain = Enabled(dialog, IDOK) && Enabled(dialog, PrnIdOptions);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_FALSE(okWithout);
    EXPECT_FALSE(optionsWithout);
    EXPECT_TRUE(okAgain);
}

struct CurrentName {
    const char* name;
    LONG current;
    std::vector<LRESULT> checks;
};

class CurrentNameTest : public PrintByNameTest, public ::testing::WithParamInterface<CurrentName> {};

TEST_P(CurrentNameTest, IsCheckedAtFirstOrTheFirstName)
{
    m_request->CurrentPage = GetParam().current;
    std::vector<LRESULT> seen;
    Then([&seen](HWND dialog) {
        seen = checks(dialog);
        PressCancel(dialog);
    });
    EXPECT_EQ(ShowPrintDialog(), 0);
    EXPECT_EQ(seen, GetParam().checks);
}

INSTANTIATE_TEST_SUITE_P(Current, CurrentNameTest,
                         ::testing::Values(CurrentName{"Last", 2, {0, 0, 1}}, CurrentName{"PastTheEnd", 3, {1, 0, 0}},
                                           CurrentName{"Negative", -1, {1, 0, 0}}),
                         [](const ::testing::TestParamInfo<CurrentName>& info) { return std::string(info.param.name); });

} // namespace
} // namespace printui
