// The placed-unit-shape geometry base.
#include "graphics/geopolygon.h"

#include "graphics/handletracker.h"
#include "graphics/path.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

IMPLEMENT_SERIAL(WGeoPolygon, WGeoShape, 1)

WGeoPolygon::WGeoPolygon(const WorldRect& rect) : WGeoShape(rect), m_unitRect(rect)
{
    if (m_unitRect.bottom > m_unitRect.top)
        std::swap(m_unitRect.top, m_unitRect.bottom);
    if (m_unitRect.left > m_unitRect.right)
        std::swap(m_unitRect.left, m_unitRect.right);
}

WGeoPolygon::WGeoPolygon(const WGeoPolygon& other)
    : WGeoShape(other), m_unitRect(other.m_unitRect), m_matrix(other.m_matrix)
{
}

WGeoShape* WGeoPolygon::Clone() const
{
    return new WGeoPolygon(*this);
}

void WGeoPolygon::Offset(LONG dx, LONG dy)
{
    m_matrix.Translate(dx, dy);
}

void WGeoPolygon::Transform(const WAffineMatrix& matrix)
{
    m_matrix.Concatenate(matrix);
}

int WGeoPolygon::IsTransformed() const
{
    return m_matrix.IsIdentity() ? 0 : 1;
}

int WGeoPolygon::ResetTransform()
{
    m_matrix.SetIdentity();
    return 1;
}

int WGeoPolygon::GetTransform(WAffineMatrix* pMatrix) const
{
    pMatrix->Assign(m_matrix);
    return 1;
}

void WGeoPolygon::CreateTracker()
{
    SetTracker(new WHandleTracker(this));
}

int WGeoPolygon::HandleCount() const
{
    return -1;
}

void WGeoPolygon::GetHandle(POINT* pPoint, int /*nIndex*/) const
{
    *pPoint = POINT{0, 0};
}

void WGeoPolygon::MoveHandle(int /*nIndex*/, LONG /*x*/, LONG /*y*/)
{
}

WPath* WGeoPolygon::PlacePath(WPath* pPath)
{
    pPath->Transform(m_matrix);
    SetBounds(pPath->GetBounds());
    return pPath;
}

POINT WGeoPolygon::ToWorld(POINT unit) const
{
    m_matrix.TransformPoints(&unit, 1);
    return unit;
}

POINT WGeoPolygon::ToUnit(LONG x, LONG y) const
{
    WAffineMatrix inverse(m_matrix);
    inverse.Invert();
    POINT point = {x, y};
    inverse.TransformPoints(&point, 1);
    return point;
}

void WGeoPolygon::PlaceUnitSquare(const WorldRect& rect)
{
    m_unitRect = {0, 1000, 1000, 0};
    // Each factor is the product with the single-precision 0.001, kept in single precision.
    const float kMilli = 0.001f;
    float sx = float(std::abs(rect.right - rect.left)) * kMilli;
    float sy = float(std::abs(rect.top - rect.bottom)) * kMilli;
    m_matrix.SetIdentity();
    m_matrix.ScaleAbout(sx, sy, 0, 0);
    m_matrix.Translate(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom));
}

void WGeoPolygon::Serialize(CArchive& ar)
{
    WGeoShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_unitRect.left << m_unitRect.top << m_unitRect.right << m_unitRect.bottom;
    else
        ar >> m_unitRect.left >> m_unitRect.top >> m_unitRect.right >> m_unitRect.bottom;
    m_matrix.Serialize(ar);
    if (ar.IsStoring())
        return;
    // A matrix that is not a number cannot place anything; its points would not be integers.
    const AffineMatrix& m = m_matrix.GetElements();
    for (double element : {m.a, m.b, m.tx, m.c, m.d, m.ty}) {
        if (!std::isfinite(element))
            AfxThrowArchiveException(CArchiveException::generic);
    }
}
