// The framework tool bar with drag docking: a press anywhere on it drags it out to float in a
// WFloatFrame, the floating frame's caption drags it onto the outer edge of a side, a caption
// double click docks it where it was docked last, and the floating frame sizes edge by edge.
#include "tests/bars/barframe_fixture.h"

#include "bars/palette/floatframe.h"
#include "bars/palette/wtoolbar.h"
#include "bars/toolbar/barframe.h"
#include "platform/framework/dockbar.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"

#include <gtest/gtest.h>

namespace {

using bars_test::BarFrameTest;

const UINT kButtons[] = {40001, 40002, ID_SEPARATOR, 40003};

class WToolBarTest : public BarFrameTest {
protected:
    void SetUp() override
    {
        BarFrameTest::SetUp();
        ASSERT_TRUE(m_bar.Create(Frame(), WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE810));
        m_bar.SetButtons(kButtons, 4);
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_bar.m_firstShowPending = 0;
        m_bar.DockAt(AFX_IDW_DOCKBAR_TOP, nullptr);
        Frame()->RecalcLayout();
        Pump();
    }
    void TearDown() override
    {
        CWnd* miniFrame = m_bar.IsFloating() ? m_bar.m_pDockBar->GetParent() : nullptr;
        m_bar.DestroyWindow();
        if (miniFrame != nullptr && ::IsWindow(miniFrame->m_hWnd))
            miniFrame->DestroyWindow();
        BarFrameTest::TearDown();
    }
    CPoint Caption() const
    {
        CWnd* miniFrame = m_bar.m_pDockBar->GetParent();
        CRect window, client;
        miniFrame->GetWindowRect(&window);
        miniFrame->GetClientRect(&client);
        miniFrame->ClientToScreen(&client);
        return CPoint((window.left + window.right) / 2, (window.top + client.top) / 2 + 1);
    }
    WToolBar m_bar;
};

TEST_F(WToolBarTest, APressDragsTheBarOutToFloat)
{
    CRect rect;
    m_bar.GetWindowRect(&rect);
    const CPoint start(rect.left + 5, rect.top + 5);
    const CPoint drop = ScreenOf(Frame(), CPoint(380, 300));
    Drag(start, {CPoint(start.x + 30, start.y + 40), drop});
    ASSERT_TRUE(m_bar.IsFloating());
    CWnd* miniFrame = m_bar.m_pDockBar->GetParent();
    EXPECT_TRUE(miniFrame->IsKindOf(RUNTIME_CLASS(WFloatFrame)));
    EXPECT_EQ(static_cast<WFloatFrame*>(miniFrame)->Bar(), &m_bar);
    CRect frameRect;
    miniFrame->GetWindowRect(&frameRect);
    EXPECT_EQ(frameRect.TopLeft(), m_bar.m_floatPos);
    EXPECT_TRUE(miniFrame->IsWindowVisible());

    // A caption double click docks it where it was docked last.
    const CPoint caption = Caption();
    platform::ClockAdvance(1000);
    platform::WinInjectMouseMove(caption.x, caption.y);
    for (int i = 0; i < 2; ++i) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, caption.x, caption.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, caption.x, caption.y);
    }
    Pump();
    EXPECT_FALSE(m_bar.IsFloating());
    EXPECT_EQ(m_bar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
}

TEST_F(WToolBarTest, TheCaptionDragsTheBarOntoTheOuterEdgeOfASide)
{
    m_bar.FloatAt(300, 260, CBRS_ALIGN_TOP);
    Pump();
    ASSERT_TRUE(m_bar.IsFloating());
    CRect bottom;
    Frame()->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM)->GetWindowRect(&bottom);
    const CPoint start = Caption();
    const CPoint edge((bottom.left + bottom.right) / 2, bottom.bottom - 1);
    Drag(start, {CPoint(start.x + 40, start.y + 40), edge});
    ASSERT_FALSE(m_bar.IsFloating());
    EXPECT_EQ(m_bar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(m_bar.m_dockBarId, static_cast<UINT>(AFX_IDW_DOCKBAR_BOTTOM));
}

TEST_F(WToolBarTest, AStickyPressLeavesTheBarDocked)
{
    CRect before;
    m_bar.GetWindowRect(&before);
    const CPoint start(before.left + 5, before.top + 5);
    Drag(start, {CPoint(start.x + 2, start.y + 1)});
    EXPECT_FALSE(m_bar.IsFloating());
    EXPECT_EQ(m_bar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_TOP);
}

TEST_F(WToolBarTest, FloatingFramesSizeAlongOneEdgeOnly)
{
    const CRect window(100, 100, 300, 200);
    struct Case {
        LRESULT hit;
        CPoint point;
        LRESULT edge;
    } cases[] = {
        {HTTOPLEFT, CPoint(102, 110), HTLEFT},     {HTTOPLEFT, CPoint(110, 102), HTTOP},
        {HTTOPRIGHT, CPoint(298, 110), HTRIGHT},   {HTTOPRIGHT, CPoint(290, 101), HTTOP},
        {HTBOTTOMLEFT, CPoint(101, 190), HTLEFT},  {HTBOTTOMLEFT, CPoint(110, 199), HTBOTTOM},
        {HTBOTTOMRIGHT, CPoint(299, 190), HTRIGHT}, {HTBOTTOMRIGHT, CPoint(290, 199), HTBOTTOM},
        {HTCAPTION, CPoint(150, 105), HTCAPTION},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarEdgeOnlyHitTest(c.hit, window, c.point), c.edge) << c.point.x << "," << c.point.y;
}

}  // namespace
