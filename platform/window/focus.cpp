// Keyboard focus, activation of top-level windows and enabling windows.
#include "platform/window/wnd_internal.h"

namespace platform {

namespace {

struct FocusState {
    HWND focus = nullptr;
    HWND active = nullptr;
};

FocusState& focusState()
{
    static FocusState s;
    return s;
}

void changeFocus(HWND to)
{
    FocusState& s = focusState();
    HWND old = s.focus;
    if (old == to)
        return;
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    if (to && !IsWindow(to))
        return;
    s.focus = to;
    if (to)
        SendMessage(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsWindow(old) ? old : nullptr), 0);
}

} // namespace

Wnd* WndActive()
{
    return WndGet(focusState().active);
}

void WndActivate(Wnd* w, bool byMouse)
{
    FocusState& s = focusState();
    HWND to = H(w);
    HWND old = IsWindow(s.active) ? s.active : nullptr;
    if (old == to)
        return;
    if (WndHasHooks(WH_CBT)) {
        CBTACTIVATESTRUCT cbt{byMouse, old};
        if (WndCallHooks(WH_CBT, HCBT_ACTIVATE, reinterpret_cast<WPARAM>(to), reinterpret_cast<LPARAM>(&cbt)))
            return;
    }
    s.active = to;
    if (old) {
        Wnd* o = WndGet(old);
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(old))
            SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (o->style & WS_MINIMIZE) ? 1 : 0),
                        reinterpret_cast<LPARAM>(to));
        if (!to && IsWindow(old))
            SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (!to || !IsWindow(to)) {
        changeFocus(nullptr);
        return;
    }
    if (!old)
        SendMessage(to, WM_ACTIVATEAPP, TRUE, 0);
    if (!(w = WndGet(to)))
        return;
    // The activated window comes to the top (its owned windows stay above it).
    if (w->parent->children.front() != w && !(w->parent->children.front()->owner == w))
        WndSetPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!(w = WndGet(to)) || s.active != to)
        return;
    SendMessage(to, WM_NCACTIVATE, TRUE, 0);
    if (IsWindow(to) && s.active == to)
        SendMessage(to, WM_ACTIVATE,
                    MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, (w->style & WS_MINIMIZE) ? 1 : 0),
                    reinterpret_cast<LPARAM>(old));
    // A focus left behind in the window that lost activation goes.
    Wnd* f = WndGet(s.focus);
    if (f && WndTopLevel(f) != WndGet(to))
        changeFocus(nullptr);
}

void WndForgetFocus(Wnd* w)
{
    FocusState& s = focusState();
    Wnd* f = WndGet(s.focus);
    if (f && (f == w || WndIsDescendant(w, f))) {
        HWND old = s.focus;
        s.focus = nullptr;
        if (!w->destroying)
            SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    if (s.active == w->handle && w->destroying)
        s.active = nullptr;
    HWND capture = GetCapture();
    if (Wnd* c = WndGet(capture))
        if (c == w || WndIsDescendant(w, c))
            ReleaseCapture();
}

} // namespace platform

using namespace platform;

HWND SetFocus(HWND hwnd)
{
    FocusState& s = focusState();
    HWND old = IsWindow(s.focus) ? s.focus : nullptr;
    if (!hwnd) {
        changeFocus(nullptr);
        return old;
    }
    Wnd* w = WndCheck(hwnd);
    if (!w || !w->parent)
        return nullptr;
    if (WndHasHooks(WH_CBT) &&
        WndCallHooks(WH_CBT, HCBT_SETFOCUS, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(old)))
        return nullptr;
    // A window in a disabled or hidden top-level window cannot take the focus.
    Wnd* top = WndTopLevel(w);
    if (top->style & WS_DISABLED)
        return nullptr;
    if (top != WndActive())
        WndActivate(top, false);
    if (!IsWindow(hwnd))
        return nullptr;
    old = IsWindow(s.focus) ? s.focus : nullptr;
    changeFocus(hwnd);
    return old;
}

HWND GetFocus()
{
    HWND f = focusState().focus;
    return IsWindow(f) ? f : nullptr;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = H(WndActive());
    if (!hwnd) {
        WndActivate(nullptr, false);
        return old;
    }
    Wnd* w = WndCheck(hwnd);
    if (!w || !w->parent)
        return nullptr;
    WndActivate(WndTopLevel(w), false);
    return old;
}

HWND GetActiveWindow()
{
    return H(WndActive());
}

BOOL SetForegroundWindow(HWND hwnd)
{
    // One application on one screen: the foreground window is the active window.
    if (!IsWindow(hwnd))
        return FALSE;
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow()
{
    return H(WndActive());
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = WndGet(hwnd)))
            return wasDisabled;
        w->style |= WS_DISABLED;
        Wnd* f = WndGet(GetFocus());
        if (f && (f == w || WndIsDescendant(w, f)))
            SetFocus(nullptr);
        if (IsWindow(hwnd))
            SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}
