// The font recorder's simple glyph program strings: control values, then the contours as
// moves, lines and curves whose coordinates refer to the control values where they can.

#include "fonts/pfrformat.h"
#include "fonts/recorder_internal.h"

#include <algorithm>
#include <cmath>

namespace recorder {
namespace {

constexpr size_t kValueGroup = 8;   // control values behind one mask byte
constexpr size_t kCountNibble = 15; // counts up to this share one byte
constexpr int kShortcutControls = 16;

// A coordinate's format against the previous one and the control list: the same value, a
// control value (*index), a small difference or an absolute value, tried in that order.
uint8_t formatOf(int32_t value, int32_t previous, const ControlList& list, int* index)
{
    if (value == previous)
        return pfr::kFmtSame;
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end()) {
        *index = static_cast<int>(found - list.begin());
        return pfr::kFmtControl;
    }
    if (value - previous >= -128 && value - previous <= 127)
        return pfr::kFmtDelta;
    return pfr::kFmtAbsolute;
}

class Encoder {
public:
    Encoder(const ControlLists& controls, ByteString* out) : bytes(*out), m_controls(controls) {}

    ByteString& bytes;

    void controlValues()
    {
        const size_t nx = m_controls.xs.size();
        const size_t ny = m_controls.ys.size();
        if (nx == 0 && ny == 0) {
            bytes.push_back(0);
        } else if (nx <= kCountNibble && ny <= kCountNibble) {
            bytes.push_back(pfr::kCountsPacked);
            bytes.push_back(static_cast<uint8_t>(ny << 4 | nx));
        } else {
            bytes.push_back(static_cast<uint8_t>((nx ? pfr::kXCountByte : 0) | (ny ? pfr::kYCountByte : 0)));
            if (nx)
                bytes.push_back(static_cast<uint8_t>(nx));
            if (ny)
                bytes.push_back(static_cast<uint8_t>(ny));
        }
        // The x values, then the y values.
        auto value = [&](size_t k) { return k < nx ? m_controls.xs[k] : m_controls.ys[k - nx]; };
        int32_t previous = 0;
        for (size_t group = 0; group < nx + ny; group += kValueGroup) {
            const size_t maskAt = bytes.size();
            bytes.push_back(0);
            for (size_t k = group; k < std::min(nx + ny, group + kValueGroup); ++k) {
                const int32_t difference = value(k) - previous;
                if (difference >= 0 && difference <= 255) {
                    bytes.push_back(static_cast<uint8_t>(difference));
                } else if (!bytes.full()) {
                    bytes[maskAt] = static_cast<uint8_t>(bytes[maskAt] | 1 << (k - group));
                    PutBig16(&bytes, static_cast<uint16_t>(static_cast<int16_t>(value(k))));
                }
                previous = value(k);
            }
        }
    }

    void move(const RecPoint& p, bool outer)
    {
        const Coded c = code(p);
        bytes.push_back(static_cast<uint8_t>((outer ? pfr::kOpMoveOuter : pfr::kOpMoveHole) | c.nibble));
        append(c);
    }

    void line(const RecPoint& p)
    {
        const Coded c = code(p);
        if (c.nibble == (pfr::kFmtControl | pfr::kFmtSame << 2) && c.xIndex < kShortcutControls)
            bytes.push_back(static_cast<uint8_t>(pfr::kOpHLine | c.xIndex));
        else if (c.nibble == (pfr::kFmtSame | pfr::kFmtControl << 2) && c.yIndex < kShortcutControls)
            bytes.push_back(static_cast<uint8_t>(pfr::kOpVLine | c.yIndex));
        else {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpLine | c.nibble));
            append(c);
        }
    }

    void curve(const RecPoint& c1, const RecPoint& c2, const RecPoint& end, int depth)
    {
        const Coded first = code(c1);
        const Coded second = code(c2);
        const Coded third = code(end);
        if (first.nibble == 0xE && second.nibble == 0x8 && third.nibble == 0xB) {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpHVCurve | depth));
        } else if (first.nibble == 0xB && second.nibble == 0x2 && third.nibble == 0xE) {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpVHCurve | depth));
        } else {
            bytes.push_back(static_cast<uint8_t>(pfr::kOpCurve | depth << 4 | first.nibble));
            append(first);
            bytes.push_back(static_cast<uint8_t>(second.nibble | third.nibble << 4));
            append(second);
            append(third);
            return;
        }
        append(first);
        append(second);
        append(third);
    }

private:
    // A point coded against the previous point, which it then becomes.
    struct Coded {
        uint8_t nibble;
        int xIndex;
        int yIndex;
        int32_t x;
        int32_t y;
        int32_t previousX;
        int32_t previousY;
    };

    Coded code(const RecPoint& p)
    {
        Coded c = {0, 0, 0, p.x, p.y, m_previousX, m_previousY};
        const uint8_t fx = formatOf(p.x, m_previousX, m_controls.xs, &c.xIndex);
        const uint8_t fy = formatOf(p.y, m_previousY, m_controls.ys, &c.yIndex);
        c.nibble = static_cast<uint8_t>(fx | fy << 2);
        m_previousX = p.x;
        m_previousY = p.y;
        return c;
    }

    void coordinate(uint8_t format, int32_t value, int32_t previous, int index)
    {
        if (format == pfr::kFmtControl)
            bytes.push_back(static_cast<uint8_t>(index));
        else if (format == pfr::kFmtDelta)
            bytes.push_back(static_cast<uint8_t>(static_cast<int8_t>(value - previous)));
        else if (format == pfr::kFmtAbsolute)
            PutBig16(&bytes, static_cast<uint16_t>(static_cast<int16_t>(value)));
    }

    void append(const Coded& c)
    {
        coordinate(c.nibble & 3, c.x, c.previousX, c.xIndex);
        coordinate(c.nibble >> 2, c.y, c.previousY, c.yIndex);
    }

    const ControlLists& m_controls;
    int32_t m_previousX = 0;
    int32_t m_previousY = 0;
};

// Curve depth: how often a player must halve a cubic until its pieces lie within about a unit
// of their chords. Points relative to the start; cross(m, c) is the chord m's distance of c
// times the chord's length.
struct Vec {
    int64_t x;
    int64_t y;
};

int64_t crossOf(Vec m, Vec c)
{
    return m.y * c.x - m.x * c.y;
}

int64_t isqrt(int64_t v)
{
    if (v <= 0)
        return 0;
    auto r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

int64_t lengthOf(Vec v)
{
    return isqrt(v.x * v.x + v.y * v.y);
}

Vec scaled(Vec v, int64_t k)
{
    return {v.x * k, v.y * k};
}

Vec plus(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}

Vec minus(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}

// The halves of the curve (0, c1, c2, e) at eight times its scale; the right one relative to
// the middle.
struct Halves {
    Vec c1L, c2L, mid, c1R, c2R, eR;
};

Halves halve(Vec c1, Vec c2, Vec e)
{
    Halves h;
    h.c1L = scaled(c1, 4);
    h.c2L = plus(scaled(c1, 4), scaled(c2, 2));
    h.mid = plus(plus(scaled(c1, 3), scaled(c2, 3)), e);
    h.c1R = minus(plus(c2, e), c1);
    h.c2R = minus(plus(c2, scaled(e, 3)), scaled(c1, 3));
    h.eR = minus(scaled(e, 8), h.mid);
    return h;
}

bool exceeds(Vec v)
{
    return v.x > 0x7FFF || v.y > 0x7FFF;
}

void shiftDown(Vec* v)
{
    v->x >>= 1;
    v->y >>= 1;
}

constexpr int kMaxHalvings = 15; // the most a control point's flags can hold

int curveDepth(const RecPoint& p0, const RecPoint& k1, const RecPoint& k2, const RecPoint& pn)
{
    Vec c1 = {k1.x - p0.x, k1.y - p0.y};
    Vec c2 = {k2.x - p0.x, k2.y - p0.y};
    Vec e = {pn.x - p0.x, pn.y - p0.y};
    // Mirrored so that the chord points up and to the right, the controls on its left.
    if (e.x < 0)
        c1.x = -c1.x, c2.x = -c2.x, e.x = -e.x;
    if (e.y < 0)
        c1.y = -c1.y, c2.y = -c2.y, e.y = -e.y;
    int64_t p = crossOf(e, c1);
    int64_t q = crossOf(e, c2);
    if (p + q < 0) {
        p = -p, q = -q;
        std::swap(c1.x, c1.y), std::swap(c2.x, c2.y), std::swap(e.x, e.y);
    }
    const int64_t t = std::max(p, q);
    const int64_t a = lengthOf(e);
    if (e.x + e.y >= t && a >= t)
        return a < 2 * t ? 1 : 0;
    const Vec start1 = c1, start2 = c2, startE = e;
    int s = 0;
    while (e.x < 256 && e.y < 256 && s < kMaxHalvings)
        c1 = scaled(c1, 2), c2 = scaled(c2, 2), e = scaled(e, 2), ++s;
    int j = 0, i = 0, k = 0, f = 0;
    for (;;) {
        Halves h = halve(c1, c2, e);
        s += 3;
        while (exceeds(h.mid) || exceeds(h.eR)) {
            for (Vec* v : {&h.c1L, &h.c2L, &h.mid, &h.c1R, &h.c2R, &h.eR})
                shiftDown(v);
            --s;
        }
        const int64_t vl = std::max(crossOf(h.mid, h.c1L), crossOf(h.mid, h.c2L));
        const int64_t wl = lengthOf(h.mid);
        const int64_t vr = std::max(crossOf(h.eR, h.c1R), crossOf(h.eR, h.c2R));
        const int64_t wr = lengthOf(h.eR);
        const int64_t al = wl > 0 ? 2 * vl / wl : 0;
        const int64_t ar = wr > 0 ? 2 * vr / wr : 0;
        ++j;
        const bool left = ar < al;
        const int64_t v = left ? vl : vr;
        const int64_t w = (left ? wl : wr) << std::max(s, 0);
        if (w >= v || j >= kMaxHalvings) {
            f = w < 2 * v ? 1 : 0;
            break;
        }
        if (left)
            c1 = h.c1L, c2 = h.c2L, e = h.mid, ++i;
        else
            c1 = h.c1R, c2 = h.c2R, e = h.eR, ++k;
    }
    if (j < 2 || (i > 0 && k > 0))
        return std::min(j + f, kMaxHalvings);
    // Only one side was followed: measure the other one as well.
    c1 = start1, c2 = start2, e = startE;
    int u = 0, n = 0;
    int64_t m = 0, big = 0;
    for (;;) {
        Halves h = halve(c1, c2, e);
        u += 3;
        if (i > 0)
            c1 = h.c1R, c2 = h.c2R, e = h.eR;
        else
            c1 = h.c1L, c2 = h.c2L, e = h.mid;
        while (e.x > 0x7FFF || e.y > 0x7FFF) {
            for (Vec* vec : {&c1, &c2, &e})
                shiftDown(vec);
            --u;
        }
        big = std::max(crossOf(e, c1), crossOf(e, c2));
        m = lengthOf(e);
        const int shift = std::max(u, 0);
        if (((e.x + e.y) << shift) >= big && (m << shift) >= big)
            break;
        if (++n >= kMaxHalvings)
            break;
    }
    const int other = n + 1 + ((m << std::max(u, 0)) < 2 * big ? 1 : 0);
    return std::min(std::max(j + f, other), kMaxHalvings);
}

bool fitsShort(const RecPoint& p)
{
    return p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
}

} // namespace

int EncodeSimpleGlyph(const OrderedContours& set, const ContourRange& which, const ControlLists& controls,
                      ByteString* out)
{
    Encoder encoder(controls, out);
    encoder.controlValues();
    for (size_t c : which) {
        const Contour& contour = set.contour(c);
        for (const RecPoint& p : contour)
            if (!fitsShort(p))
                return kFrBadOutline;
        encoder.move(contour[0], set.outer(c));
        RecPoint last = contour[0];
        // A curve's two control points, collected until its end point.
        RecPoint pending[2];
        size_t collected = 0;
        for (size_t i = 1; i <= contour.size(); ++i) {
            const bool closing = i == contour.size();
            const RecPoint& p = closing ? contour[0] : contour[i];
            if (!closing && p.control) {
                if (collected == 2)
                    return kFrBadOutline; // curves are cubic
                pending[collected++] = p;
                continue;
            }
            if (collected == 1)
                return kFrBadOutline;
            if (collected == 2)
                encoder.curve(pending[0], pending[1], p,
                              std::min(curveDepth(last, pending[0], pending[1], p), int{pfr::kMaxDepth}));
            else if (!closing)
                encoder.line(p); // a closing line is implied
            collected = 0;
            last = p;
        }
    }
    out->push_back(pfr::kOpEnd);
    return out->full() ? kFrNoMemory : kFrOk;
}

static_assert(SimpleGlyphReader::kMaxValues == pfr::kMaxControls, "a reader holds every control value");

bool SimpleGlyphReader::u8(uint32_t* v)
{
    if (m_at >= m_size)
        return false;
    *v = m_bytes[m_at++];
    return true;
}

bool SimpleGlyphReader::s8(int32_t* v)
{
    uint32_t u = 0;
    if (!u8(&u))
        return false;
    *v = static_cast<int8_t>(u);
    return true;
}

bool SimpleGlyphReader::s16(int32_t* v)
{
    uint32_t high = 0, low = 0;
    if (!u8(&high) || !u8(&low))
        return false;
    *v = static_cast<int16_t>(high << 8 | low);
    return true;
}

bool SimpleGlyphReader::coordinate(uint32_t format, int32_t previous, int axis, int32_t* v)
{
    uint32_t index = 0;
    int32_t delta = 0;
    switch (format) {
    case pfr::kFmtControl:
        if (!u8(&index) || index >= m_counts[axis])
            return false;
        *v = m_values[axis][index];
        return true;
    case pfr::kFmtAbsolute: return s16(v);
    case pfr::kFmtDelta:
        if (!s8(&delta))
            return false;
        *v = previous + delta;
        return true;
    default: *v = previous; return true;
    }
}

bool SimpleGlyphReader::point(uint32_t nibble, int32_t* x, int32_t* y)
{
    if (!coordinate(nibble & 3, m_previousX, 0, x) || !coordinate(nibble >> 2 & 3, m_previousY, 1, y))
        return false;
    m_previousX = *x;
    m_previousY = *y;
    return true;
}

bool SimpleGlyphReader::Start(const uint8_t* bytes, size_t size)
{
    *this = SimpleGlyphReader();
    m_bytes = bytes;
    m_size = size;
    uint32_t flags = 0, nx = 0, ny = 0;
    if (!u8(&flags) || (flags & pfr::kCompound))
        return false;
    if (flags & pfr::kCountsPacked) {
        uint32_t both = 0;
        if (!u8(&both))
            return false;
        nx = both & 15;
        ny = both >> 4;
    } else if (((flags & pfr::kXCountByte) && !u8(&nx)) || ((flags & pfr::kYCountByte) && !u8(&ny))) {
        return false;
    }
    if (nx > kMaxValues || ny > kMaxValues)
        return false;
    int32_t previous = 0;
    for (uint32_t group = 0; group < nx + ny; group += kValueGroup) {
        uint32_t mask = 0;
        if (!u8(&mask))
            return false;
        for (uint32_t k = group; k < std::min<uint32_t>(nx + ny, group + kValueGroup); ++k) {
            int32_t v = 0;
            uint32_t difference = 0;
            if (mask >> (k - group) & 1) {
                if (!s16(&v))
                    return false;
            } else {
                if (!u8(&difference))
                    return false;
                v = previous + static_cast<int32_t>(difference);
            }
            const int axis = k < nx ? 0 : 1;
            m_values[axis][m_counts[axis]++] = v;
            previous = v;
        }
    }
    return true;
}

bool SimpleGlyphReader::Next(DecodedStep* step)
{
    uint32_t op = 0;
    if (!u8(&op))
        return false;
    *step = {static_cast<uint8_t>(op >= pfr::kOpCurve ? pfr::kOpCurve : op & 0xF0), 0, 1, {}, {}};
    const uint32_t low = op & 15;
    switch (step->kind) {
    case pfr::kOpEnd: step->count = 0; return true;
    case pfr::kOpLine:
    case pfr::kOpMoveHole:
    case pfr::kOpMoveOuter: return point(low, &step->x[0], &step->y[0]);
    case pfr::kOpHLine:
    case pfr::kOpVLine: {
        const int axis = step->kind == pfr::kOpHLine ? 0 : 1;
        if (low >= m_counts[axis])
            return false;
        (axis == 0 ? m_previousX : m_previousY) = m_values[axis][low];
        step->x[0] = m_previousX;
        step->y[0] = m_previousY;
        return true;
    }
    case pfr::kOpHVCurve:
    case pfr::kOpVHCurve: {
        // The first control moves along one axis, the end along the other; the second
        // control's other coordinate is a control value.
        const bool hv = step->kind == pfr::kOpHVCurve;
        const int axis = hv ? 0 : 1;
        int32_t d1 = 0, d2 = 0, d3 = 0;
        uint32_t index = 0;
        if (!(s8(&d1) && (hv ? u8(&index) && s8(&d2) : s8(&d2) && u8(&index)) && s8(&d3) && index < m_counts[axis]))
            return false;
        const int32_t value = m_values[axis][index];
        step->kind = pfr::kOpCurve;
        step->depth = static_cast<int>(op & 7);
        step->count = 3;
        if (hv) {
            step->x[0] = m_previousX + d1, step->y[0] = m_previousY;
            step->x[1] = value, step->y[1] = step->y[0] + d2;
            step->x[2] = step->x[1], step->y[2] = step->y[1] + d3;
        } else {
            step->x[0] = m_previousX, step->y[0] = m_previousY + d1;
            step->x[1] = step->x[0] + d2, step->y[1] = value;
            step->x[2] = step->x[1] + d3, step->y[2] = step->y[1];
        }
        m_previousX = step->x[2];
        m_previousY = step->y[2];
        return true;
    }
    default: {
        uint32_t formats = 0;
        step->depth = static_cast<int>(op >> 4 & 7);
        step->count = 3;
        return point(low, &step->x[0], &step->y[0]) && u8(&formats) && point(formats & 15, &step->x[1], &step->y[1]) &&
               point(formats >> 4, &step->x[2], &step->y[2]);
    }
    }
}

bool EncodeCompoundGlyph(const CompoundElement* elements, size_t count, ByteString* out)
{
    out->push_back(static_cast<uint8_t>(pfr::kCompound | count));
    for (size_t i = 0; i < count; ++i) {
        const CompoundElement& e = elements[i];
        const int32_t dx = (e.xOffset + 0x8000) >> 16;
        const int32_t dy = (e.yOffset + 0x8000) >> 16;
        auto offsetFormat = [](int32_t v) {
            return v == 0 ? pfr::kFmtSame : v >= -128 && v <= 127 ? pfr::kFmtDelta : pfr::kFmtAbsolute;
        };
        const uint8_t fx = offsetFormat(dx);
        const uint8_t fy = offsetFormat(dy);
        const bool xScaled = e.xScale != 0x10000;
        const bool yScaled = e.yScale != 0x10000;
        out->push_back(static_cast<uint8_t>(fx | fy << 2 | (xScaled ? 0x10 : 0) | (yScaled ? 0x20 : 0) |
                                            (e.size > 255 ? 0x40 : 0) | (e.offset > 0xFFFF ? 0x80 : 0)));
        if (xScaled)
            PutBig16(out, static_cast<uint16_t>(static_cast<int16_t>(e.xScale / 16)));
        if (yScaled)
            PutBig16(out, static_cast<uint16_t>(static_cast<int16_t>(e.yScale / 16)));
        for (const auto& [format, value] : {std::make_pair(fx, dx), std::make_pair(fy, dy)}) {
            if (format == pfr::kFmtDelta)
                out->push_back(static_cast<uint8_t>(static_cast<int8_t>(value)));
            else if (format == pfr::kFmtAbsolute)
                PutBig16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
        }
        if (e.size > 255)
            PutBig16(out, e.size);
        else
            out->push_back(static_cast<uint8_t>(e.size));
        if (e.offset > 0xFFFF)
            PutBig24(out, e.offset);
        else
            PutBig16(out, e.offset);
    }
    return !out->full();
}

} // namespace recorder
