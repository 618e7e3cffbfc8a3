#include "document/drawobjectframe.h"

#include "document/anim/animobject.h"
#include "document/anim/transition.h"
#include "document/document_internal.h"
#include "document/framecollection.h"
#include "document/frameselection.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "graphics/graphicobject.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/metafileobject.h"
#include "objects/minitextobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/gdi.h"

#include <cmath>
#include <utility>
#include <vector>

using document_internal::NormalizedRect;

IMPLEMENT_SERIAL(CDrawObjectFrame, CFrame, VERSIONABLE_SCHEMA | 1)

namespace {

bool sameRect(const WorldRect& a, const WorldRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Width over width (height over height); 1.0 when the old extent is 0.
double extentRatio(LONG nNew, LONG nOld)
{
    return nOld != 0 ? static_cast<double>(nNew) / nOld : 1.0;
}

WVistObject* asVistObject(WObject* pObject)
{
    if (pObject && pObject->IsKindOf(RUNTIME_CLASS(WVistObject)))
        return static_cast<WVistObject*>(pObject);
    return nullptr;
}

// An animation moves and scales a frame at a time while its content stays where it rests.
// A hit test at that time carries the point or rectangle tested from where the frame then is
// back to its place at rest, so that the content is tested where it is seen.
class RestPlace {
public:
    RestPlace(CFrame* pFrame, const WTime* pTime)
    {
        if (!pFrame->GetAnimObject() || !pTime)
            return;
        pFrame->GetRectAtTime(&m_at, pTime);
        pFrame->GetRect(&m_rest, nullptr);
        m_sx = ratio(m_rest.right - m_rest.left, m_at.right - m_at.left);
        m_sy = ratio(m_rest.bottom - m_rest.top, m_at.bottom - m_at.top);
    }
    POINT Point(POINT pt) const { return POINT{x(pt.x), y(pt.y)}; }
    SIZE Size(SIZE size) const
    {
        return SIZE{static_cast<LONG>(std::lround(size.cx * std::fabs(m_sx))),
                    static_cast<LONG>(std::lround(size.cy * std::fabs(m_sy)))};
    }
    WorldRect Rect(const WorldRect& rect) const
    {
        WorldRect out{x(rect.left), y(rect.top), x(rect.right), y(rect.bottom)};
        // The rectangle keeps the orientation it was given.
        if ((rect.left <= rect.right) != (out.left <= out.right))
            std::swap(out.left, out.right);
        if ((rect.top <= rect.bottom) != (out.top <= out.bottom))
            std::swap(out.top, out.bottom);
        return out;
    }

private:
    // A frame squeezed to no extent is only moved.
    static double ratio(LONG nRest, LONG nAt) { return nAt != 0 ? static_cast<double>(nRest) / nAt : 1.0; }
    LONG x(LONG v) const { return m_rest.left + static_cast<LONG>(std::lround((v - m_at.left) * m_sx)); }
    LONG y(LONG v) const { return m_rest.top + static_cast<LONG>(std::lround((v - m_at.top) * m_sy)); }

    WorldRect m_at{0, 0, 0, 0};
    WorldRect m_rest{0, 0, 0, 0};
    double m_sx = 1.0;
    double m_sy = 1.0;
};

} // namespace

CDrawObjectFrame::CDrawObjectFrame(CDrawObject* pContent)
{
    if (pContent) {
        WorldRect bounds;
        pContent->GetBounds(&bounds);
        CFrame::SetRectAtTime(&bounds, nullptr);
    }
    SetContent(pContent);
}

CDrawObjectFrame::CDrawObjectFrame(const CDrawObjectFrame& other) : CFrame(other)
{
    SetContent(other.m_pContent ? other.m_pContent->Clone() : nullptr);
}

CDrawObjectFrame::~CDrawObjectFrame()
{
    // The content is let go without an undo record or notices: the frame's undo history may be
    // going away itself.
    if (CDrawObject* pContent = m_pContent) {
        m_pContent = nullptr;
        pContent->RemoveObserver(this);
        pContent->Release();
    }
}

void CDrawObjectFrame::CopyFrom(const CDrawObjectFrame& other)
{
    CFrame::CopyFrom(other);
    if (&other != this)
        SetContent(other.m_pContent ? other.m_pContent->Clone() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Content

void CDrawObjectFrame::FitContentTo(const WorldRect& from, const WorldRect& to)
{
    double sx = extentRatio(to.right - to.left, from.right - from.left);
    double sy = extentRatio(to.bottom - to.top, from.bottom - from.top);
    bool bMoved = from.left != to.left || from.top != to.top;
    if (!bMoved && sx == 1.0 && sy == 1.0)
        return;
    WAffineMatrix matrix;
    matrix.Translate(to.left - from.left, to.top - from.top);
    matrix.ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), to.left, to.top);
    m_pContent->Transform(&matrix);
}

void CDrawObjectFrame::SetContent(CDrawObject* pContent)
{
    if (pContent == m_pContent) {
        // The frame holds its reference already; the caller's is not needed.
        if (pContent)
            pContent->Release();
        return;
    }
    RecordAttribute(AttrContent);
    WObject* pOwner = nullptr;
    if (CDrawObject* pOld = m_pContent) {
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeFrameRemoving, static_cast<WObject*>(pOld));
        // Kept alive while the old content lets it go.
        pOwner = pOld->GetOwner();
        AddReference(pOwner);
        pOld->RemoveObserver(this);
        m_pContent = nullptr;
        pOld->Release();
    }
    m_pContent = pContent;
    if (pContent) {
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeFrameInserted, static_cast<WObject*>(pContent));
        pContent->SetOwner(pOwner);
        pContent->SetTransactionList(GetTransactionList());
        WorldRect bounds, rect;
        pContent->GetBounds(&bounds);
        GetRect(&rect, nullptr);
        FitContentTo(bounds, rect);
        pContent->AddObserver(this);
    }
    if (pOwner)
        pOwner->Release();
}

WObject* CDrawObjectFrame::GetOleItem()
{
    return m_pContent ? m_pContent->GetGraphicObject() : nullptr;
}

int CDrawObjectFrame::ContentAnswer(int (CDrawObject::*pfnQuery)())
{
    return m_pContent && (m_pContent->*pfnQuery)() ? 1 : 0;
}

int CDrawObjectFrame::CanBreakApart()
{
    return ContentAnswer(&CDrawObject::CanBreakApart);
}

int CDrawObjectFrame::CanConvertToCurve()
{
    return ContentAnswer(&CDrawObject::CanConvertToCurves);
}

CFrameCollection* CDrawObjectFrame::BreakApartContent()
{
    if (!m_pContent)
        return nullptr;
    std::vector<CDrawObject*> parts;
    m_pContent->BreakApart(parts);
    if (parts.empty())
        return nullptr;
    CFrameCollection* pFrames = new CFrameCollection;
    for (CDrawObject* pPart : parts)
        pFrames->InsertAt(pFrames->GetCount(), new CDrawObjectFrame(pPart));
    return pFrames;
}

int CDrawObjectFrame::ConvertToCurve()
{
    if (!m_pContent)
        return 0;
    const int nDone = m_pContent->ConvertToCurves();
    // Text turned into curves is a shape now: its graphic moves into a shape wrapper, which
    // takes the text wrapper's place.
    auto* pText = dynamic_cast<CMiniTextObject*>(m_pContent);
    if (nDone && pText && pText->GetWrapped() && !pText->GetText())
        SetContent(new CMiniDrawObject(pText->TakeWrapped()));
    return nDone;
}

int CDrawObjectFrame::HasContent()
{
    return ContentAnswer(&CDrawObject::HasGraphicObject);
}

// ---------------------------------------------------------------------------------------------
// Undo hooks and notifications

WAttrValue CDrawObjectFrame::GetAttribute(int nId)
{
    if (nId != AttrContent)
        return CFrame::GetAttribute(nId);
    AddReference(m_pContent);
    return reinterpret_cast<WAttrValue>(m_pContent);
}

void CDrawObjectFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrContent) {
        CFrame::SetAttribute(nId, pValue);
        return;
    }
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
    // The holder gets a reference of the current content; SetContent takes over the held one.
    CDrawObject* pHeld = reinterpret_cast<CDrawObject*>(*pValue);
    AddReference(m_pContent);
    *pValue = reinterpret_cast<WAttrValue>(m_pContent);
    SetContent(pHeld);
}

void CDrawObjectFrame::FreeAttribute(int nId, WAttrValue value)
{
    if (nId != AttrContent) {
        CFrame::FreeAttribute(nId, value);
        return;
    }
    if (CDrawObject* pHeld = reinterpret_cast<CDrawObject*>(value))
        pHeld->Release();
}

void CDrawObjectFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    if (!m_pContent || OriginOf(pData) != m_pContent) {
        CFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
        return;
    }
    if (nChange == ChangeGeometry && nPhase == PhaseAfter) {
        WorldRect bounds, rect;
        m_pContent->GetBounds(&bounds);
        GetRect(&rect, nullptr);
        if (sameRect(bounds, rect))
            return;
        // The frame's own setter: the content has its new geometry already.
        CFrame::SetRectAtTime(&bounds, nullptr);
        NotifyChange(PhaseAfter, ChangeFrameAttribute);
        bool bResized = bounds.right - bounds.left != rect.right - rect.left ||
                        bounds.bottom - bounds.top != rect.bottom - rect.top;
        if (bResized)
            SetSnapshot(nullptr);
        return;
    }
    NotifyObservers(nPhase, ChangeFrameAttribute, static_cast<WObject*>(this));
    if (nPhase == PhaseAfter)
        SetSnapshot(nullptr);
}

WTransactionList* CDrawObjectFrame::SetTransactionList(WTransactionList* pHistory)
{
    if (m_pContent)
        m_pContent->SetTransactionList(pHistory);
    return CFrame::SetTransactionList(pHistory);
}

// ---------------------------------------------------------------------------------------------
// Kinds, owner links and attributes

int CDrawObjectFrame::GetKind() const
{
    return m_pContent ? m_pContent->GetKind() : KindDrawObjectFrame;
}

BOOL CDrawObjectFrame::IsKind(int nKind) const
{
    if (nKind == KindVistObject || nKind == KindFrame || nKind == KindDrawObjectFrame)
        return TRUE;
    return m_pContent && m_pContent->IsKind(nKind);
}

int CDrawObjectFrame::IsTemplate() const
{
    return m_pContent && m_pContent->IsTemplate() ? 1 : 0;
}

int CDrawObjectFrame::SetOwner(WObject* pNewOwner)
{
    if (m_pContent && pNewOwner && pNewOwner->IsKindOf(RUNTIME_CLASS(CDrawObjectFrame))) {
        if (CDrawObject* pOwnerContent = static_cast<CDrawObjectFrame*>(pNewOwner)->GetContent())
            m_pContent->SetOwner(pOwnerContent);
    }
    return CFrame::SetOwner(pNewOwner);
}

int CDrawObjectFrame::UpdateFromOwner()
{
    if (m_pContent)
        m_pContent->UpdateFromOwner();
    return CFrame::UpdateFromOwner();
}

DWORD CDrawObjectFrame::FindAttribute(DWORD key) const
{
    if (CFrame::FindAttribute(key))
        return 1;
    return m_pContent && m_pContent->FindAttribute(key) ? 1 : 0;
}

int CDrawObjectFrame::SetAttributeValue(DWORD key, DWORD value)
{
    int bFrame = CFrame::SetAttributeValue(key, value);
    int bContent = m_pContent ? m_pContent->SetAttributeValue(key, value) : 0;
    return bFrame || bContent;
}

int CDrawObjectFrame::ApplyOwnerAttribute(DWORD key, int bRelative)
{
    if (m_pContent)
        m_pContent->ApplyOneOwnerAttribute(key, bRelative);
    return CFrame::ApplyOwnerAttribute(key, bRelative);
}

// ---------------------------------------------------------------------------------------------
// Geometry and content queries

int CDrawObjectFrame::SetRectAtTime(const WorldRect* pRect, const WTime* pTime)
{
    if (m_pContent) {
        WorldRect current;
        GetRectAtTime(&current, pTime);
        FitContentTo(current, *pRect);
        // A snapshot is a picture of the old size: one of another size is made when needed.
        if (current.right - current.left != pRect->right - pRect->left ||
            current.top - current.bottom != pRect->top - pRect->bottom)
            SetSnapshot(nullptr);
    }
    return CFrame::SetRectAtTime(pRect, pTime);
}

void CDrawObjectFrame::GetBaseRect(WorldRect* pOut, const WTime* pTime)
{
    if (m_pContent) {
        WorldRect visual;
        m_pContent->GetVisualBounds(&visual);
        SetBaseRect(&visual, 1);
    }
    CFrame::GetBaseRect(pOut, pTime);
}

int CDrawObjectFrame::HitTest(const WorldRect* pRect, const WTime* pTime)
{
    if (!CFrame::HitTest(pRect, pTime) || !m_pContent)
        return 0;
    const WorldRect rest = RestPlace(this, pTime).Rect(*pRect);
    return m_pContent->HitTest(&rest) ? 1 : 0;
}

int CDrawObjectFrame::HitTestInflated(POINT pt, SIZE size, const WTime* pTime)
{
    if (!CFrame::HitTestInflated(pt, size, pTime) || !m_pContent)
        return 0;
    const RestPlace place(this, pTime);
    return m_pContent->HitTestInflated(place.Point(pt), place.Size(size)) ? 1 : 0;
}

int CDrawObjectFrame::GetMatrix(WAffineMatrix* pOut)
{
    return m_pContent ? m_pContent->GetMatrix(pOut) : CFrame::GetMatrix(pOut);
}

int CDrawObjectFrame::Transform(const WAffineMatrix* pMatrix, const WTime* pTime)
{
    int bFrame = CFrame::Transform(pMatrix, pTime);
    if (GetAnimObject() && pTime)
        return bFrame;
    int bContent = m_pContent ? m_pContent->Transform(pMatrix) : 1;
    return bFrame && bContent;
}

int CDrawObjectFrame::IsShape()
{
    return ContentAnswer(&CDrawObject::IsShape);
}

int CDrawObjectFrame::SetReferencePoint(POINT pt)
{
    return m_pContent ? m_pContent->SetReferencePoint(pt) : 0;
}

void CDrawObjectFrame::GetReferencePoint(POINT* pOut)
{
    if (m_pContent)
        m_pContent->GetReferencePoint(pOut);
    else
        *pOut = POINT{0, 0};
}

int CDrawObjectFrame::Activate(int nVerb)
{
    return m_pContent ? m_pContent->Activate(nVerb) : 0;
}

int CDrawObjectFrame::SetFill(WFillHandle* pFill)
{
    CFrame::SetFill(nullptr);
    if (!m_pContent) {
        delete pFill;
        return 1;
    }
    m_pContent->SetFill(pFill);
    m_pContent->SetModified(1);
    return 1;
}

int CDrawObjectFrame::SetOutline(WOutlineHandle* pOutline)
{
    CFrame::SetOutline(nullptr);
    if (!m_pContent) {
        delete pOutline;
        return 1;
    }
    m_pContent->SetOutline(pOutline);
    m_pContent->SetModified(1);
    return 1;
}

WFillHandle* CDrawObjectFrame::GetFill()
{
    return m_pContent ? m_pContent->GetFill() : nullptr;
}

WOutlineHandle* CDrawObjectFrame::GetOutline()
{
    return m_pContent ? m_pContent->GetOutline() : nullptr;
}

int CDrawObjectFrame::IsShapeType1()
{
    return ContentAnswer(&CDrawObject::IsShapeType1);
}

int CDrawObjectFrame::IsShapeType2()
{
    return ContentAnswer(&CDrawObject::IsShapeType2);
}

int CDrawObjectFrame::IsShapeType3()
{
    return ContentAnswer(&CDrawObject::IsShapeType3);
}

// ---------------------------------------------------------------------------------------------
// Drawing, snapshots and playback

int CDrawObjectFrame::Draw(CDrawEnv* pEnv)
{
    if (!IsVisible())
        return 1;
    if (!pEnv)
        return CFrame::Draw(pEnv);
    DWORD nFlags = pEnv->m_nFlags;
    if (GetSnapshot() && !(nFlags & CDrawEnv::PrintQuality) && GetSnapshotMode() == 1)
        BuildSnapshot(pEnv, 1);
    CFrameSelection* pSelection = pEnv->m_pViewSelection;
    int bSelected = pSelection && pSelection->HasMember(this) ? 1 : 0;
    if (!bSelected && (nFlags & CDrawEnv::DrawOnlySelected))
        return 0;
    const WTime* pTime = pEnv->m_pTime;
    if (pTime && !IsTimeWithin(pTime))
        return 1;
    // A text actor draws the pieces of the text itself while the animation plays.
    if (WAnimObject* pAnimation = GetAnimObject(); pAnimation && pAnimation->Render(pEnv))
        return 1;

    // The fields changed below are restored before returning.
    WOffsetScaleRecord* pSavedRecord = pEnv->m_pRecord;
    const WorldRect* pSavedRect = pEnv->m_pRect;
    WOffsetScaleRecord neutral = {0, 0, WAnimObject::kFullScale, WAnimObject::kFullScale};
    if (!pEnv->m_pRecord && GetAnimObject() && pTime)
        pEnv->m_pRecord = &neutral;
    auto restore = [&](int nResult) {
        pEnv->m_pRecord = pSavedRecord;
        pEnv->m_pRect = pSavedRect;
        pEnv->m_nFlags = (pEnv->m_nFlags & ~CDrawEnv::DrawSelected) | (nFlags & CDrawEnv::DrawSelected);
        return nResult;
    };

    CFrame::Draw(pEnv);
    if (!m_pContent)
        return restore(1);
    WorldRect rect;
    GetRect(&rect, nullptr);
    if (pEnv->m_pRecord && (nFlags & CDrawEnv::ApplyAnimationRecord))
        rect = document_internal::ApplyOffsetScale(rect, *pEnv->m_pRecord);
    // FIXME: without a clipping rectangle the render context's clip box clips, and patterns
    // are aligned to the rectangle through the render context's brush origin, with the views.
    const WorldRect& clip = pEnv->m_pClipRect ? *pEnv->m_pClipRect : rect;
    RECT a = NormalizedRect(rect), b = NormalizedRect(clip), overlap;
    if (!IntersectRect(&overlap, &a, &b) && !(nFlags & CDrawEnv::RenderingPicture))
        return restore(1);
    if (pTime && (nFlags & CDrawEnv::DrawThroughTransitions)) {
        if (DrawThroughTransition(m_pContent, GetEntryTransition(), pEnv, pTime, &rect, nullptr) ||
            DrawThroughTransition(m_pContent, GetExitTransition(), pEnv, pTime, &rect, nullptr))
            return restore(1);
    }
    pEnv->m_nFlags = (pEnv->m_nFlags & ~CDrawEnv::DrawSelected) | (bSelected ? DWORD{CDrawEnv::DrawSelected} : 0);
    pEnv->m_pRect = &rect;
    bool bText = m_pContent->IsKind(KindTextObject) || m_pContent->IsKind(KindMiniTextObject);
    bool bUseContent = (nFlags & CDrawEnv::DrawContentDirectly) ||
                       !(nFlags & CDrawEnv::BuildSnapshots) || !GetSnapshot() ||
                       m_pContent->GetModified() || (bText && !(nFlags & CDrawEnv::PrintQuality));
    int nResult = bUseContent ? m_pContent->Draw(pEnv) : GetSnapshot()->Draw(pEnv);
    document_internal::DrawMotionPathWhenEditing(this, pEnv, bSelected);
    return restore(nResult);
}

int CDrawObjectFrame::BuildSnapshot(CDrawEnv* pEnv, int /*nReason*/)
{
    if (!pEnv || !(pEnv->m_nFlags & CDrawEnv::BuildSnapshots) || !m_pContent ||
        m_pContent->IsKindOf(RUNTIME_CLASS(WBitmapObject)))
        return 1;
    if (m_pContent->GetModified() && GetSnapshot())
        SetSnapshot(nullptr);
    CDrawObject* pSnapshot = GetSnapshot();
    if (pSnapshot && pSnapshot->IsKindOf(RUNTIME_CLASS(WBitmapObject)) &&
        (pEnv->m_nFlags & CDrawEnv::MetafileSnapshots))
        SetSnapshot(nullptr);
    int nMode = (pEnv->m_nFlags & CDrawEnv::PrintQuality) != 0;
    if (GetSnapshot()) {
        if (GetSnapshotMode() == nMode)
            return 1;
        SetSnapshot(nullptr);
    }
    SetSnapshotMode(nMode);
    m_pContent->SetModified(0);
    // The content draws into the environment's rectangle: it points at the rectangle the
    // picture covers while the picture is made (a content without one draws nothing).
    const WorldRect* pSavedRect = pEnv->m_pRect;
    CDrawObject* pPicture;
    if (!(pEnv->m_nFlags & CDrawEnv::MetafileSnapshots)) {
        WorldRect base;
        GetBaseRect(&base, nullptr);
        pEnv->m_pRect = &base;
        RECT device = pEnv->ToDevice(base);
        // A picture with a mask of its own is drawn by and-ing the mask and or-ing the
        // picture, so it must be black where the content leaves the page showing.
        const int bMask = (pEnv->m_nFlags & CDrawEnv::MaskPass) != 0;
        WBitmapObject* pBitmap = m_pContent->RenderToBitmap(pEnv, &device, bMask);
        if (pBitmap && bMask)
            pBitmap->AttachMask(m_pContent->RenderToMask(pEnv, &device));
        pPicture = pBitmap;
    } else {
        WorldRect rect;
        GetRect(&rect, nullptr);
        pEnv->m_pRect = &rect;
        pPicture = m_pContent->RenderToMetafile(pEnv, &rect);
    }
    SetSnapshot(pPicture);
    pEnv->m_pRect = pSavedRect;
    return pPicture ? 1 : 0;
}

int CDrawObjectFrame::UpdateForTime(CDrawEnv* pEnv)
{
    return document_internal::UpdatePictureForTime(this, pEnv, 0);
}

int CDrawObjectFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    // The frame's handling tells the animation of the start and switches notifications off.
    CFrame::OnAnimEvent(nEvent, pEnv);
    switch (nEvent) {
    case AnimEventStart:
    case AnimEventPrepare:
        document_internal::PrepareForPlayback(this, pEnv);
        break;
    case AnimEventContentChanged:
        if (m_pContent)
            m_pContent->SetModified(1);
        break;
    case AnimEventEnd:
        for (WTransition* pTransition : {GetEntryTransition(), GetExitTransition()})
            if (pTransition)
                pTransition->ReleaseCache();
        SetSnapshot(nullptr);
        break;
    default:
        break;
    }
    if (m_pContent)
        m_pContent->OnStateChange(nEvent, pEnv);
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Stored form

CDrawObject* CDrawObjectFrame::runTimePicture(CArchive& ar) const
{
    if (CDrawObject* pSnapshot = GetSnapshot())
        return pSnapshot;
    if (!m_pContent || m_pContent->IsKindOf(RUNTIME_CLASS(WBitmapObject)) ||
        m_pContent->IsKindOf(RUNTIME_CLASS(CMetafileObject)))
        return m_pContent;
    // Content the player cannot draw without its picture draws nothing there.
    auto* pBlank = new CDrawObject;
    static_cast<CShowDoc*>(ar.m_pDocument)->KeepUntilStored(pBlank);
    return pBlank;
}

void CDrawObjectFrame::Serialize(CArchive& ar)
{
    {
        SerializingScope serializing(this);
        const BOOL bRunTime = CShowDoc::IsRunTimeArchive(ar);
        if (ar.IsStoring() && bRunTime) {
            ar << static_cast<const CObject*>(runTimePicture(ar));
        } else if (ar.IsStoring()) {
            ar << static_cast<const CObject*>(m_pContent);
            WVistObject* pFrameOwner = asVistObject(GetOwner());
            WObject* pContentOwner =
                m_pContent && pFrameOwner && pFrameOwner->IsSerializing() ? m_pContent->GetOwner()
                                                                          : nullptr;
            ar << static_cast<const CObject*>(pContentOwner);
        } else {
            SetContent(nullptr);
            CDrawObject* pContent =
                static_cast<CDrawObject*>(ar.ReadHeldObject(RUNTIME_CLASS(CDrawObject)));
            // A content still being loaded is an object enclosing this frame.
            if (pContent && pContent->IsBeingSerialized())
                AfxThrowArchiveException(CArchiveException::badIndex);
            AddReference(pContent);
            m_pContent = pContent;
            if (pContent)
                pContent->AddObserver(this);
            // A run-time show holds the picture alone.
            WVistObject* pOwner = bRunTime ? nullptr
                                           : static_cast<WVistObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WVistObject)));
            if (pContent && pOwner) {
                document_internal::RequireSafeOwner(pContent, pOwner);
                pContent->SetOwner(pOwner);
            }
        }
    }
    CFrame::Serialize(ar);
}

WGraphicObject* GetFrameGraphicObject(CFrame* pFrame)
{
    auto* pDrawFrame = dynamic_cast<CDrawObjectFrame*>(pFrame);
    CDrawObject* pContent = pDrawFrame ? pDrawFrame->GetContent() : nullptr;
    return pContent ? dynamic_cast<WGraphicObject*>(pContent->GetGraphicObject()) : nullptr;
}
