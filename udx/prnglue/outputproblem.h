// The output problem dialog: before an item that a PostScript printer may fail on, the user
// chooses to leave the item out, to leave it out and cancel the print job, or to print it, and
// may ask not to be warned again during the job.
#pragma once

#include "platform/system/types.h"
#include "platform/window/dialog.h"

constexpr UINT UdxOutputProblemTemplate = 12301;

enum UdxOutputProblemControl : int {
    UdxIdProblemSkip = 5901,   // leave the item out
    UdxIdProblemCancel = 5902, // leave it out and cancel the print job
    UdxIdProblemPrint = 5903,  // print it
    UdxIdProblemFirstLine = 5906, // the ten text lines 5906 to 5915
    UdxIdProblemNoWarning = 5916, // do not warn again
};

struct OutputProblemRequest {
    LONG ProblemType = 0;    // 1 to 7: the lines of the dialog are the problem's texts
    LONG EnableContinue = 1; // 0 disables "leave the item out"
    BYTE* CancelFlag = nullptr; // the byte the print job's progress check reads; set by the second button
    LONG DontWarnAgain = 0;  // set by the dialog when the user asked not to be warned again
};

// Shows the dialog modally over the active window; the ending button's id (5901, 5902, 5903), or
// what the dialog manager answers when the dialog cannot be made.
INT_PTR UdxShowOutputProblem(OutputProblemRequest* request);
INT_PTR CALLBACK UdxOutputProblemProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
