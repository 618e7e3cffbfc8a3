// Ellipse, arc and rounded-rectangle outlines.
#include "platform/gdi/shapes.h"

#include "platform/gdi/gdi_internal.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Enough segments that each is about two pixels long.
int segmentsFor(double rx, double ry, double sweep)
{
    double length = (std::fabs(rx) + std::fabs(ry)) * 0.5 * sweep;
    return std::clamp(static_cast<int>(std::ceil(length / 2)), 4, 4096);
}

void appendArc(std::vector<PointF>& out, double cx, double cy, double rx, double ry, double from,
               double sweep, bool includeStart)
{
    // A multiple of four keeps quarter points exact, so full ellipses come out symmetric.
    int n = (segmentsFor(rx, ry, std::fabs(sweep)) + 3) / 4 * 4;
    for (int i = includeStart ? 0 : 1; i <= n; ++i) {
        double t = from + sweep * i / n;
        out.push_back(PointF{cx + rx * std::cos(t), cy - ry * std::sin(t)});
    }
}

} // namespace

std::vector<PointF> EllipseOutline(double cx, double cy, double rx, double ry)
{
    std::vector<PointF> out;
    appendArc(out, cx, cy, rx, ry, 0, 2 * kPi, true);
    out.pop_back(); // the last point repeats the first
    return out;
}

std::vector<PointF> ArcOutline(double cx, double cy, double rx, double ry, POINT start, POINT end,
                               bool clockwise)
{
    auto angle = [&](POINT p) {
        double dx = (p.x - cx) / (rx ? rx : 1);
        double dy = (cy - p.y) / (ry ? ry : 1);
        return std::atan2(dy, dx);
    };
    double a0 = angle(start);
    double a1 = angle(end);
    double sweep = clockwise ? a0 - a1 : a1 - a0;
    if (sweep <= 0)
        sweep += 2 * kPi;
    std::vector<PointF> out;
    appendArc(out, cx, cy, rx, ry, a0, clockwise ? -sweep : sweep, true);
    return out;
}

std::vector<PointF> RoundRectOutline(double left, double top, double right, double bottom,
                                     double ew, double eh)
{
    double rx = std::min(std::fabs(ew) / 2, (right - left) / 2);
    double ry = std::min(std::fabs(eh) / 2, (bottom - top) / 2);
    std::vector<PointF> out;
    appendArc(out, right - rx, top + ry, rx, ry, 0, kPi / 2, true);
    appendArc(out, left + rx, top + ry, rx, ry, kPi / 2, kPi / 2, true);
    appendArc(out, left + rx, bottom - ry, rx, ry, kPi, kPi / 2, true);
    appendArc(out, right - rx, bottom - ry, rx, ry, 3 * kPi / 2, kPi / 2, true);
    return out;
}

std::vector<POINT> RoundPoints(const std::vector<PointF>& points, double cx, double cy)
{
    auto round = [](double v, double centre) {
        return static_cast<LONG>(v >= centre ? std::floor(v + 0.5) : std::ceil(v - 0.5));
    };
    std::vector<POINT> out;
    out.reserve(points.size());
    for (const PointF& p : points) {
        POINT q{round(p.x, cx), round(p.y, cy)};
        if (out.empty() || out.back().x != q.x || out.back().y != q.y)
            out.push_back(q);
    }
    return out;
}

std::vector<POINT> FixedPoints(const std::vector<PointF>& points)
{
    std::vector<POINT> out;
    out.reserve(points.size());
    // Kept inside 32 bits whatever the shape's size.
    const double limit = double(1 << 30);
    for (const PointF& p : points)
        out.push_back(POINT{RoundToLong(std::clamp(p.x * 16, -limit, limit)),
                            RoundToLong(std::clamp(p.y * 16, -limit, limit))});
    return out;
}

} // namespace platform
