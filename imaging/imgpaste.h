// The paste driver of operation 1: copies a source rectangle onto a destination rectangle,
// converting the pixel format and scaling by nearest pixel when the sizes differ.
#pragma once

#include "imaging/imgpaintcontext.h"

// Mask flags handed by the dispatcher to the drivers.
enum : LONG {
    IMG_MASK_DEST_SPAN = 1,   // clip to the destination's span mask
    IMG_MASK_SOURCE_SPAN = 2, // clip to the source's span mask
    IMG_MASK_SOURCE_PLANE = 4,
    IMG_MASK_DEST_PLANE = 8,
};

// Rows fed by source row i when S source rows are shown on D destination rows: with D >= S
// ceil((i + 1) D / S) - ceil(i D / S); with D < S one or none, destination row j showing
// source row j (S - 1) / (D - 1) (row 0 only when D is 1).
LONG ImgScaledRowCount(LONG s, LONG d, LONG i);

// Rectangles already clipped. Pairs: every pair of RGB, grey, 1-bit and 8-bit paletted
// images, and 32-bit with 32-bit; anything else (other paletted depths among them) FALSE with
// nothing written. Only the destination's span mask takes part (flag bit 0). Opacity below
// 255 blends RGB, grey and 32-bit pixels into the same format as (d (255 - o) + s o) / 255 and
// leaves other pairs unchanged. A scaled paste resamples by nearest pixel.
// FIXME: blend codes other than 0, smoothing scaled walks and the mask-plane and source
// span-mask members of the paste family are not built; their flags are ignored here.
BOOL ImgPasteRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);
