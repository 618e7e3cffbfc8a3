// Rows brought to another width: the nearest-pixel stretchers (pixels repeated or dropped) and
// the smoothing resamplers (area average when a row shrinks, linear interpolation with sample
// centres aligned when it grows). The scaled row walks use them once per source row.
//
// Rows are caller memory; nothing here allocates. Pixels of 1, 3 and 4 bytes are resampled
// channel by channel; 1-bit rows are most significant bit first.
#pragma once

#include "platform/system/types.h"

// ===== nearest pixel ===========================================================================

// Stretch a row of S pixels of 1, 3 or 4 bytes to D pixels: source pixel j is written
// floor((j + 1) D / S) - floor(j D / S) times (an accumulator, no division per pixel), so
// every pixel shows when D >= S and pixels are dropped evenly when D < S. TRUE always.
BOOL ImgStretchRow8(BYTE* dst, const BYTE* src, LONG D, LONG S);
BOOL ImgStretchRow24(BYTE* dst, const BYTE* src, LONG D, LONG S);
BOOL ImgStretchRow32(BYTE* dst, const BYTE* src, LONG D, LONG S);
// The same for 1-bit pixels read from bit srcBit (0-7) of src and written from bit 0 of dst;
// the ceil(D / 8) destination bytes are cleared first.
BOOL ImgStretchRow1(BYTE* dst, const BYTE* src, LONG srcBit, LONG D, LONG S);

// ===== smoothing ===============================================================================

// Sizes the smoothing resamplers take: their sums stay within 32 bits below this.
constexpr LONG IMG_SMOOTH_SIZE_LIMIT = 1 << 23;

// weights[v] = v x factor for v = 0 .. 255.
void ImgMakeWeightTable(DWORD* weights, LONG factor);

// Reduce n samples to m (m <= n; m = n copies): input i covers [i m, (i + 1) m) and output j
// covers [j n, (j + 1) n) in the same units; output j = (sum of overlap x sample) / n,
// truncated, channel by channel. weights is the table of m.
void ImgReduceRow8(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n);
void ImgReduceRow24(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n);
void ImgReduceRow32(const DWORD* weights, BYTE* out, LONG m, const BYTE* in, LONG n);

// Make m >= n samples by linear interpolation with sample centres aligned, a phase p in units
// of 1 / 2m of an input step: outputs copy the first sample while p < m (p += 2n each), then
// p -= m; while a next input remains, output = (previous (2m - p) + next p) / 2m, p += 2n, and
// when p reaches 2m the pair moves one sample on and p -= 2m; then outputs copy the last
// sample while p < m; any outputs left repeat the one before.
void ImgEnlargeRow8(BYTE* out, LONG m, const BYTE* in, LONG n);
void ImgEnlargeRow24(BYTE* out, LONG m, const BYTE* in, LONG n);
void ImgEnlargeRow32(BYTE* out, LONG m, const BYTE* in, LONG n);
