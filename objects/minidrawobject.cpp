#include "objects/minidrawobject.h"

#include "fills/fillhandle.h"
#include "fills/outlinehandle.h"
#include "graphics/affinematrix.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/geostar.h"
#include "graphics/graphicshape.h"
#include "objects/drawenv.h"
#include "objects/geotext.h"
#include "objects/graphictext.h"
#include "platform/framework/archive.h"
#include "platform/framework/lists.h"

IMPLEMENT_SERIAL(CMiniDrawObject, CDrawObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Margin a shape's drawing may take beyond its outline (antialiasing of joins, arrowheads).
constexpr LONG kVisualMargin = 10000;

WGeoShape* newGeometry(int nShape, const WorldRect& rect)
{
    switch (nShape) {
    case CMiniDrawObject::ShapeRect:
        return new WGeoRect(rect, FALSE);
    case CMiniDrawObject::ShapeEllipse:
        return new WGeoEllipse(rect);
    case CMiniDrawObject::ShapeStar:
        return new WGeoStar(rect);
    case CMiniDrawObject::ShapeRoundRect:
        return new WGeoRect(rect, TRUE);
    default:
        return nullptr;
    }
}

// The factor that maps an extent onto another; a flat shape (a horizontal or vertical line)
// keeps its zero extent instead of dividing by it.
float scaleOf(LONG target, LONG source)
{
    return source ? static_cast<float>(target) / static_cast<float>(source) : 1.0f;
}

} // namespace

CMiniDrawObject::CMiniDrawObject(WGraphicObject* pObject)
{
    attach(pObject);
}

CMiniDrawObject::CMiniDrawObject(int nShape, const WorldRect& rect)
{
    if (WGeoShape* pGeometry = newGeometry(nShape, rect))
        attach(new WGraphicShape(pGeometry, TRUE, nullptr, nullptr));
}

CMiniDrawObject::CMiniDrawObject(const CMiniDrawObject& other) : CDrawObject(other)
{
    if (other.m_pObject)
        attach(other.m_pObject->Clone());
}

CMiniDrawObject& CMiniDrawObject::operator=(const CMiniDrawObject& other)
{
    if (this == &other)
        return *this;
    CopyFrom(other);
    detach();
    if (other.m_pObject)
        attach(other.m_pObject->Clone());
    return *this;
}

CMiniDrawObject::~CMiniDrawObject()
{
    detach();
}

void CMiniDrawObject::attach(WGraphicObject* pObject)
{
    m_pObject = pObject;
    if (m_pObject)
        m_pObject->AddObserver(this);
}

void CMiniDrawObject::detach()
{
    if (!m_pObject)
        return;
    WGraphicObject* pObject = m_pObject;
    m_pObject = nullptr;
    pObject->RemoveObserver(this);
    pObject->Release();
}

WGraphicObject* CMiniDrawObject::TakeWrapped()
{
    WGraphicObject* pObject = m_pObject;
    if (pObject)
        pObject->RemoveObserver(this);
    m_pObject = nullptr;
    return pObject;
}

void CMiniDrawObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_pObject);
    } else {
        // Only graphic objects are accepted: anything else in the stream fails the load
        // instead of being taken for one.
        CObject* pRead = ar.ReadObject(RUNTIME_CLASS(WGraphicObject));
        detach();
        if (pRead) {
            WGraphicObject* pObject = static_cast<WGraphicObject*>(pRead);
            ++pObject->m_nRefCount;
            attach(pObject);
        }
    }
    CDrawObject::Serialize(ar);
}

void CMiniDrawObject::OnNotify(WObject* pSender, int nPhase, int nChange)
{
    // The greeting of AddObserver reports no change.
    if (nPhase == PhaseAttached)
        return;
    if (nChange == WGraphicObject::ChangeBounds) {
        CDrawObject::OnNotify(pSender, nPhase, 3);
        return;
    }
    SetModified(1);
    CDrawObject::OnNotify(pSender, nPhase, 2);
}

WTransactionList* CMiniDrawObject::SetTransactionList(WTransactionList* pHistory)
{
    if (m_pObject)
        m_pObject->SetTransactionList(pHistory);
    return CDrawObject::SetTransactionList(pHistory);
}

void CMiniDrawObject::SetAttribute(int nId, WAttrValue* pValue)
{
    SetModified(1);
    CDrawObject::SetAttribute(nId, pValue);
}

int CMiniDrawObject::GetKind() const
{
    if (!m_pObject)
        return KindMiniDrawObject;
    if (m_pObject->IsGeometryKindOf(RUNTIME_CLASS(WGeoRect)))
        return KindWrappedRect;
    if (m_pObject->IsGeometryKindOf(RUNTIME_CLASS(WGeoEllipse)))
        return KindWrappedEllipse;
    if (m_pObject->IsGeometryKindOf(RUNTIME_CLASS(WGeoStar)))
        return KindWrappedStar;
    if (m_pObject->IsGeometryKindOf(RUNTIME_CLASS(WGeoText)))
        return KindMiniTextObject;
    return KindMiniDrawObject;
}

BOOL CMiniDrawObject::IsKind(int nKind) const
{
    switch (nKind) {
    case KindVistObject:
    case KindDrawObject:
    case KindMiniDrawObject:
        return TRUE;
    case KindWrappedRect:
    case KindWrappedEllipse:
    case KindWrappedStar:
        return GetKind() == nKind;
    default:
        return FALSE;
    }
}

int CMiniDrawObject::Draw(CDrawEnv* pEnv)
{
    if (!m_pObject)
        return FALSE;
    if (!pEnv || !pEnv->m_pRect)
        return FALSE;
    UpdateFromOwner();
    WorldRect b;
    m_pObject->GetBounds(&b);
    const WorldRect& d = *pEnv->m_pRect;
    WAffineMatrix matrix;
    matrix.Translate(d.left - b.left, d.top - b.top);
    matrix.ScaleAbout(scaleOf(d.right - d.left, b.right - b.left),
                      scaleOf(d.top - d.bottom, b.top - b.bottom), d.left, d.top);
    if (pEnv->m_nFlags & CDrawEnv::RenderingMask)
        m_pObject->DrawAlternate(pEnv->m_pPipeline, &matrix);
    else
        m_pObject->Draw(pEnv->m_pPipeline, &matrix, nullptr, nullptr);
    return TRUE;
}

WObject* CMiniDrawObject::GetGraphicObject()
{
    return m_pObject;
}

int CMiniDrawObject::HitTest(const WorldRect* pRect)
{
    return m_pObject && pRect ? m_pObject->IntersectsRect(*pRect) : 0;
}

int CMiniDrawObject::HitTestInflated(POINT pt, SIZE size)
{
    return m_pObject ? m_pObject->HitTest(pt.x, pt.y, size.cx, size.cy) : 0;
}

int CMiniDrawObject::GetMatrix(WAffineMatrix* pOut)
{
    return m_pObject ? m_pObject->GetTransform(pOut) : 1;
}

int CMiniDrawObject::Transform(const WAffineMatrix* pMatrix)
{
    return m_pObject && pMatrix ? m_pObject->Transform(*pMatrix) : 0;
}

int CMiniDrawObject::SetReferencePoint(POINT pt)
{
    if (m_pObject)
        m_pObject->SetCenter(pt.x, pt.y);
    return 1;
}

void CMiniDrawObject::GetReferencePoint(POINT* pOut)
{
    *pOut = POINT{0, 0};
    if (m_pObject)
        m_pObject->GetCenter(pOut);
}

void CMiniDrawObject::GetBounds(WorldRect* pOut)
{
    *pOut = {0, 0, 0, 0};
    if (m_pObject)
        m_pObject->GetBounds(pOut);
}

void CMiniDrawObject::GetVisualBounds(WorldRect* pOut)
{
    GetBounds(pOut);
    WOutlineHandle* pOutline = GetOutline();
    if (!pOutline)
        return;
    const LONG grow = pOutline->GetWidth() / 2 + kVisualMargin;
    // Bounds are y up: top is the larger y.
    pOut->left -= grow;
    pOut->right += grow;
    pOut->top += grow;
    pOut->bottom -= grow;
}

int CMiniDrawObject::OnStateChange(int nEvent, CDrawEnv* /*pEnv*/)
{
    if (nEvent == 1 || nEvent == 2) {
        m_nNotify = nEvent == 2;
        if (m_pObject)
            m_pObject->m_nNotify = m_nNotify;
    }
    return 1;
}

int CMiniDrawObject::SetFill(WFillHandle* pFill)
{
    if (!m_pObject) {
        delete pFill;
        return 0;
    }
    m_pObject->SetFillHandle(pFill);
    SetModified(1);
    return 1;
}

int CMiniDrawObject::SetOutline(WOutlineHandle* pOutline)
{
    if (!m_pObject) {
        delete pOutline;
        return 0;
    }
    m_pObject->SetOutlineHandle(pOutline);
    return 1;
}

WFillHandle* CMiniDrawObject::GetFill()
{
    return m_pObject ? m_pObject->GetFillHandle() : nullptr;
}

WOutlineHandle* CMiniDrawObject::GetOutline()
{
    return m_pObject ? m_pObject->GetOutlineHandle() : nullptr;
}

int CMiniDrawObject::fillType() const
{
    const WFillHandle* pFill = m_pObject ? m_pObject->GetFillHandle() : nullptr;
    return pFill ? pFill->GetType() : 0;
}

int CMiniDrawObject::CanBreakApart()
{
    return m_pObject ? m_pObject->CanBreakApart() : 0;
}

void CMiniDrawObject::BreakApart(std::vector<CDrawObject*>& rParts)
{
    CObList* pPieces = m_pObject ? m_pObject->BreakApart() : nullptr;
    if (!pPieces)
        return;
    const bool bAny = !pPieces->IsEmpty();
    while (!pPieces->IsEmpty())
        rParts.push_back(WrapPiece(static_cast<WGraphicObject*>(pPieces->RemoveHead())));
    delete pPieces;
    if (bAny)
        SetModified(1);
}

CDrawObject* CMiniDrawObject::WrapPiece(WGraphicObject* pPiece) const
{
    return new CMiniDrawObject(pPiece);
}

int CMiniDrawObject::CanConvertToCurves()
{
    return m_pObject ? m_pObject->CanConvertToCurve() : 0;
}

int CMiniDrawObject::ConvertToCurves()
{
    if (!m_pObject)
        return 0;
    // A text turns into another object: whoever holds the wrapper hears of it first.
    if (m_pObject->IsKindOf(RUNTIME_CLASS(WGraphicText)) && GetObserverCount() > 0)
        NotifyObservers(PhaseBefore, ChangeFrameRemoving, static_cast<WObject*>(this));
    // A guard reference: an object that replaces itself gives up the wrapper's reference
    // and must still be there to be let go of.
    WGraphicObject* pOld = m_pObject;
    ++pOld->m_nRefCount;
    WGraphicObject* pCurve = pOld->ConvertToCurve();
    if (pCurve && pCurve != pOld) {
        // The new object comes with the reference that is now the wrapper's.
        pOld->RemoveObserver(this);
        m_pObject = nullptr;
        pCurve->SetTransactionList(GetTransactionList());
        attach(pCurve);
    }
    pOld->Release();
    return 1;
}
