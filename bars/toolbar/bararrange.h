// The arrangement of a frame's tool bars: placing all bars from their saved layout at start-up,
// and pushing bars that run past the end of a dock row into a new row below it. The colour
// palette bar registered for a frame is an obstacle on its side.
#pragma once

#include "platform/framework/frame.h"

// Places every bar of the frame's list by its saved-layout fields: docked on its saved side (at
// the saved rectangle when it has one) or floated at the saved position.
void BarApplySavedLayout(CFrameWnd* frame);
// Wraps the bars of every side whose start lies within 20 pixels of the side's far end into a
// new row; guarded against re-entry by the module's arranging flag.
void BarArrange(CFrameWnd* frame);

// The colour palette bar of a frame (its parent frame); the second also arranges the bars.
void BarSetPalette(CWnd* palette);
void BarRegisterPalette(CWnd* palette);
// The palette while it is visible, or null; on a side: only when docked in that dock bar.
CWnd* BarPaletteOf(CFrameWnd* frame);
CWnd* BarPaletteOnSide(CFrameWnd* frame, UINT dockBarId);
