#include "animation/tldataadapter.h"

#include "document/anim/transition.h"
#include "document/frameselection.h"
#include "document/geomtransactions.h"
#include "document/groupframe.h"
#include "document/grouppageframe.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "foundation/res.h"
#include "foundation/wtime.h"

namespace {

WTime timeOfFrames(LONG nFrames)
{
    WTime t;
    t.SetFrames(nFrames < 0 ? 0 : nFrames);
    return t;
}

LONG framesOf(const WTime* pTime)
{
    return pTime ? pTime->GetTotalFrames() : 0;
}

} // namespace

CTLDataAdapter::CTLDataAdapter(CShowDoc* pDoc)
    : m_strTopPrefix(ResLoadString(IDS_TOP_PREFIX)), m_strSlidePrefix(ResLoadString(IDS_SLIDE_PREFIX))
{
    Attach(pDoc);
}

void CTLDataAdapter::clearCache()
{
    m_nCachedIndex = -1;
    m_pCachedFrame = nullptr;
}

void CTLDataAdapter::Attach(CShowDoc* pDoc)
{
    m_nLevel = 0;
    clearCache();
    m_pDoc = pDoc;
    m_pSlideGroup = pDoc ? pDoc->GetSlideGroup() : nullptr;
    m_pCurrentGroup = m_pSlideGroup;
    m_pSoundGroup = pDoc ? pDoc->GetSoundGroup() : nullptr;
}

int CTLDataAdapter::EnterSelectedSlide()
{
    if (m_nLevel > 0)
        return 0;
    const int nSlides = GetSlideCount();
    int nFirst = -1;
    for (int i = 0; i < GetItemCount() && nFirst < 0; ++i)
        if (IsItemSelected(i))
            nFirst = i;
    if (nFirst < 0 || nFirst >= nSlides)
        return 0;
    CFrame* pSlide = LookupItem(nFirst);
    if (!pSlide || !pSlide->IsKindOf(RUNTIME_CLASS(CGroupFrame)))
        return 0;
    m_nLevel = 1;
    m_pCurrentGroup = static_cast<CGroupFrame*>(pSlide);
    // The slide is brought up to date with its background, layout and master first, so that
    // a slide not drawn since its layout changed lists the placeholders the layout gives it.
    m_pCurrentGroup->UpdateFromOwner();
    clearCache();
    return 1;
}

int CTLDataAdapter::LeaveLevel()
{
    if (m_nLevel == 0)
        return 0;
    --m_nLevel;
    m_pCurrentGroup = m_pCurrentGroup ? m_pCurrentGroup->GetParent() : m_pSlideGroup;
    clearCache();
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Items

int CTLDataAdapter::GetSlideCount() const
{
    return m_pSlideGroup ? m_pSlideGroup->GetChildCount() : 0;
}

int CTLDataAdapter::GetSoundCount() const
{
    return m_pSoundGroup ? m_pSoundGroup->GetChildCount() : 0;
}

int CTLDataAdapter::GetItemCount() const
{
    if (m_nLevel > 0)
        return m_pCurrentGroup ? m_pCurrentGroup->GetChildCount() : 0;
    return GetSlideCount() + GetSoundCount();
}

CGroupFrame* CTLDataAdapter::GetItemGroup(int nIndex) const
{
    if (m_nLevel > 0)
        return m_pCurrentGroup;
    if (nIndex >= 0 && nIndex < GetSlideCount())
        return m_pSlideGroup;
    if (nIndex >= GetSlideCount() && nIndex < GetItemCount())
        return m_pSoundGroup;
    return nullptr;
}

int CTLDataAdapter::GetLocalIndex(int nIndex) const
{
    if (m_nLevel > 0)
        return nIndex;
    if (nIndex >= 0 && nIndex < GetSlideCount())
        return nIndex;
    if (nIndex >= GetSlideCount() && nIndex < GetItemCount())
        return nIndex - GetSlideCount();
    return -1;
}

CFrame* CTLDataAdapter::LookupItem(int nIndex) const
{
    CGroupFrame* pGroup = GetItemGroup(nIndex);
    return pGroup ? pGroup->GetChildAt(GetLocalIndex(nIndex)) : nullptr;
}

CFrame* CTLDataAdapter::GetItem(int nIndex)
{
    if (nIndex != m_nCachedIndex) {
        m_pCachedFrame = LookupItem(nIndex);
        m_nCachedIndex = nIndex;
    }
    return m_pCachedFrame;
}

CFrame* CTLDataAdapter::GetItemChecked(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return nullptr;
    return GetItem(nIndex);
}

int CTLDataAdapter::IndexOf(const CFrame* pFrame) const
{
    if (!pFrame)
        return -1;
    for (int i = 0; i < GetItemCount(); ++i)
        if (LookupItem(i) == pFrame)
            return i;
    return -1;
}

int CTLDataAdapter::GetEditFlags(int nIndex) const
{
    const bool bTopSlide = m_nLevel == 0 && nIndex >= 0 && nIndex < GetSlideCount();
    return bTopSlide ? EditEnd : EditStart | EditEnd;
}

// ---------------------------------------------------------------------------------------------
// Selection

BOOL CTLDataAdapter::IsItemSelected(int nIndex) const
{
    CGroupFrame* pGroup = GetItemGroup(nIndex);
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    CFrame* pFrame = LookupItem(nIndex);
    return pSelection && pFrame && pSelection->HasChild(pFrame);
}

void CTLDataAdapter::SelectItem(int nIndex, int bAdd)
{
    CGroupFrame* pGroup = GetItemGroup(nIndex);
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    CFrame* pFrame = LookupItem(nIndex);
    if (!pSelection || !pFrame)
        return;
    if (m_nLevel == 0 && !bAdd) {
        // Slides and sounds are selected together only when the user adds to the selection.
        CGroupFrame* pOther = pGroup == m_pSlideGroup ? m_pSoundGroup : m_pSlideGroup;
        if (pOther && pOther->GetChildCount() > 0 && pOther->GetOwnSelection())
            pOther->GetOwnSelection()->DeselectAll(1);
    }
    pSelection->Select(pFrame, bAdd, 1, 0);
}

void CTLDataAdapter::SelectRange(int nFirst, int nLast, int bSelect, int bKeep, int bNotify)
{
    if (!bKeep) {
        for (CGroupFrame* pGroup : {m_nLevel > 0 ? m_pCurrentGroup : m_pSlideGroup,
                                    m_nLevel > 0 ? nullptr : m_pSoundGroup})
            if (pGroup && pGroup->GetOwnSelection())
                pGroup->GetOwnSelection()->DeselectAll(0);
        bKeep = 1;
    }
    for (int i = nFirst; i <= nLast; ++i) {
        CGroupFrame* pGroup = GetItemGroup(i);
        CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
        CFrame* pFrame = pSelection ? LookupItem(i) : nullptr;
        if (!pFrame)
            continue;
        if (bSelect)
            pSelection->Select(pFrame, bKeep, bNotify, 0);
        else
            pSelection->Deselect(pFrame, bNotify);
    }
}

// ---------------------------------------------------------------------------------------------
// Names and flags

void CTLDataAdapter::GetItemName(int nIndex, CString& rName) const
{
    rName.Empty();
    if (CFrame* pFrame = LookupItem(nIndex))
        pFrame->GetDisplayName(rName, m_nLevel == 0 ? m_strTopPrefix : m_strSlidePrefix, nIndex + 1);
}

void CTLDataAdapter::RenameItem(int nIndex, const CString& strName)
{
    CFrame* pFrame = LookupItem(nIndex);
    if (!pFrame || !m_pDoc)
        return;
    auto* pSelection = new CFrameSelection;
    pSelection->Select(pFrame, 0, 0, 0);
    auto* pRename = new CNameTransaction(pSelection, strName, m_pDoc);
    pRename->Do(nullptr);
    m_pDoc->BeginUndoStep(IDS_UNDO_RENAME);
    m_pDoc->AddTransaction(pRename);
    pSelection->DeselectAll(0);
    pSelection->Release();
}

int CTLDataAdapter::GetShowFlag(int nIndex) const
{
    CFrame* pFrame = LookupItem(nIndex);
    return pFrame ? pFrame->GetOptionFlag() : 0;
}

void CTLDataAdapter::SetShowFlag(int nIndex, int nValue)
{
    if (CFrame* pFrame = LookupItem(nIndex))
        pFrame->SetOptionFlag(nValue);
}

// ---------------------------------------------------------------------------------------------
// Times

LONG CTLDataAdapter::GetStartFrame(int nIndex) const
{
    if (m_nLevel == 0 && nIndex >= 0 && nIndex < GetSlideCount()) {
        // Slides are laid end to end: each one's end time is its length.
        LONG nStart = 0;
        for (int i = 0; i < nIndex; ++i)
            if (CFrame* pSlide = m_pSlideGroup->GetChildAt(i))
                nStart += framesOf(pSlide->GetEndTime());
        return nStart;
    }
    CFrame* pFrame = LookupItem(nIndex);
    return pFrame ? framesOf(pFrame->GetStartTime()) : 0;
}

void CTLDataAdapter::GetItemSpan(int nIndex, LONG* pStart, LONG* pEnd) const
{
    *pStart = GetStartFrame(nIndex);
    CFrame* pFrame = LookupItem(nIndex);
    const LONG nEnd = pFrame ? framesOf(pFrame->GetEndTime()) : 0;
    const bool bTopSlide = m_nLevel == 0 && nIndex >= 0 && nIndex < GetSlideCount();
    *pEnd = bTopSlide ? *pStart + nEnd : nEnd;
}

int CTLDataAdapter::GetDuration(int nIndex, WTime* pOut) const
{
    CFrame* pFrame = LookupItem(nIndex);
    *pOut = WTime();
    if (pFrame && pFrame->GetStartTime() && pFrame->GetEndTime())
        *pOut = WTimeSubtract(*pFrame->GetEndTime(), *pFrame->GetStartTime());
    return 1;
}

int CTLDataAdapter::SetStartFrame(int nIndex, LONG nFrames, int bCommit)
{
    CFrame* pFrame = LookupItem(nIndex);
    if (!bCommit || !pFrame || !m_pDoc)
        return 1;
    m_pDoc->BeginUndoStep(IDS_UNDO_TIMES);
    const WTime start = timeOfFrames(nFrames);
    pFrame->SetStartTime(&start);
    return 1;
}

int CTLDataAdapter::SetEndFrame(int nIndex, LONG nFrames, int bCommit)
{
    CFrame* pFrame = LookupItem(nIndex);
    if (!bCommit || !pFrame || !m_pDoc)
        return 1;
    m_pDoc->BeginUndoStep(IDS_UNDO_TIMES);
    const WTime end = timeOfFrames(nFrames);
    if (m_nLevel == 0 && pFrame->IsKindOf(RUNTIME_CLASS(CSlideFrame))) {
        // The slide's content keeps its place in the slide's new length.
        const WTime zero;
        static_cast<CSlideFrame*>(pFrame)->SetTimeRangeScaled(&zero, &end);
        return 1;
    }
    pFrame->SetEndTime(&end);
    return 1;
}

int CTLDataAdapter::MoveToFrame(int nIndex, LONG nStart, int bCommit)
{
    if (!(GetEditFlags(nIndex) & (EditStart | EditEnd)))
        return 0;
    const LONG nOld = GetStartFrame(nIndex);
    if (nStart < 0)
        nStart = 0;
    if (nStart == nOld)
        return 0;
    CFrame* pFrame = LookupItem(nIndex);
    if (!pFrame)
        return 0;
    const LONG nEnd = nStart + (framesOf(pFrame->GetEndTime()) - nOld);
    if (bCommit && m_pDoc) {
        m_pDoc->BeginUndoStep(IDS_UNDO_TIMES);
        const WTime start = timeOfFrames(nStart), end = timeOfFrames(nEnd);
        pFrame->SetStartTime(&start);
        pFrame->SetEndTime(&end);
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Transition durations

WTime* CTLDataAdapter::GetEntryDuration(int nIndex) const
{
    CFrame* pFrame = LookupItem(nIndex);
    WTransition* pTransition = pFrame ? pFrame->GetEntryTransition() : nullptr;
    return pTransition ? const_cast<WTime*>(&pTransition->GetDuration()) : nullptr;
}

WTime* CTLDataAdapter::GetExitDuration(int nIndex) const
{
    CFrame* pFrame = LookupItem(nIndex);
    WTransition* pTransition = pFrame ? pFrame->GetExitTransition() : nullptr;
    return pTransition ? const_cast<WTime*>(&pTransition->GetDuration()) : nullptr;
}

int CTLDataAdapter::setTransitionDuration(int nIndex, const WTime* pTime, bool bEntry)
{
    CFrame* pFrame = LookupItem(nIndex);
    WTransition* pTransition = nullptr;
    if (pFrame)
        pTransition = bEntry ? pFrame->GetEntryTransition() : pFrame->GetExitTransition();
    if (!pTransition || !pTime)
        return 0;
    // Records the duration for undo and recomputes the frames per step.
    pTransition->SetDuration(*pTime);
    return 1;
}

int CTLDataAdapter::SetEntryDuration(int nIndex, const WTime* pTime)
{
    return setTransitionDuration(nIndex, pTime, true);
}

int CTLDataAdapter::SetExitDuration(int nIndex, const WTime* pTime)
{
    return setTransitionDuration(nIndex, pTime, false);
}
