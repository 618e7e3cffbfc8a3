// Flyouts (the small bars a flyout button opens) and the press-and-slide tracking that runs in
// them: the pointer pressed on a button slides into the flyout and chooses by releasing.
#include "bars/toolbar/barframe.h"
#include "bars/toolbar/dragoutline.h"
#include "bars/toolbar/orvextoolbar.h"
#include "bars/toolbar/toolbaritem.h"
#include "platform/framework/dockbar.h"
#include "platform/framework/msgmap.h"
#include "platform/window/window.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WFlyoutBar, WOrvexToolBar)

BEGIN_MESSAGE_MAP(WFlyoutBar, WOrvexToolBar)
    ON_WM_KILLFOCUS()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

// Items per column of a flyout below a horizontal bar.
constexpr int kFlyoutRows = 8;

} // namespace

// ---------------------------------------------------------------------------------------------
// Opening and closing

WFlyoutBar* WOrvexToolBar::CreateFlyout(WToolBarItem* opener, int x, int y, int flyoutBarId, BOOL horizontalOwner,
                                        int sizeMode, LPCSTR caption, const std::vector<int>& itemIds)
{
    CloseFlyout();
    BarModuleState& m = BarModule();
    auto* flyout = new WFlyoutBar;
    m.flyout.bar = flyout;
    m.flyout.opener = opener;
    if (!flyout->Create(m_frame, -1, kStyleHidden, kBarWindowId)) {
        m.flyout.bar = nullptr;
        m.flyout.opener = nullptr;
        delete flyout;
        return nullptr;
    }
    flyout->SetWindowText(caption);
    const int cell = 24 + 8 * std::clamp(sizeMode, 0, 2);
    const int n = static_cast<int>(itemIds.size());
    const int rows = std::max(1, (n + kFlyoutRows - 1) / kFlyoutRows);
    const int columns = horizontalOwner ? rows : (n + rows - 1) / rows;
    flyout->SetFloatWidth(columns * cell + 12);
    flyout->m_sizeMode = sizeMode;
    flyout->SetItems(itemIds.data(), n);
    flyout->EnableDocking(CBRS_ALIGN_ANY);
    flyout->m_sourceBarId = flyoutBarId;

    const CSize size = flyout->m_floatSize;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    if (horizontalOwner) {
        if (x + size.cx > screenWidth)
            x = screenWidth - size.cx;
        if (y + size.cy > screenHeight)
            y -= cell + size.cy;
    } else {
        if (x + size.cx > screenWidth)
            x -= cell + size.cx;
        if (y + size.cy > screenHeight)
            y = screenHeight - size.cy;
    }
    flyout->ShowWindow(SW_SHOWNA);
    BarFloat(m_frame, flyout, x, y, CBRS_ALIGN_TOP);
    if (flyout->IsFloating())
        ::SetWindowPos(flyout->m_pDockBar->GetParent()->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    flyout->ShowBar(TRUE, FALSE);
    return flyout;
}

void CloseFlyout()
{
    BarModuleState& m = BarModule();
    if (m.flyout.closing || m.flyout.bar == nullptr)
        return;
    m.flyout.closing = 1;
    WFlyoutBar* flyout = m.flyout.bar;
    CWnd* pMiniFrame = flyout->IsFloating() ? flyout->m_pDockBar->GetParent() : nullptr;
    if (pMiniFrame != nullptr && ::IsWindow(pMiniFrame->m_hWnd))
        pMiniFrame->DestroyWindow();
    m.flyout.closing = 0;
    delete flyout;
    m.flyout.bar = nullptr;
    if (auto* opener = dynamic_cast<WToolBarButton*>(m.flyout.opener))
        opener->SetDown(FALSE);
    m.flyout.opener = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The flyout's own handling

void WFlyoutBar::OnKillFocus(CWnd* pNewWnd)
{
    WOrvexToolBar::OnKillFocus(pNewWnd);
    if (BarModule().flyout.bar == this && !m_pressTracking)
        CloseFlyout();
}

void WFlyoutBar::OnKeyDown(UINT, UINT, UINT)
{
    CFrameWnd* frame = m_frame;
    if (frame != nullptr)
        frame->SetFocus();
    CloseFlyout();
}

void WFlyoutBar::OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { OnKeyDown(nChar, nRepCnt, nFlags); }

LRESULT WFlyoutBar::OnNcHitTest(CPoint) { return HTCLIENT; }

void WFlyoutBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    WToolBarItem* item = ItemAt(point);
    WToolBarItem* opener = BarModule().flyout.opener;
    WOrvexToolBar* openerBar = opener != nullptr ? opener->Bar() : nullptr;
    if (item != nullptr && !item->IsSeparator() && openerBar != nullptr && openerBar->m_flyoutMode) {
        CPoint inOpener = point;
        ClientToScreen(&inOpener);
        openerBar->ScreenToClient(&inOpener);
        openerBar->StartPressTracking(nFlags, inOpener.x, inOpener.y);
        return;
    }
    WOrvexToolBar::OnLButtonDown(nFlags, point);
}

void WFlyoutBar::EndDrag()
{
    // Dragging a flyout tears its source bar off; the flyout itself stays where it is.
    CancelDrag();
    CFrameWnd* frame = m_frame;
    WOrvexToolBar* source = BarFindById(m_sourceBarId, frame);
    if (source == nullptr || frame == nullptr)
        return;
    if (m_dragSide == BAR_STATE_FLOATING) {
        source->ShowBar(TRUE, FALSE);
        source->SetFloatWidth(m_floatWrapWidth);
        BarFloat(frame, source, m_floatDragRect.left, m_floatDragRect.top, CBRS_ALIGN_TOP);
    } else {
        source->ShowBar(TRUE, FALSE);
        CRect rect = m_dragDC.LastRect();
        BarDock(frame, source, BarDockBarId(m_dragSide), &rect);
        frame->RecalcLayout();
    }
    // The flyout closes when the frame takes the focus.
    frame->SetFocus();
    CloseFlyout();
}

// ---------------------------------------------------------------------------------------------
// Press and slide

WOrvexToolBar* WOrvexToolBar::TrackTargetBar(CPoint screen, WToolBarItem*& item)
{
    item = nullptr;
    WOrvexToolBar* target = BarAt(screen.x, screen.y);
    WFlyoutBar* flyout = BarModule().flyout.bar;
    if (target != nullptr && target != this && target != flyout)
        target = nullptr;
    if (target != nullptr) {
        CPoint client = screen;
        target->ScreenToClient(&client);
        item = target->ItemAt(client);
    }
    if (item == nullptr)
        target = flyout != nullptr ? static_cast<WOrvexToolBar*>(flyout) : this;
    return target;
}

void WOrvexToolBar::StartPressTracking(UINT flags, int x, int y)
{
    BarDispatchPendingPaints();
    m_pressTracking = 1;
    PressTrackMove(flags, x, y);
    PressTrackLoop();
}

BOOL WOrvexToolBar::PressTrackLoop()
{
    if (::GetCapture() != nullptr)
        return FALSE;
    HWND hWnd = m_hWnd;
    SetCapture();
    MSG msg;
    while (::GetCapture() == hWnd) {
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // The points of the loop are this bar's client coordinates.
            CPoint point = BarMessageScreenPoint(msg);
            ScreenToClient(&point);
            if (msg.message == WM_MOUSEMOVE) {
                PressTrackMove(static_cast<UINT>(msg.wParam), point.x, point.y);
            } else {
                PressTrackRelease(static_cast<UINT>(msg.wParam), point.x, point.y);
                return TRUE;
            }
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (::IsWindow(hWnd))
        EndPressTracking();
    return FALSE;
}

void WOrvexToolBar::PressTrackMove(UINT flags, int x, int y)
{
    CPoint screen(x, y);
    ClientToScreen(&screen);
    WToolBarItem* item = nullptr;
    WOrvexToolBar* target = TrackTargetBar(screen, item);
    CPoint client = screen;
    target->ScreenToClient(&client);
    if (target->m_flyoutMode) {
        const std::vector<WToolBarItem*> items = target->Items();
        for (WToolBarItem* other : items) {
            if (other != item && other->IsEnabled() && target->ItemIndex(other) >= 0)
                other->OnTrackRelease(flags, client);
        }
    }
    if (item != nullptr && item->IsEnabled())
        item->OnTrackEnter(flags, client);
}

void WOrvexToolBar::PressTrackRelease(UINT flags, int x, int y)
{
    EndPressTracking();
    CPoint screen(x, y);
    ClientToScreen(&screen);
    WToolBarItem* item = nullptr;
    WOrvexToolBar* target = TrackTargetBar(screen, item);
    if (item != nullptr) {
        if (item->IsEnabled()) {
            CPoint client = screen;
            target->ScreenToClient(&client);
            item->OnTrackRelease(flags, client);
        }
        return;
    }
    WFlyoutBar* flyout = BarModule().flyout.bar;
    if (flyout == nullptr)
        return;
    CRect rcFlyout;
    flyout->GetWindowRect(&rcFlyout);
    if (rcFlyout.PtInRect(screen))
        return;
    if (WToolBarItem* opener = BarModule().flyout.opener) {
        CRect rcOpener;
        opener->GetRect(rcOpener);
        opener->Bar()->ClientToScreen(&rcOpener);
        if (rcOpener.PtInRect(screen))
            return;
    }
    CloseFlyout();
}

void WOrvexToolBar::EndPressTracking()
{
    m_pressTracking = 0;
    if (WFlyoutBar* flyout = BarModule().flyout.bar)
        flyout->SetFocus();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// ---------------------------------------------------------------------------------------------
// Bars under a point

WOrvexToolBar* BarAt(int x, int y)
{
    for (HWND hWnd = ::WindowFromPoint(POINT{x, y}); hWnd != nullptr;) {
        if (static_cast<UINT>(::GetDlgCtrlID(hWnd)) == kBarWindowId) {
            if (auto* bar = dynamic_cast<WOrvexToolBar*>(CWnd::FromHandlePermanent(hWnd)))
                return bar;
        }
        if (!(::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
            break;
        hWnd = ::GetParent(hWnd);
    }
    return nullptr;
}

WOrvexToolBar* BarNear(int x, int y, const CRect& outline)
{
    if (WOrvexToolBar* bar = BarAt(x, y))
        return bar;
    for (int step = 8; x - step + 8 > outline.left || x + step - 8 < outline.right; step += 8) {
        if (WOrvexToolBar* bar = BarAt(std::max(x - step, static_cast<int>(outline.left)), y))
            return bar;
        if (WOrvexToolBar* bar = BarAt(std::min(x + step, static_cast<int>(outline.right)), y))
            return bar;
    }
    return nullptr;
}
