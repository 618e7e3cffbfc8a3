// Bitwise raster operations between two images: AND, OR, XOR, AND NOT and NOT, applied to the
// bytes (or bits) of the pixels, converting between formats by fixed rules. Only the
// destination's selection (mask flag bit 0) limits the pixels that change.
#pragma once

#include "imaging/imgpaintcontext.h"

// Each takes rectangles already clipped; FALSE for an unsupported pair (see the paste driver:
// four channels only with four channels, paletted images only of 8 bits) or when progress
// asks to stop. The rows go through the pair's row walk (imgrowwalk.h), so scaled rectangles
// take the nearest source pixel, or smoothed rows when the context's resampling mode asks.
BOOL ImgAndRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                const ImgRect* sourceRect, LONG maskFlags);
BOOL ImgOrRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
               const ImgRect* sourceRect, LONG maskFlags);
BOOL ImgXorRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                const ImgRect* sourceRect, LONG maskFlags);
// destination AND the complement of the source.
BOOL ImgAndNotRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                   const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);
// The destination receives the inverted source (the source may be the destination itself).
BOOL ImgInvertRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                   const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);
