// Raster helpers shared by the drawing and transfer files: raster operations on raw pixels,
// clip rectangles by row, and span filling.
#pragma once

#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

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

// Whether a ROP2 stores one value whatever the pixel held: modes that do not read the
// destination.
inline bool Rop2IgnoresDestination(int rop2)
{
    return rop2 == R2_COPYPEN || rop2 == R2_NOTCOPYPEN || rop2 == R2_BLACK || rop2 == R2_WHITE;
}

// Whether applying a ROP2 twice with the same pen gives what applying it once gives, so a pixel
// painted twice looks as if painted once.
inline bool Rop2Idempotent(int rop2)
{
    switch (rop2) {
    case R2_BLACK:
    case R2_WHITE:
    case R2_COPYPEN:
    case R2_NOTCOPYPEN:
    case R2_NOP:
    case R2_MASKPEN:
    case R2_MERGEPEN:
    case R2_MASKNOTPEN:
    case R2_MERGENOTPEN:
        return true;
    default:
        return false;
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

// The ROP2 that a ROP3 code which does not read the source applies to (pattern, destination).
inline int Rop3AsRop2(uint8_t code) { return 1 + ((code & 0x03) | ((code >> 2) & 0x0C)); }

// A ROP3 code as masks for a branch-free evaluation of its truth table on whole words: the
// table is split on the pattern, then the source, then the destination, each split a
// multiplexer (a ^ (x & (a ^ b))) whose leaves are all-zero or all-one words.
struct Rop3Masks {
    explicit Rop3Masks(uint8_t code)
    {
        for (int i = 0; i < 8; ++i)
            leaf[i] = (code >> i) & 1 ? ~0u : 0u;
    }
    uint32_t operator()(uint32_t p, uint32_t s, uint32_t d) const
    {
        auto pick = [](uint32_t x, uint32_t a, uint32_t b) { return a ^ (x & (a ^ b)); };
        uint32_t p0 = pick(s, pick(d, leaf[0], leaf[1]), pick(d, leaf[2], leaf[3]));
        uint32_t p1 = pick(s, pick(d, leaf[4], leaf[5]), pick(d, leaf[6], leaf[7]));
        return pick(p, p0, p1);
    }
    uint32_t leaf[8];
};

// The rectangles of a clip region, searched by row. The view reads the region's own rectangle
// list, so the region must outlive it and stay unchanged while it is used.
class ClipView {
public:
    explicit ClipView(const RegionData& region);
    ClipView(RegionData&&) = delete;
    // Calls f(x0, x1) for the parts of span [x0, x1) of row y inside the clip.
    template <class F>
    void forSpan(int y, int x0, int x1, F&& f) const
    {
        if (m_count == 1) {
            // The common case of one rectangle needs no search.
            const pixman_box32_t& r = m_boxes[0];
            if (y < r.y1 || y >= r.y2)
                return;
            int a = x0 > r.x1 ? x0 : r.x1;
            int b = x1 < r.x2 ? x1 : r.x2;
            if (a < b)
                f(a, b);
            return;
        }
        size_t i = firstRectFor(y);
        for (; i < m_count && m_boxes[i].y1 <= y; ++i) {
            const pixman_box32_t& r = m_boxes[i];
            if (r.y2 <= y)
                continue;
            if (r.x1 >= x1)
                break;
            int a = x0 > r.x1 ? x0 : r.x1;
            int b = x1 < r.x2 ? x1 : r.x2;
            if (a < b)
                f(a, b);
        }
    }
    // Calls f(top, bottom, left, right) for each rectangle of the region within `area`; the
    // rectangles do not overlap, so painting each paints the region's part of the area once.
    template <class F>
    void forBoxes(const RECT& area, F&& f) const
    {
        for (size_t i = firstRectFor(area.top); i < m_count && m_boxes[i].y1 < area.bottom; ++i) {
            const pixman_box32_t& r = m_boxes[i];
            int top = std::max<int>(r.y1, area.top), bottom = std::min<int>(r.y2, area.bottom);
            int left = std::max<int>(r.x1, area.left), right = std::min<int>(r.x2, area.right);
            if (top < bottom && left < right)
                f(top, bottom, left, right);
        }
    }
    // Calls f(x0, x1) for the parts of span [x0, x1) of row y outside the region.
    template <class F>
    void forSpanOutside(int y, int x0, int x1, F&& f) const
    {
        int from = x0;
        size_t i = firstRectFor(y);
        for (; i < m_count && m_boxes[i].y1 <= y && from < x1; ++i) {
            const pixman_box32_t& r = m_boxes[i];
            if (r.y2 <= y || r.x2 <= from)
                continue;
            if (r.x1 >= x1)
                break;
            if (r.x1 > from)
                f(from, static_cast<int>(r.x1));
            from = r.x2;
        }
        if (from < x1)
            f(from, x1);
    }
    bool contains(int x, int y) const;
    RECT bounds() const { return m_bounds; }
    bool empty() const { return m_count == 0; }
    // One rectangle: the bounds are the whole clip.
    bool isRectangle() const { return m_count == 1; }

private:
    size_t firstRectFor(int y) const;
    const pixman_box32_t* m_boxes = nullptr; // pixman order: bands top to bottom, left to right
    size_t m_count = 0;
    RECT m_bounds{0, 0, 0, 0};
};

// A brush tile laid out in a surface's own pixel format, one row per tile row, over the
// columns [x0, x1) that spans may reach, so that the pattern of any span is a run of memory
// at the same column offsets as the surface row. Rows are built when first asked for.
class PatternRows {
public:
    PatternRows(const Surface& surface, const RealizedBrush& brush, int x0, int x1);
    // The packed pixels of the brush for surface row y; column x lies where it lies in a
    // surface row whose column base() starts the buffer.
    const uint8_t* row(int y);
    // The first column of the rows; at a byte boundary of the surface format.
    int base() const { return m_base; }
    // The column after the last one the rows hold.
    int end() const { return m_base + m_tile->width(); }

private:
    const RealizedBrush& m_brush;
    int m_base = 0;
    std::unique_ptr<Surface> m_tile;
    std::vector<bool> m_built;
};

// Paints spans through a ROP2 on rows of surface memory, with one pen value or a brush.
class SpanPainter {
public:
    SpanPainter(Surface& surface, uint32_t pen, int rop2);
    // A brush over the columns [x0, x1) that spans will lie in. With `honourMask` false the
    // transparent pixels of a hatch are painted too, as raster operations read the pattern.
    SpanPainter(Surface& surface, const RealizedBrush& brush, int rop2, int x0, int x1,
                bool honourMask = true);
    // Paints [x0, x1) of row y (no clipping).
    void fill(int y, int x0, int x1)
    {
        // Scan conversion paints a short span per row; one stored value is written here, so
        // the loop is inlined where the spans are made.
        if (m_storesValue) {
            uint32_t* d = reinterpret_cast<uint32_t*>(m_surface.row(y));
            for (int x = x0; x < x1; ++x)
                d[x] = m_value;
            return;
        }
        fillRows(y, y + 1, x0, x1);
    }
    // Paints [x0, x1) of the rows [top, bottom) (no clipping).
    void fillRows(int top, int bottom, int x0, int x1);

private:
    // Decides whether every pixel painted takes one value whatever was there.
    void chooseStoredValue();

    Surface& m_surface;
    int m_rop2;
    bool m_storesValue = false; // 32 bits, one value (m_value) that does not read the pixel
    uint32_t m_value = 0;
    const RealizedBrush* m_brush = nullptr; // null for a solid pen
    uint32_t m_pen = 0;
    bool m_masked = false; // a hatch with transparent pixels: painted pixel by pixel
    std::unique_ptr<PatternRows> m_rows;
};

// Stores `value` in every pixel of `box` (surface coordinates, on the surface) of a 32-bit
// surface.
void SurfaceStoreRect32(Surface& surface, const RECT& box, uint32_t value);
// Fills [x0, x1) of row y of the surface with the brush and ROP2 (no clipping).
void FillSpan(Surface& surface, int y, int x0, int x1, const RealizedBrush& brush, int rop2);
// Combines one pixel with `pen` by ROP2 (no clipping).
inline void PlotPixel(Surface& surface, int x, int y, uint32_t pen, int rop2)
{
    uint32_t dst = surface.getPixel(x, y);
    surface.setPixel(x, y, Rop2Apply(rop2, pen, dst) & surface.pixelMask());
}

// Combines single pixels (device units of the DC, each listed once) with `pen` by ROP2, clipped.
void DcPlotPixels(DeviceContext& dc, const std::vector<POINT>& pixels, uint32_t pen, int rop2);
// The raw pixel of `colour` on the DC's surface (PALETTEINDEX through the DC's palette).
uint32_t DcPixel(DeviceContext& dc, COLORREF colour);
// DcFillPolygons leaving out the pixels of `except` (device units), which a pen covers.
void DcFillPolygonsExcept(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                          int fillMode, const RealizedBrush& brush, int rop2, const RegionData& except);
// Fills a rectangle in device units with the brush and ROP2, clipped.
void DcFillRect(DeviceContext& dc, const RECT& device, const RealizedBrush& brush, int rop2);

} // namespace platform
