// The up-down control ("msctls_updown32"): two arrow buttons stepping a position within a range,
// repeating while held and faster as the accelerations say, with a buddy window that shows the
// position and arrow keys taken from it. InitCommonControls registers the class.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 500;
constexpr UINT kRepeatRate = 100;
constexpr int kMaxAccels = 32;
constexpr const char* kBuddyProp = "UpDownOfBuddy";

struct UpDown : Control {
    using Control::Control;
    int low = 0;   // the position at the bottom (left) button's end
    int high = 0;  // the customary default range runs from 100 down to 0
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    WNDPROC buddyProc = nullptr;
    std::vector<UDACCEL> accels{{0, 1}};
    int pressed = 0;      // 1 up (right), -1 down (left), 0 none
    bool pressInside = false;
    DWORD pressedFor = 0; // the time the button has been held, for the accelerations

    bool horizontal() const { return (style() & UDS_HORZ) != 0; }
};

UpDown* ofBuddy(HWND buddy)
{
    HWND updown = static_cast<HWND>(GetProp(buddy, kBuddyProp));
    return updown && IsWindow(updown) ? CtlGet<UpDown>(updown) : nullptr;
}

// The half of the control that is the "up" (right) button, and the other.
RECT buttonRect(const UpDown& u, int which)
{
    RECT c;
    GetClientRect(u.hwnd, &c);
    if (u.horizontal()) {
        int mid = c.right / 2;
        return which > 0 ? RECT{mid, 0, c.right, c.bottom} : RECT{0, 0, mid, c.bottom};
    }
    int mid = c.bottom / 2;
    return which > 0 ? RECT{0, 0, c.right, mid} : RECT{0, mid, c.right, c.bottom};
}

void showInBuddy(UpDown& u)
{
    if (!(u.style() & UDS_SETBUDDYINT) || !u.buddy || !IsWindow(u.buddy))
        return;
    char text[32];
    if (u.base == 16) {
        std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(u.pos));
    } else if ((u.style() & UDS_NOTHOUSANDS) || (u.pos > -1000 && u.pos < 1000)) {
        std::snprintf(text, sizeof(text), "%d", u.pos);
    } else {
        // Thousands separated by commas.
        char digits[24];
        std::snprintf(digits, sizeof(digits), "%lld", std::llabs(static_cast<long long>(u.pos)));
        std::string grouped;
        int n = static_cast<int>(std::strlen(digits));
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                grouped += ',';
            grouped += digits[i];
        }
        std::snprintf(text, sizeof(text), "%s%s", u.pos < 0 ? "-" : "", grouped.c_str());
    }
    SetWindowText(u.buddy, text);
}

// Reads the buddy's number (commas ignored); FALSE when it holds none.
bool readBuddy(const UpDown& u, int* value)
{
    if (!(u.style() & UDS_SETBUDDYINT) || !u.buddy || !IsWindow(u.buddy))
        return false;
    char text[64] = {};
    GetWindowText(u.buddy, text, sizeof(text));
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (*p != ',' && *p != ' ')
            digits += *p;
    if (digits.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(digits.c_str(), &end, u.base == 16 ? 16 : 10);
    if (!end || *end)
        return false;
    *value = static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
    return true;
}

int lowest(const UpDown& u)
{
    return std::min(u.low, u.high);
}

int highest(const UpDown& u)
{
    return std::max(u.low, u.high);
}

// The step of a press of `which` (1 up, -1 down): up moves towards `high`, which may lie below
// `low`. The acceleration that applies after `heldFor` ms gives the size.
int stepFor(const UpDown& u, int which, DWORD heldFor)
{
    UINT inc = u.accels.empty() ? 1 : u.accels.front().nInc;
    for (const UDACCEL& a : u.accels)
        if (heldFor >= static_cast<unsigned long long>(a.nSec) * 1000u)
            inc = a.nInc;
    int direction = u.high >= u.low ? which : -which;
    return direction * static_cast<int>(inc);
}

// One step by the user: the parent may refuse it (UDN_DELTAPOS) or change the delta.
void step(UpDown& u, int which)
{
    HWND hwnd = u.hwnd;
    int current = u.pos;
    readBuddy(u, &current);
    u.pos = std::clamp(current, lowest(u), highest(u));
    NMUPDOWN nm{};
    nm.iPos = u.pos;
    nm.iDelta = stepFor(u, which, u.pressedFor);
    if (CtlNotify(u, UDN_DELTAPOS, &nm.hdr) || !IsWindow(hwnd))
        return;
    long long next = static_cast<long long>(u.pos) + nm.iDelta;
    if (next > highest(u) || next < lowest(u)) {
        if (!(u.style() & UDS_WRAP)) {
            next = std::clamp<long long>(next, lowest(u), highest(u));
        } else {
            next = next > highest(u) ? lowest(u) : highest(u);
        }
    }
    if (next == u.pos)
        return;
    u.pos = static_cast<int>(next);
    showInBuddy(u);
    HWND target = u.notifyTarget();
    if (target)
        SendMessage(target, u.horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(u.pos)),
                    reinterpret_cast<LPARAM>(hwnd));
}

void endPress(UpDown& u)
{
    HWND hwnd = u.hwnd;
    if (!u.pressed)
        return;
    u.pressed = 0;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    InvalidateRect(hwnd, nullptr, TRUE);
    HWND target = u.notifyTarget();
    if (target)
        SendMessage(target, u.horizontal() ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(u.pos)),
                    reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK buddyKeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void detachBuddy(UpDown& u)
{
    if (!u.buddy)
        return;
    if (IsWindow(u.buddy) && u.buddyProc) {
        SetWindowLongPtr(u.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(u.buddyProc));
        RemoveProp(u.buddy, kBuddyProp);
    }
    u.buddy = nullptr;
    u.buddyProc = nullptr;
}

// Takes `buddy`, placing the control against its side with UDS_ALIGNRIGHT or UDS_ALIGNLEFT and
// taking its arrow keys with UDS_ARROWKEYS.
void attachBuddy(UpDown& u, HWND buddy)
{
    detachBuddy(u);
    if (!buddy || !IsWindow(buddy))
        return;
    u.buddy = buddy;
    DWORD style = u.style();
    if (style & UDS_ARROWKEYS) {
        SetProp(buddy, kBuddyProp, u.hwnd);
        u.buddyProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddyKeyProc)));
    }
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        RECT b;
        GetWindowRect(buddy, &b);
        HWND parent = GetParent(u.hwnd);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
        RECT self;
        GetWindowRect(u.hwnd, &self);
        int width = self.right - self.left;
        // The buddy gives up the room the control takes.
        if (style & UDS_ALIGNRIGHT) {
            SetWindowPos(buddy, nullptr, b.left, b.top, b.right - b.left - width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowPos(u.hwnd, nullptr, b.right - width, b.top, width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            SetWindowPos(buddy, nullptr, b.left + width, b.top, b.right - b.left - width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
            SetWindowPos(u.hwnd, nullptr, b.left, b.top, width, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    showInBuddy(u);
}

LRESULT CALLBACK buddyKeyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UpDown* u = ofBuddy(hwnd);
    WNDPROC base = u && u->buddyProc ? u->buddyProc : DefWindowProc;
    if (u && msg == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        u->pressedFor = 0;
        step(*u, wParam == VK_UP ? 1 : -1);
        return 0;
    }
    if (u && msg == WM_NCDESTROY) {
        u->buddy = nullptr;
        u->buddyProc = nullptr;
        RemoveProp(hwnd, kBuddyProp);
        SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
    }
    return CallWindowProc(base, hwnd, msg, wParam, lParam);
}

void paintUpDown(UpDown& u, HDC dc)
{
    bool enabled = IsWindowEnabled(u.hwnd) != FALSE;
    for (int which : {1, -1}) {
        RECT r = buttonRect(u, which);
        CtlDrawFace(dc, r, u.pressed == which && u.pressInside);
        CtlArrow arrow = u.horizontal() ? (which > 0 ? CtlArrow::Right : CtlArrow::Left)
                                        : (which > 0 ? CtlArrow::Up : CtlArrow::Down);
        CtlDrawArrowGlyph(dc, r, arrow, enabled);
    }
}

LRESULT upDownHandler(UpDown& u, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = u.hwnd;
    switch (msg) {
    case WM_CREATE:
        // The customary default range: 100 at the bottom, 0 at the top.
        u.low = 100;
        u.high = 0;
        if (u.style() & UDS_AUTOBUDDY)
            attachBuddy(u, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_DESTROY: detachBuddy(u); return 0;
    case UDM_SETRANGE:
        u.high = static_cast<short>(LOWORD(lParam));
        u.low = static_cast<short>(HIWORD(lParam));
        u.pos = std::clamp(u.pos, lowest(u), highest(u));
        return 0;
    case UDM_GETRANGE: return MAKELONG(static_cast<WORD>(u.high), static_cast<WORD>(u.low));
    case UDM_SETRANGE32:
        u.low = static_cast<int>(wParam);
        u.high = static_cast<int>(lParam);
        u.pos = std::clamp(u.pos, lowest(u), highest(u));
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = u.low;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = u.high;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        int old = u.pos;
        int want = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        u.pos = std::clamp(want, lowest(u), highest(u));
        showInBuddy(u);
        return msg == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(old)) : old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        // The buddy's text wins when it holds a number; an error is reported when it does not.
        int value = u.pos;
        bool error = (u.style() & UDS_SETBUDDYINT) && u.buddy && !readBuddy(u, &value);
        if (!error)
            u.pos = std::clamp(value, lowest(u), highest(u));
        if (msg == UDM_GETPOS32) {
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
            return u.pos;
        }
        return MAKELONG(static_cast<WORD>(u.pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY: {
        HWND old = u.buddy;
        attachBuddy(u, reinterpret_cast<HWND>(wParam));
        return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(u.buddy);
    case UDM_SETACCEL: {
        auto* accels = reinterpret_cast<const UDACCEL*>(lParam);
        int n = static_cast<int>(wParam);
        if (!accels || n <= 0 || n > kMaxAccels)
            return FALSE;
        u.accels.assign(accels, accels + n);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* out = reinterpret_cast<UDACCEL*>(lParam);
        int n = std::min(static_cast<int>(wParam), static_cast<int>(u.accels.size()));
        for (int i = 0; out && i < n; ++i)
            out[i] = u.accels[static_cast<size_t>(i)];
        return static_cast<LRESULT>(u.accels.size());
    }
    case UDM_SETBASE: {
        if (wParam != 10 && wParam != 16)
            return 0;
        int old = u.base;
        u.base = static_cast<int>(wParam);
        showInBuddy(u);
        return old;
    }
    case UDM_GETBASE: return u.base;

    case WM_LBUTTONDOWN: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT up = buttonRect(u, 1);
        u.pressed = PtInRect(&up, pt) ? 1 : -1;
        u.pressInside = true;
        u.pressedFor = 0;
        SetCapture(hwnd);
        if (u.buddy && IsWindow(u.buddy))
            SetFocus(u.buddy);
        InvalidateRect(hwnd, nullptr, TRUE);
        step(u, u.pressed);
        if (IsWindow(hwnd) && u.pressed)
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (u.pressed) {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT r = buttonRect(u, u.pressed);
            bool inside = PtInRect(&r, pt) != FALSE;
            if (inside != u.pressInside) {
                u.pressInside = inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && u.pressed) {
            u.pressedFor += u.pressedFor == 0 ? kRepeatDelay : kRepeatRate;
            SetTimer(hwnd, kRepeatTimer, kRepeatRate, nullptr);
            if (u.pressInside)
                step(u, u.pressed);
        }
        return 0;
    case WM_LBUTTONUP: endPress(u); return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd)
            endPress(u);
        return 0;
    case WM_KEYDOWN:
        if ((u.style() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            u.pressedFor = 0;
            step(u, wParam == VK_UP ? 1 : -1);
        }
        return 0;
    case WM_PAINT: return CtlPaint(u, paintUpDown);
    default: return CtlDefault(&u, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK UpDownWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<UpDown>(hwnd, msg, wParam, lParam, upDownHandler);
}

} // namespace platform
