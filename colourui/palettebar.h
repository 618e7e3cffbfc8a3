// The on-screen palette bar, window class "TSL60_OnscreenPalette": a one-row palette strip
// between four buttons that a host places along an edge of its work area. The cells pick with
// either mouse button, the outer arrows scroll the strip (held: again after 250 ms, then every
// 100 ms; the right button pages), the second button is a pick of its own and the drop-down
// button opens the whole palette above the bar. The bar tells its parent with command
// notifications; the parent reads the colour from the strip and the kind of pick from the
// bar's state. User-interface thread only.
#pragma once

#include "colourui/palettestrip.h"

#define CLR_PALETTE_BAR_CLASS "TSL60_OnscreenPalette"

// Command notification codes to the parent (id: the bar's, lParam: the bar).
enum : WORD {
    PBN_PICK = 100,  // a cell (specialPick 0: the colour is the strip's CCM_GETCOLOR) or the second button
    PBN_HOVER = 101, // the pointer moves over the strip or the drop-down (hoverStrip names which)
};
#define PBN_MOUSEMOVE 20625 // to the parent, wParam the bar: the mouse moves over the bar
#define PBM_GETID 20482     // answers the bar's id

// The bar's buttons, in the order of PaletteBarState::pressed.
enum : int {
    ClrBarButtonSpecial = 0,  // the second from the left
    ClrBarButtonBack = 1,     // the first: scrolls back
    ClrBarButtonForward = 2,  // the last: scrolls forward
    ClrBarButtonDropDown = 3, // the third: the whole palette
};

BOOL ClrRegisterPaletteBarClass(HINSTANCE instance);
void ClrUnregisterPaletteBarClass(HINSTANCE instance);
// Has the colour interface's start-up register the class.
void ClrPaletteBarInstall();
// The bar's state (null for another window): the host reads specialPick and pickedLeft there.
PaletteBarState* ClrPaletteBarGetState(HWND bar);
// A button's rectangle in the bar's client area.
RECT ClrPaletteBarButtonRect(HWND bar, int button);
// The bar's window procedure; its creation parameter is the host's ColorContext*.
LRESULT CALLBACK ClrPaletteBarWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
