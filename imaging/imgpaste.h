// The paste driver of operation 1: copies a source rectangle onto a destination rectangle,
// converting the pixel format and scaling by nearest pixel when the sizes differ.
#pragma once

#include "imaging/imgpaintcontext.h"
#include "imaging/imgrowwalk.h"

// Mask flags handed by the dispatcher to the drivers.
enum : LONG {
    IMG_MASK_DEST_SPAN = 1,   // clip to the destination's span mask
    IMG_MASK_SOURCE_SPAN = 2, // clip to the source's span mask
    IMG_MASK_SOURCE_PLANE = 4,
    IMG_MASK_DEST_PLANE = 8,
};

// Rows fed by source row i when S source rows are shown on D destination rows: with D >= S
// first(i + 1) - first(i), where first(k) = k D / S plus one when the remainder r of that
// division is not 0 and 2 r >= k; with D < S one or none, destination row j showing source row
// j (S - 1) / (D - 1) (row 0 only when D is 1).
LONG ImgScaledRowCount(LONG s, LONG d, LONG i);

// The paste family. Rectangles are clipped already. Pairs: every pair of RGB, grey, 1-bit and
// 8-bit paletted images, and four channels with four channels; anything else (other paletted
// depths among them) FALSE with nothing written. A scaled paste resamples by nearest pixel,
// or smoothly when the context's resampling mode is not 1 and the source has more than one
// row, and fails when a source mask would take part.
//
// Within one format of whole bytes (grey, RGB, four channels) each byte steps toward the
// source's, d + (s - d) x w / 255 truncating toward zero, with the weight w of the combine
// arithmetic (imgcombine.h: a mask byte, the opacity, or their product with one division).
// 1-bit pixels copy where their masks are not 0, and 8-bit indices through two masks copy as
// they are. Across formats and between paletted images one mask byte m blends as
// (d (255 - m) + s m) / 255, through grey (6 g + 3 r + b) / 10 and the colours of table
// entries; 1-bit results are a set bit when the blend reaches 128 (6 g + 3 r + b >= 1280 from
// colours); paletted results take the cube index of the standard 236 colours or the nearest
// entry when the table has its look-up, and stay unchanged otherwise. Kernels exist for: every
// pair without masks at full opacity; one mask at full opacity for every pair but 1-bit from
// paletted; two masks at full opacity for the same format; below full opacity only for RGB,
// grey and four channels of one format. Other combinations walk the pixels, change nothing and
// answer TRUE.
//
// Operation 1: only the destination's selection takes part (flag bit 0).
BOOL ImgPasteRect(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                  const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);
// Operation 7: also weighted by the destination's mask plane; FALSE without one.
BOOL ImgPasteMasked(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                    const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);
// Operations 8 and 9: only source pixels selected by the source's span mask; FALSE when the
// source has none with rows. Flag bit 3 counts only when the destination has a mask plane.
BOOL ImgPasteSelected(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                      const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);
// Operations 10 to 13: weighted by the source's mask plane (FALSE without one), with the
// source's span mask and the destination's plane when the flags ask and the images have them.
BOOL ImgPasteWithSourceMask(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                            const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags);

// ===== imgpasterows.cpp ========================================================================

// The kernel of the paste family for the pair's formats, the number of masks (0-2) and the
// opacity; one that changes nothing when the pair has no kernel for them (see above).
ImgPasteKernel ImgChoosePasteKernel(const ImgImage* destination, const ImgImage* source, int masks, BYTE opacity);
// The per-row callback of the paste family: one kernel call for each run that the destination's
// and then the source's span rows select (or for the whole row), pointers and masks advanced to
// the run. TRUE always.
BOOL ImgPasteRowCallback(const ImgOpRowContext* row, BYTE* dst, const BYTE* dstSpan, BYTE* dstMask, const BYTE* src,
                         const BYTE* srcSpan, const BYTE* srcMask);

// ===== imgbilevel.cpp ==========================================================================

// A 1-bit source rectangle that is an exact fx x fy multiple of the grey destination rectangle
// (fx at most 8, fx x fy below 256, not 1 x 1), into a grey image without span mask or mask
// plane: each destination pixel becomes 255 x (set bits of its block) / (fx x fy). FALSE when
// the case does not apply, and nothing is written. No context: no opacity, blend or progress.
BOOL ImgReduceBilevelToGrey(ImgImage* grey, const ImgRect* greyRect, const ImgImage* bits, const ImgRect* bitsRect);
