#include "tests/graphics/pathsampling.h"

#include "foundation/crv.h"
#include "graphics/path.h"

#include <algorithm>
#include <cmath>

namespace {

double DistanceToSegment(POINT p, POINT a, POINT b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    u = std::max(0.0, std::min(1.0, u));
    return std::hypot(a.x + u * dx - p.x, a.y + u * dy - p.y);
}

} // namespace

std::vector<POINT> FlattenPath(const WPath& path)
{
    const int capacity = CrvFlatPointCount(path.GetPoints(), path.GetTypes(), path.GetCount(), 32) + 1;
    std::vector<POINT> flat(capacity);
    std::vector<BYTE> types(capacity);
    const int n = CrvPathToPolyline(path.GetPoints(), path.GetTypes(), path.GetCount(), flat.data(), types.data(), capacity);
    flat.resize(std::max(n, 0));
    return flat;
}

double LargestDistanceToPath(const std::vector<POINT>& points, const WPath& path)
{
    const std::vector<POINT> flat = FlattenPath(path);
    double worst = 0;
    for (POINT p : points) {
        double best = 1e300;
        for (size_t i = 1; i < flat.size(); ++i)
            best = std::min(best, DistanceToSegment(p, flat[i - 1], flat[i]));
        worst = std::max(worst, best);
    }
    return worst;
}
