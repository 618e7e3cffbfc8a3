// Curve routines of the area operations: evaluate, split, extract and flatten cubics, circular
// arcs as cubics, and the part of one segment between two parameters. Work is in doubles; every
// point handed back is rounded half away from zero.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <cmath>

namespace {

struct CurvePt {
    double x, y;
};

CurvePt curvePt(POINT p)
{
    return {double(p.x), double(p.y)};
}

POINT curveRounded(CurvePt p)
{
    return {gduRound(p.x), gduRound(p.y)};
}

CurvePt curveLerp(CurvePt a, CurvePt b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// P(t) in the nested form, so that t = 0 and t = 1 give the end points exactly.
CurvePt curveAt(const CurvePt* c, double t)
{
    auto axis = [t](double p0, double p1, double p2, double p3) {
        return p0 + t * (3 * (p1 - p0) + t * (3 * (p0 - 2 * p1 + p2) + t * (3 * p1 - 3 * p2 + p3 - p0)));
    };
    return {axis(c[0].x, c[1].x, c[2].x, c[3].x), axis(c[0].y, c[1].y, c[2].y, c[3].y)};
}

// (1 - t)^2 a + 2t(1 - t) b + t^2 c: the second point of a half after de Casteljau.
CurvePt curveQuadratic(CurvePt a, CurvePt b, CurvePt c, double t)
{
    const double u = 1 - t;
    return {u * u * a.x + 2 * t * u * b.x + t * t * c.x, u * u * a.y + 2 * t * u * b.y + t * t * c.y};
}

void curveLoad(const POINT* curve, CurvePt* c)
{
    for (int i = 0; i < 4; ++i)
        c[i] = curvePt(curve[i]);
}

// Both halves of a curve at t, in doubles.
void curveSplit(const CurvePt* c, double t, CurvePt* first, CurvePt* second)
{
    const CurvePt mid = curveAt(c, t);
    first[0] = c[0];
    first[1] = curveLerp(c[0], c[1], t);
    first[2] = curveQuadratic(c[0], c[1], c[2], t);
    first[3] = mid;
    second[0] = mid;
    second[1] = curveQuadratic(c[1], c[2], c[3], t);
    second[2] = curveLerp(c[3], c[2], 1 - t);
    second[3] = c[3];
}

bool curveRoom(const int* position, int nodes, int capacity)
{
    return *position >= 0 && *position + nodes <= capacity;
}

} // namespace

void GduLinePointAt(const POINT* p0, const POINT* p1, double t, POINT* out)
{
    *out = curveRounded(curveLerp(curvePt(*p0), curvePt(*p1), t));
}

void GduBezierPointAt(const POINT* curve, double t, POINT* out)
{
    CurvePt c[4];
    curveLoad(curve, c);
    *out = curveRounded(curveAt(c, t));
}

void GduBezierSplitAt(const POINT* curve, double t, POINT* first, POINT* second)
{
    CurvePt c[4], a[4], b[4];
    curveLoad(curve, c);
    curveSplit(c, t, a, b);
    for (int i = 0; i < 4; ++i) {
        first[i] = curveRounded(a[i]);
        second[i] = curveRounded(b[i]);
    }
}

void GduBezierSubcurve(const POINT* curve, double t0, double t1, POINT* out)
{
    CurvePt c[4];
    curveLoad(curve, c);
    if (t0 > 1 - 1e-8) {
        // Both ends lie at the very end of the curve: a dot there, never a division by 1 - t0.
        std::fill(out, out + 4, curve[3]);
        return;
    }
    CurvePt head[4], q[4];
    curveSplit(c, t0, head, q);
    const double s = (t1 - t0) / (1 - t0);
    out[0] = curveRounded(q[0]);
    out[1] = curveRounded(curveLerp(q[0], q[1], s));
    out[2] = curveRounded(curveQuadratic(q[0], q[1], q[2], s));
    // The end on the input curve itself, so that a piece ends exactly where the next one starts.
    out[3] = curveRounded(curveAt(c, t1));
}

void GduBezierBounds(const POINT* curve, WorldRect* out)
{
    POINT box[2];
    gduCurveBox(curve, box);
    *out = {box[0].x, box[1].y, box[1].x, box[0].y};
}

int GduBezierSegmentCount(const ScaledDC* sdc, const POINT* curve)
{
    POINT box[2];
    gduCurveBox(curve, box);
    if (sdc)
        SdcLPtoDP(sdc, box, box, 2);
    return gduCurveSteps(box, 1);
}

void GduFlattenBezier(const POINT* curve, POINT* out, int n)
{
    n = std::clamp(n, 1, 32);
    CurvePt c[4];
    curveLoad(curve, c);
    out[0] = curve[0];
    for (int i = 1; i < n; ++i)
        out[i] = curveRounded(curveAt(c, double(i) / n));
    out[n] = curve[3];
}

int GduArcToBeziers(double start, double end, int direction, LONG cx, LONG cy, LONG r, POINT* outPoints,
                    BYTE* outTypes, int* position, int capacity)
{
    const double kTurn = 2 * M_PI;
    // The sweep runs the way the direction says, at most one full turn.
    double sweep = end - start;
    if (direction) {
        while (sweep < 0)
            sweep += kTurn;
    } else {
        while (sweep > 0)
            sweep -= kTurn;
    }
    const CurvePt centre{double(cx), double(cy)};
    auto onCircle = [&](double a) { return CurvePt{centre.x + r * std::cos(a), centre.y + r * std::sin(a)}; };
    if (std::fabs(sweep) <= 0.017453292519943) {
        if (!curveRoom(position, 1, capacity))
            return 0;
        outPoints[*position] = curveRounded(onCircle(end));
        outTypes[(*position)++] = 0x44;
        return 1;
    }
    const double size = std::fabs(sweep);
    const int pieces = size > 1.5 * M_PI ? 4 : size > M_PI ? 3 : size > M_PI / 2 ? 2 : 1;
    if (!curveRoom(position, 3 * pieces, capacity))
        return 0;
    const double phi = sweep / pieces;
    // Control points lie along the tangents, r * 4/3 * tan(phi / 4) from the piece's ends.
    const double k = r * 4.0 / 3.0 * std::tan(phi / 4);
    // The nodes are counted in a local and the caller's position set once at the end: with the
    // count kept through the pointer, GCC 12's loop distribution at -O3 stored one piece's
    // control points with the next piece's coordinates.
    int at = *position;
    for (int i = 0; i < pieces; ++i) {
        const double a0 = start + phi * i, a1 = start + phi * (i + 1);
        const CurvePt p0 = onCircle(a0), p3 = onCircle(a1);
        const CurvePt c1{p0.x - k * std::sin(a0), p0.y + k * std::cos(a0)};
        const CurvePt c2{p3.x + k * std::sin(a1), p3.y - k * std::cos(a1)};
        const CurvePt nodes[3] = {c1, c2, p3};
        for (int j = 0; j < 3; ++j) {
            outPoints[at] = curveRounded(nodes[j]);
            outTypes[at++] = j < 2 ? 0xC0 : 0x94;
        }
    }
    *position = at;
    return 1;
}

int GduEmitSegmentPart(const POINT* segment, int isCurve, double t0, double t1, int direction, POINT* outPoints,
                       BYTE* outTypes, int* position, int capacity)
{
    if (!isCurve) {
        if (!curveRoom(position, 1, capacity))
            return 0;
        GduLinePointAt(&segment[0], &segment[1], direction ? t1 : t0, &outPoints[*position]);
        outTypes[(*position)++] = 0x44;
        return 1;
    }
    if (!curveRoom(position, 3, capacity))
        return 0;
    POINT part[4];
    GduBezierSubcurve(segment, t0, t1, part);
    if (!direction)
        std::reverse(part, part + 4);
    int at = *position; // counted in a local, as in GduArcToBeziers
    for (int j = 1; j < 4; ++j) {
        outPoints[at] = part[j];
        outTypes[at++] = j < 3 ? 0xC0 : 0x84;
    }
    *position = at;
    return 1;
}
