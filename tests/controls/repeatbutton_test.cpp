#include "plainctl_fixture.h"

#include "controls/glyphbutton.h"
#include "controls/repeatbutton.h"
#include "platform/framework/app.h"
#include "platform/window/controls.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

namespace {

class RepeatButtonTest : public PlainControlTest {
protected:
    void SetUp() override
    {
        PlainControlTest::SetUp();
        ASSERT_TRUE(m_up.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 30, 30), CWnd::FromHandle(parent),
                                RPB_UP));
        pump();
        clear();
    }
    void TearDown() override
    {
        m_up.DestroyWindow();
        PlainControlTest::TearDown();
        CWnd::DeleteTempMap();
    }
    // The (message, wParam, lParam) posted to the parent since the last clear.
    std::vector<std::tuple<UINT, long long, long long>> posts() const
    {
        std::vector<std::tuple<UINT, long long, long long>> out;
        for (UINT msg : {WM_REPEATBUTTON_STEP, WM_REPEATBUTTON_RELEASE})
            for (const ParentMessage& m : received(msg))
                out.emplace_back(m.msg, m.first, m.second);
        return out;
    }
    size_t steps() const { return received(WM_REPEATBUTTON_STEP).size(); }
    bool pushed() const { return (m_up.GetState() & BST_PUSHED) != 0; }
    // The pixels of the button-text colour inside the bevel after drawing the button as the
    // parent would ask.
    std::set<std::pair<int, int>> drawnPixels(CButton& button, UINT itemState)
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.hwndItem = button.m_hWnd;
        item.itemState = itemState;
        button.GetClientRect(&item.rcItem);
        item.hDC = ::GetDC(button.m_hWnd);
        button.DrawItem(&item);
        ::ReleaseDC(button.m_hWnd, item.hDC);
        std::set<std::pair<int, int>> out;
        for (int y = 3; y < item.rcItem.bottom - 3; ++y)
            for (int x = 3; x < item.rcItem.right - 3; ++x)
                if (pixel(button.m_hWnd, x, y) == GetSysColor(COLOR_BTNTEXT))
                    out.emplace(x, y);
        return out;
    }

    CWinApp m_app;
    WRepeatButton m_up{RPB_UP, 75};
};

TEST_F(RepeatButtonTest, HoldingRepeatsAfterTwiceThePeriodThenEveryPeriod)
{
    press(m_up.m_hWnd, 10, 10);
    EXPECT_EQ(posts(), (std::vector<std::tuple<UINT, long long, long long>>{{WM_REPEATBUTTON_STEP, 0, RPB_UP}}));
    EXPECT_TRUE(pushed());
    EXPECT_EQ(::GetCapture(), m_up.m_hWnd);
    wait(140);
    EXPECT_EQ(steps(), 1u);
    wait(20);
    EXPECT_EQ(steps(), 2u);
    wait(75);
    EXPECT_EQ(steps(), 3u);
    wait(150);
    EXPECT_EQ(steps(), 5u);
    release(m_up.m_hWnd, 10, 10);
    EXPECT_FALSE(pushed());
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(received(WM_REPEATBUTTON_RELEASE).size(), 1u);
    EXPECT_EQ(received(WM_REPEATBUTTON_RELEASE)[0].first, 0);
    EXPECT_EQ(received(WM_REPEATBUTTON_RELEASE)[0].second, RPB_UP);
    wait(300);
    EXPECT_EQ(steps(), 5u) << "the timer stops at the release";
    EXPECT_TRUE(received(WM_COMMAND).empty()) << "no click notification";
}

TEST_F(RepeatButtonTest, PointerOffTheButtonPausesTheRepeats)
{
    press(m_up.m_hWnd, 10, 10);
    moveTo(m_up.m_hWnd, 60, 10);
    EXPECT_FALSE(pushed());
    wait(400);
    EXPECT_EQ(steps(), 1u);
    moveTo(m_up.m_hWnd, 5, 5);
    EXPECT_TRUE(pushed());
    wait(80);
    EXPECT_EQ(steps(), 2u);
    release(m_up.m_hWnd, 5, 5);
}

TEST_F(RepeatButtonTest, RightButtonPostsWithWParamOne)
{
    POINT p{10, 10};
    ::ClientToScreen(m_up.m_hWnd, &p);
    platform::WinInjectMouseMove(p.x, p.y);
    platform::WinInjectMouseButton(VK_RBUTTON, true, p.x, p.y);
    pump();
    wait(150);
    platform::WinInjectMouseButton(VK_RBUTTON, false, p.x, p.y);
    pump();
    EXPECT_EQ(posts(), (std::vector<std::tuple<UINT, long long, long long>>{{WM_REPEATBUTTON_STEP, 1, RPB_UP},
                                                                             {WM_REPEATBUTTON_STEP, 1, RPB_UP},
                                                                             {WM_REPEATBUTTON_RELEASE, 1, RPB_UP}}));
}

TEST_F(RepeatButtonTest, ArrowPointsItsWayAndMovesWhenPushed)
{
    std::set<std::pair<int, int>> up = drawnPixels(m_up, 0);
    ASSERT_FALSE(up.empty());
    // Pointing up: the top row of the arrow is its narrowest.
    int top = up.begin()->second;
    int bottom = top;
    for (const auto& p : up) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    auto width = [&](int y) {
        int n = 0;
        for (const auto& p : up)
            n += p.second == y;
        return n;
    };
    EXPECT_LT(width(top), width(bottom));

    std::set<std::pair<int, int>> pushedArrow = drawnPixels(m_up, ODS_SELECTED);
    std::set<std::pair<int, int>> moved;
    for (const auto& p : up)
        moved.emplace(p.first + 1, p.second + 1);
    EXPECT_EQ(pushedArrow, moved);

    WRepeatButton right(RPB_RIGHT, 75);
    ASSERT_TRUE(right.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(40, 10, 60, 30), CWnd::FromHandle(parent),
                             RPB_RIGHT));
    std::set<std::pair<int, int>> across = drawnPixels(right, 0);
    int left = across.begin()->first;
    int rightmost = across.rbegin()->first;
    auto height = [&](int x) {
        int n = 0;
        for (const auto& p : across)
            n += p.first == x;
        return n;
    };
    EXPECT_GT(height(left), height(rightmost));
    right.DestroyWindow();
}

TEST_F(RepeatButtonTest, GlyphButtonKeepsItsGlyphAndClicksNormally)
{
    WGlyphButton glyph(5);
    ASSERT_TRUE(glyph.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(70, 10, 90, 30), CWnd::FromHandle(parent),
                             77));
    EXPECT_EQ(glyph.GetGlyph(), 5);
    glyph.SetGlyph(6);
    EXPECT_EQ(glyph.GetGlyph(), 6);
    clear();
    click(glyph.m_hWnd, 5, 5);
    EXPECT_EQ(commands(77), (std::vector<int>{BN_CLICKED}));
    glyph.DestroyWindow();
}

TEST_F(RepeatButtonTest, GlyphButtonDrawsItsImageOfTheStrip)
{
    // Image n of the strip has n dots in its middle row; the face is too small to double it.
    WGlyphButton glyph(6);
    ASSERT_TRUE(glyph.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(70, 10, 90, 26), CWnd::FromHandle(parent),
                             77));
    std::set<std::pair<int, int>> dots = drawnPixels(glyph, 0);
    EXPECT_EQ(dots.size(), 6u);
    std::set<int> rows;
    for (const auto& p : dots)
        rows.insert(p.second);
    EXPECT_EQ(rows.size(), 1u);
    glyph.SetGlyph(3);
    EXPECT_EQ(drawnPixels(glyph, 0).size(), 3u);
    std::set<std::pair<int, int>> pushed = drawnPixels(glyph, ODS_SELECTED);
    ASSERT_EQ(pushed.size(), 3u);
    EXPECT_EQ(pushed.begin()->first, drawnPixels(glyph, 0).begin()->first + 1);
    glyph.DestroyWindow();
}

} // namespace
