// Line and segment intersection and the point-in-path test.
#include "foundation/geom.h"

#include "foundation/foundation_internal.h"

#include <algorithm>

namespace {

constexpr BYTE kGeomSegmentType = 64;
constexpr BYTE kGeomBezierType = 128;
constexpr BYTE kGeomControlType = 192;
constexpr BYTE kGeomClosedBit = 8;

// True when the x or y ranges of the two segments do not overlap.
bool geomRangesMiss(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    return std::max(x1, x2) < std::min(x3, x4) || std::max(x3, x4) < std::min(x1, x2) ||
           std::max(y1, y2) < std::min(y3, y4) || std::max(y3, y4) < std::min(y1, y2);
}

// The numerators and denominators of the two segment parameters: t on p3-p4, u on p1-p2.
struct GeomParameters {
    double den;
    double tNumerator;
    double den2;
    double uNumerator;
};

GeomParameters geomParameters(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                              double y4)
{
    return {(y1 - y2) * (x4 - x3) - (x1 - x2) * (y4 - y3), (x1 - x2) * (y3 - y1) - (y1 - y2) * (x3 - x1),
            (y3 - y4) * (x2 - x1) - (x3 - x4) * (y2 - y1), (x3 - x4) * (y1 - y3) - (y3 - y4) * (x1 - x3)};
}

bool geomInUnitRange(double value)
{
    return value >= 0.0 && value <= 1.0;
}

// The crossing counts of the vertical ray from a point toward larger y.
struct GeomRay {
    POINT p;
    int crossings = 0;
    int leftTouches = 0;
    int rightTouches = 0;

    void segment(POINT v, POINT e)
    {
        if (v.x == p.x && v.y > p.y) {
            if (e.x > p.x)
                ++rightTouches;
            else if (e.x < p.x)
                ++leftTouches;
        } else if (e.x == p.x && e.y > p.y) {
            if (v.x <= p.x)
                ++leftTouches;
            else
                ++rightTouches;
        } else if ((v.x < p.x && e.x > p.x) || (v.x > p.x && e.x < p.x)) {
            if (v.y > p.y && e.y > p.y) {
                ++crossings;
            } else if (v.y > p.y || e.y > p.y) {
                LONG x = 0;
                LONG y = 0;
                if (GeomIntersectSegments(v.x, v.y, e.x, e.y, p.x, p.y, p.x, std::max(v.y, e.y), &x, &y) && y > p.y)
                    ++crossings;
            }
        }
    }

    void bezier(const POINT* q)
    {
        auto all = [q](auto test) { return test(q[0]) && test(q[1]) && test(q[2]) && test(q[3]); };
        if (all([this](POINT t) { return t.x < p.x; }) || all([this](POINT t) { return t.x > p.x; }) ||
            all([this](POINT t) { return t.y < p.y; }))
            return;
        WorldRect box;
        GeomPointsBounds(q, 4, &box);
        int pieces = static_cast<int>(std::min<double>(std::max(double(box.right) - box.left, double(box.top) - box.bottom) / 4, 32));
        if (pieces < 3)
            pieces = 2;
        POINT previous = q[0];
        for (int k = 1; k <= pieces; ++k) {
            POINT next = q[3];
            if (k < pieces) {
                double t = double(k) / pieces;
                double s = 1.0 - t;
                double w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
                next.x = fndRoundHalfAway(w0 * q[0].x + w1 * q[1].x + w2 * q[2].x + w3 * q[3].x);
                next.y = fndRoundHalfAway(w0 * q[0].y + w1 * q[1].y + w2 * q[2].y + w3 * q[3].y);
            }
            segment(previous, next);
            previous = next;
        }
    }
};

} // namespace

int GeomIntersectSegments(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3, LONG x4, LONG y4, LONG* x, LONG* y)
{
    if (geomRangesMiss(x1, y1, x2, y2, x3, y3, x4, y4))
        return 0;
    GeomParameters q = geomParameters(x1, y1, x2, y2, x3, y3, x4, y4);
    if (q.den > -0.00000001 && q.den < 0.00000001)
        return 0;
    if (!geomInUnitRange(q.tNumerator / q.den))
        return 0;
    if (q.den2 > -0.00000001 && q.den2 < 0.00000001)
        return 0;
    double u = q.uNumerator / q.den2;
    if (!geomInUnitRange(u))
        return 0;
    *x = x1 + fndRoundHalfAway(u * (double(x2) - x1));
    *y = y1 + fndRoundHalfAway(u * (double(y2) - y1));
    return 1;
}

int GeomIntersectLines(LONG x1, LONG y1, LONG x2, LONG y2, LONG x3, LONG y3, LONG x4, LONG y4, LONG* x, LONG* y,
                       BOOL segmentsOnly, float* t12, float* t34)
{
    if (segmentsOnly && geomRangesMiss(x1, y1, x2, y2, x3, y3, x4, y4))
        return 0;
    GeomParameters q = geomParameters(x1, y1, x2, y2, x3, y3, x4, y4);
    if (q.den == 0.0 || q.den2 == 0.0)
        return 0;
    double w = q.tNumerator == 0.0 ? 0.0 : q.tNumerator / q.den;
    double u = q.uNumerator == 0.0 ? 0.0 : q.uNumerator / q.den2;
    if (segmentsOnly && (!geomInUnitRange(w) || !geomInUnitRange(u)))
        return 0;
    if (x)
        *x = x3 + fndRoundHalfAway(w * (double(x4) - x3));
    if (y)
        *y = y3 + fndRoundHalfAway(w * (double(y4) - y3));
    if (t34)
        *t34 = static_cast<float>(w);
    if (t12)
        *t12 = static_cast<float>(u);
    return 1;
}

int GeomFigurePointCount(const BYTE* types, int start, int count)
{
    int index = start + 1;
    while (index < count && types[index] >= kGeomSegmentType)
        ++index;
    return index - start;
}

int GeomPointInPath(const POINT* points, const BYTE* types, int count, int figureStart, int offset)
{
    GeomRay ray;
    ray.p = points[figureStart + offset];
    WorldRect own;
    GeomPointsBounds(points + figureStart, GeomFigurePointCount(types, figureStart, count), &own);

    for (int start = 0; start < count - 1; ++start) {
        if (types[start] >= kGeomSegmentType || start == figureStart || !(types[start] & kGeomClosedBit))
            continue;
        int length = GeomFigurePointCount(types, start, count);
        WorldRect figure;
        GeomPointsBounds(points + start, length, &figure);
        WorldRect joined = figure;
        WorldRectUnion(&joined, &own);
        if (joined.left != figure.left || joined.top != figure.top || joined.right != figure.right ||
            joined.bottom != figure.bottom)
            continue;
        for (int i = start + 1; i < start + length; ++i) {
            if (types[i] >= kGeomControlType)
                continue;
            if (types[i] >= kGeomBezierType) {
                if (i - 3 >= start)
                    ray.bezier(points + i - 3);
            } else {
                ray.segment(points[i - 1], points[i]);
            }
        }
    }
    if (ray.leftTouches % 2 == 1 && ray.rightTouches % 2 == 1)
        ++ray.crossings;
    return ray.crossings % 2;
}
