// Rectangles, rounded rectangles, ellipses, arcs, pies and rings as paths, and the small unit and
// record helpers of the output side.
#include "gdiutils/gdiutils_internal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int64_t kTurn = 360000000;
constexpr int64_t kQuarter = 90000000;
constexpr double kMillionthToRadian = 3.14159265358979323846 / 180000000.0;

// Truncation toward zero of value + 0.5 into the 32-bit range, as the builders place points.
LONG placeHalfUp(double value)
{
    return gduTrunc(value + 0.5);
}

struct ArcPoint {
    LONG x, y;
};

ArcPoint onCircle(int64_t angle)
{
    double a = double(angle) * kMillionthToRadian;
    return {gduRound(256.0 * std::cos(a)), gduRound(256.0 * std::sin(a))};
}

} // namespace

void GduReverseSubpath(POINT* points, BYTE* types, int count)
{
    if (count < 2)
        return;
    const BYTE firstBefore = types[0];
    // Each segment's kind moves to the node where that segment starts (three nodes back for a
    // curve), so that after the reversal every node again ends the segment it closes; control
    // points stay control points and the last node becomes the move.
    BYTE kinds[4096 + 1];
    BYTE* moved = count <= 4096 ? kinds : new BYTE[size_t(count)];
    for (int i = 0; i < count; ++i)
        moved[i] = gduKind(types[i]) == 0xC0 ? 0xC0 : 0x40;
    for (int j = 1; j < count; ++j) {
        BYTE kind = gduKind(types[j]);
        if (kind == 0x40)
            moved[j - 1] = 0x40;
        else if (kind == 0x80 && j >= 3)
            moved[j - 3] = 0x80;
    }
    moved[count - 1] = gduKind(types[0]);
    for (int i = 0; i < count; ++i)
        types[i] = static_cast<BYTE>((types[i] & 0x3F) | moved[i]);
    if (moved != kinds)
        delete[] moved;
    std::reverse(points, points + count);
    std::reverse(types, types + count);
    types[count - 1] = static_cast<BYTE>((types[count - 1] & ~0x0C) | (types[0] & 0x0C));
    types[0] = static_cast<BYTE>((types[0] & ~0x0A) | (firstBefore & 0x0A) | GduNodeJoint);
}

int GduEllipseToPath(LONG cx, LONG cy, LONG width, LONG height, LONG innerWidth, LONG innerHeight,
                     Angle startAngle, Angle endAngle, int keepDirection, int pie, Angle rotation,
                     int capacity, POINT* outPoints, BYTE* outTypes)
{
    if (capacity < 6)
        return 0;
    double w = std::fabs(double(width)), h = std::fabs(double(height));
    double iw = std::fabs(double(innerWidth)), ih = std::fabs(double(innerHeight));
    const bool ring = iw >= 1 && ih >= 1;
    if (ring && !keepDirection) {
        std::swap(w, iw);
        std::swap(h, ih);
    }
    int64_t start = int64_t(startAngle) % kTurn;
    if (start < 0)
        start += kTurn;
    int64_t end = int64_t(endAngle) - start;
    end %= kTurn;
    if (end <= 0)
        end += kTurn; // the end lies above the start by at most one turn
    end += start;
    const bool full = end - start == kTurn;

    int n = 0;
    auto put = [&](LONG x, LONG y, BYTE type) {
        outPoints[n] = {x, y};
        outTypes[n++] = type;
    };
    ArcPoint first = onCircle(start);
    if (pie) {
        put(0, 0, GduNodeClose);
        put(first.x, first.y, 0x40 | GduNodeJoint);
    } else {
        BYTE type = GduNodeJoint;
        if (full)
            type |= GduNodeClose | (start % kQuarter ? 0x10 : 0x20);
        put(first.x, first.y, type);
    }
    int64_t u = start;
    while (u < end) {
        int64_t v = std::min(end, (u / kQuarter + 1) * kQuarter);
        if (n + 3 > capacity)
            return 0;
        ArcPoint a = onCircle(u), b = onCircle(v);
        LONG k = gduTrunc(341.3333333333333 * std::tan(double(v - u) * kMillionthToRadian / 4));
        const bool wholeQuarter = v - u == kQuarter;
        const bool nextWhole = v < end && std::min(end, v + kQuarter) - v == kQuarter;
        put(a.x + k * -a.y / 256, a.y + k * a.x / 256, 0xC0);
        put(b.x + k * b.y / 256, b.y + k * -b.x / 256, 0xC0);
        put(b.x, b.y, static_cast<BYTE>(0x80 | (wholeQuarter && nextWhole ? 0x20 : 0x10)));
        u = v;
    }
    outTypes[n - 1] |= GduNodeJoint;
    if (pie) {
        if (n + 1 > capacity)
            return 0;
        put(0, 0, 0x40 | GduNodeClose);
    } else if (full) {
        outTypes[n - 1] = static_cast<BYTE>(((outTypes[n - 1] & ~(GduNodeJoint | 0x30)) | GduNodeClose) |
                                            (end % kQuarter ? 0x10 : 0x20));
        outPoints[n - 1] = outPoints[0];
    }
    // The arc lies on a circle of radius 256; the figure's own size scales it below.
    double sx = w / 512.0, sy = h / 512.0;
    if (ring) {
        const int outer = n;
        if (2 * outer > capacity)
            return 0;
        for (int i = 0; i < outer; ++i) {
            outPoints[outer + i] = {LONG(std::lround(outPoints[i].x * (w > 0 ? iw / w : 0))),
                                    LONG(std::lround(outPoints[i].y * (h > 0 ? ih / h : 0)))};
            outTypes[outer + i] = outTypes[i];
        }
        GduReverseSubpath(outPoints + outer, outTypes + outer, outer);
        n = 2 * outer;
    } else if (!keepDirection) {
        std::reverse(outPoints, outPoints + n);
    }
    const float r = float(double(rotation) * kMillionthToRadian);
    const float c = std::cos(r), s = std::sin(r);
    for (int i = 0; i < n; ++i) {
        double x = outPoints[i].x * sx, y = outPoints[i].y * sy;
        outPoints[i] = {placeHalfUp(cx + x * c + y * s), placeHalfUp(cy - x * s + y * c)};
    }
    return n;
}

int GduRectToPath(LONG cx, LONG cy, LONG width, LONG height, LONG radius, Angle rotation,
                  int capacity, POINT* outPoints, BYTE* outTypes)
{
    const double w = width, h = height;
    double local[17][2];
    int n;
    if (radius > 0) {
        if (capacity < 17)
            return 0;
        const double e = width < 0 ? -double(radius) : double(radius);
        const double f = height < 0 ? -double(radius) : double(radius);
        const double t = e * 9 / 20, r = f * 9 / 20;
        const double pts[17][2] = {{e, 0},     {w - e, 0}, {w - t, 0}, {w, r},     {w, f},     {w, h - f},
                                   {w, h - r}, {w - t, h}, {w - e, h}, {e, h},     {t, h},     {0, h - r},
                                   {0, h - f}, {0, f},     {0, r},     {t, 0},     {e, 0}};
        static const BYTE kTypes[17] = {0x1C, 0x54, 0xC0, 0xC0, 0x94, 0x54, 0xC0, 0xC0, 0x94,
                                        0x54, 0xC0, 0xC0, 0x94, 0x54, 0xC0, 0xC0, 0x98};
        std::copy(&pts[0][0], &pts[0][0] + 34, &local[0][0]);
        std::copy(kTypes, kTypes + 17, outTypes);
        n = 17;
    } else {
        if (capacity < 5)
            return 0;
        const double pts[5][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
        static const BYTE kTypes[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
        std::copy(&pts[0][0], &pts[0][0] + 10, &local[0][0]);
        std::copy(kTypes, kTypes + 5, outTypes);
        n = 5;
    }
    const float r = float(double(rotation) * kMillionthToRadian);
    const float c = std::cos(r), s = std::sin(r);
    const double m = cx - (w / 2) * c + (h / 2) * s;
    const double k = cy - (w / 2) * s - (h / 2) * c;
    for (int i = 0; i < n; ++i) {
        double x = local[i][0], y = local[i][1];
        outPoints[i] = {placeHalfUp(m + x * c - y * s), placeHalfUp(k + x * s + y * c)};
    }
    return n;
}

int GduRectToPoints(LONG left, LONG top, LONG right, LONG bottom, POINT* outPoints, BYTE* outTypes)
{
    const POINT pts[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    static const BYTE kTypes[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    std::copy(pts, pts + 5, outPoints);
    if (outTypes)
        std::copy(kTypes, kTypes + 5, outTypes);
    return 1;
}

void GduPointsBounds(const POINT* points, int count, WorldRect* out)
{
    if (count <= 0) {
        *out = {0, 0, 0, 0};
        return;
    }
    WorldRect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        r.left = std::min(r.left, points[i].x);
        r.right = std::max(r.right, points[i].x);
        r.top = std::max(r.top, points[i].y);
        r.bottom = std::min(r.bottom, points[i].y);
    }
    *out = r;
}

namespace {

// The mapped flattener's hook over a stage: code 2 maps the box to the device, any other code
// back to world units; without a stage the points are copied.
int stageHook(int code, const POINT* in, POINT* out, int count, void* data)
{
    const auto* mapping = static_cast<const GduStageMapping*>(data);
    if (mapping && mapping->stage) {
        auto convert = code == 2 ? mapping->worldToDevice : mapping->deviceToWorld;
        if (convert)
            return convert(mapping->stage, count, in, out);
    }
    std::copy(in, in + count, out);
    return 1;
}

} // namespace

int GduFlattenCurveForStage(const GduStageMapping* stage, const POINT* curve, POINT* out)
{
    const GduTransformHook hook{stageHook, const_cast<GduStageMapping*>(stage)};
    return GduFlattenCurveMapped(&hook, curve, out, 1);
}

LONG GduWorldToMils(LONG value)
{
    return value / 254;
}

LONG GduMilsToWorld(LONG value)
{
    return LONG(int16_t(uint16_t(DWORD(value) & 0xFFFF))) * 254;
}

void GduMilsRectToWorld(const int16_t* mils, LONG* world)
{
    for (int i = 0; i < 4; ++i)
        world[i] = GduMilsToWorld(mils[i]);
}

void GduSplitPackedWord(DWORD word, GduPackedWord* out)
{
    out->low18 = int32_t(word & 0x3FFFF);
    out->high11 = int16_t((word >> 18) & 0x7FF);
}

void GduJoinPackedWord(const GduPackedWord* record, DWORD* word)
{
    *word = (DWORD(record->low18) & 0x3FFFF) |
            ((DWORD(uint16_t(record->high11)) & 0x7FF) << 18);
}

namespace {

// Moves both rectangles by (-dx, -dy) and makes the matrix apply that translation back first.
void rebase(WorldRect* a, WorldRect* b, AffineMatrix* matrix, LONG dx, LONG dy)
{
    WorldRectOffset(a, -dx, -dy);
    WorldRectOffset(b, -dx, -dy);
    AffineMatrix moved;
    MatSetIdentity(&moved);
    MatTranslate(&moved, dx, dy);
    MatMultiply(&moved, matrix);
    *matrix = moved;
}

} // namespace

void GduRebaseRects(WorldRect* a, WorldRect* b, AffineMatrix* matrix)
{
    rebase(a, b, matrix, b->left, b->bottom);
}

void GduRebaseRectsAtFirst(WorldRect* a, WorldRect* b, AffineMatrix* matrix)
{
    rebase(a, b, matrix, a->left, a->top);
}

namespace {

constexpr DWORD kOldFountainHeader = 26; // bytes before the first colour stop
constexpr DWORD kOldStopSize = 16;
constexpr LONG kTenthsToMillionths = 100000;

int16_t oldWord(const BYTE* old, DWORD offset)
{
    int16_t value;
    std::memcpy(&value, old + offset, 2);
    return value;
}

} // namespace

int GduConvertOldFountainHeader(const BYTE* oldBlock, PSOptions* out)
{
    if (!oldBlock || !out)
        return 0;
    *out = PSOptions{};
    out->screenType = oldWord(oldBlock, 0);
    out->overprint = oldWord(oldBlock, 2);
    out->screenAngle = LONG(oldWord(oldBlock, 4)) * kTenthsToMillionths;
    out->screenFrequency = WORD(oldWord(oldBlock, 6));
    out->screenParam = oldWord(oldBlock, 8);
    return 1;
}

int GduConvertOldFountain(const BYTE* old, DWORD oldSize, FillFountain* out)
{
    if (!old || !out || oldSize < kOldFountainHeader)
        return 0;
    // Everything after the type word starts cleared; the stops are bounded by the record's room
    // and by the bytes the old record holds.
    const WORD type = out->header.type;
    std::memset(out, 0, sizeof *out);
    out->header.type = type;
    out->kind = WORD(oldWord(old, 0));
    GduConvertOldFountainHeader(old + 2, &out->psOptions);
    out->edgePad = WORD(oldWord(old, 12));
    out->angle = LONG(oldWord(old, 14)) * kTenthsToMillionths;
    out->centerX = oldWord(old, 16);
    out->centerY = oldWord(old, 18);
    out->steps = WORD(oldWord(old, 20));
    out->blend = WORD(oldWord(old, 22));
    out->midPointSwitch = 1;
    out->midPoint = 50;
    const DWORD stops = std::min<DWORD>({WORD(oldWord(old, 24)), FILL_FOUNTAIN_MAX_STOPS,
                                         (oldSize - kOldFountainHeader) / kOldStopSize});
    out->stopCount = WORD(stops);
    for (DWORD i = 0; i < stops; ++i) {
        FillColorStop& stop = out->stops[i];
        std::memcpy(&stop, old + kOldFountainHeader + kOldStopSize * i, kOldStopSize);
        // A colour of model 8 keeps only its 16-bit value, widened to the whole word.
        if (stop.color.model == 8) {
            int16_t value;
            std::memcpy(&value, stop.color.comp, 2);
            const int32_t wide = value;
            std::memcpy(stop.color.comp, &wide, 4);
        }
    }
    return 1;
}
