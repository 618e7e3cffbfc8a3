// The palette strip, window class "TSL60_FixPalette": a palette list in the sense of the colour
// control (its state record, mode 4) with a small window procedure of its own, that tells its
// owner of a pick with a command message. The on-screen palette bar docks one; the bar's pop-up
// palette is a pop-up window of the same class, opened above the bar and closed by a key, a
// click elsewhere or a pick. User-interface thread only.
#pragma once

#include "colourui/colorctrl.h"
#include "foundation/look3d.h"

#define CLR_FIX_PALETTE_CLASS "TSL60_FixPalette"

// Window extra bytes of a strip: the colour control's state handle at long 4, the mouse button
// of the last pick (1 left, 2 right) at word 8, "a button is down" at word 16 and the owner that
// receives the notifications, pointer-sized, from byte 20.
#define CLR_STRIP_WORD_LASTBUTTON 8
#define CLR_STRIP_WORD_BUTTONDOWN 16
#define CLR_STRIP_PTR_OWNER 20
#define CLR_STRIP_EXTRA_BYTES 28

// Messages of a strip besides the colour control's list messages it answers.
#define CCM_LAYOUTPALETTE 2047 // wParam: the mode; lParam: const PalListSetup*; answers 1, 0 without state
#define CCM_GETLASTBUTTON 2048 // answers the mouse button of the last pick

// A strip's creation parameter starts with the owner of its notifications: command messages
// with id 0 and code CCN_COLORCHANGED (a pick, lParam the strip) or CCN_HOVER (the pointer
// moves over it).
struct ClrStripCreate {
    HWND owner;
};

// The state of an on-screen palette bar, as far as its pop-up palette uses it.
struct PaletteBarState {
    HWND hoverStrip = nullptr;
    HWND strip = nullptr;       // the docked palette strip
    HWND dropDown = nullptr;    // the open pop-up palette, or null
    LONG leftButton = 0;
    LONG pressed[4] = {};
    LONG pressedDrawn = 0;
    LONG dropDownFromPress = 0;
    LONG repeatInterval = 0;
    LONG cellCount = 0;         // the cells (columns) of the strip
    ColorContext* context = nullptr;
    LONG specialPick = 0;
    LONG pickedLeft = 0;
    BtnCache buttonCache = 0;
};

// Registers the class (redraw on size changes, arrow cursor, button-face background); 0 on failure.
BOOL ClrRegisterFixPaletteClass(HINSTANCE instance);
void ClrUnregisterFixPaletteClass(HINSTANCE instance);
// Installs the pair above as the strip's class slot of the colour user interface.
void ClrFixPaletteInstall();
LRESULT CALLBACK ClrFixPaletteWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The width of a bar button and the bar's height: the scroll arrow's width and the scroll bar's
// height, both doubled less the border with the BigPalette setting.
void ClrPaletteBarMetrics(int* buttonWidth, int* barHeight);
// The bar's drop-down button in the bar's client coordinates, grown by the border as the bar
// lays it out: the third button, w = button width - 1 wide, left of the last one.
void ClrPaletteBarDropDownRect(HWND bar, RECT* out);

// Opens the pop-up palette above the bar, right-aligned with it (margin: the width of the bar's
// frame): up to five rows of the bar context's current palette with the bar's columns. 1 when the
// pop-up was made (it is then in state->dropDown), else 0.
BOOL ClrCtrlOpenPopupPalette(HWND bar, PaletteBarState* state, int margin);
// Destroys the pop-up and clears state->dropDown; the result of the destruction.
BOOL ClrCtrlClosePopupPalette(HWND any, PaletteBarState* state);
// The local message loop of an open pop-up: a key (left in the queue), a click outside the
// pop-up or on the bar's drop-down button (taken from the queue) closes it; mouse moves over
// other windows are dropped. Returns when the pop-up no longer exists.
void ClrCtrlRunPopupLoop(HWND bar, PaletteBarState* state);
