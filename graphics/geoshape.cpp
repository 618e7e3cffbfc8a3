// The geometry base: bounds and the neutral answers of the geometry interface.
#include "graphics/geoshape.h"

#include "graphics/tracker.h"
#include "platform/framework/archive.h"
#include "platform/window/window.h"

#include <algorithm>

IMPLEMENT_SERIAL(WGeoShape, CObject, 1)

WGeoShape::WGeoShape() = default;

WGeoShape::WGeoShape(const WorldRect& bounds) : m_bounds(bounds)
{
}

WGeoShape::WGeoShape(const WGeoShape& other) : CObject()
{
    CopyBounds(other);
}

WGeoShape::~WGeoShape() = default;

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

int WGeoShape::AllowsRightAngleConstraint() const
{
    return 0;
}

void WGeoShape::AddPropertyPages(CWnd*, WPropertyPageSet&) {}

void WGeoShape::InitPropertyPages(CPropertySheet*, int) {}

int WGeoShape::ApplyPropertyPage(CPropertyPage*)
{
    return 0;
}

int WGeoShape::ApplyPropertyPages(CPropertySheet*)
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
    else {
        m_pTracker.reset();
        ar >> m_bounds.left >> m_bounds.top >> m_bounds.right >> m_bounds.bottom;
    }
}

void WGeoShape::CreateTracker()
{
}

void WGeoShape::DestroyTracker()
{
    m_pTracker.reset();
}

WTracker* WGeoShape::SetTracker(WTracker* pTracker)
{
    m_pTracker.reset(pTracker);
    return pTracker;
}

int WGeoShape::TrackMouseDown(ScaledDC* pDC, UINT nFlags, LONG x, LONG y)
{
    return m_pTracker && m_pTracker->MouseDown(pDC, nFlags, x, y) ? 1 : 0;
}

int WGeoShape::TrackDoubleClick(ScaledDC* pDC, UINT nFlags, LONG x, LONG y)
{
    return m_pTracker && m_pTracker->DoubleClick(pDC, nFlags, x, y) ? 1 : 0;
}

int WGeoShape::TrackMouseUp(ScaledDC* pDC)
{
    return m_pTracker && m_pTracker->MouseUp(pDC) ? 1 : 0;
}

int WGeoShape::TrackKeyDown(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags)
{
    return m_pTracker && m_pTracker->KeyDown(pDC, nKey, nRepeat, nFlags) ? 1 : 0;
}

int WGeoShape::TrackKeyUp(ScaledDC* pDC, UINT nKey, UINT nRepeat, UINT nFlags)
{
    return m_pTracker && m_pTracker->KeyUp(pDC, nKey, nRepeat, nFlags) ? 1 : 0;
}

int WGeoShape::TrackSelectInRect(ScaledDC* pDC, LONG x1, LONG y1, LONG x2, LONG y2)
{
    return m_pTracker && m_pTracker->SelectInRect(pDC, x1, y1, x2, y2) ? 1 : 0;
}

void WGeoShape::TrackDrawFeedback(ScaledDC* pDC)
{
    if (m_pTracker)
        m_pTracker->DrawFeedback(pDC);
}

void WGeoShape::TrackReserved(LPARAM lArg)
{
    if (m_pTracker)
        m_pTracker->Reserved(lArg);
}

HCURSOR WGeoShape::TrackGetCursor(LONG x, LONG y)
{
    return m_pTracker ? m_pTracker->GetCursor(x, y) : LoadCursor(nullptr, IDC_SIZE);
}

int WGeoShape::TrackIsActive()
{
    return m_pTracker ? m_pTracker->IsActive() : 0;
}

int WGeoShape::TrackDrag(ScaledDC* pDC, LONG x0, LONG y0, LONG x1, LONG y1)
{
    return m_pTracker && m_pTracker->Drag(pDC, x0, y0, x1, y1) ? 1 : 0;
}

int WGeoShape::TrackQuery(LPARAM lFirst, LPARAM lSecond)
{
    return m_pTracker && m_pTracker->Query(lFirst, lSecond) ? 1 : 0;
}

int WGeoShape::TrackUpdateCommand(CCmdUI* pCmdUI)
{
    return m_pTracker && m_pTracker->UpdateCommand(pCmdUI) ? 1 : 0;
}

int WGeoShape::TrackCommand(UINT nID)
{
    if (!m_pTracker)
        return -1;
    int nResult = m_pTracker->DoCommand(nID);
    if (nResult >= 0)
        m_pTracker->Refresh();
    return nResult;
}

void ReadGeometry(CArchive& ar, WGeoShape** ppGeometry)
{
    *ppGeometry = static_cast<WGeoShape*>(ar.ReadObject(RUNTIME_CLASS(WGeoShape)));
}
