// The print dialog: the first dialog of every print. It runs on a working copy of the request's
// job block and chooses the printer, the pages (all, the selection, the current page or a typed
// range with a parity), the copies and collation, print to file, and opens the print options.
// On OK the page choice has become the block's PageList and, for print to file, the output file
// has been asked for. Cancel leaves the block's settings as they were given.
#pragma once

#include "printman/printjob.h"

// Templates: 0x3000 for client kind 3 (a selection-only client), 0x3001 for every other.
constexpr UINT PrnPrintTemplateSelection = 0x3000;
constexpr UINT PrnPrintTemplate = 0x3001;

// Controls of the print dialog.
enum PrnPrintDlgItem : int {
    PrnIdPrinterList = 5000,
    PrnIdStyleCombo = 5002,
    PrnIdStyleLabel = 5003,
    PrnIdToFile = 5005,
    PrnIdStripCtrlD = 5006,
    // A check list of the request's names, shown instead of the range controls with
    // DialogOptions bit 7.
    PrnIdNameList = 5007,
    PrnIdRangeGroup = 5008,
    PrnIdAll = 5010,
    PrnIdSelection = 5011,
    PrnIdCurrent = 5012,
    PrnIdRange = 5013,
    PrnIdRangeText = 5014,
    PrnIdProperties = 5020,
    PrnIdOptions = 5021,
    PrnIdCopies = 5031,
    PrnIdCollate = 5032,
    PrnIdColourTransform = 5033,
    PrnIdStatus = 5034,
    PrnIdDriver = 5035,
    PrnIdPort = 5036,
    PrnIdComment = 5037,
    PrnIdParity = 5038,
    PrnIdCollatePicture = 5039,
    // A private command: the page kind 0 to 4 in lParam sets the captions of 5012 and 5013.
    PrnCmdPageKind = 5045,
    // The hidden tab control of the tabbed host that carries the client's child dialog.
    PrnIdChildHost = 5046,
};

// Bits of the request's DialogOptions that the dialog reads.
enum : DWORD {
    PrnDlgOptChildDialog = 1u << 1,
    PrnDlgOptClientPage = 1u << 2,
    PrnDlgOptSeparations = 1u << 3,
    PrnDlgOptColourTransform = 1u << 4,
    PrnDlgOptStyles = 1u << 5,
    PrnDlgOptCheckList = 1u << 7,
};

// Runs the modal print dialog on `job` (its Request set); 1 for OK, 0 for Cancel or when the
// dialog cannot be made.
int PrnRunPrintDialog(HWND owner, PrintJobBlock* job);
// The dialog procedure of both templates; the opening argument is the job block.
INT_PTR CALLBACK PrnPrintDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Turns the page choice into PageList and PageCount; 0 when the typed range is refused (after its
// message, with the focus on the range edit) or no name of the check list is checked. Chosen by
// name, the pages are the indices of the checked names, counted from 0.
int PrnBuildPageList(HWND dialog, PrintJobBlock* job);
// For the client's child dialog: the request's first page and page count become the range and
// All is chosen; 0 when the window has no block.
int PrnDlgSelectAll(HWND dialog);
// For the client's child dialog, after it changed the request's pages (another kind of page):
// the block takes the request's page format, page rectangle and count, the paper is turned when
// the pages ask for it, the range controls follow the count, and All is chosen. 0 when the
// window has no block.
int PrnRefreshPrintDialog(HWND dialog);
// Shows Copies in the copies box (unless `keepBox`), the collate check from Flags bit 6, and
// enables collation when there are several copies of several pages.
void PrnRefreshCopies(HWND dialog, int copiesId, int collateId, PrintJobBlock* job, int keepBox);
