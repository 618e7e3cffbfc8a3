// Joining the open ends of paths in place: two ends of one subpath close it at their
// midpoint; ends of two subpaths make one subpath of them, turning either round so that the
// joined ends meet. Reversing a subpath keeps every node carrying the kind of the segment that
// arrives at it.
#include "foundation/crv_internal.h"

#include <algorithm>
#include <vector>

namespace {

bool joinIsOpenStart(const BYTE* types, int i)
{
    return CrvNodeKind(types[i]) == NodeMoveTo && !(types[i] & NodeClosed);
}

bool joinIsOpenEnd(const BYTE* types, int count, int i)
{
    return !crvIsControl(types[i]) && CrvNodeKind(types[i]) != NodeMoveTo && !(types[i] & NodeClosed) &&
           crvSubpathLast(types, count, i) == i;
}

bool joinIsEnd(const BYTE* types, int count, int i)
{
    return i >= 0 && i < count && (joinIsOpenStart(types, i) || joinIsOpenEnd(types, count, i));
}

POINT joinMidpoint(POINT a, POINT b)
{
    return {LONG((int64_t(a.x) + b.x) / 2), LONG((int64_t(a.y) + b.y) / 2)};
}

} // namespace

int CrvReverseSubpath(POINT* points, BYTE* types, int count, int i, int node)
{
    if (i < 0 || i >= count)
        return node;
    const int start = crvSubpathStart(types, i), end = crvSubpathLast(types, count, i);
    std::reverse(points + start, points + end + 1);
    std::reverse(types + start, types + end + 1);
    // Each node takes the kind of the segment now arriving at it: the kind of the node before
    // it, or a curve end after a control point.
    for (int j = end; j > start; --j) {
        if (crvIsControl(types[j]))
            continue;
        const BYTE before = types[j - 1];
        BYTE kind = CrvNodeKind(before);
        if (crvIsControl(before))
            kind = NodeCurveTo;
        else if (kind == NodeMoveTo)
            kind = NodeLineTo;
        types[j] = static_cast<BYTE>((types[j] & ~NodeKindMask) | kind);
    }
    types[start] = static_cast<BYTE>(types[start] & ~NodeKindMask);
    if (types[start] & NodeClosed) {
        // Of a closed pair only the move-to is shown.
        types[start] |= NodeVisible;
        if (types[end] & NodeClosed)
            types[end] = static_cast<BYTE>(types[end] & ~NodeVisible);
    }
    return node >= start && node <= end ? start + end - node : node;
}

int CrvJoinEnds(POINT* points, BYTE* types, int count, int a, int b, int* joined)
{
    if (!joinIsEnd(types, count, a) || !joinIsEnd(types, count, b) || a == b)
        return -2;
    const int startA = crvSubpathStart(types, a), startB = crvSubpathStart(types, b);
    if (startA == startB) {
        // The two ends of one subpath: it closes where they meet.
        const int start = startA, end = crvSubpathLast(types, count, a);
        const POINT mid = joinMidpoint(points[start], points[end]);
        points[start] = points[end] = mid;
        types[start] |= NodeClosed | NodeVisible;
        types[end] = static_cast<BYTE>((types[end] | NodeClosed) & ~NodeVisible);
        const int n = CrvNormalizeNodes(points, types, count);
        if (joined)
            *joined = start;
        return n;
    }
    // Make a the end of its subpath and b the start of its own.
    if (joinIsOpenStart(types, a))
        a = CrvReverseSubpath(points, types, count, a, a);
    if (joinIsOpenEnd(types, count, b))
        b = CrvReverseSubpath(points, types, count, b, b);
    const int endB = crvSubpathLast(types, count, b);
    const POINT mid = joinMidpoint(points[a], points[b]);
    points[a] = mid;
    // Subpath b without its move-to follows a directly.
    std::vector<POINT> p;
    std::vector<BYTE> t;
    p.reserve(size_t(count));
    t.reserve(size_t(count));
    int joinedAt = -1;
    for (int i = 0; i < count; ++i) {
        if (i >= b && i <= endB)
            continue;
        p.push_back(points[i]);
        t.push_back(types[i]);
        if (i == a) {
            joinedAt = int(p.size()) - 1;
            p.insert(p.end(), points + b + 1, points + endB + 1);
            t.insert(t.end(), types + b + 1, types + endB + 1);
        }
    }
    std::copy(p.begin(), p.end(), points);
    std::copy(t.begin(), t.end(), types);
    const int n = CrvNormalizeNodes(points, types, int(p.size()));
    if (joined)
        *joined = joinedAt;
    return n;
}

int CrvJoinTwoPairs(POINT* points, BYTE* types, int count, int a1, int b1, int a2, int b2)
{
    const bool bFirst = joinIsEnd(types, count, a1) && joinIsEnd(types, count, b1) && a1 != b1;
    if (bFirst) {
        // The second pair is followed through the first join on a copy whose points tag its
        // two nodes: the join moves points only to the node it makes, which is no end (a
        // second pair sharing a node with the first is then no pair), and its clean-up never
        // looks at the points.
        std::vector<POINT> tags(size_t(count), POINT{0, 0});
        std::vector<BYTE> tagTypes(types, types + count);
        if (a2 >= 0 && a2 < count)
            tags[size_t(a2)].y = 1;
        if (b2 >= 0 && b2 < count)
            tags[size_t(b2)].y = 2;
        const int n = CrvJoinEnds(tags.data(), tagTypes.data(), count, a1, b1, nullptr);
        if (n < 0)
            return n;
        count = CrvJoinEnds(points, types, count, a1, b1, nullptr);
        a2 = b2 = -1;
        for (int i = 0; i < count; ++i) {
            if (tags[size_t(i)].y == 1)
                a2 = i;
            if (tags[size_t(i)].y == 2)
                b2 = i;
        }
    }
    const bool bSecond = joinIsEnd(types, count, a2) && joinIsEnd(types, count, b2) && a2 != b2 &&
                         crvSubpathStart(types, a2) == crvSubpathStart(types, b2);
    if (bSecond)
        return CrvJoinEnds(points, types, count, a2, b2, nullptr);
    return bFirst ? count : -2;
}

int CrvJoinSelected(POINT* points, BYTE* types, int count)
{
    std::vector<int> ends;
    for (int i = 0; i < count; ++i)
        if ((types[i] & NodeSelected) && joinIsEnd(types, count, i))
            ends.push_back(i);
    if (ends.size() < 2)
        return -2;
    // A subpath of a single segment has nothing to close.
    auto singleSegment = [&](int start) {
        const int end = crvSubpathLast(types, count, start);
        int segments = 0;
        for (int i = start + 1; i <= end; ++i)
            segments += !crvIsControl(types[i]);
        return segments <= 1;
    };
    if (ends.size() == 2) {
        const int a = ends[0], b = ends[1];
        const int start = crvSubpathStart(types, a);
        if (start == crvSubpathStart(types, b) && singleSegment(start))
            return count;
        return CrvJoinEnds(points, types, count, a, b, nullptr);
    }
    // More than two: every subpath of more than one segment with both ends selected closes.
    for (int start = 0; start < count;) {
        const int end = crvSubpathLast(types, count, start);
        if (joinIsOpenStart(types, start) && !singleSegment(start) && (types[start] & NodeSelected) &&
            joinIsOpenEnd(types, count, end) && (types[end] & NodeSelected)) {
            const int n = CrvJoinEnds(points, types, count, start, end, nullptr);
            if (n < 0)
                return n;
            count = n;
        }
        start = crvSubpathLast(types, count, start) + 1;
    }
    return count;
}

int CrvCanJoinSelected(const BYTE* types, int count)
{
    int ends = 0;
    for (int i = 0; i < count; ++i)
        ends += (types[i] & NodeSelected) && joinIsEnd(types, count, i);
    if (ends == 2)
        return 1;
    for (int start = 0; start < count; start = crvSubpathLast(types, count, start) + 1) {
        const int end = crvSubpathLast(types, count, start);
        int segments = 0;
        for (int i = start + 1; i <= end; ++i)
            segments += !crvIsControl(types[i]);
        if (segments > 1 && joinIsOpenStart(types, start) && (types[start] & NodeSelected) &&
            joinIsOpenEnd(types, count, end) && (types[end] & NodeSelected))
            return 1;
    }
    return 0;
}
