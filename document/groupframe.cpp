#include "document/groupframe.h"

#include "document/anim/animobject.h"
#include "document/anim/animtextactor.h"
#include "document/anim/transition.h"
#include "document/document_internal.h"
#include "document/frameselection.h"
#include "document/pages_internal.h"
#include "document/showdoc.h"
#include "fills/fillhandle.h"
#include "foundation/wtime.h"
#include "graphics/affinematrix.h"
#include "objects/drawenv.h"
#include "objects/drawobject.h"
#include "platform/framework/archive.h"
#include "platform/framework/exceptions.h"
#include "platform/gdi/gdi.h"

#include <functional>

using document_internal::RectUnion;

IMPLEMENT_SERIAL(CGroupFrame, CFrame, VERSIONABLE_SCHEMA | 1)

namespace {

CGroupFrame* asGroup(CFrame* pFrame)
{
    if (pFrame && pFrame->IsKind(KindGroupFrame) && pFrame->IsKindOf(RUNTIME_CLASS(CGroupFrame)))
        return static_cast<CGroupFrame*>(pFrame);
    return nullptr;
}

bool isTextFrame(const CFrame* pFrame)
{
    return pFrame->IsKind(KindTextObject) || pFrame->IsKind(KindMiniTextObject);
}

CFrame* asFrame(WObject* pObject)
{
    if (pObject && pObject->IsKindOf(RUNTIME_CLASS(CFrame)))
        return static_cast<CFrame*>(pObject);
    return nullptr;
}

} // namespace

CGroupFrame::CGroupFrame(int bWithSelection) : m_pChildren(new CFrameCollection)
{
    if (bWithSelection)
        m_pOwnSelection = new CFrameSelection;
}

CGroupFrame::CGroupFrame(const CGroupFrame& other) : CFrame(other), m_pChildren(new CFrameCollection)
{
    CopyFrom(other);
}

CGroupFrame::~CGroupFrame()
{
    CGroupFrame::RemoveAll();
    if (m_pOwnSelection)
        m_pOwnSelection->Release();
    delete m_pChildren;
}

// ---------------------------------------------------------------------------------------------
// Children

int CGroupFrame::IndexOfChild(const CFrame* pFrame) const
{
    return m_pChildren ? m_pChildren->IndexOf(pFrame) : -1;
}

CFrame* CGroupFrame::GetChildAt(int nIndex) const
{
    if (!m_pChildren || nIndex < 0 || nIndex >= m_pChildren->GetCount())
        return nullptr;
    return m_pChildren->GetFrameAt(nIndex);
}

CFrame* CGroupFrame::GetFirstChild() const
{
    return GetChildAt(0);
}

CFrame* CGroupFrame::GetLastChild() const
{
    return GetChildAt(GetChildCount() - 1);
}

CFrame* CGroupFrame::GetNextChild(const CFrame* pFrame) const
{
    if (!pFrame)
        return GetFirstChild();
    int nIndex = IndexOfChild(pFrame);
    return nIndex < 0 ? nullptr : GetChildAt(nIndex + 1);
}

CFrame* CGroupFrame::GetPrevChild(const CFrame* pFrame) const
{
    if (!pFrame)
        return GetLastChild();
    int nIndex = IndexOfChild(pFrame);
    return nIndex < 0 ? nullptr : GetChildAt(nIndex - 1);
}

CFrame* CGroupFrame::GetNthChildOfKind(int n, int nKind) const
{
    CFrame* pMatch = nullptr;
    int nMatches = 0;
    CFrameIterator it(m_pChildren, 1);
    for (CFrame* pChild = it.First(); it.GetIndex() != -1; pChild = it.Next()) {
        if (!pChild || !pChild->IsKind(nKind))
            continue;
        pMatch = pChild;
        if (nMatches++ == n)
            break;
    }
    return pMatch;
}

CFrame* CGroupFrame::FindChild(const std::function<bool(const CFrame*)>& match) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (pChild && match(pChild))
            return pChild;
    }
    return nullptr;
}

CFrame* CGroupFrame::FindByTemplateId(LONG nId) const
{
    return FindChild([nId](const CFrame* pChild) { return pChild->GetTemplateId() == nId; });
}

CFrame* CGroupFrame::FindByObjectNumber(LONG nNumber) const
{
    return FindChild(
        [nNumber](const CFrame* pChild) { return pChild->GetObjectNumber() == nNumber; });
}

int CGroupFrame::ForEachLeaf(int (*pfn)(CFrame* pFrame, void* pArg), void* pArg)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        CGroupFrame* pGroup = asGroup(pChild);
        if (pGroup ? !pGroup->ForEachLeaf(pfn, pArg) : !pfn(pChild, pArg))
            return 0;
    }
    return 1;
}

int CGroupFrame::InsertChild(CFrame* pFrame, CFrame* pBefore, int bAdopt)
{
    if (!m_pChildren || !pFrame || pFrame == this)
        return 0;
    int nIndex = pBefore ? IndexOfChild(pBefore) : -1;
    if (nIndex < 0)
        nIndex = m_pChildren->GetCount();
    m_pChildren->InsertAt(nIndex, pFrame);
    if (bAdopt) {
        pFrame->SetParent(this);
        pFrame->SetTransactionList(GetTransactionList());
    }
    m_bBoundsDirty = 1;
    AddReference(pFrame);
    return 1;
}

int CGroupFrame::RemoveChild(CFrame* pFrame)
{
    int nIndex = IndexOfChild(pFrame);
    if (!pFrame || nIndex < 0)
        return 0;
    m_pChildren->RemoveAt(nIndex);
    m_bBoundsDirty = 1;
    if (pFrame->GetParent() == this)
        pFrame->SetParent(nullptr);
    if (m_pOwnSelection)
        m_pOwnSelection->Deselect(pFrame, 0);
    pFrame->Release();
    return 1;
}

int CGroupFrame::RemoveAll()
{
    while (GetChildCount() > 0) {
        CFrame* pLast = GetLastChild();
        if (!pLast) {
            // A null element is no child to remove; drop its slot.
            m_pChildren->RemoveAt(m_pChildren->GetCount() - 1);
            continue;
        }
        if (!RemoveChild(pLast))
            return 0;
    }
    return 1;
}

CFrame* CGroupFrame::FindTextObject()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        if (isTextFrame(pChild))
            return pChild;
        if (CGroupFrame* pGroup = asGroup(pChild)) {
            if (CFrame* pFound = pGroup->FindTextObject())
                return pFound;
        }
    }
    return nullptr;
}

int CGroupFrame::HasText()
{
    return FindChild([](const CFrame* pChild) {
               CGroupFrame* pGroup = asGroup(const_cast<CFrame*>(pChild));
               return isTextFrame(pChild) || (pGroup && pGroup->HasText());
           }) != nullptr;
}

int CGroupFrame::CollectTextFrames(CFrameSelection* pSelection)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        if (CGroupFrame* pGroup = asGroup(pChild))
            pGroup->CollectTextFrames(pSelection);
        else if (pChild->IsKind(KindDrawObjectFrame) && isTextFrame(pChild))
            pSelection->Select(pChild, 1, 0, 1);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// z-order

int CGroupFrame::Reinsert(CFrame* pChild, CFrame* pBefore)
{
    if (pChild == pBefore || !HasChild(pChild))
        return 1;
    CFrameSelection* pSaved = m_pOwnSelection ? new CFrameSelection(m_pOwnSelection) : nullptr;
    // The extra reference keeps the child alive between its removal and its insertion.
    AddReference(pChild);
    RemoveChild(pChild);
    InsertChild(pChild, pBefore, 1);
    pChild->Release();
    if (pSaved) {
        m_pOwnSelection->SetMembersFrom(pSaved);
        pSaved->Release();
    }
    return 1;
}

int CGroupFrame::SendToBack(CFrame* pChild)
{
    if (!pChild)
        return 0;
    return Reinsert(pChild, GetFirstChild());
}

int CGroupFrame::BringToFront(CFrame* pChild)
{
    if (!pChild)
        return 0;
    return Reinsert(pChild, nullptr);
}

int CGroupFrame::BringForward(CFrame* pChild, int nSteps)
{
    if (!pChild)
        return 0;
    for (; nSteps >= 1; --nSteps) {
        int nIndex = IndexOfChild(pChild);
        if (nIndex < 0 || nIndex == GetChildCount() - 1)
            break;
        Reinsert(pChild, GetChildAt(nIndex + 2));
    }
    return 1;
}

int CGroupFrame::SendBackward(CFrame* pChild, int nSteps)
{
    if (!pChild)
        return 0;
    for (; nSteps >= 1; --nSteps) {
        int nIndex = IndexOfChild(pChild);
        // The child at the back stays there.
        if (nIndex <= 0)
            break;
        Reinsert(pChild, GetChildAt(nIndex - 1));
    }
    return 1;
}

int CGroupFrame::MoveBefore(CFrame* pChild, CFrame* pBefore)
{
    if (!pChild)
        return 0;
    return Reinsert(pChild, pBefore);
}

// ---------------------------------------------------------------------------------------------
// Geometry

int CGroupFrame::RecalcBounds(const WTime* pTime)
{
    if (!m_bBoundsDirty)
        return 1;
    RectUnion bounds;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        WorldRect rect;
        pChild->GetRectAtTime(&rect, pTime);
        bounds.Add(rect);
    }
    WorldRect result = bounds.Result();
    // Observers told of the change ask for the rectangle again: meanwhile they read it as it
    // stands instead of computing (and announcing) it once more, without end.
    m_bBoundsDirty = 0;
    CFrame::SetRectAtTime(&result, nullptr);
    m_bBoundsDirty = 1;
    return 1;
}

int CGroupFrame::RecalcBaseRect(const WTime* pTime)
{
    RectUnion bounds;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        if (CGroupFrame* pGroup = asGroup(pChild))
            pGroup->RecalcBaseRect(pTime);
        WorldRect rect;
        pChild->GetBaseRect(&rect, pTime);
        bounds.Add(rect);
    }
    WorldRect result = bounds.Result();
    return SetBaseRect(&result, 0);
}

void CGroupFrame::GetRectAtTime(WorldRect* pOut, const WTime* pTime)
{
    RecalcBounds(pTime);
    CFrame::GetRectAtTime(pOut, pTime);
}

int CGroupFrame::SetRectAtTime(const WorldRect* pRect, const WTime* pTime)
{
    WorldRect old;
    GetRectAtTime(&old, pTime);
    LONG nOldWidth = old.right - old.left, nOldHeight = old.bottom - old.top;
    double sx = nOldWidth != 0 ? static_cast<double>(pRect->right - pRect->left) / nOldWidth : 1.0;
    double sy =
        nOldHeight != 0 ? static_cast<double>(pRect->bottom - pRect->top) / nOldHeight : 1.0;
    WAffineMatrix matrix;
    matrix.Translate(pRect->left - old.left, pRect->top - old.top);
    matrix.ScaleAbout(static_cast<float>(sx), static_cast<float>(sy), pRect->left, pRect->top);
    Transform(&matrix, pTime);
    CFrame::SetRectAtTime(pRect, pTime);
    return 1;
}

int CGroupFrame::HitTestInflated(POINT pt, SIZE size, const WTime* pTime)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (pChild && pChild->HitTestInflated(pt, size, pTime))
            return 1;
    }
    return 0;
}

int CGroupFrame::Transform(const WAffineMatrix* pMatrix, const WTime* pTime)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pChild = GetChildAt(i))
            pChild->Transform(pMatrix, pTime);
    }
    if (MatIsScaledOrRotated(&pMatrix->GetElements()))
        ReleaseSnapshot();
    return 1;
}

CGroupFrame::AnimationLoan::AnimationLoan(CGroupFrame* pGroup, CFrame* pChild)
    : m_pGroup(pGroup), m_pChild(pChild), m_pLent(pGroup->GetAnimObject()), m_pChildOwn(nullptr)
{
    // A group without animation does not move its children: they stay as they are.
    if (!m_pLent)
        return;
    // The child's own animation is kept here while the child carries the group's, so that it
    // survives the loan.
    m_pChildOwn = pChild->GetAnimObject();
    AddReference(m_pChildOwn);
    AddReference(m_pLent);
    pGroup->SetAnimObject(nullptr, 1);
    pChild->SetAnimObject(m_pLent, 1);
    m_pLent->SetFrame(pChild);
}

CGroupFrame::AnimationLoan::~AnimationLoan()
{
    if (!m_pLent)
        return;
    m_pChild->SetAnimObject(m_pChildOwn, 1);
    if (m_pChildOwn) {
        m_pChildOwn->SetFrame(m_pChild);
        m_pChildOwn->Release();
    }
    m_pGroup->SetAnimObject(m_pLent, 1);
    m_pLent->SetFrame(m_pGroup);
    m_pLent->Release();
}

CFrame* CGroupFrame::FindChildAt(POINT pt, SIZE size, const WTime* pTime)
{
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        if (CGroupFrame* pGroup = asGroup(pChild)) {
            if (pGroup->FindChildAt(pt, size, pTime) && pGroup->IsTimeWithin(pTime))
                return pGroup;
            continue;
        }
        int bHit;
        {
            AnimationLoan loan(this, pChild);
            bHit = pChild->HitTestInflated(pt, size, pTime);
        }
        if (bHit && IsTimeWithin(pTime))
            return pChild;
    }
    return nullptr;
}

int CGroupFrame::SetTimeRangeScaled(const WTime* pStart, const WTime* pEnd)
{
    auto length = [this]() {
        if (!GetStartTime() || !GetEndTime())
            return LONG{0};
        return WTimeSubtract(*GetEndTime(), *GetStartTime()).GetTotalFrames();
    };
    const LONG nOld = length();
    SetStartTime(pStart);
    SetEndTime(pEnd);
    const LONG nNew = length();
    // A group that had no length has nothing to scale by.
    const double dRatio = nNew == 0 || nOld == 0 ? 0.0 : static_cast<double>(nNew) / nOld;
    auto scaled = [dRatio](const WTime* pTime) {
        WTime t;
        t.SetFrames(static_cast<LONG>((pTime ? pTime->GetTotalFrames() : 0) * dRatio));
        return t;
    };
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        const WTime start = scaled(pChild->GetStartTime()), end = scaled(pChild->GetEndTime());
        pChild->SetStartTime(&start);
        pChild->SetEndTime(&end);
        for (WTransition* pTransition : {pChild->GetEntryTransition(), pChild->GetExitTransition()})
            if (pTransition)
                pTransition->SetDuration(scaled(&pTransition->GetDuration()));
        if (WAnimObject* pAnimation = pChild->GetAnimObject()) {
            if (pAnimation->IsKindOf(RUNTIME_CLASS(WAnimTextActor))) {
                auto* pText = static_cast<WAnimTextActor*>(pAnimation);
                pText->SetEntryDuration(scaled(&pText->GetEntryDuration()));
                pText->SetExitDuration(scaled(&pText->GetExitDuration()));
            }
        }
    }
    return 1;
}

int CGroupFrame::UpdateForTime(CDrawEnv* pEnv)
{
    if (GetSnapshot())
        return document_internal::UpdatePictureForTime(this, pEnv, 1);
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild)
            continue;
        int bOk;
        {
            AnimationLoan loan(this, pChild);
            bOk = pChild->UpdateForTime(pEnv);
        }
        if (!bOk) {
            // The group's own movement is invalidated as that of a selected group.
            if (WAnimObject* pAnimation = GetAnimObject())
                pAnimation->InvalidateIfChanged(pEnv, 1, POINT{0, 0});
            return 0;
        }
    }
    return 1;
}

int CGroupFrame::IsShape()
{
    if (GetChildCount() == 0)
        return 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild || !pChild->IsShape())
            return 0;
    }
    return 1;
}

int CGroupFrame::SetReferencePoint(POINT pt)
{
    CFrame* pFirst = GetFirstChild();
    return pFirst ? pFirst->SetReferencePoint(pt) : 0;
}

void CGroupFrame::GetReferencePoint(POINT* pOut)
{
    if (CFrame* pFirst = GetFirstChild())
        pFirst->GetReferencePoint(pOut);
    else
        *pOut = POINT{0, 0};
}

WFillHandle* CGroupFrame::GetFill()
{
    CFrame* pFirst = GetFirstChild();
    return pFirst ? pFirst->GetFill() : nullptr;
}

WOutlineHandle* CGroupFrame::GetOutline()
{
    CFrame* pFirst = GetFirstChild();
    return pFirst ? pFirst->GetOutline() : nullptr;
}

int CGroupFrame::IsShapeType1()
{
    return FirstChildAnswer(&CFrame::IsShapeType1);
}

int CGroupFrame::IsShapeType2()
{
    return FirstChildAnswer(&CFrame::IsShapeType2);
}

int CGroupFrame::IsShapeType3()
{
    return FirstChildAnswer(&CFrame::IsShapeType3);
}

int CGroupFrame::FirstChildAnswer(int (CFrame::*pfnQuery)()) const
{
    CFrame* pFirst = GetFirstChild();
    return pFirst ? (pFirst->*pfnQuery)() : 0;
}

int CGroupFrame::SetFill(WFillHandle* pFill)
{
    CFrame::SetFill(nullptr);
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pChild = GetChildAt(i))
            pChild->SetFill(pFill ? WFillHandle::WFillHandleCopy(*pFill) : nullptr);
    }
    delete pFill;
    return 1;
}

int CGroupFrame::SetOutline(WOutlineHandle* pOutline)
{
    CFrame::SetOutline(nullptr);
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pChild = GetChildAt(i))
            pChild->SetOutline(pOutline ? WOutlineHandle::WOutlineHandleCopy(*pOutline) : nullptr);
    }
    delete pOutline;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Tree-wide operations

WTransactionList* CGroupFrame::SetTransactionList(WTransactionList* pHistory)
{
    WTransactionList* pResult = CFrame::SetTransactionList(pHistory);
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CFrame* pChild = GetChildAt(i))
            pChild->SetTransactionList(pHistory);
    }
    return pResult;
}

int CGroupFrame::SetDocument(CDocument* pDocument)
{
    CFrame::SetDocument(pDocument);
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (pChild && !pChild->SetDocument(pDocument))
            return 0;
    }
    return 1;
}

CFrame* CGroupFrame::Clone() const
{
    return new CGroupFrame(*this);
}

void CGroupFrame::CopyFrom(const CGroupFrame& other)
{
    if (&other == this)
        return;
    int bRemoved = RemoveAll();
    if (m_pOwnSelection) {
        m_pOwnSelection->Release();
        m_pOwnSelection = nullptr;
    }
    if (other.m_pOwnSelection)
        m_pOwnSelection = new CFrameSelection;
    if (bRemoved) {
        for (int i = 0; i < other.GetChildCount(); ++i) {
            CFrame* pChild = other.GetChildAt(i);
            CFrame* pClone = pChild ? pChild->Clone() : nullptr;
            if (!pClone)
                continue;
            InsertChild(pClone, nullptr, 1);
            pClone->Release();
        }
    }
    m_nSpareD = other.m_nSpareD;
    m_nSpareE = other.m_nSpareE;
    m_nSpareF = other.m_nSpareF;
    m_bBoundsDirty = 1;
}

int CGroupFrame::Draw(CDrawEnv* pEnv)
{
    if (!CFrame::Draw(pEnv))
        return 0;
    const WTime* pTime = pEnv ? pEnv->m_pTime : nullptr;
    WTime* pStart = GetStartTime();
    WTime* pEnd = GetEndTime();
    if (pTime && ((pStart && pStart->IsGreater(*pTime)) || (pEnd && pEnd->IsLess(*pTime))))
        return 1;
    WOffsetScaleRecord* pSavedRecord = pEnv ? pEnv->m_pRecord : nullptr;
    WOffsetScaleRecord local = {0, 0, WAnimObject::kFullScale, WAnimObject::kFullScale};
    if (pEnv && !pEnv->m_pRecord && GetAnimObject() && pTime) {
        pEnv->m_pRecord = &local;
        CFrame::Draw(pEnv);
    }
    CDrawObject* pSnapshot = GetSnapshot();
    if (pTime && pSnapshot && (pEnv->m_nFlags & CDrawEnv::DrawThroughTransitions)) {
        WorldRect rect;
        GetRect(&rect, nullptr);
        if (pEnv->m_pRecord && (pEnv->m_nFlags & CDrawEnv::ApplyAnimationRecord))
            rect = document_internal::ApplyOffsetScale(rect, *pEnv->m_pRecord);
        if (DrawThroughTransition(pSnapshot, GetEntryTransition(), pEnv, pTime, &rect, nullptr) ||
            DrawThroughTransition(pSnapshot, GetExitTransition(), pEnv, pTime, &rect, nullptr)) {
            pEnv->m_pRecord = pSavedRecord;
            return 1;
        }
    }
    int bOk = 1;
    if (pSnapshot) {
        WorldRect rect;
        GetRectAtTime(&rect, pTime);
        const WorldRect* pSavedRect = pEnv ? pEnv->m_pRect : nullptr;
        if (pEnv)
            pEnv->m_pRect = &rect;
        bOk = pSnapshot->Draw(pEnv);
        if (pEnv)
            pEnv->m_pRect = pSavedRect;
    } else {
        for (int i = 0; i < GetChildCount(); ++i) {
            CFrame* pChild = GetChildAt(i);
            if (pChild && pChild->IsVisible() && !pChild->Draw(pEnv))
                bOk = 0;
        }
        RecalcBaseRect(nullptr);
    }
    if (pEnv) {
        CFrameSelection* pSelection = pEnv->m_pViewSelection;
        document_internal::DrawMotionPathWhenEditing(this, pEnv,
                                                     pSelection && pSelection->HasMember(this));
        pEnv->m_pRecord = pSavedRecord;
    }
    return bOk;
}

// ---------------------------------------------------------------------------------------------
// Notifications

void CGroupFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    CFrame* pOrigin = asFrame(OriginOf(pData));
    CFrame* pFrameSender = asFrame(pSender);
    if (!pOrigin || !pFrameSender || !pFrameSender->IsKind(KindFrame))
        return;
    // A child that follows its owner's presence leaves the group, undoably, when its owner
    // goes (or is hidden, which the child reports as the owner's removal).
    if (nChange == ChangeFrameRemoving && pOrigin == pFrameSender->GetOwner() &&
        HasChild(pFrameSender) &&
        (pFrameSender->FindAttribute(KeyPresence) || !pFrameSender->HasContent())) {
        CFrameSelection* pLeaving = new CFrameSelection;
        pLeaving->Select(pFrameSender, 1, 0, 1);
        pages_internal::RemoveInOpenStep(pLeaving, pages_internal::ShowDocOf(this));
        pLeaving->Release();
    }
    if (pFrameSender != this && !pFrameSender->IsDescendantOf(this))
        return;
    if (m_pOwnSelection) {
        if (nChange == ChangeFrameAttribute && nPhase == PhaseAfter && !pOrigin->IsVisible() &&
            m_pOwnSelection->HasMember(pOrigin))
            m_pOwnSelection->Deselect(pOrigin, 1);
        else if (nChange == ChangeFrameRemoving && nPhase == PhaseBefore && HasChild(pOrigin))
            m_pOwnSelection->Deselect(pOrigin, 1);
        else if (nChange == ChangeFrameInserted && nPhase == PhaseAfter && HasChild(pOrigin) &&
                 pOrigin->IsVisible())
            m_pOwnSelection->Select(pOrigin, 1, 1, 0);
    }
    CFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
}

// ---------------------------------------------------------------------------------------------
// Stored form

void CGroupFrame::Serialize(CArchive& ar)
{
    SerializingScope serializing(this);
    CFrame::Serialize(ar);
    m_bBoundsDirty = 1;
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pChildren);
        ar << static_cast<const CObject*>(m_pOwnSelection);
        ar << m_nSpareD << m_nSpareE << m_nSpareF;
        // The run-time player draws the group from its picture.
        if (CShowDoc::IsRunTimeArchive(ar))
            ar << static_cast<const CObject*>(GetSnapshot());
        return;
    }
    RemoveAll();
    delete m_pChildren;
    m_pChildren = nullptr;
    if (m_pOwnSelection) {
        m_pOwnSelection->Release();
        m_pOwnSelection = nullptr;
    }
    // The collection belongs to this group alone; an absent one reads as empty.
    CObject* pChildren =
        ar.ReadNewObject(RUNTIME_CLASS(CFrameCollection));
    m_pChildren = pChildren ? static_cast<CFrameCollection*>(pChildren) : new CFrameCollection;
    for (int i = 0; i < m_pChildren->GetCount(); ++i) {
        CFrame* pChild = m_pChildren->GetFrameAt(i);
        if (!pChild)
            continue;
        AddReference(pChild);
        if (m_bAdoptsChildren)
            pChild->SetParent(this);
    }
    CFrameSelection* pSelection =
        static_cast<CFrameSelection*>(ar.ReadHeldObject(RUNTIME_CLASS(CFrameSelection)));
    // A selection still being loaded encloses this group (or is this group).
    if (pSelection && pSelection->IsBeingSerialized())
        AfxThrowArchiveException(CArchiveException::badIndex);
    AddReference(pSelection);
    m_pOwnSelection = pSelection;
    ar >> m_nSpareD >> m_nSpareE >> m_nSpareF;
    if (CShowDoc::IsRunTimeArchive(ar)) {
        auto* pSnapshot = static_cast<CDrawObject*>(ar.ReadHeldObject(RUNTIME_CLASS(CDrawObject)));
        AddReference(pSnapshot);
        SetSnapshot(pSnapshot);
    }
}
