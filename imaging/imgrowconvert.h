// Pixel rows turned into rows of another format: 1-bit rows that start at any bit of a byte,
// 4- and 8-bit index rows of a colour table, grey bytes and RGB pixels (bytes blue, green, red)
// into one another; 1-bit runs aligned, copied and filled, through masks of one byte a pixel.
// Plain procedures over caller rows of n pixels.
//
// An index at or beyond its table's count reads as black, so that a damaged index never reads
// past the table.
#pragma once

#include "imaging/imgtypes.h"

// Copies n bits starting at bit s (0-7) of src to dst from bit 0: destination byte k is
// (src[k] << s) | (src[k + 1] >> (8 - s)), the last byte reading src[k + 1] only when more than
// 8 - s bits remain, so nothing past the run is read. The bits after n in the last byte are
// whatever the shift leaves.
void ImgAlignBits(BYTE* dst, const BYTE* src, LONG s, LONG n);
// Copies n bits from bit srcBit (0-7) of src to bit dstBit (0-7) of dst; destination bits
// outside the run keep their values. A source off bit 0 is first aligned into a temporary row
// of (n + 38) / 8 bytes from ImgMemAlloc (the one allocation of these procedures): FALSE, and
// nothing copied, when it cannot be had; otherwise TRUE.
BOOL ImgCopyBits(BYTE* dst, LONG dstBit, const BYTE* src, LONG srcBit, LONG n);

// Copies bit k of the run only where mask byte k (and mask2 byte k) is not 0; destination bits
// outside the run or left out keep their values.
void ImgCopyBitsMasked(BYTE* dst, LONG dstBit, const BYTE* src, LONG srcBit, const BYTE* mask, LONG n);
void ImgCopyBitsMasked2(BYTE* dst, LONG dstBit, const BYTE* src, LONG srcBit, const BYTE* mask1,
                        const BYTE* mask2, LONG n);
// Sets (value not 0) or clears n bits of a row from bit offset (0-7); the masked forms only
// where mask byte k (and mask2 byte k) is not 0. The IfOpaque forms do the same only when the
// low byte of opacity is not 0: 1-bit pixels do not blend, any opacity above 0 paints fully.
void ImgFillBits(BYTE* row, LONG offset, LONG n, UINT value);
void ImgFillBitsMasked(BYTE* row, LONG offset, const BYTE* mask, LONG n, UINT value);
void ImgFillBitsMasked2(BYTE* row, LONG offset, const BYTE* mask1, const BYTE* mask2, LONG n, UINT value);
void ImgFillBitsIfOpaque(BYTE* row, LONG offset, UINT opacity, LONG n, UINT value);
void ImgFillBitsMaskedIfOpaque(BYTE* row, LONG offset, const BYTE* mask, UINT opacity, LONG n, UINT value);
void ImgFillBitsMasked2IfOpaque(BYTE* row, LONG offset, const BYTE* mask1, const BYTE* mask2, UINT opacity, LONG n,
                                UINT value);

// Rows of another format into 1-bit rows from bit dstBit (0-7), the destination bits outside
// the run kept: a byte above 127; an index whose entry's grey is above 127; an RGB pixel whose
// 3 x red + 6 x green + blue is above 1274.
void ImgBytesToBits(BYTE* dst, LONG dstBit, const BYTE* src, LONG n);
void ImgIndexToBits(BYTE* dst, LONG dstBit, const BYTE* src, const ImgColorTable* table, LONG n);
void ImgRgbToBits(BYTE* dst, LONG dstBit, const BYTE* src, LONG n);

// 255 for a set bit, 0 for a clear one; pixel k is bit (srcBit + k) of src, most significant
// bit first.
void ImgBitsToBytes(BYTE* dst, const BYTE* src, LONG srcBit, LONG n);
// White (255, 255, 255) for a set bit, black for a clear one.
void ImgBitsToRgb(BYTE* dst, const BYTE* src, LONG srcBit, LONG n);
// The entry's three bytes.
void ImgIndexToRgb(BYTE* dst, const BYTE* src, const ImgColorTable* table, LONG n);
// The entry's grey, (6 x green + 3 x red + blue) / 10.
void ImgIndexToGrey(BYTE* dst, const BYTE* src, const ImgColorTable* table, LONG n);
// A grey byte g as the pixel (g, g, g).
void ImgGreyToRgb(BYTE* dst, const BYTE* src, LONG n);
// The entries of successive 4-bit indices from nibble offset (0 the high half of src[0]).
void ImgNibblesToRgb(BYTE* dst, const BYTE* src, LONG nibbleOffset, const ImgColorTable* table, LONG n);
// The grey of each RGB pixel.
void ImgRgbToGrey(BYTE* dst, const BYTE* src, LONG n);

// Rows into 8-bit indices of a destination table, searched as conversions search it
// (ImgSearchIndex): each source entry's colour (the same table record copies the bytes), each
// RGB pixel, each grey g as (g, g, g), and black for clear bits and white for set bits (each
// searched once).
void ImgIndexToIndex(BYTE* dst, ImgColorTable* dstTable, const BYTE* src, const ImgColorTable* srcTable, LONG n);
void ImgRgbToIndex(BYTE* dst, ImgColorTable* table, const BYTE* src, LONG n);
void ImgGreyToIndex(BYTE* dst, ImgColorTable* table, const BYTE* src, LONG n);
void ImgBitsToIndex(BYTE* dst, ImgColorTable* table, const BYTE* src, LONG srcBit, LONG n);

// 4-bit re-indexing. The maps give, for each index below the source table's count, the
// destination index nearest to that entry (low) and the same shifted into the high half
// (high); the rest are 0. The 16 standard colours are searched by the three-candidate rule
// (ImgNearestVgaColorDirect), other tables as conversions search them (ImgSearchIndex).
void ImgBuildNibbleMaps(BYTE* low, BYTE* high, const ImgColorTable* source, ImgColorTable* destination);
// Rewrites n 4-bit pixels through the maps: pixel k of the source run (from nibble srcOffset, 0
// the high half of src[0]) goes to nibble dstOffset + k of dst, through low when it lands in a
// low half and high otherwise; the other half of each byte written keeps its value.
void ImgRemapNibbles(BYTE* dst, LONG dstOffset, const BYTE* src, LONG srcOffset, LONG n, const BYTE* low,
                     const BYTE* high);
