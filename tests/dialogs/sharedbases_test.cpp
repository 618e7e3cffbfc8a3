// The shared layer's dialog, sheet and page bases.
#include "controls/proddialog.h"
#include "controls/prodpage.h"
#include "controls/prodsheet.h"
#include "controls/wpropertypage.h"
#include "controls/wpropertysheet.h"
#include "platform/framework/msgmap.h"
#include "tests/dialogs/dialogs_fixture.h"

#include <string>
#include <vector>

namespace {

enum : UINT { IDD_MAP = 320, IDD_MAP_HEADER = 321, IDD_NO_MAP = 322, IDD_PAGE = 311, IDR_CONTEXT = 330 };
enum : int { IDC_BUTTON = 1020, IDC_DISABLED = 1040, IDC_PAGE_EDIT = 1201 };

// What the help engine was asked: owner, command and, for help-id maps, the first pair.
struct EngineCall {
    HWND hOwner;
    UINT nCommand;
    ULONG_PTR data;
    bool operator==(const EngineCall& o) const { return hOwner == o.hOwner && nCommand == o.nCommand && data == o.data; }
};
std::ostream& operator<<(std::ostream& os, const EngineCall& c)
{
    return os << "{" << c.hOwner << ", " << c.nCommand << ", " << c.data << "}";
}
std::vector<EngineCall>& EngineCalls()
{
    static std::vector<EngineCall> calls;
    return calls;
}
BOOL RecordingEngine(HWND hOwner, LPCSTR, UINT nCommand, ULONG_PTR data)
{
    // A map is told by its first pair's control and help id.
    if (nCommand == HELP_WM_HELP || nCommand == HELP_CONTEXTMENU) {
        const DWORD* pMap = reinterpret_cast<const DWORD*>(data);
        data = MAKELONG(static_cast<WORD>(pMap[0]), static_cast<WORD>(pMap[1]));
    }
    EngineCalls().push_back({hOwner, nCommand, data});
    return TRUE;
}
// The first pair of a map as RecordingEngine writes it.
ULONG_PTR FirstPair(WORD nControlID, WORD nHelpID) { return MAKELONG(nControlID, nHelpID); }

const ContextMenuPair kMenuTable[] = {{IDC_BUTTON, 0}, {0, 0}};

class CTestProdDialog : public WProdDialog {
public:
    CTestProdDialog(UINT nTemplate, BOOL bSystemMenuHelp, const ContextMenuPair* pTable = nullptr)
        : WProdDialog(nTemplate, pTable != nullptr ? static_cast<UINT>(IDR_CONTEXT) : 0u, pTable, bSystemMenuHelp, nullptr)
    {
    }
    int AdjustContextMenu(int, int, int nControlID, CMenu* pPopup) override
    {
        m_adjusted.push_back({nControlID, static_cast<int>(pPopup->GetMenuItemCount())});
        return 0;
    }
    // (control id, items in the popup) of each AdjustContextMenu call.
    std::vector<std::pair<int, int>> m_adjusted;

protected:
    MENU_PROBE_HANDLERS()
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestProdDialog, WProdDialog)
    ON_MENU_PROBE()
END_MESSAGE_MAP()

class SharedBasesTest : public DialogsFixture {
protected:
    void SetUp() override
    {
        DialogsFixture::SetUp();
        HelpSetEngine(&RecordingEngine);
        EngineCalls().clear();
    }
    void TearDown() override
    {
        HelpSetEngine(nullptr);
        DialogsFixture::TearDown();
    }
    void Open(CDialog& dlg, UINT nTemplate)
    {
        ASSERT_TRUE(dlg.Create(nTemplate, &m_owner));
        dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    static HWND Item(CWnd& wnd, int id) { return ::GetDlgItem(wnd.m_hWnd, id); }
};

} // namespace

TEST_F(SharedBasesTest, ADialogsHelpRequestPassesItsMapWithTheRequestsWindow)
{
    CTestProdDialog withMap(IDD_MAP, FALSE);
    CTestProdDialog withoutMap(IDD_NO_MAP, FALSE);
    Open(withMap, IDD_MAP);
    Open(withoutMap, IDD_NO_MAP);
    EXPECT_TRUE(withMap.GetExStyle() & WS_EX_CONTEXTHELP);

    EXPECT_EQ(SendHelpFor(withMap.m_hWnd, Item(withMap, IDC_BUTTON)), TRUE);
    EXPECT_EQ(EngineCalls(), (std::vector<EngineCall>{{Item(withMap, IDC_BUTTON), HELP_WM_HELP, FirstPair(1020, 7001)}}));

    // Without a map: FALSE, and the engine is not asked.
    EngineCalls().clear();
    EXPECT_EQ(SendHelpFor(withoutMap.m_hWnd, Item(withoutMap, IDC_BUTTON)), FALSE);
    EXPECT_TRUE(EngineCalls().empty());
    // The framework's F1 help is answered without help.
    EXPECT_EQ(withMap.SendMessage(WM_COMMANDHELP, 0, 0), TRUE);
    EXPECT_TRUE(EngineCalls().empty());
    EXPECT_TRUE(HelpCalls().empty());
    withMap.DestroyWindow();
    withoutMap.DestroyWindow();

    // A map that begins with a header pair is passed from its second pair.
    CTestProdDialog header(IDD_MAP_HEADER, FALSE);
    Open(header, IDD_MAP_HEADER);
    EXPECT_EQ(SendHelpFor(header.m_hWnd, Item(header, IDC_BUTTON)), TRUE);
    EXPECT_EQ(EngineCalls(), (std::vector<EngineCall>{{Item(header, IDC_BUTTON), HELP_WM_HELP, FirstPair(1020, 7001)}}));
    header.DestroyWindow();
}

TEST_F(SharedBasesTest, TheTopicIsTheMapsHeaderOrElseTheMapId)
{
    CTestProdDialog header(IDD_MAP_HEADER, TRUE);
    CTestProdDialog plain(IDD_MAP, TRUE);
    CTestProdDialog noSystemHelp(IDD_MAP, FALSE);
    Open(header, IDD_MAP_HEADER);
    Open(plain, IDD_MAP);
    Open(noSystemHelp, IDD_MAP);

    // The system menu's help item exists only when asked for.
    auto hasTopicItem = [](CWnd& dlg) {
        return ::GetMenuState(::GetSystemMenu(dlg.m_hWnd, FALSE), ProdContextHelp::ID_HELP_TOPIC, MF_BYCOMMAND) !=
               static_cast<UINT>(-1);
    };
    EXPECT_TRUE(hasTopicItem(header));
    EXPECT_FALSE(hasTopicItem(noSystemHelp));

    header.SendMessage(WM_SYSCOMMAND, ProdContextHelp::ID_HELP_TOPIC, 0);
    plain.SendMessage(WM_SYSCOMMAND, ProdContextHelp::ID_HELP_TOPIC, 0);
    // The Help button: the same topic, owned by the button.
    plain.SendMessage(WM_COMMAND, IDHELP, 0);
    EXPECT_EQ(EngineCalls(), (std::vector<EngineCall>{{header.m_hWnd, HELP_CONTEXT, 1234},
                                                      {plain.m_hWnd, HELP_CONTEXT, IDD_MAP},
                                                      {Item(plain, IDHELP), HELP_CONTEXT, IDD_MAP}}));
    for (CWnd* pDlg : {static_cast<CWnd*>(&header), static_cast<CWnd*>(&plain), static_cast<CWnd*>(&noSystemHelp)})
        pDlg->DestroyWindow();
}

TEST_F(SharedBasesTest, ARightClickOnADisabledControlFindsItAndOffersTheWhatsThisItem)
{
    CTestProdDialog dlg(IDD_MAP, FALSE, kMenuTable);
    Open(dlg, IDD_MAP);
    HWND hDisabled = Item(dlg, IDC_DISABLED);

    // The disabled control is not in the table: the menu of the what's-this item alone.
    MenuProbe::Steps().push_back([] { Keys({VK_DOWN, VK_RETURN}); });
    SendContextMenu(dlg.m_hWnd, Inside(hDisabled));
    Pump();
    EXPECT_EQ(MenuProbe::Shown(), 1);
    EXPECT_EQ(dlg.GetClickedControlID(), IDC_DISABLED);
    EXPECT_TRUE(dlg.m_adjusted.empty());
    EXPECT_EQ(EngineCalls(), (std::vector<EngineCall>{{hDisabled, HELP_WM_HELP, FirstPair(1020, 7001)}}));

    // The button is: its popup, with a separator and the item added after Alpha and Beta.
    EngineCalls().clear();
    MenuProbe::Steps().push_back([] { Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}); });
    ::SendMessage(dlg.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Item(dlg, IDC_BUTTON)),
                  MAKELPARAM(Inside(Item(dlg, IDC_BUTTON)).x, Inside(Item(dlg, IDC_BUTTON)).y));
    Pump();
    EXPECT_EQ(MenuProbe::Shown(), 2);
    EXPECT_EQ(dlg.m_adjusted, (std::vector<std::pair<int, int>>{{IDC_BUTTON, 4}}));
    EXPECT_EQ(EngineCalls(), (std::vector<EngineCall>{{Item(dlg, IDC_BUTTON), HELP_WM_HELP, FirstPair(1020, 7001)}}));

    // The dialog's background: no menu.
    RECT client;
    dlg.GetClientRect(&client);
    POINT background{client.right - 2, client.bottom - 2};
    dlg.ClientToScreen(&background);
    SendContextMenu(dlg.m_hWnd, background);
    Pump();
    EXPECT_EQ(MenuProbe::Shown(), 2);
    dlg.DestroyWindow();
}

namespace {

// Pages that log the commands the sheet hands them and may refuse to be left.
std::vector<std::string>& PageLog()
{
    static std::vector<std::string> log;
    return log;
}

class CLogPage : public WProdPage {
    DECLARE_DYNAMIC(CLogPage)
public:
    explicit CLogPage(const char* name) : WProdPage(IDD_PAGE, 0, nullptr, 0, 0), m_name(name) {}
    BOOL OnKillActive() override { return !m_bRefuseLeave && WProdPage::OnKillActive(); }
    std::string m_name;
    BOOL m_bRefuseLeave = FALSE;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Commands, not the notifications of the page's own controls.
        if (lParam == 0)
            PageLog().push_back(m_name + " " + std::to_string(LOWORD(wParam)));
        return WProdPage::OnCommand(wParam, lParam);
    }
};
IMPLEMENT_DYNAMIC(CLogPage, WProdPage)

class COtherPage : public CLogPage {
    DECLARE_DYNAMIC(COtherPage)
public:
    COtherPage() : CLogPage("other") {}
};
IMPLEMENT_DYNAMIC(COtherPage, CLogPage)

class CTwoPageSheet : public WPropertySheet {
public:
    explicit CTwoPageSheet(CWnd* pParent) : WPropertySheet("Shared", pParent)
    {
        AddPage(&m_log);
        AddPage(&m_other);
    }
    CLogPage m_log{"log"};
    COtherPage m_other;
};

} // namespace

TEST_F(SharedBasesTest, TheButtonMaskChoosesTheStandardButtons)
{
    CTwoPageSheet sheet(&m_owner);
    sheet.SetButtonMask(WPropertySheet::BUTTON_OK | WPropertySheet::BUTTON_CANCEL | WPropertySheet::BUTTON_HELP);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    auto shown = [&](int id) { return ::IsWindowVisible(Item(sheet, id)) != FALSE; };
    EXPECT_TRUE(shown(IDOK));
    EXPECT_TRUE(shown(IDCANCEL));
    EXPECT_TRUE(shown(ID_SHEET_HELP));
    EXPECT_FALSE(shown(ID_APPLY_NOW));
    // The row keeps its right end: Help stands where the last button stood.
    RECT help;
    RECT client;
    ::GetWindowRect(Item(sheet, ID_SHEET_HELP), &help);
    sheet.ScreenToClient(&help);
    sheet.GetClientRect(&client);
    EXPECT_GT(help.right, client.right - 20);
    sheet.DestroyWindow();
}

TEST_F(SharedBasesTest, FindPageByClassMatchesTheExactClass)
{
    CTwoPageSheet sheet(&m_owner);
    CPropertyPage* pPage = nullptr;
    EXPECT_TRUE(sheet.FindPageByClass(RUNTIME_CLASS(COtherPage), pPage));
    EXPECT_EQ(pPage, &sheet.m_other);
    EXPECT_TRUE(sheet.FindPageByClass(RUNTIME_CLASS(CLogPage), pPage));
    EXPECT_EQ(pPage, &sheet.m_log);
    // A base class is no match; the last page looked at comes back.
    EXPECT_FALSE(sheet.FindPageByClass(RUNTIME_CLASS(WProdPage), pPage));
    EXPECT_EQ(pPage, &sheet.m_other);
}

TEST_F(SharedBasesTest, OkAndApplyGoToEveryPageOnlyWhenTheCurrentPageLetsGo)
{
    CTwoPageSheet sheet(&m_owner);
    std::vector<std::string> refused;
    std::vector<std::string> applied;
    m_owner.m_steps.push_back([&](HWND) {
        PageLog().clear();
        sheet.m_log.m_bRefuseLeave = TRUE;
        sheet.SendMessage(WM_COMMAND, IDOK, 0);
        sheet.SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
        refused = PageLog();
        sheet.m_log.m_bRefuseLeave = FALSE;
        sheet.SendMessage(WM_COMMAND, ID_APPLY_NOW, 0);
        applied = PageLog();
        PageLog().clear();
        sheet.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(refused.empty());
    EXPECT_EQ(applied, (std::vector<std::string>{"log 59904", "other 59904"}));
    EXPECT_EQ(PageLog(), (std::vector<std::string>{"log 1", "other 1"}));

    // A modeless sheet stays open after OK.
    CTwoPageSheet modeless(&m_owner);
    ASSERT_TRUE(modeless.Create(&m_owner));
    PageLog().clear();
    modeless.SendMessage(WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(PageLog(), (std::vector<std::string>{"log 1", "other 1"}));
    EXPECT_TRUE(::IsWindow(modeless.m_hWnd));
    modeless.DestroyWindow();
}

namespace {

class CLayoutSheet : public WProdSheet {
public:
    CLayoutSheet(CWnd* pParent, UINT nLayout) : WProdSheet("Sheet", 0, nullptr, TRUE, nLayout, pParent)
    {
        AddPage(&m_page);
    }
    CLogPage m_page{"page"};
};

} // namespace

TEST_F(SharedBasesTest, ALayoutTemplateGivesTheSheetItsCaptionControlsAndPagePlace)
{
    CLayoutSheet sheet(&m_owner, 340);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    EXPECT_EQ(sheet.GetHelpMapID(), 340u);
    char caption[32] = "";
    sheet.GetWindowText(caption, sizeof(caption));
    EXPECT_STREQ(caption, "Laid Out");

    // The template's controls, as a reference for places.
    CDialog layout;
    ASSERT_TRUE(layout.Create(340u, nullptr));
    auto clientRect = [](HWND hParent, HWND h) {
        RECT r;
        ::GetWindowRect(h, &r);
        ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT placeholder = clientRect(layout.m_hWnd, Item(layout, 1300));
    RECT extraThere = clientRect(layout.m_hWnd, Item(layout, 1301));
    layout.DestroyWindow();

    ASSERT_NE(Item(sheet, 1301), nullptr);
    ASSERT_NE(Item(sheet, 1302), nullptr);
    EXPECT_EQ(Item(sheet, 1300), nullptr);
    RECT extraHere = clientRect(sheet.m_hWnd, Item(sheet, 1301));
    EXPECT_EQ(extraHere.left, extraThere.left);
    EXPECT_EQ(extraHere.top, extraThere.top);
    char cls[32] = "";
    ::GetClassName(Item(sheet, 1302), cls, sizeof(cls));
    EXPECT_STREQ(cls, "ComboBox");

    RECT tabs = clientRect(sheet.m_hWnd, sheet.GetTabControl()->m_hWnd);
    RECT page = clientRect(sheet.m_hWnd, sheet.m_page.m_hWnd);
    EXPECT_EQ(tabs.left, placeholder.left);
    EXPECT_EQ(tabs.top, placeholder.top);
    EXPECT_EQ(tabs.right, placeholder.right);
    EXPECT_EQ(page.top, tabs.bottom);
    EXPECT_EQ(page.bottom, placeholder.bottom);
    sheet.DestroyWindow();

    // A placeholder text in other letters is an ordinary control.
    CLayoutSheet other(&m_owner, 341);
    ASSERT_TRUE(other.Create(&m_owner));
    Pump();
    ASSERT_NE(Item(other, 1300), nullptr);
    char text[16] = "";
    ::GetWindowText(Item(other, 1300), text, sizeof(text));
    EXPECT_STREQ(text, "orvexpage");
    other.DestroyWindow();
}

TEST_F(SharedBasesTest, TheSheetsHelpButtonShowsTheActivePagesTopic)
{
    CLayoutSheet sheet(&m_owner, 0);
    ASSERT_TRUE(sheet.Create(&m_owner));
    Pump();
    sheet.SendMessage(WM_COMMAND, ID_SHEET_HELP, 0);
    EXPECT_EQ(EngineCalls(), (std::vector<EngineCall>{{Item(sheet, ID_SHEET_HELP), HELP_CONTEXT, IDD_PAGE}}));
    // Popup help of a page's control comes from the page's map.
    EngineCalls().clear();
    SendHelpFor(sheet.m_page.m_hWnd, Item(sheet.m_page, IDC_PAGE_EDIT));
    EXPECT_EQ(EngineCalls(),
              (std::vector<EngineCall>{{Item(sheet.m_page, IDC_PAGE_EDIT), HELP_WM_HELP, FirstPair(1201, 8001)}}));
    sheet.DestroyWindow();
}

namespace {

HMODULE g_hAnsweredModule = nullptr;
std::vector<UINT>& ProcMessages()
{
    static std::vector<UINT> messages;
    return messages;
}

// A procedural module's page procedure: names its module, answers WM_USER + 5 and leaves the
// rest to the framework.
LRESULT PageProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WPropertyPage::WM_QUERY_MODULE) {
        if (hWnd == nullptr)
            *reinterpret_cast<HMODULE*>(lParam) = g_hAnsweredModule;
        return 1;
    }
    ProcMessages().push_back(message);
    return message == WM_USER + 5 ? 77 : 0;
}

} // namespace

TEST_F(SharedBasesTest, AHostedProcedureNamesTheModuleAndSeesThePagesMessagesFirst)
{
    WPropertyPage plain(IDD_PAGE, 0);
    EXPECT_EQ(plain.GetResourceHandle(), nullptr);

    WPropertyPage page(IDD_PAGE, 0);
    page.SetHostedProc(&PageProc);
    g_hAnsweredModule = m_hLibrary;
    EXPECT_EQ(page.GetResourceHandle(), m_hLibrary);

    // Made from the procedure's module while another module is the resource module.
    AfxSetResourceHandle(m_hPrevResource);
    ProcMessages().clear();
    ASSERT_TRUE(page.Create(MAKEINTRESOURCE(IDD_PAGE), &m_owner));
    EXPECT_EQ(AfxGetResourceHandle(), m_hPrevResource);
    AfxSetResourceHandle(m_hLibrary);
    EXPECT_NE(Item(page, IDC_PAGE_EDIT), nullptr);
    EXPECT_EQ(::GetParent(page.m_hWnd), m_owner.m_hWnd);
    ASSERT_FALSE(ProcMessages().empty());

    EXPECT_EQ(page.SendMessage(WM_USER + 5, 0, 0), 77);
    // A zero answer leaves the message to the framework.
    char text[16] = "";
    EXPECT_EQ(page.SendMessage(WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text)), 6);
    page.DestroyWindow();
    g_hAnsweredModule = nullptr;
}
