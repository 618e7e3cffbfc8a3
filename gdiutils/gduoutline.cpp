// Outlines (strokes) of paths as the outline record describes them: thin outlines with a GDI
// pen, thick ones as filled polygons per segment, join and cap built around a nib that may be
// stretched, turned and transformed by the pen matrix, with dash patterns in units of the width.
#include "gdiutils/gdufill_internal.h"

#include "colour/colourfx.h"
#include "fills/arrowlib.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr double kMillionthToRadian = 3.14159265358979323846 / 180000000.0;

struct Vec {
    double x = 0, y = 0;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::hypot(a.x, a.y); }
Vec of(POINT p) { return {double(p.x), double(p.y)}; }
POINT toPoint(Vec v) { return {gduRound(v.x), gduRound(v.y)}; }

// The linear maps between world and nib frame. In the nib frame the nib is a circle.
struct Nib {
    double toNib[4] = {1, 0, 0, 1};   // a, b, c, d: x' = a x + b y, y' = c x + d y
    double toWorld[4] = {1, 0, 0, 1};
    double halfScale = 0.5;           // w / 512 applied to a normal of length 256

    Vec mapToNib(Vec v) const { return {toNib[0] * v.x + toNib[1] * v.y, toNib[2] * v.x + toNib[3] * v.y}; }
    Vec mapToWorld(Vec v) const
    {
        return {toWorld[0] * v.x + toWorld[1] * v.y, toWorld[2] * v.x + toWorld[3] * v.y};
    }
    // The half-width offset of a stroke running in direction d (left-hand side, y up).
    Vec offset(Vec d) const
    {
        Vec n = mapToNib(d);
        double len = length(n);
        if (len == 0)
            return {};
        Vec normal{-n.y / len * 256, n.x / len * 256};
        return mapToWorld(normal * halfScale);
    }
};

void multiply(double* m, const double* n) // m = n after m
{
    double r[4] = {n[0] * m[0] + n[1] * m[2], n[0] * m[1] + n[1] * m[3], n[2] * m[0] + n[3] * m[2],
                   n[2] * m[1] + n[3] * m[3]};
    std::copy(r, r + 4, m);
}

Nib makeNib(const OutlineRecord* outline, int outlineMode)
{
    Nib nib;
    const double w = outline->width;
    nib.halfScale = w / 512.0;
    double pen[4];
    double a, c, b, d;
    MatGetLinear(&outline->penMatrix, &a, &c, &b, &d);
    // MatGetLinear gives x' = a x + c y, y' = b x + d y.
    pen[0] = a;
    pen[1] = c;
    pen[2] = b;
    pen[3] = d;
    const bool usePen = (outline->flags & OutlineFollowsPenMatrix) != 0 || !MatIsIdentity(&outline->penMatrix);
    if (outline->stretch == 0)
        return nib;
    double s = 1, theta = 0;
    if (outlineMode == 1 && outline->stretch != 100) {
        s = outline->stretch / 100.0;
        theta = outline->nibAngle * kMillionthToRadian;
    }
    double det = pen[0] * pen[3] - pen[1] * pen[2];
    double inverse[4] = {1, 0, 0, 1};
    if (usePen && det != 0)
        inverse[0] = pen[3] / det, inverse[1] = -pen[1] / det, inverse[2] = -pen[2] / det,
        inverse[3] = pen[0] / det;
    const double turnBack[4] = {std::cos(-theta), -std::sin(-theta), std::sin(-theta), std::cos(-theta)};
    const double squeeze[4] = {1 / s, 0, 0, 1};
    std::copy(inverse, inverse + 4, nib.toNib);
    multiply(nib.toNib, turnBack);
    multiply(nib.toNib, squeeze);
    const double stretch[4] = {s, 0, 0, 1};
    const double turn[4] = {std::cos(theta), -std::sin(theta), std::sin(theta), std::cos(theta)};
    double world[4] = {1, 0, 0, 1};
    multiply(world, stretch);
    multiply(world, turn);
    if (usePen && det != 0)
        multiply(world, pen);
    std::copy(world, world + 4, nib.toWorld);
    return nib;
}

// One segment of a subpath: a line of two points or a flattened curve.
struct Segment {
    std::vector<Vec> points;
    Vec startDir, endDir;
    BYTE endType = 0;
    bool curve = false;
};

// The drawing target: the device (polygons filled with the outline's brush, WINDING) or the
// contour procedure.
struct Target {
    GduDrawContext* context;
    GduContourProc proc;
    void* data;
    std::vector<POINT> scratch;
    bool failed = false;

    void polygon(const std::vector<Vec>& pts)
    {
        if (pts.size() < 3)
            return;
        scratch.clear();
        for (const Vec& v : pts)
            scratch.push_back(toPoint(v));
        scratch.push_back(scratch.front());
        const int n = int(scratch.size());
        if (proc) {
            proc(scratch.data(), n, data);
            return;
        }
        INT counts[2] = {n, 0};
        if (!GduDrawPolygons(context, scratch.data(), counts, 1, n))
            failed = true;
    }
    void polyline(const POINT* pts, int n)
    {
        if (n < 2)
            return;
        if (proc)
            proc(pts, n, data);
        else if (!GduDrawPolyline(context->dc, pts, n))
            failed = true;
    }
};

// A thin subpath is one polyline, restarted at its last point after this many points.
constexpr int kThinPolylinePoints = 4000;

// A thin, undashed outline without arrowheads: per subpath one polyline of its points with the
// curves flattened, the points a curve repeats after each other dropped, and subpaths without a
// segment of some length left out. These are the polylines the segments of buildSubpaths give,
// made straight from the path: the outlines of most shapes are thin, and building the segments
// (a vector of points each) cost as much as drawing the lines.
void thinPolylines(const ScaledDC* flattenDc, int level, const BYTE* types, const POINT* points, int count,
                   Target& target)
{
    // The points go to a list kept from one outline to the next, taken out of the state while
    // in use so that a contour procedure drawing an outline of its own gets a list of its own.
    std::vector<POINT> line = std::move(gduState().thinOutlinePoints);
    line.resize(kThinPolylinePoints);
    int n = 0;
    auto add = [&](POINT p) {
        line[n++] = p;
        if (n == kThinPolylinePoints) {
            target.polyline(line.data(), n);
            line[0] = p;
            n = 1;
        }
    };
    auto differ = [](POINT a, POINT b) { return a.x != b.x || a.y != b.y; };
    POINT last{0, 0};
    for (int i = 0; i < count; ++i) {
        const BYTE kind = gduKind(types[i]);
        if (kind == 0x00 || i == 0) {
            target.polyline(line.data(), n);
            n = 0;
            last = points[i];
            if (kind == 0x00)
                continue;
        }
        if (kind == 0x40 || (kind == 0x80 && i < 3)) {
            if (differ(points[i], last)) {
                if (n == 0)
                    line[n++] = last;
                add(points[i]);
            }
            last = points[i];
        } else if (kind == 0x80) {
            const POINT curve[4] = {last, points[i - 2], points[i - 1], points[i]};
            POINT flat[33];
            const int steps = GduFlattenCurve(flattenDc, curve, flat, level);
            int kept = 1;
            for (int k = 1; k <= steps; ++k)
                if (differ(flat[k], flat[kept - 1]))
                    flat[kept++] = flat[k];
            const bool moves = differ(curve[1], curve[0]) || differ(curve[2], curve[0]) || differ(curve[3], curve[0]);
            if (kept >= 2 && moves) {
                if (n == 0)
                    line[n++] = flat[0];
                for (int k = 1; k < kept; ++k)
                    add(flat[k]);
            }
            last = points[i];
        }
    }
    target.polyline(line.data(), n);
    gduState().thinOutlinePoints = std::move(line);
}

// Splits the path into subpaths of segments; degenerate segments (no direction) are dropped.
struct Subpath {
    std::vector<Segment> segments;
    bool closed = false;
};

std::vector<Subpath> buildSubpaths(const ScaledDC* flattenDc, int level, const BYTE* types,
                                   const POINT* points, int count)
{
    std::vector<Subpath> out;
    POINT last{0, 0};
    for (int i = 0; i < count; ++i) {
        BYTE kind = gduKind(types[i]);
        if (kind == 0x00 || out.empty()) {
            out.emplace_back();
            last = points[i];
            if (kind == 0x00)
                continue;
        }
        Subpath& sub = out.back();
        if (kind == 0x40 || (kind == 0x80 && i < 3)) {
            Vec d = of(points[i]) - of(last);
            if (d.x != 0 || d.y != 0) {
                Segment seg;
                seg.points = {of(last), of(points[i])};
                seg.startDir = seg.endDir = d;
                seg.endType = types[i];
                sub.segments.push_back(std::move(seg));
            }
            last = points[i];
        } else if (kind == 0x80) {
            POINT curve[4] = {last, points[i - 2], points[i - 1], points[i]};
            POINT flat[33];
            int steps = GduFlattenCurve(flattenDc, curve, flat, level);
            Segment seg;
            for (int k = 0; k <= steps; ++k)
                if (seg.points.empty() || flat[k].x != seg.points.back().x || flat[k].y != seg.points.back().y)
                    seg.points.push_back(of(flat[k]));
            Vec p0 = of(curve[0]), p3 = of(curve[3]);
            Vec c1 = of(curve[1]), c2 = of(curve[2]);
            seg.startDir = (c1.x != p0.x || c1.y != p0.y) ? c1 - p0 : c2 - p0;
            seg.endDir = (c2.x != p3.x || c2.y != p3.y) ? p3 - c2 : p3 - c1;
            if (length(seg.startDir) == 0)
                seg.startDir = p3 - p0;
            if (length(seg.endDir) == 0)
                seg.endDir = p3 - p0;
            seg.endType = types[i];
            seg.curve = true;
            if (seg.points.size() >= 2 && length(seg.startDir) > 0)
                sub.segments.push_back(std::move(seg));
            last = points[i];
        }
        if (types[i] & GduNodeClose)
            sub.closed = true;
    }
    return out;
}

struct Stroker {
    const OutlineRecord* outline;
    Nib nib;
    int outlineMode;
    double miterSin;
    Target& target;

    // Direction at flattened point k of a segment.
    Vec directionAt(const Segment& s, size_t k) const
    {
        if (k == 0)
            return s.startDir;
        if (k + 1 == s.points.size())
            return s.endDir;
        return s.points[k + 1] - s.points[k - 1];
    }

    void segmentPolygon(const Segment& s, const Segment* next)
    {
        std::vector<Vec> pts;
        const Vec end = s.points.back();
        if (next)
            pts.push_back(end - nib.offset(next->startDir));
        for (size_t k = s.points.size(); k-- > 0;)
            pts.push_back(s.points[k] - nib.offset(directionAt(s, k)));
        for (size_t k = 0; k < s.points.size(); ++k)
            pts.push_back(s.points[k] + nib.offset(directionAt(s, k)));
        if (next)
            pts.push_back(end + nib.offset(next->startDir));
        target.polygon(pts);
    }

    void join(const Segment& s, const Segment& next)
    {
        if (outlineMode != 1 || (s.endType & 0x30))
            return;
        const Vec node = s.points.back();
        Vec a = nib.mapToNib(s.endDir), b = nib.mapToNib(next.startDir);
        double la = length(a), lb = length(b);
        if (la == 0 || lb == 0)
            return;
        a = a * (1 / la);
        b = b * (1 / lb);
        const double turn = cross(a, b);
        // The outer side of a left turn is the right-hand side (minus the offset).
        const double side = turn > 0 ? -1 : 1;
        const Vec oa = nib.offset(s.endDir) * side, ob = nib.offset(next.startDir) * side;
        if (outline->lineJoin == 0) {
            double c = dot(a, b);
            if (std::fabs(turn) < miterSin || 1 + c <= 1e-12)
                return;
            Vec tip = node + (oa + ob) * (1 / (1 + c));
            target.polygon({node, node + oa, tip, node + ob});
        } else if (outline->lineJoin == 1) {
            roundAround(node);
        }
    }

    // The nib's whole outline around a point (round joins).
    void roundAround(Vec node)
    {
        std::vector<Vec> pts;
        for (int k = 0; k < 32; ++k) {
            double t = k * 2 * 3.14159265358979323846 / 32;
            pts.push_back(node + nib.offset({std::cos(t), std::sin(t)}));
        }
        target.polygon(pts);
    }

    // A cap at an open end; outward is the direction leaving the stroke.
    void cap(Vec end, Vec outward)
    {
        if (outlineMode != 1 || outline->lineCap == 0)
            return;
        Vec o = nib.offset(outward);
        double half = length(o);
        double lo = length(outward);
        if (half == 0 || lo == 0)
            return;
        Vec u = outward * (1 / lo);
        if (outline->lineCap == 2) {
            Vec e = u * half;
            target.polygon({end + o, end + o + e, end - o + e, end - o});
            return;
        }
        // A half circle as one cubic curve from one offset point to the other.
        Vec ext = u * (half * 4 / 3);
        POINT curve[4] = {toPoint(end + o), toPoint(end + o + ext), toPoint(end - o + ext), toPoint(end - o)};
        POINT flat[33];
        int steps = GduFlattenCurve(nullptr, curve, flat, 1);
        std::vector<Vec> pts{end};
        for (int k = 0; k <= steps; ++k)
            pts.push_back(of(flat[k]));
        target.polygon(pts);
    }

    void solidSubpath(const Subpath& sub)
    {
        const size_t n = sub.segments.size();
        for (size_t i = 0; i < n; ++i) {
            const Segment* next = i + 1 < n ? &sub.segments[i + 1] : (sub.closed ? &sub.segments[0] : nullptr);
            segmentPolygon(sub.segments[i], next);
            if (next)
                join(sub.segments[i], *next);
        }
        if (!sub.closed && n > 0) {
            cap(sub.segments.front().points.front(), sub.segments.front().startDir * -1);
            cap(sub.segments.back().points.back(), sub.segments.back().endDir);
        }
    }
};

// The drawn stretches of a subpath under the dash pattern (lengths in world units measured in
// the nib frame), as polylines in world units.
std::vector<std::vector<Vec>> dashPieces(const Subpath& sub, const Nib& nib,
                                         const std::vector<double>& dashes)
{
    std::vector<std::vector<Vec>> pieces;
    size_t entry = 0;
    double left = dashes[0];
    bool on = true;
    std::vector<Vec> current;
    const size_t limit = 100000; // pieces of one subpath: bounded whatever the pattern
    for (const Segment& s : sub.segments) {
        for (size_t k = 1; k < s.points.size(); ++k) {
            Vec a = s.points[k - 1], b = s.points[k];
            double total = length(nib.mapToNib(b - a));
            double done = 0;
            if (on && current.empty())
                current.push_back(a);
            while (total - done > left) {
                done += left;
                Vec p = a + (b - a) * (total > 0 ? done / total : 0);
                if (on) {
                    current.push_back(p);
                    pieces.push_back(std::move(current));
                    current.clear();
                    if (pieces.size() >= limit)
                        return pieces;
                } else {
                    current = {p};
                }
                on = !on;
                entry = (entry + 1) % dashes.size();
                left = dashes[entry];
            }
            left -= total - done;
            if (on)
                current.push_back(b);
        }
    }
    if (on && current.size() >= 2)
        pieces.push_back(std::move(current));
    return pieces;
}

// An arrowhead at one open end of a subpath.
struct ArrowEnd {
    MemHandle shape = 0;
    Vec point;    // where the line ended before any pull-back
    Vec outward;  // direction leaving the line
    bool start = false;
    bool curveEnd = false;
    double place = 0; // distance beyond the point at which the shape's origin goes
};

// Reads the shape's line end offset, nodes and points; false for a missing or damaged block.
bool readArrowShape(MemHandle shape, LONG* lineEnd, std::vector<POINT>* points, std::vector<BYTE>* types)
{
    BYTE* pointBytes = nullptr;
    BYTE* typeBytes = nullptr;
    if (!shape || !ArrowShapeArrays(shape, &pointBytes, &typeBytes))
        return false;
    const BYTE* block = static_cast<const BYTE*>(MemLock(shape, 0));
    WORD n;
    std::memcpy(lineEnd, block + kArrowShapeLineEnd, 4);
    std::memcpy(&n, block + kArrowShapeNodeCount, 2);
    n = std::min<WORD>(n, 4000);
    points->resize(n);
    types->assign(typeBytes, typeBytes + n);
    for (WORD i = 0; i < n; ++i)
        std::memcpy(&(*points)[i], pointBytes + 8 * size_t(i), 8);
    return n >= 2;
}

// Pulls the line back under the arrowhead (when the end segment is a line at least as long as
// the arrowhead) and works out where the arrowhead goes.
void prepareArrow(ArrowEnd& arrow, Segment& seg, const Nib& nib)
{
    LONG lineEnd = 0;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    if (!readArrowShape(arrow.shape, &lineEnd, &pts, &types)) {
        arrow.shape = 0;
        return;
    }
    Vec o = nib.offset(arrow.outward);
    double lo = length(arrow.outward);
    double t = lo > 0 ? std::fabs(cross(o, arrow.outward * (1 / lo))) * 2 : 0;
    t = std::clamp(std::round(t), 3556.0, 127000.0);
    const double arrowLength = std::max<LONG>(lineEnd, 0) * (t / 127000.0);
    Vec& end = arrow.start ? seg.points.front() : seg.points.back();
    Vec& other = arrow.start ? seg.points.back() : seg.points.front();
    const double segLength = length(end - other);
    if (!arrow.curveEnd && !seg.curve && segLength >= arrowLength && segLength > 0) {
        end = end - arrow.outward * (arrowLength / lo);
        arrow.place = 0;
    } else {
        arrow.place = arrowLength;
    }
}

void drawArrow(GduDrawContext* context, const ArrowEnd& arrow, const Nib& nib, HBRUSH brush, COLORREF colour)
{
    LONG lineEnd = 0;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    if (!arrow.shape || !readArrowShape(arrow.shape, &lineEnd, &pts, &types))
        return;
    const double lo = length(arrow.outward);
    if (lo == 0)
        return;
    Vec o = nib.offset(arrow.outward);
    double t = std::clamp(std::round(std::fabs(cross(o, arrow.outward * (1 / lo))) * 2), 3556.0, 127000.0);
    const double scale = t / 127000.0;
    const Vec at = arrow.point + arrow.outward * (arrow.place / lo);
    const double c = arrow.outward.x / lo, s = arrow.outward.y / lo;
    for (POINT& p : pts) {
        double x = p.x * scale, y = p.y * scale * (arrow.start ? -1 : 1);
        p = toPoint({at.x + x * c - y * s, at.y + x * s + y * c});
    }
    ScaledDC* sdc = context->dc;
    HDC dc = sdc->hdc;
    const int saved = SdcSaveDC(sdc);
    SetPolyFillMode(dc, context->polyFillMode);
    // Closed subpaths of the shape are filled, open ones stroked with a hairline.
    HPEN hairline = CreatePen(PS_SOLID, 0, colour);
    size_t first = 0;
    while (first < pts.size()) {
        size_t end = first + 1;
        while (end < pts.size() && gduKind(types[end]) != 0)
            ++end;
        std::vector<POINT> sub(pts.begin() + long(first), pts.begin() + long(end));
        std::vector<BYTE> subTypes(types.begin() + long(first), types.begin() + long(end));
        // The subpath's last node, end - 1 >= first, says whether it is closed.
        if (types[end - 1] & GduNodeClose) {
            const POINT* poly;
            const INT* counts;
            int total = 0, polygons = 0;
            GduPathToPolygons(context, subTypes.data(), sub.data(), int(sub.size()), &poly, &counts, &total,
                              &polygons, nullptr, nullptr);
            DcSelect selectedBrush(dc, brush);
            DcSelect noPen(dc, GetStockObject(NULL_PEN));
            if (polygons > 0)
                GduDrawPolygons(context, poly, counts, polygons, total);
        } else if (hairline) {
            DcSelect selectedPen(dc, hairline);
            GduDrawPolyline(sdc, sub.data(), int(sub.size()));
        }
        first = end;
    }
    if (hairline)
        DeleteObject(hairline);
    if (saved)
        SdcRestoreDC(sdc, -1);
}

} // namespace

LONG GduOutlineExtent(const OutlineRecord* outline)
{
    if (!outline || (outline->flags & OutlineKindMask) == OutlineKindNone)
        return 0;
    double extent = outline->width;
    if (outline->stretch > 100)
        extent = extent * outline->stretch / 100;
    if (outline->flags & OutlineFollowsPenMatrix) {
        POINT diagonal{outline->width, outline->width};
        MatTransformPoints(&diagonal, &outline->penMatrix, 1);
        LONG tx, ty;
        MatGetTranslation(&outline->penMatrix, &tx, &ty);
        extent = std::hypot(double(diagonal.x) - tx, double(diagonal.y) - ty);
    }
    if (outline->startArrow || outline->endArrow)
        extent *= 18;
    return gduTrunc(extent);
}

int GduOutlineIsThick(const ScaledDC* sdc, const OutlineRecord* outline, LONG* width)
{
    if (width)
        *width = 0;
    if (!outline || (outline->flags & OutlineKindMask) == OutlineKindNone)
        return 0;
    const double w = outline->width;
    double v[3][2] = {{0, 0}, {w * outline->stretch / 100, 0}, {0, w}};
    if (outline->flags & OutlineFollowsPenMatrix) {
        double a, c, b, d;
        MatGetLinear(&outline->penMatrix, &a, &c, &b, &d);
        for (auto& p : v) {
            double x = p[0], y = p[1];
            p[0] = a * x + c * y;
            p[1] = b * x + d * y;
        }
    }
    double l1 = std::hypot(v[1][0] - v[0][0], v[1][1] - v[0][1]);
    double l2 = std::hypot(v[2][0] - v[0][0], v[2][1] - v[0][1]);
    if (width)
        *width = gduTrunc(std::max(std::floor(l1), std::floor(l2)));
    int technology = sdc ? GduDeviceTechnology(sdc->hdc) : DT_METAFILE;
    double threshold = 8;
    if (technology != DT_METAFILE && technology != DT_PLOTTER && sdc) {
        threshold = technology == DT_RASDISPLAY ? (outline->stretch >= 90 ? 4 : 3) : 2;
        POINT p[3];
        for (int i = 0; i < 3; ++i)
            p[i] = {gduTrunc(v[i][0]), gduTrunc(v[i][1])};
        SdcLPtoDP(sdc, p, p, 3);
        l1 = std::hypot(double(p[1].x) - p[0].x, double(p[1].y) - p[0].y);
        l2 = std::hypot(double(p[2].x) - p[0].x, double(p[2].y) - p[0].y);
    }
    return l1 >= threshold || l2 >= threshold ? 1 : 0;
}

int GduDrawOutline(GduDrawContext* context, const BYTE* types, const POINT* points, int count,
                   const OutlineRecord* outline, int flattenLevel, int miterLimit,
                   GduContourProc proc, void* procData)
{
    if (!outline || (outline->flags & OutlineKindMask) == OutlineKindNone || count < 2)
        return 1;
    ScaledDC* sdc = context && !proc ? context->dc : nullptr;
    if (!sdc && !proc)
        return 1;
    const int technology = sdc ? GduDeviceTechnology(sdc->hdc) : DT_METAFILE;
    const int outlineMode = sdc ? context->outlineMode : 1;
    const ScaledDC* flattenDc = sdc && technology != DT_METAFILE && technology != DT_PLOTTER ? sdc : nullptr;
    LONG penWidth = 0;
    const bool thick = GduOutlineIsThick(sdc, outline, &penWidth) != 0;

    std::vector<double> dashes;
    if ((outline->flags & OutlineKindDashed) && outline->dashCount >= 1 && outline->dashCount <= 10) {
        bool any = false;
        for (int i = 0; i < outline->dashCount; ++i)
            any = any || outline->dashes[i] > 0;
        if (any)
            for (int i = 0; i < outline->dashCount; ++i)
                dashes.push_back(std::max<double>(outline->dashes[i], 0) * std::max<LONG>(outline->width, 1));
        // Entries of 0 make no progress along the path; a pattern needs some length.
        double sum = 0;
        for (double d : dashes)
            sum += d;
        if (sum <= 0)
            dashes.clear();
    }

    const bool plainThin = !thick && dashes.empty() && !(sdc && (outline->startArrow || outline->endArrow));
    const Nib nib = plainThin ? Nib() : makeNib(outline, outlineMode);
    std::vector<Subpath> subpaths;
    if (!plainThin)
        subpaths = buildSubpaths(flattenDc, flattenLevel, types, points, count);
    // Arrowheads go on open ends, on a device only; the line is pulled back under them first.
    std::vector<ArrowEnd> arrows;
    if (sdc && (outline->startArrow || outline->endArrow)) {
        for (Subpath& sub : subpaths) {
            if (sub.closed || sub.segments.empty())
                continue;
            if (outline->startArrow) {
                Segment& seg = sub.segments.front();
                ArrowEnd a;
                a.shape = outline->startArrow;
                a.point = seg.points.front();
                a.outward = seg.startDir * -1;
                a.start = true;
                a.curveEnd = seg.curve && !(outline->flags & 0x40);
                prepareArrow(a, seg, nib);
                arrows.push_back(a);
            }
            if (outline->endArrow) {
                Segment& seg = sub.segments.back();
                ArrowEnd a;
                a.shape = outline->endArrow;
                a.point = seg.points.back();
                a.outward = seg.endDir;
                a.curveEnd = seg.curve && !(outline->flags & 0x40);
                prepareArrow(a, seg, nib);
                arrows.push_back(a);
            }
        }
    }
    Target target{context, proc, procData, {}, false};
    HDC dc = sdc ? sdc->hdc : nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    COLORREF colour = 0;
    if (dc) {
        colour = ClrToDeviceColorRef(context->colorContext, dc, &outline->color, context->paletteMode == 2);
        // A thin line is drawn with the pen alone; wide lines and arrowheads are filled.
        if (thick || !arrows.empty())
            brush = ClrCreateBrush(context->colorContext, dc, &outline->color,
                                   context->paletteMode == 2 ? ClrBrushPaletteRelative : ClrBrushNormal);
        if (!thick)
            pen = CreatePen(PS_SOLID, SdcWorldToDeviceX(sdc, penWidth), colour);
        // Without the pen or brush the line would be drawn with whatever the DC holds, or not at all.
        if ((!thick && !pen) || ((thick || !arrows.empty()) && !brush)) {
            if (pen)
                DeleteObject(pen);
            if (brush)
                DeleteObject(brush);
            return 0;
        }
    }
    {
    // Both guards do nothing without a DC, and the brush guard nothing without a brush.
    DcSelect selectedPen(dc, thick || !pen ? GetStockObject(NULL_PEN) : pen);
    DcSelect selectedBrush(dc, brush);
    int savedFill = 0;
    if (dc && thick)
        savedFill = SetPolyFillMode(dc, WINDING);
    const double limitAngle = std::clamp(miterLimit, 0, 180000000) * kMillionthToRadian;
    Stroker stroker{outline, nib, outlineMode, std::sin(limitAngle), target};
    if (plainThin)
        thinPolylines(flattenDc, flattenLevel, types, points, count, target);
    for (const Subpath& sub : subpaths) {
        if (sub.segments.empty())
            continue;
        if (dashes.empty()) {
            if (thick) {
                stroker.solidSubpath(sub);
                continue;
            }
            // Arrowheads: the line, pulled back under them, as thinPolylines draws it.
            std::vector<POINT> line{toPoint(sub.segments.front().points.front())};
            for (const Segment& s : sub.segments) {
                for (size_t k = 1; k < s.points.size(); ++k) {
                    line.push_back(toPoint(s.points[k]));
                    if (line.size() >= kThinPolylinePoints) {
                        target.polyline(line.data(), int(line.size()));
                        line = {line.back()};
                    }
                }
            }
            target.polyline(line.data(), int(line.size()));
            continue;
        }
        for (const std::vector<Vec>& piece : dashPieces(sub, nib, dashes)) {
            if (thick) {
                for (size_t k = 1; k < piece.size(); ++k) {
                    Vec o = nib.offset(piece[k] - piece[k - 1]);
                    if (o.x == 0 && o.y == 0)
                        continue;
                    target.polygon({piece[k] - o, piece[k - 1] - o, piece[k - 1] + o, piece[k] + o});
                }
                continue;
            }
            std::vector<POINT> line;
            for (const Vec& v : piece)
                line.push_back(toPoint(v));
            if (dc && technology != DT_METAFILE) {
                int fx, fy;
                gduScalingFactor(dc, &fx, &fy);
                POINT first = line.front();
                SdcLPtoDP(sdc, &first, &first, 1);
                bool tiny = true;
                for (POINT p : line) {
                    SdcLPtoDP(sdc, &p, &p, 1);
                    if (std::abs(p.x - first.x) >= fx || std::abs(p.y - first.y) >= fy)
                        tiny = false;
                }
                if (tiny) {
                    SdcSetPixel(sdc, line.front().x, line.front().y, colour);
                    continue;
                }
            }
            target.polyline(line.data(), int(line.size()));
        }
    }
    if (dc && thick)
        SetPolyFillMode(dc, savedFill);
    if (brush)
        for (const ArrowEnd& a : arrows)
            drawArrow(context, a, nib, brush, colour);
    }
    if (pen)
        DeleteObject(pen);
    if (brush)
        DeleteObject(brush);
    return target.failed ? 0 : 1;
}
