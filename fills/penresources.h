// The pen dialog's resources, started once on first use and kept until the last attribute
// context goes: the arrowhead library, the dash style table and the six bitmaps drawn beside the
// pen dialog's join and cap radio buttons.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/system/types.h"

// The number of radio-button bitmaps: three joins, then three caps.
constexpr int kPenBitmapCount = 6;

// Starts the resources once: takes a use of the arrowhead library, loads the dash style table
// from the file named by resource string 22555 in the custom folder, and loads bitmaps 22535 to
// 22540 of the resource library. Later calls do nothing. Returns 1, or 0 when the dash table
// could not be had for lack of memory (nothing is then kept started).
int PenDlgResourcesStart();

// Stops what the start started: the library use, the table and the bitmaps. Harmless when not
// started.
void PenDlgResourcesStop();

// TRUE while the resources are started.
BOOL PenDlgResourcesStarted();

// Bitmap index (0 to 5, in the order of the radio buttons) or null when not loaded.
HBITMAP PenDlgBitmap(int index);
