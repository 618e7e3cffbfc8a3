// Glyph program decoding with hinting: stems and alignment zones snapped once per glyph, every
// point mapped through the zones between the snapped edges, all in integer device units.

#include "fonts/playerglyph.h"

#include "fonts/fontplayer.h"
#include "fonts/playercursor.h"

#include <algorithm>

namespace {

int64_t rounding(const PlayerScaling& s)
{
    return s.convert > 0 ? int64_t{1} << (s.convert - 1) : 0;
}

int32_t toDevice(const PlayerScaling& s, int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v >> s.convert, INT32_MIN, INT32_MAX));
}

// v × 2^bits, for negative values too.
int64_t raised(int64_t v, int bits)
{
    return v * (int64_t{1} << bits);
}

int32_t snapToPixel(const PlayerScaling& s, int32_t v)
{
    return (v + PlayerHalfPixel(s)) & PlayerPixelMask(s);
}

// A pixel fraction (of 65536) in device units.
int32_t fraction(const PlayerScaling& s, int32_t f)
{
    return f >> (16 - s.precision);
}

PlayerStemWindow stemWindow(const PlayerScaling& s, int standard, int32_t scale)
{
    PlayerStemWindow w = {};
    if (standard <= 0 || scale == 0)
        return w;
    const int32_t c = toDevice(s, int64_t{standard} * scale + rounding(s));
    w.present = true;
    w.width = std::max(snapToPixel(s, c), PlayerPixel(s));
    w.lower = std::max(c - fraction(s, 23593), w.width - fraction(s, 47513));
    w.upper = std::min(w.width + fraction(s, 0xE000), c + fraction(s, 39322));
    return w;
}

// A stem width: a stem of at least a pixel takes the standard width inside the window and is
// rounded to whole pixels outside it.
int32_t snapWidth(const PlayerScaling& s, const PlayerStemWindow& window, int32_t w)
{
    if (window.present && w >= window.lower && w <= window.upper)
        return window.width;
    return snapToPixel(s, w);
}

// The device position of a stem of width w centred where the unsnapped stem is, on a pixel.
int32_t centredEdge(const PlayerScaling& s, int32_t v0, int32_t v1, int32_t scale, int32_t bias, int32_t w)
{
    const int64_t centre = int64_t{(v0 + v1) >> 1} * scale + bias - (raised(w, s.convert) >> 1);
    return snapToPixel(s, toDevice(s, centre));
}

void buildZoneMap(const PlayerScaling& s, int32_t scale, int32_t bias, uint32_t n, PlayerAxisMap* map)
{
    const int32_t* v = map->values;
    const int32_t* q = map->device;
    const int64_t r = rounding(s);
    const int d = s.convert;
    map->slope[0] = scale;
    // The bias holds the rounding already.
    map->offset[0] = n == 0 ? bias : raised(q[0], d) + r - int64_t{v[0]} * scale;
    for (uint32_t i = 1; i < n; ++i) {
        if (v[i] > v[i - 1]) {
            map->slope[i] = static_cast<int32_t>(raised(int64_t{q[i]} - q[i - 1], d) / (int64_t{v[i]} - v[i - 1]));
            map->offset[i] = raised(q[i], d) + r - int64_t{map->slope[i]} * v[i];
        } else {
            map->slope[i] = 0;
            map->offset[i] = 0;
        }
    }
    if (n > 0) {
        map->slope[n] = scale;
        map->offset[n] = raised(q[n - 1], d) - int64_t{scale} * v[n - 1] + r;
    }
    map->zones = n;
}

// The plain (unsnapped) positions of values that are not hinted.
void plainPositions(const PlayerScaling& s, int32_t scale, int32_t bias, uint32_t from, PlayerAxisMap* map)
{
    for (uint32_t i = from; i < map->count; ++i)
        map->device[i] = toDevice(s, int64_t{map->values[i]} * scale + bias);
}

} // namespace

void PlayerSplitCurve(OutputMethodTable* out, PlayerPoint p0, PlayerPoint p1, PlayerPoint p2, PlayerPoint p3, int depth)
{
    auto mid = [](int32_t a, int32_t b) { return static_cast<int32_t>((int64_t{a} + b) >> 1); };
    auto quarter = [](int32_t a, int32_t b, int32_t c) { return static_cast<int32_t>((int64_t{a} + 2 * int64_t{b} + c + 2) >> 2); };
    auto eighth = [](int32_t a, int32_t b, int32_t c, int32_t d) {
        return static_cast<int32_t>((int64_t{a} + 3 * int64_t{b} + 3 * int64_t{c} + d + 4) >> 3);
    };
    const PlayerPoint m = {eighth(p0.x, p1.x, p2.x, p3.x), eighth(p0.y, p1.y, p2.y, p3.y)};
    if (depth < 2) {
        out->LineTo(m);
        out->LineTo(p3);
        return;
    }
    PlayerSplitCurve(out, p0, {mid(p0.x, p1.x), mid(p0.y, p1.y)}, {quarter(p0.x, p1.x, p2.x), quarter(p0.y, p1.y, p2.y)}, m,
                     depth - 1);
    PlayerSplitCurve(out, m, {quarter(p1.x, p2.x, p3.x), quarter(p1.y, p2.y, p3.y)}, {mid(p2.x, p3.x), mid(p2.y, p3.y)}, p3,
                     depth - 1);
}

int64_t PlayerCurveLines(int depth)
{
    return depth < 2 ? 2 : int64_t{1} << std::min(depth, kPlayerMaxCurveDepth);
}

void PlayerBuildHints(const PlayerScaling& s, const PlayerFontHints& font, PlayerSizeHints* out)
{
    *out = PlayerSizeHints{};
    if (s.yHintable) {
        const int pairs = std::min(font.blueCount / 2, 4);
        const int32_t fuzz = font.blueFuzz;
        for (int i = 0; i < pairs; ++i) {
            const int32_t b0 = font.blues[2 * i];
            const int32_t b1 = font.blues[2 * i + 1];
            PlayerBlueZone& zone = out->zones[i];
            zone.bottom = toDevice(s, int64_t{s.scaleY} * (b0 - fuzz) + s.biasY);
            zone.top = toDevice(s, int64_t{s.scaleY} * (b1 + fuzz) + s.biasY);
            // The bottom zone's flat edge is the baseline; a top zone's is its lower value.
            zone.reference = toDevice(s, int64_t{s.scaleY} * (i == 0 ? 0 : b0) + s.biasY);
        }
        out->zoneCount = pairs;
        out->smallSize = int64_t{s.scaleY} * font.resolution < raised(font.blueScale, s.shift);
        out->yStem = stemWindow(s, font.stdHorizontalStem, s.scaleY);
    }
    if (s.xHintable)
        out->xStem = stemWindow(s, font.stdVerticalStem, s.scaleX);
}

void PlayerSnapXStems(const PlayerScaling& s, const PlayerSizeHints& hints, PlayerAxisMap* x)
{
    uint32_t snapped = 0;
    if (s.xHintable) {
        for (; snapped + 1 < x->count; snapped += 2) {
            const int32_t v0 = x->values[snapped], v1 = x->values[snapped + 1];
            int32_t w = toDevice(s, (int64_t{v1} - v0) * s.scaleX + rounding(s));
            w = w >= PlayerPixel(s) ? snapWidth(s, hints.xStem, w) : PlayerPixel(s);
            x->device[snapped] = centredEdge(s, v0, v1, s.scaleX, s.biasX, w);
            x->device[snapped + 1] = x->device[snapped] + w;
        }
    }
    plainPositions(s, s.scaleX, s.biasX, snapped, x);
    buildZoneMap(s, s.scaleX, s.biasX, s.xHintable ? x->count : 0, x);
}

void PlayerSnapYStems(const PlayerScaling& s, const PlayerSizeHints& hints, PlayerAxisMap* y)
{
    uint32_t snapped = 0;
    if (s.yHintable) {
        int zone = 0; // the zones are met in ascending order, like the stems
        const int32_t half = PlayerHalfPixel(s), mask = PlayerPixelMask(s);
        for (; snapped + 1 < y->count; snapped += 2) {
            const int32_t v0 = y->values[snapped], v1 = y->values[snapped + 1];
            const int32_t bottom = toDevice(s, int64_t{v0} * s.scaleY + s.biasY);
            const int32_t top = toDevice(s, int64_t{v1} * s.scaleY + s.biasY);
            int32_t w = toDevice(s, (int64_t{v1} - v0) * s.scaleY + rounding(s));
            if (w != 0)
                w = std::max(PlayerPixel(s), snapWidth(s, hints.yStem, w));
            enum { kPlain, kOnBottomZone, kOnTopZone } kind = kPlain;
            int32_t edge = 0;
            for (; zone < hints.zoneCount; ++zone) {
                const PlayerBlueZone& z = hints.zones[zone];
                const int32_t tested = zone == 0 ? bottom : top;
                if (tested < z.bottom)
                    break;
                if (tested > z.top)
                    continue;
                // On the zone: the flat edge sits on the zone's pixel, overshoots keep whole
                // pixels of their own unless the size is small.
                const int32_t flat = (z.reference + half) & mask;
                if (zone == 0) {
                    edge = flat - (hints.smallSize ? 0 : (z.reference + half - bottom) & mask);
                    kind = kOnBottomZone;
                } else {
                    edge = flat + (hints.smallSize ? 0 : (top + half - z.reference) & mask);
                    kind = kOnTopZone;
                }
                break;
            }
            int32_t& low = y->device[snapped];
            int32_t& high = y->device[snapped + 1];
            if (kind == kPlain) {
                low = centredEdge(s, v0, v1, s.scaleY, s.biasY, w);
                high = low + w;
            } else if (kind == kOnBottomZone) {
                low = edge;
                high = edge + w;
            } else {
                high = edge;
                low = edge - w;
            }
        }
    }
    plainPositions(s, s.scaleY, s.biasY, snapped, y);
    buildZoneMap(s, s.scaleY, s.biasY, s.yHintable ? y->count : 0, y);
}

int32_t PlayerMapValue(const PlayerScaling& s, const PlayerAxisMap& map, int32_t v)
{
    uint32_t j = 0;
    while (j < map.zones && map.values[j] < v)
        ++j;
    return toDevice(s, int64_t{map.slope[j]} * v + map.offset[j]);
}

namespace {

// One simple glyph program through the table, spending the character's work as it goes.
class ProgramRun {
public:
    ProgramRun(const PlayerScaling& s, OutputMethodTable* out, int64_t* work) : m_s(s), m_out(out), m_work(work) {}

    // The character's work ran out (the program stopped there).
    bool exhausted() const { return *m_work < 0; }

    // Control values and extra items; then the stems are snapped and reported.
    bool readHead(PlayerCursor* c, uint32_t flags, const PlayerSizeHints& hints)
    {
        m_x.count = m_y.count = 0;
        if (flags & pfr::kCountsPacked) {
            uint32_t counts = 0;
            if (!c->u8(&counts))
                return false;
            m_x.count = counts & 0xF;
            m_y.count = counts >> 4;
        } else {
            if ((flags & pfr::kXCountByte) && !c->u8(&m_x.count))
                return false;
            if ((flags & pfr::kYCountByte) && !c->u8(&m_y.count))
                return false;
        }
        if (m_x.count > pfr::kMaxControls || m_y.count > pfr::kMaxControls)
            return false;
        int32_t previous = 0; // runs on from the x values into the y values
        uint32_t mask = 0;
        for (uint32_t i = 0; i < m_x.count + m_y.count; ++i) {
            if (i % 8 == 0 && !c->u8(&mask))
                return false;
            int32_t v = 0;
            uint32_t delta = 0;
            if (mask & (1u << (i % 8))) {
                if (!c->s16(&v))
                    return false;
            } else {
                if (!c->u8(&delta))
                    return false;
                v = previous + static_cast<int32_t>(delta);
            }
            (i < m_x.count ? m_x.values[i] : m_y.values[i - m_x.count]) = v;
            previous = v;
        }
        if ((flags & 0x08) && !c->skipItems())
            return false;
        PlayerSnapXStems(m_s, hints, &m_x);
        PlayerSnapYStems(m_s, hints, &m_y);
        if (m_s.xHintable)
            for (uint32_t i = 0; i + 1 < m_x.count; i += 2)
                m_out->Stem(1, m_x.device[i], m_x.device[i + 1]);
        if (m_s.yHintable)
            for (uint32_t i = 0; i + 1 < m_y.count; i += 2)
                m_out->Stem(2, m_y.device[i], m_y.device[i + 1]);
        return true;
    }

    // How far the snapped stems at the ends of the advance moved, on the mean (device units).
    int32_t hintShift(int32_t emAdvance) const
    {
        if (!m_s.xHintable)
            return 0;
        const int64_t e = (int64_t{m_s.resolution} * emAdvance + 0x8000) >> 16;
        const int64_t lo = std::min<int64_t>(0, e), hi = std::max<int64_t>(0, e);
        int first = -1, last = -1;
        for (uint32_t i = 0; i < m_x.count; ++i) {
            const int32_t v = m_x.values[i];
            if (v < lo || v > hi)
                continue;
            if (i % 2 == 0 && first < 0)
                first = static_cast<int>(i);
            if (i % 2 == 1)
                last = static_cast<int>(i);
        }
        int64_t sum = 0;
        int count = 0;
        for (int i : {first, last}) {
            if (i < 0)
                continue;
            const int32_t v = m_x.values[i];
            sum += int64_t{toDevice(m_s, int64_t{m_s.scaleX} * v + m_s.biasX)} - PlayerMapValue(m_s, m_x, v);
            ++count;
        }
        return count == 0 ? 0 : static_cast<int32_t>((sum + count / 2) / count);
    }

    bool draw(PlayerCursor* c, int depthBias)
    {
        m_raw = {0, 0};
        m_mapped = {PlayerMapValue(m_s, m_x, 0), PlayerMapValue(m_s, m_y, 0)};
        for (;;) {
            uint32_t op = 0;
            if (!c->u8(&op))
                return false; // no end instruction inside the program
            if (op == pfr::kOpEnd)
                return closeContour();
            const uint32_t high = op & 0xF0;
            const bool moving = high == pfr::kOpMoveOuter || high == pfr::kOpMoveHole;
            if (!moving && !m_open)
                return false; // drawing before any move
            PlayerPoint p1 = {}, p2 = {}, p3 = {};
            if (moving) {
                if (!point(c, op & 0xF, &p1))
                    return false;
                if (!closeContour() || !spend(1))
                    return false;
                m_out->BeginContour(p1, high == pfr::kOpMoveHole);
                m_open = true;
                m_start = p1;
            } else if (high == pfr::kOpLine) {
                if (!point(c, op & 0xF, &p1) || !spend(1))
                    return false;
                m_out->LineTo(p1);
            } else if (high == pfr::kOpHLine || high == pfr::kOpVLine) {
                const bool across = high == pfr::kOpHLine;
                PlayerAxisMap& axis = across ? m_x : m_y;
                const uint32_t index = op & 0xF;
                if (index >= axis.count)
                    return false;
                (across ? m_raw.x : m_raw.y) = axis.values[index];
                (across ? m_mapped.x : m_mapped.y) = axis.device[index];
                p1 = device();
                if (!spend(1))
                    return false;
                m_out->LineTo(p1);
            } else if (high == pfr::kOpHVCurve || high == pfr::kOpVHCurve) {
                // The point formats of the two short curve forms, x in bits 0-1, y in 2-3.
                const bool hv = high == pfr::kOpHVCurve;
                const uint32_t formats[3] = {hv ? 0xEu : 0xBu, hv ? 0x8u : 0x2u, hv ? 0xBu : 0xEu};
                const int depth = static_cast<int>(op & 7) + depthBias;
                if ((op & 0x08) || !point(c, formats[0], &p1) || !point(c, formats[1], &p2) || !point(c, formats[2], &p3) ||
                    !spend(PlayerCurveLines(depth)))
                    return false;
                m_out->CurveTo(p1, p2, p3, depth);
            } else if (op & pfr::kOpCurve) {
                uint32_t formats = 0;
                const int depth = static_cast<int>(op >> 4 & 7) + depthBias;
                if (!point(c, op & 0xF, &p1) || !c->u8(&formats) || !point(c, formats & 0xF, &p2) ||
                    !point(c, formats >> 4, &p3) || !spend(PlayerCurveLines(depth)))
                    return false;
                m_out->CurveTo(p1, p2, p3, depth);
            } else {
                return false; // 0x01-0x0F are no instructions
            }
            m_current = device();
        }
    }

private:
    // One coordinate in its format: the raw value and its mapped device position.
    bool coordinate(PlayerCursor* c, uint32_t format, PlayerAxisMap& axis, int32_t* raw, int32_t* mapped)
    {
        int32_t v = 0;
        uint32_t index = 0;
        switch (format) {
        case pfr::kFmtControl:
            if (!c->u8(&index) || index >= axis.count)
                return false;
            *raw = axis.values[index];
            *mapped = axis.device[index];
            return true;
        case pfr::kFmtAbsolute:
            if (!c->s16(&v))
                return false;
            *raw = v;
            break;
        case pfr::kFmtDelta:
            if (!c->s8(&v))
                return false;
            *raw += v;
            break;
        default:
            return true;
        }
        *mapped = PlayerMapValue(m_s, axis, *raw);
        return true;
    }

    bool point(PlayerCursor* c, uint32_t nibble, PlayerPoint* out)
    {
        if (!coordinate(c, nibble & 3, m_x, &m_raw.x, &m_mapped.x) || !coordinate(c, nibble >> 2 & 3, m_y, &m_raw.y, &m_mapped.y))
            return false;
        *out = device();
        return true;
    }

    // The current point on the device: through the axis maps when each device axis follows one
    // outline axis, through the terms otherwise.
    PlayerPoint device() const
    {
        auto along = [this](int axisClass, bool isX) -> int32_t {
            switch (axisClass) {
            case kAxisPlus: return isX ? m_mapped.x : m_mapped.y;
            case kAxisMinus: return PlayerNegate(isX ? m_mapped.x : m_mapped.y);
            case kAxisPlusOther: return isX ? m_mapped.y : m_mapped.x;
            case kAxisMinusOther: return PlayerNegate(isX ? m_mapped.y : m_mapped.x);
            default: return isX ? PlayerDeviceX(m_s, m_raw.x, m_raw.y) : PlayerDeviceY(m_s, m_raw.x, m_raw.y);
            }
        };
        return {along(m_s.xClass, true), along(m_s.yClass, false)};
    }

    // An open contour ends on its start; false when the work ran out first.
    bool closeContour()
    {
        if (!m_open)
            return true;
        if (m_current.x != m_start.x || m_current.y != m_start.y) {
            if (!spend(1))
                return false;
            m_out->LineTo(m_start);
        }
        m_out->EndContour();
        m_open = false;
        return true;
    }

    bool spend(int64_t lines)
    {
        *m_work -= lines;
        return *m_work >= 0;
    }

    const PlayerScaling& m_s;
    OutputMethodTable* m_out;
    PlayerAxisMap m_x = {};
    PlayerAxisMap m_y = {};
    PlayerPoint m_raw = {};
    PlayerPoint m_mapped = {};
    PlayerPoint m_current = {};
    PlayerPoint m_start = {};
    bool m_open = false;
    int64_t* m_work;
};

bool runSimple(const uint8_t* bytes, uint32_t size, const PlayerScaling& s, const PlayerSizeHints& hints, ProgramRun* run)
{
    PlayerCursor c(bytes, size);
    uint32_t flags = 0;
    return c.u8(&flags) && !(flags & pfr::kCompound) && run->readHead(&c, flags, hints) && run->draw(&c, s.depthBias);
}

// Element offsets: format 1 s16, 2 s8, 3 zero, 0 the previous element's.
bool readElementOffset(PlayerCursor* c, uint32_t format, int32_t* v)
{
    switch (format) {
    case pfr::kFmtAbsolute: return c->s16(v);
    case pfr::kFmtDelta: return c->s8(v);
    case pfr::kFmtSame: *v = 0; return true;
    default: return true;
    }
}

} // namespace

namespace {

// One pass of a glyph through the table.
int decodeOnce(PlayerPrograms* programs, uint32_t offset, uint32_t size, const PlayerScaling& scaling,
               const PlayerSizeHints& hints, const PlayerCharFrame& frame, OutputMethodTable* out, int32_t* hintShift,
               int64_t* work)
{
    *hintShift = 0;
    int result = kFpBadGlyph;
    const uint8_t* bytes = size == 0 ? nullptr : programs->Fetch(offset, size, false, &result);
    if (!bytes)
        return result;
    if (!(bytes[0] & pfr::kCompound)) {
        ProgramRun run(scaling, out, work);
        if (!runSimple(bytes, size, scaling, hints, &run))
            return run.exhausted() ? kFpNoMemory : kFpBadGlyph;
        if (!frame.vertical)
            *hintShift = run.hintShift(frame.emAdvance);
        return kFpOk;
    }
    PlayerCursor c(bytes, size);
    uint32_t flags = 0;
    if (!c.u8(&flags) || ((flags & 0x40) && !c.skipItems()))
        return kFpBadGlyph;
    int32_t dx = 0, dy = 0;
    for (uint32_t i = 0; i < (flags & 0x3F); ++i) {
        uint32_t f = 0, elementSize = 0, elementOffset = 0;
        int32_t sx = 4096, sy = 4096;
        if (!c.u8(&f) || ((f & 0x10) && !c.s16(&sx)) || ((f & 0x20) && !c.s16(&sy)) ||
            !readElementOffset(&c, f & 3, &dx) || !readElementOffset(&c, f >> 2 & 3, &dy) ||
            !((f & 0x40) ? c.u16(&elementSize) : c.u8(&elementSize)) ||
            !((f & 0x80) ? c.u24(&elementOffset) : c.u16(&elementOffset)))
            return kFpBadGlyph;
        result = kFpBadGlyph;
        const uint8_t* element = elementSize == 0 ? nullptr : programs->Fetch(elementOffset, elementSize, true, &result);
        if (!element)
            return result;
        PlayerScaling moved = scaling;
        PlayerApplyElementTransform(&moved, sx, sy, dx, dy);
        out->BeginElement(frame.boxMin, frame.boxMax);
        do {
            ProgramRun run(moved, out, work);
            if (!runSimple(element, elementSize, moved, hints, &run))
                return run.exhausted() ? kFpNoMemory : kFpBadGlyph;
            // Every pass costs a line at least, so that a table asking again and again ends.
            if (--*work < 0)
                return kFpNoMemory;
        } while (!out->EndElement());
    }
    return kFpOk;
}

} // namespace

void PlayerStartTable(OutputMethodTable* table, const PlayerScaling& s, bool emboldened)
{
    int32_t perUnit[4];
    for (int i = 0; i < 4; ++i)
        perUnit[i] = s.composed[i] / s.resolution;
    table->Start(perUnit, emboldened);
}

int PlayerDecodeGlyph(PlayerPrograms* programs, uint32_t offset, uint32_t size, const PlayerScaling& scaling,
                      const PlayerSizeHints& hints, const PlayerCharFrame& frame, OutputMethodTable* out,
                      int32_t* hintShift)
{
    out->BeginChar(frame.escapement, frame.boxMin, frame.boxMax);
    int64_t work = kPlayerMaxGlyphWork;
    for (;;) {
        const int result = decodeOnce(programs, offset, size, scaling, hints, frame, out, hintShift, &work);
        if (result != kFpOk || out->EndChar())
            return result;
        if (--work < 0)
            return kFpNoMemory;
    }
}
