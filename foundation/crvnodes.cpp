// Node editing of paths in place: inserting, deleting and breaking nodes, turning segments
// into lines or curves, continuity and the keeping of smooth nodes, and the clean-up every
// structural edit ends with. The caller reserves the room an operation may grow by.
#include "foundation/crv_internal.h"

#include <algorithm>
#include <vector>

namespace {

BYTE kindOf(const BYTE* types, int i)
{
    return CrvNodeKind(types[i]);
}

bool selected(BYTE type)
{
    return !crvIsControl(type) && (type & NodeSelected);
}

void setContinuityByte(BYTE& type, BYTE mode)
{
    type = static_cast<BYTE>((type & ~NodeContinuityMask) | mode);
}

// Opens n slots before index.
void openSlots(POINT* points, BYTE* types, int count, int index, int n)
{
    std::move_backward(points + index, points + count, points + count + n);
    std::move_backward(types + index, types + count, types + count + n);
}

// Closes n slots starting at index.
void closeSlots(POINT* points, BYTE* types, int count, int index, int n)
{
    std::move(points + index + n, points + count, points + index);
    std::move(types + index + n, types + count, types + index);
}

bool isOpenEnd(const BYTE* types, int count, int i)
{
    return !crvIsControl(types[i]) && kindOf(types, i) != NodeMoveTo && !(types[i] & NodeClosed) &&
           crvSubpathLast(types, count, i) == i;
}

bool isOpenStart(const BYTE* types, int i)
{
    return kindOf(types, i) == NodeMoveTo && !(types[i] & NodeClosed);
}

LONG truncatedOffset(double value, bool roundHalf)
{
    return static_cast<LONG>(roundHalf ? value + 0.5 : value);
}

} // namespace

int CrvTwinNode(const BYTE* types, int count, int i)
{
    if (!(types[i] & NodeClosed) || crvIsControl(types[i]))
        return -1;
    if (kindOf(types, i) == NodeMoveTo) {
        const int e = crvSubpathLast(types, count, i);
        return e != i && (types[e] & NodeClosed) ? e : -1;
    }
    const int s = crvSubpathStart(types, i);
    return kindOf(types, s) == NodeMoveTo && (types[s] & NodeClosed) && s != i ? s : -1;
}

void CrvSetSelected(BYTE* types, int count, int i, int state)
{
    for (int j : {i, CrvTwinNode(types, count, i)}) {
        if (j < 0)
            continue;
        if (state)
            types[j] |= NodeSelected;
        else
            types[j] &= static_cast<BYTE>(~NodeSelected);
    }
}

void CrvSetContinuity(BYTE* types, int count, int i, int mode)
{
    for (int j : {i, CrvTwinNode(types, count, i)})
        if (j >= 0)
            setContinuityByte(types[j], static_cast<BYTE>(mode << 4));
}

int CrvCanBeSmooth(const BYTE* types, int count, int i)
{
    const BYTE kind = kindOf(types, i);
    if (kind == NodeMoveTo) {
        if (!(types[i] & NodeClosed))
            return 0;
        const int e = crvSubpathLast(types, count, i);
        return (i + 1 < count && crvIsControl(types[i + 1])) || kindOf(types, e) == NodeCurveTo;
    }
    if (kind == NodeCurveTo)
        return (i + 1 < count && kindOf(types, i + 1) != NodeMoveTo) || (types[i] & NodeClosed) != 0;
    return kind == NodeLineTo && i + 1 < count && crvIsControl(types[i + 1]);
}

int CrvCanBeSymmetrical(const BYTE* types, int count, int i)
{
    const BYTE kind = kindOf(types, i);
    const bool curveLeaves = i + 1 < count && crvIsControl(types[i + 1]);
    if (kind == NodeMoveTo)
        return (types[i] & NodeClosed) && curveLeaves && kindOf(types, crvSubpathLast(types, count, i)) == NodeCurveTo;
    if (kind == NodeCurveTo && (types[i] & NodeClosed))
        return CrvCanBeSymmetrical(types, count, crvSubpathStart(types, i));
    return kind == NodeCurveTo && curveLeaves;
}

void CrvKeepSmooth(POINT* points, const BYTE* types, int count, int i)
{
    if (crvIsControl(types[i]) || !(types[i] & NodeVisible) || !(types[i] & NodeContinuityMask))
        return;
    bool inCurve = false, outCurve = false;
    const int in = crvInSide(types, count, i, &inCurve), out = crvOutSide(types, count, i, &outCurve);
    if (in < 0 || out < 0 || (!inCurve && !outCurve))
        return;
    const POINT node = points[i];
    auto length = [&](int j) { return std::hypot(double(points[j].x) - node.x, double(points[j].y) - node.y); };
    if (inCurve && outCurve) {
        const double dx = double(points[out].x) - points[in].x, dy = double(points[out].y) - points[in].y;
        const double d = std::hypot(dx, dy);
        if (d == 0)
            return;
        double lin = length(in), lout = length(out);
        if ((types[i] & NodeContinuityMask) == NodeSymmetrical)
            lin = lout = (lin + lout) / 2;
        points[in] = POINT{node.x - truncatedOffset(dx * lin / d, false), node.y - truncatedOffset(dy * lin / d, false)};
        points[out] = POINT{node.x + truncatedOffset(dx * lout / d, false), node.y + truncatedOffset(dy * lout / d, false)};
        return;
    }
    // A straight segment on one side: the control point on the other continues it.
    const int straight = inCurve ? out : in, control = inCurve ? in : out;
    const double dx = double(node.x) - points[straight].x, dy = double(node.y) - points[straight].y;
    const double d = std::hypot(dx, dy);
    if (d == 0)
        return;
    const double l = length(control);
    points[control] = POINT{node.x + truncatedOffset(dx * l / d, true), node.y + truncatedOffset(dy * l / d, true)};
}

void CrvKeepSmoothSelected(POINT* points, const BYTE* types, int count)
{
    for (int i = 0; i < count; ++i) {
        if (crvIsControl(types[i]))
            continue;
        const int before = crvPrevNode(types, i), after = crvNextNode(types, count, i);
        if (selected(types[i]) || (before >= 0 && selected(types[before])) || (after < count && selected(types[after])))
            CrvKeepSmooth(points, types, count, i);
    }
}

int CrvInsertNode(POINT* points, BYTE* types, int count, int i, double t)
{
    if (i < 1 || i >= count)
        return 0;
    const BYTE old = types[i];
    if (kindOf(types, i) == NodeLineTo) {
        openSlots(points, types, count, i, 1);
        const POINT a = points[i - 1], b = points[i + 1];
        points[i] = POINT{static_cast<LONG>((1 - t) * a.x + t * b.x), static_cast<LONG>((1 - t) * a.y + t * b.y)};
        types[i] = static_cast<BYTE>((old & ~NodeClosed) | NodeVisible);
        return 1;
    }
    if (kindOf(types, i) != NodeCurveTo || i < 3)
        return 0;
    // De Casteljau at t: the first half ends at the new node, the second keeps the old end.
    const double u = 1 - t;
    double p[4][2];
    for (int k = 0; k < 4; ++k) {
        p[k][0] = points[i - 3 + k].x;
        p[k][1] = points[i - 3 + k].y;
    }
    double q[7][2];
    for (int axis = 0; axis < 2; ++axis) {
        const double p01 = u * p[0][axis] + t * p[1][axis], p12 = u * p[1][axis] + t * p[2][axis],
                     p23 = u * p[2][axis] + t * p[3][axis];
        const double p012 = u * p01 + t * p12, p123 = u * p12 + t * p23;
        const double values[7] = {p[0][axis], p01, p012, u * p012 + t * p123, p123, p23, p[3][axis]};
        for (int k = 0; k < 7; ++k)
            q[k][axis] = values[k];
    }
    openSlots(points, types, count, i - 2, 3);
    const int mid = i;
    for (int k = 1; k < 6; ++k)
        points[i - 3 + k] = POINT{static_cast<LONG>(q[k][0]), static_cast<LONG>(q[k][1])};
    types[mid - 2] = types[mid - 1] = types[mid + 1] = types[mid + 2] = NodeControl;
    types[mid] = static_cast<BYTE>(((old & ~(NodeClosed | NodeContinuityMask)) | NodeVisible | NodeSmooth));
    const int n = count + 3;
    for (int j : {mid - 3, mid + 3}) {
        if ((types[j] & NodeContinuityMask) == NodeSymmetrical && CrvCanBeSmooth(types, n, j))
            CrvSetContinuity(types, n, j, 1);
    }
    CrvKeepSmooth(points, types, n, mid);
    CrvKeepSmooth(points, types, n, mid + 3);
    return 3;
}

int CrvAddNodes(POINT* points, BYTE* types, int count)
{
    for (int i = 1; i < count; ++i) {
        if (!selected(types[i]) || kindOf(types, i) == NodeMoveTo)
            continue;
        const int added = CrvInsertNode(points, types, count, i, 0.5);
        if (added > 0) {
            types[i] |= NodeSelected; // the new node, before the old one
            count += added;
            i += added;
        }
    }
    return count;
}

int CrvToLines(POINT* points, BYTE* types, int count)
{
    for (int i = 3; i < count; ++i) {
        if (!selected(types[i]) || kindOf(types, i) != NodeCurveTo)
            continue;
        const int start = i - 3;
        closeSlots(points, types, count, i - 2, 2);
        count -= 2;
        i -= 2;
        BYTE& node = types[i];
        node = static_cast<BYTE>((node & ~NodeKindMask) | NodeLineTo);
        node = (node & NodeClosed) ? static_cast<BYTE>(node & ~NodeVisible) : static_cast<BYTE>(node | NodeVisible);
        if ((node & NodeContinuityMask) == NodeSymmetrical)
            setContinuityByte(node, NodeSmooth);
        const bool startIsPlain = kindOf(types, start) != NodeCurveTo && !(types[start] & NodeClosed);
        const bool followed = !(node & NodeClosed) && i + 1 < count - 2 && !crvIsControl(types[i + 1]);
        if (startIsPlain || followed)
            CrvSetContinuity(types, count, start, 0);
    }
    CrvKeepSmoothSelected(points, types, count);
    return CrvNormalizeNodes(points, types, count);
}

int CrvToCurves(POINT* points, BYTE* types, int count)
{
    for (int i = 1; i < count; ++i) {
        if (!selected(types[i]) || kindOf(types, i) != NodeLineTo)
            continue;
        const POINT a = points[i - 1], b = points[i];
        openSlots(points, types, count, i, 2);
        points[i] = POINT{(2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3};
        points[i + 1] = POINT{(a.x + 2 * b.x) / 3, (a.y + 2 * b.y) / 3};
        types[i] = types[i + 1] = NodeControl;
        types[i + 2] = static_cast<BYTE>((types[i + 2] & ~NodeKindMask) | NodeCurveTo);
        count += 2;
        i += 2;
    }
    return CrvNormalizeNodes(points, types, count);
}

int CrvSetNodeContinuity(POINT* points, BYTE* types, int count, int mode)
{
    for (int i = 0; i < count; ++i) {
        if (!selected(types[i]))
            continue;
        const bool allowed = mode == 0 || (mode == 1 && CrvCanBeSmooth(types, count, i)) ||
                             (mode == 2 && CrvCanBeSymmetrical(types, count, i));
        if (allowed)
            CrvSetContinuity(types, count, i, mode);
    }
    if (mode != 0)
        CrvKeepSmoothSelected(points, types, count);
    return count;
}

int CrvBreakNodes(POINT* points, BYTE* types, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!selected(types[i]) || isOpenStart(types, i) || isOpenEnd(types, count, i))
            continue;
        if (types[i] & NodeClosed) {
            const int twin = CrvTwinNode(types, count, i);
            if (twin < 0)
                return -1;
            for (int j : {i, twin}) {
                types[j] &= static_cast<BYTE>(~NodeClosed);
                setContinuityByte(types[j], NodeCusp);
            }
            types[twin] = static_cast<BYTE>((types[twin] | NodeVisible) & ~NodeSelected);
            continue;
        }
        if (kindOf(types, i) == NodeMoveTo)
            continue;
        openSlots(points, types, count, i + 1, 1);
        ++count;
        points[i + 1] = points[i];
        types[i + 1] = static_cast<BYTE>(types[i] & ~NodeKindMask & ~NodeContinuityMask);
        types[i] = static_cast<BYTE>((types[i] | NodeVisible) & ~(NodeSelected | NodeContinuityMask));
        ++i;
    }
    return CrvNormalizeNodes(points, types, count);
}

int CrvDeleteNodes(POINT* points, BYTE* types, int count)
{
    // Ends of open subpaths and whole closed subpaths go first; interior runs are fitted.
    for (int i = 0; i < count;) {
        if (!selected(types[i])) {
            ++i;
            continue;
        }
        if (isOpenEnd(types, count, i)) {
            const int first = kindOf(types, i) == NodeCurveTo ? i - 2 : i;
            closeSlots(points, types, count, first, i - first + 1);
            count -= i - first + 1;
            i = std::max(first - 1, 0);
            continue;
        }
        if (isOpenStart(types, i)) {
            const int n = i + 1 < count && crvIsControl(types[i + 1]) ? 3 : 1;
            closeSlots(points, types, count, i, n);
            count -= n;
            if (i < count && kindOf(types, i) != NodeMoveTo)
                types[i] = static_cast<BYTE>(types[i] & ~(NodeKindMask | NodeContinuityMask));
            continue;
        }
        if (kindOf(types, i) == NodeMoveTo) { // closed
            const int e = crvSubpathLast(types, count, i);
            int keep = i + 1;
            while (keep < e && (crvIsControl(types[keep]) || (types[keep] & NodeSelected)))
                ++keep;
            if (keep < e) {
                CrvRotateClosedSubpath(points, types, i, e, keep);
                types[i] &= static_cast<BYTE>(~NodeSelected);
                types[e] &= static_cast<BYTE>(~NodeSelected);
            } else {
                closeSlots(points, types, count, i, e - i + 1);
                count -= e - i + 1;
            }
            continue;
        }
        ++i;
    }
    // The closing node of a closed subpath goes with its start.
    for (int i = 0; i < count; ++i)
        if (selected(types[i]) && (types[i] & NodeClosed))
            types[i] &= static_cast<BYTE>(~NodeSelected);
    std::vector<BYTE> kept(types, types + count);
    count = crvReplaceSelectedRuns(points, types, count, kept.data());
    return CrvNormalizeNodes(points, types, count);
}

int CrvNormalizeNodes(POINT* points, BYTE* types, int count)
{
    if (count <= 0)
        return 0;
    types[0] = static_cast<BYTE>(types[0] & ~NodeKindMask);
    // Consecutive move-to nodes: the earlier goes; a trailing move-to goes.
    for (int i = 0; i < count;) {
        const bool lonely = kindOf(types, i) == NodeMoveTo && (i + 1 == count || kindOf(types, i + 1) == NodeMoveTo);
        if (lonely) {
            closeSlots(points, types, count, i, 1);
            --count;
        } else {
            ++i;
        }
    }
    // A subpath that starts closed but no longer ends closed was broken: the subpath after it
    // (which ends on its start) comes first and the two become one open subpath.
    for (int s = 0; s < count; s = crvSubpathLast(types, count, s) + 1) {
        const int e = crvSubpathLast(types, count, s);
        if (!(types[s] & NodeClosed) || (types[e] & NodeClosed) || e + 1 >= count)
            continue;
        const int e2 = crvSubpathLast(types, count, e + 1);
        std::vector<POINT> p(points + e + 1, points + e2 + 1);
        std::vector<BYTE> t(types + e + 1, types + e2 + 1);
        p.insert(p.end(), points + s + 1, points + e + 1);
        t.insert(t.end(), types + s + 1, types + e + 1);
        const int closing = e2 - e - 1; // the old closing node, now interior
        t[closing] = static_cast<BYTE>((t[closing] & ~NodeClosed) | NodeVisible);
        t[0] &= static_cast<BYTE>(~NodeClosed);
        std::copy(p.begin(), p.end(), points + s);
        std::copy(t.begin(), t.end(), types + s);
        closeSlots(points, types, count, s + static_cast<int>(p.size()), e2 - s + 1 - static_cast<int>(p.size()));
        count -= e2 - s + 1 - static_cast<int>(p.size());
    }
    // Continuity that the segments no longer allow.
    for (int i = 0; i < count; ++i) {
        BYTE& type = types[i];
        const BYTE kind = CrvNodeKind(type);
        if (kind == NodeControl) {
            setContinuityByte(type, NodeCusp);
            continue;
        }
        if (kind == NodeMoveTo)
            continue;
        const bool last = i + 1 == count || kindOf(types, i + 1) == NodeMoveTo;
        if (last && !(type & NodeClosed))
            setContinuityByte(type, NodeCusp);
        else if (!last && kind == NodeLineTo && kindOf(types, i + 1) == NodeLineTo)
            setContinuityByte(type, NodeCusp);
        else if (!last && kind == NodeCurveTo && kindOf(types, i + 1) == NodeLineTo &&
                 (type & NodeContinuityMask) == NodeSymmetrical)
            setContinuityByte(type, NodeSmooth);
    }
    int visible = 0;
    for (int i = 0; i < count; ++i)
        visible += (types[i] & NodeVisible) && !crvIsControl(types[i]);
    return visible < 2 ? 0 : count;
}
