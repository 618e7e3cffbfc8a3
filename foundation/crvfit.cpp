// Least-squares fitting of cubic segments, and the freehand point list whose curvature
// estimates find the corners of a stroke.
#include "foundation/crv_internal.h"
#include "foundation/uiutil.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

struct Vec {
    double x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
Vec vec(POINT p) { return {double(p.x), double(p.y)}; }

POINT truncated(Vec v)
{
    return POINT{static_cast<LONG>(v.x), static_cast<LONG>(v.y)};
}

Vec bezierAt(const POINT* c, double t)
{
    const double u = 1 - t;
    return (u * u * u) * vec(c[0]) + (3 * u * u * t) * vec(c[1]) + (3 * u * t * t) * vec(c[2]) +
           (t * t * t) * vec(c[3]);
}

// Solves for the two tangent lengths at the given parameters; false when the equations are
// singular. The control points are written truncated toward zero.
bool solveControls(const POINT* points, int n, const std::vector<double>& t, Vec t1, Vec t2, POINT* out)
{
    const Vec p0 = vec(points[0]), chord = vec(points[n - 1]) - p0;
    double c11 = 0, c12 = 0, c22 = 0, r1 = 0, r2 = 0;
    for (int i = 0; i < n; ++i) {
        const double s = t[i], u = 1 - s;
        const double a1 = s * u * u, a2 = s * s * u;
        const Vec d = vec(points[i]) - p0 - (3 * s * s - 2 * s * s * s) * chord;
        c11 += a1 * a1;
        c12 += a1 * a2;
        c22 += a2 * a2;
        r1 += a1 * dot(t1, d);
        r2 += a2 * dot(t2, d);
    }
    c11 *= dot(t1, t1);
    c12 *= dot(t1, t2);
    c22 *= dot(t2, t2);
    const double det = c12 * c12 - c11 * c22;
    if (c11 == 0 || det == 0)
        return false;
    const double alpha2 = (c12 * r1 - c11 * r2) / det;
    const double alpha1 = (r1 - c12 * alpha2) / c11;
    out[1] = truncated(p0 + (alpha1 / 3) * t1);
    out[2] = truncated(vec(points[n - 1]) + (alpha2 / 3) * t2);
    return true;
}

// Gives every point the parameter of where it projects onto the segment flattened into 8
// pieces: the first piece, from the start, on which its projection parameter is below 1; when
// the projection falls before that piece, the piece before is tried, and a point that fits
// neither takes the start of the piece. A point beyond every piece keeps its parameter.
void reparameterise(const POINT* points, int n, const POINT* segment, std::vector<double>& t)
{
    POINT flat[9];
    CrvFlattenBezier(segment, flat, 8);
    // The projection parameter of p on piece k; 1 (beyond it) for a piece of no length.
    const auto along = [&](int k, POINT p) {
        const Vec a = vec(flat[k]), ab = vec(flat[k + 1]) - a;
        const double len2 = dot(ab, ab);
        return len2 > 0 ? dot(ab, vec(p) - a) / len2 : 1.0;
    };
    for (int i = 1; i + 1 < n; ++i) {
        for (int k = 0; k < 8; ++k) {
            const double u = along(k, points[i]);
            if (u >= 1)
                continue;
            const double before = k > 0 ? along(k - 1, points[i]) : -1.0;
            if (u >= 0)
                t[i] = (k + u) / 8;
            else if (before >= 0 && before < 1)
                t[i] = (k - 1 + before) / 8;
            else
                t[i] = k / 8.0;
            break;
        }
    }
}

} // namespace

double CrvFitBezier(const POINT* points, int n, POINT* out, POINT startTangent, POINT endTangent,
                    int iterations)
{
    out[0] = points[0];
    out[3] = points[n - 1];
    if (n < 3) {
        out[1] = out[0];
        out[2] = out[3];
        return 0;
    }
    std::vector<double> t(n, 0.0);
    for (int i = 1; i < n; ++i) {
        t[i] = t[i - 1] + std::hypot(double(points[i].x) - points[i - 1].x, double(points[i].y) - points[i - 1].y);
        if (i % 64 == 0)
            UiStepBusyCursor();
    }
    const double total = t[n - 1];
    const Vec t1 = vec(startTangent), t2 = vec(endTangent);
    const double len1 = std::sqrt(dot(t1, t1)), len2 = std::sqrt(dot(t2, t2));
    if (total == 0 || len1 == 0 || len2 == 0)
        return CrvFitSingular;
    for (double& s : t)
        s /= total;
    if (n == 3) {
        // Each control point a third of the chord length along its tangent.
        out[1] = truncated(vec(out[0]) + (total / len1 / 3) * t1);
        out[2] = truncated(vec(out[3]) + (total / len2 / 3) * t2);
        return 0;
    }
    if (!solveControls(points, n, t, t1, t2, out))
        return CrvFitSingular;
    for (int k = 0; k < iterations; ++k) {
        std::vector<double> previous = t;
        reparameterise(points, n, out, t);
        POINT trial[4] = {out[0], out[1], out[2], out[3]};
        if (!solveControls(points, n, t, t1, t2, trial)) {
            t = previous;
            break;
        }
        std::copy(trial, trial + 4, out);
    }
    double residual = 0;
    for (int i = 0; i < n; ++i) {
        const Vec d = bezierAt(out, t[i]) - vec(points[i]);
        residual += dot(d, d);
    }
    return std::sqrt(residual / std::sqrt(double(n - 2)));
}

// ---------------------------------------------------------------------------------------------
// Freehand point list.

namespace {

LONG curvatureAt(const POINT* p, int i)
{
    if (i < 2)
        return 0;
    const Vec a = vec(p[i - 2]), b = vec(p[i - 1]), c = vec(p[i]), d = vec(p[i + 1]), e = vec(p[i + 2]);
    const Vec second = a + e + 8 * (b + d) - 18 * c;
    if (second.x == 0 && second.y == 0)
        return 0;
    const Vec dv = e - a + 4 * (d - b);
    const Vec ev = a + e + 2 * (b + d) - 6 * c;
    const double len2 = dot(dv, dv);
    if (len2 == 0)
        return 0;
    const double k = std::fabs(cross(dv, ev)) / len2 * 256;
    return k >= 2147483647.0 ? 2147483647 : static_cast<LONG>(k);
}

} // namespace

CrvPointList* CrvCreatePointList(int capacity, int growth)
{
    auto* list = new (std::nothrow) CrvPointList{};
    if (!list)
        return nullptr;
    list->capacity = std::max(capacity, 0);
    list->growth = growth;
    list->points = static_cast<POINT*>(std::calloc(std::max(list->capacity, 1), sizeof(POINT)));
    list->curvature = static_cast<LONG*>(std::calloc(std::max(list->capacity, 1), sizeof(LONG)));
    if (!list->points || !list->curvature) {
        CrvFreePointList(list);
        return nullptr;
    }
    return list;
}

void CrvFreePointList(CrvPointList* list)
{
    if (!list)
        return;
    std::free(list->points);
    std::free(list->curvature);
    delete list;
}

int CrvAddPoint(CrvPointList* list, LONG x, LONG y)
{
    if (!list)
        return 0;
    if (list->count > 0 && list->points[list->count - 1].x == x && list->points[list->count - 1].y == y)
        return 1;
    if (list->count >= list->capacity) {
        if (list->growth <= 0 || list->capacity > std::numeric_limits<int>::max() - list->growth)
            return 0;
        const int capacity = list->capacity + list->growth;
        auto* points = static_cast<POINT*>(std::realloc(list->points, sizeof(POINT) * capacity));
        if (!points)
            return 0;
        list->points = points;
        auto* curvature = static_cast<LONG*>(std::realloc(list->curvature, sizeof(LONG) * capacity));
        if (!curvature)
            return 0;
        list->curvature = curvature;
        list->capacity = capacity;
    }
    list->points[list->count] = POINT{x, y};
    list->curvature[list->count] = 0;
    ++list->count;
    if (list->count >= 3) {
        list->curvature[list->count - 3] = curvatureAt(list->points, list->count - 3);
        list->curvature[list->count - 2] = 0;
    }
    return 1;
}

int CrvLastPoint(const CrvPointList* list, POINT* out)
{
    if (!list || list->count == 0)
        return 0;
    *out = list->points[list->count - 1];
    return 1;
}

int CrvFitCapacity(const CrvPointList* list)
{
    return list ? 2 * list->count : 0;
}

int CrvFitPointList(const CrvPointList* list, POINT* outPoints, BYTE* outTypes, int first,
                    int capacity, LONG straightness, double tolerance, LONG cornerThreshold)
{
    if (!list)
        return 0;
    return CrvFitFreehand(list->points, list->curvature, list->count, outPoints, outTypes, first,
                          capacity, straightness, tolerance, cornerThreshold);
}

// ---------------------------------------------------------------------------------------------
// Freehand fit.

namespace {

struct Freehand {
    const POINT* p;
    const LONG* k;
    int count;
    double level; // curvature above which a point may be a corner

    bool isCorner(int i) const
    {
        return i > 0 && i + 1 < count && k[i] > level && k[i] > k[i - 1] && k[i] > k[i + 1];
    }

    // The next corner after g (curvature above the level, not below either neighbour), or the
    // last point.
    int nextCorner(int g) const
    {
        for (int i = g + 1; i + 1 < count; ++i)
            if (k[i] > level && k[i] >= k[i - 1] && k[i] >= k[i + 1])
                return i;
        return count - 1;
    }

    // The point of largest positive curvature in lo .. hi - 1, searching down from hi - 1;
    // -1 when there is none.
    int largest(int lo, int hi) const
    {
        int best = -1;
        for (int i = hi - 1; i >= lo && i > 0; --i)
            if (k[i] > 0 && (best < 0 || k[i] > k[best]))
                best = i;
        return best;
    }

    // The tangent leaving i forward (sign +1) or backward (sign -1).
    Vec tangent(int i, int sign) const
    {
        const bool end = i == 0 || i == count - 1;
        if (!end && !isCorner(i)) {
            Vec t = 7 * (vec(p[i + 1]) - vec(p[i - 1]));
            if (i >= 2 && i + 2 < count)
                t = t + 3 * (vec(p[i + 2]) - vec(p[i - 2]));
            return double(sign) * t;
        }
        const int j1 = i + sign, j2 = i + 2 * sign;
        Vec t = {0, 0};
        if (j1 >= 0 && j1 < count)
            t = vec(p[j1]) - vec(p[i]);
        if (j2 >= 0 && j2 < count)
            t = t + 0.5 * (vec(p[j2]) - vec(p[i]));
        return t;
    }

    double fit(int g, int h, POINT* out) const
    {
        const Vec t1 = tangent(g, 1), t2 = tangent(h, -1);
        return CrvFitBezier(&p[g], h - g + 1, out, POINT{static_cast<LONG>(t1.x), static_cast<LONG>(t1.y)},
                            POINT{static_cast<LONG>(t2.x), static_cast<LONG>(t2.y)}, 1);
    }
};

} // namespace

int CrvFitFreehand(const POINT* points, const LONG* curvature, int count, POINT* outPoints,
                   BYTE* outTypes, int first, int capacity, LONG straightness, double tolerance,
                   LONG cornerThreshold)
{
    if (!points || !curvature || count < 1 || first < 0 || first >= capacity)
        return first;
    const Freehand f{points, curvature, count, 8.0 * cornerThreshold + 20};
    int out = first;
    outPoints[out] = points[0];
    outTypes[out++] = NodeMoveTo | NodeVisible;
    int g = 0;
    while (g < count - 1) {
        int h = f.nextCorner(g);
        int m = f.largest(g + 4, h);
        if (m < 0)
            m = (g + 2 * h) / 3;
        POINT seg[4];
        double error = f.fit(g, h, seg);
        while (error > tolerance) {
            POINT shorter[4];
            const double errorM = f.fit(g, m, shorter);
            if (errorM <= tolerance) {
                h = m;
                error = errorM;
                std::copy(shorter, shorter + 4, seg);
                break;
            }
            // m lies at least three points after g here (shorter fits are exact).
            h = f.largest(g + 1, m);
            if (h < 0)
                h = (g + m) / 2;
            m = f.largest(g + 1, h);
            if (m < 0)
                m = (g + h) / 2;
            if (m <= g)
                m = g + 1;
            error = f.fit(g, h, seg);
        }
        const Vec chord = vec(seg[3]) - vec(seg[0]);
        const double chord2 = dot(chord, chord);
        const double q = chord2 == 0 ? 0
                                     : (std::fabs(cross(chord, vec(seg[1]) - vec(seg[0]))) +
                                        std::fabs(cross(chord, vec(seg[2]) - vec(seg[3])))) /
                                           chord2 * 256;
        const bool line = h == g + 1 || 2.0 * straightness > q;
        if (out + (line ? 1 : 3) > capacity)
            break;
        const BYTE continuity = curvature[h] < f.level ? NodeSmooth : NodeCusp;
        if (!line) {
            outPoints[out] = seg[1];
            outTypes[out++] = NodeControl;
            outPoints[out] = seg[2];
            outTypes[out++] = NodeControl;
        }
        outPoints[out] = points[h];
        outTypes[out++] = static_cast<BYTE>((line ? NodeLineTo : NodeCurveTo) | NodeVisible | continuity);
        g = h;
    }
    if (out - first > 1)
        outTypes[out - 1] &= static_cast<BYTE>(~NodeContinuityMask);
    return out;
}
