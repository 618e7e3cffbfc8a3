// Segment relations and containment of the area operations. Cross products of world vectors
// are taken in long double, which holds the product of two 33-bit differences exactly, so the
// side tests decide exactly on which side of a line a point lies.
#include "gdiutils/gdiutils_internal.h"

#include <cmath>

namespace {

using SegWide = long double;

struct SegVec {
    SegWide x, y;
};

SegVec segDiff(POINT a, POINT b)
{
    return {SegWide(a.x) - b.x, SegWide(a.y) - b.y};
}

SegWide segCross(SegVec a, SegVec b)
{
    return a.x * b.y - a.y * b.x;
}

SegWide segDistance2(POINT a, POINT b)
{
    const SegVec d = segDiff(a, b);
    return d.x * d.x + d.y * d.y;
}

// The point is no farther from either end than the ends are from each other.
bool segWithinSpan(const POINT* s, POINT p)
{
    const SegWide length = segDistance2(s[0], s[1]);
    return segDistance2(p, s[0]) <= length && segDistance2(p, s[1]) <= length;
}

// Parameter of a point along a segment, measured in x (in y for a vertical segment).
double segParameter(const POINT* s, POINT p)
{
    double t = 0;
    if (s[1].x != s[0].x)
        t = std::fabs(double(p.x) - s[0].x) / std::fabs(double(s[1].x) - s[0].x);
    else if (s[1].y != s[0].y)
        t = std::fabs(double(p.y) - s[0].y) / std::fabs(double(s[1].y) - s[0].y);
    return t > 1 ? 1 : t;
}

// The sides of a segment's two ends against another segment's line: the cross products of
// the line's direction with the vectors from its start to the two ends.
struct SegSides {
    SegWide a0, a1, b0, b1, denominator;
    bool collinear;
};

SegSides segSides(const POINT* a, const POINT* b)
{
    const SegVec da = segDiff(a[1], a[0]), db = segDiff(b[1], b[0]);
    SegSides s;
    s.a0 = segCross(db, segDiff(a[0], b[0]));
    s.a1 = segCross(db, segDiff(a[1], b[0]));
    s.b0 = segCross(da, segDiff(b[0], a[0]));
    s.b1 = segCross(da, segDiff(b[1], a[0]));
    s.denominator = segCross(da, db);
    // All four on the other's line: a zero-length segment is collinear only where it lies on
    // the other segment's line.
    s.collinear = s.a0 == 0 && s.a1 == 0 && s.b0 == 0 && s.b1 == 0;
    return s;
}

// The straddle flags of one segment's ends against the other's line.
int segEndFlags(SegWide s0, SegWide s1, int straddle, int start, int end)
{
    int flags = 0;
    if ((s0 <= 0 && s1 >= 0) || (s0 >= 0 && s1 <= 0))
        flags |= straddle;
    if (s0 == 0)
        flags |= start;
    if (s1 == 0)
        flags |= end;
    return flags;
}

// Which way a segment lying wholly on one side of the other's line faces it.
int segOrientation(const SegSides& s)
{
    auto facing = [](SegWide s0, SegWide s1, int down, int up) {
        if (s0 >= 0 && s1 <= 0)
            return down;
        if (s0 <= 0 && s1 >= 0)
            return up;
        return 0;
    };
    if (s.a0 < 0 && s.a1 < 0)
        return facing(s.b0, s.b1, GduRelRightA, GduRelLeftA);
    if (s.a0 > 0 && s.a1 > 0)
        return facing(s.b0, s.b1, GduRelLeftA, GduRelRightA);
    if (s.b0 < 0 && s.b1 < 0)
        return facing(s.a0, s.a1, GduRelRightB, GduRelLeftB);
    if (s.b0 > 0 && s.b1 > 0)
        return facing(s.a0, s.a1, GduRelLeftB, GduRelRightB);
    return 0;
}

// One edge of the containment test: 0 when the point lies on it, else 1 with the crossing of
// the half-line to the left of the point added to *crossings. An edge counts when its ends lie
// on different sides of the point's height with ends at that height taken as below it, so a
// vertex the path passes through counts once and a vertex it only touches twice or not at all.
bool segEdgeContains(POINT p, POINT q, POINT point, int* crossings)
{
    const SegWide side = segCross(segDiff(q, p), segDiff(point, p));
    const POINT edge[2] = {p, q};
    if (side == 0 && segWithinSpan(edge, point))
        return false;
    if ((p.y > point.y) != (q.y > point.y)) {
        const bool rising = q.y > p.y;
        if (rising ? side < 0 : side > 0)
            ++*crossings;
    }
    return true;
}

// The containment test over the subpaths that count; openAsClosed closes an open subpath with
// a line, else open subpaths are passed over; the subpath starting at skip takes no part.
int segPointInSubpaths(const POINT* points, const BYTE* types, int count, POINT point, int* inside,
                       bool openAsClosed, int skip = -1)
{
    *inside = 0;
    int crossings = 0;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        const bool closed = gduSubpathClosed(points, types, start, end);
        if ((closed || openAsClosed) && start != skip) {
            for (int i = start + 1; i < end; ++i) {
                const BYTE kind = gduKind(types[i]);
                if (kind == 0x40) {
                    if (!segEdgeContains(points[i - 1], points[i], point, &crossings))
                        return 0;
                } else if (kind == 0x80 && i - 3 >= start) {
                    POINT flat[33];
                    const int n = GduBezierSegmentCount(nullptr, points + i - 3);
                    GduFlattenBezier(points + i - 3, flat, n);
                    for (int k = 0; k < n; ++k)
                        if (!segEdgeContains(flat[k], flat[k + 1], point, &crossings))
                            return 0;
                }
            }
            if (!closed && !segEdgeContains(points[end - 1], points[start], point, &crossings))
                return 0;
        }
        start = end;
    }
    *inside = crossings & 1;
    return 1;
}

} // namespace

int GduSegmentIntersection(const POINT* a, const POINT* b, double* ta, double* tb)
{
    const SegSides s = segSides(a, b);
    if (s.denominator != 0) {
        const SegVec offset = segDiff(b[0], a[0]);
        *ta = double(segCross(offset, segDiff(b[1], b[0])) / s.denominator);
        *tb = double(segCross(offset, segDiff(a[1], a[0])) / s.denominator);
        return *ta >= 0 && *ta <= 1 && *tb >= 0 && *tb <= 1;
    }
    if (!s.collinear)
        return 0;
    *ta = segWithinSpan(a, b[0]) ? 0 : segWithinSpan(a, b[1]) ? 1 : -1;
    *tb = segWithinSpan(b, a[0]) ? 0 : segWithinSpan(b, a[1]) ? 1 : -1;
    return !(*ta < 0 && *tb < 0);
}

int GduClassifySegments(const POINT* a, const POINT* b, POINT* point)
{
    const SegSides s = segSides(a, b);
    if (s.denominator == 0)
        return s.collinear ? GduRelCollinear : GduRelDisjoint;
    int flags = segEndFlags(s.a0, s.a1, GduRelStraddleA, GduRelStartA, GduRelEndA) |
                segEndFlags(s.b0, s.b1, GduRelStraddleB, GduRelStartB, GduRelEndB);
    const bool straddlesA = flags & GduRelStraddleA, straddlesB = flags & GduRelStraddleB;
    if (straddlesA && straddlesB)
        flags |= GduRelMeet;
    else if (straddlesA || straddlesB)
        flags |= GduRelMiss | segOrientation(s);
    else
        flags |= GduRelDisjoint;
    if ((flags & (GduRelMeet | GduRelMiss)) && point) {
        const double t = double(segCross(segDiff(b[0], a[0]), segDiff(b[1], b[0])) / s.denominator);
        GduLinePointAt(&a[0], &a[1], t, point);
    }
    return flags;
}

int GduCrossingParameters(const POINT* a, const POINT* b, const POINT* point, double* ta, double* tb, int relation,
                          int* kind)
{
    // The bits that tell an end on the other's line from a mere straddle.
    const int startA = GduRelStartA & ~GduRelStraddleA, endA = GduRelEndA & ~GduRelStraddleA;
    const int startB = GduRelStartB & ~GduRelStraddleB, endB = GduRelEndB & ~GduRelStraddleB;
    if ((relation & GduRelMeet) && !(relation & endA) && !(relation & endB)) {
        *ta = segParameter(a, *point);
        *tb = segParameter(b, *point);
        const bool onA = relation & startB, onB = relation & startA;
        *kind = onA && !onB ? 1 : onA && onB ? 2 : onB ? 3 : 0;
        return 1;
    }
    if ((relation & GduRelCollinear) && segWithinSpan(a, b[0]) && !segWithinSpan(a, b[1])) {
        *ta = segParameter(a, b[0]);
        *tb = 0;
        *kind = b[0].x == a[0].x && b[0].y == a[0].y ? 2 : 1;
        return 1;
    }
    return 0;
}

int GduPointInClosedSubpaths(const POINT* points, const BYTE* types, int count, POINT point, int* inside)
{
    return segPointInSubpaths(points, types, count, point, inside, false);
}

int GduPointInPath(const POINT* points, const BYTE* types, int count, POINT point, int* inside)
{
    if (!GduPathHasCloseFlag(types, count)) {
        *inside = 0;
        return 1;
    }
    return segPointInSubpaths(points, types, count, point, inside, true);
}

double PathTrapezoidSum(const POINT* points, int count)
{
    double sum = 0;
    for (int i = 0; i + 1 < count; ++i)
        sum += (double(points[i + 1].x) - points[i].x) * (double(points[i].y) + points[i + 1].y);
    return sum;
}

int PathPointNested(const POINT* points, const BYTE* types, int count, int start, int k)
{
    if (start < 0 || k < 0 || start + k >= count)
        return 0;
    int inside = 0;
    return segPointInSubpaths(points, types, count, points[start + k], &inside, false, start) && inside;
}
