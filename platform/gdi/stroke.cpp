// Pens turned into pixels: cosmetic Bresenham lines with styles, wide lines as polygons.
#include "platform/gdi/stroke.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/pen.h"
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace platform {
namespace {

constexpr double kMiterLimit = 10.0;

std::vector<DWORD> cosmeticDashes(int style)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
    }
}

std::vector<DWORD> geometricDashes(int style, DWORD w)
{
    switch (style) {
    case PS_DASH: return {3 * w, w};
    case PS_DOT: return {w, w};
    case PS_DASHDOT: return {3 * w, w, w, w};
    case PS_DASHDOTDOT: return {3 * w, w, w, w, w, w};
    default: return {};
    }
}

double cross(PointF a, PointF b) { return a.x * b.y - a.y * b.x; }

} // namespace

LineRun LinePixels(POINT a, POINT b, const RECT& limit, std::vector<POINT>& out)
{
    // Each pixel is the exact line rounded along the minor axis (ties to even), so a segment
    // covers the same pixels whichever way it is drawn, and mirror images of segments mirror
    // exactly. Step i lies at minorStart + i * minor / length across; the quotient and
    // remainder of that are carried from step to step instead of divided out each time.
    int64_t dx = int64_t(b.x) - a.x;
    int64_t dy = int64_t(b.y) - a.y;
    bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    int64_t major = xMajor ? dx : dy;
    int64_t minor = xMajor ? dy : dx;
    int64_t start = xMajor ? a.x : a.y;
    int64_t minorStart = xMajor ? a.y : a.x;
    int64_t length = major < 0 ? -major : major;
    int step = major > 0 ? 1 : -1;
    // Only the steps whose major coordinate lies inside the limit are produced.
    int64_t low = xMajor ? limit.left : limit.top;
    int64_t high = xMajor ? limit.right : limit.bottom;
    int64_t first = step > 0 ? low - start : start - high + 1;
    int64_t last = step > 0 ? high - start : start - low + 1;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, length);
    LineRun run{static_cast<size_t>(length), static_cast<size_t>(std::min(first, length)), 0};
    if (first >= last)
        return run;
    // Grown by doubling: the lines of one polyline append to the same list, and growing it
    // to the exact size for each would copy it once per segment.
    const size_t needed = out.size() + static_cast<size_t>(last - first);
    if (needed > out.capacity())
        out.reserve(std::max(needed, 2 * out.capacity()));
    int64_t numerator = minorStart * length + first * minor;
    int64_t quotient = numerator >= 0 ? numerator / length : -((-numerator + length - 1) / length);
    int64_t remainder = numerator - quotient * length; // 0 <= remainder < length
    int64_t along = start + first * step;
    for (int64_t i = first; i < last; ++i) {
        bool up = 2 * remainder > length || (2 * remainder == length && (quotient & 1));
        auto across = static_cast<LONG>(quotient + (up ? 1 : 0));
        out.push_back(xMajor ? POINT{static_cast<LONG>(along), across} : POINT{across, static_cast<LONG>(along)});
        along += step;
        // |minor| <= length, so one correction keeps the remainder in range.
        remainder += minor;
        if (remainder >= length) {
            remainder -= length;
            ++quotient;
        } else if (remainder < 0) {
            remainder += length;
            --quotient;
        }
    }
    run.drawn = static_cast<size_t>(last - first);
    return run;
}

RegionData RegionFromPixels(const std::vector<POINT>& pixels)
{
    if (pixels.empty())
        return RegionData();
    // Bucket the pixels by row (counting sort), then order each row: lines give many pixels
    // over few rows, and this is much faster than one sort of them all.
    auto [low, high] = std::minmax_element(pixels.begin(), pixels.end(),
                                           [](const POINT& l, const POINT& r) { return l.y < r.y; });
    int64_t top = low->y;
    size_t rows = static_cast<size_t>(int64_t(high->y) - top + 1);
    std::vector<POINT> sorted(pixels.size());
    if (rows <= 4 * pixels.size() + 1024) {
        std::vector<size_t> start(rows + 1, 0);
        for (const POINT& p : pixels)
            ++start[static_cast<size_t>(p.y - top) + 1];
        for (size_t r = 0; r < rows; ++r)
            start[r + 1] += start[r];
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (const POINT& p : pixels)
            sorted[next[static_cast<size_t>(p.y - top)]++] = p;
        for (size_t r = 0; r < rows; ++r)
            std::sort(sorted.begin() + static_cast<std::ptrdiff_t>(start[r]),
                      sorted.begin() + static_cast<std::ptrdiff_t>(start[r + 1]),
                      [](const POINT& l, const POINT& r2) { return l.x < r2.x; });
    } else {
        sorted = pixels;
        std::sort(sorted.begin(), sorted.end(), [](const POINT& l, const POINT& r) {
            return l.y != r.y ? l.y < r.y : l.x < r.x;
        });
    }
    std::vector<RECT> rects;
    for (const POINT& p : sorted) {
        if (!rects.empty() && rects.back().top == p.y && rects.back().right >= p.x) {
            rects.back().right = std::max<LONG>(rects.back().right, p.x + 1);
            continue;
        }
        rects.push_back(RECT{p.x, p.y, p.x + 1, p.y + 1});
    }
    return RegionData::fromRects(rects);
}

void DcPaintRegion(DeviceContext& dc, const RegionData& region, const RealizedBrush& brush, int rop2)
{
    Surface* surface = dc.surface();
    if (!surface || brush.isNull())
        return;
    RegionData target = region;
    target.offset(dc.origin().x, dc.origin().y);
    target.intersect(dc.effectiveClip());
    RECT box = target.box();
    SpanPainter painter(*surface, brush, rop2, box.left, box.right);
    ClipView rects(target);
    for (int y = box.top; y < box.bottom; ++y)
        rects.forSpan(y, box.left, box.right, [&](int a, int b) { painter.fill(y, a, b); });
}

Stroker::Stroker(DeviceContext& dc) : Stroker(dc, m_ownPixels)
{
}

Stroker::Stroker(DeviceContext& dc, std::vector<POINT>& lentPixels) : m_dc(dc), m_onPixels(lentPixels)
{
    m_onPixels.clear();
    // Asked for every line drawn: the kind is checked without a dynamic cast, as only pens are
    // OBJ_PEN or OBJ_EXTPEN objects.
    const GdiObject* selected = dc.state().pen.object.get();
    const DWORD kind = selected ? selected->objectType() : 0;
    m_pen = kind == OBJ_PEN || kind == OBJ_EXTPEN ? static_cast<const PenObject*>(selected) : nullptr;
    if (!m_pen || m_pen->styleKind() == PS_NULL)
        return;
    m_null = false;
    int style = m_pen->styleKind();
    m_insideFrame = style == PS_INSIDEFRAME;
    double scale = std::fabs(DcScaleX(dc));
    bool extended = m_pen->objectType() == OBJ_EXTPEN;
    if (extended && !m_pen->isGeometric())
        m_width = 1;
    else
        m_width = static_cast<int>(std::clamp(std::lround(m_pen->width() * scale), 1L, 1L << 20));
    m_cosmetic = m_width <= 1;
    if (m_cosmetic) {
        if (style == PS_USERSTYLE)
            m_dashes = m_pen->userStyle();
        else
            m_dashes = cosmeticDashes(style);
    } else if (extended) {
        // Plain wide pens draw solid; extended geometric pens keep their dashes.
        if (style == PS_USERSTYLE)
            for (DWORD entry : m_pen->userStyle())
                m_dashes.push_back(static_cast<DWORD>(std::lround(entry * scale)));
        else
            m_dashes = geometricDashes(style, static_cast<DWORD>(m_width));
    }
    DWORD total = 0;
    for (DWORD d : m_dashes)
        total += d;
    if (total == 0)
        m_dashes.clear();
    if (!m_dashes.empty())
        m_dashLeft = m_dashes[0];
}

void Stroker::addPolyline(const POINT* points, size_t count, bool closed)
{
    if (m_null || count == 0)
        return;
    if (m_cosmetic)
        addCosmetic(points, count, closed);
    else
        addWide(points, count, closed);
}

void Stroker::advanceDash(size_t pixels)
{
    // Whole turns of the pattern change nothing.
    uint64_t period = 0;
    for (DWORD d : m_dashes)
        period += d;
    pixels = static_cast<size_t>(pixels % period);
    while (pixels >= m_dashLeft) {
        pixels -= m_dashLeft;
        do {
            m_dashIndex = (m_dashIndex + 1) % m_dashes.size();
            m_dashLeft = m_dashes[m_dashIndex];
        } while (m_dashLeft == 0);
    }
    m_dashLeft -= static_cast<DWORD>(pixels);
}

void Stroker::addCosmetic(const POINT* points, size_t count, bool closed)
{
    // Pixels far outside the clip are never made: a line can be long enough to exhaust memory.
    RECT limit = m_dc.effectiveClip().box();
    limit = RECT{limit.left - m_dc.origin().x - 1, limit.top - m_dc.origin().y - 1,
                 limit.right - m_dc.origin().x + 1, limit.bottom - m_dc.origin().y + 1};
    std::vector<POINT> line;
    size_t segments = closed ? count : count - 1;
    for (size_t i = 0; i < segments; ++i) {
        if (m_dashes.empty()) {
            if (LinePixels(points[i], points[(i + 1) % count], limit, m_onPixels).drawn)
                ++m_drawnSegments;
            continue;
        }
        line.clear();
        LineRun run = LinePixels(points[i], points[(i + 1) % count], limit, line);
        if (run.drawn)
            ++m_drawnSegments;
        // The style runs on across the segments of one polyline.
        advanceDash(run.skipped);
        for (const POINT& p : line) {
            ((m_dashIndex % 2) == 0 ? m_onPixels : m_gapPixels).push_back(p);
            advanceDash(1);
        }
        advanceDash(run.total - run.skipped - run.drawn);
    }
}

void Stroker::addWide(const POINT* points, size_t count, bool closed)
{
    std::vector<PointF> path;
    for (size_t i = 0; i < count; ++i)
        if (path.empty() || path.back().x != points[i].x || path.back().y != points[i].y)
            path.push_back(PointF{double(points[i].x), double(points[i].y)});
    if (closed && path.size() > 1) {
        path.push_back(path.front());
    }
    if (m_dashes.empty()) {
        addWideSolid(path, closed);
        return;
    }
    // Walk the polyline, cutting it into the "on" pieces of the dash pattern. Parts outside
    // the clip (with room for the pen) only advance the pattern, so a long line costs no more
    // than its visible part.
    RECT box = m_dc.effectiveClip().box();
    double margin = m_width + 2.0;
    double xMin = box.left - m_dc.origin().x - margin, xMax = box.right - m_dc.origin().x + margin;
    double yMin = box.top - m_dc.origin().y - margin, yMax = box.bottom - m_dc.origin().y + margin;
    double period = 0;
    for (DWORD d : m_dashes)
        period += d;
    bool on = (m_dashIndex % 2) == 0;
    double left = m_dashLeft;
    std::vector<PointF> piece;
    auto emit = [&] {
        if (piece.size() > 1)
            addWideSolid(piece, false);
        piece.clear();
    };
    auto nextDash = [&] {
        on = !on;
        m_dashIndex = (m_dashIndex + 1) % m_dashes.size();
        left = m_dashes[m_dashIndex];
    };
    auto skip = [&](double distance) {
        emit();
        distance = std::fmod(distance, period);
        while (distance >= left) {
            distance -= left;
            nextDash();
        }
        left -= distance;
    };
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        PointF a = path[i], b = path[i + 1];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        auto at = [&](double s) { return PointF{a.x + (b.x - a.x) * s / length, a.y + (b.y - a.y) * s / length}; };
        // The part of the segment inside the box (Liang-Barsky).
        double t0 = 0, t1 = 1;
        const double p[4] = {a.x - b.x, b.x - a.x, a.y - b.y, b.y - a.y};
        const double q[4] = {a.x - xMin, xMax - a.x, a.y - yMin, yMax - a.y};
        for (int k = 0; k < 4 && t0 <= t1; ++k) {
            if (p[k] == 0) {
                if (q[k] < 0)
                    t1 = -1;
            } else if (p[k] < 0) {
                t0 = std::max(t0, q[k] / p[k]);
            } else {
                t1 = std::min(t1, q[k] / p[k]);
            }
        }
        if (t0 > t1) {
            skip(length);
            continue;
        }
        double from = t0 * length, to = t1 * length;
        if (from > 0)
            skip(from);
        if (on && piece.empty())
            piece.push_back(at(from));
        double position = from;
        while (to - position > left) {
            position += left;
            piece.push_back(at(position));
            if (on)
                emit();
            nextDash();
        }
        left -= to - position;
        if (on)
            piece.push_back(at(to));
        if (to < length)
            skip(length - to);
    }
    emit();
    m_dashLeft = static_cast<DWORD>(std::max(1.0, std::ceil(left)));
}

void Stroker::addWideSolid(const std::vector<PointF>& points, bool closed)
{
    double h = m_width / 2.0;
    DWORD endCap = m_pen->objectType() == OBJ_EXTPEN ? (m_pen->style() & PS_ENDCAP_MASK) : PS_ENDCAP_ROUND;
    DWORD join = m_pen->objectType() == OBJ_EXTPEN ? (m_pen->style() & PS_JOIN_MASK) : PS_JOIN_ROUND;
    auto addPolygon = [&](std::vector<PointF> polygon) {
        double area = 0;
        for (size_t i = 0; i < polygon.size(); ++i)
            area += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
        if (area == 0)
            return;
        // One orientation for all parts, so overlapping parts add up under WINDING.
        if (area < 0)
            std::reverse(polygon.begin(), polygon.end());
        std::vector<POINT> fixed = FixedPoints(polygon);
        m_polygonPoints.insert(m_polygonPoints.end(), fixed.begin(), fixed.end());
        m_polygonCounts.push_back(static_cast<INT>(fixed.size()));
    };
    auto addDisc = [&](PointF c) { addPolygon(EllipseOutline(c.x, c.y, h, h)); };
    if (points.size() == 1) {
        if (endCap == PS_ENDCAP_ROUND)
            addDisc(points[0]);
        else if (endCap == PS_ENDCAP_SQUARE)
            addPolygon({{points[0].x - h, points[0].y - h}, {points[0].x + h, points[0].y - h},
                        {points[0].x + h, points[0].y + h}, {points[0].x - h, points[0].y + h}});
        return;
    }
    size_t n = points.size();
    auto normal = [&](size_t i) {
        PointF a = points[i], b = points[i + 1];
        double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length == 0)
            return PointF{0, 0};
        return PointF{-(b.y - a.y) / length * h, (b.x - a.x) / length * h};
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        PointF a = points[i], b = points[i + 1];
        PointF nv = normal(i);
        PointF d{nv.y, -nv.x}; // along the segment, length h
        if (!closed && endCap == PS_ENDCAP_SQUARE) {
            if (i == 0)
                a = PointF{a.x - d.x, a.y - d.y};
            if (i + 2 == n)
                b = PointF{b.x + d.x, b.y + d.y};
        }
        addPolygon({{a.x + nv.x, a.y + nv.y}, {b.x + nv.x, b.y + nv.y}, {b.x - nv.x, b.y - nv.y},
                    {a.x - nv.x, a.y - nv.y}});
    }
    if (!closed && endCap == PS_ENDCAP_ROUND) {
        addDisc(points.front());
        addDisc(points.back());
    }
    // Joins at inner vertices, and at the closing vertex of a closed figure.
    std::vector<std::pair<size_t, size_t>> joins; // (vertex, segment before it)
    for (size_t j = 1; j + 1 < n; ++j)
        joins.emplace_back(j, j - 1);
    if (closed && n > 2)
        joins.emplace_back(0, n - 2);
    for (const auto& [j, before] : joins) {
        PointF v = points[j];
        if (join == PS_JOIN_ROUND) {
            addDisc(v);
            continue;
        }
        PointF n1 = normal(before), n2 = normal(j);
        for (double side : {1.0, -1.0}) {
            PointF p1{v.x + side * n1.x, v.y + side * n1.y};
            PointF p2{v.x + side * n2.x, v.y + side * n2.y};
            PointF bisector{n1.x + n2.x, n1.y + n2.y};
            double bl = std::hypot(bisector.x, bisector.y);
            double cosHalf = bl / (2 * h);
            if (join == PS_JOIN_MITER && bl > 0 && cosHalf > 1 / kMiterLimit) {
                double reach = h / cosHalf;
                PointF m{v.x + side * bisector.x / bl * reach, v.y + side * bisector.y / bl * reach};
                addPolygon({v, p1, m, p2});
            } else {
                addPolygon({v, p1, p2});
            }
        }
    }
}

void Stroker::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_on = RegionFromPixels(m_onPixels);
    if (!m_polygonCounts.empty()) {
        // What the pen covers is only ever painted through the DC's clip: the region is built
        // within its box alone, so a pen far wider than the device costs the device's rows, not
        // the pen's.
        const RECT clip = m_dc.effectiveClip().box();
        const POINT origin = m_dc.origin();
        const RECT within{clip.left - origin.x, clip.top - origin.y, clip.right - origin.x, clip.bottom - origin.y};
        RegionData wide = RegionData::fromFixedPolygons(m_polygonPoints.data(), m_polygonCounts.data(),
                                                        static_cast<int>(m_polygonCounts.size()), WINDING, &within);
        RegionData both;
        both.combine(m_on, wide, RGN_OR);
        m_on = both;
    }
    // Gap pixels count only where no dash covers them and the background is drawn.
    if (m_dc.state().bkMode == OPAQUE && !m_gapPixels.empty())
        m_gaps.combine(RegionFromPixels(m_gapPixels), m_on, RGN_DIFF);
    m_full.combine(m_on, m_gaps, RGN_OR);
}

const RegionData& Stroker::coverage()
{
    finish();
    return m_on;
}

const RegionData& Stroker::fullCoverage()
{
    finish();
    return m_full;
}

void Stroker::paint()
{
    if (m_null)
        return;
    const DcState& state = m_dc.state();
    RealizedBrush brush;
    const LOGBRUSH& log = m_pen->brush();
    if (m_cosmetic || log.lbStyle == BS_SOLID)
        brush = DcRealizeSolid(m_dc, m_pen->usesDcColour() ? state.dcPenColour : log.lbColor);
    else
        brush = BrushObject(log).realize(m_dc);
    if (!m_finished && m_polygonCounts.empty()) {
        paintPixels(brush);
        return;
    }
    finish();
    DcPaintRegion(m_dc, m_on, brush, state.rop2);
    if (m_gaps.kind() != NULLREGION)
        DcPaintRegion(m_dc, m_gaps, DcRealizeSolid(m_dc, state.bkColour), state.rop2);
}

void Stroker::paintPixels(const RealizedBrush& pen)
{
    if (pen.isNull())
        return;
    const DcState& state = m_dc.state();
    bool gaps = state.bkMode == OPAQUE && !m_gapPixels.empty();
    // Where segments cross or retrace each other a pixel is listed more than once. Painting it
    // again changes nothing under a mode whose second application is a no-op, so the list is
    // put in order only for the other modes and for gaps, which must not cover a dash.
    if (m_drawnSegments > 1 && (gaps || !Rop2Idempotent(state.rop2))) {
        // Each pixel is painted once, and a gap pixel only where no dash covers it.
        auto before = [](const POINT& l, const POINT& r) { return l.y != r.y ? l.y < r.y : l.x < r.x; };
        auto same = [](const POINT& l, const POINT& r) { return l.x == r.x && l.y == r.y; };
        std::sort(m_onPixels.begin(), m_onPixels.end(), before);
        m_onPixels.erase(std::unique(m_onPixels.begin(), m_onPixels.end(), same), m_onPixels.end());
        if (gaps) {
            std::sort(m_gapPixels.begin(), m_gapPixels.end(), before);
            m_gapPixels.erase(std::unique(m_gapPixels.begin(), m_gapPixels.end(), same), m_gapPixels.end());
            std::vector<POINT> open;
            std::set_difference(m_gapPixels.begin(), m_gapPixels.end(), m_onPixels.begin(), m_onPixels.end(),
                                std::back_inserter(open), before);
            m_gapPixels.swap(open);
        }
    }
    DcPlotPixels(m_dc, m_onPixels, pen.pixels[0], state.rop2);
    if (gaps)
        DcPlotPixels(m_dc, m_gapPixels, DcPixel(m_dc, state.bkColour), state.rop2);
}

} // namespace platform
