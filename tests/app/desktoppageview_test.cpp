// The desktop page window: it shows both bars whatever the style asks, lays out the pane, the
// bars (or the tab area) and the size box, and its pane scrolls with the window's bars: a
// click on the bar's arrow reaches the pane, whose own style shows no bar.
#include "app/desktoppageview.h"

#include "controls/behavior.h"
#include "controls/tabview.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "platform/framework/scrollview.h"
#include "platform/system/clock.h"
#include "platform/window/controls.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A pane larger than its window.
class CTallPane : public CScrollView {
    DECLARE_DYNCREATE(CTallPane)
public:
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, SIZE{2000, 3000}, SIZE{100, 100}, SIZE{10, 10}); }
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CTallPane, CScrollView)

template <class TDesktop>
class CDesktopFrame : public CFrameWnd {
public:
    TDesktop m_desktop;
    DWORD m_dwDesktopStyle = WS_CHILD | WS_VISIBLE;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CTallPane);
        return m_desktop.Create(nullptr, nullptr, m_dwDesktopStyle, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST,
                                &context);
    }
};

// A frame whose client area is 400 by 300 pixels.
CRect frameRect()
{
    CRect rect(0, 0, 400, 300);
    ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    rect.OffsetRect(-rect.left, -rect.top);
    return rect;
}

// A child's rectangle in its parent's client coordinates.
CRect childRect(HWND hParent, UINT nID)
{
    CRect rect;
    HWND hChild = ::GetDlgItem(hParent, static_cast<int>(nID));
    if (hChild == nullptr)
        return CRect(-1, -1, -1, -1);
    ::GetWindowRect(hChild, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::ScreenToClient(hParent, &corners[0]);
    ::ScreenToClient(hParent, &corners[1]);
    return CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// Behaviours that count their deletions.
template <class TBase>
class CCountedBehavior : public TBase {
public:
    explicit CCountedBehavior(int* pDeleted) : m_pDeleted(pDeleted) {}
    ~CCountedBehavior() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

class DesktopPageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    }
    void TearDown() override
    {
        for (CFrameWnd* pFrame : m_frames)
            if (::IsWindow(pFrame->m_hWnd))
                pFrame->DestroyWindow();
        platform::WinPumpMessages();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }
    template <class TDesktop>
    CDesktopFrame<TDesktop>* Open()
    {
        auto* pFrame = new CDesktopFrame<TDesktop>;
        const CRect rect = frameRect();
        EXPECT_TRUE(pFrame->Create(nullptr, "desktop", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        m_frames.push_back(pFrame);
        pFrame->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        platform::WinPumpMessages();
        return pFrame;
    }
    // Destroys a frame opened here; the frame deletes itself.
    void Close(CFrameWnd* pFrame)
    {
        m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), pFrame), m_frames.end());
        pFrame->DestroyWindow();
        platform::WinPumpMessages();
    }
    // Hands the desktop a behaviour of each kind, closes it, and checks that each was deleted
    // once: by the sheet tabs, at once by a desktop without them, or (the update behaviour a
    // desktop without tabs refused) by the caller.
    template <class TDesktop>
    void ExpectBehavioursDeletedOnce(bool bTabs)
    {
        auto* pFrame = Open<TDesktop>();
        int nUpdate = 0, nGoto = 0, nAdd = 0;
        auto* pUpdate = new CCountedBehavior<WUpdateTabBehavior>(&nUpdate);
        EXPECT_EQ(pFrame->m_desktop.SetViewTabBehavior(pUpdate), bTabs ? TRUE : FALSE);
        pFrame->m_desktop.SetGotoPageBehavior(new CCountedBehavior<WBehavior>(&nGoto));
        pFrame->m_desktop.SetAddPageBehaviors(new CCountedBehavior<WBehavior>(&nAdd),
                                              new CCountedBehavior<WBehavior>(&nAdd));
        EXPECT_EQ(nGoto + nAdd, bTabs ? 0 : 3);
        Close(pFrame);
        if (!bTabs)
            delete pUpdate;
        EXPECT_EQ(nUpdate, 1);
        EXPECT_EQ(nGoto, 1);
        EXPECT_EQ(nAdd, 2);
    }
    std::vector<CFrameWnd*> m_frames;
};

TEST_F(DesktopPageViewTest, BothBarsShowWithoutScrollBitsAndThePaneFillsTheRest)
{
    auto* pFrame = Open<CDesktopSimpleView>();
    WDesktopPageView& desktop = pFrame->m_desktop;
    ASSERT_NE(desktop.m_hWnd, nullptr);
    EXPECT_TRUE(desktop.IsHorizontalBarShown());
    EXPECT_TRUE(desktop.IsVerticalBarShown());
    // The desktop fills the frame and keeps no scroll styles of its own.
    EXPECT_EQ(childRect(pFrame->m_hWnd, AFX_IDW_PANE_FIRST), CRect(0, 0, 400, 300));
    EXPECT_EQ(desktop.GetStyle() & (WS_HSCROLL | WS_VSCROLL | WS_BORDER), 0u);

    const int sx = ::GetSystemMetrics(SM_CXVSCROLL) - 1;
    const int sy = ::GetSystemMetrics(SM_CYHSCROLL) - 1;
    const struct {
        const char* name;
        UINT nID;
        CRect expected;
    } rows[] = {
        {"pane", WDesktopPageView::ID_PANE, CRect(0, 0, 400 - sx, 300 - sy)},
        {"horizontal bar", WDesktopPageView::ID_HSCROLL, CRect(0, 300 - sy, 400 - sx, 300)},
        {"vertical bar", WDesktopPageView::ID_VSCROLL, CRect(400 - sx, 0, 400, 300 - sy)},
        {"size box", WDesktopPageView::ID_SIZEBOX, CRect(400 - sx, 300 - sy, 400, 300)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(childRect(desktop.m_hWnd, row.nID), row.expected) << row.name;

    // The pane is the frame's active view and shows no bars of its own.
    CWnd* pPane = desktop.GetPaneView();
    ASSERT_NE(pPane, nullptr);
    EXPECT_EQ(pFrame->GetActiveView(), pPane);
    EXPECT_EQ(pPane->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // Bars of the desktop's own: the horizontal bar is the child, not a tab area's.
    EXPECT_EQ(desktop.GetScrollBarCtrl(SB_HORZ)->m_hWnd, ::GetDlgItem(desktop.m_hWnd, WDesktopPageView::ID_HSCROLL));
    EXPECT_EQ(desktop.GetScrollBarCtrl(SB_VERT)->m_hWnd, ::GetDlgItem(desktop.m_hWnd, WDesktopPageView::ID_VSCROLL));
    EXPECT_EQ(desktop.GetScrollBarCtrl(SB_CTL), nullptr);
    EXPECT_EQ(desktop.GetTabArea(), nullptr);
}

TEST_F(DesktopPageViewTest, TheTabAreaTakesTheHorizontalBarsPlace)
{
    auto* pFrame = Open<WDesktopPageView>();
    WDesktopPageView& desktop = pFrame->m_desktop;
    WTabView* pTabs = desktop.GetTabArea();
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(::GetDlgItem(desktop.m_hWnd, WDesktopPageView::ID_HSCROLL), pTabs->m_hWnd);
    ASSERT_NE(desktop.GetScrollBarCtrl(SB_HORZ), nullptr);
    EXPECT_EQ(desktop.GetScrollBarCtrl(SB_HORZ), pTabs->GetScrollBarCtrl(SB_HORZ));
    const int sx = ::GetSystemMetrics(SM_CXVSCROLL) - 1;
    const int sy = ::GetSystemMetrics(SM_CYHSCROLL) - 1;
    EXPECT_EQ(childRect(desktop.m_hWnd, WDesktopPageView::ID_HSCROLL), CRect(0, 300 - sy, 400 - sx, 300));
    EXPECT_TRUE(desktop.SetTabSplitRatio(0.7));
}

TEST_F(DesktopPageViewTest, ThePaneScrollsWithTheDesktopsBars)
{
    auto* pFrame = Open<CDesktopSimpleView>();
    WDesktopPageView& desktop = pFrame->m_desktop;
    auto* pPane = dynamic_cast<CScrollView*>(desktop.GetPaneView());
    ASSERT_NE(pPane, nullptr);
    CScrollBar* pVert = desktop.GetScrollBarCtrl(SB_VERT);
    ASSERT_NE(pVert, nullptr);
    // The bar carries the pane's range and page, and is enabled.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(pVert->m_hWnd, SB_CTL, &info));
    EXPECT_EQ(info.nMax, 2999);
    EXPECT_EQ(static_cast<int>(info.nPage), 300 - (::GetSystemMetrics(SM_CYHSCROLL) - 1));
    EXPECT_TRUE(pVert->IsWindowEnabled());

    // A click on the down arrow of the vertical bar moves the pane one line.
    CRect bar;
    pVert->GetWindowRect(&bar);
    const POINT arrow{bar.left + bar.Width() / 2, bar.bottom - 3};
    platform::WinInjectMouseButton(VK_LBUTTON, true, arrow.x, arrow.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, arrow.x, arrow.y);
    platform::WinPumpMessages();
    EXPECT_EQ(pPane->GetDeviceScrollPosition(), CPoint(0, 10));
    EXPECT_EQ(::GetScrollPos(pVert->m_hWnd, SB_CTL), 10);

    // The scroll operations reach the pane only.
    EXPECT_TRUE(desktop.DoScrollBy(pPane, CSize(0, 100), TRUE));
    EXPECT_EQ(pPane->GetDeviceScrollPosition(), CPoint(0, 110));
    EXPECT_TRUE(desktop.DoScroll(pPane, MAKEWORD(0xFF, SB_TOP), TRUE));
    EXPECT_EQ(pPane->GetDeviceScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(desktop.DoScrollBy(nullptr, CSize(0, 100), TRUE));
}

TEST_F(DesktopPageViewTest, AZeroWidthSizeDoesNotLayOut)
{
    auto* pFrame = Open<CDesktopSimpleView>();
    WDesktopPageView& desktop = pFrame->m_desktop;
    const CRect before = childRect(desktop.m_hWnd, WDesktopPageView::ID_PANE);
    ::MoveWindow(desktop.m_hWnd, 0, 0, 0, 300, TRUE);
    platform::WinPumpMessages();
    EXPECT_EQ(childRect(desktop.m_hWnd, WDesktopPageView::ID_PANE), before);
    // A size with room lays out again.
    ::MoveWindow(desktop.m_hWnd, 0, 0, 200, 100, TRUE);
    platform::WinPumpMessages();
    const int sx = ::GetSystemMetrics(SM_CXVSCROLL) - 1;
    const int sy = ::GetSystemMetrics(SM_CYHSCROLL) - 1;
    EXPECT_EQ(childRect(desktop.m_hWnd, WDesktopPageView::ID_PANE), CRect(0, 0, 200 - sx, 100 - sy));
}

// The page view hands its desktop the sheet tabs' behaviours whatever the desktop's kind; the
// desktop without tabs (the background and master views') must not drop them.
TEST_F(DesktopPageViewTest, BehavioursHandedToEitherDesktopAreDeletedOnce)
{
    ExpectBehavioursDeletedOnce<WDesktopPageView>(true);
    ExpectBehavioursDeletedOnce<CDesktopSimpleView>(false);
}

} // namespace
