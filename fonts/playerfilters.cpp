// The stroke and embolden filter. Each vertex of a contour (curves already split into lines)
// is joined as soon as the point after it arrives, so that only the contour's first two points
// and the last two are kept: where the offset lines overlap they meet at their intersection,
// where they part a square corner, a miter tip within the limit or a bevel closes the gap. The
// vertex at the contour's start is joined last.

#include "fonts/playerfilters.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

int32_t toUnits(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, -INT32_MAX, INT32_MAX));
}

// Halves x and y until both lie within 30 bits, so that their squares add up in 64 bits; how
// many times.
int shrink(int64_t* x, int64_t* y)
{
    int halved = 0;
    for (; std::abs(*x) > (int64_t{1} << 30) || std::abs(*y) > (int64_t{1} << 30); ++halved) {
        *x /= 2;
        *y /= 2;
    }
    return halved;
}

// The length of (x, y), rounded down, after both are shrunk (they are left shrunk, so that the
// length goes with them).
uint64_t lengthOf(int64_t* x, int64_t* y)
{
    shrink(x, y);
    return ISqrt64(static_cast<uint64_t>(*x * *x + *y * *y));
}

// The length of (x, y) at their own scale.
int64_t hypotOf(int64_t x, int64_t y)
{
    const int halved = shrink(&x, &y);
    return static_cast<int64_t>(ISqrt64(static_cast<uint64_t>(x * x + y * y))) << halved;
}

// a·b + c·d without overflow.
__int128 dotOf(int64_t a, int64_t b, int64_t c, int64_t d)
{
    return static_cast<__int128>(a) * b + static_cast<__int128>(c) * d;
}

} // namespace

PlayerOutlineFilter::PlayerOutlineFilter(const PlayerScaling& s, const FontStyleRecord& style, OutputMethodTable* target)
    : m_s(s), m_style(style), m_target(target), m_stroked(style.style == 1)
{
}

void PlayerOutlineFilter::Start(const int32_t perUnit[4], bool emboldened)
{
    // Device units per outline unit, 16.16 (the matrix is pixels per outline unit, 16.16).
    const int p = m_s.precision;
    m_matrix[0] = int64_t{perUnit[0]} << p;
    m_matrix[1] = int64_t{perUnit[2]} << p;
    m_matrix[2] = int64_t{perUnit[1]} << p;
    m_matrix[3] = int64_t{perUnit[3]} << p;
    m_orientation = dotOf(m_matrix[0], m_matrix[3], -m_matrix[1], m_matrix[2]) < 0 ? -1 : 1;
    // Lengths of the outline axes on the device, 16.16 device units per outline unit.
    const int64_t sx = hypotOf(m_matrix[0], m_matrix[2]);
    const int64_t sy = hypotOf(m_matrix[1], m_matrix[3]);
    const int64_t larger = std::max(sx, sy);
    // A similarity: its columns are perpendicular and as long, to a 4096th of the longer.
    const __int128 skew = dotOf(m_matrix[0], m_matrix[1], m_matrix[2], m_matrix[3]);
    m_uniform = (skew < 0 ? -skew : skew) <= static_cast<__int128>(larger) * larger / 4096 &&
                std::abs(sx - sy) <= larger / 4096;
    int64_t thickness = m_style.thickness;
    const int64_t pixel = PlayerPixel(m_s);
    // Outside similarity the offset works in outline units: at least half a pixel's worth.
    if (!m_uniform && thickness >= 0 && larger > 0)
        thickness = std::max(thickness, ((pixel << 16) / 2 + larger - 1) / larger);
    // The device half thickness along each axis: whole pixels, at least one before halving.
    auto half = [&](int64_t scale) {
        int64_t v = (thickness * scale + 0x8000) >> 16;
        v = (v < 0 || v >= pixel) ? ((v + pixel / 2) >> p) * pixel : pixel;
        return (v + 1) >> 1;
    };
    const int64_t hx = half(sx), hy = half(sy);
    // Device x follows outline x in x classes 0 and 1 and outline y in 2 and 3; device y the
    // other way round: each axis moves by the half thickness along the outline axis it follows.
    auto shift = [](int axisClass, int64_t own, int64_t other) -> int32_t {
        switch (axisClass) {
        case kAxisPlus: return toUnits(own);
        case kAxisMinus: return toUnits(-own);
        case kAxisPlusOther: return toUnits(other);
        case kAxisMinusOther: return toUnits(-other);
        default: return 0;
        }
    };
    m_dx = shift(m_s.xClass, hx, hy);
    m_dy = shift(m_s.yClass, hy, hx);
    m_length = hx * m_orientation;
    m_half = (thickness + 1) >> 1;
    m_side = (thickness < 0 ? -1 : 1) * m_orientation;
    // Emboldening always mitres at 4; a miter never reaches past half an em.
    const bool miter = emboldened || m_style.lineJoin == 0;
    int64_t limit = emboldened ? 4 * 65536 : m_style.miterLimit;
    if (m_half > 0)
        limit = std::min(limit, (int64_t{m_s.resolution} << 16) / (2 * m_half));
    m_miter2 = miter ? std::max<int64_t>(65536, (limit * limit) >> 16) : 65536;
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
    int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    if (m_uniform) {
        const int64_t length = static_cast<int64_t>(lengthOf(&dx, &dy));
        return length == 0 ? Vec{0, 0} : Vec{(dy * m_length) / length, -(dx * m_length) / length};
    }
    // The direction in outline units (through the inverse: the adjugate, turned by the
    // determinant's sign), its perpendicular of half the thickness, back through the matrix.
    const Vec u = outlineDirection({dx, dy});
    int64_t ux = u.x * m_orientation, uy = u.y * m_orientation;
    const int64_t length = static_cast<int64_t>(lengthOf(&ux, &uy));
    if (length == 0)
        return {0, 0};
    // Outline units, 16.16.
    const int64_t nx = (uy * m_half * 65536) / length, ny = (-ux * m_half * 65536) / length;
    return {(m_matrix[0] * (nx >> 8) + m_matrix[1] * (ny >> 8)) >> 24,
            (m_matrix[2] * (nx >> 8) + m_matrix[3] * (ny >> 8)) >> 24};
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
    // Where the lines a-b and c-d meet, truncated toward zero; false when they are parallel.
    // The parameter along a-b is a fraction, kept in floating point.
    auto intersect = [](const Vec& a, const Vec& b, const Vec& c, const Vec& d, Vec* j) {
        const Vec u = {b.x - a.x, b.y - a.y}, w = {d.x - c.x, d.y - c.y}, q = {c.x - a.x, c.y - a.y};
        const int64_t den = u.x * w.y - w.x * u.y;
        if (den == 0)
            return false;
        const double r = static_cast<double>(w.y * q.x - w.x * q.y) / static_cast<double>(den);
        *j = {a.x + static_cast<int64_t>(static_cast<double>(u.x) * r),
              a.y + static_cast<int64_t>(static_cast<double>(u.y) * r)};
        return true;
    };
    const int64_t cross = (o0.x * o1.y - o0.y * o1.x) * m_side;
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
    if (m_miter2 > 2 * 65536 && ((inVertical && outHorizontal) || (inHorizontal && outVertical))) {
        out[0] = inVertical ? Vec{p0.x, p1.y} : Vec{p1.x, p0.y};
        return 1;
    }
    if (m_miter2 <= 65536)
        return bevel();
    // The miter's length against the offset's, squared: on the device for a similarity, in
    // outline units otherwise, where the offset is as long whichever way a line runs.
    const Vec m = {(p0.x + p1.x + 1) >> 1, (p0.y + p1.y + 1) >> 1};
    const Vec toP0 = outlineDirection({p0.x - v.x, p0.y - v.y}), toM = outlineDirection({m.x - v.x, m.y - v.y});
    const __int128 a = dotOf(toP0.x, toP0.x, toP0.y, toP0.y);
    const __int128 mm = dotOf(toM.x, toM.x, toM.y, toM.y);
    if (mm == 0 || ((m_miter2 * mm) >> 16) < a)
        return bevel();
    if (16 * a < 17 * mm)
        out[0] = p0; // nearly straight on
    else if (m_uniform)
        out[0] = Vec{v.x + static_cast<int64_t>((m.x - v.x) * a / mm), v.y + static_cast<int64_t>((m.y - v.y) * a / mm)};
    else if (!intersect(s0, p0, p1, e1, &out[0]))
        out[0] = Vec{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
    else if (!between(s0, p0, out[0]) || !between(e1, p1, out[0]))
        return bevel();
    return 1;
}

PlayerOutlineFilter::Vec PlayerOutlineFilter::outlineDirection(Vec d) const
{
    if (m_uniform)
        return d;
    // Through the adjugate: the inverse but for the determinant, which every length shares.
    return {(m_matrix[3] * d.x - m_matrix[1] * d.y) >> 16, (m_matrix[0] * d.y - m_matrix[2] * d.x) >> 16};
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
