// Welding: the closed subpaths of a path, self-crossing or overlapping, become the outline of
// the area they cover together. Each subpath counts where it winds in its own direction (so a
// loop turning against it is dropped); subpaths nested inside the others count as holes.
#include "gdiutils/gduclip_internal.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWeldInputPoints = 8000;
constexpr int kWeldOutputPoints = 4095;

double signedArea(const GduEngineContour& c)
{
    double sum = 0;
    for (size_t i = 0; i + 1 < c.points.size(); ++i)
        sum += c.points[i].x * c.points[i + 1].y - c.points[i + 1].x * c.points[i].y;
    return sum / 2;
}

} // namespace

int GduWeldPath(const POINT* points, const BYTE* types, int count, POINT* outPoints, BYTE* outTypes,
                int* outCount, int loopFilter, int nesting, int* changed)
{
    if (changed)
        *changed = 0;
    *outCount = 0;
    if (!points || !types || count <= 0)
        return 0;
    GduEngineOperand path;
    if (!gduBuildOperand(path, 0, points, types, count, false, kWeldInputPoints))
        return 0;
    const size_t n = path.contours.size();
    std::vector<int> orientation(n, 1), weight(n, 1);
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        double area = signedArea(path.contours[i]);
        orientation[i] = area >= 0 ? 1 : -1;
        total += area;
    }
    const int key = total >= 0 ? 1 : -1;
    for (size_t i = 0; i < n; ++i) {
        if (!path.contours[i].closed)
            continue;
        if (nesting) {
            // Orientations stay: a subpath counts with the sign its direction has against the
            // orientation of the whole path.
            weight[i] = orientation[i] == key ? 1 : -1;
            continue;
        }
        // A subpath whose first and middle points lie inside the others is a hole.
        const auto& pts = path.contours[i].points;
        auto insideOthers = [&](GduEnginePoint p) {
            int w = 0;
            for (size_t j = 0; j < n; ++j)
                if (j != i && path.contours[j].closed && gduWinding(path.contours[j], p) != 0)
                    w ^= 1;
            return w != 0;
        };
        bool nested = insideOthers(pts.front()) && insideOthers(pts[pts.size() / 2]);
        weight[i] = nested ? -1 : 1;
    }
    auto member = [&](GduEnginePoint p) {
        int w = 0;
        for (size_t i = 0; i < n; ++i) {
            if (!path.contours[i].closed)
                continue;
            int wind = gduWinding(path.contours[i], p);
            int covers = loopFilter ? (wind * orientation[i] > 0 ? 1 : 0) : (wind != 0 ? 1 : 0);
            w += weight[i] * covers;
        }
        return w > 0;
    };
    // A contour that meets nothing is kept when the area lies on one side of it.
    auto whole = [&](const GduEngineContour& c) {
        if (!c.closed)
            return true;
        if (c.points.size() < 2)
            return false;
        GduEnginePoint a = c.points[0], b = c.points[1];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0)
            return false;
        double eps = std::min(len * 0.25, 4096.0);
        GduEnginePoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        GduEnginePoint normal{-(b.y - a.y) / len * eps, (b.x - a.x) / len * eps};
        return member({mid.x + normal.x, mid.y + normal.y}) != member({mid.x - normal.x, mid.y - normal.y});
    };
    auto keepOpen = [](GduEnginePoint) { return true; };
    GduEngineOutput out;
    out.capacity = kWeldOutputPoints;
    out.rounded = true;
    if (!gduRunEngine({&path}, member, whole, keepOpen, out))
        return 0;
    // Whole contours keep their nodes; those with the area on their right are reversed so that
    // every outline has the area on its left, holes included.
    for (size_t at = 0; at < out.points.size();) {
        size_t end = at + 1;
        while (end < out.points.size() && gduKind(out.types[end]) != 0)
            ++end;
        if (end - at >= 3 && (out.types[end - 1] & GduNodeClose)) {
            GduEngineOperand one;
            if (gduBuildOperand(one, 0, out.points.data() + at, out.types.data() + at, int(end - at), false,
                                kWeldInputPoints) &&
                !one.contours.empty()) {
                const auto& pts = one.contours[0].points;
                GduEnginePoint a = pts[0], b = pts[1];
                double len = std::hypot(b.x - a.x, b.y - a.y);
                if (len > 0) {
                    double eps = std::min(len * 0.25, 4096.0);
                    GduEnginePoint left{(a.x + b.x) / 2 - (b.y - a.y) / len * eps, (a.y + b.y) / 2 + (b.x - a.x) / len * eps};
                    if (!member(left))
                        GduReverseSubpath(out.points.data() + at, out.types.data() + at, int(end - at));
                }
            }
        }
        at = end;
    }
    bool crossed = out.points.size() != size_t(count) || n >= 2;
    if (!crossed)
        for (int i = 0; i < count && !crossed; ++i)
            crossed = out.points[i].x != points[i].x || out.points[i].y != points[i].y;
    if (!crossed) {
        // Nothing crossed: the path comes back exactly as it was.
        std::copy(points, points + count, outPoints);
        std::copy(types, types + count, outTypes);
        *outCount = count;
        return 1;
    }
    std::copy(out.points.begin(), out.points.end(), outPoints);
    std::copy(out.types.begin(), out.types.end(), outTypes);
    *outCount = int(out.points.size());
    if (changed)
        *changed = 1;
    return 1;
}
