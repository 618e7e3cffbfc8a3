// Mapping modes, window and viewport, and conversion between logical and device units.
#include "platform/gdi/dc.h"

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/metafile_internal.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// a * b / c rounded half away from zero, saturated to 32 bits, in integers of type Wide, which
// must hold 2 * |a * b| + |c|.
template <class Wide>
LONG scaleRoundIn(int64_t a, int64_t b, int64_t c)
{
    Wide n = static_cast<Wide>(a) * b;
    bool negative = (n < 0) != (c < 0);
    Wide an = n < 0 ? -n : n;
    Wide ac = c < 0 ? -c : c;
    Wide q = (2 * an + ac) / (2 * ac);
    if (q > INT32_MAX)
        q = INT32_MAX;
    return static_cast<LONG>(negative ? -q : q);
}

// a * b / c rounded half away from zero, saturated to 32 bits.
LONG scaleRound(int64_t a, int64_t b, int64_t c)
{
    if (c == 0)
        return 0;
    if (b == c) // the identity scale, the usual case: a itself, saturated the same way
        return static_cast<LONG>(std::clamp<int64_t>(a, -INT32_MAX, INT32_MAX));
    // 64 bits are enough for the usual magnitudes, and many times faster than 128.
    auto within = [](int64_t v, int64_t limit) { return v >= -limit && v <= limit; };
    if (within(a, int64_t(1) << 30) && within(b, int64_t(1) << 31) && within(c, int64_t(1) << 31))
        return scaleRoundIn<int64_t>(a, b, c);
    return scaleRoundIn<__int128>(a, b, c);
}

// Window extent per inch for the fixed modes; the viewport extent is the resolution, with y
// growing upwards.
int unitsPerInch(int mode)
{
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    case MM_ISOTROPIC: return 254;
    default: return 0;
    }
}

bool extentsFixed(int mode)
{
    return mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC;
}

// In MM_ISOTROPIC one logical unit is the same size along both axes: the viewport extent of the
// axis with the larger scale shrinks, keeping its sign.
void fixIsotropic(DcState& s)
{
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy || !s.viewportExt.cx ||
        !s.viewportExt.cy)
        return;
    int64_t wx = std::llabs(s.windowExt.cx), wy = std::llabs(s.windowExt.cy);
    int64_t vx = std::llabs(s.viewportExt.cx), vy = std::llabs(s.viewportExt.cy);
    // Compare vx / wx with vy / wy.
    if (vx * wy > vy * wx) {
        LONG cx = scaleRound(wx, vy, wy);
        s.viewportExt.cx = s.viewportExt.cx < 0 ? -cx : cx;
    } else if (vx * wy < vy * wx) {
        LONG cy = scaleRound(wy, vx, wx);
        s.viewportExt.cy = s.viewportExt.cy < 0 ? -cy : cy;
    }
}

BOOL setExtent(HDC hdc, SIZE DcState::*member, int cx, int cy, LPSIZE old)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    DcState& s = dc->state();
    if (old)
        *old = s.*member;
    if (extentsFixed(s.mapMode))
        return TRUE;
    if (cx == 0 || cy == 0)
        return FALSE;
    s.*member = SIZE{cx, cy};
    fixIsotropic(s);
    return TRUE;
}

BOOL scaleExtent(HDC hdc, SIZE DcState::*member, int xNum, int xDenom, int yNum, int yDenom,
                 LPSIZE old)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !xDenom || !yDenom)
        return FALSE;
    SIZE current = dc->state().*member;
    return setExtent(hdc, member, MulDiv(current.cx, xNum, xDenom), MulDiv(current.cy, yNum, yDenom), old);
}

} // namespace

POINT DcLPtoDPScaled(const DeviceContext& dc, POINT logical)
{
    const DcState& s = dc.state();
    return POINT{DcClampDevice(int64_t(scaleRound(int64_t(logical.x) - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx)) + s.viewportOrg.x),
                 DcClampDevice(int64_t(scaleRound(int64_t(logical.y) - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy)) + s.viewportOrg.y)};
}

POINT DcDPtoLP(const DeviceContext& dc, POINT device)
{
    const DcState& s = dc.state();
    return POINT{scaleRound(int64_t(device.x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
                 scaleRound(int64_t(device.y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

RECT DcRectToDevice(const DeviceContext& dc, const RECT& logical)
{
    POINT a = DcLPtoDP(dc, POINT{logical.left, logical.top});
    POINT b = DcLPtoDP(dc, POINT{logical.right, logical.bottom});
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

double DcScaleX(const DeviceContext& dc)
{
    return static_cast<double>(dc.state().viewportExt.cx) / dc.state().windowExt.cx;
}

double DcScaleY(const DeviceContext& dc)
{
    return static_cast<double>(dc.state().viewportExt.cy) / dc.state().windowExt.cy;
}

} // namespace platform

using namespace platform;

int SetMapMode(HDC hdc, int mode)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    if (dc->recorder())
        dc->recorder()->value(MetaValue::MapMode, static_cast<DWORD>(mode));
    DcState& s = dc->state();
    int old = s.mapMode;
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
    } else if (mode != MM_ANISOTROPIC) {
        // The fixed modes, and MM_ISOTROPIC as its starting point, measure real distances.
        int units = unitsPerInch(mode);
        int dpi = GdiScreen().dpi;
        s.windowExt = SIZE{units, units};
        s.viewportExt = SIZE{dpi, -dpi};
    }
    return old;
}

int GetMapMode(HDC hdc)
{
    DeviceContext* dc = DcFromHandle(hdc);
    return dc ? dc->state().mapMode : 0;
}

// A metafile DC records every mapping call, also those its own mode ignores: they act on the DC
// the metafile is played on.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    MetaRecordPair(hdc, MetaPair::WindowOrg, x, y);
    return DcSetPoint(hdc, &DcState::windowOrg, x, y, old, false);
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    MetaRecordPair(hdc, MetaPair::OffsetWindowOrg, dx, dy);
    return DcSetPoint(hdc, &DcState::windowOrg, dx, dy, old, true);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT org) { return DcGetState(hdc, &DcState::windowOrg, org); }

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    MetaRecordPair(hdc, MetaPair::ViewportOrg, x, y);
    return DcSetPoint(hdc, &DcState::viewportOrg, x, y, old, false);
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    MetaRecordPair(hdc, MetaPair::OffsetViewportOrg, dx, dy);
    return DcSetPoint(hdc, &DcState::viewportOrg, dx, dy, old, true);
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org) { return DcGetState(hdc, &DcState::viewportOrg, org); }

BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old)
{
    if (cx && cy)
        MetaRecordPair(hdc, MetaPair::WindowExt, cx, cy);
    return setExtent(hdc, &DcState::windowExt, cx, cy, old);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext) { return DcGetState(hdc, &DcState::windowExt, ext); }

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old)
{
    if (cx && cy)
        MetaRecordPair(hdc, MetaPair::ViewportExt, cx, cy);
    return setExtent(hdc, &DcState::viewportExt, cx, cy, old);
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE ext) { return DcGetState(hdc, &DcState::viewportExt, ext); }

BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (dc && dc->recorder() && xDenom && yDenom)
        dc->recorder()->scaleExtent(true, xNum, xDenom, yNum, yDenom);
    return scaleExtent(hdc, &DcState::viewportExt, xNum, xDenom, yNum, yDenom, old);
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || (count > 0 && !points))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = DcLPtoDP(*dc, points[i]);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || (count > 0 && !points))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = DcDPtoLP(*dc, points[i]);
    return TRUE;
}
