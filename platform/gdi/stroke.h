// The pixels a pen covers along polylines in device units: Bresenham lines for one-pixel
// pens (with style dashes and, in OPAQUE mode, the gaps in the background colour), polygons
// with caps and joins for wide pens. Shapes paint their fill minus these pixels so every pixel
// is touched once, which keeps XOR drawing reversible.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/gdi/shapes.h"

#include <vector>

namespace platform {

class PenObject;

class Stroker {
public:
    explicit Stroker(DeviceContext& dc);
    // A stroker that gathers a one-pixel pen's pixels in `lentPixels` (emptied first), so a
    // caller that strokes often reuses its memory.
    Stroker(DeviceContext& dc, std::vector<POINT>& lentPixels);
    Stroker(const Stroker&) = delete;
    Stroker& operator=(const Stroker&) = delete;

    bool isNull() const { return m_null; }
    // The pen width in device pixels (1 for cosmetic pens).
    int deviceWidth() const { return m_width; }
    bool insideFrame() const { return m_insideFrame; }

    // Adds a polyline in device pixels; closed polylines join their last point to the first.
    void addPolyline(const POINT* points, size_t count, bool closed);

    // Paints what was added, with the pen's colour and the DC's ROP2.
    void paint();
    // The pixels the pen covers (without gap pixels), at least those in the DC's clip box:
    // nothing outside it is ever painted. Add nothing after asking.
    const RegionData& coverage();
    // Coverage including the gaps of a styled pen drawn in OPAQUE mode.
    const RegionData& fullCoverage();

private:
    void addCosmetic(const POINT* points, size_t count, bool closed);
    void addWide(const POINT* points, size_t count, bool closed);
    void addWideSolid(const std::vector<PointF>& points, bool closed);
    void finish();
    void advanceDash(size_t pixels);
    // One-pixel pens without regions: the pixels go straight to the surface.
    void paintPixels(const RealizedBrush& pen);

    DeviceContext& m_dc;
    const PenObject* m_pen = nullptr;
    bool m_null = true;
    bool m_cosmetic = true;
    bool m_insideFrame = false;
    int m_width = 1;
    std::vector<DWORD> m_dashes; // on, off, on, off ... in pixels; empty = solid
    size_t m_dashIndex = 0;
    DWORD m_dashLeft = 0;
    std::vector<POINT> m_ownPixels; // used when no list is lent
    std::vector<POINT>& m_onPixels;
    std::vector<POINT> m_gapPixels;
    size_t m_drawnSegments = 0; // segments that produced pixels; past one they may overlap
    std::vector<POINT> m_polygonPoints; // 28.4, for wide pens
    std::vector<INT> m_polygonCounts;
    bool m_finished = false;
    RegionData m_on;
    RegionData m_gaps;
    RegionData m_full;
};

// How many pixels a line has, how many of them come before the part that was produced, and
// how many were produced.
struct LineRun {
    size_t total;
    size_t skipped;
    size_t drawn;
};

// Appends the pixels of the line from a to b, excluding b, whose position along the line's
// major axis lies inside `limit`.
LineRun LinePixels(POINT a, POINT b, const RECT& limit, std::vector<POINT>& out);

// A region from single pixels (in any order, repeats allowed).
RegionData RegionFromPixels(const std::vector<POINT>& pixels);

// Paints a region given in device units of the DC, clipped.
void DcPaintRegion(DeviceContext& dc, const RegionData& region, const RealizedBrush& brush, int rop2);

} // namespace platform
