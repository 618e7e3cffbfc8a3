// The ellipse, arc and pie geometry.
#include "graphics/geoellipse.h"

#include "graphics/geometrypages.h"
#include "graphics/path.h"
#include "platform/framework/archive.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_SERIAL(WGeoEllipse, WGeoPolygon, 1)

namespace {

constexpr LONG kFullTurn = 360000000;
constexpr double kMicroDegreeToRadian = 1.7453292519943e-8;
// Millionths of a degree in one degree: the property page shows whole degrees.
constexpr LONG kMicroDegrees = 1000000;
constexpr double kRadianToMicroDegree = 57295779.513082325;

LONG roundHalfAway(double v)
{
    return LONG(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

POINT pointAtAngle(double radians)
{
    return POINT{roundHalfAway(std::cos(radians) * 500) + 500, roundHalfAway(std::sin(radians) * 500) + 500};
}

// The angle within 0 .. one turn (also for angles below minus one turn).
LONG normalisedAngle(LONG angle)
{
    return LONG((LONGLONG(angle) % kFullTurn + kFullTurn) % kFullTurn);
}

} // namespace

void GeoEllipseArcToPath(WPath* pPath, LONG nStart, LONG nEnd, int bFull, LONG nClosing)
{
    double sweep = bFull ? double(kFullTurn) : double(((nEnd - nStart) % kFullTurn + kFullTurn) % kFullTurn);
    double a0 = nStart * kMicroDegreeToRadian;
    // Cubic segments of at most a quarter turn each.
    int segments = std::max(1, int(std::ceil(sweep / (kFullTurn / 4) - 1e-9)));
    double step = sweep * kMicroDegreeToRadian / segments;
    double k = 4.0 / 3.0 * std::tan(step / 4) * 500;
    POINT first = pointAtAngle(a0);
    if (!bFull && nClosing == WGeoEllipse::ClosingPie) {
        pPath->MoveTo(500, 500);
        pPath->LineTo(first.x, first.y);
    } else {
        pPath->MoveTo(first.x, first.y);
    }
    for (int i = 0; i < segments; ++i) {
        double s = a0 + step * i, e = s + step;
        POINT end = (bFull && i == segments - 1) ? first : pointAtAngle(e);
        pPath->CurveTo(roundHalfAway(500 + 500 * std::cos(s) - k * std::sin(s)),
                       roundHalfAway(500 + 500 * std::sin(s) + k * std::cos(s)),
                       roundHalfAway(500 + 500 * std::cos(e) + k * std::sin(e)),
                       roundHalfAway(500 + 500 * std::sin(e) - k * std::cos(e)), end.x, end.y);
    }
    if (bFull) {
        pPath->ClosePath();
    } else if (nClosing == WGeoEllipse::ClosingPie) {
        pPath->LineTo(500, 500);
        pPath->ClosePath();
    }
}

WGeoEllipse::WGeoEllipse(const WorldRect& rect) : WGeoPolygon(rect)
{
    PlaceUnitSquare(rect);
}

WGeoShape* WGeoEllipse::Clone() const
{
    return new WGeoEllipse(*this);
}

WPath* WGeoEllipse::CreatePath()
{
    LONG s = normalisedAngle(m_nStart), e = normalisedAngle(m_nEnd);
    LONG closing = m_nClosing;
    if (std::llabs(LONGLONG(e) - s) <= 2000000) {
        m_bFull = 1;
        s = e;
        closing = ClosingArc;
    } else {
        m_bFull = 0;
    }
    WPath* pPath = new WPath(50);
    GeoEllipseArcToPath(pPath, s, e, m_bFull, closing);
    pPath->Compact();
    return PlacePath(pPath);
}

int WGeoEllipse::HandleCount() const
{
    return m_bFull ? 1 : 2;
}

void WGeoEllipse::GetHandle(POINT* pPoint, int nIndex) const
{
    LONG angle = nIndex == 0 ? m_nStart : m_nEnd;
    *pPoint = ToWorld(pointAtAngle(angle * kMicroDegreeToRadian));
}

void WGeoEllipse::MoveHandle(int nIndex, LONG x, LONG y)
{
    if (nIndex != 0 && nIndex != 1)
        return;
    POINT p = ToUnit(x, y);
    double dx = p.x - 500.0, dy = p.y - 500.0;
    if (dx == 0 && dy == 0)
        return;
    LONG angle = LONG(std::trunc(std::atan2(dy, dx) * kRadianToMicroDegree)) % kFullTurn;
    (nIndex == 0 ? m_nStart : m_nEnd) = angle;
    m_nClosing = std::hypot(dx, dy) < 500 ? ClosingPie : ClosingArc;
}

void WGeoEllipse::SetAngles(LONG nStart, LONG nEnd, LONG nClosing)
{
    m_nStart = nStart;
    m_nEnd = nEnd;
    m_nClosing = nClosing;
}

void WGeoEllipse::Serialize(CArchive& ar)
{
    WGeoPolygon::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nStart << m_nEnd << m_nClosing;
    else
        ar >> m_nStart >> m_nEnd >> m_nClosing;
}

void WGeoEllipse::AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages)
{
    GeoAddPropertyPage(RUNTIME_CLASS(WEllipsePage), pOwner, pages);
}

int WGeoEllipse::ApplyPropertyPages(CPropertySheet* pSheet)
{
    return ApplyPropertyPage(GeoFindPage(pSheet, RUNTIME_CLASS(WEllipsePage)));
}

void WGeoEllipse::InitPropertyPages(CPropertySheet* pSheet, int nPhase)
{
    if (auto* pPage = GeoPageToShow<WEllipsePage>(pSheet, nPhase)) {
        pPage->m_nStart = m_nStart / kMicroDegrees;
        pPage->m_nEnd = m_nEnd / kMicroDegrees;
        pPage->m_nKind = m_nClosing;
    }
}

int WGeoEllipse::ApplyPropertyPage(CPropertyPage* pPage)
{
    auto* pOwn = GeoPageToApply<WEllipsePage>(pPage);
    if (!pOwn)
        return 0;
    // The page's boxes keep whole degrees of one turn.
    SetAngles(std::clamp(pOwn->m_nStart, 0, 360) * kMicroDegrees, std::clamp(pOwn->m_nEnd, 0, 360) * kMicroDegrees,
              pOwn->m_nKind ? ClosingPie : ClosingArc);
    return 1;
}
