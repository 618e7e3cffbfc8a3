// The dialog manager: dialogs made from DLGTEMPLATE and DLGTEMPLATEEX templates (from a module's
// resources or from memory), modal and modeless, the default dialog procedure, keyboard
// navigation among the controls (IsDialogMessage) and the control helpers by id. Names,
// records and values are the customary ones.
//
// A dialog is a window of the class "#32770" (DLGWINDOWEXTRA extra bytes: DWLP_MSGRESULT,
// DWLP_DLGPROC, DWLP_USER). Controls are created in template order and kept in that order in
// the z-order, so GetWindow(GW_CHILD)/GW_HWNDNEXT walk the tab order.
//
// Templates are read with bounds: a resource template is checked against its resource size,
// and a malformed one (truncated, too many controls for its size) fails the creation
// (ERROR_INVALID_DATA, 13) with no window left behind.
//
// Tests answer modal dialogs by template id with WinTestAnswerDialog (testhooks.h):
// DialogBoxParam then returns the answer at once without creating a window. Only templates
// loaded by id from resources carry an id; DialogBoxIndirectParam has none and is never answered.
#pragma once

#include "platform/window/controls.h" // the DLGC_ answers of WM_GETDLGCODE
#include "platform/window/winuser.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
#define DS_ABSALIGN 0x0001L
#define DS_SYSMODAL 0x0002L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_LOCALEDIT 0x0020L
#define DS_SETFONT 0x0040L
#define DS_MODALFRAME 0x0080L
#define DS_NOIDLEMSG 0x0100L
#define DS_SETFOREGROUND 0x0200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Dialog messages.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// The high word of a DM_GETDEFID answer that holds an id.
#define DC_HASDEFID 0x534B

// Window long offsets of a dialog (the DWL_ forms are in winuser.h).
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC 8
#define DWLP_USER 16

#pragma pack(push, 2)
// The fixed head of a classic template; menu, class, caption, font and the items follow.
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;

typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE;
#pragma pack(pop)

// ---------------------------------------------------------------------------------------------
// Creating and ending dialogs

// A modeless dialog from template `name` of `instance`'s resources (RT_DIALOG). The dialog
// procedure gets WM_INITDIALOG with `param`. Null when the template is missing or malformed,
// a control cannot be created (unless DS_NOFAILCREATE) or WM_INITDIALOG destroyed it.
HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc);
// As CreateDialogParam from a template in memory (classic or extended, 2-byte aligned).
// `instance` resolves the classes and the icons of the controls.
HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                               LPARAM param);
HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc);

// Runs a modal dialog: the owner (the top-level window of `parent`) is disabled while the
// dialog's own message loop runs, and the value given to EndDialog is returned. -1 when the
// dialog cannot be made, 0 when `parent` is not a window. WM_QUIT ends the loop (it is posted
// again) and returns 0.
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc);
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc,
                               LPARAM param);
INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc);

// Ends a modal dialog with `result`: the dialog is hidden at once and destroyed when its loop
// returns. FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The default dialog procedure: the class procedure of "#32770". It calls the DWLP_DLGPROC
// procedure first; a TRUE answer ends the message there with DWLP_MSGRESULT as the result
// (the WM_CTLCOLOR*, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON and
// WM_INITDIALOG answers are the procedure's return value itself).
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Keyboard navigation

// Handles a message meant for `dialog` or one of its controls the way a dialog does: Tab and
// Shift+Tab by WS_TABSTOP, arrows within a WS_GROUP group, Enter (default button), Escape
// (IDCANCEL), Alt+mnemonic and plain mnemonics, all subject to the focused control's
// WM_GETDLGCODE. TRUE when the message was processed (dispatched or acted on).
BOOL IsDialogMessage(HWND dialog, LPMSG msg);

// The next (or previous) control with WS_TABSTOP that is visible and enabled, wrapping around;
// descends into child dialogs with WS_EX_CONTROLPARENT. `control` null starts at the edge.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control in `control`'s group (from a WS_GROUP control
// to the next one), wrapping within the group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// ---------------------------------------------------------------------------------------------
// Controls by id

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
// Writes `value` in decimal (signed when `isSigned`).
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Reads the control's text as a decimal number (leading and trailing blanks allowed, a sign
// only when `isSigned`). *translated (when given) tells whether the text was a number in
// range; 0 is returned otherwise.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and unchecks the other buttons with ids from `first` to `last`.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------------------------
// Dialog units

// Converts a rectangle in dialog units of `dialog` to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of the system font: average character width in the low word, height in the
// high word.
LONG GetDialogBaseUnits();
