// What only the files of the image engine share: pixel access by format.
#pragma once

#include "imaging/imgtypes.h"

enum class ImgPixelFormat { None, Rgb, Quad, Grey, Bit, Pal1, Pal4, Pal8 };

// The format of the image's pixels; None for a type or depth the engine does not keep.
ImgPixelFormat ImgFormatOf(const ImgImage* image);

// Grey of a colour: (6 x green + 3 x red + blue) / 10.
inline BYTE ImgGreyOfBgr(const BYTE* bgr)
{
    return static_cast<BYTE>((6 * bgr[1] + 3 * bgr[2] + bgr[0]) / 10);
}

// A colour becomes a set (white) bit when 3 x red + 6 x green + blue is above 1274.
inline bool ImgBgrIsWhite(const BYTE* bgr)
{
    return 3 * bgr[2] + 6 * bgr[1] + bgr[0] > 1274;
}

// The index of a paletted pixel, or the bit of a 1-bit pixel; no bounds check.
BYTE ImgReadIndex(const ImgImage* image, LONG x, LONG y);
void ImgWriteIndex(ImgImage* image, LONG x, LONG y, BYTE index);

// Pixel (x, y) as blue, green, red: four-ink pixels through the built-in formula, indices
// through the colour table (black for an index beyond it).
void ImgReadBgr(const ImgImage* image, LONG x, LONG y, BYTE* bgr);
// Stores a colour at (x, y) in the image's format: grey by the formula above, bits by the
// threshold above, paletted pixels as the nearest entry of the table.
void ImgWriteBgr(ImgImage* image, LONG x, LONG y, const BYTE* bgr);
