// Drawing and queries of the scaled device context in world coordinates.
#include "foundation/scaleddc.h"

#include "foundation/scaleddc_internal.h"
#include "platform/gdi/font.h"
#include "platform/gdi/text.h"

#include <memory>
#include <new>

namespace {

// The shared point buffers: mapped points, clipped points, per-polygon counts. Made on first
// use and kept for the process; a call needing more gets a block of its own for that call.
constexpr size_t kSdcSlotBytes[3] = {4000, 4000, 2000};

class SdcScratch {
public:
    SdcScratch(int slot, size_t bytes)
    {
        static BYTE* shared[3] = {};
        if (bytes <= kSdcSlotBytes[slot]) {
            if (!shared[slot])
                shared[slot] = new (std::nothrow) BYTE[kSdcSlotBytes[slot]];
            m_data = shared[slot];
        } else {
            m_own.reset(new (std::nothrow) BYTE[bytes]);
            m_data = m_own.get();
        }
    }
    template <typename T>
    T* as() const
    {
        return reinterpret_cast<T*>(m_data);
    }
    explicit operator bool() const { return m_data != nullptr; }

private:
    BYTE* m_data = nullptr;
    std::unique_ptr<BYTE[]> m_own;
};

// Room for the clipped form of a polyline of count points padded to minimum.
size_t sdcClippedBytes(int count, int minimum)
{
    size_t points = count > 0 ? 2 * static_cast<size_t>(count) : 0;
    return (points < static_cast<size_t>(minimum) ? minimum : points) * sizeof(POINT);
}

POINT sdcDevicePointClamped(const ScaledDC* sdc, int x, int y)
{
    return POINT{sdcClamp(sdcToDeviceX(sdc, x)), sdcClamp(sdcToDeviceY(sdc, y))};
}

// Maps and clips a polyline or polygon into scratch buffers, then draws it with draw.
template <typename Draw>
BOOL sdcDrawClipped(ScaledDC* sdc, const POINT* points, int count, int minimum, Draw draw)
{
    if (count <= 0)
        return FALSE;
    SdcScratch mapped(0, static_cast<size_t>(count) * sizeof(POINT));
    SdcScratch clipped(1, sdcClippedBytes(count, minimum));
    if (!mapped || !clipped)
        return FALSE;
    SdcLPtoDP(sdc, points, mapped.as<POINT>(), count);
    int n = SdcClipPoints(mapped.as<POINT>(), clipped.as<POINT>(), count, minimum);
    return draw(clipped.as<POINT>(), n);
}

// An origin mapped (not clamped) and an extent scaled by the record's ratio.
struct SdcDeviceBox {
    int x, y, w, h;
};

SdcDeviceBox sdcMapBox(const ScaledDC* sdc, int x, int y, int width, int height)
{
    return SdcDeviceBox{sdcToDeviceX(sdc, x), sdcToDeviceY(sdc, y), SdcWorldToDeviceX(sdc, width),
                        SdcWorldToDeviceY(sdc, height)};
}

} // namespace

BOOL SdcMoveTo(ScaledDC* sdc, int x, int y, POINT* old)
{
    sdc->lastDeviceX = sdcToDeviceX(sdc, x);
    sdc->lastDeviceY = sdcToDeviceY(sdc, y);
    POINT previous = {0, 0};
    BOOL result = MoveToEx(sdc->hdc, sdcClamp(sdc->lastDeviceX), sdcClamp(sdc->lastDeviceY), &previous);
    if (old) {
        old->x = sdcToWorldX(sdc, previous.x);
        old->y = sdcToWorldY(sdc, previous.y);
    }
    return result;
}

BOOL SdcLineTo(ScaledDC* sdc, int x, int y)
{
    POINT p = {sdcToDeviceX(sdc, x), sdcToDeviceY(sdc, y)};
    POINT l = {sdc->lastDeviceX, sdc->lastDeviceY};
    POINT clippedP, clippedL;
    SdcClipSegmentEnd(l.x, l.y, p.x, p.y, &clippedP, sdcBound(p.x), sdcBound(p.y));
    SdcClipSegmentEnd(p.x, p.y, l.x, l.y, &clippedL, sdcBound(l.x), sdcBound(l.y));
    sdc->lastDeviceX = p.x;
    sdc->lastDeviceY = p.y;
    MoveToEx(sdc->hdc, clippedL.x, clippedL.y, nullptr);
    return LineTo(sdc->hdc, clippedP.x, clippedP.y);
}

BOOL SdcGetCurrentPosition(const ScaledDC* sdc, POINT* out)
{
    POINT device = {0, 0};
    BOOL result = GetCurrentPositionEx(sdc->hdc, &device);
    SdcDPtoLP(sdc, &device, out, 1);
    return result;
}

BOOL SdcPolyline(ScaledDC* sdc, const POINT* points, int count)
{
    return sdcDrawClipped(sdc, points, count, 2, [sdc](const POINT* p, int n) { return Polyline(sdc->hdc, p, n); });
}

BOOL SdcPolygon(ScaledDC* sdc, const POINT* points, int count)
{
    return sdcDrawClipped(sdc, points, count, 3, [sdc](const POINT* p, int n) { return Polygon(sdc->hdc, p, n); });
}

BOOL SdcPolyPolygon(ScaledDC* sdc, const POINT* points, const INT* counts, int polygons)
{
    if (polygons <= 0)
        return FALSE;
    size_t total = 0;
    size_t room = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0)
            return FALSE;
        total += counts[i];
        room += sdcClippedBytes(counts[i], 3);
    }
    SdcScratch mapped(0, total * sizeof(POINT));
    SdcScratch clipped(1, room);
    SdcScratch clippedCounts(2, static_cast<size_t>(polygons) * sizeof(INT));
    if (!mapped || !clipped || !clippedCounts)
        return FALSE;
    SdcLPtoDP(sdc, points, mapped.as<POINT>(), static_cast<int>(total));
    const POINT* in = mapped.as<POINT>();
    POINT* out = clipped.as<POINT>();
    INT* outCounts = clippedCounts.as<INT>();
    int kept = 0;
    int written = 0;
    for (int i = 0; i < polygons; ++i) {
        int n = SdcClipPoints(in, out + written, counts[i], 3);
        in += counts[i];
        if (n > 0) {
            outCounts[kept++] = n;
            written += n;
        }
    }
    return kept > 0 ? PolyPolygon(sdc->hdc, out, outCounts, kept) : FALSE;
}

BOOL SdcRectangle(ScaledDC* sdc, int left, int top, int right, int bottom)
{
    POINT a = sdcDevicePointClamped(sdc, left, top);
    POINT b = sdcDevicePointClamped(sdc, right, bottom);
    return Rectangle(sdc->hdc, a.x, a.y, b.x, b.y);
}

BOOL SdcEllipse(ScaledDC* sdc, int left, int top, int right, int bottom)
{
    POINT a = sdcDevicePointClamped(sdc, left, top);
    POINT b = sdcDevicePointClamped(sdc, right, bottom);
    return Ellipse(sdc->hdc, a.x, a.y, b.x, b.y);
}

BOOL SdcRoundRect(ScaledDC* sdc, int left, int top, int right, int bottom, int width, int height)
{
    POINT a = sdcDevicePointClamped(sdc, left, top);
    POINT b = sdcDevicePointClamped(sdc, right, bottom);
    return RoundRect(sdc->hdc, a.x, a.y, b.x, b.y, SdcWorldToDeviceX(sdc, width), SdcWorldToDeviceY(sdc, height));
}

int SdcFillRect(ScaledDC* sdc, const RECT* world, HBRUSH brush)
{
    RECT device;
    SdcWorldToDeviceRect(sdc, world, &device);
    return FillRect(sdc->hdc, &device, brush);
}

int SdcFrameRect(ScaledDC* sdc, const RECT* world, HBRUSH brush)
{
    RECT device;
    SdcWorldToDeviceRect(sdc, world, &device);
    return FrameRect(sdc->hdc, &device, brush);
}

BOOL SdcInvertRect(ScaledDC* sdc, const RECT* world)
{
    RECT device;
    SdcWorldToDeviceRect(sdc, world, &device);
    return InvertRect(sdc->hdc, &device);
}

BOOL SdcTextOut(ScaledDC* sdc, int x, int y, LPCSTR text, int length)
{
    POINT p = sdcDevicePointClamped(sdc, x, y);
    return TextOut(sdc->hdc, p.x, p.y, text, length);
}

BOOL SdcTextOutW(ScaledDC* sdc, int x, int y, const char16_t* text, int length)
{
    POINT p = sdcDevicePointClamped(sdc, x, y);
    return TextOutW(sdc->hdc, p.x, p.y, text, length);
}

LONG SdcTabbedTextOut(ScaledDC* sdc, int x, int y, LPCSTR text, int length, int tabCount,
                      const INT* tabPositions, int tabOrigin)
{
    POINT p = sdcDevicePointClamped(sdc, x, y);
    return TabbedTextOut(sdc->hdc, p.x, p.y, text, length, tabCount, tabPositions,
                         SdcWorldToDeviceX(sdc, tabOrigin));
}

BOOL SdcExtTextOut(ScaledDC* sdc, int x, int y, UINT options, const RECT* world, LPCSTR text,
                   UINT length, const INT* spacing)
{
    POINT p = sdcDevicePointClamped(sdc, x, y);
    RECT device;
    if (world)
        SdcWorldToDeviceRect(sdc, world, &device);
    return ExtTextOut(sdc->hdc, p.x, p.y, options, world ? &device : nullptr, text, length, spacing);
}

BOOL SdcGetTextExtent(ScaledDC* sdc, LPCSTR text, int length, SIZE* out)
{
    SIZE device = {0, 0};
    BOOL result = GetTextExtentPoint(sdc->hdc, text, length, &device);
    out->cx = SdcDeviceToWorldX(sdc, device.cx);
    out->cy = SdcDeviceToWorldY(sdc, device.cy);
    return result;
}

BOOL SdcGetCharWidth(ScaledDC* sdc, UINT first, UINT last, INT* widths)
{
    if (!GetCharWidth(sdc->hdc, first, last, widths))
        return FALSE;
    for (UINT i = 0; first + i <= last; ++i)
        widths[i] = SdcDeviceToWorldX(sdc, widths[i]);
    return TRUE;
}

COLORREF SdcSetPixel(ScaledDC* sdc, int x, int y, COLORREF colour)
{
    POINT p = sdcDevicePointClamped(sdc, x, y);
    return SetPixel(sdc->hdc, p.x, p.y, colour);
}

int SdcGetClipBox(const ScaledDC* sdc, RECT* world)
{
    RECT device = {0, 0, 0, 0};
    int result = GetClipBox(sdc->hdc, &device);
    SdcDeviceToWorldRect(sdc, &device, world);
    return result;
}

int SdcIntersectClipRect(ScaledDC* sdc, int left, int top, int right, int bottom)
{
    POINT a = sdcDevicePointClamped(sdc, left, top);
    POINT b = sdcDevicePointClamped(sdc, right, bottom);
    return IntersectClipRect(sdc->hdc, a.x, a.y, b.x, b.y);
}

BOOL SdcRectVisible(const ScaledDC* sdc, const RECT* world)
{
    RECT device;
    SdcWorldToDeviceRect(sdc, world, &device);
    if (BOOL visible = RectVisible(sdc->hdc, &device))
        return visible;
    // The device rectangle of a y-up mapping is upside down; compare in world units instead.
    RECT box;
    SdcGetClipBox(sdc, &box);
    return world->left <= box.right && world->bottom <= box.top && world->top >= box.bottom
           && world->right >= box.left;
}

BOOL SdcPatBlt(ScaledDC* sdc, int x, int y, int width, int height, DWORD rop)
{
    SdcDeviceBox d = sdcMapBox(sdc, x, y, width, height);
    if (!SdcClampRect(&d.x, &d.y, &d.w, &d.h))
        return FALSE;
    return PatBlt(sdc->hdc, d.x, d.y, d.w, d.h, rop);
}

BOOL SdcBitBlt(ScaledDC* dst, int x, int y, int width, int height, const ScaledDC* src, int srcX,
               int srcY, DWORD rop)
{
    SdcDeviceBox d = sdcMapBox(dst, x, y, width, height);
    // A blit without a source (a pattern operation) takes the source values as they are.
    SdcDeviceBox s = {src ? sdcToDeviceX(src, srcX) : srcX, src ? sdcToDeviceY(src, srcY) : srcY, d.w, d.h};
    if (!SdcClipBltRectsTo(&s.x, &s.y, &s.w, &s.h, &d.x, &d.y, &d.w, &d.h, -kSdcLimit, kSdcLimit))
        return FALSE;
    return BitBlt(dst->hdc, d.x, d.y, d.w, d.h, src ? src->hdc : nullptr, s.x, s.y, rop);
}

BOOL SdcStretchBlt(ScaledDC* dst, int x, int y, int width, int height, const ScaledDC* src,
                   int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop)
{
    return SdcStretchBltTo(dst, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop,
                           -kSdcLimit, kSdcLimit);
}

BOOL SdcStretchBltTo(ScaledDC* dst, int x, int y, int width, int height, const ScaledDC* src,
                     int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop, int lo, int hi)
{
    SdcDeviceBox d = sdcMapBox(dst, x, y, width, height);
    SdcDeviceBox s = src ? sdcMapBox(src, srcX, srcY, srcWidth, srcHeight)
                         : SdcDeviceBox{srcX, srcY, srcWidth, srcHeight};
    if (!SdcClipBltRectsTo(&s.x, &s.y, &s.w, &s.h, &d.x, &d.y, &d.w, &d.h, lo, hi))
        return FALSE;
    return StretchBlt(dst->hdc, d.x, d.y, d.w, d.h, src ? src->hdc : nullptr, s.x, s.y, s.w, s.h, rop);
}

int SdcStretchDIBits(ScaledDC* dst, int x, int y, int width, int height, int srcX, int srcY,
                     int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info,
                     UINT usage, DWORD rop)
{
    SdcDeviceBox d = sdcMapBox(dst, x, y, width, height);
    if (!SdcClipBltRectsTo(&srcX, &srcY, &srcWidth, &srcHeight, &d.x, &d.y, &d.w, &d.h, -kSdcLimit, kSdcLimit))
        return 0;
    return StretchDIBits(dst->hdc, d.x, d.y, d.w, d.h, srcX, srcY, srcWidth, srcHeight, bits, info, usage, rop);
}
