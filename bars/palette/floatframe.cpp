#include "bars/palette/floatframe.h"

#include "bars/palette/wtoolbar.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/dragoutline.h"
#include "platform/framework/msgmap.h"
#include "platform/framework/miniframe.h"
#include "platform/window/window.h"

IMPLEMENT_DYNCREATE(WFloatFrame, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(WFloatFrame, CMiniDockFrameWnd)
    ON_WM_NCLBUTTONDOWN()
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
    ON_WM_NCHITTEST()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

BOOL WFloatFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~static_cast<LONG>(MFS_MOVEFRAME);
    return CMiniDockFrameWnd::PreCreateWindow(cs);
}

WToolBar* WFloatFrame::Bar() const
{
    HWND hOwner = m_hWndOwner != nullptr ? m_hWndOwner : ::GetParent(m_hWnd);
    return dynamic_cast<WToolBar*>(CWnd::FromHandlePermanent(hOwner));
}

LRESULT WFloatFrame::OnNcHitTest(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    return BarEdgeOnlyHitTest(CMiniDockFrameWnd::OnNcHitTest(point), window, point);
}

void WFloatFrame::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    WToolBar* bar = Bar();
    if (bar != nullptr && nHitTest == HTCAPTION) {
        bar->StartBarDrag(point.x, point.y);
        return;
    }
    if (bar != nullptr && (nHitTest == HTLEFT || nHitTest == HTRIGHT || nHitTest == HTTOP || nHitTest == HTBOTTOM)) {
        TrackSize(static_cast<int>(nHitTest), point);
        return;
    }
    CMiniDockFrameWnd::OnNcLButtonDown(nHitTest, point);
}

LRESULT WFloatFrame::OnNcLButtonDblClk(WPARAM wParam, LPARAM)
{
    WToolBar* bar = Bar();
    if (bar != nullptr && wParam == HTCAPTION) {
        bar->DockAt(0, nullptr);
        return 0;
    }
    return Default();
}

void WFloatFrame::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    WToolBar* bar = Bar();
    if (bar != nullptr && bar->m_firstShowPending)
        lpwndpos->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    CMiniDockFrameWnd::OnWindowPosChanging(lpwndpos);
}

CRect WFloatFrame::SizeStep(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    switch (m_grabbedEdge) {
    case HTLEFT:
        client.left = point.x - m_grabOffset;
        break;
    case HTRIGHT:
        client.right = point.x - m_grabOffset;
        break;
    case HTTOP:
        client.top = point.y - m_grabOffset;
        break;
    default:
        client.bottom = point.y - m_grabOffset;
        break;
    }
    if (WToolBar* bar = Bar())
        bar->FitFloatRect(client, TRUE);
    CalcWindowRect(&client);
    if (m_grabbedEdge == HTLEFT)
        client.OffsetRect(m_trackRect.right - client.right, 0);
    if (m_grabbedEdge == HTTOP)
        client.OffsetRect(0, m_trackRect.bottom - client.bottom);
    m_lastPoint = point;
    return client;
}

void WFloatFrame::TrackSize(int edge, CPoint point)
{
    BarDispatchPendingPaints();
    GetWindowRect(&m_trackRect);
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    m_grabbedEdge = edge;
    m_lastPoint = point;
    switch (edge) {
    case HTLEFT:
        m_grabOffset = point.x - client.left;
        break;
    case HTRIGHT:
        m_grabOffset = point.x - client.right;
        break;
    case HTTOP:
        m_grabOffset = point.y - client.top;
        break;
    default:
        m_grabOffset = point.y - client.bottom;
        break;
    }
    BarDesktopDC dc;
    dc.Begin();
    auto step = [this, &dc](CPoint at) {
        m_lastRect = SizeStep(at);
        dc.DrawOutline(m_lastRect, BarFrameOutlineSize(), TRUE);
    };
    step(point);
    auto release = [this, &dc] {
        dc.DrawOutline(dc.LastRect(), CSize(0, 0), TRUE);
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        dc.End();
    };
    BarDragLoopHandlers handlers;
    handlers.move = step;
    handlers.cancel = release;
    handlers.finish = [this, &release](CPoint) {
        release();
        WToolBar* bar = Bar();
        if (bar == nullptr)
            return;
        CRect client = m_lastRect;
        // The client part of the last outline, which the bar now fits for real.
        CRect border(0, 0, 0, 0);
        CalcWindowRect(&border);
        client.DeflateRect(-border.left, -border.top, border.right, border.bottom);
        bar->FitFloatRect(client, FALSE);
        bar->RecalcFrame(TRUE);
        SetWindowPos(nullptr, m_lastRect.left, m_lastRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    BarRunDragLoop(m_hWnd, handlers);
}
