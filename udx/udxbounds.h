// The area an item covers once its outline is drawn: a terminal stage that the resource scan
// keeps, through which outlines are expanded into the polygons a plain device would fill, whose
// points only widen a running box. Miters are always built and arrowheads, caps and dashes
// counted, so the box holds everything the outline paints.
#pragma once

#include "udx/udxstage.h"

#include <vector>

class WUdxBoundsStage : public WUdxStage {
public:
    WUdxBoundsStage() = default;

    // The box of the path's outline into *extent; without an outline to draw, the given bounds
    // (the points' box when there are none). 100 when the outline cannot be expanded.
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    // The shape as a path in the stage's work buffers, measured as DrawPath measures it: 0, or
    // 0 with nothing measured when the shape gives no nodes; 201 when the buffers cannot grow.
    UdxResult DrawRectangle(const UdxAttributePair* pair, LONG cx, LONG cy, LONG width, LONG height, LONG radius,
                            Angle rotation, const WorldRect* bounds, WorldRect* extent) override;
    UdxResult DrawEllipse(const UdxAttributePair* pair, LONG cx, LONG cy, LONG rx, LONG ry, Angle start, Angle end,
                          int closing, LONG further, const WorldRect* bounds, WorldRect* extent) override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int GetThinLineLimit() override;
    int SetFillMode(int mode) override;
    int RestoreFillMode() override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;

    // ---- Operations added by the bounds stage ----
    // The rectangle grown by half the outline's reach on every side (rounded up); 0.
    UdxResult MeasureOutlinedRect(const WorldRect& rect, const OutlineRecord* outline, WorldRect* out);
    // The box of the rectangle's corners under the matrix (null: the identity); 0, or 100
    // without an out rectangle.
    UdxResult MeasureMappedRect(const WorldRect& rect, const AffineMatrix* matrix, WorldRect* out);

private:
    void widen(const POINT* points, int count);
    // The box's corners through WorldToDevice.
    void toDevice(WorldRect* box);
    // The work buffers with room for count nodes; they only grow.
    bool reserve(int count);

    WorldRect m_running = {};
    std::vector<POINT> m_points;
    std::vector<BYTE> m_types;
};
