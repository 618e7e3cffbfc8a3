#include "plainctl_fixture.h"

#include "controls/circle.h"
#include "platform/window/controls.h"

namespace {

constexpr int ID = 710;

class CircleTest : public PlainControlTest {
protected:
    HWND circle(DWORD style = 0, int width = 100)
    {
        HWND h = make(CIRCLE_CLASS, style, 20, 60, width, 100, ID);
        EXPECT_NE(h, nullptr);
        return h;
    }
    CircleState& state(HWND h) { return *CircleGetState(h); }
    std::vector<long long> notifiedAngles() const
    {
        std::vector<long long> out;
        for (const ParentMessage& m : received(WM_NOTIFY))
            out.push_back(m.second);
        return out;
    }
};

TEST_F(CircleTest, TableCosineAndSine)
{
    struct Case {
        int degrees, cosine, sine;
    };
    const Case cases[] = {
        {0, 10000, 0},     {8, 9902, 1392},     {16, 9612, 2756},   {60, 5000, 8660},  {90, 0, 10000},
        {120, -5000, 8660}, {180, -10000, 0},  {240, -5000, -8660}, {270, 0, -10000}, {300, 5000, -8660},
        {-60, 5000, -8660}, {405, 7071, 7071},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(CircleCos(c.degrees), c.cosine);
        EXPECT_EQ(CircleSin(c.degrees), c.sine);
    }
}

TEST_F(CircleTest, AngleFromAPointSnapsToTheSteps)
{
    struct Case {
        int dx, dy; // from the centre, y pointing down as on the screen
        int angle;
    };
    const Case cases[] = {
        {0, 0, 0},      {10, 0, 0},      {10, -10, 45},   {0, -10, 90},     {-10, -10, 135}, {-10, 0, 180},
        {-10, 10, 225}, {0, 10, 270},    {10, 10, 315},   {30, -10, 0},     {20, -10, 45},   {10, -20, 45},
        {-30, -12, 180}, {2, 1, 315}, {3, -1, 0},      {-1, 1, 225},    {1000, -1000, 45}, {3000, 2900, 315},
    };
    CircleState s;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(CircleAngleFromPoint(s, 50 + c.dx, 50 + c.dy, 100, 100), c.angle);
    }
}

TEST_F(CircleTest, SnappingRoundsToTheNearestStepHalvesUpward)
{
    CircleState s;
    const int cases[][2] = {{0, 0}, {22, 0}, {23, 45}, {67, 45}, {68, 90}, {200, 180}, {337, 315}, {338, 0},
                            {360, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CircleSnap(s, c[0]), c[1]) << c[0];
}

TEST_F(CircleTest, ClickNotifiesTheAngleAndReleaseEndsTheGesture)
{
    HWND h = circle();
    press(h, 60, 40);
    EXPECT_EQ(GetCapture(), h);
    EXPECT_EQ(notifiedAngles(), (std::vector<long long>{45}));
    ASSERT_EQ(received(WM_NOTIFY)[0].from, h);
    EXPECT_TRUE(commands(ID).empty());
    // Dragging follows the pointer anywhere.
    moveTo(h, 40, 50);
    EXPECT_EQ(state(h).angle, 180);
    release(h, 40, 50);
    EXPECT_EQ(commands(ID), (std::vector<int>{0}));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(notifiedAngles(), (std::vector<long long>{45, 180}));

    // The same angle again is no change.
    clear();
    click(h, 30, 50);
    EXPECT_TRUE(notifiedAngles().empty());
    EXPECT_EQ(commands(ID), (std::vector<int>{0}));
}

TEST_F(CircleTest, KeysStepAndWrapAt360)
{
    struct Case {
        int vk, from, expected;
        bool notified;
    };
    const Case cases[] = {
        {VK_UP, 315, 0, true},     {VK_DOWN, 0, 0, false},  {VK_RIGHT, 90, 135, true}, {VK_LEFT, 90, 45, true},
        {VK_PRIOR, 90, 180, true}, {VK_NEXT, 45, 0, true},  {VK_END, 90, 0, true},     {VK_HOME, 90, 0, true},
        {'A', 90, 90, false},
    };
    HWND h = circle();
    SetFocus(h);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        state(h).angle = c.from;
        clear();
        key(c.vk);
        EXPECT_EQ(state(h).angle, c.expected);
        EXPECT_EQ(notifiedAngles(), c.notified ? std::vector<long long>{c.expected} : std::vector<long long>{});
        EXPECT_EQ(commands(ID), (std::vector<int>{0})) << "every key release ends a gesture";
    }
}

TEST_F(CircleTest, NeedlePointsAtTheAngle)
{
    HWND h = circle();
    SetFocus(h);
    COLORREF black = RGB(0, 0, 0);
    EXPECT_EQ(pixel(h, 70, 50), black);
    EXPECT_NE(pixel(h, 50, 30), black);
    key(VK_PRIOR); // 90: straight up
    EXPECT_EQ(pixel(h, 50, 30), black);
    EXPECT_NE(pixel(h, 70, 50), black);
    key(VK_NEXT);
    key(VK_UP); // 45
    EXPECT_EQ(pixel(h, 64, 36), black);
}

TEST_F(CircleTest, CompassAndNeedleHeadAreDrawn)
{
    HWND h = circle();
    EXPECT_EQ(pixel(h, 50, 80), GetSysColor(COLOR_BTNSHADOW)) << "the compass ring";
    EXPECT_EQ(pixel(h, 50, 24), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the mark of 90 degrees";
    EXPECT_EQ(pixel(h, 79, 52), RGB(0, 0, 0)) << "the head around the needle's outer end";
    EXPECT_NE(pixel(h, 79, 50), RGB(255, 255, 255));
    DestroyWindow(h);
    // The other needle, loaded again after the last circle went.
    h = circle(CRS_ALTNEEDLE);
    EXPECT_EQ(pixel(h, 79, 50), RGB(255, 255, 255));
    EXPECT_EQ(pixel(h, 79, 52), RGB(0, 0, 0));
}

TEST_F(CircleTest, TypedAngleShowsAtOnceAndIsRewrittenASecondLater)
{
    HWND h = circle(CRS_BUDDYLEFT, 150);
    HWND buddy = state(h).buddy;
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(text(buddy), "0");
    RECT b;
    GetWindowRect(buddy, &b);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);

    SetFocus(h);
    EXPECT_EQ(GetFocus(), buddy);
    clear();
    typeKeys("100");
    EXPECT_EQ(state(h).angle, 90);
    EXPECT_EQ(text(buddy), "100");
    EXPECT_EQ(commands(ID).size(), 3u);
    EXPECT_TRUE(notifiedAngles().empty());
    wait(900);
    EXPECT_EQ(text(buddy), "100");
    wait(200);
    EXPECT_EQ(text(buddy), "90");

    SendMessage(buddy, EM_SETSEL, 0, -1);
    typeKeys("400");
    EXPECT_EQ(text(buddy), "360");
    EXPECT_EQ(state(h).angle, 0);
    // Leaving the buddy commits at once.
    SetFocus(parent);
    pump();
    EXPECT_EQ(text(buddy), "0");
}

TEST_F(CircleTest, BuddyHandsStepKeysToTheCircle)
{
    HWND h = circle(CRS_BUDDYRIGHT, 150);
    HWND buddy = state(h).buddy;
    RECT b;
    GetWindowRect(buddy, &b);
    MapWindowPoints(nullptr, h, reinterpret_cast<POINT*>(&b), 2);
    EXPECT_EQ(b.right, 150);
    SetFocus(h);
    clear();
    key(VK_UP);
    EXPECT_EQ(state(h).angle, 45);
    EXPECT_EQ(text(buddy), "45");
    EXPECT_EQ(notifiedAngles(), (std::vector<long long>{45}));
    key(VK_ESCAPE);
    EXPECT_EQ(GetFocus(), parent);
}

TEST_F(CircleTest, PressOutsideTheCircleAreaDoesNothing)
{
    HWND h = circle(CRS_BUDDYLEFT, 150);
    RECT b;
    GetClientRect(state(h).buddy, &b);
    // Below the buddy, still left of where the circle area begins.
    press(h, 2, 90);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(notifiedAngles().empty());
}

} // namespace
