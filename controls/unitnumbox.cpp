// The unit number box control.
#include "controls/unitnumbox.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"

#include <cmath>
#include <cstdio>
#include <new>

namespace {

// The edit class's own procedure, saved when the first edit is subclassed (process-wide).
struct UnitNumboxModule {
    WNDPROC unbEditProc = nullptr;
};

UnitNumboxModule& unitNumboxModule()
{
    static UnitNumboxModule state;
    return state;
}

UnitNumBoxState* unbState(HWND hwnd)
{
    return reinterpret_cast<UnitNumBoxState*>(GetWindowLongPtr(hwnd, 0));
}

void unbNotify(HWND hwnd, WORD code)
{
    SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// The spin strip at the right: two widths of four dialog units, a pixel taller at each end
// with the 3-D look.
RECT unbSpinRect(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    SIZE units{0, 0};
    if (!UiGetDialogBaseUnits(&units) || units.cx <= 0)
        units.cx = LOWORD(GetDialogBaseUnits());
    RECT spin = {client.right - 2 * units.cx, client.top, client.right, client.bottom};
    if (CfgGet3DLook(0)) {
        spin.top -= 1;
        spin.bottom += 1;
    }
    return spin;
}

void unbSetValue(HWND hwnd, UnitNumBoxState* state, double value)
{
    if (value < state->minimum)
        value = state->minimum;
    if (value > state->maximum)
        value = state->maximum;
    state->value = value;
    char text[64];
    if (state->unit != UNIT_NONE) {
        LPCSTR formatted = UnitFormatValue(value, state->unit, state->resolution, state->decimals);
        std::snprintf(text, sizeof(text), "%s", formatted != nullptr ? formatted : "");
    } else {
        double whole = std::trunc(value);
        std::snprintf(text, sizeof(text), "%.0f", whole == 0 ? 0.0 : whole);
    }
    state->userText = 0;
    SetWindowText(state->edit, text);
    state->userText = 1;
    (void)hwnd;
}

// Reads the edit's text back. A number outside the range becomes the nearer end; a number in
// range is left in the text (*accepted TRUE) and returned. A text that is no number (pasted,
// as typing is filtered) is refused with a beep and the value's own text comes back.
double unbReadBack(HWND hwnd, UnitNumBoxState* state, BOOL* accepted)
{
    *accepted = FALSE;
    char text[32];
    GetWindowText(state->edit, text, sizeof(text));
    double typed = 0;
    if (!UnitParseText(text, state->unit, &typed)) {
        MessageBeep(MB_OK);
        unbSetValue(hwnd, state, state->value);
        return state->value;
    }
    double low = state->minimum / state->factor;
    double high = state->maximum / state->factor;
    double value = UnitToInternal(state->unit, state->resolution, typed / state->factor);
    if (value < low) {
        unbSetValue(hwnd, state, low);
    } else if (value > high) {
        unbSetValue(hwnd, state, high);
    } else {
        *accepted = TRUE;
        return value;
    }
    return state->value;
}

void unbSpin(HWND hwnd, UnitNumBoxState* state, WORD code, WORD repeat)
{
    if (code == SB_LINEUP || code == SB_LINEDOWN) {
        double start = state->value;
        if (state->typed) {
            state->typed = 0;
            BOOL accepted;
            start = unbReadBack(hwnd, state, &accepted);
        }
        BOOL up = code == SB_LINEUP;
        int count = repeat + 1;
        double next;
        if (state->unit == UNIT_NONE) {
            double delta = static_cast<double>(state->increment) * count * state->factor;
            next = up ? start + delta : start - delta;
        } else {
            next = start;
            UnitNudge(state->unit, &next, state->increment, count, up, state->resolution, state->factor);
        }
        unbSetValue(hwnd, state, next);
        if (state->spinNotify & 1)
            unbNotify(hwnd, UNBN_CHANGE);
        SetTimer(hwnd, kUnitNumBoxChangeTimer, kUnitNumBoxChangeDelay, nullptr);
    } else if (code == SB_ENDSCROLL) {
        KillTimer(hwnd, kUnitNumBoxChangeTimer);
        unbNotify(hwnd, UNBN_CHANGE);
    } else {
        KillTimer(hwnd, kUnitNumBoxChangeTimer);
    }
}

// The edit's character filter.
LRESULT CALLBACK unbEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR && !(GetKeyState(VK_CONTROL) & 0x8000) && wParam != VK_BACK) {
        UnitNumBoxState* state = unbState(GetParent(edit));
        char c = static_cast<char>(wParam);
        bool pass = (c >= '0' && c <= '9');
        if (state != nullptr) {
            pass = pass || (c == '.' && state->unit != UNIT_NONE) || (c == ',' && state->unit == UNIT_PICA) ||
                   (c == '-' && state->minimum < 0);
        }
        if (!pass) {
            MessageBeep(MB_OK);
            return 0;
        }
    }
    return unitNumboxModule().unbEditProc != nullptr ? CallWindowProc(unitNumboxModule().unbEditProc, edit, message, wParam, lParam) : 0;
}

LRESULT unbCreate(HWND hwnd, const CREATESTRUCT* cs)
{
    UnitNumBoxState* state = new (std::nothrow) UnitNumBoxState;
    if (state == nullptr)
        return -1;
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    RECT client;
    GetClientRect(hwnd, &client);
    RECT spin = unbSpinRect(hwnd);
    state->edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, spin.left - client.left,
                                 client.bottom - client.top, hwnd, reinterpret_cast<HMENU>(kUnitNumBoxEditId),
                                 cs->hInstance, nullptr);
    if (state->edit == nullptr) {
        SetWindowLongPtr(hwnd, 0, 0);
        delete state;
        return -1;
    }
    if (CfgGet3DLook(0))
        UiSubclassControl3D(state->edit);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(GetParent(hwnd), WM_GETFONT, 0, 0));
    if (font != nullptr)
        SendMessage(state->edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(state->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&unbEditProc)));
    if (unitNumboxModule().unbEditProc == nullptr)
        unitNumboxModule().unbEditProc = previous;
    return 0;
}

void unbEditCommand(HWND hwnd, UnitNumBoxState* state, WORD code)
{
    if (code == EN_SETFOCUS) {
        if (state->focusNotify)
            unbNotify(hwnd, UNBN_SETFOCUS);
    } else if (code == EN_KILLFOCUS) {
        BOOL accepted;
        unbReadBack(hwnd, state, &accepted);
        if (state->focusNotify)
            unbNotify(hwnd, UNBN_KILLFOCUS);
    } else if (code == EN_CHANGE) {
        if (!state->spin.captured && state->userText) {
            unbNotify(hwnd, UNBN_CHANGE);
            state->typed = 1;
        }
    }
}

// Hiding the box leaves a hole in the parent that the parent must paint.
void unbInvalidateInParent(HWND hwnd)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    HWND parent = GetParent(hwnd);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    InflateRect(&rect, 1, 1);
    InvalidateRect(parent, &rect, TRUE);
}

LRESULT CALLBACK unbWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        return unbCreate(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    UnitNumBoxState* state = unbState(hwnd);
    if (state == nullptr)
        return DefWindowProc(hwnd, message, wParam, lParam);
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_DESTROY:
        SetWindowLongPtr(hwnd, 0, 0);
        delete state;
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == kUnitNumBoxEditId)
            unbEditCommand(hwnd, state, HIWORD(wParam));
        return 0;
    case WM_VSCROLL:
        unbSpin(hwnd, state, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kUnitNumBoxChangeTimer) {
            KillTimer(hwnd, kUnitNumBoxChangeTimer);
            unbNotify(hwnd, UNBN_CHANGE);
        } else {
            SpinTimer(hwnd, hwnd, wParam, &state->spin);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT spin = unbSpinRect(hwnd);
        SpinButtonDown(hwnd, static_cast<UINT>(wParam), point, &spin, &state->spin);
        return 0;
    }
    case WM_MOUSEMOVE: {
        RECT spin = unbSpinRect(hwnd);
        SpinMouseMove(hwnd, hwnd, static_cast<UINT>(wParam), point, &spin, &state->spin, FALSE);
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
        SpinButtonUp(hwnd, hwnd, &state->spin);
        return 0;
    case WM_PAINT: {
        RECT spin = unbSpinRect(hwnd);
        SpinPaint(hwnd, &spin);
        return 0;
    }
    case WM_SETFOCUS:
        SetFocus(state->edit);
        SendMessage(state->edit, EM_SETSEL, 0, -1);
        return 0;
    case WM_ENABLE:
        EnableWindow(state->edit, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        return SendMessage(state->edit, WM_SETFONT, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_SHOWWINDOW:
        if (!wParam)
            unbInvalidateInParent(hwnd);
        break;
    case WM_WINDOWPOSCHANGING:
        if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW)
            unbInvalidateInParent(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

ATOM UnitNumBoxRegister()
{
    WNDCLASS wc{};
    wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &unbWndProc;
    wc.cbWndExtra = sizeof(UnitNumBoxState*);
    wc.hInstance = ResGetResourceInstance();
    wc.lpszClassName = kUnitNumBoxClassName;
    return RegisterClass(&wc);
}

void UnitNumBoxUnregister()
{
    UnregisterClass(kUnitNumBoxClassName, ResGetResourceInstance());
}

UnitNumBoxState* UnitNumBoxGetState(HWND hwnd)
{
    char name[32];
    if (GetClassName(hwnd, name, sizeof(name)) == 0 || lstrcmpi(name, kUnitNumBoxClassName) != 0)
        return nullptr;
    return unbState(hwnd);
}
