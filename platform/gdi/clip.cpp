// Clip regions of device contexts. The clip region is kept in device units of the DC; drawing
// clips to it intersected with the surface and, for window DCs, the visible region.
#include "platform/gdi/dc.h"

#include "platform/gdi/metafile_internal.h"
#include "platform/gdi/region.h"

#include <algorithm>

using namespace platform;

namespace {

// The device area of a DC: its bitmap, its visible part of the shared surface, or the screen.
RECT deviceBounds(DeviceContext& dc)
{
    if (dc.kind() == DcKind::Information || !dc.surface())
        return RECT{0, 0, GdiScreen().width, GdiScreen().height};
    RegionData all(RECT{0, 0, dc.surface()->width(), dc.surface()->height()});
    if (dc.visibleRegion())
        all.intersect(*dc.visibleRegion());
    all.offset(-dc.origin().x, -dc.origin().y);
    return all.box();
}

// The current clip region, or the whole device when there is none.
RegionData currentClip(DeviceContext& dc)
{
    return dc.state().clip ? *dc.state().clip : RegionData(deviceBounds(dc));
}

int setClip(DeviceContext& dc, RegionData clip)
{
    dc.state().clip = std::make_shared<const RegionData>(std::move(clip));
    dc.clipChanged();
    return dc.state().clip->kind();
}

// What a recording DC without a clip region lets through: it has no surface, and a record
// belongs in the picture wherever it lies in the 16-bit coordinate space of the customary
// device, small enough for callers that convert the clip box to world units.
constexpr RECT kRecordingArea = {-16384, -16384, 16384, 16384};

// The effective clip in device units of the DC.
RegionData visibleInDevice(DeviceContext& dc)
{
    if (dc.kind() == DcKind::Metafile || dc.kind() == DcKind::EnhMetafile)
        return dc.state().clip ? *dc.state().clip : RegionData(kRecordingArea);
    RegionData visible = dc.kind() == DcKind::Information ? RegionData(deviceBounds(dc)) : dc.effectiveClip();
    visible.offset(-dc.origin().x, -dc.origin().y);
    return visible;
}

} // namespace

int platform::DcSelectClip(DeviceContext& dc, const RegionData* region, int mode)
{
    if (!region) {
        if (mode != RGN_COPY)
            return ERROR;
        dc.state().clip.reset();
        dc.clipChanged();
        return SIMPLEREGION;
    }
    if (mode == RGN_COPY)
        return setClip(dc, *region);
    RegionData combined;
    combined.combine(currentClip(dc), *region, mode);
    return setClip(dc, std::move(combined));
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    RegionObject* rgn = region ? RegionFromHandle(region) : nullptr;
    if (region && !rgn)
        return ERROR;
    if (MetaRecorder* recorder = dc->recorder()) {
        std::vector<RECT> rects = rgn ? rgn->data().rects() : std::vector<RECT>();
        if (rgn || mode == RGN_COPY)
            recorder->clipRegion(rgn ? &rects : nullptr, mode);
    }
    return DcSelectClip(*dc, rgn ? &rgn->data() : nullptr, mode);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return ERROR;
    if (dc->recorder())
        dc->recorder()->box(MetaBox::IntersectClip, RECT{left, top, right, bottom});
    RegionData clip = currentClip(*dc);
    clip.intersect(RegionData(DcRectToDevice(*dc, RECT{left, top, right, bottom})));
    return setClip(*dc, std::move(clip));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return ERROR;
    if (dc->recorder())
        dc->recorder()->box(MetaBox::ExcludeClip, RECT{left, top, right, bottom});
    RegionData clip;
    clip.combine(currentClip(*dc), RegionData(DcRectToDevice(*dc, RECT{left, top, right, bottom})), RGN_DIFF);
    return setClip(*dc, std::move(clip));
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return ERROR;
    RegionData visible = visibleInDevice(*dc);
    RECT box = visible.box();
    POINT a = DcDPtoLP(*dc, POINT{box.left, box.top});
    POINT b = DcDPtoLP(*dc, POINT{box.right, box.bottom});
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return visible.kind();
}

int GetClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = DcFromHandle(hdc);
    RegionObject* rgn = RegionFromHandle(region);
    if (!dc || !rgn)
        return -1;
    if (!dc->state().clip)
        return 0;
    rgn->data() = *dc->state().clip;
    return 1;
}

BOOL RectVisible(HDC hdc, const RECT* rect)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !rect)
        return FALSE;
    return visibleInDevice(*dc).overlaps(DcRectToDevice(*dc, *rect));
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc)
        return FALSE;
    POINT p = DcLPtoDP(*dc, POINT{x, y});
    return visibleInDevice(*dc).contains(p.x, p.y);
}
