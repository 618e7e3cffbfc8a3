// The font resource player's size-dependent state and its fixed-point helpers. Every glyph
// point goes from outline units to device units through 16-bit integer terms and shifts chosen
// once per size, so that no per-point product overflows and results do not depend on the
// machine's floating point.
//
// Device coordinates are in sub-pixel units: one pixel is 2^precision units. Matrices and
// positions are signed 16.16.
#pragma once

#include <cstdint>

// a × b in 16.16, truncated toward zero; overflow is not detected.
int32_t FixMul(int32_t a, int32_t b);
// a / b in 16.16, rounded to nearest; saturates when the quotient does not fit (and for b = 0).
int32_t FixDiv(int32_t a, int32_t b);
// The integer square root, rounded down.
uint32_t ISqrt(uint32_t n);
uint64_t ISqrt64(uint64_t n);

enum PlayerAxisClass : int { kAxisPlus = 0, kAxisMinus = 1, kAxisPlusOther = 2, kAxisMinusOther = 3, kAxisGeneral = 4 };

struct PlayerScaling {
    int32_t composed[4];   // c0..c3: pixels per em, 16.16 (x from x, y from x, x from y, y from y)
    int32_t ppem;          // whole pixels per em of the largest term
    uint16_t resolution;   // outline units per em
    int depthBias;         // k: added to every curve's halving count (more halvings for large sizes)
    int shift;             // s: the terms are pixels per outline unit × 2^s
    int precision;         // p: fraction bits of device coordinates (0 to 8)
    int convert;           // d = s - p
    int16_t terms[4];      // t0 x from x, t1 x from y, t2 y from x, t3 y from y
    int32_t offsetX;       // moved by compound elements, same scale as the terms
    int32_t offsetY;
    // How unscaled x and y values map to device units, when they map to one device axis alone:
    // (scale·v + bias) >> convert.
    int xClass;
    int yClass;
    int32_t scaleX, biasX, scaleY, biasY;
    bool xHintable;
    bool yHintable;
};

// Derives the scaling from a font matrix and an output matrix (16.16 pixels per em), the
// outline resolution and the font's box in outline units (x min, y min, x max, y max), grown
// by grow units on every side.
void PlayerDeriveScaling(const int32_t fontMatrix[4], const int32_t outputMatrix[4], uint16_t resolution,
                         const int16_t box[4], int32_t grow, PlayerScaling* out);
// A composed term as pixels per outline unit × 2^shift, rounded to nearest.
int16_t PlayerScaleTerm(uint16_t resolution, int shift, int32_t term);
void PlayerClassifyAxes(PlayerScaling* scaling);
// The terms of a compound glyph's element: its offset (outline units) moves the origin, its
// scales (4.12, 4096 = 1.0) scale the terms; the axes are classified again.
void PlayerApplyElementTransform(PlayerScaling* scaling, int32_t scaleX, int32_t scaleY, int32_t dx, int32_t dy);
// -v and a + b, held within 32 bits.
inline int32_t PlayerNegate(int32_t v)
{
    return v == INT32_MIN ? INT32_MAX : -v;
}
inline int32_t PlayerAdd(int32_t a, int32_t b)
{
    const int64_t sum = int64_t{a} + b;
    return static_cast<int32_t>(sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : sum);
}
// One pixel, half a pixel and the mask that clears the sub-pixel bits, in device units.
inline int32_t PlayerPixel(const PlayerScaling& s)
{
    return int32_t{1} << s.precision;
}
inline int32_t PlayerHalfPixel(const PlayerScaling& s)
{
    return s.precision > 0 ? int32_t{1} << (s.precision - 1) : 0;
}
inline int32_t PlayerPixelMask(const PlayerScaling& s)
{
    return -PlayerPixel(s);
}
// A device value in sub-pixel units as 16.16 pixels.
inline int32_t PlayerSubPixelsToFixed(const PlayerScaling& s, int32_t v)
{
    const int64_t fixed = int64_t{v} * (int64_t{1} << (16 - s.precision));
    return static_cast<int32_t>(fixed < INT32_MIN ? INT32_MIN : fixed > INT32_MAX ? INT32_MAX : fixed);
}
// A point in outline units to device units.
int32_t PlayerDeviceX(const PlayerScaling& scaling, int32_t x, int32_t y);
int32_t PlayerDeviceY(const PlayerScaling& scaling, int32_t x, int32_t y);
// The device box of a font box (outline units, grown by grow on every side): the corners
// through the terms, widened by a pixel on every side; x min, y min, x max, y max.
void PlayerDeviceBox(const PlayerScaling& scaling, const int16_t box[4], int32_t grow, int32_t out[4]);
// Where a glyph origin may stand for any of the font's device box to touch a clip rectangle
// (partial), or for all of it to lie inside (full): per axis the least and greatest origin,
// 16.16 pixels. Device pixels here run y down; the clip's right and bottom are exclusive.
struct PlayerClipWindows {
    int64_t partial[4]; // x least, y least, x greatest, y greatest
    int64_t full[4];
};
enum PlayerVisibility : int { kOutsideBand = 0, kInvisible = 1, kPartlyVisible = 2, kFullyVisible = 3 };
// The windows of a device box (sub-pixel units, y up) and a clip rectangle (left, top, right,
// bottom; all 0: no clipping).
void PlayerSetClipWindows(const PlayerScaling& scaling, const int32_t box[4], const int16_t clip[4],
                          PlayerClipWindows* out);
// How much of a glyph at the origin (16.16, y down) can be seen: none with the origin outside
// the band of rows where any of it could be (kOutsideBand), none across (kInvisible), part or
// all of it.
int PlayerClassifyPosition(const PlayerClipWindows& windows, int32_t x, int32_t y);
// The advance of a set width (metrics units; extra in outline units) in ems, 16.16.
int32_t PlayerEmAdvance(int32_t setWidth, uint16_t metricsResolution, int32_t extra, uint16_t outlineResolution);
// The escapement of a set width (metrics units; extra in outline units for stroked and
// emboldened styles) along the font's direction, in sub-pixel units.
void PlayerEscapement(const PlayerScaling& scaling, int32_t setWidth, uint16_t metricsResolution, int32_t extra,
                      uint16_t outlineResolution, bool vertical, int32_t* x, int32_t* y);
// How far stroked (1) and emboldened (2) outlines reach beyond the plain ones, in outline units:
// half the thickness and the longest miter the join allows (emboldening always mitres at 4).
int32_t PlayerStyleGrowth(uint16_t style, int16_t thickness, uint16_t lineJoin, int32_t miterLimit,
                          uint16_t resolution);
