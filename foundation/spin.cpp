// The spin buttons of the number box.
#include "foundation/spin.h"

#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

namespace {

constexpr UINT kSpinUp = BTN_ARROW_UP | BTN_KEEPFACE;
constexpr UINT kSpinDown = BTN_ARROW_DOWN | BTN_KEEPFACE;
constexpr int kSpinDragCursor = 0x5010;

// The system arrow, loaded on the first mouse move and kept.
HCURSOR spinArrowCursor()
{
    static HCURSOR arrow = nullptr;
    if (!arrow)
        arrow = LoadCursor(nullptr, IDC_ARROW);
    return arrow;
}

// The drag cursor of the resource library, or the arrow while the library (or its cursor) is
// not there. It is looked up on every use rather than kept: a cursor of the library goes with
// the library when that is freed, and a library loaded again hands out a new one.
HCURSOR spinDragCursor()
{
    HINSTANCE library = ResGetResourceInstance();
    HCURSOR drag = library ? LoadCursor(library, MAKEINTRESOURCE(kSpinDragCursor)) : nullptr;
    return drag ? drag : spinArrowCursor();
}

// The grip in the window-frame colour with its inside (inset at the left and right, and at the
// top and bottom too unless sidesOnly) in the shadow colour.
void spinFillGrip(HDC hdc, const RECT& grip, bool sidesOnly)
{
    FillRect(hdc, &grip, UiGetFrameBrush());
    RECT inside = grip;
    InflateRect(&inside, -1, sidesOnly ? 0 : -1);
    FillRect(hdc, &inside, UiGetShadowBrush());
}

void spinDrawButton(HWND hwnd, const RECT& rect, UINT state)
{
    DcWindow hdc(hwnd);
    BtnDrawArrowButton(hdc, &rect, state);
}

void spinScroll(HWND hwnd, HWND target, WORD code, WORD extra)
{
    SendMessage(target, WM_VSCROLL, MAKEWPARAM(code, extra), reinterpret_cast<LPARAM>(hwnd));
}

} // namespace

void SpinLayout(const RECT* area, RECT* upper, RECT* grip, RECT* lower)
{
    int l = area->left, t = area->top, r = area->right;
    int b = area->bottom - 1;
    int m = (t + b) / 2;
    *upper = RECT{l, t, r, m - 1};
    *lower = RECT{l, m + 1, r, b};
    if (upper->right - upper->left < upper->bottom - upper->top) {
        --upper->bottom;
        ++lower->top;
    }
    if ((b - t) & 1)
        ++lower->top;
    *grip = RECT{l, upper->bottom, r, lower->top};
    ++upper->bottom;
    ++grip->bottom;
    ++lower->bottom;
}

void SpinPaint(HWND hwnd, const RECT* area)
{
    RECT upper, grip, lower;
    SpinLayout(area, &upper, &grip, &lower);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (!hdc)
        return;
    if (IsWindowEnabled(hwnd)) {
        if (RectVisible(hdc, &upper))
            BtnDrawArrowButton(hdc, &upper, kSpinUp);
        if (RectVisible(hdc, &lower))
            BtnDrawArrowButton(hdc, &lower, kSpinDown);
        if (RectVisible(hdc, &grip))
            spinFillGrip(hdc, grip, false);
    } else {
        bool gripVisible = RectVisible(hdc, &grip) != FALSE;
        if (gripVisible)
            FillRect(hdc, &grip, UiGetShadowBrush());
        if (RectVisible(hdc, &upper))
            BtnDrawArrowButton(hdc, &upper, kSpinUp | BTN_DISABLED);
        if (RectVisible(hdc, &lower))
            BtnDrawArrowButton(hdc, &lower, kSpinDown | BTN_DISABLED);
        if (gripVisible)
            spinFillGrip(hdc, grip, true);
    }
    EndPaint(hwnd, &ps);
}

void SpinButtonDown(HWND hwnd, UINT, POINT point, const RECT* area, SpinState* state)
{
    RECT upper, grip, lower;
    SpinLayout(area, &upper, &grip, &lower);
    if (PtInRect(&grip, point)) {
        state->dragging = 1;
        {
            DcWindow hdc(hwnd);
            BtnDrawArrowButton(hdc, &upper, kSpinUp | BTN_CHECKED);
            BtnDrawArrowButton(hdc, &lower, kSpinDown | BTN_CHECKED);
            spinFillGrip(hdc, grip, false);
        }
        state->last = point;
        state->pressed = grip;
    } else if (PtInRect(&upper, point) || PtInRect(&lower, point)) {
        state->dragging = 0;
        state->which = PtInRect(&upper, point) ? 0 : 1;
        state->inside = 0;
        state->pressed = state->which == 0 ? upper : lower;
    } else {
        return;
    }
    state->captured = 1;
    SetCapture(hwnd);
    if (!state->dragging) {
        state->delay = 0;
        SendMessage(hwnd, WM_TIMER, kSpinTimerId, 0);
    }
}

void SpinTimer(HWND hwnd, HWND target, UINT_PTR timerId, SpinState* state)
{
    if (timerId != kSpinTimerId || !state->captured)
        return;
    DWORD pos = GetMessagePos();
    POINT point = {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    ScreenToClient(hwnd, &point);
    int inside = PtInRect(&state->pressed, point) ? 1 : 0;
    UINT arrow = state->which == 0 ? kSpinUp : kSpinDown;
    if (inside != state->inside) {
        state->inside = inside;
        spinDrawButton(hwnd, state->pressed, inside ? arrow | BTN_CHECKED : arrow);
    }
    if (!inside)
        return;
    spinScroll(hwnd, target, static_cast<WORD>(state->which == 0 ? SB_LINEUP : SB_LINEDOWN), 0);
    int next = state->delay == 0 ? 500 : 100;
    if (next != state->delay) {
        state->delay = next;
        SetTimer(hwnd, kSpinTimerId, static_cast<UINT>(next), nullptr);
    }
}

void SpinMouseMove(HWND hwnd, HWND target, UINT, POINT point, const RECT* area, SpinState* state, BOOL endScroll)
{
    if (!state->captured) {
        RECT upper, grip, lower;
        SpinLayout(area, &upper, &grip, &lower);
        SetCursor(PtInRect(&grip, point) ? spinDragCursor() : spinArrowCursor());
        return;
    }
    if (!state->dragging)
        return;
    SetCursor(spinDragCursor());
    int step = (state->pressed.bottom - state->pressed.top) / 2;
    if (step < 1)
        step = 1;
    int c = state->last.y / step;
    int e = point.y / step;
    if (c == e)
        return;
    state->last = point;
    int extra = (e > c ? e - c : c - e) - 1;
    spinScroll(hwnd, target, static_cast<WORD>(e >= c ? SB_LINEDOWN : SB_LINEUP), static_cast<WORD>(extra));
    if (endScroll)
        spinScroll(hwnd, target, SB_ENDSCROLL, 0);
}

void SpinButtonUp(HWND hwnd, HWND target, SpinState* state)
{
    if (!state->captured)
        return;
    state->captured = 0;
    ReleaseCapture();
    KillTimer(hwnd, kSpinTimerId);
    spinScroll(hwnd, target, SB_ENDSCROLL, 0);
    if (state->dragging) {
        state->dragging = 0;
        ReleaseCapture();
        spinScroll(hwnd, target, SB_ENDSCROLL, 0);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}
