#include "controls/morebtn.h"

#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <cstring>
#include <strings.h>

namespace {

// What every more-button shares: whether the one pressed shows pushed.
struct MoreButtonModule {
    // Shared by every drop button; only the one holding the capture uses it: 1 while the pointer
    // is over the pressed button.
    int moreBtnPressed = 0;
};

MoreButtonModule& moreButtonModule()
{
    static MoreButtonModule state;
    return state;
}

DWORD moreBtnState(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLong(hwnd, 0));
}

bool isMoreBtn(HWND hwnd)
{
    char name[32];
    return hwnd && GetClassName(hwnd, name, sizeof(name)) && strcasecmp(name, MOREBTN_CLASS) == 0;
}

void moreBtnNotify(HWND hwnd)
{
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), 0), reinterpret_cast<LPARAM>(hwnd));
}

void moreBtnRepaintNow(HWND hwnd)
{
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

UINT moreBtnArrowFlag(DWORD state)
{
    switch (state & MBS_ARROWMASK) {
    case MBS_UP: return BTN_ARROW_UP;
    case MBS_DOWN: return BTN_ARROW_DOWN;
    case MBS_LEFT: return BTN_ARROW_LEFT;
    case MBS_RIGHT: return BTN_ARROW_RIGHT;
    default: return 0;
    }
}

void moreBtnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const DWORD state = moreBtnState(hwnd);
    const bool pushed = GetCapture() == hwnd && moreButtonModule().moreBtnPressed;
    const bool disabled = !IsWindowEnabled(hwnd);
    // The face flag, then the pushed look (contents moved by a pixel) or the disabled look.
    UINT flags = moreBtnArrowFlag(state) | BTN_KEEPFACE;
    if (pushed)
        flags |= BTN_CHECKED;
    else if (disabled)
        flags |= BTN_DISABLED;
    if (state & MBS_TEXT) {
        char text[80] = "";
        GetWindowText(hwnd, text, sizeof(text));
        BtnDrawTextArrowButton(hdc, &client, flags, text);
    } else {
        BtnDrawArrowButton(hdc, &client, flags);
    }
    if (GetFocus() == hwnd && !pushed && !disabled) {
        RECT focus{client.left + 2, client.top + 2, client.right - 3, client.bottom - 3};
        DrawFocusRect(hdc, &focus);
    }
    EndPaint(hwnd, &ps);
}

bool pointInClient(HWND hwnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hwnd, &client);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, pt) != FALSE;
}

LRESULT CALLBACK moreBtnWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        SetWindowLong(hwnd, 0, MBS_UP);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        moreButtonModule().moreBtnPressed = 1;
        SetFocus(hwnd);
        SetCapture(hwnd);
        if (moreBtnState(hwnd) & MBS_NOTIFYONPRESS) {
            moreBtnRepaintNow(hwnd);
            moreBtnNotify(hwnd);
            if (!IsWindow(hwnd))
                return 0;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        moreBtnRepaintNow(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) {
            const int inside = pointInClient(hwnd, lParam) ? 1 : 0;
            if (inside != moreButtonModule().moreBtnPressed) {
                moreButtonModule().moreBtnPressed = inside;
                moreBtnRepaintNow(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) {
            ReleaseCapture();
            if (moreButtonModule().moreBtnPressed) {
                moreButtonModule().moreBtnPressed = 0;
                moreBtnRepaintNow(hwnd);
            }
            if (msg == WM_LBUTTONUP && pointInClient(hwnd, lParam))
                moreBtnNotify(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            moreBtnNotify(hwnd);
            if (IsWindow(hwnd))
                InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT:
        moreBtnPaint(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void MoreBtnSetState(HWND dialog, int id, DWORD state)
{
    HWND hwnd = GetDlgItem(dialog, id);
    if (!isMoreBtn(hwnd))
        return;
    SetWindowLong(hwnd, 0, static_cast<LONG>(state));
    moreBtnRepaintNow(hwnd);
}

DWORD MoreBtnGetState(HWND dialog, int id)
{
    HWND hwnd = GetDlgItem(dialog, id);
    return isMoreBtn(hwnd) ? moreBtnState(hwnd) : 0;
}

void EnableDlgItems(HWND dialog, BOOL enable, const int* ids)
{
    for (; ids != nullptr && *ids != 0; ++ids)
        if (HWND item = GetDlgItem(dialog, *ids))
            EnableWindow(item, enable);
}

ATOM MoreBtnRegister()
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = moreBtnWndProc;
    wc.cbWndExtra = 4;
    wc.hInstance = ResGetResourceInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = MOREBTN_CLASS;
    return RegisterClass(&wc);
}

void MoreBtnUnregister(HINSTANCE instance)
{
    UnregisterClass(MOREBTN_CLASS, instance);
}
