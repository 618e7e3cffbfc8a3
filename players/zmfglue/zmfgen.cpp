// The metafile generator.
#include "players/zmfglue/zmfgen.h"

#include "colour/colour.h"
#include "fills/fillrecords.h"
#include "foundation/err.h"
#include "foundation/geom.h"
#include "gdiutils/gdiutils.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "udx/udxstage.h"
#include "udx/udxutils/udxfountain.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace {

const char kSourceUnit[] = "zmfglue\\zmfgen";

// The hiding pools: the area covered by the filled objects drawn so far.
constexpr int kPoolNodes = 13000;
// Flattening: the most nodes a flattened path may hold, and the work buffers' size.
constexpr int kFlatNodes = 8191;
constexpr int kFlatBuffer = 8192;
constexpr int kMinTolerance = 9; // squared thousandths of an inch
constexpr int kMaxHalvings = 24;
// Welding takes paths of at most this many nodes.
constexpr int kWeldNodes = 6500;
constexpr int kWeldRoom = 4095;
// Room for a welded path.
constexpr int kWeldResult = 13000;
// Pen-plotter outlines and hatch lines: solid, this wide (world units), stretch 100.
constexpr LONG kPlotterPenWidth = 5;
// An outline no wider than this (world units) and solid is drawn as it is even when stretched.
constexpr LONG kThinOutline = 7;
// Band cutting widens the outermost strips by this much (world units).
constexpr LONG kStripMargin = 32;
constexpr int kDefaultFountainSteps = 30;

struct GenState {
    std::vector<POINT> poolPoints;
    std::vector<BYTE> poolTypes;
    int poolCount = 0;
    FillUniform replacement{};
};

GenState& genState()
{
    static GenState s;
    return s;
}

BYTE kindOf(BYTE type)
{
    return type & UdxNodeKindMask;
}

bool hasFill(const FillRecord* fill)
{
    return fill && fill->type != FillTypeNone;
}

bool outlineDraws(const OutlineRecord* outline)
{
    return outline && !(outline->flags & OutlineKindNone);
}

// A uniform fill of the process model (percent components).
FillUniform processFill(int c, int m, int y, int k)
{
    FillUniform f{};
    f.header.type = FillTypeUniform;
    f.color.model = ClrModelCMYK;
    f.color.paletteType = ClrPaletteUser;
    f.color.comp[0] = BYTE(c);
    f.color.comp[1] = BYTE(m);
    f.color.comp[2] = BYTE(y);
    f.color.comp[3] = BYTE(k);
    PSOptionsInit(&f.psOptions);
    return f;
}

// A band colour as the process fill the generator sends: the ink of each of red, green and blue
// missing, with the common part taken out as black.
FillUniform bandFill(const ColorValue& colour)
{
    const COLORREF rgb = ClrToColorRefDefault(&colour, FALSE);
    int c = (255 - GetRValue(rgb)) * 100 / 255, m = (255 - GetGValue(rgb)) * 100 / 255,
        y = (255 - GetBValue(rgb)) * 100 / 255;
    const int k = std::min({c, m, y});
    return processFill(c - k, m - k, y - k, k);
}

OutlineRecord plotterPen(const ColorValue& colour)
{
    OutlineRecord o;
    OutlineRecordInitDefault(&o, TRUE);
    o.width = kPlotterPenWidth;
    o.stretch = 100;
    o.color = colour;
    return o;
}

ColorValue fillColourOrBlack(const FillRecord* fill)
{
    if (fill && fill->type == FillTypeUniform)
        return reinterpret_cast<const FillUniform*>(fill)->color;
    ColorValue black;
    ClrInitCmykBlack(&black);
    return black;
}

// The node types of one closed polygon: the close flag on its first and its last node.
std::vector<BYTE> closedTypes(int count)
{
    std::vector<BYTE> types(size_t(count), UdxNodeLine);
    types[0] = BYTE(UdxNodeMove | UdxNodeClose);
    types.back() |= UdxNodeClose;
    return types;
}

// A path copy: points and node types.
struct Path {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    int count() const { return int(points.size()); }
    void add(POINT p, BYTE t)
    {
        points.push_back(p);
        types.push_back(t);
    }
};

// Trailing start nodes are no drawing; a closed one-node subpath after an open one stays.
int trimTrailingStarts(const BYTE* types, int count)
{
    while (count > 0 && kindOf(types[count - 1]) == UdxNodeMove) {
        if ((types[count - 1] & UdxNodeClose) && count > 1 && !(types[count - 2] & UdxNodeClose))
            break;
        --count;
    }
    return count;
}

// The subpaths as index ranges [start, end).
std::vector<std::pair<int, int>> subpathsOf(const BYTE* types, int count)
{
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) {
        if (kindOf(types[i]) == UdxNodeMove || out.empty())
            out.push_back({i, i + 1});
        else
            out.back().second = i + 1;
    }
    return out;
}

bool subpathClosed(const BYTE* types, std::pair<int, int> range)
{
    return (types[range.second - 1] & UdxNodeClose) != 0;
}

// ---- Flattening -----------------------------------------------------------------------------

LONG half(long long a, long long b)
{
    // Round half up: floor((a + b + 1) / 2).
    long long s = a + b + 1;
    return LONG(s >= 0 ? s / 2 : -((-s + 1) / 2));
}

POINT mid(POINT a, POINT b)
{
    return POINT{half(a.x, b.x), half(a.y, b.y)};
}

// Squared distance in thousandths of an inch of p from the line through a and b (from a when
// they coincide).
double distanceSquared(POINT p, POINT a, POINT b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double px = double(p.x) - a.x, py = double(p.y) - a.y;
    const double length = dx * dx + dy * dy;
    double d2;
    if (length == 0) {
        d2 = px * px + py * py;
    } else {
        const double cross = dx * py - dy * px;
        d2 = cross * cross / length;
    }
    return d2 / (254.0 * 254.0);
}

struct Flattener {
    Path out;
    double tolerance = kMinTolerance;
    bool overflow = false;

    void add(POINT p, BYTE t)
    {
        if (!out.points.empty()) {
            const POINT& last = out.points.back();
            if (last.x == p.x && last.y == p.y) {
                out.types.back() |= BYTE(t & 0x3C);
                return;
            }
        }
        if (out.count() >= kFlatNodes) {
            overflow = true;
            return;
        }
        out.add(p, t);
    }

    void curve(POINT p0, POINT p1, POINT p2, POINT p3, BYTE endBits, int depth)
    {
        if (overflow)
            return;
        if (depth >= kMaxHalvings ||
            (distanceSquared(p1, p0, p3) <= tolerance && distanceSquared(p2, p0, p3) <= tolerance)) {
            add(p3, BYTE(UdxNodeLine | endBits));
            return;
        }
        const POINT a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
        const POINT ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
        curve(p0, a, ab, m, 0, depth + 1);
        curve(m, bc, c, p3, endBits, depth + 1);
    }
};

// Bits a curve's end node hands to the last of its line pieces.
constexpr BYTE kCarriedBits = 0x04 | 0x08 | 0x10 | 0x20;

bool isCurveAt(const BYTE* types, int count, int i)
{
    return i >= 1 && i + 2 < count && kindOf(types[i]) == UdxNodeControl && kindOf(types[i + 1]) == UdxNodeControl &&
           kindOf(types[i + 2]) == UdxNodeCurve;
}

// Every curve replaced by its chord; false when even that does not fit.
bool chordCopy(const POINT* points, const BYTE* types, int count, Path& out)
{
    out = Path();
    for (int i = 0; i < count; ++i) {
        BYTE t = types[i];
        if (kindOf(t) == UdxNodeControl)
            continue;
        if (kindOf(t) == UdxNodeCurve) {
            if (i < 2 || kindOf(types[i - 1]) != UdxNodeControl || kindOf(types[i - 2]) != UdxNodeControl)
                continue;
            t = BYTE(UdxNodeLine | (t & ~UdxNodeKindMask));
        }
        if (!out.points.empty() && out.points.back().x == points[i].x && out.points.back().y == points[i].y)
            continue;
        if (out.count() >= kFlatNodes)
            return false;
        out.add(points[i], t);
    }
    return true;
}

bool hasCurves(const BYTE* types, int count)
{
    return std::any_of(types, types + count, [](BYTE t) { return kindOf(t) == UdxNodeCurve; });
}

// The path with its curves flattened within the tolerance (thousandths of an inch, its square at
// least 9); straight chords when the flattened path does not fit. False when nothing fits.
bool flatten(const POINT* points, const BYTE* types, int count, int toleranceThousandths, Path& out)
{
    if (count > kFlatBuffer)
        return chordCopy(points, types, count, out);
    Flattener f;
    f.tolerance = std::max(double(toleranceThousandths) * toleranceThousandths, double(kMinTolerance));
    for (int i = 0; i < count && !f.overflow; ++i) {
        if (isCurveAt(types, count, i)) {
            f.curve(points[i - 1], points[i], points[i + 1], points[i + 2], BYTE(types[i + 2] & kCarriedBits), 0);
            i += 2;
        } else if (kindOf(types[i]) == UdxNodeMove) {
            // A start node is kept even on the previous point: it begins a subpath.
            if (f.out.count() >= kFlatNodes)
                f.overflow = true;
            else
                f.out.add(points[i], types[i]);
        } else if (kindOf(types[i]) == UdxNodeLine) {
            f.add(points[i], types[i]);
        }
    }
    if (f.overflow)
        return chordCopy(points, types, count, out);
    out = std::move(f.out);
    return true;
}

// ---- Output of one path call ------------------------------------------------------------------

int send(ZmfGenerator* gen, const Path& path, const FillRecord* fill, const OutlineRecord* outline)
{
    return ZmfOutPath(gen, path.count(), path.points.data(), path.types.data(), fill, outline);
}

struct PieceCall {
    ZmfGenerator* gen;
    const FillRecord* fill;
    const OutlineRecord* outline;
    bool eachSubpath;
    int result;
};

// A piece of a split path: sent whole, or every subpath as its own call; pieces of two nodes or
// fewer are dropped from the fill pass.
int CALLBACK sendPiece(const POINT* points, const BYTE* types, int count, void* data)
{
    auto* c = static_cast<PieceCall*>(data);
    if (c->eachSubpath && count <= 2)
        return 1;
    if (!c->eachSubpath) {
        c->result = ZmfOutPath(c->gen, count, points, types, c->fill, c->outline);
        return c->result == 1;
    }
    for (const auto& range : subpathsOf(types, count)) {
        c->result = ZmfOutPath(c->gen, range.second - range.first, points + range.first, types + range.first, c->fill,
                               c->outline);
        if (c->result != 1)
            return 0;
    }
    return 1;
}

// The geometry cuts outlines into pieces of at least this many nodes.
constexpr int kSmallestPiece = 8;

int limitOf(const ZmfGenerator* gen, int count)
{
    const int limit = gen->options.maxNodes > 0 ? gen->options.maxNodes : count;
    return std::max(limit, kSmallestPiece);
}

int outlinePass(ZmfGenerator* gen, const Path& path, const OutlineRecord* outline)
{
    PieceCall call{gen, nullptr, outline, false, 1};
    if (ZmfOutBeginObject(gen) != 1)
        return -1;
    if (!GduSplitSubpaths(path.points.data(), path.types.data(), path.count(), limitOf(gen, path.count()), outline,
                          sendPiece, &call))
        return -1;
    return ZmfOutEndObject(gen);
}

// Vertical cuts between the boxes of the closed subpaths that overlap, so that no strip holds two
// subpaths over each other; the outermost cuts lie outside every box.
std::vector<int32_t> stripCuts(const Path& path)
{
    std::vector<WorldRect> boxes;
    for (const auto& range : subpathsOf(path.types.data(), path.count())) {
        if (!subpathClosed(path.types.data(), range))
            continue;
        WorldRect box;
        GduPointsBounds(path.points.data() + range.first, range.second - range.first, &box);
        if (box.right > box.left && box.top != box.bottom)
            boxes.push_back(box);
    }
    std::vector<int32_t> cuts;
    if (boxes.empty())
        return cuts;
    LONG leftmost = boxes[0].left, rightmost = boxes[0].right;
    for (size_t i = 0; i < boxes.size(); ++i) {
        leftmost = std::min(leftmost, boxes[i].left);
        rightmost = std::max(rightmost, boxes[i].right);
        for (size_t j = 0; j < i; ++j) {
            const LONG left = std::max(boxes[i].left, boxes[j].left), right = std::min(boxes[i].right, boxes[j].right);
            const LONG top = std::min(std::max(boxes[i].top, boxes[i].bottom), std::max(boxes[j].top, boxes[j].bottom));
            const LONG bottom =
                std::max(std::min(boxes[i].top, boxes[i].bottom), std::min(boxes[j].top, boxes[j].bottom));
            if (left >= right || bottom >= top)
                continue;
            if (std::any_of(cuts.begin(), cuts.end(), [&](int32_t c) { return c > left && c < right; }))
                continue;
            cuts.push_back(int32_t((int64_t(left) + right) / 2));
        }
    }
    cuts.push_back(leftmost - kStripMargin);
    cuts.push_back(rightmost + kStripMargin);
    std::sort(cuts.begin(), cuts.end(), std::greater<int32_t>());
    return cuts;
}

int fillPass(ZmfGenerator* gen, const Path& path, const FillRecord* fill)
{
    if (ZmfOutBeginObject(gen) != 1)
        return -1;
    int closed = 0;
    for (const auto& range : subpathsOf(path.types.data(), path.count()))
        closed += subpathClosed(path.types.data(), range) ? 1 : 0;
    PieceCall call{gen, fill, nullptr, true, 1};
    if (gen->options.subpaths || closed < 2) {
        if (!GduSplitPath(path.points.data(), path.types.data(), path.count(), limitOf(gen, path.count()), sendPiece,
                          &call))
            return -1;
    } else {
        const std::vector<int32_t> cuts = stripCuts(path);
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            GduClipShape strip{};
            strip.kind = 2;
            strip.values[0] = cuts[i + 1];
            strip.values[1] = cuts[i];
            strip.values[2] = 2;
            if (!GduClipPathToShape(path.points.data(), path.types.data(), path.count(), &strip, sendPiece, &call))
                return -1;
        }
    }
    return ZmfOutEndObject(gen);
}

// Runs of start nodes reduced to their last.
Path mergeStarts(const Path& path)
{
    Path out;
    for (int i = 0; i < path.count(); ++i) {
        if (kindOf(path.types[size_t(i)]) == UdxNodeMove && i + 1 < path.count() &&
            kindOf(path.types[size_t(i) + 1]) == UdxNodeMove)
            continue;
        out.add(path.points[size_t(i)], path.types[size_t(i)]);
    }
    return out;
}

bool replacesFill(const ZmfGenerator* gen, const FillRecord* fill)
{
    if (!fill)
        return false;
    const ZmfGenOptions& o = gen->options;
    switch (fill->type) {
    case FillTypeNone:
    case FillTypeUniform:
        return false;
    case FillTypeFountain:
        return o.penPlotter && o.hiding && o.hatchKind == 0;
    case FillTypeTwoColorPattern:
    case FillTypeTwoColorPatternAlt:
        return !o.twoColourPatterns;
    case FillTypeFullColorPattern:
    case FillTypeVectorPattern:
    case FillTypeTexture:
        return !o.fullColourPatterns;
    default:
        return true;
    }
}

// The path as the client's calls: fill replaced where the client lacks it, pen-plotter fills as
// outlines, and split when the client cannot take it in one call.
int draw(ZmfGenerator* gen, const Path& input, const FillRecord* fill, const OutlineRecord* outline)
{
    const ZmfGenOptions& o = gen->options;
    if (replacesFill(gen, fill)) {
        fill = &genState().replacement.header;
        gen->fillReplaced = true;
    }
    OutlineRecord pen;
    if (o.penPlotter) {
        if (hasFill(fill) && !outlineDraws(outline)) {
            pen = plotterPen(fillColourOrBlack(fill));
            outline = &pen;
        }
        fill = nullptr;
    }
    int closed = 0, open = 0;
    for (const auto& range : subpathsOf(input.types.data(), input.count()))
        (subpathClosed(input.types.data(), range) ? closed : open) += 1;
    const bool mixed = closed > 0 && open > 0;
    const Path path = hasFill(fill) && mixed ? mergeStarts(input) : input;
    const bool behind = outlineDraws(outline) && (outline->flags & OutlineBehindFill);
    if ((!o.subpaths && !(closed == 1 && open == 0)) || (o.maxNodes > 0 && path.count() > o.maxNodes) || mixed) {
        if (ZmfOutBeginObject(gen) != 1)
            return -1;
        if (behind && outlinePass(gen, path, outline) != 1)
            return -1;
        if (hasFill(fill) && fillPass(gen, path, fill) != 1)
            return -1;
        if (outlineDraws(outline) && !behind && outlinePass(gen, path, outline) != 1)
            return -1;
        return ZmfOutEndObject(gen);
    }
    if (o.separateBehind && behind && hasFill(fill)) {
        if (send(gen, path, nullptr, outline) != 1)
            return -1;
        return send(gen, path, fill, nullptr);
    }
    return send(gen, path, fill, outline);
}

// ---- Pen-plotter chain --------------------------------------------------------------------------

LONG roundAway(double v)
{
    return LONG(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The x of every crossing of the horizontal line y with the path's segments; a vertex on the
// line counts once where the path passes through it and not at a local top or bottom.
std::vector<int32_t> crossings(const Path& path, LONG y)
{
    std::vector<int32_t> xs;
    for (const auto& range : subpathsOf(path.types.data(), path.count())) {
        int n = range.second - range.first;
        const POINT* p = path.points.data() + range.first;
        const bool repeated = n > 1 && p[0].x == p[n - 1].x && p[0].y == p[n - 1].y;
        const bool closed = subpathClosed(path.types.data(), range) || repeated;
        // A repeated start is one vertex, so that a line through it sees both its neighbours.
        if (repeated)
            --n;
        if (n < 2)
            continue;
        const int segments = closed ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            const POINT a = p[i], b = p[(i + 1) % n];
            if ((a.y < y && b.y > y) || (a.y > y && b.y < y))
                xs.push_back(roundAway(a.x + double(y - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y)));
        }
        for (int i = 0; i < n; ++i) {
            if (p[i].y != y)
                continue;
            if (!closed && (i == 0 || i == n - 1))
                continue;
            const POINT before = p[(i + n - 1) % n], after = p[(i + 1) % n];
            if ((before.y < y && after.y > y) || (before.y > y && after.y < y))
                xs.push_back(p[i].x);
        }
    }
    return xs;
}

int hatchPass(ZmfGenerator* gen, const Path& path, int tenths, const OutlineRecord* pen)
{
    const LONG spacing = LONG(gen->options.hatchSpacing) * 254;
    if (spacing <= 0 || path.count() < 2)
        return 1;
    Path turned = path;
    AffineMatrix back;
    MatSetIdentity(&back);
    if (tenths != 0) {
        AffineMatrix m;
        MatSetIdentity(&m);
        MatRotate(&m, Angle(-tenths * 100000));
        MatTransformPoints(turned.points.data(), &m, turned.count());
        MatRotate(&back, Angle(tenths * 100000));
    }
    WorldRect box;
    GduPointsBounds(turned.points.data(), turned.count(), &box);
    const LONG top = std::max(box.top, box.bottom), bottom = std::min(box.top, box.bottom);
    bool reverse = false;
    for (long long y = (long long)top - spacing; y > bottom; y -= spacing) {
        std::vector<int32_t> xs = crossings(turned, LONG(y));
        GeomSortInts(xs.data(), int(xs.size()));
        if (reverse)
            std::reverse(xs.begin(), xs.end());
        reverse = !reverse;
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            POINT line[2] = {{xs[i], LONG(y)}, {xs[i + 1], LONG(y)}};
            if (tenths != 0)
                MatTransformPoints(line, &back, 2);
            const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
            if (ZmfOutPath(gen, 2, line, types, nullptr, pen) != 1)
                return -1;
        }
    }
    return 1;
}

int hatch(ZmfGenerator* gen, const Path& path)
{
    const ZmfGenOptions& o = gen->options;
    if (o.hatchKind == 0 || !gen->fill || gen->fill->type != FillTypeUniform)
        return 1;
    const OutlineRecord pen = plotterPen(reinterpret_cast<const FillUniform*>(gen->fill)->color);
    switch (o.hatchKind) {
    case 1:
        return hatchPass(gen, path, o.hatchAngles[0], &pen);
    case 2:
        return hatchPass(gen, path, o.hatchAngles[0], &pen) == 1 ? hatchPass(gen, path, o.hatchAngles[1], &pen) : -1;
    case 3:
        return hatchPass(gen, path, 0, &pen);
    default:
        return 1;
    }
}

int plotterChain(ZmfGenerator* gen, Path path, const FillRecord* fill, const OutlineRecord* outline)
{
    const ZmfGenOptions& o = gen->options;
    if (o.overlapRemoval && path.count() <= kWeldNodes) {
        Path welded;
        welded.points.resize(kWeldResult);
        welded.types.resize(kWeldResult);
        int count = 0, changed = 0;
        // Loops turning against their subpath are dropped; a path the weld cannot take goes
        // out as it came rather than not at all.
        if (GduWeldPath(path.points.data(), path.types.data(), path.count(), welded.points.data(),
                        welded.types.data(), &count, kWeldResult, 1, 0, &changed) &&
            changed && count > 1) {
            welded.points.resize(size_t(count));
            welded.types.resize(size_t(count));
            path = std::move(welded);
        }
    }
    if (!o.hiding) {
        if (hatch(gen, path) != 1)
            return -1;
        return draw(gen, path, fill, outline);
    }
    GenState& s = genState();
    Path visible;
    visible.points.resize(kWeldRoom);
    visible.types.resize(kWeldRoom);
    int count = 0;
    const int grow = hasFill(fill) && s.poolCount + path.count() <= kPoolNodes ? 1 : 0;
    if (!GduSubtractCovered(s.poolPoints.data(), s.poolTypes.data(), &s.poolCount, kPoolNodes, path.points.data(),
                            path.types.data(), path.count(), visible.points.data(), visible.types.data(), &count, grow,
                            0))
        return -1;
    visible.points.resize(size_t(std::max(count, 0)));
    visible.types.resize(size_t(std::max(count, 0)));
    if (count > 1 && draw(gen, visible, fill, outline) != 1)
        return -1;
    return hatch(gen, visible);
}

// ---- Emulations -------------------------------------------------------------------------------

// The stage the fill module paints fountain bands on: every band clipped to the path (and the
// text rectangle) goes to the client as a path with a uniform fill. Device units are world units.
class BandStage : public WUdxStage {
public:
    BandStage(ZmfGenerator* gen, const Path& clip) : m_gen(gen), m_clip(clip) {}

    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override
    {
        if (count < 3)
            return UdxOk;
        std::vector<BYTE> types = closedTypes(count);
        m_fill = bandFill(*colour);
        GduClipShape shape{};
        shape.kind = 1;
        shape.points = m_clip.points.data();
        shape.types = m_clip.types.data();
        shape.count = m_clip.count();
        m_result = 1;
        if (!GduClipPathToShape(points, types.data(), count, &shape, clipped, this) || m_result != 1)
            return UdxFailed;
        return UdxOk;
    }
    int WorldToDevice(int count, const POINT* in, POINT* out) override
    {
        std::copy(in, in + count, out);
        return 1;
    }
    int DeviceToWorld(int count, const POINT* in, POINT* out) override { return WorldToDevice(count, in, out); }

private:
    static int CALLBACK clipped(const POINT* points, const BYTE* types, int count, void* data)
    {
        auto* self = static_cast<BandStage*>(data);
        if (count < 3)
            return 1;
        if (self->m_gen->textRectSet) {
            const WorldRect& r = self->m_gen->textRect;
            GduClipShape rect{};
            rect.kind = 3;
            rect.values[0] = r.left;
            rect.values[1] = r.top;
            rect.values[2] = r.right;
            rect.values[3] = r.bottom;
            self->m_gen->textRectSet = false; // the second clip sends the piece
            const int done = GduClipPathToShape(points, types, count, &rect, clipped, data);
            self->m_gen->textRectSet = true;
            return done && self->m_result == 1;
        }
        Path piece;
        piece.points.assign(points, points + count);
        piece.types.assign(types, types + count);
        self->m_result = draw(self->m_gen, piece, &self->m_fill.header, nullptr);
        return self->m_result == 1;
    }

    ZmfGenerator* m_gen;
    const Path& m_clip;
    FillUniform m_fill{};
    int m_result = 1;
};

int drawOutlineAlone(ZmfGenerator* gen, const Path& path, const OutlineRecord* outline)
{
    return draw(gen, path, nullptr, outline);
}

int emulateFountain(ZmfGenerator* gen, const Path& path, const FillFountain* fountain, const OutlineRecord* outline)
{
    const bool behind = outlineDraws(outline) && (outline->flags & OutlineBehindFill);
    if (ZmfOutBeginObject(gen) != 1)
        return -1;
    if (behind && drawOutlineAlone(gen, path, outline) != 1)
        return -1;
    Path clip;
    if (!flatten(path.points.data(), path.types.data(), path.count(), gen->options.tolerance, clip))
        return -1;
    WorldRect box;
    GduPointsBounds(clip.points.data(), clip.count(), &box);
    auto* glue = static_cast<WUdxStage*>(gen->drawContext);
    int steps = glue ? glue->GetFountainSteps() : kDefaultFountainSteps;
    if (steps < 1)
        steps = kDefaultFountainSteps;
    BandStage stage(gen, clip);
    if (!UdxFountainBands(&stage, fountain, clip.points.data(), clip.count(), &box, steps, 1, 1))
        return -1;
    if (outlineDraws(outline) && !behind && drawOutlineAlone(gen, path, outline) != 1)
        return -1;
    return ZmfOutEndObject(gen);
}

struct ContourCall {
    ZmfGenerator* gen;
    FillUniform fill;
    int result;
};

// A contour of the expanded outline as a closed path filled with the outline's colour.
int CALLBACK sendContour(const POINT* points, int count, void* data)
{
    auto* c = static_cast<ContourCall*>(data);
    if (count < 2)
        return 1;
    Path contour;
    contour.points.assign(points, points + count);
    contour.types = closedTypes(count);
    c->result = draw(c->gen, contour, &c->fill.header, nullptr);
    return c->result == 1;
}

int emulateOutline(ZmfGenerator* gen, const Path& path, const FillRecord* fill, const OutlineRecord* outline)
{
    ContourCall contours{gen, {}, 1};
    contours.fill.header.type = FillTypeUniform;
    contours.fill.color = outline->color;
    PSOptionsInit(&contours.fill.psOptions);
    const bool behind = (outline->flags & OutlineBehindFill) != 0;
    const int level = std::max(1, int(gen->options.expansion[0]));
    const int miter = gen->options.expansion[1] ? gen->options.expansion[1] : GduDefaultMiterLimit;
    auto expand = [&]() {
        GduDrawOutline(nullptr, path.types.data(), path.points.data(), path.count(), outline, level, miter,
                       sendContour, &contours);
        return contours.result;
    };
    if (ZmfOutBeginObject(gen) != 1)
        return -1;
    if (behind && expand() != 1)
        return -1;
    if (hasFill(fill) && draw(gen, path, fill, nullptr) != 1)
        return -1;
    if (!behind && expand() != 1)
        return -1;
    return ZmfOutEndObject(gen);
}

bool needsOutlineEmulation(const ZmfGenOptions& o, const OutlineRecord* outline)
{
    if (!outlineDraws(outline) || o.pens || o.penPlotter)
        return false;
    const bool shaped = outline->stretch != 100 || outline->nibAngle != 0;
    const bool solid = (outline->flags & OutlineKindSolid) != 0;
    return shaped && (outline->width > kThinOutline || !solid);
}

// ---- Bitmaps ------------------------------------------------------------------------------------

struct ImageOwner {
    ImgImage* image = nullptr;
    ~ImageOwner() { ImgDestroy(image); }
};

// The colour of pixel x of a row of a paletted, grey or one-bit image as blue, green, red.
void pixelColour(const ImgImage* image, const BYTE* row, LONG x, BYTE out[3])
{
    const int bits = int(image->bitsPerPixel);
    int index;
    if (bits == 8)
        index = row[x];
    else if (bits == 4)
        index = (row[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
    else
        index = (row[x / 8] >> (7 - (x & 7))) & 1;
    if (image->type == IMG_TYPE_GREY) {
        out[0] = out[1] = out[2] = BYTE(index);
    } else if (image->type == IMG_TYPE_BIT || !image->colorTable) {
        const BYTE level = bits == 1 ? (index ? 255 : 0) : BYTE(index);
        out[0] = out[1] = out[2] = level;
    } else if (index < image->colorTable->count) {
        std::memcpy(out, ImgTableEntries(image->colorTable) + 3 * index, 3);
    } else {
        out[0] = out[1] = out[2] = 0;
    }
}

ImgImage* toRgb(const ImgImage* image)
{
    ImgImage* rgb = ImgCreate(IMG_TYPE_RGB, image->width, image->height, image->xResolution, image->yResolution);
    if (rgb && !ImgCopyConvert(nullptr, rgb, 0, 0, image, 0, 0, image->width, image->height)) {
        ImgDestroy(rgb);
        rgb = nullptr;
    }
    return rgb;
}

// A paletted 8-bit copy of a 1- or 4-bit paletted (or grey, or one-bit) image.
ImgImage* toEightBits(const ImgImage* image)
{
    const int colours = image->type == IMG_TYPE_GREY ? 256 : 1 << image->bitsPerPixel;
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, colours);
    if (!table)
        return nullptr;
    for (int i = 0; i < colours; ++i) {
        // As wide as the widest pixel the colour reader knows, though only the first byte counts.
        BYTE row[4] = {BYTE(image->bitsPerPixel == 1 ? (i ? 0x80 : 0) : image->bitsPerPixel == 4 ? i << 4 : i)};
        BYTE c[3];
        pixelColour(image, row, 0, c);
        ImgSetColorTableEntry(table, UINT(i), c[2], c[1], c[0]);
    }
    ImgImage* out = ImgCreatePaletted(table, image->width, image->height, 8, 1, image->xResolution,
                                      image->yResolution);
    if (!out) {
        ImgDestroyColorTable(table);
        return nullptr;
    }
    out->flags &= ~DWORD(IMG_FLAG_SHARED_TABLE); // the image owns the table it was made on
    for (LONG y = 0; y < image->height; ++y) {
        const BYTE* in = image->pixels + size_t(image->rowBytes) * size_t(y);
        BYTE* o = out->pixels + size_t(out->rowBytes) * size_t(y);
        for (LONG x = 0; x < image->width; ++x) {
            if (image->bitsPerPixel == 8)
                o[x] = in[x];
            else if (image->bitsPerPixel == 4)
                o[x] = BYTE((in[x / 2] >> ((x & 1) ? 0 : 4)) & 15);
            else
                o[x] = BYTE((in[x / 8] >> (7 - (x & 7))) & 1);
        }
    }
    return out;
}

int sendImage(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom,
              int reduction = 0)
{
    return ZmfOutBitmap(gen, rect, image, rowZeroAtBottom, gen->options.packing, gen->options.rawBitmaps, reduction);
}

// The depth an image of bits goes to the client in: 0 when the client takes none that fits.
int clientDepth(const ZmfGenOptions& o, LONG bits)
{
    switch (bits) {
    case 4:
    case 8:
        return o.bitmaps8 ? 8 : o.bitmaps24 ? 24 : o.bitmaps1 ? 1 : 0;
    case 24:
    case 32:
        return o.bitmaps24 ? 24 : o.bitmaps8 ? 8 : o.bitmaps1 ? 1 : 0;
    default:
        return 0;
    }
}

// A one-bit image painted black where its pixels are set.
int sendOneBit(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom,
               const FillRecord* fill, const ZmfOutColourRecord* colour)
{
    return ZmfOutBitmapWithColour(gen, rect, image, rowZeroAtBottom, gen->options.packing, gen->options.rawBitmaps,
                                  fill, colour);
}

} // namespace

// ---- Client and lifetime ----------------------------------------------------------------------

void* ZmfGenSetClient(const ZmfTextProcTable* table, void* user)
{
    ZmfOutSetClient(table, user);
    return user;
}

WORD ZmfGenLastCode()
{
    return WORD(ZmfOutLastCode());
}

ZmfGenerator* ZmfGenCreate(void* drawContext, const ZmfGenOptions* options)
{
    auto* gen = new (std::nothrow) ZmfGenerator{};
    if (!gen)
        return nullptr;
    gen->drawContext = drawContext;
    if (options)
        gen->options = *options;
    ZmfGenOptions& o = gen->options;
    if (o.penPlotter) {
        o.curves = o.pens = o.bitmaps1 = o.bitmaps8 = o.bitmaps24 = 0;
        o.twoColourPatterns = o.fountains = o.fullColourPatterns = 0;
        if (o.hiding) {
            GenState& s = genState();
            try {
                s.poolPoints.assign(kPoolNodes, POINT{});
                s.poolTypes.assign(kPoolNodes, 0);
            } catch (const std::bad_alloc&) {
                ErrReport(ERR_ALLOC, kSourceUnit, __LINE__, nullptr, 1);
                delete gen;
                return nullptr;
            }
            s.poolCount = 0;
        }
    }
    genState().replacement = processFill(0, 0, 0, 50);
    return gen;
}

void ZmfGenDestroy(ZmfGenerator* gen)
{
    if (!gen)
        return;
    if (gen->options.penPlotter && gen->options.hiding) {
        GenState& s = genState();
        s.poolPoints = std::vector<POINT>();
        s.poolTypes = std::vector<BYTE>();
        s.poolCount = 0;
    }
    delete gen;
}

// ---- Structure ------------------------------------------------------------------------------

int ZmfGenBeginPicture(ZmfGenerator* gen, const WorldRect* rect)
{
    return ZmfOutBeginPicture(gen, rect);
}

int ZmfGenEndPicture(ZmfGenerator* gen)
{
    return ZmfOutEndPicture(gen);
}

int ZmfGenBeginVectorFill(ZmfGenerator* gen, const int32_t params[10])
{
    return gen->options.fullColourPatterns ? ZmfOutBeginVectorFill(gen, params) : 1;
}

int ZmfGenEndVectorFill(ZmfGenerator* gen)
{
    return gen->options.fullColourPatterns ? ZmfOutEndVectorFill(gen) : 1;
}

int ZmfGenBeginObject(ZmfGenerator* gen)
{
    return ZmfOutBeginObject(gen);
}

int ZmfGenEndObject(ZmfGenerator* gen)
{
    return ZmfOutEndObject(gen);
}

int ZmfGenBeginText(ZmfGenerator* gen, const WorldRect* rect)
{
    gen->textRectSet = rect != nullptr;
    gen->textRect = rect ? *rect : WorldRect{};
    return ZmfOutBeginText(gen, rect);
}

int ZmfGenEndText(ZmfGenerator* gen)
{
    gen->textRectSet = false;
    gen->textRect = WorldRect{};
    return ZmfOutEndText(gen);
}

// ---- Drawing --------------------------------------------------------------------------------

int ZmfGenDrawPath(ZmfGenerator* gen, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                   const OutlineRecord* outline)
{
    if (!gen || count < 0 || (count > 0 && (!points || !types)))
        return -1;
    count = trimTrailingStarts(types, count);
    if (count < 2)
        return 1;
    gen->fill = fill;
    gen->outline = outline;
    gen->fillReplaced = false;
    const ZmfGenOptions& o = gen->options;
    try {
        Path path;
        path.points.assign(points, points + count);
        path.types.assign(types, types + count);
        if (fill && fill->type == FillTypeFountain && !o.fountains && !(o.penPlotter && o.hatchKind == 0))
            return emulateFountain(gen, path, reinterpret_cast<const FillFountain*>(fill), outline);
        if (needsOutlineEmulation(o, outline))
            return emulateOutline(gen, path, fill, outline);
        if (o.curves || !hasCurves(types, count))
            return o.penPlotter ? plotterChain(gen, std::move(path), fill, outline) : draw(gen, path, fill, outline);
        Path flat;
        if (!flatten(points, types, count, o.tolerance, flat))
            return -1;
        return o.penPlotter ? plotterChain(gen, std::move(flat), fill, outline) : draw(gen, flat, fill, outline);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int ZmfGenDrawBitmap(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom)
{
    if (!gen || !image || !rect)
        return -1;
    const LONG bits = image->bitsPerPixel;
    const int depth = clientDepth(gen->options, bits);
    ImageOwner converted;
    switch (depth) {
    case 24:
        if (image->type == IMG_TYPE_RGB)
            return sendImage(gen, rect, image, rowZeroAtBottom);
        converted.image = toRgb(image);
        break;
    case 8:
        if (bits == 8 && image->type == IMG_TYPE_PALETTED)
            return sendImage(gen, rect, image, rowZeroAtBottom);
        if (bits >= 24)
            return sendImage(gen, rect, image, rowZeroAtBottom, 8);
        converted.image = toEightBits(image);
        break;
    case 1: {
        converted.image = ZmfOutReduceImage(image, 1);
        if (!converted.image)
            return -1;
        ZmfOutColourRecord black{1, {}};
        ClrInitRgbBlack(&black.colour);
        return sendOneBit(gen, rect, converted.image, rowZeroAtBottom, nullptr, &black);
    }
    default:
        return 1; // no depth the client takes
    }
    return converted.image ? sendImage(gen, rect, converted.image, rowZeroAtBottom) : -1;
}

int ZmfGenDrawOneBitBitmap(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom,
                           const FillRecord* fill, const ZmfOutColourRecord* colour)
{
    if (!gen || !image || !rect || image->bitsPerPixel != 1)
        return -1;
    const ZmfGenOptions& o = gen->options;
    if (o.bitmaps1)
        return sendOneBit(gen, rect, image, rowZeroAtBottom, fill, colour);
    ImageOwner converted;
    if (o.bitmaps8)
        converted.image = toEightBits(image);
    else if (o.bitmaps24)
        converted.image = toRgb(image);
    else
        return 1;
    return converted.image ? sendImage(gen, rect, converted.image, rowZeroAtBottom) : -1;
}

void ZmfGenDecomposeMatrix(const AffineMatrix* matrix, ZmfGenMatrixParts* parts)
{
    *parts = ZmfGenMatrixParts{};
    AffineMatrix m = *matrix;
    POINT p[4] = {{0, 0}, {1000, 0}, {0, 1000}, {1000, 1000}};
    MatTransformPoints(p, &m, 4);
    parts->x = p[0].x;
    parts->y = p[0].y;
    MatTranslate(&m, -p[0].x, -p[0].y);
    parts->rotation = MatGetRotation(&m);
    MatRotate(&m, -parts->rotation);
    POINT q[3] = {{0, 0}, {1000, 0}, {0, 1000}};
    MatTransformPoints(q, &m, 3);
    const bool mirrorX = q[1].x < 0, mirrorY = q[2].y < 0;
    // The angle from the image of the x axis to the image of the y axis, 0 to 360 degrees.
    double between = std::atan2(double(q[2].y), double(q[2].x)) - std::atan2(double(q[1].y), double(q[1].x));
    between = between * 180.0 / M_PI;
    while (between < 0)
        between += 360;
    while (between >= 360)
        between -= 360;
    double skew = between <= 180 ? between - 90 : 270 - between;
    if (mirrorX)
        skew = -skew;
    if (mirrorY)
        skew = -skew;
    parts->skew = Angle(std::lround(skew * 1000000.0));
    MatSkewAbout(&m, -parts->skew, 0, 0, 0);
    MatGetScale(&m, &parts->scaleX, &parts->scaleY);
    if (mirrorX)
        parts->scaleX = -parts->scaleX;
    if (mirrorY)
        parts->scaleY = -parts->scaleY;
}
