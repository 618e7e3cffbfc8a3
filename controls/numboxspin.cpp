// The spin area of the number box: layout, drawing, the arrows and the strip between them under
// the mouse, the up and down keys, and the repeat timers.
#include "controls/numbox.h"

#include "foundation/look3d.h"
#include "platform/framework/app.h"

namespace {

// BtnDrawArrowButton states of the arrows.
constexpr UINT kNbxUpArrow = 0x830;
constexpr UINT kNbxDownArrow = 0x230;
constexpr UINT kNbxPressed = 0x2;
constexpr UINT kNbxDisabled = 0x4;

// The width of the spin area at the right of the box.
constexpr int kNbxSpinWidth = 14;

// The cursor over the strip, loaded once for every box.
HCURSOR nbxDragCursor()
{
    static HCURSOR s_hCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(WNumbox::IDC_DRAG_CURSOR));
    return s_hCursor;
}

} // namespace

void WNumbox::computeLayout()
{
    RECT client;
    GetClientRect(&client);
    m_rcEdit = client;
    m_rcEdit.right -= kNbxSpinWidth;
    m_rcSpin = {client.right - kNbxSpinWidth, client.top + 3, client.right - 2, client.bottom - 3};
    int height = m_rcSpin.bottom - m_rcSpin.top;
    m_rcUp = {m_rcSpin.left, m_rcSpin.top, m_rcSpin.right, m_rcSpin.top + height / 2 - 1};
    m_rcDown = {m_rcSpin.left, m_rcUp.bottom + 2, m_rcSpin.right, m_rcSpin.bottom};
    if (m_rcUp.right - m_rcUp.left < m_rcUp.bottom - m_rcUp.top) {
        m_rcUp.bottom -= 1;
        m_rcDown.top += 1;
    }
    if (height % 2 != 0)
        m_rcDown.top += 1;
    m_rcStrip = {m_rcSpin.left, m_rcUp.bottom, m_rcSpin.right, m_rcDown.top};
}

void WNumbox::drawArrow(BOOL up, BOOL pressed)
{
    CClientDC dc(this);
    ::BtnDrawArrowButton(dc.m_hDC, up ? &m_rcUp : &m_rcDown, (up ? kNbxUpArrow : kNbxDownArrow) | (pressed ? kNbxPressed : 0));
}

void WNumbox::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.m_hDC;
    BOOL enabled = IsWindowEnabled();
    UINT state = enabled ? 0 : kNbxDisabled;
    if (::RectVisible(hdc, &m_rcUp))
        ::BtnDrawArrowButton(hdc, &m_rcUp, kNbxUpArrow | state);
    if (::RectVisible(hdc, &m_rcDown))
        ::BtnDrawArrowButton(hdc, &m_rcDown, kNbxDownArrow | state);
    COLORREF strip = ::GetSysColor(enabled ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    COLORREF edge = ::GetSysColor(enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    HBRUSH hBrush = ::CreateSolidBrush(strip);
    ::FillRect(hdc, &m_rcStrip, hBrush);
    ::DeleteObject(hBrush);
    {
        UiPen pen(hdc, edge);
        ::UiLine(hdc, m_rcStrip.right - 1, m_rcStrip.bottom - 1, m_rcStrip.right - 1, m_rcStrip.top - 1);
        ::UiLine(hdc, m_rcUp.right - 1, m_rcUp.top - 1, m_rcUp.left - 1, m_rcUp.top - 1);
    }
    {
        UiPen pen(hdc, ::GetSysColor(COLOR_BTNSHADOW));
        ::UiLine(hdc, m_rcUp.right + 1, m_rcUp.top - 2, m_rcUp.left - 1, m_rcUp.top - 2);
    }
    UiPen pen(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    ::UiPolyline(hdc, {{m_rcDown.left - 1, m_rcDown.bottom}, {m_rcDown.right + 1, m_rcDown.bottom},
                       {m_rcDown.right + 1, m_rcUp.top - 2}});
}

void WNumbox::OnLButtonDown(UINT, CPoint point)
{
    HWND hBox = m_hWnd;
    SetFocus();
    if (::IsWindow(hBox) && (::GetKeyState(VK_LBUTTON) & 0x8000)) {
        if (::PtInRect(&m_rcStrip, point)) {
            CClientDC dc(this);
            ::BtnDrawArrowButton(dc.m_hDC, &m_rcUp, kNbxUpArrow | kNbxPressed);
            ::BtnDrawArrowButton(dc.m_hDC, &m_rcDown, kNbxDownArrow | kNbxPressed);
            dc.FillSolidRect(&m_rcStrip, ::GetSysColor(COLOR_WINDOWFRAME));
            RECT inside = m_rcStrip;
            ::InflateRect(&inside, -1, -1);
            dc.FillSolidRect(&inside, ::GetSysColor(COLOR_BTNSHADOW));
            m_bDragging = TRUE;
            m_nDirection = 0;
            m_ptLast = point;
        } else if (::PtInRect(&m_rcUp, point)) {
            drawArrow(TRUE, TRUE);
            m_nDirection = 1;
        } else if (::PtInRect(&m_rcDown, point)) {
            drawArrow(FALSE, TRUE);
            m_nDirection = -1;
        }
        m_bTracking = TRUE;
        m_bPointerOutside = FALSE;
        Step(0);
        if (!m_bDragging)
            SetTimer(TIMER_FIRST, FIRST_DELAY);
        SetCapture();
    }
    Default();
}

void WNumbox::OnMouseMove(UINT, CPoint point)
{
    if (m_bDragging) {
        int half = (m_rcStrip.bottom - m_rcStrip.top) / 2;
        if (half < 1)
            half = 1;
        int before = m_ptLast.y / half;
        int now = point.y / half;
        if (before != now) {
            m_ptLast = point;
            Step(before - now);
        }
    } else if (m_bTracking) {
        const RECT& arrow = m_nDirection >= 0 ? m_rcUp : m_rcDown;
        if (::PtInRect(&arrow, point)) {
            drawArrow(m_nDirection >= 0, TRUE);
            m_bPointerOutside = FALSE;
        } else {
            m_bPointerOutside = TRUE;
            m_nElapsed = 0;
            InvalidateRect(&arrow, FALSE);
        }
    } else {
        ::SetCursor(::PtInRect(&m_rcStrip, point) ? nbxDragCursor() : ::LoadCursor(nullptr, IDC_ARROW));
    }
}

void WNumbox::endRepeat()
{
    KillTimer(TIMER_FIRST);
    KillTimer(TIMER_REPEAT);
    m_nElapsed = 0;
    HWND hBox = m_hWnd;
    Invalidate(FALSE);
    UpdateWindow();
    if (m_bValueShown) {
        Notify(NBXN_RELEASE);
        if (::IsWindow(hBox))
            Notify(NBXN_COMMIT);
    }
}

void WNumbox::OnLButtonUp(UINT, CPoint)
{
    if (!m_bTracking)
        return;
    m_bTracking = FALSE;
    m_bDragging = FALSE;
    m_nDirection = 0;
    ::ReleaseCapture();
    endRepeat();
}

void WNumbox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_FIRST) {
        KillTimer(TIMER_FIRST);
        SetTimer(TIMER_REPEAT, REPEAT_PERIOD);
    } else if (nIDEvent == TIMER_REPEAT) {
        m_nElapsed += static_cast<int>(REPEAT_PERIOD);
        if (!m_bPointerOutside)
            Step(0);
    }
}

void WNumbox::OnKeyDown(UINT nChar, UINT, UINT nFlags)
{
    // Only the first press acts: the keyboard's own repeat is replaced by the timers.
    if ((nChar != VK_UP && nChar != VK_DOWN) || (nFlags & 0x4000) || (m_dwStyle & NBXS_NOKEYSTEP))
        return;
    m_nDirection = nChar == VK_UP ? 1 : -1;
    drawArrow(nChar == VK_UP, TRUE);
    m_bKeyRepeat = TRUE;
    m_bPointerOutside = FALSE;
    Step(0);
    SetTimer(TIMER_FIRST, FIRST_DELAY);
}

void WNumbox::OnKeyUp(UINT nChar, UINT, UINT)
{
    if ((nChar != VK_UP && nChar != VK_DOWN) || (m_dwStyle & NBXS_NOKEYSTEP))
        return;
    m_nDirection = 0;
    m_bKeyRepeat = FALSE;
    endRepeat();
}
