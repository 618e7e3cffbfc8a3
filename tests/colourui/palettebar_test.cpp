// The on-screen palette bar on the headless display: made on its host's context with a docked
// strip of the cells that fit, picks from cells and the second button, the arrows that scroll
// at once and again while held, and the drop-down button that opens and closes the palette.
#include "colourui/palettebar.h"

#include "colourui/colourui.h"
#include "foundation/res.h"
#include "tests/colourui/colorctrl_fixture.h"
#include "tests/support/input.h"

namespace colouruitest {
namespace {

using namespace testing_support;

constexpr int kBarId = 300;

class PaletteBarTest : public ColorCtrlTest {
protected:
    void SetUp() override
    {
        ColorCtrlTest::SetUp();
        ASSERT_TRUE(ClrRegisterFixPaletteClass(ResGetResourceInstance()));
        ASSERT_TRUE(ClrRegisterPaletteBarClass(ResGetResourceInstance()));
        setPalette(Greys(40));
        m_bar = ::CreateWindowEx(0, CLR_PALETTE_BAR_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 300, 300, 20, m_host,
                                 reinterpret_cast<HMENU>(kBarId), nullptr, &m_context);
        ASSERT_NE(m_bar, nullptr);
        m_state = ClrPaletteBarGetState(m_bar);
        ASSERT_NE(m_state, nullptr);
        Pump();
        taken(WM_COMMAND);
    }
    void TearDown() override
    {
        if (m_bar != nullptr)
            ::DestroyWindow(m_bar);
        ClrUnregisterPaletteBarClass(ResGetResourceInstance());
        ClrUnregisterFixPaletteClass(ResGetResourceInstance());
        ColorCtrlTest::TearDown();
    }
    // The bar's pick notifications to the host.
    int picks()
    {
        int count = 0;
        for (const auto& [wParam, lParam] : taken(WM_COMMAND))
            count += LOWORD(wParam) == kBarId && HIWORD(wParam) == PBN_PICK && reinterpret_cast<HWND>(lParam) == m_bar;
        return count;
    }
    POINT centre(int button)
    {
        const RECT rect = ClrPaletteBarButtonRect(m_bar, button);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    int firstVisible() { return static_cast<int>(::SendMessage(m_state->strip, CCM_GETFIRSTVISIBLE, 0, 0)); }

    HWND m_bar = nullptr;
    PaletteBarState* m_state = nullptr;
};

// The strip fills the room between the second and the drop-down button with the cells that fit.
TEST_F(PaletteBarTest, TheStripHoldsTheCellsThatFitBetweenTheButtons)
{
    int buttonWidth = 0, barHeight = 0;
    ClrPaletteBarMetrics(&buttonWidth, &barHeight);
    const RECT second = ClrPaletteBarButtonRect(m_bar, ClrBarButtonSpecial);
    const RECT drop = ClrPaletteBarButtonRect(m_bar, ClrBarButtonDropDown);
    EXPECT_EQ(m_state->cellCount, (drop.left - 1 - second.right + 2) / buttonWidth);
    RECT strip{};
    ClrCtrlGetChildRect(m_bar, m_state->strip, &strip);
    EXPECT_EQ(strip.left, second.right - 1);
    EXPECT_EQ(firstVisible(), 0);
}

// A cell picked with either button tells the host, which learns the button from the state;
// the second button is a pick of its own, but not when released away from it.
TEST_F(PaletteBarTest, CellsAndTheSecondButtonPick)
{
    RECT strip{};
    ::GetClientRect(m_state->strip, &strip);
    MousePress(m_state->strip, 5, strip.bottom / 2, VK_RBUTTON);
    MouseRelease(m_state->strip, 5, strip.bottom / 2, VK_RBUTTON);
    Pump();
    EXPECT_EQ(picks(), 1);
    EXPECT_EQ(m_state->specialPick, 0);
    EXPECT_EQ(m_state->pickedLeft, 0);

    const POINT special = centre(ClrBarButtonSpecial);
    MousePress(m_bar, special.x, special.y);
    MouseRelease(m_bar, special.x, special.y);
    Pump();
    EXPECT_EQ(picks(), 1);
    EXPECT_EQ(m_state->specialPick, 1);
    EXPECT_EQ(m_state->pickedLeft, 1);

    PassDoubleClickTime();
    MousePress(m_bar, special.x, special.y);
    MouseMoveTo(m_bar, 150, special.y);
    MouseRelease(m_bar, 150, special.y);
    Pump();
    EXPECT_EQ(picks(), 0);
}

// The forward arrow scrolls one cell at once and again while held (after 250 ms, then every
// 100 ms); the right button pages; sliding off stops it.
TEST_F(PaletteBarTest, HeldArrowsScrollAtOnceAndThenRepeat)
{
    const POINT forward = centre(ClrBarButtonForward);
    MousePress(m_bar, forward.x, forward.y);
    Pump();
    EXPECT_EQ(firstVisible(), 1);
    AdvanceClock(200, [this] { Pump(); });
    EXPECT_EQ(firstVisible(), 1);
    AdvanceClock(60, [this] { Pump(); });
    EXPECT_EQ(firstVisible(), 2);
    AdvanceClock(100, [this] { Pump(); });
    EXPECT_EQ(firstVisible(), 3);
    MouseMoveTo(m_bar, 150, forward.y);
    AdvanceClock(300, [this] { Pump(); });
    EXPECT_EQ(firstVisible(), 3);
    MouseRelease(m_bar, 150, forward.y);
    Pump();
    EXPECT_EQ(picks(), 0);

    PassDoubleClickTime();
    MousePress(m_bar, forward.x, forward.y, VK_RBUTTON);
    MouseRelease(m_bar, forward.x, forward.y, VK_RBUTTON);
    Pump();
    EXPECT_EQ(firstVisible(), 3 + m_state->cellCount);
}

// A bar made with the system's default height takes the bar height of the metrics and keeps
// the width it was given.
TEST_F(PaletteBarTest, ADefaultHeightBecomesTheBarHeight)
{
    HWND bar = ::CreateWindowEx(0, CLR_PALETTE_BAR_CLASS, "", WS_CHILD | WS_VISIBLE, 10, 100, 250, CW_USEDEFAULT,
                                m_host, nullptr, nullptr, &m_context);
    ASSERT_NE(bar, nullptr);
    int buttonWidth = 0, barHeight = 0;
    ClrPaletteBarMetrics(&buttonWidth, &barHeight);
    RECT rect{};
    ::GetWindowRect(bar, &rect);
    EXPECT_EQ(rect.bottom - rect.top, barHeight);
    EXPECT_EQ(rect.right - rect.left, 250);
    ::DestroyWindow(bar);
}

// A bar without a context is not made.
TEST_F(PaletteBarTest, ABarWithoutAContextIsNotMade)
{
    EXPECT_EQ(::CreateWindowEx(0, CLR_PALETTE_BAR_CLASS, "", WS_CHILD, 0, 0, 100, 20, m_host, nullptr, nullptr,
                               nullptr),
              nullptr);
}

} // namespace
} // namespace colouruitest
