// Edge tables and exact crossings for the polygon scanner.
#include "platform/gdi/scan.h"

#include <algorithm>

namespace platform {
namespace {

// floor(a / b) for b > 0.
int64_t floorDiv(int64_t a, int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// ceil(a / b) for b > 0.
int64_t ceilDiv(int64_t a, int64_t b)
{
    return -floorDiv(-a, b);
}

} // namespace

PolygonScanner::PolygonScanner(const POINT* points, const INT* counts, int polygons, int fillMode)
    : m_fillMode(fillMode)
{
    int top = INT32_MAX;
    int bottom = INT32_MIN;
    const POINT* first = points;
    for (int p = 0; p < polygons; ++p) {
        int count = counts[p];
        for (int i = 0; i < count && count > 2; ++i) {
            POINT a = first[i];
            POINT b = first[(i + 1) % count];
            if (a.y == b.y)
                continue;
            int winding = 1;
            if (a.y > b.y) {
                std::swap(a, b);
                winding = -1;
            }
            Edge edge;
            edge.x0 = a.x;
            edge.y0 = a.y;
            edge.dx = static_cast<int64_t>(b.x) - a.x;
            edge.dy = static_cast<int64_t>(b.y) - a.y;
            // Rows whose sample line 16*y satisfies a.y <= 16*y < b.y.
            edge.yFirst = static_cast<int>(ceilDiv(a.y, 16));
            edge.yEnd = static_cast<int>(ceilDiv(b.y, 16));
            edge.winding = winding;
            if (edge.yFirst >= edge.yEnd)
                continue;
            top = std::min(top, edge.yFirst);
            bottom = std::max(bottom, edge.yEnd);
            m_edges.push_back(edge);
        }
        first += count > 0 ? count : 0;
    }
    std::sort(m_edges.begin(), m_edges.end(),
              [](const Edge& l, const Edge& r) { return l.yFirst < r.yFirst; });
    if (!m_edges.empty()) {
        m_top = top;
        m_bottom = bottom;
    }
}

void PolygonScanner::rowSpans(int y, std::vector<int>& spans)
{
    spans.clear();
    if (y < m_lastRow) {
        m_active.clear();
        m_nextEdge = 0;
    }
    m_lastRow = y;
    // Drop finished edges and take in the ones that start by this row.
    m_active.erase(std::remove_if(m_active.begin(), m_active.end(),
                                  [&](size_t i) { return m_edges[i].yEnd <= y; }),
                   m_active.end());
    while (m_nextEdge < m_edges.size() && m_edges[m_nextEdge].yFirst <= y) {
        if (m_edges[m_nextEdge].yEnd > y)
            m_active.push_back(m_nextEdge);
        ++m_nextEdge;
    }
    m_crossings.clear();
    int64_t sample = static_cast<int64_t>(y) * 16;
    for (size_t i : m_active) {
        const Edge& e = m_edges[i];
        // x = x0 + (sample - y0) * dx / dy, rounded up to the next pixel sample.
        int64_t numerator = e.x0 * e.dy + (sample - e.y0) * e.dx;
        int x = static_cast<int>(ceilDiv(numerator, e.dy * 16));
        m_crossings.push_back(Crossing{x, e.winding});
    }
    std::sort(m_crossings.begin(), m_crossings.end(),
              [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int winding = 0;
    for (size_t i = 0; i + 1 < m_crossings.size(); ++i) {
        winding += m_crossings[i].winding;
        bool inside = m_fillMode == WINDING ? winding != 0 : (i % 2) == 0;
        int x0 = m_crossings[i].x;
        int x1 = m_crossings[i + 1].x;
        if (!inside || x1 <= x0)
            continue;
        if (!spans.empty() && spans.back() == x0)
            spans.back() = x1;
        else {
            spans.push_back(x0);
            spans.push_back(x1);
        }
    }
}

} // namespace platform
