// The change-case dialog run from the resource library: the initial kind's button is checked,
// OK answers the checked button's kind (sentence case when none is), Cancel keeps the initial
// kind and answers FALSE.
#include "textui/changecasedlg.h"

#include "platform/framework/app.h"
#include "platform/window/dialog.h"
#include "platform/window/winuser.h"
#include "tests/textui/textuitest.h"

#include <string>

namespace {

class ChangeCaseDialogTest : public TextUiTest {
protected:
    // The kind's button of the dialog.
    static int button(LONG nKind) { return CDlgChangeCase::IDC_FIRST_KIND + static_cast<int>(nKind); }
    // The buttons checked when the dialog shows.
    static std::string checked(HWND hDialog)
    {
        std::string marks;
        for (LONG k = 0; k < CDlgChangeCase::KindCount; ++k)
            marks += ::IsDlgButtonChecked(hDialog, button(k)) == BST_CHECKED ? 'X' : '.';
        return marks;
    }
};

TEST_F(ChangeCaseDialogTest, OkAnswersTheCheckedKind)
{
    struct Case {
        const char* name;
        LONG nInitial;
        std::string shown; // buttons 30 to 34 as the dialog opens
        int nClick;        // the button pressed before OK, 0 for none
        LONG nExpected;
    };
    const Case cases[] = {
        {"title case kept", 3, "...X.", 0, 3},
        {"upper case picked", 0, "X....", button(2), 2},
        {"toggle case picked", 1, ".X...", button(4), 4},
        {"no kind checked gives sentence case", 7, ".....", 0, 0},
        {"a negative kind checks nothing either", -1, ".....", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        m_owner.m_steps.push_back([&](HWND hDialog) {
            shown = checked(hDialog);
            if (c.nClick)
                ::SendDlgItemMessage(hDialog, c.nClick, BM_CLICK, 0, 0);
            ::PostMessage(hDialog, WM_COMMAND, IDOK, 0);
        });
        LONG nKind = -100;
        EXPECT_TRUE(TxtRunChangeCaseDialog(&nKind, c.nInitial, m_owner.GetSafeHwnd()));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(nKind, c.nExpected);
    }
}

TEST_F(ChangeCaseDialogTest, CancelAnswersFalseAndTheInitialKind)
{
    m_owner.m_steps.push_back([](HWND hDialog) {
        ::SendDlgItemMessage(hDialog, button(2), BM_CLICK, 0, 0);
        ::PostMessage(hDialog, WM_COMMAND, IDCANCEL, 0);
    });
    LONG nKind = -100;
    const HINSTANCE hBefore = AfxGetResourceHandle();
    EXPECT_FALSE(TxtRunChangeCaseDialog(&nKind, 3, m_owner.GetSafeHwnd()));
    EXPECT_EQ(nKind, 3);
    // The framework's resource module is given back.
    EXPECT_EQ(AfxGetResourceHandle(), hBefore);
}

} // namespace
