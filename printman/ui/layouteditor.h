// The custom layout editor: a modal dialog on the job block that edits its CustomLayout (grid size,
// gaps, two sides) and, in a grid window of class "VIRUZIVE_CLASS", the page number and turn of
// each cell; stored layouts are chosen, saved under a name and deleted from its combo. OK makes
// the layout in the combo the job's (layout type 4096); Cancel puts the job back as it was.
#pragma once

#include "printman/printjob.h"
#include "platform/window/dialog.h"

constexpr UINT PrnCustomEditorTemplate = 12307;
constexpr UINT PrnCustomNameTemplate = 12306;

// Registers the grid window's class (done before every run of the editor); its atom.
ATOM PrnCustomRegisterClass();
// Runs the editor on the job; IDOK or IDCANCEL.
INT_PTR PrnCustomEditor(HWND owner, PrintJobBlock* job);
INT_PTR CALLBACK PrnCustomEditorProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The name dialog of Save As: a new name is stored at once, a stored one after the question;
// either way the name becomes the job's LayoutName and the dialog ends with IDOK.
INT_PTR CALLBACK PrnCustomNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
