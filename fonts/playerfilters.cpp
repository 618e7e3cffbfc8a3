// The stroke and embolden filter. Each vertex of a contour (curves already split into lines)
// is joined as soon as the point after it arrives, so that only the contour's first two points
// and the last two are kept: where the offset lines overlap they meet at their intersection,
// where they part a square corner, a miter tip within the limit or a bevel closes the gap. The
// vertex at the contour's start is joined last.

#include "fonts/playerfilters.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t toUnits(double v)
{
    return static_cast<int32_t>(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

} // namespace

PlayerOutlineFilter::PlayerOutlineFilter(const PlayerScaling& s, const FontStyleRecord& style, OutputMethodTable* target)
    : m_s(s), m_style(style), m_target(target), m_stroked(style.style == 1)
{
}

void PlayerOutlineFilter::Start(const int32_t perUnit[4], bool emboldened)
{
    // Device units per outline unit.
    const double unit = std::ldexp(1.0, m_s.precision - 16);
    m_matrix[0] = perUnit[0] * unit;
    m_matrix[1] = perUnit[2] * unit;
    m_matrix[2] = perUnit[1] * unit;
    m_matrix[3] = perUnit[3] * unit;
    const double det = m_matrix[0] * m_matrix[3] - m_matrix[1] * m_matrix[2];
    const double orientation = det < 0 ? -1.0 : 1.0;
    for (double& v : m_inverse)
        v = 0;
    if (det != 0) {
        m_inverse[0] = m_matrix[3] / det;
        m_inverse[1] = -m_matrix[1] / det;
        m_inverse[2] = -m_matrix[2] / det;
        m_inverse[3] = m_matrix[0] / det;
    }
    // Lengths of the outline axes on the device, in device units per outline unit.
    const double sx = std::hypot(m_matrix[0], m_matrix[2]);
    const double sy = std::hypot(m_matrix[1], m_matrix[3]);
    const double larger = std::max(sx, sy);
    m_uniform = std::fabs(m_matrix[0] * m_matrix[1] + m_matrix[2] * m_matrix[3]) <= larger * larger / 4096 &&
                std::fabs(sx - sy) <= larger / 4096;
    double thickness = m_style.thickness;
    const double pixel = PlayerPixel(m_s);
    // Outside similarity the offset works in outline units: at least half a pixel's worth.
    if (!m_uniform && thickness >= 0 && larger > 0)
        thickness = std::max(thickness, std::ceil(pixel / 2 / larger));
    // The device half thickness along each axis: whole pixels, at least one before halving.
    auto half = [&](double scale) {
        double v = std::floor(thickness * scale + 0.5);
        v = (v < 0 || v >= pixel) ? std::floor(v / pixel + 0.5) * pixel : pixel;
        return std::floor((v + 1) / 2);
    };
    const double hx = half(sx), hy = half(sy);
    auto shift = [&](int axisClass) -> int32_t {
        switch (axisClass) {
        case kAxisPlus: return static_cast<int32_t>(hx);
        case kAxisMinus: return static_cast<int32_t>(-hx);
        case kAxisPlusOther: return static_cast<int32_t>(hy);
        case kAxisMinusOther: return static_cast<int32_t>(-hy);
        default: return 0;
        }
    };
    m_dx = shift(m_s.xClass);
    m_dy = shift(m_s.yClass);
    m_length = hx * orientation;
    m_half = std::floor((thickness + 1) / 2);
    m_side = (thickness < 0 ? -1.0 : 1.0) * orientation;
    // Emboldening always mitres at 4; a miter never reaches past half an em.
    const bool miter = emboldened || m_style.lineJoin == 0;
    double limit = emboldened ? 4.0 : m_style.miterLimit / 65536.0;
    if (m_half > 0)
        limit = std::min(limit, m_s.resolution / (2 * m_half));
    m_miter2 = miter ? std::max(1.0, limit * limit) : 1.0;
    m_target->Start(perUnit, emboldened);
}

bool PlayerOutlineFilter::BeginChar(PlayerPoint escapement, PlayerPoint boxMin, PlayerPoint boxMax)
{
    return m_target->BeginChar(escapement, boxMin, boxMax);
}

bool PlayerOutlineFilter::BeginElement(PlayerPoint boxMin, PlayerPoint boxMax)
{
    return m_target->BeginElement(boxMin, boxMax);
}

bool PlayerOutlineFilter::EndElement()
{
    return m_target->EndElement();
}

bool PlayerOutlineFilter::EndChar()
{
    if (!m_stroked)
        return m_target->EndChar();
    // A stroked glyph is decoded a second time for the inner side of its band; a target that
    // asks for another pass gets both sides again.
    turnSides();
    return !m_second && m_target->EndChar();
}

void PlayerOutlineFilter::turnSides()
{
    m_second = !m_second;
    m_target->TurnContours(m_second);
    m_length = -m_length;
    m_half = -m_half;
    m_side = -m_side;
}

void PlayerOutlineFilter::Stem(int kind, int32_t e1, int32_t e2)
{
    const int32_t grow = 2 * (kind == 1 ? m_dx : m_dy);
    if (!m_stroked) {
        // A flat horizontal stem grows upward only above the baseline.
        if (kind == 2 && e1 == e2)
            e1 = e2 = e1 > 0 ? e1 + grow : e1;
        else
            e2 += grow;
        m_target->Stem(kind, e1, e2);
        return;
    }
    if (m_second)
        return;
    m_target->Stem(kind, e1, e1 + grow);
    if (e2 != e1)
        m_target->Stem(kind, e2, e2 + grow);
}

void PlayerOutlineFilter::BeginContour(PlayerPoint p, bool inner)
{
    m_inner = inner;
    m_first = m_last = {p.x + m_dx, p.y + m_dy};
    m_points = 1;
    m_joined = false;
}

void PlayerOutlineFilter::CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth)
{
    // The splitter starts from the unshifted current point.
    const PlayerPoint current = {m_last.x - m_dx, m_last.y - m_dy};
    PlayerSplitCurve(this, current, c1, c2, end, std::min(depth, kPlayerMaxCurveDepth));
}

void PlayerOutlineFilter::LineTo(PlayerPoint p)
{
    const PlayerPoint shifted = {p.x + m_dx, p.y + m_dy};
    if (m_points == 0 || (shifted.x == m_last.x && shifted.y == m_last.y))
        return; // a zero-length line is dropped
    if (m_points == 1)
        m_next = shifted;
    else
        emitJoin(m_before, m_last, shifted);
    m_before = m_last;
    m_last = shifted;
    ++m_points;
}

void PlayerOutlineFilter::emitJoin(const PlayerPoint& previous, const PlayerPoint& v, const PlayerPoint& next)
{
    Vec points[2];
    const int count = join(previous, v, next, points);
    for (int i = 0; i < count; ++i) {
        const PlayerPoint at = {toUnits(points[i].x), toUnits(points[i].y)};
        if (m_joined) {
            m_target->LineTo(at);
            continue;
        }
        m_target->BeginContour(at, m_inner);
        m_start = at;
        m_joined = true;
    }
}

PlayerOutlineFilter::Vec PlayerOutlineFilter::offset(PlayerPoint a, PlayerPoint b) const
{
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    if (m_uniform) {
        const double length = std::hypot(dx, dy);
        return length == 0 ? Vec{0, 0} : Vec{dy * m_length / length, -dx * m_length / length};
    }
    // Perpendicular in outline units, back through the matrix.
    const double ux = m_inverse[0] * dx + m_inverse[1] * dy, uy = m_inverse[2] * dx + m_inverse[3] * dy;
    const double length = std::hypot(ux, uy);
    if (length == 0)
        return {0, 0};
    const double nx = uy * m_half / length, ny = -ux * m_half / length;
    return {m_matrix[0] * nx + m_matrix[1] * ny, m_matrix[2] * nx + m_matrix[3] * ny};
}

int PlayerOutlineFilter::join(const PlayerPoint& previous, const PlayerPoint& v, const PlayerPoint& next,
                              Vec out[2]) const
{
    const Vec o0 = offset(previous, v), o1 = offset(v, next);
    const Vec s0 = {previous.x + o0.x, previous.y + o0.y}, p0 = {v.x + o0.x, v.y + o0.y};
    const Vec p1 = {v.x + o1.x, v.y + o1.y}, e1 = {next.x + o1.x, next.y + o1.y};
    auto bevel = [&]() {
        out[0] = p0;
        out[1] = p1;
        return 2;
    };
    // Whether J does not lie beyond S on the side away from P.
    auto between = [](const Vec& s, const Vec& p, const Vec& j) {
        return p.x != s.x ? (j.x - s.x) * (p.x - s.x) >= 0 : (j.y - s.y) * (p.y - s.y) >= 0;
    };
    // Where the lines a-b and c-d meet; false when they are parallel.
    auto intersect = [](const Vec& a, const Vec& b, const Vec& c, const Vec& d, Vec* j) {
        const Vec u = {b.x - a.x, b.y - a.y}, w = {d.x - c.x, d.y - c.y}, q = {c.x - a.x, c.y - a.y};
        const double den = u.x * w.y - w.x * u.y;
        if (den == 0)
            return false;
        const double r = (w.y * q.x - w.x * q.y) / den;
        *j = {a.x + u.x * r, a.y + u.y * r};
        return true;
    };
    const double cross = (o0.x * o1.y - o0.y * o1.x) * m_side;
    if (cross <= 0) {
        // The offset lines overlap: they meet where they cross.
        Vec j = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        intersect(s0, p0, p1, e1, &j);
        if (!between(s0, p0, j) || !between(e1, p1, j))
            return bevel();
        out[0] = j;
        return 1;
    }
    const bool inVertical = previous.x == v.x, inHorizontal = previous.y == v.y;
    const bool outVertical = v.x == next.x, outHorizontal = v.y == next.y;
    if (m_miter2 > 2.0 && ((inVertical && outHorizontal) || (inHorizontal && outVertical))) {
        out[0] = inVertical ? Vec{p0.x, p1.y} : Vec{p1.x, p0.y};
        return 1;
    }
    if (m_miter2 <= 1.0)
        return bevel();
    // A miter tip on the bisector, as far as the limit allows.
    const Vec m = {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    const double a = (p0.x - v.x) * (p0.x - v.x) + (p0.y - v.y) * (p0.y - v.y);
    const double mm = (m.x - v.x) * (m.x - v.x) + (m.y - v.y) * (m.y - v.y);
    if (mm == 0 || m_miter2 * mm < a)
        return bevel();
    out[0] = a < 1.0625 * mm ? p0 // nearly straight on
                             : Vec{v.x + (m.x - v.x) * a / mm, v.y + (m.y - v.y) * a / mm};
    return 1;
}

void PlayerOutlineFilter::EndContour()
{
    // A contour that ends on its start has had its last vertex joined already.
    const bool closed = m_points > 2 && m_last.x == m_first.x && m_last.y == m_first.y;
    if (m_points >= 2) {
        if (!closed)
            emitJoin(m_before, m_last, m_first);
        emitJoin(closed ? m_before : m_last, m_first, m_next);
        m_target->LineTo(m_start);
        m_target->EndContour();
    }
    m_points = 0;
}
