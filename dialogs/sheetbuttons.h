// What the program's modeless sheets in small floating frames share (the collection sheet): the
// frame that takes the sheet's size, and the buttons Help, Apply, Close and OK at the bottom
// right of the sheet, 75 by 23 pixels, 7 from the right and bottom edges and 5 apart, in the
// small sheet font; OK is the default button.
#pragma once

#include "platform/framework/ctrls.h"
#include "platform/framework/gdiobjects.h"

class CWnd;

// Caption strings of the four buttons, right to left: Help, Apply, Close, OK.
struct SheetButtonCaptions {
    UINT nHelp;
    UINT nApply;
    UINT nClose;
    UINT nOk;
};

// The sheet font: height -11, normal weight, variable pitch in the Swiss family, the face name
// of the resource library's page font string.
BOOL SheetMakeFont(CFont& font);

// Replaces the framework's buttons of the sheet by the four buttons (ids ID_SHEET_HELP,
// ID_APPLY_NOW, IDCLOSE, IDOK) in the font and places them. FALSE when one cannot be made.
BOOL SheetCreateButtons(CWnd* pSheet, CButton (&buttons)[4], const SheetButtonCaptions& captions, CFont* pFont);

// Places the four buttons at the bottom right of the sheet's client area.
void SheetPlaceButtons(CWnd* pSheet, CButton (&buttons)[4]);

// The frame takes the size of the sheet's window grown by its own borders and caption; the
// sheet sits at the frame's client origin.
void SheetFitFrame(CWnd* pFrame, CWnd* pSheet);
