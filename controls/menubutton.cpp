#include "controls/menubutton.h"

#include "foundation/look3d.h"
#include "platform/framework/app.h"
#include "platform/framework/devicecontext.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/system/clock.h"
#include "platform/window/menu.h"

#include <cstring>

BEGIN_MESSAGE_MAP(WMenuButton, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYUP()
    ON_MESSAGE(WM_SYSKEYUP, OnSysKeyUp)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
END_MESSAGE_MAP()

namespace {

constexpr char kClassName[] = "WMenuButton";
// The text whose width makes room for the triangle after the caption.
constexpr char kTriangleRoom[] = "NN";

// A frame of one-pixel lines: top and left in one colour, bottom and right in another.
void frameRect(HDC hdc, const RECT& rc, COLORREF topLeft, COLORREF bottomRight)
{
    {
        UiPen pen(hdc, topLeft);
        UiPolyline(hdc, {{rc.left, rc.bottom - 1}, {rc.left, rc.top}, {rc.right, rc.top}});
    }
    UiPen pen(hdc, bottomRight);
    UiPolyline(hdc, {{rc.right - 1, rc.top + 1}, {rc.right - 1, rc.bottom - 1}, {rc.left, rc.bottom - 1}});
}

} // namespace

void WMenuButtonRegisterClass()
{
    HINSTANCE hInstance = AfxGetResourceHandle();
    WNDCLASS wc{};
    if (::GetClassInfo(hInstance, kClassName, &wc))
        return;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &::DefWindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    ::RegisterClass(&wc);
}

BOOL WMenuButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nId, CMenu* pMenu,
                         CWnd* pTarget)
{
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CWnd::Create(lpszClass, lpszCaption, dwStyle | WS_CHILD, rect, pParent, nId))
        return FALSE;
    SetMenu(pMenu, pTarget);
    return TRUE;
}

void WMenuButton::SetMenu(CMenu* pMenu, CWnd* pTarget)
{
    m_pMenu = pMenu;
    m_pTarget = pTarget ? pTarget : AfxGetMainWnd();
}

void WMenuButton::notifyParent(WORD nCode)
{
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), nCode), reinterpret_cast<LPARAM>(m_hWnd));
}

void WMenuButton::OnMenuOpen()
{
    notifyParent(NOTIFY_MENU_OPEN);
}

void WMenuButton::OnMenuClose()
{
    notifyParent(NOTIFY_MENU_CLOSE);
}

void WMenuButton::ShowMenu()
{
    HWND hWnd = m_hWnd;
    OnMenuOpen();
    if (!::IsWindow(hWnd))
        return;
    m_bPressed = TRUE;
    Invalidate(FALSE);
    if (m_pMenu && m_pMenu->GetSafeHmenu()) {
        RECT rc{};
        GetWindowRect(&rc);
        ::TrackPopupMenu(m_pMenu->GetSafeHmenu(), TPM_LEFTALIGN | TPM_LEFTBUTTON, rc.left, rc.bottom, 0,
                         m_pTarget ? m_pTarget->GetSafeHwnd() : nullptr, &rc);
        if (!::IsWindow(hWnd))
            return;
        m_dwCloseTime = ::GetTickCount();
    }
    m_bPressed = FALSE;
    Invalidate(FALSE);
    OnMenuClose();
}

void WMenuButton::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
    // The unsigned difference also holds across the wrap of the tick count.
    if (::GetTickCount() - m_dwCloseTime > kReopenGuardMs)
        ShowMenu();
}

void WMenuButton::openByMnemonic(UINT nKey)
{
    CString strCaption;
    GetWindowText(strCaption);
    const char* pAmp = std::strchr(static_cast<LPCSTR>(strCaption), '&');
    if (pAmp && pAmp[1] != '\0' && static_cast<int>(static_cast<signed char>(pAmp[1])) == static_cast<int>(nKey))
        ShowMenu();
}

void WMenuButton::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == VK_SPACE)
        ShowMenu();
    else
        openByMnemonic(nChar);
}

LRESULT WMenuButton::OnSysKeyUp(WPARAM wParam, LPARAM)
{
    openByMnemonic(static_cast<UINT>(wParam));
    return 0;
}

void WMenuButton::OnSetFocus(CWnd*)
{
    Invalidate(TRUE);
    UpdateWindow();
}

void WMenuButton::OnKillFocus(CWnd*)
{
    Invalidate(TRUE);
    UpdateWindow();
}

void WMenuButton::OnEnable(BOOL)
{
    Default();
    Invalidate(FALSE);
}

LRESULT WMenuButton::OnGetDlgCode(WPARAM, LPARAM)
{
    return DLGC_BUTTON;
}

void WMenuButton::drawTriangle(HDC hdc, const RECT& text, int dx, int dy, COLORREF colour) const
{
    const int h = text.bottom - text.top;
    int n = h - 6;
    if (n % 2 == 0)
        ++n;
    int x = text.right - n - 1 + dx;
    int y = text.top + (h - n / 2) / 2 + dy;
    UiPen pen(hdc, colour);
    for (; n > 0; n -= 2, ++x, ++y)
        UiLine(hdc, x, y, x + n, y);
}

void WMenuButton::OnPaint()
{
    CPaintDC paint(this);
    RECT client{};
    GetClientRect(&client);
    HDC hdcWindow = paint.GetSafeHdc();
    HDC hdc = ::CreateCompatibleDC(hdcWindow);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hdcWindow, client.right, client.bottom);
    {
        DcSelect bitmap(hdc, hBitmap);
        {
            DcSave save(hdc);
            const RECT inner{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
            if (!m_bPressed) {
                HBRUSH hFace = ::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
                ::FillRect(hdc, &client, hFace);
                ::DeleteObject(hFace);
                frameRect(hdc, client, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_WINDOWFRAME));
                frameRect(hdc, inner, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNSHADOW));
            } else {
                // A 50 % dither of the face and highlight colours.
                ::SetBkColor(hdc, ::GetSysColor(COLOR_BTNFACE));
                ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
                ::FillRect(hdc, &client, static_cast<HBRUSH>(CDC::GetHalftoneBrush()->GetSafeHandle()));
                frameRect(hdc, client, ::GetSysColor(COLOR_WINDOWFRAME), ::GetSysColor(COLOR_BTNHIGHLIGHT));
                frameRect(hdc, inner, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNFACE));
            }
        }
        ::SetBkMode(hdc, TRANSPARENT);
        HFONT hFont = GetParent() ? reinterpret_cast<HFONT>(GetParent()->SendMessage(WM_GETFONT)) : nullptr;
        DcSelect font(hdc, hFont);
        CString strCaption;
        GetWindowText(strCaption);
        SIZE caption{};
        SIZE room{};
        ::GetTextExtentPoint32(hdc, strCaption, strCaption.GetLength(), &caption);
        ::GetTextExtentPoint32(hdc, kTriangleRoom, 2, &room);
        const int width = caption.cx + room.cx;
        RECT text{(client.right - width) / 2, (client.bottom - room.cy) / 2 - 1, 0, 0};
        text.right = text.left + width;
        text.bottom = text.top + room.cy;
        if (m_bPressed)
            ::OffsetRect(&text, 1, 1);
        const UINT format = DT_LEFT | DT_SINGLELINE | DT_NOCLIP;
        if (IsWindowEnabled()) {
            ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNTEXT));
            ::DrawText(hdc, strCaption, -1, &text, format);
            drawTriangle(hdc, text, 0, 0, ::GetSysColor(COLOR_BTNTEXT));
        } else {
            RECT moved = text;
            ::OffsetRect(&moved, 1, 1);
            ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            ::DrawText(hdc, strCaption, -1, &moved, format);
            ::SetTextColor(hdc, ::GetSysColor(COLOR_BTNSHADOW));
            ::DrawText(hdc, strCaption, -1, &text, format);
            drawTriangle(hdc, text, 1, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
            drawTriangle(hdc, text, 0, 0, ::GetSysColor(COLOR_BTNSHADOW));
        }
        if (::GetFocus() == m_hWnd) {
            RECT focus{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
            ::DrawFocusRect(hdc, &focus);
        }
        ::BitBlt(hdcWindow, 0, 0, client.right, client.bottom, hdc, 0, 0, SRCCOPY);
    }
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
}
