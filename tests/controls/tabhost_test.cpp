// The tabbed dialog host: pages per tab, the page of the selected tab shown, messages to every
// page, Tab moving the focus between the host, the tab control and the page, and the hook.
#include "controls/tabhost.h"

#include "platform/system/modules.h"
#include "platform/window/commctrl.h"
#include "platform/window/controls.h"
#include "platform/window/display.h"
#include "platform/window/dialog.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The host, the page with its three edits, and a bitmap 24 pixels wide: one image of 23.
constexpr UINT kHostTemplate = 410;
constexpr WORD kPageTemplate = 411;
constexpr int kPageFirst = 4110;
constexpr int kPageLast = 4112;
constexpr UINT kOneImageBitmap = 412;
constexpr UINT kPrivateMessage = 0x5001;

// Pages answer the private message and WM_COMMAND with the number kept in their user data.
INT_PTR CALLBACK pageProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) return FALSE;
    if (message == kPrivateMessage || message == WM_COMMAND || message == WM_PAINT) {
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, GetWindowLongPtr(hwnd, GWLP_USERDATA));
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK hostProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

TabPageDesc page(const char* caption)
{
    TabPageDesc d{};
    d.templateId = kPageTemplate;
    d.proc = pageProc;
    strncpy(d.caption, caption, sizeof d.caption - 1);
    return d;
}

class TabHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        platform::WndRegisterControlClasses();
        InitCommonControls();
        m_library = LoadLibrary("ControlsTest");
        ASSERT_NE(m_library, nullptr);
        m_host = CreateDialogParam(m_library, MAKEINTRESOURCE(kHostTemplate), nullptr, hostProc, 0);
        ASSERT_NE(m_host, nullptr);
        m_tabs = TabCreateControl(m_host, 0, 500, m_library, 0, 0, 0, 0);
        ASSERT_NE(m_tabs, nullptr);
    }
    void TearDown() override
    {
        TabDestroy(m_host);
        if (IsWindow(m_host)) DestroyWindow(m_host);
        platform::WinPumpMessages();
        if (m_library) FreeLibrary(m_library);
    }
    int addTwoPages()
    {
        const TabPageDesc pages[] = {page("One"), page("Two")};
        return TabAddPages(m_host, pages, 2, 0, m_library);
    }
    // Tab pressed where the focus is, as the modal loop of the host sees it.
    void pressTab(HWND from)
    {
        SetFocus(from);
        MSG msg{from, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        IsDialogMessage(m_host, &msg);
    }

    HMODULE m_library = nullptr;
    HWND m_host = nullptr;
    HWND m_tabs = nullptr;
};

TEST_F(TabHostTest, TheSelectedTabShowsItsPage)
{
    ASSERT_EQ(addTwoPages(), 1);
    EXPECT_EQ(SendMessage(m_tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    HWND first = TabCurrentPage(m_host);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(GetWindowLongPtr(first, GWL_STYLE) & WS_VISIBLE);
    SendMessage(m_tabs, TCM_SETCURSEL, 1, 0);
    TabShowSelected(m_host);
    HWND second = TabCurrentPage(m_host);
    EXPECT_NE(second, first);
    EXPECT_FALSE(GetWindowLongPtr(first, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongPtr(second, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(TabGetHost(second), m_host);
    EXPECT_EQ(TabGetHost(GetDlgItem(m_host, IDOK)), nullptr);
    // A selection beyond the pages changes nothing.
    SendMessage(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(-1), 0);
    TabShowSelected(m_host);
    EXPECT_EQ(TabCurrentPage(m_host), second);
}

TEST_F(TabHostTest, BroadcastAnswersForEveryPageOnlyForItsMessages)
{
    ASSERT_EQ(addTwoPages(), 1);
    HWND first = TabCurrentPage(m_host);
    SendMessage(m_tabs, TCM_SETCURSEL, 1, 0);
    TabShowSelected(m_host);
    HWND second = TabCurrentPage(m_host);
    SetWindowLongPtr(first, GWLP_USERDATA, 1);
    SetWindowLongPtr(second, GWLP_USERDATA, 1);
    EXPECT_EQ(TabBroadcast(m_host, kPrivateMessage, 0, 0), 1);
    EXPECT_EQ(TabBroadcast(m_host, WM_PAINT, 0, 0), 0);
    SetWindowLongPtr(second, GWLP_USERDATA, 0);
    EXPECT_EQ(TabBroadcast(m_host, WM_COMMAND, 0, 0), 0);
}

TEST_F(TabHostTest, TabMovesAcrossHostTabsAndPage)
{
    ASSERT_EQ(addTwoPages(), 1);
    HWND page = TabCurrentPage(m_host);
    HWND pageFirst = GetDlgItem(page, kPageFirst);
    HWND pageLast = GetDlgItem(page, kPageLast);
    ASSERT_NE(pageFirst, nullptr);
    // From the tab control into the page's first control.
    pressTab(m_tabs);
    EXPECT_EQ(GetFocus(), pageFirst);
    // Inside the page the dialog's own order holds.
    pressTab(pageFirst);
    EXPECT_EQ(GetFocus(), GetNextDlgTabItem(page, pageFirst, FALSE));
    // From the page's last control out to the host's control after the tab control.
    pressTab(pageLast);
    EXPECT_EQ(GetFocus(), GetDlgItem(m_host, IDOK));
}

TEST_F(TabHostTest, TooFewImagesFailAndTheHookFollowsTheHosts)
{
    const TabPageDesc pages[] = {page("One"), page("Two")};
    EXPECT_EQ(TabAddPages(m_host, pages, 2, kOneImageBitmap, m_library), 0);
    EXPECT_FALSE(TabHookInstalled());
    ASSERT_EQ(TabAddPages(m_host, pages, 1, kOneImageBitmap, m_library), 1);
    EXPECT_TRUE(TabHookInstalled());
    TabDestroy(m_host);
    EXPECT_FALSE(TabHookInstalled());
    m_tabs = TabCreateControl(m_host, 0, 501, m_library, 0, 0, 0, 0);
    ASSERT_EQ(addTwoPages(), 1);
    EXPECT_TRUE(TabHookInstalled());
}

} // namespace

namespace {

TEST_F(TabHostTest, InsertedPagesTakeTheirPlaceAndTheTemplatesTabControlCanHost)
{
    ASSERT_EQ(addTwoPages(), 1);
    HWND first = TabGetPage(m_host, 0);
    HWND second = TabGetPage(m_host, 1);
    const TabPageDesc middle = page("Middle");
    // Only up to the page count.
    EXPECT_EQ(TabInsertPage(m_host, 3, &middle, m_library, FALSE), 0);
    ASSERT_EQ(TabInsertPage(m_host, 1, &middle, m_library, FALSE), 1);
    EXPECT_EQ(SendMessage(m_tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TabGetPage(m_host, 0), first);
    EXPECT_EQ(TabGetPage(m_host, 2), second);
    EXPECT_EQ(TabGetPage(m_host, 3), nullptr);
    HWND inserted = TabGetPage(m_host, 1);
    EXPECT_FALSE(GetWindowLongPtr(inserted, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(GetParent(inserted), m_tabs);
    // A tab control the host already has becomes its host's, but no other window's.
    HWND other = CreateDialogParam(m_library, MAKEINTRESOURCE(kHostTemplate), nullptr, hostProc, 0);
    ASSERT_NE(other, nullptr);
    HWND tabs = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, other, nullptr, m_library, nullptr);
    EXPECT_EQ(TabAttachControl(m_host, tabs), 0);
    ASSERT_EQ(TabAttachControl(other, tabs), 1);
    ASSERT_EQ(TabAddPages(other, &middle, 1, 0, m_library), 1);
    EXPECT_EQ(GetParent(TabCurrentPage(other)), tabs);
    EXPECT_EQ(TabGetHost(TabCurrentPage(other)), other);
    TabDestroy(other);
    DestroyWindow(other);
}

TEST_F(TabHostTest, PagesOfTheHostSitBesideTheTabControl)
{
    const TabPageDesc untitled = page("");
    ASSERT_EQ(TabAddPagesToHost(m_host, &untitled, 1, 0, m_library), 1);
    HWND shown = TabCurrentPage(m_host);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(GetParent(shown), m_host);
    EXPECT_TRUE(GetWindowLongPtr(shown, GWL_STYLE) & WS_VISIBLE);
    RECT tabs{};
    GetWindowRect(m_tabs, &tabs);
    RECT placed{};
    GetWindowRect(shown, &placed);
    const LONG units = GetDialogBaseUnits();
    EXPECT_EQ(placed.left - tabs.left, 2 * (LOWORD(units) / 4));
    EXPECT_EQ(placed.top - tabs.top, 6 * (HIWORD(units) / 8));
}

} // namespace
