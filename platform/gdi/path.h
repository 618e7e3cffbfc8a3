// The path of a BeginPath ... EndPath bracket: figures of lines and Bézier curves in device
// units, as GetPath reports them (after conversion back to logical units).
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

namespace platform {

class Path {
public:
    // A figure flattened to a polyline; closed figures are filled and stroked as polygons.
    struct Figure {
        std::vector<POINT> points;
        bool closed = false;
    };

    void moveTo(POINT device);
    void lineTo(POINT device);
    void bezierTo(POINT control1, POINT control2, POINT end);
    void closeFigure();

    bool empty() const { return m_points.empty(); }
    bool figureOpen() const { return m_figureOpen; }
    const std::vector<POINT>& points() const { return m_points; }
    const std::vector<BYTE>& types() const { return m_types; }

    // Replaces every curve by line segments.
    void flatten();
    // The figures with curves flattened.
    std::vector<Figure> figures() const;

private:
    std::vector<POINT> m_points;
    std::vector<BYTE> m_types;
    bool m_figureOpen = false;
};

// Appends the points of a cubic Bézier (excluding its start) flattened to line segments.
void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>& out);

} // namespace platform
