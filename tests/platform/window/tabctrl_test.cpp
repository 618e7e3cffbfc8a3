// The tab control: items, selection by message, mouse and keys with the parent's say, hit
// testing, the display area and drawing of the selected tab.
#include "control_test.h"

#include "platform/window/commctrl.h"

#include <string>

namespace {

class TabCtrlTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        InitCommonControls();
        tab = control(WC_TABCONTROL, "", WS_TABSTOP, 10, 10, 300, 150, 50);
        ASSERT_NE(tab, nullptr);
        for (const char* name : {"General", "View", "Animation"})
            insert(count(), name, static_cast<LPARAM>(std::string(name).size()));
        clearLog();
    }

    int count() const { return static_cast<int>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)); }
    int cur() const { return static_cast<int>(SendMessage(tab, TCM_GETCURSEL, 0, 0)); }
    int insert(int at, const char* text, LPARAM param)
    {
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(text);
        item.lParam = param;
        return static_cast<int>(SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
    }
    std::string textOf(int i, LPARAM* param = nullptr) const
    {
        char buffer[32] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = buffer;
        item.cchTextMax = sizeof(buffer);
        if (!SendMessage(tab, TCM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)))
            return "<none>";
        if (param)
            *param = item.lParam;
        return buffer;
    }
    RECT itemRect(int i) const
    {
        RECT r{};
        SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    void clickTab(int i)
    {
        RECT r = itemRect(i);
        click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Records the notification codes (the NMHDR lives only during the message) and answers
    // TCN_SELCHANGING with `refuse`.
    void watchNotifications(bool refuse)
    {
        handler() = [this, refuse](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
            if (hwnd != parent || msg != WM_NOTIFY)
                return false;
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            EXPECT_EQ(header->hwndFrom, tab);
            EXPECT_EQ(header->idFrom, 50u);
            notifyLog.push_back(header->code);
            *result = header->code == TCN_SELCHANGING && refuse;
            return true;
        };
    }

    HWND tab = nullptr;
    std::vector<UINT> notifyLog;
};

TEST_F(TabCtrlTest, ItemsKeepTextAndValueAndTheSelectionFollowsInsertsAndDeletes)
{
    watchNotifications(false);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(cur(), 0); // the first tab inserted is selected
    LPARAM param = 0;
    EXPECT_EQ(textOf(2, &param), "Animation");
    EXPECT_EQ(param, 9);
    EXPECT_EQ(textOf(3), "<none>");

    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 1, 0), 0); // answers the previous selection
    EXPECT_EQ(insert(0, "First", 0), 0);
    EXPECT_EQ(cur(), 2) << "the selected tab stays selected";
    EXPECT_EQ(insert(99, "Last", 0), 4) << "an index past the end appends";
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 0, 0));
    EXPECT_EQ(cur(), 1);
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEITEM, 1, 0));
    EXPECT_EQ(cur(), -1) << "deleting the selected tab leaves none selected";
    EXPECT_EQ(SendMessage(tab, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_TRUE(SendMessage(tab, TCM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(cur(), -1);
    EXPECT_TRUE(notifyLog.empty()) << "changes by message are not notified";
}

TEST_F(TabCtrlTest, TabsSitSideBySideAndHitTestingFindsThem)
{
    RECT a = itemRect(0), b = itemRect(1), c = itemRect(2);
    EXPECT_EQ(b.left, a.right);
    EXPECT_EQ(c.left, b.right);
    EXPECT_GT(c.right - c.left, b.right - b.left) << "tabs are as wide as their texts";
    TCHITTESTINFO hit{{(b.left + b.right) / 2, (b.top + b.bottom) / 2}, 0};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_ONITEMLABEL));
    hit.pt = POINT{150, 100};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, static_cast<UINT>(TCHT_NOWHERE));

    SetWindowLong(tab, GWL_STYLE, GetWindowLong(tab, GWL_STYLE) | TCS_FIXEDWIDTH);
    SendMessage(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(70, 20));
    for (int i = 0; i < 3; ++i) {
        RECT r = itemRect(i);
        EXPECT_EQ(r.right - r.left, 70);
        EXPECT_EQ(r.bottom - r.top, 20);
    }
}

// A page window made after the control over its display area lies beneath it in z-order; the
// point still reaches the page there, while the tabs stay the control's.
TEST_F(TabCtrlTest, TheDisplayAreaLetsThePointThroughToThePageBeneath)
{
    HWND page = control("STATIC", "", SS_NOTIFY, 20, 60, 280, 90, 51);
    ASSERT_NE(page, nullptr);
    RECT tabRect = itemRect(1);
    const struct {
        POINT client; // of the tab control
        HWND expected;
    } cases[] = {
        {{150, 100}, page},
        {{(tabRect.left + tabRect.right) / 2, (tabRect.top + tabRect.bottom) / 2}, tab},
        {{5, 100}, parent}, // beside the page: nothing beneath but the parent
    };
    for (const auto& c : cases) {
        POINT screen = c.client;
        ClientToScreen(tab, &screen);
        EXPECT_EQ(WindowFromPoint(screen), c.expected) << c.client.x << "," << c.client.y;
    }
}

TEST_F(TabCtrlTest, TheDisplayAreaLiesBesideTheTabsInsideTheFrameAndAdjustsBack)
{
    for (DWORD style : {TCS_TABS, TCS_BOTTOM, TCS_BUTTONS}) {
        SetWindowLong(tab, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style);
        RECT window{0, 0, 300, 150};
        RECT display = window;
        SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
        RECT r = itemRect(0);
        if (style == TCS_BOTTOM) {
            EXPECT_LE(display.bottom, r.top) << "tabs below the display area";
            EXPECT_GT(r.top, 100);
        } else {
            EXPECT_GE(display.top, r.bottom) << style;
        }
        EXPECT_GE(display.left, 0) << style;
        EXPECT_LE(display.right, 300) << style;
        SendMessage(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
        EXPECT_EQ(display.left, window.left) << style;
        EXPECT_EQ(display.top, window.top) << style;
        EXPECT_EQ(display.right, window.right) << style;
        EXPECT_EQ(display.bottom, window.bottom) << style;
    }
}

TEST_F(TabCtrlTest, AClickAsksTheParentAndTellsItAfter)
{
    watchNotifications(false);
    clickTab(2);
    EXPECT_EQ(cur(), 2);
    EXPECT_EQ(notifyLog, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    notifyLog.clear();
    clickTab(2);
    EXPECT_TRUE(notifyLog.empty()) << "clicking the selected tab changes nothing";
}

TEST_F(TabCtrlTest, AParentRefusingTheChangeKeepsTheOldTab)
{
    watchNotifications(true);
    clickTab(1);
    EXPECT_EQ(cur(), 0);
    EXPECT_EQ(notifyLog, (std::vector<UINT>{TCN_SELCHANGING}));
}

TEST_F(TabCtrlTest, ArrowKeysMoveTheSelectionWithinTheTabs)
{
    watchNotifications(false);
    SetFocus(tab);
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_RIGHT); // past the last tab: nothing
    EXPECT_EQ(cur(), 2);
    key(VK_LEFT);
    EXPECT_EQ(cur(), 1);
    EXPECT_EQ(notifyLog, (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE, TCN_KEYDOWN, TCN_SELCHANGING,
                                            TCN_SELCHANGE, TCN_KEYDOWN, TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(SendMessage(tab, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(TabCtrlTest, TheSelectedTabStandsAboveTheRow)
{
    UpdateWindow(tab);
    RECT r = itemRect(1);
    // The unselected tab's top edge is its highlight; above it lies the face colour, where the
    // selected tab (raised out of the row) draws its own edge.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(pixel(tab, (r.left + r.right) / 2, r.top - 1), face);
    SendMessage(tab, TCM_SETCURSEL, 1, 0);
    UpdateWindow(tab);
    EXPECT_NE(pixel(tab, (r.left + r.right) / 2, r.top - 2), face);
}

} // namespace
