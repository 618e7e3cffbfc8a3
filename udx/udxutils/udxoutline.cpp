#include "udx/udxutils/udxoutline.h"

#include "fills/fillrecords.h"
#include "gdiutils/gdiutils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct ExpandState {
    WUdxStage* stage;
    const ColorValue* colour;
    UdxResult result;
};

int CALLBACK fillContour(const POINT* points, int count, void* data)
{
    auto* state = static_cast<ExpandState*>(data);
    if (count < 3)
        return 1;
    UdxResult result = state->stage->FillPolygon(points, count, state->colour);
    if (result != UdxOk && state->result == UdxOk)
        state->result = result;
    return 1;
}

bool draws(const OutlineRecord* outline)
{
    return outline && (outline->flags & OutlineKindMask) != OutlineKindNone && !(outline->flags & 1);
}

} // namespace

int UdxOutlineIsThick(WUdxStage* stage, int limit, const OutlineRecord* outline)
{
    if (!draws(outline))
        return 0;
    if (limit < 0)
        limit = stage ? stage->GetThinLineLimit() : 8;
    // The nib's larger world extent, measured on the device.
    const double scale = MatGetMaxScale(&outline->penMatrix);
    const double width = std::fabs(double(outline->width)) * (scale > 0 ? scale : 1.0);
    POINT vector[2] = {{0, 0}, {static_cast<LONG>(std::min(width, 1e9)), 0}};
    POINT device[2] = {vector[0], vector[1]};
    if (stage && !stage->WorldToDevice(2, vector, device))
        return 1;
    if (!stage) {
        device[1].x = vector[1].x / 2540;
        device[0].x = 0;
    }
    const long long deviceWidth = std::llabs(static_cast<long long>(device[1].x) - device[0].x);
    return deviceWidth > limit || outline->dashCount > 0 || outline->startArrow || outline->endArrow ? 1 : 0;
}

int UdxExpandOutline(WUdxStage* stage, const BYTE* types, const POINT* points, int count,
                     const OutlineRecord* outline, int flattenLevel, Angle miterLimit)
{
    if (!draws(outline) || count < 2)
        return 1;
    if (!UdxOutlineIsThick(stage, -1, outline))
        return stage->StrokePathRaw(points, types, count, &outline->color) == UdxOk ? 1 : 0;
    // The geometry builds the outline's polygons (segments, joins, caps, dashes, arrowheads) in
    // world units; each comes back here and is filled through the stage in the winding mode.
    ExpandState state = {stage, &outline->color, UdxOk};
    stage->SetFillMode(1);
    GduDrawOutline(nullptr, types, points, count, outline, flattenLevel, miterLimit, fillContour, &state);
    stage->RestoreFillMode();
    return state.result == UdxOk ? 1 : 0;
}

LONG UdxOutlineExtent(const OutlineRecord* outline)
{
    if (!draws(outline))
        return 0;
    double reach = outline->width;
    if (outline->stretch > 100)
        reach = reach * outline->stretch / 100;
    if (outline->flags & OutlineFollowsPenMatrix) {
        // The vector (reach, reach) through the matrix's linear part.
        const AffineMatrix& m = outline->penMatrix;
        POINT ends[2] = {{0, 0}, {static_cast<LONG>(std::min(reach, 1e9)), static_cast<LONG>(std::min(reach, 1e9))}};
        MatTransformPoints(ends, &m, 2);
        reach = std::hypot(double(ends[1].x) - ends[0].x, double(ends[1].y) - ends[0].y);
    }
    return static_cast<LONG>(std::min(reach, 2e9));
}
