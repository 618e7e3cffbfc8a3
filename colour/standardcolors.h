// The standard colour sets of paletted displays and paletted images. Entries are three bytes in
// the order blue, green, red, as in colour tables and DIB colour tables.
#pragma once

#include "platform/system/types.h"

enum : int {
    CLR_STANDARD_236_COUNT = 236, // the 6x6x6 colour cube, then a ramp of 20 greys
    CLR_STANDARD_16_COUNT = 16,   // the sixteen colours of a 4-bit display
};

// Writes the 236 standard colours into entries (708 bytes).
void ClrStandard236Entries(BYTE* entries);
// Writes the 16 standard colours into entries (48 bytes).
void ClrStandard16Entries(BYTE* entries);
