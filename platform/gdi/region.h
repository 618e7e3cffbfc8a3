// Region data on pixman: a set of rectangles in device coordinates with value semantics.
// Region objects (HRGN) and clip regions of device contexts both hold one.
#pragma once

#include "platform/gdi/gdiobject.h"

#include <pixman.h>

#include <vector>

namespace platform {

class RegionData {
public:
    RegionData();
    explicit RegionData(const RECT& rect);
    RegionData(const RegionData& other);
    RegionData& operator=(const RegionData& other);
    ~RegionData();

    // Builds the region of polygons with integer vertices under ALTERNATE or WINDING, covering
    // the same pixels as filling the polygons does.
    static RegionData fromPolygons(const POINT* points, const INT* counts, int polygons,
                                   int fillMode);
    // The same for vertices in 1/16 pixel. With `within`, only the part inside that rectangle is
    // built: polygons that lie wholly outside it are left out and rows outside it are not scanned,
    // so a shape far larger than the rectangle costs only its rows there.
    static RegionData fromFixedPolygons(const POINT* points, const INT* counts, int polygons,
                                        int fillMode, const RECT* within = nullptr);
    // The region of a rectangle list, as pixman produces from rows of spans.
    static RegionData fromRects(const std::vector<RECT>& rects);

    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int kind() const;
    RECT box() const;
    bool contains(int x, int y) const;
    bool overlaps(const RECT& rect) const;
    bool equals(const RegionData& other) const;
    std::vector<RECT> rects() const;

    void set(const RECT& rect);
    void offset(int dx, int dy);
    // this = a <mode> b for RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY.
    void combine(const RegionData& a, const RegionData& b, int mode);
    void intersect(const RegionData& other);

    pixman_region32_t* raw() { return &m_region; }
    const pixman_region32_t* raw() const { return &m_region; }

private:
    pixman_region32_t m_region;
};

// The object behind an HRGN.
class RegionObject : public GdiObject {
public:
    explicit RegionObject(RegionData data) : m_data(std::move(data)) {}
    DWORD objectType() const override { return OBJ_REGION; }
    HGDIOBJ selectInto(DeviceContext& dc, HGDIOBJ self, const std::shared_ptr<GdiObject>& me) override;
    RegionData& data() { return m_data; }

private:
    RegionData m_data;
};

HRGN RegionHandle(RegionData data);
RegionObject* RegionFromHandle(HRGN region);

} // namespace platform
