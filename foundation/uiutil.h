// Window utilities shared by the dialogs, custom controls and property pages: placement,
// owner-drawn list rows, the busy cursor, the shared dialog fonts and dialog-unit metrics, the
// (absent) 3-D controls library, a window's private data block and the combo-box test.
// All of it runs on the user-interface thread. The screen's colour count is in ui.h.
#pragma once

#include "foundation/look3d.h"
#include "platform/system/types.h"
#include "platform/window/controls.h"
#include "platform/window/winuser.h"

// ---------------------------------------------------------------------------------------------
// Placement and rectangles

// Centres the window on the screen, not above -SM_CYBORDER nor left of -SM_CXBORDER (size,
// z-order and activation unchanged); SetWindowPos's result.
BOOL UiCenterOnScreen(HWND hwnd);
BOOL UiCenterOnParent(HWND hwnd);
// Centres over other's rectangle and keeps the window on the screen (one border width may
// hang over each edge); a null or minimised other means UiCenterOnScreen.
BOOL UiCenterOver(HWND hwnd, HWND other);
// The control's window rectangle in the dialog's client coordinates; rect untouched when the
// control does not exist.
void UiGetDlgItemRect(HWND dialog, int id, RECT* rect);
// The largest square centred in rect (the longer side shrunk by half the difference at each
// end, rounded toward zero).
void UiSquareInRect(RECT* out, const RECT* rect);
BOOL UiTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND hwnd, const RECT* rect);

// ---------------------------------------------------------------------------------------------
// Owner-drawn list rows

// COLOR_HIGHLIGHT when selected, else COLOR_WINDOW.
void UiFillItemBackground(HDC hdc, const RECT* rect, BOOL selected);
// Transparent text at the rectangle's top-left, clipped to it: highlight text when selected,
// grey text when disabled, else colour (CLR_INVALID: window text). A selected and disabled row
// draws grey-string text through a highlight-text brush.
void UiDrawItemText(HDC hdc, const RECT* rect, LPCSTR text, BOOL selected, BOOL disabled, COLORREF colour);
// Background, then a bitmap column for each of columns widths (where flags is null or the
// column's flag is set), then the text one pixel right of the last column.
void UiDrawListItem(HDC hdc, BtnCache cache, const RECT* row, LPCSTR text, int columns,
                    const BOOL* flags, UINT bitmapId, int srcX, int srcY, const int* widths,
                    int imageHeight, BOOL selected, BOOL disabled);

// ---------------------------------------------------------------------------------------------
// Shared brushes, fonts, dialog units and the busy cursor

// Makes the shared brushes, the dialog font (from dialog template 0x5030 of the resource
// library, weight 400; ANSI_VAR_FONT without it), the small font and the base units. Returns 1.
int UiHelpersInit();
void UiHelpersTerm();
HFONT UiGetDialogFont();
HFONT UiGetSmallFont();
// Height in pixels of 8 vertical dialog units of the dialog font.
int UiGetDialogUnitHeight();
// (width of 4 dialog units, height of 8); true when both are positive.
BOOL UiGetDialogBaseUnits(SIZE* out);
// Sends WM_SETFONT (dialog font, no redraw) to the window and every child. The 3-D controls
// library's subclassing that the flag asks for does not exist here: dialogs keep the system look.
void UiSetDialogFontEx(HWND hwnd, LPARAM ignored, BOOL subclass);
void UiSetDialogFont(HWND hwnd, LPARAM ignored, BOOL subclass);
// The 3-D controls library is absent: no control is subclassed (0) and no colouring brush is
// offered (0).
BOOL UiSubclassControl3D(HWND control);
HBRUSH UiCtlColor3D(UINT msg, WPARAM wParam, LPARAM lParam, BOOL enabled);
// COLOR_GRAYTEXT when it is non-zero and differs from background; else black on 0x808080 and
// 0x808080 on anything else.
COLORREF UiGetGrayTextColor(COLORREF background);

// Loads the wait cursor and raises the use count; Term lowers it.
void UiBusyCursorInit();
void UiBusyCursorTerm();
// Enters one busy level and shows the wait cursor; the outermost level remembers the cursor
// it replaced. Returns the replaced cursor.
HCURSOR UiBeginBusyCursor();
// Leaves one level; the outermost restores the remembered cursor. Never below 0.
void UiEndBusyCursor();
// The wait cursor is static: nothing to advance. Returns 0.
int UiStepBusyCursor();
// The current nesting of busy levels.
int UiGetBusyDepth();

// ---------------------------------------------------------------------------------------------
// Window data, combo boxes and owner-drawn menu items

// A zeroed memory-handle block whose handle sits in the window long at offset 8 (classes using
// it reserve at least 12 extra bytes); its address, or null.
void* WndAllocData(HWND hwnd, DWORD size);
void* WndGetData(HWND hwnd);
void WndUnlockData(HWND hwnd);
void WndFreeData(HWND hwnd);
// True for CBN_SELCHANGE while the list is not dropped down, and for CBN_CLOSEUP.
BOOL UiIsComboSelectionFinal(HWND dialog, WPARAM wParam);
// Routes WM_DRAWITEM and WM_MEASUREITEM to the two below; returns 0.
LRESULT UiMenuItemMessage(HWND hwnd, UINT msg, WPARAM ignored, LPARAM item);
// Owner-drawn menu items name one of ten menu slots that nothing fills: measuring returns -1
// and drawing does nothing.
int UiMeasureMenuItem(HWND hwnd, MEASUREITEMSTRUCT* item);
void UiDrawMenuItem(HWND hwnd, const DRAWITEMSTRUCT* item);
