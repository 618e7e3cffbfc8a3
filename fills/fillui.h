// The interface resources of the fill and pattern dialogs: a use-counted start and stop of what
// their windows need (a memory-manager level, the shared foundation, the number box class, a
// button-bitmap cache, the fountain marker bar's class and the tile paths), and the once-only
// start of the fill dialogs' support (the pattern file and those resources), which stays until
// the last attribute context is freed.
#pragma once

#include "colour/colour.h"
#include "foundation/look3d.h"
#include "platform/system/types.h"

// Counts one user. The first opens a memory-manager level, starts the shared foundation,
// registers the number box class, makes a button-bitmap cache of the resource library,
// registers the fountain marker bar's class and builds the tile paths. 1 on success. When the
// foundation cannot start the level is closed again, and when the cache cannot be made the
// steps taken are undone: 0 with the count unchanged. When the marker bar's class cannot be
// registered the result is 0 but the steps taken stay, with the count at 1.
int FillUiStartup();
// Drops a user; the last destroys the cache, stops the foundation, unregisters the number box
// class, closes the memory level and unregisters the marker bar's class. Harmless when not
// started.
void FillUiShutdown();
// The users counted now.
int FillUiGetUseCount();
// The dialogs' button-bitmap cache while started, else 0.
BtnCache FillUiGetButtonCache();

// The help id with which the colour pickers of the outline page, the pen dialog and the pattern
// dialog open the colour dialog; that dialog hands it on to its owner when it opens.
constexpr DWORD FillColorPickerHelpId = 8586;

// Tells a window (when there is one) which help an open dialog stands for: message 0x5090 with
// the dialog and its help id once it is open, and with 0 when it closes.
void FillNotifyHelp(HWND window, HWND dialog, LPARAM helpId);

// The palette type the fill dialogs show: the colour context's current one, or the user
// palette while the context has none chosen.
int FillPaletteType(ColorContext* colours);

// The 12 by 12 marker of more choices, 4 pixels inside the bottom-right corner of the area: the
// preview under it opens a picker.
void FillDrawMoreMarker(HDC dc, const RECT* area);

struct PSOptions;
// The colour module's halftone screen dialog on the screen fields of a fill's PostScript options
// (the overprint flag beside them is not the dialog's). 1 after OK with the fields written back,
// 0 after Cancel with the options unchanged.
int FillEditPSOptions(HWND owner, PSOptions* options);

// Starts the pattern file and the interface resources once; later calls do nothing. 1, or 0
// when the interface resources could not start (the pattern file's use is then given back).
int FillDlgSupportStart();
// Stops what FillDlgSupportStart started; harmless when not started.
void FillDlgSupportStop();
