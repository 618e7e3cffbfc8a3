// Rectangle drawing helpers of the user interface: FillRect, FrameRect, InvertRect,
// DrawFocusRect and DrawEdge.
#include "platform/gdi/dcscope.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/stroke.h"

#include <algorithm>

using namespace platform;

namespace {

// A brush handle, or a system colour index plus one as the window classes pass it.
std::shared_ptr<BrushObject> brushFrom(HBRUSH brush)
{
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= COLOR_INFOBK + 1)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    return GdiHandleGet<BrushObject>(brush);
}

// A metafile records a rectangle fill as a pattern transfer of `brush` (a handle or a system
// colour index plus one) with `rop`, the DC's brush put back afterwards.
BOOL recordFill(HDC hdc, const RECT& r, HBRUSH brush, DWORD rop)
{
    auto value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= COLOR_INFOBK + 1)
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    DcSelect selected(hdc, brush);
    if (brush && !selected.previous())
        return FALSE;
    PatBlt(hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, rop);
    return TRUE;
}

void fillDevice(DeviceContext& dc, const RECT& r, COLORREF colour)
{
    if (r.right > r.left && r.bottom > r.top)
        DcFillSolidRect(dc, r, colour);
}

// One border of DrawEdge: top and left lines in one colour, bottom and right in another.
void edgeBorder(DeviceContext& dc, const RECT& r, UINT flags, COLORREF topLeft, COLORREF bottomRight)
{
    if (flags & BF_TOP)
        fillDevice(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    if (flags & BF_LEFT)
        fillDevice(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    if (flags & BF_BOTTOM)
        fillDevice(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    if (flags & BF_RIGHT)
        fillDevice(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT insetBorders(RECT r, UINT flags)
{
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
    return r;
}

} // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    auto object = brushFrom(brush);
    if (!dc || !rect || !object)
        return FALSE;
    if (dc->recorder())
        return recordFill(hdc, *rect, brush, PATCOPY);
    DcFillRect(*dc, DcRectToDevice(*dc, *rect), object->realize(*dc), R2_COPYPEN);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DeviceContext* dc = DcFromHandle(hdc);
    auto object = brushFrom(brush);
    if (!dc || !rect || !object)
        return FALSE;
    if (dc->recorder()) {
        // Four strips one logical unit wide.
        const RECT& r = *rect;
        recordFill(hdc, RECT{r.left, r.top, r.right, r.top + 1}, brush, PATCOPY);
        recordFill(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush, PATCOPY);
        recordFill(hdc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, brush, PATCOPY);
        return recordFill(hdc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, brush, PATCOPY);
    }
    RECT r = DcRectToDevice(*dc, *rect);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    RealizedBrush realized = object->realize(*dc);
    // Four strips that do not overlap, so an inverting brush frames cleanly.
    DcFillRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, realized, R2_COPYPEN);
    if (r.bottom - r.top > 1)
        DcFillRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, realized, R2_COPYPEN);
    DcFillRect(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, realized, R2_COPYPEN);
    if (r.right - r.left > 1)
        DcFillRect(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, realized, R2_COPYPEN);
    return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    if (dc->recorder())
        return recordFill(hdc, *rect, nullptr, DSTINVERT);
    DcFillRect(*dc, DcRectToDevice(*dc, *rect), DcRealizeSolid(*dc, 0), R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT r = DcRectToDevice(*dc, *rect);
    if (r.right <= r.left || r.bottom <= r.top)
        return TRUE;
    // Every other pixel of the frame is inverted, so a second call restores the screen. Only
    // the part near the clip is walked.
    RECT near = dc->effectiveClip().box();
    OffsetRect(&near, -dc->origin().x, -dc->origin().y);
    InflateRect(&near, 1, 1);
    std::vector<POINT> pixels;
    auto add = [&](LONG x, LONG y) {
        if (((x + y) & 1) == 0)
            pixels.push_back(POINT{x, y});
    };
    for (LONG x = std::max(r.left, near.left); x < std::min(r.right, near.right); ++x) {
        add(x, r.top);
        if (r.bottom - 1 > r.top)
            add(x, r.bottom - 1);
    }
    for (LONG y = std::max(r.top + 1, near.top); y < std::min(r.bottom - 1, near.bottom); ++y) {
        add(r.left, y);
        if (r.right - 1 > r.left)
            add(r.right - 1, y);
    }
    DcPaintRegion(*dc, RegionFromPixels(pixels), DcRealizeSolid(*dc, 0), R2_NOT);
    return TRUE;
}

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    RECT r = DcRectToDevice(*dc, *rect);
    UINT outer = edge & BDR_OUTER;
    UINT inner = edge & BDR_INNER;
    if (outer) {
        COLORREF tl, br;
        if (flags & BF_MONO)
            tl = br = GetSysColor(COLOR_WINDOWFRAME);
        else if (flags & BF_FLAT)
            tl = br = GetSysColor(COLOR_3DSHADOW);
        else if (outer & BDR_RAISEDOUTER) {
            tl = GetSysColor(COLOR_3DLIGHT);
            br = GetSysColor(COLOR_3DDKSHADOW);
        } else {
            tl = GetSysColor(COLOR_3DSHADOW);
            br = GetSysColor(COLOR_3DHILIGHT);
        }
        edgeBorder(*dc, r, flags, tl, br);
        r = insetBorders(r, flags);
    }
    if (inner) {
        COLORREF tl, br;
        if (flags & BF_MONO)
            tl = br = GetSysColor(COLOR_WINDOW);
        else if (flags & BF_FLAT)
            tl = br = GetSysColor(COLOR_3DFACE);
        else if (inner & BDR_RAISEDINNER) {
            tl = GetSysColor(COLOR_3DHILIGHT);
            br = GetSysColor(COLOR_3DSHADOW);
        } else {
            tl = GetSysColor(COLOR_3DDKSHADOW);
            br = GetSysColor(COLOR_3DLIGHT);
        }
        edgeBorder(*dc, r, flags, tl, br);
        r = insetBorders(r, flags);
    }
    if (flags & BF_MIDDLE)
        fillDevice(*dc, r, GetSysColor((flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE));
    if (flags & BF_ADJUST) {
        POINT a = DcDPtoLP(*dc, POINT{r.left, r.top});
        POINT b = DcDPtoLP(*dc, POINT{r.right, r.bottom});
        *rect = RECT{a.x, a.y, b.x, b.y};
    }
    return TRUE;
}
