// The row machinery of the two-image operations: a row context filled once per operation, a
// walk over the destination rows of same-size rectangles that hands each row to a per-row
// callback, and the run walk through which callbacks honour span masks.
//
// Pointers handed to callbacks and kernels address the rectangle's left pixel in the current
// row: the byte that holds it, with the bit number in the context for 1-bit images.
#pragma once

#include "imaging/imgpaintcontext.h"
#include "platform/system/littleendian.h"

#include <cstdint>

// A paste kernel: count pixels from src to dst. dstExtra and srcExtra are the bit number of a
// 1-bit image's first pixel, the colour table of a paletted image, else 0. mask1 is the source
// plane's byte when that plane takes part, else the destination plane's when it does, else
// NULL; mask2 the destination plane's byte when both take part.
typedef void (*ImgPasteKernel)(BYTE* dst, LONG_PTR dstExtra, const BYTE* src, LONG_PTR srcExtra, const BYTE* mask1,
                               const BYTE* mask2, BYTE opacity, LONG count, DWORD blendCode);

struct ImgOpRowContext {
    LONG count = 0;    // pixels a row: destination right - left + 1
    LONG srcBit = 0;   // bit number of the source rectangle's left pixel (1-bit images)
    LONG dstBit = 0;
    LONG srcSpanX = 0; // the source rectangle's left when its span mask is in use
    LONG dstSpanX = 0;
    const ImgColorTable* srcTable = nullptr;
    const ImgColorTable* dstTable = nullptr;
    ImgPasteKernel kernel = nullptr;
    DWORD blendCode = 0;
    BYTE opacity = 255;
    LONG srcBits = 0; // bits a pixel, for advancing pointers along a row
    LONG dstBits = 0;
};

// Called for each destination row with the row context, the destination row pointer, span
// row (or NULL) and mask pointer (or NULL), and the same three for the source. FALSE for a
// failed row.
typedef BOOL (*ImgRowCallback)(const ImgOpRowContext* row, BYTE* dst, const BYTE* dstSpan, BYTE* dstMask,
                               const BYTE* src, const BYTE* srcSpan, const BYTE* srcMask);

// The pointers of the first (bottom) row of both rectangles.
struct ImgRowPointers {
    BYTE* dst = nullptr;
    const BYTE* dstSpan = nullptr;
    BYTE* dstMask = nullptr;
    const BYTE* src = nullptr;
    const BYTE* srcSpan = nullptr;
    const BYTE* srcMask = nullptr;
};

// Fills the row context and the first row's pointers: span rows only for the flags (bits 0
// destination span, 1 source span) whose image has a span mask with rows, mask pointers only
// for the flags (bit 3 destination plane, bit 2 source plane) whose image has a plane; opacity
// and blend code from the context (255 and 0 without one); the kernel from kernelFor with the
// number of mask pointers in use, or none when kernelFor is NULL. Without a source the
// destination stands in for it, without masks.
using ImgKernelChooser = ImgPasteKernel (*)(const ImgImage* destination, const ImgImage* source, int masks,
                                            BYTE opacity);
void ImgInitOpRowContext(ImgOpRowContext* row, const ImgPaintContext* context, ImgRowPointers* pointers,
                         ImgImage* destination, const ImgRect* destinationRect, const ImgImage* source,
                         const ImgRect* sourceRect, LONG maskFlags, ImgKernelChooser kernelFor);

// Walks same-size rectangles row by row from the bottom, reporting progress a row, and calls
// the callback for each. The result is the AND of the callbacks'; with progress active the walk
// stops at the first failed row. FALSE when progress asks to stop; TRUE for an empty rectangle.
BOOL ImgWalkRowsSameSize(ImgPaintContext* context, ImgImage* destination, const ImgRect* destinationRect,
                         const ImgImage* source, const ImgRect* sourceRect, LONG maskFlags, ImgKernelChooser kernelFor,
                         ImgRowCallback callback);

// Moves the pointers in use one row up: row pointers by their image's row bytes, span rows by
// their own sizes, mask pointers by their plane's stride. A side whose image is NULL stays.
void ImgNextRowPointers(ImgRowPointers* pointers, const ImgImage* destination, const ImgImage* source);

// ===== imgscaledwalk.cpp =======================================================================

// A row walk of one format pair (destination <- source): the same-size walk with c1 when the
// rectangles have the same size; else, when the context's resampling mode is not 1 and the
// source rectangle has more than one row, the smoothing walk; else the nearest-pixel walk.
// The scaled walks bring every source row to the destination's width in the pair's
// intermediate format (expanded first where the pair needs it) and hand it, at bit 0, to c1,
// or to c2 (the callback for destination <- intermediate) when the intermediate differs from
// the source format. The callback gets the destination's row context, row, span row and mask
// pointer, the prepared row and no source span row or mask.
//
// Nearest: source row i feeds ImgScaledRowCount(S, D, i) destination rows and is stretched
// once by the row stretchers (imgrowscale.h). Smoothing: each source row is reduced (when the
// destination is at most as wide) or enlarged along the row once, then the rows are reduced
// by area average (when the destination is at most as tall) or interpolated as the row
// resamplers do along a row; a side of equal size is copied, never shifted by half a pixel.
//
// TRUE for an empty destination rectangle. FALSE when the images are not of the pair, for an
// empty source rectangle, when a scaled walk would have to clip or weight by the source's
// span mask or mask plane, when its buffers cannot be had (nothing is written then), when a
// smoothing walk meets a size of IMG_SMOOTH_SIZE_LIMIT or more, when the callback it needs is
// NULL, or when progress asks to stop (rows done stay done). Otherwise the AND of the
// callbacks' results.
#define IMG_ROW_WALK_PARAMS                                                                                    \
    ImgPaintContext *context, ImgImage *destination, const ImgRect *destinationRect, const ImgImage *source,   \
        const ImgRect *sourceRect, LONG maskFlags, ImgKernelChooser kernelFor, ImgRowCallback c1, ImgRowCallback c2
typedef BOOL (*ImgRowWalk)(IMG_ROW_WALK_PARAMS);

// The walks, named destination <- source. Intermediates (smoothing; nearest): Bit <- Bit grey
// of 0/255 bytes (c2; c2); Grey <- Grey grey; Pal <- Pal RGB of the table's colours (c2), the
// indices themselves; Q32 <- Q32 four channels; Bit <- Grey grey; Bit <- Pal RGB (c2), the
// indices; Bit <- RGB RGB; Grey <- Bit grey of 0/255 bytes (c2), the bits; Grey <- Pal the
// entries' greys (c2), the indices; Grey <- RGB RGB; RGB <- Bit black and white RGB (c2), the
// bits; RGB <- Grey grey; RGB <- Pal RGB (c2), the indices; Pal <- RGB RGB; Pal <- Bit grey of
// 0/255 bytes (c2), the bits; Pal <- Grey grey; RGB <- RGB RGB.
BOOL ImgWalkBitToBit(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkGreyToGrey(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkPalToPal(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkQ32ToQ32(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkGreyToBit(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkPalToBit(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkRgbToBit(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkBitToGrey(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkPalToGrey(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkRgbToGrey(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkBitToRgb(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkGreyToRgb(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkPalToRgb(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkRgbToPal(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkBitToPal(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkGreyToPal(IMG_ROW_WALK_PARAMS);
BOOL ImgWalkRgbToRgb(IMG_ROW_WALK_PARAMS);

// The walk of the images' pair, NULL for a pair without one (four channels with any other
// format, paletted images of other than 8 bits, unknown types).
ImgRowWalk ImgRowWalkFor(const ImgImage* destination, const ImgImage* source);

// Calls work(offset, length) for each selected run of a span row that overlaps x0 .. x0 +
// count - 1, offset counted from x0; the whole range once without a span row. A run that
// starts before the range is cut at x0.
template <typename Work> void ImgForEachRun(const BYTE* spanRow, LONG x0, LONG count, Work work);

// Advances a pixel pointer and its bit number by n pixels of bits bits each.
inline void ImgAdvancePixels(LONG bits, LONG n, const BYTE** pointer, LONG* bit)
{
    int64_t position = int64_t{*bit} + int64_t{n} * bits;
    *pointer += position >> 3;
    *bit = static_cast<LONG>(position & 7);
}

// ===== run walk ================================================================================

template <typename Work> void ImgForEachRun(const BYTE* spanRow, LONG x0, LONG count, Work work)
{
    if (spanRow == nullptr) {
        work(0, count);
        return;
    }
    const DWORD size = platform::LeGet32(spanRow);
    const int64_t end = int64_t{x0} + count;
    int64_t start = 0;
    // Entries alternate unselected and selected lengths, beginning with an unselected one.
    for (DWORD at = 4, entry = 0; at + 2 <= size && start < end; at += 2, ++entry) {
        const int64_t length = platform::LeGet16(spanRow + at);
        if ((entry & 1) != 0 && start + length > x0) {
            int64_t from = start > x0 ? start : x0;
            int64_t to = start + length < end ? start + length : end;
            work(static_cast<LONG>(from - x0), static_cast<LONG>(to - from));
        }
        start += length;
    }
}
