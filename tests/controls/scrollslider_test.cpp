#include "plainctl_fixture.h"

#include "controls/scrollslider.h"
#include "platform/window/controls.h"

namespace {

constexpr int ID = 720;

class ScrollSliderTest : public PlainControlTest {
protected:
    // 240 x 40: the large marker, end margins of 7, the ramp 22 pixels high.
    HWND horizontal(DWORD style = 0)
    {
        HWND h = make(SCROLLSLIDER_CLASS, style, 10, 10, 240, 40, ID);
        EXPECT_NE(h, nullptr);
        return h;
    }
    std::vector<std::pair<long long, long long>> scrolls(UINT msg) const
    {
        std::vector<std::pair<long long, long long>> out;
        for (const ParentMessage& m : received(msg))
            out.emplace_back(m.first, m.second);
        return out;
    }
};

TEST_F(ScrollSliderTest, MarkerSizeFollowsTheCrossSize)
{
    struct Case {
        BOOL vertical;
        int width, height;
        int along, across, margin, ramp;
    };
    const Case cases[] = {
        {FALSE, 240, 40, 15, 14, 7, 22}, {FALSE, 240, 20, 10, 10, 5, 6}, {FALSE, 240, 24, 15, 14, 7, 6},
        {FALSE, 240, 23, 10, 10, 5, 10},  {TRUE, 40, 240, 15, 14, 7, 22}, {TRUE, 31, 240, 15, 14, 7, 14},
    };
    for (const Case& c : cases) {
        ScrollSliderMetrics m = ScrollSliderMeasure(c.vertical, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(m.along, c.along);
        EXPECT_EQ(m.across, c.across);
        EXPECT_EQ(m.margin, c.margin);
        EXPECT_EQ(m.rampExtent, c.ramp);
    }
}

TEST_F(ScrollSliderTest, UnitStepTable)
{
    const int cases[][3] = {
        {200, 256, 4}, {1000, 101, 1}, {250, 101, 2}, {100, 101, 5}, {50, 101, 10}, {20, 101, 25},
        {20, 1001, 100}, {50, 1001, 100}, {100, 1001, 50}, {80, 256, 16}, {100, 256, 8}, {226, 256, 4}, {300, 0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollSliderUnitStep(c[0], c[1]), c[2]) << c[0] << " px, " << c[1];
}

TEST_F(ScrollSliderTest, RulerOfAByteRange)
{
    std::vector<ScrollSliderTick> ticks = ScrollSliderRuler(200, 18, 255);
    ASSERT_EQ(ticks.size(), 65u); // every 4 units up to 256
    std::vector<int> longAt;
    int medium = 0;
    int shortTicks = 0;
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].offset, static_cast<int>(i) * 200 / 64);
        if (ticks[i].length == 18)
            longAt.push_back(static_cast<int>(i) * 4);
        else if (ticks[i].length == 12)
            ++medium;
        else if (ticks[i].length == 6)
            ++shortTicks;
    }
    EXPECT_EQ(longAt, (std::vector<int>{0, 64, 128, 192, 256}));
    EXPECT_EQ(medium, 12); // every 16 units between the long ones
    EXPECT_EQ(shortTicks, 48);
}

TEST_F(ScrollSliderTest, RulerOfDegrees)
{
    std::vector<ScrollSliderTick> ticks = ScrollSliderRuler(1200, 9, 360);
    ASSERT_EQ(ticks.size(), 361u);
    EXPECT_EQ(ticks[360].offset, 1200);
    EXPECT_EQ(ticks[360].length, 9);
    // Fewer pixels: a tick every 5 degrees.
    EXPECT_EQ(ScrollSliderRuler(360, 9, 360).size(), 73u);
    EXPECT_EQ(ticks[30].length, 6);
    EXPECT_EQ(ticks[60].length, 9);
    EXPECT_EQ(ticks[90].length, 6);
    EXPECT_EQ(ticks[120].length, 9);
    EXPECT_EQ(ticks[31].length, 3);
}

TEST_F(ScrollSliderTest, ValueUnderAPoint)
{
    struct Case {
        int minimum, maximum, span, offset;
        bool reported;
        int value;
    };
    const Case cases[] = {
        {0, 100, 226, 0, true, 0},     {0, 100, 226, 113, true, 50}, {0, 100, 226, 226, true, 100},
        {0, 100, 226, -40, true, 0},   {0, 100, 226, 400, true, 100}, {0, 255, 226, 113, true, 128},
        {0, 1000, 100, 50, true, 500}, {-50, 50, 226, 113, true, 0},  {5, 5, 226, 10, false, 0},
        {0, 100, 0, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.offset);
        int value = -999;
        EXPECT_EQ(ScrollSliderValueAt(c.minimum, c.maximum, c.span, c.offset, &value), c.reported);
        if (c.reported) {
            EXPECT_EQ(value, c.value);
        }
    }
    // Where units outnumber pixels, every pixel gives a value whose own pixel is that one.
    for (int a = 0; a <= 100; ++a) {
        int value = 0;
        ASSERT_TRUE(ScrollSliderValueAt(0, 1000, 100, a, &value));
        EXPECT_EQ(value * 100 / 1000, a) << a;
    }
}

TEST_F(ScrollSliderTest, PressOnTheMarkerKeepsThePosition)
{
    HWND h = horizontal();
    ScrollSliderSetPos(h, 30, TRUE);
    int centre = 7 + 226 * 30 / 100;
    press(h, centre, 30);
    EXPECT_EQ(GetCapture(), h);
    EXPECT_EQ(scrolls(WM_HSCROLL), (std::vector<std::pair<long long, long long>>{{SB_THUMBTRACK, 30}}));
    release(h, centre, 30);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(scrolls(WM_HSCROLL).size(), 2u);

    // Beside the marker's centre: the grab offset keeps it from jumping.
    clear();
    press(h, centre + 5, 30);
    EXPECT_EQ(scrolls(WM_HSCROLL), (std::vector<std::pair<long long, long long>>{{SB_THUMBTRACK, 30}}));
    moveTo(h, centre + 5 + 113, 30);
    EXPECT_EQ(scrolls(WM_HSCROLL).back().second, 80);
    release(h, centre + 5 + 113, 30);

    // Away from it: the position under the pointer.
    clear();
    click(h, 7 + 113, 30);
    EXPECT_EQ(scrolls(WM_HSCROLL).front(), (std::pair<long long, long long>{SB_THUMBTRACK, 50}));
    EXPECT_EQ(ScrollSliderGetPos(h), 30) << "the parent decides";
}

TEST_F(ScrollSliderTest, KeysReportScrollCodes)
{
    struct Case {
        int vk;
        int code;
    };
    const Case cases[] = {{VK_UP, SB_LINEUP},     {VK_RIGHT, SB_LINEUP},  {VK_LEFT, SB_LINEDOWN}, {VK_DOWN, SB_LINEDOWN},
                          {VK_PRIOR, SB_PAGEUP},  {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    HWND across = horizontal();
    HWND upright = make(SCROLLSLIDER_CLASS, SSS_VERTICAL, 300, 50, 40, 200, ID + 1);
    for (HWND h : {across, upright}) {
        UINT msg = h == across ? WM_HSCROLL : WM_VSCROLL;
        SetFocus(h);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.vk);
            clear();
            key(c.vk);
            EXPECT_EQ(scrolls(msg), (std::vector<std::pair<long long, long long>>{{c.code, 0}}));
        }
        clear();
        key('A');
        EXPECT_TRUE(scrolls(msg).empty());
    }
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), parent);
}

TEST_F(ScrollSliderTest, EmptyRangeReportsNothingAndDrawsNoRuler)
{
    HWND h = horizontal();
    ScrollSliderSetRange(h, 5, 5, TRUE);
    click(h, 100, 30);
    EXPECT_TRUE(scrolls(WM_HSCROLL).empty());
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    for (int x = 0; x < 240; ++x)
        ASSERT_NE(pixel(h, x, 23), text) << x;
    ScrollSliderSetRange(h, 0, 100, TRUE);
    pump();
    EXPECT_EQ(pixel(h, 7, 23), text) << "the first tick";
}

TEST_F(ScrollSliderTest, RampsAreDrawnInBands)
{
    struct Case {
        DWORD style;
        COLORREF left, right;
    };
    const Case cases[] = {
        {SSS_GREY, RGB(0, 0, 0), RGB(255, 255, 255)},
        {SSS_RED, RGB(0, 0, 0), RGB(255, 0, 0)},
        {SSS_GREYBLUE, RGB(128, 128, 128), RGB(0, 0, 255)},
        {SSS_HUE, RGB(255, 0, 0), RGB(255, 0, 0)},
        {SSS_CUSTOM, RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND h = horizontal(c.style);
        EXPECT_EQ(pixel(h, 8, 10), c.left);
        EXPECT_EQ(pixel(h, 231, 10), c.right);
        EXPECT_EQ(pixel(h, 7, 10), GetSysColor(COLOR_WINDOWTEXT)) << "the frame";
        DestroyWindow(h);
    }
    HWND h = horizontal(SSS_HUE);
    // The circle runs from red through blue (a third of the way) and green back to red.
    EXPECT_EQ(pixel(h, 8 + 224 * 13 / 40 + 1, 10), RGB(0, 0, 255));
    EXPECT_EQ(pixel(h, 8 + 224 * 26 / 40 + 1, 10), RGB(0, 255, 0));
    ScrollSliderSetColors(h, RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
    pump();
    EXPECT_EQ(pixel(h, 8, 10), RGB(255, 0, 0)) << "the hue ramp ignores the custom colours";
    DestroyWindow(h);

    h = horizontal(SSS_CUSTOM);
    ScrollSliderSetColors(h, RGB(255, 0, 0), RGB(0, 0, 255), TRUE);
    pump();
    EXPECT_EQ(pixel(h, 8, 10), RGB(255, 0, 0));
    EXPECT_EQ(pixel(h, 231, 10), RGB(0, 0, 255));
    DestroyWindow(h);

    // Grey bands: lighter above, darker below, always across.
    h = horizontal(SSS_GREYBANDS);
    EXPECT_EQ(pixel(h, 8, 5), RGB(128, 128, 128));
    EXPECT_EQ(pixel(h, 8, 16), RGB(127, 127, 127));
    EXPECT_EQ(pixel(h, 231, 5), RGB(255, 255, 255));
    EXPECT_EQ(pixel(h, 231, 16), RGB(0, 0, 0));
}

TEST_F(ScrollSliderTest, MarkerFollowsThePosition)
{
    // The large marker points up from row 24; its outline is black, its inside the face colour.
    // (Its centre column is a tick of the ruler.)
    HWND h = horizontal();
    ScrollSliderSetPos(h, 30, TRUE); // centre 7 + 67
    COLORREF black = RGB(0, 0, 0);
    EXPECT_EQ(pixel(h, 71, 30), black) << "the left edge";
    EXPECT_EQ(pixel(h, 75, 30), GetSysColor(COLOR_BTNFACE)) << "inside";
    EXPECT_EQ(pixel(h, 72, 24), GetSysColor(COLOR_BTNFACE)) << "beside the tip, outside the shape";
    EXPECT_EQ(ScrollSliderSetPos(h, 50, TRUE), 30);
    // Painted at once, without waiting for the message loop.
    EXPECT_NE(pixel(h, 71, 30), black);
    EXPECT_EQ(pixel(h, 117, 30), black);
    EXPECT_EQ(pixel(h, 121, 30), GetSysColor(COLOR_BTNFACE));

    // The small marker of a low slider.
    HWND low = make(SCROLLSLIDER_CLASS, 0, 10, 100, 240, 20, ID + 1);
    ScrollSliderSetPos(low, 50, TRUE); // centre 5 + 115
    EXPECT_EQ(pixel(low, 117, 13), black) << "the left edge of the small marker, 5 rows below A + 2";
    EXPECT_NE(pixel(low, 116, 13), black);
}

TEST_F(ScrollSliderTest, VerticalSliderGrowsByItsMargins)
{
    HWND h = make(SCROLLSLIDER_CLASS, SSS_VERTICAL | SSS_GREY, 300, 50, 40, 200, ID);
    RECT r;
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 43);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 199 + 14);
    // Positions count upward from the bottom end of the span.
    press(h, 20, 213 - 7);
    release(h, 20, 213 - 7);
    press(h, 20, 7);
    release(h, 20, 7);
    std::vector<std::pair<long long, long long>> reported = scrolls(WM_VSCROLL);
    ASSERT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported[0], (std::pair<long long, long long>{SB_THUMBTRACK, 0}));
    EXPECT_EQ(reported[2], (std::pair<long long, long long>{SB_THUMBTRACK, 100}));
    // End colour at the top.
    EXPECT_EQ(pixel(h, 10, 8), RGB(255, 255, 255));
    EXPECT_EQ(pixel(h, 10, 213 - 7 - 2), RGB(0, 0, 0));
}

TEST_F(ScrollSliderTest, ValuesLiveInTheWindowAndOperationsNeedAWindow)
{
    HWND h = horizontal();
    int minimum = -1;
    int maximum = -1;
    ScrollSliderGetRange(h, &minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 100);
    EXPECT_EQ(ScrollSliderGetPos(h), 0);
    EXPECT_EQ(static_cast<COLORREF>(GetWindowLong(h, SSV_ENDCOLOR)), RGB(255, 255, 255));
    ScrollSliderSetRange(h, 10, 20, FALSE);
    EXPECT_EQ(GetWindowLong(h, SSV_MINIMUM), 10);
    EXPECT_EQ(GetWindowLong(h, SSV_MAXIMUM), 20);
    EXPECT_EQ(ScrollSliderSetPos(h, 15, FALSE), 0);
    EXPECT_EQ(ScrollSliderSetPos(h, 17, FALSE), 15);
    EXPECT_EQ(GetWindowLong(h, SSV_POSITION), 17);

    platform::WinTestClearAnswers();
    EXPECT_EQ(ScrollSliderGetPos(nullptr), 0);
    EXPECT_EQ(ScrollSliderSetPos(nullptr, 3, TRUE), 0);
    ScrollSliderSetRange(nullptr, 0, 1, TRUE);
    ScrollSliderSetColors(nullptr, 0, 0, TRUE);
    EXPECT_EQ(platform::WinTestBeeps(), (std::vector<UINT>{MB_OK, MB_OK, MB_OK, MB_OK}));
}

} // namespace
