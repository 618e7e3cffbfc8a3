#include "views/masterview.h"

#include "document/frameselection.h"
#include "document/grouppageframe.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "platform/framework/msgmap.h"
#include "views/viewids.h"

IMPLEMENT_DYNCREATE(CMasterView, CPageView)

// clang-format off
BEGIN_MESSAGE_MAP(CMasterView, CPageView)
    ON_UPDATE_COMMAND_UI_RANGE(53414, 53415, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(152, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32854, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32886, 32889, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32891, 32892, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32913, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32902, 32904, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(32981, 32983, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(61225, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(33178, 33201, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32828, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33017, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57856, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33003, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33080, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI_RANGE(57634, 57635, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57637, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(57639, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(32862, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(33125, OnUpdateDisabled)
    ON_COMMAND_RANGE(32979, 32979, OnNotAvailable)
    // Enabled here, over the character sheet's update of the base view.
    ON_UPDATE_COMMAND_UI(32979, OnUpdateAlwaysEnabled)
    ON_COMMAND_RANGE(33073, 33075, OnNotAvailable)
    ON_COMMAND_RANGE(32879, 32879, OnNotAvailable)
END_MESSAGE_MAP()
// clang-format on

CPageFrame* CMasterView::GetActivePage()
{
    CShowDoc* pDoc = GetDocument();
    CGroupFrame* pMasters = pDoc ? pDoc->GetMasterGroup() : nullptr;
    if (!pMasters)
        return nullptr;
    for (int i = 0; i < pMasters->GetChildCount(); ++i) {
        auto* pPage = dynamic_cast<CPageFrame*>(pMasters->GetChildAt(i));
        if (pPage && pPage->GetTemplateId() == m_nMasterId)
            return pPage;
    }
    return nullptr;
}

CGuidelineArray* CMasterView::GetGuidelines()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideGuidelines() : nullptr;
}

CRuntimeClass* CMasterView::GetPageFrameClass()
{
    return RUNTIME_CLASS(CMasterPageFrame);
}

CPageFormat* CMasterView::GetPageFormat()
{
    CShowDoc* pDoc = GetDocument();
    return pDoc ? pDoc->GetSlideFormat() : nullptr;
}

void CMasterView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

BOOL ClearSelectedUserMarks(CPageView* pView)
{
    CShowDoc* pDoc = pView->GetDocument();
    if (!pDoc)
        return TRUE;
    pDoc->BeginUndoStep(IDS_UNDO_DELETE);
    CFrameSelection* pSelection = pView->GetActivePage() ? pView->GetSelection() : nullptr;
    if (pSelection) {
        // A frame's user mark is its option flag (the slide show leaves out slides without it).
        for (int i = 0; i < pSelection->GetChildCount(); ++i)
            if (CFrame* pFrame = pSelection->GetChildAt(i))
                pFrame->SetOptionFlag(0);
        pSelection->DeselectAll(1);
        // An empty selection reaches no document root to tell the views it changed, so the
        // status bar's count of selected objects is brought up to date here.
        pView->RefreshStatusBar();
    }
    return TRUE;
}
