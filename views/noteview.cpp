#include "views/noteview.h"

#include "document/frameselection.h"
#include "document/layoutpageframe.h"
#include "document/noteframe.h"
#include "document/notesgrouppageframe.h"
#include "document/pageframe.h"
#include "objects/objectkind.h"
#include "platform/framework/msgmap.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CNoteView, CPageView)

// clang-format off
BEGIN_MESSAGE_MAP(CNoteView, CPageView)
    ON_UPDATE_COMMAND_UI_RANGE(33108, 33113, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33174, 33175, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32813, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32845, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33090, OnUpdateDisabled)
    ON_COMMAND(ID_PAGE_NEXT, OnNextPage)
    ON_UPDATE_COMMAND_UI(ID_PAGE_NEXT, OnUpdateNextPage)
    ON_COMMAND(ID_PAGE_PREVIOUS, OnPreviousPage)
    ON_UPDATE_COMMAND_UI(ID_PAGE_PREVIOUS, OnUpdatePreviousPage)
END_MESSAGE_MAP()
// clang-format on

BOOL CNoteView::SyncNotesPages()
{
    m_bSynchronising = TRUE;
    if (auto* pGroup = dynamic_cast<CNotesGroupPageFrame*>(GetPageGroup()))
        pGroup->UpdateFromOwner();
    m_bSynchronising = FALSE;
    return TRUE;
}

void CNoteView::OnInitialUpdate()
{
    SyncNotesPages();
    CShowDoc* pDoc = GetDocument();
    auto* pGroup = dynamic_cast<CNotesGroupPageFrame*>(GetPageGroup());
    CFrameSelection* pSelection = pGroup ? pGroup->GetOwnSelection() : nullptr;
    if (pDoc && pSelection) {
        // The page holding the current slide: the first at which the running count of slides
        // passes the slide's index, else the last notes page. A page made by the last
        // synchronisation has no couples until it is first laid out; it holds as many slides
        // as the group's layout has couples.
        CLayoutPageFrame* pLayout = GetNotesLayoutGroup();
        const int nPerPage = pLayout ? pLayout->GetCoupleCount() : 0;
        const int nSlide = std::max(0, pDoc->GetCurrentSlideIndex());
        int nSum = 0;
        CFrame* pChosen = nullptr;
        for (int i = 0; i < pGroup->GetChildCount(); ++i) {
            auto* pNotes = dynamic_cast<CNoteFrame*>(pGroup->GetChildAt(i));
            if (!pNotes)
                continue;
            pChosen = pNotes;
            nSum += pNotes->GetCoupleCount() > 0 ? pNotes->GetCoupleCount() : nPerPage;
            if (nSum > nSlide)
                break;
        }
        // The only selected page: the pages made by the synchronisation were selected as they
        // were inserted.
        if (pChosen) {
            pSelection->DeselectAll(1);
            pSelection->Select(pChosen, 1, 1, 0);
        }
    }
    CPageView::OnInitialUpdate();
}

void CNoteView::OnDraw(CDC* pDC)
{
    if (!GetActivePage() || m_bSynchronising)
        return;
    SyncNotesPages();
    CPageView::OnDraw(pDC);
}

BOOL CNoteView::InvalidateItem(CObject* /*pItem*/, LONG /*nHint*/, BOOL bErase)
{
    Invalidate(bErase);
    return TRUE;
}

BOOL CNoteView::InvalidateObject(CObject* pObject, LONG /*nHint*/, BOOL bErase)
{
    CPageFrame* pPage = GetActivePage();
    auto* pFrame = dynamic_cast<CFrame*>(pObject);
    if (pPage && pFrame && (pFrame == pPage || pFrame->IsDescendantOf(pPage)))
        Invalidate(bErase);
    return TRUE;
}

void CNoteView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
