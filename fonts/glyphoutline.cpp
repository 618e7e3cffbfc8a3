// Glyph outlines of the graphics device interface: the native outline (lines and quadratic
// splines) converted to glyph paths of cubic curves; Type 1 outlines from the type manager;
// the path builder that collects the nodes, and the marking of smooth nodes.

#include "fonts/fonts_internal.h"

#include "fonts/atm.h"
#include "foundation/scaleddc.h"

#include "foundation/crv.h"
#include "platform/gdi/font.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr BYTE kTrueTypeStart = NodeMoveTo | NodeClosed;   // 0x08
constexpr BYTE kType1Start = NodeMoveTo | NodeClosed | NodeVisible; // 0x0C
constexpr BYTE kLineEnd = NodeLineTo | NodeVisible;         // 0x44
constexpr BYTE kControl = NodeControl;                      // 0xC0
constexpr BYTE kCurveEnd = NodeCurveTo | NodeVisible;       // 0x84
constexpr double kSmoothLimit = 0.261799387799145;          // 15 degrees
constexpr double kPi = 3.14159265358979323846;

// Native outlines larger than this are refused: no glyph of a sane font needs so much.
constexpr DWORD kMaxNativeOutline = 4u << 20;

bool isMove(BYTE type)
{
    return type < NodeLineTo;
}

bool samePoint(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

// Moves the batch into the arrays.
bool flushBatch(FMPathBuilder* builder)
{
    if (builder->batchCount == 0)
        return true;
    int total = builder->count + builder->batchCount;
    if (total > kFMMaxGlyphNodes)
        return false;
    auto* points = static_cast<POINT*>(std::realloc(builder->points, sizeof(POINT) * total));
    if (!points)
        return false;
    builder->points = points;
    auto* types = static_cast<BYTE*>(std::realloc(builder->types, total));
    if (!types)
        return false;
    builder->types = types;
    std::memcpy(points + builder->count, builder->batchPoints, sizeof(POINT) * builder->batchCount);
    std::memcpy(types + builder->count, builder->batchTypes, builder->batchCount);
    builder->count = total;
    builder->batchCount = 0;
    return true;
}

// The integer of a 16.16 value: its integer part.
LONG integerPart(const FIXED& value)
{
    return value.value;
}

// The start point of a polygon is rounded away from its integer part as the outline intake
// has always done it.
LONG startCoordinate(const FIXED& value)
{
    LONG v = value.value;
    if (value.fract > 0x8000 && v >= 0)
        return v + 1;
    if (value.fract < 0x8000 && v < 0)
        return v - 1;
    return v;
}

POINT pointOf(const POINTFX& point)
{
    return POINT{integerPart(point.x), integerPart(point.y)};
}

// The cubic of one quadratic piece from the current point through q to end.
bool appendQuadratic(FMPathBuilder* builder, const POINT& q, const POINT& end)
{
    POINT start = builder->last;
    POINT c1 = {start.x + 2 * (q.x - start.x) / 3, start.y + 2 * (q.y - start.y) / 3};
    POINT c2 = {end.x + 2 * (q.x - end.x) / 3, end.y + 2 * (q.y - end.y) / 3};
    return FMPathAppendNode(builder, &c1, kControl) && FMPathAppendNode(builder, &c2, kControl) &&
           FMPathAppendNode(builder, &end, kCurveEnd);
}

// One curve record at `record` inside a polygon ending at `end`; false for a damaged record.
bool convertRecord(FMPathBuilder* builder, const BYTE* record, const BYTE* end, const BYTE** next)
{
    constexpr size_t kHead = 2 * sizeof(WORD);
    if (static_cast<size_t>(end - record) < kHead)
        return false;
    WORD type = 0;
    WORD count = 0;
    std::memcpy(&type, record, sizeof type);
    std::memcpy(&count, record + sizeof type, sizeof count);
    const BYTE* data = record + kHead;
    if (static_cast<size_t>(end - data) < sizeof(POINTFX) * count)
        return false;
    *next = data + sizeof(POINTFX) * count;
    auto pointAt = [data](int i) {
        POINTFX fx;
        std::memcpy(&fx, data + sizeof(POINTFX) * i, sizeof fx);
        return pointOf(fx);
    };
    if (type == TT_PRIM_LINE) {
        for (int i = 0; i < count; ++i) {
            POINT p = pointAt(i);
            if (!FMPathAppendNode(builder, &p, kLineEnd))
                return false;
        }
    } else if (type == TT_PRIM_QSPLINE) {
        if (count < 2)
            return false;
        for (int g = 0; g <= count - 2; ++g) {
            POINT q = pointAt(g);
            POINT after = pointAt(g + 1);
            POINT p2 = after;
            if (g < count - 2)
                p2 = {q.x + (after.x - q.x) / 2, q.y + (after.y - q.y) / 2};
            if (!appendQuadratic(builder, q, p2))
                return false;
        }
    }
    // Records of other kinds are skipped.
    return true;
}

bool convertPolygons(FMPathBuilder* builder, const BYTE* buffer, DWORD size)
{
    const BYTE* at = buffer;
    const BYTE* end = buffer + size;
    while (at < end) {
        TTPOLYGONHEADER header;
        if (static_cast<size_t>(end - at) < sizeof header)
            return false;
        std::memcpy(&header, at, sizeof header);
        if (header.cb < sizeof header || header.cb > static_cast<size_t>(end - at))
            return false;
        const BYTE* polygonEnd = at + header.cb;
        POINT start = {startCoordinate(header.pfxStart.x), startCoordinate(header.pfxStart.y)};
        if (!FMPathAppendNode(builder, &start, kTrueTypeStart))
            return false;
        const BYTE* record = at + sizeof header;
        while (record < polygonEnd)
            if (!convertRecord(builder, record, polygonEnd, &record))
                return false;
        if (!samePoint(builder->last, start)) {
            BYTE closing = static_cast<BYTE>((kTrueTypeStart & ~NodeKindMask) | NodeLineTo);
            if (!FMPathAppendNode(builder, &start, closing))
                return false;
        }
        at = polygonEnd;
    }
    return FMPathAppendNode(builder, nullptr, 0) != 0;
}

double angleOf(const POINT& from, const POINT& to)
{
    if (samePoint(from, to))
        return 0;
    return std::atan2(static_cast<double>(to.y) - from.y, static_cast<double>(to.x) - from.x);
}

// Marks node i smooth when the directions into it (from p) and out of it (to n) differ by less
// than 15 degrees, else a cusp.
void markJoin(const POINT* points, BYTE* types, int p, int i, int n)
{
    double d = angleOf(points[p], points[i]) - angleOf(points[i], points[n]);
    if (d < -kPi)
        d += 2 * kPi;
    if (d > kPi)
        d -= 2 * kPi;
    types[i] &= static_cast<BYTE>(~NodeContinuityMask);
    if (d > -kSmoothLimit && d < kSmoothLimit)
        types[i] |= NodeSmooth;
}

} // namespace

namespace {

// A Type 1 outline collected from the type manager's callbacks.
struct AtmOutline {
    FMPathBuilder builder;
    POINT start = {};
    BYTE startType = kType1Start;
    int elements = 0; // calls of any kind
    bool countOnly = false;
};

// 16.16 to whole units: a half rounds up for positive values; negative ones subtract a half and
// shift arithmetically, so -1.25 gives -2.
LONG roundFixed(int32_t value)
{
    return static_cast<LONG>(value >= 0 ? (int64_t{value} + 0x8000) >> 16 : (int64_t{value} - 0x8000) >> 16);
}

POINT wholePoint(const AtmFixedPoint* point)
{
    return {roundFixed(point->x), roundFixed(point->y)};
}

int32_t atmMoveTo(const AtmFixedPoint* point, void* user)
{
    AtmOutline& outline = *static_cast<AtmOutline*>(user);
    ++outline.elements;
    if (outline.countOnly)
        return 1;
    outline.start = wholePoint(point);
    outline.startType = kType1Start;
    return FMPathAppendNode(&outline.builder, &outline.start, kType1Start);
}

int32_t atmLineTo(const AtmFixedPoint* point, void* user)
{
    AtmOutline& outline = *static_cast<AtmOutline*>(user);
    ++outline.elements;
    const POINT p = wholePoint(point);
    return outline.countOnly || FMPathAppendNode(&outline.builder, &p, kLineEnd);
}

int32_t atmCurveTo(const AtmFixedPoint* first, const AtmFixedPoint* second, const AtmFixedPoint* end, void* user)
{
    AtmOutline& outline = *static_cast<AtmOutline*>(user);
    ++outline.elements;
    if (outline.countOnly)
        return 1;
    const POINT c1 = wholePoint(first);
    const POINT c2 = wholePoint(second);
    const POINT p = wholePoint(end);
    return FMPathAppendNode(&outline.builder, &c1, kControl) && FMPathAppendNode(&outline.builder, &c2, kControl) &&
           FMPathAppendNode(&outline.builder, &p, kCurveEnd);
}

int32_t atmClosePath(void* user)
{
    AtmOutline& outline = *static_cast<AtmOutline*>(user);
    ++outline.elements;
    if (outline.countOnly || samePoint(outline.builder.last, outline.start))
        return 1;
    const BYTE closing = static_cast<BYTE>((outline.startType & 0x3F) | NodeLineTo);
    return FMPathAppendNode(&outline.builder, &outline.start, closing);
}

} // namespace

void FMMatrixToAtm(const AffineMatrix* matrix, AtmFixedMatrix* out, int flip)
{
    auto fixed = [](double v) { return static_cast<int32_t>(v * 65536); };
    const int32_t sign = flip ? -1 : 1;
    *out = {fixed(matrix->a), sign * fixed(matrix->c), fixed(matrix->b), sign * fixed(matrix->d),
            static_cast<int32_t>(matrix->tx / 254), static_cast<int32_t>(matrix->ty / 254)};
}

int FMGetAtmGlyphPath(HDC hdc, UINT code, POINT** points, BYTE** types, int* count, const AffineMatrix* matrix)
{
    if (!points || !types || !count || !matrix)
        return 0;
    *points = nullptr;
    *types = nullptr;
    *count = 0;
    AtmFixedMatrix fixed;
    FMMatrixToAtm(matrix, &fixed, 0);
    AtmOutline outline;
    if (ATMGetOutline32(hdc, static_cast<uint8_t>(code), &fixed, atmMoveTo, atmLineTo, atmCurveTo, atmClosePath,
                        &outline) != kAtmOk ||
        !FMPathAppendNode(&outline.builder, nullptr, 0)) {
        FMPathDiscard(&outline.builder);
        return 0;
    }
    if (outline.builder.count > 0)
        FMMarkSmoothNodes(outline.builder.points, outline.builder.types, outline.builder.count);
    *points = outline.builder.points;
    *types = outline.builder.types;
    *count = outline.builder.count;
    return 1;
}

int FMAtmGlyphHasOutline(ScaledDC* sdc, UINT code)
{
    if (!sdc || !sdc->hdc)
        return 0;
    AffineMatrix identity;
    MatSetIdentity(&identity);
    AtmFixedMatrix fixed;
    FMMatrixToAtm(&identity, &fixed, 0);
    AtmOutline outline;
    outline.countOnly = true;
    return ATMGetOutline32(sdc->hdc, static_cast<uint8_t>(code), &fixed, atmMoveTo, atmLineTo, atmCurveTo,
                           atmClosePath, &outline) == kAtmOk &&
                   outline.elements > 0
               ? 1
               : 0;
}

int FMPathAppendNode(FMPathBuilder* builder, const POINT* point, BYTE type)
{
    if (!builder)
        return 0;
    bool flush = point == nullptr;
    bool move = !flush && isMove(type);
    if (builder->batchCount > 0 &&
        (builder->batchCount == 10 || flush || (move && !builder->lastIsMove)))
        if (!flushBatch(builder))
            return 0;
    if (flush)
        return 1;
    if (move && builder->lastIsMove && builder->count + builder->batchCount > 0) {
        // The later of two move-tos in a row stands alone.
        if (builder->batchCount > 0) {
            builder->batchPoints[builder->batchCount - 1] = *point;
            builder->batchTypes[builder->batchCount - 1] = type;
        } else {
            builder->points[builder->count - 1] = *point;
            builder->types[builder->count - 1] = type;
        }
    } else {
        if (builder->count + builder->batchCount >= kFMMaxGlyphNodes)
            return 0;
        builder->batchPoints[builder->batchCount] = *point;
        builder->batchTypes[builder->batchCount] = type;
        ++builder->batchCount;
    }
    builder->lastIsMove = move;
    builder->last = *point;
    return 1;
}

void FMPathDiscard(FMPathBuilder* builder)
{
    std::free(builder->points);
    std::free(builder->types);
    *builder = FMPathBuilder{};
}

int FMMarkSmoothNodes(const POINT* points, BYTE* types, int count)
{
    if (!points || !types)
        return 0;
    int start = 0;
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        BYTE kind = CrvNodeKind(types[i]);
        int next = (i + 1 < count && !isMove(types[i + 1])) ? i + 1 : start + 1;
        if (next >= count)
            next = i;
        int before = previous;
        bool asLine = kind == NodeLineTo;
        if (isMove(types[i])) {
            start = i;
            int last = i;
            while (last + 1 < count && !isMove(types[last + 1]))
                ++last;
            int neighbour = samePoint(points[last], points[i]) ? last - 1 : last;
            if (neighbour > i) {
                types[i] |= NodeClosed;
                types[last] |= NodeClosed;
                before = neighbour;
                asLine = true;
            }
        }
        if (asLine) {
            if (CrvNodeKind(types[next]) == NodeControl)
                markJoin(points, types, before, i, next);
            else
                types[i] &= static_cast<BYTE>(~NodeContinuityMask);
        } else if (kind == NodeCurveTo) {
            markJoin(points, types, before, i, next);
        }
        previous = i;
    }
    return 1;
}

int FMConvertNativeOutline(const BYTE* buffer, DWORD size, POINT** points, BYTE** types, int* count)
{
    if (!points || !types || !count)
        return 0;
    *points = nullptr;
    *types = nullptr;
    *count = 0;
    if (!buffer && size)
        return 0;
    FMPathBuilder builder;
    if (!convertPolygons(&builder, buffer, size)) {
        FMPathDiscard(&builder);
        return 0;
    }
    if (builder.count > 0)
        FMMarkSmoothNodes(builder.points, builder.types, builder.count);
    *points = builder.points;
    *types = builder.types;
    *count = builder.count;
    return 1;
}

int FMGetTrueTypeGlyphPath(HDC hdc, UINT code, POINT** points, BYTE** types, int* count)
{
    if (!points || !types || !count)
        return 0;
    *points = nullptr;
    *types = nullptr;
    *count = 0;
    const MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics;
    DWORD size = GetGlyphOutline(hdc, code, GGO_NATIVE, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR || size > kMaxNativeOutline)
        return 0;
    if (size == 0)
        return 1;
    MemHandle block = 0;
    void* data = nullptr;
    if (!MemAllocLockedChecked(&block, &data, size, "FMttf", 348))
        return 0;
    int result = 0;
    if (GetGlyphOutline(hdc, code, GGO_NATIVE, &metrics, size, data, &identity) == size)
        result = FMConvertNativeOutline(static_cast<const BYTE*>(data), size, points, types, count);
    MemFree(block);
    return result;
}
