// The player's scaling: the composed matrix, the shifts that keep every per-point product in
// range, the integer terms and the axis classes, all in integer arithmetic.

#include "fonts/playerscaling.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

int32_t clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int64_t rounding(int bits)
{
    return bits > 0 ? int64_t{1} << (bits - 1) : 0;
}

} // namespace

int32_t FixMul(int32_t a, int32_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const uint32_t ua = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
    const uint32_t ub = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
    const uint32_t aLo = ua & 0xFFFF, aHi = ua >> 16, bLo = ub & 0xFFFF, bHi = ub >> 16;
    const uint32_t product = (aLo * bLo >> 16) + aLo * bHi + aHi * ub;
    return static_cast<int32_t>((a < 0) != (b < 0) ? 0u - product : product);
}

int32_t FixDiv(int32_t a, int32_t b)
{
    const bool negative = (a < 0) != (b < 0);
    const uint64_t ua = static_cast<uint64_t>(std::llabs(a));
    const uint64_t ub = static_cast<uint64_t>(std::llabs(b));
    if (ub == 0)
        return negative ? INT32_MIN : INT32_MAX;
    const uint64_t q = ((ua << 16) + ub / 2) / ub;
    if (q > 0x7FFFFFFF)
        return negative ? INT32_MIN : INT32_MAX;
    return negative ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

uint32_t ISqrt(uint32_t n)
{
    return static_cast<uint32_t>(ISqrt64(n));
}

uint64_t ISqrt64(uint64_t n)
{
    uint64_t root = 0;
    for (uint64_t bit = uint64_t{1} << 62; bit != 0; bit >>= 2) {
        if (n >= root + bit) {
            n -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

int16_t PlayerScaleTerm(uint16_t resolution, int shift, int32_t term)
{
    // Half of each operand keeps the dividend in range: term / res × 2^(shift - 16), rounded.
    const int64_t b = int64_t{resolution} << (15 - shift);
    const int64_t half = term >> 1;
    const int64_t t = term >= 0 ? ((b >> 1) + half) / b : -(((b >> 1) - half) / b);
    return static_cast<int16_t>(std::clamp<int64_t>(t, INT16_MIN, INT16_MAX));
}

void PlayerClassifyAxes(PlayerScaling* s)
{
    const int16_t* t = s->terms;
    s->xClass = s->yClass = kAxisGeneral;
    s->xHintable = s->yHintable = false;
    s->scaleX = s->scaleY = s->biasX = s->biasY = 0;
    if (t[1] == 0) {
        s->xClass = t[0] < 0 ? kAxisMinus : kAxisPlus;
        s->scaleX = t[0] < 0 ? -t[0] : t[0];
        s->biasX = t[0] < 0 ? -s->offsetX : s->offsetX;
        s->xHintable = true;
    } else if (t[0] == 0) {
        s->xClass = t[1] < 0 ? kAxisMinusOther : kAxisPlusOther;
        s->scaleY = t[1] < 0 ? -t[1] : t[1];
        s->biasY = t[1] < 0 ? -s->offsetX : s->offsetX;
        s->yHintable = true;
    }
    if (t[2] == 0) {
        s->yClass = t[3] < 0 ? kAxisMinus : kAxisPlus;
        s->scaleY = t[3] < 0 ? -t[3] : t[3];
        s->biasY = t[3] < 0 ? -s->offsetY : s->offsetY;
        s->yHintable = true;
    } else if (t[3] == 0) {
        s->yClass = t[2] < 0 ? kAxisMinusOther : kAxisPlusOther;
        s->scaleX = t[2] < 0 ? -t[2] : t[2];
        s->biasX = t[2] < 0 ? -s->offsetY : s->offsetY;
        s->xHintable = true;
    }
    s->biasX += static_cast<int32_t>(rounding(s->convert));
    s->biasY += static_cast<int32_t>(rounding(s->convert));
}

void PlayerDeriveScaling(const int32_t f[4], const int32_t o[4], uint16_t resolution, const int16_t box[4],
                         int32_t grow, PlayerScaling* out)
{
    PlayerScaling s = {};
    int32_t* c = s.composed;
    // Sums saturate: matrices come from resources and callers unchecked.
    c[0] = clamp32(int64_t{FixMul(o[0], f[0])} + FixMul(o[2], f[1]));
    c[1] = clamp32(int64_t{FixMul(o[1], f[0])} + FixMul(o[3], f[1]));
    c[2] = clamp32(int64_t{FixMul(o[0], f[2])} + FixMul(o[2], f[3]));
    c[3] = clamp32(int64_t{FixMul(o[1], f[2])} + FixMul(o[3], f[3]));
    int64_t largest = 0;
    for (int i = 0; i < 4; ++i)
        largest = std::max<int64_t>(largest, std::llabs(c[i]));
    s.ppem = static_cast<int32_t>((largest + 0x8000) >> 16);
    s.resolution = resolution;
    // Curves are halved once more for every fourfold of the size above the resolution, once
    // less for every fourfold below it.
    int64_t r = resolution;
    while (s.ppem > r && s.depthBias < 5) {
        r *= 4;
        ++s.depthBias;
    }
    for (int64_t q = int64_t{4} * s.ppem; q <= resolution && s.depthBias > -4; q *= 4)
        --s.depthBias;
    // The terms are pixels per outline unit × 2^shift; below the resolution they stay under 2^13.
    s.shift = 13;
    for (int32_t q = s.ppem; q >= resolution && s.shift > 0; q /= 2)
        --s.shift;

    // The precision that keeps the font's device extent × 2^p within 2^14 units.
    const int64_t x0 = int64_t{box[0]} - grow, y0 = int64_t{box[1]} - grow;
    const int64_t x1 = int64_t{box[2]} + grow, y1 = int64_t{box[3]} + grow;
    auto whole = [](int32_t v) { return (int64_t{v} + 0x8000) >> 16; };
    int64_t extent = 0;
    for (const auto& axis : {std::pair<int, int>{0, 2}, std::pair<int, int>{1, 3}}) {
        const int64_t ci = whole(c[axis.first]), cj = whole(c[axis.second]);
        for (const auto& corner : {std::pair<int64_t, int64_t>{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}})
            extent = std::max<int64_t>(extent, std::llabs(corner.first * ci + corner.second * cj));
    }
    int64_t l = extent + 3;
    const int64_t bound = int64_t{resolution} << 14;
    s.precision = -1;
    while (l <= bound && s.precision < 8) {
        l *= 2;
        ++s.precision;
    }
    s.precision = std::max(s.precision, 0);
    s.convert = s.shift - s.precision;
    if (s.convert < 0) {
        s.precision = s.shift;
        s.convert = 0;
    }
    s.terms[0] = PlayerScaleTerm(resolution, s.shift, c[0]);
    s.terms[1] = PlayerScaleTerm(resolution, s.shift, c[2]);
    s.terms[2] = PlayerScaleTerm(resolution, s.shift, c[1]);
    s.terms[3] = PlayerScaleTerm(resolution, s.shift, c[3]);
    PlayerClassifyAxes(&s);
    *out = s;
}

void PlayerApplyElementTransform(PlayerScaling* s, int32_t scaleX, int32_t scaleY, int32_t dx, int32_t dy)
{
    int16_t* t = s->terms;
    s->offsetX = clamp32(int64_t{s->offsetX} + int64_t{dx} * t[0] + int64_t{dy} * t[1]);
    s->offsetY = clamp32(int64_t{s->offsetY} + int64_t{dx} * t[2] + int64_t{dy} * t[3]);
    auto scaled = [](int16_t term, int32_t scale) {
        return static_cast<int16_t>(std::clamp<int64_t>((int64_t{term} * scale + 2048) >> 12, INT16_MIN, INT16_MAX));
    };
    t[0] = scaled(t[0], scaleX);
    t[1] = scaled(t[1], scaleY);
    t[2] = scaled(t[2], scaleX);
    t[3] = scaled(t[3], scaleY);
    PlayerClassifyAxes(s);
}

int32_t PlayerDeviceX(const PlayerScaling& s, int32_t x, int32_t y)
{
    return clamp32((int64_t{s.terms[0]} * x + int64_t{s.terms[1]} * y + s.offsetX + rounding(s.convert)) >> s.convert);
}

int32_t PlayerDeviceY(const PlayerScaling& s, int32_t x, int32_t y)
{
    return clamp32((int64_t{s.terms[2]} * x + int64_t{s.terms[3]} * y + s.offsetY + rounding(s.convert)) >> s.convert);
}

void PlayerDeviceBox(const PlayerScaling& s, const int16_t box[4], int32_t grow, int32_t out[4])
{
    const int32_t x0 = box[0] - grow, y0 = box[1] - grow, x1 = box[2] + grow, y1 = box[3] + grow;
    out[0] = out[1] = INT32_MAX;
    out[2] = out[3] = INT32_MIN;
    for (const auto& corner : {std::pair<int32_t, int32_t>{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        const int32_t x = PlayerDeviceX(s, corner.first, corner.second);
        const int32_t y = PlayerDeviceY(s, corner.first, corner.second);
        out[0] = std::min(out[0], x);
        out[1] = std::min(out[1], y);
        out[2] = std::max(out[2], x);
        out[3] = std::max(out[3], y);
    }
    const int32_t pixel = int32_t{1} << s.precision;
    out[0] = clamp32(int64_t{out[0]} - pixel);
    out[1] = clamp32(int64_t{out[1]} - pixel);
    out[2] = clamp32(int64_t{out[2]} + pixel);
    out[3] = clamp32(int64_t{out[3]} + pixel);
}

void PlayerSetClipWindows(const PlayerScaling& s, const int32_t box[4], const int16_t clip[4], PlayerClipWindows* out)
{
    if (!clip[0] && !clip[1] && !clip[2] && !clip[3]) {
        for (int i = 0; i < 4; ++i) {
            out->partial[i] = out->full[i] = i < 2 ? -INT64_MAX : INT64_MAX;
        }
        return;
    }
    // The box as 16.16 offsets from the origin, y down.
    const int up = 16 - s.precision;
    const int64_t left = int64_t{box[0]} * (int64_t{1} << up), right = int64_t{box[2]} * (int64_t{1} << up);
    const int64_t top = -int64_t{box[3]} * (int64_t{1} << up), bottom = -int64_t{box[1]} * (int64_t{1} << up);
    const int64_t cx0 = int64_t{clip[0]} * 65536, cy0 = int64_t{clip[1]} * 65536;
    const int64_t cx1 = int64_t{clip[2]} * 65536, cy1 = int64_t{clip[3]} * 65536;
    out->partial[0] = cx0 - right;
    out->partial[1] = cy0 - bottom;
    out->partial[2] = cx1 - left;
    out->partial[3] = cy1 - top;
    out->full[0] = cx0 - left;
    out->full[1] = cy0 - top;
    out->full[2] = cx1 - right;
    out->full[3] = cy1 - bottom;
}

int PlayerClassifyPosition(const PlayerClipWindows& w, int32_t x, int32_t y)
{
    if (y < w.partial[1] || y > w.partial[3])
        return kOutsideBand;
    if (x < w.partial[0] || x > w.partial[2])
        return kInvisible;
    return x >= w.full[0] && x <= w.full[2] && y >= w.full[1] && y <= w.full[3] ? kFullyVisible : kPartlyVisible;
}

int32_t PlayerEmAdvance(int32_t setWidth, uint16_t metricsResolution, int32_t extra, uint16_t outlineResolution)
{
    int64_t e = (int64_t{setWidth} * 65536 + metricsResolution / 2) / metricsResolution;
    if (extra != 0)
        e += (int64_t{extra} * 65536 + outlineResolution / 2) / outlineResolution;
    return clamp32(e);
}

void PlayerEscapement(const PlayerScaling& s, int32_t setWidth, uint16_t metricsResolution, int32_t extra,
                      uint16_t outlineResolution, bool vertical, int32_t* x, int32_t* y)
{
    const int32_t em = PlayerEmAdvance(setWidth, metricsResolution, extra, outlineResolution);
    const int32_t vx = FixMul(em, vertical ? s.composed[2] : s.composed[0]);
    const int32_t vy = FixMul(em, vertical ? s.composed[3] : s.composed[1]);
    const int down = 16 - s.precision;
    *x = clamp32((int64_t{vx} + rounding(down)) >> down);
    *y = clamp32((int64_t{vy} + rounding(down)) >> down);
}

int32_t PlayerStyleGrowth(uint16_t style, int16_t thickness, uint16_t lineJoin, int32_t miterLimit,
                          uint16_t resolution)
{
    if (style != 1 && style != 2)
        return 0;
    if (style == 2) {
        lineJoin = 0;
        miterLimit = 4 << 16;
    }
    const int32_t half = thickness / 2 + 1;
    int64_t reach = half;
    if (thickness >= 0 && lineJoin == 0) {
        const int64_t limit = std::min<int64_t>(miterLimit, (int64_t{resolution} * 0x8000 + half / 2) / half);
        reach = ((limit * half) >> 16) + 1;
    }
    return clamp32(std::max<int64_t>(0, half + reach));
}
