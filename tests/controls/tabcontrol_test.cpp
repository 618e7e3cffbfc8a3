#include "plainctl_fixture.h"

#include "controls/tabcontrol.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"

#include <algorithm>
#include <cstring>

#include <string>

namespace {

constexpr int ID = 720;

// Three pages of items: page 0 ids 100-101, page 1 ids 110-111, page 2 id 120. Each page has a
// static text with a mnemonic and a button; page 2 an edit.
class TabCtlTest : public PlainControlTest {
protected:
    void SetUp() override
    {
        PlainControlTest::SetUp();
        ASSERT_EQ(TabCtlRegister(nullptr), 1);
    }
    void TearDown() override
    {
        PlainControlTest::TearDown();
        TabCtlUnregister(nullptr);
    }

    HWND item(const char* cls, const char* text, int id, bool visible, int y = 150)
    {
        HWND h = CreateWindowEx(0, cls, text, WS_CHILD | (visible ? WS_VISIBLE : 0), 20 + (id % 10) * 90, y, 80,
                                20, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(h, nullptr);
        return h;
    }
    // The three id-range pages, only page 0's items visible, and the control over them.
    HWND idRangeControl()
    {
        item("static", "&Name", 100, true);
        item("button", "&Apply", 101, true);
        item("static", "&Size", 110, false);
        item("button", "S&witch", 111, false);
        item("edit", "&text", 120, false);
        HWND h = make(TABCTL_CLASS, 0, 10, 10, 300, 200, ID);
        TabCtlPage pages[] = {{"One", 0, 100, 101, nullptr}, {"Two", 0, 110, 111, nullptr},
                              {"Three", 0, 120, 120, nullptr}};
        EXPECT_TRUE(TabCtlSetTabs(h, pages, 3, TABCTL_IDRANGE));
        // Above the page's items, so that the page area's letting clicks through is seen.
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        UpdateWindow(h);
        pump();
        return h;
    }
    TabCtlState& state(HWND h) { return *TabCtlGetState(h); }
    HWND at(int id) const { return GetDlgItem(parent, id); }
    // Client point of the middle of tab i.
    POINT tabCentre(HWND h, int i)
    {
        const TabCtlState& s = state(h);
        return POINT{i * s.tabWidth + s.tabWidth / 2, s.tabHeight / 2};
    }
};

TEST_F(TabCtlTest, MeasuresTabsFromTheWidestContentAndTheDigitZero)
{
    struct Case {
        std::vector<const char*> texts;
    };
    const Case cases[] = {{{"A"}}, {{"A", "Much longer text"}}, {{"Mid", "", "Wide enough"}}};
    HDC dc = GetDC(parent);
    SIZE zero;
    GetTextExtentPoint32(dc, "0", 1, &zero);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.size());
        HWND h = make(TABCTL_CLASS, 0, 10, 10, 400, 100, ID);
        std::vector<TabCtlPage> pages;
        int widest = 0;
        for (const char* t : c.texts) {
            pages.push_back({t, 0, 0, -1, nullptr});
            SIZE size;
            GetTextExtentPoint32(dc, t, static_cast<int>(strlen(t)), &size);
            widest = std::max<int>(widest, size.cx);
        }
        ASSERT_TRUE(TabCtlSetTabs(h, pages.data(), static_cast<int>(pages.size()), TABCTL_IDRANGE));
        UpdateWindow(h);
        const TabCtlState& s = state(h);
        EXPECT_EQ(s.tabWidth, widest + 2 * zero.cx + 6);
        EXPECT_EQ(s.tabHeight, zero.cy + zero.cy / 2 + 6);
        EXPECT_EQ(s.tabRow.right, static_cast<LONG>(pages.size()) * s.tabWidth + 1);
        EXPECT_EQ(s.tabRow.bottom, s.tabHeight + 1);
        DestroyWindow(h);
    }
    ReleaseDC(parent, dc);
}

TEST_F(TabCtlTest, FirstPaintSelectsTheFirstTabQuietlyAndHidesTheOtherPagesMnemonics)
{
    HWND h = idRangeControl();
    EXPECT_EQ(state(h).selected, 0);
    EXPECT_TRUE(commands(ID).empty());
    EXPECT_EQ(GetFocus(), h);
    EXPECT_TRUE(IsWindowVisible(at(100)) && IsWindowEnabled(at(100)));
    EXPECT_EQ(text(at(100)), "&Name");
    EXPECT_FALSE(IsWindowVisible(at(110)) || IsWindowEnabled(at(110)));
    EXPECT_EQ(text(at(110)), "&^  &Size");
    EXPECT_EQ(text(at(111)), "&^  S&witch");
    // An edit keeps its text; only static texts and buttons carry mnemonics.
    EXPECT_FALSE(IsWindowEnabled(at(120)));
    EXPECT_EQ(text(at(120)), "&text");
}

TEST_F(TabCtlTest, ClickOnATabSwitchesPagesAndNotifies)
{
    HWND h = idRangeControl();
    POINT p = tabCentre(h, 1);
    click(h, p.x, p.y);
    EXPECT_EQ(state(h).selected, 1);
    EXPECT_EQ(commands(ID), (std::vector<int>{TABCTL_SELCHANGE}));
    ASSERT_EQ(received(WM_COMMAND)[0].from, h);
    EXPECT_FALSE(IsWindowVisible(at(100)) || IsWindowEnabled(at(101)));
    EXPECT_EQ(text(at(100)), "&^  &Name");
    EXPECT_TRUE(IsWindowVisible(at(110)) && IsWindowEnabled(at(111)));
    EXPECT_EQ(text(at(110)), "&Size");
    EXPECT_EQ(text(at(111)), "S&witch");
    // The same tab again: no notification. The right button selects as well.
    clear();
    click(h, p.x, p.y);
    EXPECT_TRUE(commands(ID).empty());
    p = tabCentre(h, 2);
    POINT s = p;
    ClientToScreen(h, &s);
    platform::WinInjectMouseMove(s.x, s.y);
    platform::WinInjectMouseButton(VK_RBUTTON, true, s.x, s.y);
    platform::WinInjectMouseButton(VK_RBUTTON, false, s.x, s.y);
    pump();
    EXPECT_EQ(state(h).selected, 2);
    EXPECT_EQ(commands(ID), (std::vector<int>{TABCTL_SELCHANGE}));
    EXPECT_TRUE(IsWindowVisible(at(120)));
}

TEST_F(TabCtlTest, ArrowKeysStepWithinTheTabsAndKeepTheFocus)
{
    struct Case {
        int from;
        int vk;
        int to;
    };
    const Case cases[] = {
        {0, VK_RIGHT, 1}, {1, VK_DOWN, 2}, {2, VK_RIGHT, 2}, {2, VK_LEFT, 1}, {1, VK_UP, 0}, {0, VK_LEFT, 0},
    };
    HWND h = idRangeControl();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.vk);
        ASSERT_EQ(state(h).selected, c.from);
        clear();
        key(c.vk);
        EXPECT_EQ(state(h).selected, c.to);
        EXPECT_EQ(commands(ID).size(), c.from != c.to ? 1u : 0u);
        EXPECT_EQ(GetFocus(), h);
    }
}

TEST_F(TabCtlTest, EnterAndEscapeGoToTheParent)
{
    HWND h = idRangeControl();
    for (int vk : {VK_RETURN, VK_ESCAPE}) {
        SetFocus(h);
        clear();
        key(vk);
        EXPECT_EQ(GetFocus(), parent);
        ASSERT_EQ(received(WM_KEYDOWN).size(), 1u);
        EXPECT_EQ(received(WM_KEYDOWN)[0].first, vk);
    }
}

TEST_F(TabCtlTest, OnlyTheTabRowTakesTheMouse)
{
    HWND h = idRangeControl();
    const TabCtlState& s = state(h);
    struct Case {
        int x, y;
        LRESULT hit;
    };
    const Case cases[] = {
        {1, 1, HTCLIENT},
        {3 * s.tabWidth, s.tabHeight, HTCLIENT},
        {3 * s.tabWidth + 1, 1, HTTRANSPARENT},
        {5, s.tabHeight + 1, HTTRANSPARENT},
        {150, 150, HTTRANSPARENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        POINT p{c.x, c.y};
        ClientToScreen(h, &p);
        EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), c.hit);
    }
    // A click on the page area reaches the button beneath it.
    RECT r;
    GetWindowRect(at(101), &r);
    POINT inside{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(WindowFromPoint(inside), at(101));
    POINT row{1, 1};
    ClientToScreen(h, &row);
    EXPECT_EQ(WindowFromPoint(row), h);
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_WANTARROWS);
}

TEST_F(TabCtlTest, SelectedTabStandsHigherAndThePageFrameIsOpenBelowIt)
{
    HWND h = idRangeControl();
    POINT p = tabCentre(h, 1);
    click(h, p.x, p.y);
    const TabCtlState& s = state(h);
    const int W = s.tabWidth, H = s.tabHeight, Y = H - 2;
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    struct Case {
        const char* what;
        int x, y;
        COLORREF colour;
    };
    const Case cases[] = {
        {"selected tab top line", W + W / 2, 0, black},
        {"selected tab inner top line", W + W / 2, 1, white},
        {"other tab above its top line", W / 2, 0, GetSysColor(COLOR_BTNFACE)},
        {"other tab top line", W / 2, 2, black},
        {"other tab inner top line", W / 2, 3, white},
        {"frame line left of the selected tab", W / 2, Y, black},
        {"frame left open under the selected tab", W + W / 2, Y, GetSysColor(COLOR_BTNFACE)},
        {"frame line right of the selected tab", 2 * W + 5, Y, black},
        {"inner frame line right of the tabs", 3 * W + 5, Y + 1, white},
        {"selected tab left edge", W, H / 2, black},
        {"selected tab inner right line", 2 * W - 1, H / 2, GetSysColor(COLOR_BTNSHADOW)},
        {"frame bottom", 150, 199, black},
        {"inner frame bottom", 150, 198, GetSysColor(COLOR_BTNSHADOW)},
        {"frame right edge", 299, 100, black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixel(h, c.x, c.y), c.colour);
    }
}

TEST_F(TabCtlTest, WindowListPagesKeepTheirWindowsOwnStates)
{
    HWND a1 = item("button", "&First", 201, true);
    HWND a2 = item("button", "&Off", 202, true);
    EnableWindow(a2, FALSE);
    HWND b1 = item("static", "&Second", 211, false, 250);
    HWND pageA[] = {a1, a2, nullptr};
    HWND pageB[] = {b1, nullptr};
    HWND h = make(TABCTL_CLASS, 0, 10, 10, 300, 100, ID);
    TabCtlPage pages[] = {{"A", 0, 0, 0, pageA}, {"B", 0, 0, 0, pageB}};
    ASSERT_TRUE(TabCtlSetTabs(h, pages, 2, TABCTL_WINDOWLIST));
    UpdateWindow(h);
    EXPECT_TRUE(IsWindowEnabled(a1));
    EXPECT_FALSE(IsWindowEnabled(a2));
    EXPECT_TRUE(IsWindowVisible(b1) == FALSE && IsWindowEnabled(b1) == FALSE);
    // The user hides one window of page A before leaving it.
    ShowWindow(a1, SW_HIDE);
    key(VK_RIGHT);
    EXPECT_EQ(state(h).selected, 1);
    EXPECT_TRUE(IsWindowVisible(b1) && IsWindowEnabled(b1));
    EXPECT_EQ(text(b1), "&Second");
    EXPECT_EQ(text(a1), "&^  &First");
    key(VK_LEFT);
    EXPECT_FALSE(IsWindowVisible(a1));
    EXPECT_TRUE(IsWindowEnabled(a1));
    EXPECT_TRUE(IsWindowVisible(a2));
    EXPECT_FALSE(IsWindowEnabled(a2));
    EXPECT_EQ(text(a2), "&Off");
}

TEST_F(TabCtlTest, AWindowGoneFromAListStillLetsThePagesSwitch)
{
    HWND a1 = item("button", "&One", 301, true);
    HWND gone = item("button", "Gone", 302, true);
    HWND b1 = item("button", "&Two", 311, false);
    HWND pageA[] = {a1, gone, nullptr};
    HWND pageB[] = {b1, nullptr};
    HWND h = make(TABCTL_CLASS, 0, 10, 10, 300, 100, ID);
    TabCtlPage pages[] = {{"A", 0, 0, 0, pageA}, {"B", 0, 0, 0, pageB}};
    ASSERT_TRUE(TabCtlSetTabs(h, pages, 2, TABCTL_WINDOWLIST));
    UpdateWindow(h);
    DestroyWindow(gone);
    key(VK_RIGHT);
    EXPECT_EQ(state(h).selected, 1);
    EXPECT_FALSE(IsWindowVisible(a1));
    EXPECT_TRUE(IsWindowVisible(b1));
    EXPECT_EQ(commands(ID), (std::vector<int>{TABCTL_SELCHANGE}));
}

TEST_F(TabCtlTest, LongTextsKeepTheirMnemonicsAndPrefixesAreNotDoubled)
{
    std::string longText(120, 'x');
    item("static", longText.c_str(), 100, false);
    item("static", "&^  &Already", 101, false);
    item("static", "&Shown", 110, true);
    HWND h = make(TABCTL_CLASS, 0, 10, 10, 300, 100, ID);
    TabCtlPage pages[] = {{"A", 0, 100, 101, nullptr}, {"B", 0, 110, 110, nullptr}};
    ASSERT_TRUE(TabCtlSetTabs(h, pages, 2, TABCTL_IDRANGE));
    UpdateWindow(h);
    EXPECT_EQ(GetWindowTextLength(at(100)), 120);
    EXPECT_EQ(text(at(101)), "&Already");
    key(VK_RIGHT);
    EXPECT_EQ(text(at(101)), "&^  &Already");
    EXPECT_EQ(GetWindowTextLength(at(100)), 120);
}

TEST_F(TabCtlTest, WithoutTabsOnlyThePageFrameIsDrawnAndNothingIsSelected)
{
    HWND h = make(TABCTL_CLASS, 0, 10, 10, 200, 100, ID);
    UpdateWindow(h);
    EXPECT_EQ(state(h).selected, -1);
    EXPECT_EQ(pixel(h, 100, 99), RGB(0, 0, 0));
    key(VK_RIGHT);
    click(h, 5, 5);
    EXPECT_EQ(state(h).selected, -1);
    EXPECT_TRUE(commands(ID).empty());
    // Not a tab control, or nonsense: refused.
    TabCtlPage page{"A", 0, 0, 0, nullptr};
    EXPECT_FALSE(TabCtlSetTabs(parent, &page, 1, TABCTL_IDRANGE));
    EXPECT_FALSE(TabCtlSetTabs(h, &page, -1, TABCTL_IDRANGE));
    EXPECT_FALSE(TabCtlSetTabs(h, nullptr, 1, TABCTL_IDRANGE));
    EXPECT_FALSE(TabCtlSetTabs(h, &page, 1, static_cast<TabCtlPageMode>(3)));
}

TEST_F(TabCtlTest, ASecondRegistrationFailsAndLeavesTheShadowPen)
{
    EXPECT_EQ(TabCtlRegister(nullptr), 0);
    HWND h = idRangeControl();
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(pixel(h, 150, 198), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(TabCtlTest, FontIsKeptAndGivenBack)
{
    HWND h = idRangeControl();
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(h, WM_GETFONT, 0, 0)), font);
}

} // namespace

namespace {

class TabCtlBitmapTest : public TabCtlTest {
protected:
    // A control whose module is the resource library, so that its tabs can show its bitmaps.
    HWND bitmapControl(WORD bitmapId)
    {
        HWND h = CreateWindowEx(0, TABCTL_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 100, parent,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(ID)), library, nullptr);
        EXPECT_NE(h, nullptr);
        TabCtlPage pages[] = {{"", bitmapId, 0, -1, nullptr}, {"Text", 0, 0, -1, nullptr}};
        EXPECT_TRUE(TabCtlSetTabs(h, pages, 2, TABCTL_IDRANGE));
        UpdateWindow(h);
        return h;
    }
    // The pixels of row y from x0 to x1.
    std::vector<COLORREF> row(HWND h, int y, int x0, int x1)
    {
        std::vector<COLORREF> out;
        for (int x = x0; x < x1; ++x)
            out.push_back(pixel(h, x, y));
        return out;
    }
};

constexpr WORD kGlyph = 21584; // a 12 x 12 bitmap of the resource library, a solid middle

TEST_F(TabCtlBitmapTest, BitmapTabsAreMeasuredByTheTallestBitmapAndDrawnStretched)
{
    HWND h = bitmapControl(kGlyph);
    const TabCtlState& s = state(h);
    HDC dc = GetDC(parent);
    SIZE zero, text;
    GetTextExtentPoint32(dc, "0", 1, &zero);
    GetTextExtentPoint32(dc, "Text", 4, &text);
    ReleaseDC(parent, dc);
    EXPECT_EQ(s.tabHeight, std::max<int>(12, zero.cy) + zero.cy / 2 + 6);
    EXPECT_EQ(s.tabWidth, std::max<int>(12, text.cx) + 2 * zero.cx + 6);
    // The stretched picture fills the selected tab less 2 pixels on every side: its solid
    // middle lands in the tab's middle, its white margin near the tab's edges.
    const int W = s.tabWidth, H = s.tabHeight;
    EXPECT_EQ(pixel(h, (W + 1) / 2, (H - 1) / 2), RGB(0, 0, 0));
    EXPECT_EQ(pixel(h, 3, 3), RGB(255, 255, 255));
}

TEST_F(TabCtlBitmapTest, FocusRectangleIsInvertedInAndOutWithTheFocus)
{
    HWND h = bitmapControl(kGlyph);
    const TabCtlState& s = state(h);
    ASSERT_EQ(GetFocus(), h);
    // A bitmap tab's focus rectangle: (x0 + 1, 1) to (x1, H - 1).
    std::vector<COLORREF> focused = row(h, 1, 1, s.tabWidth - 1);
    SetFocus(parent);
    std::vector<COLORREF> unfocused = row(h, 1, 1, s.tabWidth - 1);
    EXPECT_NE(focused, unfocused);
    for (COLORREF c : unfocused)
        EXPECT_EQ(c, RGB(255, 255, 255)); // the selected tab's inner top line alone
    SetFocus(h);
    EXPECT_EQ(row(h, 1, 1, s.tabWidth - 1), focused);
    // A repaint with the focus draws the same rectangle once.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(row(h, 1, 1, s.tabWidth - 1), focused);
}

} // namespace
