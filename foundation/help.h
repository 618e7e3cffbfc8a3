// Context help of the dialogs: help-id maps (custom resources of type 0x1000 whose id is the
// dialog's id, holding control-id / help-context-id pairs), requests to the help engine, the
// application's help file and the help-id diagnostic box.
//
// No help viewer exists on this system. Every request still goes to the help engine with its
// command and context, through a replaceable engine procedure; the built-in engine tells the
// user that help is not installed and reports failure.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// Help engine commands, with their customary values.
#define HELP_CONTEXT 0x0001
#define HELP_CONTENTS 0x0003
#define HELP_CONTEXTPOPUP 0x0008
#define HELP_CONTEXTMENU 0x000A
#define HELP_FINDER 0x000B
#define HELP_WM_HELP 0x000C

// The custom resource type of help-id maps.
constexpr UINT kHelpIdMapType = 0x1000;

// Shows help: (owner window, help file, command, data: a context id or a help-id map).
// Returns TRUE when the help was shown.
typedef BOOL (*HelpEngineProc)(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);
// Installs an engine; null restores the built-in one (the "help is not installed" message).
void HelpSetEngine(HelpEngineProc engine);

// The locked help-id map of dialogId in module, its resource handle in *loaded; null (and
// *loaded null) when the dialog has none.
const DWORD* HelpLoadIdMap(HMODULE module, UINT dialogId, HGLOBAL* loaded);
// WM_HELP of a dialog: pop-up help of the control under the request, with the dialog's map
// when it has one. Returns 1.
int HelpOnWmHelp(HMODULE module, LPCSTR helpFile, int reserved, const HELPINFO* info, UINT dialogId);
// Asks the engine for help of the command with a help-id map of the caller's (pairs of control
// id and help id ending with a zero control id); the engine's result.
BOOL HelpAskWithIdMap(HWND window, LPCSTR helpFile, UINT command, const DWORD* map);
// WM_CONTEXTMENU of a dialog (screen point packed as in the message): 0 when the point lies
// outside window's client area; else 1 after asking for context-menu help with the map.
int HelpOnContextMenu(HMODULE module, LPCSTR helpFile, HWND window, DWORD screenPoint, UINT dialogId);
// WM_HELP and WM_CONTEXTMENU of a dialog procedure, with the application's help file and the
// help-id map dialogId of the resource library: true (result set) when msg was one of them.
bool HelpHandleDialogMessage(UINT msg, WPARAM wParam, LPARAM lParam, UINT dialogId, INT_PTR* result);
// The engine's result for showing the context.
BOOL HelpShowContext(LPCSTR helpFile, HWND window, DWORD contextId);
// The application's help file (set at start-up); GetAppHelpFile copies at most length - 1
// characters and a terminator and returns the number copied.
void HelpSetAppHelpFile(LPCSTR path);
int HelpGetAppHelpFile(LPSTR buffer, int length);
// Opens the contents of "TechSupp.hlp".
BOOL HelpShowTechSupport(HWND window);
// After a help call of the main frame: when win.ini [VIST_DIAG] ZECYRFQOWAMVWC reads 1, a box
// names the help context (string 269 with the number, caption string 270). Returns 1 when the
// box was shown.
int HelpShowDiagnosticId(DWORD contextId);
