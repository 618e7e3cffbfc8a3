// The arcball control: class registration, drag tracking with and without Control, the
// parent's notifications and messages, and the drawn ball and preview.
#include "controls/arcballnum.h"
#include "controls/numbox.h"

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
    CArcballRTN* makeBall(HWND* out = nullptr, int cx = 100, int cy = 100, DWORD style = 0)
    {
        HWND h = make(kArcballClassName, style, 10, 10, cx, cy, kId);
        if (out != nullptr)
            *out = h;
        return static_cast<CArcballRTN*>(CWnd::FromHandlePermanent(h));
    }

    // Control pressed or released: the key state the mouse messages carry.
    static void controlKey(bool down)
    {
        platform::WinInjectKey(VK_CONTROL, down, false);
        pump();
    }
    // The same with the key message sent to the arcball itself (which hands the focus on to its
    // buttons, so that injected keys reach them instead).
    static void controlKeyTo(HWND h, bool down)
    {
        controlKey(down);
        SendMessage(h, down ? WM_KEYDOWN : WM_KEYUP, VK_CONTROL, down ? 0x001D0001 : 0xC01D0001);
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
    press(h, 65, 40);
    EXPECT_FALSE(ball->constrained());
    WVector3 pressed = ball->from();
    clear();
    controlKeyTo(h, true);
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_DRAGMOVE});
    WVector3 moved = ball->from();
    EXPECT_NE(moved.x, pressed.x);
    EXPECT_NEAR(std::remainder(moved.Polar(), M_PI / 24), 0, 1e-12);
    EXPECT_NEAR(std::remainder(moved.Azimuth(), M_PI / 24), 0, 1e-12);
    // An auto-repeated Control changes nothing.
    clear();
    SendMessage(h, WM_KEYDOWN, VK_CONTROL, 0x40000001);
    EXPECT_TRUE(commands(kId).empty());
    controlKeyTo(h, false);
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
    controlKeyTo(h, true);
    controlKeyTo(h, false);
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
    controlKey(true);
    press(h, 91, 52);
    moveTo(h, 80, 15);
    // Axis 0: the whole rim, in half the arc colour; the arc itself is thick yellow on it.
    EXPECT_EQ(pixel(h, 50, 92), RGB(127, 127, 0));
    release(h, 80, 15);
    controlKey(false);
}

// The parent's WM_NEXTDLGCTL messages (wParam), recorded by a subclass of the test's parent.
std::vector<WPARAM> g_nextCtl;
WNDPROC g_parentProc = nullptr;

LRESULT CALLBACK nextCtlRecorder(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_NEXTDLGCTL) {
        g_nextCtl.push_back(w);
        return 0;
    }
    return CallWindowProc(g_parentProc, h, m, w, l);
}

LRESULT CALLBACK closeOnChange(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COMMAND && HIWORD(w) == ARCN_ORIENTATION) {
        DestroyWindow(reinterpret_cast<HWND>(l));
        return 0;
    }
    return CallWindowProc(g_parentProc, h, m, w, l);
}

TEST_F(ArcballTest, ParentMayCloseTheControlOnTheOrientationNotification)
{
    HWND h = nullptr;
    makeBall(&h, 200, 160, ARCS_PANEL);
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&closeOnChange)));
    press(h, 100, 80);
    moveTo(h, 120, 80);
    release(h, 120, 80);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetCapture(), nullptr);
    makeBall(&h, 200, 160, ARCS_PANEL);
    double turn[4] = {0, 1, 0, 0};
    EXPECT_EQ(SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(turn)), 1);
    EXPECT_FALSE(IsWindow(h));
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
}

TEST_F(ArcballTest, CursorsAndButtonGlyphsComeFromTheResourceLibrary)
{
    HWND h = nullptr;
    makeBall(&h);
    EnableWindow(h, FALSE);
    EnableWindow(h, TRUE);
    pump();
    HCURSOR drag = LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(20529));
    HCURSOR idle = LoadCursor(ResGetResourceInstance(), MAKEINTRESOURCE(20530));
    ASSERT_NE(drag, nullptr);
    ASSERT_NE(idle, nullptr);
    moveTo(h, 30, 30);
    EXPECT_EQ(GetCursor(), idle);
    press(h, 50, 50);
    EXPECT_EQ(GetCursor(), drag);
    release(h, 50, 50);
    EXPECT_EQ(GetCursor(), idle);
    // The reset glyph is drawn in the button-text colour on the button.
    HWND reset = GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON);
    RECT r;
    GetClientRect(reset, &r);
    int dark = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x)
            dark += pixel(reset, x, y) == GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(dark, 10);
}

class ArcballPanelTest : public ArcballTest {
protected:
    void SetUp() override
    {
        ArcballTest::SetUp();
        ball = makeBall(&h, 200, 160, ARCS_PANEL);
        ASSERT_NE(ball, nullptr);
        EnableWindow(h, FALSE);
        EnableWindow(h, TRUE);
        pump();
        clear();
    }

    double value(int i) { return ball->box(i)->GetValue(-1); }

    HWND h = nullptr;
    CArcballRTN* ball = nullptr;
};

TEST_F(ArcballTest, ResetButtonNotifiesEvenAtTheIdentity)
{
    HWND h = nullptr;
    makeBall(&h);
    HWND reset = GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(GetDlgItem(h, CArcballRTN::IDC_PANEL_BUTTON), nullptr);
    SendMessage(h, WM_COMMAND, MAKEWPARAM(CArcballRTN::IDC_RESET_BUTTON, BN_CLICKED), reinterpret_cast<LPARAM>(reset));
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_ORIENTATION});
    double turn[4] = {0, 1, 0, 0};
    SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(turn));
    clear();
    RECT r;
    GetWindowRect(reset, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(h, &p);
    click(h, p.x, p.y);
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_ORIENTATION});
    double q[4];
    SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
    EXPECT_EQ(q[1], 0.0);
    EXPECT_EQ(q[3], 1.0);
}

TEST_F(ArcballTest, WithoutThePanelStyleTheLowerRightCornerIsBall)
{
    HWND h = nullptr;
    makeBall(&h, 200, 160);
    press(h, 190, 150);
    release(h, 190, 150);
    std::vector<int> codes = commands(kId);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), ARCN_DRAGBEGIN);
}

TEST_F(ArcballPanelTest, PanelButtonSwapsTheBallForTheBoxes)
{
    HWND panel = GetDlgItem(h, CArcballRTN::IDC_PANEL_BUTTON);
    HWND reset = GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(ball->box(0)->m_hWnd));
    char caption[32] = "";
    GetWindowText(GetWindow(GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON), GW_HWNDNEXT), caption, sizeof(caption));
    EXPECT_STREQ(caption, "Angle:");
    RECT r;
    GetWindowRect(panel, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(h, &p);
    // Lower right corner, inside the control.
    EXPECT_GT(p.x, 150);
    EXPECT_GT(p.y, 120);
    click(h, p.x, p.y);
    EXPECT_TRUE(ball->panelShown());
    EXPECT_FALSE(IsWindowVisible(reset));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsWindowVisible(ball->box(i)->m_hWnd)) << i;
    // The ball is hidden: a press on it starts no drag and the face fills the control.
    press(h, 100, 80);
    release(h, 100, 80);
    EXPECT_TRUE(commands(kId).empty());
    EXPECT_EQ(pixel(h, 100, 150), GetSysColor(COLOR_BTNFACE));
    click(h, p.x, p.y);
    EXPECT_FALSE(ball->panelShown());
    EXPECT_TRUE(IsWindowVisible(reset));
    EXPECT_FALSE(IsWindowVisible(ball->box(1)->m_hWnd));
}

TEST_F(ArcballPanelTest, BoxesShowTheOrientationInDegrees)
{
    double quarter[4] = {0, 0, 0.7071067811865, 0.7071067811865};
    SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(quarter));
    // Showing the values in the boxes does not come back as a change of its own.
    EXPECT_EQ(commands(kId), std::vector<int>{ARCN_ORIENTATION});
    EXPECT_NEAR(value(0), 90, 1e-6);
    EXPECT_EQ(value(1), 0.0);
    EXPECT_EQ(value(2), 0.0);
    // Half a turn about −y: the axis points down, polar 90, azimuth −90.
    double half[4] = {0, -1, 0, 0};
    SendMessage(h, ARCM_ORIENTATION, ARCW_SET, reinterpret_cast<LPARAM>(half));
    EXPECT_NEAR(value(0), 180, 1e-6);
    EXPECT_NEAR(value(1), 90, 1e-6);
    EXPECT_NEAR(value(2), -90, 1e-6);
    SendMessage(h, ARCM_ORIENTATION, ARCW_RESET, 0);
    EXPECT_EQ(value(0), 0.0);
}

TEST_F(ArcballPanelTest, EnteredAnglesMakeTheOrientation)
{
    const struct {
        double angle, polar, azimuth;
        double x, y, z, w;
    } cases[] = {
        {180, 90, 0, 1, 0, 0, 0},
        {90, 0, 45, 0, 0, std::sqrt(0.5), std::sqrt(0.5)},
        {120, 90, 90, 0, std::sin(M_PI / 3), 0, 0.5},
    };
    for (const auto& c : cases) {
        ball->box(0)->SetValue(c.angle, -1);
        ball->box(1)->SetValue(c.polar, -1);
        ball->box(2)->SetValue(c.azimuth, -1);
        clear();
        SendMessage(h, WM_COMMAND, MAKEWPARAM(CArcballRTN::IDC_AZIMUTH_BOX, 15),
                    reinterpret_cast<LPARAM>(ball->box(2)->m_hWnd));
        EXPECT_EQ(commands(kId), std::vector<int>{ARCN_ORIENTATION});
        double q[4];
        SendMessage(h, ARCM_ORIENTATION, ARCW_GET, reinterpret_cast<LPARAM>(q));
        EXPECT_NEAR(q[0], c.x, 1e-9) << c.angle;
        EXPECT_NEAR(q[1], c.y, 1e-9) << c.angle;
        EXPECT_NEAR(q[2], c.z, 1e-9) << c.angle;
        EXPECT_NEAR(q[3], c.w, 1e-9) << c.angle;
    }
    // Another notification of a box (17: repeat released) changes nothing.
    clear();
    SendMessage(h, WM_COMMAND, MAKEWPARAM(CArcballRTN::IDC_ANGLE_BOX, 17), reinterpret_cast<LPARAM>(ball->box(0)->m_hWnd));
    EXPECT_TRUE(commands(kId).empty());
}

TEST_F(ArcballPanelTest, TabWalksTheChildrenAndLeavesAtTheEnds)
{
    g_nextCtl.clear();
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&nextCtlRecorder)));
    HWND reset = GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON);
    HWND panel = GetDlgItem(h, CArcballRTN::IDC_PANEL_BUTTON);
    SetFocus(h);
    EXPECT_EQ(GetFocus(), reset);
    key(VK_TAB);
    EXPECT_EQ(GetFocus(), panel);
    EXPECT_TRUE(g_nextCtl.empty());
    // From the last tab stop, Tab leaves the control.
    key(VK_TAB);
    EXPECT_EQ(g_nextCtl, std::vector<WPARAM>{0});
    // Shift+Tab from the first tab stop leaves it backwards.
    g_nextCtl.clear();
    SetFocus(reset);
    SendMessage(h, WM_NEXTDLGCTL, 1, 0);
    EXPECT_EQ(g_nextCtl, std::vector<WPARAM>{1});
    // A window handle with lParam set takes the focus directly.
    SendMessage(h, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(panel), 1);
    EXPECT_EQ(GetFocus(), panel);
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
}

TEST_F(ArcballPanelTest, LabelsAreColouredLikeTheButtonFace)
{
    HWND label = GetWindow(GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON), GW_HWNDNEXT);
    HDC dc = GetDC(label);
    SetBkColor(dc, RGB(1, 2, 3));
    LRESULT brush = SendMessage(h, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(label));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ArcballGetResources().faceBrush);
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(label, dc);
}

TEST_F(ArcballPanelTest, DisablingReachesTheButtonsAndBoxes)
{
    EnableWindow(h, FALSE);
    pump();
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CArcballRTN::IDC_RESET_BUTTON)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CArcballRTN::IDC_PANEL_BUTTON)));
    EXPECT_FALSE(IsWindowEnabled(ball->box(2)->m_hWnd));
    EnableWindow(h, TRUE);
    pump();
    EXPECT_TRUE(IsWindowEnabled(ball->box(2)->m_hWnd));
}

} // namespace
