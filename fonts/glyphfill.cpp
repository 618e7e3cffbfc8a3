// Filling a glyph path: curves flattened by halving, sub-paths closed, and the whole drawn as
// one polygon or a poly-polygon with the alternate rule.

#include "fonts/fonts_internal.h"

#include "foundation/crv.h"
#include "foundation/scaleddc.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxSubPaths = 100;
constexpr DWORD kMaxPointBytes = 65536;

// Points the flattened path needs with `pieces` segments per curve.
int64_t pointsNeeded(const BYTE* types, int count, int pieces)
{
    int64_t needed = 0;
    for (int i = 0; i < count; ++i) {
        switch (CrvNodeKind(types[i])) {
        case NodeMoveTo: needed += 2; break;
        case NodeLineTo: needed += 1; break;
        case NodeCurveTo: needed += pieces; break;
        default: break;
        }
    }
    return needed;
}

// The flattened sub-paths in one buffer.
class Polygons {
public:
    Polygons(POINT* buffer, int64_t capacity) : m_points(buffer), m_capacity(capacity) {}

    // Starts a sub-path; the one in progress must be finished first.
    void moveTo(const POINT& point)
    {
        m_start = m_used;
        add(point);
    }
    void lineTo(const POINT& point)
    {
        if (m_used > m_start && !same(m_points[m_used - 1], point))
            add(point);
    }
    const POINT& current() const { return m_points[m_used - 1]; }
    bool open() const { return m_used > m_start; }

    // Closes the sub-path in progress; keeps it only with more than three points.
    void finish()
    {
        int points = static_cast<int>(m_used - m_start);
        if (points > 1 && !same(m_points[m_used - 1], m_points[m_start])) {
            add(m_points[m_start]);
            ++points;
        }
        if (points > 3)
            m_counts.push_back(points);
        else
            m_used = m_start;
        m_start = m_used;
    }

    POINT* points() { return m_points; }
    int used() const { return static_cast<int>(m_used); }
    std::vector<INT>& counts() { return m_counts; }

private:
    static bool same(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
    void add(const POINT& point)
    {
        if (m_used < m_capacity)
            m_points[m_used++] = point;
    }

    POINT* m_points;
    int64_t m_capacity;
    int64_t m_used = 0;
    int64_t m_start = 0;
    std::vector<INT> m_counts;
};

// Turns each sub-path whose first point equals the first point of an earlier one until they
// differ (at most count - 1 steps), then nudges its first and last point one unit right, so
// that the poly-polygon does not join them.
void separateStarts(POINT* points, const std::vector<INT>& counts)
{
    std::vector<int> starts(counts.size());
    int offset = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        starts[i] = offset;
        offset += counts[i];
    }
    auto clashes = [&](size_t k) {
        for (size_t j = 0; j < k; ++j)
            if (points[starts[j]].x == points[starts[k]].x && points[starts[j]].y == points[starts[k]].y)
                return true;
        return false;
    };
    for (size_t k = 1; k < counts.size(); ++k) {
        if (!clashes(k))
            continue;
        POINT* first = points + starts[k];
        for (int turn = 0; turn < counts[k] - 1 && clashes(k); ++turn)
            std::rotate(first, first + 1, first + counts[k]);
        first[0].x += 1;
        first[counts[k] - 1].x += 1;
    }
}

} // namespace

int FMFillGlyphPath(ScaledDC* sdc, int x, int y, const POINT* points, const BYTE* types,
                    int count, const AffineMatrix* matrix)
{
    if (!sdc || !sdc->hdc || !matrix || count < 0 || (count > 0 && (!points || !types)))
        return 0;
    AffineMatrix placed = *matrix;
    MatTranslate(&placed, x, y);
    SetPolyFillMode(sdc->hdc, ALTERNATE);

    int pieces = 64;
    int64_t needed = 0;
    do {
        pieces /= 2;
        needed = pointsNeeded(types, count, pieces);
    } while (8 * needed > kMaxPointBytes && pieces > 1);
    if (pieces == 1)
        return 0;
    MemHandle block = MemAlloc(1, 0, static_cast<DWORD>(std::max<int64_t>(needed, 1) * sizeof(POINT)));
    auto* buffer = static_cast<POINT*>(MemLock(block, 0));
    if (!buffer) {
        MemFree(block);
        return 0;
    }

    Polygons polygons(buffer, needed);
    POINT controls[2] = {};
    int controlCount = 0;
    for (int i = 0; i < count; ++i) {
        BYTE kind = CrvNodeKind(types[i]);
        if (kind == NodeMoveTo) {
            polygons.finish();
            if (polygons.counts().size() >= static_cast<size_t>(kMaxSubPaths))
                break;
            polygons.moveTo(points[i]);
            controlCount = 0;
        } else if (kind == NodeLineTo) {
            polygons.lineTo(points[i]);
            controlCount = 0;
        } else if (kind == NodeControl) {
            if (controlCount < 2)
                controls[controlCount] = points[i];
            ++controlCount;
        } else if (controlCount >= 2 && polygons.open()) {
            POINT curve[4] = {polygons.current(), controls[0], controls[1], points[i]};
            std::vector<POINT> flat(static_cast<size_t>(pieces) + 1);
            int written = CrvFlattenBezier(curve, flat.data(), pieces);
            for (int k = 1; k <= written; ++k)
                polygons.lineTo(flat[k]);
            controlCount = 0;
        }
    }
    polygons.finish();
    MatTransformPoints(polygons.points(), &placed, polygons.used());

    BOOL result = TRUE;
    std::vector<INT>& counts = polygons.counts();
    if (counts.size() == 1) {
        result = SdcPolygon(sdc, polygons.points(), counts[0]);
    } else if (counts.size() > 1) {
        separateStarts(polygons.points(), counts);
        result = SdcPolyPolygon(sdc, polygons.points(), counts.data(), static_cast<int>(counts.size()));
    }
    MemFree(block);
    return result ? 1 : 0;
}
