// The PostScript preferences dialog (template 0x300E): the largest number of points of a path,
// the curve flatness and whether it is automatic, font downloading, PostScript Level 2, the
// automatic fountain steps, image replacement comments for linked images and further PostScript
// option bits of a job. OK marks the print style modified when a setting it keeps changed and
// stores the controls into the job block; Cancel stores nothing.
#pragma once

#include "printman/printjob.h"

constexpr UINT PsPrefTemplate = 0x300E;

// Runs the dialog on the job; IDOK or IDCANCEL.
INT_PTR PsPrefRunDialog(HWND parent, PrintJobBlock* job);
INT_PTR CALLBACK PsPrefDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Marks the print options' style modified when a control differs from the job.
void PsPrefReportChanges(HWND dialog, PrintJobBlock* job);
// Writes every control into the job.
void PsPrefStore(HWND dialog, PrintJobBlock* job);
