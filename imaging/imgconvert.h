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
// The context's dither mode (mode 1, nearest colour, without a context) decides how colours
// are reduced. Into 1-bit images from RGB, grey and 8-bit paletted images: error diffusion
// in mode 2, the Bayer matrix in modes 3 and 6, the clustered screens in modes 4 and 5;
// other modes leave RGB and grey to the paste driver and fail for paletted sources (1- and
// 4-bit paletted sources only convert in mode 1). Into paletted images (from RGB, grey, and
// 8-bit paletted images on another table), by the first that fits: mode 6 the VGA colours (4-
// and 8-bit); the 236-colour table (8-bit) diffusion or ordered cube; the 16-colour table
// (4-bit) diffusion or ordered VGA colours; any other 8-bit table diffusion or ordered
// neighbours (modes 2 and 3). Without a kernel RGB and grey go to the paste driver and
// paletted sources fail.
//
// Without dithering colours are matched to the nearest entry of a destination table; a
// colour becomes a set bit when 3 x red + 6 x green + blue is above 1274, a table entry when
// (6 x green + 3 x red + blue) / 1280 is 1.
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
