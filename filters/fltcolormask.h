// Colour-range masks for filters: a 1-bit mask of the pixels of an image whose colour falls
// into any of a list of ranges, for example to make an imported bitmap's background colour
// transparent.
#pragma once

#include "imaging/imgpaintcontext.h"

struct ColorValue;

// A new 1-bit image (type 6) of the image's size, resolution 0: matching pixels 1 with set, 0
// without, the others the opposite. Range i holds the pixels each of whose channel bytes lies
// between the bytes of lows[i] and highs[i], both included; both arrays are converted in place
// to the image's own representation first (a paletted image's index colours to the entries'
// colours). Images of types 1, 3, 5 and 10 (1, 4 or 8 bits) are read; null for other types or
// depths, when memory runs out, or when the context's progress procedure (may be null) stops.
ImgImage* FltMakeColorRangeMask(ImgPaintContext* paint, const ImgImage* image, ColorValue* lows, ColorValue* highs,
                                LONG count, LONG set);
