// The system information dialog (template 0x5060): five pages of facts about the computer in
// a list box, each line tab-separated columns, and saving every page to "sysinfo.txt" in the
// configuration folder. On this system the facts come from the kernel (uname, /proc), the
// mounted file systems, the window system's display and the program's own files.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// The private message sent to the owner when a dialog of the about box family opens (wParam =
// the dialog, lParam = the caller's notice value) and closes (lParam 0).
constexpr UINT kUiNoticeMessage = 20624;
// Sends the notice message to owner (nothing without one).
void UiSendNotice(HWND owner, HWND dialog, LPARAM notice);

// Runs the dialog modally with the 3-D look flag (no 3-D controls library here: the flag only
// travels) and the notice value. Returns 1.
int SysInfoShow(HWND owner, BOOL look3d, LPARAM notice);

// What SysInfoShow hands to the dialog procedure.
struct SysInfoParams {
    HWND owner;
    BOOL look3d;
    LPARAM notice;
};
// The dialog procedure of template 0x5060 (lParam of WM_INITDIALOG: a SysInfoParams that
// outlives the dialog). IDOK ends the dialog with 1, IDCANCEL with 0.
INT_PTR CALLBACK SysInfoDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// The pages, in their order in the page list.
enum SysInfoPageIndex { SYSINFO_SYSTEM, SYSINFO_DISPLAY, SYSINFO_PRINTERS, SYSINFO_PROGRAMS, SYSINFO_LIBRARIES,
                        SYSINFO_PAGE_COUNT };
