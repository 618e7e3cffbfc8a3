// Combo box items of the object sheet's pages that carry a code as item data: adding an item
// named by a string of the resource library, and selecting and reading by item data.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/window/winuser.h"

// Adds the text with the data; the item's index, or a negative number when it failed.
int ComboAddItem(HWND hDlg, int nId, LPCSTR lpszText, LONG nData);
// Adds string nString of the resource library with the data.
int ComboAddString(HWND hDlg, int nId, UINT nString, LONG nData);
// Selects the first item with the data; no item (and no selection) for -1 or data not found.
void ComboSelectData(HWND hDlg, int nId, LONG nData);
// The data of the selected item, -1 without a selection.
LONG ComboSelectedData(HWND hDlg, int nId);
