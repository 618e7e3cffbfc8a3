// The popup grid picker: a modal popup that opens below an anchor control of its owner and
// shows items in a grid of owner-drawn cells with a vertical scroll bar. The user picks a cell
// with the mouse (or takes the current one with Enter) and the call returns the pick. The popup
// can carry a menu bar whose commands go to the owner, an extra button under the grid, a
// leading "none" cell and a live preview of the cell under the mouse in another window.
#pragma once

#include "platform/system/types.h"

// Draws one cell: device context of the target window, the cell rectangle, the item index (the
// none cell is -1) and the callback data.
typedef void (*PopupGridDrawProc)(HDC hdc, const RECT* rect, int item, DWORD data);

// Resources of the popup: dialog template and its items.
enum : int {
    IDD_POPUPGRID = 20480,
    IDC_POPUPGRID_SCROLL = 20481,
    IDC_POPUPGRID_CELLS = 20482,
    IDC_POPUPGRID_EXTRA = 20483,
};

// Sent to the owner while a menu of the popup's menu bar opens: wParam the menu, lParam the
// index of the cell last under the mouse.
enum : UINT { WM_POPUPGRID_MENU = 0x5092 };
// A query the popup answers by storing 0 in the integer lParam points to (when it is not null).
enum : UINT { WM_POPUPGRID_QUERY = 4592 };

// Results besides the picked item (0 or more).
enum : int {
    POPUPGRID_CANCEL = -1,
    POPUPGRID_NONE = -2,
    POPUPGRID_EXTRA = -4, // the extra button: -4 - the current cell index
};

// The flag bit that asks for the leading none cell.
enum : DWORD { POPUPGRID_NONECELL = 0x80000000 };

// What the popup works with, filled from PopupGridPick's arguments; with a none cell, count and
// current are one larger than the caller's and cell 0 is the none cell.
struct PopupGridParams {
    HWND owner;
    HWND preview;
    PopupGridDrawProc drawProc;
    DWORD data;
    HMENU menu;
    int gridWidth;  // 0 keeps the template's
    int gridHeight; // 0 keeps the template's
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
    int top;        // first cell shown, a multiple of columns
    int current;
    int count;
    RECT anchor;    // in the owner's client coordinates; with live preview, where it draws
    BOOL livePreview;
    BOOL extraButton;
    int hot;        // the cell with the hot frame
    int underMouse; // the cell last under the mouse
    BOOL scrolling; // an automatic scroll step is on its way
    BOOL ended;
    BOOL menuBandPending;
    BOOL look3d;
    DWORD noneCell; // 0x8000 with a none cell, else 0
};

// Runs the popup modally below (or above) the anchor and returns the pick: the item (0 or more),
// POPUPGRID_NONE for the none cell, POPUPGRID_CANCEL when cancelled, lost activation or a menu
// command went to the owner, or -4 - the current cell index for the extra button. Columns and
// rows of 0 or less mean 4.
int PopupGridPick(HWND owner, HWND preview, const RECT* anchor, int gridWidth, int gridHeight, int columns, int rows,
                  PopupGridDrawProc drawProc, DWORD data, int count, int current, BOOL livePreview, BOOL extraButton,
                  HMENU menu, DWORD flags, BOOL look3d);

// The top index that shows the current cell's row as the last visible row once the current cell
// lies beyond the first screen.
int PopupGridTopIndex(int current, int columns, int rows);
// The last scroll row: max(count / columns - rows + 1, 0).
int PopupGridMaxRow(int count, int columns, int rows);
