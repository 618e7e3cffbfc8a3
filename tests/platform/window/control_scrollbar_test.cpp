// Scroll bar controls: the SBM_ messages behind the SB_CTL scroll functions, the WM_HSCROLL and
// WM_VSCROLL the parent receives from the mouse and the keyboard, and size grips.
#include "control_test.h"

namespace {

struct Scroll {
    UINT msg;
    int code;
    int pos;
};

class ScrollBarTest : public ControlTest {
protected:
    // The scroll messages the parent received from `bar`.
    std::vector<Scroll> scrolls(HWND bar) const
    {
        std::vector<Scroll> out;
        for (const LoggedMessage& m : log())
            if ((m.msg == WM_VSCROLL || m.msg == WM_HSCROLL) && m.hwnd == parent && reinterpret_cast<HWND>(m.lParam) == bar)
                out.push_back(Scroll{m.msg, LOWORD(m.wParam), static_cast<SHORT>(HIWORD(m.wParam))});
        return out;
    }
    static std::vector<int> codes(const std::vector<Scroll>& s)
    {
        std::vector<int> out;
        for (const Scroll& x : s)
            out.push_back(x.code);
        return out;
    }
};

TEST_F(ScrollBarTest, ScrollFunctionsReachTheControl)
{
    HWND bar = control("SCROLLBAR", "", SBS_HORZ, 10, 10, 200, 16, 1);
    SetScrollRange(bar, SB_CTL, 0, 50, TRUE);
    int lo = -1, hi = -1;
    GetScrollRange(bar, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 50);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 20, TRUE), 0) << "the old position";
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 20);
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 99, FALSE), 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 50) << "clamped to the range";
    SCROLLINFO si{sizeof(si), SIF_PAGE | SIF_RANGE, 0, 100, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
    SetScrollPos(bar, SB_CTL, 100, TRUE);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 91) << "the page's last position";
    SCROLLINFO out{sizeof(out), SIF_ALL, 0, 0, 0, 0, 0};
    EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &out));
    EXPECT_EQ(out.nPage, 10u);
    EXPECT_EQ(out.nMax, 100);
}

TEST_F(ScrollBarTest, ArrowsAndPagesSendTheirCodesAndRepeatWhileHeld)
{
    HWND bar = control("SCROLLBAR", "", SBS_VERT, 10, 10, 16, 200, 2);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    clearLog();
    click(bar, 8, 195);
    EXPECT_EQ(codes(scrolls(bar)), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(scrolls(bar)[0].msg, static_cast<UINT>(WM_VSCROLL));
    clearLog();
    click(bar, 8, 150);
    EXPECT_EQ(codes(scrolls(bar)), (std::vector<int>{SB_PAGEDOWN, SB_ENDSCROLL}));
    clearLog();
    press(bar, 8, 3);
    run(390);
    EXPECT_EQ(scrolls(bar).size(), 1u);
    run(300);
    EXPECT_EQ(scrolls(bar).size(), 4u) << "after 400 ms, every 100 ms";
    release(bar, 8, 3);
    std::vector<int> got = codes(scrolls(bar));
    EXPECT_EQ(got.front(), SB_LINEUP);
    EXPECT_EQ(got.back(), SB_ENDSCROLL);
    // Disabled arrows do nothing.
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_DOWN);
    clearLog();
    click(bar, 8, 195);
    EXPECT_TRUE(scrolls(bar).empty());
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksPositions)
{
    HWND bar = control("SCROLLBAR", "", SBS_HORZ, 10, 10, 216, 16, 3);
    SetScrollRange(bar, SB_CTL, 0, 100, TRUE);
    clearLog();
    // A 16-pixel thumb on a 184-pixel track: 168 pixels for the range.
    press(bar, 16 + 8, 8); // on the thumb at the start of the track
    moveTo(bar, 16 + 8 + 84, 8);
    release(bar, 16 + 8 + 84, 8);
    std::vector<Scroll> s = scrolls(bar);
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[s.size() - 3].code, SB_THUMBTRACK);
    EXPECT_EQ(s[s.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(s.back().code, SB_ENDSCROLL);
    EXPECT_EQ(s[s.size() - 2].pos, 50);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0) << "the parent moves the position";
}

TEST_F(ScrollBarTest, KeysSendScrollCodes)
{
    HWND bar = control("SCROLLBAR", "", SBS_VERT | WS_TABSTOP, 10, 10, 16, 200, 4);
    SetFocus(bar);
    clearLog();
    for (int vk : {VK_DOWN, VK_PRIOR, VK_HOME, VK_END})
        key(vk);
    EXPECT_EQ(codes(scrolls(bar)), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEUP, SB_ENDSCROLL, SB_TOP,
                                                     SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL}));
    EXPECT_EQ(SendMessage(bar, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarTest, AlignmentStylesTakeTheStandardThickness)
{
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    struct Case {
        DWORD style;
        RECT expected; // in the parent's client area
    };
    for (const Case& c : {Case{SBS_VERT | SBS_RIGHTALIGN, RECT{110 - cx, 10, 110, 90}},
                          Case{SBS_HORZ | SBS_TOPALIGN, RECT{10, 10, 110, 10 + cy}},
                          Case{SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, RECT{110 - cx, 90 - cy, 110, 90}}}) {
        HWND bar = control("SCROLLBAR", "", c.style, 10, 10, 100, 80, 5);
        RECT r;
        GetWindowRect(bar, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, c.expected.left) << "style " << c.style;
        EXPECT_EQ(r.top, c.expected.top) << "style " << c.style;
        EXPECT_EQ(r.right, c.expected.right) << "style " << c.style;
        EXPECT_EQ(r.bottom, c.expected.bottom) << "style " << c.style;
        DestroyWindow(bar);
    }
}

TEST_F(ScrollBarTest, SizeGripSizesItsTopLevelWindow)
{
    HWND frame = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    std::vector<WPARAM> commands;
    handler() = [&](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
        if (h != frame || msg != WM_SYSCOMMAND)
            return false;
        commands.push_back(wParam);
        *r = 0;
        return true; // no sizing loop in the test
    };
    HWND grip = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, 200, 100, 16, 16, frame,
                               nullptr, nullptr, nullptr);
    platform::WinPumpMessages();
    click(grip, 8, 8);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], static_cast<WPARAM>(SC_SIZE + WMSZ_BOTTOMRIGHT));
    handler() = nullptr;
}

} // namespace
