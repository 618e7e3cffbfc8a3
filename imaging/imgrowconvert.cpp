// Row converters from 1-bit and index rows, and the alignment of bit runs.
#include "imaging/imgrowconvert.h"

#include "imaging/imaging_internal.h"
#include "imaging/imgmemory.h"
#include "imaging/imgnearest.h"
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

void ImgBuildNibbleMaps(BYTE* low, BYTE* high, const ImgColorTable* source, ImgColorTable* destination)
{
    std::memset(low, 0, 16);
    std::memset(high, 0, 16);
    if (source == nullptr || destination == nullptr)
        return;
    // The 16 colours take the fixed three-candidate rule, as every 16-colour reduction does.
    const bool vga = destination->kind == IMG_TABLE_STANDARD_16;
    const LONG count = std::clamp<LONG>(source->count, 0, 16);
    for (LONG i = 0; i < count; ++i) {
        const BYTE* e = ImgTableEntries(source) + 3 * i;
        const LONG index = vga ? ImgNearestVgaColorDirect(e[2], e[1], e[0]) : ImgSearchIndex(destination, e[2], e[1], e[0]);
        low[i] = static_cast<BYTE>(index & 0x0F);
        high[i] = static_cast<BYTE>(low[i] << 4);
    }
}

void ImgRemapNibbles(BYTE* dst, LONG dstOffset, const BYTE* src, LONG srcOffset, LONG n, const BYTE* low,
                     const BYTE* high)
{
    for (LONG k = 0; k < n; ++k) {
        const LONG s = srcOffset + k, d = dstOffset + k;
        const BYTE index = static_cast<BYTE>((s & 1) ? (src[s >> 1] & 0x0F) : (src[s >> 1] >> 4));
        BYTE& out = dst[d >> 1];
        out = static_cast<BYTE>((d & 1) ? ((out & 0xF0) | low[index]) : ((out & 0x0F) | high[index]));
    }
}
