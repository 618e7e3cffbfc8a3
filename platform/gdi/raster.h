// Raster helpers shared by the drawing and transfer files: raster operations on raw pixels,
// clip rectangles by row, and span filling.
#pragma once

#include "platform/gdi/dc.h"

#include <vector>

namespace platform {

class RegionData;

// ROP2: the code minus one is a truth table indexed by (pen bit * 2 + destination bit).
inline uint32_t Rop2Apply(int rop2, uint32_t pen, uint32_t dst)
{
    switch (rop2) {
    case R2_BLACK: return 0;
    case R2_NOTMERGEPEN: return ~(pen | dst);
    case R2_MASKNOTPEN: return ~pen & dst;
    case R2_NOTCOPYPEN: return ~pen;
    case R2_MASKPENNOT: return pen & ~dst;
    case R2_NOT: return ~dst;
    case R2_XORPEN: return pen ^ dst;
    case R2_NOTMASKPEN: return ~(pen & dst);
    case R2_MASKPEN: return pen & dst;
    case R2_NOTXORPEN: return ~(pen ^ dst);
    case R2_NOP: return dst;
    case R2_MERGENOTPEN: return ~pen | dst;
    case R2_COPYPEN: return pen;
    case R2_MERGEPENNOT: return pen | ~dst;
    case R2_MERGEPEN: return pen | dst;
    default: return ~0u; // R2_WHITE
    }
}

// ROP3: the code's high byte is a truth table indexed by (pattern * 4 + source * 2 + dest).
inline uint32_t Rop3Apply(uint8_t code, uint32_t pattern, uint32_t source, uint32_t dest)
{
    uint32_t result = 0;
    for (int index = 0; index < 8; ++index) {
        if (!(code & (1 << index)))
            continue;
        uint32_t p = (index & 4) ? pattern : ~pattern;
        uint32_t s = (index & 2) ? source : ~source;
        uint32_t d = (index & 1) ? dest : ~dest;
        result |= p & s & d;
    }
    return result;
}

// Whether a ROP3 code reads the pattern or the source.
inline bool Rop3UsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
inline bool Rop3UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }

// The rectangles of a clip region, searched by row.
class ClipView {
public:
    explicit ClipView(const RegionData& region);
    // Calls f(x0, x1) for the parts of span [x0, x1) of row y inside the clip.
    template <class F>
    void forSpan(int y, int x0, int x1, F&& f) const
    {
        size_t i = firstRectFor(y);
        for (; i < m_rects.size() && m_rects[i].top <= y; ++i) {
            const RECT& r = m_rects[i];
            if (r.bottom <= y)
                continue;
            int a = x0 > r.left ? x0 : r.left;
            int b = x1 < r.right ? x1 : r.right;
            if (a < b)
                f(a, b);
        }
    }
    // Calls f(x0, x1) for the parts of span [x0, x1) of row y outside the region.
    template <class F>
    void forSpanOutside(int y, int x0, int x1, F&& f) const
    {
        int from = x0;
        size_t i = firstRectFor(y);
        for (; i < m_rects.size() && m_rects[i].top <= y && from < x1; ++i) {
            const RECT& r = m_rects[i];
            if (r.bottom <= y || r.right <= from)
                continue;
            if (r.left >= x1)
                break;
            if (r.left > from)
                f(from, static_cast<int>(r.left));
            from = r.right;
        }
        if (from < x1)
            f(from, x1);
    }
    bool contains(int x, int y) const;
    RECT bounds() const { return m_bounds; }
    bool empty() const { return m_rects.empty(); }

private:
    size_t firstRectFor(int y) const;
    std::vector<RECT> m_rects; // pixman order: bands top to bottom, left to right
    RECT m_bounds{0, 0, 0, 0};
};

// Fills [x0, x1) of row y of the surface with the brush and ROP2 (no clipping).
void FillSpan(Surface& surface, int y, int x0, int x1, const RealizedBrush& brush, int rop2);
// Combines one pixel with `pen` by ROP2 (no clipping).
inline void PlotPixel(Surface& surface, int x, int y, uint32_t pen, int rop2)
{
    uint32_t dst = surface.getPixel(x, y);
    surface.setPixel(x, y, Rop2Apply(rop2, pen, dst) & surface.pixelMask());
}

// The raw pixel of `colour` on the DC's surface (PALETTEINDEX through the DC's palette).
uint32_t DcPixel(DeviceContext& dc, COLORREF colour);
// DcFillPolygons leaving out the pixels of `except` (device units), which a pen covers.
void DcFillPolygonsExcept(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                          int fillMode, const RealizedBrush& brush, int rop2, const RegionData& except);
// Fills a rectangle in device units with the brush and ROP2, clipped.
void DcFillRect(DeviceContext& dc, const RECT& device, const RealizedBrush& brush, int rop2);

} // namespace platform
