// Node selection, hit detection and dragging for interactive node editing.
#include "foundation/crv_internal.h"

#include <algorithm>
#include <cmath>

namespace {

bool inRect(const WorldRect* rect, POINT p)
{
    return WorldRectContainsPoint(rect, p.x, p.y) != FALSE;
}

bool isNode(BYTE type)
{
    return !crvIsControl(type);
}

// The node a control point belongs to: the segment's start for the first of a pair, its end
// for the second.
int ownerOfControl(const BYTE* types, int count, int i)
{
    const bool first = i + 1 < count && crvIsControl(types[i + 1]);
    return first ? i - 1 : i + 1;
}

LONG roundedOffset(double value)
{
    return static_cast<LONG>(value + 0.5);
}

// Sets the control point opposite the moved one at a smooth node in line with it: at its own
// former distance from the node (from) for a smooth node, mirrored exactly for a symmetrical one.
void turnOpposite(POINT* points, BYTE nodeType, int node, int moved, int opposite, POINT from)
{
    const POINT n = points[node], m = points[moved];
    const double mx = double(n.x) - m.x, my = double(n.y) - m.y, lm = std::hypot(mx, my);
    if (lm == 0)
        return;
    if ((nodeType & NodeContinuityMask) == NodeSymmetrical) {
        points[opposite] = POINT{2 * n.x - m.x, 2 * n.y - m.y};
        return;
    }
    const double lo = std::hypot(double(from.x) - n.x, double(from.y) - n.y);
    points[opposite] = POINT{n.x + roundedOffset(mx * lo / lm), n.y + roundedOffset(my * lo / lm)};
}

// The length of the segment ending at node: its chord when straight, the polyline of eight
// pieces when curved.
double segmentLength(const POINT* points, const BYTE* types, int node)
{
    if (CrvNodeKind(types[node]) != NodeCurveTo) {
        const int from = crvPrevNode(types, node);
        return from < 0 ? 0 : std::hypot(double(points[node].x) - points[from].x, double(points[node].y) - points[from].y);
    }
    POINT flat[9];
    CrvFlattenBezier(points + node - 3, flat, 8);
    double length = 0;
    for (int k = 0; k < 8; ++k)
        length += std::hypot(double(flat[k + 1].x) - flat[k].x, double(flat[k + 1].y) - flat[k].y);
    return length;
}

// One step along a subpath from a node: the next (or previous) node and the end node of the
// segment between, going on round a closed subpath through its twin; -1 at an open end.
int stepNode(const BYTE* types, int count, int node, int direction, int* segment)
{
    if (direction > 0) {
        int j = crvNextNode(types, count, node);
        if (j == count) {
            const int twin = CrvTwinNode(types, count, node);
            if (twin < 0 || CrvNodeKind(types[twin]) != NodeMoveTo)
                return -1;
            j = crvNextNode(types, count, twin);
            if (j == count)
                return -1;
        }
        *segment = j;
        return j;
    }
    if (CrvNodeKind(types[node]) == NodeMoveTo) {
        node = CrvTwinNode(types, count, node);
        if (node < 0)
            return -1;
    }
    *segment = node;
    return crvPrevNode(types, node);
}

// The weights (16.16) of an elastic drag of a grabbed node: along the run of selected nodes on
// each side, up to the first unselected node or the end, each node moves by its path distance
// from the run's far end over the distance from there to the grabbed node.
void elasticWeights(const POINT* points, const BYTE* types, int count, int grabbed, std::vector<int32_t>& weights)
{
    weights.assign(size_t(count), 0);
    const int twin = CrvTwinNode(types, count, grabbed);
    const int g = twin > grabbed ? twin : grabbed;
    auto set = [&](int i, double fraction) {
        const int32_t w = static_cast<int32_t>(std::clamp(fraction, 0.0, 1.0) * 65536);
        weights[size_t(i)] = w;
        const int t = isNode(types[i]) ? CrvTwinNode(types, count, i) : -1;
        if (t >= 0)
            weights[size_t(t)] = w;
    };
    for (int direction : {1, -1}) {
        // The run on this side: its nodes and segments with their distances from the grabbed
        // node, ending at the far end.
        std::vector<std::pair<int, double>> nodes{{g, 0.0}};
        std::vector<int> segments;
        bool farSelected = true;
        for (int node = g, guard = 0; guard < count; ++guard) {
            int segment = -1;
            const int next = stepNode(types, count, node, direction, &segment);
            if (next < 0 || next == g || next == twin)
                break;
            nodes.push_back({next, nodes.back().second + segmentLength(points, types, segment)});
            segments.push_back(segment);
            node = next;
            if (!(types[next] & NodeSelected)) {
                farSelected = false;
                break;
            }
        }
        double total = nodes.back().second;
        if (total <= 0)
            total = 1;
        for (const auto& [node, distance] : nodes)
            if (node != g)
                set(node, (total - distance) / total);
        // Control points: their node's distance from the far end, more toward the grabbed node
        // and less away from it.
        for (size_t k = 0; k < segments.size(); ++k) {
            const int e = segments[k];
            if (CrvNodeKind(types[e]) != NodeCurveTo)
                continue;
            const int nearNode = nodes[k].first, farNode = nodes[k + 1].first;
            const double nearFromEnd = total - nodes[k].second, farFromEnd = total - nodes[k + 1].second;
            // The control point next to each of the segment's two nodes.
            const int nearControl = direction > 0 ? e - 2 : e - 1, farControl = direction > 0 ? e - 1 : e - 2;
            auto distanceTo = [&](int c, int n) {
                return std::hypot(double(points[c].x) - points[n].x, double(points[c].y) - points[n].y);
            };
            set(nearControl, (nearFromEnd - distanceTo(nearControl, nearNode)) / total);
            if (k + 1 == segments.size() && !farSelected &&
                (types[farNode] & NodeContinuityMask) != NodeCusp)
                set(farControl, 0);
            else
                set(farControl, (farFromEnd + distanceTo(farControl, farNode)) / total);
        }
    }
    weights[size_t(g)] = 65536;
    if (twin >= 0)
        weights[size_t(grabbed)] = 65536;
}

} // namespace

int CrvHitNode(const WorldRect* rect, const POINT* points, const BYTE* types, int count)
{
    for (int i = 0; i < count; ++i)
        if ((types[i] & NodeVisible) && inRect(rect, points[i]))
            return i;
    return -1;
}

int CrvHitNodeAtPress(const WorldRect* rect, const POINT* points, const BYTE* types, int count, int toggle,
                      int subpath)
{
    const int hit = CrvHitNode(rect, points, types, count);
    if (hit < 0 || !toggle || subpath || CrvNodeKind(types[hit]) != NodeCurveTo)
        return hit;
    const int control = hit + 1;
    if (control < count && crvIsControl(types[control]) && (types[control] & NodeVisible) &&
        inRect(rect, points[control]) && CrvSelectionSummary(types, count, -1, nullptr, nullptr, nullptr) == 1)
        return control;
    return hit;
}

double CrvProjectParameter(POINT a, POINT b, POINT p)
{
    const long double dx = static_cast<long double>(b.x) - a.x, dy = static_cast<long double>(b.y) - a.y;
    const long double len2 = dx * dx + dy * dy;
    if (len2 == 0)
        return 0;
    return static_cast<double>(((static_cast<long double>(p.x) - a.x) * dx + (static_cast<long double>(p.y) - a.y) * dy) /
                               len2);
}

double CrvCurveHitParameter(POINT click, const WorldRect* rect, const POINT* curve)
{
    constexpr int kLevels = 7, kPieces = 1 << kLevels;
    auto at = [curve](double t) {
        const double u = 1 - t, b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        return POINT{crvRoundHalfAway(b0 * curve[0].x + b1 * curve[1].x + b2 * curve[2].x + b3 * curve[3].x),
                     crvRoundHalfAway(b0 * curve[0].y + b1 * curve[1].y + b2 * curve[2].y + b3 * curve[3].y)};
    };
    // The new midpoints of each halving, level by level.
    for (int level = 1; level <= kLevels; ++level) {
        const double step = 1.0 / (1 << level);
        for (int m = 1; m <= 1 << (level - 1); ++m) {
            const double t = step * (2 * m - 1);
            if (inRect(rect, at(t)))
                return t;
        }
    }
    POINT ends[kPieces + 1];
    for (int j = 0; j <= kPieces; ++j)
        ends[j] = at(double(j) / kPieces);
    for (int j = 0; j < kPieces; ++j)
        if (CrvSegmentIntersectsRect(ends[j], ends[j + 1], rect)) {
            const double fraction = std::clamp(CrvProjectParameter(ends[j], ends[j + 1], click), 0.0, 1.0);
            return (j + fraction) / kPieces;
        }
    auto distance = [&](int j) { return std::hypot(double(ends[j].x) - click.x, double(ends[j].y) - click.y); };
    for (int j = 0; j < kPieces; ++j)
        if (distance(j + 1) >= distance(j))
            return double(j) / kPieces;
    return 0.5;
}

int CrvHitSegment(const WorldRect* rect, double* t, const POINT* points, const BYTE* types, int count, POINT click)
{
    for (int i = 1; i < count; ++i) {
        const BYTE kind = CrvNodeKind(types[i]);
        if (kind == NodeLineTo && CrvSegmentIntersectsRect(points[i - 1], points[i], rect)) {
            // Kept on the segment: a node is never inserted beyond its ends.
            *t = std::clamp(CrvProjectParameter(points[i - 1], points[i], click), 0.0, 1.0);
            return i;
        }
        if (kind == NodeCurveTo && i >= 3 && CrvBezierIntersectsRect(&points[i - 3], rect)) {
            const double u = CrvCurveHitParameter(click, rect, &points[i - 3]);
            if (u >= 0 && u <= 1) {
                *t = u;
                return i;
            }
        }
    }
    return -1;
}

void CrvDeselectAll(BYTE* types, int count)
{
    for (int i = 0; i < count; ++i) {
        types[i] &= static_cast<BYTE>(~NodeSelected);
        if (crvIsControl(types[i]))
            types[i] &= static_cast<BYTE>(~NodeVisible);
    }
}

int CrvRefreshHandles(BYTE* types, int count)
{
    for (int i = 0; i < count; ++i)
        if (crvIsControl(types[i]))
            types[i] &= static_cast<BYTE>(~(NodeSelected | NodeVisible));
    int selectedNodes = 0;
    // The two control points of the curve whose near one side() gives, if that side is a curve.
    auto markCurve = [&](int node, bool arriving) {
        bool curve = false;
        const int near = arriving ? crvInSide(types, count, node, &curve) : crvOutSide(types, count, node, &curve);
        if (near < 0 || !curve)
            return -1;
        types[near] |= NodeSelected;
        types[arriving ? near - 1 : near + 1] |= NodeSelected;
        return near;
    };
    for (int i = 0; i < count; ++i) {
        if (!isNode(types[i]) || !(types[i] & NodeSelected) || !(types[i] & NodeVisible))
            continue;
        ++selectedNodes;
        // The curves on both sides (round a closed subpath too); across a straight segment
        // to a smooth neighbour, the curve beyond it, which a move of this node turns.
        for (bool arriving : {true, false}) {
            if (markCurve(i, arriving) >= 0)
                continue;
            bool curve = false;
            const int neighbour =
                arriving ? crvInSide(types, count, i, &curve) : crvOutSide(types, count, i, &curve);
            if (neighbour >= 0 && (types[neighbour] & NodeContinuityMask))
                markCurve(neighbour, arriving);
        }
    }
    if (selectedNodes == 1)
        for (int i = 0; i < count; ++i)
            if (crvIsControl(types[i]) && (types[i] & NodeSelected))
                types[i] |= NodeVisible;
    return selectedNodes;
}

void CrvSelectOnly(BYTE* types, int count, int i)
{
    CrvDeselectAll(types, count);
    CrvSetSelected(types, count, i, 1);
    CrvRefreshHandles(types, count);
}

int CrvMarqueeSelect(const WorldRect* rect, const POINT* points, BYTE* types, int count)
{
    if (rect->left == rect->right || rect->top == rect->bottom)
        return -1;
    int last = -1;
    for (int i = 0; i < count; ++i) {
        if (!isNode(types[i]) || !(types[i] & NodeVisible) || !inRect(rect, points[i]))
            continue;
        const int state = !(types[i] & NodeSelected);
        CrvSetSelected(types, count, i, state);
        if (state)
            last = i;
    }
    CrvRefreshHandles(types, count);
    return last;
}

void CrvClickNode(BYTE* types, int count, int i, int toggle, int subpath)
{
    if (crvIsControl(types[i])) {
        const int owner = ownerOfControl(types, count, i);
        if (owner >= 0 && owner < count && !(types[owner] & NodeSelected))
            CrvSelectOnly(types, count, owner);
        return;
    }
    if (toggle && subpath) {
        CrvDeselectAll(types, count);
        const int start = crvSubpathStart(types, i), end = crvSubpathLast(types, count, i);
        for (int j = start; j <= end; ++j)
            if (isNode(types[j]))
                types[j] |= NodeSelected;
    } else if (toggle) {
        CrvSetSelected(types, count, i, !(types[i] & NodeSelected));
    } else if (!(types[i] & NodeSelected)) {
        CrvSelectOnly(types, count, i);
        return;
    }
    CrvRefreshHandles(types, count);
}

void CrvSelectByKey(BYTE* types, int count, int code, int toggle, int subpath)
{
    if (count < 1)
        return;
    if (code == 0 || code == 1) {
        int i = code == 0 ? 0 : count - 1;
        while (i > 0 && crvIsControl(types[i]))
            --i;
        if (toggle && subpath) {
            const int state = !(types[i] & NodeSelected);
            for (int j = crvSubpathStart(types, i); j <= crvSubpathLast(types, count, i); ++j)
                if (isNode(types[j]))
                    CrvSetSelected(types, count, j, state);
        } else if (toggle) {
            CrvSetSelected(types, count, i, !(types[i] & NodeSelected));
        } else if (subpath) {
            CrvClickNode(types, count, i, 1, 1);
        } else {
            CrvSelectOnly(types, count, i);
        }
    } else if (code == 2) {
        // The selection pattern moves one visible node on (back with the toggle modifier).
        std::vector<int> visible;
        for (int i = 0; i < count; ++i)
            if (isNode(types[i]) && (types[i] & NodeVisible))
                visible.push_back(i);
        const int m = static_cast<int>(visible.size());
        std::vector<int> state(m);
        for (int k = 0; k < m; ++k)
            state[k] = (types[visible[k]] & NodeSelected) != 0;
        for (int k = 0; k < m; ++k)
            CrvSetSelected(types, count, visible[k], state[toggle ? (k + 1) % m : (k + m - 1) % m]);
    } else if (code == 3) {
        CrvDeselectAll(types, count);
    }
    CrvRefreshHandles(types, count);
}

void CrvMoveNode(POINT* points, const BYTE* types, int count, int i, LONG dx, LONG dy)
{
    auto move = [&](int j) {
        if (j >= 0 && j < count)
            points[j] = POINT{points[j].x + dx, points[j].y + dy};
    };
    if (isNode(types[i])) {
        move(i);
        if (i > 0 && crvIsControl(types[i - 1]))
            move(i - 1);
        if (i + 1 < count && crvIsControl(types[i + 1]))
            move(i + 1);
        return;
    }
    move(i);
    // The item on the other side of the control point's node follows a smooth node; a closed
    // subpath goes on through the node's twin.
    const bool first = i + 1 < count && crvIsControl(types[i + 1]);
    const int node = first ? i - 1 : i + 1;
    if (node < 0 || node >= count || !(types[node] & NodeContinuityMask))
        return;
    bool curve = false;
    const int other = first ? crvInSide(types, count, node, &curve) : crvOutSide(types, count, node, &curve);
    if (other < 0)
        return;
    const POINT n = points[node], moved = points[i], far = points[other];
    if (!curve) {
        const double ux = double(n.x) - far.x, uy = double(n.y) - far.y, len2 = ux * ux + uy * uy;
        if (len2 == 0)
            return;
        const double k = ((double(moved.x) - n.x) * ux + (double(moved.y) - n.y) * uy) / len2;
        points[i] = POINT{n.x + roundedOffset(k * ux), n.y + roundedOffset(k * uy)};
        return;
    }
    turnOpposite(points, types[node], node, i, other, far);
}

CrvDragContext* CrvBeginDrag(const POINT* points, const BYTE* types, int count, int grabbed, int segment, double t,
                             int elastic)
{
    auto* pContext = new (std::nothrow) CrvDragContext;
    if (!pContext)
        return nullptr;
    pContext->saved.assign(points, points + count);
    pContext->segment = -1;
    pContext->grabbed = -1;
    pContext->neighbours[0] = pContext->neighbours[1] = -1;
    if (segment >= 3 && segment < count && CrvNodeKind(types[segment]) == NodeCurveTo) {
        pContext->segment = segment;
        pContext->t = t;
        CrvEvaluateSegment(points, types, count, segment, t, &pContext->curvePoint);
        const int ends[2] = {segment - 3, segment};
        for (int k = 0; k < 2; ++k)
            if (types[ends[k]] & NodeContinuityMask)
                pContext->neighbours[k] = ends[k];
        return pContext;
    }
    if (grabbed < 0 || grabbed >= count || !(types[grabbed] & NodeSelected)) {
        grabbed = -1;
        for (int i = 0; i < count && grabbed < 0; ++i)
            if (isNode(types[i]) && (types[i] & NodeSelected))
                grabbed = i;
    }
    if (grabbed < 0) {
        delete pContext;
        return nullptr;
    }
    pContext->grabbed = grabbed;
    if (elastic && isNode(types[grabbed]))
        elasticWeights(points, types, count, grabbed, pContext->weights);
    return pContext;
}

void CrvDragTo(CrvDragContext* pContext, POINT* points, const BYTE* types, int count, LONG dx, LONG dy)
{
    if (static_cast<int>(pContext->saved.size()) != count)
        return;
    std::copy(pContext->saved.begin(), pContext->saved.end(), points);
    if (pContext->segment >= 0) {
        // The curve passes through the dragged point; the control points share the change.
        const int e = pContext->segment;
        const double t = pContext->t, u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        if (b1 == 0 || b2 == 0)
            return;
        const double target[2] = {double(pContext->curvePoint.x) + dx, double(pContext->curvePoint.y) + dy};
        LONG* c1[2] = {&points[e - 2].x, &points[e - 2].y};
        LONG* c2[2] = {&points[e - 1].x, &points[e - 1].y};
        for (int axis = 0; axis < 2; ++axis) {
            const double p0 = axis ? points[e - 3].y : points[e - 3].x, p3 = axis ? points[e].y : points[e].x;
            const double l = target[axis] - b0 * p0 - b3 * p3;
            const double oldC1 = *c1[axis], oldC2 = *c2[axis];
            const double newC2 = (b1 * b1 * oldC2 + b2 * (l - b1 * oldC1)) / (b1 * b1 + b2 * b2);
            *c2[axis] = static_cast<LONG>(newC2);
            *c1[axis] = static_cast<LONG>((l - b2 * newC2) / b1);
        }
        // At a smooth end the segment beyond follows: a straight one keeps the moved control
        // point in its direction, a curve turns its own control point (from where it was) in line.
        for (int k = 0; k < 2; ++k) {
            const int node = pContext->neighbours[k];
            if (node < 0)
                continue;
            bool curve = false;
            const int beyond = k == 0 ? crvInSide(types, count, node, &curve) : crvOutSide(types, count, node, &curve);
            if (beyond < 0)
                continue;
            if (!curve) {
                // The visible one of a closed pair is the one kept smooth.
                CrvKeepSmooth(points, types, count, node);
                const int twin = CrvTwinNode(types, count, node);
                if (twin >= 0)
                    CrvKeepSmooth(points, types, count, twin);
            } else {
                turnOpposite(points, types[node], node, k == 0 ? e - 2 : e - 1, beyond, pContext->saved[size_t(beyond)]);
            }
        }
        return;
    }
    const int g = pContext->grabbed;
    if (crvIsControl(types[g])) {
        CrvMoveNode(points, types, count, g, dx, dy);
        return;
    }
    if (!pContext->weights.empty()) {
        // Elastic: the run follows the grabbed node in proportion to its weights.
        for (int i = 0; i < count; ++i) {
            const int64_t w = pContext->weights[size_t(i)];
            points[i] = POINT{points[i].x + LONG(w * dx / 65536), points[i].y + LONG(w * dy / 65536)};
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (isNode(types[i]) && (types[i] & NodeSelected))
                CrvMoveNode(points, types, count, i, dx, dy);
    }
    CrvKeepSmoothSelected(points, types, count);
}

void CrvEndDrag(CrvDragContext* pContext)
{
    delete pContext;
}

int CrvSelectionSummary(const BYTE* types, int count, int clickedSegment, int* pMask, int* pOneSubpath, int* pMask2)
{
    int mask = CrvSummaryAlways, mask2 = 0;
    int selectedNodes = 0, subpaths = 0;
    int selectedSubpath = -1;
    bool oneSubpath = true;
    for (int i = 0; i < count; ++i) {
        const BYTE type = types[i];
        if (CrvNodeKind(type) == NodeMoveTo)
            ++subpaths;
        if (crvIsControl(type) || !(type & NodeSelected))
            continue;
        // A closed pair counts once.
        if ((type & NodeClosed) && CrvNodeKind(type) != NodeMoveTo && CrvTwinNode(types, count, i) >= 0)
            continue;
        ++selectedNodes;
        const int subpath = crvSubpathStart(types, i);
        if (selectedSubpath >= 0 && subpath != selectedSubpath)
            oneSubpath = false;
        selectedSubpath = subpath;
        const BYTE kind = CrvNodeKind(type);
        if (kind == NodeLineTo)
            mask |= CrvSummaryLine;
        if (kind == NodeCurveTo)
            mask |= CrvSummaryCurve;
        const bool openStart = kind == NodeMoveTo && !(type & NodeClosed);
        const bool openEnd = kind != NodeMoveTo && !(type & NodeClosed) && crvSubpathLast(types, count, i) == i;
        if (!openStart)
            mask |= CrvSummaryAnyButOpenStart;
        if ((type & NodeClosed) || (!openStart && !openEnd)) {
            mask |= CrvSummaryBreak;
            if (type & NodeContinuityMask)
                mask |= CrvSummaryNotCusp;
        }
        if (CrvCanBeSmooth(types, count, i))
            mask |= CrvSummarySmooth;
        if (CrvCanBeSymmetrical(types, count, i))
            mask |= CrvSummarySymmetrical;
    }
    if (CrvCanJoinSelected(types, count)) {
        mask |= CrvSummaryJoin;
        mask2 |= CrvSummary2Join;
    }
    if (selectedNodes > 0)
        mask |= CrvSummaryAny;
    if (selectedNodes > 1)
        mask |= CrvSummarySeveral | CrvSummarySeveralToo;
    if (selectedNodes == 2)
        mask |= CrvSummaryTwo;
    if (subpaths > 1)
        mask |= CrvSummarySubpaths;
    if (clickedSegment > 0 && clickedSegment < count) {
        const BYTE type = types[clickedSegment];
        mask |= CrvSummaryAnyButOpenStart | CrvSummaryBreak;
        mask |= CrvNodeKind(type) == NodeCurveTo ? CrvSummaryCurve : CrvSummaryLine;
        const BYTE c = type & NodeContinuityMask;
        if (c != NodeCusp)
            mask |= CrvSummaryNotCusp;
        if (c != NodeSmooth)
            mask |= CrvSummarySmooth;
        if (c != NodeSymmetrical)
            mask |= CrvSummarySymmetrical;
    }
    if (pMask)
        *pMask = mask;
    if (pOneSubpath)
        *pOneSubpath = selectedNodes > 0 && oneSubpath && subpaths > 1;
    if (pMask2)
        *pMask2 = mask2;
    return selectedNodes;
}
