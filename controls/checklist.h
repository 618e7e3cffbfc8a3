// The check list: a list of named entries, each with a check box per column, drawn by the
// control itself. The user toggles a check by clicking its box or, for the first column, with
// the space bar on the focused entry; every such change is told to the parent as WM_COMMAND
// with CLN_CHECKCHANGE. Checks set by message are not told.
#pragma once

#include "platform/window/window.h"

constexpr const char* CHECKLIST_CLASS = "TSL60_CheckList";

// Messages of the list.
enum : UINT {
    // Adds an entry with the text of lParam, unchecked in every column; the new entry's index,
    // -1 when there is no text.
    CLM_ADDENTRY = 1039,
    // The number of entries.
    CLM_GETCOUNT = 1043,
    // wParam: the entry in the high word, the column id in the low word; lParam: non-zero checks.
    // TRUE, or FALSE for an unknown entry or column.
    CLM_SETCHECK = 1058,
    // wParam as for CLM_SETCHECK: 1 checked, 0 not, -1 for an unknown entry or column.
    CLM_GETCHECK = 1062,
};

// Notification code of WM_COMMAND to the parent after the user changed a check.
constexpr WORD CLN_CHECKCHANGE = 1;

// The most columns a list has.
constexpr int CHECKLIST_MAX_COLUMNS = 32;

// Registers the class in the resource library (once; later calls find it). 0 on failure.
ATOM CheckListRegisterClass();

// Gives a list its columns (`count` ids, at most CHECKLIST_MAX_COLUMNS) and names it with the
// string `headingId` of the resource library; its entries are removed. 0 when `list` is no check
// list or the columns are refused.
int CheckListSetup(HWND list, const int* columnIds, int count, UINT headingId);
