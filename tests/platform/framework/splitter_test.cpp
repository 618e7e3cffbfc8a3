// Splitter windows (static and dynamic panes, row and column sizes, dragging the bars with
// their tracking limits) and mini frames.
#include "apptest.h"

#include "platform/framework/miniframe.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/splitter.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"

namespace {

// A splitter whose column bar cannot go left of three quarters of the width plus the gap.
class CLimitedSplitter : public CSplitterWnd {
public:
    void StartTracking(int ht) override
    {
        CSplitterWnd::StartTracking(ht);
        if (ht == hSplitterBar1) {
            CRect inside;
            GetInsideRect(inside);
            m_rectLimit.left = inside.Width() * 3 / 4 + m_cxSplitterGap;
        }
    }
};

class CSplitFrame : public CFrameWnd {
public:
    BOOL m_bDynamic = FALSE;
    CLimitedSplitter m_wndSplitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        if (m_bDynamic) {
            CCreateContext context;
            context.m_pNewViewClass = RUNTIME_CLASS(CTestView);
            return m_wndSplitter.Create(this, 2, 2, CSize(10, 10), &context);
        }
        if (!m_wndSplitter.CreateStatic(this, 1, 2))
            return FALSE;
        return m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CTestView), CSize(300, 100), nullptr) &&
               m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTestView), CSize(100, 100), nullptr);
    }
};

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
    }
    void TearDown() override
    {
        if (m_pFrame != nullptr && ::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        platform::WinPumpMessages();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }
    // A frame whose client area is 400 by 200 with the splitter in it.
    void MakeFrame(BOOL bDynamic)
    {
        m_pFrame = new CSplitFrame;
        m_pFrame->m_bDynamic = bDynamic;
        CRect rect(0, 0, 400, 200);
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        rect.OffsetRect(-rect.left, -rect.top);
        ASSERT_TRUE(m_pFrame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect));
        m_hFrame = m_pFrame->m_hWnd;
        platform::WinPumpMessages();
    }
    CRect PaneRect(int row, int col)
    {
        CRect rect;
        CWnd* pPane = m_pFrame->m_wndSplitter.GetPane(row, col);
        pPane->GetWindowRect(&rect);
        m_pFrame->m_wndSplitter.ScreenToClient(&rect);
        return rect;
    }
    void Drag(int xFrom, int xTo)
    {
        CPoint from(xFrom, 50), to(xTo, 50);
        m_pFrame->m_wndSplitter.ClientToScreen(&from);
        m_pFrame->m_wndSplitter.ClientToScreen(&to);
        platform::WinInjectMouseMove(from.x, from.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
        platform::WinInjectMouseMove(to.x, to.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, to.x, to.y);
        platform::WinPumpMessages();
    }

    CSplitFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};

} // namespace

TEST_F(SplitterTest, StaticPanesTakeTheirColumnSizes)
{
    MakeFrame(FALSE);
    CSplitterWnd& splitter = m_pFrame->m_wndSplitter;
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    EXPECT_EQ(splitter.GetPane(0, 1)->GetDlgCtrlID(), AFX_IDW_PANE_FIRST + 1);
    // The frame finds the first pane, not the splitter that has the same id.
    EXPECT_EQ(m_pFrame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE), splitter.GetPane(0, 0));

    EXPECT_EQ(PaneRect(0, 0), CRect(0, 0, 300, 200));
    EXPECT_EQ(PaneRect(0, 1), CRect(307, 0, 400, 200));
    int cxCur = 0, cxMin = 0;
    splitter.GetColumnInfo(1, cxCur, cxMin);
    EXPECT_EQ(cxCur, 93);

    // A column below its minimum is hidden and the last column takes the space.
    splitter.SetColumnInfo(0, 20, 50);
    splitter.RecalcLayout();
    EXPECT_FALSE(splitter.GetPane(0, 0)->IsWindowVisible());
    EXPECT_EQ(PaneRect(0, 1), CRect(7, 0, 400, 200));
}

TEST_F(SplitterTest, DraggingTheBarSetsTheColumnWithinTheLimit)
{
    MakeFrame(FALSE);
    CSplitterWnd& splitter = m_pFrame->m_wndSplitter;
    EXPECT_EQ(splitter.HitTest(CPoint(303, 50)), CSplitterWnd::hSplitterBar1);
    EXPECT_EQ(splitter.HitTest(CPoint(150, 50)), CSplitterWnd::noHit);

    Drag(303, 353);
    EXPECT_FALSE(splitter.m_bTracking);
    EXPECT_EQ(PaneRect(0, 0).Width(), 350);

    // The override keeps the bar at three quarters plus the gap.
    Drag(352, 50);
    EXPECT_EQ(PaneRect(0, 0).Width(), 307);

    // Escape ends a drag without change.
    CPoint from(310, 50);
    splitter.ClientToScreen(&from);
    platform::WinInjectMouseMove(from.x, from.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, from.x, from.y);
    platform::WinInjectMouseMove(from.x + 40, from.y);
    platform::WinPumpMessages();
    EXPECT_TRUE(splitter.m_bTracking);
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(splitter.m_bTracking);
    platform::WinInjectMouseButton(VK_LBUTTON, false, from.x + 40, from.y);
    platform::WinPumpMessages();
    EXPECT_EQ(PaneRect(0, 0).Width(), 307);
}

TEST_F(SplitterTest, DynamicSplitterSplitsAndJoinsPanes)
{
    MakeFrame(TRUE);
    CSplitterWnd& splitter = m_pFrame->m_wndSplitter;
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    ASSERT_NE(splitter.GetPane(0, 0), nullptr);
    EXPECT_TRUE(splitter.SplitColumn(150));
    EXPECT_EQ(splitter.GetColumnCount(), 2);
    ASSERT_NE(splitter.GetPane(0, 1), nullptr);
    EXPECT_TRUE(splitter.GetPane(0, 1)->IsKindOf(RUNTIME_CLASS(CTestView)));
    EXPECT_EQ(PaneRect(0, 0).Width(), 150);
    // No more columns than the maximum; a split below the minimum size is refused.
    EXPECT_FALSE(splitter.SplitColumn(100));
    EXPECT_FALSE(splitter.SplitRow(5));
    EXPECT_TRUE(splitter.SplitRow(80));
    EXPECT_EQ(splitter.GetRowCount(), 2);
    EXPECT_NE(splitter.GetPane(1, 1), nullptr);

    HWND hRight = splitter.GetPane(0, 1)->m_hWnd;
    splitter.DeleteColumn(0);
    EXPECT_EQ(splitter.GetColumnCount(), 1);
    // The right column moved into the first place, with its id.
    EXPECT_EQ(splitter.GetPane(0, 0)->m_hWnd, hRight);
    EXPECT_EQ(splitter.GetPane(0, 1), nullptr);
    splitter.DeleteRow(1);
    EXPECT_EQ(splitter.GetRowCount(), 1);
    EXPECT_EQ(PaneRect(0, 0), CRect(0, 0, 400, 200));
}

namespace {

class CCountedMiniFrame : public CMiniFrameWnd {
public:
    static int s_nLive;
    CCountedMiniFrame() { ++s_nLive; }
    ~CCountedMiniFrame() override { --s_nLive; }
};
int CCountedMiniFrame::s_nLive = 0;

} // namespace

TEST_F(AppTest, MiniFrameIsAnOwnedToolWindowThatDeletesItself)
{
    CCountedMiniFrame* pMini = new CCountedMiniFrame;
    ASSERT_TRUE(pMini->Create(nullptr, "Properties", 0x80C80000 | MFS_SYNCACTIVE, CRect(10, 10, 160, 110),
                              MainFrame()));
    EXPECT_EQ(CCountedMiniFrame::s_nLive, 1);
    EXPECT_TRUE(pMini->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(::GetWindow(pMini->m_hWnd, GW_OWNER), MainFrame()->m_hWnd);
    CString title;
    pMini->GetWindowText(title);
    EXPECT_EQ(title, "Properties");
    pMini->SendMessage(WM_CLOSE);
    platform::WinPumpMessages();
    EXPECT_EQ(CCountedMiniFrame::s_nLive, 0);
}
