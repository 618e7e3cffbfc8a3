#include "controls/morebtn.h"
#include "tests/controls/grid_fixture.h"

#include "foundation/res.h"

#include <vector>

namespace {

constexpr int kButtonId = 610;

class MoreBtnTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_NE(MoreBtnRegister(), 0);
        m_hButton = ::CreateWindowEx(0, MOREBTN_CLASS, "Lines", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 20, 20, 60, 20,
                                     m_parent.m_hWnd, reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
        ASSERT_NE(m_hButton, nullptr);
        ::UpdateWindow(m_hButton);
        Pump();
        Forget();
    }
    void TearDown() override
    {
        ::DestroyWindow(m_hButton);
        MoreBtnUnregister(ResGetResourceInstance());
        GridFixture::TearDown();
    }

    // The notifications the parent got from the button (each must carry the button's window).
    int TakeNotifications()
    {
        int count = 0;
        for (const GridMessage& m : m_parent.m_log) {
            if (m.message != WM_COMMAND || LOWORD(m.wParam) != kButtonId)
                continue;
            EXPECT_EQ(HIWORD(m.wParam), 0);
            EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(m_hButton));
            ++count;
        }
        Forget();
        return count;
    }

    std::vector<COLORREF> Look()
    {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                pixels.push_back(Pixel(m_hButton, x, y));
        return pixels;
    }

    HWND m_hButton = nullptr;
};

TEST_F(MoreBtnTest, StartsAsAnUpArrowNotifyingOnRelease)
{
    EXPECT_EQ(MoreBtnGetState(m_parent.m_hWnd, kButtonId), static_cast<DWORD>(MBS_UP));
    Press(m_hButton, 30, 10);
    EXPECT_EQ(TakeNotifications(), 0);
    EXPECT_EQ(::GetCapture(), m_hButton);
    Release(m_hButton, 30, 10);
    EXPECT_EQ(TakeNotifications(), 1);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(::GetFocus(), m_hButton);
}

TEST_F(MoreBtnTest, ReleaseOutsideDoesNotNotify)
{
    Press(m_hButton, 30, 10);
    MoveTo(m_hButton, 100, 10);
    Release(m_hButton, 100, 10);
    EXPECT_EQ(TakeNotifications(), 0);
}

TEST_F(MoreBtnTest, NotifyOnPressNotifiesOncePerPress)
{
    MoreBtnSetState(m_parent.m_hWnd, kButtonId, MBS_DOWN | MBS_NOTIFYONPRESS | MBS_TEXT);
    EXPECT_EQ(MoreBtnGetState(m_parent.m_hWnd, kButtonId), 50u);
    Press(m_hButton, 30, 10);
    EXPECT_EQ(TakeNotifications(), 1);
    // The parent may open a popup that takes the mouse: the button gave up the capture.
    EXPECT_NE(::GetCapture(), m_hButton);
    Release(m_hButton, 30, 10);
    EXPECT_EQ(TakeNotifications(), 0);
}

TEST_F(MoreBtnTest, SpaceBarNotifies)
{
    ::SetFocus(m_hButton);
    Key(VK_SPACE);
    Pump();
    EXPECT_EQ(TakeNotifications(), 1);
    Key('A');
    Pump();
    EXPECT_EQ(TakeNotifications(), 0);
}

TEST_F(MoreBtnTest, PushedLookFollowsThePointer)
{
    ::SetFocus(::GetParent(m_hButton));
    Pump();
    const std::vector<COLORREF> normal = Look();
    Press(m_hButton, 30, 10);
    const std::vector<COLORREF> pushed = Look();
    EXPECT_NE(pushed, normal);
    // Outside the button it looks released (the focus rectangle aside, now that it has the
    // focus), inside again pushed.
    MoveTo(m_hButton, 100, 10);
    const std::vector<COLORREF> away = Look();
    EXPECT_NE(away, pushed);
    MoveTo(m_hButton, 30, 10);
    EXPECT_EQ(Look(), pushed);
    Release(m_hButton, 30, 10);
}

TEST_F(MoreBtnTest, DisabledAndTextLooksDiffer)
{
    const std::vector<COLORREF> normal = Look();
    MoreBtnSetState(m_parent.m_hWnd, kButtonId, MBS_UP | MBS_TEXT);
    const std::vector<COLORREF> withText = Look();
    EXPECT_NE(withText, normal);
    ::EnableWindow(m_hButton, FALSE);
    ::UpdateWindow(m_hButton);
    ::RedrawWindow(m_hButton, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_NE(Look(), withText);
}

TEST_F(MoreBtnTest, FlatEntryPointsIgnoreOtherItems)
{
    HWND other = ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 100, 20, 40, 20, m_parent.m_hWnd,
                                  reinterpret_cast<HMENU>(611), nullptr, nullptr);
    const LONG before = ::GetWindowLong(other, 0);
    MoreBtnSetState(m_parent.m_hWnd, 611, MBS_RIGHT);
    MoreBtnSetState(m_parent.m_hWnd, 999, MBS_RIGHT);
    EXPECT_EQ(::GetWindowLong(other, 0), before);
    EXPECT_EQ(MoreBtnGetState(m_parent.m_hWnd, 611), 0u);

    const int ids[] = {kButtonId, 611, 0, 999};
    EnableDlgItems(m_parent.m_hWnd, FALSE, ids);
    EXPECT_FALSE(::IsWindowEnabled(m_hButton));
    EXPECT_FALSE(::IsWindowEnabled(other));
    EnableDlgItems(m_parent.m_hWnd, TRUE, ids);
    EXPECT_TRUE(::IsWindowEnabled(m_hButton));
    ::DestroyWindow(other);
}

} // namespace
