// The spin buttons of the number box: the layout of its two arrow buttons and the grip strip
// between them, painting, pressing, auto-repeat (timer 1: the first step on the press, the
// next after 500 ms, then every 100 ms), dragging the grip to step quickly, and release. The
// control's window procedure owns the state record and calls these from its message handlers;
// every step reaches the target window as WM_VSCROLL with lParam = the control's handle.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// The state the control keeps for its spin buttons.
struct SpinState {
    int32_t captured;  // 1 while the mouse is captured after a press on the spin area
    int32_t dragging;  // 1 while the grip is dragged
    int32_t which;     // 0 the upper button, 1 the lower one
    int32_t inside;    // 1 while the pointer is over the pressed button
    int32_t delay;     // auto-repeat period in milliseconds: 0, then 500, then 100
    RECT pressed;      // the pressed button or the grip
    POINT last;        // the last drag position
};

// The auto-repeat timer of the control.
constexpr UINT_PTR kSpinTimerId = 1;

// Upper button, grip and lower button of the spin area; neighbours share one pixel row.
void SpinLayout(const RECT* area, RECT* upper, RECT* grip, RECT* lower);
// Paints the parts within the update region, between BeginPaint and EndPaint.
void SpinPaint(HWND hwnd, const RECT* area);
// A press at point (client coordinates): on the grip starts a drag, on a button captures the
// mouse and steps at once (a WM_TIMER with timer 1 is sent to hwnd); elsewhere nothing.
void SpinButtonDown(HWND hwnd, UINT keyState, POINT point, const RECT* area, SpinState* state);
// While dragging: one WM_VSCROLL per change of half-grip steps (the extra steps in the high
// word), followed by SB_ENDSCROLL when endScroll is set. Not captured: the cursor shape.
void SpinMouseMove(HWND hwnd, HWND target, UINT keyState, POINT point, const RECT* area, SpinState* state,
                   BOOL endScroll);
// Timer 1 while captured: redraws the button as the pointer enters or leaves it and, while
// over it, steps and advances the period.
void SpinTimer(HWND hwnd, HWND target, UINT_PTR timerId, SpinState* state);
// WM_LBUTTONUP or WM_CANCELMODE: ends the capture, the timer and a drag with SB_ENDSCROLL and
// repaints the buttons raised.
void SpinButtonUp(HWND hwnd, HWND target, SpinState* state);
