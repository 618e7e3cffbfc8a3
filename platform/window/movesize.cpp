// The move and size loops of WM_SYSCOMMAND (SC_MOVE, SC_SIZE) and the context-help mode of
// SC_CONTEXTHELP. The window follows the mouse live (full-window dragging).
#include "platform/window/wnd_internal.h"

#include "platform/gdi/gdi.h"

#include <algorithm>

namespace platform {

namespace {

RECT sizedRect(RECT r, int edge, int dx, int dy, const MINMAXINFO& mmi)
{
    bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
    bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
    auto width = [&](int w) { return std::clamp<int>(w, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x); };
    auto height = [&](int h) { return std::clamp<int>(h, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y); };
    if (left)
        r.left = r.right - width(r.right - r.left - dx);
    if (right)
        r.right = r.left + width(r.right - r.left + dx);
    if (top)
        r.top = r.bottom - height(r.bottom - r.top - dy);
    if (bottom)
        r.bottom = r.top + height(r.bottom - r.top + dy);
    return r;
}

} // namespace

void WndMoveSizeLoop(Wnd* w, WPARAM command, POINT screen)
{
    HWND hwnd = w->handle;
    bool move = (command & 0xFFF0) == SC_MOVE;
    int edge = static_cast<int>(command & 0x0F);
    bool keyboard = edge == 0;
    if (move && (w->style & WS_MAXIMIZE))
        return;
    if (!move && (!(w->style & WS_THICKFRAME) || (w->style & (WS_MAXIMIZE | WS_MINIMIZE))))
        return;
    if (!move && keyboard)
        edge = WMSZ_BOTTOMRIGHT;

    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    WndSend(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!(w = WndGet(hwnd)))
        return;
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    if (!(w = WndGet(hwnd)))
        return;

    const RECT start = w->window;
    POINT parentOrigin = w->parent ? WndClientOrigin(w->parent) : POINT{0, 0};
    POINT origin = screen;
    if (keyboard)
        GetCursorPos(&origin);
    POINT offset{0, 0}; // the pointer's travel, moved by the mouse or the arrow keys
    SetCapture(hwnd);
    MSG msg;
    bool cancel = false;
    while (IsWindow(hwnd) && GetCapture() == hwnd && WndModalGet(&msg, MSGF_USER)) {
        bool update = false;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT now{msg.pt.x - origin.x, msg.pt.y - origin.y};
            if (!keyboard && (now.x != offset.x || now.y != offset.y)) {
                offset = now;
                update = true;
            }
            if (msg.message == WM_LBUTTONUP)
                keyboard = false;
        } else if (msg.message == WM_KEYDOWN) {
            int step = 8;
            switch (msg.wParam) {
            case VK_LEFT: offset.x -= step; update = true; break;
            case VK_RIGHT: offset.x += step; update = true; break;
            case VK_UP: offset.y -= step; update = true; break;
            case VK_DOWN: offset.y += step; update = true; break;
            case VK_RETURN: keyboard = false; msg.message = WM_LBUTTONUP; break;
            case VK_ESCAPE: cancel = true; msg.message = WM_LBUTTONUP; break;
            default: break;
            }
        } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        if (update && !cancel) {
            RECT r = start;
            if (move)
                OffsetRect(&r, offset.x, offset.y);
            else
                r = sizedRect(start, edge, offset.x, offset.y, mmi);
            // WM_MOVING and WM_SIZING see and may change the rectangle in screen coordinates.
            OffsetRect(&r, parentOrigin.x, parentOrigin.y);
            SendMessage(hwnd, move ? WM_MOVING : WM_SIZING, move ? 0 : static_cast<WPARAM>(edge),
                        reinterpret_cast<LPARAM>(&r));
            OffsetRect(&r, -parentOrigin.x, -parentOrigin.y);
            SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (msg.message == WM_LBUTTONUP)
            break;
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (!IsWindow(hwnd))
        return;
    if (cancel)
        SetWindowPos(hwnd, nullptr, start.left, start.top, start.right - start.left, start.bottom - start.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void WndContextHelpMode(Wnd* w)
{
    HWND hwnd = w->handle;
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_HELP));
    SetCapture(hwnd);
    MSG msg;
    while (IsWindow(hwnd) && GetCapture() == hwnd && WndModalGet(&msg, MSGF_USER)) {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            ReleaseCapture();
            int hit = HTNOWHERE;
            Wnd* target = WndFromPoint(WndDesktop(), msg.pt, &hit);
            Wnd* self = WndGet(hwnd);
            if (target && self && (target == self || WndIsDescendant(self, target))) {
                HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(target->id),
                              reinterpret_cast<HANDLE>(target->handle), 0, msg.pt};
                SendMessage(target->handle, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
            }
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE || msg.message == WM_LBUTTONUP)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    SetCursor(previous);
}

} // namespace platform
