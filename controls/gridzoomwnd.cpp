#include "controls/gridzoomwnd.h"

#include "controls/gridpicker.h"
#include "platform/framework/msgmap.h"

BEGIN_MESSAGE_MAP(WGridZoomWnd, CWnd)
    ON_WM_MOUSEACTIVATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL WGridZoomWnd::Create(int index, const RECT& rect, WGridPicker* owner)
{
    m_pOwner = owner;
    m_index = index;
    LPCSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW));
    // Made hidden and shown without activation, so that the grid keeps the focus.
    if (!CreateEx(0, className, nullptr, WS_POPUP | WS_BORDER, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, owner->GetSafeHwnd(), nullptr))
        return FALSE;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

void WGridZoomWnd::MoveTo(int index, POINT point)
{
    if (index == m_index)
        return;
    SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_index = index;
    Invalidate(TRUE);
}

int WGridZoomWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return MA_NOACTIVATE;
}

void WGridZoomWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    if (m_pOwner->GetLeadingCount() != 0 && m_index == -1)
        m_pOwner->DrawLeadingCell(hdc, client);
    else
        m_pOwner->DrawCell(hdc, m_index, client.left, client.top, client.right, client.bottom);
    ::EndPaint(m_hWnd, &ps);
}
