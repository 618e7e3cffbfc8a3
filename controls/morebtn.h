// The drop button, window class "TSL60_MoreBtn": a push button drawn with an arrow glyph and,
// optionally, its window text left of a small arrow. It notifies its parent with WM_COMMAND
// (code 0) when released over itself or, when asked, already when pressed, so that the parent
// can open a popup grid while the button is held. The space bar notifies as well. A plain
// window procedure; the state word lives in window value 0.
#pragma once

#include "platform/system/types.h"

#define MOREBTN_CLASS "TSL60_MoreBtn"

// The state word.
enum : DWORD {
    MBS_ARROWMASK = 0x07, // 1 up, 2 down, 3 left, 4 right; other values draw no arrow
    MBS_UP = 1,
    MBS_DOWN = 2,
    MBS_LEFT = 3,
    MBS_RIGHT = 4,
    MBS_NOTIFYONPRESS = 0x10,
    MBS_TEXT = 0x20, // the window text (at most 79 characters) left of the arrow
};

// Sets the button's state word and repaints it at once; nothing when the item is not a drop
// button.
void MoreBtnSetState(HWND dialog, int id, DWORD state);
// The state word; 0 when the item is not a drop button.
DWORD MoreBtnGetState(HWND dialog, int id);
// Enables or disables every listed item of the dialog; the list ends with 0.
void EnableDlgItems(HWND dialog, BOOL enable, const int* ids);

// Registers the class in the resource library's module; the atom, 0 on failure.
ATOM MoreBtnRegister();
void MoreBtnUnregister(HINSTANCE instance);
