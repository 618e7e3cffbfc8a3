// Format conversion: copies a rectangle of one image into another of any pixel format.
#pragma once

#include "imaging/imgpaintcontext.h"

// TRUE when dx, dy, sx, sy, width and height are all at least 0 and both rectangles lie
// inside their images.
BOOL ImgCheckConvertRects(const ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx, LONG sy,
                          LONG width, LONG height);

// Copies the width x height rectangle at (sx, sy) of the source to (dx, dy) of the
// destination, converting the format: direct converters for the pairs with a four-channel,
// paletted or grey-to-paletted side, index re-mapping between paletted images, two steps
// through a temporary image for a four-channel source into 1-bit and paletted images, and the
// paste driver for every other pair (same formats among them). FALSE for NULL images, bad
// rectangles or a failed converter.
//
// Colours are matched to the nearest entry of a destination table; a colour becomes a set bit
// when 3 x red + 6 x green + blue is above 1274, a table entry when (6 x green + 3 x red +
// blue) / 1280 is 1.
// FIXME: the ordered and error-diffusion ditherers are not built; every dither mode of the
// context converts as mode 1 (nearest colour, no dithering).
BOOL ImgCopyConvert(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, const ImgImage* source, LONG sx,
                    LONG sy, LONG width, LONG height);

// The four converters of the paletted pairs; each sets *outHandled to 1 when it took the
// conversion on (the paletted-source ones always do).
BOOL ImgConvertPalettedToBit(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                             const ImgImage* source, LONG sx, LONG sy, LONG* outHandled);
BOOL ImgConvertPaletted(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                        const ImgImage* source, LONG sx, LONG sy, LONG* outHandled);
BOOL ImgConvertRgbToPaletted(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx, LONG dy,
                             const ImgImage* source, LONG sx, LONG sy, LONG* outHandled);
BOOL ImgConvertGreyToPaletted(ImgPaintContext* context, LONG width, LONG height, ImgImage* destination, LONG dx,
                              LONG dy, const ImgImage* source, LONG sx, LONG sy, LONG* outHandled);

// Copies the whole image into the packed DIB's bits in the DIB's format (the DIB must be at
// least as large as the image); the result of the copy.
BOOL ImgPastePackedDib(ImgPaintContext* context, void* dib, const ImgImage* image);
