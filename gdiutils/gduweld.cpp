// Welding: a path whose subpaths cross themselves or overlap becomes the outline of the area
// they cover together. Each subpath is first cut at its self-crossings into loops; then the
// closed subpaths are merged at their mutual crossings, tracing from each crossing along the
// subpath that leaves the other's area, so that only the outer boundary and true holes remain.
// The weld works on the world points: parameters along segments are doubles, curves are
// flattened only to find crossings, and the output keeps curves as curves.
#include "gdiutils/gdiutils_internal.h"

#include "foundation/mem.h"
#include "foundation/uiutil.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// One crossing of two subpaths, seen from one of them.
struct GduWeldCrossing {
    double t;        // on this subpath's segment
    double otherT;   // on the other's
    int32_t node;    // the segment's end node (in the whole path)
    int32_t otherNode;
    int32_t other;   // the other subpath
    int32_t partner; // the same crossing in the other subpath's array
    int32_t direction; // 1: tracing leaves here along the other subpath
    BYTE removed;
};

// A subpath of the merge stage and its crossings.
struct GduWeldEntry {
    std::vector<GduWeldCrossing> crossings;
    int32_t start;
    int32_t nodeCount;
    int32_t orientation;
    int32_t nested;
};

// One self-crossing position of a subpath; each crossing has two, mirrors of each other.
struct GduSelfCrossing {
    double t1, t2;
    int32_t node1, node2;
    int32_t mirror;
    BYTE used;
};

namespace {

constexpr int kWeldBlockPoints = 4096;
constexpr int kWeldAppendedPoints = 8000;
constexpr int kWeldOutputPoints = 4095;
constexpr int kSelfCrossings = 1024;
constexpr double kWeldNear = 0.003;

// A segment with its box and its straight pieces (one for a line).
struct WeldSegment {
    int node;
    bool curve;
    POINT box[2];
    std::vector<POINT> pieces;
};

std::vector<WeldSegment> weldSegments(const POINT* points, const BYTE* types, int start, int end)
{
    std::vector<WeldSegment> segments;
    for (int i = start + 1; i < end; ++i) {
        const BYTE kind = gduKind(types[i]);
        WeldSegment s;
        s.node = i;
        if (kind == 0x40) {
            s.curve = false;
            gduPointsBox(points + i - 1, 2, s.box);
            s.pieces = {points[i - 1], points[i]};
        } else if (kind == 0x80 && i - 3 >= start) {
            s.curve = true;
            gduCurveBox(points + i - 3, s.box);
            const int m = GduBezierSegmentCount(nullptr, points + i - 3);
            s.pieces.resize(size_t(m) + 1);
            GduFlattenBezier(points + i - 3, s.pieces.data(), m);
        } else {
            continue;
        }
        segments.push_back(std::move(s));
    }
    return segments;
}

// Calls found(ta, tb, relation, a piece, b piece) for every meeting of two segments' pieces,
// the parameters taken over each whole segment. Stops with false as soon as found does.
template <class Found>
bool weldCrossSegments(const WeldSegment& a, const WeldSegment& b, Found found)
{
    if (!gduBoxesMeet(a.box, b.box))
        return true;
    const int ma = int(a.pieces.size()) - 1, mb = int(b.pieces.size()) - 1;
    for (int p = 0; p < ma; ++p) {
        POINT boxA[2];
        gduPointsBox(&a.pieces[size_t(p)], 2, boxA);
        if (!gduBoxesMeet(boxA, b.box))
            continue;
        for (int q = 0; q < mb; ++q) {
            POINT boxB[2];
            gduPointsBox(&b.pieces[size_t(q)], 2, boxB);
            if (!gduBoxesMeet(boxA, boxB))
                continue;
            const POINT* pa = &a.pieces[size_t(p)];
            const POINT* pb = &b.pieces[size_t(q)];
            POINT meeting{0, 0};
            const int relation = GduClassifySegments(pa, pb, &meeting);
            double ta = 0, tb = 0;
            int kind = 0;
            if (GduCrossingParameters(pa, pb, &meeting, &ta, &tb, relation, &kind) &&
                !found((p + ta) / ma, (q + tb) / mb, relation, pa, pb))
                return false;
        }
    }
    return true;
}

// Path order: by end node, then parameter.
bool weldBefore(int nodeA, double tA, int nodeB, double tB)
{
    return nodeA != nodeB ? nodeA < nodeB : tA < tB;
}

// The loops of one subpath's trace, each a run of nodes in the blocks.
struct WeldLoop {
    int32_t start;
    int32_t length;
    int32_t dropped;
};

struct WeldBlocks {
    MemHandle pointsHandle = 0, typesHandle = 0;
    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = 0;

    bool allocate()
    {
        void* p = nullptr;
        void* t = nullptr;
        if (!MemAllocLocked(&pointsHandle, &p, kWeldBlockPoints * sizeof(POINT)))
            return false;
        if (!MemAllocLocked(&typesHandle, &t, kWeldBlockPoints)) {
            MemFreeHandle(&pointsHandle);
            return false;
        }
        points = static_cast<POINT*>(p);
        types = static_cast<BYTE*>(t);
        return true;
    }
    void release()
    {
        MemFreeHandle(&pointsHandle);
        MemFreeHandle(&typesHandle);
    }
};

// Drops ends that add nothing: a last line to the point before it, a last curve of four equal
// points.
void weldDropDegenerateEnds(POINT* points, BYTE* types, int* position, int floor)
{
    for (;;) {
        const int last = *position - 1;
        if (last <= floor)
            return;
        const BYTE kind = gduKind(types[last]);
        auto same = [&](int a, int b) { return points[a].x == points[b].x && points[a].y == points[b].y; };
        if (kind == 0x40 && same(last, last - 1)) {
            --*position;
        } else if (kind == 0x80 && last - 3 >= floor && same(last, last - 1) && same(last, last - 2) &&
                   same(last, last - 3)) {
            *position -= 3;
        } else {
            return;
        }
    }
}

// Self-crossings of one subpath (nodes 0 .. count - 1), 0 when the table would overflow.
bool weldFindSelfCrossings(const POINT* points, const BYTE* types, int count, int room,
                           std::vector<GduSelfCrossing>& found)
{
    const std::vector<WeldSegment> segments = weldSegments(points, types, 0, count);
    for (size_t i = 0; i < segments.size(); ++i) {
        // Two lines in a row meet only at their joint, but a curve can bend back across the
        // segment after it (or the one before it across itself): that pair is tested too, its
        // joint left out.
        const bool nextToo = i + 1 < segments.size() && (segments[i].curve || segments[i + 1].curve);
        for (size_t j = nextToo ? i + 1 : i + 2; j < segments.size(); ++j) {
            const WeldSegment &a = segments[i], &b = segments[j];
            const bool adjacent = j == i + 1;
            bool ok = weldCrossSegments(a, b, [&](double ta, double tb, int, const POINT*, const POINT*) {
                if (adjacent && ta >= 1 - kWeldNear && tb <= kWeldNear)
                    return true;
                if (b.curve) {
                    if (ta == 1 && tb == 0)
                        return true;
                } else if (!found.empty()) {
                    // Both sides of a piece joint may report one meeting.
                    const GduSelfCrossing& last = found.back();
                    if ((last.node1 == a.node && std::fabs(last.t1 - ta) < kWeldNear) ||
                        (last.node2 == b.node && std::fabs(last.t2 - tb) < kWeldNear))
                        return true;
                }
                if (int(found.size()) >= room)
                    return false;
                found.push_back({ta, tb, a.node, b.node, -1, 0});
                return true;
            });
            if (!ok)
                return false;
        }
    }
    return true;
}

} // namespace

int GduWeldSubpath(const POINT* points, const BYTE* types, int count, MemHandle* outPoints, MemHandle* outTypes,
                   int* outCount, int loopFilter, int orientation, int* changed)
{
    *outPoints = *outTypes = 0;
    *outCount = 0;
    if (!points || !types || count < 1 || count > kWeldBlockPoints)
        return 0;
    const bool open = !(types[0] & GduNodeClose);
    std::vector<GduSelfCrossing> records;
    WeldBlocks out;
    try {
        records.reserve(kSelfCrossings);
        if (!weldFindSelfCrossings(points, types, count, open ? kSelfCrossings - 1 : kSelfCrossings, records))
            return 0;
        if (!out.allocate())
            return 0;
        if (records.empty()) {
            std::copy(points, points + count, out.points);
            std::copy(types, types + count, out.types);
            *outPoints = out.pointsHandle;
            *outTypes = out.typesHandle;
            *outCount = count;
            return 1;
        }
        // An open subpath is joined end to start, so its trace can run on past its end.
        int firstSegment = 1;
        while (firstSegment < count && gduKind(types[firstSegment]) == 0xC0)
            ++firstSegment;
        if (open)
            records.push_back({1.0, 0.0, count - 1, firstSegment, -1, 0});
        // Each crossing is met twice along the subpath: once at each of its positions.
        const size_t crossings = records.size();
        records.reserve(crossings * 2);
        for (size_t k = 0; k < crossings; ++k) {
            const GduSelfCrossing r = records[k];
            records.push_back({r.t2, r.t1, r.node2, r.node1, int32_t(k), 0});
            records[k].mirror = int32_t(crossings + k);
        }
        std::vector<int> order(records.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = int(k);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return weldBefore(records[size_t(a)].node1, records[size_t(a)].t1,
                                               records[size_t(b)].node1, records[size_t(b)].t1);
        });
        std::vector<int> rank(records.size());
        std::vector<GduSelfCrossing> sorted(records.size());
        for (size_t k = 0; k < order.size(); ++k)
            rank[size_t(order[k])] = int(k);
        for (size_t k = 0; k < order.size(); ++k) {
            sorted[k] = records[size_t(order[k])];
            sorted[k].mirror = rank[size_t(sorted[k].mirror)];
        }
        records.swap(sorted);
        if (open)
            records.back().used = 1;

        // Trace the loops: from a position to the next one along the subpath, then on from the
        // other position of the crossing reached.
        std::vector<std::pair<int, int>> loops; // start, length
        const int n = int(records.size());
        for (int first = 0; first < n; ++first) {
            if (records[size_t(first)].used)
                continue;
            const int loopStart = out.count;
            if (out.count >= kWeldBlockPoints - 1)
                return out.release(), 0;
            out.points[out.count] = gduSegmentPointAt(points, types, records[size_t(first)].node1,
                                                records[size_t(first)].t1);
            out.types[out.count++] = BYTE(0x04 | (types[0] & GduNodeClose));
            int current = first;
            for (int guard = 0;; ++guard) {
                if (guard > n)
                    return out.release(), 0;
                GduSelfCrossing& r = records[size_t(current)];
                r.used = 1;
                const int next = (current + 1) % n;
                const GduSelfCrossing& q = records[size_t(next)];
                if (!GduEmitPathPiece(1, points, types, count, r.node1, r.t1, q.node1, q.t1, out.points, out.types,
                                      &out.count, kWeldBlockPoints - 1))
                    return out.release(), 0;
                current = q.mirror;
                if (current == first || current == records[size_t(first)].mirror)
                    break;
            }
            const int last = out.count - 1;
            if (last <= loopStart)
                continue;
            out.types[last] = BYTE((out.types[last] & ~GduNodeClose) | (types[0] & GduNodeClose) | (open ? 0x04 : 0));
            if (!open || !loops.empty())
                out.points[last] = out.points[loopStart];
            loops.push_back({loopStart, out.count - loopStart});
        }
        if (loopFilter) {
            MemHandle tableHandle = 0;
            void* tablePointer = nullptr;
            if (!MemAllocLockedChecked(&tableHandle, &tablePointer, DWORD(sizeof(WeldLoop) * std::max<size_t>(loops.size(), 1)),
                                       "gdiutils\\tslweld1", 844))
                return out.release(), 0;
            auto* table = static_cast<WeldLoop*>(tablePointer);
            for (size_t k = 0; k < loops.size(); ++k) {
                const int start = loops[k].first, length = loops[k].second;
                const bool nested = PathPointNested(out.points, out.types, out.count, start, 1) &&
                                    PathPointNested(out.points, out.types, out.count, start, length / 2);
                const int turning = PathTrapezoidSum(out.points + start, length) > 0 ? 1 : 0;
                const int wanted = orientation ? 1 : 0;
                table[k] = {start, length, (nested && turning == wanted) || (!nested && turning != wanted)};
            }
            int packed = 0;
            for (size_t k = 0; k < loops.size(); ++k) {
                if (table[k].dropped)
                    continue;
                std::copy(out.points + table[k].start, out.points + table[k].start + table[k].length,
                          out.points + packed);
                std::copy(out.types + table[k].start, out.types + table[k].start + table[k].length,
                          out.types + packed);
                packed += table[k].length;
            }
            out.count = packed;
            MemFreeHandle(&tableHandle);
        }
    } catch (const std::bad_alloc&) {
        out.release();
        return 0;
    }
    *outPoints = out.pointsHandle;
    *outTypes = out.typesHandle;
    *outCount = out.count;
    if (changed)
        *changed = 1;
    return 1;
}

namespace {

// The merge stage's crossings: every closed subpath against every later one.
bool weldFindMutualCrossings(const POINT* points, const BYTE* types, std::vector<GduWeldEntry>& entries, int key)
{
    const size_t n = entries.size();
    std::vector<std::vector<WeldSegment>> segments(n);
    auto closed = [&](size_t i) { return (types[entries[i].start] & GduNodeClose) != 0; };
    for (size_t i = 0; i < n; ++i)
        if (closed(i))
            segments[i] = weldSegments(points, types, entries[i].start, entries[i].start + entries[i].nodeCount);
    for (size_t i = 0; i < n; ++i) {
        if (!closed(i))
            continue;
        for (size_t j = i + 1; j < n; ++j) {
            if (!closed(j))
                continue;
            GduWeldEntry &a = entries[i], &b = entries[j];
            for (const WeldSegment& sa : segments[i]) {
                for (const WeldSegment& sb : segments[j]) {
                    weldCrossSegments(sa, sb, [&](double ta, double tb, int relation, const POINT* pa, const POINT* pb) {
                        const double dxa = double(pa[1].x) - pa[0].x, dya = double(pa[1].y) - pa[0].y;
                        const double dxb = double(pb[1].x) - pb[0].x, dyb = double(pb[1].y) - pb[0].y;
                        const double c = dyb * dxa - dya * dxb;
                        int direction = (c > 0 && key == 1) || (c < 0 && key == 0);
                        if (key != a.orientation && !a.nested)
                            direction ^= 1;
                        if (key != b.orientation && !b.nested)
                            direction ^= 1;
                        // Collinear pieces meeting where one starts, at the very end of a's
                        // segment: the next segment meets them again.
                        if (relation == GduRelCollinear && ta >= 0.997)
                            return true;
                        a.crossings.push_back({ta, tb, sa.node, sb.node, int32_t(j), -1, direction, 0});
                        return true;
                    });
                }
            }
        }
    }
    // Each crossing is recorded in the other subpath's array too, seen from there.
    for (size_t i = 0; i < n; ++i) {
        const size_t own = entries[i].crossings.size();
        for (size_t k = 0; k < own; ++k) {
            GduWeldCrossing& r = entries[i].crossings[k];
            if (r.other < int32_t(i) || r.partner >= 0)
                continue;
            GduWeldEntry& o = entries[size_t(r.other)];
            r.partner = int32_t(o.crossings.size());
            o.crossings.push_back({r.otherT, r.t, r.otherNode, r.node, int32_t(i), int32_t(k), r.direction ^ 1, 0});
        }
    }
    return true;
}

// Sorts every subpath's crossings along it, keeping partners right.
void weldSortCrossings(std::vector<GduWeldEntry>& entries)
{
    std::vector<std::vector<int>> rank(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& list = entries[i].crossings;
        std::vector<int> order(list.size());
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = int(k);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return weldBefore(list[size_t(a)].node, list[size_t(a)].t, list[size_t(b)].node,
                                               list[size_t(b)].t);
        });
        rank[i].resize(list.size());
        std::vector<GduWeldCrossing> sorted(list.size());
        for (size_t k = 0; k < order.size(); ++k) {
            rank[i][size_t(order[k])] = int(k);
            sorted[k] = list[size_t(order[k])];
        }
        list.swap(sorted);
    }
    for (auto& e : entries)
        for (auto& r : e.crossings)
            r.partner = rank[size_t(r.other)][size_t(r.partner)];
}

void weldRemove(std::vector<GduWeldEntry>& entries, size_t i, size_t k)
{
    GduWeldCrossing& r = entries[i].crossings[k];
    r.removed = 1;
    entries[size_t(r.other)].crossings[size_t(r.partner)].removed = 1;
}

// Packs removed crossings out of every array and renumbers the partners.
void weldPack(std::vector<GduWeldEntry>& entries)
{
    std::vector<std::vector<int>> index(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        int kept = 0;
        for (const auto& r : entries[i].crossings)
            index[i].push_back(r.removed ? -1 : kept++);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& list = entries[i].crossings;
        std::vector<GduWeldCrossing> packed;
        for (auto r : list)
            if (!r.removed) {
                r.partner = index[size_t(r.other)][size_t(r.partner)];
                packed.push_back(r);
            }
        list.swap(packed);
    }
}

// Crossings where two subpaths only touch: two neighbours with the same other subpath and the
// same direction, or a subpath met only once.
void weldDropTouchingCrossings(std::vector<GduWeldEntry>& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& list = entries[i].crossings;
        const size_t n = list.size();
        if (n == 1) {
            weldRemove(entries, i, 0);
            continue;
        }
        for (size_t k = 0; k < n; ++k) {
            if (list[k].removed)
                continue;
            for (size_t step = 1; step < n; ++step) {
                const size_t m = (k + step) % n;
                if (list[m].removed || list[m].other != list[k].other)
                    continue;
                if (list[m].direction == list[k].direction) {
                    if (list[m].t < kWeldNear)
                        weldRemove(entries, i, m);
                    else if (list[k].t < kWeldNear)
                        weldRemove(entries, i, k);
                    else
                        weldRemove(entries, i, m);
                }
                break;
            }
        }
    }
    weldPack(entries);
}

// Crossings lying inside the union: after a crossing where tracing leaves this subpath, the
// run of crossings up to where the count of entries and exits balances again.
void weldDropNestedCrossings(std::vector<GduWeldEntry>& entries)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        auto& list = entries[i].crossings;
        const int n = int(list.size());
        if (n < 4)
            continue;
        auto nextKept = [&](int k) {
            for (int step = 1; step <= n; ++step)
                if (!list[size_t((k + step) % n)].removed)
                    return (k + step) % n;
            return k;
        };
        for (int k0 = 0; k0 < n; ++k0) {
            if (list[size_t(k0)].removed || list[size_t(k0)].direction != 0)
                continue;
            const int k = nextKept(k0);
            if (k == k0 || list[size_t(k)].direction != 1)
                continue;
            int balance = 0, end = k;
            for (int step = 0;; ++step) {
                const int m = (k + step) % n;
                balance += list[size_t(m)].direction ? 1 : -1;
                if (balance == 0) {
                    end = m;
                    break;
                }
                if (balance > n) {
                    end = 0;
                    break;
                }
            }
            for (int m = (k + 1) % n; m != end && m != k; m = (m + 1) % n)
                if (!list[size_t(m)].removed)
                    weldRemove(entries, i, size_t(m));
        }
    }
    weldPack(entries);
}

} // namespace

int GduWeldSubpaths(const POINT* points, const BYTE* types, int count, POINT* outPoints, BYTE* outTypes,
                    int* outCount, int key, int nesting, int* changed)
{
    *outCount = 0;
    if (!points || !types || count < 1)
        return 0;
    try {
        // Subpaths are turned on a copy: outer ones to the key's direction, nested ones against it.
        std::vector<POINT> pts(points, points + count);
        std::vector<BYTE> tps(types, types + count);
        std::vector<GduWeldEntry> entries;
        for (int start = 0; start < count;) {
            const int end = gduSubpathEnd(tps.data(), count, start);
            GduWeldEntry e;
            e.start = start;
            e.nodeCount = end - start;
            e.orientation = PathTrapezoidSum(pts.data() + start, e.nodeCount) >= 0 ? 1 : 0;
            e.nested = 0;
            entries.push_back(std::move(e));
            start = end;
        }
        for (GduWeldEntry& e : entries) {
            if (!nesting && (tps[size_t(e.start)] & GduNodeClose))
                e.nested = PathPointNested(pts.data(), tps.data(), count, e.start, 0) &&
                           PathPointNested(pts.data(), tps.data(), count, e.start, e.nodeCount / 2);
            if (!nesting && ((!e.nested && e.orientation != key) || (e.nested && e.orientation == key))) {
                GduReverseSubpath(pts.data() + e.start, tps.data() + e.start, e.nodeCount);
                e.orientation = e.nested ? !key : key;
            }
        }
        UiStepBusyCursor();
        weldFindMutualCrossings(pts.data(), tps.data(), entries, key);
        UiStepBusyCursor();
        weldSortCrossings(entries);
        weldDropTouchingCrossings(entries);
        weldDropNestedCrossings(entries);
        UiStepBusyCursor();

        // Trace: from a crossing where the outline leaves its subpath, along the other subpath
        // to that one's next crossing, and so on round to the start.
        int position = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            for (size_t k = 0; k < entries[i].crossings.size(); ++k) {
                GduWeldCrossing& first = entries[i].crossings[k];
                if (first.removed || first.direction != 1)
                    continue;
                const int loopStart = position;
                if (position >= kWeldOutputPoints)
                    return 0;
                outPoints[position] = gduSegmentPointAt(pts.data(), tps.data(), first.node, first.t);
                outTypes[position++] = 0x0C;
                size_t ci = i, ck = k;
                for (int guard = 0;; ++guard) {
                    if (guard > 2 * count + 2)
                        return 0;
                    GduWeldCrossing& r = entries[ci].crossings[ck];
                    const size_t pi = size_t(r.other), pk = size_t(r.partner);
                    GduWeldCrossing& partner = entries[pi].crossings[pk];
                    r.removed = partner.removed = 1; // used
                    const size_t nk = (pk + 1) % entries[pi].crossings.size();
                    const GduWeldCrossing& next = entries[pi].crossings[nk];
                    if (!GduEmitPathPiece(1, pts.data(), tps.data(), count, partner.node, partner.t, next.node, next.t,
                                          outPoints, outTypes, &position, kWeldOutputPoints))
                        return 0;
                    weldDropDegenerateEnds(outPoints, outTypes, &position, loopStart);
                    ci = pi;
                    ck = nk;
                    if ((ci == i && ck == k) || (ci == size_t(first.other) && ck == size_t(first.partner)))
                        break;
                }
                const int last = position - 1;
                outTypes[last] = BYTE((outTypes[last] | GduNodeClose) & ~GduNodeJoint);
                outPoints[last] = outPoints[loopStart];
            }
        }
        for (const GduWeldEntry& e : entries) {
            if (!e.crossings.empty())
                continue;
            if (position + e.nodeCount > kWeldOutputPoints)
                return 0;
            std::copy(pts.begin() + e.start, pts.begin() + e.start + e.nodeCount, outPoints + position);
            std::copy(tps.begin() + e.start, tps.begin() + e.start + e.nodeCount, outTypes + position);
            position += e.nodeCount;
        }
        *outCount = position;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (changed)
        *changed = 1;
    return 1;
}

int GduWeldPath(const POINT* points, const BYTE* types, int count, POINT* outPoints, BYTE* outTypes, int* outCount,
                int capacity, int loopFilter, int nesting, int* changed)
{
    if (changed)
        *changed = 0;
    *outCount = 0;
    if (!points || !types || count <= 0 || !outPoints || !outTypes || capacity <= 0)
        return 0;
    try {
        std::vector<POINT> appended;
        std::vector<BYTE> appendedTypes;
        double total = 0;
        int subpaths = 0, anyChanged = 0;
        for (int i = 0; i < count;) {
            // A run of moves starts one subpath, at its last move.
            int start = i;
            while (start + 1 < count && gduKind(types[start + 1]) == 0)
                ++start;
            const int end = gduSubpathEnd(types, count, start);
            UiStepBusyCursor();
            const double sum = PathTrapezoidSum(points + start, end - start);
            total += sum;
            MemHandle hp = 0, ht = 0;
            int n = 0, crossed = 0;
            if (!GduWeldSubpath(points + start, types + start, end - start, &hp, &ht, &n, loopFilter, sum >= 0 ? 1 : 0,
                                &crossed))
                return 0;
            const auto* p = static_cast<const POINT*>(MemLock(hp, 0));
            const auto* t = static_cast<const BYTE*>(MemLock(ht, 0));
            const bool fits = p && t && appended.size() + size_t(n) <= size_t(kWeldAppendedPoints);
            if (fits) {
                appended.insert(appended.end(), p, p + n);
                appendedTypes.insert(appendedTypes.end(), t, t + n);
            }
            MemFreeHandle(&hp);
            MemFreeHandle(&ht);
            if (!fits)
                return 0;
            anyChanged |= crossed;
            ++subpaths;
            i = end;
        }
        std::vector<POINT> result;
        std::vector<BYTE> resultTypes;
        if (subpaths < 2) {
            result.swap(appended);
            resultTypes.swap(appendedTypes);
        } else {
            result.resize(kWeldOutputPoints);
            resultTypes.resize(kWeldOutputPoints);
            int n = 0;
            if (!GduWeldSubpaths(appended.data(), appendedTypes.data(), int(appended.size()), result.data(),
                                 resultTypes.data(), &n, total > 0 ? 1 : 0, nesting, nullptr))
                return 0;
            result.resize(size_t(n));
            resultTypes.resize(size_t(n));
            anyChanged = 1;
        }
        // A leading move followed by another move starts nothing.
        if (result.size() >= 2 && gduKind(resultTypes[1]) == 0) {
            result.erase(result.begin());
            resultTypes.erase(resultTypes.begin());
        }
        if (int(result.size()) > capacity)
            return 0;
        std::copy(result.begin(), result.end(), outPoints);
        std::copy(resultTypes.begin(), resultTypes.end(), outTypes);
        *outCount = int(result.size());
        if (changed)
            *changed = anyChanged;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}
