// Spin buttons: layout, auto-repeat on the virtual clock, sliding off and on, dragging the
// grip, release and painting (headless window system).
#include "foundation/spin.h"

#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/system/modules.h"
#include "platform/system/paths.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
    DWORD time;
    WORD code;
    WORD extra;
};

// A 16 x 21 spin control at (100, 100) whose procedure calls the spin helpers and records
// every WM_VSCROLL it receives with the virtual time.
class SpinTest : public ::testing::Test {
protected:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        RECT area = {0, 0, 16, 21};
        POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        switch (msg) {
        case WM_PAINT:
            SpinPaint(hwnd, &area);
            return 0;
        case WM_LBUTTONDOWN:
            SpinButtonDown(hwnd, static_cast<UINT>(wParam), point, &area, &s_state);
            return 0;
        case WM_MOUSEMOVE:
            SpinMouseMove(hwnd, hwnd, static_cast<UINT>(wParam), point, &area, &s_state, FALSE);
            return 0;
        case WM_TIMER:
            SpinTimer(hwnd, hwnd, wParam, &s_state);
            return 0;
        case WM_LBUTTONUP:
        case WM_CANCELMODE:
            SpinButtonUp(hwnd, hwnd, &s_state);
            return 0;
        case WM_VSCROLL:
            EXPECT_EQ(reinterpret_cast<HWND>(lParam), hwnd);
            s_steps.push_back(Step{GetTickCount() - s_start, LOWORD(wParam), HIWORD(wParam)});
            return 0;
        default:
            return DefWindowProc(hwnd, msg, wParam, lParam);
        }
    }
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "SpinTestControl";
        RegisterClass(&wc);
        UiCreateSharedBrushes();
        s_state = SpinState{};
        s_steps.clear();
        m_hwnd = CreateWindow("SpinTestControl", "", WS_POPUP | WS_VISIBLE, 100, 100, 16, 21, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(m_hwnd, nullptr);
        platform::WinPumpMessages();
        s_start = GetTickCount();
    }
    void TearDown() override
    {
        DestroyWindow(m_hwnd);
        platform::WinPumpMessages();
        UiDeleteSharedBrushes();
        platform::ClockUseReal();
    }
    // Advances the virtual clock in 10 ms steps, pumping after each.
    static void run(DWORD ms)
    {
        for (DWORD t = 0; t < ms; t += 10) {
            platform::ClockAdvance(10);
            platform::WinPumpMessages();
        }
    }
    static std::vector<DWORD> timesOf(WORD code)
    {
        std::vector<DWORD> times;
        for (const Step& s : s_steps)
            if (s.code == code)
                times.push_back(s.time);
        return times;
    }

    static SpinState s_state;
    static std::vector<Step> s_steps;
    static DWORD s_start;
    HWND m_hwnd = nullptr;
};

SpinState SpinTest::s_state;
std::vector<Step> SpinTest::s_steps;
DWORD SpinTest::s_start;

TEST(Spin, LayoutSharesOnePixelRowBetweenParts)
{
    struct Case {
        RECT area, upper, grip, lower;
    };
    const Case cases[] = {
        {{0, 0, 16, 21}, {0, 0, 16, 10}, {0, 9, 16, 12}, {0, 11, 16, 21}},
        // b' - t odd: the lower button starts one row lower.
        {{0, 0, 16, 22}, {0, 0, 16, 10}, {0, 9, 16, 13}, {0, 12, 16, 22}},
        // Narrower than tall: both buttons give up a row to the grip.
        {{0, 0, 6, 21}, {0, 0, 6, 9}, {0, 8, 6, 13}, {0, 12, 6, 21}},
    };
    for (const Case& c : cases) {
        RECT upper, grip, lower;
        SpinLayout(&c.area, &upper, &grip, &lower);
        EXPECT_TRUE(EqualRect(&upper, &c.upper)) << upper.top << " " << upper.bottom;
        EXPECT_TRUE(EqualRect(&grip, &c.grip)) << grip.top << " " << grip.bottom;
        EXPECT_TRUE(EqualRect(&lower, &c.lower)) << lower.top << " " << lower.bottom;
    }
}

TEST_F(SpinTest, HoldingTheLowerButtonRepeatsAfterHalfASecondThenEveryTenth)
{
    platform::WinInjectMouseButton(VK_LBUTTON, true, 108, 116);
    platform::WinPumpMessages();
    EXPECT_EQ(s_state.captured, 1);
    EXPECT_EQ(GetCapture(), m_hwnd);
    run(1250);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 108, 116);
    platform::WinPumpMessages();
    EXPECT_EQ(timesOf(SB_LINEDOWN), (std::vector<DWORD>{0, 500, 600, 700, 800, 900, 1000, 1100, 1200}));
    EXPECT_EQ(timesOf(SB_ENDSCROLL).size(), 1u);
    EXPECT_TRUE(timesOf(SB_LINEUP).empty());
    EXPECT_EQ(s_state.captured, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    s_steps.clear();
    run(500); // the timer is gone
    EXPECT_TRUE(s_steps.empty());
}

TEST_F(SpinTest, SlidingOffStopsTheStepsAndSlidingBackResumes)
{
    platform::WinInjectMouseButton(VK_LBUTTON, true, 108, 103); // upper button
    platform::WinPumpMessages();
    run(550);
    EXPECT_EQ(timesOf(SB_LINEUP), (std::vector<DWORD>{0, 500}));
    platform::WinInjectMouseMove(160, 160); // off the control
    platform::WinPumpMessages();
    run(300);
    EXPECT_EQ(timesOf(SB_LINEUP).size(), 2u);
    EXPECT_EQ(s_state.inside, 0);
    platform::WinInjectMouseMove(108, 103);
    platform::WinPumpMessages();
    run(100);
    EXPECT_EQ(timesOf(SB_LINEUP).size(), 3u); // at the current 100 ms period
    EXPECT_EQ(s_state.inside, 1);
    platform::WinInjectMouseButton(VK_LBUTTON, false, 108, 103);
    platform::WinPumpMessages();
}

TEST_F(SpinTest, DraggingTheGripStepsByHalfGripHeights)
{
    RECT area = {0, 0, 16, 21};
    SpinButtonDown(m_hwnd, MK_LBUTTON, POINT{8, 10}, &area, &s_state);
    EXPECT_EQ(s_state.dragging, 1);
    EXPECT_EQ(s_state.captured, 1);
    EXPECT_TRUE(s_steps.empty()); // no step on pressing the grip
    // The grip (0, 9, 16, 12) is 3 high: a step height of 1; 5 steps up in one move.
    SpinMouseMove(m_hwnd, m_hwnd, MK_LBUTTON, POINT{8, 5}, &area, &s_state, FALSE);
    ASSERT_EQ(s_steps.size(), 1u);
    EXPECT_EQ(s_steps[0].code, SB_LINEUP);
    EXPECT_EQ(s_steps[0].extra, 4);
    SpinMouseMove(m_hwnd, m_hwnd, MK_LBUTTON, POINT{9, 5}, &area, &s_state, FALSE);
    EXPECT_EQ(s_steps.size(), 1u); // same row: nothing
    SpinMouseMove(m_hwnd, m_hwnd, MK_LBUTTON, POINT{8, 7}, &area, &s_state, TRUE);
    ASSERT_EQ(s_steps.size(), 3u);
    EXPECT_EQ(s_steps[1].code, SB_LINEDOWN);
    EXPECT_EQ(s_steps[1].extra, 1);
    EXPECT_EQ(s_steps[2].code, SB_ENDSCROLL);
    s_steps.clear();
    SpinButtonUp(m_hwnd, m_hwnd, &s_state);
    EXPECT_EQ(timesOf(SB_ENDSCROLL).size(), 2u); // one for the capture, one for the drag
    EXPECT_EQ(s_state.dragging, 0);
}

TEST_F(SpinTest, TheGripShowsTheDragCursorOfTheResourceLibrary)
{
    // Twice: the library's cursors go with it when it is freed, and the grip must show the
    // cursor of the library loaded again, not the one remembered from before.
    for (int round = 0; round < 2; ++round) {
        HINSTANCE library =
            ResLoadLibrary(platform::PathFromHost(std::string(VISTELLE_BIN_DIR) + "/VistIntl").c_str());
        ASSERT_NE(library, nullptr);
        ResSetResourceInstance(library);
        HCURSOR drag = LoadCursor(library, MAKEINTRESOURCE(0x5010));
        ASSERT_NE(drag, nullptr);
        RECT area = {0, 0, 16, 21};
        SpinMouseMove(m_hwnd, m_hwnd, 0, POINT{8, 10}, &area, &s_state, FALSE);
        EXPECT_EQ(GetCursor(), drag) << "round " << round;
        SpinMouseMove(m_hwnd, m_hwnd, 0, POINT{8, 3}, &area, &s_state, FALSE);
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
        ResSetResourceInstance(nullptr);
        FreeLibrary(library);
    }
}

TEST_F(SpinTest, APressOutsideTheButtonsCapturesNothing)
{
    RECT area = {0, 0, 16, 21};
    SpinButtonDown(m_hwnd, MK_LBUTTON, POINT{20, 5}, &area, &s_state);
    EXPECT_EQ(s_state.captured, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    SpinButtonUp(m_hwnd, m_hwnd, &s_state);
    EXPECT_TRUE(s_steps.empty());
}

TEST_F(SpinTest, PaintingShowsRaisedButtonsAndTheGrip)
{
    InvalidateRect(m_hwnd, nullptr, FALSE);
    UpdateWindow(m_hwnd);
    HDC hdc = GetDC(m_hwnd);
    EXPECT_EQ(GetPixel(hdc, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT)); // raised upper button
    EXPECT_EQ(GetPixel(hdc, 5, 10), GetSysColor(COLOR_BTNSHADOW));   // inside the grip
    EXPECT_EQ(GetPixel(hdc, 0, 10), GetSysColor(COLOR_WINDOWFRAME)); // grip edge
    ReleaseDC(m_hwnd, hdc);
}

} // namespace
