// Aliased polygon scan conversion with the GDI sampling rule.
//
// Vertices are in 1/16 pixel (28.4 fixed point). Pixel (x, y) is inside when its sample point
// (x, y) is inside the polygons under the fill rule; a sample exactly on an edge belongs to the
// area on its right and below. Crossings are computed exactly in integers, so the same polygons
// always cover the same pixels.
#pragma once

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <vector>

namespace platform {

class PolygonScanner {
public:
    struct Edge {
        int64_t x0, y0, dx, dy; // from the upper end; dy > 0
        int yFirst, yEnd;       // pixel rows [yFirst, yEnd) this edge crosses
        int winding;
        // The crossing on the current row, x = ceil(n / d) with d = 16 * dy, held with its
        // remainder x * d - n (0 <= remainder < d) and stepped from row to row.
        int64_t x, remainder;
        int64_t stepX, stepRemainder; // the row step 16 * dx = stepX * d + stepRemainder
    };
    // The lists a scanner works in. A caller that scans often lends the same ones each time,
    // so that their memory is reused instead of allocated per shape.
    struct Buffers {
        std::vector<Edge> edges;   // sorted by yFirst
        std::vector<size_t> active; // by crossing, left to right
        std::vector<int> spans;
    };

    PolygonScanner(const POINT* points, const INT* counts, int polygons, int fillMode);
    PolygonScanner(const POINT* points, const INT* counts, int polygons, int fillMode, Buffers& lent);
    PolygonScanner(const PolygonScanner&) = delete;
    PolygonScanner& operator=(const PolygonScanner&) = delete;

    // The rows [top, bottom) that can hold spans; empty when top >= bottom.
    int top() const { return m_top; }
    int bottom() const { return m_bottom; }

    // Calls emit(y, x0, x1) for every span [x0, x1) of rows in [yMin, yMax), top to bottom.
    template <class Emit>
    void scan(int yMin, int yMax, Emit&& emit)
    {
        if (yMin < m_top)
            yMin = m_top;
        if (yMax > m_bottom)
            yMax = m_bottom;
        std::vector<int>& spans = m_buffers.spans;
        for (int y = yMin; y < yMax;) {
            rowSpans(y, spans);
            for (size_t i = 0; i + 1 < spans.size(); i += 2)
                emit(y, spans[i], spans[i + 1]);
            ++y;
            if (m_active.size() != 2)
                continue;
            // Two edges alone make one span between them under either rule, until one ends
            // or another starts: most rows of most shapes, walked here without sorting.
            Edge& a = m_edges[m_active[0]];
            Edge& b = m_edges[m_active[1]];
            int end = std::min({yMax, a.yEnd, b.yEnd});
            if (m_nextEdge < m_edges.size())
                end = std::min(end, m_edges[m_nextEdge].yFirst);
            for (; y < end; ++y) {
                stepRow(a);
                stepRow(b);
                int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
                if (x0 < x1)
                    emit(y, static_cast<int>(x0), static_cast<int>(x1));
            }
            m_lastRow = y - 1;
        }
    }

    // The spans [x0, x1) of one row as a flat list of pairs.
    void rowSpans(int y, std::vector<int>& spans);

private:
    // Sets the edge's crossing for row y by division.
    static void enterRow(Edge& edge, int y);
    // Moves the edge's crossing one row down.
    static void stepRow(Edge& edge)
    {
        // Without a branch: whether the remainder wraps follows the slope, not any pattern the
        // processor could predict.
        edge.x += edge.stepX;
        edge.remainder -= edge.stepRemainder;
        int64_t wrap = edge.remainder >> 63; // -1 when the remainder went below zero
        edge.x -= wrap;
        edge.remainder += wrap & (edge.dy * 16);
    }

    Buffers m_own; // used when no buffers are lent
    Buffers& m_buffers;
    std::vector<Edge>& m_edges;
    std::vector<size_t>& m_active;
    size_t m_nextEdge = 0;
    int m_lastRow = INT32_MIN;
    int m_fillMode;
    int m_top = 0;
    int m_bottom = 0;
};

} // namespace platform
