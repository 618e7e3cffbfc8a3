// Row converters from 1-bit and index rows, and the alignment of bit runs.
#include "imaging/imgrowconvert.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpixelrun_internal.h"

#include <algorithm>
#include <cstring>

namespace {

bool bitAt(const BYTE* src, LONG bit)
{
    return (src[bit >> 3] & (0x80 >> (bit & 7))) != 0;
}

const BYTE kBlack[3] = {0, 0, 0};

const BYTE* entryOf(const ImgColorTable* table, BYTE index)
{
    return index < table->count ? ImgTableEntries(table) + 3 * index : kBlack;
}

} // namespace

void ImgAlignBits(BYTE* dst, const BYTE* src, LONG s, LONG n)
{
    const LONG bytes = n > 0 ? (n + 7) / 8 : 0;
    for (LONG k = 0; k < bytes; ++k) {
        int value = src[k] << s;
        if (s != 0 && n - 8 * k > 8 - s)
            value |= src[k + 1] >> (8 - s);
        dst[k] = static_cast<BYTE>(value);
    }
}

BOOL ImgCopyBits(BYTE* dst, LONG dstBit, const BYTE* src, LONG srcBit, LONG n)
{
    if (n <= 0)
        return TRUE;
    ImgMemOwner<BYTE> aligned;
    if (srcBit != 0) {
        aligned.reset(static_cast<BYTE*>(ImgMemAlloc(static_cast<size_t>(n + 38) / 8)));
        if (aligned == nullptr)
            return FALSE;
        ImgAlignBits(aligned.get(), src, srcBit, n);
        src = aligned.get();
    }
    ImgWriteAlignedBits(dst, dstBit, src, n, [](BYTE, BYTE in) { return in; });
    return TRUE;
}

void ImgBitsToBytes(BYTE* dst, const BYTE* src, LONG srcBit, LONG n)
{
    for (LONG k = 0; k < n; ++k)
        dst[k] = bitAt(src, srcBit + k) ? 255 : 0;
}

void ImgBitsToRgb(BYTE* dst, const BYTE* src, LONG srcBit, LONG n)
{
    for (LONG k = 0; k < n; ++k, dst += 3)
        std::memset(dst, bitAt(src, srcBit + k) ? 255 : 0, 3);
}

void ImgIndexToRgb(BYTE* dst, const BYTE* src, const ImgColorTable* table, LONG n)
{
    for (LONG k = 0; k < n; ++k, dst += 3)
        std::memcpy(dst, entryOf(table, src[k]), 3);
}

void ImgIndexToGrey(BYTE* dst, const BYTE* src, const ImgColorTable* table, LONG n)
{
    BYTE greys[256];
    const LONG count = std::clamp<LONG>(table->count, 0, 256);
    for (LONG i = 0; i < count; ++i)
        greys[i] = ImgGreyOfBgr(ImgTableEntries(table) + 3 * i);
    std::memset(greys + count, 0, static_cast<size_t>(256 - count));
    for (LONG k = 0; k < n; ++k)
        dst[k] = greys[src[k]];
}
