// The regular polygon and star geometry.
#include "graphics/geostar.h"

#include "graphics/geometrypages.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>

IMPLEMENT_SERIAL(WGeoStar, WGeoPolygon, 1)

namespace {

constexpr POINT kVertexZero = {500, 1000};
// A star's path holds a copy of the arm per point; beyond this many nodes a stored star is
// taken as damaged rather than built.
constexpr LONGLONG kMaxStarNodes = 1 << 20;

} // namespace

WGeoStar::WGeoStar() : WGeoStar(WorldRect{0, 1000, 1000, 0})
{
}

WGeoStar::WGeoStar(const WorldRect& rect, int nPointCount) : WGeoPolygon(rect)
{
    m_arm.MoveTo(0, 0);
    m_arm.LineTo(0, 500);
    m_arm.LineTo(0, 1000);
    PlaceUnitSquare(rect);
    if (!SetPointCount(nPointCount))
        SetPointCount(kDefaultPointCount);
}

WGeoShape* WGeoStar::Clone() const
{
    return new WGeoStar(*this);
}

POINT WGeoStar::turnAboutCentre(POINT point, int nAngle)
{
    WAffineMatrix turn;
    turn.RotateAbout(nAngle, 500, 500);
    turn.TransformPoints(&point, 1);
    return point;
}

void WGeoStar::GetVertex(POINT* pPoint, int nIndex) const
{
    *pPoint = nIndex <= 0 ? kVertexZero : turnAboutCentre(kVertexZero, nIndex * m_nStep);
}

int WGeoStar::SetPointCount(int nPointCount)
{
    if (nPointCount < kMinPointCount || nPointCount > kMaxPointCount)
        return 0;
    m_nPointCount = nPointCount;
    m_nStep = 3600 / nPointCount;
    POINT v1;
    GetVertex(&v1, 1);
    m_arm.MapChord(kVertexZero, v1);
    return 1;
}

WPath* WGeoStar::CreatePath()
{
    WPath arm(m_arm);
    WPath* pPath = new WPath(10);
    pPath->MoveTo(kVertexZero.x, kVertexZero.y);
    POINT previous = kVertexZero;
    for (int i = 1; i < m_nPointCount; ++i) {
        POINT vertex;
        GetVertex(&vertex, i);
        arm.MapChord(previous, vertex);
        pPath->AppendFrom(arm, 1);
        previous = vertex;
    }
    arm.MapChord(previous, kVertexZero);
    pPath->AppendFrom(arm, 1);
    // The last node closes onto vertex 0 exactly, whatever the rounding of the turns.
    pPath->GetPoints()[pPath->GetCount() - 1] = kVertexZero;
    pPath->RecalcBounds();
    pPath->ClosePath();
    return PlacePath(pPath);
}

int WGeoStar::HandleCount() const
{
    return m_nPointCount;
}

void WGeoStar::GetHandle(POINT* pPoint, int nIndex) const
{
    if (m_arm.GetCount() < 2) {
        *pPoint = POINT{0, 0};
        return;
    }
    *pPoint = ToWorld(turnAboutCentre(m_arm.GetPoints()[1], nIndex * m_nStep));
}

void WGeoStar::MoveHandle(int nIndex, LONG x, LONG y)
{
    if (nIndex < 0 || nIndex >= m_nPointCount || m_arm.GetCount() < 2)
        return;
    m_arm.GetPoints()[1] = turnAboutCentre(ToUnit(x, y), -nIndex * m_nStep);
    m_arm.RecalcBounds();
}

void WGeoStar::Serialize(CArchive& ar)
{
    WGeoPolygon::Serialize(ar);
    m_arm.Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_nPointCount);
        return;
    }
    LONG nCount = 0;
    ar >> nCount;
    // An arm needs two distinct ends to be laid between vertices, and the path must stay of
    // a size that can be built.
    const int nArm = m_arm.GetCount();
    if (nArm < 2 || nCount < kMinPointCount || nCount > kMaxPointCount ||
        LONGLONG(nCount) * nArm > kMaxStarNodes)
        AfxThrowArchiveException(CArchiveException::generic);
    const POINT first = m_arm.GetPoints()[0], last = m_arm.GetPoints()[nArm - 1];
    if (first.x == last.x && first.y == last.y)
        AfxThrowArchiveException(CArchiveException::generic);
    // The stored arm lies between the first two vertices already: laying it there again would
    // round its points once more, and a star saved again would not keep its bytes.
    m_nPointCount = int(nCount);
    m_nStep = 3600 / m_nPointCount;
}

void WGeoStar::AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages)
{
    GeoAddPropertyPage(RUNTIME_CLASS(WPolygonPage), pOwner, pages);
}

int WGeoStar::ApplyPropertyPages(CPropertySheet* pSheet)
{
    return ApplyPropertyPage(GeoFindPage(pSheet, RUNTIME_CLASS(WPolygonPage)));
}

void WGeoStar::InitPropertyPages(CPropertySheet* pSheet, int nPhase)
{
    if (auto* pPage = GeoPageToShow<WPolygonPage>(pSheet, nPhase))
        pPage->m_nPoints = m_nPointCount;
}

int WGeoStar::ApplyPropertyPage(CPropertyPage* pPage)
{
    auto* pOwn = GeoPageToApply<WPolygonPage>(pPage);
    if (!pOwn)
        return 0;
    // The page's box keeps the count within what a star can be made of.
    SetPointCount(std::clamp(pOwn->m_nPoints, int{WPolygonPage::kMinPoints}, int{WPolygonPage::kMaxPoints}));
    return 1;
}
