// Windows of the framework without the document/view machinery: message maps for window
// messages, registered messages and control notifications, the handle maps, subclassing,
// failures in WM_CREATE, data exchange, the application's profile and recent-file list, the
// command line and idle processing.
#include "apptest.h"

#include "platform/framework/cmdline.h"
#include "platform/framework/ddx.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/recentfilelist.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/system/registry.h"
#include "platform/window/controls.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"
#include "tests/support/tempdir.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

UINT g_nRegistered = 0;

// A window that records the messages its map takes.
class CLogWnd : public CWnd {
public:
    std::vector<std::string> m_log;
    int m_nCreateResult = 0;
    BOOL m_bThrowInCreate = FALSE;
    int m_nSizeX = -1;
    int m_nSizeY = -1;
    bool m_bDeleted = false;
    int m_nValue = 0;
    CString m_strText;
    int m_nCheck = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_log.push_back("create");
        if (m_bThrowInCreate)
            AfxThrowFileException(CFileException::generic);
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        return m_nCreateResult;
    }
    void OnSize(UINT nType, int cx, int cy)
    {
        CWnd::OnSize(nType, cx, cy);
        m_nSizeX = cx;
        m_nSizeY = cy;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        m_log.push_back("registered " + std::to_string(wParam));
        return 77;
    }
    LRESULT OnApp(WPARAM, LPARAM lParam) { return lParam * 2; }
    void OnButton() { m_log.push_back("clicked"); }
    void OnSelChange(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_log.push_back("notify " + std::to_string(pNMHDR->idFrom));
        *pResult = 5;
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 10, m_nValue);
        DDV_MinMaxInt(pDX, m_nValue, 1, 99);
        DDX_Text(pDX, 11, m_strText);
        DDX_Check(pDX, 12, m_nCheck);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLogWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_REGISTERED_MESSAGE(g_nRegistered, OnRegistered)
    ON_MESSAGE(WM_APP + 1, OnApp)
    ON_BN_CLICKED(12, OnButton)
    ON_NOTIFY(static_cast<UINT>(-551), 13, OnSelChange)
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        platform::WinTestClearAnswers();
        platform::WndRegisterControlClasses();
        g_nRegistered = ::RegisterWindowMessage("FrameworkTestMessage");
    }
    void TearDown() override
    {
        if (m_wnd.m_hWnd != nullptr)
            m_wnd.DestroyWindow();
        platform::WinPumpMessages();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }
    BOOL CreateLogWindow()
    {
        return m_wnd.CreateEx(0, nullptr, "log", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, nullptr, nullptr);
    }
    HWND Control(LPCSTR lpszClass, DWORD dwStyle, int nID)
    {
        return ::CreateWindowEx(0, lpszClass, "", WS_CHILD | WS_VISIBLE | dwStyle, 0, 0, 80, 20, m_wnd.m_hWnd,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), nullptr, nullptr);
    }

    CLogWnd m_wnd;
};

} // namespace

TEST_F(WndTest, MessageMapTakesWindowAndRegisteredMessages)
{
    ASSERT_TRUE(CreateLogWindow());
    EXPECT_EQ(m_wnd.m_log, std::vector<std::string>{"create"});
    EXPECT_EQ(CWnd::FromHandlePermanent(m_wnd.m_hWnd), &m_wnd);
    RECT rc;
    ::GetClientRect(m_wnd.m_hWnd, &rc);
    m_wnd.MoveWindow(10, 10, 250, 150);
    ::GetClientRect(m_wnd.m_hWnd, &rc);
    EXPECT_EQ(m_wnd.m_nSizeX, rc.right);
    EXPECT_EQ(m_wnd.m_nSizeY, rc.bottom);
    EXPECT_EQ(m_wnd.SendMessage(g_nRegistered, 5, 0), 77);
    EXPECT_EQ(m_wnd.m_log.back(), "registered 5");
    EXPECT_EQ(m_wnd.SendMessage(WM_APP + 1, 0, 21), 42);
    // Messages without an entry reach the default procedure.
    m_wnd.SetWindowText("changed");
    CString text;
    m_wnd.GetWindowText(text);
    EXPECT_EQ(text, "changed");
}

TEST_F(WndTest, ControlNotificationReachesTheParentsMap)
{
    ASSERT_TRUE(CreateLogWindow());
    HWND hButton = Control("BUTTON", BS_PUSHBUTTON, 12);
    ASSERT_NE(hButton, nullptr);
    ::SendMessage(hButton, BM_CLICK, 0, 0);
    platform::WinPumpMessages();
    EXPECT_EQ(m_wnd.m_log.back(), "clicked");
}

TEST_F(WndTest, NotificationsReachTheirEntryByCodeAndId)
{
    ASSERT_TRUE(CreateLogWindow());
    HWND hChild = Control("STATIC", 0, 13);
    NMHDR nmhdr{hChild, 13, static_cast<UINT>(-551)};
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, 13, reinterpret_cast<LPARAM>(&nmhdr)), 5);
    EXPECT_EQ(m_wnd.m_log.back(), "notify 13");
    // Another code or another control finds no entry.
    nmhdr.code = static_cast<UINT>(-552);
    EXPECT_EQ(m_wnd.SendMessage(WM_NOTIFY, 13, reinterpret_cast<LPARAM>(&nmhdr)), 0);
    nmhdr.code = static_cast<UINT>(-551);
    nmhdr.idFrom = 14;
    m_wnd.SendMessage(WM_NOTIFY, 14, reinterpret_cast<LPARAM>(&nmhdr));
    EXPECT_EQ(m_wnd.m_log.back(), "notify 13");
}

TEST_F(WndTest, TemporaryObjectsLastUntilIdleAndNeverDestroyTheirWindow)
{
    ASSERT_TRUE(CreateLogWindow());
    HWND hButton = Control("BUTTON", BS_PUSHBUTTON, 12);
    CWnd* pTemp = CWnd::FromHandle(hButton);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(CWnd::FromHandle(hButton), pTemp);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
    EXPECT_EQ(pTemp->GetParent(), &m_wnd);
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hButton));
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST_F(WndTest, TheOwnerIsTheOneSetWhileItLivesElseTheParent)
{
    ASSERT_TRUE(CreateLogWindow());
    CWnd* pChild = CWnd::FromHandle(Control("STATIC", 0, 20));
    ASSERT_NE(pChild, nullptr);
    EXPECT_EQ(pChild->GetOwner(), &m_wnd);
    CLogWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    pChild->SetOwner(&other);
    EXPECT_EQ(pChild->GetOwner(), &other);
    EXPECT_EQ(pChild->GetParent(), &m_wnd); // the parent stays
    pChild->SetOwner(nullptr);
    EXPECT_EQ(pChild->GetOwner(), &m_wnd);
    // An owner that has gone hands the part back to the parent.
    pChild->SetOwner(&other);
    other.DestroyWindow();
    EXPECT_EQ(pChild->GetOwner(), &m_wnd);
}

TEST_F(WndTest, SubclassedControlGoesThroughItsObjectAndDetachesWhenDestroyed)
{
    ASSERT_TRUE(CreateLogWindow());
    HWND hEdit = Control("EDIT", ES_AUTOHSCROLL, 11);
    ASSERT_NE(hEdit, nullptr);
    {
        CWnd control;
        ASSERT_TRUE(control.SubclassDlgItem(11, &m_wnd));
        EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), &control);
        EXPECT_EQ(::GetWindowLongPtr(hEdit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AfxWndProc));
        // The control's own procedure still does the work.
        control.SetWindowText("typed");
        CString text;
        control.GetWindowText(text);
        EXPECT_EQ(text, "typed");
        EXPECT_EQ(control.UnsubclassWindow(), hEdit);
        EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);
    }
    EXPECT_TRUE(::IsWindow(hEdit));
    CWnd control;
    ASSERT_TRUE(control.SubclassWindow(hEdit));
    ::DestroyWindow(hEdit);
    EXPECT_EQ(control.m_hWnd, nullptr);
}

TEST_F(WndTest, CreateFailsWhenOnCreateRefusesOrThrows)
{
    m_wnd.m_nCreateResult = -1;
    EXPECT_FALSE(CreateLogWindow());
    EXPECT_EQ(m_wnd.m_hWnd, nullptr);

    CLogWnd throwing;
    throwing.m_bThrowInCreate = TRUE;
    EXPECT_FALSE(throwing.CreateEx(0, nullptr, "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(throwing.m_hWnd, nullptr);
    // The failure of WM_CREATE is silent: the caller reports it.
    EXPECT_TRUE(platform::WinTestMessageBoxes().empty());
}

TEST_F(WndTest, DataExchangeMovesAndValidatesValues)
{
    ASSERT_TRUE(CreateLogWindow());
    Control("EDIT", ES_AUTOHSCROLL, 10);
    Control("EDIT", ES_AUTOHSCROLL, 11);
    Control("BUTTON", BS_AUTOCHECKBOX, 12);
    m_wnd.m_nValue = 42;
    m_wnd.m_strText = "hello";
    m_wnd.m_nCheck = 1;
    ASSERT_TRUE(m_wnd.UpdateData(FALSE));
    CString text;
    m_wnd.GetDlgItemText(10, text);
    EXPECT_EQ(text, "42");
    EXPECT_EQ(m_wnd.IsDlgButtonChecked(12), 1u);

    m_wnd.SetDlgItemText(10, " 7 ");
    m_wnd.SetDlgItemText(11, "world");
    m_wnd.CheckDlgButton(12, 0);
    ASSERT_TRUE(m_wnd.UpdateData(TRUE));
    EXPECT_EQ(m_wnd.m_nValue, 7);
    EXPECT_EQ(m_wnd.m_strText, "world");
    EXPECT_EQ(m_wnd.m_nCheck, 0);

    // Bad values: the user is told, the focus goes to the control, nothing after it is read.
    struct Case {
        const char* input;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "Please enter an integer."},
        {"12x", "Please enter an integer."},
        {"99999999999", "Please enter an integer."},
        {"", "Please enter an integer."},
        {"100", "Please enter an integer between 1 and 99."},
        {"0", "Please enter an integer between 1 and 99."},
    };
    platform::WinTestAnswerMessageBox(nullptr, IDOK);
    for (const Case& c : cases) {
        m_wnd.SetDlgItemText(10, c.input);
        m_wnd.SetDlgItemText(11, "not read");
        EXPECT_FALSE(m_wnd.UpdateData(TRUE)) << c.input;
        EXPECT_EQ(platform::WinTestMessageBoxes().back().text, c.message) << c.input;
        EXPECT_EQ(::GetFocus(), m_wnd.GetDlgItem(10)->m_hWnd) << c.input;
        EXPECT_EQ(m_wnd.m_strText, "world") << c.input;
    }
}

TEST_F(WndTest, ApplicationProfileValuesAndRecentFiles)
{
    CWinApp app("Profile Test");
    const std::string pattern = testing_support::TestTempDir();
    CString profile = CString(platform::PathFromHost(pattern + "/app.ini").c_str());
    app.m_pszProfileName = profile;

    EXPECT_EQ(app.GetProfileInt("Settings", "Count", 5), 5u);
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Count", -3));
    EXPECT_EQ(static_cast<int>(app.GetProfileInt("Settings", "Count", 5)), -3);
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "Orvex"));
    EXPECT_EQ(app.GetProfileString("Settings", "Name"), "Orvex");
    EXPECT_EQ(app.GetProfileString("Settings", "Missing", "dflt"), "dflt");

    const BYTE data[] = {0x00, 0x7F, 0x80, 0xFF, 0x12};
    EXPECT_TRUE(app.WriteProfileBinary("Settings", "Blob", data, sizeof(data)));
    BYTE* pRead = nullptr;
    UINT nRead = 0;
    ASSERT_TRUE(app.GetProfileBinary("Settings", "Blob", &pRead, &nRead));
    std::unique_ptr<BYTE[]> owner(pRead);
    ASSERT_EQ(nRead, sizeof(data));
    EXPECT_EQ(std::memcmp(pRead, data, sizeof(data)), 0);
    // Text that is not the binary form is refused.
    app.WriteProfileString("Settings", "Bad", "AZ");
    EXPECT_FALSE(app.GetProfileBinary("Settings", "Bad", &pRead, &nRead));
    EXPECT_EQ(pRead, nullptr);
    EXPECT_EQ(nRead, 0u);

    // The recent-file list: most recent first, no duplicates (whatever the case), four entries.
    app.WriteProfileString("Recent File List", "File1", "C:\\old.vst");
    app.LoadStdProfileSettings(4);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    EXPECT_EQ((*app.m_pRecentFileList)[0], "C:\\old.vst");
    for (const char* name : {"C:\\a.vst", "C:\\b.vst", "C:\\c.vst", "C:\\A.VST", "C:\\d.vst"})
        app.AddToRecentFileList(name);
    EXPECT_EQ((*app.m_pRecentFileList)[0], "C:\\d.vst");
    EXPECT_EQ((*app.m_pRecentFileList)[1], "C:\\A.VST");
    EXPECT_EQ((*app.m_pRecentFileList)[2], "C:\\c.vst");
    EXPECT_EQ((*app.m_pRecentFileList)[3], "C:\\b.vst");
    app.SaveStdProfileSettings();
    EXPECT_EQ(app.GetProfileString("Recent File List", "File4"), "C:\\b.vst");
    app.m_pRecentFileList->Remove(0);
    app.SaveStdProfileSettings();
    EXPECT_EQ(app.GetProfileString("Recent File List", "File1"), "C:\\A.VST");
    EXPECT_EQ(app.GetProfileString("Recent File List", "File4", "none"), "none");
    std::error_code error;
    std::filesystem::remove_all(pattern, error);
}

TEST(CommandLineTest, SwitchesAndFileNames)
{
    struct Case {
        const char* line;
        int nShellCommand;
        const char* fileName;
        BOOL bEmbedded;
        BOOL bAutomated;
        const char* printer;
    };
    const Case cases[] = {
        {"", CCommandLineInfo::FileNew, "", FALSE, FALSE, ""},
        {"deck.vst", CCommandLineInfo::FileOpen, "deck.vst", FALSE, FALSE, ""},
        {"\"C:\\My Decks\\q 1.vst\"", CCommandLineInfo::FileOpen, "C:\\My Decks\\q 1.vst", FALSE, FALSE, ""},
        {"/Embedding", CCommandLineInfo::FileNothing, "", TRUE, FALSE, ""},
        {"-automation", CCommandLineInfo::FileNothing, "", FALSE, TRUE, ""},
        {"/p deck.vst", CCommandLineInfo::FilePrint, "deck.vst", FALSE, FALSE, ""},
        {"/pt deck.vst \"Laser 1\" drv lpt1:", CCommandLineInfo::FilePrintTo, "deck.vst", FALSE, FALSE, "Laser 1"},
    };
    for (const Case& c : cases) {
        CWinApp app;
        app.m_lpCmdLine = c.line;
        CCommandLineInfo info;
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.nShellCommand) << c.line;
        EXPECT_EQ(info.m_strFileName, c.fileName) << c.line;
        EXPECT_EQ(info.m_bRunEmbedded, c.bEmbedded) << c.line;
        EXPECT_EQ(info.m_bRunAutomated, c.bAutomated) << c.line;
        EXPECT_EQ(info.m_strPrinterName, c.printer) << c.line;
    }
}

TEST_F(AppTest, IdleTimeUpdatesTheFrameTitle)
{
    NewDocument();
    MainFrame()->MDIGetActive()->MDIMaximize();
    MainFrame()->SetWindowText("stale");
    MainFrame()->DelayUpdateFrameTitle();
    EXPECT_TRUE(m_app->OnIdle(0));
    CString caption;
    MainFrame()->GetWindowText(caption);
    EXPECT_EQ(caption, "Slides1 - Test");
    // The second pass only drops the temporary objects; then there is nothing more to do.
    EXPECT_FALSE(m_app->OnIdle(1));
}

TEST_F(AppTest, ATimersTickStartsIdleTimeAndAStillMouseDoesNot)
{
    // What a timer changes reaches the command states through the idle update that follows it.
    struct Case {
        UINT message;
        POINT pt;
        BOOL bIdle;
    } const cases[] = {
        {WM_TIMER, {0, 0}, TRUE},
        {WM_KEYDOWN, {0, 0}, TRUE},
        {WM_PAINT, {0, 0}, FALSE},
        {WM_MOUSEMOVE, {10, 10}, TRUE},
        {WM_MOUSEMOVE, {10, 10}, FALSE},
        {WM_MOUSEMOVE, {11, 10}, TRUE},
    };
    for (const Case& c : cases) {
        MSG msg{};
        msg.message = c.message;
        msg.pt = c.pt;
        EXPECT_EQ(m_app->IsIdleMessage(&msg), c.bIdle) << std::hex << c.message << std::dec << " " << c.pt.x;
    }
}

TEST_F(AppTest, ShellFileTypesAreRegisteredFromTheTemplateStrings)
{
    // A registry of its own in the test folder.
    const char* old = std::getenv("VISTELLE_REGISTRY");
    std::string saved = old != nullptr ? old : "";
    ::setenv("VISTELLE_REGISTRY", HostPath("registry.txt").c_str(), 1);
    platform::RegistryReload();

    m_app->RegisterShellFileTypes(TRUE);
    auto value = [](const char* key) {
        char buffer[512] = {};
        LONG size = sizeof(buffer);
        return ::RegQueryValue(HKEY_CLASSES_ROOT, key, buffer, &size) == ERROR_SUCCESS ? std::string(buffer)
                                                                                         : std::string("<none>");
    };
    char szModule[MAX_PATH];
    ::GetModuleFileName(nullptr, szModule, MAX_PATH);
    const std::string program = std::string("\"") + szModule + "\"";
    EXPECT_EQ(value(".tst"), "Test.Document");
    EXPECT_EQ(value("Test.Document"), "Test Document");
    EXPECT_EQ(value("Test.Document\\shell\\open\\command"), program + " \"%1\"");
    EXPECT_EQ(value("Test.Document\\shell\\printto\\command"), program + " /pt \"%1\" \"%2\" \"%3\" \"%4\"");
    EXPECT_EQ(value("Test.Document\\DefaultIcon"), std::string(szModule) + ",1");

    if (old != nullptr)
        ::setenv("VISTELLE_REGISTRY", saved.c_str(), 1);
    else
        ::unsetenv("VISTELLE_REGISTRY");
    platform::RegistryReload();
}
