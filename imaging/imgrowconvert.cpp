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

void putBit(BYTE* dst, LONG bit, bool set)
{
    const BYTE m = static_cast<BYTE>(0x80 >> (bit & 7));
    dst[bit >> 3] = static_cast<BYTE>(set ? dst[bit >> 3] | m : dst[bit >> 3] & ~m);
}

// Writes bit k of a run from dstBit where `take(k)` says, as `value(k)` says.
template <typename Take, typename Value>
void writeBits(BYTE* dst, LONG dstBit, LONG n, Take take, Value value)
{
    for (LONG k = 0; k < n; ++k)
        if (take(k))
            putBit(dst, dstBit + k, value(k));
}

bool opaque(UINT opacity)
{
    return (opacity & 0xFF) != 0;
}

} // namespace

void ImgCopyBitsMasked(BYTE* dst, LONG dstBit, const BYTE* src, LONG srcBit, const BYTE* mask, LONG n)
{
    writeBits(dst, dstBit, n, [mask](LONG k) { return mask[k] != 0; }, [=](LONG k) { return bitAt(src, srcBit + k); });
}

void ImgCopyBitsMasked2(BYTE* dst, LONG dstBit, const BYTE* src, LONG srcBit, const BYTE* mask1,
                        const BYTE* mask2, LONG n)
{
    writeBits(dst, dstBit, n, [=](LONG k) { return mask1[k] != 0 && mask2[k] != 0; },
              [=](LONG k) { return bitAt(src, srcBit + k); });
}

void ImgFillBits(BYTE* row, LONG offset, LONG n, UINT value)
{
    LONG k = 0;
    // Bits up to the first byte boundary one by one, then whole bytes, then the last bits.
    for (; k < n && ((offset + k) & 7) != 0; ++k)
        putBit(row, offset + k, value != 0);
    for (; n - k >= 8; k += 8)
        row[(offset + k) >> 3] = value != 0 ? 0xFF : 0x00;
    for (; k < n; ++k)
        putBit(row, offset + k, value != 0);
}

void ImgFillBitsMasked(BYTE* row, LONG offset, const BYTE* mask, LONG n, UINT value)
{
    writeBits(row, offset, n, [mask](LONG k) { return mask[k] != 0; }, [value](LONG) { return value != 0; });
}

void ImgFillBitsMasked2(BYTE* row, LONG offset, const BYTE* mask1, const BYTE* mask2, LONG n, UINT value)
{
    writeBits(row, offset, n, [=](LONG k) { return mask1[k] != 0 && mask2[k] != 0; },
              [value](LONG) { return value != 0; });
}

void ImgFillBitsIfOpaque(BYTE* row, LONG offset, UINT opacity, LONG n, UINT value)
{
    if (opaque(opacity))
        ImgFillBits(row, offset, n, value);
}

void ImgFillBitsMaskedIfOpaque(BYTE* row, LONG offset, const BYTE* mask, UINT opacity, LONG n, UINT value)
{
    if (opaque(opacity))
        ImgFillBitsMasked(row, offset, mask, n, value);
}

void ImgFillBitsMasked2IfOpaque(BYTE* row, LONG offset, const BYTE* mask1, const BYTE* mask2, UINT opacity, LONG n,
                                UINT value)
{
    if (opaque(opacity))
        ImgFillBitsMasked2(row, offset, mask1, mask2, n, value);
}

void ImgBytesToBits(BYTE* dst, LONG dstBit, const BYTE* src, LONG n)
{
    writeBits(dst, dstBit, n, [](LONG) { return true; }, [src](LONG k) { return src[k] > 127; });
}

void ImgIndexToBits(BYTE* dst, LONG dstBit, const BYTE* src, const ImgColorTable* table, LONG n)
{
    writeBits(dst, dstBit, n, [](LONG) { return true; },
              [=](LONG k) { return ImgGreyOfBgr(entryOf(table, src[k])) > 127; });
}

void ImgRgbToBits(BYTE* dst, LONG dstBit, const BYTE* src, LONG n)
{
    writeBits(dst, dstBit, n, [](LONG) { return true; }, [src](LONG k) {
        const BYTE* p = src + 3 * k;
        return 3 * p[2] + 6 * p[1] + p[0] > 1274;
    });
}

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

void ImgGreyToRgb(BYTE* dst, const BYTE* src, LONG n)
{
    for (LONG k = 0; k < n; ++k, dst += 3)
        std::memset(dst, src[k], 3);
}

void ImgNibblesToRgb(BYTE* dst, const BYTE* src, LONG nibbleOffset, const ImgColorTable* table, LONG n)
{
    for (LONG k = 0; k < n; ++k, dst += 3) {
        const LONG s = nibbleOffset + k;
        const BYTE index = static_cast<BYTE>((s & 1) ? (src[s >> 1] & 0x0F) : (src[s >> 1] >> 4));
        std::memcpy(dst, entryOf(table, index), 3);
    }
}

void ImgRgbToGrey(BYTE* dst, const BYTE* src, LONG n)
{
    for (LONG k = 0; k < n; ++k)
        dst[k] = ImgGreyOfBgr(src + 3 * k);
}

void ImgIndexToIndex(BYTE* dst, ImgColorTable* dstTable, const BYTE* src, const ImgColorTable* srcTable, LONG n)
{
    if (dstTable == srcTable) {
        std::memmove(dst, src, static_cast<size_t>(std::max<LONG>(n, 0)));
        return;
    }
    // Each source entry is searched once.
    BYTE map[256];
    for (int i = 0; i < 256; ++i) {
        const BYTE* e = entryOf(srcTable, static_cast<BYTE>(i));
        map[i] = static_cast<BYTE>(ImgSearchIndex(dstTable, e[2], e[1], e[0]));
    }
    for (LONG k = 0; k < n; ++k)
        dst[k] = map[src[k]];
}

void ImgRgbToIndex(BYTE* dst, ImgColorTable* table, const BYTE* src, LONG n)
{
    for (LONG k = 0; k < n; ++k, src += 3)
        dst[k] = static_cast<BYTE>(ImgSearchIndex(table, src[2], src[1], src[0]));
}

void ImgGreyToIndex(BYTE* dst, ImgColorTable* table, const BYTE* src, LONG n)
{
    for (LONG k = 0; k < n; ++k)
        dst[k] = static_cast<BYTE>(ImgSearchIndex(table, src[k], src[k], src[k]));
}

void ImgBitsToIndex(BYTE* dst, ImgColorTable* table, const BYTE* src, LONG srcBit, LONG n)
{
    const BYTE black = static_cast<BYTE>(ImgSearchIndex(table, 0, 0, 0));
    const BYTE white = static_cast<BYTE>(ImgSearchIndex(table, 255, 255, 255));
    for (LONG k = 0; k < n; ++k)
        dst[k] = bitAt(src, srcBit + k) ? white : black;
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
