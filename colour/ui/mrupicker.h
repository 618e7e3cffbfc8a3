// Entry points that make a dialog item a recent-value picker (WMruCtrl) and address it by its
// window, for modules that hold a dialog rather than picker objects.
#pragma once

#include "platform/system/types.h"

class CMenu;

// Draws one value of the picker: (picker window, DC, value, rectangle, call-back data).
typedef void (*MruCtrlDrawProc)(HWND window, HDC dc, int value, const RECT* rect, void* data);

struct MruCtrlSetupRecord {
    MruCtrlDrawProc drawProc = nullptr;
    void* data = nullptr;
    int cellSize = 0;
    DWORD style = 0;
    int count = 0;
    int rows = 0;     // the drop-down grid's rows at most
    int columns = 0;  // the drop-down grid's columns
    DWORD reserved = 0;
    LPCSTR text = nullptr; // the "other" button's caption, or null to keep the item's
};

// Makes the item a picker (a picker already on it is set up again), fitted to its width.
// 1, or 0 when the dialog has no such item or the picker cannot be made.
int MruCtrlSetup(const MruCtrlSetupRecord* setup, HWND dialog, int itemId);
// Makes the value current (and recent) without notifying; 0 when the window has no picker.
BOOL MruCtrlSelect(HWND window, int value);
// The current value (-3 for the "other" cell), -1 when the window has no picker.
int MruCtrlGetSel(HWND window);
// Sets the number of grid values, also in an open drop-down; 0 when the window has no picker.
BOOL MruCtrlSetSel(HWND window, int count);
