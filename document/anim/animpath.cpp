// The motion path of an animated frame: the red line through its offset keys with a marker on
// every key, the selection of offset keys by hit testing, and the invalidation of what changes
// on screen when the time moves.
#include "document/anim/animobject.h"

#include "foundation/scaleddc.h"
#include "foundation/wtime.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kPathColour = RGB(255, 0, 0);
constexpr COLORREF kOffsetKeyColour = RGB(255, 0, 255);
constexpr COLORREF kScaleKeyColour = RGB(0, 0, 255);
// Device pixels added around an area invalidated at a time step.
constexpr int kInvalidateMargin = 8;

// The program-wide marker half-size: three device pixels of the last path drawn.
struct PathState {
    LONG nMarkerHalfSize = 2;
};

PathState& pathState()
{
    static PathState state;
    return state;
}

// One filled marker rectangle with its own pen and brush, the DC's put back after it.
void drawMarker(ScaledDC* pSdc, const RECT& r, COLORREF crFill, COLORREF crPen, int nPenWidth)
{
    HPEN hPen = CreatePen(PS_SOLID, nPenWidth, crPen);
    HBRUSH hBrush = CreateSolidBrush(crFill);
    {
        DcSelect pen(pSdc->hdc, hPen);
        DcSelect brush(pSdc->hdc, hBrush);
        SdcRectangle(pSdc, r.left, r.top, r.right, r.bottom);
    }
    DeleteObject(hPen);
    DeleteObject(hBrush);
}

} // namespace

LONG WAnimObject::GetMarkerHalfSize()
{
    return pathState().nMarkerHalfSize;
}

void WAnimObject::DrawPathAndKeys(CDrawEnv* pEnv)
{
    if (!pEnv || !pEnv->m_pView || !pEnv->m_pRect || !IsAliveAt(pEnv->m_pTime) ||
        !pEnv->m_pRenderContext || !pEnv->m_pRenderContext->GetScaledDC())
        return;
    ScaledDC* pSdc = pEnv->m_pRenderContext->GetScaledDC();
    const POINT origin{pEnv->m_pRect->left, pEnv->m_pRect->top};
    // Three device pixels of this render context in world units.
    POINT p0{0, 0}, p3{3, 3};
    pEnv->m_pRenderContext->DPtoLP(&p0);
    pEnv->m_pRenderContext->DPtoLP(&p3);
    const LONG s = std::abs(p3.x - p0.x);
    pathState().nMarkerHalfSize = s;

    const WOrientation& o = m_orientation;
    const LONG nOffsets = o.GetKeyCount(WOrientation::TrackOffset);
    const LONG nScales = o.GetKeyCount(WOrientation::TrackScale);
    if (nOffsets > 0) {
        HPEN hPen = CreatePen(PS_SOLID, 1, kPathColour);
        {
            DcSelect pen(pSdc->hdc, hPen);
            AnimPair v = o.GetKeyValue(0, WOrientation::TrackOffset);
            SdcMoveTo(pSdc, origin.x + v.x, origin.y + v.y, nullptr);
            for (LONG i = 1; i < nOffsets; ++i) {
                v = o.GetKeyValue(i, WOrientation::TrackOffset);
                SdcLineTo(pSdc, origin.x + v.x, origin.y + v.y);
            }
        }
        DeleteObject(hPen);
    }
    // The two tracks walked together in time order.
    for (LONG i = 0, j = 0; i < nOffsets || j < nScales;) {
        const WTime* pOffsetTime = i < nOffsets ? o.GetKeyTime(i, WOrientation::TrackOffset) : nullptr;
        const WTime* pScaleTime = j < nScales ? o.GetKeyTime(j, WOrientation::TrackScale) : nullptr;
        const bool bOffset = pOffsetTime && (!pScaleTime || pOffsetTime->IsLessOrEqual(*pScaleTime));
        const bool bScale = pScaleTime && (!pOffsetTime || pScaleTime->IsLessOrEqual(*pOffsetTime));
        const AnimPair v = bOffset ? o.GetKeyValue(i, WOrientation::TrackOffset)
                                   : m_orientation.GetOffsetAtTime(pScaleTime);
        const LONG x = origin.x + v.x, y = origin.y + v.y;
        const bool bSelected = bOffset && IsKeySelected(i);
        if (bOffset && bScale) {
            drawMarker(pSdc, RECT{x - s, y - s, x + s, y}, kOffsetKeyColour,
                       bSelected ? RGB(0, 0, 0) : kOffsetKeyColour, 1);
            drawMarker(pSdc, RECT{x - s, y, x + s, y + s}, kScaleKeyColour,
                       bSelected ? RGB(0, 0, 0) : kScaleKeyColour, 1);
        } else if (bOffset) {
            drawMarker(pSdc, RECT{x - s, y - s, x + s, y + s}, kOffsetKeyColour,
                       bSelected ? RGB(0, 0, 0) : kOffsetKeyColour, bSelected ? 2 : 1);
        } else {
            drawMarker(pSdc, RECT{x - s, y - s, x + s, y + s}, kScaleKeyColour, kScaleKeyColour, 1);
        }
        i += bOffset;
        j += bScale;
    }
}

BOOL WAnimObject::HitTestKeys(POINT origin, WorldRect* pRect, LONG nTolerance, int bSelect, int bExtend)
{
    WorldRect& r = *pRect;
    if (r.right - r.left < nTolerance) {
        const LONG left = r.left;
        r.right = left + nTolerance;
        r.left = left - nTolerance;
    }
    if (r.top - r.bottom < nTolerance) {
        const LONG top = r.top;
        r.top = top + nTolerance;
        r.bottom = top - nTolerance;
    }
    if (bSelect && !bExtend)
        m_keySelection.clear();
    BOOL bHit = FALSE;
    const LONG nKeys = m_orientation.GetKeyCount(WOrientation::TrackOffset);
    for (LONG i = 0; i < nKeys; ++i) {
        const AnimPair v = m_orientation.GetKeyValue(i, WOrientation::TrackOffset);
        const LONG x = origin.x + v.x, y = origin.y + v.y;
        if (!(r.left < x && x < r.right && r.bottom < y && y < r.top))
            continue;
        bHit = TRUE;
        if (bSelect) {
            auto at = std::lower_bound(m_keySelection.begin(), m_keySelection.end(), i);
            if (at == m_keySelection.end() || *at != i)
                m_keySelection.insert(at, i);
        }
    }
    return bHit;
}

BOOL WAnimObject::HitSelectedKey(POINT origin, const WorldRect& rect, LONG nTolerance, int bDeselect)
{
    if (m_keySelection.empty())
        return FALSE;
    // The hits are gathered in a list of their own: the selection itself stays as it is.
    std::vector<LONG> selection;
    selection.swap(m_keySelection);
    WorldRect r = rect;
    const BOOL bHit = HitTestKeys(origin, &r, nTolerance ? nTolerance : GetMarkerHalfSize(), 1, 0);
    std::vector<LONG> hits;
    hits.swap(m_keySelection);
    m_keySelection.swap(selection);
    if (!bHit || hits.empty())
        return FALSE;
    auto at = std::find(m_keySelection.begin(), m_keySelection.end(), hits.front());
    if (at == m_keySelection.end())
        return FALSE;
    if (bDeselect)
        m_keySelection.erase(at);
    return TRUE;
}

BOOL WAnimObject::IsKeySelected(LONG nIndex) const
{
    return std::binary_search(m_keySelection.begin(), m_keySelection.end(), nIndex);
}

void WAnimObject::ClearKeySelection()
{
    m_keySelection.clear();
}

BOOL WAnimObject::RemoveKey(const WTime& keyTime, int nTrack, AnimPair* pValue)
{
    const LONG nIndex = m_orientation.FindKey(keyTime, nTrack);
    if (nIndex < 0)
        return FALSE;
    *pValue = m_orientation.GetKeyValue(nIndex, nTrack);
    m_orientation.DeleteKey(nIndex, nTrack);
    if (nTrack == WOrientation::TrackOffset) {
        auto at = std::find(m_keySelection.begin(), m_keySelection.end(), nIndex);
        if (at != m_keySelection.end()) {
            for (auto later = m_keySelection.erase(at); later != m_keySelection.end(); ++later)
                --*later;
        }
    }
    OnKeysChanged();
    return TRUE;
}

LONG WAnimObject::RestoreKey(const WTime& keyTime, int nTrack, AnimPair value)
{
    const LONG nIndex = nTrack == WOrientation::TrackOffset ? m_orientation.SetOffsetKey(keyTime, value)
                                                            : m_orientation.SetScaleKey(keyTime, value);
    if (nTrack == WOrientation::TrackOffset) {
        auto at = std::lower_bound(m_keySelection.begin(), m_keySelection.end(), nIndex);
        for (auto later = at; later != m_keySelection.end(); ++later)
            ++*later;
        m_keySelection.insert(at, nIndex);
    }
    OnKeysChanged();
    return nIndex;
}

LONG WAnimObject::UnionKeyPositions(WorldRect* pRect, POINT origin) const
{
    const LONG nKeys = m_orientation.GetKeyCount(WOrientation::TrackOffset);
    for (LONG i = 0; i < nKeys; ++i) {
        const AnimPair v = m_orientation.GetKeyValue(i, WOrientation::TrackOffset);
        const LONG x = origin.x + v.x, y = origin.y + v.y;
        pRect->left = std::min(pRect->left, x);
        pRect->right = std::max(pRect->right, x);
        pRect->top = std::max(pRect->top, y);
        pRect->bottom = std::min(pRect->bottom, y);
    }
    return 1;
}

void WAnimObject::InvalidateAt(CDrawEnv* pEnv, int bWithPath, POINT origin, const WTime* pTime)
{
    if (!pEnv || !pEnv->m_pRenderContext || !IsAliveAt(pTime))
        return;
    HWND hWnd = pEnv->GetWindow();
    if (!hWnd)
        return;
    WorldRect r;
    GetBoundsAt(&r, pTime);
    // Only a stopped animation view shows the motion path.
    if (bWithPath && pEnv->IsAnimViewStopped())
        UnionKeyPositions(&r, origin);
    RECT device{r.left, r.top, r.right, r.bottom};
    pEnv->m_pRenderContext->LPtoDPRect(&device);
    RECT normal{std::min(device.left, device.right), std::min(device.top, device.bottom),
                std::max(device.left, device.right), std::max(device.top, device.bottom)};
    InflateRect(&normal, kInvalidateMargin, kInvalidateMargin);
    ::InvalidateRect(hWnd, &normal, FALSE);
}

int WAnimObject::InvalidateIfChanged(CDrawEnv* pEnv, int bWithPath, POINT origin)
{
    if (!pEnv || !pEnv->m_pTime || !pEnv->m_pFirstTime)
        return 1;
    const WTime* pBefore = pEnv->m_pFirstTime;
    const WTime* pNow = pEnv->m_pTime;
    const BOOL bBefore = IsAliveAt(pBefore), bNow = IsAliveAt(pNow);
    if (!bBefore && !bNow)
        return 1;
    if (bBefore && bNow && GetOffsetAt(pBefore) == GetOffsetAt(pNow) &&
        GetScaleAt(pBefore) == GetScaleAt(pNow))
        return 1;
    InvalidateAt(pEnv, bWithPath, origin, pBefore);
    InvalidateAt(pEnv, bWithPath, origin, pNow);
    return 1;
}
