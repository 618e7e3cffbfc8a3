// The halftone screen dialog: the screen a separation colour carries (one of three fixed kinds
// or a named PostScript spot function), its frequency and its angle.
#pragma once

#include "platform/system/types.h"
#include "platform/window/window.h"

#include <vector>

// The 16-byte screen record the colour dialog's caller keeps with a colour.
struct ClrHalftoneScreen {
    WORD kind;         // 0-2 the fixed kinds, 3 a named spot function
    WORD unused;
    float value;       // set to 0 when the screen is reset
    LONG angle;        // millionths of a degree
    WORD frequency;    // 0 to 1500
    WORD spotFunction; // the atom of the spot function's name for kind 3
};
static_assert(sizeof(ClrHalftoneScreen) == 16, "the screen record is a 16-byte stored record");

enum : WORD {
    ClrHalftoneFixedKinds = 3,    // kinds 0-2 are the fixed screens of the list's first entries
    ClrHalftoneSpotFunction = 3,
};
#define CLR_HALFTONE_DEFAULT_FREQUENCY 60
#define CLR_HALFTONE_DEFAULT_ANGLE 45000000

#define CLR_HALFTONE_DIALOG_ID 14336
#define CLR_DIALOG_NOTIFY 20624       // sent to the parent: (dialog, value), (dialog, 0) when destroyed
#define CLR_HALFTONE_NOTIFY_VALUE 8581

// Dialog items.
enum : int {
    IDC_HALFTONE_LIST = 11,
    IDC_HALFTONE_FREQUENCY = 12,
    IDC_HALFTONE_FREQUENCY_LABEL = 13,
    IDC_HALFTONE_FREQUENCY_UNITS = 14,
    IDC_HALFTONE_ANGLE_LABEL = 15,
    IDC_HALFTONE_ANGLE = 16,
    IDC_HALFTONE_ANGLE_UNITS = 17,
    IDC_HALFTONE_GROUP = 18,
};

// The PostScript output module's spot functions. That module is built on this one, so the
// program hands its list in: acquire and release count a user of the list (the colour dialog
// holds it while it runs with a screen record); enumerate calls proc with the atom and name of
// each function of the kinds asked for (2: the spot functions) while proc answers non-zero, and
// answers 1 (0 when its list cannot be built). Without a provider the dialog lists only the
// fixed kinds.
typedef int (*ClrSpotFunctionProc)(ATOM atom, const char* name, void* data);
struct ClrSpotFunctionProvider {
    int (*acquire)();
    int (*release)();
    int (*enumerate)(int kinds, ClrSpotFunctionProc proc, void* data);
};
// Copies the provider (null: none).
void ClrSetSpotFunctionProvider(const ClrSpotFunctionProvider* provider);
// A use of the provider's list; nothing without a provider.
void ClrAcquireSpotFunctions();
void ClrReleaseSpotFunctions();

// Resets a record to the first kind: frequency 60, 45 degrees, no spot function.
void ClrHalftoneSetDefaults(ClrHalftoneScreen* screen);

// Runs the dialog on a copy of the record, owned by `owner`, with the 3-D look when the flag is
// set. OK writes the copy back and answers 1; Cancel leaves the record as it was and answers 0
// (so does a missing record or a dialog that cannot be made). The third argument is not read.
INT_PTR ClrHalftoneScreenDialog(HWND owner, ClrHalftoneScreen* screen, LPARAM unused, BOOL look3d);

// What the dialog works on: the working copy of the record, the 3-D flag and the atoms of the
// spot functions it lists (filled when the dialog starts).
struct ClrHalftoneDialogData {
    ClrHalftoneScreen screen{};
    BOOL look3d = FALSE;
    std::vector<ATOM> spotFunctions;
};

// The dialog procedure; WM_INITDIALOG's lParam is the ClrHalftoneDialogData. OK reads the
// controls into its screen and ends the dialog with IDOK; Cancel ends it with IDCANCEL.
INT_PTR CALLBACK ClrHalftoneDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
