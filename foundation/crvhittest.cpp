// Hit tests of paths: even-odd containment and the rectangle tests.
#include "foundation/crv_internal.h"

#include <algorithm>

namespace {

// The counts of a ray from the test point toward increasing x, edge by edge.
struct CrvRay {
    POINT p;
    int crossings = 0;
    int upEnds = 0;
    int downEnds = 0;
    bool onOutline = false;

    void edge(POINT a, POINT b)
    {
        LONG px = p.x;
        LONG py = p.y;
        if (py == a.y) {
            if (px == a.x) {
                onOutline = true;
            } else if (b.y > py && px < a.x) {
                ++upEnds;
            } else if (b.y < py && px < a.x) {
                ++downEnds;
            } else if (b.y == py && px >= std::min(a.x, b.x) && px <= std::max(a.x, b.x)) {
                onOutline = true;
            }
        } else if (py == b.y) {
            if (px == b.x)
                onOutline = true;
            else if (px < b.x)
                ++(a.y > py ? upEnds : downEnds);
        } else if ((py > a.y && py < b.y) || (py < a.y && py > b.y)) {
            if (px < a.x && px < b.x) {
                ++crossings;
            } else if (!(px > a.x && px > b.x)) {
                double t = (double(py) - a.y) / (double(b.y) - a.y);
                LONG x = crvRoundHalfAway(a.x + t * (double(b.x) - a.x));
                if (x == px)
                    onOutline = true;
                else if (px < x)
                    ++crossings;
            }
        }
    }

    void curve(const POINT* q)
    {
        LONG minY = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
        LONG maxY = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
        LONG minX = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
        LONG maxX = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
        if (p.y < minY || p.y > maxY || p.x > maxX)
            return;
        if (p.x < minX && ((p.y > q[0].y && p.y < q[3].y) || (p.y < q[0].y && p.y > q[3].y))) {
            ++crossings;
            return;
        }
        POINT flat[33];
        int pieces = CrvFlattenBezier(q, flat, std::min(CrvBezierPieces32(q), 32));
        for (int k = 1; k <= pieces && !onOutline; ++k)
            edge(flat[k - 1], flat[k]);
    }
};

} // namespace

int CrvPathContainsPoint(const POINT* points, const BYTE* types, int count, POINT point, int* inside)
{
    bool closed = false;
    for (int j = 0; j < count && !closed; ++j)
        closed = (types[j] & NodeClosed) != 0;
    if (!closed) {
        *inside = 0;
        return 1;
    }
    CrvRay ray;
    ray.p = point;
    int start = 0;
    while (start < count) {
        int end = start + 1;
        while (end < count && CrvNodeKind(types[end]) != NodeMoveTo)
            ++end;
        if (end - start >= 2) {
            for (int j = start + 1; j < end && !ray.onOutline; ++j) {
                BYTE kind = CrvNodeKind(types[j]);
                if (kind == NodeLineTo) {
                    ray.edge(points[j - 1], points[j]);
                } else if (kind == NodeControl) {
                    if (j + 2 >= end)
                        break;
                    ray.curve(points + j - 1);
                    j += 2;
                }
            }
            POINT first = points[start];
            POINT last = points[end - 1];
            if (!ray.onOutline && (last.x != first.x || last.y != first.y))
                ray.edge(last, first);
            if (ray.onOutline)
                return 0;
        }
        start = end;
    }
    if (ray.upEnds % 2 == 1 && ray.downEnds % 2 == 1)
        ++ray.crossings;
    *inside = ray.crossings % 2;
    return 1;
}

int CrvSegmentIntersectsRect(POINT p0, POINT p1, const WorldRect* rect)
{
    if (std::max(p0.x, p1.x) < rect->left || std::min(p0.x, p1.x) > rect->right ||
        std::min(p0.y, p1.y) > rect->top || std::max(p0.y, p1.y) < rect->bottom)
        return 0;
    const POINT corners[4] = {
        {rect->left, rect->top}, {rect->right, rect->top}, {rect->right, rect->bottom}, {rect->left, rect->bottom}};
    double ex = double(p0.x) - p1.x;
    double ey = double(p0.y) - p1.y;
    double first = 0.0;
    for (int k = 0; k < 4; ++k) {
        double cross = (double(corners[k].x) - p1.x) * ey - (double(corners[k].y) - p1.y) * ex;
        if (cross == 0.0)
            return 1;
        if (k == 0)
            first = cross;
        else if ((cross < 0) != (first < 0))
            return 1;
    }
    return 0;
}

int CrvBezierIntersectsRect(const POINT* points, const WorldRect* rect)
{
    WorldRect bounds;
    CrvBezierBounds(points, &bounds);
    if (!WorldRectIntersect(&bounds, rect))
        return 0;
    POINT flat[33];
    int pieces = CrvFlattenBezier(points, flat, std::min(CrvBezierPieces32(points), 32));
    for (int k = 1; k <= pieces; ++k) {
        if (CrvSegmentIntersectsRect(flat[k - 1], flat[k], rect))
            return 1;
    }
    return 0;
}

int CrvPathIntersectsRect(const POINT* points, const BYTE* types, int count, const WorldRect* rect,
                          const AffineMatrix* matrix, BOOL useMatrix)
{
    for (int j = 1; j < count; ++j) {
        BYTE kind = CrvNodeKind(types[j]);
        if (kind == NodeLineTo) {
            POINT segment[2] = {points[j - 1], points[j]};
            if (useMatrix)
                MatTransformPoints(segment, matrix, 2);
            if (CrvSegmentIntersectsRect(segment[0], segment[1], rect))
                return 1;
        } else if (kind == NodeControl) {
            if (!crvCurveStartsAt(j, count))
                break;
            POINT segment[4] = {points[j - 1], points[j], points[j + 1], points[j + 2]};
            if (useMatrix)
                MatTransformPoints(segment, matrix, 4);
            if (CrvBezierIntersectsRect(segment, rect))
                return 1;
            j += 2;
        }
    }
    return 0;
}
