// What the filter file dialog's sources share: the file type ids it treats in a special way,
// small helpers over a query request, and the state of the one running dialog that the
// procedures the system calls (the hook, the preview's progress) reach.
#pragma once

#include "filters/fltrequest.h"

#include <string>

class CFilterFileDialog;

enum : LONG {
    FLT_TYPE_PICTURE_772 = 772,
    FLT_TYPE_PAGE_DESCRIPTION = 1289,
    FLT_TYPE_VIDEO = 1536,
    FLT_TYPE_SOUND = 1537,
    FLT_TYPE_MULTI_FRAME = 1539,
    FLT_TYPE_OWN_PAINT = 1792,
    FLT_TYPE_OWN_EXCHANGE = 1793,
    FLT_TYPE_OWN_DRAWING_A = 1794,
    FLT_TYPE_OWN_DRAWING_B = 1795,
};

// One filter file dialog at a time: the dialog, its child, the outer dialog for the preview's
// key test, the progress bar and the flag that swallows the IDCANCEL after a stopped preview.
struct FilterDialogGlobals {
    CFilterFileDialog* pDialog = nullptr;
    HWND hTemplateChild = nullptr;
    HWND hOuter = nullptr;
    HWND hProgress = nullptr;
    bool bCancelled = false;
};
FilterDialogGlobals& FilterFileDialogShared();

// True when the path names something to look into: not exactly a folder, not exactly a system
// file, not empty.
bool FilterNamesFile(const std::string& path);
// Closes a source and drops the error text the request may hold.
void FilterCloseQuiet(FilterRequest& request);
// Opens the source afresh; false, with the source closed, when that fails.
bool FilterReopen(FilterRequest& request);

// The rectangle of a width x height picture fitted into the client rectangle keeping its
// proportions, centred across or down.
RECT FilterFittedRect(const RECT& rcClient, LONG width, LONG height);
// The request's bounds become the area's client rectangle fitted to the source's proportions
// (the whole area when the source names no size), from (0, 0): a rendering at that size.
void FilterBoundsToFit(FilterRequest& request, HWND hArea);

// Context help of the filter dialogs: WM_HELP and WM_CONTEXTMENU go to the help services of the
// request's services table with the dialog's template id. Answers 0.
LRESULT FilterDialogHelp(const FilterRequest* request, UINT message, WPARAM wParam, LPARAM lParam, UINT templateId);

// A byte count for the size lines of the filter dialogs: the number with its digits grouped by
// three and the unit word after it.
std::string FilterByteText(DWORD bytes);
