// Span filling, brush realisation and the raster primitives of dc.h.
#include "platform/gdi/raster.h"

#include "platform/gdi/brush.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/path.h"
#include "platform/gdi/region.h"
#include "platform/gdi/scan.h"

#include <algorithm>

namespace platform {
namespace {

int positiveModulo(int value, int modulus)
{
    int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// One loop per mode, so the mode is not decided again for every pixel.
template <class Op>
void applySolid(uint32_t* first, uint32_t* last, Op op)
{
    for (uint32_t* p = first; p != last; ++p)
        *p = op(*p) & 0xFFFFFF;
}

void fillSolid32(uint32_t* first, uint32_t* last, uint32_t pen, int rop2)
{
    switch (rop2) {
    case R2_XORPEN: applySolid(first, last, [pen](uint32_t d) { return d ^ pen; }); break;
    case R2_NOTXORPEN: applySolid(first, last, [pen](uint32_t d) { return ~(d ^ pen); }); break;
    case R2_NOT: applySolid(first, last, [](uint32_t d) { return ~d; }); break;
    case R2_MASKPEN: applySolid(first, last, [pen](uint32_t d) { return d & pen; }); break;
    case R2_MERGEPEN: applySolid(first, last, [pen](uint32_t d) { return d | pen; }); break;
    default: applySolid(first, last, [pen, rop2](uint32_t d) { return Rop2Apply(rop2, pen, d); }); break;
    }
}

} // namespace

ClipView::ClipView(const RegionData& region) : m_rects(region.rects()), m_bounds(region.box()) {}

size_t ClipView::firstRectFor(int y) const
{
    // Bands are sorted by top; find the first rectangle whose band reaches below y.
    auto it = std::partition_point(m_rects.begin(), m_rects.end(),
                                   [y](const RECT& r) { return r.bottom <= y; });
    return static_cast<size_t>(it - m_rects.begin());
}

bool ClipView::contains(int x, int y) const
{
    bool inside = false;
    forSpan(y, x, x + 1, [&](int, int) { inside = true; });
    return inside;
}

uint32_t RealizedBrush::at(int x, int y) const
{
    if (width == 1 && height == 1)
        return pixels[0];
    return pixels[static_cast<size_t>(positiveModulo(y - origin.y, height) * width +
                                      positiveModulo(x - origin.x, width))];
}

bool RealizedBrush::drawsAt(int x, int y) const
{
    if (opaque.empty())
        return true;
    return opaque[static_cast<size_t>(positiveModulo(y - origin.y, height) * width +
                                      positiveModulo(x - origin.x, width))] != 0;
}

void FillSpan(Surface& surface, int y, int x0, int x1, const RealizedBrush& brush, int rop2)
{
    if (brush.isNull() || x1 <= x0)
        return;
    uint32_t mask = surface.pixelMask();
    bool solid = brush.width == 1 && brush.height == 1 && brush.opaque.empty();
    if (surface.bitCount() == 32) {
        auto* p = reinterpret_cast<uint32_t*>(surface.row(y));
        if (solid && rop2 == R2_COPYPEN) {
            std::fill(p + x0, p + x1, brush.pixels[0]);
            return;
        }
        if (solid) {
            fillSolid32(p + x0, p + x1, brush.pixels[0], rop2);
            return;
        }
        for (int x = x0; x < x1; ++x)
            if (brush.drawsAt(x, y))
                p[x] = Rop2Apply(rop2, brush.at(x, y), p[x]) & mask;
        return;
    }
    for (int x = x0; x < x1; ++x)
        if (brush.drawsAt(x, y))
            PlotPixel(surface, x, y, brush.at(x, y), rop2);
}

uint32_t DcPixel(DeviceContext& dc, COLORREF colour)
{
    Surface* surface = dc.surface();
    if (!surface)
        return 0;
    if ((colour >> 24) == 0x01 && surface->bitCount() > 8)
        colour = DcPalette(dc).colourOf(colour & 0xFFFF);
    else if ((colour >> 24) != 0x01)
        colour &= 0xFFFFFF;
    return surface->pixelFromColour(colour);
}

RealizedBrush DcRealizeSolid(DeviceContext& dc, COLORREF colour)
{
    RealizedBrush brush;
    if (!dc.surface())
        return brush;
    brush.width = brush.height = 1;
    brush.pixels.assign(1, DcPixel(dc, colour));
    return brush;
}

RealizedBrush DcRealizeSelectedBrush(DeviceContext& dc)
{
    auto* brush = dynamic_cast<BrushObject*>(dc.state().brush.object.get());
    return brush ? brush->realize(dc) : RealizedBrush();
}

void DcFillRect(DeviceContext& dc, const RECT& device, const RealizedBrush& brush, int rop2)
{
    Surface* surface = dc.surface();
    if (!surface || brush.isNull())
        return;
    ClipView clip(dc.effectiveClip());
    POINT o = dc.origin();
    int top = std::max(device.top + o.y, clip.bounds().top);
    int bottom = std::min(device.bottom + o.y, clip.bounds().bottom);
    for (int y = top; y < bottom; ++y)
        clip.forSpan(y, device.left + o.x, device.right + o.x,
                     [&](int a, int b) { FillSpan(*surface, y, a, b, brush, rop2); });
}

void DcFillSolidRect(DeviceContext& dc, const RECT& device, COLORREF colour)
{
    DcFillRect(dc, device, DcRealizeSolid(dc, colour), R2_COPYPEN);
}

namespace {

void fillPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                  int fillMode, const RealizedBrush& brush, int rop2, const RegionData* except)
{
    Surface* surface = dc.surface();
    if (!surface || brush.isNull() || polygons <= 0)
        return;
    POINT o = dc.origin();
    int total = 0;
    for (int i = 0; i < polygons; ++i)
        total += std::max(counts[i], 0);
    std::vector<POINT> moved(points, points + total);
    if (o.x || o.y)
        for (POINT& p : moved) {
            p.x += o.x * 16;
            p.y += o.y * 16;
        }
    ClipView clip(dc.effectiveClip());
    if (clip.empty())
        return;
    std::unique_ptr<ClipView> skip;
    if (except) {
        RegionData moved = *except;
        moved.offset(o.x, o.y);
        skip = std::make_unique<ClipView>(moved);
    }
    PolygonScanner scanner(moved.data(), counts, polygons, fillMode);
    scanner.scan(clip.bounds().top, clip.bounds().bottom, [&](int y, int x0, int x1) {
        auto fill = [&](int a, int b) {
            clip.forSpan(y, a, b, [&](int c, int d) { FillSpan(*surface, y, c, d, brush, rop2); });
        };
        if (skip)
            skip->forSpanOutside(y, x0, x1, fill);
        else
            fill(x0, x1);
    });
}

} // namespace

void DcFillPolygons(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                    int fillMode, const RealizedBrush& brush, int rop2)
{
    fillPolygons(dc, points, counts, polygons, fillMode, brush, rop2, nullptr);
}

void DcFillPolygonsExcept(DeviceContext& dc, const POINT* points, const INT* counts, int polygons,
                          int fillMode, const RealizedBrush& brush, int rop2, const RegionData& except)
{
    fillPolygons(dc, points, counts, polygons, fillMode, brush, rop2, &except);
}

namespace {

template <class Plot>
void forMaskBits(DeviceContext& dc, int x, int y, int width, int height, const uint8_t* bits,
                 int stride, Plot&& plot)
{
    Surface* surface = dc.surface();
    if (!surface || !bits || width <= 0 || height <= 0)
        return;
    ClipView clip(dc.effectiveClip());
    POINT o = dc.origin();
    for (int row = 0; row < height; ++row) {
        const uint8_t* line = bits + static_cast<std::ptrdiff_t>(row) * stride;
        int sy = y + o.y + row;
        clip.forSpan(sy, x + o.x, x + o.x + width, [&](int a, int b) {
            for (int sx = a; sx < b; ++sx) {
                int bit = sx - x - o.x;
                if (line[bit >> 3] & (0x80 >> (bit & 7)))
                    plot(*surface, sx, sy);
            }
        });
    }
}

} // namespace

void DcFillMask(DeviceContext& dc, int x, int y, int width, int height, const uint8_t* bits,
                int stride, COLORREF colour, int rop2)
{
    uint32_t pen = DcPixel(dc, colour);
    forMaskBits(dc, x, y, width, height, bits, stride,
                [&](Surface& s, int sx, int sy) { PlotPixel(s, sx, sy, pen, rop2); });
}

Path* DcOpenPath(DeviceContext& dc)
{
    return dc.pathOpen() ? dc.path() : nullptr;
}

} // namespace platform
