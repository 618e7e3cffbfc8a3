#include "platform/framework/scrollview.h"

#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

namespace {

// A logical size in device units of the mapping mode (the screen's resolution).
CSize logicalToDevice(int nMapMode, SIZE size)
{
    DcWindow hdc(nullptr);
    ::SetMapMode(hdc, nMapMode);
    POINT pt{size.cx, size.cy};
    ::LPtoDP(hdc, &pt, 1);
    POINT origin{0, 0};
    ::LPtoDP(hdc, &origin, 1);
    return CSize(std::abs(pt.x - origin.x), std::abs(pt.y - origin.y));
}

} // namespace

// A bar of the view: its own bar, or the control that a parent shares with it.
CScrollView::Bar CScrollView::bar(int nBar) const
{
    if (CScrollBar* pControl = GetScrollBarCtrl(nBar))
        return Bar{pControl->m_hWnd, SB_CTL};
    return Bar{m_hWnd, nBar};
}

int CScrollView::barPos(int nBar) const
{
    const Bar b = bar(nBar);
    return ::GetScrollPos(b.hWnd, b.nBar);
}

void CScrollView::setBarPos(int nBar, int nPos)
{
    const Bar b = bar(nBar);
    ::SetScrollPos(b.hWnd, b.nBar, nPos, TRUE);
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = logicalToDevice(nMapMode, sizeTotal);
    m_pageDev = logicalToDevice(nMapMode, sizePage);
    m_lineDev = logicalToDevice(nMapMode, sizeLine);
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != nullptr) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(barPos(SB_HORZ), barPos(SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const
{
    CPoint pt = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT) {
        DcWindow hdc(nullptr);
        ::SetMapMode(hdc, m_nMapMode);
        ::DPtoLP(hdc, &pt, 1);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    if (m_nMapMode != MM_TEXT) {
        {
            DcWindow hdc(nullptr);
            ::SetMapMode(hdc, m_nMapMode);
            ::LPtoDP(hdc, &pt, 1);
        }
        pt.y = std::abs(pt.y);
    }
    CPoint current = GetDeviceScrollPosition();
    int x = std::clamp(static_cast<int>(pt.x), 0, scrollLimit(SB_HORZ));
    int y = std::clamp(static_cast<int>(pt.y), 0, scrollLimit(SB_VERT));
    setBarPos(SB_HORZ, x);
    setBarPos(SB_VERT, y);
    ScrollWindow(current.x - x, current.y - y);
}

int CScrollView::scrollLimit(int nBar) const
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    const Bar b = bar(nBar);
    if (!::GetScrollInfo(b.hWnd, b.nBar, &info))
        return 0;
    return std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
}

void CScrollView::UpdateBars()
{
    if (m_bInsideUpdate || m_hWnd == nullptr)
        return;
    m_bInsideUpdate = TRUE;
    // A shared bar control takes no room from the view; an own bar does.
    const bool bOwnH = GetScrollBarCtrl(SB_HORZ) == nullptr;
    const bool bOwnV = GetScrollBarCtrl(SB_VERT) == nullptr;
    const int cxBar = bOwnV ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const int cyBar = bOwnH ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    // The client area with no own bars shown; a bar takes room from the other direction.
    CRect rcClient;
    GetClientRect(&rcClient);
    DWORD dwStyle = GetStyle();
    if (bOwnV && (dwStyle & WS_VSCROLL))
        rcClient.right += cxBar;
    if (bOwnH && (dwStyle & WS_HSCROLL))
        rcClient.bottom += cyBar;
    CSize client = rcClient.Size();
    bool bNeedH = m_totalDev.cx > client.cx;
    bool bNeedV = m_totalDev.cy > client.cy;
    if (bNeedH && !bNeedV)
        bNeedV = m_totalDev.cy > client.cy - cyBar;
    if (bNeedV && !bNeedH)
        bNeedH = m_totalDev.cx > client.cx - cxBar;
    if (bNeedV)
        client.cx -= cxBar;
    if (bNeedH)
        client.cy -= cyBar;

    CPoint before = GetDeviceScrollPosition();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    info.nPage = bNeedH ? static_cast<UINT>(client.cx) : 0;
    Bar h = bar(SB_HORZ);
    ::SetScrollInfo(h.hWnd, h.nBar, &info, TRUE);
    info.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    info.nPage = bNeedV ? static_cast<UINT>(client.cy) : 0;
    Bar v = bar(SB_VERT);
    ::SetScrollInfo(v.hWnd, v.nBar, &info, TRUE);
    // An own bar comes and goes; a shared control stays and is enabled only when needed.
    showBar(SB_HORZ, bNeedH);
    showBar(SB_VERT, bNeedV);
    // A position beyond the new range comes back, and the contents move with it.
    int x = std::min(static_cast<int>(before.x), scrollLimit(SB_HORZ));
    int y = std::min(static_cast<int>(before.y), scrollLimit(SB_VERT));
    setBarPos(SB_HORZ, bNeedH ? x : 0);
    setBarPos(SB_VERT, bNeedV ? y : 0);
    CPoint after = GetDeviceScrollPosition();
    if (after != before)
        Invalidate(TRUE);
    m_bInsideUpdate = FALSE;
}

void CScrollView::showBar(int nBar, BOOL bShow)
{
    if (CScrollBar* pControl = GetScrollBarCtrl(nBar))
        ::EnableWindow(pControl->m_hWnd, bShow);
    else
        ::ShowScrollBar(m_hWnd, nBar, bShow);
}

void CScrollView::OnPrepareDC(CDC* pDC)
{
    pDC->SetMapMode(m_nMapMode != 0 ? m_nMapMode : MM_TEXT);
    CPoint pt = GetDeviceScrollPosition();
    pDC->SetViewportOrg(-pt.x, -pt.y);
    CView::OnPrepareDC(pDC);
}

void CScrollView::FillOutsideRect(CDC* pDC, CBrush* pBrush)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CPoint pt = GetDeviceScrollPosition();
    // In device units, without the viewport shift of OnPrepareDC.
    DcSave saved(pDC->GetSafeHdc());
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    CRect rcRight(m_totalDev.cx - pt.x, rcClient.top, rcClient.right, rcClient.bottom);
    if (!rcRight.IsRectEmpty())
        pDC->FillRect(&rcRight, pBrush);
    CRect rcBottom(rcClient.left, m_totalDev.cy - pt.y, std::min(rcClient.right, rcRight.left), rcClient.bottom);
    if (!rcBottom.IsRectEmpty())
        pDC->FillRect(&rcBottom, pBrush);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    // The low byte is the horizontal code, the high byte the vertical one (0xFF: none).
    CSize move(0, 0);
    auto amount = [&](UINT nCode, int nBar, int nLine, int nPage) {
        int nCurrent = barPos(nBar);
        switch (nCode) {
        case SB_TOP: return -nCurrent;
        case SB_BOTTOM: return scrollLimit(nBar) - nCurrent;
        case SB_LINEUP: return -nLine;
        case SB_LINEDOWN: return nLine;
        case SB_PAGEUP: return -nPage;
        case SB_PAGEDOWN: return nPage;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: return static_cast<int>(nPos) - nCurrent;
        default: return 0;
        }
    };
    if (LOBYTE(nScrollCode) != 0xFF)
        move.cx = amount(LOBYTE(nScrollCode), SB_HORZ, m_lineDev.cx, m_pageDev.cx);
    if (HIBYTE(nScrollCode) != 0xFF)
        move.cy = amount(HIBYTE(nScrollCode), SB_VERT, m_lineDev.cy, m_pageDev.cy);
    return OnScrollBy(move, bDoScroll);
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    CPoint current = GetDeviceScrollPosition();
    int x = std::clamp(static_cast<int>(current.x + sizeScroll.cx), 0, scrollLimit(SB_HORZ));
    int y = std::clamp(static_cast<int>(current.y + sizeScroll.cy), 0, scrollLimit(SB_VERT));
    if (x == current.x && y == current.y)
        return FALSE;
    if (bDoScroll) {
        setBarPos(SB_HORZ, x);
        setBarPos(SB_VERT, y);
        ScrollWindow(current.x - x, current.y - y);
    }
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Ctrl and Shift with the wheel are a window's own gestures, not scrolling.
    if (nFlags & (MK_CONTROL | MK_SHIFT))
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    // The view scrolls down its vertical bar, or along the horizontal one when it has no other.
    const bool bVert = scrollLimit(SB_VERT) > 0;
    if (!bVert && scrollLimit(SB_HORZ) <= 0)
        return CView::OnMouseWheel(nFlags, zDelta, pt);
    // A fine wheel sends parts of a notch: they add up until a whole notch has turned.
    m_nWheelRest += zDelta;
    const int nNotches = m_nWheelRest / WHEEL_DELTA;
    m_nWheelRest -= nNotches * WHEEL_DELTA;
    if (nNotches == 0)
        return TRUE;
    UINT nLines = 3;
    ::SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    const int nLine = bVert ? m_lineDev.cy : m_lineDev.cx;
    const int nPage = bVert ? m_pageDev.cy : m_pageDev.cx;
    // A notch moves the lines the system asks for, never more than a page.
    int nStep = nPage;
    if (nLines != WHEEL_PAGESCROLL)
        nStep = std::min(nPage, static_cast<int>(nLines) * nLine);
    // Turning the wheel away from the user (a positive delta) shows what lies above.
    const int nMove = -nNotches * nStep;
    return OnScrollBy(bVert ? CSize(0, nMove) : CSize(nMove, 0), TRUE);
}
