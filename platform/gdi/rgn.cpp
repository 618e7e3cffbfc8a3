// The HRGN calls: creating, combining, testing and painting regions.
#include "platform/gdi/brush.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/region.h"
#include "platform/gdi/shapes.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

RECT normalised(int left, int top, int right, int bottom)
{
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

HRGN outlineRegion(const std::vector<PointF>& outline)
{
    std::vector<POINT> fixed = FixedPoints(outline);
    INT count = static_cast<INT>(fixed.size());
    return RegionHandle(RegionData::fromFixedPolygons(fixed.data(), &count, 1, WINDING));
}

// Paints a region given in logical units with a brush and ROP2.
BOOL paintRegion(HDC hdc, HRGN region, const RealizedBrush* brushOverride, int rop2Override)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* rgn = RegionFromHandle(region);
    if (!dc || !rgn)
        return FALSE;
    RealizedBrush brush = brushOverride ? *brushOverride : DcRealizeSelectedBrush(*dc);
    int rop2 = rop2Override ? rop2Override : dc->state().rop2;
    // Region coordinates are logical; mapped rectangle by rectangle.
    for (const RECT& r : rgn->data().rects()) {
        POINT a = DcLPtoDP(*dc, POINT{r.left, r.top});
        POINT b = DcLPtoDP(*dc, POINT{r.right, r.bottom});
        DcFillRect(*dc, normalised(a.x, a.y, b.x, b.y), brush, rop2);
    }
    return TRUE;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return RegionHandle(RegionData(normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    RECT r = normalised(left, top, right, bottom);
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return RegionHandle(RegionData());
    return outlineRegion(EllipseOutline((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0,
                                        (r.right - r.left) / 2.0, (r.bottom - r.top) / 2.0));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    RECT r = normalised(left, top, right, bottom);
    if (r.right == r.left || r.bottom == r.top)
        return RegionHandle(RegionData());
    return outlineRegion(RoundRectOutline(r.left, r.top, r.right, r.bottom, width, height));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode)
{
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    return RegionHandle(RegionData::fromPolygons(points, counts, polygons, fillMode));
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom)
{
    RegionObject* rgn = RegionFromHandle(region);
    if (!rgn)
        return FALSE;
    rgn->data().set(normalised(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    RegionObject* d = RegionFromHandle(dest);
    RegionObject* a = RegionFromHandle(src1);
    RegionObject* b = mode == RGN_COPY ? a : RegionFromHandle(src2);
    if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // Copies first: dest may be one of the sources.
    RegionData left = a->data();
    RegionData right = b->data();
    d->data().combine(left, right, mode);
    return d->data().kind();
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    RegionObject* rgn = RegionFromHandle(region);
    if (!rgn)
        return ERROR;
    rgn->data().offset(dx, dy);
    return rgn->data().kind();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    RegionObject* rgn = RegionFromHandle(region);
    return rgn && rgn->data().contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect)
{
    RegionObject* rgn = RegionFromHandle(region);
    if (!rgn || !rect)
        return FALSE;
    return rgn->data().overlaps(normalised(rect->left, rect->top, rect->right, rect->bottom));
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    RegionObject* ra = RegionFromHandle(a);
    RegionObject* rb = RegionFromHandle(b);
    if (!ra || !rb)
        return ERROR;
    return ra->data().equals(rb->data());
}

int GetRgnBox(HRGN region, LPRECT rect)
{
    RegionObject* rgn = RegionFromHandle(region);
    if (!rgn || !rect)
        return ERROR;
    *rect = rgn->data().box();
    return rgn->data().kind();
}

DWORD GetRegionData(HRGN region, DWORD size, LPRGNDATA data)
{
    RegionObject* rgn = RegionFromHandle(region);
    if (!rgn)
        return 0;
    std::vector<RECT> rects = rgn->data().rects();
    DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    if (!data)
        return needed;
    if (size < needed)
        return 0;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    data->rdh.rcBound = rgn->data().box();
    if (!rects.empty())
        std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return needed;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    auto object = GdiHandleGet<BrushObject>(brush);
    if (!dc || !object)
        return FALSE;
    RealizedBrush realized = object->realize(*dc);
    return paintRegion(hdc, region, &realized, 0);
}

BOOL PaintRgn(HDC hdc, HRGN region)
{
    return paintRegion(hdc, region, nullptr, 0);
}

BOOL InvertRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    RealizedBrush any = DcRealizeSolid(*dc, 0);
    return paintRegion(hdc, region, &any, R2_NOT);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height)
{
    RegionObject* rgn = RegionFromHandle(region);
    if (!rgn || width <= 0 || height <= 0)
        return FALSE;
    // The frame is the region minus the region shrunk by the frame size: a pixel stays inside
    // the shrunk region when its neighbours that far away in every direction are inside.
    const RegionData& source = rgn->data();
    RegionData shrunk = source;
    for (int dx : {-width, width}) {
        RegionData moved = source;
        moved.offset(dx, 0);
        shrunk.intersect(moved);
    }
    for (int dy : {-height, height}) {
        RegionData moved = source;
        moved.offset(0, dy);
        shrunk.intersect(moved);
    }
    RegionData frame;
    frame.combine(source, shrunk, RGN_DIFF);
    HRGN frameHandle = RegionHandle(frame);
    BOOL result = FillRgn(hdc, frameHandle, brush);
    DeleteObject(frameHandle);
    return result;
}
