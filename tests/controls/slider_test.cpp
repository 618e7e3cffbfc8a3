#include "plainctl_fixture.h"

#include "controls/slider.h"
#include "platform/window/controls.h"

namespace {

constexpr int ID = 700;

class SliderTest : public PlainControlTest {
protected:
    // A horizontal slider of 200 x 23 whose track takes the whole client area: groove from 4 to
    // 196, thumb 8 pixels long.
    HWND plain(DWORD style = 0)
    {
        HWND h = make(SLIDER_CLASS, SLS_NOBUDDYROOM | style, 10, 10, 200, 23, ID);
        EXPECT_NE(h, nullptr);
        return h;
    }
    SliderState& state(HWND h) { return *SliderGetState(h); }
    RECT thumb(HWND h)
    {
        RECT r;
        SliderThumbRect(state(h), (GetWindowLong(h, GWL_STYLE) & SLS_VERTICAL) != 0, &r);
        return r;
    }
    POINT centre(HWND h)
    {
        RECT r = thumb(h);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The centre of the thumb as it would be at a position.
    POINT centreAt(HWND h, int position)
    {
        int kept = state(h).position;
        state(h).position = position;
        POINT p = centre(h);
        state(h).position = kept;
        return p;
    }
    // Tick marks drawn in a row (horizontal) of the text colour.
    int ticksInRow(HWND h, int y)
    {
        RECT rc;
        GetClientRect(h, &rc);
        int n = 0;
        for (int x = 0; x < rc.right; ++x)
            n += pixel(h, x, y) == GetSysColor(COLOR_BTNTEXT);
        return n;
    }
};

TEST_F(SliderTest, NewSliderHasItsDefaults)
{
    HWND h = plain();
    SliderState& s = state(h);
    EXPECT_EQ(s.minimum, 0);
    EXPECT_EQ(s.maximum, 100);
    EXPECT_EQ(SliderGetPos(parent, ID), 50);
    EXPECT_EQ(s.step, 10);
    EXPECT_EQ(SliderTickCount(s, 0), 11);
    EXPECT_EQ(ticksInRow(h, thumb(h).bottom + 3), 11);
}

TEST_F(SliderTest, SetRangeStoresStepPositionAndTicks)
{
    struct Case {
        DWORD style;
        int minimum, maximum, step, position;
        int storedStep, storedPosition, ticksDrawn;
    };
    const Case cases[] = {
        {0, 0, 100, 0, 30, 1, 30, 5},                 // step 0 counts as 1; a quarter of the range
        {0, 50, 20, 5, 70, 5, 20, -1},                // minimum above maximum: the maximum
        {0, 0, 100, 10, 150, 10, 100, 5},
        {0, 0, 3, 1, 2, 1, 2, 0},                     // a range below 4 without 0x1000: none
        {SLS_TICKEVERYSTEP, 0, 100, 10, 0, 10, 0, 11}, // one at every step
        {SLS_TICKEVERYSTEP, 0, 1000, 1, 0, 1, 0, 97},  // spacing below 2: every 2 pixels
        {SLS_NOTICKS, 0, 100, 10, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " step " << c.step);
        HWND h = plain(c.style);
        SliderSetRange(parent, ID, c.minimum, c.maximum, c.step, c.position);
        pump();
        EXPECT_EQ(state(h).step, c.storedStep);
        EXPECT_EQ(state(h).position, c.storedPosition);
        if (c.ticksDrawn >= 0) {
            EXPECT_EQ(ticksInRow(h, thumb(h).bottom + 3), c.ticksDrawn);
        }
        DestroyWindow(h);
    }
}

TEST_F(SliderTest, NewTicksShowUnderAParentThatPaintsOverItsChildren)
{
    SetWindowLong(parent, GWL_STYLE, GetWindowLong(parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
    HWND h = plain();
    SliderSetRange(parent, ID, 0, 100, 10, 30);
    pump();
    EXPECT_EQ(ticksInRow(h, thumb(h).bottom + 3), 5);
}

TEST_F(SliderTest, DraggingPutsThePositionUnderThePointer)
{
    struct Case {
        int minimum, maximum, position;
    };
    const Case cases[] = {{0, 100, 0}, {0, 100, 10}, {0, 100, 30}, {0, 100, 90}, {0, 100, 100},
                          {-50, 50, -20}, {0, 50, 37}, {200, 210, 207}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.position);
        HWND h = plain();
        SliderSetRange(parent, ID, c.minimum, c.maximum, 1, c.minimum);
        POINT start = centre(h);
        POINT target = centreAt(h, c.position);
        clear();
        press(h, start.x, start.y);
        EXPECT_TRUE(commands(ID).empty()) << "a press on the thumb tells nothing";
        moveTo(h, target.x + 3, target.y);
        moveTo(h, target.x, target.y);
        release(h, target.x, target.y);
        EXPECT_EQ(SliderGetPos(parent, ID), c.position);
        // Every move while dragging and the release tell the parent.
        EXPECT_GE(commands(ID).size(), 3u);
        EXPECT_EQ(GetCapture(), nullptr);
        DestroyWindow(h);
    }
}

TEST_F(SliderTest, ClickOnTheTrackStopsOneStepShort)
{
    HWND h = plain();
    POINT at83 = centreAt(h, 83);
    press(h, at83.x, at83.y);
    EXPECT_EQ(SliderGetPos(parent, ID), 70);
    EXPECT_EQ(commands(ID).size(), 1u);
    EXPECT_EQ(GetCapture(), h);
    // The drag is under way: moving puts the thumb under the mouse (snapped to the step).
    moveTo(h, at83.x + 1, at83.y);
    EXPECT_EQ(SliderGetPos(parent, ID), 80);
    release(h, at83.x + 1, at83.y);
    EXPECT_EQ(commands(ID).size(), 3u);

    // Below the thumb the other way.
    clear();
    POINT at12 = centreAt(h, 12);
    click(h, at12.x, at12.y);
    EXPECT_EQ(SliderGetPos(parent, ID), 20);
    EXPECT_EQ(commands(ID).size(), 2u);
}

TEST_F(SliderTest, PressOutsideTheTrackDoesNothing)
{
    HWND h = make(SLIDER_CLASS, 0, 10, 10, 250, 23, ID); // room for a buddy at the left
    ASSERT_GT(state(h).track.left, 2);
    press(h, 1, 10);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(state(h).dragging, 0);
    EXPECT_EQ(SliderGetPos(parent, ID), 50);
}

TEST_F(SliderTest, KeysMoveByStepsAndEachReleaseNotifies)
{
    struct Case {
        int vk;
        int from;
        int expected;
    };
    const Case cases[] = {
        {VK_PRIOR, 50, 70}, {VK_NEXT, 50, 30}, {VK_END, 50, 100}, {VK_HOME, 50, 0}, {VK_LEFT, 50, 40},
        {VK_DOWN, 50, 40},  {VK_UP, 50, 60},   {VK_RIGHT, 50, 60}, {VK_UP, 95, 100}, {VK_NEXT, 10, 0},
        {'A', 50, 50},
    };
    HWND h = plain();
    SetFocus(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        SliderSetPos(parent, ID, c.from);
        clear();
        key(c.vk);
        EXPECT_EQ(SliderGetPos(parent, ID), c.expected);
        EXPECT_EQ(commands(ID), (std::vector<int>{0}));
    }
    EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(SliderTest, DialogKeysGoToTheParent)
{
    HWND h = plain();
    SetFocus(h);
    clear();
    key(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), parent);
    ASSERT_EQ(received(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(received(WM_KEYDOWN)[0].first, VK_ESCAPE);
}

TEST_F(SliderTest, VerticalSliderHasItsMaximumAtTheTop)
{
    HWND h = make(SLIDER_CLASS, SLS_VERTICAL | SLS_NOBUDDYROOM, 10, 10, 30, 200, ID);
    ASSERT_NE(h, nullptr);
    EXPECT_LT(centreAt(h, 100).y, centreAt(h, 0).y);
    SetFocus(h);
    key(VK_UP);
    EXPECT_EQ(SliderGetPos(parent, ID), 60);
    key(VK_RIGHT);
    EXPECT_EQ(SliderGetPos(parent, ID), 70);
    key(VK_DOWN);
    EXPECT_EQ(SliderGetPos(parent, ID), 60);

    // Clicks move the thumb towards the click and stop one step short of it, as on a
    // horizontal slider.
    struct Case {
        int from, clickAt, expected;
    };
    const Case cases[] = {{50, 83, 70}, {50, 12, 20}, {20, 50, 40}, {80, 70, 80}, {80, 30, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.clickAt);
        SliderSetPos(parent, ID, c.from);
        POINT p = centreAt(h, c.clickAt);
        click(h, p.x, p.y);
        EXPECT_EQ(SliderGetPos(parent, ID), c.expected);
    }
}

TEST_F(SliderTest, BuddyShowsAndTakesTypedPositions)
{
    HWND h = make(SLIDER_CLASS, SLS_BUDDYRIGHT, 10, 10, 250, 23, ID);
    ASSERT_NE(h, nullptr);
    HWND buddy = state(h).buddy;
    ASSERT_NE(buddy, nullptr);
    RECT b;
    GetWindowRect(buddy, &b);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(b.right, 250);
    EXPECT_LT(state(h).track.right, b.left);
    EXPECT_EQ(text(buddy), "50");

    SliderSetRange(parent, ID, 10, 100, 10, 50);
    SetFocus(h);
    EXPECT_EQ(GetFocus(), buddy);
    clear();
    typeKeys("5");
    EXPECT_EQ(text(buddy), "5");
    EXPECT_EQ(SliderGetPos(parent, ID), 50) << "still typing below the minimum";
    EXPECT_TRUE(commands(ID).empty());

    SendMessage(buddy, EM_SETSEL, 0, -1);
    typeKeys("150");
    EXPECT_EQ(SliderGetPos(parent, ID), 100);
    EXPECT_EQ(text(buddy), "100");
    EXPECT_FALSE(commands(ID).empty());

    SliderSetPos(parent, ID, 40);
    EXPECT_EQ(text(buddy), "40");
    // Up in the buddy steps the slider.
    key(VK_UP);
    EXPECT_EQ(SliderGetPos(parent, ID), 50);
    EXPECT_EQ(text(buddy), "50");

    clear();
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), parent);
    ASSERT_EQ(received(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(received(WM_KEYDOWN)[0].first, VK_TAB);
}

TEST_F(SliderTest, WiderRangeWidensTheBuddyAndFollowsEnabling)
{
    HWND h = make(SLIDER_CLASS, SLS_BUDDYRIGHT, 10, 10, 250, 23, ID);
    HWND buddy = state(h).buddy;
    RECT before;
    GetWindowRect(buddy, &before);
    int trackBefore = state(h).track.right;
    SliderSetRange(parent, ID, -100000, 100000, 1000, 5000);
    RECT after;
    GetWindowRect(buddy, &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.right, before.right) << "still at the right edge";
    EXPECT_LT(state(h).track.right, trackBefore);
    EXPECT_EQ(text(buddy), "5000");

    EnableWindow(h, FALSE);
    EXPECT_FALSE(IsWindowEnabled(buddy));
    EnableWindow(h, TRUE);
    EXPECT_TRUE(IsWindowEnabled(buddy));
}

TEST_F(SliderTest, GrooveIsSunken)
{
    // Shadow along the top, black inside it, highlight along the bottom and up the right end.
    HWND h = plain(); // the thumb in the middle, clear of both ends
    const RECT& g = state(h).groove;
    int x = (g.left + g.right) / 2 + 20;
    EXPECT_EQ(pixel(h, x, g.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(h, x, g.top + 1), RGB(0, 0, 0));
    EXPECT_EQ(pixel(h, x, g.top + 3), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(h, g.right, g.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(h, g.left, g.top + 1), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(SliderTest, LeavingTheBuddyShowsTheStoredPosition)
{
    HWND h = make(SLIDER_CLASS, SLS_BUDDYLEFT, 10, 10, 250, 23, ID);
    HWND buddy = state(h).buddy;
    SliderSetRange(parent, ID, 10, 100, 10, 50);
    SetFocus(h);
    typeKeys("7");
    EXPECT_EQ(text(buddy), "7");
    SetFocus(parent);
    pump();
    EXPECT_EQ(text(buddy), "50");
}

TEST_F(SliderTest, EntryPointsIgnoreMissingAndForeignItems)
{
    HWND other = make("Edit", 0, 10, 60, 50, 20, ID + 1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(SliderGetPos(parent, ID), 0);
    EXPECT_EQ(SliderGetPos(parent, ID + 1), 0);
    SetWindowText(other, "abc");
    // The edit's own record in its window value is not taken for a slider's.
    SliderSetPos(parent, ID + 1, 5);
    SliderSetRange(parent, ID + 1, 0, 10, 1, 5);
    EXPECT_EQ(text(other), "abc");
    SendMessage(other, EM_SETSEL, 0, -1);
    EXPECT_EQ(SendMessage(other, WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST_F(SliderTest, DraggedOrDisabledThumbIsDotted)
{
    HWND h = plain();
    RECT t = thumb(h);
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    auto dots = [&] {
        int n = 0;
        // Above the thumb's point, whose edges are drawn in the highlight colour too.
        for (int y = t.top + 2; y < t.bottom - state(h).thumbHalfLength; ++y)
            for (int x = t.left + 2; x <= t.right - 2; ++x)
                n += pixel(h, x, y) == highlight;
        return n;
    };
    EXPECT_EQ(dots(), 0);
    EnableWindow(h, FALSE);
    InvalidateRect(h, nullptr, TRUE);
    pump();
    EXPECT_GT(dots(), 4);
}

} // namespace
