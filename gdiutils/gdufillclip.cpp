// Clips of complex fills: the pipeline's own clip path when it clips on the device, else a GDI
// region of the shape's polygons inside a saved state of the scaled DC; and the curve flattener
// that measures its steps after a caller's point transform.
#include "gdiutils/gdiutils_internal.h"


#include <algorithm>
#include <new>

namespace {

bool regionAllowed(GduDrawContext* context, int pointCount, int polygonCount)
{
    HDC dc = context->dc->hdc;
    const int technology = GduDeviceTechnology(dc);
    const int setting = GduUseCount() > 0 ? GduClippingForFills() : context->fillClipping;
    if (technology == DT_RASPRINTER) {
        if (!(setting & 2))
            return false;
    } else if (GetObjectType(dc) == OBJ_ENHMETADC) {
        if (!(setting & 4))
            return false;
    } else if (!(setting & 1)) {
        return false;
    }
    const bool printer = technology == DT_RASPRINTER;
    return pointCount < (printer ? 600 : 1000) && polygonCount < (printer ? 30 : 50);
}

} // namespace

int GduSelectPolygonClip(GduDrawContext* context, const POINT* points, int pointCount,
                         int polygonCount, const INT* counts)
{
    ScaledDC* sdc = context->dc;
    if (!SdcSaveDC(sdc))
        return 0;
    HRGN region = nullptr;
    auto giveUp = [&]() {
        SdcRestoreDC(sdc, -1);
        if (region)
            DeleteObject(region);
        return 0;
    };
    POINT* work = gduState().clipWork;
    if (!work || pointCount <= 0 || polygonCount <= 0 || !regionAllowed(context, pointCount, polygonCount))
        return giveUp();
    int fx, fy;
    gduScalingFactor(sdc->hdc, &fx, &fy);
    SdcLPtoDPClamped(sdc, points, work, pointCount);
    for (int i = 0; i < pointCount; ++i) {
        if (fx != 1 && fy != 1) {
            work[i].x = (work[i].x + 1) / fx;
            work[i].y = (work[i].y + 1) / fy;
        }
        work[i].x = std::clamp<LONG>(work[i].x, -32768, 32767);
        work[i].y = std::clamp<LONG>(work[i].y, -32768, 32767);
    }
    // Two polygons starting at one point would merge into one region figure: no clip.
    int at = 0;
    for (int i = 0; i < polygonCount; ++i) {
        int other = 0;
        for (int j = 0; j < i; ++j) {
            if (work[at].x == work[other].x && work[at].y == work[other].y)
                return giveUp();
            other += counts[j];
        }
        at += counts[i];
    }
    if (polygonCount == 1)
        region = CreatePolygonRgn(work, pointCount, context->polyFillMode);
    else
        region = CreatePolyPolygonRgn(work, counts, polygonCount, context->polyFillMode);
    if (!region)
        return giveUp();
    RECT box;
    SdcGetClipBox(sdc, &box);
    POINT corners[2] = {{box.left, box.top}, {box.right, box.bottom}};
    SdcLPtoDP(sdc, corners, corners, 2);
    HRGN rect = CreateRectRgn(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
    if (rect) {
        CombineRgn(region, region, rect, RGN_AND);
        DeleteObject(rect);
    }
    if (SelectClipRgn(sdc->hdc, region) == ERROR)
        return giveUp();
    DeleteObject(region);
    return 1;
}

int GduRestorePolygonClip(GduDrawContext* context, int value)
{
    if (!value)
        return 0;
    SdcRestoreDC(context->dc, -1);
    return 1;
}

GduFillClip* GduBeginFillClip(GduDrawContext* context, int count, const POINT* points,
                              const BYTE* types, const POINT* polygonPoints, int pointCount,
                              int polygonCount, const INT* counts)
{
    auto* clip = new (std::nothrow) GduFillClip{0, 0};
    if (!clip)
        return nullptr;
    // While the pipeline clips on the device, the shape is pushed onto its clip path (a region
    // here would widen that clip to its box); otherwise a region of the polygons serves.
    GduClipState* state = context->clipState;
    if (state && state->isClipPathOnDevice && state->isClipPathOnDevice(state->stage)) {
        if (state->pushPathClip && state->pushPathClip(state->stage, count, points, types) == 0) {
            clip->kind = 1;
            return clip;
        }
        delete clip;
        return nullptr;
    }
    bool groups = false;
    for (int i = 0; i < count && !groups; ++i)
        groups = (types[i] & GduNodeNewGroup) != 0;
    if (!groups) {
        int value = GduSelectPolygonClip(context, polygonPoints, pointCount, polygonCount, counts);
        if (value) {
            clip->kind = 2;
            clip->value = value;
            return clip;
        }
    }
    delete clip;
    return nullptr;
}

int GduEndFillClip(GduDrawContext* context, GduFillClip* clip)
{
    if (!clip)
        return 0;
    int released = 0;
    if (clip->kind == 2) {
        released = GduRestorePolygonClip(context, clip->value);
    } else if (clip->kind == 1) {
        GduClipState* state = context->clipState;
        released = state && state->popClip && state->popClip(state->stage) == 0 ? 1 : 0;
    }
    delete clip;
    return released;
}

int GduFlattenCurveMapped(const GduTransformHook* hook, const POINT* curve, POINT* out,
                          int flattenLevel)
{
    POINT box[2];
    gduCurveBox(curve, box);
    if (hook && hook->proc) {
        POINT mapped[2];
        hook->proc(2, box, mapped, 2, hook->data);
        box[0] = mapped[0];
        box[1] = mapped[1];
    }
    const int steps = gduCurveSteps(box, flattenLevel);
    // Halving in double precision, each on-curve point rounded half away from zero.
    double px[4], py[4];
    for (int i = 0; i < 4; ++i) {
        px[i] = curve[i].x;
        py[i] = curve[i].y;
    }
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps, u = 1 - t;
        double x = u * u * u * px[0] + 3 * u * u * t * px[1] + 3 * u * t * t * px[2] + t * t * t * px[3];
        double y = u * u * u * py[0] + 3 * u * u * t * py[1] + 3 * u * t * t * py[2] + t * t * t * py[3];
        out[i] = {gduRound(x), gduRound(y)};
    }
    return steps;
}
