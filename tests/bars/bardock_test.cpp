// Docking and floating the program's tool bars: a bar dragged by its background out of its dock
// floats, a floating bar dragged by its caption onto a side docks there with the items of that
// orientation, Ctrl forces floating, Escape and the right button cancel, double clicks toggle,
// and the arrangement wraps bars that run past the end of their row.
#include "tests/bars/barframe_fixture.h"

#include "bars/toolbar/bararrange.h"
#include "bars/toolbar/barmodule.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/framework/dockbar.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"

#include <gtest/gtest.h>

namespace {

using bars_test::BarFrameTest;

// A point of a bar's background: inside its left margin, away from every item.
CPoint Background(WOrvexToolBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    CPoint point(client.left + 3, client.top + 3);
    bar->ClientToScreen(&point);
    return point;
}

// A point on the caption of a bar's floating frame.
CPoint Caption(WOrvexToolBar* bar)
{
    CWnd* miniFrame = bar->m_pDockBar->GetParent();
    CRect window, client;
    miniFrame->GetWindowRect(&window);
    miniFrame->GetClientRect(&client);
    miniFrame->ClientToScreen(&client);
    return CPoint((window.left + window.right) / 2, (window.top + client.top) / 2 + 1);
}

CPoint FrameClientPoint(CFrameWnd* frame, int x, int y)
{
    CPoint point(x, y);
    frame->ClientToScreen(&point);
    return point;
}

TEST_F(BarFrameTest, DraggingABarOutOfItsDockFloatsIt)
{
    WOrvexToolBar* standard = Bar(11550);
    ASSERT_FALSE(standard->IsFloating());
    const CPoint start = Background(standard);
    const CPoint drop = FrameClientPoint(Frame(), 400, 300);
    Drag(start, {CPoint(start.x + 40, start.y + 60), CPoint(drop.x - 10, drop.y - 10), drop});
    ASSERT_TRUE(standard->IsFloating());
    EXPECT_EQ(standard->m_dockState, BAR_STATE_FLOATING);
    EXPECT_EQ(standard->m_prevDockState, BAR_STATE_TOP);
    // The floating frame stands where the outline was dropped: the grab point keeps its place.
    CRect frameRect;
    standard->m_pDockBar->GetParent()->GetWindowRect(&frameRect);
    EXPECT_TRUE(frameRect.PtInRect(drop));
    EXPECT_TRUE(standard->m_pDockBar->GetParent()->IsWindowVisible());
    // Its docked place was remembered for the way back.
    EXPECT_FALSE(standard->m_dockedRect.IsRectEmpty());
    // The drag outline is gone and nothing is captured.
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(BarFrameTest, DraggingAFloatingBarByItsCaptionDocksItOnTheSide)
{
    WOrvexToolBar* standard = Bar(11550);
    BarFloat(Frame(), standard, 300, 250, CBRS_ALIGN_TOP);
    Pump();
    ASSERT_TRUE(standard->IsFloating());
    const CPoint start = Caption(standard);
    // Onto the right edge of the frame's client area: the right dock bar is empty, one pixel wide.
    CRect client;
    Frame()->GetClientRect(&client);
    const CPoint target = FrameClientPoint(Frame(), client.right - 2, client.Height() / 2);
    Drag(start, {CPoint(start.x + 50, start.y + 20), target});
    ASSERT_FALSE(standard->IsFloating());
    EXPECT_EQ(standard->m_dockState, BAR_STATE_RIGHT);
    EXPECT_EQ(standard->m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_RIGHT);
    // The items turned to their vertical variants: one column of buttons.
    EXPECT_FALSE(standard->GetItem(0)->IsHorizontal());
    CRect first, second;
    standard->GetItem(0)->GetRect(first);
    standard->GetItem(1)->GetRect(second);
    EXPECT_EQ(first.left, second.left);
    EXPECT_GT(second.top, first.top);
}

TEST_F(BarFrameTest, CancelledOrStickyDragsLeaveTheBarWhereItWas)
{
    WOrvexToolBar* standard = Bar(11550);
    CRect before;
    standard->GetWindowRect(&before);
    const CPoint start = Background(standard);
    const CPoint far = FrameClientPoint(Frame(), 400, 300);
    struct Case {
        const char* name;
        bool escape;
        bool rightButton;
        std::vector<CPoint> path;
    };
    const Case cases[] = {
        {"within the thumb", false, false, {CPoint(start.x + 2, start.y + 2)}},
        {"escape", true, false, {far}},
        {"right button", false, true, {far}},
    };
    for (const Case& c : cases) {
        platform::WinInjectMouseMove(start.x, start.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, start.x, start.y);
        for (CPoint point : c.path)
            platform::WinInjectMouseMove(point.x, point.y);
        if (c.escape) {
            platform::WinInjectKey(VK_ESCAPE, true);
            platform::WinInjectKey(VK_ESCAPE, false);
        }
        if (c.rightButton) {
            platform::WinInjectMouseButton(VK_RBUTTON, true, far.x, far.y);
            platform::WinInjectMouseButton(VK_RBUTTON, false, far.x, far.y);
        }
        const CPoint last = c.path.back();
        platform::WinInjectMouseButton(VK_LBUTTON, false, last.x, last.y);
        Pump();
        platform::ClockAdvance(1000);
        Pump();
        EXPECT_FALSE(standard->IsFloating()) << c.name;
        EXPECT_EQ(standard->m_dockState, BAR_STATE_TOP) << c.name;
        CRect after;
        standard->GetWindowRect(&after);
        EXPECT_EQ(after, before) << c.name;
        EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    }
}

TEST_F(BarFrameTest, CtrlForcesFloatingOverASide)
{
    WOrvexToolBar* text = Bar(518);
    const CPoint start = Background(text);
    // Over the left dock bar, with Ctrl held from the middle of the drag on.
    CRect toolbox;
    Bar(32992)->GetWindowRect(&toolbox);
    const CPoint over(toolbox.CenterPoint());
    platform::WinInjectMouseMove(start.x, start.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, start.x, start.y);
    platform::WinInjectMouseMove(start.x + 40, start.y + 80);
    platform::WinInjectKey(VK_CONTROL, true);
    platform::WinInjectMouseMove(over.x, over.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, over.x, over.y);
    platform::WinInjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_TRUE(text->IsFloating());
}

TEST_F(BarFrameTest, DoubleClicksToggleBetweenDockedAndFloating)
{
    WOrvexToolBar* standard = Bar(11550);
    standard->m_floatPos = CPoint(350, 260);
    standard->ToggleDocking();
    Pump();
    ASSERT_TRUE(standard->IsFloating());
    CRect frameRect;
    standard->m_pDockBar->GetParent()->GetWindowRect(&frameRect);
    EXPECT_EQ(frameRect.TopLeft(), CPoint(350, 260));
    // The floating frame's caption docks it at its last docked place.
    const CPoint caption = Caption(standard);
    platform::WinInjectMouseMove(caption.x, caption.y);
    for (int i = 0; i < 2; ++i) {
        platform::WinInjectMouseButton(VK_LBUTTON, true, caption.x, caption.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, caption.x, caption.y);
    }
    Pump();
    EXPECT_FALSE(standard->IsFloating());
    EXPECT_EQ(standard->m_dockState, BAR_STATE_TOP);
}

TEST_F(BarFrameTest, DockStatesAndDockBarIdsConvert)
{
    const struct {
        int state;
        UINT id;
    } table[] = {{2, 59419}, {3, 59422}, {4, 59420}, {5, 59421}, {1, 59423}};
    for (const auto& row : table) {
        EXPECT_EQ(BarDockBarId(row.state), row.id);
        EXPECT_EQ(BarDockState(row.id), row.state);
    }
    EXPECT_EQ(BarDockBarId(7), 59423u);
    EXPECT_EQ(BarDockState(12345), 1);
}

TEST_F(BarFrameTest, ArrangementWrapsBarsPastTheEndOfTheirRow)
{
    // The standard bar and the text bar side by side in one top row of a narrow frame.
    Frame()->SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOZORDER | SWP_NOMOVE);
    Pump();
    WOrvexToolBar* standard = Bar(11550);
    WOrvexToolBar* text = Bar(518);
    CRect rcStandard;
    standard->GetWindowRect(&rcStandard);
    CRect wanted(CPoint(rcStandard.right, rcStandard.top), CSize(50, 20));
    BarDock(Frame(), text, AFX_IDW_DOCKBAR_TOP, &wanted);
    Frame()->RecalcLayout();
    CRect rcText;
    text->GetWindowRect(&rcText);
    ASSERT_EQ(rcText.top, rcStandard.top) << "the bars share a row first";
    BarArrange(Frame());
    Pump();
    text->GetWindowRect(&rcText);
    EXPECT_GE(rcText.top, rcStandard.bottom);
}

TEST_F(BarFrameTest, DraggingAFloatingFramesEdgeRewrapsTheItems)
{
    WOrvexToolBar* standard = Bar(11550);
    BarFloat(Frame(), standard, 100, 200, CBRS_ALIGN_TOP);
    Pump();
    CWnd* miniFrame = standard->m_pDockBar->GetParent();
    CRect before;
    miniFrame->GetWindowRect(&before);
    // The right edge dragged to a third of the width.
    const CPoint edge(before.right - 1, (before.top + before.bottom) / 2 + 4);
    const CPoint target(before.left + before.Width() / 3, edge.y);
    Drag(edge, {CPoint(edge.x - 20, edge.y), target});
    CRect after;
    miniFrame->GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_LT(after.Width(), before.Width() / 2);
    EXPECT_GT(after.Height(), before.Height());
    EXPECT_LT(standard->m_floatWrapWidth, before.Width());
    // The frame fits the bar laid out at its new wrap width.
    EXPECT_EQ(standard->m_floatSize, standard->CalcSize(BAR_STATE_FLOATING));
}

TEST_F(BarFrameTest, VisibilityIsRememberedAndRestoredForPreview)
{
    Bar(11552)->ShowBar(TRUE, FALSE);
    BarKeepVisibility(1, Frame());
    EXPECT_EQ(Bar(11552)->m_visibleMemo, 1);
    EXPECT_EQ(Bar(901)->m_visibleMemo, 0);
    // The preview hides every bar; leaving it shows exactly those that were visible.
    for (WOrvexToolBar* bar : BarListOf(Frame())->bars)
        Frame()->ShowControlBar(bar, FALSE, FALSE);
    BarKeepVisibility(0, Frame());
    for (WOrvexToolBar* bar : BarListOf(Frame())->bars)
        EXPECT_EQ(bar->IsVisible() != FALSE, bar->m_visibleMemo == 1) << bar->m_barId;
    EXPECT_TRUE(Bar(11552)->IsVisible());
    EXPECT_TRUE(Bar(11550)->IsVisible());
}

}  // namespace
