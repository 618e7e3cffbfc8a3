#include "controls/showpropertysheet.h"

#include "controls/nbx.h"
#include "controls/numbox.h"
#include "controls/showpropertypage.h"
#include "platform/framework/msgmap.h"
#include "tests/dialogs/dialogs_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kFirstTemplate = 310;
constexpr UINT kSecondTemplate = 311;
enum : int {
    IDC_FIRST_EDIT = 1101,
    IDC_FIRST_BUTTON = 1102,
    IDC_FIRST_BOX = 1103,
    IDC_SECOND_EDIT = 1201,
};

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}

// A page that logs its activation and applying and may refuse to be left.
class CLoggingPage : public CShowPropertyPage {
    DECLARE_DYNAMIC(CLoggingPage)
public:
    CLoggingPage(UINT nIDTemplate, const char* name) : CShowPropertyPage(nIDTemplate, 0), m_name(name) {}
    BOOL OnSetActive() override
    {
        Log().push_back(m_name + " set-active");
        return CShowPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Log().push_back(m_name + " kill-active");
        return !m_bRefuseLeave && CShowPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Log().push_back(m_name + " apply");
        return CShowPropertyPage::OnApply();
    }
    using CShowPropertyPage::ValidateNumbox;
    std::string m_name;
    BOOL m_bRefuseLeave = FALSE;

protected:
    MENU_PROBE_HANDLERS()
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNAMIC(CLoggingPage, CShowPropertyPage)
BEGIN_MESSAGE_MAP(CLoggingPage, CShowPropertyPage)
    ON_MENU_PROBE()
END_MESSAGE_MAP()

// Pages by the names of the page help table: help bases 257 and 258.
class CTransitionPropPage : public CLoggingPage {
    DECLARE_DYNAMIC(CTransitionPropPage)
public:
    CTransitionPropPage() : CLoggingPage(kFirstTemplate, "first") {}
};
IMPLEMENT_DYNAMIC(CTransitionPropPage, CLoggingPage)

class CPathPropPage : public CLoggingPage {
    DECLARE_DYNAMIC(CPathPropPage)
public:
    CPathPropPage() : CLoggingPage(kSecondTemplate, "second") {}
};
IMPLEMENT_DYNAMIC(CPathPropPage, CLoggingPage)

class CTestSheet : public CShowPropertySheet {
public:
    explicit CTestSheet(CWnd* pParent) : CShowPropertySheet("Sheet", pParent)
    {
        AddPage(&m_first);
        AddPage(&m_second);
    }
    CTransitionPropPage m_first;
    CPathPropPage m_second;

protected:
    MENU_PROBE_HANDLERS()
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestSheet, CShowPropertySheet)
    ON_MENU_PROBE()
END_MESSAGE_MAP()

class ShowPropertySheetTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        ASSERT_NE(NbxRegisterClass(), 0);
        Log().clear();
    }
    void TearDown() override
    {
        NbxUnregisterClass();
        DialogsFixture::TearDown();
    }
    // Makes the sheet modeless over the owner.
    static void Open(CTestSheet& sheet, CWnd* pOwner)
    {
        ASSERT_TRUE(sheet.Create(pOwner));
        Pump();
    }
    static HWND Item(CWnd& wnd, int id) { return ::GetDlgItem(wnd.m_hWnd, id); }
    static bool Enabled(CWnd& wnd, int id) { return ::IsWindowEnabled(Item(wnd, id)) != FALSE; }
};

} // namespace

TEST_F(ShowPropertySheetTest, ApplyNowAppliesEveryPageAndClearsTheModifiedMarks)
{
    CTestSheet sheet(&m_owner);
    bool bApplyBefore = true;
    bool bApplyWhileModified = false;
    bool bApplyAfter = true;
    BOOL bModifiedAfter = TRUE;
    std::vector<std::string> logAfterApply;
    m_owner.m_steps.push_back([&](HWND) {
        bApplyBefore = Enabled(sheet, ID_APPLY_NOW);
        sheet.m_second.SetModified(TRUE);
        bApplyWhileModified = Enabled(sheet, ID_APPLY_NOW);
        Log().clear();
        sheet.SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
        logAfterApply = Log();
        bApplyAfter = Enabled(sheet, ID_APPLY_NOW);
        bModifiedAfter = sheet.m_second.IsModified();
        Log().clear();
        sheet.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(bApplyBefore);
    EXPECT_TRUE(bApplyWhileModified);
    // The current page is asked first; every page that has a window applies.
    EXPECT_EQ(logAfterApply, (std::vector<std::string>{"first kill-active", "first apply", "second apply"}));
    EXPECT_FALSE(bApplyAfter);
    EXPECT_FALSE(bModifiedAfter);
    EXPECT_EQ(Log(), (std::vector<std::string>{"first kill-active", "first apply", "second apply"}));
}

TEST_F(ShowPropertySheetTest, AnotherPageIsShownOnlyWhenTheCurrentOneLetsGo)
{
    CTestSheet sheet(&m_owner);
    Open(sheet, &m_owner);
    EXPECT_EQ(Log(), std::vector<std::string>{"first set-active"});

    Log().clear();
    sheet.m_first.m_bRefuseLeave = TRUE;
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"first kill-active"});

    Log().clear();
    sheet.m_first.m_bRefuseLeave = FALSE;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(Log(), (std::vector<std::string>{"first kill-active", "second set-active"}));
    EXPECT_TRUE(sheet.m_second.IsWindowVisible());
    EXPECT_FALSE(sheet.m_first.IsWindowVisible());
    sheet.DestroyWindow();
}

TEST_F(ShowPropertySheetTest, HelpRequestsGiveThePagesOrTheSheetsHelpIds)
{
    CTestSheet sheet(&m_owner);
    Open(sheet, &m_owner);
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_CONTEXTHELP);
    HWND hTabs = sheet.GetTabControl()->m_hWnd;
    HWND hLabel = ::GetWindow(sheet.m_first.m_hWnd, GW_CHILD);
    ASSERT_EQ(::GetDlgCtrlID(hLabel), 0xFFFF);

    struct Row {
        HWND hItem;
        HelpCall expected;
    };
    const Row firstPageRows[] = {
        {Item(sheet.m_first, IDC_FIRST_EDIT), Popup(257, IDC_FIRST_EDIT)},
        {Item(sheet.m_first, IDC_FIRST_BUTTON), Popup(257, IDC_FIRST_BUTTON)},
        // A static text on a page: the page's topic.
        {hLabel, TopicOf(kFirstTemplate)},
        // The sheet's own buttons and its tab row.
        {Item(sheet, IDOK), Popup(450, IDOK)},
        {Item(sheet, ID_APPLY_NOW), Popup(450, ID_APPLY_NOW)},
        {hTabs, Popup(451, 0)},
    };
    for (const Row& row : firstPageRows) {
        HelpCalls().clear();
        EXPECT_EQ(SendHelpFor(sheet.m_hWnd, row.hItem), TRUE);
        ASSERT_EQ(HelpCalls().size(), 1u) << ::GetDlgCtrlID(row.hItem);
        EXPECT_EQ(HelpCalls()[0], row.expected) << ::GetDlgCtrlID(row.hItem);
    }

    // The second page answers with its own help base once it is shown.
    ASSERT_TRUE(sheet.SetActivePage(1));
    Pump();
    HelpCalls().clear();
    SendHelpFor(sheet.m_hWnd, Item(sheet.m_second, IDC_SECOND_EDIT));
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(258, IDC_SECOND_EDIT));

    // Requests that are not about a window are left alone.
    HelpCalls().clear();
    SendHelpFor(sheet.m_hWnd, Item(sheet, IDOK), HELPINFO_MENUITEM);
    EXPECT_TRUE(HelpCalls().empty());
    sheet.DestroyWindow();
}

TEST_F(ShowPropertySheetTest, TheHelpModesHitTestAnswersWithTheHelpIdUnderTheCursor)
{
    CTestSheet sheet(&m_owner);
    Open(sheet, &m_owner);
    const struct {
        CWnd* pAsked;
        HWND hUnder;
        LRESULT expected;
    } rows[] = {
        {&sheet, Item(sheet, IDOK), MAKELONG(IDOK, 450)},
        {&sheet, sheet.GetTabControl()->m_hWnd, MAKELONG(0, 451)},
        {&sheet.m_first, Item(sheet.m_first, IDC_FIRST_EDIT), MAKELONG(IDC_FIRST_EDIT, 257)},
        {&sheet.m_first, ::GetWindow(sheet.m_first.m_hWnd, GW_CHILD), static_cast<LRESULT>(HID_BASE_RESOURCE + kFirstTemplate)},
    };
    for (const auto& row : rows) {
        POINT pt = Inside(row.hUnder);
        platform::WinInjectMouseMove(pt.x, pt.y);
        Pump();
        EXPECT_EQ(row.pAsked->SendMessage(WM_HELPHITTEST, 0, 0), row.expected) << ::GetDlgCtrlID(row.hUnder);
    }
    sheet.DestroyWindow();
}

TEST_F(ShowPropertySheetTest, ThePageFontIsTheSmallFontOfTheResourceLibrarysFace)
{
    CTransitionPropPage page;
    LOGFONT lf{};
    ASSERT_NE(::GetObject(page.GetPageFont()->m_hObject, sizeof(lf), &lf), 0);
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

TEST_F(ShowPropertySheetTest, F1OnAPageShowsItsTopicAndIgnoresTheFollowingRequestUntilTheQuestionMark)
{
    CTestSheet sheet(&m_owner);
    Open(sheet, &m_owner);
    sheet.SetActiveWindow();
    ::SetFocus(Item(sheet.m_first, IDC_FIRST_EDIT));

    EXPECT_EQ(sheet.m_first.SendMessage(WM_COMMANDHELP, 0, 0), TRUE);
    SendHelpFor(sheet.m_first.m_hWnd, Item(sheet.m_first, IDC_FIRST_EDIT));
    SendHelpFor(sheet.m_first.m_hWnd, Item(sheet.m_first, IDC_FIRST_BUTTON));
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], TopicOf(kFirstTemplate));

    // The question mark, then a click on a control of the page: the page explains it.
    HelpCalls().clear();
    POINT pt = Inside(Item(sheet.m_first, IDC_FIRST_BUTTON));
    platform::WinInjectMouseMove(pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
    sheet.SendMessage(WM_SYSCOMMAND, SC_CONTEXTHELP, 0);
    Pump();
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(257, IDC_FIRST_BUTTON));

    // Any other system command of the sheet keeps the page's requests off.
    HelpCalls().clear();
    sheet.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    SendHelpFor(sheet.m_first.m_hWnd, Item(sheet.m_first, IDC_FIRST_BUTTON));
    EXPECT_TRUE(HelpCalls().empty());
    sheet.DestroyWindow();
}

TEST_F(ShowPropertySheetTest, TheWhatsThisMenuOpensAnywhereOnTheSheetButOnPagesOnlyOverControls)
{
    CTestSheet sheet(&m_owner);
    Open(sheet, &m_owner);
    HWND hLabel = ::GetWindow(sheet.m_first.m_hWnd, GW_CHILD);

    // Over a page's static text: no menu.
    SendContextMenu(sheet.m_first.m_hWnd, Inside(hLabel));
    Pump();
    EXPECT_EQ(MenuProbe::Shown(), 0);

    // Over the tab row: the menu, and its item explains the tab row.
    MenuProbe::Steps().push_back([] { Keys({VK_DOWN, VK_RETURN}); });
    SendContextMenu(sheet.m_hWnd, Inside(sheet.GetTabControl()->m_hWnd));
    Pump();
    EXPECT_EQ(MenuProbe::Shown(), 1);
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(451, 0));

    // Over a page's control: the page's menu explains the control.
    HelpCalls().clear();
    MenuProbe::Steps().push_back([] { Keys({VK_DOWN, VK_RETURN}); });
    SendContextMenu(sheet.m_first.m_hWnd, Inside(Item(sheet.m_first, IDC_FIRST_BUTTON)));
    Pump();
    EXPECT_EQ(MenuProbe::Shown(), 2);
    ASSERT_EQ(HelpCalls().size(), 1u);
    EXPECT_EQ(HelpCalls()[0], Popup(257, IDC_FIRST_BUTTON));
    sheet.DestroyWindow();
}

TEST_F(ShowPropertySheetTest, ValidateNumboxAcceptsValuesFromZeroToTheMaximum)
{
    constexpr double kInch = 254000;
    const UnitType kUnits[] = {UNIT_INCH, -1};
    // The box's text afterwards: the typed text, or the value put right.
    const struct {
        const char* typed;
        BOOL bFix;
        BOOL valid;
        const char* textAfter;
    } rows[] = {
        {"5", TRUE, TRUE, "5"},
        {"0", TRUE, TRUE, "0"},
        {"10", TRUE, TRUE, "10"},
        {"10.5", FALSE, FALSE, "10.5"},
        {"10.5", TRUE, FALSE, "10.00000"},
        {"-1", FALSE, FALSE, "-1"},
        {"-1", TRUE, FALSE, "0.00000"},
        // A text that is no number reads as 0.
        {"abc", TRUE, TRUE, "abc"},
    };
    for (const auto& row : rows) {
        CTestSheet sheet(&m_owner);
        Open(sheet, &m_owner);
        WNumbox* pBox = NbxFromItem(sheet.m_first.m_hWnd, IDC_FIRST_BOX);
        ASSERT_NE(pBox, nullptr);
        ASSERT_TRUE(pBox->Setup(nullptr, 0, -1, -1, -1, nullptr));
        ASSERT_TRUE(pBox->SetRange(0, 10 * kInch, 2 * kInch, kUnits, UNIT_INCH, 0, 0, -1));
        HWND hEdit = ::GetDlgItem(pBox->m_hWnd, WNumbox::IDC_INLINE_EDIT);
        ::SetWindowText(hEdit, row.typed);
        EXPECT_EQ(sheet.m_first.ValidateNumbox(IDC_FIRST_BOX, row.bFix), row.valid) << row.typed;
        char text[32] = "";
        ::GetWindowText(hEdit, text, sizeof(text));
        EXPECT_STREQ(text, row.textAfter) << row.typed;
        sheet.DestroyWindow();
    }

    // An item that is no number box has nothing to check.
    CTestSheet sheet(&m_owner);
    Open(sheet, &m_owner);
    EXPECT_TRUE(sheet.m_first.ValidateNumbox(IDC_FIRST_EDIT, TRUE));
    sheet.DestroyWindow();
}
