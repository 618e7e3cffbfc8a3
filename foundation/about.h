// The about box (template 0x5021): a modal dialog whose texts, icon and layout come from the
// caller's record; it opens the system information dialog and, on a double-click of its icon,
// ends with 100 for the caller's callback. The credits roll of the original is left out.
#pragma once

#include "platform/system/types.h"
#include "platform/window/winuser.h"

// Filled by the caller and read only. String ids name strings of stringModule.
struct AboutBoxInfo {
    HWND owner;
    HINSTANCE iconModule;
    UINT iconId;                // icon of picture control 100
    HINSTANCE stringModule;
    UINT lineId;                // centred line, control 107 (0 or missing: hidden)
    UINT captionArgumentId;     // put into the caption, whose template text is a format
    UINT firstLineId;           // control 102
    UINT secondLineId;          // control 103, unless the override string exists
    UINT secondLineOverrideId;
    UINT blockAFirstId;         // control 104: consecutive strings joined with line breaks
    int blockACount;
    UINT blockBFirstId;         // control 105: joined with blanks; count 0 hides it
    int blockBCount;
    LPCSTR extraText;           // control 108; null or empty hides it
    LPCSTR drivePath;           // control 109 reports its drive's free space ("" or null: current)
    void (*callback)();         // run when the box ends with 100
    int32_t unused;
    LPARAM notice;              // lParam of the notice message when the box opens
};

// Runs the box; result 100 runs the callback. Returns 1.
int AboutShow(const AboutBoxInfo* info);

// The dialog procedure of template 0x5021 (lParam of WM_INITDIALOG: the record, which must
// outlive the dialog). IDOK and IDCANCEL end it with their id.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
