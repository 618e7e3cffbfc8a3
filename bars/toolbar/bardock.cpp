// WOrvexToolBar: dock state bookkeeping, toggling between docked and floating, and the modal
// loop in which the user drags a bar between the sides of its frame and floating.
#include "bars/toolbar/bararrange.h"
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/orvextoolbar.h"
#include "platform/framework/dockbar.h"
#include "platform/window/window.h"

CFrameWnd* WOrvexToolBar::HoldingFrame() const
{
    if (IsFloating()) {
        CWnd* pMiniFrame = m_pDockBar->GetParent();
        if (pMiniFrame != nullptr && pMiniFrame->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(pMiniFrame);
    }
    return m_frame;
}

int WOrvexToolBar::SetDockState(UINT dockBarId)
{
    const int state = BarDockState(dockBarId);
    if (state != m_dockState) {
        m_prevDockState = m_dockState;
        m_dockState = state;
    }
    return m_dockState;
}

void WOrvexToolBar::SavePlacement()
{
    if (m_hWnd == nullptr)
        return;
    if (m_dockState == BAR_STATE_FLOATING) {
        if (IsFloating()) {
            CRect rect;
            m_pDockBar->GetParent()->GetWindowRect(&rect);
            m_floatPos = rect.TopLeft();
        }
        return;
    }
    CControlBar* dockBar = BarGetDockBar(m_frame, m_dockState);
    if (dockBar == nullptr || m_pDockBar == nullptr)
        return;
    CRect rect;
    GetWindowRect(&rect);
    dockBar->ScreenToClient(&rect);
    m_dockedRect = rect;
}

void WOrvexToolBar::ToggleDocking()
{
    if (m_frame == nullptr)
        return;
    if (m_dockState != BAR_STATE_FLOATING) {
        BarFloat(m_frame, this, m_floatPos.x, m_floatPos.y, CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI));
        return;
    }
    // A bar that never docked goes to the top.
    const int side = BarDockBarId(m_prevDockState) != AFX_IDW_DOCKBAR_FLOAT ? m_prevDockState : BAR_STATE_TOP;
    CControlBar* dockBar = BarGetDockBar(m_frame, side);
    if (dockBar == nullptr)
        return;
    if (m_dockedRect.top == kBarNoPosition || m_dockedRect.IsRectNull()) {
        BarDock(m_frame, this, BarDockBarId(side), nullptr);
    } else {
        CRect rect = m_dockedRect;
        dockBar->ClientToScreen(&rect);
        BarDock(m_frame, this, BarDockBarId(side), &rect);
    }
    m_frame->RecalcLayout();
}

// ---------------------------------------------------------------------------------------------
// The bar drag

CRect WOrvexToolBar::FloatingWindowRect(const CRect& client)
{
    // Measured on a floating frame made for the purpose, so the outline is what floating gives.
    CRect rect = client;
    auto* probe = new WOrvexMiniFrameWnd;
    if (probe->CreateFor(m_frame, kBarFloatingFrameStyle, nullptr)) {
        probe->CalcWindowRect(&rect);
        probe->DestroyWindow();
    } else {
        delete probe;
    }
    return rect;
}

void WOrvexToolBar::StartDrag(int x, int y)
{
    if (m_frame == nullptr)
        return;
    BarDispatchPendingPaints();
    m_dragging = 1;
    m_dragSticky = 1;
    m_dragStart = m_dragPoint = CPoint(x, y);
    m_forceFloat = 0;

    CRect window;
    if (IsFloating())
        m_pDockBar->GetParent()->GetWindowRect(&window);
    else
        GetWindowRect(&window);
    m_horzDragRect = CRect(window.TopLeft(), m_horzSize);
    m_vertDragRect = CRect(window.TopLeft(), m_vertSize);
    m_floatDragRect = IsFloating() ? window : FloatingWindowRect(CRect(window.TopLeft(), m_floatSize));

    m_dragDC.Begin();
    m_dragSide = DockHitTest();
    DragMove(x, y);
    DragLoop();
}

int WOrvexToolBar::DockHitTest()
{
    const int t = ::GetSystemMetrics(SM_CXHTHUMB);
    const CRect thumb(m_dragPoint.x - t, m_dragPoint.y - t, m_dragPoint.x + t, m_dragPoint.y + t);
    if (m_dragSticky) {
        if (thumb.PtInRect(m_dragStart))
            return m_dockState;
        m_dragSticky = 0;
    }
    for (int state : {BAR_STATE_TOP, BAR_STATE_BOTTOM, BAR_STATE_LEFT, BAR_STATE_RIGHT}) {
        CControlBar* dockBar = BarGetDockBar(m_frame, state);
        if (dockBar == nullptr)
            continue;
        CRect target;
        dockBar->GetWindowRect(&target);
        // The palette on a side is an obstacle: the side starts at its inner edge.
        if (CWnd* palette = BarPaletteOnSide(m_frame, BarDockBarId(state))) {
            CRect rcPalette;
            palette->GetWindowRect(&rcPalette);
            switch (state) {
            case BAR_STATE_TOP:
                target.top = rcPalette.bottom;
                break;
            case BAR_STATE_BOTTOM:
                target.bottom = rcPalette.top;
                break;
            case BAR_STATE_LEFT:
                target.left = rcPalette.right;
                break;
            default:
                target.right = rcPalette.left;
                break;
            }
        }
        if (target.Width() == 0)
            target.right = target.left + 1;
        if (target.Height() == 0)
            target.bottom = target.top + 1;
        target.NormalizeRect();
        CRect common;
        if (common.IntersectRect(&target, &thumb))
            return state;
    }
    return BAR_STATE_FLOATING;
}

void WOrvexToolBar::DragMove(int x, int y)
{
    const CSize moved(x - m_dragPoint.x, y - m_dragPoint.y);
    m_dragPoint = CPoint(x, y);
    m_dragSide = m_forceFloat ? BAR_STATE_FLOATING : DockHitTest();
    auto centre = [x, y](CRect& rect) {
        rect.OffsetRect(x - (rect.left + rect.right) / 2, y - (rect.top + rect.bottom) / 2);
    };
    switch (m_dragSide) {
    case BAR_STATE_TOP:
    case BAR_STATE_BOTTOM:
        m_horzDragRect.OffsetRect(moved);
        centre(m_vertDragRect);
        centre(m_floatDragRect);
        break;
    case BAR_STATE_LEFT:
    case BAR_STATE_RIGHT:
        m_vertDragRect.OffsetRect(moved);
        centre(m_horzDragRect);
        centre(m_floatDragRect);
        break;
    default:
        m_floatDragRect.OffsetRect(moved);
        centre(m_horzDragRect);
        centre(m_vertDragRect);
        break;
    }
    DrawDragRect(FALSE);
}

void WOrvexToolBar::DrawDragRect(BOOL erase)
{
    CRect rect;
    CSize frame(1, 1);
    BOOL halftone = FALSE;
    switch (m_dragSide) {
    case BAR_STATE_TOP:
    case BAR_STATE_BOTTOM:
        rect = m_horzDragRect;
        break;
    case BAR_STATE_LEFT:
    case BAR_STATE_RIGHT:
        rect = m_vertDragRect;
        break;
    default:
        rect = m_floatDragRect;
        rect.DeflateRect(1, 1);
        frame = BarFrameOutlineSize();
        halftone = TRUE;
        break;
    }
    if (erase)
        frame = CSize(0, 0);
    m_dragDC.DrawOutline(rect, frame, halftone);
}

BOOL WOrvexToolBar::DragLoop()
{
    BarDragLoopHandlers handlers;
    handlers.move = [this](CPoint point) { DragMove(point.x, point.y); };
    handlers.finish = [this](CPoint) { EndDrag(); };
    handlers.cancel = [this] { CancelDrag(); };
    // Ctrl forces floating while it is held.
    handlers.key = [this](UINT message, WPARAM vk) {
        if (vk != VK_CONTROL || (message != WM_KEYDOWN && message != WM_KEYUP))
            return;
        const int force = message == WM_KEYDOWN ? 1 : 0;
        if (force == m_forceFloat)
            return;
        m_forceFloat = force;
        m_dragSide = m_forceFloat ? BAR_STATE_FLOATING : DockHitTest();
        DrawDragRect(FALSE);
    };
    return BarRunDragLoop(m_hWnd, handlers);
}

void WOrvexToolBar::CancelDrag()
{
    m_dragging = 0;
    if (m_dragDC.Get() == nullptr)
        return;
    DrawDragRect(TRUE);
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_dragDC.End();
}

void WOrvexToolBar::EndDrag()
{
    CancelDrag();
    CFrameWnd* frame = m_frame;
    if (frame == nullptr)
        return;
    if (m_dragSide != BAR_STATE_FLOATING) {
        const UINT dockBarId = BarDockBarId(m_dragSide);
        CRect rect = m_dragDC.LastRect();
        AdjustForPalette(rect, dockBarId);
        BarDock(frame, this, dockBarId, &rect);
        frame->RecalcLayout();
        BarArrange(frame);
    } else if (IsFloating()) {
        ::SetWindowPos(m_pDockBar->GetParent()->m_hWnd, HWND_TOP, m_floatDragRect.left, m_floatDragRect.top, 0, 0,
                                              SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        BarFloat(frame, this, m_floatDragRect.left, m_floatDragRect.top,
                 CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI));
    }
    if (BarModule().customising)
        BarIdleOnce();
    if (::IsWindow(frame->m_hWnd))
        frame->SetFocus();
}

void WOrvexToolBar::AdjustForPalette(CRect& rect, UINT dockBarId)
{
    CWnd* palette = BarPaletteOnSide(m_frame, dockBarId);
    if (palette == nullptr)
        return;
    CRect rcPalette, common;
    palette->GetWindowRect(&rcPalette);
    if (!common.IntersectRect(&rect, &rcPalette))
        return;
    switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP:
        rect.OffsetRect(0, rcPalette.bottom - rect.top);
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        rect.OffsetRect(rcPalette.right - rect.left, 0);
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        rect.OffsetRect(rcPalette.left - rect.right, 0);
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        rect.OffsetRect(0, rcPalette.top - rect.bottom);
        break;
    default:
        break;
    }
}
