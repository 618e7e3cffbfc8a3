// The print request: a client's description of a print (who owns the dialogs, which pages, how
// to draw one), with its owned job block. The print command of a view is the model client:
// PrnRequestCreate, fill the request, PrnShowPrintDialog and on OK PrnPrint, then free what it
// put in and PrnRequestFree.
#pragma once

#include "printman/printjob.h"

// The n-up options used when LayoutType is 8 (thousandths of an inch unless said otherwise).
struct PrintOptions {
    short Reserved1 = 0;
    short Reserved2 = 0;
    short MarginLeft = 0;
    short MarginTop = 0;
    short MarginRight = 0;
    short MarginBottom = 0;
    short Columns = 1;
    short Rows = 1;
    short GutterX = 0;
    short GutterY = 0;
    short Reserved3 = 0;
    short Reserved4 = 0;
};

struct PrintRequest {
    HWND Owner = nullptr;
    LONG UseDialog = 0;
    LONG ShowProgress = 0;
    LONG HasPageFormat = 0;
    LONG HasSelection = 0;
    LONG NameCount = 0;
    char** NameList = nullptr;
    LONG Interactive = 0;
    DWORD DialogOptions = 0;
    HINSTANCE ChildDialogInstance = nullptr;
    LONG ChildDialogTemplate = 0;
    void* ChildDialogProc = nullptr;
    char* ClientPageTitle = nullptr;
    LONG ClientPageTemplate = 0;
    void* ClientPageProc = nullptr;
    LONG PrefOption = 0;
    LONG PageKind = 0;
    PrnProgressProc ProgressProc = nullptr;
    PrnDrawPageProc DrawPage = nullptr;
    PrnOrientationProc PageOrientation = nullptr;
    void* AppData = nullptr;
    PrnObjectPlayer ObjectPlayer;
    PrintJobBlock* Job = nullptr;        // owned
    PrintJobBlock* OptionsJob = nullptr; // not owned
    BYTE ClientKind = 0;
    LONG Precision = 0;
    short RequestOption = 0;
    LONG LayoutType = 0;
    LONG PagesDown = 0;
    LONG PagesAcross = 0;
    LONG SheetOption = 0;
    LONG PaperCode = 0;
    WorldRect PageRect{};
    LONG PageCount = 0;
    LONG FirstPage = 0;
    LONG LastPage = 0;
    LONG ClientValue = 0;
    // The four texts belong to the client; the copies back into them respect these sizes.
    char* Title = nullptr;      // at most 53 characters reach the job block
    char* DocName = nullptr;    // at most 259
    char* OutputDir = nullptr;  // at most 259
    char* OutputFile = nullptr; // at most 79
    DWORD FileOptions = 0;
    LONG ExtOutput = 0;
    LONG ExtValid = 0;
    LONG ExtValue = 0;
    DWORD ExtFlags = 0;
    ::ColorContext* ColorContext = nullptr;
    LONG CurrentPage = 0;
    LONG ListCount = 0;
    LONG* PageListIn = nullptr;
    PrintOptions Options;
};

// DialogOptions: the request names its pages (NameList), which the print dialog offers as a
// check list.
constexpr DWORD PrnRequestNamesPages = 1u << 7;
// DialogOptions: the pages are fitted to the printable area (the job's fit switch starts on).
constexpr DWORD PrnRequestFitPages = 1u << 8;

// Sizes of the client's text buffers that PrnJobToRequest writes back into.
constexpr int PrnRequestTitleSize = 54;
constexpr int PrnRequestTextSize = 128;

// A zeroed request with its job block and the reset values; null when memory runs out (nothing
// is left allocated).
PrintRequest* PrnRequestCreate();
// Frees the job block and the request; null is harmless.
void PrnRequestFree(PrintRequest* request);
// The reset values, the job block's defaults, and the job block copied back into the request.
void PrnRequestReset(PrintRequest* request);
// The request's pages into the block: page format flag, page rectangle, page count and range; a
// list and entries of another count are dropped with their scan.
void PrnRequestPagesToJob(PrintJobBlock* job, const PrintRequest* request);
// Copies the request into the job block and back.
void PrnRequestToJob(PrintJobBlock* job, PrintRequest* request);
void PrnJobToRequest(PrintRequest* request, const PrintJobBlock* job);
// The n-up options into the job block (lengths times 254).
void PrnApplyPrintOptions(PrintJobBlock* job, const PrintOptions* options);
// Prepares a working copy of the job block, runs the print dialog on it and, on OK, copies it
// back; 1 for OK, else 0 (the request's block keeps its settings).
int PrnShowPrintDialog(PrintRequest* request);
// The same preparation for any question asked on the working copy (the print dialog, the print
// preview): `ask` answers 1 to keep the copy's settings. With `ensureStyle` the copy takes its
// current print style first; the request's fit switch then decides whether the pages start
// fitted.
int PrnRunOnWorkingCopy(PrintRequest* request, int (*ask)(HWND owner, PrintJobBlock* work), bool ensureStyle);
// The printer's scaled device context while a printer-driver job runs; null otherwise.
ScaledDC* PrnGetJobDC(const PrintRequest* request);
// 1 when all four coordinates are 0.
int PrnRectIsEmpty(LONG left, LONG top, LONG right, LONG bottom);
