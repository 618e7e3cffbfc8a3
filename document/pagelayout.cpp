// CPageFrame's side of owner links and layouts: bringing the page up to date with its master,
// layout, background and page format, filtering the notices of the pages it follows, removing
// the frames that depend on another page, and instantiating a layout's placeholders.
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/layoutpageframe.h"
#include "document/masterpageframe.h"
#include "document/ownerlink.h"
#include "document/pageformat.h"
#include "document/pageframe.h"
#include "document/pages_internal.h"
#include "objects/textobject.h"

#include <map>
#include <vector>

namespace {

CFrame* asFrameOrigin(void* pData)
{
    WObject* pOrigin = WVistObject::OriginOf(pData);
    if (pOrigin && pOrigin->IsKindOf(RUNTIME_CLASS(CFrame)))
        return static_cast<CFrame*>(pOrigin);
    return nullptr;
}

bool isInside(const CFrame* pFrame, const CGroupFrame* pGroup)
{
    return pGroup && pFrame && pFrame->IsDescendantOf(pGroup);
}

} // namespace

int CPageFrame::UpdateFromOwner()
{
    if (CMasterPageFrame* pMaster = GetMaster())
        pMaster->UpdateFromOwner();
    if (m_pLayout)
        m_pLayout->UpdateFromOwner();
    if (m_pBackground)
        m_pBackground->UpdateFromOwner();
    if (!m_bLayoutApplied)
        ApplyLayout(m_pLayout);
    if (m_pPageFormat) {
        SIZE size = {0, 0};
        m_pPageFormat->GetPageSize(&size);
        if (size.cx != m_pageSize.cx || size.cy != m_pageSize.cy)
            FitToPageFormat();
    }
    return WVistObject::UpdateFromOwner();
}

void CPageFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange, void* pData)
{
    CFrame* pOrigin = asFrameOrigin(pData);
    if (nChange != ChangeThumbnail && pOrigin && GetTemplateId() == 0 &&
        (isInside(pOrigin, this) || pOrigin == m_pBackground || isInside(pOrigin, m_pBackground))) {
        SetThumbnailDirty(1);
        ReleaseThumbnail();
    }
    WObject* pSelf = static_cast<WObject*>(this);
    bool bFromBackground = (m_pBackground && pSender == m_pBackground && pOrigin == this) ||
                           (pOrigin && (pOrigin == m_pBackground || isInside(pOrigin, m_pBackground)));
    bool bFromLayout = m_pLayout && pSender == m_pLayout && pOrigin == this;
    bool bFromHF = nChange == ChangeFrameAttribute && pOrigin &&
                   (pOrigin == FrameOf(m_pPrimaryHF) || pOrigin == FrameOf(m_pSecondaryHF));
    if (bFromBackground || bFromLayout || bFromHF) {
        CGroupFrame::OnNotifyWithData(pSelf, nPhase, nChange, pSelf);
        return;
    }
    if (pOrigin)
        CGroupFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
}

int CPageFrame::RemoveFramesOwnedBy(CPageFrame* pPage)
{
    if (!pPage)
        return 0;
    CMasterPageFrame* pMaster = pPage->GetMaster();
    CFrameSelection* pFrames = new CFrameSelection;
    for (int i = 0; i < GetChildCount(); ++i) {
        CFrame* pChild = GetChildAt(i);
        if (!pChild || !(pChild->FindAttribute(KeyPresence) || !pChild->HasContent()))
            continue;
        WObject* pOwner = pChild->GetOwner();
        if (!pOwner || !pOwner->IsKindOf(RUNTIME_CLASS(CFrame)))
            continue;
        CFrame* pOwnerFrame = static_cast<CFrame*>(pOwner);
        if (isInside(pOwnerFrame, pPage) || isInside(pOwnerFrame, pMaster))
            pFrames->Select(pChild, 1, 0, 1);
    }
    pages_internal::RemoveInOpenStep(pFrames, pages_internal::ShowDocOf(this));
    pFrames->Release();
    return 1;
}

int CPageFrame::ApplyLayout(CLayoutPageFrame* pLayout)
{
    SetLayoutApplied(1);
    if (!pLayout)
        return 0;
    CShowDoc* pDocument = pages_internal::ShowDocOf(this);
    CFrameSelection* pNew = new CFrameSelection;
    CFrameSelection* pPresent = new CFrameSelection;
    pPresent->SelectChildrenOf(this, 1);
    // The frames that will follow each owner, in the order owners were first met.
    std::vector<std::pair<CFrame*, CFrameSelection*>> byOwner;
    CMasterPageFrame* pMaster = pLayout->GetMaster();

    for (int i = 0; i < pLayout->GetChildCount(); ++i) {
        CFrame* pSource = pLayout->GetChildAt(i);
        if (!pSource)
            continue;
        CFrame* pOwner = pMaster ? pMaster->FindByTemplateId(pSource->GetTemplateId()) : pSource;
        if (!pOwner || !pOwner->IsVisible())
            continue;
        pSource->UpdateFromOwner();

        CFrame* pTarget = nullptr;
        bool bMayClone = true;
        if (pSource == FrameOf(pLayout->GetTitleFrame())) {
            pTarget = FrameOf(m_pTitleFrame);
        } else if (pSource == FrameOf(pLayout->GetBodyFrame())) {
            pTarget = FrameOf(m_pBodyFrame);
        } else if (pSource->IsKind(KindSecondaryHFText)) {
            pTarget = FrameOf(m_pSecondaryHF);
            bMayClone = false;
        } else if (pSource->IsKind(KindPrimaryHFText)) {
            pTarget = FrameOf(m_pPrimaryHF);
            bMayClone = false;
        } else {
            for (int j = 0; j < pPresent->GetChildCount() && !pTarget; ++j) {
                CFrame* pChild = pPresent->GetChildAt(j);
                if (pChild && pChild->IsKind(pSource->GetKind()))
                    pTarget = pChild;
            }
        }
        if (pTarget && (pTarget == FrameOf(m_pPrimaryHF) || pTarget == FrameOf(m_pSecondaryHF)))
            pTarget->SetDocument(GetDocument());

        if (pTarget) {
            pPresent->Deselect(pTarget, 1);
        } else if (bMayClone) {
            pTarget = pSource->Clone();
            if (!pTarget)
                continue;
            pNew->Select(pTarget, 1, 1, 1);
            pTarget->Release();
            if (pTarget->IsKindOf(RUNTIME_CLASS(CDrawObjectFrame))) {
                CDrawObject* pContent = static_cast<CDrawObjectFrame*>(pTarget)->GetContent();
                if (pContent && pContent->IsKindOf(RUNTIME_CLASS(CTextObject)) &&
                    static_cast<CTextObject*>(pContent)->IsOutlineMode()) {
                    static_cast<CTextObject*>(pContent)->SetText(CString());
                    static_cast<CTextObject*>(pContent)->SetOutlineMode(0);
                }
            }
        } else {
            continue;
        }

        CFrameSelection* pFollowers = nullptr;
        for (auto& entry : byOwner) {
            if (entry.first == pOwner)
                pFollowers = entry.second;
        }
        if (!pFollowers) {
            pFollowers = new CFrameSelection;
            byOwner.emplace_back(pOwner, pFollowers);
        }
        pFollowers->Select(pTarget, 1, 1, 1);
        SnapToOwnerFrame(pTarget, pSource);
    }

    for (auto& entry : byOwner) {
        CFrame* pOwner = entry.first;
        CFrameSelection* pFollowers = entry.second;
        pFollowers->SetOwner(pOwner);
        pFollowers->SetDocumentOrStore(GetDocument(), 0);
        pFollowers->ApplyOneOwnerAttribute(KeyPosition, 0);
        pFollowers->ApplyOneOwnerAttribute(KeySize, 0);
        for (int i = 0; i < pFollowers->GetChildCount(); ++i) {
            CFrame* pMember = pFollowers->GetChildAt(i);
            if (!pMember)
                continue;
            pMember->SetAllAttributeValues(1);
            pMember->SetAttributeValue(KeyPresence, 0);
            pMember->SetOwner(pOwner);
        }
        pFollowers->SetOwner(nullptr);
        pFollowers->Release();
    }

    if (pNew->GetChildCount() > 0)
        pages_internal::PerformInOpenStep(
            new CInsertTransaction(pNew, this, nullptr, 0, pDocument, 1, 1), pDocument);
    pNew->Release();
    pPresent->Release();
    return 1;
}
