// Bounds, link word, hit tests and moves of graphic objects, and the neutral defaults of the
// operations that derived classes replace.
#include "graphics/graphicobject.h"

#include "fills/fillhandle.h"
#include "graphics/affinematrix.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(WGraphicObject, WUndoableObject)

namespace {

// Zero height or width would make an object impossible to hit or draw: the stored rectangle
// gets one unit of size on that axis.
WorldRect correctedRect(const WorldRect& rect)
{
    WorldRect r = rect;
    if (r.top == r.bottom)
        ++r.top;
    if (r.left == r.right)
        ++r.right;
    return r;
}

// Left <= right and top <= bottom numerically.
WorldRect normalisedRect(const WorldRect& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
            std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

} // namespace

void WGraphicObject::OnNotify(WObject* /*pSender*/, int /*nPhase*/, int /*nChange*/)
{
}

WAttrValue WGraphicObject::GetAttribute(int nId)
{
    switch (nId) {
    case AttrBounds:
        return reinterpret_cast<WAttrValue>(new WorldRect(m_bounds));
    case AttrLink:
        return static_cast<WAttrValue>(m_dwLink);
    default:
        return WUndoableObject::GetAttribute(nId);
    }
}

void WGraphicObject::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrBounds: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeBounds, nullptr);
        std::swap(m_bounds, *reinterpret_cast<WorldRect*>(*pValue));
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeBounds, nullptr);
        m_drawnBounds = m_bounds;
        break;
    }
    case AttrLink: {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
        DWORD dwFormer = m_dwLink;
        m_dwLink = static_cast<DWORD>(*pValue);
        *pValue = static_cast<WAttrValue>(dwFormer);
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
        break;
    }
    default:
        WUndoableObject::SetAttribute(nId, pValue);
    }
}

void WGraphicObject::FreeAttribute(int nId, WAttrValue value)
{
    if (nId == AttrBounds)
        delete reinterpret_cast<WorldRect*>(value);
    else if (nId != AttrLink)
        WUndoableObject::FreeAttribute(nId, value);
}

DWORD WGraphicObject::GetLink() const
{
    return m_dwLink;
}

void WGraphicObject::SetLink(DWORD dwLink)
{
    RecordAttribute(AttrLink);
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
    m_dwLink = dwLink;
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
}

void WGraphicObject::GetBounds(WorldRect* pRect) const
{
    *pRect = m_bounds;
}

void WGraphicObject::SetBounds(const WorldRect& rect)
{
    RecordAttribute(AttrBounds);
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeBounds, nullptr);
    m_bounds = correctedRect(rect);
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeBounds, nullptr);
    m_drawnBounds = m_bounds;
}

int WGraphicObject::HitTest(LONG x, LONG y, LONG dx, LONG dy)
{
    WorldRect r = normalisedRect(m_bounds);
    r.left -= dx;
    r.right += dx;
    r.top -= dy;
    r.bottom += dy;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int WGraphicObject::HitTestPoint(LONG x, LONG y, int /*bBoundsOnly*/)
{
    return WGraphicObject::HitTest(x, y, 0, 0);
}

int WGraphicObject::IsInsideRect(const WorldRect& rect) const
{
    return m_bounds.left >= rect.left && m_bounds.right <= rect.right &&
           m_bounds.bottom >= rect.bottom && m_bounds.top <= rect.top;
}

int WGraphicObject::IntersectsRect(const WorldRect& rect) const
{
    WorldRect a = normalisedRect(m_bounds), b = normalisedRect(rect);
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

int WGraphicObject::GetPathNodes(std::vector<POINT>& /*points*/) const
{
    return 0;
}

void WGraphicObject::OffsetBounds(LONG dx, LONG dy)
{
    RecordAttribute(AttrBounds);
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeBounds, nullptr);
    WorldRectOffset(&m_bounds, dx, dy);
    WorldRectOffset(&m_drawnBounds, dx, dy);
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeBounds, nullptr);
}

void WGraphicObject::MoveTo(LONG x, LONG y)
{
    OffsetBounds(x - m_bounds.left, y - m_bounds.top);
}

void WGraphicObject::FitToRect(const WorldRect& rect)
{
    WorldRect b;
    GetBounds(&b);
    LONG w = b.right - b.left, h = b.top - b.bottom;
    // An object without width or height cannot be stretched onto a rectangle: it stays.
    if (w == 0 || h == 0)
        return;
    float sx = float(rect.right - rect.left) / float(w);
    float sy = float(rect.top - rect.bottom) / float(h);
    WAffineMatrix matrix;
    matrix.Translate(rect.left - b.left, rect.top - b.top);
    matrix.ScaleAbout(sx, sy, rect.left, rect.top);
    Transform(matrix);
}

void WGraphicObject::Offset(LONG dx, LONG dy)
{
    OffsetBounds(dx, dy);
}

int WGraphicObject::Transform(const WAffineMatrix& /*matrix*/)
{
    return 0;
}

int WGraphicObject::IsTransformed() const
{
    return 0;
}

int WGraphicObject::ResetTransform()
{
    return 0;
}

int WGraphicObject::GetTransform(WAffineMatrix* /*pMatrix*/) const
{
    return 0;
}

WFillHandle* WGraphicObject::GetFillHandle() const
{
    return nullptr;
}

void WGraphicObject::SetFillHandle(WFillHandle* pHandle)
{
    // An object without a fill has no use for the handle it was given.
    delete pHandle;
}

WOutlineHandle* WGraphicObject::GetOutlineHandle() const
{
    return nullptr;
}

void WGraphicObject::SetOutlineHandle(WOutlineHandle* pHandle)
{
    delete pHandle;
}

int WGraphicObject::AllowsRotation() const
{
    return 1;
}

int WGraphicObject::AllowsSkew() const
{
    return 1;
}

void WGraphicObject::AddPropertyPages(CWnd*, WPropertyPageSet&, FillAttrContext*) {}

void WGraphicObject::InitPropertyPages(CPropertySheet*, int) {}

int WGraphicObject::ApplyPropertyPage(CPropertyPage*)
{
    return 0;
}

int WGraphicObject::ApplyPropertyPages(CPropertySheet*)
{
    return 0;
}

int WGraphicObject::IsGeometryKindOf(const CRuntimeClass* /*pClass*/) const
{
    return 0;
}

WGeoShape* WGraphicObject::CloneGeometry() const
{
    return nullptr;
}

void WGraphicObject::SetGeometry(const WGeoShape* /*pGeometry*/)
{
}

void WGraphicObject::SetEditGeometry(int /*bFlag*/, WGeoShape* /*pGeometry*/)
{
}

int WGraphicObject::CanConvertToCurve() const
{
    return 0;
}

WGraphicObject* WGraphicObject::ConvertToCurve()
{
    return this;
}

int WGraphicObject::HasPath() const
{
    return 0;
}

WPath* WGraphicObject::CopyPath() const
{
    return nullptr;
}

int WGraphicObject::CanBreakApart() const
{
    return 0;
}

CObList* WGraphicObject::BreakApart()
{
    return nullptr;
}

void WGraphicObject::GetCenter(POINT* pCenter) const
{
    *pCenter = POINT{0, 0};
}

void WGraphicObject::SetCenter(LONG /*x*/, LONG /*y*/)
{
}

void WGraphicObject::Draw(WUdxHead* /*pContext*/, const WAffineMatrix* /*pMatrix*/,
                          const FillRecord* /*pFill*/, const OutlineRecord* /*pOutline*/)
{
}

void WGraphicObject::DrawAlternate(WUdxHead* /*pContext*/, const WAffineMatrix* /*pMatrix*/)
{
}

void WGraphicObject::GetTopLeft(POINT* pPoint) const
{
    WorldRect b;
    GetBounds(&b);
    *pPoint = POINT{b.left, b.top};
}

void WGraphicObject::GetSize(SIZE* pSize) const
{
    WorldRect b;
    GetBounds(&b);
    *pSize = SIZE{b.right - b.left, b.top - b.bottom};
}

void WGraphicObject::SetDrawnBounds(const WorldRect& rect)
{
    m_drawnBounds = correctedRect(rect);
}

void WGraphicObject::CopyMembers(const WGraphicObject& other)
{
    m_bounds = other.m_bounds;
    m_drawnBounds = other.m_drawnBounds;
    m_dwLink = other.m_dwLink;
}

void WGraphicObject::Serialize(CArchive& ar)
{
    WUndoableObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_bounds.left << m_bounds.top << m_bounds.right << m_bounds.bottom << m_dwLink;
        return;
    }
    ar >> m_bounds.left >> m_bounds.top >> m_bounds.right >> m_bounds.bottom >> m_dwLink;
    m_drawnBounds = m_bounds;
}

void SerializeGraphicObjects(CArchive& ar, WGraphicObject** ppObjects, int nCount)
{
    if (ar.IsStoring()) {
        for (int i = 0; i < nCount; ++i)
            ar.WriteObject(ppObjects[i]);
        return;
    }
    for (int i = 0; i < nCount; ++i)
        ppObjects[i] = nullptr;
    try {
        for (int i = 0; i < nCount; ++i) {
            ppObjects[i] = static_cast<WGraphicObject*>(ar.ReadObject(RUNTIME_CLASS(WGraphicObject)));
            if (ppObjects[i])
                ++ppObjects[i]->m_nRefCount;
        }
    } catch (...) {
        // The objects read so far go with the failed load; the caller gets none of them.
        for (int i = 0; i < nCount; ++i) {
            if (ppObjects[i])
                ppObjects[i]->Release();
            ppObjects[i] = nullptr;
        }
        throw;
    }
}
