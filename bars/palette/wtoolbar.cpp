#include "bars/palette/wtoolbar.h"

#include "bars/toolbar/barframe.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/minidockframe.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"

IMPLEMENT_DYNAMIC(WToolBar, CToolBar)

BEGIN_MESSAGE_MAP(WToolBar, CToolBar)
    ON_WM_LBUTTONDOWN()
    ON_WM_NCLBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

// The style of the temporary floating frame that measures the floating outline.
constexpr DWORD kProbeFrameStyle = 0x1000;

} // namespace

BOOL WToolBar::Create(CFrameWnd* frame, DWORD style, UINT windowId)
{
    m_frame = frame;
    return CToolBar::Create(frame, style, windowId);
}

void WToolBar::SetTitle(LPCSTR text)
{
    SetWindowText(text);
    if (IsFloating()) {
        m_pDockBar->SetWindowText(text);
        if (CWnd* pMiniFrame = m_pDockBar->GetParent())
            pMiniFrame->SetWindowText(text);
    }
}

void WToolBar::RecalcFrame(BOOL notify)
{
    if (IsFloating()) {
        if (auto* pMiniFrame = dynamic_cast<CFrameWnd*>(m_pDockBar->GetParent()))
            pMiniFrame->RecalcLayout(notify);
    } else if (m_frame != nullptr) {
        m_frame->RecalcLayout(notify);
    }
    Invalidate();
}

void WToolBar::DockAt(UINT dockBarId, LPCRECT rect)
{
    if (dockBarId != 0)
        m_dockBarId = dockBarId;
    if (rect != nullptr)
        m_dockedRect = *rect;
    if (m_frame == nullptr)
        return;
    // An empty rectangle (never docked) leaves the place to the frame.
    m_frame->DockControlBar(this, m_dockBarId, m_dockedRect.IsRectEmpty() ? nullptr : &m_dockedRect);
}

void WToolBar::FloatAgain(DWORD style) { FloatAt(m_floatPos.x, m_floatPos.y, style); }

void WToolBar::FloatAt(int x, int y, DWORD style)
{
    m_floatPos = CPoint(x, y);
    if (m_frame == nullptr)
        return;
    if (m_frame->IsKindOf(RUNTIME_CLASS(WOrvexMDIFrameWnd)))
        BarFloat(m_frame, this, x, y, style);
    else
        m_frame->FloatControlBar(this, m_floatPos, style);
}

CSize WToolBar::CalcVertSize() { return CToolBar::CalcFixedLayout(FALSE, FALSE); }
CSize WToolBar::CalcHorzSize() { return CToolBar::CalcFixedLayout(FALSE, TRUE); }
CSize WToolBar::CalcFloatSize(BOOL horizontal) { return horizontal ? CalcHorzSize() : CalcVertSize(); }
void WToolBar::FitFloatRect(CRect&, BOOL) {}

CSize WToolBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    if (IsFloating())
        return CalcFloatSize(TRUE);
    return bHorz ? CalcHorzSize() : CalcVertSize();
}

// ---------------------------------------------------------------------------------------------
// The drag

UINT WToolBar::DockTarget()
{
    if (m_forceFloat)
        return AFX_IDW_DOCKBAR_FLOAT;
    const int t = ::GetSystemMetrics(SM_CXHTHUMB);
    const CRect square(m_dragPoint.x - t, m_dragPoint.y - t, m_dragPoint.x + t, m_dragPoint.y + t);
    if (m_dragSticky) {
        if (square.PtInRect(m_dragStart))
            return IsFloating() ? AFX_IDW_DOCKBAR_FLOAT : m_dockBarId;
        m_dragSticky = 0;
    }
    if (m_frame == nullptr)
        return AFX_IDW_DOCKBAR_FLOAT;
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
        CControlBar* dockBar = m_frame->GetControlBar(id);
        if (dockBar == nullptr)
            continue;
        CRect edge;
        dockBar->GetWindowRect(&edge);
        // The one-pixel strip along the dock bar's outer edge.
        switch (id) {
        case AFX_IDW_DOCKBAR_TOP:
            edge.bottom = edge.top + 1;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            edge.top = edge.bottom - 1;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            edge.right = edge.left + 1;
            break;
        default:
            edge.left = edge.right - 1;
            break;
        }
        if (edge.Width() <= 0)
            edge.right = edge.left + 1;
        if (edge.Height() <= 0)
            edge.bottom = edge.top + 1;
        CRect common;
        if (common.IntersectRect(&edge, &square))
            return id;
    }
    return AFX_IDW_DOCKBAR_FLOAT;
}

void WToolBar::StartBarDrag(int x, int y)
{
    if (m_frame == nullptr)
        return;
    BarDispatchPendingPaints();
    m_dragging = 1;
    m_dragSticky = 1;
    m_forceFloat = 0;
    m_dragStart = m_dragPoint = CPoint(x, y);
    m_horzDragRect.SetRectEmpty();
    m_vertDragRect.SetRectEmpty();
    if (IsFloating()) {
        m_pDockBar->GetParent()->GetWindowRect(&m_floatDragRect);
    } else {
        CRect window;
        GetWindowRect(&window);
        m_floatDragRect = CRect(window.TopLeft(), CalcFloatSize(TRUE));
        if (CMiniDockFrameWnd* probe = m_frame->CreateFloatingFrame(kProbeFrameStyle)) {
            probe->CalcWindowRect(&m_floatDragRect);
            probe->DestroyWindow();
        }
    }
    m_dragDC.Begin();
    m_dragSide = DockTarget();
    DragMove(x, y);
    BarDragLoopHandlers handlers;
    handlers.move = [this](CPoint point) { DragMove(point.x, point.y); };
    handlers.finish = [this](CPoint) { EndDrag(); };
    handlers.cancel = [this] { CancelDrag(); };
    handlers.key = [this](UINT message, WPARAM vk) {
        if (vk != VK_CONTROL || (message != WM_KEYDOWN && message != WM_KEYUP))
            return;
        m_forceFloat = message == WM_KEYDOWN ? 1 : 0;
        DragMove(m_dragPoint.x, m_dragPoint.y);
    };
    BarRunDragLoop(m_hWnd, handlers);
}

void WToolBar::DragMove(int x, int y)
{
    const CSize moved(x - m_dragPoint.x, y - m_dragPoint.y);
    m_dragPoint = CPoint(x, y);
    m_dragSide = DockTarget();
    if (m_dragSide == AFX_IDW_DOCKBAR_FLOAT) {
        m_floatDragRect.OffsetRect(moved);
    } else {
        m_floatDragRect.OffsetRect(x - (m_floatDragRect.left + m_floatDragRect.right) / 2,
                                   y - (m_floatDragRect.top + m_floatDragRect.bottom) / 2);
        CRect side;
        m_frame->GetControlBar(m_dragSide)->GetWindowRect(&side);
        const CSize horz = CalcHorzSize();
        const CSize vert = CalcVertSize();
        switch (m_dragSide) {
        case AFX_IDW_DOCKBAR_TOP:
            m_horzDragRect.SetRect(side.left, side.top, side.right, side.top + horz.cy);
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            m_horzDragRect.SetRect(side.left, side.bottom - horz.cy, side.right, side.bottom);
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            m_vertDragRect.SetRect(side.left, side.top, side.left + vert.cx, side.bottom);
            break;
        default:
            m_vertDragRect.SetRect(side.right - vert.cx, side.top, side.right, side.bottom);
            break;
        }
    }
    DrawOutline();
}

void WToolBar::DrawOutline()
{
    switch (m_dragSide) {
    case AFX_IDW_DOCKBAR_TOP:
    case AFX_IDW_DOCKBAR_BOTTOM:
        m_dragDC.DrawOutline(m_horzDragRect, CSize(1, 1), FALSE);
        break;
    case AFX_IDW_DOCKBAR_LEFT:
    case AFX_IDW_DOCKBAR_RIGHT:
        m_dragDC.DrawOutline(m_vertDragRect, CSize(1, 1), FALSE);
        break;
    default: {
        CRect rect = m_floatDragRect;
        rect.DeflateRect(1, 1);
        m_dragDC.DrawOutline(rect, BarFrameOutlineSize(), TRUE);
        break;
    }
    }
}

void WToolBar::CancelDrag()
{
    m_dragging = 0;
    if (m_dragDC.Get() == nullptr)
        return;
    m_dragDC.DrawOutline(m_dragDC.LastRect(), CSize(0, 0), FALSE);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_dragDC.End();
}

void WToolBar::EndDrag()
{
    const CRect last = m_dragDC.LastRect();
    CancelDrag();
    if (m_dragSide != AFX_IDW_DOCKBAR_FLOAT) {
        DockAt(m_dragSide, &last);
    } else if (!IsFloating()) {
        FloatAt(m_floatDragRect.left, m_floatDragRect.top, CBRS_ALIGN_TOP);
    } else {
        ::SetWindowPos(m_pDockBar->GetParent()->m_hWnd, HWND_TOP, m_floatDragRect.left, m_floatDragRect.top, 0, 0,
                       SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void WToolBar::OnLButtonDown(UINT, CPoint point)
{
    ClientToScreen(&point);
    StartBarDrag(point.x, point.y);
}

void WToolBar::OnNcLButtonDown(UINT, CPoint) { Default(); }
