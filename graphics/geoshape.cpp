// The geometry base: bounds and the neutral answers of the geometry interface.
#include "graphics/geoshape.h"

#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(WGeoShape, CObject, 1)

WGeoShape* WGeoShape::Clone() const
{
    return new WGeoShape(*this);
}

WPath* WGeoShape::CreatePath()
{
    return nullptr;
}

void WGeoShape::GetBounds(WorldRect* pRect) const
{
    *pRect = m_bounds;
}

void WGeoShape::SetBounds(const WorldRect& rect)
{
    m_bounds = rect;
}

int WGeoShape::HitTest(LONG x, LONG y) const
{
    LONG left = std::min(m_bounds.left, m_bounds.right), right = std::max(m_bounds.left, m_bounds.right);
    LONG bottom = std::min(m_bounds.top, m_bounds.bottom), top = std::max(m_bounds.top, m_bounds.bottom);
    return x >= left && x < right && y >= bottom && y < top;
}

int WGeoShape::IsInsideRect(const WorldRect& rect) const
{
    return m_bounds.left >= rect.left && m_bounds.right <= rect.right && m_bounds.top <= rect.top &&
           m_bounds.bottom >= rect.bottom;
}

int WGeoShape::MapRect(WorldRect* /*pRect*/) const
{
    return 0;
}

void WGeoShape::Offset(LONG /*dx*/, LONG /*dy*/)
{
}

void WGeoShape::Transform(const WAffineMatrix& /*matrix*/)
{
}

int WGeoShape::IsTransformed() const
{
    return 0;
}

int WGeoShape::ResetTransform()
{
    return 0;
}

int WGeoShape::GetTransform(WAffineMatrix* /*pMatrix*/) const
{
    return 0;
}

int WGeoShape::IsCurve() const
{
    return 0;
}

void WGeoShape::CopyBounds(const WGeoShape& other)
{
    if (&other != this)
        m_bounds = other.m_bounds;
}

void WGeoShape::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_bounds.left << m_bounds.top << m_bounds.right << m_bounds.bottom;
    else
        ar >> m_bounds.left >> m_bounds.top >> m_bounds.right >> m_bounds.bottom;
}

void ReadGeometry(CArchive& ar, WGeoShape** ppGeometry)
{
    *ppGeometry = static_cast<WGeoShape*>(ar.ReadObject(RUNTIME_CLASS(WGeoShape)));
}
