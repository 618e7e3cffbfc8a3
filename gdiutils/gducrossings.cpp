// Where the closed subpaths of a path cross a boundary, and the threading of those crossings
// into one cyclic list per subpath in the order the subpath meets them. Curves are crossed on
// their flattened pieces; a crossing's parameter is (piece + s) / pieces over the whole curve.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <vector>

namespace {

// Calls piece(q0, q1, p, m, node) for every straight piece of every segment of the subpath
// [start, end): a line is one piece (p = 0, m = 1); a curve that skipCurve does not pass over
// is flattened into m pieces. Stops with false as soon as piece does.
template <class Skip, class Piece>
bool crossEachPiece(const POINT* points, const BYTE* types, int start, int end, Skip skipCurve, Piece piece)
{
    for (int i = start + 1; i < end; ++i) {
        const BYTE kind = gduKind(types[i]);
        if (kind == 0x40) {
            if (!piece(points[i - 1], points[i], 0, 1, i))
                return false;
        } else if (kind == 0x80 && i - 3 >= start && !skipCurve(points + i - 3)) {
            POINT flat[33];
            const int m = GduBezierSegmentCount(nullptr, points + i - 3);
            GduFlattenBezier(points + i - 3, flat, m);
            for (int p = 0; p < m; ++p)
                if (!piece(flat[p], flat[p + 1], p, m, i))
                    return false;
        }
    }
    return true;
}

// x of a cubic at t from its power form: ((a t + b) t + e) t + x0.
double crossCurveX(const POINT* c, double t)
{
    const double x0 = c[0].x, x1 = c[1].x, x2 = c[2].x, x3 = c[3].x;
    const double a = x3 + 3 * x1 - 3 * x2 - x0, b = 3 * x2 + 3 * x0 - 6 * x1, e = 3 * x1 - 3 * x0;
    return ((a * t + b) * t + e) * t + x0;
}

} // namespace

int GduLineCrossings(LONG c, const POINT* points, const BYTE* types, int count, GduCrossing* table, int* outCount)
{
    *outCount = 0;
    int n = 0;
    auto add = [&](const GduCrossing& record) {
        if (n >= GduMaxCrossings)
            return false;
        table[n++] = record;
        return true;
    };
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (!gduSubpathClosed(points, types, start, end)) {
            start = end;
            continue;
        }
        // A pass through the line at a vertex is one record, made where the arriving segment
        // ends and completed by the side of the next segment that leaves the line.
        GduCrossing pending{};
        bool havePending = false;
        int firstLeaving = -1; // side of the first segment leaving the line, for a start on it
        auto complete = [&](BYTE after) {
            havePending = false;
            pending.after = after;
            return pending.before == pending.after || add(pending);
        };
        auto skipCurve = [c](const POINT* curve) {
            const bool above = curve[0].y > c && curve[1].y > c && curve[2].y > c && curve[3].y > c;
            const bool below = curve[0].y < c && curve[1].y < c && curve[2].y < c && curve[3].y < c;
            return above || below;
        };
        auto piece = [&](POINT q0, POINT q1, int p, int m, int node) {
            const bool curve = gduKind(types[node]) == 0x80;
            if (q0.y != c && q1.y != c) {
                if ((q0.y < c) == (q1.y < c))
                    return true;
                const double s = (double(c) - q0.y) / (double(q1.y) - q0.y);
                GduCrossing r{};
                r.t = (p + s) / m;
                r.x = curve ? gduRound(crossCurveX(points + node - 3, r.t))
                            : gduRound(q0.x + (double(q1.x) - q0.x) * s);
                r.node = node;
                r.before = q0.y < c;
                r.after = q1.y < c;
                return add(r);
            }
            if (q1.y == c && q0.y != c) {
                pending = GduCrossing{};
                pending.x = q1.x;
                pending.t = double(p + 1) / m;
                pending.node = node;
                pending.before = q0.y < c;
                havePending = true;
                return true;
            }
            if (q0.y == c && q1.y != c) {
                if (havePending)
                    return complete(q1.y < c);
                if (firstLeaving < 0)
                    firstLeaving = q1.y < c;
            }
            return true;
        };
        if (!crossEachPiece(points, types, start, end, skipCurve, piece))
            return 0;
        if (havePending && firstLeaving >= 0 && !complete(BYTE(firstLeaving)))
            return 0;
        start = end;
    }
    std::stable_sort(table, table + n, [](const GduCrossing& a, const GduCrossing& b) { return a.x < b.x; });
    *outCount = n;
    return 1;
}

int GduRayCrossings(const POINT* points, const BYTE* types, int count, POINT* work, GduRayCrossing* table,
                    int* outCount, LONG cx, LONG cy, Angle angle)
{
    *outCount = 0;
    count = std::max(count, 0);
    std::copy(points, points + count, work);
    AffineMatrix turn;
    MatSetIdentity(&turn);
    MatTranslate(&turn, -cx, -cy);
    MatRotateAbout(&turn, -angle, 0, 0);
    MatTransformPoints(work, &turn, count);
    // Crossings within 4 units of the centre are left to the other edge of the band.
    constexpr LONG kRayNearest = -4;
    int n = 0;
    auto add = [&](LONG x, double t, int node, bool side, int kind) {
        if (x >= kRayNearest)
            return true;
        if (n >= GduMaxCrossings)
            return false;
        GduRayCrossing& r = table[n++];
        r = GduRayCrossing{};
        r.x = x;
        r.t = t;
        r.node = node;
        r.side = side;
        r.kind = kind;
        return true;
    };
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (!gduSubpathClosed(work, types, start, end)) {
            start = end;
            continue;
        }
        auto skipCurve = [](const POINT* curve) {
            const bool above = curve[0].y > 0 && curve[1].y > 0 && curve[2].y > 0 && curve[3].y > 0;
            const bool below = curve[0].y < 0 && curve[1].y < 0 && curve[2].y < 0 && curve[3].y < 0;
            return above || below;
        };
        auto piece = [&](POINT q0, POINT q1, int p, int m, int node) {
            if (q0.y != 0 && q1.y != 0) {
                if ((q0.y < 0) == (q1.y < 0))
                    return true;
                const double s = -double(q0.y) / (double(q1.y) - q0.y);
                const double t = (p + s) / m;
                // A curve's x comes from the cubic itself, as for the line crossings.
                const LONG x = gduKind(types[node]) == 0x80 ? gduRound(crossCurveX(work + node - 3, t))
                                                            : gduRound(q0.x + (double(q1.x) - q0.x) * s);
                return add(x, t, node, q0.y >= 1, 1) && add(x, t, node, q1.y >= 1, 0);
            }
            if (q1.y == 0 && q0.y != 0)
                return add(q1.x, double(p + 1) / m, node, q0.y >= 1, 1);
            if (q0.y == 0 && q1.y != 0)
                return add(q0.x, double(p) / m, node, q1.y >= 1, 0);
            return true;
        };
        if (!crossEachPiece(work, types, start, end, skipCurve, piece))
            return 0;
        start = end;
    }
    std::stable_sort(table, table + n, [](const GduRayCrossing& a, const GduRayCrossing& b) { return a.x < b.x; });
    *outCount = n;
    return 1;
}

int GduLinkSlabCrossings(const POINT* points, const BYTE* types, int count, GduCrossing* table1, int count1, LONG c1,
                         GduCrossing* table2, int count2, LONG c2, int* inside, int* insideCount)
{
    *insideCount = 0;
    if (count1 < 0 || count2 < 0 || count1 > GduMaxCrossings || count2 > GduMaxCrossings)
        return 0;
    const LONG low = std::min(c1, c2), high = std::max(c1, c2);
    std::vector<int> ids;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (!gduSubpathClosed(points, types, start, end)) {
            start = end;
            continue;
        }
        auto at = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
        // Path order; at one position the record leaving inward goes before the one arriving.
        gduSubpathCrossings(table1, count1, table2, count2, start, end, ids,
                            [](const GduCrossing& a, const GduCrossing& b) { return a.after && !b.after; });
        const size_t n = ids.size();
        for (size_t k = 0; k < n; ++k) {
            GduCrossing* r = at(ids[k]);
            r->previous = ids[(k + n - 1) % n];
            r->next = ids[(k + 1) % n];
        }
        if (n == 0) {
            // No crossing: the subpath lies wholly on one side of each line.
            for (int i = start; i < end; ++i) {
                const LONG y = points[i].y;
                if (gduKind(types[i]) == 0xC0 || y == c1 || y == c2)
                    continue;
                if (y > low && y < high && *insideCount < GduMaxInsideList)
                    inside[(*insideCount)++] = start;
                break;
            }
        }
        start = end;
    }
    return 1;
}
