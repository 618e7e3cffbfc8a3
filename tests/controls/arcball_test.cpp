// The arcball control: class registration, drag tracking with and without Control, the
// parent's notifications and messages, and the drawn ball and preview.
#include "controls/arcballnum.h"

#include "foundation/res.h"
#include "plainctl_fixture.h"

#include <cmath>

namespace {

constexpr int kId = 300;

class ArcballTest : public PlainControlTest {
protected:
    void SetUp() override
    {
        PlainControlTest::SetUp();
        ASSERT_NE(ArcballRegisterClass(), 0);
    }
    void TearDown() override
    {
        PlainControlTest::TearDown();
        ArcballUnregisterClass();
    }

    // A 100 × 100 ball: radius 42 pixels about (50, 50).
    CArcballRTN* makeBall(HWND* out = nullptr, int cx = 100, int cy = 100)
    {
        HWND h = make(kArcballClassName, 0, 10, 10, cx, cy, kId);
        if (out != nullptr)
            *out = h;
        return static_cast<CArcballRTN*>(CWnd::FromHandlePermanent(h));
    }

    static void controlKey(bool down)
    {
        platform::WinInjectKey(VK_CONTROL, down, false);
        pump();
    }
};

LRESULT CALLBACK foreignProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    return DefWindowProc(h, m, w, l);
}

TEST_F(ArcballTest, RegistrationAcceptsOnlyItsOwnProcedure)
{
    EXPECT_EQ(ArcballRegisterClass(), TRUE);
    ASSERT_TRUE(ArcballUnregisterClass());
    WNDCLASS wc{};
    wc.lpfnWndProc = foreignProc;
    wc.hInstance = ResGetResourceInstance();
    wc.lpszClassName = kArcballClassName;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(ArcballRegisterClass(), FALSE);
    ASSERT_TRUE(UnregisterClass(kArcballClassName, ResGetResourceInstance()));
    EXPECT_GT(ArcballRegisterClass(), TRUE);
}

TEST_F(ArcballTest, EveryWindowGetsAnArcballWithTheIdentity)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    ASSERT_NE(ball, nullptr);
    double q[4] = {9, 9, 9, 9};
    EXPECT_EQ(SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q)), 1);
    EXPECT_EQ(q[0], 0.0);
    EXPECT_EQ(q[1], 0.0);
    EXPECT_EQ(q[2], 0.0);
    EXPECT_EQ(q[3], 1.0);
    EXPECT_EQ(SendMessage(h, ARCM_ORIENTATION, 13, reinterpret_cast<LPARAM>(q)), 0);
    EXPECT_EQ(SendMessage(h, ARCM_ORIENTATION, ARCW_GET, 0), 0);
    EXPECT_TRUE(commands(kId).empty());
}

TEST_F(ArcballTest, BallRadiusFollowsTheSmallerSide)
{
    const struct {
        int cx, cy;
        double r;
    } cases[] = {{100, 100, 42}, {20, 20, 2}, {10, 40, 1}, {200, 60, 22}};
    for (const auto& c : cases) {
        HWND h = nullptr;
        CArcballRTN* ball = makeBall(&h, c.cx, c.cy);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->mapping().scaleX, c.r) << c.cx << "x" << c.cy;
        EXPECT_EQ(ball->mapping().scaleY, -c.r);
        EXPECT_EQ(ball->mapping().centreX, c.cx / 2);
        EXPECT_EQ(ball->mapping().centreY, c.cy / 2);
        DestroyWindow(h);
    }
}

TEST_F(ArcballTest, SetOrientationTurnsTheRingAndNotifiesOnce)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    double quarter[4] = {0, 0, 0.7071067811865, 0.7071067811865};
    EXPECT_EQ(SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(quarter)), 1);
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_ORIENTATION});
    double q[4];
    SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
    EXPECT_NEAR(q[2], 0.7071067811865, 1e-12);
    EXPECT_NEAR(q[3], 0.7071067811865, 1e-12);
    // P0 at (d, d) turns to (−d, d).
    EXPECT_NEAR(ball->previewRing().position(0).x, -0.452665, 1e-6);
    EXPECT_NEAR(ball->previewRing().position(0).y, 0.452665, 1e-6);
    // Setting again starts from the identity rather than adding up.
    SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(quarter));
    SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
    EXPECT_NEAR(q[2], 0.7071067811865, 1e-12);
    clear();
    EXPECT_EQ(SendMessage(h, ARCM_ORIENTATION, ARCW_RESET, 0), 1);
    SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
    EXPECT_EQ(q[3], 1.0);
    EXPECT_TRUE(commands(kId).empty());
}

TEST_F(ArcballTest, DragReportsStartMovesOrientationAndEnd)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    press(h, 50, 50);
    EXPECT_TRUE(ball->dragging());
    EXPECT_EQ(GetCapture(), h);
    EXPECT_NEAR(ball->from().z, 1.0, 1e-12);
    moveTo(h, 60, 50);
    moveTo(h, 71, 50);
    release(h, 71, 50);
    EXPECT_FALSE(ball->dragging());
    EXPECT_EQ(GetCapture(), nullptr);
    std::vector<int> expected{ARCN_DRAGBEGIN, ARCN_DRAGMOVE, ARCN_DRAGMOVE, ARCN_ORIENTATION, ARCN_DRAGEND};
    EXPECT_EQ(commands(kId), expected);
    // To (0.5, 0, 0.866) from the centre: twice 30 degrees about +y.
    double q[4];
    SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
    EXPECT_NEAR(q[0], 0, 1e-12);
    EXPECT_NEAR(q[1], 0.5, 1e-12);
    EXPECT_NEAR(q[2], 0, 1e-12);
    EXPECT_NEAR(q[3], std::sqrt(0.75), 1e-12);
    // A second drag adds to the orientation.
    press(h, 50, 50);
    moveTo(h, 71, 50);
    release(h, 71, 50);
    SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
    EXPECT_NEAR(q[1], std::sin(M_PI / 3), 1e-12);
    EXPECT_NEAR(q[3], 0.5, 1e-12);
}

TEST_F(ArcballTest, PressOutsideTheBallStartsOnTheRim)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    press(h, 98, 50);
    EXPECT_NEAR(ball->from().x, 1.0, 1e-12);
    EXPECT_EQ(ball->from().z, 0.0);
    release(h, 98, 50);
    // Releasing at the press point leaves the identity.
    EXPECT_EQ(ball->dragRotation().x, 0.0);
    EXPECT_EQ(ball->dragRotation().y, 0.0);
    EXPECT_EQ(ball->dragRotation().z, 0.0);
    EXPECT_EQ(ball->dragRotation().w, 1.0);
}

TEST_F(ArcballTest, ControlAtTheCentreKeepsToTheCentreHandlesCircles)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    SetFocus(h);
    controlKey(true);
    // On the circle of axis 1 already, so the press keeps to it.
    press(h, 52, 50);
    EXPECT_TRUE(ball->constrained());
    EXPECT_EQ(ball->handle(), 0);
    EXPECT_EQ(ball->axis(), 1);
    EXPECT_EQ(ball->from().z, 1.0);
    // Straight down: the circle of axis 2 (x), in 7.5-degree steps of polar angle.
    moveTo(h, 51, 72);
    EXPECT_EQ(ball->axis(), 2);
    EXPECT_NEAR(ball->to().x, 0, 1e-12);
    double polar = ball->to().Polar();
    EXPECT_NEAR(std::remainder(polar, M_PI / 24), 0, 1e-12);
    EXPECT_GT(polar, 0.3);
    // Along the diagonal: axis 4, the circle through (1, 1, 0).
    moveTo(h, 66, 34);
    EXPECT_EQ(ball->axis(), 4);
    EXPECT_NEAR(ball->to().x, ball->to().y, 1e-12);
    release(h, 66, 34);
    controlKey(false);
}

TEST_F(ArcballTest, ControlNearTheRightEdgeFollowsTheRimOrTheVerticalCircle)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    SetFocus(h);
    controlKey(true);
    // On the rim and on the vertical circle at once: the lower axis keeps the tie.
    press(h, 92, 50);
    EXPECT_EQ(ball->handle(), 1);
    EXPECT_EQ(ball->axis(), 0);
    EXPECT_EQ(ball->from().x, 1.0);
    // Up along the rim: axis 0, z stays 0.
    moveTo(h, 80, 15);
    EXPECT_EQ(ball->axis(), 0);
    EXPECT_NEAR(ball->to().z, 0, 1e-12);
    // Towards the centre: the vertical great circle (axis 1), y stays 0.
    moveTo(h, 70, 50);
    EXPECT_EQ(ball->axis(), 1);
    EXPECT_NEAR(ball->to().y, 0, 1e-12);
    release(h, 70, 50);
    controlKey(false);
}

TEST_F(ArcballTest, ControlPressedDuringADragMovesFromOntoTheNearestCircle)
{
    HWND h = nullptr;
    CArcballRTN* ball = makeBall(&h);
    SetFocus(h);
    press(h, 65, 40);
    EXPECT_FALSE(ball->constrained());
    WVector3 pressed = ball->from();
    clear();
    controlKey(true);
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_DRAGMOVE});
    WVector3 moved = ball->from();
    EXPECT_NE(moved.x, pressed.x);
    EXPECT_NEAR(std::remainder(moved.Polar(), M_PI / 24), 0, 1e-12);
    EXPECT_NEAR(std::remainder(moved.Azimuth(), M_PI / 24), 0, 1e-12);
    // An auto-repeated Control changes nothing.
    clear();
    SendMessage(h, WM_KEYDOWN, VK_CONTROL, 0x40000001);
    EXPECT_TRUE(commands(kId).empty());
    controlKey(false);
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_DRAGMOVE});
    // Released, the current point moves freely but from stays where it went.
    moveTo(h, 61, 43);
    EXPECT_EQ(ball->from().x, moved.x);
    EXPECT_NEAR(ball->to().x, 11.0 / 42, 1e-12);
    release(h, 61, 43);
}

TEST_F(ArcballTest, ControlOutsideADragDoesNothing)
{
    HWND h = nullptr;
    makeBall(&h);
    SetFocus(h);
    controlKey(true);
    controlKey(false);
    EXPECT_TRUE(commands(kId).empty());
}

TEST_F(ArcballTest, DestroyedWhileDraggingLetsGoOfItsFrame)
{
    HWND h = nullptr;
    makeBall(&h);
    press(h, 50, 50);
    DestroyWindow(h);
    pump();
    EXPECT_FALSE(IsWindow(h));
    release(h, 50, 50);
}

// Pixels of a 100 × 100 ball: the ring's cube on the −x place at (23, 50), the empty +x place
// at (77, 50), and the ball's centre inside the ring.
TEST_F(ArcballTest, DrawsTheRingInItsStateColours)
{
    HWND h = nullptr;
    makeBall(&h);
    UpdateWindow(h);
    COLORREF face = GetSysColor(COLORREF{COLOR_BTNFACE});
    // Grey cubes until the first WM_ENABLE: 128 × 188 >> 8.
    EXPECT_EQ(pixel(h, 23, 50), RGB(94, 94, 94));
    EXPECT_EQ(pixel(h, 77, 50), face);
    EXPECT_EQ(pixel(h, 50, 50), face);
    EnableWindow(h, FALSE);
    pump();
    COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(pixel(h, 23, 50), RGB(GetRValue(highlight) * 188 >> 8, GetGValue(highlight) * 188 >> 8,
                                     GetBValue(highlight) * 188 >> 8));
    EnableWindow(h, TRUE);
    pump();
    EXPECT_EQ(pixel(h, 23, 50), RGB(187, 0, 0));
    // The ball's rims: highlight at the upper left, shadow at the lower right.
    EXPECT_EQ(pixel(h, 10, 30), highlight);
    EXPECT_EQ(pixel(h, 82, 82), GetSysColor(COLOR_BTNSHADOW));
    // A half turn about x shows the blue faces.
    double half[4] = {1, 0, 0, 0};
    SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(half));
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
    EXPECT_EQ(pixel(h, 23, 50), RGB(0, 0, 187));
}

TEST_F(ArcballTest, DragDrawsTheArcInTheArcColour)
{
    HWND h = nullptr;
    makeBall(&h);
    EnableWindow(h, FALSE);
    EnableWindow(h, TRUE);
    pump();
    press(h, 50, 50);
    moveTo(h, 50, 80);
    // The arc runs from the centre straight down.
    EXPECT_EQ(pixel(h, 50, 60), RGB(255, 255, 0));
    EXPECT_EQ(pixel(h, 40, 60), GetSysColor(COLOR_BTNFACE));
    release(h, 50, 80);
    EXPECT_EQ(pixel(h, 50, 60), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ArcballTest, ConstrainedDragDrawsTheCircleInTheThinPen)
{
    HWND h = nullptr;
    makeBall(&h);
    SetFocus(h);
    controlKey(true);
    press(h, 91, 52);
    moveTo(h, 80, 15);
    // Axis 0: the whole rim, in half the arc colour; the arc itself is thick yellow on it.
    EXPECT_EQ(pixel(h, 50, 92), RGB(127, 127, 0));
    release(h, 80, 15);
    controlKey(false);
}

} // namespace
