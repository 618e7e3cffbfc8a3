// What the ordered and error-diffusion kernels share: their arguments as one record, the
// readers of the three source formats and the writers of packed destinations.
#pragma once

#include "imaging/imgdither.h"
#include "imaging/imgprogress.h"

struct ImgDitherRows {
    const ImgPaintContext* context;
    const ImgDitherer* ditherer;
    SHORT* errors;
    LONG width;
    LONG height;
    BYTE* destination;
    LONG destinationStride;
    ImgColorTable* destinationTable;
    LONG destinationBitOffset;
    const BYTE* source;
    LONG sourceStride;
    const ImgColorTable* sourceTable;
    LONG phaseX;
    LONG phaseY;

    BYTE* destinationRow(LONG row) const { return destination + static_cast<ptrdiff_t>(row) * destinationStride; }
    const BYTE* sourceRow(LONG row) const { return source + static_cast<ptrdiff_t>(row) * sourceStride; }
};

// Source pixels as blue, green, red: 3-byte pixels, grey bytes, or 8-bit indices into the
// source table (black beyond it).
struct ImgRgbSource {
    void bgr(const BYTE* row, LONG i, int* c) const
    {
        const BYTE* p = row + 3 * i;
        c[0] = p[0];
        c[1] = p[1];
        c[2] = p[2];
    }
};

struct ImgGreySource {
    void bgr(const BYTE* row, LONG i, int* c) const { c[0] = c[1] = c[2] = row[i]; }
};

struct ImgIndexedSource {
    const BYTE* entries;
    LONG count;

    explicit ImgIndexedSource(const ImgColorTable* table)
        : entries(table != nullptr ? ImgTableEntries(table) : nullptr), count(table != nullptr ? table->count : 0)
    {
    }
    void bgr(const BYTE* row, LONG i, int* c) const
    {
        LONG index = row[i];
        if (index >= count) {
            c[0] = c[1] = c[2] = 0;
            return;
        }
        const BYTE* e = entries + 3 * index;
        c[0] = e[0];
        c[1] = e[1];
        c[2] = e[2];
    }
};

// Non-negative remainder, for phases that may lie before the pattern's origin.
inline LONG ImgWrap(LONG value, LONG size)
{
    LONG r = value % size;
    return r < 0 ? r + size : r;
}

// Pixel i of a 1-bit row whose first pixel is at bit offset (0 the top bit); other bits stay.
inline void ImgPutRowBit(BYTE* row, LONG bitOffset, LONG i, bool set)
{
    LONG bit = bitOffset + i;
    BYTE mask = static_cast<BYTE>(0x80 >> (bit & 7));
    BYTE& byte = row[bit >> 3];
    byte = static_cast<BYTE>(set ? byte | mask : byte & ~mask);
}

// Pixel i of a 4-bit row whose first pixel is in the high (offset 0) or low (4) nibble.
inline void ImgPutRowNibble(BYTE* row, LONG bitOffset, LONG i, BYTE value)
{
    LONG nibble = bitOffset / 4 + i;
    BYTE& byte = row[nibble >> 1];
    byte = (nibble & 1) == 0 ? static_cast<BYTE>((byte & 0x0F) | (value << 4))
                             : static_cast<BYTE>((byte & 0xF0) | (value & 0x0F));
}

// Steps the kernel's progress through the rows; the callback answers false to stop.
template <typename RowProc> BOOL ImgForEachDitherRow(const ImgDitherRows& a, RowProc rowProc)
{
    ImgProgress progress;
    ImgProgressInit(&progress, a.context, a.height);
    for (LONG row = 0; row < a.height; ++row) {
        if (!ImgProgressStep(&progress))
            return FALSE;
        rowProc(row);
    }
    return TRUE;
}

// Entry (blue, green, red) of the standard 16-colour table for index 0-15.
void ImgVga16Entry(LONG index, int* bgr);

// Coverage of a table: over the 512 boxes of 32 levels a channel, the largest of each box's
// smallest distance to the farthest corner from an entry (squared RGB distance); an upper
// bound on the distance from any colour to its nearest entry.
LONG ImgTableCoverage(const ImgColorTable* table);

// The nearest entry of the destination table through its inverse look-up (attached when the
// table has none); false when no look-up can be made.
bool ImgPrepareNearest(ImgColorTable* table);
LONG ImgNearestEntry(ImgColorTable* table, int red, int green, int blue);

// The record of a kernel's own parameters (inside a function declared with
// IMG_DITHER_KERNEL_PARAMS).
#define IMG_DITHER_ROWS                                                                                          \
    ImgDitherRows                                                                                                \
    {                                                                                                            \
        context, ditherer, errors, width, height, destination, destinationStride, destinationTable,             \
            destinationBitOffset, source, sourceStride, sourceTable, phaseX, phaseY                               \
    }
