// Stencil fills: one colour painted wherever the bits of a 1-bit stencil image are set.
#pragma once

#include "imaging/imgpaintcontext.h"

// Paints colour into the destination's area width x height at (dx, dy) wherever the
// stencil's area at (sx, sy) has set bits, at the context's opacity scaled by
// (100 - transparency) percent, through the destination's selection and mask plane. The two
// areas are clipped together to both images. FALSE for a missing context or image, a stencil
// that is not 1-bit, a transparency of 100 or more, or a resulting opacity of 0; TRUE when
// nothing is left after clipping. The context's opacity is put back afterwards.
BOOL ImgFillStencil(ImgPaintContext* context, ImgImage* destination, LONG dx, LONG dy, LONG width, LONG height,
                    const ImgImage* stencil, LONG sx, LONG sy, const ColorValue* colour, UINT transparency);

// The first position p >= position and < end whose bit (most significant first) equals value
// (1 set, 0 clear), or end. *cursor points at the byte holding bit position of the row and is
// moved past every byte finished. A missing cursor, a negative position or one at or beyond
// end gives position unchanged.
LONG ImgNextBitChange(const BYTE** cursor, LONG position, LONG end, int value);
