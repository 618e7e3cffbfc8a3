// The pen dialog: the modal dialog that edits an outline's pen (width, joins, caps, the
// calligraphic nib, dash, arrowheads and the behind-fill and pen-matrix options) on a copy of
// the caller's record and hands the copy back on OK.
#pragma once

#include "fills/fillmodule.h"
#include "fills/fillrecords.h"
#include "platform/system/types.h"

// Template, help context and resources of the dialog.
enum : UINT {
    IDD_PEN_DIALOG = 22536,
    IDR_PEN_ARROW_MENU = 22528, // submenu 0 the start arrowhead, 1 the end arrowhead
    IDC_PEN_NIB_CURSOR = 22528, // the pointer while the nib is dragged
};

// Controls of the dialog.
enum : int {
    IDC_PEN_JOIN_MITER = 16, // joins 0, 1, 2: ids 16 to 18
    IDC_PEN_CAP_BUTT = 19,   // caps 0, 1, 2: ids 19 to 21
    IDC_PEN_WIDTH = 22,
    IDC_PEN_WIDTH_UNITS = 23,
    IDC_PEN_WIDTH_COMBO = 24,
    IDC_PEN_WIDTH_LABEL = 25,
    IDC_PEN_STRETCH = 26,
    IDC_PEN_STRETCH_UNITS = 28,
    IDC_PEN_STRETCH_LABEL = 29,
    IDC_PEN_ANGLE = 30,
    IDC_PEN_ANGLE_UNITS = 31,
    IDC_PEN_ANGLE_LABEL = 33,
    IDC_PEN_COLOR = 34,
    IDC_PEN_BEHIND_FILL = 37,
    IDC_PEN_FOLLOWS_MATRIX = 38,
    IDC_PEN_START_ARROW = 39,
    IDC_PEN_END_ARROW = 40,
    IDC_PEN_START_MENU = 41,
    IDC_PEN_END_MENU = 42,
    IDC_PEN_DASH = 43,
    IDC_PEN_NIB = 44,
    IDC_PEN_DEFAULT_NIB = 45,
    IDC_PEN_HIDDEN = 46,
};

// Commands of the arrowhead menus: start arrowhead, end arrowhead is one more.
enum : UINT {
    ID_PEN_ARROW_NONE = 272,
    ID_PEN_ARROW_SWAP = 274,
    ID_PEN_ARROW_EDIT = 276,
    ID_PEN_ARROW_DELETE = 278,
};

// Strings of the resource library.
enum : UINT {
    IDS_PEN_STRETCH_UNITS = 22556,
    IDS_PEN_DELETE_ARROW = 22557,
    IDS_PEN_CAPTION = 22558,
};

// What the caller gives the dialog. The dialog edits *record.
struct PenDialogParams {
    OutlineRecord* record;
    ColorContext* colorContext;
    int dashChoice;     // -1 before the dialog; then the dash picker's cell (0 solid)
    LONG showPenMatrix; // non-zero shows the pen-matrix check box
    BYTE widthUnit;     // the width's display unit; 255 hides the width controls
    LONG angleStep;     // millionths of a degree
    HWND owner;
};

// Runs the pen dialog on a copy of record with the attribute context's colour context, options
// and width unit, after starting the pen dialog resources. On OK the copy goes back into record,
// the dialog's width unit into the context, and the result is 1. 0 on cancel, for a null record
// or context, or when the resources or the copy cannot be had (the record is then unchanged).
// Arrowhead slots chosen in the dialog name the arrowhead library's own blocks: a caller that
// keeps the record binds copies of them.
int PenDialogRun(HWND owner, FillAttrContext* context, OutlineRecord* record);

// The dialog procedure; lParam of WM_INITDIALOG is a PenDialogParams.
INT_PTR CALLBACK PenDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
