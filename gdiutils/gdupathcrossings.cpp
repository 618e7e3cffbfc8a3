// Where the closed subpaths of two paths meet, threaded along either path, and the removal of
// meetings where the paths only touch. Curves meet on their flattened pieces; a record keeps
// the piece numbers so that the neighbourhood of a meeting can be looked at again.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A straight piece of a closed subpath, in path order.
struct PathPiece {
    POINT a, b;
    int node;  // the segment's end node
    int piece; // counted from 1 within the segment
    int first; // index of its subpath's first piece
    int last;  // and of its last
};

// The pieces of every closed subpath of a path, with the box of each subpath.
struct PathPieces {
    std::vector<PathPiece> pieces;
    std::vector<std::pair<int, int>> subpaths; // first and one past the last piece
    std::vector<std::array<POINT, 2>> boxes;

    PathPieces(const POINT* points, const BYTE* types, int count)
    {
        for (int start = 0; start < count;) {
            const int end = gduSubpathEnd(types, count, start);
            if (gduSubpathClosed(points, types, start, end)) {
                const int first = int(pieces.size());
                for (int i = start + 1; i < end; ++i) {
                    const BYTE kind = gduKind(types[i]);
                    if (kind == 0x40) {
                        pieces.push_back({points[i - 1], points[i], i, 1, first, 0});
                    } else if (kind == 0x80 && i - 3 >= start) {
                        POINT flat[33];
                        const int m = GduBezierSegmentCount(nullptr, points + i - 3);
                        GduFlattenBezier(points + i - 3, flat, m);
                        for (int p = 0; p < m; ++p)
                            pieces.push_back({flat[p], flat[p + 1], i, p + 1, first, 0});
                    }
                }
                const int last = int(pieces.size()) - 1;
                if (last >= first) {
                    for (int k = first; k <= last; ++k)
                        pieces[size_t(k)].last = last;
                    subpaths.push_back({first, last + 1});
                    std::array<POINT, 2> box;
                    gduPointsBox(points + start, end - start, box.data());
                    boxes.push_back(box);
                }
            }
            start = end;
        }
    }

    // The piece holding a record's position, or -1.
    int find(int node, int piece) const
    {
        for (size_t k = 0; k < pieces.size(); ++k)
            if (pieces[k].node == node && pieces[k].piece == piece)
                return int(k);
        return -1;
    }
    int previous(int k) const { return k > pieces[size_t(k)].first ? k - 1 : pieces[size_t(k)].last; }
};

// The pieces of a segment: how many share its end node.
int pathPiecesOf(const PathPieces& path, int k)
{
    int n = 0;
    for (int j = path.pieces[size_t(k)].first; j <= path.pieces[size_t(k)].last; ++j)
        n += path.pieces[size_t(j)].node == path.pieces[size_t(k)].node;
    return n;
}

double pathSide(const PathPiece& line, POINT q)
{
    return (double(line.b.x) - line.a.x) * (double(q.y) - line.a.y) -
           (double(line.b.y) - line.a.y) * (double(q.x) - line.a.x);
}

// The angle of the ray from p through q, 0 .. 2 pi.
double pathRayAngle(POINT p, POINT q)
{
    const double a = std::atan2(double(q.y) - p.y, double(q.x) - p.x);
    return a < 0 ? a + 2 * 3.14159265358979323846 : a;
}

// Whether two paths that both pass through p cross there: B's two rays lie in different
// sectors of the two that A's rays cut the turn into. Rays along A's count as touching.
bool pathCrossAtSharedPoint(POINT p, POINT aIn, POINT aOut, POINT bIn, POINT bOut)
{
    const double a0 = pathRayAngle(p, aIn), a1 = pathRayAngle(p, aOut);
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    auto sector = [&](POINT q) {
        const double b = pathRayAngle(p, q);
        if (b == lo || b == hi)
            return 0;
        return b > lo && b < hi ? 1 : 2;
    };
    const int s0 = sector(bIn), s1 = sector(bOut);
    return s0 != 0 && s1 != 0 && s0 != s1;
}

} // namespace

int GduPathCrossings(const POINT* pointsA, const BYTE* typesA, int countA, const POINT* pointsB, const BYTE* typesB,
                     int countB, GduPathCrossing* table, int* outCount)
{
    *outCount = 0;
    if (countA < 1 || countB < 1)
        return 1;
    POINT boxA[2], boxB[2];
    gduPointsBox(pointsA, countA, boxA);
    gduPointsBox(pointsB, countB, boxB);
    if (!gduBoxesMeet(boxA, boxB))
        return 1;
    const PathPieces a(pointsA, typesA, countA), b(pointsB, typesB, countB);
    int n = 0;
    for (size_t sa = 0; sa < a.subpaths.size(); ++sa) {
        for (size_t sb = 0; sb < b.subpaths.size(); ++sb) {
            if (!gduBoxesMeet(a.boxes[sa].data(), b.boxes[sb].data()))
                continue;
            for (int i = a.subpaths[sa].first; i < a.subpaths[sa].second; ++i) {
                const PathPiece& pa = a.pieces[size_t(i)];
                const POINT ends[2] = {pa.a, pa.b};
                POINT boxPa[2];
                gduPointsBox(ends, 2, boxPa);
                if (!gduBoxesMeet(boxPa, b.boxes[sb].data()))
                    continue;
                for (int j = b.subpaths[sb].first; j < b.subpaths[sb].second; ++j) {
                    const PathPiece& pb = b.pieces[size_t(j)];
                    const POINT endsB[2] = {pb.a, pb.b};
                    POINT boxPb[2];
                    gduPointsBox(endsB, 2, boxPb);
                    if (!gduBoxesMeet(boxPa, boxPb))
                        continue;
                    POINT meeting{0, 0};
                    const int relation = GduClassifySegments(ends, endsB, &meeting);
                    double ta = 0, tb = 0;
                    int kind = 0;
                    if (!GduCrossingParameters(ends, endsB, &meeting, &ta, &tb, relation, &kind))
                        continue;
                    if (n >= GduMaxCrossings)
                        return 0;
                    GduPathCrossing r{};
                    r.relation = relation;
                    r.kind = kind;
                    r.crossing = 1;
                    r.tA = (pa.piece - 1 + ta) / pathPiecesOf(a, i);
                    r.nodeA = pa.node;
                    r.tB = (pb.piece - 1 + tb) / pathPiecesOf(b, j);
                    r.nodeB = pb.node;
                    r.pieceA = pa.piece;
                    r.pieceB = pb.piece;
                    table[n++] = r;
                }
            }
        }
    }
    std::stable_sort(table, table + n, [](const GduPathCrossing& x, const GduPathCrossing& y) {
        return x.nodeA != y.nodeA ? x.nodeA < y.nodeA : x.tA < y.tA;
    });
    *outCount = n;
    return 1;
}

void GduLinkPathCrossings(const POINT* points, const BYTE* types, int count, GduPathCrossing* table, int n,
                          int which)
{
    std::vector<int> ids;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (gduSubpathClosed(points, types, start, end)) {
            ids.clear();
            for (int i = 0; i < n; ++i) {
                const int node = which ? table[i].nodeB : table[i].nodeA;
                if (node > start && node < end)
                    ids.push_back(i);
            }
            std::stable_sort(ids.begin(), ids.end(), [&](int x, int y) {
                const GduPathCrossing &rx = table[x], &ry = table[y];
                const int nx = which ? rx.nodeB : rx.nodeA, ny = which ? ry.nodeB : ry.nodeA;
                const double tx = which ? rx.tB : rx.tA, ty = which ? ry.tB : ry.tA;
                return nx != ny ? nx < ny : tx < ty;
            });
            const size_t m = ids.size();
            for (size_t k = 0; k < m; ++k) {
                GduPathCrossing& r = table[ids[k]];
                (which ? r.previousB : r.previousA) = ids[(k + m - 1) % m];
                (which ? r.nextB : r.nextA) = ids[(k + 1) % m];
            }
        }
        start = end;
    }
}

int GduRefinePathCrossings(const POINT* pointsA, const BYTE* typesA, int countA, const POINT* pointsB,
                           const BYTE* typesB, int countB, GduPathCrossing* table, int* count)
{
    const PathPieces a(pointsA, typesA, countA), b(pointsB, typesB, countB);
    for (int i = 0; i < *count; ++i) {
        GduPathCrossing& r = table[i];
        if (r.kind < 1 || r.kind > 3)
            continue;
        const int ka = a.find(r.nodeA, r.pieceA), kb = b.find(r.nodeB, r.pieceB);
        if (ka < 0 || kb < 0)
            return 0;
        const PathPiece &pa = a.pieces[size_t(ka)], &pb = b.pieces[size_t(kb)];
        const PathPiece &beforeA = a.pieces[size_t(a.previous(ka))], &beforeB = b.pieces[size_t(b.previous(kb))];
        bool touch = false;
        if (r.kind == 1) {
            // B turns at the meeting, on A's piece: do its neighbours lie on one side of it?
            const double s0 = pathSide(pa, beforeB.a), s1 = pathSide(pa, pb.b);
            touch = (s0 <= 0 && s1 <= 0) || (s0 >= 0 && s1 >= 0);
        } else if (r.kind == 3) {
            const double s0 = pathSide(pb, beforeA.a), s1 = pathSide(pb, pa.b);
            touch = (s0 <= 0 && s1 <= 0) || (s0 >= 0 && s1 >= 0);
        } else {
            touch = !pathCrossAtSharedPoint(pa.a, beforeA.a, pa.b, beforeB.a, pb.b);
        }
        if (touch)
            r.crossing = 0;
    }
    const int kept = int(std::stable_partition(table, table + *count, [](const GduPathCrossing& r) {
                             return r.crossing != 0;
                         }) -
                         table);
    *count = kept;
    return 1;
}
