// Input: injected events, key states, turning events into mouse and keyboard messages (capture,
// hit testing, double-clicks, WM_MOUSEACTIVATE, WM_SETCURSOR), mouse capture and cursors.
#include "platform/window/queue_internal.h"

#include "platform/gdi/gdi.h"
#include "platform/system/clock.h"
#include "platform/window/display.h"
#include "platform/window/resload_internal.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

struct InputState {
    BYTE keys[256] = {};  // as of the last message taken (GetKeyState)
    BYTE async[256] = {}; // as of the last event queued (GetAsyncKeyState)
    HWND capture = nullptr;
    // Double-click tracking: the last press.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPos{0, 0};
    bool lastWasDouble = false;
    UINT doubleClickTime = 500;
    HCURSOR cursorHandle = nullptr;
    int showCount = 0;
    bool clipped = false;
    RECT clip{0, 0, 0, 0};
    // Alt went down and nothing else was pressed since: its release opens the menu bar.
    bool altAlone = false;
};

// Whether a press leaves Alt pressed alone.
void notePress(InputState& s, int vk, bool wasDown)
{
    if (vk != VK_MENU)
        s.altAlone = false;
    else if (!wasDown)
        s.altAlone = true;
}

InputState& input()
{
    static InputState s;
    return s;
}

// The cursor position, readable from any thread (posted messages carry it).
std::atomic<uint64_t> g_cursor{0};

POINT cursorPoint()
{
    uint64_t v = g_cursor.load();
    return POINT{static_cast<LONG>(static_cast<uint32_t>(v >> 32)), static_cast<LONG>(static_cast<uint32_t>(v))};
}

void setCursorPoint(POINT p)
{
    g_cursor.store((static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y));
}

// Standard cursors are handles 0x30000 + id.
constexpr uintptr_t kCursorBase = 0x30000;
const int kStandardCursors[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};

int standardCursorId(HCURSOR cursor)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(cursor);
    if (v <= kCursorBase)
        return 0;
    int id = static_cast<int>(v - kCursorBase);
    return std::find(std::begin(kStandardCursors), std::end(kStandardCursors), id) !=
                   std::end(kStandardCursors)
               ? id
               : 0;
}

void applyCursorShape()
{
    InputState& s = input();
    if (DisplayDriver* driver = WinGetDisplayDriver())
        driver->setCursorShape(s.showCount >= 0 ? standardCursorId(s.cursorHandle) : 0);
}

POINT clampToClip(POINT p)
{
    InputState& s = input();
    RECT screen = WndDesktop()->window;
    RECT area = s.clipped ? s.clip : screen;
    p.x = std::clamp<LONG>(p.x, area.left, std::max(area.left, area.right - 1));
    p.y = std::clamp<LONG>(p.y, area.top, std::max(area.top, area.bottom - 1));
    return p;
}

WPARAM mouseKeyFlags(const BYTE* keys)
{
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80)
        flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80)
        flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80)
        flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80)
        flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80)
        flags |= MK_CONTROL;
    return flags;
}

void setKey(BYTE* keys, int vk, bool down)
{
    if (down) {
        if (!(keys[vk] & 0x80))
            keys[vk] ^= 0x01; // toggle on each press
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= static_cast<BYTE>(~0x80);
    }
}

UINT buttonMessage(int vk, bool down)
{
    switch (vk) {
    case VK_LBUTTON: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case VK_RBUTTON: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
}

bool filterMatches(Wnd* filter, Wnd* target, UINT msg, UINT first, UINT last)
{
    if (filter && target != filter && !WndIsDescendant(filter, target))
        return false;
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

bool isDoubleClick(const InputState& s, Wnd* target, UINT down, DWORD time, POINT pt)
{
    if (s.lastWasDouble || s.lastClickWindow != target->handle || s.lastClickMessage != down)
        return false;
    if (time - s.lastClickTime > s.doubleClickTime)
        return false;
    return std::abs(pt.x - s.lastClickPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
           std::abs(pt.y - s.lastClickPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

bool mouseMessage(const InputEvent& ev, Wnd* filter, UINT first, UINT last, bool remove, MSG* out,
                  bool* eat)
{
    InputState& s = input();
    POINT pt{ev.x, ev.y};
    Wnd* capture = WndGet(s.capture);
    Wnd* target = nullptr;
    int hit = HTCLIENT;
    if (ev.kind == InputEvent::MouseWheel) {
        target = WndGet(GetFocus());
        if (!target)
            target = WndActive();
        if (!target) {
            *eat = true;
            return false;
        }
    } else if (capture) {
        target = capture;
    } else {
        target = WndFromPoint(WndDesktop(), pt, &hit);
        if (!target) {
            target = WndDesktop();
            hit = HTCLIENT;
        }
    }
    HWND targetHandle = target->handle;
    bool down = ev.kind == InputEvent::MouseButton && ev.down;

    if (ev.kind != InputEvent::MouseWheel && !capture && !WndReallyEnabled(target)) {
        // A disabled window (the owner of a modal box) takes no mouse input.
        if (remove && down)
            WndSend(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(targetHandle),
                    MAKELPARAM(static_cast<WORD>(HTERROR), buttonMessage(ev.vk, true)));
        *eat = true;
        return false;
    }

    UINT msg = WM_MOUSEMOVE;
    if (ev.kind == InputEvent::MouseButton)
        msg = buttonMessage(ev.vk, ev.down);
    else if (ev.kind == InputEvent::MouseWheel)
        msg = WM_MOUSEWHEEL;
    bool doubleClick = false;
    if (down) {
        bool classWants = hit != HTCLIENT || (target->cls->style & CS_DBLCLKS);
        doubleClick = classWants && isDoubleClick(s, target, msg, ev.time, pt);
        if (doubleClick)
            msg += 2; // WM_xBUTTONDOWN + 2 is WM_xBUTTONDBLCLK
    }
    bool client = hit == HTCLIENT || msg == WM_MOUSEWHEEL;
    UINT finalMsg = client || msg == WM_MOUSEWHEEL ? msg : msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    if (!filterMatches(filter, target, finalMsg, first, last))
        return false;

    BYTE keys[256];
    std::memcpy(keys, s.keys, sizeof(keys));
    if (ev.kind == InputEvent::MouseButton)
        setKey(keys, ev.vk, ev.down);
    MSG m{targetHandle, finalMsg, 0, 0, ev.time, pt};
    if (msg == WM_MOUSEWHEEL) {
        m.wParam = MAKEWPARAM(static_cast<WORD>(mouseKeyFlags(keys)), static_cast<WORD>(ev.wheel));
        m.lParam = MAKELPARAM(pt.x, pt.y);
    } else if (client) {
        POINT c = pt;
        ScreenToClient(targetHandle, &c);
        m.wParam = mouseKeyFlags(keys);
        m.lParam = MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
    } else {
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(pt.x, pt.y);
    }
    if (!remove) {
        *out = m;
        return true;
    }

    std::memcpy(s.keys, keys, sizeof(keys));
    if (down)
        notePress(s, ev.vk, false);
    if (down) {
        s.lastWasDouble = doubleClick;
        s.lastClickWindow = targetHandle;
        s.lastClickMessage = doubleClick ? msg - 2 : msg;
        s.lastClickTime = ev.time;
        s.lastClickPos = pt;
    }
    if (down && !capture) {
        Wnd* top = WndTopLevel(target);
        // Every press outside the active window asks for activation, also a press on a child
        // of the active window: that is how a multiple-document child frame or a view in a
        // splitter becomes the active one.
        if (top && top->parent && target != WndActive()) {
            LRESULT ma = WndSend(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                 MAKELPARAM(static_cast<WORD>(hit), msg));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0) && top != WndActive() &&
                WndGet(top->handle))
                WndActivate(top, true);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) {
                *eat = true;
                return false;
            }
        }
    }
    if (!capture && msg != WM_MOUSEWHEEL && WndGet(targetHandle)) {
        WndSend(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(targetHandle),
                MAKELPARAM(static_cast<WORD>(hit), down ? msg : WM_MOUSEMOVE));
    }
    if (!WndGet(targetHandle)) {
        *eat = true;
        return false;
    }
    *out = m;
    return true;
}

bool keyMessage(const InputEvent& ev, Wnd* filter, UINT first, UINT last, bool remove, MSG* out,
                bool* eat)
{
    InputState& s = input();
    Wnd* target = WndGet(GetFocus());
    bool sys = false;
    if (!target) {
        target = WndActive();
        sys = true; // keys reach the active window as system keys when nothing has the focus
    }
    if (!target) {
        if (remove && ev.kind == InputEvent::Key && ev.down)
            notePress(s, ev.vk, (s.keys[ev.vk] & 0x80) != 0);
        if (remove)
            setKey(s.keys, ev.vk, ev.down);
        *eat = true;
        return false;
    }
    if (ev.kind == InputEvent::Char) {
        if (!filterMatches(filter, target, WM_CHAR, first, last))
            return false;
        *out = MSG{target->handle, sys ? static_cast<UINT>(WM_SYSCHAR) : static_cast<UINT>(WM_CHAR),
                   static_cast<WPARAM>(ev.vk), 1, ev.time, POINT{ev.x, ev.y}};
        return true;
    }
    bool alt = (s.keys[VK_MENU] & 0x80) || (ev.vk == VK_MENU && ev.down);
    bool ctrl = s.keys[VK_CONTROL] & 0x80;
    if ((alt && !ctrl) || ev.vk == VK_F10 || (ev.vk == VK_MENU))
        sys = true;
    UINT msg = ev.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    if (!filterMatches(filter, target, msg, first, last))
        return false;
    bool wasDown = s.keys[ev.vk] & 0x80;
    DWORD scan = static_cast<DWORD>(ev.vk & 0xFF);
    DWORD lParam = 1 | (scan << 16);
    if (ev.extended)
        lParam |= 1u << 24;
    if (alt && !ctrl)
        lParam |= 1u << 29;
    if (wasDown || !ev.down)
        lParam |= 1u << 30;
    if (!ev.down)
        lParam |= 1u << 31;
    MSG m{target->handle, msg, static_cast<WPARAM>(ev.vk), static_cast<LPARAM>(lParam), ev.time,
          POINT{ev.x, ev.y}};
    if (remove && ev.down)
        notePress(s, ev.vk, wasDown);
    if (remove)
        setKey(s.keys, ev.vk, ev.down);
    *out = m;
    return true;
}

void queueEvent(InputEvent ev)
{
    ev.time = GetTickCount();
    WndQueueInput(ev);
}

} // namespace

void WndPutBackPress(const MSG& msg)
{
    InputEvent ev;
    ev.kind = InputEvent::MouseButton;
    ev.x = msg.pt.x;
    ev.y = msg.pt.y;
    ev.down = true;
    ev.time = msg.time;
    switch (msg.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: ev.vk = VK_RBUTTON; break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: ev.vk = VK_MBUTTON; break;
    default: ev.vk = VK_LBUTTON; break;
    }
    input().lastClickWindow = nullptr;
    WndQueueInputFirst(ev);
}

bool WndInputMessage(const InputEvent& ev, Wnd* filter, UINT first, UINT last, bool remove, MSG* out,
                     bool* eat)
{
    if (ev.kind == InputEvent::Key || ev.kind == InputEvent::Char)
        return keyMessage(ev, filter, first, last, remove, out, eat);
    return mouseMessage(ev, filter, first, last, remove, out, eat);
}

bool WndAltPressedAlone()
{
    return input().altAlone;
}

void WndUpdateAsyncKeys(const InputEvent& ev)
{
    InputState& s = input();
    if (ev.kind == InputEvent::Key || ev.kind == InputEvent::MouseButton)
        setKey(s.async, ev.vk, ev.down);
    if (ev.kind != InputEvent::Key && ev.kind != InputEvent::Char)
        setCursorPoint(POINT{ev.x, ev.y});
}

void WndForgetInput(Wnd* w)
{
    InputState& s = input();
    if (s.capture == w->handle)
        s.capture = nullptr;
    if (s.lastClickWindow == w->handle)
        s.lastClickWindow = nullptr;
    WndQueueForget(w->handle);
}

void WndSetCursorShape(HCURSOR cursor)
{
    input().cursorHandle = cursor;
    applyCursorShape();
}

void WinInjectMouseMove(int x, int y)
{
    POINT p = clampToClip(POINT{x, y});
    InputEvent ev;
    ev.kind = InputEvent::MouseMove;
    ev.x = p.x;
    ev.y = p.y;
    queueEvent(ev);
}

void WinInjectMouseButton(int button, bool down, int x, int y)
{
    POINT p = clampToClip(POINT{x, y});
    InputEvent ev;
    ev.kind = InputEvent::MouseButton;
    ev.vk = button;
    ev.down = down;
    ev.x = p.x;
    ev.y = p.y;
    queueEvent(ev);
}

void WinInjectMouseWheel(int delta, int x, int y)
{
    InputEvent ev;
    ev.kind = InputEvent::MouseWheel;
    ev.wheel = delta;
    ev.x = x;
    ev.y = y;
    queueEvent(ev);
}

void WinInjectChar(unsigned char ch)
{
    InputEvent ev;
    ev.kind = InputEvent::Char;
    ev.vk = ch;
    ev.x = cursorPoint().x;
    ev.y = cursorPoint().y;
    queueEvent(ev);
}

void WinInjectKey(int vk, bool down, bool extended)
{
    if (vk <= 0 || vk > 255)
        return;
    InputEvent ev;
    ev.kind = InputEvent::Key;
    ev.vk = vk;
    ev.down = down;
    ev.extended = extended;
    ev.x = cursorPoint().x;
    ev.y = cursorPoint().y;
    queueEvent(ev);
}

} // namespace platform

using namespace platform;

SHORT GetKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    BYTE k = input().keys[vk];
    return static_cast<SHORT>(((k & 0x80) ? 0xFF80 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    if (vk < 0 || vk > 255)
        return 0;
    return static_cast<SHORT>((input().async[vk] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(LPBYTE state)
{
    if (!state)
        return FALSE;
    std::memcpy(state, input().keys, 256);
    return TRUE;
}

BOOL SetKeyboardState(LPBYTE state)
{
    if (!state)
        return FALSE;
    std::memcpy(input().keys, state, 256);
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    InputState& s = input();
    HWND old = s.capture;
    if (hwnd && !WndCheck(hwnd))
        return nullptr;
    s.capture = hwnd;
    if (old && old != hwnd && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return IsWindow(old) ? old : nullptr;
}

BOOL ReleaseCapture()
{
    InputState& s = input();
    HWND old = s.capture;
    s.capture = nullptr;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    HWND h = input().capture;
    return IsWindow(h) ? h : nullptr;
}

UINT GetDoubleClickTime()
{
    return input().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms)
{
    input().doubleClickTime = ms ? ms : 500;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Cursors

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    if (!instance && IS_INTRESOURCE(name)) {
        int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
        if (std::find(std::begin(kStandardCursors), std::end(kStandardCursors), id) != std::end(kStandardCursors))
            return reinterpret_cast<HCURSOR>(kCursorBase + static_cast<uintptr_t>(id));
    }
    // Cursors of modules come from their resources.
    if (instance)
        return ResLoadCursor(instance, name);
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old = input().cursorHandle;
    WndSetCursorShape(cursor);
    return old;
}

HCURSOR GetCursor()
{
    return input().cursorHandle;
}

int ShowCursor(BOOL show)
{
    int count = input().showCount += show ? 1 : -1;
    applyCursorShape();
    return count;
}

BOOL ClipCursor(const RECT* rect)
{
    InputState& s = input();
    s.clipped = rect != nullptr;
    if (rect) {
        RECT screen = WndDesktop()->window;
        IntersectRect(&s.clip, rect, &screen);
        setCursorPoint(clampToClip(cursorPoint()));
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect)
{
    if (!rect)
        return FALSE;
    InputState& s = input();
    *rect = s.clipped ? s.clip : WndDesktop()->window;
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point)
{
    if (!point)
        return FALSE;
    *point = cursorPoint();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    WinInjectMouseMove(x, y);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    // The standard cursors are shared and stay.
    return standardCursorId(cursor) != 0;
}
