// The area an item covers once its outline is drawn: a terminal stage that the resource scan
// keeps, through which outlines are expanded into the polygons a plain device would fill, whose
// points only widen a running box. Miters are always built and arrowheads, caps and dashes
// counted, so the box holds everything the outline paints.
#pragma once

#include "udx/udxstage.h"

class WUdxBoundsStage : public WUdxStage {
public:
    WUdxBoundsStage() = default;

    // The box of the path's outline into *extent; without an outline to draw, the given bounds
    // (the points' box when there are none). 100 when the outline cannot be expanded.
    UdxResult DrawPath(const UdxAttributePair* pair, int count, const POINT* points, const BYTE* types,
                       const WorldRect* bounds, WorldRect* extent) override;
    int WorldToDevice(int count, const POINT* in, POINT* out) override;
    int DeviceToWorld(int count, const POINT* in, POINT* out) override;
    int GetThinLineLimit() override;
    int SetFillMode(int mode) override;
    int RestoreFillMode() override;
    UdxResult FillPolygon(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePolyline(const POINT* points, int count, const ColorValue* colour) override;
    UdxResult StrokePathRaw(const POINT* points, const BYTE* types, int count, const ColorValue* colour) override;

    // ---- Operations added by the bounds stage ----
    // The rectangle grown by half the outline's reach on every side (rounded up).
    void MeasureOutlinedRect(const WorldRect& rect, const OutlineRecord* outline, WorldRect* out) const;
    // The box of the rectangle's corners under the matrix (null: the identity).
    void MeasureMappedRect(const WorldRect& rect, const AffineMatrix* matrix, WorldRect* out) const;

private:
    void widen(const POINT* points, int count);

    WorldRect m_running = {};
};
