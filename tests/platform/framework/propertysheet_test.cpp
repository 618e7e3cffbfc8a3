// CPropertySheet and CPropertyPage: page changes by Ctrl+Tab, Ctrl+Shift+Tab and the tab
// control with the current page's say, Apply Now after SetModified, OK and Cancel telling
// every page, and the wizard's Back, Next and Finish.
#include "dialogfixture.h"

#include "platform/framework/ddx.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/propertypage.h"
#include "platform/framework/propertysheet.h"

#include <string>
#include <vector>

namespace {

enum : int { IDC_VALUE = 200 };

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// A page with one edit bound to a string; typing marks the page modified.
class CTestPage : public CPropertyPage {
public:
    explicit CTestPage(const char* name, DWORD dwStyle = WS_CHILD | DS_CONTROL)
        : m_name(name), m_template(dwStyle, 0, 0, 160, 80, name, "MS Sans Serif")
    {
        m_template.Add("Edit", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12, IDC_VALUE);
        m_lpDialogTemplate = m_template.Get();
    }

    BOOL OnInitDialog() override
    {
        BOOL bResult = CPropertyPage::OnInitDialog();
        m_bReady = true;
        return bResult;
    }
    BOOL OnSetActive() override
    {
        Events().push_back(m_name + ":setactive");
        if (m_wizardButtons != 0)
            GetSheet()->SetWizardButtons(m_wizardButtons);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Events().push_back(m_name + ":killactive");
        return !m_refuseLeave && CPropertyPage::OnKillActive();
    }
    void OnOK() override { Events().push_back(m_name + ":ok"); }
    void OnCancel() override { Events().push_back(m_name + ":cancel"); }
    LRESULT OnWizardNext() override
    {
        Events().push_back(m_name + ":wiznext");
        return CPropertyPage::OnWizardNext();
    }
    LRESULT OnWizardBack() override
    {
        Events().push_back(m_name + ":wizback");
        return CPropertyPage::OnWizardBack();
    }
    BOOL OnWizardFinish() override
    {
        Events().push_back(m_name + ":wizfinish");
        return CPropertyPage::OnWizardFinish();
    }

    std::string m_name;
    CString m_value;
    bool m_refuseLeave = false;
    DWORD m_wizardButtons = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_VALUE, m_value); }
    // Showing the value at first also changes the edit; only the user's changes count.
    void OnValueChange()
    {
        if (m_bReady)
            SetModified(TRUE);
    }
    void OnHelpNotify(NMHDR*, LRESULT*) { Events().push_back(m_name + ":help"); }
    DECLARE_MESSAGE_MAP()

private:
    platform::DlgTemplateWriter m_template;
    bool m_bReady = false;
};

BEGIN_MESSAGE_MAP(CTestPage, CPropertyPage)
    ON_EN_CHANGE(IDC_VALUE, OnValueChange)
    ON_NOTIFY(PSN_HELP, 0, OnHelpNotify)
END_MESSAGE_MAP()

class PropertySheetTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        Events().clear();
    }
    static bool Enabled(const CPropertySheet& sheet, int id) { return ::IsWindowEnabled(::GetDlgItem(sheet, id)) != 0; }
    static bool Visible(const CPropertySheet& sheet, int id) { return ::IsWindowVisible(::GetDlgItem(sheet, id)) != 0; }
    static void ClickTab(CPropertySheet& sheet, int nTab)
    {
        HWND hWndTab = sheet.GetTabControl()->m_hWnd;
        RECT r{};
        ::SendMessage(hWndTab, TCM_GETITEMRECT, static_cast<WPARAM>(nTab), reinterpret_cast<LPARAM>(&r));
        Click(hWndTab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(PropertySheetTest, PagesTurnWithCtrlTabAndTheTabsAskingTheCurrentPage)
{
    CTestPage general("General"), view("View"), extra("Extra");
    CPropertySheet sheet("Options", &m_owner);
    sheet.AddPage(&general);
    sheet.AddPage(&view);
    sheet.AddPage(&extra);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_TRUE(general.IsWindowVisible());
    EXPECT_FALSE(view.IsWindowVisible());
    EXPECT_EQ(sheet.GetTabControl()->SendMessage(TCM_GETITEMCOUNT), 3);
    EXPECT_TRUE(::IsChild(general, ::GetFocus())) << "the first control of the first page has the focus";
    Events().clear();

    Key(VK_TAB, true);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(view.IsWindowVisible());
    EXPECT_FALSE(general.IsWindowVisible());
    EXPECT_TRUE(::IsChild(view, ::GetFocus())) << "the focus left the hidden page";
    EXPECT_EQ(sheet.GetTabControl()->SendMessage(TCM_GETCURSEL), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"General:killactive", "View:setactive"}));

    Key(VK_TAB, true, true); // back
    Key(VK_TAB, true, true); // wraps around to the last page
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 2);

    ClickTab(sheet, 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(view.IsWindowVisible());

    Events().clear();
    view.m_refuseLeave = true;
    ClickTab(sheet, 0);
    Key(VK_TAB, true);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "a page that refuses to be left stays";
    EXPECT_EQ(sheet.GetTabControl()->SendMessage(TCM_GETCURSEL), 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"View:killactive", "View:killactive"}));
    EXPECT_FALSE(sheet.SetActivePage(0));
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, TheStandardButtonsSitInARowBelowTheTabsAndHelpAsksTheCurrentPage)
{
    CTestPage general("General"), view("View");
    CPropertySheet sheet("Options", &m_owner, 1);
    sheet.AddPage(&general);
    sheet.AddPage(&view);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1) << "the page asked for at construction";
    CRect tab, page;
    sheet.GetTabControl()->GetWindowRect(&tab);
    view.GetWindowRect(&page);
    EXPECT_TRUE(tab.left < page.left && tab.top < page.top && page.right < tab.right && page.bottom < tab.bottom)
        << "the page lies inside the tab control's frame";
    int x = tab.left - 1;
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, ID_SHEET_HELP}) {
        CRect button;
        ASSERT_NE(::GetDlgItem(sheet, id), nullptr) << id;
        ::GetWindowRect(::GetDlgItem(sheet, id), &button);
        EXPECT_GT(button.left, x) << id;
        EXPECT_GT(button.top, tab.bottom) << id;
        x = button.left;
    }
    Events().clear();
    sheet.PressButton(PSBTN_HELP);
    Pump();
    EXPECT_EQ(Events(), (std::vector<std::string>{"View:help"}));
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, TheSheetIsWideEnoughForEveryTab)
{
    CTestPage pages[] = {CTestPage("General settings"), CTestPage("Viewing and editing"), CTestPage("Saving files"),
                         CTestPage("Printing and output"), CTestPage("Animation timing")};
    CPropertySheet sheet("Options", &m_owner);
    for (CTestPage& page : pages)
        sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    CWnd* pTab = sheet.GetTabControl();
    CRect client;
    pTab->GetClientRect(&client);
    RECT last{};
    ASSERT_TRUE(pTab->SendMessage(TCM_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&last)));
    EXPECT_LE(last.right, client.right) << "the last tab is cut";
    CRect page;
    pages[0].GetWindowRect(&page);
    sheet.ScreenToClient(&page);
    EXPECT_GE(page.Width(), last.right - 8) << "the page area follows the tab row";
    sheet.DestroyWindow();
}

// Whatever frame a page's template asks for, the page sits in the tab as a plain child of its
// template's client size: no title bar of its own inside the tab; its caption names the tab.
TEST_F(PropertySheetTest, APageHasNoTitleBarOfItsOwnWhateverItsTemplateAsks)
{
    struct Case {
        const char* name;
        DWORD dwStyle;
    } cases[] = {
        {"Plain", WS_CHILD | DS_CONTROL},
        {"Fill", WS_CHILD | WS_CAPTION},
        {"Framed", WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME},
        {"Sizing", WS_CHILD | WS_THICKFRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestPage page(c.name, c.dwStyle);
        CPropertySheet sheet("Properties", &m_owner);
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create(&m_owner));
        Pump();
        EXPECT_EQ(page.GetStyle() & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME), 0u);
        EXPECT_EQ(page.GetExStyle() & WS_EX_DLGMODALFRAME, 0u);
        // The whole window is client area, of the template's size.
        CRect window, client;
        page.GetWindowRect(&window);
        page.GetClientRect(&client);
        EXPECT_EQ(window.Size(), client.Size());
        RECT units{0, 0, 160, 80};
        ::MapDialogRect(page.m_hWnd, &units);
        EXPECT_EQ(client.Width(), units.right);
        EXPECT_EQ(client.Height(), units.bottom);
        // The page fills the tab's display area from its top-left corner.
        CWnd* pTab = sheet.GetTabControl();
        CRect display;
        pTab->GetWindowRect(&display);
        pTab->SendMessage(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        EXPECT_EQ(window.TopLeft(), display.TopLeft());
        char text[32] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ASSERT_TRUE(pTab->SendMessage(TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(text, c.name);
        sheet.DestroyWindow();
    }
}

TEST_F(PropertySheetTest, PagesAddedAndRemovedWhileTheSheetIsShownKeepTabsAndSelectionInStep)
{
    CTestPage general("General"), view("View"), extra("Extra");
    CPropertySheet sheet("Options", &m_owner);
    sheet.AddPage(&general);
    sheet.AddPage(&view);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    sheet.AddPage(&extra);
    EXPECT_NE(extra.m_hWnd, nullptr);
    EXPECT_FALSE(extra.IsWindowVisible());
    EXPECT_EQ(sheet.GetTabControl()->SendMessage(TCM_GETITEMCOUNT), 3);
    EXPECT_TRUE(sheet.SetActivePage(&view));
    sheet.RemovePage(&view);
    EXPECT_EQ(view.m_hWnd, nullptr);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetActivePage(), &extra) << "the page after the removed one";
    EXPECT_TRUE(extra.IsWindowVisible());
    EXPECT_EQ(sheet.GetTabControl()->SendMessage(TCM_GETCURSEL), 1);
    sheet.RemovePage(0);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetActivePage(), &extra);
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, ApplyNowIsEnabledByAModifiedPageAndAppliesEveryPage)
{
    CTestPage general("General"), view("View");
    CPropertySheet sheet("Options", &m_owner);
    sheet.AddPage(&general);
    sheet.AddPage(&view);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    EXPECT_FALSE(Enabled(sheet, ID_APPLY_NOW));
    EXPECT_TRUE(Enabled(sheet, IDOK));

    Key('A'); // typed into the general page's edit, which marks the page modified
    Pump();
    EXPECT_TRUE(general.IsModified());
    EXPECT_TRUE(Enabled(sheet, ID_APPLY_NOW));
    general.SetModified(FALSE);
    EXPECT_FALSE(Enabled(sheet, ID_APPLY_NOW));
    general.SetModified(TRUE);

    Events().clear();
    sheet.PressButton(PSBTN_APPLYNOW);
    Pump();
    EXPECT_EQ(Events(), (std::vector<std::string>{"General:killactive", "General:ok", "View:ok"}));
    EXPECT_STREQ(static_cast<LPCSTR>(general.m_value), "a");
    EXPECT_FALSE(general.IsModified());
    EXPECT_FALSE(Enabled(sheet, ID_APPLY_NOW));
    EXPECT_TRUE(sheet.IsWindowVisible()) << "Apply Now leaves the sheet open";
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, AModalSheetEndsWithIdokAfterEveryPageAppliedAndCancelResetsThem)
{
    CTestPage general("General"), view("View");
    CPropertySheet sheet("Options", &m_owner);
    sheet.AddPage(&general);
    sheet.AddPage(&view);
    Key(VK_TAB, true);
    Key('B');
    Key(VK_RETURN);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_STREQ(static_cast<LPCSTR>(view.m_value), "b");
    EXPECT_EQ(Events(), (std::vector<std::string>{"General:setactive", "General:killactive", "View:setactive",
                                                  "View:killactive", "General:ok", "View:ok"}));
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_TRUE(m_owner.IsWindowEnabled());

    Events().clear();
    Key(VK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(Events(), (std::vector<std::string>{"General:setactive", "General:cancel", "View:cancel"}));
}

TEST_F(PropertySheetTest, AWizardWalksBackNextAndFinish)
{
    CTestPage first("First"), second("Second"), last("Last");
    first.m_wizardButtons = PSWIZB_NEXT;
    second.m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    last.m_wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
    CPropertySheet sheet("Setup", &m_owner);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    EXPECT_EQ(sheet.GetTabControl(), nullptr) << "a wizard shows no tabs";
    EXPECT_FALSE(Enabled(sheet, ID_WIZBACK));
    EXPECT_TRUE(Visible(sheet, ID_WIZNEXT));
    EXPECT_FALSE(Visible(sheet, ID_WIZFINISH));

    Key(VK_RETURN); // Next is the default button
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(Enabled(sheet, ID_WIZBACK));
    sheet.PressButton(PSBTN_NEXT);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_FALSE(Visible(sheet, ID_WIZNEXT)) << "Finish takes the place of Next";
    EXPECT_TRUE(Visible(sheet, ID_WIZFINISH));
    sheet.PressButton(PSBTN_BACK);
    Pump();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_TRUE(Visible(sheet, ID_WIZNEXT));
    sheet.PressButton(PSBTN_FINISH); // not offered on this page
    Pump();
    EXPECT_TRUE(sheet.IsWindowVisible());
    Key(VK_RETURN);
    Key(VK_RETURN); // Finish is now the default button
    Pump();
    EXPECT_FALSE(sheet.IsWindowVisible());
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "First:setactive", "First:wiznext", "First:killactive", "Second:setactive",
                            "Second:wiznext", "Second:killactive", "Last:setactive", "Last:wizback", "Last:killactive",
                            "Second:setactive", "Second:wiznext", "Second:killactive", "Last:setactive",
                            "Last:wizfinish"}));
    sheet.DestroyWindow();
}

TEST_F(PropertySheetTest, AModalWizardReturnsWizFinish)
{
    CTestPage first("First"), last("Last");
    first.m_wizardButtons = PSWIZB_NEXT;
    last.m_wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
    CPropertySheet sheet("Setup", &m_owner);
    sheet.AddPage(&first);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    Keys({VK_RETURN, VK_RETURN});
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
}

} // namespace
