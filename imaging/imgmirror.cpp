#include "imaging/imgmirror.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgimage.h"
#include "imaging/imgmemory.h"
#include "imaging/imgprogress.h"
#include "imaging/imgrowconvert.h"

#include <algorithm>
#include <cstring>

namespace {

// Bytes a pixel for byte formats, 0 for the sub-byte ones, -1 for formats not handled.
LONG pixelBytesOf(ImgPixelFormat format)
{
    switch (format) {
    case ImgPixelFormat::Bit:
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
        return 0;
    case ImgPixelFormat::Grey:
    case ImgPixelFormat::Pal8:
        return 1;
    case ImgPixelFormat::Rgb:
        return 3;
    case ImgPixelFormat::Quad:
        return 4;
    default:
        return -1;
    }
}

void swapPixels(ImgImage* image, LONG bytes, LONG x1, LONG y1, LONG x2, LONG y2)
{
    if (bytes == 0) {
        BYTE a = ImgReadIndex(image, x1, y1), b = ImgReadIndex(image, x2, y2);
        if (a != b) {
            ImgWriteIndex(image, x1, y1, b);
            ImgWriteIndex(image, x2, y2, a);
        }
        return;
    }
    BYTE* p = ImgPixelAddress(image, x1, y1);
    BYTE* q = ImgPixelAddress(image, x2, y2);
    std::swap_ranges(p, p + bytes, q);
}

} // namespace

BOOL ImgMirrorRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect)
{
    LONG bytes = pixelBytesOf(ImgFormatOf(image));
    if (rect == nullptr || bytes < 0)
        return FALSE;
    ImgProgress progress;
    ImgProgressInit(&progress, context, rect->top - rect->bottom + 1);
    for (LONG y = rect->bottom; y <= rect->top; ++y) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        for (LONG j = 0; j < (rect->right - rect->left + 1) / 2; ++j)
            swapPixels(image, bytes, rect->left + j, y, rect->right - j, y);
    }
    return TRUE;
}

BOOL ImgFlipRect(ImgPaintContext* context, ImgImage* image, const ImgRect* rect)
{
    LONG bytes = pixelBytesOf(ImgFormatOf(image));
    if (rect == nullptr || bytes < 0)
        return FALSE;
    LONG width = rect->right - rect->left + 1;
    const bool bits = image->bitsPerPixel == 1;
    size_t span = bytes > 0 && width > 0 ? static_cast<size_t>(width) * static_cast<size_t>(bytes) : 0;
    // Whole-byte pixels move through a row buffer, 1-bit rows through one of bits (the bits
    // around the rectangle keep their values); 4-bit pixels are exchanged one by one so that
    // the neighbours sharing their bytes keep theirs.
    if (bits && width > 0)
        span = static_cast<size_t>(width + 8) / 8 + 1;
    BYTE* buffer = span > 0 ? static_cast<BYTE*>(ImgMemAlloc(span)) : nullptr;
    if (span > 0 && buffer == nullptr)
        return FALSE;
    const LONG bit = rect->left % 8;
    ImgProgress progress;
    ImgProgressInit(&progress, context, (rect->top - rect->bottom + 1) / 2);
    BOOL result = TRUE;
    for (LONG low = rect->bottom, high = rect->top; low < high; ++low, --high) {
        if (!ImgProgressStep(&progress)) {
            result = FALSE;
            break;
        }
        if (bits && buffer != nullptr) {
            BYTE* upper = ImgPixelAddress(image, rect->left, high);
            BYTE* lower = ImgPixelAddress(image, rect->left, low);
            // The buffer holds the bits from its bit 0, so the last copy needs no aligned row
            // and cannot fail once the first two have run; a failed one leaves both rows whole.
            if (!ImgCopyBits(buffer, 0, upper, bit, width) || !ImgCopyBits(upper, bit, lower, bit, width)) {
                result = FALSE;
                break;
            }
            ImgCopyBits(lower, bit, buffer, 0, width);
        } else if (buffer != nullptr) {
            BYTE* upper = ImgPixelAddress(image, rect->left, high);
            BYTE* lower = ImgPixelAddress(image, rect->left, low);
            std::memcpy(buffer, upper, span);
            std::memcpy(upper, lower, span);
            std::memcpy(lower, buffer, span);
        } else {
            for (LONG x = rect->left; x <= rect->right; ++x)
                swapPixels(image, 0, x, low, x, high);
        }
    }
    ImgMemFree(buffer);
    return result;
}
