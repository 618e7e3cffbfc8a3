#include "bars/toolbar/barframe.h"

#include "bars/palette/floatframe.h"
#include "bars/toolbar/bararrange.h"
#include "bars/toolbar/dragoutline.h"
#include "bars/toolbar/orvextoolbar.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

// Window styles of the floating frames: with a caption and a system menu, or (flyouts) without.
constexpr DWORD kMiniFrameStyle = 0x80CC3100;
constexpr DWORD kFlyoutFrameStyle = 0x80002B00;
// The floating dock bar: a visible child, aligned to the left or the top.
constexpr DWORD kFloatDockBarStyle = WS_CHILD | WS_VISIBLE;

} // namespace

// ---------------------------------------------------------------------------------------------
// Free functions

void BarDock(CFrameWnd* frame, CControlBar* bar, UINT dockBarId, LPCRECT rect)
{
    if (frame != nullptr && frame->IsKindOf(RUNTIME_CLASS(WOrvexMDIFrameWnd)))
        static_cast<WOrvexMDIFrameWnd*>(frame)->DockControlBar(bar, dockBarId, rect);
}

void BarFloat(CFrameWnd* frame, CControlBar* bar, int x, int y, DWORD style)
{
    if (frame != nullptr && frame->IsKindOf(RUNTIME_CLASS(WOrvexMDIFrameWnd)))
        static_cast<WOrvexMDIFrameWnd*>(frame)->FloatControlBar(bar, CPoint(x, y), style);
}

CControlBar* BarGetDockBar(CFrameWnd* frame, int dockState)
{
    if (frame == nullptr || dockState < BAR_STATE_TOP || dockState > BAR_STATE_RIGHT)
        return nullptr;
    return frame->GetControlBar(BarDockBarId(dockState));
}

void BarKeepVisibility(int mode, CFrameWnd* frame)
{
    BarList* list = BarListOf(frame);
    if (list == nullptr)
        return;
    const std::vector<WOrvexToolBar*> bars = list->bars;
    for (WOrvexToolBar* bar : bars) {
        if (mode == 1)
            bar->m_visibleMemo = bar->IsVisible() ? 1 : 0;
        else if (frame != nullptr)
            frame->ShowControlBar(bar, bar->m_visibleMemo, FALSE);
    }
    BarArrange(frame);
}

void WOrvexMDIFrameWnd::SetPreviewMode(BOOL bPreview)
{
    BarList* list = BarListOf(this);
    if (list == nullptr)
        return;
    if (!bPreview) {
        BarKeepVisibility(0, this);
        return;
    }
    BarKeepVisibility(1, this);
    const std::vector<WOrvexToolBar*> bars = list->bars;
    for (WOrvexToolBar* bar : bars)
        ShowControlBar(bar, FALSE, FALSE);
}

void BarIdleOnce()
{
    if (CWinApp* app = AfxGetApp())
        app->OnIdle(0);
}

LRESULT BarEdgeOnlyHitTest(LRESULT hit, const CRect& window, CPoint point)
{
    switch (hit) {
    case HTTOPLEFT:
        return point.x - window.left < point.y - window.top ? HTLEFT : HTTOP;
    case HTTOPRIGHT:
        return window.right - point.x < point.y - window.top ? HTRIGHT : HTTOP;
    case HTBOTTOMLEFT:
        return point.x - window.left < window.bottom - point.y ? HTLEFT : HTBOTTOM;
    case HTBOTTOMRIGHT:
        return window.right - point.x < window.bottom - point.y ? HTRIGHT : HTBOTTOM;
    default:
        return hit;
    }
}

// ---------------------------------------------------------------------------------------------
// The frame base

IMPLEMENT_DYNCREATE(WOrvexMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(WOrvexMDIFrameWnd, CMDIFrameWnd)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

void WOrvexMDIFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    CFrameWnd::EnableDocking(dwDockStyle);
    m_pFloatingFrameClass = RUNTIME_CLASS(WFloatFrame);
}

void WOrvexMDIFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (pBar == nullptr)
        return;
    if (auto* bar = dynamic_cast<WOrvexToolBar*>(pBar)) {
        bar->SavePlacement();
        const int state = bar->SetDockState(nDockBarID);
        bar->SetHorizontal(!BarStateIsVertical(state), FALSE);
    }
    CFrameWnd::DockControlBar(pBar, nDockBarID, lpRect);
}

void WOrvexMDIFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (pBar == nullptr || pBar->m_hWnd == nullptr)
        return;
    CDockBar* pDockBar = pBar->m_pDockBar;
    if (pDockBar != nullptr && pDockBar->m_bFloating && pDockBar->GetDockedCount() == 1 &&
        (pDockBar->m_dwStyle & dwStyle & CBRS_ALIGN_ANY) != 0) {
        pDockBar->GetParent()->SetWindowPos(nullptr, point.x, point.y, 0, 0,
                                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (auto* bar = dynamic_cast<WOrvexToolBar*>(pBar)) {
        bar->SavePlacement();
        bar->SetDockState(AFX_IDW_DOCKBAR_FLOAT);
        bar->SetHorizontal(TRUE, FALSE);
    }
    m_pFloatingBar = pBar;
    CFrameWnd::FloatControlBar(pBar, point, dwStyle);
    m_pFloatingBar = nullptr;
}

CMiniDockFrameWnd* WOrvexMDIFrameWnd::CreateFloatingFrame(DWORD dwStyle)
{
    CMiniDockFrameWnd* pFrame = nullptr;
    if (auto* bar = dynamic_cast<WOrvexToolBar*>(m_pFloatingBar)) {
        auto* miniFrame = new WOrvexMiniFrameWnd;
        // A frame that fails is gone already (its PostNcDestroy deleted it).
        if (!miniFrame->CreateFor(this, kBarFloatingFrameStyle, bar))
            return nullptr;
        pFrame = miniFrame;
    } else {
        pFrame = CFrameWnd::CreateFloatingFrame(dwStyle);
    }
    // The bar owns its floating frame, so the frame's handlers find it.
    if (pFrame != nullptr && m_pFloatingBar != nullptr)
        pFrame->SetOwner(m_pFloatingBar);
    return pFrame;
}

void WOrvexMDIFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CMDIFrameWnd::OnWindowPosChanged(lpwndpos);
    if (m_firstShow && (lpwndpos->flags & SWP_SHOWWINDOW) && BarHasList(this)) {
        m_firstShow = 0;
        BarKeepVisibility(0, this);
    }
}

// ---------------------------------------------------------------------------------------------
// The floating frame

IMPLEMENT_DYNCREATE(WOrvexMiniFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(WOrvexMiniFrameWnd, CMiniDockFrameWnd)
    ON_WM_NCLBUTTONDOWN()
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
    ON_WM_NCHITTEST()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL WOrvexMiniFrameWnd::CreateFor(CWnd* pParent, DWORD dwBarStyle, WOrvexToolBar* pBar)
{
    m_bInRecalcLayout = TRUE;
    m_wndDockBar.m_pDockSite =
        pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pParent) : nullptr;
    const BOOL flyout = pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(WFlyoutBar));
    LPCSTR lpszClass =
        AfxRegisterWndClass(flyout ? CS_DBLCLKS | CS_SAVEBITS : CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CMiniFrameWnd::Create(lpszClass, nullptr, flyout ? kFlyoutFrameStyle : kMiniFrameStyle, rectDefault, pParent))
        return FALSE;
    const DWORD dwAlign = (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    if (!m_wndDockBar.Create(this, kFloatDockBarStyle | dwAlign | (dwBarStyle & CBRS_FLOAT_MULTI),
                             AFX_IDW_DOCKBAR_FLOAT)) {
        DestroyWindow();
        return FALSE;
    }
    if (HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE))
        ::DeleteMenu(hSysMenu, SC_SIZE, MF_BYCOMMAND);
    m_bInRecalcLayout = FALSE;
    return TRUE;
}

WOrvexToolBar* WOrvexMiniFrameWnd::Bar() const
{
    for (const auto& row : m_wndDockBar.GetRows()) {
        for (CControlBar* pBar : row) {
            if (auto* bar = dynamic_cast<WOrvexToolBar*>(pBar))
                return bar;
        }
    }
    return nullptr;
}

LRESULT WOrvexMiniFrameWnd::OnNcHitTest(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    return BarEdgeOnlyHitTest(CMiniDockFrameWnd::OnNcHitTest(point), window, point);
}

void WOrvexMiniFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    WOrvexToolBar* bar = Bar();
    if (bar != nullptr && nHitTest == HTCAPTION) {
        bar->StartDrag(point.x, point.y);
        return;
    }
    if (bar != nullptr && (nHitTest == HTLEFT || nHitTest == HTRIGHT || nHitTest == HTTOP || nHitTest == HTBOTTOM)) {
        StartEdgeResize(static_cast<int>(nHitTest), point.x, point.y);
        return;
    }
    CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);
}

LRESULT WOrvexMiniFrameWnd::OnNcLButtonDblClk(WPARAM wParam, LPARAM)
{
    WOrvexToolBar* bar = Bar();
    if (bar != nullptr && wParam == HTCAPTION) {
        bar->ToggleDocking();
        return 0;
    }
    return Default();
}

void WOrvexMiniFrameWnd::OnClose()
{
    const BOOL customising = BarModule().customising;
    CMiniDockFrameWnd::OnClose();
    if (customising)
        BarIdleOnce();
}

// ---------------------------------------------------------------------------------------------
// Edge resizing

namespace {

// One desktop context for the resize that runs (one at a time: the loop is modal).
BarDesktopDC& resizeDC()
{
    static BarDesktopDC dc;
    return dc;
}

} // namespace

void WOrvexMiniFrameWnd::StartEdgeResize(int edge, int x, int y)
{
    BarDispatchPendingPaints();
    GetWindowRect(&m_trackRect);
    m_hitEdge = edge;
    m_lastPoint = CPoint(x, y);
    m_lastTrackRect.SetRectEmpty();
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    switch (edge) {
    case HTLEFT:
        m_grabOffset = x - client.left;
        break;
    case HTRIGHT:
        m_grabOffset = x - client.right;
        break;
    case HTTOP:
        m_grabOffset = y - client.top;
        break;
    default:
        m_grabOffset = y - client.bottom;
        break;
    }
    resizeDC().Begin();
    m_trackDC = resizeDC().Get();
    EdgeResizeMove(x, y);
    EdgeResizeLoop();
}

void WOrvexMiniFrameWnd::EdgeResizeMove(int x, int y)
{
    WOrvexToolBar* bar = Bar();
    if (bar == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    switch (m_hitEdge) {
    case HTLEFT:
        client.left = x - m_grabOffset;
        break;
    case HTRIGHT:
        client.right = x - m_grabOffset;
        break;
    case HTTOP:
        client.top = y - m_grabOffset;
        break;
    default:
        client.bottom = y - m_grabOffset;
        break;
    }
    // The bar's items are laid out inside its 2-pixel borders.
    CRect layout(0, 0, std::max(1, static_cast<int>(client.Width()) - 4), std::max(1, static_cast<int>(client.Height()) - 4));
    if (m_hitEdge == HTLEFT || m_hitEdge == HTRIGHT)
        bar->FitToWidth(layout);
    else
        bar->FitToHeight(layout);
    CRect rect(client.TopLeft(), CSize(layout.Width() + 4, layout.Height() + 4));
    m_resizeWidth = rect.Width();
    CalcWindowRect(&rect);
    if (m_hitEdge == HTLEFT)
        rect.OffsetRect(m_trackRect.right - rect.right, 0);
    if (m_hitEdge == HTTOP)
        rect.OffsetRect(0, m_trackRect.bottom - rect.bottom);
    m_trackRect = rect;
    m_lastPoint = CPoint(x, y);
    DrawTrackRect(FALSE);
}

void WOrvexMiniFrameWnd::DrawTrackRect(BOOL erase)
{
    resizeDC().DrawOutline(m_trackRect, erase ? CSize(0, 0) : BarFrameOutlineSize(), TRUE);
    m_lastTrackRect = m_trackRect;
}

BOOL WOrvexMiniFrameWnd::EdgeResizeLoop()
{
    BarDragLoopHandlers handlers;
    handlers.move = [this](CPoint point) { EdgeResizeMove(point.x, point.y); };
    handlers.finish = [this](CPoint) { FinishEdgeResize(); };
    handlers.cancel = [this] { EndEdgeResize(); };
    return BarRunDragLoop(m_hWnd, handlers);
}

void WOrvexMiniFrameWnd::EndEdgeResize()
{
    if (m_trackDC == nullptr)
        return;
    DrawTrackRect(TRUE);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    resizeDC().End();
    m_trackDC = nullptr;
}

void WOrvexMiniFrameWnd::FinishEdgeResize()
{
    EndEdgeResize();
    WOrvexToolBar* bar = Bar();
    if (bar == nullptr)
        return;
    bar->SetFloatWidth(m_resizeWidth - 4);
    ShowWindow(SW_HIDE);
    SetWindowPos(nullptr, m_trackRect.left, m_trackRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
    ShowWindow(SW_SHOWNA);
}
