// The presentation splitter: its panes follow the ideal and minimum shares of the width, the
// bar cannot be dragged into the first pane's minimum share, and a drag sets the share that
// later sizes follow.
#include "app/vistellesplitterwnd.h"

#include "platform/framework/frame.h"
#include "platform/framework/view.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

namespace {

class CPlainPane : public CView {
    DECLARE_DYNCREATE(CPlainPane)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPlainPane, CView)

class CSplitFrame : public CFrameWnd {
public:
    CVistelleSplitterWnd m_wndSplitter;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        return m_wndSplitter.CreateStatic(this, 1, 2) &&
               m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CPlainPane), CSize(200, 100), nullptr) &&
               m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CPlainPane), CSize(200, 100), nullptr);
    }
};

class VistelleSplitterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SYSTEMTIME start{2026, 1, 4, 1, 12, 0, 0, 0};
        ASSERT_TRUE(platform::ClockUseVirtual(start, 100000));
        m_pFrame = new CSplitFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "split", WS_OVERLAPPEDWINDOW | WS_VISIBLE, clientOf(400)));
        m_hFrame = m_pFrame->m_hWnd;
        platform::WinPumpMessages();
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            m_pFrame->DestroyWindow();
        platform::WinPumpMessages();
        CWnd::DeleteTempMap();
        platform::ClockUseReal();
    }
    // A frame rectangle whose client area is width by 200 pixels.
    static CRect clientOf(int width)
    {
        CRect rect(0, 0, width, 200);
        ::AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
        rect.OffsetRect(-rect.left, -rect.top);
        return rect;
    }
    void Column(int col, int* pCur, int* pMin) const { m_pFrame->m_wndSplitter.GetColumnInfo(col, *pCur, *pMin); }

    CSplitFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
};

TEST_F(VistelleSplitterTest, ThreeQuartersOfTheWidthGoToTheFirstPane)
{
    int nCur = 0, nMin = 0;
    Column(0, &nCur, &nMin);
    EXPECT_EQ(nCur, 300);
    EXPECT_EQ(nMin, 300);
    Column(1, &nCur, &nMin);
    EXPECT_EQ(nMin, 50);
}

TEST_F(VistelleSplitterTest, TheBarStopsAtTheMinimumShareAndADragSetsTheShare)
{
    CVistelleSplitterWnd& splitter = m_pFrame->m_wndSplitter;
    splitter.StartTracking(CVistelleSplitterWnd::FirstColumnBar);
    EXPECT_EQ(splitter.m_rectLimit.left, 300 + splitter.m_cxSplitterGap);
    splitter.m_rectTracker.OffsetRect(350 - splitter.m_rectTracker.left, 0);
    splitter.StopTracking(TRUE);
    EXPECT_DOUBLE_EQ(splitter.m_columnIdealRatio, 350.0 / 400.0);

    CRect rect = clientOf(800);
    m_pFrame->SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOMOVE);
    platform::WinPumpMessages();
    int nCur = 0, nMin = 0;
    Column(0, &nCur, &nMin);
    EXPECT_EQ(nCur, 700);
    EXPECT_EQ(nMin, 600);
}

} // namespace
