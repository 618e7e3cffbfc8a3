#include "tests/controls/grid_fixture.h"

#include "controls/behavior.h"
#include "controls/sheettabs.h"
#include "controls/tabsplitter.h"
#include "controls/tabview.h"
#include "platform/system/clock.h"

#include <vector>

namespace {

// The page view's stand-in: it holds the tab view and records the scroll messages it gets.
class ScrollRecorderWnd : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_hscrolls;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL) {
            m_hscrolls.emplace_back(wParam, lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class CountingGoto : public WBehavior {
public:
    explicit CountingGoto(int* runs)
        : m_runs(runs)
    {
    }
    BOOL Run() override
    {
        ++*m_runs;
        return TRUE;
    }

private:
    int* m_runs;
};

class FixedTabs : public WUpdateTabBehavior {
public:
    BOOL Run() override
    {
        WSheetTabWnd* tabs = GetSheetTabs();
        while (tabs->GetTabCount() < 4)
            tabs->InsertTab(-1, "Page");
        return TRUE;
    }
};

class TabViewTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        ASSERT_TRUE(m_holder.CreateEx(0, CWnd::AfxRegisterWndClass(0), "Page view", WS_CHILD | WS_VISIBLE, 0, 0, 480,
                                      300, m_parent.m_hWnd, nullptr));
    }
    void TearDown() override
    {
        m_view.reset();
        m_holder.DestroyWindow();
        GridFixture::TearDown();
    }
    WTabView& make(int width)
    {
        m_view = std::make_unique<WTabView>();
        EXPECT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 200, width, 216}, &m_holder,
                                   WTabView::ID_SCROLLBAR));
        // The children come after the window's first size: the page view lays them out.
        m_view->RecalcLayout();
        Pump();
        return *m_view;
    }
    // A child's rectangle in the tab view's client coordinates.
    RECT placed(UINT id)
    {
        RECT r;
        ::GetWindowRect(::GetDlgItem(m_view->m_hWnd, static_cast<int>(id)), &r);
        m_view->ScreenToClient(&r);
        return r;
    }
    int minimumTabs()
    {
        int tabs = 0, scroll = 0;
        m_view->GetMinimumWidths(&tabs, &scroll);
        return tabs;
    }

    ScrollRecorderWnd m_holder;
    std::unique_ptr<WTabView> m_view;
};

constexpr int kScrollMinimum = 48; // the scroll bar's height, arrow width and thumb width

TEST_F(TabViewTest, CreatesItsThreeChildrenAndAnswersForTheHorizontalBar)
{
    WTabView& v = make(400);
    for (UINT id : {WTabView::ID_SHEETTABS, WTabView::ID_SCROLLBAR, WTabView::ID_SPLITTER}) {
        HWND child = ::GetDlgItem(v.m_hWnd, static_cast<int>(id));
        ASSERT_NE(child, nullptr) << id;
        EXPECT_TRUE(::IsWindowVisible(child)) << id;
    }
    ASSERT_NE(v.GetScrollBarCtrl(SB_HORZ), nullptr);
    EXPECT_EQ(v.GetScrollBarCtrl(SB_HORZ)->m_hWnd, ::GetDlgItem(v.m_hWnd, WTabView::ID_SCROLLBAR));
    EXPECT_EQ(v.GetScrollBarCtrl(SB_VERT), nullptr);
    int tabs = 0, scroll = 0;
    EXPECT_EQ(v.GetMinimumWidths(&tabs, &scroll), 1);
    EXPECT_EQ(tabs, v.GetSheetTabs()->GetTabOrigin());
    EXPECT_GT(tabs, 0);
    EXPECT_EQ(scroll, kScrollMinimum);
    EXPECT_DOUBLE_EQ(v.GetRatio(), 0.5);
}

TEST_F(TabViewTest, LayoutSharesTheWidthByTheRatioWithinTheMinimums)
{
    WTabView& v = make(400);
    const int T = minimumTabs();
    struct Case {
        int width;
        double ratio;
        int tabs; // expected width of the sheet tabs
    };
    // The share is truncated toward zero, bounds included.
    auto share = [](int part, int width) { return static_cast<int>(static_cast<double>(part) / width * width); };
    const int narrow = T + kScrollMinimum - 10;
    const Case cases[] = {
        {400, 0.5, 200},
        {400, 0.6, 240},
        {400, 0.01, share(T, 400)},                    // the tabs keep their button row
        {400, 0.99, share(400 - kScrollMinimum, 400)}, // the scroll bar keeps its minimum
        {narrow, 0.5, share(narrow - kScrollMinimum, narrow)}, // too narrow for both: the scroll bar wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " at " << c.ratio);
        v.SetWindowPos(nullptr, 0, 0, c.width, 16, SWP_NOZORDER | SWP_NOMOVE);
        v.SetRatio(c.ratio);
        v.RecalcLayout();
        RECT tabs = placed(WTabView::ID_SHEETTABS), box = placed(WTabView::ID_SPLITTER),
             bar = placed(WTabView::ID_SCROLLBAR);
        EXPECT_EQ(tabs.left, 0);
        EXPECT_EQ(tabs.right, c.tabs);
        EXPECT_EQ(box.left, c.tabs);
        EXPECT_EQ(box.right, c.tabs + 5);
        EXPECT_EQ(bar.left, c.tabs + 5);
        EXPECT_EQ(bar.right, c.width);
        EXPECT_EQ(bar.bottom - bar.top, 16);
    }
}

TEST_F(TabViewTest, AStripNarrowerThanTheScrollBarGivesItItsMinimum)
{
    WTabView& v = make(30);
    v.RecalcLayout();
    RECT tabs = placed(WTabView::ID_SHEETTABS), bar = placed(WTabView::ID_SCROLLBAR);
    EXPECT_EQ(tabs.right - tabs.left, 0);
    EXPECT_EQ(bar.right, 30);
    EXPECT_EQ(bar.right - bar.left, kScrollMinimum - 5);
    // A tab strip without width shows a border.
    EXPECT_TRUE(v.GetSheetTabs()->GetStyle() & WS_BORDER);
    v.SetWindowPos(nullptr, 0, 0, 400, 16, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_FALSE(v.GetSheetTabs()->GetStyle() & WS_BORDER);
}

TEST_F(TabViewTest, TheRatioSurvivesResizingAndMinimisingLaysNothingOut)
{
    WTabView& v = make(400);
    v.SetRatio(0.6);
    v.SetWindowPos(nullptr, 0, 0, 300, 16, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_DOUBLE_EQ(v.GetRatio(), 0.6);
    EXPECT_EQ(placed(WTabView::ID_SHEETTABS).right, 180);
    // A relayout only while the window is not minimised and has both sizes.
    ::MoveWindow(::GetDlgItem(v.m_hWnd, WTabView::ID_SPLITTER), 7, 0, 5, 16, TRUE);
    v.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(300, 16));
    v.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 16));
    EXPECT_EQ(placed(WTabView::ID_SPLITTER).left, 7);
    v.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 16));
    EXPECT_EQ(placed(WTabView::ID_SPLITTER).left, 180);
    // Setting the same ratio again lays nothing out.
    ::MoveWindow(::GetDlgItem(v.m_hWnd, WTabView::ID_SPLITTER), 7, 0, 5, 16, TRUE);
    EXPECT_TRUE(v.SetRatio(0.6));
    EXPECT_EQ(placed(WTabView::ID_SPLITTER).left, 7);
}

TEST_F(TabViewTest, DraggingTheSplitterBoxSetsTheRatioAndStopsAtTheBounds)
{
    WTabView& v = make(400);
    const int T = minimumTabs();
    HWND box = ::GetDlgItem(v.m_hWnd, WTabView::ID_SPLITTER);
    Press(box, 2, 5);
    EXPECT_EQ(::GetCapture(), box);
    // Box-relative points: the box starts at x 200.
    POINT p{T + 40, 5};
    ::MapWindowPoints(v.m_hWnd, box, &p, 1);
    MoveTo(box, p.x, p.y);
    EXPECT_DOUBLE_EQ(v.GetRatio(), (T + 40) / 400.0);
    EXPECT_EQ(placed(WTabView::ID_SPLITTER).left, T + 40);
    p = POINT{-50, 5};
    ::MapWindowPoints(v.m_hWnd, box, &p, 1);
    MoveTo(box, p.x, p.y);
    EXPECT_DOUBLE_EQ(v.GetRatio(), static_cast<double>(T) / 400);
    p = POINT{395, 5};
    ::MapWindowPoints(v.m_hWnd, box, &p, 1);
    Release(box, p.x, p.y);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_DOUBLE_EQ(v.GetRatio(), static_cast<double>(400 - kScrollMinimum) / 400);
    // Without the capture a move changes nothing.
    MoveTo(box, 0, 5);
    EXPECT_DOUBLE_EQ(v.GetRatio(), static_cast<double>(400 - kScrollMinimum) / 400);
}

TEST_F(TabViewTest, SplitterBoxIsDrawnAsARaisedBar)
{
    WTabView& v = make(400);
    HWND box = ::GetDlgItem(v.m_hWnd, WTabView::ID_SPLITTER);
    ::UpdateWindow(box);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), grey = RGB(128, 128, 128),
                   light = RGB(192, 192, 192);
    struct Case {
        int x, y;
        COLORREF colour;
    };
    const Case cases[] = {{0, 5, black}, {2, 0, black}, {2, 15, black}, {1, 5, white}, {2, 1, white},
                          {4, 5, grey},  {2, 14, grey}, {2, 5, light},  {3, 13, light}};
    for (const Case& c : cases)
        EXPECT_EQ(Pixel(box, c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(TabViewTest, SplitterBoxShowsItsOwnCursor)
{
    WTabView& v = make(400);
    HWND box = ::GetDlgItem(v.m_hWnd, WTabView::ID_SPLITTER);
    HCURSOR own = ::LoadCursor(m_hLibrary, MAKEINTRESOURCE(WTabSplitter::SPLITTER_CURSOR));
    ASSERT_NE(own, nullptr);
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    EXPECT_TRUE(::SendMessage(box, WM_SETCURSOR, reinterpret_cast<WPARAM>(box), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
    EXPECT_EQ(::GetCursor(), own);
}

TEST_F(TabViewTest, ScrollMessagesGoOnToThePageViewFromTheScrollBar)
{
    WTabView& v = make(400);
    HWND bar = v.GetScrollBarCtrl(SB_HORZ)->m_hWnd;
    v.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 37), reinterpret_cast<LPARAM>(bar));
    ASSERT_EQ(m_holder.m_hscrolls.size(), 1u);
    EXPECT_EQ(LOWORD(m_holder.m_hscrolls[0].first), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(m_holder.m_hscrolls[0].first), 37);
    EXPECT_EQ(reinterpret_cast<HWND>(m_holder.m_hscrolls[0].second), bar);
}

TEST_F(TabViewTest, BehavioursReachTheSheetTabsAndIdleTimeCountsTheTabs)
{
    WTabView& v = make(400);
    int gotoRuns = 0;
    v.SetTabBehavior(new FixedTabs);
    v.SetGotoBehavior(new CountingGoto(&gotoRuns));
    // The tab view hears of idle time before its sheet tabs rebuild, so it counts what the
    // previous idle update left.
    m_parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    m_parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    EXPECT_EQ(v.GetSheetTabs()->GetTabCount(), 4);
    EXPECT_EQ(v.GetTabCount(), 4);
    HWND counter = ::GetDlgItem(v.GetSheetTabs()->m_hWnd, WSheetTabWnd::ID_COUNTER);
    Click(counter, 3, 3);
    EXPECT_EQ(gotoRuns, 1);
}

} // namespace
