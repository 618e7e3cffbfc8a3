// The shapes, outlines and fills the metafile players share.
#include "players/wmfplyr/wmfshapes.h"

#include "foundation/geom.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kPathSpare = 20;

void buildOutline(WmfParserState& st)
{
    WmfDrawingState& s = st.state;
    OutlineRecord& o = st.outline;
    std::memset(&o, 0, sizeof o);
    o.penMatrix = WmfMatrix(st);
    static const SHORT dashes[5][6] = {{5, 5}, {1, 5}, {1, 5, 4, 5}, {1, 5, 1, 5, 4, 5}};
    static const WORD dashCounts[] = {2, 2, 4, 6};
    static const SHORT alternate[] = {1, 1};
    // Enhanced pens carry their end cap and join beside the line style.
    uint32_t style = st.enhanced ? s.pen.style & PS_STYLE_MASK : s.pen.style;
    if (style == PS_SOLID || style == PS_INSIDEFRAME || (style == PS_USERSTYLE && s.pen.dashCount == 0)) {
        o.flags = OutlineKindSolid;
    } else if (style >= PS_DASH && style <= PS_DASHDOTDOT) {
        o.flags = OutlineKindDashed;
        o.dashCount = dashCounts[style - 1];
        std::memcpy(o.dashes, dashes[style - 1], sizeof(SHORT) * o.dashCount);
    } else if (style == PS_USERSTYLE || style == PS_ALTERNATE) {
        o.flags = OutlineKindDashed;
        o.dashCount = style == PS_USERSTYLE ? s.pen.dashCount : 2;
        std::memcpy(o.dashes, style == PS_USERSTYLE ? s.pen.dashes : alternate, sizeof(SHORT) * o.dashCount);
    } else if (style == PS_NULL) {
        o.flags = OutlineKindNone;
    }
    if (st.enhanced) {
        // The pen's own cap and join; round is what both are when none is named.
        const uint32_t cap = s.pen.style & PS_ENDCAP_MASK, join = s.pen.style & PS_JOIN_MASK;
        o.lineCap = cap == PS_ENDCAP_FLAT ? 0 : cap == PS_ENDCAP_SQUARE ? 2 : 1;
        o.lineJoin = join == PS_JOIN_MITER ? 0 : join == PS_JOIN_BEVEL ? 2 : 1;
    }
    // Enhanced metafile pens follow the matrix whatever their width and are at least 3 wide.
    if (style != PS_NULL && (st.enhanced || s.pen.widthX > 0))
        o.flags |= OutlineFollowsPenMatrix;
    o.color = WmfColourOf(s.pen.colour);
    o.width = std::max(s.pen.widthX, st.enhanced ? 3 : 1);
    o.stretch = 100;
}

// The fill of the current brush: solid, or hatched in opaque mode as the background darkened
// toward the hatch colour; otherwise none.
void buildFill(WmfParserState& st, bool withBrush)
{
    WmfDrawingState& s = st.state;
    FillUniform& f = st.fill;
    std::memset(&f, 0, sizeof f);
    if (!withBrush)
        return;
    if (s.brush.style == BS_SOLID) {
        f.header.type = FillTypeUniform;
        f.color = WmfColourOf(s.brush.colour);
    } else if (s.brush.style == BS_HATCHED && st.enhanced) {
        // Enhanced metafiles: the brush colour lightened toward white, whatever the mode.
        static const int share[] = {14, 57, 29, 43, 71, 86};
        int b = s.brush.hatch < 6 ? share[s.brush.hatch] : 100;
        auto lighten = [b](int c) { return BYTE(c + (255 - c) * (100 - b) / 100); };
        COLORREF c = s.brush.colour;
        f.header.type = FillTypeUniform;
        f.color = WmfColourOf(RGB(lighten(GetRValue(c)), lighten(GetGValue(c)), lighten(GetBValue(c))));
    } else if (s.brush.style == BS_HATCHED && s.bkMode == OPAQUE) {
        static const int darken[] = {4, 16, 8, 12, 20, 24};
        int d = s.brush.hatch < 6 ? darken[s.brush.hatch] : 0;
        auto mix = [d](int background, int brush) { return BYTE(std::clamp(background + d * (brush - 255) / 100, 0, 255)); };
        COLORREF bg = s.bkColour, br = s.brush.colour;
        f.header.type = FillTypeUniform;
        f.color = WmfColourOf(RGB(mix(GetRValue(bg), GetRValue(br)), mix(GetGValue(bg), GetGValue(br)),
                               mix(GetBValue(bg), GetBValue(br))));
    }
}

// A box of a file may span the whole 32-bit range: its sizes and the points worked out from
// them are computed wider and held to 32 bits.
LONG toLong(double v)
{
    return LONG(std::clamp(std::round(v), double(INT32_MIN), double(INT32_MAX)));
}

// The arc path on a circle of radius 256: centre, start, Bézier quarter pieces, centre; mapped
// onto the box.
void arcPath(WmfParserState& st, const RECT& box, int32_t start, int32_t end)
{
    const double w = std::fabs(double(box.right) - box.left), h = std::fabs(double(box.bottom) - box.top);
    const double x0 = std::min(box.left, box.right), y0 = std::min(box.top, box.bottom);
    if (start < 0)
        start = start % kWmfFullTurn + (start % kWmfFullTurn ? kWmfFullTurn : 0);
    int64_t stop = end;
    while (stop <= start)
        stop += kWmfFullTurn;
    auto toRadians = [](int64_t a) { return double(a) * M_PI / 180000000.0; };
    auto onCircle = [&](int64_t a) {
        return POINT{LONG(std::lround(256 * std::cos(toRadians(a)))), LONG(std::lround(256 * std::sin(toRadians(a))))};
    };
    std::vector<std::pair<POINT, BYTE>> nodes;
    nodes.push_back({POINT{0, 0}, kWmfNodeMove});
    POINT previous = onCircle(start);
    nodes.push_back({previous, kWmfNodeMove});
    int64_t at = start;
    while (at < stop) {
        int64_t next = std::min<int64_t>((at / 90000000 + 1) * 90000000, stop);
        double sweep = toRadians(next - at);
        LONG k = LONG(341.3333333333333 * (1 - std::cos(sweep / 2)) / std::sin(sweep / 2));
        POINT e = onCircle(next);
        nodes.push_back({POINT{previous.x - k * previous.y / 256, previous.y + k * previous.x / 256}, kWmfNodeControl});
        nodes.push_back({POINT{e.x + k * e.y / 256, e.y - k * e.x / 256}, kWmfNodeControl});
        nodes.push_back({e, kWmfNodeCurveEnd});
        previous = e;
        at = next;
    }
    nodes.push_back({POINT{0, 0}, kWmfNodeMove});
    WmfPathStart(st, nodes.size());
    for (const auto& n : nodes) {
        POINT p{toLong(std::round((n.first.x + 256) * (w / 512.0)) + x0),
                toLong(std::round((n.first.y + 256) * (h / 512.0)) + y0)};
        WmfPathAdd(st, p, n.second);
    }
}

} // namespace

// The angle of a point about the box's centre, in millionths of a degree.
int32_t WmfAngleOf(const RECT& box, int x, int y)
{
    // In doubles throughout: a file's box may span the whole 32-bit range. A box without
    // height or width takes the point's angle as it stands.
    const double w = std::fabs(double(box.right) - box.left), h = std::fabs(double(box.bottom) - box.top);
    const double cx = (double(box.left) + box.right) / 2.0, cy = (double(box.top) + box.bottom) / 2.0;
    const double scale = w > 0 && h > 0 ? w / h : 1.0;
    return int32_t(std::atan2((y - cy) * scale, x - cx) * 180000000.0 / M_PI);
}

ColorValue WmfColourOf(COLORREF c)
{
    ColorValue v{};
    v.model = ClrModelRGB;
    v.paletteType = 5;
    v.comp[0] = GetBValue(c);
    v.comp[1] = GetGValue(c);
    v.comp[2] = GetRValue(c);
    return v;
}

// The logical-to-world matrix, recomputed after any change of the mapping.
const AffineMatrix& WmfMatrix(WmfParserState& st)
{
    WmfDrawingState& s = st.state;
    if (s.transformValid)
        return s.matrix;
    AffineMatrix& m = s.matrix;
    MatSetIdentity(&m);
    if (s.worldSet)
        m = s.world;
    MatTranslate(&m, -s.windowOrg.x, -s.windowOrg.y);
    // A zero window extent (a damaged file) counts as one unit.
    float sx = static_cast<float>(double(s.viewportExt.cx) / (s.windowExt.cx ? s.windowExt.cx : 1));
    float sy = static_cast<float>(double(s.viewportExt.cy) / (s.windowExt.cy ? s.windowExt.cy : 1));
    if (s.keepAspect) {
        float k = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(k, sx);
        sy = std::copysign(k, sy);
    }
    MatScaleAbout(&m, sx, sy, 0, 0);
    MatTranslate(&m, s.viewportOrg.x, s.viewportOrg.y);
    if (st.headerScaleX != 0 && st.headerScaleY != 0)
        MatScaleAbout(&m, st.headerScaleX, st.headerScaleY, 0, 0);
    MatTranslate(&m, st.placement.x, st.placement.y);
    MatScaleAbout(&m, 1, -1, s.mirror.x, s.mirror.y);
    s.transformValid = 1;
    return m;
}

// Makes room for `count` points in the path buffer.
void WmfPathStart(WmfParserState& st, size_t count)
{
    if (count > st.pathCapacity)
        st.pathCapacity = count + kPathSpare;
    st.points.clear();
    st.types.clear();
    st.points.reserve(st.pathCapacity);
    st.types.reserve(st.pathCapacity);
}

void WmfPathAdd(WmfParserState& st, POINT p, BYTE type)
{
    st.points.push_back(p);
    st.types.push_back(type);
}

// Draws the path in the buffer (logical points) with the current pen and, when asked, brush.
namespace {

// Hands the path in the buffer, turned into world units unless it is in them, to the output
// procedure.
int output(WmfParserState& st, bool world = false)
{
    if (!world)
        MatTransformPoints(st.points.data(), &WmfMatrix(st), int(st.points.size()));
    WorldRect bounds;
    GeomPointsBounds(st.points.data(), int(st.points.size()), &bounds);
    if (st.output.drawPath)
        st.output.drawPath(st.pipeline, int(st.points.size()), st.points.data(), st.types.data(), &st.fill.header,
                           &st.outline, nullptr, &bounds);
    return kWmfGoOn;
}

} // namespace

namespace {

// Adds the shape in the buffer to the open path bracket, in world units. A shape that starts
// where the open figure ends (a line or curve on from the current position) goes on with that
// figure instead of starting one.
void keepInPath(WmfParserState& st)
{
    MatTransformPoints(st.points.data(), &WmfMatrix(st), int(st.points.size()));
    size_t first = 0;
    const bool open = st.figureStart < st.pathTypes.size() && !(st.pathTypes.back() & kWmfNodeClose);
    if (open && st.types[0] == kWmfNodeMove && st.pathPoints.back().x == st.points[0].x &&
        st.pathPoints.back().y == st.points[0].y)
        first = 1;
    for (size_t i = first; i < st.points.size(); ++i) {
        if ((st.types[i] & ~kWmfNodeClose) == kWmfNodeMove)
            st.figureStart = st.pathPoints.size();
        st.pathPoints.push_back(st.points[i]);
        st.pathTypes.push_back(st.types[i]);
    }
}

} // namespace

int WmfPathDraw(WmfParserState& st, bool withBrush)
{
    if (st.points.empty())
        return kWmfGoOn;
    if (st.pathOpen) {
        keepInPath(st);
        return kWmfGoOn;
    }
    buildOutline(st);
    buildFill(st, withBrush);
    return output(st);
}

int WmfPathFill(WmfParserState& st, const COLORREF* colour)
{
    WmfPen pen = st.state.pen;
    st.state.pen.style = PS_NULL;
    buildOutline(st);
    st.state.pen = pen;
    buildFill(st, true);
    if (colour)
        st.fill.color = WmfColourOf(*colour);
    return output(st);
}

int WmfPathPaint(WmfParserState& st, COLORREF colour, bool world)
{
    std::memset(&st.outline, 0, sizeof st.outline);
    st.outline.flags = OutlineKindNone;
    std::memset(&st.fill, 0, sizeof st.fill);
    st.fill.header.type = FillTypeUniform;
    st.fill.color = WmfColourOf(colour);
    return output(st, world);
}

COLORREF WmfDibAverage(const BYTE* dib, size_t size)
{
    auto has = [size](size_t offset, size_t count) { return offset <= size && count <= size - offset; };
    auto le = [dib](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = v << 8 | dib[at + size_t(i)];
        return v;
    };
    if (!has(0, 16))
        return RGB(0, 0, 0);
    uint32_t headerSize = le(0, 4);
    int32_t width = int32_t(le(4, 4));
    uint32_t bits = le(14, 2);
    size_t table = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    if (headerSize < 40 || width <= 0 || (bits != 24 && table == 0))
        return RGB(0, 0, 0);
    size_t pixelsAt = headerSize + table * 4;
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    unsigned sum[3] = {0, 0, 0};
    for (size_t y = 0; y < 8; ++y)
        for (size_t x = 0; x < 8; ++x) {
            size_t row = pixelsAt + y * stride;
            size_t colourAt = 0;
            if (bits == 24) {
                colourAt = row + x * 3;
            } else {
                size_t bit = x * bits;
                if (!has(row + bit / 8, 1))
                    return RGB(0, 0, 0);
                unsigned byte = dib[row + bit / 8];
                unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                colourAt = headerSize + index * 4;
            }
            if (!has(colourAt, 3))
                return RGB(0, 0, 0);
            for (int c = 0; c < 3; ++c)
                sum[c] += dib[colourAt + size_t(c)];
        }
    return RGB((sum[2] + 32) / 64, (sum[1] + 32) / 64, (sum[0] + 32) / 64);
}

void WmfCloseFigure(WmfParserState& st)
{
    if (st.figureStart >= st.pathTypes.size())
        return;
    st.pathTypes[st.figureStart] |= kWmfNodeClose;
    st.pathTypes.back() |= kWmfNodeClose;
    // A closed figure is done: what comes next starts its own.
    st.figureStart = st.pathTypes.size();
}

int WmfDrawKeptPath(WmfParserState& st, bool stroke, bool fill)
{
    st.points.swap(st.pathPoints);
    st.types.swap(st.pathTypes);
    st.pathPoints.clear();
    st.pathTypes.clear();
    st.figureStart = 0;
    st.pathOpen = false;
    if (st.points.empty())
        return kWmfGoOn;
    // A filled figure is closed whether or not it says so.
    if (fill)
        for (size_t i = 0, start = 0; i < st.types.size(); ++i) {
            if ((st.types[i] & ~kWmfNodeClose) == kWmfNodeMove)
                start = i;
            if (i + 1 == st.types.size() || (st.types[i + 1] & ~kWmfNodeClose) == kWmfNodeMove) {
                st.types[start] |= kWmfNodeClose;
                st.types[i] |= kWmfNodeClose;
            }
        }
    const WmfPen pen = st.state.pen;
    if (!stroke)
        st.state.pen.style = PS_NULL;
    buildOutline(st);
    st.state.pen = pen;
    buildFill(st, fill);
    return output(st, true);
}

int WmfRestore(WmfParserState& st, int level)
{
    int depth = int(st.saved.size());
    if (level == -1 && depth > 0) {
        st.state = st.saved.back();
        st.saved.pop_back();
        return kWmfGoOn;
    }
    if (level < 1 || level > depth)
        return kWmfRefused;
    st.state = st.saved[size_t(level - 1)];
    st.saved.resize(size_t(level - 1));
    return kWmfGoOn;
}

// A new object in the first free slot, else at the end.
void WmfAddObject(WmfParserState& st, int32_t kind, int32_t index)
{
    for (WmfObject& o : st.objects)
        if (o.kind == kWmfObjectFree) {
            o = WmfObject{kind, index};
            return;
        }
    st.objects.push_back(WmfObject{kind, index});
}


int WmfDrawRectangle(WmfParserState& st, LONG left, LONG top, LONG right, LONG bottom)
{
    WmfPathStart(st, 5);
    WmfPathAdd(st, POINT{left, bottom}, kWmfNodeMove | kWmfNodeClose);
    WmfPathAdd(st, POINT{left, top}, kWmfNodeLine);
    WmfPathAdd(st, POINT{right, top}, kWmfNodeLine);
    WmfPathAdd(st, POINT{right, bottom}, kWmfNodeLine);
    WmfPathAdd(st, POINT{left, bottom}, kWmfNodeLine | kWmfNodeClose);
    return WmfPathDraw(st, true);
}

int WmfDrawArc(WmfParserState& st, const RECT& box, int32_t from, int32_t to, WmfArcKind kind)
{
    if (box.left == box.right || box.top == box.bottom)
        return kWmfGoOn;
    arcPath(st, box, from, to);
    std::vector<POINT>& pts = st.points;
    std::vector<BYTE>& types = st.types;
    if (kind == WmfArcKind::Pie) {
        types.front() = kWmfNodeMove | kWmfNodeClose;
        types[1] = kWmfNodeLine;
        types.back() = kWmfNodeLine | kWmfNodeClose;
    } else {
        // The arc alone: without the centre nodes; a chord closes back to the start.
        POINT first = pts[1];
        pts.erase(pts.begin());
        types.erase(types.begin());
        pts.pop_back();
        types.pop_back();
        if (kind == WmfArcKind::Chord) {
            pts.push_back(first);
            types.push_back(kWmfNodeLine | kWmfNodeClose);
            types.front() |= kWmfNodeClose;
        } else if (kind == WmfArcKind::Ellipse) {
            types.front() |= kWmfNodeClose;
            types.back() |= kWmfNodeClose;
        }
    }
    return WmfPathDraw(st, kind != WmfArcKind::Arc);
}

int WmfDrawRoundRect(WmfParserState& st, const RECT& box, LONG cornerWidth, LONG cornerHeight)
{
    const int64_t a = std::abs(int64_t(cornerWidth)), b = std::abs(int64_t(cornerHeight));
    const int64_t w = std::abs(int64_t(box.right) - box.left), h = std::abs(int64_t(box.bottom) - box.top);
    const int64_t x0 = std::min(box.left, box.right), y0 = std::min(box.top, box.bottom);
    const int64_t ka = 9 * a / 20, kb = 9 * b / 20;
    struct Offset {
        int64_t x, y;
    };
    const Offset rel[17] = {{a, 0}, {w - a, 0}, {w - ka, 0}, {w, kb}, {w, b}, {w, h - b}, {w, h - kb}, {w - ka, h},
                           {w - a, h}, {a, h}, {ka, h}, {0, h - kb}, {0, h - b}, {0, b}, {0, kb}, {ka, 0}, {a, 0}};
    const BYTE nodes[17] = {0x0C, 0x44, 0xC0, 0xC0, 0x84, 0x44, 0xC0, 0xC0, 0x84,
                            0x44, 0xC0, 0xC0, 0x84, 0x44, 0xC0, 0xC0, 0x8C};
    WmfPathStart(st, 17);
    for (int i = 0; i < 17; ++i)
        WmfPathAdd(st, POINT{toLong(double(rel[i].x + x0)), toLong(double(rel[i].y + y0))}, nodes[i]);
    return WmfPathDraw(st, true);
}

int WmfSelectSlot(WmfParserState& st, size_t index)
{
    if (index >= st.objects.size())
        return kWmfRefused;
    const WmfObject& o = st.objects[index];
    size_t i = static_cast<size_t>(o.index);
    switch (o.kind) {
    case kWmfObjectPen:
        if (i >= st.pens.size())
            return kWmfRefused;
        st.state.pen = st.pens[i];
        break;
    case kWmfObjectBrush:
        if (i >= st.brushes.size())
            return kWmfRefused;
        st.state.brush = st.brushes[i];
        break;
    case kWmfObjectFont:
        if (i >= st.fonts.size())
            return kWmfRefused;
        st.state.font = st.fonts[i];
        break;
    default: break; // placeholders and free slots change nothing
    }
    return kWmfGoOn;
}
