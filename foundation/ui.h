// Facts of the screen and palettes made from it.
#pragma once

#include "platform/system/types.h"

// The number of colours of the screen: 2^(bits per pixel x planes); below 15 bits the palette
// size when the screen is a palette device; above 24 bits 16777216. 0 when no device context
// can be had.
int UiGetDisplayColorCount();
// The palette size of a palette device (RC_PALETTE): SIZEPALETTE, or 16000 when 4 x size + 8
// would pass 64000; 0 for a device without a palette or with fewer than 32 entries.
int UiGetDisplayPaletteSize(HDC hdc);
// A palette of UiGetDisplayPaletteSize entries of the screen, entry i naming hardware index i
// (PC_EXPLICIT). Null when the screen has no palette or memory runs out. The caller deletes it.
HPALETTE UiCreateExplicitPalette();
