// What the fountain dialog's files share: the dialog's window data, which its marker bar works
// on too.
#pragma once

#include "fills/fountaindialog.h"
#include "fills/fountainpresets.h"
#include "fills/fountainstops.h"
#include "platform/window/window.h"

struct FountainDialogState {
    FountainDialogParams params{};
    HCURSOR cursor = nullptr;
    // The preview drag and its guide as drawn (to erase it again).
    BOOL dragging = FALSE;
    BOOL angleMode = FALSE;
    POINT guide{0, 0};
    // Number box notifications are ignored while the dialog writes the boxes itself.
    BOOL initialising = TRUE;
    BOOL writing = FALSE;
    HWND markerBar = nullptr;
    HWND paletteGrid = nullptr;
    WORD twoColorBlend = 0; // the blend the two-colour mode returns to
    BOOL twoColorMode = TRUE;
    FountainStopState stops{};
    FountainMarkerGeometry geometry{};
    BOOL markerDragging = FALSE;
    BOOL markerMoved = FALSE;
    FountainPresets presets;
    WNDPROC frameProc = nullptr;
    WNDPROC previewProc = nullptr;
};

// The dialog's state from its window data; null before WM_INITDIALOG and after WM_DESTROY.
FountainDialogState* FountainDialogGetState(HWND dialog);

// After a stop change: the position group, the shown stop, and the repaint of the bar, the strip
// and the preview (fountaindialog.cpp).
void FountainDialogShowSelection(HWND dialog, FountainDialogState* state);
void FountainDialogRepaintStops(HWND dialog, FountainDialogState* state);
