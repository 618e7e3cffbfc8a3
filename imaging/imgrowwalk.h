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
