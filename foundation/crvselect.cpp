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

int CrvHitSegment(const WorldRect* rect, double* t, const POINT* points, const BYTE* types, int count, POINT click)
{
    for (int i = 1; i < count; ++i) {
        const BYTE kind = CrvNodeKind(types[i]);
        if (kind == NodeLineTo && CrvSegmentIntersectsRect(points[i - 1], points[i], rect)) {
            const double dx = double(points[i].x) - points[i - 1].x, dy = double(points[i].y) - points[i - 1].y;
            const double len2 = dx * dx + dy * dy;
            *t = len2 > 0 ? ((click.x - points[i - 1].x) * dx + (click.y - points[i - 1].y) * dy) / len2 : 0;
            *t = std::min(1.0, std::max(0.0, *t));
            return i;
        }
        if (kind == NodeCurveTo && i >= 3 && CrvBezierIntersectsRect(&points[i - 3], rect)) {
            // The parameter of the curve point nearest to the click among 128 steps.
            double best = -1;
            for (int k = 0; k <= 128; ++k) {
                POINT p;
                CrvEvaluateSegment(points, types, count, i, k / 128.0, &p);
                const double d = std::hypot(double(p.x) - click.x, double(p.y) - click.y);
                if (best < 0 || d < best) {
                    best = d;
                    *t = k / 128.0;
                }
            }
            return i;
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
    auto markCurveEndingAt = [&](int end) {
        if (end >= 3 && end < count && CrvNodeKind(types[end]) == NodeCurveTo) {
            types[end - 1] |= NodeSelected;
            types[end - 2] |= NodeSelected;
        }
    };
    for (int i = 0; i < count; ++i) {
        if (!isNode(types[i]) || !(types[i] & NodeSelected) || !(types[i] & NodeVisible))
            continue;
        ++selectedNodes;
        markCurveEndingAt(i);
        markCurveEndingAt(crvNextNode(types, count, i));
        const int twin = CrvTwinNode(types, count, i);
        if (twin >= 0) {
            markCurveEndingAt(twin);
            markCurveEndingAt(crvNextNode(types, count, twin));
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
    // The item on the other side of the control point's node follows a smooth node.
    const bool first = i + 1 < count && crvIsControl(types[i + 1]);
    const int node = first ? i - 1 : i + 1;
    if (node < 0 || node >= count || !(types[node] & NodeContinuityMask))
        return;
    const int other = first ? (node >= 1 && crvIsControl(types[node - 1]) ? node - 1 : crvPrevNode(types, node))
                            : node + 1 < count && CrvNodeKind(types[node + 1]) != NodeMoveTo ? node + 1 : -1;
    if (other < 0)
        return;
    const POINT n = points[node], moved = points[i], far = points[other];
    if (!crvIsControl(types[other])) {
        const double ux = double(n.x) - far.x, uy = double(n.y) - far.y, len2 = ux * ux + uy * uy;
        if (len2 == 0)
            return;
        const double k = ((double(moved.x) - n.x) * ux + (double(moved.y) - n.y) * uy) / len2;
        points[i] = POINT{n.x + roundedOffset(k * ux), n.y + roundedOffset(k * uy)};
        return;
    }
    const double mx = double(n.x) - moved.x, my = double(n.y) - moved.y, lm = std::hypot(mx, my);
    if (lm == 0)
        return;
    if ((types[node] & NodeContinuityMask) == NodeSymmetrical) {
        points[other] = POINT{2 * n.x - moved.x, 2 * n.y - moved.y};
        return;
    }
    const double lo = std::hypot(double(far.x) - n.x, double(far.y) - n.y);
    points[other] = POINT{n.x + roundedOffset(mx * lo / lm), n.y + roundedOffset(my * lo / lm)};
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
    if (segment >= 3 && segment < count && CrvNodeKind(types[segment]) == NodeCurveTo) {
        pContext->segment = segment;
        pContext->t = t;
        CrvEvaluateSegment(points, types, count, segment, t, &pContext->curvePoint);
        return pContext;
    }
    if (grabbed >= 0 && grabbed < count && (types[grabbed] & NodeSelected)) {
        pContext->grabbed = grabbed;
        if (elastic && isNode(types[grabbed]))
            elasticWeights(points, types, count, grabbed, pContext->weights);
        return pContext;
    }
    for (int i = 0; i < count; ++i)
        if (isNode(types[i]) && (types[i] & NodeSelected)) {
            pContext->grabbed = i;
            return pContext;
        }
    delete pContext;
    return nullptr;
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
        CrvKeepSmooth(points, types, count, e - 3);
        CrvKeepSmooth(points, types, count, e);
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
        mask |= CrvSummarySeveral;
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
