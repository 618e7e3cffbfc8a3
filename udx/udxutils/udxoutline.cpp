#include "udx/udxutils/udxoutline.h"

#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "udx/udxpaths.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegreeToRadian = 0.017453292519943;
constexpr double kRadianToMillionths = 57295779.51308329;
// The work block: 40000 bytes, 5000 points, holding the polyline or polygon being built.
constexpr int kWorkPoints = 5000;
// A hairline is handed over and restarted at this many points; before a curve at the lower count
// so that its flattened points still fit.
constexpr int kPolylineLimit = 4000;
constexpr int kPolylineCurveLimit = 3968;
// The closed parts of an arrowhead gathered into one polygon.
constexpr int kArrowPolygonLimit = 4000;
// Arrowhead shapes are drawn for a line this wide, with its end at the origin along x.
constexpr LONG kArrowLineWidth = 127000;
constexpr BYTE kSmoothNode = 0x30;
// A dashed piece longer than this many rounds of its pattern is walked in halves.
constexpr long long kDashesWalkedWhole = 64;

LONG clampToLong(double v)
{
    return static_cast<LONG>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

LONG roundHalfAway(double v)
{
    return clampToLong(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

POINT operator+(POINT a, POINT b) { return {clampToLong(double(a.x) + b.x), clampToLong(double(a.y) + b.y)}; }
POINT operator-(POINT a, POINT b) { return {clampToLong(double(a.x) - b.x), clampToLong(double(a.y) - b.y)}; }
bool operator==(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }
bool operator!=(POINT a, POINT b) { return !(a == b); }

// The integer part of a vector's Euclidean length.
long long integerLength(double x, double y)
{
    return static_cast<long long>(std::hypot(x, y));
}

// (x, y) scaled by k / (16 x integer length), truncated; unchanged for a zero length.
POINT scaledBySixteenths(POINT v, long long k, bool normal)
{
    const long long l = 16 * integerLength(v.x, v.y);
    if (l == 0)
        return v;
    if (normal)
        return {LONG(v.y * k / l), LONG(-(v.x * k) / l)};
    return {LONG(v.x * k / l), LONG(v.y * k / l)};
}

// The right-hand normal of length 256.
POINT UdxVecNormal256(POINT v) { return scaledBySixteenths(v, 4096, true); }
// The vector at length 512.
POINT UdxVecUnit512(POINT v) { return scaledBySixteenths(v, 8192, false); }
// The right-hand normal of length 63500 (half the width arrowhead shapes are drawn for).
POINT UdxVecNormal63500(POINT v) { return scaledBySixteenths(v, 1016000, true); }

struct DoubleVector {
    double x, y;
};

// The right-hand normal of length 256, unrounded; (0, 0) for a zero vector.
DoubleVector exactNormal256(POINT v)
{
    const double x = v.x, y = v.y;
    const double l = std::hypot(x, y);
    return l == 0 ? DoubleVector{0, 0} : DoubleVector{y * 256 / l, -x * 256 / l};
}

// A 2 x 2 linear map: x' = m[0] x + m[1] y, y' = m[2] x + m[3] y.
struct Linear {
    double m[4] = {1, 0, 0, 1};

    Linear then(const Linear& next) const // next applied after this
    {
        const double* n = next.m;
        return {{n[0] * m[0] + n[1] * m[2], n[0] * m[1] + n[1] * m[3], n[2] * m[0] + n[3] * m[2],
                 n[2] * m[1] + n[3] * m[3]}};
    }
    POINT map(POINT v) const { return map(DoubleVector{double(v.x), double(v.y)}); }
    POINT map(DoubleVector v) const
    {
        return {roundHalfAway(m[0] * v.x + m[1] * v.y), roundHalfAway(m[2] * v.x + m[3] * v.y)};
    }
    double mappedLength(POINT v) const
    {
        return std::hypot(m[0] * v.x + m[1] * v.y, m[2] * v.x + m[3] * v.y);
    }
};

Linear turnBy(double radians)
{
    return {{std::cos(radians), -std::sin(radians), std::sin(radians), std::cos(radians)}};
}

// The nib frame: in it the nib is a circle of radius 256.
struct PenMatrices {
    Linear toNib;
    Linear toWorld;
};

PenMatrices UdxOutlinePenMatrices(const OutlineRecord* outline)
{
    PenMatrices nib;
    // The world side keeps the width's scale even for a stretch of 0, so the outline stays as
    // wide as the screen draws it.
    const double half = outline->width / 512.0;
    nib.toWorld = {{half, 0, 0, half}};
    if (outline->stretch == 0)
        return nib;
    double s = 1, theta = 0;
    if (outline->stretch != 100) {
        s = outline->stretch / 100.0;
        theta = std::trunc(outline->nibAngle * kDegreeToRadian) * 0.000001;
    }
    Linear pen, inverse;
    if (outline->flags & OutlineFollowsPenMatrix) {
        double a, c, b, d;
        MatGetLinear(&outline->penMatrix, &a, &c, &b, &d);
        const double det = a * d - b * c;
        if (det != 0) {
            pen = {{a, c, b, d}};
            inverse = {{d / det, -c / det, -b / det, a / det}};
        }
    }
    nib.toNib = inverse.then(turnBy(-theta)).then({{1 / s, 0, 0, 1}});
    nib.toWorld = nib.toWorld.then({{s, 0, 0, 1}}).then(turnBy(theta)).then(pen);
    return nib;
}

// A point of a run of the outline with the half-width offset of the stroke there.
struct RunPoint {
    POINT at;
    POINT offset;
};

// A strip of run points becomes one polygon: the minus side backwards, the plus side forwards.
int stripPolygon(const RunPoint* run, int count, POINT* out, int room)
{
    int n = 0;
    for (int k = count; k-- > 0 && n < room;)
        out[n++] = run[k].at - run[k].offset;
    for (int k = 0; k < count && n < room; ++k)
        out[n++] = run[k].at + run[k].offset;
    return n;
}

class OutlineExpansion {
public:
    OutlineExpansion(WUdxStage* stage, const BYTE* types, const POINT* points, int count,
                     const OutlineRecord* outline, int flattenLevel, Angle miterLimit, bool thick, POINT* work)
        : m_stage(stage), m_types(types), m_points(points), m_count(count), m_outline(outline),
          m_level(flattenLevel), m_thick(thick), m_work(work), m_nib(UdxOutlinePenMatrices(outline))
    {
        m_miterSine = std::sin(miterLimit * 0.000001 * kDegreeToRadian) * 65536;
        const int dashes = outline->dashCount;
        if ((outline->flags & OutlineKindDashed) && dashes >= 1 && dashes <= OUTLINE_MAX_DASHES && outline->width > 0)
            for (int i = 0; i < dashes; ++i) {
                m_dashed = m_dashed || outline->dashes[i] > 0;
                m_period += dashLength(i);
            }
        // A hairline touches every pixel it crosses once no gap can pass over a whole one: it is
        // drawn whole rather than cut into pieces finer than the device shows.
        if (m_dashed && !thick && !gapsSpanAPixel())
            m_dashed = false;
        m_reach = UdxOutlineExtent(outline);
    }

    void Draw()
    {
        for (int start = 0; start < m_count;) {
            int end = start + 1;
            while (end < m_count && (m_types[end] & UdxNodeKindMask) != UdxNodeMove)
                ++end;
            if (end - start > 1)
                subpath(start, end);
            start = end;
        }
    }

private:
    // ---- neighbours within the subpath [m_start, m_end)

    POINT nextDistinct(int k) const
    {
        for (int j = k + 1; j < m_end; ++j)
            if (m_points[j] != m_points[k])
                return m_points[j];
        if (m_closed)
            for (int j = m_start + 1; j < m_end; ++j)
                if (m_points[j] != m_points[k])
                    return m_points[j];
        return m_points[k];
    }

    POINT previousDistinct(int k) const
    {
        for (int j = k - 1; j >= m_start; --j)
            if (m_points[j] != m_points[k])
                return m_points[j];
        if (m_closed)
            for (int j = m_end - 2; j >= m_start; --j)
                if (m_points[j] != m_points[k])
                    return m_points[j];
        return m_points[k];
    }

    BYTE kind(int k) const { return m_types[k] & UdxNodeKindMask; }

    // ---- nib geometry

    // The half-width offset of a stroke running along direction (right-hand side).
    POINT offset(POINT direction) const
    {
        return m_nib.toWorld.map(UdxVecNormal256(m_nib.toNib.map(UdxVecUnit512(direction))));
    }

    // A length along the path: measured in the nib frame, in sixteenths.
    long long nibLength(POINT from, POINT to) const
    {
        const POINT d = to - from;
        return 16 * static_cast<long long>(m_nib.toNib.mappedLength(d));
    }

    // The cap at end point e of a stroke leaving in direction d: appended to out, count returned.
    int UdxOutlineCap(int style, POINT e, POINT d, POINT* out) const
    {
        if (style != 1 && style != 2)
            return 0;
        POINT normal = UdxVecNormal256(m_nib.toNib.map(d));
        if (normal == POINT{0, 0})
            normal = {256, 0};
        const POINT n = m_nib.toWorld.map(normal);
        const POINT t = m_nib.toWorld.map(POINT{-normal.y, normal.x});
        if (style == 2) {
            out[0] = e + n;
            out[1] = e + n + t;
            out[2] = e - n + t;
            out[3] = e - n;
            return 4;
        }
        const POINT reach = {roundHalfAway(t.x * 1.3333333333333333), roundHalfAway(t.y * 1.3333333333333333)};
        const POINT curve[4] = {e + n, e + n + reach, e - n + reach, e - n};
        return UdxFlattenBezier(m_stage, curve, out, m_level) + 1;
    }

    void fillCap(POINT e, POINT d)
    {
        POINT cap[33];
        const int n = UdxOutlineCap(m_outline->lineCap, e, d, cap);
        if (n >= 3)
            m_stage->FillPolygon(cap, n, &m_outline->color);
    }

    // The join at b between previous and next: appended to out, count returned.
    int UdxOutlineJoin(int style, POINT previous, POINT b, POINT next, POINT* out) const
    {
        if (style == 1)
            return UdxOutlineCap(1, b, b - previous, out);
        if (style != 0)
            return 0;
        // The normals are kept unrounded here: at a sharp corner the tip stands far out, and
        // whole-unit normals would put it short of the corner a device draws itself.
        const DoubleVector a = exactNormal256(m_nib.toNib.map(b - previous));
        const DoubleVector c = exactNormal256(m_nib.toNib.map(next - b));
        const double cross = a.y * c.x - a.x * c.y;
        if (std::fabs(cross) < m_miterSine)
            return 0;
        const double divisor = std::max(a.x * c.x + a.y * c.y + 65536, 1.0);
        const DoubleVector tip = {(a.x + c.x) * 65536 / divisor, (a.y + c.y) * 65536 / divisor};
        const POINT wa = m_nib.toWorld.map(a), wm = m_nib.toWorld.map(tip), wc = m_nib.toWorld.map(c);
        if (cross < 0) {
            out[0] = b + wa;
            out[1] = b + wm;
            out[2] = b + wc;
        } else {
            out[0] = b - wc;
            out[1] = b - wm;
            out[2] = b - wa;
        }
        return 3;
    }

    // ---- arrowheads

    struct ArrowPlace {
        MemHandle shape = 0;
        POINT direction{};  // outward
        POINT lineEnd{};    // where the line now ends
        POINT anchor{};     // where the shape's origin goes
        float scale = 1;
        bool thin = false;
    };

    // Where the arrowhead at an open end goes and where the line under it stops (the rule of
    // the set-back): a line at least the set-back long is pulled back, else the shape moves out.
    ArrowPlace placeArrowhead(MemHandle shape, POINT end, POINT neighbour, bool lineSegment, POINT direction) const
    {
        ArrowPlace place;
        place.lineEnd = end;
        BYTE* points = nullptr;
        if (!shape || !ArrowShapeArrays(shape, &points, nullptr))
            return place;
        place.shape = shape;
        if (direction == POINT{0, 0})
            direction = {254000, 0};
        place.direction = direction;
        const POINT o = offset(direction);
        const long long length = integerLength(direction.x, direction.y);
        const double cross = double(o.x) * direction.y - double(o.y) * direction.x;
        long long t = roundHalfAway(std::fabs(cross * 32 / (16.0 * double(length))));
        if (m_stage) {
            POINT box[2] = {{0, 0}, {LONG(std::min<long long>(t, INT_MAX)), LONG(std::min<long long>(t, INT_MAX))}};
            if (m_stage->WorldToDevice(2, box, box))
                place.thin = std::abs(double(box[1].x) - box[0].x) < 2 || std::abs(double(box[1].y) - box[0].y) < 2;
        } else {
            place.thin = t < 8;
        }
        t = std::clamp<long long>(t, 3556, kArrowLineWidth);
        place.scale = float(double(t) / kArrowLineWidth);
        LONG definitionLength;
        std::memcpy(&definitionLength, static_cast<const BYTE*>(MemLock(shape, 0)) + kArrowShapeLineEnd, 4);
        const long long setback = std::max<LONG>(definitionLength, 0) * t / kArrowLineWidth;
        const POINT back = {LONG(double(direction.x) * setback / std::hypot(double(direction.x), direction.y)),
                            LONG(double(direction.y) * setback / std::hypot(double(direction.x), direction.y))};
        const POINT segment = end - neighbour;
        if (lineSegment && 16 * integerLength(segment.x, segment.y) >= 16 * setback) {
            place.lineEnd = end - back;
            place.anchor = end;
        } else {
            place.anchor = end + back;
        }
        return place;
    }

    ArrowPlace placeStartArrowhead() const
    {
        const POINT first = m_points[m_start];
        return placeArrowhead(m_outline->startArrow, first, m_points[m_start + 1],
                              kind(m_start + 1) == UdxNodeLine, first - nextDistinct(m_start));
    }

    ArrowPlace placeEndArrowhead() const
    {
        const int last = m_end - 1;
        return placeArrowhead(m_outline->endArrow, m_points[last], m_points[last - 1], kind(last) == UdxNodeLine,
                              m_points[last] - previousDistinct(last));
    }

    // A point of the shape (definition units) on the page.
    struct ArrowMatrix {
        double sx, sy, cosine, sine;
        POINT anchor;
        POINT map(POINT p) const
        {
            const double x = p.x * sx, y = p.y * sy;
            return {roundHalfAway(anchor.x + x * cosine - y * sine), roundHalfAway(anchor.y + x * sine + y * cosine)};
        }
    };

    void UdxDrawArrowhead(const ArrowPlace& place, bool start)
    {
        BYTE* pointBytes = nullptr;
        BYTE* typeBytes = nullptr;
        if (!place.shape || !ArrowShapeArrays(place.shape, &pointBytes, &typeBytes))
            return;
        WORD nodes;
        std::memcpy(&nodes, static_cast<const BYTE*>(MemLock(place.shape, 0)) + kArrowShapeNodeCount, 2);
        const double millionths =
            double(roundHalfAway(std::atan2(double(place.direction.y), double(place.direction.x)) * kRadianToMillionths));
        const double radians = millionths * 0.000001 * kDegreeToRadian;
        const ArrowMatrix matrix{place.scale, start ? -place.scale : place.scale, std::cos(radians), std::sin(radians),
                                 place.anchor};
        auto pointAt = [&](int k) {
            POINT p;
            std::memcpy(&p.x, pointBytes + 8 * size_t(k), 4);
            std::memcpy(&p.y, pointBytes + 8 * size_t(k) + 4, 4);
            return p;
        };
        int gathered = 0;
        auto fillGathered = [&]() {
            if (gathered >= 3)
                m_stage->FillPolygon(m_work, gathered, &m_outline->color);
            gathered = 0;
        };
        for (int first = 0; first < nodes;) {
            int end = first + 1;
            while (end < nodes && (typeBytes[end] & UdxNodeKindMask) != UdxNodeMove)
                ++end;
            // The subpath flattened in the shape's own units, with its corners marked.
            POINT flat[kArrowPolygonLimit];
            bool corner[kArrowPolygonLimit];
            int n = 0;
            flat[n] = pointAt(first);
            corner[n++] = false;
            for (int k = first + 1; k < end && n < kArrowPolygonLimit - 33; ++k) {
                const BYTE nodeKind = typeBytes[k] & UdxNodeKindMask;
                if (nodeKind == UdxNodeControl)
                    continue;
                if (nodeKind == UdxNodeCurve && k - 3 >= first) {
                    const POINT curve[4] = {pointAt(k - 3), pointAt(k - 2), pointAt(k - 1), pointAt(k)};
                    const int pieces = UdxFlattenBezier(nullptr, curve, flat + n - 1, 1);
                    std::fill(corner + n, corner + n + pieces, false);
                    n += pieces;
                } else {
                    flat[n++] = pointAt(k);
                }
                corner[n - 1] = !(typeBytes[k] & kSmoothNode);
            }
            const bool closed = (typeBytes[first] & UdxNodeClose) || (typeBytes[end - 1] & UdxNodeClose);
            if (closed) {
                // Closed parts join one polygon that leaves from and returns to the origin.
                if (gathered == 0)
                    m_work[gathered++] = place.anchor;
                for (int k = 0; k < n && gathered < kArrowPolygonLimit - 1; ++k)
                    m_work[gathered++] = matrix.map(flat[k]);
                if (gathered < kArrowPolygonLimit)
                    m_work[gathered++] = place.anchor;
            } else {
                fillGathered();
                strokeArrowPart(flat, corner, n, matrix, place.thin);
            }
            first = end;
        }
        fillGathered();
    }

    void strokeArrowPart(const POINT* flat, const bool* corner, int n, const ArrowMatrix& matrix, bool thin)
    {
        if (thin) {
            for (int k = 0; k < n; ++k)
                m_work[k] = matrix.map(flat[k]);
            if (n >= 2)
                m_stage->StrokePolyline(m_work, n, &m_outline->color);
            return;
        }
        for (int k = 0; k + 1 < n; ++k) {
            const POINT a = flat[k], b = flat[k + 1];
            const POINT na = UdxVecNormal63500(b - a);
            const POINT nb = k + 2 < n ? UdxVecNormal63500(flat[k + 2] - b) : na;
            const POINT hexagon[6] = {b - nb, b - na, a - na, a + na, b + na, b + nb};
            POINT mapped[6];
            for (int j = 0; j < 6; ++j)
                mapped[j] = matrix.map(hexagon[j]);
            m_stage->FillPolygon(mapped, 6, &m_outline->color);
            if (k + 2 < n && corner[k + 1]) {
                // The miter at the inner corner, with no angle limit.
                const double cross = double(na.y) * nb.x - double(na.x) * nb.y;
                const double square = double(na.x) * na.x + double(na.y) * na.y;
                const double dot = double(na.x) * nb.x + double(na.y) * nb.y;
                if (dot + square == 0)
                    continue;
                const POINT tip = {roundHalfAway((double(na.x) + nb.x) * square / (dot + square)),
                                   roundHalfAway((double(na.y) + nb.y) * square / (dot + square))};
                const POINT miter[3] = {cross < 0 ? b + na : b - nb, cross < 0 ? b + tip : b - tip,
                                        cross < 0 ? b + nb : b - na};
                for (int j = 0; j < 3; ++j)
                    mapped[j] = matrix.map(miter[j]);
                m_stage->FillPolygon(mapped, 3, &m_outline->color);
            }
        }
    }

    // ---- dashes

    LONG entryLength(int i) const { return LONG(std::max<SHORT>(m_outline->dashes[i], 0)); }
    long long dashLength(int i) const { return entryLength(i) * static_cast<long long>(m_outline->width) * 16; }
    bool inDash() const { return !m_dashed || m_entry % 2 == 0; }

    void restartDashes()
    {
        m_entry = 0;
        m_remaining = dashLength(0);
    }

    void nextEntry()
    {
        m_entry = (m_entry + 1) % m_outline->dashCount;
        m_remaining = dashLength(m_entry);
    }

    // Some gap of the pattern is a device unit long or longer in some direction: the world
    // vectors of its length along the axes, taken back out of the nib frame, bound how far it
    // reaches on the device.
    bool gapsSpanAPixel() const
    {
        long long gap = 0;
        for (int i = 1; i < m_outline->dashCount; i += 2)
            gap = std::max(gap, dashLength(i));
        const double* n = m_nib.toNib.m;
        const double det = std::abs(n[0] * n[3] - n[1] * n[2]);
        if (det == 0)
            return true;
        const double stretch = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2] + n[3] * n[3]) / det;
        const LONG reach = clampToLong(std::ceil(gap / 16.0 * stretch));
        const POINT world[3] = {{0, 0}, {reach, 0}, {0, reach}};
        POINT device[3];
        if (!m_stage->WorldToDevice(3, world, device))
            return true;
        const double across = std::hypot(double(device[1].x) - device[0].x, double(device[1].y) - device[0].y);
        const double along = std::hypot(double(device[2].x) - device[0].x, double(device[2].y) - device[0].y);
        return std::hypot(across, along) >= 1;
    }

    // Some of the stroke along a -> b may show on the stage.
    bool mayShow(POINT a, POINT b) const
    {
        const POINT margin = {m_reach, m_reach};
        const POINT low = POINT{std::min(a.x, b.x), std::min(a.y, b.y)} - margin;
        const POINT high = POINT{std::max(a.x, b.x), std::max(a.y, b.y)} + margin;
        return m_stage->IsRectVisible(&low, &high) != 0;
    }

    // The dash pattern along a -> b, `length` long in the nib frame: end(p) at every end of an
    // entry, start(p) as the next one begins there. The entries of a piece that cannot show are
    // counted off without cuts, whole rounds of the pattern at once, and hide(last) is given the
    // last end instead; a long piece is walked in halves, so that of a stroke running far past the
    // stage only what shows is cut. The work then follows what the stage shows, not how long the
    // file's coordinates make the stroke.
    template <typename End, typename Start, typename Hide>
    void walkDashes(POINT a, POINT b, long long length, End end, Start start, Hide hide)
    {
        if (m_remaining > length) {
            m_remaining -= length;
            return;
        }
        if (!mayShow(a, b)) {
            long long left = length - m_remaining;
            nextEntry();
            left %= m_period;
            while (m_remaining <= left) {
                left -= m_remaining;
                nextEntry();
            }
            m_remaining -= left;
            hide(pointAlong(a, b, length - left, length));
            return;
        }
        if (length / kDashesWalkedWhole > m_period) {
            const long long half = length / 2;
            const POINT middle = pointAlong(a, b, half, length);
            walkDashes(a, middle, half, end, start, hide);
            walkDashes(middle, b, length - half, end, start, hide);
            return;
        }
        while (m_remaining <= length) {
            const POINT p = pointAlong(a, b, m_remaining, length);
            end(p);
            length = p == b ? 0 : length - m_remaining;
            a = p;
            nextEntry();
            start(p);
        }
        m_remaining -= length;
    }

    // ---- hairlines

    void appendToPolyline(POINT p)
    {
        m_work[m_polyline++] = p;
        if (m_polyline >= kPolylineLimit) {
            flushPolyline();
            m_work[m_polyline++] = p;
        }
    }

    void flushPolyline()
    {
        if (m_polyline >= 2)
            m_stage->StrokePolyline(m_work, m_polyline, &m_outline->color);
        m_polyline = 0;
    }

    // A hairline piece a -> b, cut by the dash pattern.
    void thinPiece(POINT a, POINT b)
    {
        if (!m_dashed) {
            if (m_polyline == 0)
                m_work[m_polyline++] = a;
            appendToPolyline(b);
            return;
        }
        if (inDash() && m_polyline == 0)
            m_work[m_polyline++] = a;
        // The polyline holds the dash in progress from its first point; in a gap it is empty.
        const auto restart = [&](POINT p) {
            m_polyline = 0;
            if (inDash())
                m_work[m_polyline++] = p;
        };
        walkDashes(
            a, b, nibLength(a, b),
            [&](POINT p) {
                if (inDash())
                    appendToPolyline(p);
                flushPolyline();
            },
            restart,
            [&](POINT last) {
                flushPolyline();
                restart(last);
            });
        if (inDash() && m_polyline > 0 && m_work[m_polyline - 1] != b)
            appendToPolyline(b);
    }

    static POINT pointAlong(POINT a, POINT b, long long part, long long whole)
    {
        if (whole <= 0)
            return a;
        const double f = double(part) / double(whole);
        return {roundHalfAway(a.x + (double(b.x) - a.x) * f), roundHalfAway(a.y + (double(b.y) - a.y) * f)};
    }

    // ---- thick strokes

    void fillWork(int n)
    {
        if (n >= 2)
            m_stage->FillPolygon(m_work, n, &m_outline->color);
    }

    // One segment (a line, or a flattened curve) of a thick outline: run[0 .. n) with its offsets,
    // extra the offset towards the next distinct point (paired with the end). Leaves the polygon
    // of what is still running at the segment's end in the work block and returns its size.
    int thickSegment(const RunPoint* run, int n, POINT extra)
    {
        RunPoint strip[72];
        int stripCount = 0;
        if (!m_dashed || inDash())
            strip[stripCount++] = run[0];
        if (m_dashed) {
            for (int j = 1; j < n; ++j) {
                const POINT a = run[j - 1].at;
                const POINT b = run[j].at;
                const POINT along = b - a;
                const POINT pieceOffset = offset(along);
                const auto fillStrip = [&](POINT p) {
                    strip[stripCount++] = {p, pieceOffset};
                    m_stage->FillPolygon(m_work, stripPolygon(strip, stripCount, m_work, kWorkPoints),
                                         &m_outline->color);
                    stripCount = 0;
                };
                walkDashes(
                    a, b, nibLength(a, b),
                    [&](POINT p) {
                        if (inDash()) {
                            fillStrip(p);
                            fillCap(p, along);
                        }
                    },
                    [&](POINT p) {
                        if (inDash()) {
                            fillCap(p, POINT{0, 0} - along);
                            strip[stripCount++] = {p, pieceOffset};
                        }
                    },
                    // What runs past a does not show: the dash in progress ends there.
                    [&](POINT last) {
                        if (stripCount > 0)
                            fillStrip(a);
                        if (inDash())
                            strip[stripCount++] = {last, pieceOffset};
                    });
                if (inDash() && stripCount < 70)
                    strip[stripCount++] = run[j];
            }
        } else {
            for (int j = 1; j < n && stripCount < 70; ++j)
                strip[stripCount++] = run[j];
        }
        if (stripCount == 0)
            return 0;
        if (extra != POINT{0, 0})
            strip[stripCount++] = {run[n - 1].at, extra};
        return stripPolygon(strip, stripCount, m_work, kWorkPoints);
    }

    // ---- one subpath [start, end)

    void subpath(int start, int end)
    {
        m_start = start;
        m_end = end;
        m_closed = (m_types[start] & UdxNodeClose) || (m_types[end - 1] & UdxNodeClose);
        const bool open = !m_closed;
        if (m_dashed)
            restartDashes();
        POINT drawn = m_points[start];
        if (open && m_outline->startArrow) {
            const ArrowPlace place = placeStartArrowhead();
            UdxDrawArrowhead(place, true);
            drawn = place.lineEnd;
        }
        if (m_thick && (open || m_dashed))
            fillCap(drawn, drawn - nextDistinct(start));
        m_polyline = 0;
        if (!m_thick)
            m_work[m_polyline++] = drawn;
        for (int k = start + 1; k < end; ++k) {
            const BYTE nodeKind = kind(k);
            if (nodeKind == UdxNodeControl)
                continue;
            const bool openEnd = open && k == end - 1;
            const bool curve = nodeKind == UdxNodeCurve && k - 3 >= start;
            ArrowPlace endPlace;
            POINT b = m_points[k];
            if (openEnd && m_outline->endArrow) {
                endPlace = placeEndArrowhead();
                b = endPlace.lineEnd;
            }
            if (m_thick)
                thickNode(k, drawn, b, curve);
            else
                thinNode(k, drawn, b, curve);
            drawn = b;
            if (openEnd) {
                if (!m_thick)
                    flushPolyline();
                UdxDrawArrowhead(endPlace, false);
                if (m_thick && inDash())
                    fillCap(b, b - previousDistinct(k));
            }
        }
        if (!m_thick)
            flushPolyline();
    }

    void thinNode(int k, POINT a, POINT b, bool curve)
    {
        if (!curve) {
            thinPiece(a, b);
            return;
        }
        if (!m_dashed && m_polyline >= kPolylineCurveLimit) {
            const POINT last = m_work[m_polyline - 1];
            flushPolyline();
            m_work[m_polyline++] = last;
        }
        POINT flat[33];
        const POINT bezier[4] = {m_points[k - 3], m_points[k - 2], m_points[k - 1], m_points[k]};
        const int pieces = UdxFlattenBezier(m_stage, bezier, flat, m_level);
        for (int j = 1; j <= pieces; ++j)
            thinPiece(flat[j - 1], flat[j]);
    }

    void thickNode(int k, POINT a, POINT b, bool curve)
    {
        POINT next = nextDistinct(k);
        const POINT extra = next == m_points[k] ? POINT{0, 0} : offset(next - b);
        RunPoint run[34]{};
        int n;
        if (!curve) {
            const POINT n0 = offset(b - m_points[k - 1]);
            run[0] = {a, n0};
            run[1] = {b, n0};
            n = 2;
        } else {
            POINT flat[33];
            const POINT bezier[4] = {m_points[k - 3], m_points[k - 2], m_points[k - 1], m_points[k]};
            const int pieces = UdxFlattenBezier(m_stage, bezier, flat, m_level);
            n = pieces + 1;
            POINT direction = bezier[1] != bezier[0] ? bezier[1] - bezier[0] : bezier[2] - bezier[0];
            for (int j = 0; j < n; ++j) {
                if (j == n - 1)
                    direction = bezier[2] != bezier[3] ? bezier[3] - bezier[2] : bezier[3] - bezier[1];
                else if (j > 0 && flat[j + 1] != flat[j - 1])
                    direction = flat[j + 1] - flat[j - 1];
                run[j] = {flat[j], offset(direction)};
            }
        }
        int size = thickSegment(run, n, extra);
        const bool continues = k < m_end - 1 || (m_types[k] & UdxNodeClose);
        if (size > 0 && !(m_types[k] & kSmoothNode) && continues && inDash())
            size += UdxOutlineJoin(m_outline->lineJoin, previousDistinct(k), m_points[k], next, m_work + size);
        fillWork(size);
    }

    WUdxStage* m_stage;
    const BYTE* m_types;
    const POINT* m_points;
    int m_count;
    const OutlineRecord* m_outline;
    int m_level;
    bool m_thick;
    POINT* m_work;
    PenMatrices m_nib;
    double m_miterSine = 0;
    bool m_dashed = false;
    long long m_period = 0; // the whole pattern, in the nib frame
    LONG m_reach = 0;
    int m_entry = 0;
    long long m_remaining = 0;
    int m_start = 0, m_end = 0;
    bool m_closed = false;
    int m_polyline = 0;
};

// Some move without the close flag is followed by a line or curve node.
bool UdxHasOpenSubpath(const BYTE* types, int count)
{
    for (int k = 0; k + 1 < count; ++k)
        if ((types[k] & UdxNodeKindMask) == UdxNodeMove && !(types[k] & UdxNodeClose) &&
            (types[k + 1] & UdxNodeKindMask) != UdxNodeMove)
            return true;
    return false;
}

bool draws(const OutlineRecord* outline)
{
    return outline && !(outline->flags & OutlineKindNone);
}

} // namespace

int UdxOutlineIsThick(WUdxStage* stage, int limit, const OutlineRecord* outline)
{
    if (!draws(outline))
        return 0;
    const LONG w = outline->width;
    POINT nib[3] = {{0, 0}, {clampToLong(std::trunc(outline->stretch * double(w) * 0.01)), 0}, {0, w}};
    if (outline->flags & OutlineFollowsPenMatrix)
        MatTransformPoints(nib, &outline->penMatrix, 3);
    if (stage) {
        const POINT world[3] = {nib[0], nib[1], nib[2]};
        stage->WorldToDevice(3, world, nib);
        if (limit < 0)
            limit = stage->GetThinLineLimit();
    } else if (limit < 0) {
        limit = 8;
    }
    const double across = std::hypot(double(nib[1].x) - nib[0].x, double(nib[1].y) - nib[0].y);
    const double along = std::hypot(double(nib[2].x) - nib[0].x, double(nib[2].y) - nib[0].y);
    if (limit > 1)
        return across >= limit || along >= limit ? 1 : 0;
    return across > limit || along > limit ? 1 : 0;
}

int UdxExpandOutline(WUdxStage* stage, const BYTE* types, const POINT* points, int count,
                     const OutlineRecord* outline, int flattenLevel, Angle miterLimit)
{
    if (!draws(outline) || count <= 0)
        return 1;
    const bool thick = UdxOutlineIsThick(stage, -1, outline) != 0;
    if (!thick && (outline->flags & OutlineKindSolid) &&
        ((!outline->startArrow && !outline->endArrow) || !UdxHasOpenSubpath(types, count)))
        return stage->StrokePathRaw(points, types, count, &outline->color) == UdxOk ? 1 : 0;
    MemHandle block = MemAlloc(0, 0, kWorkPoints * sizeof(POINT));
    auto* work = block ? static_cast<POINT*>(MemLock(block, 0)) : nullptr;
    if (!work) {
        if (block)
            MemFree(block);
        return 0;
    }
    OutlineExpansion expansion(stage, types, points, count, outline, flattenLevel, miterLimit, thick, work);
    if (thick)
        stage->SetFillMode(1);
    expansion.Draw();
    if (thick)
        stage->RestoreFillMode();
    MemFree(block);
    return 1;
}

LONG UdxOutlineExtent(const OutlineRecord* outline)
{
    if (!draws(outline))
        return 0;
    double reach = outline->width;
    if (outline->stretch > 100)
        reach = reach * outline->stretch / 100;
    if (outline->flags & OutlineFollowsPenMatrix) {
        // The vector (reach, reach) through the matrix's linear part.
        const AffineMatrix& m = outline->penMatrix;
        POINT ends[2] = {{0, 0}, {clampToLong(reach), clampToLong(reach)}};
        MatTransformPoints(ends, &m, 2);
        reach = std::hypot(double(ends[1].x) - ends[0].x, double(ends[1].y) - ends[0].y);
    }
    return clampToLong(reach);
}
