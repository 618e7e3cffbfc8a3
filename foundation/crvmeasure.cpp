// Positions along a polyline: the point at a distance, the nearest point and the point on a
// side of the bounds.
#include "foundation/crv_internal.h"

#include "foundation/geom.h"

#include <algorithm>

namespace {

// Whole degrees of the segment from a to b: the angle at a from a point reach units to its
// right to b, truncated.
LONG crvSegmentAngle(POINT a, POINT b, LONG reach)
{
    Angle angle = GeomVectorAngle(a.x, a.y, crvClampLong(int64_t(a.x) + reach), a.y, b.x, b.y);
    return static_cast<LONG>(angle * 0.000001);
}

bool crvIsLineTo(const BYTE* types, int i)
{
    return CrvNodeKind(types[i]) == NodeLineTo;
}

// The candidate closest to the target so far.
struct CrvNearest {
    POINT target;
    POINT point = {0, 0};
    int64_t best = 2147483647;
    LONG along = 0;
    int side = 1;

    bool offer(POINT candidate, int64_t alongCandidate, int sideCandidate)
    {
        int64_t distance = crvDistance(candidate, target);
        if (distance >= best)
            return false;
        best = distance;
        point = candidate;
        along = crvClampLong(alongCandidate);
        side = sideCandidate;
        return true;
    }
};

} // namespace

POINT CrvPointAtDistance(const POINT* points, const BYTE* types, int count, const LONG* lengths, LONG distance,
                         LONG* angle)
{
    *angle = CrvNoAngle;
    if (count < 2 || distance < 0 || distance > lengths[count - 1])
        return POINT{0, 0};
    int low = 0;
    int high = count - 1;
    while (high - low > 1) {
        int middle = (low + high) / 2;
        if (lengths[middle] <= distance)
            low = middle;
        else
            high = middle;
    }
    int k = lengths[high] <= distance ? high : low;
    while (k + 1 < count && !crvIsLineTo(types, k + 1))
        ++k;
    if (k + 1 >= count)
        k = count - 2;
    POINT a = points[k];
    POINT b = points[k + 1];
    *angle = crvSegmentAngle(a, b, 30);
    // A segment of length zero (a repeated point) has no inside to interpolate: its start.
    LONG span = lengths[k + 1] - lengths[k];
    if (span <= 0)
        return a;
    double t = (double(distance) - lengths[k]) / span;
    return POINT{crvClampLong(int64_t(a.x) + int64_t(t * (double(b.x) - a.x))),
                 crvClampLong(int64_t(a.y) + int64_t(t * (double(b.y) - a.y)))};
}

POINT CrvNearestPoint(const POINT* points, const BYTE* types, int count, const LONG* lengths, POINT target,
                      LONG* distanceAlong, int* side)
{
    CrvNearest nearest;
    nearest.target = target;
    auto along = [lengths](int i) { return lengths ? int64_t(lengths[i]) : 0; };
    for (int i = 0; i < count; ++i) {
        bool lineTo = crvIsLineTo(types, i) && i > 0;
        if (lineTo) {
            POINT a = points[i - 1];
            POINT b = points[i];
            POINT normal = {b.x - a.x, b.y - a.y};
            CrvNormal256(&normal);
            LONG fx = 0;
            LONG fy = 0;
            if (GeomIntersectLines(a.x, a.y, b.x, b.y, target.x, target.y, target.x + normal.x, target.y + normal.y,
                                   &fx, &fy, FALSE, nullptr, nullptr) &&
                fx >= std::min(a.x, b.x) && fx <= std::max(a.x, b.x) && fy >= std::min(a.y, b.y) &&
                fy <= std::max(a.y, b.y)) {
                POINT foot = {fx, fy};
                nearest.offer(foot, along(i - 1) + crvDistance(a, foot), CrvSideOfLine(a, b, target));
                continue;
            }
        } else if (i == count - 1) {
            continue;
        }
        // The node itself, with the side of the segment ending there (starting there for a
        // move-to node).
        int nodeSide = lineTo ? CrvSideOfLine(points[i - 1], points[i], target)
                              : CrvSideOfLine(points[i], points[i + 1], target);
        nearest.offer(points[i], along(i), nodeSide);
    }
    if (distanceAlong)
        *distanceAlong = nearest.along;
    if (side)
        *side = nearest.side == 0 ? 1 : nearest.side;
    return nearest.point;
}

POINT CrvPointOnSide(const WorldRect* bounds, const POINT* points, const BYTE* types, int count, int sideCode,
                     LONG* distanceAlong, LONG* angle)
{
    const LONG cx = static_cast<LONG>((int64_t(bounds->left) + bounds->right) / 2);
    const LONG cy = static_cast<LONG>((int64_t(bounds->top) + bounds->bottom) / 2);
    const bool vertical = sideCode == CrvSideTop || sideCode == CrvSideBottom;
    // Sides 1 and 4 keep the largest coordinate along the centre line, 2 and 3 the smallest.
    const bool keepLargest = sideCode == CrvSideTop || sideCode == CrvSideRight;
    POINT reference = {cx, cy};
    switch (sideCode) {
    case CrvSideTop: reference.y = bounds->top; break;
    case CrvSideLeft: reference.x = bounds->left; break;
    case CrvSideBottom: reference.y = bounds->bottom; break;
    default: reference.x = bounds->right; break;
    }

    bool found = false;
    POINT best = {0, 0};
    int64_t bestAlong = 0;
    LONG bestAngle = CrvNoAngle;
    bool haveStart = false;
    double startDistance = 0;
    POINT nearestStart = {0, 0};
    int64_t startAlong = 0;
    LONG startAngle = CrvNoAngle;

    int64_t running = 0;
    for (int i = 1; i < count; ++i) {
        if (!crvIsLineTo(types, i))
            continue;
        POINT a = points[i - 1];
        POINT b = points[i];
        // Work along the centre line's own axis: u across it, v along it.
        LONG centre = vertical ? cx : cy;
        double ua = vertical ? a.x : a.y;
        double ub = vertical ? b.x : b.y;
        double va = vertical ? a.y : a.x;
        double vb = vertical ? b.y : b.x;
        if ((ua - centre) * (ub - centre) <= 0) {
            LONG v;
            if (ua == ub)
                v = LONG(keepLargest == (vb > va) ? vb : va);
            else
                v = crvRoundHalfAway(va + (centre - ua) / (ub - ua) * (vb - va));
            POINT hit = vertical ? POINT{centre, v} : POINT{v, centre};
            LONG current = vertical ? best.y : best.x;
            if (!found || (keepLargest ? v > current : v < current)) {
                found = true;
                best = hit;
                bestAlong = running + crvDistance(a, hit);
                bestAngle = crvSegmentAngle(a, b, 20);
            }
        }
        double ex = double(a.x) - reference.x;
        double ey = double(a.y) - reference.y;
        double d = ex * ex + ey * ey;
        if (!haveStart || d < startDistance) {
            haveStart = true;
            startDistance = d;
            nearestStart = a;
            startAlong = running;
            startAngle = crvSegmentAngle(a, b, 20);
        }
        running += crvDistance(a, b);
    }
    if (!found) {
        best = nearestStart;
        bestAlong = startAlong;
        bestAngle = startAngle;
    }
    if (distanceAlong)
        *distanceAlong = crvClampLong(bestAlong);
    if (angle)
        *angle = bestAngle;
    return best;
}
