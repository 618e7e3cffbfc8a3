// Splitting long paths for devices and writers that take only so many nodes: the area of the
// closed subpaths cut into slabs, or the subpaths cut into runs of nodes for outlines.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kSlabMaxNodes = 8191;

int splitInHalves(const POINT* points, const BYTE* types, int count, int limit, GduPieceProc proc,
                  void* userData, int depth)
{
    if (count <= limit)
        return proc(points, types, count, userData) ? 1 : 0;
    WorldRect box;
    GduPointsBounds(points, count, &box);
    const int64_t height = int64_t(box.top) - box.bottom;
    const int64_t width = int64_t(box.right) - box.left;
    // Every level halves the box, so 64 levels exhaust any 32-bit extent.
    if ((height <= 1 && width <= 1) || depth > 64)
        return 0;
    GduSlab slabs[2];
    if (height >= width) {
        LONG middle = LONG((int64_t(box.top) + box.bottom) >> 1);
        slabs[0] = {box.bottom, middle, 1};
        slabs[1] = {middle, box.top, 1};
    } else {
        LONG middle = LONG((int64_t(box.right) + box.left) >> 1);
        slabs[0] = {box.left, middle, 2};
        slabs[1] = {middle, box.right, 2};
    }
    std::vector<POINT> half(GduMaxBandPoints);
    std::vector<BYTE> halfTypes(GduMaxBandPoints);
    for (const GduSlab& slab : slabs) {
        int n = 0;
        if (!GduClipPathToSlab(points, types, count, half.data(), halfTypes.data(), &n, &slab))
            return 0;
        if (n > 0 && !splitInHalves(half.data(), halfTypes.data(), n, limit, proc, userData, depth + 1))
            return 0;
    }
    return 1;
}

} // namespace

int GduClipPathToSlab(const POINT* points, const BYTE* types, int count, POINT* outPoints,
                      BYTE* outTypes, int* outCount, const GduSlab* slab)
{
    *outCount = 0;
    if (count < 1 || count > kSlabMaxNodes || !slab)
        return 0;
    // A subpath closed by its flag alone, without coming back to its start, is closed with a
    // line first: its area would otherwise be lost.
    std::vector<POINT> closedPoints;
    std::vector<BYTE> closedTypes;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        closedPoints.insert(closedPoints.end(), points + start, points + end);
        closedTypes.insert(closedTypes.end(), types + start, types + end);
        if ((types[end - 1] & GduNodeClose) && !gduSubpathClosed(points, types, start, end) && end - start > 1) {
            closedTypes.back() = BYTE(closedTypes.back() & ~GduNodeClose);
            closedPoints.push_back(points[start]);
            closedTypes.push_back(0x48);
        }
        start = end;
    }
    if (int(closedPoints.size()) != count) {
        points = closedPoints.data();
        types = closedTypes.data();
        count = int(closedPoints.size());
    }
    // The crossings are found on a copy turned so that the slab lies between horizontal lines;
    // the outline is built from the caller's points with the crossings' parameters.
    std::vector<POINT> turned(points, points + count);
    if (slab->axis == 2)
        for (POINT& p : turned)
            p = {LONG(std::min<int64_t>(-int64_t(p.y), INT32_MAX)), p.x};
    std::vector<GduCrossing> high(GduMaxCrossings), low(GduMaxCrossings);
    int highCount = 0, lowCount = 0;
    if (!GduLineCrossings(slab->high, turned.data(), types, count, high.data(), &highCount) ||
        !GduLineCrossings(slab->low, turned.data(), types, count, low.data(), &lowCount))
        return 0;
    // A side flag says the path runs inside the slab there: below the high line, above the low.
    for (int i = 0; i < lowCount; ++i) {
        low[size_t(i)].before = !low[size_t(i)].before;
        low[size_t(i)].after = !low[size_t(i)].after;
    }
    int inside[GduMaxInsideList];
    int insideCount = 0;
    if (!GduLinkSlabCrossings(turned.data(), types, count, high.data(), highCount, slab->high, low.data(), lowCount,
                              slab->low, inside, &insideCount))
        return 0;
    return GduBuildSlabOutline(points, types, count, high.data(), highCount, low.data(), lowCount, inside,
                               insideCount, outPoints, outTypes, outCount);
}

int GduSplitPath(const POINT* points, const BYTE* types, int count, int limit, GduPieceProc proc,
                 void* userData)
{
    if (!points || !types || count <= 0 || !proc || limit < 1)
        return 0;
    if (GduPathHasOpenSubpath(types, count) && GduPathHasCloseFlag(types, count)) {
        // Room for one closing node per subpath.
        std::vector<POINT> closed(size_t(count) * 2 + 1);
        std::vector<BYTE> closedTypes(closed.size());
        int n = 0;
        GduCloseSubpaths(points, types, count, closed.data(), closedTypes.data(), &n);
        return splitInHalves(closed.data(), closedTypes.data(), n, limit, proc, userData, 0);
    }
    return splitInHalves(points, types, count, limit, proc, userData, 0);
}

int GduSplitSubpaths(const POINT* points, const BYTE* types, int count, int limit,
                     const OutlineRecord* outline, GduPieceProc proc, void* userData)
{
    // A piece must hold a segment and the repeated one before it to make progress.
    if (!points || !types || count <= 0 || !proc || limit < 8)
        return 0;
    const bool overlap = !outline || (outline->flags & OutlineKindMask) == OutlineKindSolid;
    std::vector<POINT> piecePoints(size_t(limit) + 4);
    std::vector<BYTE> pieceTypes(size_t(limit) + 4);
    auto isControl = [&](int i) { return gduKind(types[i]) == 0xC0; };
    auto hand = [&](const POINT* pts, const BYTE* src, int n, bool continuation, int tailEnd) {
        std::copy(src, src + n, pieceTypes.begin());
        pieceTypes[0] = static_cast<BYTE>((pieceTypes[0] & 0x3F & ~0xC0) | GduNodeJoint);
        pieceTypes[size_t(n - 1)] |= GduNodeJoint;
        if (continuation) {
            pieceTypes[0] &= static_cast<BYTE>(~GduNodeClose);
            pieceTypes[size_t(n - 1)] &= static_cast<BYTE>(~GduNodeClose);
        }
        if (tailEnd >= 0)
            pieceTypes[size_t(tailEnd)] = static_cast<BYTE>((pieceTypes[size_t(tailEnd)] & ~GduNodeClose) | GduNodeJoint);
        return proc(pts, pieceTypes.data(), n, userData) != 0;
    };
    for (int s = 0; s < count;) {
        int n = 0;
        GduSubpathLength(types + s, count - s, &n);
        n = std::max(n, 1);
        const int last = s + n - 1;
        int e;
        if (n <= limit) {
            if (!hand(points + s, types + s, n, false, -1))
                return 0;
            s += n;
            continue;
        }
        if (overlap && (types[s] & GduNodeClose)) {
            // The closing segment goes first, so the piece joins the subpath's end to its start.
            int tail = gduKind(types[last]) == 0x80 ? 4 : 2;
            tail = std::min(tail, n);
            e = s + 1;
            for (int k = last - 1; k > s; --k)
                if ((k - s) + tail <= limit && !isControl(k)) {
                    e = k;
                    break;
                }
            int m = 0;
            for (int k = last - tail + 1; k <= last; ++k) {
                piecePoints[size_t(m)] = points[k];
                pieceTypes[size_t(m++)] = types[k];
            }
            for (int k = s + 1; k <= e; ++k) {
                piecePoints[size_t(m)] = points[k];
                pieceTypes[size_t(m++)] = types[k];
            }
            std::vector<BYTE> src(pieceTypes.begin(), pieceTypes.begin() + m);
            if (!hand(piecePoints.data(), src.data(), m, true, tail - 1))
                return 0;
        } else {
            e = s;
            for (int k = std::min(last, s + limit - 1); k > s; --k)
                if (!isControl(k)) {
                    e = k;
                    break;
                }
            if (e == s || !hand(points + s, types + s, e - s + 1, true, -1))
                return 0;
        }
        while (e < last) {
            int from = e;
            if (overlap) {
                from = e - 1;
                while (from > s && isControl(from))
                    --from;
            }
            int to = from;
            for (int k = std::min(last, from + limit - 1); k > from; --k)
                if (!isControl(k)) {
                    to = k;
                    break;
                }
            if (to <= e)
                return 0; // no progress: a segment longer than the limit allows
            // No piece of a cut subpath closes itself: a close would draw a chord back to the
            // piece's own start; the pieces together already reach the subpath's start again.
            if (!hand(points + from, types + from, to - from + 1, true, -1))
                return 0;
            e = to;
        }
        s += n;
    }
    return 1;
}
