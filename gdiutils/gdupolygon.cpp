// The drawing context record and the basic polygon machinery: paths to GDI polygons in the
// library's fixed buffers, curve flattening, polygon lists and polylines with a visibility test,
// and the drawn-bounds bookkeeping.
#include "gdiutils/gdiutils_internal.h"

#include "foundation/crv.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

struct GduSavedBuffers {
    MemHandle self;
    MemHandle pointsHandle;
    MemHandle countsHandle;
    POINT* points;
    INT* counts;
};

namespace {

bool samePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

// One run of the conversion at the context's current flattening level.
struct Conversion {
    POINT* out;
    INT* counts;
    INT* groups;
    POINT* work;
    int total = 0;
    int polygons = 0;
    int group = 0;    // index of the current group
    int seen = 0;     // points of all working polygons, kept or not
    bool closeMark = false;

    bool startTaken(POINT p) const
    {
        int at = 0;
        for (int i = 0; i < polygons; ++i) {
            if (samePoint(out[at], p))
                return true;
            at += counts[i];
        }
        return false;
    }

    // Emits the working polygon of n points. Returns false when its closing point did not fit
    // (the conversion then ends).
    bool emit(int n, bool newGroup)
    {
        bool fits = true;
        seen += n;
        if (!samePoint(work[n - 1], work[0])) {
            if (n + 1 > GduMaxCurvePolygonPoints)
                fits = false;
            else
                work[n++] = work[0];
        }
        bool keep = total + n <= GduMaxPolygonPoints && polygons < GduMaxPolygonCount;
        // No two polygons of one conversion start at the same point: rotate by one point at a
        // time (the closing point follows the new start), at most n - 2 times.
        int rotations = 0;
        while (keep && startTaken(work[0])) {
            if (rotations++ >= n - 2) {
                keep = false;
                break;
            }
            std::memmove(work, work + 1, sizeof(POINT) * size_t(n - 1));
            work[n - 1] = work[0];
        }
        if (keep) {
            std::memcpy(out + total, work, sizeof(POINT) * size_t(n));
            total += n;
            counts[polygons++] = n;
            ++groups[group];
        }
        if (newGroup && groups[group] > 0)
            groups[++group] = 0;
        return fits;
    }
};

void runConversion(Conversion& c, const ScaledDC* flattenDc, int level, const BYTE* types,
                   const POINT* points, int count)
{
    int n = 0;
    bool ended = false;
    for (int i = 0; i < count && !ended; ++i) {
        BYTE kind = gduKind(types[i]);
        if (kind == 0x00) {
            if (n > 1 && !c.emit(n, (types[i] & GduNodeNewGroup) != 0))
                return;
            n = 0;
            c.work[n++] = points[i];
            if (types[i] & GduNodeClose)
                c.closeMark = true;
        } else if (kind == 0x40 || (kind == 0x80 && i < 3)) {
            if (n == 0) {
                c.work[n++] = points[i];
                continue;
            }
            if (n >= GduMaxWorkingPoints - 1) {
                ended = true;
                break;
            }
            c.work[n++] = points[i];
        } else if (kind == 0x80) {
            POINT flat[33];
            int steps = GduFlattenCurve(flattenDc, points + i - 3, flat, level);
            if (n == 0)
                c.work[n++] = flat[0];
            if (n + steps > GduMaxCurvePolygonPoints) {
                ended = true;
                break;
            }
            std::memcpy(c.work + n, flat + 1, sizeof(POINT) * size_t(steps));
            n += steps;
            if (n == GduMaxCurvePolygonPoints) {
                ended = true;
                break;
            }
        }
    }
    if (n > 1)
        c.emit(n, false);
}

} // namespace

int GduInitDrawContext(GduDrawContext* context, ScaledDC* sdc, ColorContext* colorContext)
{
    if (!context)
        return 0;
    std::memset(static_cast<void*>(context), 0, sizeof(*context));
    context->dc = sdc;
    context->outlineMode = 1;
    context->colorContext = colorContext;
    context->flattenLevel = 1;
    context->miterLimit = GduDefaultMiterLimit;
    context->fillClipping = 3;
    context->fountainSteps = GduDefaultFountainSteps;
    context->polyFillMode = ALTERNATE;
    return 1;
}

int GduCheckDrawContext(GduDrawContext*)
{
    return 1;
}

int GduPathToPolygons(GduDrawContext* context, const BYTE* types, const POINT* points, int count,
                      const POINT** outPoints, const INT** outCounts, int* outPointTotal,
                      int* outPolygonCount, const INT** outGroups, int* outGroupCount)
{
    GduState& s = gduState();
    *outPointTotal = 0;
    *outPolygonCount = 0;
    if (outGroupCount)
        *outGroupCount = 0;
    if (!s.polygonPoints || !context)
        return 0;
    *outPoints = s.polygonPoints;
    *outCounts = s.polygonCounts;
    if (outGroups)
        *outGroups = s.groupCounts;
    s.polygonCounts[0] = 0;
    s.groupCounts[0] = 0;

    const ScaledDC* flattenDc = nullptr;
    if (context->dc) {
        int technology = GduDeviceTechnology(context->dc->hdc);
        if (technology != DT_METAFILE && technology != DT_PLOTTER)
            flattenDc = context->dc;
    }
    const int savedLevel = context->flattenLevel;
    int previousSeen = -1;
    Conversion c{s.polygonPoints, s.polygonCounts, s.groupCounts, s.workingPolygon};
    for (;;) {
        c = Conversion{s.polygonPoints, s.polygonCounts, s.groupCounts, s.workingPolygon};
        c.groups[0] = 0;
        runConversion(c, flattenDc, context->flattenLevel, types, points, std::max(count, 0));
        int limit = c.polygons == 1 ? GduMaxCurvePolygonPoints : GduMaxPolygonPoints;
        // Retry with coarser curves while that still changes what the path yields; the step
        // count bottoms out at 2 per curve, so the level never needs to pass 32.
        if (c.closeMark && c.seen >= limit && c.seen != previousSeen && context->flattenLevel < 32) {
            previousSeen = c.seen;
            ++context->flattenLevel;
            continue;
        }
        while (c.polygons > 0 && c.total > limit) {
            c.total -= c.counts[--c.polygons];
            c.counts[c.polygons] = 0;
        }
        break;
    }
    context->flattenLevel = savedLevel;
    c.counts[c.polygons] = 0;
    *outPointTotal = c.total;
    *outPolygonCount = c.closeMark ? c.polygons : 0;
    if (outGroupCount)
        *outGroupCount = c.groups[c.group] > 0 ? c.group + 1 : c.group;
    return 1;
}

int GduFlattenCurve(const ScaledDC* sdc, const POINT* curve, POINT* out, int flattenLevel)
{
    POINT corners[2];
    gduCurveBox(curve, corners);
    if (sdc)
        SdcLPtoDP(sdc, corners, corners, 2);
    const int steps = gduCurveSteps(corners, flattenLevel);
    return CrvFlattenBezier(curve, out, steps);
}

void GduPolygonBounds(const ScaledDC* sdc, const POINT* points, int count, WorldRect* out)
{
    WorldRect r{0, 0, 0, 0};
    if (count > 0) {
        r = {points[0].x, points[0].y, points[0].x, points[0].y};
        for (int i = 1; i < count; ++i) {
            r.left = std::min(r.left, points[i].x);
            r.right = std::max(r.right, points[i].x);
            r.top = std::max(r.top, points[i].y);
            r.bottom = std::min(r.bottom, points[i].y);
        }
    }
    bool swap = false;
    if (sdc) {
        if (sdc->isMetafile)
            swap = true;
        else
            swap = (sdc->windowExtY > 0 && sdc->viewportExtY > 0) ||
                   (sdc->windowExtY < 0 && sdc->viewportExtY < 0);
    }
    if (swap)
        std::swap(r.top, r.bottom);
    *out = r;
}

void GduAddDrawnBounds(const WorldRect* rect)
{
    WorldRect* target = gduState().drawnBounds;
    if (!target || !rect)
        return;
    target->left = std::min({target->left, rect->left, rect->right});
    target->right = std::max({target->right, rect->left, rect->right});
    target->top = std::max({target->top, rect->top, rect->bottom});
    target->bottom = std::min({target->bottom, rect->top, rect->bottom});
}

WorldRect* GduSetDrawnBounds(WorldRect* rect)
{
    WorldRect* previous = gduState().drawnBounds;
    gduState().drawnBounds = rect;
    return previous;
}

namespace {

// |window| / |viewport| x |n|, truncated toward zero, at least 1.
int worldOfPixels(int32_t window, int32_t viewport, int n)
{
    int64_t v = std::llabs(int64_t(viewport));
    if (v == 0)
        return 1;
    int64_t w = std::llabs(int64_t(window)) * std::llabs(int64_t(n)) / v;
    return static_cast<int>(std::clamp<int64_t>(w, 1, 2147483647));
}

} // namespace

int GduDevicePixelWidth(const ScaledDC* sdc, int n)
{
    return worldOfPixels(sdc->windowExtX, sdc->viewportExtX, n);
}

int GduDevicePixelHeight(const ScaledDC* sdc, int n)
{
    return worldOfPixels(sdc->windowExtY, sdc->viewportExtY, n);
}

namespace {

RECT normalised(const RECT& r)
{
    return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                std::max(r.top, r.bottom)};
}

bool listVisible(GduDrawContext* context, const WorldRect& bounds)
{
    ScaledDC* sdc = context->dc;
    int technology = GduDeviceTechnology(sdc->hdc);
    if (technology == DT_METAFILE || (technology == DT_RASPRINTER && context->banded))
        return true;
    if (technology == DT_RASDISPLAY) {
        RECT r{bounds.left, bounds.top, bounds.right, bounds.bottom};
        r.right = LONG(std::min<int64_t>(int64_t(r.right) + GduDevicePixelWidth(sdc, 1), 2147483647));
        r.top = LONG(std::min<int64_t>(int64_t(r.top) + GduDevicePixelHeight(sdc, 1), 2147483647));
        return SdcRectVisible(sdc, &r) != 0;
    }
    RECT clip{};
    SdcGetClipBox(sdc, &clip);
    RECT a = normalised(RECT{bounds.left, bounds.top, bounds.right, bounds.bottom});
    RECT b = normalised(clip);
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

} // namespace

int GduDrawPolygons(GduDrawContext* context, const POINT* points, const INT* counts,
                    int polygonCount, int pointTotal)
{
    if (pointTotal < 2 || polygonCount < 1 || !context || !context->dc)
        return 1;
    WorldRect bounds;
    GduPolygonBounds(context->dc, points, pointTotal, &bounds);
    GduAddDrawnBounds(&bounds);
    if (!listVisible(context, bounds))
        return 1;
    if (polygonCount == 1)
        return SdcPolygon(context->dc, points, pointTotal);
    return SdcPolyPolygon(context->dc, points, counts, polygonCount);
}

int GduDrawPolyline(ScaledDC* sdc, const POINT* points, int count)
{
    if (count < 2)
        return 1;
    WorldRect bounds;
    GduPolygonBounds(sdc, points, count, &bounds);
    GduAddDrawnBounds(&bounds);
    return SdcPolyline(sdc, points, count);
}

GduSavedBuffers* GduSwapOutPolygonBuffers()
{
    GduState& s = gduState();
    MemHandle saved = MemAlloc(1, 0, sizeof(GduSavedBuffers));
    auto* record = static_cast<GduSavedBuffers*>(MemLock(saved, 0));
    MemHandle points = MemAlloc(1, 0, GduMaxPolygonPoints * sizeof(POINT));
    MemHandle counts = MemAlloc(1, 0, (GduMaxPolygonCount + 1) * sizeof(INT));
    if (!record || !points || !counts) {
        MemFree(saved);
        MemFree(points);
        MemFree(counts);
        return nullptr;
    }
    record->self = saved;
    record->pointsHandle = s.bufferHandles[0];
    record->countsHandle = s.bufferHandles[1];
    record->points = s.polygonPoints;
    record->counts = s.polygonCounts;
    s.bufferHandles[0] = points;
    s.bufferHandles[1] = counts;
    s.polygonPoints = static_cast<POINT*>(MemLock(points, 0));
    s.polygonCounts = static_cast<INT*>(MemLock(counts, 0));
    return record;
}

void GduRestorePolygonBuffers(GduSavedBuffers* saved)
{
    if (!saved)
        return;
    GduState& s = gduState();
    MemFree(s.bufferHandles[0]);
    MemFree(s.bufferHandles[1]);
    s.bufferHandles[0] = saved->pointsHandle;
    s.bufferHandles[1] = saved->countsHandle;
    s.polygonPoints = saved->points;
    s.polygonCounts = saved->counts;
    MemFree(saved->self);
}
