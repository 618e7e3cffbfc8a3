// Outlines built from linked crossing tables: the walks that alternate between the path and a
// boundary, and the copying of the path between two crossings. Output keeps curves as curves:
// the pieces at the crossings are exact sub-curves.
#include "gdiutils/gdiutils_internal.h"

namespace {

bool outlineIsCurve(const BYTE* types, int node)
{
    return gduKind(types[node]) == 0x80;
}

// The first node of the segment that ends at node.
int outlineSegmentStart(const BYTE* types, int node)
{
    return node - (outlineIsCurve(types, node) ? 3 : 1);
}

} // namespace

int GduEmitPathPiece(int direction, const POINT* points, const BYTE* types, int count, int fromNode, double fromT,
                     int toNode, double toT, POINT* outPoints, BYTE* outTypes, int* position, int capacity)
{
    if (fromNode < 1 || fromNode >= count || toNode < 1 || toNode >= count)
        return 0;
    int start = fromNode;
    while (start > 0 && gduKind(types[start]) != 0)
        --start;
    const int end = gduSubpathEnd(types, count, start);
    auto isSegment = [&](int node) {
        return node > start && node < end && (gduKind(types[node]) == 0x40 || gduKind(types[node]) == 0x80);
    };
    if (!isSegment(fromNode) || !isSegment(toNode))
        return 0;
    GduOutlineWriter out{outPoints, outTypes, position, capacity};
    auto part = [&](int node, double t0, double t1, int forward) {
        if (t0 == t1)
            return true;
        const bool curve = outlineIsCurve(types, node);
        return GduEmitSegmentPart(points + outlineSegmentStart(types, node), curve, t0, t1, forward, outPoints,
                                  outTypes, position, capacity) != 0;
    };
    const BYTE smooth = 0x30;
    auto whole = [&](int node, bool forward) {
        if (!outlineIsCurve(types, node)) {
            const int copied = forward ? node : node - 1;
            return out.put(points[copied], BYTE(0x44 | (types[copied] & smooth)));
        }
        if (forward)
            return out.put(points[node - 2], 0xC0) && out.put(points[node - 1], 0xC0) &&
                   out.put(points[node], BYTE(0x84 | (types[node] & smooth)));
        return out.put(points[node - 1], 0xC0) && out.put(points[node - 2], 0xC0) &&
               out.put(points[node - 3], BYTE(0x84 | (types[node - 3] & smooth)));
    };
    // Neighbouring segments around the closed subpath, wrapping past its end.
    auto following = [&](int node) {
        int j = node + 1;
        if (j >= end)
            j = start + 1;
        while (j < end && gduKind(types[j]) == 0xC0)
            ++j;
        return j;
    };
    auto preceding = [&](int node) {
        const int j = outlineSegmentStart(types, node);
        return j <= start ? end - 1 : j;
    };
    const int segments = end - start;
    if (direction) {
        if (fromNode == toNode && toT >= fromT)
            return part(fromNode, fromT, toT, 1) ? 1 : 0;
        if (!part(fromNode, fromT, 1, 1))
            return 0;
        int k = following(fromNode);
        for (int guard = 0; k != toNode; k = following(k))
            if (++guard > segments || !whole(k, true))
                return 0;
        return part(toNode, 0, toT, 1) ? 1 : 0;
    }
    if (fromNode == toNode && toT <= fromT)
        return part(fromNode, toT, fromT, 0) ? 1 : 0;
    if (!part(fromNode, 0, fromT, 0))
        return 0;
    int k = preceding(fromNode);
    for (int guard = 0; k != toNode; k = preceding(k))
        if (++guard > segments || !whole(k, false))
            return 0;
    return part(toNode, toT, 1, 0) ? 1 : 0;
}

int GduBuildSlabOutline(const POINT* points, const BYTE* types, int count, GduCrossing* table1, int count1,
                        GduCrossing* table2, int count2, const int* inside, int insideCount, POINT* outPoints,
                        BYTE* outTypes, int* outCount)
{
    *outCount = 0;
    if (count1 < 0 || count2 < 0 || count1 > GduMaxCrossings || count2 > GduMaxCrossings)
        return 0;
    auto record = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
    auto openBackward = [](const GduCrossing* r) { return r->before && !r->backwardVisited; };
    auto openForward = [](const GduCrossing* r) { return r->after && !r->forwardVisited; };
    auto open = [&](const GduCrossing* r) { return openBackward(r) || openForward(r); };
    int position = 0;
    GduOutlineWriter out{outPoints, outTypes, &position, GduMaxBandPoints};
    auto pointOf = [&](const GduCrossing* r) { return gduSegmentPointAt(points, types, r->node, r->t); };
    auto step = [&](int currentId, int startId) {
        GduCrossing* current = record(currentId);
        if (open(current))
            return gduFollowPathSide(record, current, openBackward(current), points, types, count, out);
        // Along the line: crossings sorted by x pair up into the runs inside the band, so the
        // parity of the sides up to here tells which neighbour is this one's.
        GduCrossing* table = (currentId & GduSecondTable) ? table2 : table1;
        const int n = (currentId & GduSecondTable) ? count2 : count1;
        const int index = currentId & ~GduSecondTable;
        int sum = 0;
        for (int i = 0; i <= index; ++i)
            sum += table[i].before + table[i].after;
        const int direction = (sum & 1) ? 1 : -1;
        int reached = index;
        do {
            reached += direction;
            if (reached < 0 || reached >= n)
                return -1;
        } while (!open(&table[reached]) && (reached | (currentId & GduSecondTable)) != startId);
        const int reachedId = reached | (currentId & GduSecondTable);
        return out.put(pointOf(record(reachedId)), 0x44) ? reachedId : -1;
    };
    return gduBuildBandOutline(table1, count1, table2, count2, open, pointOf, step, points, types, count, inside,
                               insideCount, out, outCount);
}
