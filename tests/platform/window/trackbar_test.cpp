// The track bar: range, position, ticks and selection by message; keys, clicks beside the thumb
// and dragging it, each told to the parent as a scroll message with its TB_ code; the channel,
// thumb, ticks and selected range drawn.
#include "commctrl_test.h"

#include <utility>
#include <vector>

namespace {

class TrackBarTest : public CommonControlTest {
protected:
    void make(DWORD style)
    {
        if (tb)
            DestroyWindow(tb);
        tb = control(TRACKBAR_CLASS, "", style | WS_TABSTOP, 10, 10, 220, 40, 90);
        ASSERT_NE(tb, nullptr);
        SendMessage(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
        clearLog();
    }
    int pos() const { return static_cast<int>(SendMessage(tb, TBM_GETPOS, 0, 0)); }
    // The (code, position) pairs of the scroll messages the parent received from the bar.
    std::vector<std::pair<int, int>> scrolls(UINT msg = WM_HSCROLL) const
    {
        std::vector<std::pair<int, int>> out;
        for (const LoggedMessage& m : log())
            if (m.hwnd == parent && m.msg == msg && reinterpret_cast<HWND>(m.lParam) == tb)
                out.emplace_back(LOWORD(m.wParam), static_cast<short>(HIWORD(m.wParam)));
        return out;
    }
    RECT thumb() const
    {
        RECT r{};
        SendMessage(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    RECT channel() const
    {
        RECT r{};
        SendMessage(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    HWND tb = nullptr;
};

TEST_F(TrackBarTest, RangePositionSizesTicksAndSelectionByMessage)
{
    make(TBS_AUTOTICKS | TBS_ENABLESELRANGE);
    SendMessage(tb, TBM_SETPOS, TRUE, 150);
    EXPECT_EQ(pos(), 100) << "kept within the range";
    SendMessage(tb, TBM_SETPOS, TRUE, -5);
    EXPECT_EQ(pos(), 0);
    SendMessage(tb, TBM_SETRANGEMAX, TRUE, 50);
    EXPECT_EQ(SendMessage(tb, TBM_GETRANGEMAX, 0, 0), 50);
    SendMessage(tb, TBM_SETPOS, TRUE, 80);
    EXPECT_EQ(pos(), 50);
    EXPECT_EQ(SendMessage(tb, TBM_SETLINESIZE, 0, 5), 1);
    EXPECT_EQ(SendMessage(tb, TBM_SETPAGESIZE, 0, 25), 20);
    EXPECT_EQ(SendMessage(tb, TBM_GETLINESIZE, 0, 0), 5);

    SendMessage(tb, TBM_SETTICFREQ, 10, 0);
    EXPECT_EQ(SendMessage(tb, TBM_GETNUMTICS, 0, 0), 6) << "both ends and 10, 20, 30, 40";
    EXPECT_TRUE(SendMessage(tb, TBM_SETTIC, 0, 25));
    EXPECT_FALSE(SendMessage(tb, TBM_SETTIC, 0, 50)) << "the ends have their ticks";
    EXPECT_EQ(SendMessage(tb, TBM_GETTIC, 0, 0), 25);
    SendMessage(tb, TBM_CLEARTICS, TRUE, 0);
    EXPECT_EQ(SendMessage(tb, TBM_GETTIC, 0, 0), -1);

    SendMessage(tb, TBM_SETSELSTART, TRUE, 10);
    SendMessage(tb, TBM_SETSELEND, TRUE, 30);
    EXPECT_EQ(SendMessage(tb, TBM_GETSELSTART, 0, 0), 10);
    EXPECT_EQ(SendMessage(tb, TBM_GETSELEND, 0, 0), 30);
    EXPECT_TRUE(scrolls().empty()) << "changes by message are not told";
}

TEST_F(TrackBarTest, KeysMoveByLinesPagesAndToTheEnds)
{
    make(0);
    SendMessage(tb, TBM_SETPOS, TRUE, 50);
    SetFocus(tb);
    struct Case {
        int vk;
        int code;
        int expected;
    };
    const Case cases[] = {
        {VK_RIGHT, TB_LINEDOWN, 51}, {VK_DOWN, TB_LINEDOWN, 52}, {VK_LEFT, TB_LINEUP, 51}, {VK_NEXT, TB_PAGEDOWN, 71},
        {VK_PRIOR, TB_PAGEUP, 51},   {VK_END, TB_BOTTOM, 100},   {VK_RIGHT, TB_LINEDOWN, 100}, {VK_HOME, TB_TOP, 0},
    };
    for (const Case& c : cases) {
        clearLog();
        key(c.vk);
        EXPECT_EQ(pos(), c.expected) << c.vk;
        EXPECT_EQ(scrolls(), (std::vector<std::pair<int, int>>{{c.code, 0}, {TB_ENDTRACK, 0}})) << c.vk;
    }
}

TEST_F(TrackBarTest, AClickBesideTheThumbPagesTowardsThePointerWhileHeld)
{
    make(0);
    SendMessage(tb, TBM_SETPOS, TRUE, 10);
    RECT ch = channel();
    int y = (ch.top + ch.bottom) / 2;
    press(tb, ch.right - 2, y);
    EXPECT_EQ(pos(), 30);
    run(450); // the repeat starts after its delay
    EXPECT_GT(pos(), 30);
    run(2000);
    EXPECT_EQ(pos(), 100) << "paging stops at the pointer";
    release(tb, ch.right - 2, y);
    std::vector<std::pair<int, int>> s = scrolls();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s.front().first, TB_PAGEDOWN);
    EXPECT_EQ(s.back().first, TB_ENDTRACK);
}

TEST_F(TrackBarTest, DraggingTheThumbTracksAndEndsWithItsPosition)
{
    make(0);
    RECT t = thumb();
    int cx = (t.left + t.right) / 2, cy = (t.top + t.bottom) / 2;
    RECT ch = channel();
    press(tb, cx, cy);
    moveTo(tb, (ch.left + ch.right) / 2, cy);
    moveTo(tb, ch.right + 50, cy);
    release(tb, ch.right + 50, cy);
    EXPECT_EQ(pos(), 100);
    std::vector<std::pair<int, int>> s = scrolls();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].first, TB_THUMBTRACK);
    EXPECT_NEAR(s[0].second, 50, 1);
    EXPECT_EQ(s[1], (std::pair<int, int>{TB_THUMBTRACK, 100}));
    EXPECT_EQ(s[2], (std::pair<int, int>{TB_THUMBPOSITION, 100}));
    EXPECT_EQ(s[3].first, TB_ENDTRACK);
}

TEST_F(TrackBarTest, AVerticalBarTellsWithVScrollAndRunsDownwards)
{
    if (tb)
        DestroyWindow(tb);
    tb = control(TRACKBAR_CLASS, "", TBS_VERT, 10, 10, 40, 200, 91);
    SendMessage(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    RECT ch = channel();
    EXPECT_GT(ch.bottom - ch.top, ch.right - ch.left);
    RECT top = thumb();
    SendMessage(tb, TBM_SETPOS, TRUE, 10);
    EXPECT_GT(thumb().top, top.top) << "the maximum is at the bottom";
    clearLog();
    SetFocus(tb);
    key(VK_UP);
    EXPECT_EQ(pos(), 9);
    EXPECT_EQ(scrolls(WM_VSCROLL).size(), 2u);
    EXPECT_TRUE(scrolls(WM_HSCROLL).empty());
}

TEST_F(TrackBarTest, TheThumbTicksAndSelectedRangeAreDrawn)
{
    make(TBS_AUTOTICKS | TBS_ENABLESELRANGE);
    SendMessage(tb, TBM_SETTICFREQ, 50, 0);
    SendMessage(tb, TBM_SETSEL, TRUE, MAKELPARAM(60, 90));
    SendMessage(tb, TBM_SETPOS, TRUE, 20);
    UpdateWindow(tb);
    RECT ch = channel();
    RECT t = thumb();
    int mid = (ch.top + ch.bottom) / 2;
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    RECT sel{(ch.left + ch.right) / 2 + 30, mid, (ch.left + ch.right) / 2 + 31, mid + 1};
    EXPECT_EQ(countColour(tb, sel, highlight), 1) << "inside the selected range";
    RECT outside{ch.left + 30, mid, ch.left + 31, mid + 1};
    EXPECT_EQ(countColour(tb, outside, highlight), 0);
    EXPECT_EQ(pixel(tb, (t.left + t.right) / 2, (t.top + t.bottom) / 2), GetSysColor(COLOR_BTNFACE)) << "the thumb's face";
    // The tick at the middle of the range, below the thumb's row.
    int tickX = (ch.left + ch.right) / 2;
    RECT tick{tickX - 1, t.bottom + 2, tickX + 2, t.bottom + 6};
    EXPECT_GT(countColour(tb, tick, GetSysColor(COLOR_BTNTEXT)), 0);
}

} // namespace

namespace {

TEST_F(TrackBarTest, AHugeRangeKeepsItsAutomaticTicksFew)
{
    make(TBS_AUTOTICKS);
    SendMessage(tb, TBM_SETRANGEMIN, FALSE, -2000000000);
    SendMessage(tb, TBM_SETRANGEMAX, FALSE, 2000000000);
    SendMessage(tb, TBM_SETTICFREQ, 1, 0);
    EXPECT_LE(SendMessage(tb, TBM_GETNUMTICS, 0, 0), 4098);
    SendMessage(tb, TBM_SETPOS, TRUE, 0);
    RECT t = thumb(), ch = channel();
    EXPECT_NEAR((t.left + t.right) / 2, (ch.left + ch.right) / 2, 1) << "positions map without overflow";
    UpdateWindow(tb);
}

} // namespace
