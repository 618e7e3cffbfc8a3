// The default window procedure: what every window does unless its procedure does otherwise.
#include "platform/window/wnd_internal.h"
#include "platform/window/menu_internal.h"
#include "platform/window/dropfiles.h"

#include "platform/gdi/gdi.h"
#include "platform/system/globalmem.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

LPCSTR sizeCursor(int hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

LRESULT setCursor(Wnd* w, WPARAM wParam, LPARAM lParam)
{
    if (WndIsChild(w) && SendMessage(w->parent->handle, WM_SETCURSOR, wParam, lParam))
        return TRUE;
    int hit = static_cast<SHORT>(LOWORD(lParam));
    UINT mouse = HIWORD(lParam);
    if (hit == HTERROR) {
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        return FALSE;
    }
    if (hit == HTCLIENT) {
        if (!w->cls->cursor)
            return FALSE;
        SetCursor(w->cls->cursor);
        return TRUE;
    }
    SetCursor(LoadCursor(nullptr, sizeCursor(hit)));
    return TRUE;
}

void sendHelp(Wnd* w)
{
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(WndIsChild(w) ? w->id : 0),
                  reinterpret_cast<HANDLE>(w->handle), 0, POINT{0, 0}};
    GetCursorPos(&info.MousePos);
    SendMessage(w->handle, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

HBRUSH backgroundBrush(HBRUSH brush)
{
    // A class background of COLOR_x + 1 names a system colour.
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= COLOR_INFOBK + 1)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return brush;
}

LRESULT ctlColor(UINT msg, WPARAM wParam)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (msg == WM_CTLCOLORSCROLLBAR) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
    }
    bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

// Files dropped on a window that does not take them go on to its parent, the point moved into
// the parent's client area, until a window takes them; at the top they are let go.
void dropFiles(Wnd* w, HDROP drop)
{
    HWND parent = w->parent && (w->style & WS_CHILD) ? H(w->parent) : nullptr;
    if (!parent || !drop) {
        DragFinish(drop);
        return;
    }
    if (GlobalSize(drop) >= sizeof(DROPFILES)) {
        if (auto* header = static_cast<DROPFILES*>(GlobalLock(drop))) {
            MapWindowPoints(H(w), parent, &header->pt, 1);
            GlobalUnlock(drop);
        }
    }
    PostMessage(parent, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
}

LRESULT sysCommand(Wnd* w, WPARAM wParam, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        if (!(w->cls->style & CS_NOCLOSE))
            SendMessage(w->handle, WM_CLOSE, 0, 0);
        break;
    case SC_MOVE:
    case SC_SIZE: WndMoveSizeLoop(w, wParam, pt); break;
    case SC_MINIMIZE: ShowWindow(w->handle, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(w->handle, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(w->handle, SW_RESTORE); break;
    case SC_CONTEXTHELP: WndContextHelpMode(w); break;
    case SC_VSCROLL: WndScrollBarTrack(w, SB_VERT, pt); break;
    case SC_HSCROLL: WndScrollBarTrack(w, SB_HORZ, pt); break;
    case SC_KEYMENU:
    case SC_MOUSEMENU: MenuSysCommand(w->handle, wParam, lParam); break;
    default: break;
    }
    return 0;
}

LRESULT ncButtonDown(Wnd* w, WPARAM hit, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND hwnd = w->handle;
    switch (hit) {
    case HTCAPTION: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam); break;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lParam);
        break;
    case HTVSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam); break;
    case HTHSCROLL: SendMessage(hwnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam); break;
    case HTSYSMENU:
    case HTMENU: SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU + hit, lParam); break;
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP: WndNcButtonDown(w, hit, pt); break;
    default: break;
    }
    return 0;
}

LRESULT keyUp(Wnd* w, UINT msg, WPARAM wParam)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    if (wParam == VK_APPS || (wParam == VK_F10 && shift)) {
        SendMessage(w->handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle), -1);
        return 0;
    }
    if (msg == WM_SYSKEYUP && ((wParam == VK_MENU && WndAltPressedAlone()) || wParam == VK_F10))
        SendMessage(H(WndTopLevel(w)), WM_SYSCOMMAND, SC_KEYMENU, 0);
    return 0;
}

} // namespace

} // namespace platform

using namespace platform;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Wnd* w = WndGet(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: return WndNcCalcSize(w, static_cast<BOOL>(wParam), lParam);
    case WM_NCHITTEST: return WndNcHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        if (w->parent)
            WndNcPaint(w, w->ncActive);
        return 0;
    case WM_NCACTIVATE:
        w->ncActive = wParam != 0;
        if (WndReallyVisible(w))
            WndNcPaint(w, w->ncActive);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_MOUSEACTIVATE:
        if (WndIsChild(w)) {
            LRESULT r = SendMessage(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: return setCursor(w, wParam, lParam);
    case WM_NCLBUTTONDOWN: return ncButtonDown(w, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        else if (wParam == HTSYSMENU && !(w->cls->style & CS_NOCLOSE))
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        else if (wParam != HTCAPTION && wParam != HTSYSMENU)
            return ncButtonDown(w, wParam, lParam); // a quick second press on a button or bar
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &pt);
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), lParam);
        return 0;
    case WM_CONTEXTMENU:
        if (WndIsChild(w))
            SendMessage(w->parent->handle, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_HELP:
        if (WndIsChild(w))
            SendMessage(w->parent->handle, WM_HELP, wParam, lParam);
        else if (w->owner)
            SendMessage(w->owner->handle, WM_HELP, wParam, lParam);
        return 0;
    case WM_MOUSEWHEEL:
        if (WndIsChild(w))
            return SendMessage(w->parent->handle, msg, wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0)
            sendHelp(w);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP: return keyUp(w, msg, wParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            SendMessage(H(WndTopLevel(w)), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCHAR:
        if (wParam != VK_TAB && wParam != VK_ESCAPE)
            SendMessage(H(WndTopLevel(w)), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return 0;
    case WM_SYSCOMMAND: return sysCommand(w, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DROPFILES: dropFiles(w, reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = backgroundBrush(w->cls->background);
        if (!brush)
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if ((w->style & WS_CAPTION) == WS_CAPTION && WndReallyVisible(w))
            WndNcPaint(w, w->ncActive);
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        size_t n = std::min(w->text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(reinterpret_cast<char*>(lParam), w->text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETREDRAW: w->redrawOff = !wParam; return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        RECT c = w->client;
        if (!(wp->flags & 0x1000)) // the client area moved
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
        if (!(wp->flags & 0x0800) && IsWindow(hwnd)) { // the client area changed size
            WPARAM kind = (w->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(c.right - c.left, c.bottom - c.top));
        }
        return 0;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return ctlColor(msg, wParam);
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: return -1;
    default: return 0;
    }
}
