// The sectors of a conical fountain: the part of a path between two half-lines from the
// centre. The crossings of both half-lines are threaded along each closed subpath, and the
// outline walks the path where it runs inside the sector and the half-lines where they run
// inside the shape, meeting at the centre when the shape holds it.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <vector>

namespace {

// The pair of a pass across a half-line is an arrival and a departure at one point; both
// inside the sector means the path only touches the half-line from inside.
bool sectorTouchesFromInside(const GduRayCrossing& arrival, const GduRayCrossing& departure)
{
    return arrival.kind == 1 && departure.kind == 0 && arrival.side && departure.side && arrival.x == departure.x;
}

} // namespace

int GduLinkSectorCrossings(const POINT* work1, const POINT* work2, const BYTE* types, int count,
                           GduRayCrossing* table1, int count1, GduRayCrossing* table2, int count2, int* inside,
                           int* insideCount)
{
    *insideCount = 0;
    if (count1 < 0 || count2 < 0 || count1 > GduMaxCrossings || count2 > GduMaxCrossings)
        return 0;
    auto at = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
    std::vector<int> ids, kept;
    for (int start = 0; start < count;) {
        const int end = gduSubpathEnd(types, count, start);
        if (!gduSubpathClosed(work1, types, start, end)) {
            start = end;
            continue;
        }
        // Path order; at one position the arrival goes before the departure.
        gduSubpathCrossings(table1, count1, table2, count2, start, end, ids,
                            [](const GduRayCrossing& a, const GduRayCrossing& b) { return a.kind > b.kind; });
        const size_t n = ids.size();
        kept.clear();
        for (size_t k = 0; k < n; ++k) {
            const int id = ids[k], nextId = ids[(k + 1) % n];
            const bool sameTable = (id & GduSecondTable) == (nextId & GduSecondTable);
            if (n > 1 && sameTable && sectorTouchesFromInside(*at(id), *at(nextId))) {
                // The path goes on inside past the touch: neither record bounds the sector.
                at(id)->visited = at(nextId)->visited = 1;
                if (k + 1 == n)
                    kept.erase(kept.begin());
                ++k;
                continue;
            }
            kept.push_back(id);
        }
        const size_t m = kept.size();
        for (size_t k = 0; k < m; ++k) {
            GduRayCrossing* r = at(kept[k]);
            r->previous = kept[(k + m - 1) % m];
            r->next = kept[(k + 1) % m];
        }
        if (m == 0) {
            // The subpath meets neither half-line: it lies in the sector or wholly outside.
            for (int i = start; i < end; ++i) {
                if (gduKind(types[i]) == 0xC0 || work1[i].y == 0 || work2[i].y == 0)
                    continue;
                if (work1[i].y < 0 && work2[i].y > 0 && *insideCount < GduMaxInsideList)
                    inside[(*insideCount)++] = start;
                break;
            }
        }
        start = end;
    }
    return 1;
}

int GduBuildSectorOutline(const POINT* points, const BYTE* types, int count, GduRayCrossing* table1, int count1,
                          GduRayCrossing* table2, int count2, const int* inside, int insideCount,
                          POINT* outPoints, BYTE* outTypes, int* outCount, LONG cx, LONG cy)
{
    *outCount = 0;
    if (count1 < 0 || count2 < 0 || count1 > GduMaxCrossings || count2 > GduMaxCrossings)
        return 0;
    auto record = [&](int id) { return gduCrossingRecord(table1, count1, table2, count2, id); };
    auto open = [](const GduRayCrossing* r) { return r->side && !r->visited; };
    auto pointOf = [&](const GduRayCrossing* r) { return gduSegmentPointAt(points, types, r->node, r->t); };
    int position = 0;
    GduOutlineWriter out{outPoints, outTypes, &position, GduMaxBandPoints};
    // Path runs and half-line runs alternate, a walk beginning with a path run from its start.
    bool pathRunNext = true;
    auto step = [&](int currentId, int startId) {
        GduRayCrossing* current = record(currentId);
        if (currentId == startId && !current->visited) {
            current->visited = 1;
            pathRunNext = true;
        }
        const bool pathRun = pathRunNext;
        pathRunNext = !pathRunNext;
        if (pathRun) {
            // The path runs inside before an arrival and after a departure.
            const int forward = current->kind == 0;
            const int targetId = forward ? current->next : current->previous;
            GduRayCrossing* target = record(targetId);
            if (!target || !GduEmitPathPiece(forward, points, types, count, current->node, current->t, target->node,
                                             target->t, outPoints, outTypes, &position, GduMaxBandPoints))
                return -1;
            target->visited = 1;
            return targetId;
        }
        // Along the half-line: outward of the crossing it runs inside the shape when an odd
        // number of passes lies farther out (a pass has one side in the sector, a touch none or
        // both), so the run goes outward then and toward the centre otherwise.
        int table = currentId & GduSecondTable;
        const GduRayCrossing* records = table ? table2 : table1;
        int n = table ? count2 : count1;
        int sides = 0;
        for (int i = 0; i < n; ++i)
            if (records[i].x < current->x)
                sides += records[i].side ? 1 : 0;
        int direction = (sides & 1) ? -1 : 1;
        int reached = currentId & ~GduSecondTable;
        bool turned = false;
        for (;;) {
            reached += direction;
            if (reached >= n) {
                // Past the innermost crossing the half-line runs inside to the centre, and the
                // other half-line out from there.
                if (turned || !out.put(POINT{cx, cy}, 0x44))
                    return -1;
                turned = true;
                table ^= GduSecondTable;
                records = table ? table2 : table1;
                n = table ? count2 : count1;
                reached = n;
                direction = -1;
                continue;
            }
            if (reached < 0)
                return -1;
            if ((reached | table) == startId || open(&records[reached]))
                break;
        }
        const int reachedId = reached | table;
        record(reachedId)->visited = 1;
        return out.put(pointOf(record(reachedId)), 0x44) ? reachedId : -1;
    };
    return gduBuildBandOutline(table1, count1, table2, count2, open, pointOf, step, points, types, count, inside,
                               insideCount, out, outCount);
}
