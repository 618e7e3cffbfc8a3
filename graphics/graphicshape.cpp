// The drawable vector shape: geometry, path, fill, outline and centre, with undo by attribute.
#include "graphics/graphicshape.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "graphics/affinematrix.h"
#include "graphics/geocurve.h"
#include "graphics/geometrypages.h"
#include "graphics/propertypageset.h"
#include "graphics/shapepages.h"
#include "graphics/path.h"
#include "graphics/historyreplay.h"
#include "platform/framework/archive.h"
#include "platform/framework/lists.h"
#include "udx/udx.h"

#include <memory>
#include <utility>

IMPLEMENT_SERIAL(WGraphicShape, WGraphicObject, VERSIONABLE_SCHEMA | 1)

WGraphicShape::WGraphicShape(WGeoShape* pGeometry, BOOL bCreateDefaults, WFillHandle* pFill,
                             WOutlineHandle* pOutline)
    : m_pGeometry(pGeometry)
{
    if (bCreateDefaults) {
        m_pFill = new WFillHandle(TRUE);
        m_pOutline = new WOutlineHandle(TRUE);
    } else {
        m_pFill = pFill;
        m_pOutline = pOutline;
    }
    UpdatePath();
    WorldRect b;
    GetBounds(&b);
    m_center = POINT{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

WGraphicShape::~WGraphicShape()
{
    FreeMembers();
}

void WGraphicShape::FreeMembers()
{
    // An editing geometry in place belongs to its editor.
    if (m_pSavedGeometry)
        delete m_pSavedGeometry;
    else
        delete m_pGeometry;
    delete m_pPath;
    delete m_pFill;
    delete m_pOutline;
    m_pGeometry = m_pSavedGeometry = nullptr;
    m_bEditing = 0;
    m_pPath = nullptr;
    m_pFill = nullptr;
    m_pOutline = nullptr;
}

void WGraphicShape::CopyFrom(const WGraphicShape& other)
{
    if (&other == this)
        return;
    FreeMembers();
    m_pGeometry = other.m_pGeometry ? other.m_pGeometry->Clone() : nullptr;
    m_pPath = other.m_pPath ? new WPath(*other.m_pPath) : nullptr;
    m_pFill = other.m_pFill ? WFillHandle::WFillHandleCopy(*other.m_pFill) : nullptr;
    m_pOutline = other.m_pOutline ? WOutlineHandle::WOutlineHandleCopy(*other.m_pOutline) : nullptr;
    m_center = other.m_center;
}

WGraphicObject* WGraphicShape::Clone() const
{
    WGraphicShape* pClone = new WGraphicShape;
    pClone->CopyMembers(*this);
    pClone->CopyFrom(*this);
    return pClone;
}

void WGraphicShape::notifyGeneral(int nPhase)
{
    if (m_nNotify)
        NotifyObservers(nPhase, ChangeGeneral, nullptr);
}

void WGraphicShape::RecordAttribute(int nId)
{
    // While an editor's geometry is in place, the shape's own geometry is not what changes.
    if (nId == AttrGeometry && m_pSavedGeometry)
        return;
    WGraphicObject::RecordAttribute(nId);
}

WAttrValue WGraphicShape::GetAttribute(int nId)
{
    switch (nId) {
    case AttrGeometry:
        return reinterpret_cast<WAttrValue>(m_pGeometry ? m_pGeometry->Clone() : nullptr);
    case AttrSavedGeometry:
        return reinterpret_cast<WAttrValue>(m_pSavedGeometry ? m_pSavedGeometry->Clone() : nullptr);
    case AttrFill:
        return reinterpret_cast<WAttrValue>(m_pFill ? WFillHandle::WFillHandleCopy(*m_pFill) : nullptr);
    case AttrOutline:
        return reinterpret_cast<WAttrValue>(m_pOutline ? WOutlineHandle::WOutlineHandleCopy(*m_pOutline) : nullptr);
    case AttrShapeCentre:
        return reinterpret_cast<WAttrValue>(new POINT(m_center));
    default:
        return WGraphicObject::GetAttribute(nId);
    }
}

namespace {

// Undo and redo of a step that moved or transformed the shape: the geometry and the centre the
// step recorded come back exactly from the history.
bool geometryRestoredByHistory(WGraphicShape* pShape)
{
    return WIsRestoredByHistory(pShape, WGraphicShape::AttrGeometry) &&
           WIsRestoredByHistory(pShape, WGraphicShape::AttrShapeCentre);
}

template <class T>
void exchangePointer(T*& member, WAttrValue* pValue)
{
    T* pFormer = member;
    member = reinterpret_cast<T*>(*pValue);
    *pValue = reinterpret_cast<WAttrValue>(pFormer);
}

} // namespace

void WGraphicShape::SetAttribute(int nId, WAttrValue* pValue)
{
    switch (nId) {
    case AttrGeometry:
    case AttrSavedGeometry:
        notifyGeneral(PhaseBefore);
        exchangePointer(nId == AttrGeometry ? m_pGeometry : ownGeometrySlot(), pValue);
        notifyGeneral(PhaseAfter);
        UpdatePath();
        break;
    case AttrFill:
        notifyGeneral(PhaseBefore);
        exchangePointer(m_pFill, pValue);
        notifyGeneral(PhaseAfter);
        break;
    case AttrOutline:
        notifyGeneral(PhaseBefore);
        exchangePointer(m_pOutline, pValue);
        notifyGeneral(PhaseAfter);
        break;
    case AttrShapeCentre:
        notifyGeneral(PhaseBefore);
        std::swap(m_center, *reinterpret_cast<POINT*>(*pValue));
        notifyGeneral(PhaseAfter);
        break;
    case AttrBounds:
        // The bounds follow from the geometry. The geometry's own record is exchanged first,
        // so the exchanged bounds would be those of the state being left: rebuild instead.
        WGraphicObject::SetAttribute(nId, pValue);
        UpdatePath();
        break;
    default:
        WGraphicObject::SetAttribute(nId, pValue);
    }
}

void WGraphicShape::FreeAttribute(int nId, WAttrValue value)
{
    switch (nId) {
    case AttrGeometry:
    case AttrSavedGeometry:
        delete reinterpret_cast<WGeoShape*>(value);
        break;
    case AttrFill:
        delete reinterpret_cast<WFillHandle*>(value);
        break;
    case AttrOutline:
        delete reinterpret_cast<WOutlineHandle*>(value);
        break;
    case AttrShapeCentre:
        delete reinterpret_cast<POINT*>(value);
        break;
    default:
        WGraphicObject::FreeAttribute(nId, value);
    }
}

LONG WGraphicShape::halfOutlineWidth() const
{
    return m_pOutline ? m_pOutline->GetWidth() / 2 : 0;
}

int WGraphicShape::HitTest(LONG x, LONG y, LONG dx, LONG dy)
{
    if (!m_pPath)
        return 0;
    if (m_pFill && m_pFill->GetType() != FillTypeNone && m_pPath->ContainsPoint(POINT{x, y}))
        return 1;
    if (!m_pOutline || m_pOutline->GetFlags() == OutlineKindNone)
        return 0;
    const LONG h = halfOutlineWidth();
    return m_pPath->IntersectsRect(WorldRect{x - dx - h, y + dy + h, x + dx + h, y - dy - h}, nullptr);
}

int WGraphicShape::HitTestPoint(LONG x, LONG y, int bBoundsOnly)
{
    return bBoundsOnly ? WGraphicObject::HitTestPoint(x, y, bBoundsOnly) : HitTest(x, y, 0, 0);
}

int WGraphicShape::HitTestOutline(LONG /*x*/, LONG /*y*/, const WorldRect& rect)
{
    if (!m_pPath)
        return 0;
    const BOOL bNone = !m_pOutline || m_pOutline->GetFlags() == OutlineKindNone;
    const LONG w = bNone ? 1 : m_pOutline->GetWidth();
    const LONG h = w / 2;
    if (m_pPath->IntersectsRect(rect, nullptr))
        return 1;
    if (bNone)
        return 0;
    // A wide outline covers the path's neighbourhood: try the rectangle shifted across it.
    const POINT shifts[4] = {{-h, 0}, {w - h, 0}, {0, -h}, {0, w - h}};
    for (const POINT& shift : shifts) {
        WorldRect moved = rect;
        WorldRectOffset(&moved, shift.x, shift.y);
        if (m_pPath->IntersectsRect(moved, nullptr))
            return 1;
    }
    return 0;
}

int WGraphicShape::GetPathNodes(std::vector<POINT>& points) const
{
    if (!m_pPath || m_pPath->GetCount() == 0)
        return 0;
    points.push_back(m_pPath->GetPoints()[0]);
    return 1;
}

void WGraphicShape::MoveTo(LONG x, LONG y)
{
    WorldRect b;
    GetBounds(&b);
    Offset(x - b.left, y - b.top);
}

void WGraphicShape::Offset(LONG dx, LONG dy)
{
    if (!m_pGeometry || geometryRestoredByHistory(this))
        return;
    RecordAttribute(AttrGeometry);
    RecordAttribute(AttrShapeCentre);
    m_pGeometry->Offset(dx, dy);
    m_center.x += dx;
    m_center.y += dy;
    UpdatePath();
}

int WGraphicShape::Transform(const WAffineMatrix& matrix)
{
    if (!m_pGeometry)
        return 0;
    if (geometryRestoredByHistory(this))
        return 1;
    RecordAttribute(AttrGeometry);
    RecordAttribute(AttrShapeCentre);
    m_pGeometry->Transform(matrix);
    matrix.TransformPoints(&m_center, 1);
    UpdatePath();
    return 1;
}

int WGraphicShape::IsTransformed() const
{
    return m_pGeometry ? m_pGeometry->IsTransformed() : 0;
}

int WGraphicShape::ResetTransform()
{
    if (!m_pGeometry)
        return 0;
    RecordAttribute(AttrGeometry);
    m_pGeometry->ResetTransform();
    UpdatePath();
    return 1;
}

int WGraphicShape::GetTransform(WAffineMatrix* pMatrix) const
{
    return m_pGeometry ? m_pGeometry->GetTransform(pMatrix) : 0;
}

void WGraphicShape::SetFillHandle(WFillHandle* pHandle)
{
    RecordAttribute(AttrFill);
    notifyGeneral(PhaseBefore);
    delete m_pFill;
    m_pFill = pHandle;
    notifyGeneral(PhaseAfter);
}

void WGraphicShape::SetOutlineHandle(WOutlineHandle* pHandle)
{
    RecordAttribute(AttrOutline);
    notifyGeneral(PhaseBefore);
    delete m_pOutline;
    m_pOutline = pHandle;
    if (m_pOutline && m_pPath) {
        const LONG h = halfOutlineWidth();
        const WorldRect& p = m_pPath->GetBounds();
        SetDrawnBounds(WorldRect{p.left - h, p.top + h, p.right + h, p.bottom - h});
    }
    notifyGeneral(PhaseAfter);
}

int WGraphicShape::IsGeometryKindOf(const CRuntimeClass* pClass) const
{
    return m_pGeometry && m_pGeometry->IsKindOf(pClass) ? 1 : 0;
}

WGeoShape* WGraphicShape::CloneGeometry() const
{
    return m_pGeometry ? m_pGeometry->Clone() : nullptr;
}

void WGraphicShape::SetGeometry(const WGeoShape* pGeometry)
{
    RecordAttribute(m_pSavedGeometry ? AttrSavedGeometry : AttrGeometry);
    notifyGeneral(PhaseBefore);
    WGeoShape*& slot = ownGeometrySlot();
    delete slot;
    slot = pGeometry ? pGeometry->Clone() : nullptr;
    UpdatePath();
    notifyGeneral(PhaseAfter);
}

void WGraphicShape::SetEditGeometry(int bFlag, WGeoShape* pGeometry)
{
    notifyGeneral(PhaseBefore);
    m_bEditing = bFlag;
    if (bFlag && pGeometry) {
        if (!m_pSavedGeometry)
            m_pSavedGeometry = m_pGeometry;
        m_pGeometry = pGeometry;
    } else if (m_pSavedGeometry) {
        m_pGeometry = m_pSavedGeometry;
        m_pSavedGeometry = nullptr;
    }
    notifyGeneral(PhaseAfter);
}

int WGraphicShape::CanConvertToCurve() const
{
    return m_pGeometry && m_pGeometry->IsKindOf(RUNTIME_CLASS(WGeoCurve)) ? 0 : 1;
}

WGraphicObject* WGraphicShape::ConvertToCurve()
{
    if (!m_pPath)
        return this;
    RecordAttribute(AttrGeometry);
    notifyGeneral(PhaseBefore);
    WGeoShape*& slot = ownGeometrySlot();
    delete slot;
    slot = new WGeoCurve(new WPath(*m_pPath));
    UpdatePath();
    notifyGeneral(PhaseAfter);
    return this;
}

WPath* WGraphicShape::CopyPath() const
{
    return m_pPath ? new WPath(*m_pPath) : nullptr;
}

int WGraphicShape::CanBreakApart() const
{
    return m_pPath && m_pPath->CountSubpaths() > 1 ? 1 : 0;
}

CObList* WGraphicShape::BreakApart()
{
    CObList* pList = new CObList(10);
    if (!m_pPath)
        return pList;
    int nPosition = 0;
    while (std::unique_ptr<WPath> pSub = m_pPath->ExtractSubpath(nPosition)) {
        WGraphicShape* pShape = new WGraphicShape(new WGeoCurve(pSub.release()), TRUE, nullptr, nullptr);
        if (m_pFill)
            pShape->SetFillHandle(WFillHandle::WFillHandleCopy(*m_pFill));
        if (m_pOutline)
            pShape->SetOutlineHandle(WOutlineHandle::WOutlineHandleCopy(*m_pOutline));
        pList->AddTail(pShape);
    }
    return pList;
}

void WGraphicShape::GetCenter(POINT* pCenter) const
{
    *pCenter = m_center;
}

void WGraphicShape::SetCenter(LONG x, LONG y)
{
    RecordAttribute(AttrShapeCentre);
    notifyGeneral(PhaseBefore);
    m_center = POINT{x, y};
    notifyGeneral(PhaseAfter);
}

void WGraphicShape::UpdatePath()
{
    if (!m_pGeometry)
        return;
    delete m_pPath;
    m_pPath = m_pGeometry->CreatePath();
    if (!m_pPath)
        return;
    const WorldRect p = m_pPath->GetBounds();
    SetBounds(p);
    if (m_pOutline) {
        const LONG h = halfOutlineWidth();
        SetDrawnBounds(WorldRect{p.left - h, p.top + h, p.right + h, p.bottom - h});
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
    }
}

void WGraphicShape::Draw(WUdxHead* pContext, const WAffineMatrix* pMatrix, const FillRecord* pFill,
                         const OutlineRecord* pOutline)
{
    // An editor that took the geometry away without giving one in its place hides the shape.
    if ((m_bEditing && !m_pSavedGeometry) || !m_pPath)
        return;
    if (!pFill && m_pFill)
        pFill = m_pFill->GetRecord();
    if (!pOutline && m_pOutline)
        pOutline = m_pOutline->GetRecord();
    std::unique_ptr<WPath> pMoved;
    const WPath* pPath = m_pPath;
    if (pMatrix) {
        pMoved.reset(new WPath(*m_pPath));
        pMoved->Transform(*pMatrix);
        pPath = pMoved.get();
    }
    const UdxAttributePair pair = {pFill, pOutline, nullptr, 0, nullptr};
    const WorldRect bounds = pPath->GetBounds();
    WorldRect extent = {2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647};
    (void)UdxDrawPath(pContext, &pair, pPath->GetCount(), pPath->GetPoints(), pPath->GetTypes(), &bounds, &extent);
    if (LONGLONG(extent.right) - extent.left > 0)
        SetDrawnBounds(extent);
}

void WGraphicShape::DrawAlternate(WUdxHead* pContext, const WAffineMatrix* pMatrix)
{
    // Shared by every shape: a uniform fill of RGB black, and the outline record last drawn
    // in that colour.
    static FillUniform s_fill;
    static OutlineRecord s_outline;
    const ColorValue black = {ClrModelRGB, ClrPaletteUser, 0, {0, 0, 0, 0}};
    const FillRecord* pFill = nullptr;
    const OutlineRecord* pOutline = nullptr;
    if (m_pFill && m_pFill->GetType() != FillTypeNone) {
        s_fill = FillUniform{};
        s_fill.header.type = FillTypeUniform;
        s_fill.color = black;
        pFill = &s_fill.header;
    }
    if (m_pOutline && m_pOutline->GetRecord() && !(m_pOutline->GetFlags() & 1)) {
        s_outline = *m_pOutline->GetRecord();
        s_outline.color = black;
        pOutline = &s_outline;
    }
    Draw(pContext, pMatrix, pFill, pOutline);
}

void WGraphicShape::Serialize(CArchive& ar)
{
    WGraphicObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pGeometry);
        ar.WriteObject(m_pFill);
        ar.WriteObject(m_pOutline);
        ar << m_center.x << m_center.y;
        return;
    }
    FreeMembers();
    ReadGeometry(ar, &m_pGeometry);
    ar >> m_pFill;
    ar >> m_pOutline;
    ar >> m_center.x >> m_center.y;
    UpdatePath();
}

// ---------------------------------------------------------------------------------------------
// Property pages

void WGraphicShape::AddPropertyPages(CWnd* pOwner, WPropertyPageSet& pages, FillAttrContext* pContext)
{
    CPropertyPage* pPage = nullptr;
    LONG nCount = 0;
    if (pages.FindByClass(RUNTIME_CLASS(WGSFillPage), pPage, nCount)) {
        pages.SetAt(pPage, nCount + 1);
    } else {
        auto* pFillPage = new WGSFillPage;
        pFillPage->Init(pOwner, pContext);
        pages.SetAt(pFillPage, 1);
    }
    if (pages.FindByClass(RUNTIME_CLASS(WGSOutlinePage), pPage, nCount)) {
        pages.SetAt(pPage, nCount + 1);
    } else {
        auto* pOutlinePage = new WGSOutlinePage;
        pOutlinePage->Init(pOwner, pContext);
        pages.SetAt(pOutlinePage, 1);
    }
    if (m_pGeometry)
        m_pGeometry->AddPropertyPages(pOwner, pages);
}

void WGraphicShape::InitPropertyPages(CPropertySheet* pSheet, int nPhase)
{
    if (nPhase == 1) {
        auto* pFillPage = static_cast<WGSFillPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSFillPage)));
        if (pFillPage && !pFillPage->IsModified())
            pFillPage->SetFill(m_pFill);
        auto* pOutlinePage = static_cast<WGSOutlinePage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSOutlinePage)));
        const OutlineRecord* pOutline = m_pOutline ? m_pOutline->GetRecord() : nullptr;
        if (pOutlinePage && !pOutlinePage->IsModified() && pOutline)
            pOutlinePage->ShowOutline(*pOutline);
    }
    if (m_pGeometry)
        m_pGeometry->InitPropertyPages(pSheet, nPhase);
}

void WGraphicShape::takeFill(WGSFillPage* pPage)
{
    const WFillHandle* pFill = pPage->GetFill();
    SetFillHandle(pFill ? WFillHandle::WFillHandleCopy(*pFill) : nullptr);
}

void WGraphicShape::takeOutline(WGSOutlinePage* pPage)
{
    SetOutlineHandle(WOutlineHandle::WOutlineHandleFromRecord(&pPage->GetOutline(), FALSE));
}

int WGraphicShape::applyToGeometry(CPropertyPage* pPage, CPropertySheet* pSheet)
{
    if (!m_pGeometry)
        return 0;
    std::unique_ptr<WGeoShape> pClone(m_pGeometry->Clone());
    int bTaken = pPage ? pClone->ApplyPropertyPage(pPage) : pClone->ApplyPropertyPages(pSheet);
    if (bTaken)
        SetGeometry(pClone.get());
    return bTaken;
}

int WGraphicShape::ApplyPropertyPages(CPropertySheet* pSheet)
{
    int bApplied = 0;
    auto* pFillPage = static_cast<WGSFillPage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSFillPage)));
    if (pFillPage && pFillPage->IsModified()) {
        takeFill(pFillPage);
        bApplied = 1;
    }
    auto* pOutlinePage = static_cast<WGSOutlinePage*>(GeoFindPage(pSheet, RUNTIME_CLASS(WGSOutlinePage)));
    if (pOutlinePage && pOutlinePage->IsModified()) {
        takeOutline(pOutlinePage);
        bApplied = 1;
    }
    return applyToGeometry(nullptr, pSheet) || bApplied;
}

int WGraphicShape::ApplyPropertyPage(CPropertyPage* pPage)
{
    if (auto* pFillPage = dynamic_cast<WGSFillPage*>(pPage)) {
        takeFill(pFillPage);
        return 1;
    }
    if (auto* pOutlinePage = dynamic_cast<WGSOutlinePage*>(pPage)) {
        takeOutline(pOutlinePage);
        return 1;
    }
    return applyToGeometry(pPage, nullptr);
}
