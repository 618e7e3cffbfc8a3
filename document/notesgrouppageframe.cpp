#include "document/notesgrouppageframe.h"

#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/layoutpageframe.h"
#include "document/noteframe.h"
#include "document/notestransactions.h"
#include "document/pages_internal.h"
#include "document/showdoc.h"
#include "document/slideframe.h"
#include "platform/framework/archive.h"

IMPLEMENT_SERIAL(CNotesGroupPageFrame, CGroupPageFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CSpeakerNoteGroupPageFrame, CNotesGroupPageFrame, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CHandoutGroupPageFrame, CNotesGroupPageFrame, VERSIONABLE_SCHEMA | 1)

namespace {

CNoteFrame* asNotesPage(CFrame* pFrame)
{
    if (pFrame && pFrame->IsKind(KindNoteFrame) && pFrame->IsKindOf(RUNTIME_CLASS(CNoteFrame)))
        return static_cast<CNoteFrame*>(pFrame);
    return nullptr;
}

CSlideFrame* asSlide(CFrame* pFrame)
{
    return pFrame && pFrame->IsKindOf(RUNTIME_CLASS(CSlideFrame)) ? static_cast<CSlideFrame*>(pFrame)
                                                                   : nullptr;
}

} // namespace

WAttrValue CNotesGroupPageFrame::GetAttribute(int nId)
{
    if (nId == AttrNeedsRepagination)
        return m_bNeedsRepagination;
    return CGroupPageFrame::GetAttribute(nId);
}

void CNotesGroupPageFrame::SetAttribute(int nId, WAttrValue* pValue)
{
    if (nId != AttrNeedsRepagination) {
        CGroupPageFrame::SetAttribute(nId, pValue);
        return;
    }
    if (m_nNotify)
        NotifyObservers(PhaseBefore, ChangeGeneral, nullptr);
    WAttrValue former = m_bNeedsRepagination;
    m_bNeedsRepagination = static_cast<int>(*pValue);
    *pValue = former;
    if (m_nNotify)
        NotifyObservers(PhaseAfter, ChangeGeneral, nullptr);
}

void CNotesGroupPageFrame::FreeAttribute(int nId, WAttrValue value)
{
    if (nId != AttrNeedsRepagination)
        CGroupPageFrame::FreeAttribute(nId, value);
}

CGroupFrame* CNotesGroupPageFrame::GetSlideGroup() const
{
    CShowDoc* pDocument = pages_internal::ShowDocOf(this);
    return pDocument ? pDocument->GetSlideGroup() : nullptr;
}

int CNotesGroupPageFrame::SetNeedsRepagination(int bNeeds)
{
    RecordAttribute(AttrNeedsRepagination);
    m_bNeedsRepagination = bNeeds;
    return 1;
}

void CNotesGroupPageFrame::OnNotifyWithData(WObject* pSender, int nPhase, int nChange,
                                            void* pData)
{
    WObject* pOrigin = OriginOf(pData);
    bool bSlideChange = pOrigin && pOrigin->IsKindOf(RUNTIME_CLASS(CSlideFrame)) &&
                        ((nChange == ChangeFrameRemoving && nPhase == PhaseBefore) ||
                         (nChange == ChangeFrameInserted && nPhase == PhaseAfter) ||
                         (nChange == ChangeFrameAttribute && nPhase == PhaseAfter));
    if (!bSlideChange) {
        CGroupPageFrame::OnNotifyWithData(pSender, nPhase, nChange, pData);
        return;
    }
    CGroupFrame* pSlides = GetSlideGroup();
    int nIndex = pSlides ? pSlides->IndexOfChild(static_cast<CFrame*>(pOrigin)) : 0;
    if (nIndex < 0)
        nIndex = 0;
    int nSum = 0;
    bool bMarking = false;
    for (int i = 0; i < GetChildCount(); ++i) {
        CNoteFrame* pPage = asNotesPage(GetChildAt(i));
        if (!pPage)
            continue;
        nSum += pPage->GetCoupleCount();
        if (!bMarking && nSum > nIndex)
            bMarking = true;
        else if (!bMarking)
            continue;
        pPage->SetNeedsLayout(1);
        pPage->NotifyChanged();
        if (nChange == ChangeFrameAttribute)
            break;
    }
    SetNeedsRepagination(1);
    NotifyChanged();
}

int CNotesGroupPageFrame::UpdateFromOwner()
{
    Repaginate();
    return CGroupPageFrame::UpdateFromOwner();
}

int CNotesGroupPageFrame::Repaginate()
{
    SetNeedsRepagination(0);
    CGroupFrame* pSlides = GetSlideGroup();
    CLayoutPageFrame* pLayout = GetNotesLayout();
    if (!pSlides || !pLayout)
        return 0;
    int nSlides = pSlides->GetChildCount();
    int nCouples = pLayout->GetCoupleCount();
    int nPages = nCouples == 0 ? 0 : (nSlides + nCouples - 1) / nCouples;
    if (nPages < GetChildCount()) {
        if (nPages < 1) {
            if (CNoteFrame* pFirst = asNotesPage(GetFirstChild()))
                pFirst->HideAllCouples();
        }
        CShowDoc* pDocument = pages_internal::ShowDocOf(this);
        while (nPages < GetChildCount() && GetChildCount() > 1) {
            CFrameSelection* pLast = new CFrameSelection;
            pLast->Select(GetLastChild(), 1, 0, 1);
            int bRemoved = pages_internal::RemoveInOpenStep(pLast, pDocument);
            pLast->Release();
            // A removal that cannot be made (no document to keep it) must not spin here.
            if (!bRemoved)
                break;
        }
    }
    if (GetChildCount() < nPages)
        CreatePages(nPages - GetChildCount(), pLayout);
    return 1;
}

int CNotesGroupPageFrame::LayoutNotesPage(CNoteFrame* pPage)
{
    int nPageIndex = pPage ? IndexOfChild(pPage) : -1;
    CGroupFrame* pSlides = GetSlideGroup();
    if (nPageIndex < 0 || !pSlides)
        return pPage && nPageIndex < 0 ? 1 : 0;
    int nCouples = pPage->GetCoupleCount();
    for (int i = 0; i < nCouples; ++i) {
        int nSlide = nPageIndex * nCouples + i;
        if (nSlide < pSlides->GetChildCount()) {
            CSlideFrame* pSlide = asSlide(pSlides->GetChildAt(nSlide));
            pPage->ShowCouple(i, pSlide, GetNotesText(pSlide));
        } else {
            pPage->HideCouple(i);
        }
    }
    pPage->SetNeedsLayout(0);
    return 1;
}

void CNotesGroupPageFrame::Serialize(CArchive& ar)
{
    CGroupPageFrame::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<LONG>(m_bNeedsRepagination);
        return;
    }
    LONG nNeeds;
    ar >> nNeeds;
    m_bNeedsRepagination = nNeeds != 0;
}

namespace {

template <class Transaction>
int createNotesPages(CNotesGroupPageFrame* pGroup, int nCount, CLayoutPageFrame* pLayout)
{
    CShowDoc* pDocument = pages_internal::ShowDocOf(pGroup);
    pages_internal::PerformInOpenStep(
        new Transaction(nCount, pGroup, pGroup->GetLastChild(), pDocument, pLayout), pDocument);
    return 1;
}

} // namespace

int CSpeakerNoteGroupPageFrame::CreatePages(int nCount, CLayoutPageFrame* pLayout)
{
    return createNotesPages<CCreateSpeakerNoteTransaction>(this, nCount, pLayout);
}

CTextObject* CSpeakerNoteGroupPageFrame::GetNotesText(CSlideFrame* pSlide) const
{
    return pSlide ? pSlide->GetSpeakerNotesText() : nullptr;
}

CLayoutPageFrame* CSpeakerNoteGroupPageFrame::GetNotesLayout() const
{
    CShowDoc* pDocument = pages_internal::ShowDocOf(this);
    return pDocument ? pDocument->GetDefaultSpeakerNoteLayout() : nullptr;
}

int CHandoutGroupPageFrame::CreatePages(int nCount, CLayoutPageFrame* pLayout)
{
    return createNotesPages<CCreateHandoutTransaction>(this, nCount, pLayout);
}

CTextObject* CHandoutGroupPageFrame::GetNotesText(CSlideFrame* pSlide) const
{
    return pSlide ? pSlide->GetHandoutNotesText() : nullptr;
}

CLayoutPageFrame* CHandoutGroupPageFrame::GetNotesLayout() const
{
    CShowDoc* pDocument = pages_internal::ShowDocOf(this);
    return pDocument ? pDocument->GetDefaultHandoutLayout() : nullptr;
}
