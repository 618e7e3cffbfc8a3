#include "views/backgroundview.h"

#include "document/backgroundpageframe.h"
#include "document/drawobjectframe.h"
#include "document/frameselection.h"
#include "document/frametransactions.h"
#include "document/pageframe.h"
#include "platform/framework/msgmap.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CBackgroundView, CSlideView)

// clang-format off
BEGIN_MESSAGE_MAP(CBackgroundView, CSlideView)
    ON_UPDATE_COMMAND_UI(32948, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33108, 33113, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33174, 33175, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(162, 163, OnUpdateDisabled)
    ON_COMMAND(ID_USE_AS_BACKGROUND, OnUseAsBackground)
END_MESSAGE_MAP()
// clang-format on

CPageFrame* CBackgroundView::GetActivePage()
{
    CPageFrame* pSlide = CSlideView::GetActivePage();
    return pSlide ? pSlide->GetBackground() : nullptr;
}

CRuntimeClass* CBackgroundView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CBackgroundPageFrame);
}

void CBackgroundView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CBackgroundView::OnUseAsBackground()
{
    CShowDoc* pDoc = GetDocument();
    CPageFrame* pPage = GetActivePage();
    CFrameSelection* pSelection = pPage ? GetSelection() : nullptr;
    CFrame* pFirst =
        pSelection && pSelection->GetChildCount() > 0 ? pSelection->GetChildAt(0) : nullptr;
    auto* pFrame = dynamic_cast<CDrawObjectFrame*>(pFirst);
    if (!pDoc || !pFrame || pFrame->GetParent() != pPage)
        return;
    pDoc->BeginUndoStep(IDS_UNDO_BACKGROUND_FILL);
    pPage->SetFillFrame(pFrame);
    CFrameSelection one;
    one.Select(pFrame, 1, 0, 1);
    auto* pRemove = new CDeleteFrameSelectionTransaction(&one, pDoc);
    pRemove->Do(this);
    pDoc->AddTransaction(pRemove);
    one.DeselectAll(0);
}
