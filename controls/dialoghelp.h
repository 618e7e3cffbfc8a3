// What's-this help of the program's dialogs, property pages and wizard pages: the help bases
// of their classes and the control a help request is about. A control's help id is its class's
// help base x 65536 + its control id; a click that finds no control asks for the window's own
// topic instead.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// An entry of a help-base table: a run-time class name (NUL-padded) and the high word of the
// help ids of that class's controls (0: none).
struct DialogHelpEntry {
    char szClassName[30];
    WORD wHelpBase;
};

// The tables, in the program's constant data; entries are compared in order.
extern const DialogHelpEntry g_dialogHelpTable[30];
extern const DialogHelpEntry g_pageHelpTable[30];
extern const DialogHelpEntry g_wizardPageHelpTable[4];

// The help base of a class name in a table of count entries (case-sensitive, first equal
// entry wins); 0 for a name in no entry. The name is compared as the first 31 characters of
// lpszClassName, as it would be after copying into a 32-byte buffer.
WORD DialogHelpFindBase(const DialogHelpEntry* pTable, int nCount, LPCSTR lpszClassName);

// The control id that a help request about hWndChild names: 0 for none (no window, a static
// text, the id 0xFFFF that static texts usually carry), else the window's id as 16 bits.
WORD DialogHelpControlId(HWND hWndChild);

// TRUE when the window is a static text (window class "STATIC", any case).
BOOL DialogHelpIsStatic(HWND hWnd);

class CWnd;

// The control at a help point of hWnd: *pPoint comes in screen coordinates. FALSE when no
// window lies there; otherwise *pPoint is converted to hWnd's client coordinates and
// *pwControlID receives the control id of hWnd's direct child at that point (0: no child, the
// window itself, a static text or id 0xFFFF). Disabled and hidden children count.
BOOL DialogHelpControlAtPoint(HWND hWnd, POINT* pPoint, WORD* pwControlID);

// The what's-this look-up of pWnd at its help point (x, y: screen coordinates, converted to
// client ones when a window lies there): FALSE when no window lies at the point; otherwise
// wHelpBase is the base of pWnd's run-time class name in the table and wControlID the
// control at the point (0 for none, see DialogHelpControlAtPoint).
BOOL DialogHelpLookUp(const CWnd* pWnd, const DialogHelpEntry* pTable, int nCount, LONG& x, LONG& y, WORD& wHelpBase,
                      WORD& wControlID);

// The help point of a window help request (WM_HELP): the top-left corner of the request's
// window plus (1, 1), so that the look-up finds that window. FALSE (point untouched) for
// requests that are not about a window.
BOOL DialogHelpPointOfRequest(const HELPINFO* pInfo, LONG& x, LONG& y);

// WM_CONTEXTMENU of a dialog or page: the position (unsigned low and high word) becomes the
// help point, and the what's-this menu opens there only over a control with help of its own.
void DialogHelpMenuOverControl(CWnd* pWnd, LPARAM lParam, LONG& x, LONG& y);

// TRUE when a control with help of its own lies at the screen point: a direct child of hWnd
// that is not hWnd itself and not a static text.
BOOL DialogHelpIsControlAt(HWND hWnd, POINT ptScreen);

// Tracks the what's-this popup (popup 11 of menu 270 of the resource module) at the screen
// point with pOwner as owner; its item sends ID_WHATS_THIS (32998). Nothing when the menu is
// missing.
void DialogHelpTrackMenu(CWnd* pOwner, int x, int y);

// The what's-this command, the menu that carries it and the popup's index.
constexpr UINT kDialogHelpWhatsThis = 32998;
constexpr UINT kDialogHelpMenu = 270;
constexpr int kDialogHelpPopup = 11;
