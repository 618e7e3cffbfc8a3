// WRepeatButton: an owner-drawn arrow button that tells its parent the moment it is pressed
// and again at a fixed rate while a mouse button holds it with the pointer over it. The first
// repeat follows the press by twice the period, later ones by one period. Its window id is its
// direction, which is also the arrow flag of its drawing.
#pragma once

#include "platform/framework/bitmapbutton.h"

// Posted to the parent; wParam 0 for the left button, 1 for the right one; lParam the direction.
enum : UINT {
    WM_REPEATBUTTON_STEP = WM_USER + 500,    // the press and every repeat with the pointer over it
    WM_REPEATBUTTON_RELEASE = WM_USER + 501, // the release
};

// Directions (window ids and arrow flags).
enum : UINT {
    RPB_RIGHT = 256,
    RPB_DOWN = 512,
    RPB_LEFT = 1024,
    RPB_UP = 2048,
};

class WRepeatButton : public CBitmapButton {
public:
    // Created by the parent as a BS_OWNERDRAW child whose id is the direction.
    WRepeatButton(UINT direction, UINT period);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // Button 0 is the left one (timer 1), 1 the right one (timer 2).
    void press(int button);
    void release(int button);
    void post(UINT message, int button);

    UINT m_direction;
    BOOL m_bPointerInside = FALSE;
    UINT m_period;
};
