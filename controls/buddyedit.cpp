#include "controls/buddyedit.h"

#include "foundation/cfg.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What every buddy edit shares: the standard edit procedure it passes messages on to.
struct BuddyEditModule {
    // The procedure the edit class gives its windows; the same for every buddy.
    WNDPROC editProc = nullptr;
};

BuddyEditModule& buddyEditModule()
{
    static BuddyEditModule state;
    return state;
}

} // namespace

void CtlNotifyParent(HWND control, WORD code)
{
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                reinterpret_cast<LPARAM>(control));
}

void CtlPassKeyToParent(HWND control, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(control);
    SetFocus(parent);
    SendMessage(parent, msg, wParam, lParam);
}

void CtlInvalidateInParent(HWND control, BOOL erase, int grow)
{
    HWND parent = GetParent(control);
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    InflateRect(&r, grow, grow);
    InvalidateRect(parent, &r, erase);
}

HWND CtlCreateBuddy(HWND control, DWORD exStyle, const RECT& rect, HINSTANCE instance, WNDPROC filter)
{
    // Scrolling sideways lets a number wider than the measured room still be typed.
    HWND buddy = CreateWindowEx(exStyle, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect.left, rect.top,
                                rect.right - rect.left, rect.bottom - rect.top, control, nullptr, instance,
                                nullptr);
    if (!buddy)
        return nullptr;
    if (CfgGet3DLook(0))
        UiSubclassControl3D(buddy);
    HWND dialog = GetParent(control);
    LRESULT font = dialog ? SendMessage(dialog, WM_GETFONT, 0, 0) : 0;
    if (font)
        SendMessage(buddy, WM_SETFONT, static_cast<WPARAM>(font), 0);
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(filter)));
    if (!buddyEditModule().editProc)
        buddyEditModule().editProc = old;
    return buddy;
}

LRESULT CtlBuddyCallEdit(HWND buddy, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(buddy) || !buddyEditModule().editProc)
        return 0;
    return CallWindowProc(buddyEditModule().editProc, buddy, msg, wParam, lParam);
}

bool CtlIsBuddyControlKey(WPARAM vk)
{
    switch (vk) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

int CtlGetBuddyText(HWND buddy, char* text)
{
    text[0] = '\0';
    return GetWindowText(buddy, text, 16);
}

int CtlParseNumber(const char* text)
{
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

void CtlSetBuddyNumber(HWND buddy, int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    SetWindowText(buddy, text);
}

int CtlDecimalLength(int value)
{
    char text[16];
    return std::snprintf(text, sizeof(text), "%d", value);
}

SIZE CtlBuddyTextSize(HWND dcWindow, int minimum, int maximum)
{
    char low[16];
    char high[16];
    int lowLength = std::snprintf(low, sizeof(low), "%d", minimum);
    int highLength = std::snprintf(high, sizeof(high), "%d", maximum);
    SIZE lowSize{0, 0};
    SIZE highSize{0, 0};
    {
        DcWindow dc(dcWindow);
        GetTextExtentPoint32(dc, low, lowLength, &lowSize);
        GetTextExtentPoint32(dc, high, highLength, &highSize);
    }
    int digit = highSize.cx / highLength;
    if (highLength != 1)
        digit /= 2;
    SIZE out;
    out.cx = (lowSize.cx > highSize.cx ? lowSize.cx : highSize.cx) + digit;
    out.cy = highSize.cy;
    return out;
}

bool CtlBuddyControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int* focused, HWND buddy,
                            BOOL erase, int grow, LRESULT* result)
{
    *result = 0;
    switch (msg) {
    case WM_KEYUP:
        CtlNotifyParent(hwnd, 0);
        return true;
    case WM_SETFOCUS:
        *focused = 1;
        if (buddy) {
            SetFocus(buddy);
            SendMessage(buddy, EM_SETSEL, 0, -1);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case WM_KILLFOCUS:
        *focused = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case WM_ENABLE:
        if (buddy) {
            EnableWindow(buddy, static_cast<BOOL>(wParam));
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return true;
    case WM_SHOWWINDOW:
        if (!wParam)
            CtlInvalidateInParent(hwnd, erase, grow);
        return false;
    case WM_WINDOWPOSCHANGING:
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW)
            CtlInvalidateInParent(hwnd, erase, grow);
        return false;
    default:
        return false;
    }
}

bool CtlStepKeyValue(WPARAM vk, long long value, long long step, long long minimum, long long maximum,
                     long long* out)
{
    switch (vk) {
    case VK_PRIOR:
        *out = value + 2 * step;
        return true;
    case VK_NEXT:
        *out = value - 2 * step;
        return true;
    case VK_END:
        *out = maximum;
        return true;
    case VK_HOME:
        *out = minimum;
        return true;
    case VK_LEFT:
    case VK_DOWN:
        *out = value - step;
        return true;
    case VK_UP:
    case VK_RIGHT:
        *out = value + step;
        return true;
    default:
        return false;
    }
}
