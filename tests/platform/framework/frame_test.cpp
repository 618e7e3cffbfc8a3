// Frame services beyond the document windows: help commands, status texts in the message bar,
// bar layout through WM_SIZEPARENT, and a scrolling view.
#include "apptest.h"

#include "platform/framework/msgmap.h"
#include "platform/framework/scrollview.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"

namespace {

// A bar along the top of its frame, 20 pixels high, that shows the status text it is given.
class CTopBar : public CWnd {
public:
    BOOL Create(CWnd* pParent, UINT nID)
    {
        return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }

protected:
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        AFX_SIZEPARENTPARAMS* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        if (layout->hDWP != nullptr)
            layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, layout->rect.left, layout->rect.top,
                                            layout->rect.right - layout->rect.left, 20, SWP_NOZORDER | SWP_NOACTIVATE);
        layout->rect.top += 20;
        layout->sizeTotal.cy += 20;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class CBigView : public CScrollView {
    DECLARE_DYNCREATE(CBigView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override { SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 100), CSize(10, 10)); }
    using CScrollView::OnPrepareDC;
};

IMPLEMENT_DYNCREATE(CBigView, CScrollView)

} // namespace

TEST_F(AppTest, HelpCommandsCallTheHelpHook)
{
    Command(ID_HELP_INDEX);
    Command(ID_HELP_FINDER);
    NewDocument();
    Command(ID_HELP);
    using Call = std::pair<UINT, DWORD_PTR>;
    EXPECT_EQ(CTestMainFrame::HelpCalls(),
              (std::vector<Call>{{HELP_INDEX, 0}, {HELP_FINDER, 0}, {HELP_CONTEXT, HID_BASE_RESOURCE + 3}}));
}

TEST_F(AppTest, ContextHelpModeExplainsTheWindowClicked)
{
    CTestDoc* pDoc = NewDocument();
    CRect rcView;
    ViewOf(pDoc)->GetWindowRect(&rcView);
    CPoint pt = rcView.CenterPoint();
    platform::WinInjectMouseMove(pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
    Command(ID_CONTEXT_HELP);
    ASSERT_EQ(CTestMainFrame::HelpCalls().size(), 1u);
    EXPECT_EQ(CTestMainFrame::HelpCalls()[0], std::make_pair(static_cast<UINT>(HELP_CONTEXT),
                                                             static_cast<DWORD_PTR>(HID_BASE_RESOURCE + 3)));
    EXPECT_EQ(::GetCapture(), nullptr);

    // Escape leaves the mode without help.
    platform::WinInjectKey(VK_ESCAPE, true);
    platform::WinInjectKey(VK_ESCAPE, false);
    Command(ID_CONTEXT_HELP);
    EXPECT_EQ(CTestMainFrame::HelpCalls().size(), 1u);
}

TEST_F(AppTest, StatusTextsGoToTheMessageBar)
{
    CTopBar bar;
    ASSERT_TRUE(bar.Create(MainFrame(), AFX_IDW_STATUS_BAR));
    MainFrame()->SendMessage(WM_SETMESSAGESTRING, ID_TEST_CHECK, 0);
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Checks the item");
    MainFrame()->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Ready to go"));
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Ready to go");
    MainFrame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_CHECK, MF_STRING), 0);
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Checks the item");
    // The menu closed: the idle text (none in this program).
    MainFrame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    bar.GetWindowText(text);
    EXPECT_EQ(text, "");
    bar.DestroyWindow();
}

TEST_F(AppTest, BarsTakeTheirPlaceAndTheClientGetsTheRest)
{
    CTopBar bar;
    ASSERT_TRUE(bar.Create(MainFrame(), AFX_IDW_TOOLBAR));
    MainFrame()->RecalcLayout();
    CRect rcFrame, rcClient, rcBar;
    MainFrame()->GetClientRect(&rcFrame);
    ::GetWindowRect(MainFrame()->m_hWndMDIClient, &rcClient);
    MainFrame()->ScreenToClient(&rcClient);
    bar.GetWindowRect(&rcBar);
    MainFrame()->ScreenToClient(&rcBar);
    EXPECT_EQ(rcBar, CRect(0, 0, rcFrame.right, 20));
    EXPECT_EQ(rcClient, CRect(0, 20, rcFrame.right, rcFrame.bottom));

    // The query mode tells the space left without moving anything.
    CRect rcLeft;
    MainFrame()->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcLeft);
    EXPECT_EQ(rcLeft, CRect(0, 20, rcFrame.right, rcFrame.bottom));
    CRect rcTotal;
    MainFrame()->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcTotal, nullptr, FALSE);
    EXPECT_EQ(rcTotal, CRect(0, 0, 0, 20));
    bar.DestroyWindow();
}

TEST_F(AppTest, ScrollViewScrollsWithinItsTotalSize)
{
    m_app->m_pTemplate->m_pViewClass = RUNTIME_CLASS(CBigView);
    CTestDoc* pDoc = NewDocument();
    ASSERT_NE(pDoc, nullptr);
    POSITION pos = pDoc->GetFirstViewPosition();
    CBigView* pView = static_cast<CBigView*>(pDoc->GetNextView(pos));
    ASSERT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CScrollView)));
    CMDIChildWnd* pFrame = static_cast<CMDIChildWnd*>(pView->GetParentFrame());
    pFrame->MoveWindow(0, 0, 300, 250);
    platform::WinPumpMessages();
    EXPECT_TRUE(pView->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(pView->GetStyle() & WS_HSCROLL);

    EXPECT_TRUE(pView->OnScrollBy(CSize(30, 40)));
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(30, 40));
    pView->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(30, 140));
    pView->SendMessage(WM_HSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(20, 140));
    // Positions are clamped to what can be shown.
    pView->ScrollToPosition(CPoint(5000, -7));
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(1000 - rcClient.Width(), 0));
    EXPECT_FALSE(pView->OnScrollBy(CSize(10, 0)));

    // Drawing starts at the scroll position.
    CClientDC dc(pView);
    pView->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-(1000 - rcClient.Width()), 0));

    // A window larger than the document needs no bars and no scrolling.
    pFrame->MoveWindow(0, 0, 1200, 900);
    platform::WinPumpMessages();
    EXPECT_FALSE(pView->GetStyle() & WS_VSCROLL);
    EXPECT_FALSE(pView->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(pView->GetScrollPosition(), CPoint(0, 0));
}
