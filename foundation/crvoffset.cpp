// Polylines: lengths, normals, node offsets, offsetting with the removal of turned-over
// stretches, and loop removal.
#include "foundation/crv_internal.h"

#include "foundation/geom.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace {

bool crvSamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

POINT crvNormalOf(POINT from, POINT to)
{
    POINT v = {crvClampLong(int64_t(to.x) - from.x), crvClampLong(int64_t(to.y) - from.y)};
    CrvNormal256(&v);
    return v;
}

// p - v * distance / 256 per coordinate, in integers truncating toward zero.
POINT crvShift(POINT p, POINT v, LONG distance)
{
    return POINT{crvClampLong(int64_t(p.x) - int64_t(v.x) * distance / 256),
                 crvClampLong(int64_t(p.y) - int64_t(v.y) * distance / 256)};
}

// Index one past the subpath starting at start: a first node and the line-to nodes after it.
int crvSubpathEnd(const BYTE* types, int start, int count)
{
    int end = start + 1;
    while (end < count && CrvNodeKind(types[end]) == NodeLineTo)
        ++end;
    return end;
}

// Removes nodes first .. last (inclusive) from both arrays.
void crvDeleteNodes(POINT* points, BYTE* types, int& count, int first, int last)
{
    int removed = last - first + 1;
    if (removed <= 0)
        return;
    std::memmove(points + first, points + last + 1, sizeof(POINT) * size_t(count - last - 1));
    std::memmove(types + first, types + last + 1, size_t(count - last - 1));
    count -= removed;
}

// One subpath while its turned-over stretches are removed: the nodes of its ring (a closed
// subpath without its repeated last node) linked in order, with their unshifted and moved
// points. Removed nodes are unlinked; positions keep their original order.
struct CrvOffsetRing {
    std::vector<POINT> orig;
    std::vector<POINT> moved;
    std::vector<int> next;
    std::vector<int> prev;
    std::vector<bool> live;
    bool closed = false;
    LONG distance = 0;

    int size() const { return int(orig.size()); }

    bool displacementsCross(int a, int b) const
    {
        return GeomIntersectLines(orig[a].x, orig[a].y, moved[a].x, moved[a].y, orig[b].x, orig[b].y, moved[b].x,
                                  moved[b].y, nullptr, nullptr, TRUE, nullptr, nullptr) != 0;
    }

    // A step of the window's high end forward (or its low end backward); -1 when it would run
    // off an open subpath or meet the window's other end.
    int stepHigh(int high, int low) const { return next[high] == low ? -1 : next[high]; }
    int stepLow(int low, int high) const { return prev[low] == high ? -1 : prev[low]; }

    // The nodes of the window from low to high in ring order.
    std::vector<int> window(int low, int high) const
    {
        std::vector<int> nodes(1, low);
        for (int w = low; w != high; w = next[w])
            nodes.push_back(next[w]);
        return nodes;
    }

    // The first window node, from the high end down, whose displacement line the candidate's
    // crosses; -1 for none.
    int firstCrossed(int candidate, int low, int high) const
    {
        for (int w = high;; w = prev[w]) {
            if (displacementsCross(candidate, w))
                return w;
            if (w == low)
                return -1;
        }
    }

    void remove(int node)
    {
        live[node] = false;
        if (prev[node] >= 0)
            next[prev[node]] = next[node];
        if (next[node] >= 0)
            prev[next[node]] = prev[node];
    }

    // Opens a window at the crossing pair (low, high), widens and repairs it. Returns the node
    // after which the walk goes on, or -1 when the whole closed subpath turned over.
    int repair(int low, int high)
    {
        bool highBounded = false;
        bool lowBounded = false;
        for (;;) {
            highBounded = false;
            for (int candidate; (candidate = stepHigh(high, low)) >= 0;) {
                if (firstCrossed(candidate, low, high) < 0) {
                    highBounded = true;
                    break;
                }
                high = candidate;
            }
            bool reopened = false;
            lowBounded = false;
            for (int candidate; (candidate = stepLow(low, high)) >= 0;) {
                int crossed = firstCrossed(candidate, low, high);
                if (crossed < 0) {
                    lowBounded = true;
                    break;
                }
                low = candidate;
                if (crossed == high && stepHigh(high, low) >= 0) {
                    reopened = true;
                    break;
                }
            }
            if (!reopened)
                break;
        }
        if (closed && !highBounded)
            return -1;

        std::vector<int> w = window(low, high);
        int size = int(w.size());
        int afterLow = w[1];
        int beforeHigh = w[size - 2];
        POINT placedAfterLow = crvShift(orig[afterLow], crvNormalOf(orig[low], orig[afterLow]), distance);
        POINT placedBeforeHigh = crvShift(orig[beforeHigh], crvNormalOf(orig[beforeHigh], orig[high]), distance);
        int firstMarked = 0;
        int lastMarked = -1;
        int resume = high;
        if (highBounded && lowBounded) {
            LONG x = 0;
            LONG y = 0;
            float t1 = 0;
            float t2 = 0;
            if (GeomIntersectLines(moved[low].x, moved[low].y, placedAfterLow.x, placedAfterLow.y, moved[high].x,
                                   moved[high].y, placedBeforeHigh.x, placedBeforeHigh.y, &x, &y, FALSE, &t1, &t2) &&
                t1 >= 0 && t1 < 10 && t2 >= 0 && t2 < 10) {
                POINT corner = orig[afterLow];
                GeomIntersectLines(orig[low].x, orig[low].y, orig[afterLow].x, orig[afterLow].y, orig[high].x,
                                   orig[high].y, orig[beforeHigh].x, orig[beforeHigh].y, &corner.x, &corner.y, FALSE,
                                   nullptr, nullptr);
                moved[afterLow] = POINT{x, y};
                orig[afterLow] = corner;
            } else {
                moved[afterLow] = placedAfterLow;
            }
            firstMarked = 2;
            lastMarked = size - 2;
        } else if (highBounded) {
            moved[beforeHigh] = placedBeforeHigh;
            firstMarked = 0;
            lastMarked = size - 3;
        } else {
            moved[afterLow] = placedAfterLow;
            firstMarked = 2;
            lastMarked = size - 1;
            resume = afterLow;
        }
        for (int k = firstMarked; k <= lastMarked; ++k)
            remove(w[k]);
        return resume;
    }
};

// Removes the turned-over stretches of subpath [start, end) of the shifted polyline and writes
// what remains at out. Returns the number of nodes written.
int crvRepairSubpath(const std::vector<POINT>& unshifted, POINT* points, BYTE* types, int start, int end, int out,
                     LONG distance)
{
    int n = end - start;
    CrvOffsetRing ring;
    ring.closed = n >= 2 && crvSamePoint(unshifted[start], unshifted[end - 1]);
    ring.distance = distance;
    int m = ring.closed ? n - 1 : n;
    ring.orig.assign(unshifted.begin() + start, unshifted.begin() + start + m);
    ring.moved.assign(points + start, points + start + m);
    ring.live.assign(m, true);
    ring.next.resize(m);
    ring.prev.resize(m);
    for (int k = 0; k < m; ++k) {
        ring.next[k] = k + 1 < m ? k + 1 : (ring.closed ? 0 : -1);
        ring.prev[k] = k > 0 ? k - 1 : (ring.closed ? m - 1 : -1);
    }
    std::vector<BYTE> ringTypes(types + start, types + start + m);
    BYTE closingType = types[end - 1];

    bool changed = false;
    for (int k = 0; k < m && m >= 2;) {
        int b = ring.live[k] ? ring.next[k] : -1;
        if (b < 0 || !ring.displacementsCross(k, b)) {
            ++k;
            continue;
        }
        changed = true;
        int resume = ring.repair(k, b);
        if (resume < 0)
            return 0;
        // Windows only move on: a resume point at or before k means the window wrapped.
        k = resume > k ? resume : m;
    }

    int first = out;
    for (int k = 0; k < m; ++k) {
        if (!ring.live[k])
            continue;
        points[out] = ring.moved[k];
        types[out] = ringTypes[k];
        ++out;
    }
    if (out == first)
        return 0;
    if (changed)
        types[first] = NodeMoveTo;
    if (ring.closed) {
        points[out] = points[first];
        types[out] = closingType;
        ++out;
    }
    return out - first;
}

} // namespace

void CrvCumulativeLengths(const POINT* points, const BYTE* types, int count, LONG* lengths)
{
    if (!lengths)
        return;
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && CrvNodeKind(types[i]) == NodeLineTo)
            sum += crvDistance(points[i - 1], points[i]);
        lengths[i] = crvClampLong(sum);
    }
}

LONG CrvPolylineLength(const POINT* points, const BYTE* types, int first, int last)
{
    int64_t sum = 0;
    for (int i = std::max(first, 0) + 1; i <= last; ++i) {
        if (CrvNodeKind(types[i]) == NodeLineTo)
            sum += crvDistance(points[i - 1], points[i]);
    }
    return crvClampLong(sum);
}

int CrvNormal256(POINT* vector)
{
    double dx = vector->x;
    double dy = vector->y;
    double length = std::trunc(std::sqrt(dx * dx + dy * dy));
    if (length == 0)
        return 1;
    vector->x = crvRoundHalfAway(256.0 * dy / length);
    vector->y = crvRoundHalfAway(-256.0 * dx / length);
    return 1;
}

int CrvSideOfLine(POINT p0, POINT p1, POINT point)
{
    double cross = (double(point.y) - p0.y) * (double(p1.x) - p0.x) - (double(p1.y) - p0.y) * (double(point.x) - p0.x);
    cross = std::clamp(cross, -2147483648.0, 2147483647.0);
    return (cross > 0) - (cross < 0);
}

POINT CrvJoinOffset(POINT a, POINT b, POINT c)
{
    double ux = double(c.x) - b.x;
    double uy = double(c.y) - b.y;
    double length = std::trunc(std::sqrt(ux * ux + uy * uy));
    Angle theta = GeomVectorAngle(b.x, b.y, a.x, a.y, c.x, c.y);
    float w = 0.0f;
    if (theta != 0) {
        Angle half = theta / 2;
        w = static_cast<float>(256.0 / std::tan((half < 0 ? -half : half) * 0.000001 * 0.017453292519943));
    }
    float px = float(b.x);
    float py = float(b.y);
    // A zero-length next segment has no direction to walk along: the node stays.
    if (length != 0) {
        float f = w / float(length);
        px = float(b.x) + f * float(ux);
        py = float(b.y) + f * float(uy);
        POINT n = {LONG(ux), LONG(uy)};
        CrvNormal256(&n);
        float sign = theta >= 0 ? 1.0f : -1.0f;
        px += sign * float(n.x);
        py += sign * float(n.y);
    }
    const float limit = 352321536.0f;
    int64_t ox = int64_t(std::clamp(px, -limit, limit)) - b.x;
    int64_t oy = int64_t(std::clamp(py, -limit, limit)) - b.y;
    if (theta < 0) {
        ox = -ox;
        oy = -oy;
    }
    return POINT{crvClampLong(ox), crvClampLong(oy)};
}

int CrvNodeOffsets(POINT* offsets, const POINT* points, const BYTE* types, int count)
{
    int start = 0;
    for (int i = 0; i < count; ++i) {
        if (i == 0 || CrvNodeKind(types[i]) != NodeLineTo) {
            start = i;
            offsets[i] = i + 1 < count ? crvNormalOf(points[i], points[i + 1]) : POINT{0, 0};
        } else if (i + 1 < count && CrvNodeKind(types[i + 1]) == NodeLineTo) {
            offsets[i] = CrvJoinOffset(points[i - 1], points[i], points[i + 1]);
        } else if (crvSamePoint(points[i], points[start])) {
            offsets[i] = CrvJoinOffset(points[i - 1], points[i], points[start + 1]);
            offsets[start] = offsets[i];
        } else {
            offsets[i] = crvNormalOf(points[i - 1], points[i]);
        }
    }
    return 1;
}

int CrvOffsetPolyline(POINT* points, BYTE* types, int count, LONG distance)
{
    if (distance == 0 || count <= 0)
        return count;
    try {
        std::vector<POINT> unshifted(points, points + count);
        std::vector<POINT> offsets(size_t(count), POINT{0, 0});
        CrvNodeOffsets(offsets.data(), points, types, count);
        for (int i = 0; i < count; ++i)
            points[i] = crvShift(points[i], offsets[i], distance);
        int out = 0;
        for (int start = 0; start < count;) {
            int end = crvSubpathEnd(types, start, count);
            out += crvRepairSubpath(unshifted, points, types, start, end, out, distance);
            start = end;
        }
        CrvRemoveLoops(points, types, &out);
        return out;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int CrvRemoveLoops(POINT* points, BYTE* types, int* count)
{
    int n = *count;
    for (int start = 0; start < n;) {
        int end = crvSubpathEnd(types, start, n);
        bool closed = end - start >= 2 && crvSamePoint(points[start], points[end - 1]);
        int64_t total = CrvPolylineLength(points, types, start, end - 1);
        for (int r = start + 1; r < end;) {
            bool cut = false;
            for (int i = r + 2; i < end && !cut; ++i) {
                // The first and last segment of a closed subpath meet at its start by design.
                if (closed && r == start + 1 && i == end - 1)
                    continue;
                LONG x = 0;
                LONG y = 0;
                if (!GeomIntersectLines(points[r - 1].x, points[r - 1].y, points[r].x, points[r].y, points[i - 1].x,
                                        points[i - 1].y, points[i].x, points[i].y, &x, &y, TRUE, nullptr, nullptr))
                    continue;
                POINT cross = {x, y};
                int64_t loop = crvDistance(cross, points[r]) + CrvPolylineLength(points, types, r, i - 1) +
                               crvDistance(points[i - 1], cross);
                cut = true;
                if (!closed || loop <= total / 2) {
                    // Cut the loop out: the crossing takes node r's place.
                    int firstGone = r;
                    if (!crvSamePoint(cross, points[r - 1])) {
                        points[r] = cross;
                        types[r] = NodeLineTo;
                        firstGone = r + 1;
                    }
                    // The closing node of a closed subpath stays, even where the crossing is it.
                    int lastGone = crvSamePoint(cross, points[i]) && !(closed && i == end - 1) ? i : i - 1;
                    int before = n;
                    crvDeleteNodes(points, types, n, firstGone, lastGone);
                    end -= before - n;
                } else {
                    // The loop is the outline to keep: the subpath becomes crossing, nodes r to
                    // i - 1, crossing.
                    std::vector<POINT> kept(points + r, points + i);
                    std::vector<BYTE> keptTypes(types + r, types + i);
                    BYTE closingType = types[end - 1];
                    int w = start;
                    points[w] = cross;
                    types[w++] = NodeMoveTo;
                    for (size_t k = 0; k < kept.size(); ++k) {
                        if (crvSamePoint(kept[k], points[w - 1]))
                            continue;
                        points[w] = kept[k];
                        types[w++] = keptTypes[k];
                    }
                    if (!crvSamePoint(points[w - 1], cross)) {
                        points[w] = cross;
                        types[w++] = closingType;
                    } else {
                        types[w - 1] = closingType;
                    }
                    crvDeleteNodes(points, types, n, w, end - 1);
                    end = w;
                    total = CrvPolylineLength(points, types, start, end - 1);
                    r = start + 1;
                }
            }
            // After a cut the segment now ending at r is tested again: every cut removes nodes.
            if (!cut)
                ++r;
        }
        start = end;
    }
    *count = n;
    return 1;
}
