// The palette window: a child window of class "TSL60_PALCLASS" that shows the entries of one
// palette of a colour context as a grid of cells with a vertical scroll bar. A click on a cell
// tells the parent which entry was picked (PWN_PICK); the parent says which colour is current
// (PWM_SELECTCOLOR) so that its cell shows selected. With dragging on, entries of the user
// palette are moved by dragging them to another cell. User-interface thread only.
#pragma once

#include "colour/colour.h"
#include "platform/window/window.h"

// Messages to the window.
#define PWM_SELECTCOLOR (WM_USER + 1) // lParam: const ColorValue*; answers 0
#define PWM_REFRESH (WM_USER + 2)     // repaints and sets the scroll bar again
// To the parent, sent when the left button goes down on an entry: wParam the entry index (low
// word), lParam the palette window.
#define PWN_PICK 0x4800
// To the context's owner window when the colour dialog ends.
#define CLR_DIALOG_DONE_MESSAGE 0x4805
#define CLR_DIALOG_DONE_PARAM 1026

// The window's record, one block per window (its handle in window long 0).
struct PalWndState {
    ColorContext* context; // not owned
    int palType;
    int rows;      // visible rows, 1 to 80
    int columns;   // 1 to 80
    int selection; // an entry only when 0 <= selection < count
    int count;     // read from the palette at every message
    int topRow;    // the palette row in the first visible row
    int rowLimit;  // bound of topRow for paging and the thumb, fixed at creation
    int cellWidth;
    int cellHeight;
    int dragEnabled;
};

// Makes the procedure below the class procedure of "TSL60_PALCLASS"; the colour user interface's
// start-up registers the class with it.
void PalWndInstall();
// The class procedure.
LRESULT CALLBACK PalWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A palette window centred across the area (the parent's client coordinates) at its top, for the
// palette type, with the initial selection (none for a negative one, the colour not being in the
// palette; 0 when past the last entry), the rows and columns
// (at most 80 each; at least 1 is the caller's) and dragging on or off. The class must be
// registered. Null when the window cannot be made.
HWND PalWndCreate(ColorContext* context, HWND parent, const RECT* area, int palType, int selection, int rows,
                  int columns, BOOL dragEnabled);
// PWM_SELECTCOLOR to the window; its answer.
LRESULT PalWndSelectColor(HWND hwnd, const ColorValue* colour);
// Destroys the window (null is harmless).
void PalWndDestroy(HWND hwnd);
// CLR_DIALOG_DONE_MESSAGE with CLR_DIALOG_DONE_PARAM to the context's owner window.
void ClrNotifyDialogDone(ColorContext* context);

// The record of a palette window, null for another window (tests and the layout's users).
const PalWndState* PalWndGetState(HWND hwnd);
