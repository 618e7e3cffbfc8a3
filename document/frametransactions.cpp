#include "document/frametransactions.h"

#include "document/anim/animobject.h"
#include "document/document_internal.h"
#include "document/frameselection.h"
#include "document/transactions_internal.h"
#include "platform/framework/archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CInsertTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CRemoveFromParentTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CDeleteFrameSelectionTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CReorderInParentTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CGroupTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CUngroupTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CCloneTransaction, CTransaction, 1)
IMPLEMENT_SERIAL(CImportCollectionTransaction, CTransaction, 1)

using transactions_internal::SendNotice;
using transactions_internal::SingleSelection;

namespace {

enum : UINT {
    kStrDeleteName = 208,
    kStrImportName = 232,
};

// Empties a collection without touching its elements.
void EmptyCollection(CCollection& collection)
{
    collection.Assign(CCollection());
}

// Clears a group's own selection with notification, when it has one.
void ClearOwnSelection(CGroupFrame* pGroup)
{
    if (pGroup && pGroup->GetOwnSelection())
        pGroup->GetOwnSelection()->DeselectAll(1);
}

// Tells every child from index nFirst to nLast (in either order, clipped to the children)
// that it changed.
void NotifyChildRange(CGroupFrame* pParent, int nFirst, int nLast)
{
    if (nFirst > nLast)
        std::swap(nFirst, nLast);
    nFirst = std::max(nFirst, 0);
    nLast = std::min(nLast, pParent->GetChildCount() - 1);
    for (int i = nFirst; i <= nLast; ++i) {
        if (CFrame* pChild = pParent->GetChildAt(i))
            pChild->NotifyChanged();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CInsertTransaction

CInsertTransaction::CInsertTransaction(const CFrameSelection* pFrames, CGroupFrame* pParent,
                                       CFrame* pBefore, LONG /*nUnused*/, CShowDoc* pDocument,
                                       int bNotify, int bSelect)
    : CTransaction(pFrames, pDocument), m_pParent(pParent), m_pBefore(pBefore),
      m_bNotify(bNotify), m_bSelect(bSelect)
{
}

int CInsertTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !m_pParent)
        return 0;
    int bResult = CTransaction::Do(pContext);
    ClearOwnSelection(m_pParent);
    if (m_bNotify)
        SendNotice(m_pParent, WObject::PhaseBefore, WVistObject::ChangeFrameInserted);
    for (int i = 0; bResult && i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        if (!pMember)
            continue;
        m_pParent->InsertChild(pMember, m_pBefore, 1);
        if (m_bNotify)
            SendNotice(pMember, WObject::PhaseAfter, WVistObject::ChangeFrameInserted);
        pMember->OnInserted();
    }
    if (!m_bSelect)
        ClearOwnSelection(m_pParent);
    CFrameSelection* pOwn = m_pParent->GetOwnSelection();
    if (pOwn && !m_bNotify && m_bSelect) {
        pOwn->CopyFrom(*pTarget);
        pOwn->NotifyChanged();
    }
    return bResult;
}

int CInsertTransaction::Undo(CObject* pContext)
{
    if (!m_pParent)
        return 0;
    int bResult = CTransaction::Undo(pContext);
    if (CFrameSelection* pTarget = GetTarget()) {
        for (int i = 0; i < pTarget->GetChildCount(); ++i) {
            CFrame* pMember = pTarget->GetChildAt(i);
            if (!pMember)
                continue;
            // Without the removal notice the views still learn where the member stood, as
            // Do told them through the selection, or it stays drawn after an undo.
            if (m_bNotify)
                SendNotice(pMember, WObject::PhaseBefore, WVistObject::ChangeFrameRemoving);
            else
                pMember->NotifyChanged();
            pMember->OnRemoving();
            m_pParent->RemoveChild(pMember);
        }
    }
    if (m_bNotify)
        SendNotice(m_pParent, WObject::PhaseAfter, WVistObject::ChangeFrameRemoving);
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CRemoveFromParentTransaction

CRemoveFromParentTransaction::CRemoveFromParentTransaction(const CFrameSelection* pFrames,
                                                           CShowDoc* pDocument, int bNotify)
    : CTransaction(pFrames, pDocument), m_bNotify(bNotify)
{
}

int CRemoveFromParentTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument())
        return 0;
    int bResult = CTransaction::Do(pContext);
    EmptyCollection(m_oldParents);
    EmptyCollection(m_oldSuccessors);
    if (m_bNotify)
        pTarget->NotifyChanged();
    for (int i = 0; bResult && i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        CGroupFrame* pParent = pMember ? pMember->GetParent() : nullptr;
        CFrame* pSuccessor = nullptr;
        if (pParent) {
            pSuccessor = pParent->GetNextChild(pMember);
            // Without the removal notice the views still learn where the member stood, as
            // Do told them through the selection, or it stays drawn after an undo.
            if (m_bNotify)
                SendNotice(pMember, WObject::PhaseBefore, WVistObject::ChangeFrameRemoving);
            else
                pMember->NotifyChanged();
            pMember->OnRemoving();
            pParent->RemoveChild(pMember);
        }
        // One entry per member in every case, so that undo walks the three lists together.
        m_oldSuccessors.InsertAt(m_oldSuccessors.GetCount(), pSuccessor);
        m_oldParents.InsertAt(m_oldParents.GetCount(), pParent);
    }
    return bResult;
}

int CRemoveFromParentTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget)
        return bResult;
    int nCount = std::min(pTarget->GetChildCount(), m_oldParents.GetCount());
    std::vector<CGroupFrame*> metParents;
    for (int i = nCount - 1; i >= 0; --i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        auto* pParent = static_cast<CGroupFrame*>(m_oldParents.GetFrameAt(i));
        if (!pMember || !pParent)
            continue;
        pParent->InsertChild(pMember, m_oldSuccessors.GetFrameAt(i), 1);
        if (std::find(metParents.begin(), metParents.end(), pParent) == metParents.end()) {
            metParents.push_back(pParent);
            ClearOwnSelection(pParent);
        }
        if (m_bNotify)
            SendNotice(pMember, WObject::PhaseAfter, WVistObject::ChangeFrameInserted);
        pMember->OnInserted();
    }
    if (m_bNotify)
        pTarget->NotifyChanged();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CDeleteFrameSelectionTransaction

CDeleteFrameSelectionTransaction::CDeleteFrameSelectionTransaction(
    const CFrameSelection* pFrames, CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument)
{
    SetNameId(kStrDeleteName);
}

CDeleteFrameSelectionTransaction::~CDeleteFrameSelectionTransaction()
{
    delete m_pRemover;
}

int CDeleteFrameSelectionTransaction::Do(CObject* pContext)
{
    if (!GetTarget() || !GetDocument())
        return 0;
    if (!m_pRemover)
        m_pRemover = new CRemoveFromParentTransaction(GetTarget(), GetDocument(), 1);
    int bResult = CTransaction::Do(pContext);
    return m_pRemover->Do(pContext) && bResult;
}

int CDeleteFrameSelectionTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    return m_pRemover && m_pRemover->Undo(pContext) && bResult;
}

// ---------------------------------------------------------------------------------------------
// CReorderInParentTransaction

CReorderInParentTransaction::CReorderInParentTransaction(LONG nMode,
                                                         const CFrameSelection* pFrames,
                                                         CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_nMode(nMode)
{
}

CReorderInParentTransaction::CReorderInParentTransaction(const CFrameSelection* pFrames,
                                                         CFrame* pReference,
                                                         CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_nMode(ModeBefore), m_pReference(pReference)
{
}

int CReorderInParentTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument())
        return 0;
    int bResult = CTransaction::Do(pContext);
    EmptyCollection(m_oldSuccessors);
    for (int i = 0; i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        CGroupFrame* pParent = pMember ? pMember->GetParent() : nullptr;
        if (!pParent)
            break;
        m_oldSuccessors.InsertAt(m_oldSuccessors.GetCount(), pParent->GetNextChild(pMember));
        int nOld = pParent->IndexOfChild(pMember);
        int nLast = pParent->GetChildCount() - 1;
        int nFirst = nOld;
        int nEnd = nOld;
        switch (m_nMode) {
        case ModeToFront:
            pParent->BringToFront(pMember);
            nEnd = nLast;
            break;
        case ModeToBack:
            pParent->SendToBack(pMember);
            nFirst = 0;
            break;
        case ModeForward:
            pParent->BringForward(pMember, 1);
            nEnd = nOld + 1;
            break;
        case ModeBackward:
            pParent->SendBackward(pMember, 1);
            nFirst = nOld - 1;
            break;
        case ModeBefore: {
            int nReference = pParent->IndexOfChild(m_pReference);
            if (nReference < 0)
                nReference = nLast + 1;
            pParent->MoveBefore(pMember, nReference <= nLast ? m_pReference : nullptr);
            nFirst = std::min(nOld, nReference);
            // A frame from before the reference ends just before it.
            nEnd = nOld < nReference ? nReference - 1 : nOld;
            break;
        }
        default:
            break;
        }
        NotifyChildRange(pParent, nFirst, nEnd);
    }
    return bResult;
}

int CReorderInParentTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget)
        return bResult;
    int nCount = std::min(pTarget->GetChildCount(), m_oldSuccessors.GetCount());
    for (int i = nCount - 1; i >= 0; --i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        CGroupFrame* pParent = pMember ? pMember->GetParent() : nullptr;
        if (!pParent)
            continue;
        int nOld = pParent->IndexOfChild(pMember);
        pParent->MoveBefore(pMember, m_oldSuccessors.GetFrameAt(i));
        NotifyChildRange(pParent, nOld, pParent->IndexOfChild(pMember));
    }
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CGroupTransaction

CGroupTransaction::CGroupTransaction(const CFrameSelection* pFrames, CGroupFrame* pParent,
                                     CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_pParent(pParent)
{
}

CGroupTransaction::~CGroupTransaction()
{
    delete m_pMemberInserter;
    delete m_pGroupInserter;
    delete m_pRemover;
    if (m_pNewGroup)
        m_pNewGroup->Release();
    for (WAnimObject* pAnimation : m_savedAnimations) {
        if (pAnimation)
            pAnimation->Release();
    }
}

int CGroupTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument())
        return 0;
    if (!m_pNewGroup) {
        m_pNewGroup = new CGroupFrame(0);
        CFrameSelection* pGroupOnly = SingleSelection(m_pNewGroup);
        m_pGroupInserter =
            new CInsertTransaction(pGroupOnly, m_pParent, nullptr, 0, GetDocument(), 0, 1);
        pGroupOnly->Release();
        m_pRemover = new CRemoveFromParentTransaction(pTarget, GetDocument(), 0);
        m_pMemberInserter =
            new CInsertTransaction(pTarget, m_pNewGroup, nullptr, 0, GetDocument(), 0, 1);
    }
    int bResult = CTransaction::Do(pContext);
    bResult &= m_pRemover->Do(pContext);
    bResult &= m_pGroupInserter->Do(pContext);
    bResult &= m_pMemberInserter->Do(pContext);
    m_savedAnimations.clear();
    for (int i = 0; i < pTarget->GetChildCount(); ++i) {
        CFrame* pMember = pTarget->GetChildAt(i);
        WAnimObject* pAnimation = pMember ? pMember->GetAnimObject() : nullptr;
        AddReference(pAnimation);
        if (pMember)
            pMember->SetAnimObject(nullptr, 1);
        m_savedAnimations.push_back(pAnimation);
    }
    m_pNewGroup->NotifyChanged();
    return bResult;
}

int CGroupTransaction::Undo(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument())
        return 0;
    if (m_pNewGroup)
        m_pNewGroup->NotifyChanged();
    int bResult = 0;
    if (m_pRemover && m_pGroupInserter && m_pMemberInserter) {
        bResult = CTransaction::Undo(pContext);
        bResult &= m_pMemberInserter->Undo(pContext);
        bResult &= m_pGroupInserter->Undo(pContext);
        bResult &= m_pRemover->Undo(pContext);
    }
    for (size_t i = 0; i < m_savedAnimations.size(); ++i) {
        CFrame* pMember =
            static_cast<int>(i) < pTarget->GetChildCount() ? pTarget->GetChildAt(int(i)) : nullptr;
        if (pMember)
            pMember->SetAnimObject(m_savedAnimations[i], 1);
        if (m_savedAnimations[i])
            m_savedAnimations[i]->Release();
    }
    m_savedAnimations.clear();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CUngroupTransaction

CUngroupTransaction::CUngroupTransaction(const CFrameSelection* pFrames, CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument)
{
}

CUngroupTransaction::~CUngroupTransaction()
{
    delete m_pComposite;
}

int CUngroupTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument())
        return 0;
    if (!m_pComposite) {
        CTransactionList list;
        for (int i = 0; i < pTarget->GetChildCount(); ++i) {
            CFrame* pMember = pTarget->GetChildAt(i);
            // Only groups are taken apart and deleted: a frame that is no group has nothing to
            // give to its parent and stays where it is.
            if (!pMember || !pMember->IsKindOf(RUNTIME_CLASS(CGroupFrame)))
                continue;
            auto* pGroup = static_cast<CGroupFrame*>(pMember);
            pGroup->NotifyChanged();
            CFrameSelection children;
            children.SelectChildrenOf(pGroup, 0);
            list.Append(new CRemoveFromParentTransaction(&children, GetDocument(), 0));
            list.Append(new CInsertTransaction(&children, pGroup->GetParent(), nullptr, 0,
                                               GetDocument(), 0, 1));
            CFrameSelection* pGroupOnly = SingleSelection(pGroup);
            list.Append(new CDeleteFrameSelectionTransaction(pGroupOnly, GetDocument()));
            pGroupOnly->Release();
        }
        CFrameSelection empty;
        m_pComposite = new CCompositeTransaction(&empty, GetDocument(), list);
    }
    int bResult = CTransaction::Do(pContext);
    return m_pComposite->Do(pContext) && bResult;
}

int CUngroupTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    if (m_pComposite)
        bResult &= m_pComposite->Undo(pContext);
    if (GetTarget())
        GetTarget()->NotifyChanged();
    return bResult;
}

// ---------------------------------------------------------------------------------------------
// CCloneTransaction

CCloneTransaction::CCloneTransaction(const CFrameSelection* pFrames, CGroupFrame* pDestination,
                                     CShowDoc* pDocument, int bLink)
    : CTransaction(pFrames, pDocument), m_pDestination(pDestination), m_bLink(bLink)
{
}

CCloneTransaction::~CCloneTransaction()
{
    delete m_pInserter;
}

int CCloneTransaction::Do(CObject* pContext)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || !m_pDestination)
        return 0;
    if (!m_pInserter) {
        ClearOwnSelection(m_pDestination);
        CFrameSelection copies;
        for (int i = 0; i < pTarget->GetChildCount(); ++i) {
            CFrame* pMember = pTarget->GetChildAt(i);
            if (!pMember)
                continue;
            CFrame* pCopy = pMember->Clone();
            pMember->NotifyChanged();
            if (!pCopy)
                continue;
            if (m_bLink) {
                pCopy->SetOwner(pMember);
                pCopy->SetAttributeValue(WVistObject::KeyPosition, 0);
            }
            WorldRect rect;
            pCopy->GetRectAtTime(&rect, nullptr);
            rect.left += kCloneOffset;
            rect.right += kCloneOffset;
            rect.top += kCloneOffset;
            rect.bottom += kCloneOffset;
            pCopy->SetRectAtTime(&rect, nullptr);
            copies.Select(pCopy, 1, 0, 1);
            // From here on the inserter's selection and the destination keep the copy.
            pCopy->Release();
        }
        m_pInserter = new CInsertTransaction(&copies, m_pDestination, nullptr, 0, GetDocument(),
                                             1, 1);
    }
    int bResult = CTransaction::Do(pContext);
    return m_pInserter->Do(pContext) && bResult;
}

int CCloneTransaction::Undo(CObject* pContext)
{
    int bResult = CTransaction::Undo(pContext);
    return m_pInserter && m_pInserter->Undo(pContext) && bResult;
}

// ---------------------------------------------------------------------------------------------
// CImportCollectionTransaction

CImportCollectionTransaction::CImportCollectionTransaction(const CFrameSelection* pFrames,
                                                           CGroupFrame* pDestination,
                                                           CShowDoc* pDocument)
    : CTransaction(pFrames, pDocument), m_pDestination(pDestination)
{
    SetNameId(kStrImportName);
}

CImportCollectionTransaction::CImportCollectionTransaction(CFrame* pFrame,
                                                           CGroupFrame* pDestination,
                                                           CShowDoc* pDocument)
    : CTransaction(pDocument), m_pDestination(pDestination)
{
    SetNameId(kStrImportName);
    EnsureTarget()->Select(pFrame, 1, 0, 1);
}

CImportCollectionTransaction::~CImportCollectionTransaction()
{
    delete m_pInserter;
}

int CImportCollectionTransaction::Do(CObject* /*pContext*/)
{
    CFrameSelection* pTarget = GetTarget();
    if (!pTarget || !GetDocument() || !m_pDestination)
        return 0;
    if (!m_pInserter) {
        // FIXME: a page copy takes the page format of the destination's first page once page
        // frames exist.
        CFrameSelection copies;
        for (int i = 0; i < pTarget->GetChildCount(); ++i) {
            CFrame* pMember = pTarget->GetChildAt(i);
            if (!pMember)
                continue;
            LONG nTemplateId = pMember->GetTemplateId();
            CFrame* pExisting =
                nTemplateId != 0 ? m_pDestination->FindByTemplateId(nTemplateId) : nullptr;
            if (pExisting) {
                if (!m_pFirstImported)
                    m_pFirstImported = pExisting;
                continue;
            }
            CFrame* pCopy = pMember->Clone();
            if (!pCopy)
                continue;
            copies.Select(pCopy, 1, 0, 1);
            pCopy->Release();
            if (!m_pFirstImported)
                m_pFirstImported = pCopy;
        }
        m_pInserter = new CInsertTransaction(&copies, m_pDestination, nullptr, 0, GetDocument(),
                                             1, 1);
        pTarget->DeselectAll(1);
    }
    int bResult = CTransaction::Do(nullptr);
    return m_pInserter->Do(nullptr) && bResult;
}

int CImportCollectionTransaction::Undo(CObject* /*pContext*/)
{
    int bResult = CTransaction::Undo(nullptr);
    return m_pInserter && m_pInserter->Undo(nullptr) && bResult;
}

void CImportCollectionTransaction::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pInserter);
    } else {
        delete m_pInserter;
        m_pInserter = nullptr;
        m_pInserter = static_cast<CInsertTransaction*>(
            ar.ReadNewObject(RUNTIME_CLASS(CInsertTransaction)));
    }
    CTransaction::Serialize(ar);
}
