// The part of a shape B that a covered area A does not cover, as an area (closed form) or as the
// pieces of B's outline outside A (open form), and the growing of A by B. The crossings of the
// two paths are found, refined and threaded along each path; the pieces between crossings are
// classified as inside or outside the other path by one test point each; then a walk follows B
// where it lies outside A and A where it lies inside B (the difference) or outside B (the
// union). Curves stay curves: pieces are copied as parts of their segments.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <vector>

namespace {

// A walk writes its result into a block of this many nodes and fails before the last one.
constexpr int kWalkBlock = 4096;
constexpr int kWalkPoints = kWalkBlock - 1;

// One of the two paths, seen from its own side of the crossing records.
struct SubtractPath {
    const POINT* points;
    const BYTE* types;
    int count;
    bool isB;

    int node(const GduPathCrossing& r) const { return isB ? r.nodeB : r.nodeA; }
    double t(const GduPathCrossing& r) const { return isB ? r.tB : r.tA; }
    int previous(const GduPathCrossing& r) const { return isB ? r.previousB : r.previousA; }
    int next(const GduPathCrossing& r) const { return isB ? r.nextB : r.nextA; }
    POINT at(const GduPathCrossing& r) const { return gduSegmentPointAt(points, types, node(r), t(r)); }
    bool curveAt(const GduPathCrossing& r) const { return gduKind(types[node(r)]) == 0x80; }
    // The piece flags: before (the piece leading to the record) and after (leaving it).
    BYTE& before(GduPathCrossing& r) const { return isB ? r.bBefore : r.aBefore; }
    BYTE& after(GduPathCrossing& r) const { return isB ? r.bAfter : r.aAfter; }
};

// A growing run of nodes, at most kWalkPoints.
struct WalkOutput {
    std::vector<POINT> points = std::vector<POINT>(kWalkBlock);
    std::vector<BYTE> types = std::vector<BYTE>(kWalkBlock);
    int count = 0;

    bool add(POINT p, BYTE type)
    {
        if (count >= kWalkPoints)
            return false;
        points[size_t(count)] = p;
        types[size_t(count++)] = type;
        return true;
    }
    bool append(const POINT* p, const BYTE* t, int n)
    {
        if (n < 0 || count + n > kWalkPoints)
            return false;
        std::copy(p, p + n, points.begin() + count);
        std::copy(t, t + n, types.begin() + count);
        count += n;
        return true;
    }
    // Copies the piece of the path between two records, forward (direction 1) or backward.
    bool piece(const SubtractPath& path, const GduPathCrossing& from, const GduPathCrossing& to, int direction)
    {
        return GduEmitPathPiece(direction, path.points, path.types, path.count, path.node(from), path.t(from),
                                path.node(to), path.t(to), points.data(), types.data(), &count, kWalkPoints) != 0;
    }
};

// The on-curve node where the segment that ends at node starts.
int segmentStart(const BYTE* types, int node)
{
    return node - (gduKind(types[node]) == 0x80 ? 3 : 1);
}

// The first node of the subpath holding node.
int subpathStart(const BYTE* types, int node)
{
    while (node > 0 && gduKind(types[node]) != 0)
        --node;
    return node;
}

// Inside (1), outside (0) or no answer (-1): a point on the other path's outline tells nothing.
int pointSide(const SubtractPath& other, POINT p)
{
    int inside = 0;
    if (!GduPointInClosedSubpaths(other.points, other.types, other.count, p, &inside))
        return -1;
    return inside ? 1 : 0;
}

// Whether the piece of the path from the earlier record to the later one lies inside the other
// path: the point halfway along the segment when both lie on one, else the nodes between them
// walking back from the later record, else points halfway into the two end segments.
int pieceSide(const SubtractPath& path, const SubtractPath& other, const GduPathCrossing& earlier,
              const GduPathCrossing& later)
{
    const int nodeE = path.node(earlier), nodeL = path.node(later);
    const double tE = path.t(earlier), tL = path.t(later);
    if (nodeE == nodeL && tL > tE) {
        const int side = pointSide(other, gduSegmentPointAt(path.points, path.types, nodeL, (tE + tL) / 2));
        if (side >= 0)
            return side;
    } else {
        const int start = subpathStart(path.types, nodeL);
        const int end = gduSubpathEnd(path.types, path.count, start);
        int node = segmentStart(path.types, nodeL);
        for (int guard = 0; guard <= end - start; ++guard) {
            const int side = pointSide(other, path.points[node]);
            if (side >= 0)
                return side;
            if (node == nodeE)
                break;
            // The subpath's first node is its last one too: go on from the closing segment.
            node = node == start ? segmentStart(path.types, end - 1) : segmentStart(path.types, node);
        }
    }
    if (tL > 0) {
        const int side = pointSide(other, gduSegmentPointAt(path.points, path.types, nodeL, tL / 2));
        if (side >= 0)
            return side;
    }
    if (tE < 1)
        return pointSide(other, gduSegmentPointAt(path.points, path.types, nodeE, (1 + tE) / 2));
    return -1;
}

// Classifies the pieces of the path's closed subpaths between its records against the other
// path (the record's before and after flags). A piece with no answer counts as outside and
// marks both records undecided.
void classify(const SubtractPath& path, const SubtractPath& other, GduPathCrossing* table, int n)
{
    for (int i = 0; i < n; ++i) {
        GduPathCrossing& later = table[i];
        GduPathCrossing& earlier = table[path.previous(later)];
        int side = pieceSide(path, other, earlier, later);
        if (side < 0) {
            side = 0;
            earlier.undecided = later.undecided = 1;
        }
        path.before(later) = BYTE(side);
        path.after(earlier) = BYTE(side);
    }
}

// Appends the path's closed subpaths that no record lies on.
bool appendUntouched(const SubtractPath& path, const GduPathCrossing* table, int n, WalkOutput& out)
{
    for (int start = 0; start < path.count;) {
        const int end = gduSubpathEnd(path.types, path.count, start);
        bool touched = false;
        for (int i = 0; i < n && !touched; ++i)
            touched = path.node(table[i]) > start && path.node(table[i]) < end;
        if (!touched && gduSubpathClosed(path.points, path.types, start, end) &&
            !out.append(path.points + start, path.types + start, end - start))
            return false;
        start = end;
    }
    return true;
}

// Ends the run that began at node first: closed form puts the close flag on its last node (bit 2
// cleared) and makes its last point the first; open form marks its last node with bit 2 (close
// flag cleared) and drops a run that is a lone move.
void endRun(WalkOutput& out, int first, bool closedForm)
{
    const int last = out.count - 1;
    if (last < first)
        return;
    if (last == first) {
        if (!closedForm)
            out.count = first;
        return;
    }
    BYTE& type = out.types[size_t(last)];
    type = closedForm ? BYTE((type | GduNodeClose) & ~0x04) : BYTE((type | 0x04) & ~GduNodeClose);
    if (closedForm)
        out.points[size_t(last)] = out.points[size_t(first)];
}

// Walks B's pieces outside A, and A's pieces inside B (difference) or outside B (union), into
// runs. The B visit marks must be clear. False when the walk finds no way on or overflows.
bool walk(const SubtractPath& a, const SubtractPath& b, GduPathCrossing* table, int n, bool closedForm, bool unite,
          WalkOutput& out)
{
    for (;;) {
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i) {
            const GduPathCrossing& r = table[i];
            if ((r.bAfter && !r.bBeforeVisited) || (r.bBefore && !r.bAfterVisited))
                first = i;
        }
        if (first < 0)
            return true;
        int runStart = out.count;
        if (!out.add(b.at(table[first]), closedForm ? 0x0C : 0x04))
            return false;
        int current = first;
        // Each step visits a B piece or an A piece: every piece once, both ways at most.
        for (int steps = 0;; ++steps) {
            if (steps > 4 * n + 4)
                return false;
            GduPathCrossing& r = table[current];
            int reached;
            if (r.bBefore && !r.bAfterVisited) {
                reached = b.next(r);
                r.bAfterVisited = 1;
                table[reached].bBeforeVisited = 1;
                if (!out.piece(b, r, table[reached], 1))
                    return false;
            } else if (!r.bAfter || r.bBeforeVisited) {
                // Along A: the difference takes A's pieces inside B, the union those outside,
                // each in the direction that leaves this crossing along them.
                int direction;
                if (r.aBefore)
                    direction = unite ? 1 : 0;
                else if (r.aAfter)
                    direction = unite ? 0 : 1;
                else
                    return false;
                reached = direction ? a.next(r) : a.previous(r);
                if (closedForm) {
                    if (!out.piece(a, r, table[reached], direction))
                        return false;
                } else {
                    // The open form leaves A's outline out: the run ends at this crossing and
                    // a new one starts where the piece of A ends.
                    endRun(out, runStart, false);
                    runStart = out.count;
                    if (!out.add(a.at(table[reached]), a.curveAt(table[reached]) ? 0x00 : 0x04))
                        return false;
                }
            } else {
                reached = b.previous(r);
                r.bBeforeVisited = 1;
                table[reached].bAfterVisited = 1;
                if (!out.piece(b, r, table[reached], 0))
                    return false;
            }
            current = reached;
            if (current == first)
                break;
        }
        endRun(out, runStart, closedForm);
    }
}

// The four corners of the box of a subpath's points, a curve counting its end points and eight
// flattened pieces.
void subpathBox(const POINT* points, const BYTE* types, int start, int end, POINT box[2])
{
    box[0] = box[1] = points[start];
    auto add = [&](POINT p) {
        box[0].x = std::min(box[0].x, p.x);
        box[0].y = std::min(box[0].y, p.y);
        box[1].x = std::max(box[1].x, p.x);
        box[1].y = std::max(box[1].y, p.y);
    };
    for (int i = start + 1; i < end; ++i) {
        const BYTE kind = gduKind(types[i]);
        if (kind == 0x40) {
            add(points[i]);
        } else if (kind == 0x80 && i - 3 >= start) {
            POINT flat[9];
            GduFlattenBezier(points + i - 3, flat, 8);
            for (const POINT& p : flat)
                add(p);
        }
    }
}

// In closed form A's subpaths wholly inside B's box are holes of the result.
bool appendEnclosedSubpaths(const SubtractPath& a, const SubtractPath& b, WalkOutput& out)
{
    if (b.count <= 0)
        return true;
    POINT boxB[2] = {b.points[0], b.points[0]};
    for (int start = 0; start < b.count;) {
        const int end = gduSubpathEnd(b.types, b.count, start);
        POINT box[2];
        subpathBox(b.points, b.types, start, end, box);
        boxB[0].x = std::min(boxB[0].x, box[0].x);
        boxB[0].y = std::min(boxB[0].y, box[0].y);
        boxB[1].x = std::max(boxB[1].x, box[1].x);
        boxB[1].y = std::max(boxB[1].y, box[1].y);
        start = end;
    }
    for (int start = 0; start < a.count;) {
        const int end = gduSubpathEnd(a.types, a.count, start);
        POINT box[2];
        subpathBox(a.points, a.types, start, end, box);
        if (box[0].x > boxB[0].x && box[0].y > boxB[0].y && box[1].x < boxB[1].x && box[1].y < boxB[1].y &&
            !out.append(a.points + start, a.types + start, end - start))
            return false;
        start = end;
    }
    return true;
}

// 1 when the point lies strictly inside the path (on its outline counts as not inside).
bool strictlyInside(const POINT* points, const BYTE* types, int count, POINT p)
{
    int inside = 0;
    return GduPointInPath(points, types, count, p, &inside) && inside;
}

// The subtraction of paths that do not cross: B whole unless it lies inside A, with A's
// subpaths inside B as holes in closed form; growing appends B to A.
int subtractApart(const SubtractPath& a, const SubtractPath& b, POINT* coveredPoints, BYTE* coveredTypes,
                  int* coveredCount, int coveredCapacity, POINT* outPoints, BYTE* outTypes, int* outCount, int grow,
                  int closedForm)
{
    if (a.count > 0 && b.count > 0 && strictlyInside(a.points, a.types, a.count, b.points[0])) {
        *outCount = 0;
        return 1;
    }
    WalkOutput result;
    if (!result.append(b.points, b.types, b.count))
        return 0;
    if (closedForm) {
        for (int start = 0; start < a.count;) {
            const int end = gduSubpathEnd(a.types, a.count, start);
            if (strictlyInside(b.points, b.types, b.count, a.points[start]) &&
                !result.append(a.points + start, a.types + start, end - start))
                return 0;
            start = end;
        }
    }
    std::copy(result.points.begin(), result.points.begin() + result.count, outPoints);
    std::copy(result.types.begin(), result.types.begin() + result.count, outTypes);
    *outCount = result.count;
    if (grow) {
        if (a.count + b.count > coveredCapacity)
            return 0;
        std::copy(b.points, b.points + b.count, coveredPoints + a.count);
        std::copy(b.types, b.types + b.count, coveredTypes + a.count);
        *coveredCount = a.count + b.count;
    }
    return 1;
}

} // namespace

int GduSubtractCovered(POINT* coveredPoints, BYTE* coveredTypes, int* coveredCount, int coveredCapacity,
                       const POINT* shapePoints, const BYTE* shapeTypes, int shapeCount, POINT* outPoints,
                       BYTE* outTypes, int* outCount, int grow, int closedForm)
{
    if (!coveredCount || !shapePoints || !shapeTypes || shapeCount < 0 || *coveredCount < 0 || !outPoints ||
        !outTypes || !outCount || (*coveredCount > 0 && (!coveredPoints || !coveredTypes)))
        return 0;
    const int aCount = *coveredCount;
    const SubtractPath a{coveredPoints, coveredTypes, aCount, false};
    const SubtractPath b{shapePoints, shapeTypes, shapeCount, true};
    std::vector<GduPathCrossing> table(GduMaxCrossings);
    int n = 0;
    if (aCount > 0 && !GduPathCrossings(a.points, a.types, a.count, b.points, b.types, b.count, table.data(), &n))
        return 0;
    if (n > 0 && !GduRefinePathCrossings(a.points, a.types, a.count, b.points, b.types, b.count, table.data(), &n))
        return 0;
    WalkOutput result;
    if (n == 0)
        return subtractApart(a, b, coveredPoints, coveredTypes, coveredCount, coveredCapacity, outPoints, outTypes,
                             outCount, grow, closedForm);
    GduLinkPathCrossings(b.points, b.types, b.count, table.data(), n, 1);
    GduLinkPathCrossings(a.points, a.types, a.count, table.data(), n, 0);
    classify(a, b, table.data(), n);
    classify(b, a, table.data(), n);

    if (!walk(a, b, table.data(), n, closedForm != 0, false, result) || !appendUntouched(b, table.data(), n, result))
        return 0;
    if (closedForm && !appendEnclosedSubpaths(a, b, result))
        return 0;
    std::copy(result.points.begin(), result.points.begin() + result.count, outPoints);
    std::copy(result.types.begin(), result.types.begin() + result.count, outTypes);
    *outCount = result.count;
    if (!grow)
        return 1;
    for (int i = 0; i < n; ++i) {
        GduPathCrossing& r = table[size_t(i)];
        r.aBeforeVisited = r.aAfterVisited = r.bBeforeVisited = r.bAfterVisited = 0;
    }
    // The union keeps the subpaths of both that no crossing touches.
    WalkOutput grown;
    if (!walk(a, b, table.data(), n, true, true, grown) || !appendUntouched(b, table.data(), n, grown) ||
        !appendUntouched(a, table.data(), n, grown) || grown.count > coveredCapacity)
        return 0;
    std::copy(grown.points.begin(), grown.points.begin() + grown.count, coveredPoints);
    std::copy(grown.types.begin(), grown.types.begin() + grown.count, coveredTypes);
    *coveredCount = grown.count;
    return 1;
}
