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
    : PolygonScanner(points, counts, polygons, fillMode, m_own)
{
}

PolygonScanner::PolygonScanner(const POINT* points, const INT* counts, int polygons, int fillMode,
                               Buffers& lent)
    : m_buffers(lent), m_edges(lent.edges), m_active(lent.active), m_fillMode(fillMode)
{
    m_edges.clear();
    m_active.clear();
    size_t total = 0;
    for (int p = 0; p < polygons; ++p)
        total += static_cast<size_t>(counts[p] > 0 ? counts[p] : 0);
    m_edges.reserve(total);
    m_active.reserve(total);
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

void PolygonScanner::enterRow(Edge& edge, int y)
{
    // x = x0 + (sample - y0) * dx / dy, rounded up to the next pixel sample.
    int64_t denominator = edge.dy * 16;
    int64_t numerator = edge.x0 * edge.dy + (int64_t(y) * 16 - edge.y0) * edge.dx;
    edge.x = ceilDiv(numerator, denominator);
    edge.remainder = edge.x * denominator - numerator;
    edge.stepX = floorDiv(edge.dx * 16, denominator);
    edge.stepRemainder = edge.dx * 16 - edge.stepX * denominator;
}

void PolygonScanner::rowSpans(int y, std::vector<int>& spans)
{
    spans.clear();
    if (y < m_lastRow) {
        m_active.clear();
        m_nextEdge = 0;
    }
    bool next = y == m_lastRow + 1;
    m_lastRow = y;
    // Drop finished edges, move the others to this row, and take in the ones that start by it.
    size_t kept = 0;
    for (size_t i : m_active) {
        Edge& e = m_edges[i];
        if (e.yEnd <= y)
            continue;
        if (next)
            stepRow(e);
        else
            enterRow(e, y);
        m_active[kept++] = i;
    }
    m_active.resize(kept);
    while (m_nextEdge < m_edges.size() && m_edges[m_nextEdge].yFirst <= y) {
        if (m_edges[m_nextEdge].yEnd > y) {
            enterRow(m_edges[m_nextEdge], y);
            m_active.push_back(m_nextEdge);
        }
        ++m_nextEdge;
    }
    // The order changes little from row to row: an insertion sort keeps it.
    for (size_t i = 1; i < m_active.size(); ++i) {
        size_t edge = m_active[i];
        int64_t x = m_edges[edge].x;
        size_t j = i;
        for (; j > 0 && m_edges[m_active[j - 1]].x > x; --j)
            m_active[j] = m_active[j - 1];
        m_active[j] = edge;
    }
    int winding = 0;
    for (size_t i = 0; i + 1 < m_active.size(); ++i) {
        winding += m_edges[m_active[i]].winding;
        bool inside = m_fillMode == WINDING ? winding != 0 : (i % 2) == 0;
        auto x0 = static_cast<int>(m_edges[m_active[i]].x);
        auto x1 = static_cast<int>(m_edges[m_active[i + 1]].x);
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
