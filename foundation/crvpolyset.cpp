// Polygon sets for text flow: every subpath a closed polygon, crossings of horizontal lines.
#include "foundation/crv_internal.h"

#include "foundation/geom.h"

#include <algorithm>
#include <cstdlib>

namespace {

int crvSign(int64_t value)
{
    return (value > 0) - (value < 0);
}

// Keeps the first and last point of every horizontal run of one polygon and closes it; the
// polygon never gets longer.
int crvReducePolygon(POINT* q, int n)
{
    if (n < 2)
        return n;
    int kept = 0;
    for (int k = 0; k <= n - 2; ++k) {
        bool keep = q[k + 1].y != q[k].y || k == 0 || q[k - 1].y != q[k + 1].y;
        if (keep)
            q[kept++] = q[k];
    }
    // The last point is taken to repeat the first (an open polygon loses it). A run that goes
    // on around the start is joined into one by starting the polygon at its beginning.
    if (kept >= 3 && q[0].y == q[1].y && q[kept - 1].y == q[0].y) {
        q[0] = q[kept - 1];
        return kept;
    }
    q[kept] = q[0];
    return kept + 1;
}

// The y of all points folded with pick (0 for a set without points).
template <class Pick>
LONG crvExtremeY(const CrvPolygonSet* set, Pick pick)
{
    bool any = false;
    LONG y = 0;
    for (int p = 0; p < set->count; ++p) {
        for (int k = 0; k < set->pointCounts[p]; ++k) {
            y = any ? pick(y, set->polygons[p][k].y) : set->polygons[p][k].y;
            any = true;
        }
    }
    return y;
}

} // namespace

CrvPolygonSet* CrvMakePolygonSet(const POINT* points, const BYTE* types, int count, int pieces)
{
    if (count <= 0)
        return nullptr;
    pieces = crvFlatPieces(pieces);
    int64_t polygons = 1;
    int64_t room = 0;
    for (int j = 0; j < count; ++j) {
        BYTE kind = CrvNodeKind(types[j]);
        if (kind == NodeMoveTo && j > 0)
            ++polygons;
        if (kind == NodeMoveTo || kind == NodeLineTo || j == 0)
            ++room;
        else if (kind == NodeCurveTo)
            room += pieces;
    }
    if (room > int64_t(0x7FFFFFFF) / int64_t(sizeof(POINT)))
        return nullptr;

    auto* set = static_cast<CrvPolygonSet*>(std::calloc(1, sizeof(CrvPolygonSet)));
    if (!set)
        return nullptr;
    set->polygons = static_cast<POINT**>(std::calloc(size_t(polygons), sizeof(POINT*)));
    set->pointCounts = static_cast<int*>(std::calloc(size_t(polygons), sizeof(int)));
    set->pointBlock = static_cast<POINT*>(std::calloc(size_t(room) + 1, sizeof(POINT)));
    if (!set->polygons || !set->pointCounts || !set->pointBlock) {
        CrvFreePolygonSet(set);
        return nullptr;
    }

    POINT* next = set->pointBlock;
    int current = 0;
    set->polygons[0] = next;
    *next++ = points[0];
    for (int j = 1; j < count; ++j) {
        BYTE kind = CrvNodeKind(types[j]);
        if (kind == NodeMoveTo) {
            set->pointCounts[current] = int(next - set->polygons[current]);
            set->polygons[++current] = next;
            *next++ = points[j];
        } else if (kind == NodeLineTo) {
            *next++ = points[j];
        } else if (kind == NodeCurveTo && j >= 3) {
            // The first flattened point overwrites the polygon's last point with the same value.
            next += CrvFlattenBezier(points + j - 3, next - 1, pieces);
        }
    }
    set->pointCounts[current] = int(next - set->polygons[current]);
    set->count = current + 1;
    return set;
}

int CrvPolygonSetReduce(CrvPolygonSet* set)
{
    for (int p = 0; p < set->count; ++p)
        set->pointCounts[p] = crvReducePolygon(set->polygons[p], set->pointCounts[p]);
    return 1;
}

CrvPolygonSet* CrvPolygonSetFromPathN(const POINT* points, const BYTE* types, int count, int pieces)
{
    CrvPolygonSet* set = CrvMakePolygonSet(points, types, count, pieces);
    if (set)
        CrvPolygonSetReduce(set);
    return set;
}

CrvPolygonSet* CrvPolygonSetFromPath(const POINT* points, const BYTE* types, int count)
{
    return CrvPolygonSetFromPathN(points, types, count, 16);
}

LONG CrvPolygonSetMaxY(const CrvPolygonSet* set)
{
    return crvExtremeY(set, [](LONG a, LONG b) { return std::max(a, b); });
}

LONG CrvPolygonSetMinY(const CrvPolygonSet* set)
{
    return crvExtremeY(set, [](LONG a, LONG b) { return std::min(a, b); });
}

int CrvPolygonSetScanline(const CrvPolygonSet* set, LONG y, LONG* crossings, int capacity)
{
    int found = 0;
    auto add = [&](int64_t x) {
        if (found < capacity)
            crossings[found++] = crvClampLong(x);
    };
    for (int p = 0; p < set->count; ++p) {
        const POINT* q = set->polygons[p];
        int n = set->pointCounts[p];
        if (n < 2)
            continue;
        auto dy = [&](int k) { return int64_t(q[k].y) - y; };
        if (dy(0) == 0 && crvSign(dy(n - 2)) * crvSign(dy(1)) <= 0)
            add(q[0].x);
        for (int k = 1; k < n; ++k) {
            int64_t b = dy(k - 1);
            int64_t d = dy(k);
            if (d == 0) {
                if (k < n - 1 && crvSign(dy(k + 1)) * crvSign(b) <= 0)
                    add(q[k].x);
            } else if (crvSign(d) * crvSign(b) < 0) {
                // 128-bit product: d and the x difference can each approach 2^32.
                __int128 numerator = __int128(d) * (int64_t(q[k - 1].x) - q[k].x);
                add(int64_t(q[k].x) + int64_t(numerator / (d - b)));
            }
        }
    }
    GeomSortInts(crossings, found);
    return found;
}

void CrvFreePolygonSet(CrvPolygonSet* set)
{
    if (!set)
        return;
    std::free(set->pointBlock);
    std::free(set->polygons);
    std::free(set->pointCounts);
    std::free(set);
}
