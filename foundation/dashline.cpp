// The dotted polyline of the scaled device context.
#include "foundation/dashline.h"

#include "foundation/look3d.h"
#include "platform/gdi/gdi.h"

namespace {

constexpr int kDashLength = 3; // device pixels of a dash and of a gap

// The dash state carried from segment to segment.
struct DshWalk {
    ScaledDC* sdc;
    bool penDown;
    int counter;
    POINT dashStart; // device coordinates
};

void dshDrawDash(DshWalk& walk, POINT end)
{
    POINT world[2];
    POINT device[2] = {walk.dashStart, end};
    SdcDPtoLP(walk.sdc, device, world, 2);
    SdcMoveTo(walk.sdc, world[0].x, world[0].y, nullptr);
    SdcLineTo(walk.sdc, world[1].x, world[1].y);
}

// One pixel of the walk.
void dshStep(DshWalk& walk, POINT pixel)
{
    if (--walk.counter > 0)
        return;
    walk.counter = kDashLength;
    if (walk.penDown)
        dshDrawDash(walk, pixel);
    else
        walk.dashStart = pixel;
    walk.penDown = !walk.penDown;
}

// The pixels from a up to but not including b, as the system's line walk visits them.
void dshWalkLine(DshWalk& walk, POINT a, POINT b)
{
    int dx = b.x - a.x, dy = b.y - a.y;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    POINT p = a;
    if (ax >= ay) {
        int error = ax / 2;
        for (int i = 0; i < ax; ++i) {
            dshStep(walk, p);
            p.x += sx;
            error -= ay;
            if (error < 0) {
                p.y += sy;
                error += ax;
            }
        }
    } else {
        int error = ay / 2;
        for (int i = 0; i < ay; ++i) {
            dshStep(walk, p);
            p.y += sy;
            error -= ax;
            if (error < 0) {
                p.x += sx;
                error += ay;
            }
        }
    }
}

// A solid pen record like the selected pen.
LOGPEN dshSolidLike(HDC hdc)
{
    LOGPEN pen = {PS_SOLID, {1, 0}, RGB(0, 0, 0)};
    GetObject(GetCurrentObject(hdc, OBJ_PEN), sizeof(pen), &pen);
    pen.lopnStyle = PS_SOLID;
    return pen;
}

} // namespace

int DotPenPolyline(ScaledDC* sdc, const POINT* points, int count)
{
    if (count < 2)
        return 0;
    SdcMoveTo(sdc, points[0].x, points[0].y, nullptr);
    DshWalk walk = {sdc, true, kDashLength, {0, 0}};
    for (int i = 1; i < count; ++i) {
        UiPen pen(sdc->hdc, dshSolidLike(sdc->hdc));
        POINT world[2];
        SdcGetCurrentPosition(sdc, &world[0]);
        world[1] = points[i];
        POINT device[2];
        SdcLPtoDP(sdc, world, device, 2);
        walk.dashStart = device[0];
        dshWalkLine(walk, device[0], device[1]);
        if (walk.penDown)
            dshDrawDash(walk, device[1]);
        SdcMoveTo(sdc, points[i].x, points[i].y, nullptr);
    }
    return 1;
}
