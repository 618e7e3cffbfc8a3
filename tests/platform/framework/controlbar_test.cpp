// Control bars on the headless window system: a frame with a tool bar, a status bar and a view
// laid out by RepositionBars; tool-bar buttons clicked with injected input and updated through
// CCmdUI at idle time; status panes, indicators, the idle text and menu prompts; docking a bar
// to another side and floating it in a mini frame.
#include "apptest.h"

#include "platform/framework/app.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/minidockframe.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/statusbar.h"
#include "platform/framework/toolbar.h"
#include "platform/framework/view.h"
#include "platform/gdi/gdi.h"
#include "platform/system/modules.h"
#include "platform/window/display.h"
#include "platform/window/testhooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum : UINT {
    ID_BAR_FIRST = 40010,     // handled; its update handler enables or disables it
    ID_BAR_CHECK = 40004,     // handled; its update handler checks it
    ID_BAR_NOHANDLER = 40011, // no handler: disabled at idle time
    ID_BAR_PLAIN = 40012,     // handled, no update handler
    ID_PANE_TEXT = 41000,     // a pane whose update handler sets its text
    IDB_TOOLBAR = 100,
};

const UINT kButtons[] = {ID_BAR_FIRST, ID_SEPARATOR, ID_BAR_CHECK, ID_BAR_NOHANDLER, ID_BAR_PLAIN};
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_PANE_TEXT};

class CBarView : public CView {
    DECLARE_DYNCREATE(CBarView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CBarView, CView)

class CBarFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    std::vector<UINT> m_commands;
    BOOL m_bFirstEnabled = TRUE;
    int m_nCheck = 1;
    CString m_paneText = "from update";

protected:
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDB_TOOLBAR) ||
            !m_wndToolBar.SetButtons(kButtons, static_cast<int>(std::size(kButtons))))
            return -1;
        if (!m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
            return -1;
        return 0;
    }
    void OnFirst() { m_commands.push_back(ID_BAR_FIRST); }
    void OnCheck() { m_commands.push_back(ID_BAR_CHECK); }
    void OnPlain() { m_commands.push_back(ID_BAR_PLAIN); }
    void OnUpdateFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bFirstEnabled); }
    void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_nCheck); }
    void OnUpdatePane(CCmdUI* pCmdUI) { pCmdUI->SetText(m_paneText); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_BAR_FIRST, OnFirst)
    ON_COMMAND(ID_BAR_CHECK, OnCheck)
    ON_COMMAND(ID_BAR_PLAIN, OnPlain)
    ON_UPDATE_COMMAND_UI(ID_BAR_FIRST, OnUpdateFirst)
    ON_UPDATE_COMMAND_UI(ID_BAR_CHECK, OnUpdateCheck)
    ON_UPDATE_COMMAND_UI(ID_PANE_TEXT, OnUpdatePane)
END_MESSAGE_MAP()

class CBarApp : public CWinApp {
public:
    CBarApp() : CWinApp("Control Bar Test") {}
    BOOL InitInstance() override
    {
        auto* pFrame = new CBarFrame;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CBarView);
        if (!pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(20, 20, 520, 420), nullptr, nullptr, 0,
                            &context))
            return FALSE;
        m_pMainWnd = pFrame;
        pFrame->InitialUpdateFrame(nullptr, TRUE);
        return TRUE;
    }
};

class ControlBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::WinTestClearAnswers();
        m_hResources = ::LoadLibrary("controlbar_test");
        ASSERT_NE(m_hResources, nullptr);
        m_hOldResources = AfxGetResourceHandle();
        AfxSetResourceHandle(m_hResources);
        m_app = new CBarApp;
        ASSERT_TRUE(m_app->InitInstance());
        Pump();
    }
    void TearDown() override
    {
        if (m_app->m_pMainWnd != nullptr)
            m_app->m_pMainWnd->DestroyWindow();
        platform::WinPumpMessages();
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        CWnd::DeleteTempMap();
        delete m_app;
        AfxSetResourceHandle(m_hOldResources);
        ::FreeLibrary(m_hResources);
    }

    CBarFrame* Frame() const { return static_cast<CBarFrame*>(m_app->m_pMainWnd); }
    CToolBar& ToolBar() const { return Frame()->m_wndToolBar; }
    CStatusBar& StatusBar() const { return Frame()->m_wndStatusBar; }
    CWnd* View() const { return Frame()->GetDlgItem(AFX_IDW_PANE_FIRST); }
    static void Pump() { platform::WinPumpMessages(); }
    // The application's idle processing: the bars ask for their items' states.
    void Idle() { m_app->OnIdle(0); }

    // A window's rectangle in the frame's client coordinates.
    CRect InFrame(const CWnd& wnd) const
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        Frame()->ScreenToClient(&rect);
        return rect;
    }
    // The centre of a button, on the screen.
    static CPoint ButtonCentre(const CToolBar& bar, int nIndex)
    {
        CRect rect;
        bar.GetItemRect(nIndex, &rect);
        bar.ClientToScreen(&rect);
        return rect.CenterPoint();
    }
    static void Click(CPoint pt, CPoint ptUp)
    {
        platform::WinInjectMouseMove(pt.x, pt.y);
        platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
        platform::WinInjectMouseMove(ptUp.x, ptUp.y);
        platform::WinInjectMouseButton(VK_LBUTTON, false, ptUp.x, ptUp.y);
        Pump();
    }
    static void Click(CPoint pt) { Click(pt, pt); }
    // A pixel of a window's client area, read from the screen after painting.
    static COLORREF ScreenPixel(const CWnd& wnd, CPoint ptClient)
    {
        Pump();
        HDC hdc = ::GetDC(nullptr);
        wnd.ClientToScreen(&ptClient);
        COLORREF clr = ::GetPixel(hdc, ptClient.x, ptClient.y);
        ::ReleaseDC(nullptr, hdc);
        return clr;
    }

    CBarApp* m_app = nullptr;
    HINSTANCE m_hResources = nullptr;
    HINSTANCE m_hOldResources = nullptr;
};

TEST_F(ControlBarTest, BarsTakeTheEdgesAndTheViewTheRest)
{
    CRect rcClient;
    Frame()->GetClientRect(&rcClient);
    CRect rcTool = InFrame(ToolBar()), rcStatus = InFrame(StatusBar()), rcView = InFrame(*View());

    // The tool bar: one button high plus its borders (2 + 2 and the bottom line of CBRS_TOP).
    EXPECT_EQ(rcTool, CRect(0, 0, rcClient.right, 22 + 4 + 1));
    EXPECT_EQ(rcStatus.bottom, rcClient.bottom);
    EXPECT_EQ(rcStatus.Width(), rcClient.Width());
    EXPECT_GT(rcStatus.Height(), 10);
    EXPECT_EQ(rcView, CRect(0, rcTool.bottom, rcClient.right, rcStatus.top));

    // A hidden bar gives its space back.
    Frame()->ShowControlBar(&ToolBar(), FALSE, FALSE);
    EXPECT_EQ(InFrame(*View()).top, 0);
    // A delayed show takes effect at idle time.
    Frame()->ShowControlBar(&ToolBar(), TRUE, TRUE);
    EXPECT_EQ(InFrame(*View()).top, 0);
    Idle();
    EXPECT_EQ(InFrame(*View()).top, rcTool.bottom);

    // The query mode tells what the bars leave, without moving anything.
    CRect rcLeft;
    Frame()->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, CWnd::reposQuery, &rcLeft);
    EXPECT_EQ(rcLeft, rcView);
}

TEST_F(ControlBarTest, ButtonsAreLaidOutFromTheIdArray)
{
    ASSERT_EQ(ToolBar().GetCount(), 5);
    EXPECT_EQ(ToolBar().CommandToIndex(ID_BAR_CHECK), 2);
    EXPECT_EQ(ToolBar().CommandToIndex(12345), -1);
    UINT nID, nStyle;
    int iImage;
    ToolBar().GetButtonInfo(1, nID, nStyle, iImage);
    EXPECT_EQ(nID, static_cast<UINT>(ID_SEPARATOR));
    EXPECT_EQ(nStyle, static_cast<UINT>(TBBS_SEPARATOR));
    EXPECT_EQ(iImage, CToolBar::kSeparatorWidth);
    // Images are numbered over the buttons only.
    ToolBar().GetButtonInfo(3, nID, nStyle, iImage);
    EXPECT_EQ(nID, static_cast<UINT>(ID_BAR_NOHANDLER));
    EXPECT_EQ(iImage, 2);

    CRect rc0, rc1, rc2;
    ToolBar().GetItemRect(0, &rc0);
    ToolBar().GetItemRect(1, &rc1);
    ToolBar().GetItemRect(2, &rc2);
    EXPECT_EQ(rc0, CRect(4, 2, 4 + 23, 2 + 22));
    EXPECT_EQ(rc1.Width(), CToolBar::kSeparatorWidth);
    EXPECT_EQ(rc2.left, rc0.right + CToolBar::kSeparatorWidth);
    CRect rcBad(1, 1, 2, 2);
    ToolBar().GetItemRect(9, &rcBad);
    EXPECT_TRUE(rcBad.IsRectEmpty());

    // Each button shows its own image of the strip at its centre.
    Idle();
    EXPECT_EQ(ScreenPixel(ToolBar(), rc0.CenterPoint()), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(ToolBar(), CPoint(rc2.CenterPoint().x - 1, rc2.CenterPoint().y - 1)), RGB(0, 255, 0));

    // Sizes that leave no room around the image are refused.
    EXPECT_FALSE(ToolBar().SetSizes(CSize(20, 20), CSize(16, 15)));
    EXPECT_TRUE(ToolBar().SetSizes(CSize(30, 28), CSize(16, 15)));
    ToolBar().GetItemRect(0, &rc0);
    EXPECT_EQ(rc0.Size(), CSize(30, 28));
}

TEST_F(ControlBarTest, ClickedButtonsSendTheirCommands)
{
    Idle();
    Click(ButtonCentre(ToolBar(), 0));
    EXPECT_EQ(Frame()->m_commands, std::vector<UINT>{ID_BAR_FIRST});

    // Released outside the button: no command, and the button is up again.
    Frame()->m_commands.clear();
    CRect rcClient;
    Frame()->GetClientRect(&rcClient);
    CPoint ptOutside(rcClient.CenterPoint());
    Frame()->ClientToScreen(&ptOutside);
    Click(ButtonCentre(ToolBar(), 4), ptOutside);
    EXPECT_TRUE(Frame()->m_commands.empty());
    EXPECT_FALSE(ToolBar().GetButtonStyle(4) & TBBS_PRESSED);

    // Separators and disabled buttons send nothing.
    Click(ButtonCentre(ToolBar(), 1));
    Frame()->m_bFirstEnabled = FALSE;
    Idle();
    Click(ButtonCentre(ToolBar(), 0));
    EXPECT_TRUE(Frame()->m_commands.empty());

    Click(ButtonCentre(ToolBar(), 4));
    EXPECT_EQ(Frame()->m_commands, std::vector<UINT>{ID_BAR_PLAIN});
}

TEST_F(ControlBarTest, IdleUpdateEnablesAndChecksTheButtons)
{
    Idle();
    EXPECT_FALSE(ToolBar().GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_TRUE(ToolBar().GetButtonStyle(2) & TBBS_CHECKED);
    // No handler anywhere on the route: disabled.
    EXPECT_TRUE(ToolBar().GetButtonStyle(3) & TBBS_DISABLED);
    // A handler but no update handler: enabled.
    EXPECT_FALSE(ToolBar().GetButtonStyle(4) & TBBS_DISABLED);

    CRect rc0;
    ToolBar().GetItemRect(0, &rc0);
    EXPECT_EQ(ScreenPixel(ToolBar(), rc0.CenterPoint()), RGB(255, 0, 0));
    Frame()->m_bFirstEnabled = FALSE;
    Frame()->m_nCheck = 2;
    Idle();
    EXPECT_TRUE(ToolBar().GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_TRUE(ToolBar().GetButtonStyle(2) & TBBS_INDETERMINATE);
    EXPECT_FALSE(ToolBar().GetButtonStyle(2) & TBBS_CHECKED);
    // A disabled button's image is greyed: its colours become the shadow colour.
    EXPECT_EQ(ScreenPixel(ToolBar(), rc0.CenterPoint()), ::GetSysColor(COLOR_BTNSHADOW));

    Frame()->m_bFirstEnabled = TRUE;
    Frame()->m_nCheck = 0;
    Idle();
    EXPECT_FALSE(ToolBar().GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_FALSE(ToolBar().GetButtonStyle(2) & (TBBS_CHECKED | TBBS_INDETERMINATE));
    EXPECT_EQ(ScreenPixel(ToolBar(), rc0.CenterPoint()), RGB(255, 0, 0));
}

TEST_F(ControlBarTest, ControlsOnABarCommandTheOwner)
{
    // A push button hosted on the tool bar: its notification reaches the frame's handler.
    HWND hButton = ::CreateWindowEx(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 2, 40, 20,
                                    ToolBar().m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ID_BAR_PLAIN)),
                                    nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    ToolBar().SendMessage(WM_COMMAND, MAKEWPARAM(ID_BAR_PLAIN, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
    EXPECT_EQ(Frame()->m_commands, std::vector<UINT>{ID_BAR_PLAIN});
    ::DestroyWindow(hButton);
}

TEST_F(ControlBarTest, CheckBoxButtonsToggleWhenClicked)
{
    ToolBar().SetButtonStyle(4, TBBS_CHECKBOX);
    Click(ButtonCentre(ToolBar(), 4));
    EXPECT_TRUE(ToolBar().GetButtonStyle(4) & TBBS_CHECKED);
    Click(ButtonCentre(ToolBar(), 4));
    EXPECT_FALSE(ToolBar().GetButtonStyle(4) & TBBS_CHECKED);
    EXPECT_EQ(Frame()->m_commands, (std::vector<UINT>{ID_BAR_PLAIN, ID_BAR_PLAIN}));
}

TEST_F(ControlBarTest, PanesShowIndicatorsAndUpdateTexts)
{
    ASSERT_EQ(StatusBar().GetCount(), 3);
    EXPECT_EQ(StatusBar().GetPaneText(1), "CAP");
    EXPECT_EQ(StatusBar().GetPaneText(2), "Pane 41000");
    EXPECT_EQ(StatusBar().GetPaneStyle(0), static_cast<UINT>(SBPS_NOBORDERS | SBPS_STRETCH));
    EXPECT_EQ(StatusBar().CommandToIndex(ID_PANE_TEXT), 2);

    // The message pane stretches; the indicators end at the right edge of the bar.
    CRect rcBar, rc0, rc1, rc2;
    StatusBar().GetClientRect(&rcBar);
    StatusBar().GetItemRect(0, &rc0);
    StatusBar().GetItemRect(1, &rc1);
    StatusBar().GetItemRect(2, &rc2);
    // (The frame is sizable: the grip comes after the last pane.)
    ASSERT_FALSE(StatusBar().m_bHideSizeBox);
    EXPECT_EQ(rc2.right, rcBar.right - StatusBar().m_cxRightBorder - StatusBar().m_cxSizeBox);
    EXPECT_EQ(rc1.right + CStatusBar::kPaneGap, rc2.left);
    EXPECT_EQ(rc0.right + CStatusBar::kPaneGap, rc1.left);
    EXPECT_GT(rc0.Width(), rc1.Width());

    // At idle time: the indicator without a handler hides its text, the update handler sets one.
    Idle();
    EXPECT_TRUE(StatusBar().GetPaneStyle(1) & SBPS_DISABLED);
    EXPECT_EQ(StatusBar().GetPaneText(2), "from update");

    // A pane given a width keeps it, and the message pane gives way.
    UINT nID, nStyle;
    int cxWidth;
    StatusBar().GetPaneInfo(2, nID, nStyle, cxWidth);
    StatusBar().SetPaneInfo(2, nID, nStyle, cxWidth + 40);
    CRect rc0After, rc2After;
    StatusBar().GetItemRect(0, &rc0After);
    StatusBar().GetItemRect(2, &rc2After);
    EXPECT_EQ(rc2After.Width(), rc2.Width() + 40);
    EXPECT_EQ(rc0After.Width(), rc0.Width() - 40);

    // A missing indicator string fails but keeps the other panes.
    const UINT bad[] = {ID_SEPARATOR, 41999, ID_INDICATOR_CAPS};
    EXPECT_FALSE(StatusBar().SetIndicators(bad, 3));
    EXPECT_EQ(StatusBar().GetCount(), 3);
    EXPECT_EQ(StatusBar().GetPaneText(2), "CAP");
}

TEST_F(ControlBarTest, MessagePaneShowsPromptsAndTheIdleText)
{
    // A new frame starts with the idle text.
    EXPECT_EQ(StatusBar().GetPaneText(0), "Ready");
    Frame()->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Working"));
    EXPECT_EQ(StatusBar().GetPaneText(0), "Working");
    Frame()->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    EXPECT_EQ(StatusBar().GetPaneText(0), "Ready");
    CString text;
    StatusBar().GetWindowText(text);
    EXPECT_EQ(text, "Ready");

    // The prompt of the menu item under the mouse, then the idle text when the menu closes.
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_BAR_CHECK, MF_STRING), 0);
    EXPECT_EQ(StatusBar().GetPaneText(0), "Checks the item");
    Frame()->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(StatusBar().GetPaneText(0), "Ready");
    // The other panes keep their texts.
    EXPECT_EQ(StatusBar().GetPaneText(1), "CAP");

    // The text is drawn in the pane: the pane's inside is no longer all button face.
    CRect rc0;
    StatusBar().GetItemRect(0, &rc0);
    auto countInk = [&]() {
        int nInk = 0;
        for (int x = rc0.left; x < rc0.left + 40; ++x)
            for (int y = rc0.top; y < rc0.bottom; ++y)
                nInk += ScreenPixel(StatusBar(), CPoint(x, y)) != ::GetSysColor(COLOR_BTNFACE);
        return nInk;
    };
    EXPECT_GT(countInk(), 0);
    StatusBar().SetWindowText("");
    EXPECT_EQ(countInk(), 0);
}

TEST_F(ControlBarTest, SizeGripSizesTheFrame)
{
    CRect rcBox;
    StatusBar().GetSizeBoxRect(&rcBox);
    ASSERT_FALSE(rcBox.IsRectEmpty());
    CRect rcBar;
    StatusBar().GetClientRect(&rcBar);
    EXPECT_EQ(rcBox.BottomRight(), rcBar.BottomRight());
    CRect rcBefore, rcAfter;
    Frame()->GetWindowRect(&rcBefore);
    CPoint pt = rcBox.CenterPoint();
    StatusBar().ClientToScreen(&pt);
    Click(pt, CPoint(pt.x + 30, pt.y + 20));
    Frame()->GetWindowRect(&rcAfter);
    EXPECT_EQ(rcAfter.TopLeft(), rcBefore.TopLeft());
    EXPECT_EQ(rcAfter.Size(), CSize(rcBefore.Width() + 30, rcBefore.Height() + 20));
    // The bar followed the frame's new size.
    CRect rcClient;
    Frame()->GetClientRect(&rcClient);
    EXPECT_EQ(InFrame(StatusBar()).BottomRight(), rcClient.BottomRight());

    // A maximised frame has no grip.
    Frame()->ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(StatusBar().m_bHideSizeBox);
    StatusBar().GetSizeBoxRect(&rcBox);
    EXPECT_TRUE(rcBox.IsRectEmpty());
}

TEST_F(ControlBarTest, TipsNameTheButtonAndGiveTheIdleTextBack)
{
    CRect rc1, rc2, rcHint;
    ToolBar().GetItemRect(1, &rc1);
    ToolBar().GetItemRect(2, &rc2);
    EXPECT_EQ(ToolBar().OnToolHitTest(rc2.CenterPoint(), &rcHint), static_cast<int>(ID_BAR_CHECK));
    EXPECT_EQ(rcHint, rc2);
    EXPECT_EQ(ToolBar().OnToolHitTest(rc1.CenterPoint(), &rcHint), -1);
    EXPECT_EQ(StatusBar().OnToolHitTest(CPoint(5, 5), nullptr), -1);

    // The tip window fits its text.
    HWND hTip = ToolBar().CreateTipWindow();
    ASSERT_NE(hTip, nullptr);
    EXPECT_FALSE(::IsWindowVisible(hTip));
    CRect rcShort, rcLong;
    ::SetWindowText(hTip, "Check");
    ::GetWindowRect(hTip, &rcShort);
    ::SetWindowText(hTip, "Checks the item, at some length");
    ::GetWindowRect(hTip, &rcLong);
    EXPECT_GT(rcShort.Width(), 10);
    EXPECT_GT(rcLong.Width(), rcShort.Width());
    EXPECT_EQ(rcLong.Height(), rcShort.Height());

    // Ending the tip takes its window; the status prompt it showed stays until the idle text
    // is asked for.
    ToolBar().m_hWndTip = hTip;
    Frame()->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Tip prompt"));
    ToolBar().m_bTipStatusShown = TRUE;
    ToolBar().m_bTipMode = TRUE;
    ToolBar().DestroyTip(FALSE, FALSE);
    EXPECT_FALSE(::IsWindow(hTip));
    EXPECT_EQ(ToolBar().m_hWndTip, nullptr);
    EXPECT_EQ(StatusBar().GetPaneText(0), "Tip prompt");
    EXPECT_TRUE(ToolBar().m_bTipMode);
    ToolBar().DestroyTip(TRUE, TRUE);
    EXPECT_EQ(StatusBar().GetPaneText(0), "Ready");
    EXPECT_FALSE(ToolBar().m_bTipStatusShown);
    EXPECT_FALSE(ToolBar().m_bTipMode);
}

TEST_F(ControlBarTest, BarsDockToTheSidesTheyAllow)
{
    ToolBar().EnableDocking(CBRS_ALIGN_ANY);
    Frame()->EnableDocking(CBRS_ALIGN_ANY);
    Frame()->DockControlBar(&ToolBar());
    CControlBar* pTop = Frame()->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(pTop, nullptr);
    EXPECT_EQ(ToolBar().GetParent(), pTop);
    EXPECT_EQ(ToolBar().m_pDockBar, pTop);
    EXPECT_FALSE(ToolBar().IsFloating());
    CRect rcTool = InFrame(ToolBar());
    EXPECT_EQ(rcTool.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(InFrame(*View()).top, rcTool.bottom);

    // To the left: the buttons run down in a column, the view moves right.
    Frame()->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(ToolBar().GetParent(), Frame()->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(ToolBar().GetBarStyle() & CBRS_ALIGN_ANY, static_cast<DWORD>(CBRS_ALIGN_LEFT));
    rcTool = InFrame(ToolBar());
    CRect rcView = InFrame(*View());
    EXPECT_EQ(rcView.top, 0);
    EXPECT_EQ(rcView.left, rcTool.right);
    // The button and the bar's inner borders (CBRS_TOP has its border line at the bottom).
    EXPECT_EQ(rcTool.Width(), 23 + 4 + 4);
    CRect rc0, rc2;
    ToolBar().GetItemRect(0, &rc0);
    ToolBar().GetItemRect(2, &rc2);
    EXPECT_EQ(rc2.left, rc0.left);
    EXPECT_EQ(rc2.top, rc0.bottom + CToolBar::kSeparatorWidth);
    // The buttons still work there.
    Click(ButtonCentre(ToolBar(), 2));
    EXPECT_EQ(Frame()->m_commands, std::vector<UINT>{ID_BAR_CHECK});

    // A bar that allows only the bottom goes there when no side is named.
    ToolBar().EnableDocking(CBRS_ALIGN_BOTTOM);
    Frame()->DockControlBar(&ToolBar());
    EXPECT_EQ(ToolBar().GetParent(), Frame()->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(InFrame(ToolBar()).bottom, InFrame(StatusBar()).top);
    CRect rcClient;
    Frame()->GetClientRect(&rcClient);
    EXPECT_EQ(InFrame(*View()), CRect(0, 0, rcClient.right, InFrame(ToolBar()).top));
}

TEST_F(ControlBarTest, BarsShareARowWhenDockedBesideEachOther)
{
    auto* pSecond = new CToolBar;
    pSecond->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pSecond->Create(Frame(), WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 2));
    const UINT ids[] = {ID_BAR_PLAIN};
    pSecond->SetButtons(ids, 1);
    ToolBar().EnableDocking(CBRS_ALIGN_ANY);
    pSecond->EnableDocking(CBRS_ALIGN_ANY);
    Frame()->EnableDocking(CBRS_ALIGN_ANY);
    Frame()->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_TOP);
    // Docked at a point right of the first bar, in its row.
    CRect rcFirst;
    ToolBar().GetWindowRect(&rcFirst);
    CRect rcWanted(rcFirst.right + 10, rcFirst.top + 1, rcFirst.right + 40, rcFirst.bottom);
    Frame()->DockControlBar(pSecond, AFX_IDW_DOCKBAR_TOP, &rcWanted);
    auto* pTop = static_cast<CDockBar*>(Frame()->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    ASSERT_EQ(pTop->GetRows().size(), 1u);
    EXPECT_EQ(pTop->GetRows()[0], (std::vector<CControlBar*>{&ToolBar(), pSecond}));
    EXPECT_EQ(InFrame(*pSecond).left, InFrame(ToolBar()).right);
    EXPECT_EQ(InFrame(*View()).top, InFrame(ToolBar()).bottom);

    // Docked below the row: a row of its own.
    CRect rcBelow(rcFirst.left, rcFirst.bottom + 5, rcFirst.left + 30, rcFirst.bottom + 30);
    Frame()->DockControlBar(pSecond, AFX_IDW_DOCKBAR_TOP, &rcBelow);
    ASSERT_EQ(pTop->GetRows().size(), 2u);
    EXPECT_EQ(InFrame(*pSecond).top, InFrame(ToolBar()).bottom);
    EXPECT_EQ(InFrame(*View()).top, InFrame(*pSecond).bottom);

    // A bar that goes away leaves its row, and its space at idle time.
    pSecond->DestroyWindow();
    EXPECT_EQ(pTop->GetRows().size(), 1u);
    Idle();
    EXPECT_EQ(Frame()->GetControlBar(AFX_IDW_TOOLBAR + 2), nullptr);
    EXPECT_EQ(InFrame(*View()).top, InFrame(ToolBar()).bottom);
}

TEST_F(ControlBarTest, FloatingBarsLiveInAMiniFrame)
{
    ToolBar().EnableDocking(CBRS_ALIGN_ANY);
    Frame()->EnableDocking(CBRS_ALIGN_ANY);
    Frame()->DockControlBar(&ToolBar());
    Frame()->FloatControlBar(&ToolBar(), CPoint(600, 450));
    ASSERT_TRUE(ToolBar().IsFloating());
    CWnd* pMini = ToolBar().GetParent()->GetParent();
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)));
    EXPECT_EQ(ToolBar().GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_FLOAT);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_EQ(::GetWindow(pMini->m_hWnd, GW_OWNER), Frame()->m_hWnd);
    CRect rcMini, rcBar;
    pMini->GetWindowRect(&rcMini);
    EXPECT_EQ(rcMini.TopLeft(), CPoint(600, 450));
    // The mini frame fits around the bar, which lies horizontally.
    pMini->GetClientRect(&rcMini);
    ToolBar().GetClientRect(&rcBar);
    EXPECT_EQ(rcMini.Size(), rcBar.Size());
    EXPECT_TRUE(ToolBar().GetBarStyle() & CBRS_FLOATING);
    EXPECT_EQ(InFrame(*View()).top, 0);

    // Its buttons still command the frame and follow the idle update.
    Click(ButtonCentre(ToolBar(), 0));
    EXPECT_EQ(Frame()->m_commands, std::vector<UINT>{ID_BAR_FIRST});
    Frame()->m_nCheck = 1;
    Idle();
    EXPECT_TRUE(ToolBar().GetButtonStyle(2) & TBBS_CHECKED);
    Frame()->m_nCheck = 0;
    Idle();
    EXPECT_FALSE(ToolBar().GetButtonStyle(2) & TBBS_CHECKED);

    // Floating again only moves the frame.
    HWND hMini = pMini->m_hWnd;
    Frame()->FloatControlBar(&ToolBar(), CPoint(300, 200));
    EXPECT_EQ(ToolBar().GetParent()->GetParent()->m_hWnd, hMini);
    CRect rcMoved;
    ::GetWindowRect(hMini, &rcMoved);
    EXPECT_EQ(rcMoved.TopLeft(), CPoint(300, 200));

    // Closing the mini frame hides the bar; showing the bar shows the frame again.
    ::SendMessage(hMini, WM_CLOSE, 0, 0);
    ASSERT_TRUE(::IsWindow(hMini));
    EXPECT_FALSE(::IsWindowVisible(hMini));
    EXPECT_FALSE(ToolBar().IsVisible());
    Frame()->ShowControlBar(&ToolBar(), TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(hMini));

    // Docked again, the mini frame goes away.
    Frame()->DockControlBar(&ToolBar(), AFX_IDW_DOCKBAR_RIGHT);
    Pump();
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_FALSE(ToolBar().IsFloating());
    EXPECT_EQ(InFrame(ToolBar()).right, InFrame(StatusBar()).right);
    EXPECT_EQ(InFrame(*View()).right, InFrame(ToolBar()).left);
}

TEST_F(ControlBarTest, ViewMenuShowsAndHidesTheStatusBarAndTheToolBar)
{
    // A View menu with the framework's two bar commands, asked for its states as it opens.
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenu(hMenu, MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar");
    ::AppendMenu(hMenu, MF_STRING, ID_VIEW_STATUS_BAR, "&Status Bar");
    auto state = [&](UINT nID) {
        Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), MAKELPARAM(0, FALSE));
        return ::GetMenuState(hMenu, nID, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED);
    };
    const struct {
        UINT nID;
        CControlBar& bar;
    } cases[] = {{ID_VIEW_STATUS_BAR, StatusBar()}, {ID_VIEW_TOOLBAR, ToolBar()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nID);
        EXPECT_EQ(state(c.nID), static_cast<UINT>(MF_CHECKED));
        const CRect rcView = InFrame(*View());
        Frame()->SendMessage(WM_COMMAND, c.nID, 0);
        Pump();
        EXPECT_FALSE(c.bar.IsWindowVisible());
        EXPECT_EQ(state(c.nID), 0u);
        // The view takes the room the bar leaves.
        EXPECT_GT(InFrame(*View()).Height(), rcView.Height());
        Frame()->SendMessage(WM_COMMAND, c.nID, 0);
        Pump();
        EXPECT_TRUE(c.bar.IsWindowVisible());
        EXPECT_EQ(state(c.nID), static_cast<UINT>(MF_CHECKED));
        EXPECT_EQ(InFrame(*View()), rcView);
    }
    ::DestroyMenu(hMenu);
}

TEST_F(ControlBarTest, DeletedBarTakesItsWindowAndLeavesTheFrame)
{
    auto* pBar = new CToolBar;
    pBar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pBar->Create(Frame(), WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 2));
    HWND hBar = pBar->m_hWnd;
    EXPECT_EQ(Frame()->GetControlBar(AFX_IDW_TOOLBAR + 2), pBar);
    // Deleted while its window lives: the window goes, and the object is not deleted twice.
    delete pBar;
    EXPECT_FALSE(::IsWindow(hBar));
    EXPECT_EQ(Frame()->GetControlBar(AFX_IDW_TOOLBAR + 2), nullptr);
}

// A bar floated at a point where its frame would reach past an edge of the screen (a drag
// that centres a wide bar on the pointer, a place stored on a larger screen) starts wholly on
// the screen, docked or already floating.
TEST_F(ControlBarTest, AFloatingFrameStartsOnTheScreen)
{
    ToolBar().EnableDocking(CBRS_ALIGN_ANY);
    Frame()->EnableDocking(CBRS_ALIGN_ANY);
    const int nScreenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int nScreenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    const CPoint asked[] = {{-300, 100}, {nScreenWidth - 5, 200}, {50, -40}, {80, nScreenHeight + 100}};
    for (const bool bFromDocked : {true, false}) {
        for (const CPoint& point : asked) {
            if (bFromDocked)
                Frame()->DockControlBar(&ToolBar());
            Frame()->FloatControlBar(&ToolBar(), point);
            ASSERT_TRUE(ToolBar().IsFloating());
            CRect rcMini;
            ToolBar().GetParent()->GetParent()->GetWindowRect(&rcMini);
            EXPECT_GE(rcMini.left, 0) << point.x << "," << point.y;
            EXPECT_GE(rcMini.top, 0) << point.x << "," << point.y;
            EXPECT_LE(rcMini.right, nScreenWidth) << point.x << "," << point.y;
            EXPECT_LE(rcMini.bottom, nScreenHeight) << point.x << "," << point.y;
            // Along the edge it did not cross it stays where it was asked.
            if (point.x >= 0 && point.x + rcMini.Width() <= nScreenWidth) {
                EXPECT_EQ(rcMini.left, point.x);
            }
            if (point.y >= 0 && point.y + rcMini.Height() <= nScreenHeight) {
                EXPECT_EQ(rcMini.top, point.y);
            }
        }
    }
}

TEST_F(ControlBarTest, FloatingFrameGoesWithItsLastBar)
{
    auto* pBar = new CToolBar;
    pBar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(pBar->Create(Frame(), WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR + 2));
    Frame()->FloatControlBar(pBar, CPoint(100, 100));
    HWND hMini = pBar->GetParent()->GetParent()->m_hWnd;
    pBar->DestroyWindow();
    EXPECT_FALSE(::IsWindowVisible(hMini));
    Pump();
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_EQ(Frame()->GetControlBar(AFX_IDW_DOCKBAR_FLOAT), nullptr);
    // The frame's own bars are untouched.
    EXPECT_TRUE(ToolBar().IsVisible());
}

TEST_F(ControlBarTest, FrameGoesWithABarStillFloating)
{
    ToolBar().EnableDocking(CBRS_ALIGN_ANY);
    Frame()->EnableDocking(CBRS_ALIGN_ANY);
    Frame()->FloatControlBar(&ToolBar(), CPoint(100, 100));
    HWND hMini = ToolBar().GetParent()->GetParent()->m_hWnd;
    Frame()->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
}

} // namespace

// The MDI frame of the document/view test application with a tool bar: the MDI client takes
// what the bar leaves, and the buttons follow and reach the active view.
TEST_F(AppTest, ToolBarOfAnMdiFrameFollowsTheActiveView)
{
    CToolBar bar;
    const UINT ids[] = {ID_TEST_CHECK, ID_TEST_DISABLED, ID_TEST_NOHANDLER, ID_TEST_VIEWANDAPP};
    ASSERT_TRUE(bar.Create(MainFrame()));
    ASSERT_TRUE(bar.SetButtons(ids, 4));
    MainFrame()->RecalcLayout();
    CRect rcBar, rcClient;
    bar.GetWindowRect(&rcBar);
    ::GetWindowRect(MainFrame()->m_hWndMDIClient, &rcClient);
    EXPECT_EQ(rcClient.top, rcBar.bottom);
    EXPECT_EQ(rcClient.bottom - rcClient.top + rcBar.Height(), [&] {
        CRect rcFrame;
        MainFrame()->GetClientRect(&rcFrame);
        return rcFrame.Height();
    }());

    // Without a document only the application's handler is there.
    m_app->OnIdle(0);
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_FALSE(bar.GetButtonStyle(3) & TBBS_DISABLED);

    CTestDoc* pDoc = NewDocument();
    CTestView* pView = ViewOf(pDoc);
    pView->m_nCheck = 1;
    m_app->OnIdle(0);
    EXPECT_TRUE(bar.GetButtonStyle(0) & TBBS_CHECKED);
    EXPECT_TRUE(bar.GetButtonStyle(1) & TBBS_DISABLED);
    EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_DISABLED);

    // A click reaches the active view first.
    CRect rcButton;
    bar.GetItemRect(3, &rcButton);
    bar.ClientToScreen(&rcButton);
    CPoint pt = rcButton.CenterPoint();
    platform::WinInjectMouseButton(VK_LBUTTON, true, pt.x, pt.y);
    platform::WinInjectMouseButton(VK_LBUTTON, false, pt.x, pt.y);
    platform::WinPumpMessages();
    EXPECT_EQ(RouteLog(), std::vector<std::string>{"view"});
    bar.DestroyWindow();
}
