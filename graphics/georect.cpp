// The rectangle geometry with rounded corners.
#include "graphics/georect.h"

#include "graphics/geometrypages.h"
#include "graphics/path.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_SERIAL(WGeoRect, WGeoPolygon, 1)

namespace {

// Half the largest world extent: no rectangle has a larger corner radius.
constexpr DWORD kMaxStoredRadius = 0x3FFFFFFF / 9;

} // namespace

WGeoRect::WGeoRect(const WorldRect& rect, BOOL bRounded) : WGeoPolygon(rect)
{
    LONG s = std::min(std::labs(rect.right - rect.left), std::labs(rect.top - rect.bottom));
    m_nMaxRadius = DWORD(s) / 2;
    m_nRadius = bRounded ? DWORD(s) / 8 : 0;
}

WGeoShape* WGeoRect::Clone() const
{
    return new WGeoRect(*this);
}

WPath* WGeoRect::CreatePath()
{
    WPath* pPath = new WPath(20);
    if (m_nRadius != 0)
        pPath->AddRoundedRectangle(m_unitRect, LONG(m_nRadius));
    else
        pPath->AddRectangle(m_unitRect);
    return PlacePath(pPath);
}

int WGeoRect::MapRect(WorldRect* pRect) const
{
    if (m_nRadius != 0 || !m_matrix.IsAxisAligned())
        return 0;
    POINT corners[2] = {{pRect->left, pRect->top}, {pRect->right, pRect->bottom}};
    m_matrix.TransformPoints(corners, 2);
    pRect->left = std::min(corners[0].x, corners[1].x);
    pRect->right = std::max(corners[0].x, corners[1].x);
    pRect->top = std::max(corners[0].y, corners[1].y);
    pRect->bottom = std::min(corners[0].y, corners[1].y);
    return 1;
}

int WGeoRect::HandleCount() const
{
    return m_nRadius <= 10 ? 4 : 8;
}

void WGeoRect::GetHandle(POINT* pPoint, int nIndex) const
{
    const WorldRect& u = m_unitRect;
    const LONG r = LONG(m_nRadius);
    const POINT handles[8] = {{u.left + r, u.top},     {u.right, u.top - r},    {u.right - r, u.bottom},
                              {u.left, u.bottom + r},  {u.right - r, u.top},    {u.right, u.bottom + r},
                              {u.left + r, u.bottom},  {u.left, u.top - r}};
    *pPoint = (nIndex >= 0 && nIndex < 8) ? ToWorld(handles[nIndex]) : POINT{0, 0};
}

void WGeoRect::MoveHandle(int nIndex, LONG x, LONG y)
{
    if (nIndex < 0 || nIndex >= 8)
        return;
    const WorldRect& u = m_unitRect;
    POINT p = ToUnit(x, y);
    // The distance of the dragged point from the side the handle runs along.
    const LONG distances[8] = {p.x - u.left,   u.top - p.y,  u.right - p.x, p.y - u.bottom,
                               u.right - p.x,  p.y - u.bottom, p.x - u.left, u.top - p.y};
    LONG r = std::max<LONG>(distances[nIndex], 0);
    m_nRadius = std::min(DWORD(r), m_nMaxRadius);
}

void WGeoRect::SetRadius(DWORD nRadius)
{
    m_nRadius = std::min(nRadius, m_nMaxRadius);
}

void WGeoRect::Serialize(CArchive& ar)
{
    WGeoPolygon::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nRadius << m_nMaxRadius;
    else
        ar >> m_nRadius >> m_nMaxRadius;
    // Every change keeps the radius within the maximum; a stored pair that breaks that, or a
    // maximum beyond any world extent, is damaged and would overflow the corner arithmetic.
    if (ar.IsLoading() && (m_nRadius > m_nMaxRadius || m_nMaxRadius > kMaxStoredRadius))
        AfxThrowArchiveException(CArchiveException::generic);
}

void WGeoRect::AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages)
{
    GeoAddPropertyPage(RUNTIME_CLASS(WRectPage), pOwner, pages);
}

int WGeoRect::ApplyPropertyPages(CPropertySheet* pSheet)
{
    return ApplyPropertyPage(GeoFindPage(pSheet, RUNTIME_CLASS(WRectPage)));
}

void WGeoRect::InitPropertyPages(CPropertySheet* pSheet, int nPhase)
{
    // A rectangle that allows no rounding shows none.
    if (auto* pPage = GeoPageToShow<WRectPage>(pSheet, nPhase))
        pPage->m_nRoundness = m_nMaxRadius ? static_cast<int>(int64_t{m_nRadius} * WRectPage::kMaxRoundness / m_nMaxRadius) : 0;
}

int WGeoRect::ApplyPropertyPage(CPropertyPage* pPage)
{
    auto* pOwn = GeoPageToApply<WRectPage>(pPage);
    if (!pOwn)
        return 0;
    int nRoundness = std::clamp(pOwn->m_nRoundness, 0, int{WRectPage::kMaxRoundness});
    SetRadius(static_cast<DWORD>(int64_t{nRoundness} * m_nMaxRadius / WRectPage::kMaxRoundness));
    return 1;
}
