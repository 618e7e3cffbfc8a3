// The free-form curve geometry.
#include "graphics/geocurve.h"

#include "graphics/curvetracker.h"
#include "graphics/path.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(WGeoCurve, WGeoShape, 1)

WGeoCurve::WGeoCurve() : m_pPath(new WPath(10))
{
}

WGeoCurve::WGeoCurve(WPath* pPath) : m_pPath(pPath ? pPath : new WPath(10))
{
    m_pPath->RefreshVisibleFlags();
    SetBounds(m_pPath->GetBounds());
}

WGeoCurve::WGeoCurve(const WGeoCurve& other) : WGeoShape(other), m_pPath(new WPath(*other.m_pPath))
{
}

WGeoCurve::~WGeoCurve()
{
    // The tracker works on the path: it goes first.
    DestroyTracker();
}

void WGeoCurve::CreateTracker()
{
    SetTracker(new WCurveTracker(this));
}

WGeoShape* WGeoCurve::Clone() const
{
    return new WGeoCurve(*this);
}

WPath* WGeoCurve::CreatePath()
{
    return new WPath(*m_pPath);
}

void WGeoCurve::Offset(LONG dx, LONG dy)
{
    m_pPath->Offset(dx, dy);
    SetBounds(m_pPath->GetBounds());
}

void WGeoCurve::Transform(const WAffineMatrix& matrix)
{
    m_pPath->Transform(matrix);
    SetBounds(m_pPath->GetBounds());
}

int WGeoCurve::IsCurve() const
{
    return 1;
}

int WGeoCurve::AllowsRightAngleConstraint() const
{
    return 1;
}

void WGeoCurve::Serialize(CArchive& ar)
{
    WGeoShape::Serialize(ar);
    m_pPath->Serialize(ar);
}
