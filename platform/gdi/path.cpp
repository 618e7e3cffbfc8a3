// Path recording and flattening.
#include "platform/gdi/path.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, std::vector<POINT>& out)
{
    // About one segment per two pixels of the control polygon.
    double length = std::hypot(p1.x - p0.x, p1.y - p0.y) + std::hypot(p2.x - p1.x, p2.y - p1.y) +
                    std::hypot(p3.x - p2.x, p3.y - p2.y);
    int n = std::clamp(static_cast<int>(length / 2), 1, 1024);
    for (int i = 1; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        double u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        POINT q{static_cast<LONG>(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                static_cast<LONG>(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))};
        if (i == n)
            q = p3;
        if (out.empty() || out.back().x != q.x || out.back().y != q.y)
            out.push_back(q);
    }
}

void Path::moveTo(POINT device)
{
    if (!m_types.empty() && m_types.back() == PT_MOVETO) {
        m_points.back() = device;
    } else {
        m_points.push_back(device);
        m_types.push_back(PT_MOVETO);
    }
    m_figureOpen = true;
}

void Path::lineTo(POINT device)
{
    if (!m_figureOpen)
        moveTo(m_points.empty() ? device : m_points.back());
    m_points.push_back(device);
    m_types.push_back(PT_LINETO);
}

void Path::bezierTo(POINT control1, POINT control2, POINT end)
{
    if (!m_figureOpen)
        moveTo(m_points.empty() ? control1 : m_points.back());
    for (POINT p : {control1, control2, end}) {
        m_points.push_back(p);
        m_types.push_back(PT_BEZIERTO);
    }
}

void Path::closeFigure()
{
    if (!m_figureOpen || m_types.empty() || m_types.back() == PT_MOVETO)
        return;
    m_types.back() |= PT_CLOSEFIGURE;
    m_figureOpen = false;
}

std::vector<Path::Figure> Path::figures() const
{
    std::vector<Figure> out;
    for (size_t i = 0; i < m_points.size(); ++i) {
        BYTE type = m_types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO || out.empty()) {
            out.push_back(Figure());
            out.back().points.push_back(m_points[i]);
        } else if (type == PT_BEZIERTO && i + 2 < m_points.size()) {
            POINT start = out.back().points.back();
            FlattenBezier(start, m_points[i], m_points[i + 1], m_points[i + 2], out.back().points);
            i += 2;
        } else {
            out.back().points.push_back(m_points[i]);
        }
        if (m_types[i] & PT_CLOSEFIGURE)
            out.back().closed = true;
    }
    return out;
}

void Path::flatten()
{
    std::vector<Figure> flat = figures();
    m_points.clear();
    m_types.clear();
    m_figureOpen = false;
    for (const Figure& figure : flat) {
        moveTo(figure.points.front());
        for (size_t i = 1; i < figure.points.size(); ++i)
            lineTo(figure.points[i]);
        if (figure.closed)
            closeFigure();
    }
}

} // namespace platform
