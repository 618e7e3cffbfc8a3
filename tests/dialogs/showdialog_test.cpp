#include "controls/showdialog.h"

#include "controls/dialoghelp.h"
#include "foundation/help.h"
#include "platform/framework/app.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/system/modules.h"
#include "tests/dialogs/dialogs_fixture.h"

#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr UINT kTestTemplate = 300;
enum : int {
    IDC_LABEL_NUMBERED = 1010,
    IDC_BUTTON = 1020,
    IDC_EDIT = 1030,
    IDC_DISABLED = 1040,
    IDC_HIDDEN = 1050,
};

HelpCall Topic() { return TopicOf(kTestTemplate); }

// The test dialog: its class name is in no help table. While a menu it owns waits for input,
// it runs the next step.
class CHelpTestDialog : public CShowDialog {
    DECLARE_DYNAMIC(CHelpTestDialog)
public:
    CHelpTestDialog() : CShowDialog(kTestTemplate, nullptr) {}
    std::vector<std::function<void()>> m_menuSteps;
    int m_nMenusShown = 0;

protected:
    LRESULT OnEnterIdle(WPARAM wParam, LPARAM)
    {
        if (wParam == MSGF_MENU && !m_menuSteps.empty()) {
            auto step = m_menuSteps.front();
            m_menuSteps.erase(m_menuSteps.begin());
            step();
        }
        return 0;
    }
    LRESULT OnInitMenuPopup(WPARAM, LPARAM)
    {
        ++m_nMenusShown;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(CHelpTestDialog, CShowDialog)
BEGIN_MESSAGE_MAP(CHelpTestDialog, CShowDialog)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

// Dialog classes by the names of the dialog help table (help bases 343 and 0).
class CGotoSlideDlg : public CHelpTestDialog {
    DECLARE_DYNAMIC(CGotoSlideDlg)
};
IMPLEMENT_DYNAMIC(CGotoSlideDlg, CHelpTestDialog)

class CPlayerDlg : public CHelpTestDialog {
    DECLARE_DYNAMIC(CPlayerDlg)
};
IMPLEMENT_DYNAMIC(CPlayerDlg, CHelpTestDialog)

class ShowDialogTest : public DialogsFixture {
protected:
    // Makes the dialog modeless over the owner and shows it.
    void Open(CHelpTestDialog& dlg)
    {
        ASSERT_TRUE(dlg.Create(kTestTemplate, &m_owner));
        dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    static void SendHelpFor(CWnd& dlg, HWND hWndItem, int nContextType = HELPINFO_WINDOW)
    {
        EXPECT_EQ(DialogsFixture::SendHelpFor(dlg.m_hWnd, hWndItem, nContextType), TRUE);
    }
    static void SendContextMenu(CWnd& dlg, POINT pt) { DialogsFixture::SendContextMenu(dlg.m_hWnd, pt); }
};

} // namespace

TEST(DialogHelpTables, ClassNamesAreComparedWholeAndWithCase)
{
    const struct {
        const DialogHelpEntry* table;
        int count;
        LPCSTR name;
        WORD base;
    } rows[] = {
        {g_dialogHelpTable, 30, "CColorPref", 348},
        {g_dialogHelpTable, 30, "CInsertSlideDialog", 365},
        {g_dialogHelpTable, 30, "CPlayerDlg", 0},
        {g_dialogHelpTable, 30, "ccolorpref", 0},
        {g_dialogHelpTable, 30, "CColorPre", 0},
        {g_dialogHelpTable, 30, "CColorPrefs", 0},
        {g_dialogHelpTable, 30, nullptr, 0},
        // The same name in two tables: each table answers for itself.
        {g_pageHelpTable, 30, "CWizardVstTitle", 270},
        {g_wizardPageHelpTable, 4, "CWizardVstTitle", 2080},
        {g_wizardPageHelpTable, 4, "CInsertSlidesPage", 2083},
        {g_pageHelpTable, 30, "CBackgroundLayoutProperties", 279},
        {g_pageHelpTable, 30, "CCollectionPropPage", 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DialogHelpFindBase(row.table, row.count, row.name), row.base) << (row.name ? row.name : "(null)");
}

TEST_F(ShowDialogTest, TheDialogGetsTheQuestionMarkButton)
{
    CHelpTestDialog dlg;
    Open(dlg);
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_CONTEXTHELP);
    dlg.DestroyWindow();
}

TEST_F(ShowDialogTest, AHelpRequestForAWindowShowsItsControlsPopupOrTheDialogsTopic)
{
    CGotoSlideDlg gotoSlide;
    CPlayerDlg player;
    CHelpTestDialog unlisted;
    Open(gotoSlide);
    Open(player);
    Open(unlisted);
    HWND hUnnumberedLabel = ::GetWindow(::GetWindow(gotoSlide.m_hWnd, GW_CHILD), GW_HWNDFIRST);
    ASSERT_EQ(::GetDlgCtrlID(hUnnumberedLabel), 0xFFFF);
    HWND hNoIdButton = ::GetWindow(gotoSlide.GetDlgItem(IDC_HIDDEN)->m_hWnd, GW_HWNDNEXT);
    ASSERT_EQ(::GetDlgCtrlID(hNoIdButton), 0xFFFF);

    const struct {
        CHelpTestDialog* pDlg;
        std::function<HWND(CWnd&)> item;
        HelpCall expected;
    } rows[] = {
        {&gotoSlide, [](CWnd& d) { return d.GetDlgItem(IDC_BUTTON)->m_hWnd; }, Popup(343, IDC_BUTTON)},
        {&gotoSlide, [](CWnd& d) { return d.GetDlgItem(IDC_EDIT)->m_hWnd; }, Popup(343, IDC_EDIT)},
        // Disabled and hidden controls are still found at their place.
        {&gotoSlide, [](CWnd& d) { return d.GetDlgItem(IDC_DISABLED)->m_hWnd; }, Popup(343, IDC_DISABLED)},
        {&gotoSlide, [](CWnd& d) { return d.GetDlgItem(IDC_HIDDEN)->m_hWnd; }, Popup(343, IDC_HIDDEN)},
        // Static texts, whatever their id, and controls numbered 0xFFFF explain the dialog.
        {&gotoSlide, [&](CWnd&) { return hUnnumberedLabel; }, Topic()},
        {&gotoSlide, [](CWnd& d) { return d.GetDlgItem(IDC_LABEL_NUMBERED)->m_hWnd; }, Topic()},
        {&gotoSlide, [&](CWnd&) { return hNoIdButton; }, Topic()},
        // The dialog itself: its top-left point lies on its frame, outside every control.
        {&gotoSlide, [](CWnd& d) { return d.m_hWnd; }, Topic()},
        // Help base 0 and classes in no table: the bare control id.
        {&player, [](CWnd& d) { return d.GetDlgItem(IDC_BUTTON)->m_hWnd; }, Popup(0, IDC_BUTTON)},
        {&unlisted, [](CWnd& d) { return d.GetDlgItem(IDC_EDIT)->m_hWnd; }, Popup(0, IDC_EDIT)},
    };
    for (const auto& row : rows) {
        HelpCalls().clear();
        HWND hItem = row.item(*row.pDlg);
        SendHelpFor(*row.pDlg, hItem);
        ASSERT_EQ(HelpCalls().size(), 1u) << ::GetDlgCtrlID(hItem);
        EXPECT_EQ(HelpCalls()[0], row.expected) << ::GetDlgCtrlID(hItem);
    }

    // Requests about menu items are not the dialog's business.
    HelpCalls().clear();
    SendHelpFor(gotoSlide, gotoSlide.GetDlgItem(IDC_BUTTON)->m_hWnd, HELPINFO_MENUITEM);
    EXPECT_TRUE(HelpCalls().empty());
    for (CWnd* pDlg : {static_cast<CWnd*>(&gotoSlide), static_cast<CWnd*>(&player), static_cast<CWnd*>(&unlisted)})
        pDlg->DestroyWindow();
}

TEST_F(ShowDialogTest, TheQuestionMarkButtonThenAClickExplainsTheControlClicked)
{
    CGotoSlideDlg dlg;
    Open(dlg);
    const struct {
        HWND hTarget;
        HelpCall expected;
    } rows[] = {
        {dlg.GetDlgItem(IDC_BUTTON)->m_hWnd, Popup(343, IDC_BUTTON)},
        {dlg.GetDlgItem(IDC_LABEL_NUMBERED)->m_hWnd, Topic()},
    };
    for (const auto& row : rows) {
        HelpCalls().clear();
        POINT pt = Inside(row.hTarget);
        platform::WinInjectMouseMove(pt.x, pt.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
        dlg.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
        Pump();
        ASSERT_EQ(HelpCalls().size(), 1u);
        EXPECT_EQ(HelpCalls()[0], row.expected);
    }
    dlg.DestroyWindow();
}

TEST_F(ShowDialogTest, F1ThroughTheFrameworkShowsTheTopicOnceAndNoSecondPopup)
{
    CGotoSlideDlg dlg;
    Open(dlg);
    dlg.GetDlgItem(IDC_BUTTON)->SetFocus();

    // The framework's command help, then the WM_HELP of the same key press.
    EXPECT_EQ(dlg.SendMessage(WM_COMMANDHELP, 0, 0), TRUE);
    Key(VK_F1);
    Pump();
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Topic());

    // Only once: the next F1 explains the focused control.
    HelpCalls().clear();
    Key(VK_F1);
    Pump();
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(343, IDC_BUTTON));

    // The question-mark button drops a skip left over from the framework's help.
    HelpCalls().clear();
    dlg.SendMessage(WM_COMMANDHELP, 0, 0);
    HelpCalls().clear();
    POINT pt = Inside(dlg.GetDlgItem(IDC_EDIT)->m_hWnd);
    platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
    dlg.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    Pump();
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(343, IDC_EDIT));
    dlg.DestroyWindow();
}

TEST_F(ShowDialogTest, ARightClickOffersTheMenuOnlyOverControls)
{
    CGotoSlideDlg dlg;
    Open(dlg);
    RECT client;
    dlg.GetClientRect(&client);
    POINT background{client.right - 3, client.bottom - 3};
    dlg.ClientToScreen(&background);

    // No menu over static texts and the background.
    for (POINT pt : {Inside(dlg.GetDlgItem(IDC_LABEL_NUMBERED)->m_hWnd), background}) {
        SendContextMenu(dlg, pt);
        Pump();
    }
    EXPECT_EQ(dlg.m_nMenusShown, 0);
    EXPECT_TRUE(HelpCalls().empty());

    // Over a disabled control: the menu; its item explains the control.
    bool bMenuOpen = false;
    dlg.m_menuSteps.push_back([&] {
        bMenuOpen = ::FindWindow("#32768", nullptr) != nullptr;
        Keys({VK_DOWN, VK_RETURN});
    });
    SendContextMenu(dlg, Inside(dlg.GetDlgItem(IDC_DISABLED)->m_hWnd));
    Pump();
    EXPECT_TRUE(bMenuOpen);
    EXPECT_EQ(dlg.m_nMenusShown, 1);
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(343, IDC_DISABLED));

    // Leaving the menu asks for nothing.
    HelpCalls().clear();
    dlg.m_menuSteps.push_back([] { Key(VK_ESCAPE); });
    SendContextMenu(dlg, Inside(dlg.GetDlgItem(IDC_EDIT)->m_hWnd));
    Pump();
    EXPECT_EQ(dlg.m_nMenusShown, 2);
    EXPECT_TRUE(HelpCalls().empty());
    dlg.DestroyWindow();
}

TEST_F(ShowDialogTest, ARealRightClickOnAControlOpensTheMenu)
{
    CGotoSlideDlg dlg;
    Open(dlg);
    dlg.m_menuSteps.push_back([] { Keys({VK_DOWN, VK_RETURN}); });
    POINT pt = Inside(dlg.GetDlgItem(IDC_BUTTON)->m_hWnd);
    platform::WinInjectMouseMove(pt.x, pt.y);
    platform::WinInjectMouseButton(VK_RBUTTON, true, pt.x, pt.y);
    platform::WinInjectMouseButton(VK_RBUTTON, false, pt.x, pt.y);
    Pump();
    EXPECT_EQ(dlg.m_nMenusShown, 1);
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(343, IDC_BUTTON));
    dlg.DestroyWindow();
}
