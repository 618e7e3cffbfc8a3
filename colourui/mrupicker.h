// Entry points that make a dialog control a recent-value picker drawing its cells through the
// dialog's call-backs, and address it by its window, for modules that hold a dialog rather than
// picker objects.
#pragma once

#include "platform/system/types.h"

// Draws one value or one recent entry of the picker: (picker window, DC, value, rectangle,
// call-back data).
typedef void (*MruCtrlDrawProc)(HWND window, HDC dc, int value, const RECT* rect, void* data);

struct MruCtrlSetupRecord {
    MruCtrlDrawProc drawProc = nullptr; // draws the values; also kept by the picker
    void* data = nullptr;               // call-back data of drawProc
    int cellSize = 0;
    DWORD style = 0;
    int count = 0;    // base value count: values added later get the ids above it
    int rows = 0;     // the drop-down grid's rows at most
    int columns = 0;  // the drop-down grid's columns
    DWORD reserved = 0;
    HMENU menu = nullptr; // context menu (its first popup is shown), or none
};

// Registers the picker controls' window class "TSL60_MruControl" (the main frame does this
// while it is created). TRUE when the class is registered.
BOOL MruCtrlRegisterClass();
// Makes the dialog's control a picker (a picker already on it is set up again), fitted to its
// width. TRUE, or FALSE when the dialog has no such control or the picker cannot be made.
BOOL MruCtrlCreate(const MruCtrlSetupRecord* setup, HWND dialog, int itemId);
// The same, with its own procedure for the recent entries beside the arrow (none: they are drawn
// as values).
BOOL MruCtrlCreateEx(const MruCtrlSetupRecord* setup, HWND dialog, int itemId, MruCtrlDrawProc recentDrawer,
                     void* recentDrawerData);
// Makes the value current (and recent) without notifying; 0 when the window has no picker.
BOOL MruCtrlSetValue(HWND window, int value);
// The current value (-3 for the "other" cell), -1 when the window has no picker.
int MruCtrlGetSel(HWND window);
// Sets the base value count, also in an open drop-down; nothing when the window has no picker.
void MruCtrlSetSel(HWND window, int count);
