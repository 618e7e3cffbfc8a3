// Cubic curves of the player's outlines as pairs of quadratic pieces for TrueType glyphs: the
// split point is searched along the cubic by false position until the two pieces' controls, where
// the tangents at the ends meet the tangent at the split, leave the split point on the line between
// them.

#include "fonts/ttbuilder_internal.h"

#include <algorithm>
#include <cstdlib>

namespace ttbuild {
namespace {

constexpr int32_t kOneT = 0x4000; // 2.14: the whole curve
constexpr int32_t kWorkingLimit = 4095;
constexpr int kMaxSearch = 64;    // false position steps; the search ends long before

struct Vec {
    int64_t x;
    int64_t y;
};

Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}

// Coordinates scaled up by 2^shift per axis, and brought back rounded.
struct Precision {
    int sx = 0;
    int sy = 0;
    Vec back(Vec v) const
    {
        auto down = [](int64_t value, int shift) {
            return shift == 0 ? value : (value + (int64_t{1} << (shift - 1))) >> shift;
        };
        return {down(v.x, sx), down(v.y, sy)};
    }
};

int intersect(Vec d, Vec p, Vec e, Vec* out)
{
    int32_t x = 0, y = 0;
    const int parallel = TtIntersectRays(static_cast<int32_t>(d.x), static_cast<int32_t>(d.y), static_cast<int32_t>(p.x),
                                         static_cast<int32_t>(p.y), static_cast<int32_t>(e.x), static_cast<int32_t>(e.y),
                                         &x, &y);
    if (!parallel)
        *out = {x, y};
    return parallel;
}

int deviation(const Precision& precision, Vec b, Vec c1, Vec c2)
{
    const Vec ub = precision.back(b), u1 = precision.back(c1), u2 = precision.back(c2);
    return TtCurveDeviation(static_cast<int32_t>(ub.x), static_cast<int32_t>(ub.y), static_cast<int32_t>(u1.x),
                            static_cast<int32_t>(u1.y), static_cast<int32_t>(u2.x), static_cast<int32_t>(u2.y));
}

int sign(int64_t v)
{
    return (v > 0) - (v < 0);
}

} // namespace

int TtIntersectRays(int32_t dx, int32_t dy, int32_t px, int32_t py, int32_t ex, int32_t ey, int32_t* x, int32_t* y)
{
    if (dx == 0) {
        if (ex == 0)
            return 1;
        *x = 0;
        *y = static_cast<int32_t>(py - int64_t{ey} * px / ex);
        return 0;
    }
    if (dy == 0) {
        if (ey == 0)
            return 1;
        *x = static_cast<int32_t>(px - int64_t{py} * ex / ey);
        *y = 0;
        return 0;
    }
    const double den = static_cast<double>(dx) * ey - static_cast<double>(dy) * ex;
    if (den == 0)
        return 1;
    const double s = (static_cast<double>(ey) * px - static_cast<double>(py) * ex) / den;
    // Nearly parallel lines meet far away: kept within 32 bits.
    auto truncated = [](double v) { return static_cast<int32_t>(std::clamp(v, -2147483647.0, 2147483647.0)); };
    *x = truncated(dx * s);
    *y = truncated(dy * s);
    return 0;
}

int TtCurveDeviation(int32_t bx, int32_t by, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y)
{
    const int64_t ux = 2 * int64_t{bx} - c1x - c2x;
    const int64_t uy = 2 * int64_t{by} - c1y - c2y;
    const bool xDecides = std::llabs(ux) >= std::llabs(uy);
    const int64_t larger = std::max(std::llabs(ux), std::llabs(uy));
    const int64_t smaller = std::min(std::llabs(ux), std::llabs(uy));
    const int64_t magnitude = std::min<int64_t>(larger + (smaller >> 1), 32767);
    const bool ordered = xDecides ? c1x <= c2x : c1y <= c2y;
    const bool positive = xDecides ? ux >= 0 : uy >= 0;
    return static_cast<int>(ordered != positive ? -magnitude : magnitude);
}

int TtCubicToQuadratic(const TtPoint& p0, const TtPoint& p1, const TtPoint& p2, const TtPoint& p3, TtPoint* c1,
                       TtPoint* c2)
{
    Vec q1 = {p1.x - p0.x, p1.y - p0.y};
    Vec q2 = {p2.x - p0.x, p2.y - p0.y};
    Vec q3 = {p3.x - p0.x, p3.y - p0.y};
    Precision precision;
    int result = 0;
    Vec r1 = {}, r2 = {};
    auto fallback = [&](int why) {
        r1 = {q1.x >> 1, q1.y >> 1};
        r2 = {(q2.x + q3.x) >> 1, (q2.y + q3.y) >> 1};
        result = why;
    };
    int64_t mx = std::max({std::llabs(q1.x), std::llabs(q2.x), std::llabs(q3.x)});
    int64_t my = std::max({std::llabs(q1.y), std::llabs(q2.y), std::llabs(q3.y)});
    Vec t = {};
    if (mx == 0 || my == 0) {
        fallback(1);
    } else {
        for (; mx <= kWorkingLimit; mx <<= 1, ++precision.sx)
            q1.x *= 2, q2.x *= 2, q3.x *= 2; // doubled, not shifted: the values may be negative
        for (; my <= kWorkingLimit; my <<= 1, ++precision.sy)
            q1.y *= 2, q2.y *= 2, q3.y *= 2;
        if (intersect(q1, q2, q3 - q2, &t))
            fallback(1);
    }
    if (result == 0) {
        // The control polygon turning one way at P1 and the other at P2 is an inflection.
        const int64_t k1 = (q2.y - q1.y) * q1.x - (q2.x - q1.x) * q1.y;
        const int64_t k2 = (q3.y - q2.y) * (q2.x - q1.x) - (q3.x - q2.x) * (q2.y - q1.y);
        if (k1 != 0 && k2 != 0 && sign(k1) != sign(k2)) {
            const int64_t s1 = q3.x * q1.y - q3.y * q1.x;
            const int64_t s2 = q3.x * q2.y - q3.y * q2.x;
            if (s1 != 0 && s2 != 0 && sign(s1) != sign(s2)) {
                fallback(2); // S-shaped
            } else if ((s1 >= 0 && s2 >= 0 && k1 > 0) || (s1 <= 0 && s2 <= 0 && k1 < 0)) {
                Vec projected = {};
                if (!intersect(q2, q1, {q2.y, -q2.x}, &projected))
                    q1 = projected;
            } else {
                Vec projected = {};
                if (!intersect({q3.y - q1.y, q1.x - q3.x}, q3 - q2, q3 - q1, &projected))
                    q2 = q2 + projected;
            }
        }
    }
    if (result == 0) {
        int32_t lo = 0, hi = kOneT;
        int dLo = deviation(precision, {0, 0}, {0, 0}, t);
        int dHi = deviation(precision, q3, t, q3);
        r1 = q1;
        r2 = q2;
        for (int step = 0; step < kMaxSearch; ++step) {
            const int64_t split = dLo == dHi ? (lo + hi) / 2 : lo + int64_t{hi - lo} * dLo / (dLo - dHi);
            const int64_t t2 = (split * split + 0x2000) >> 14;
            const int64_t t3 = (t2 * split + 0x2000) >> 14;
            const int64_t w1 = 3 * (split - t2) - 3 * (t2 - t3);
            const int64_t w2 = 3 * (t2 - t3);
            const Vec b = {(t3 * q3.x + w2 * q2.x + w1 * q1.x + 0x2000) >> 14, (t3 * q3.y + w2 * q2.y + w1 * q1.y + 0x2000) >> 14};
            const int64_t v2 = 2 * split - 3 * t2;
            const int64_t v1 = kOneT - v2 - 2 * split;
            const Vec v = {(t2 * q3.x + v2 * q2.x + v1 * q1.x + 0x1000) >> 13, (t2 * q3.y + v2 * q2.y + v1 * q1.y + 0x1000) >> 13};
            Vec a = q1, c = {};
            if (intersect(q1, b, v, &a))
                a = q1;
            c = q2;
            Vec offset = {};
            if (!intersect(q3 - q2, b - q2, v, &offset))
                c = q2 + offset;
            r1 = a;
            r2 = c;
            const int d = deviation(precision, b, a, c);
            if (d > -5 && d < 5)
                break;
            if ((d >= 0) != (dLo >= 0)) {
                if (split >= hi)
                    break;
                hi = static_cast<int32_t>(split);
                dHi = d;
            } else {
                if (split <= lo)
                    break;
                lo = static_cast<int32_t>(split);
                dLo = d;
            }
        }
    }
    const Vec u1 = precision.back(r1), u2 = precision.back(r2);
    *c1 = {static_cast<int32_t>(p0.x + u1.x), static_cast<int32_t>(p0.y + u1.y), false};
    *c2 = {static_cast<int32_t>(p0.x + u2.x), static_cast<int32_t>(p0.y + u2.y), false};
    return result;
}

} // namespace ttbuild
