// Ring boundaries of the radial and square bands: where a path crosses a circle (as a polygon)
// or a turned square, the threading of two boundaries' crossings along each subpath with the
// sides that run inside the band between them, and the band's outline: path pieces between
// crossings, true circular arcs or square corners along the boundaries.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double ringDistance2(POINT p, LONG cx, LONG cy)
{
    const double dx = double(p.x) - cx, dy = double(p.y) - cy;
    return dx * dx + dy * dy;
}

// The four quarter curves of a circle from (cx + r, cy), counter-clockwise, with control points
// r * 37 / 67 along the tangents: 13 points, the first repeated at the end.
void ringCircleCurves(LONG cx, LONG cy, LONG r, POINT* c)
{
    const double k = double(int64_t(r) * 37 / 67);
    const double offsets[13][2] = {{1, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1}, {-1, 0}, {-1, 0},
                                   {-1, 0}, {0, -1}, {0, -1}, {0, -1}, {1, 0}, {1, 0}};
    // Each node is a radius along one axis, the control points a control length along the other.
    const double along[13][2] = {{0, 0}, {0, 1}, {1, 0}, {0, 0}, {-1, 0}, {0, 1}, {0, 0},
                                 {0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, -1}, {0, 0}};
    for (int i = 0; i < 13; ++i)
        c[i] = {gduRound(cx + offsets[i][0] * r + along[i][0] * k), gduRound(cy + offsets[i][1] * r + along[i][1] * k)};
}

// Crossings of the closed subpaths with a closed boundary polygon, sorted round the polygon.
// passOver(segment points, curve) tells segments that cannot meet it.
template <class PassOver>
int ringPolygonCrossings(const POINT* polygon, int polygonCount, const POINT* points, const BYTE* types, int count,
                         GduBoundaryCrossing* table, int* outCount, PassOver passOver)
{
    *outCount = 0;
    POINT polygonBox[2];
    gduPointsBox(polygon, polygonCount, polygonBox);
    int n = 0;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (!gduSubpathClosed(points, types, start, end)) {
            start = end;
            continue;
        }
        for (int i = start + 1; i < end; ++i) {
            const BYTE kind = gduKind(types[i]);
            if (kind != 0x40 && !(kind == 0x80 && i - 3 >= start))
                continue;
            const bool curve = kind == 0x80;
            const POINT* segment = points + i - (curve ? 3 : 1);
            POINT box[2];
            gduPointsBox(segment, curve ? 4 : 2, box);
            if (!gduBoxesMeet(box, polygonBox) || passOver(segment, curve))
                continue;
            POINT flat[33];
            int m = 1;
            if (curve) {
                m = GduBezierSegmentCount(nullptr, segment);
                GduFlattenBezier(segment, flat, m);
            } else {
                flat[0] = segment[0];
                flat[1] = segment[1];
            }
            for (int p = 0; p < m; ++p) {
                POINT pieceBox[2];
                gduPointsBox(flat + p, 2, pieceBox);
                for (int e = 0; e + 1 < polygonCount; ++e) {
                    POINT edgeBox[2];
                    gduPointsBox(polygon + e, 2, edgeBox);
                    if (!gduBoxesMeet(pieceBox, edgeBox))
                        continue;
                    // Pieces along the polygon itself are left to their neighbours.
                    if (GduClassifySegments(flat + p, polygon + e, nullptr) & GduRelCollinear)
                        continue;
                    double tp = 0, te = 0;
                    if (!GduSegmentIntersection(flat + p, polygon + e, &tp, &te) || tp == 0 || te == 0)
                        continue;
                    if (n >= GduMaxCrossings)
                        return 0;
                    GduBoundaryCrossing r{};
                    r.edgeT = te;
                    r.edge = e;
                    r.t = (p + tp) / m;
                    r.node = i;
                    table[n++] = r;
                }
            }
        }
        start = end;
    }
    std::stable_sort(table, table + n, [](const GduBoundaryCrossing& a, const GduBoundaryCrossing& b) {
        return a.edge != b.edge ? a.edge < b.edge : a.edgeT < b.edgeT;
    });
    *outCount = n;
    return 1;
}

// Strictly inside a convex polygon (first point repeated at the end), either way round.
bool ringInsidePolygon(const POINT* polygon, int polygonCount, double x, double y)
{
    int positive = 0, negative = 0;
    for (int e = 0; e + 1 < polygonCount; ++e) {
        const double c = (double(polygon[e + 1].x) - polygon[e].x) * (y - polygon[e].y) -
                         (double(polygon[e + 1].y) - polygon[e].y) * (x - polygon[e].x);
        positive += c > 0;
        negative += c < 0;
    }
    return polygonCount > 1 && (positive == polygonCount - 1 || negative == polygonCount - 1);
}

// What the linker and the builder know of the two boundaries of a band.
struct RingBand {
    int kind; // 1 circle, 3 square
    LONG outer, inner;
    const POINT *outerPolygon, *innerPolygon;
    int outerCount, innerCount;
    LONG cx, cy;

    // Between the boundaries: beyond the inner one (when it has a size) and within the outer
    // one (when there is one).
    bool contains(double x, double y) const
    {
        if (kind == 1) {
            const double dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
            return (inner == 0 || d2 > double(inner) * inner) && d2 < double(outer) * outer;
        }
        const bool withinOuter = outerCount == 0 || ringInsidePolygon(outerPolygon, outerCount, x, y);
        const bool beyondInner = inner <= 0 || innerCount == 0 || !ringInsidePolygon(innerPolygon, innerCount, x, y);
        return withinOuter && beyondInner;
    }
    bool containsDistance2(double d2) const
    {
        return (inner == 0 || d2 > double(inner) * inner) && d2 < double(outer) * outer;
    }
};

// Whether the path runs inside the band between two consecutive crossings on one boundary.
bool ringPieceInside(const RingBand& band, const POINT* points, const BYTE* types, int count,
                     const GduBoundaryCrossing& a, const GduBoundaryCrossing& b)
{
    if (a.node == b.node && b.t >= a.t) {
        const POINT probe = gduSegmentPointAt(points, types, a.node, (a.t + b.t) / 2);
        return band.contains(probe.x, probe.y);
    }
    // The ends of the segments the path passes between the two crossings, round the closed
    // subpath: the circle takes the mean of their squared distances, the square the first.
    int start = a.node;
    while (start > 0 && gduKind(types[start]) != 0)
        --start;
    const int end = gduSubpathEnd(types, count, start);
    double sum = 0;
    int nodes = 0;
    int k = a.node;
    do {
        if (band.kind != 1)
            return band.contains(points[k].x, points[k].y);
        sum += ringDistance2(points[k], band.cx, band.cy);
        ++nodes;
        do
            k = k + 1 < end ? k + 1 : start + 1;
        while (gduKind(types[k]) == 0xC0);
    } while (k != b.node && nodes <= end - start);
    return band.containsDistance2(sum / nodes);
}

} // namespace

int GduCircleCrossings(LONG cx, LONG cy, LONG radius, POINT* polygon, int* polygonCount, const POINT* points,
                       const BYTE* types, int count, GduBoundaryCrossing* table, int* outCount)
{
    *polygonCount = 0;
    *outCount = 0;
    if (radius <= 0)
        return 1;
    const int m = radius < 128 ? 16 : radius < 256 ? 32 : radius < 512 ? 64 : 128;
    POINT curves[13];
    ringCircleCurves(cx, cy, radius, curves);
    for (int q = 0; q < 4; ++q)
        GduFlattenBezier(curves + 3 * q, polygon + q * m / 4, m / 4);
    polygon[m] = polygon[0];
    *polygonCount = m + 1;
    // A segment reaching nowhere near the circle line lies wholly inside it.
    const double within = double(radius - 2) * (radius - 2);
    auto passOver = [&](const POINT* segment, bool curve) {
        for (int k = 0; k < (curve ? 4 : 2); ++k)
            if (ringDistance2(segment[k], cx, cy) > within)
                return false;
        return radius > 2;
    };
    return ringPolygonCrossings(polygon, m + 1, points, types, count, table, outCount, passOver);
}

int GduSquareCrossings(LONG cx, LONG cy, const AffineMatrix* rotation, LONG halfSide, POINT* polygon,
                       int* polygonCount, const POINT* points, const BYTE* types, int count,
                       GduBoundaryCrossing* table, int* outCount)
{
    *polygonCount = 0;
    *outCount = 0;
    if (halfSide <= 0)
        return 1;
    const LONG s = halfSide;
    polygon[0] = {cx - s, cy + s};
    polygon[1] = {cx + s, cy + s};
    polygon[2] = {cx + s, cy - s};
    polygon[3] = {cx - s, cy - s};
    if (rotation)
        MatTransformPoints(polygon, rotation, 4);
    polygon[4] = polygon[0];
    *polygonCount = 5;
    return ringPolygonCrossings(polygon, 5, points, types, count, table, outCount,
                                [](const POINT*, bool) { return false; });
}

int GduLinkRingCrossings(int kind, const POINT* points, const BYTE* types, int count, GduBoundaryCrossing* table1,
                         int count1, LONG boundary1, GduBoundaryCrossing* table2, int count2, LONG boundary2,
                         const POINT* polygon1, int polygonCount1, const POINT* polygon2, int polygonCount2,
                         int* inside, int* insideCount, LONG cx, LONG cy)
{
    *insideCount = 0;
    if (count1 < 0 || count2 < 0 || count1 > GduMaxCrossings || count2 > GduMaxCrossings)
        return 0;
    const RingBand band{kind, boundary1, boundary2, polygon1, polygon2, polygonCount1, polygonCount2, cx, cy};
    auto at = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
    std::vector<int> ids;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (!gduSubpathClosed(points, types, start, end)) {
            start = end;
            continue;
        }
        gduSubpathCrossings(table1, count1, table2, count2, start, end, ids,
                            [](const GduBoundaryCrossing&, const GduBoundaryCrossing&) { return false; });
        const size_t n = ids.size();
        if (n == 0) {
            if (band.contains(points[start].x, points[start].y) && *insideCount < GduMaxInsideList)
                inside[(*insideCount)++] = start;
            start = end;
            continue;
        }
        for (size_t k = 0; k < n; ++k) {
            GduBoundaryCrossing* r = at(ids[k]);
            r->previous = ids[(k + n - 1) % n];
            r->next = ids[(k + 1) % n];
        }
        for (size_t k = 0; k < n; ++k) {
            GduBoundaryCrossing *a = at(ids[k]), *b = at(ids[(k + 1) % n]);
            const bool otherBoundary = (ids[k] & GduSecondTable) != (ids[(k + 1) % n] & GduSecondTable);
            if (otherBoundary || ringPieceInside(band, points, types, count, *a, *b)) {
                a->forwardInside = 1;
                b->backwardInside = 1;
            }
        }
        // A crossing with the band on both sides only touches the boundary: the path goes on
        // past it as if it were not there.
        bool crosses = false;
        for (size_t k = 0; k < n; ++k) {
            GduBoundaryCrossing* r = at(ids[k]);
            crosses |= r->forwardInside != r->backwardInside;
            if (!r->forwardInside || !r->backwardInside || r->previous == ids[k])
                continue;
            at(r->previous)->next = r->next;
            at(r->next)->previous = r->previous;
            r->forwardVisited = r->backwardVisited = 1;
        }
        if (!crosses) {
            // Only touches: the subpath lies wholly inside the band or wholly outside it.
            for (size_t k = 0; k < n; ++k)
                at(ids[k])->forwardVisited = at(ids[k])->backwardVisited = 1;
            if (band.contains(points[start].x, points[start].y) && *insideCount < GduMaxInsideList)
                inside[(*insideCount)++] = start;
        }
        start = end;
    }
    return 1;
}

int GduBuildRingOutline(int kind, const POINT* points, const BYTE* types, int count, GduBoundaryCrossing* table1,
                        int count1, const POINT* polygon1, int polygonCount1, LONG boundary1,
                        GduBoundaryCrossing* table2, int count2, const POINT* polygon2, int polygonCount2,
                        LONG boundary2, const int* inside, int insideCount, LONG cx, LONG cy, POINT* outPoints,
                        BYTE* outTypes, int* outCount)
{
    *outCount = 0;
    if (count1 < 0 || count2 < 0 || count1 > GduMaxCrossings || count2 > GduMaxCrossings)
        return 0;
    int position = 0;
    GduOutlineWriter out{outPoints, outTypes, &position, GduMaxBandPoints};
    struct Boundary {
        GduBoundaryCrossing* table;
        int count;
        const POINT* polygon;
        int polygonCount;
        LONG size;
        int firstInside; // index of the first polygon vertex inside the path, -1 for none
        int first;       // the first record at or after that vertex
    };
    Boundary boundaries[2] = {{table1, count1, polygon1, polygonCount1, boundary1, -1, 0},
                              {table2, count2, polygon2, polygonCount2, boundary2, -1, 0}};
    for (Boundary& b : boundaries) {
        for (int v = 0; v + 1 < b.polygonCount && b.firstInside < 0; ++v) {
            int in = 0;
            if (GduPointInClosedSubpaths(points, types, count, b.polygon[v], &in) && in)
                b.firstInside = v;
        }
        while (b.firstInside >= 0 && b.first < b.count && b.table[b.first].edge < b.firstInside)
            ++b.first;
        // A boundary the path only touches meets nothing.
        bool crossed = false;
        for (int i = 0; i < b.count; ++i)
            crossed |= b.table[i].forwardInside != b.table[i].backwardInside;
        if (crossed || b.firstInside < 0)
            continue;
        // A boundary that meets nothing but lies inside the shape is a hole or an island.
        if (kind == 1) {
            POINT c[13];
            ringCircleCurves(cx, cy, b.size, c);
            if (!out.put(c[0], 0x1C))
                return 0;
            for (int k = 1; k < 13; ++k)
                if (!out.put(c[k], k % 3 ? 0xC0 : k == 12 ? 0x98 : 0x90))
                    return 0;
        } else {
            for (int k = 0; k < 4; ++k)
                if (!out.put(b.polygon[k], k == 0 ? 0x1C : k == 3 ? 0x4C : 0x44))
                    return 0;
        }
    }
    auto record = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
    auto openBackward = [](const GduBoundaryCrossing* r) { return r->backwardInside && !r->backwardVisited; };
    auto openForward = [](const GduBoundaryCrossing* r) { return r->forwardInside && !r->forwardVisited; };
    auto open = [&](const GduBoundaryCrossing* r) { return openBackward(r) || openForward(r); };
    auto pointOf = [&](const GduBoundaryCrossing* r) { return gduSegmentPointAt(points, types, r->node, r->t); };
    auto step = [&](int currentId, int startId) {
        GduBoundaryCrossing* current = record(currentId);
        if (open(current))
            return gduFollowPathSide(record, current, openBackward(current), points, types, count, out);
        // Along the boundary: from the first record inside the path, the pieces of the
        // boundary alternate inside and outside the path, so the count of inside sides
        // passed tells the way.
        const Boundary& b = boundaries[(currentId & GduSecondTable) ? 1 : 0];
        const int d = currentId & ~GduSecondTable;
        int e = (b.firstInside >= 0 ? 1 : 0) + (d >= b.first ? 1 : 0);
        for (int i = d >= b.first ? b.first : d + 1; i < (d >= b.first ? d : b.first); ++i)
            e += b.table[i].forwardInside + b.table[i].backwardInside;
        const int direction = (e & 1) ? 1 : -1;
        int reached = d, wraps = 0;
        do {
            reached += direction;
            if (reached < 0 || reached >= b.count) {
                if (++wraps > 1)
                    return -1;
                reached = reached < 0 ? b.count - 1 : 0;
            }
        } while (!open(&b.table[reached]) && (reached | (currentId & GduSecondTable)) != startId);
        const int m = b.polygonCount - 1;
        const GduBoundaryCrossing* to = &b.table[reached];
        if (kind == 1) {
            // The polygon's points are evenly spaced along its quarter curves, not in angle:
            // each crossing's angle is taken from its own point on the polygon.
            auto angleOf = [&](const GduBoundaryCrossing* r) {
                const POINT* e = b.polygon + r->edge;
                const double x = e[0].x + (double(e[1].x) - e[0].x) * r->edgeT - cx;
                const double y = e[0].y + (double(e[1].y) - e[0].y) * r->edgeT - cy;
                return std::atan2(y, x);
            };
            const double a0 = angleOf(current), a1 = angleOf(to);
            if (!GduArcToBeziers(a0, a1, direction > 0 ? 1 : 0, cx, cy, b.size, outPoints, outTypes, &position,
                                 GduMaxBandPoints))
                return -1;
        } else {
            // The corners passed on the way, then a line to the crossing itself.
            auto before = [](const GduBoundaryCrossing* x, const GduBoundaryCrossing* y) {
                return x->edge != y->edge ? x->edge < y->edge : x->edgeT < y->edgeT;
            };
            if (direction > 0) {
                const int last = to->edge + (before(to, current) ? m : 0);
                for (int corner = current->edge + 1; corner <= last; ++corner)
                    if (!out.put(b.polygon[corner % m], 0x44))
                        return -1;
            } else {
                const int last = to->edge + 1 - (before(current, to) ? m : 0);
                for (int corner = current->edge; corner >= last; --corner)
                    if (!out.put(b.polygon[(corner % m + m) % m], 0x44))
                        return -1;
            }
            if (!out.put(pointOf(to), 0x44))
                return -1;
        }
        return reached | (currentId & GduSecondTable);
    };
    return gduBuildBandOutline(table1, count1, table2, count2, open, pointOf, step, points, types, count, inside,
                               insideCount, out, outCount);
}
