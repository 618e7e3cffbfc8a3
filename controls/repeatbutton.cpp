#include "controls/repeatbutton.h"

#include "foundation/look3d.h"
#include "platform/framework/msgmap.h"

BEGIN_MESSAGE_MAP(WRepeatButton, CBitmapButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

WRepeatButton::WRepeatButton(UINT direction, UINT period)
    : m_direction(direction), m_period(period)
{
}

void WRepeatButton::post(UINT message, int button)
{
    ::PostMessage(::GetParent(m_hWnd), message, static_cast<WPARAM>(button), static_cast<LPARAM>(m_direction));
}

// The button's own press handling is left out, so no click notification follows.
void WRepeatButton::press(int button)
{
    SetCapture();
    m_bPointerInside = TRUE;
    post(WM_REPEATBUTTON_STEP, button);
    SetState(TRUE);
    SetTimer(static_cast<UINT_PTR>(button + 1), 2 * m_period, nullptr);
}

void WRepeatButton::release(int button)
{
    ::ReleaseCapture();
    post(WM_REPEATBUTTON_RELEASE, button);
    SetState(FALSE);
    KillTimer(static_cast<UINT_PTR>(button + 1));
}

void WRepeatButton::OnLButtonDown(UINT, CPoint)
{
    press(0);
}

void WRepeatButton::OnRButtonDown(UINT, CPoint)
{
    press(1);
}

void WRepeatButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) {
        CRect client;
        GetClientRect(&client);
        m_bPointerInside = client.PtInRect(point);
        SetState(m_bPointerInside);
    }
}

void WRepeatButton::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == 1 || nIDEvent == 2) {
        int button = static_cast<int>(nIDEvent) - 1;
        if (m_bPointerInside)
            post(WM_REPEATBUTTON_STEP, button);
        SetTimer(nIDEvent, m_period, nullptr);
    }
    Default();
}

void WRepeatButton::OnLButtonUp(UINT, CPoint)
{
    release(0);
}

void WRepeatButton::OnRButtonUp(UINT, CPoint)
{
    release(1);
}

void WRepeatButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    UINT state = m_direction;
    if (lpDIS->itemState & ODS_SELECTED)
        state |= BTN_CHECKED; // the pushed look: contents moved by a pixel
    BtnDrawArrowButton(lpDIS->hDC, &lpDIS->rcItem, state);
}
