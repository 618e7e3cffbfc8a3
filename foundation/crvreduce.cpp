// Node reduction: runs of selected nodes are replaced by as few cubic segments as fit the
// stretch they cover within a tolerance.
#include "foundation/crv_internal.h"
#include "foundation/uiutil.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {

bool isSelected(BYTE type)
{
    return !crvIsControl(type) && (type & NodeSelected);
}

BYTE continuity(BYTE type)
{
    return type & NodeContinuityMask;
}

double cosine(POINT at, POINT before, POINT after)
{
    const double ux = double(before.x) - at.x, uy = double(before.y) - at.y;
    const double vx = double(after.x) - at.x, vy = double(after.y) - at.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    return lu == 0 || lv == 0 ? -1 : (ux * vx + uy * vy) / (lu * lv);
}

} // namespace

double CrvHalfDistanceToLine(POINT point, POINT start, POINT end)
{
    const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return 0;
    return std::fabs(dx * (double(point.y) - start.y) - dy * (double(point.x) - start.x)) / length * 0.5;
}

double CrvFlatness(const POINT* points, const BYTE* types, int count, int node)
{
    if (node < 1 || node + 1 >= count || CrvNodeKind(types[node]) != NodeLineTo ||
        CrvNodeKind(types[node + 1]) != NodeLineTo)
        return FLT_MAX;
    if (continuity(types[node - 1]) || continuity(types[node]) || continuity(types[node + 1]))
        return FLT_MAX;
    return CrvHalfDistanceToLine(points[node], points[node - 1], points[node + 1]);
}

double CrvFitSegments(const POINT* points, const BYTE* types, int count, int a, int b, POINT* out)
{
    if (a < 0 || b >= count || b <= a)
        return FLT_MAX;
    // Tangents from the neighbouring entries, falling back when they coincide with the end.
    auto differs = [&](int i, POINT p) { return i >= 0 && i < count && (points[i].x != p.x || points[i].y != p.y); };
    auto toward = [&](POINT from, int i) { return POINT{points[i].x - from.x, points[i].y - from.y}; };
    const POINT pa = points[a], pb = points[b];
    POINT t1 = {0, 0}, t2 = {0, 0};
    if (differs(a + 1, pa))
        t1 = toward(pa, a + 1);
    else if (continuity(types[a]) && differs(a - 1, pa))
        t1 = POINT{pa.x - points[a - 1].x, pa.y - points[a - 1].y};
    else if (a + 2 < count)
        t1 = toward(pa, a + 2);
    if (differs(b - 1, pb))
        t2 = toward(pb, b - 1);
    else if (continuity(types[b]) && differs(b + 1, pb))
        t2 = POINT{pb.x - points[b + 1].x, pb.y - points[b + 1].y};
    else if (b - 2 >= 0)
        t2 = toward(pb, b - 2);
    // Samples: every segment's start and its points at a third and two thirds, then b.
    std::vector<POINT> samples;
    for (int s = a, e = crvNextNode(types, count, a); s < b && e < count; s = e, e = crvNextNode(types, count, e)) {
        samples.push_back(points[s]);
        for (double t : {1.0 / 3, 2.0 / 3}) {
            POINT p;
            samples.push_back(CrvEvaluateSegment(points, types, count, e, t, &p) ? p : samples.back());
        }
        if (e == b)
            break;
    }
    samples.push_back(pb);
    return CrvFitBezier(samples.data(), static_cast<int>(samples.size()), out, t1, t2, 3);
}

double CrvFitError(const POINT* points, const BYTE* types, int count, int a, int b)
{
    const int middle = crvNextNode(types, count, a);
    if (middle >= b)
        return FLT_MAX;
    if (crvNextNode(types, count, middle) == b)
        return CrvFlatness(points, types, count, middle);
    POINT out[4];
    return CrvFitSegments(points, types, count, a, b, out);
}

int CrvLongestFit(const POINT* points, const BYTE* types, int a, int b, int count, double* error, double tolerance)
{
    *error = 0;
    const int d = crvNextNode(types, count, a);
    if (d >= b)
        return b;
    if (crvNextNode(types, count, d) == b) {
        const double flat = CrvFlatness(points, types, count, d);
        if (flat > tolerance)
            return d;
        *error = flat;
        return b;
    }
    // Bisect between the reachable node d and b.
    int lo = d, hi = b, f = b;
    while (lo < hi) {
        UiStepBusyCursor();
        const double e = CrvFitError(points, types, count, a, f);
        if (e > tolerance) {
            hi = crvPrevNode(types, f);
        } else {
            lo = f;
            *error = e;
        }
        if (lo >= hi)
            break;
        f = (lo + hi + 1) / 2;
        while (f < hi && crvIsControl(types[f]))
            ++f;
        if (f <= lo)
            f = hi;
    }
    return lo;
}

int CrvNextUnselected(const BYTE* types, int index, int count)
{
    for (int i = index; i < count; ++i) {
        if (i > index && CrvNodeKind(types[i]) == NodeMoveTo)
            return -1;
        if (!crvIsControl(types[i]) && !(types[i] & NodeSelected))
            return i;
    }
    return -1;
}

int CrvRotateClosedSubpath(POINT* points, BYTE* types, int start, int last, int newStart)
{
    if (newStart <= start || newStart >= last || crvIsControl(types[newStart]))
        return -1;
    // The entries after the move-to form a cycle whose last entry stands for the start.
    std::vector<POINT> cyclePoints(points + start + 1, points + last + 1);
    std::vector<BYTE> cycleTypes(types + start + 1, types + last + 1);
    const BYTE oldStart = types[start];
    BYTE& closing = cycleTypes.back();
    closing = static_cast<BYTE>((closing & ~(NodeClosed | NodeSelected | NodeContinuityMask)) | NodeVisible |
                                (oldStart & (NodeSelected | NodeContinuityMask)));
    const int m = static_cast<int>(cyclePoints.size());
    const int j = newStart - start - 1;
    std::rotate(cyclePoints.begin(), cyclePoints.begin() + j + 1, cyclePoints.end());
    std::rotate(cycleTypes.begin(), cycleTypes.begin() + j + 1, cycleTypes.end());
    const BYTE fresh = cycleTypes[m - 1];
    points[start] = cyclePoints[m - 1];
    types[start] = static_cast<BYTE>(NodeMoveTo | NodeClosed | NodeVisible | (fresh & (NodeSelected | NodeContinuityMask)));
    std::copy(cyclePoints.begin(), cyclePoints.end(), points + start + 1);
    std::copy(cycleTypes.begin(), cycleTypes.end(), types + start + 1);
    types[last] = static_cast<BYTE>((types[last] | NodeClosed) & ~NodeVisible);
    return 1;
}

namespace {

// Where the stretch from `from` toward the run's end b ends: the longest fit, unless a second
// stretch is needed, when the split between the two is moved back by halving while that does
// not raise their summed error.
int nextStretchEnd(const POINT* points, const BYTE* types, int count, int from, int b, double tolerance)
{
    double first = 0;
    const int f = CrvLongestFit(points, types, from, b, count, &first, tolerance);
    if (f >= b || first <= 0)
        return f;
    double second = 0;
    const int g = CrvLongestFit(points, types, f, b, count, &second, tolerance);
    double best = first + second;
    int split = f;
    int lo = crvNextNode(types, count, from), hi = f;
    while (lo < hi) {
        int trial = (lo + hi) / 2;
        while (trial > lo && crvIsControl(types[trial]))
            --trial;
        UiStepBusyCursor();
        const double sum = double(CrvFitError(points, types, count, from, trial)) +
                           CrvFitError(points, types, count, trial, g);
        if (sum <= best) {
            best = sum;
            split = trial;
            hi = trial;
        } else {
            lo = crvNextNode(types, count, trial);
        }
    }
    return split;
}

// Turns every selected cusp curve end whose segment starts at a cusp and whose control points
// lie within the limit of its chord into the end of a straight segment. The new count.
int straightenFlatCurves(POINT* points, BYTE* types, int count, LONG limit)
{
    for (int i = count - 1; i >= 3; --i) {
        const BYTE node = types[i];
        if (CrvNodeKind(node) != NodeCurveTo || !(node & NodeSelected) || continuity(node) != NodeCusp ||
            continuity(types[i - 3]) != NodeCusp)
            continue;
        if (CrvHalfDistanceToLine(points[i - 2], points[i - 3], points[i]) > limit ||
            CrvHalfDistanceToLine(points[i - 1], points[i - 3], points[i]) > limit)
            continue;
        std::copy(points + i, points + count, points + i - 2);
        std::copy(types + i, types + count, types + i - 2);
        count -= 2;
        i -= 2;
        types[i] = static_cast<BYTE>((types[i] & ~NodeKindMask) | NodeLineTo);
    }
    return count;
}

} // namespace

int CrvReduceNodes(POINT* points, BYTE* types, int count, double tolerance)
{
    if (count < 2)
        return count;
    const std::vector<BYTE> original(types, types + count);
    auto deselect = [&](int i) { types[i] &= static_cast<BYTE>(~NodeSelected); };

    // 1-2. Ends of open subpaths stay; closed subpaths start at an unselected node.
    for (int s = 0; s < count; s = crvSubpathLast(types, count, s) + 1) {
        const int e = crvSubpathLast(types, count, s);
        if (!(types[s] & NodeClosed)) {
            deselect(s);
            deselect(e);
            continue;
        }
        if (!(types[s] & NodeSelected))
            continue;
        int keep = s + 1;
        while (keep < e && (crvIsControl(types[keep]) || (types[keep] & NodeSelected)))
            ++keep;
        if (keep < e)
            CrvRotateClosedSubpath(points, types, s, e, keep);
        deselect(s);
        deselect(e);
    }
    // 3. Corners of more than 45 degrees stay.
    for (int i = 0; i < count; ++i) {
        if (!isSelected(types[i]) || continuity(types[i]) != NodeCusp)
            continue;
        const int before = crvPrevNode(types, i), after = crvNextNode(types, count, i);
        if (before < 0 || after >= count)
            continue;
        bool corner = true;
        for (int b : {i - 1, before})
            for (int a : {i + 1, after})
                corner = corner && cosine(points[i], points[b], points[a]) > -0.707106781;
        if (corner)
            deselect(i);
    }
    // 4. Each run of selected nodes is covered by stretches from its start; the end of each
    // stretch stays.
    for (int i = 0; i < count; ++i) {
        if (!isSelected(types[i]))
            continue;
        const int a = crvPrevNode(types, i);
        const int b = CrvNextUnselected(types, i, count);
        if (a < 0 || b < 0) {
            for (int j = i; j < count && (j == i || CrvNodeKind(types[j]) != NodeMoveTo); ++j)
                deselect(j);
            continue;
        }
        for (int from = a; from < b;) {
            const int f = nextStretchEnd(points, types, count, from, b, tolerance);
            deselect(f);
            from = f;
        }
        i = b;
    }
    // 5. Each gap between kept nodes becomes one segment. Control points keep neither
    // selection nor visibility.
    for (int i = 0; i < count; ++i)
        if (crvIsControl(types[i]))
            types[i] &= static_cast<BYTE>(~(NodeSelected | NodeVisible));
    count = crvReplaceSelectedRuns(points, types, count, original.data());
    // 6. Selected curves lying flat between two cusps become lines.
    return straightenFlatCurves(points, types, count, std::max<LONG>(static_cast<LONG>(tolerance) / 100, 1));
}

int crvReplaceSelectedRuns(POINT* points, BYTE* types, int count, const BYTE* selection)
{
    std::vector<POINT> outPoints;
    std::vector<BYTE> outTypes;
    for (int i = 0; i < count;) {
        if (CrvNodeKind(types[i]) == NodeMoveTo) {
            outPoints.push_back(points[i]);
            outTypes.push_back(static_cast<BYTE>((types[i] & ~NodeSelected) | (selection[i] & NodeSelected)));
            ++i;
            continue;
        }
        if (crvIsControl(types[i])) {
            ++i;
            continue;
        }
        if (types[i] & NodeSelected) { // removed
            ++i;
            continue;
        }
        // i is kept; a is the kept node before it.
        int a = crvPrevNode(types, i);
        while (a >= 0 && (types[a] & NodeSelected))
            a = crvPrevNode(types, a);
        const bool gap = crvNextNode(types, count, a) != i;
        BYTE own = static_cast<BYTE>((types[i] & ~NodeSelected) | (selection[i] & NodeSelected));
        if (!gap) {
            // Unchanged segment: its control points and the node.
            for (int j = crvPrevNode(types, i) + 1; j < i; ++j) {
                outPoints.push_back(points[j]);
                outTypes.push_back(types[j]);
            }
            outPoints.push_back(points[i]);
            outTypes.push_back(own);
            ++i;
            continue;
        }
        const int middle = crvNextNode(types, count, a);
        if (crvNextNode(types, count, middle) == i && CrvNodeKind(types[middle]) == NodeLineTo &&
            CrvNodeKind(types[i]) == NodeLineTo) {
            outPoints.push_back(points[i]);
            outTypes.push_back(own);
            ++i;
            continue;
        }
        POINT fit[4];
        if (CrvFitSegments(points, types, count, a, i, fit) >= CrvFitSingular) {
            // No curve fits: a straight segment keeps the path whole.
            fit[1] = points[a];
            fit[2] = points[i];
        }
        if ((own & NodeContinuityMask) == NodeSymmetrical)
            own = static_cast<BYTE>((own & ~NodeContinuityMask) | NodeSmooth);
        outPoints.push_back(fit[1]);
        outTypes.push_back(NodeControl);
        outPoints.push_back(fit[2]);
        outTypes.push_back(NodeControl);
        outPoints.push_back(points[i]);
        outTypes.push_back(static_cast<BYTE>((own & ~NodeKindMask) | NodeCurveTo));
        ++i;
    }
    const int n = static_cast<int>(outPoints.size());
    std::copy(outPoints.begin(), outPoints.end(), points);
    std::copy(outTypes.begin(), outTypes.end(), types);
    return n;
}
