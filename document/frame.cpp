#include "document/frame.h"

#include "document/anim/animactor.h"
#include "document/anim/animobject.h"
#include "document/anim/transition.h"
#include "document/document_internal.h"
#include "document/groupframe.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "graphics/historyreplay.h"
#include "objects/bitmapobject.h"
#include "objects/drawenv.h"
#include "objects/rendercontext.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"

using document_internal::NormalizedRect;

IMPLEMENT_SERIAL(CFrame, WVistObject, VERSIONABLE_SCHEMA | 1)

namespace {

void releaseObject(WObject* pObject)
{
    if (pObject)
        pObject->Release();
}

} // namespace

CFrame::CFrame() : m_pStartTime(new WTime(0, 0, 0)), m_pEndTime(new WTime(0, 0, 5))
{
}

CFrame::CFrame(const CFrame& other)
    : WVistObject(other), m_pStartTime(new WTime(0, 0, 0)), m_pEndTime(new WTime(0, 0, 5))
{
    CopyFrom(other);
}

CFrame::~CFrame()
{
    delete m_pStartTime;
    delete m_pEndTime;
    if (m_pAnimation) {
        DetachAnimation(m_pAnimation);
        m_pAnimation->Release();
    }
    releaseObject(m_pEntryTransition);
    releaseObject(m_pExitTransition);
    releaseObject(m_pThumbnail);
    releaseObject(m_pSnapshot);
}

// ---------------------------------------------------------------------------------------------
// Undo hooks

WTime& CFrame::TimeMember(int nId)
{
    // A frame loaded without a time gets a zero time when the member is first changed.
    WTime*& rpTime = nId == AttrStartTime ? m_pStartTime : m_pEndTime;
    if (!rpTime)
        rpTime = new WTime;
    return *rpTime;
}

int* CFrame::IntMember(int nId)
{
    switch (nId) {
    case AttrEntrySteps:
        return &m_nEntrySteps;
    case AttrExitSteps:
        return &m_nExitSteps;
    case AttrVisible:
        return &m_bVisible;
    case AttrOptionFlag:
        return &m_nOptionFlag;
    case AttrTemplateId:
        return &m_nTemplateId;
    default:
        return nullptr;
    }
}

WAttrValue CFrame::GetAttribute(int nId)
{
    if (int* pMember = IntMember(nId))
        return *pMember;
    switch (nId) {
    case AttrName:
        return reinterpret_cast<WAttrValue>(new CString(m_strName));
    case AttrRect:
        return reinterpret_cast<WAttrValue>(new WorldRect(m_rect));
    case AttrAnimation:
        AddReference(m_pAnimation);
        return reinterpret_cast<WAttrValue>(m_pAnimation);
    case AttrStartTime:
    case AttrEndTime:
        return reinterpret_cast<WAttrValue>(new WTime(TimeMember(nId)));
    case AttrEntryTransition:
        AddReference(m_pEntryTransition);
        return reinterpret_cast<WAttrValue>(m_pEntryTransition);
    case AttrExitTransition:
        AddReference(m_pExitTransition);
        return reinterpret_cast<WAttrValue>(m_pExitTransition);
    default:
        return WVistObject::GetAttribute(nId);
    }
}

void CFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    if (int* pMember = IntMember(nId)) {
        // The step counts are not frame attributes the views show: no origin.
        bool bOrigin = nId != AttrEntrySteps && nId != AttrExitSteps;
        void* pOrigin = bOrigin ? static_cast<WObject*>(this) : nullptr;
        if (m_nNotify)
            NotifyObservers(PhaseBefore, ChangeFrameAttribute, pOrigin);
        WAttrValue former = *pMember;
        *pMember = static_cast<int>(*pValue);
        *pValue = former;
        if (m_nNotify)
            NotifyObservers(PhaseAfter, ChangeFrameAttribute, pOrigin);
        return;
    }
    switch (nId) {
    case AttrName:
        NotifyAttribute(PhaseBefore);
        std::swap(m_strName, *reinterpret_cast<CString*>(*pValue));
        NotifyAttribute(PhaseAfter);
        return;
    case AttrRect:
        NotifyAttribute(PhaseBefore);
        std::swap(m_rect, *reinterpret_cast<WorldRect*>(*pValue));
        NotifyAttribute(PhaseAfter);
        MarkParentBoundsDirty();
        return;
    case AttrAnimation: {
        // The held value keeps its reference; the frame's reference moves to the holder.
        WAnimObject* pFormer = m_pAnimation;
        m_pAnimation = reinterpret_cast<WAnimObject*>(*pValue);
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        if (pFormer)
            DetachAnimation(pFormer);
        if (m_pAnimation) {
            AddObserver(m_pAnimation);
            m_pAnimation->SetFrame(this);
        }
        return;
    }
    case AttrStartTime:
    case AttrEndTime: {
        WTime& rMember = TimeMember(nId);
        NotifyAttribute(PhaseBefore);
        WTime former(rMember);
        WTime& rHeld = *reinterpret_cast<WTime*>(*pValue);
        rMember.Copy(rHeld);
        rHeld.Copy(former);
        NotifyAttribute(PhaseAfter);
        return;
    }
    case AttrEntryTransition:
    case AttrExitTransition: {
        WTransition*& rMember = nId == AttrEntryTransition ? m_pEntryTransition : m_pExitTransition;
        WTransition* pFormer = rMember;
        rMember = reinterpret_cast<WTransition*>(*pValue);
        *pValue = reinterpret_cast<WAttrValue>(pFormer);
        NotifyAttribute(PhaseAfter);
        return;
    }
    default:
        WVistObject::SetAttribute(nId, pValue);
    }
}

void CFrame::FreeAttribute(int nId, WAttrValue value)
{
    if (IntMember(nId))
        return;
    switch (nId) {
    case AttrName:
        delete reinterpret_cast<CString*>(value);
        return;
    case AttrRect:
        delete reinterpret_cast<WorldRect*>(value);
        return;
    case AttrAnimation:
    case AttrEntryTransition:
    case AttrExitTransition:
        releaseObject(reinterpret_cast<WObject*>(value));
        return;
    case AttrStartTime:
    case AttrEndTime:
        delete reinterpret_cast<WTime*>(value);
        return;
    default:
        WVistObject::FreeAttribute(nId, value);
    }
}

// ---------------------------------------------------------------------------------------------
// Overrides of WVistObject

WTransactionList* CFrame::SetTransactionList(WTransactionList* pHistory)
{
    WTransactionList* pResult = WVistObject::SetTransactionList(pHistory);
    // The transitions' changes (durations, steps, effects) are undone with the frame's.
    for (WTransition* pTransition : {m_pEntryTransition, m_pExitTransition})
        if (pTransition)
            pTransition->SetTransactionList(pHistory);
    if (m_pAnimation)
        pResult = m_pAnimation->SetTransactionList(pHistory);
    return pResult;
}

int CFrame::Draw(CDrawEnv* pEnv)
{
    WVistObject::Draw(pEnv);
    if (m_pAnimation && pEnv && pEnv->m_pRecord)
        m_pAnimation->TransformRectAt(pEnv->m_pRecord, pEnv->m_pTime);
    return 1;
}

int CFrame::IsSerializing() const
{
    for (const CFrame* pFrame = this; pFrame; pFrame = pFrame->m_pParent) {
        if (pFrame->IsBeingSerialized())
            return 1;
    }
    return 0;
}

int CFrame::InitAttributeMap()
{
    if (!AddAttributeKey(KeyPosition, 1) || !AddAttributeKey(KeySize, 1))
        return 0;
    return WVistObject::InitAttributeMap();
}

// ---------------------------------------------------------------------------------------------
// Simple members

int CFrame::SetDocument(CDocument* pDocument)
{
    m_pDocument = pDocument;
    return 1;
}

void CFrame::SetName(const CString& strName)
{
    RecordAttribute(AttrName);
    NotifyAttribute(PhaseBefore);
    m_strName = strName;
    NotifyAttribute(PhaseAfter);
}

void CFrame::GetDisplayName(CString& rOut, const CString& strPrefix, int nNumber) const
{
    if (!m_strName.IsEmpty()) {
        rOut = m_strName;
        return;
    }
    rOut.Format("%s %d", static_cast<LPCSTR>(strPrefix), nNumber);
}

int CFrame::SetIntMember(int nId, int& rMember, int nValue)
{
    RecordAttribute(nId);
    NotifyAttribute(PhaseBefore);
    rMember = nValue;
    NotifyAttribute(PhaseAfter);
    return 1;
}

int CFrame::SetVisible(int bVisible)
{
    return SetIntMember(AttrVisible, m_bVisible, bVisible);
}

int CFrame::SetOptionFlag(int nFlag)
{
    return SetIntMember(AttrOptionFlag, m_nOptionFlag, nFlag);
}

int CFrame::SetParent(CGroupFrame* pGroup)
{
    if (pGroup == m_pParent)
        return 1;
    if (m_pParent) {
        RemoveObserver(m_pParent);
        SetDocument(nullptr);
    }
    m_pParent = pGroup;
    if (pGroup) {
        AddObserver(pGroup);
        SetDocument(pGroup->GetDocument());
    }
    return 1;
}

int CFrame::IsDescendantOf(const CGroupFrame* pGroup) const
{
    if (!pGroup)
        return 0;
    for (const CFrame* pFrame = m_pParent; pFrame; pFrame = pFrame->m_pParent) {
        if (pFrame == pGroup)
            return 1;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CFrame::GetRectAtTime(WorldRect* pOut, const WTime* pTime)
{
    if (m_pAnimation && pTime)
        m_pAnimation->GetBoundsAt(pOut, pTime);
    else
        *pOut = m_rect;
}

void CFrame::GetRect(WorldRect* pOut, const WTime* /*pTime*/)
{
    *pOut = m_rect;
}

void CFrame::MarkParentBoundsDirty()
{
    if (m_pParent)
        m_pParent->SetBoundsDirty();
}

int CFrame::SetRectAtTime(const WorldRect* pRect, const WTime* pTime)
{
    if (m_pAnimation && pTime) {
        // At a time the rectangle becomes keys of the animation; rect stays as it is.
        m_pAnimation->SetKeysFromRectAt(*pRect, *pTime);
        return 1;
    }
    // The rectangle it already has is no change: no undo record and no notification. A group
    // sets its bounds again each time they are asked for, which would otherwise mark the page
    // above it changed (and its thumbnail out of date) while the page is only being stored.
    if (m_rect.left == pRect->left && m_rect.top == pRect->top && m_rect.right == pRect->right &&
        m_rect.bottom == pRect->bottom)
        return 1;
    RecordAttribute(AttrRect);
    NotifyAttribute(PhaseBefore);
    m_rect = *pRect;
    NotifyAttribute(PhaseAfter);
    MarkParentBoundsDirty();
    return 1;
}

WorldRect CFrame::RectAt(const WTime* pTime)
{
    WorldRect rect;
    GetRectAtTime(&rect, pTime);
    return rect;
}

void CFrame::GetTopLeftAtTime(POINT* pOut, const WTime* pTime)
{
    WorldRect rect = RectAt(pTime);
    *pOut = POINT{rect.left, rect.top};
}

int CFrame::MoveToAtTime(POINT pt, const WTime* pTime)
{
    WorldRect rect = RectAt(pTime);
    WorldRect moved = {pt.x, pt.y, pt.x + (rect.right - rect.left), pt.y + (rect.bottom - rect.top)};
    return SetRectAtTime(&moved, pTime);
}

LONG CFrame::GetLeftAtTime(const WTime* pTime)
{
    return RectAt(pTime).left;
}

LONG CFrame::GetRightAtTime(const WTime* pTime)
{
    return RectAt(pTime).right;
}

LONG CFrame::GetTopAtTime(const WTime* pTime)
{
    return RectAt(pTime).top;
}

LONG CFrame::GetBottomAtTime(const WTime* pTime)
{
    return RectAt(pTime).bottom;
}

void CFrame::GetSizeAtTime(SIZE* pOut, const WTime* pTime)
{
    WorldRect rect = RectAt(pTime);
    *pOut = SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void CFrame::GetBaseRect(WorldRect* pOut, const WTime* pTime)
{
    bool bNoBase = m_baseRect.left == 0 && m_baseRect.top == 0 && m_baseRect.right == 0 &&
                   m_baseRect.bottom == 0;
    if (bNoBase) {
        GetRectAtTime(pOut, pTime);
    } else if (m_pAnimation && pTime) {
        *pOut = {0, 0, WAnimObject::kFullScale, WAnimObject::kFullScale};
        m_pAnimation->GetBaseRectAt(pOut, pTime);
    } else {
        *pOut = m_baseRect;
    }
}

int CFrame::SetBaseRect(const WorldRect* pRect, int bKeepWithAnimation)
{
    if (!(m_pAnimation && bKeepWithAnimation))
        m_baseRect = *pRect;
    return 1;
}

int CFrame::HitTest(const WorldRect* pRect, const WTime* pTime)
{
    if (!m_bVisible)
        return 0;
    RECT a = NormalizedRect(RectAt(pTime)), b = NormalizedRect(*pRect), overlap;
    return IntersectRect(&overlap, &a, &b) ? 1 : 0;
}

int CFrame::IsInsideRect(const WorldRect* pRect, const WTime* pTime)
{
    if (!m_bVisible)
        return 0;
    RECT a = NormalizedRect(RectAt(pTime)), b = NormalizedRect(*pRect);
    if (a.left == a.right)
        ++a.right;
    if (a.top == a.bottom)
        ++a.bottom;
    return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
}

int CFrame::HitTestInflated(POINT pt, SIZE size, const WTime* pTime)
{
    if (!m_bVisible)
        return 0;
    RECT r = NormalizedRect(RectAt(pTime));
    InflateRect(&r, size.cx, size.cy);
    return PtInRect(&r, pt) ? 1 : 0;
}

int CFrame::GetMatrix(WAffineMatrix* pOut)
{
    pOut->SetIdentity();
    return 1;
}

int CFrame::Transform(const WAffineMatrix* pMatrix, const WTime* pTime)
{
    const AffineMatrix& m = pMatrix->GetElements();
    int nMode = 0;
    if (m.b == 0.0 && m.c == 0.0)
        nMode = (m.a == 1.0 && m.d == 1.0) ? KeyPosition : KeySize;
    if (nMode && GetOwner() && !IsApplyingOwner())
        SetAttributeValue(static_cast<DWORD>(nMode), 0);
    if (pTime) {
        // At a time the transformation becomes keys of the animation; a frame without one
        // gets an actor.
        if (!m_pAnimation) {
            WAnimActor* pActor = new WAnimActor;
            SetAnimObject(pActor, 0);
            pActor->Release();
            pActor->SetFrame(this);
        }
        // This operation has no way to hand back the keys replaced, so they are freed here.
        AnimPair* pOldOffset = nullptr;
        AnimPair* pOldScale = nullptr;
        m_pAnimation->SetFromBounds(*pMatrix, pTime, &pOldOffset, &pOldScale);
        for (AnimPair* pOld : {pOldOffset, pOldScale}) {
            if (pOld != WAnimObject::kUnchangedTrack)
                delete pOld;
        }
        return 1;
    }
    // Undo and redo of the step that transformed the frame give its rectangle back exactly.
    if (!WIsRestoredByHistory(this, AttrRect)) {
        WorldRect rect = RectAt(nullptr);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        pMatrix->TransformPoints(corners, 2);
        WorldRect moved = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
        CFrame::SetRectAtTime(&moved, nullptr);
    }
    if (MatIsScaledOrRotated(&m) || MatIsRotatedOrSkewed(&m)) {
        // A snapshot shows the frame as it was; SetSnapshot also drops the ancestors'.
        SetSnapshot(nullptr);
    }
    return 1;
}

void CFrame::GetReferencePoint(POINT* pOut)
{
    *pOut = POINT{0, 0};
}

int CFrame::NotifyChanged()
{
    NotifyAttribute(PhaseAfter);
    return 1;
}

int CFrame::UpdateForTime(CDrawEnv* pEnv)
{
    // The animation invalidates what its time step changes on screen.
    if (m_pAnimation)
        m_pAnimation->InvalidateIfChanged(pEnv, 1, POINT{0, 0});
    return 1;
}

CFrame* CFrame::FindChildAt(POINT /*pt*/, SIZE /*size*/, const WTime* /*pTime*/)
{
    return nullptr;
}

int CFrame::OnAnimEvent(int nEvent, CDrawEnv* pEnv)
{
    switch (nEvent) {
    case AnimEventStart:
        if (m_pAnimation)
            m_pAnimation->OnFrameEvent(nEvent, reinterpret_cast<LPARAM>(pEnv));
        m_nNotify = 0;
        break;
    case AnimEventPrepare:
        if (m_pAnimation)
            m_pAnimation->OnFrameEvent(nEvent, reinterpret_cast<LPARAM>(pEnv));
        break;
    case AnimEventStop:
        m_nNotify = 1;
        break;
    case AnimEventUpdateFromOwner:
        UpdateFromOwner();
        break;
    default:
        break;
    }
    return 1;
}

int CFrame::SetFill(WFillHandle* pFill)
{
    if (GetOwner() && !IsApplyingOwner())
        SetAttributeValue(KeyFill, 0);
    // A frame without content has no use for the handle it took over.
    delete pFill;
    return 1;
}

int CFrame::SetOutline(WOutlineHandle* pOutline)
{
    if (GetOwner() && !IsApplyingOwner())
        SetAttributeValue(KeyOutline, 0);
    delete pOutline;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Time, animation, transitions, thumbnail and snapshot

int CFrame::SetStartTime(const WTime* pTime)
{
    if (!pTime)
        return 0;
    RecordAttribute(AttrStartTime);
    TimeMember(AttrStartTime).Copy(*pTime);
    NotifyAttribute(PhaseAfter);
    return 1;
}

int CFrame::SetEndTime(const WTime* pTime)
{
    if (!pTime)
        return 0;
    RecordAttribute(AttrEndTime);
    TimeMember(AttrEndTime).Copy(*pTime);
    NotifyAttribute(PhaseAfter);
    return 1;
}

int CFrame::IsTimeWithin(const WTime* pTime) const
{
    if (!pTime)
        return 1;
    if (!m_pStartTime || !m_pEndTime)
        return 0;
    return m_pStartTime->IsLessOrEqual(*pTime) && pTime->IsLessOrEqual(*m_pEndTime);
}

void CFrame::SetAnimObject(WAnimObject* pAnimation, int bNoUndo)
{
    if (pAnimation == m_pAnimation)
        return;
    if (!bNoUndo)
        RecordAttribute(AttrAnimation);
    if (WAnimObject* pFormer = m_pAnimation) {
        m_pAnimation = nullptr;
        DetachAnimation(pFormer);
        pFormer->Release();
    }
    m_pAnimation = pAnimation;
    if (pAnimation) {
        AddReference(pAnimation);
        // An animation attached again (or made without a frame) follows this frame's times.
        pAnimation->SetFrame(this);
        // The frame's animation watches the frame, as undo of the animation leaves it.
        AddObserver(pAnimation);
        if (WTransactionList* pHistory = GetTransactionList())
            pAnimation->SetTransactionList(pHistory);
    }
}

void CFrame::DetachAnimation(WAnimObject* pAnimation)
{
    if (IsObservedBy(pAnimation, 0))
        RemoveObserver(pAnimation);
    if (pAnimation->GetFrame() == this)
        pAnimation->SetFrame(nullptr);
}

void CFrame::SetTransitions(WTransition* pEntry, WTransition* pExit)
{
    m_pEntryTransition = pEntry;
    m_pExitTransition = pExit;
    // Transitions made elsewhere join the frame's undo history.
    if (WTransactionList* pHistory = GetTransactionList())
        for (WTransition* pTransition : {pEntry, pExit})
            if (pTransition)
                pTransition->SetTransactionList(pHistory);
}

void CFrame::SetThumbnailDirty(int bDirty)
{
    if (bDirty && m_pThumbnail) {
        m_pThumbnail->Release();
        m_pThumbnail = nullptr;
    }
    m_bThumbnailDirty = bDirty;
}

int CFrame::DrawThumbnail(CRenderContext* pContext, const WorldRect* pRect)
{
    if (!pContext || !pContext->GetScaledDC() || !pRect)
        return 0;
    if (m_pThumbnail && !m_bThumbnailDirty) {
        m_pThumbnail->UpdateFromOwner();
        // Asking for the bitmap reads it from the document's stream when it still waits there.
        CBitmap* pBitmap = m_pThumbnail->GetBitmap();
        HBITMAP hBitmap = pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
        SIZE size = m_pThumbnail->GetSize();
        CRenderContext memory;
        if (!hBitmap || !memory.CreateCompatible(pContext))
            return 0;
        DcSelect selected(memory.GetDC(), hBitmap);
        BOOL bOk = pContext->StretchBlt(pRect->left, pRect->top, pRect->right - pRect->left,
                                        pRect->bottom - pRect->top, &memory, 0, 0, size.cx,
                                        size.cy, SRCCOPY);
        return bOk ? 1 : 0;
    }
    ScaledDC* sdc = pContext->GetScaledDC();
    SdcMoveTo(sdc, pRect->left, pRect->top, nullptr);
    SdcLineTo(sdc, pRect->right, pRect->bottom);
    SdcMoveTo(sdc, pRect->left, pRect->bottom, nullptr);
    SdcLineTo(sdc, pRect->right, pRect->top);
    return 1;
}

void CFrame::SetThumbnail(WBitmapObject* pBitmap)
{
    if (!pBitmap) {
        m_bThumbnailDirty = 1;
        return;
    }
    if (pBitmap != m_pThumbnail) {
        releaseObject(m_pThumbnail);
        m_pThumbnail = pBitmap;
    }
    m_bThumbnailDirty = 0;
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeThumbnail, static_cast<WObject*>(this));
}

int CFrame::ReleaseSnapshot()
{
    releaseObject(m_pSnapshot);
    m_pSnapshot = nullptr;
    return 1;
}

void CFrame::SetSnapshot(CDrawObject* pSnapshot)
{
    if (pSnapshot != m_pSnapshot) {
        releaseObject(m_pSnapshot);
        m_pSnapshot = pSnapshot;
    }
    for (CFrame* pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
        pAncestor->ReleaseSnapshot();
}

void CFrame::CopyFrom(const CFrame& other)
{
    if (&other == this)
        return;
    SetParent(nullptr);
    m_pDocument = nullptr;
    SetName(other.m_strName);
    m_ownerTopLeft = other.m_ownerTopLeft;
    m_ownerSize = other.m_ownerSize;
    m_nOwnerRotation = other.m_nOwnerRotation;
    SetVisible(other.m_bVisible);
    SetOptionFlag(other.m_nOptionFlag);
    SetAnimObject(nullptr, 0);
    if (other.m_pAnimation) {
        WAnimObject* pCopy = other.m_pAnimation->Clone();
        SetAnimObject(pCopy, 0);
        pCopy->Release();
        pCopy->SetFrame(this);
    }
    SetStartTime(other.m_pStartTime);
    SetEndTime(other.m_pEndTime);
    releaseObject(m_pEntryTransition);
    releaseObject(m_pExitTransition);
    SetTransitions(other.m_pEntryTransition ? other.m_pEntryTransition->Clone() : nullptr,
                   other.m_pExitTransition ? other.m_pExitTransition->Clone() : nullptr);
    m_rect = other.m_rect;
    SetTemplateId(other.m_nTemplateId);
    ReleaseSnapshot();
    m_pSnapshot = other.m_pSnapshot ? other.m_pSnapshot->Clone() : nullptr;
    SetThumbnailDirty(1);
    m_nSpareC = other.m_nSpareC;
}

// ---------------------------------------------------------------------------------------------
// Stored form

void CFrame::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    WVistObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(nullptr);
        ar << m_strName << static_cast<LONG>(m_bVisible) << static_cast<LONG>(m_nOptionFlag);
        ar << m_rect.left << m_rect.top << m_rect.right << m_rect.bottom;
        // Asked only now: a group's base rectangle brings its rectangle up to date, after the
        // rectangle as it stood has been written.
        WorldRect base;
        GetBaseRect(&base, nullptr);
        ar << base.left << base.top << base.right << base.bottom;
        ar << static_cast<LONG>(m_nTemplateId);
        ar << static_cast<const CObject*>(m_pStartTime) << static_cast<const CObject*>(m_pEndTime);
        ar << static_cast<const CObject*>(m_pAnimation);
        ar << static_cast<const CObject*>(m_pEntryTransition)
           << static_cast<const CObject*>(m_pExitTransition);
        ar << m_ownerTopLeft.x << m_ownerTopLeft.y << m_ownerSize.cx << m_ownerSize.cy;
        ar << m_nOwnerRotation;
        ar << static_cast<const CObject*>(m_pThumbnail);
        ar << static_cast<LONG>(m_bThumbnailDirty) << m_nSpareC;
        return;
    }

    // The parent slot is always written empty; the group that loads the frame sets the parent.
    // A frame read there would belong to nobody, so nothing but the null reference is read.
    ReadNullReference(ar);
    LONG nVisible, nOptionFlag, nTemplateId;
    ar >> m_strName >> nVisible >> nOptionFlag;
    m_bVisible = nVisible;
    m_nOptionFlag = nOptionFlag;
    ar >> m_rect.left >> m_rect.top >> m_rect.right >> m_rect.bottom;
    ar >> m_baseRect.left >> m_baseRect.top >> m_baseRect.right >> m_baseRect.bottom;
    ar >> nTemplateId;
    m_nTemplateId = nTemplateId;

    // Each object read is attached at once, so that the frame's destructor frees it should a
    // later item fail.
    // The times belong to this frame alone, so they must be new objects.
    for (WTime** ppTime : {&m_pStartTime, &m_pEndTime}) {
        delete *ppTime;
        *ppTime = nullptr;
        *ppTime = static_cast<WTime*>(ar.ReadNewObject(RUNTIME_CLASS(WTime)));
    }

    SetAnimObject(nullptr, 0);
    WAnimObject* pAnimation =
        static_cast<WAnimObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WAnimObject)));
    SetAnimObject(pAnimation, 0);
    if (pAnimation)
        pAnimation->SetFrame(this);

    for (WTransition** ppTransition : {&m_pEntryTransition, &m_pExitTransition}) {
        releaseObject(*ppTransition);
        *ppTransition = static_cast<WTransition*>(ar.ReadHeldObject(RUNTIME_CLASS(WTransition)));
        AddReference(*ppTransition);
    }

    ar >> m_ownerTopLeft.x >> m_ownerTopLeft.y >> m_ownerSize.cx >> m_ownerSize.cy;
    ar >> m_nOwnerRotation;

    releaseObject(m_pThumbnail);
    m_pThumbnail = static_cast<WBitmapObject*>(ar.ReadHeldObject(RUNTIME_CLASS(WBitmapObject)));
    AddReference(m_pThumbnail);

    LONG nDirty;
    ar >> nDirty >> m_nSpareC;
    m_bThumbnailDirty = nDirty != 0;
}
