// The Windows metafile player's state, objects, mapping and shapes.
#include "players/wmfplyr/wmfparse.h"

#include "foundation/geom.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kFullTurn = 360000000;
constexpr size_t kPathStart = 300;
constexpr size_t kPathSpare = 20;

// Node bytes: every node has bit 2; the kind is in the top two bits; bit 3 closes a figure.
constexpr BYTE kMove = 0x04, kLine = 0x44, kControl = 0xC0, kCurveEnd = 0x84, kClose = 0x08;

// Reads the record's parameters; an out-of-range read marks it bad.
class Params {
public:
    Params(const BYTE* data, size_t size) : m_data(data), m_size(size) {}
    bool has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    uint32_t u16(size_t offset)
    {
        if (!has(offset, 2)) {
            m_bad = true;
            return 0;
        }
        return uint32_t(m_data[offset]) | uint32_t(m_data[offset + 1]) << 8;
    }
    int s16(size_t offset) { return static_cast<int16_t>(u16(offset)); }
    uint32_t u32(size_t offset) { return u16(offset) | u16(offset + 2) << 16; }
    const BYTE* at(size_t offset) const { return m_data + offset; }
    size_t size() const { return m_size; }
    bool bad() const { return m_bad; }

private:
    const BYTE* m_data;
    size_t m_size;
    bool m_bad = false;
};

ColorValue colourOf(COLORREF c)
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
const AffineMatrix& matrixOf(WmfDrawingState& s)
{
    if (s.transformValid)
        return s.matrix;
    AffineMatrix& m = s.matrix;
    MatSetIdentity(&m);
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
    MatScaleAbout(&m, 1, -1, s.mirror.x, s.mirror.y);
    s.transformValid = 1;
    return m;
}

void buildOutline(WmfParserState& st)
{
    WmfDrawingState& s = st.state;
    OutlineRecord& o = st.outline;
    std::memset(&o, 0, sizeof o);
    o.penMatrix = matrixOf(s);
    static const SHORT dashes[5][6] = {{5, 5}, {1, 5}, {1, 5, 4, 5}, {1, 5, 1, 5, 4, 5}};
    static const WORD dashCounts[] = {2, 2, 4, 6};
    uint32_t style = s.pen.style;
    if (style == PS_SOLID || style == PS_INSIDEFRAME) {
        o.flags = OutlineKindSolid;
    } else if (style >= PS_DASH && style <= PS_DASHDOTDOT) {
        o.flags = OutlineKindDashed;
        o.dashCount = dashCounts[style - 1];
        std::memcpy(o.dashes, dashes[style - 1], sizeof(SHORT) * o.dashCount);
    } else if (style == PS_NULL) {
        o.flags = OutlineKindNone;
    }
    if (style != PS_NULL && s.pen.widthX > 0)
        o.flags |= OutlineFollowsPenMatrix;
    o.color = colourOf(s.pen.colour);
    o.width = std::max(s.pen.widthX, 1);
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
        f.color = colourOf(s.brush.colour);
    } else if (s.brush.style == BS_HATCHED && s.bkMode == OPAQUE) {
        static const int darken[] = {4, 16, 8, 12, 20, 24};
        int d = s.brush.hatch < 6 ? darken[s.brush.hatch] : 0;
        auto mix = [d](int background, int brush) { return BYTE(std::clamp(background + d * (brush - 255) / 100, 0, 255)); };
        COLORREF bg = s.bkColour, br = s.brush.colour;
        f.header.type = FillTypeUniform;
        f.color = colourOf(RGB(mix(GetRValue(bg), GetRValue(br)), mix(GetGValue(bg), GetGValue(br)),
                               mix(GetBValue(bg), GetBValue(br))));
    }
}

// Makes room for `count` points in the path buffer.
void reservePath(WmfParserState& st, size_t count)
{
    if (count > st.pathCapacity)
        st.pathCapacity = count + kPathSpare;
    st.points.clear();
    st.types.clear();
    st.points.reserve(st.pathCapacity);
    st.types.reserve(st.pathCapacity);
}

void add(WmfParserState& st, POINT p, BYTE type)
{
    st.points.push_back(p);
    st.types.push_back(type);
}

// Draws the path in the buffer (logical points) with the current pen and, when asked, brush.
int drawPath(WmfParserState& st, bool withBrush)
{
    if (st.points.empty())
        return kWmfGoOn;
    buildOutline(st);
    buildFill(st, withBrush);
    MatTransformPoints(st.points.data(), &matrixOf(st.state), int(st.points.size()));
    WorldRect bounds;
    GeomPointsBounds(st.points.data(), int(st.points.size()), &bounds);
    if (st.output.drawPath)
        st.output.drawPath(st.pipeline, int(st.points.size()), st.points.data(), st.types.data(), &st.fill.header,
                           &st.outline, nullptr, &bounds);
    return kWmfGoOn;
}

// The arc path of Part's shared shape code: centre, start, Bézier quarter pieces on a circle of
// radius 256, centre; mapped onto the box.
void arcPath(WmfParserState& st, const RECT& box, int32_t start, int32_t end)
{
    LONG w = std::abs(box.right - box.left), h = std::abs(box.bottom - box.top);
    LONG x0 = std::min(box.left, box.right), y0 = std::min(box.top, box.bottom);
    if (start < 0)
        start = start % kFullTurn + (start % kFullTurn ? kFullTurn : 0);
    int64_t stop = end;
    while (stop <= start)
        stop += kFullTurn;
    auto toRadians = [](int64_t a) { return double(a) * M_PI / 180000000.0; };
    auto onCircle = [&](int64_t a) {
        return POINT{LONG(std::lround(256 * std::cos(toRadians(a)))), LONG(std::lround(256 * std::sin(toRadians(a))))};
    };
    std::vector<std::pair<POINT, BYTE>> nodes;
    nodes.push_back({POINT{0, 0}, kMove});
    POINT previous = onCircle(start);
    nodes.push_back({previous, kMove});
    int64_t at = start;
    while (at < stop) {
        int64_t next = std::min<int64_t>((at / 90000000 + 1) * 90000000, stop);
        double sweep = toRadians(next - at);
        LONG k = LONG(341.3333333333333 * (1 - std::cos(sweep / 2)) / std::sin(sweep / 2));
        POINT e = onCircle(next);
        nodes.push_back({POINT{previous.x - k * previous.y / 256, previous.y + k * previous.x / 256}, kControl});
        nodes.push_back({POINT{e.x + k * e.y / 256, e.y - k * e.x / 256}, kControl});
        nodes.push_back({e, kCurveEnd});
        previous = e;
        at = next;
    }
    nodes.push_back({POINT{0, 0}, kMove});
    reservePath(st, nodes.size());
    for (const auto& n : nodes) {
        POINT p{LONG(std::lround((n.first.x + 256) * (w / 512.0))) + x0, LONG(std::lround((n.first.y + 256) * (h / 512.0))) + y0};
        add(st, p, n.second);
    }
}

// The angle of a point about the box's centre, in millionths of a degree.
int32_t angleOf(const RECT& box, int x, int y)
{
    double w = std::abs(box.right - box.left), h = std::abs(box.bottom - box.top);
    double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    return int32_t(std::atan2((y - cy) * w / h, x - cx) * 180000000.0 / M_PI);
}

int restore(WmfParserState& st, int level)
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
void addObject(WmfParserState& st, int32_t kind, int32_t index)
{
    for (WmfObject& o : st.objects)
        if (o.kind == kWmfObjectFree) {
            o = WmfObject{kind, index};
            return;
        }
    st.objects.push_back(WmfObject{kind, index});
}

int selectObject(WmfParserState& st, uint32_t index)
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

// The colour of a pattern brush record: white for a device bitmap; else the average of the
// first 8 x 8 pixels of its DIB (full colour table), black for depths it cannot average.
COLORREF patternColour(Params& p)
{
    if (p.u16(8) != 0)
        return RGB(255, 255, 255);
    const size_t dib = 10;
    uint32_t headerSize = p.u32(dib);
    int32_t width = int32_t(p.u32(dib + 4));
    uint32_t bits = p.u16(dib + 14);
    size_t table = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    if (p.bad() || headerSize < 40 || width <= 0 || (bits != 24 && table == 0))
        return RGB(0, 0, 0);
    size_t pixelsAt = dib + headerSize + table * 4;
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
                if (!p.has(row + bit / 8, 1))
                    return RGB(0, 0, 0);
                unsigned byte = p.at(row + bit / 8)[0];
                unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                colourAt = dib + headerSize + index * 4;
            }
            if (!p.has(colourAt, 3))
                return RGB(0, 0, 0);
            for (int c = 0; c < 3; ++c)
                sum[c] += p.at(colourAt)[c];
        }
    return RGB((sum[2] + 32) / 64, (sum[1] + 32) / 64, (sum[0] + 32) / 64);
}

int shapeRecord(WmfParserState& st, Params& p, WORD function)
{
    WmfDrawingState& s = st.state;
    switch (function) {
    case META_POLYLINE:
    case META_POLYGON: {
        int count = p.s16(6);
        if (count < 0 || !p.has(8, size_t(count) * 4))
            return kWmfRefused;
        if (count == 0)
            return kWmfGoOn;
        reservePath(st, size_t(count));
        bool closed = function == META_POLYGON;
        for (int i = 0; i < count; ++i) {
            BYTE type = i == 0 ? kMove : kLine;
            if (closed && (i == 0 || i == count - 1))
                type |= kClose;
            add(st, POINT{p.s16(8 + size_t(i) * 4), p.s16(10 + size_t(i) * 4)}, type);
        }
        return drawPath(st, closed);
    }
    case META_POLYPOLYGON: {
        int polygons = p.s16(6);
        if (polygons < 0 || !p.has(8, size_t(polygons) * 2))
            return kWmfRefused;
        size_t total = 0;
        for (int i = 0; i < polygons; ++i)
            total += p.u16(8 + size_t(i) * 2);
        size_t at = 8 + size_t(polygons) * 2;
        if (!p.has(at, total * 4))
            return kWmfRefused;
        if (total == 0)
            return kWmfGoOn;
        reservePath(st, total);
        for (int i = 0; i < polygons; ++i) {
            uint32_t count = p.u16(8 + size_t(i) * 2);
            for (uint32_t k = 0; k < count; ++k, at += 4) {
                BYTE type = k == 0 ? kMove : kLine;
                if (k == 0 || k + 1 == count)
                    type |= kClose;
                add(st, POINT{p.s16(at), p.s16(at + 2)}, type);
            }
        }
        return drawPath(st, true);
    }
    case META_LINETO: {
        POINT to{p.s16(8), p.s16(6)};
        if (s.coordinateMode == 2)
            to = POINT{s.current.x + to.x, s.current.y + to.y};
        reservePath(st, 2);
        add(st, s.current, kMove);
        add(st, to, kLine);
        s.current = to;
        return drawPath(st, false);
    }
    case META_RECTANGLE: {
        LONG left = p.s16(12), top = p.s16(10), right = p.s16(8), bottom = p.s16(6);
        reservePath(st, 5);
        add(st, POINT{left, bottom}, kMove | kClose);
        add(st, POINT{left, top}, kLine);
        add(st, POINT{right, top}, kLine);
        add(st, POINT{right, bottom}, kLine);
        add(st, POINT{left, bottom}, kLine | kClose);
        return drawPath(st, true);
    }
    case META_PATBLT: {
        uint32_t rop = p.u32(6);
        LONG x = p.s16(16), y = p.s16(14), w = p.s16(12), h = p.s16(10);
        if (rop != WHITENESS && rop != BLACKNESS && rop != PATCOPY)
            return kWmfGoOn;
        reservePath(st, 5);
        add(st, POINT{x, y}, kMove | kClose);
        add(st, POINT{x + w, y}, kLine);
        add(st, POINT{x + w, y + h}, kLine);
        add(st, POINT{x, y + h}, kLine);
        add(st, POINT{x, y}, kLine | kClose);
        WmfPen pen = s.pen;
        s.pen.style = PS_NULL;
        buildOutline(st);
        buildFill(st, true);
        s.pen = pen;
        if (rop != PATCOPY)
            st.fill.color = colourOf(rop == WHITENESS ? RGB(255, 255, 255) : RGB(0, 0, 0));
        MatTransformPoints(st.points.data(), &matrixOf(s), int(st.points.size()));
        WorldRect bounds;
        GeomPointsBounds(st.points.data(), int(st.points.size()), &bounds);
        if (st.output.drawPath)
            st.output.drawPath(st.pipeline, int(st.points.size()), st.points.data(), st.types.data(),
                               &st.fill.header, &st.outline, nullptr, &bounds);
        return kWmfGoOn;
    }
    case META_ELLIPSE:
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        bool ellipse = function == META_ELLIPSE;
        size_t at = ellipse ? 6 : 14;
        RECT box{p.s16(at + 6), p.s16(at + 4), p.s16(at + 2), p.s16(at)};
        if (box.left == box.right || box.top == box.bottom)
            return kWmfGoOn;
        int32_t from = 0, to = kFullTurn;
        if (!ellipse) {
            from = angleOf(box, p.s16(8), p.s16(6));
            to = angleOf(box, p.s16(12), p.s16(10));
        }
        arcPath(st, box, from, to);
        std::vector<POINT>& pts = st.points;
        std::vector<BYTE>& types = st.types;
        if (function == META_PIE) {
            types.front() = kMove | kClose;
            types[1] = kLine;
            types.back() = kLine | kClose;
        } else {
            // The arc alone: without the centre nodes; a chord closes back to the start.
            POINT first = pts[1];
            pts.erase(pts.begin());
            types.erase(types.begin());
            pts.pop_back();
            types.pop_back();
            if (function == META_CHORD) {
                pts.push_back(first);
                types.push_back(kLine | kClose);
                types.front() |= kClose;
            } else if (ellipse) {
                types.front() |= kClose;
                types.back() |= kClose;
            }
        }
        return drawPath(st, function != META_ARC);
    }
    case META_ROUNDRECT: {
        LONG b = std::abs(p.s16(6)), a = std::abs(p.s16(8));
        RECT box{p.s16(16), p.s16(14), p.s16(12), p.s16(10)};
        LONG w = std::abs(box.right - box.left), h = std::abs(box.bottom - box.top);
        LONG x0 = std::min(box.left, box.right), y0 = std::min(box.top, box.bottom);
        LONG ka = 9 * a / 20, kb = 9 * b / 20;
        const POINT rel[17] = {{a, 0}, {w - a, 0}, {w - ka, 0}, {w, kb}, {w, b}, {w, h - b}, {w, h - kb}, {w - ka, h},
                               {w - a, h}, {a, h}, {ka, h}, {0, h - kb}, {0, h - b}, {0, b}, {0, kb}, {ka, 0}, {a, 0}};
        const BYTE nodes[17] = {0x0C, 0x44, 0xC0, 0xC0, 0x84, 0x44, 0xC0, 0xC0, 0x84,
                                0x44, 0xC0, 0xC0, 0x84, 0x44, 0xC0, 0xC0, 0x8C};
        reservePath(st, 17);
        for (int i = 0; i < 17; ++i)
            add(st, POINT{rel[i].x + x0, rel[i].y + y0}, nodes[i]);
        return drawPath(st, true);
    }
    default:
        return kWmfGoOn;
    }
}

} // namespace

void WmfParserInit(WmfParserState* st, const WorldRect* d, int32_t flags)
{
    *st = WmfParserState();
    st->objects.reserve(30);
    st->pens.reserve(30);
    st->brushes.reserve(30);
    st->fonts.reserve(20);
    st->saved.reserve(4);
    st->pathCapacity = kPathStart;
    WmfDrawingState& s = st->state;
    s.font.lfHeight = 333;
    s.font.lfWidth = 333;
    s.font.lfWeight = 400;
    s.windowExt = SIZE{d->right - d->left, d->top - d->bottom};
    s.viewportOrg = POINT{d->left, d->bottom};
    s.viewportExt = SIZE{d->right - d->left, d->top - d->bottom};
    s.mirror = POINT{d->left, d->bottom + (d->top - d->bottom) / 2};
    MatSetIdentity(&s.matrix);
    s.keepAspect = flags;
}

void WmfParserFree(WmfParserState* st)
{
    *st = WmfParserState();
}

int WmfParserDispatch(const BYTE* record, size_t size, WmfParserState* st)
{
    Params p(record, size);
    WORD function = static_cast<WORD>(p.u16(4));
    if (p.bad())
        return kWmfRefused;
    WmfDrawingState& s = st->state;
    int result = kWmfGoOn;
    switch (function) {
    case META_SAVEDC: st->saved.push_back(s); break;
    case META_RESTOREDC: result = restore(*st, p.s16(6)); break;
    case META_SETBKMODE: s.bkMode = int32_t(p.u16(6)); break;
    case META_SETROP2: s.rop2 = int32_t(p.u16(6)); break;
    case META_SETRELABS: s.coordinateMode = int32_t(p.u16(6)); break;
    case META_SETPOLYFILLMODE: s.polyFillMode = int32_t(p.u16(6)); break;
    case META_SETSTRETCHBLTMODE: s.stretchMode = int32_t(p.u16(6)); break;
    case META_SETTEXTCHAREXTRA: s.charExtra = int32_t(p.u16(6)); break;
    case META_SETTEXTALIGN: s.textAlign = p.u16(6); break;
    case META_SETBKCOLOR: s.bkColour = p.u32(6); break;
    case META_SETTEXTCOLOR: s.textColour = p.u32(6); break;
    case META_SETTEXTJUSTIFICATION: {
        uint32_t count = p.u16(6), extra = p.u16(8);
        if (count) {
            s.justifyQuotient = int32_t(extra / count);
            s.justifyRemainder = int32_t(extra % count);
        }
        break;
    }
    case META_SETMAPMODE: {
        s.mapMode = int32_t(p.u16(6));
        s.transformValid = 0;
        if (s.mapMode == MM_TEXT) {
            // One logical unit a screen pixel.
            HDC screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
            int dpiX = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 72;
            int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 72;
            if (screen)
                DeleteDC(screen);
            s.windowOrg = POINT{0, 0};
            s.windowExt = SIZE{LONG((s.viewportExt.cx + 1.0) * dpiX * 3.937007874015748e-6),
                               LONG((s.viewportExt.cy + 1.0) * dpiY * 3.937007874015748e-6)};
        } else if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) {
            s.windowOrg = s.viewportOrg;
            s.windowExt = s.viewportExt;
        }
        break;
    }
    case META_SETWINDOWORG: s.windowOrg = POINT{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_SETWINDOWEXT: s.windowExt = SIZE{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_SETVIEWPORTORG: s.viewportOrg = POINT{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_SETVIEWPORTEXT: s.viewportExt = SIZE{p.s16(8), p.s16(6)}; s.transformValid = 0; break;
    case META_OFFSETWINDOWORG:
        s.windowOrg = POINT{s.windowOrg.x + p.s16(8), s.windowOrg.y + p.s16(6)};
        s.transformValid = 0;
        break;
    case META_OFFSETVIEWPORTORG:
        s.viewportOrg = POINT{s.viewportOrg.x + p.s16(8), s.viewportOrg.y + p.s16(6)};
        s.transformValid = 0;
        break;
    case META_SCALEWINDOWEXT:
    case META_SCALEVIEWPORTEXT: {
        SIZE& ext = function == META_SCALEWINDOWEXT ? s.windowExt : s.viewportExt;
        int xNum = p.s16(12), xDenom = p.s16(10), yNum = p.s16(8), yDenom = p.s16(6);
        // A zero denominator (a damaged record) leaves that extent as it is.
        if (xDenom)
            ext.cx = LONG(std::clamp(std::trunc(ext.cx * (double(xNum) / xDenom)), -2147483648.0, 2147483647.0));
        if (yDenom)
            ext.cy = LONG(std::clamp(std::trunc(ext.cy * (double(yNum) / yDenom)), -2147483648.0, 2147483647.0));
        s.transformValid = 0;
        break;
    }
    case META_MOVETO: s.current = POINT{p.s16(8), p.s16(6)}; break;
    case META_CREATEPENINDIRECT:
        st->pens.push_back(WmfPen{p.u16(6), p.s16(8), p.s16(10), p.u32(12)});
        addObject(*st, kWmfObjectPen, int32_t(st->pens.size() - 1));
        break;
    case META_CREATEBRUSHINDIRECT:
        st->brushes.push_back(WmfBrush{p.u16(6), p.u32(8), p.u16(12)});
        addObject(*st, kWmfObjectBrush, int32_t(st->brushes.size() - 1));
        break;
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH:
        st->brushes.push_back(WmfBrush{BS_SOLID, patternColour(p), 0});
        addObject(*st, kWmfObjectBrush, int32_t(st->brushes.size() - 1));
        break;
    case META_CREATEFONTINDIRECT: {
        LOGFONT font{};
        font.lfHeight = p.s16(6);
        font.lfWidth = p.s16(8);
        font.lfEscapement = p.s16(10);
        font.lfOrientation = p.s16(12);
        font.lfWeight = p.s16(14);
        BYTE* bytes = &font.lfItalic;
        for (size_t i = 0; i < 8 && p.has(16 + i, 1); ++i)
            bytes[i] = p.at(16 + i)[0];
        // The face name: at most 31 bytes of what follows; the rest of a longer record is not
        // looked at.
        for (size_t i = 0; i + 1 < LF_FACESIZE && p.has(24 + i, 1) && p.at(24 + i)[0]; ++i)
            font.lfFaceName[i] = static_cast<char>(p.at(24 + i)[0]);
        st->fonts.push_back(font);
        addObject(*st, kWmfObjectFont, int32_t(st->fonts.size() - 1));
        break;
    }
    case META_CREATEPALETTE:
    case META_CREATEREGION: addObject(*st, kWmfObjectPlaceholder, 0); break;
    case META_SELECTOBJECT: result = selectObject(*st, p.u16(6)); break;
    case META_DELETEOBJECT: {
        uint32_t index = p.u16(6);
        if (index >= st->objects.size())
            return kWmfRefused;
        st->objects[index].kind = kWmfObjectFree;
        break;
    }
    case META_BITBLT:
    case META_STRETCHBLT: result = kWmfRefused; break;
    // FIXME: text (META_TEXTOUT, META_EXTTEXTOUT) and DIB records (META_DIBBITBLT,
    // META_DIBSTRETCHBLT, META_SETDIBTODEV, META_STRETCHDIB) are not drawn yet; they are passed
    // over like records without an effect.
    default: result = shapeRecord(*st, p, function); break;
    }
    if (result == kWmfGoOn && p.bad())
        return kWmfRefused;
    return result;
}
