// Pixel rows turned into rows of another format: 1-bit rows that start at any bit of a byte
// and 8-bit index rows of a colour table into grey bytes or RGB pixels (bytes blue, green,
// red). Plain procedures over caller rows of n pixels; nothing allocates.
//
// An index at or beyond its table's count reads as black, so that a damaged index never reads
// past the table.
#pragma once

#include "imaging/imgtypes.h"

// 255 for a set bit, 0 for a clear one; pixel k is bit (srcBit + k) of src, most significant
// bit first.
void ImgBitsToBytes(BYTE* dst, const BYTE* src, LONG srcBit, LONG n);
// White (255, 255, 255) for a set bit, black for a clear one.
void ImgBitsToRgb(BYTE* dst, const BYTE* src, LONG srcBit, LONG n);
// The entry's three bytes.
void ImgIndexToRgb(BYTE* dst, const BYTE* src, const ImgColorTable* table, LONG n);
// The entry's grey, (6 x green + 3 x red + blue) / 10.
void ImgIndexToGrey(BYTE* dst, const BYTE* src, const ImgColorTable* table, LONG n);
