#include "app/viewswitcher.h"

#include "app/mainframe.h"
#include "app/pospalette.h"
#include "bars/toolbar/barmodule.h"
#include "document/masterpageframe.h"
#include "document/pageframe.h"
#include "objects/objectkind.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "views/animview.h"
#include "views/backgroundview.h"
#include "views/handoutview.h"
#include "views/layoutview.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <cstring>

namespace {

// A switch command: the view class it shows and the bars shown and hidden with it (lists
// ending in 0).
struct ViewSwitchEntry {
    UINT nId;
    CRuntimeClass* pViewClass;
    int showBars[4];
    int hideBars[5];
    bool bCelPalette; // the main frame's cel palette is shown with the view, else hidden
};

const ViewSwitchEntry* findViewSwitch(UINT nId)
{
    static const ViewSwitchEntry entries[] = {
        {ID_VIEW_SORTER, RUNTIME_CLASS(CSorterView), {11552, 0}, {32992, 518, 901, 11553, 0}, false},
        {ID_VIEW_SLIDE, RUNTIME_CLASS(CSlideView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_BACKGROUND, RUNTIME_CLASS(CBackgroundView), {518, 32992, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_SPEAKER_NOTES, RUNTIME_CLASS(CSpeakerView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_HANDOUT, RUNTIME_CLASS(CHandoutView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_ANIMATION, RUNTIME_CLASS(WAnimView), {32992, 518, 901, 0}, {11552, 11553, 0}, true},
        {ID_VIEW_OUTLINE, RUNTIME_CLASS(COutlineView), {518, 11553, 0}, {32992, 901, 11552, 0}, false},
        {ID_VIEW_MASTER1, RUNTIME_CLASS(CMasterView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_MASTER2, RUNTIME_CLASS(CMasterView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_MASTER3, RUNTIME_CLASS(CMasterView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_HANDOUT_LAYOUT, RUNTIME_CLASS(CHandoutLayoutView), {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_SPEAKER_NOTE_LAYOUT, RUNTIME_CLASS(CSpeakerNoteLayoutView), {32992, 518, 0},
         {901, 11552, 11553, 0}, true},
    };
    for (const ViewSwitchEntry& entry : entries)
        if (entry.nId == nId)
            return &entry;
    return nullptr;
}

bool sameViewClassName(const CObject* pObject, const CRuntimeClass* pClass)
{
    return std::strcmp(pObject->GetRuntimeClass()->m_lpszClassName, pClass->m_lpszClassName) == 0;
}

} // namespace

BOOL CViewSwitcher::DocHasView(CDocument* pDoc, CRuntimeClass* pViewClass)
{
    if (!pDoc || !pViewClass)
        return FALSE;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos) {
        auto* pView = dynamic_cast<CShowView*>(pDoc->GetNextView(pos));
        if (pView && !pView->IsPreview() && sameViewClassName(pView, pViewClass))
            return TRUE;
    }
    return FALSE;
}

CView* CViewSwitcher::SwitchToView(CShowView* pFrom, CRuntimeClass* pViewClass)
{
    CDocument* pDoc = pFrom ? pFrom->GetDocument() : nullptr;
    // Every kind of view switches within the document's one template.
    CDocTemplate* pTemplate = pDoc ? pDoc->GetDocTemplate() : nullptr;
    if (!pTemplate)
        return nullptr;
    CRuntimeClass* pFromClass = pFrom->GetRuntimeClass();
    pTemplate->m_pViewClass = pViewClass;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos) {
        auto* pView = dynamic_cast<CShowView*>(pDoc->GetNextView(pos));
        if (pView && !pView->IsPreview() && sameViewClassName(pView, pViewClass)) {
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->ActivateFrame(-1);
            return pView;
        }
    }
    CFrameWnd* pNewFrame = pTemplate->CreateNewFrame(pDoc, nullptr);
    if (!pNewFrame)
        return nullptr;
    pNewFrame->m_nWindow = 0;
    CShowView* pNewView = nullptr;
    CShowView* pOldView = nullptr;
    pos = pDoc->GetFirstViewPosition();
    while (pos) {
        auto* pView = dynamic_cast<CShowView*>(pDoc->GetNextView(pos));
        if (!pView || pView->IsPreview())
            continue;
        if (!pNewView && pView->GetRuntimeClass() == pViewClass && pView->GetParentFrame() == pNewFrame)
            pNewView = pView;
        if (!pOldView && pView != pNewView && sameViewClassName(pView, pFromClass))
            pOldView = pView;
    }
    if (!pOldView)
        return nullptr;
    CFrameWnd* pOldFrame = pOldView->GetParentFrame();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pOldFrame && pOldFrame->GetWindowPlacement(&placement))
        pNewFrame->SetWindowPlacement(&placement);
    pTemplate->InitialUpdateFrame(pNewFrame, pDoc, TRUE);
    pNewFrame->m_nWindow = 0;
    if (pNewView)
        pNewFrame->SetActiveView(pNewView, FALSE);
    // The view switched from may be the one destroyed: nothing of it is used afterwards.
    if (pOldFrame)
        pOldFrame->DestroyWindow();
    return pNewFrame->GetActiveView();
}

void CViewSwitcher::OnViewSwitch(CFrameWnd* pFrame, CShowView* pView, UINT nId)
{
    const ViewSwitchEntry* pEntry = findViewSwitch(nId);
    if (!pEntry || !pView)
        return;
    if (pFrame)
        BarShowBarSet(pEntry->showBars, pEntry->hideBars, pFrame);
    if (auto* pShell = dynamic_cast<CMainFrame*>(pFrame)) {
        CPOSPalette* pPalette = pShell->GetCelPalette();
        if (pPalette && pPalette->GetSafeHwnd())
            pShell->ShowControlBar(pPalette, pEntry->bCelPalette, FALSE);
    }
    CView* pShown = SwitchToView(pView, pEntry->pViewClass);
    // The view switched from may be gone: only the new one is used from here.
    if (auto* pMaster = dynamic_cast<CMasterView*>(pShown)) {
        pMaster->SetMasterId(CMasterView::kFirstMasterId + static_cast<LONG>(nId - ID_VIEW_MASTER1));
        pMaster->Invalidate(TRUE);
    }
}

void CViewSwitcher::OnUpdateMasterSwitch(CShowView* pView, CCmdUI* pCmdUI)
{
    auto* pMaster = dynamic_cast<CMasterView*>(pView);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pMaster && pMaster->GetMasterId() ==
                                    CMasterView::kFirstMasterId + static_cast<LONG>(pCmdUI->m_nID - ID_VIEW_MASTER1));
}

void CViewSwitcher::OnUpdateViewSwitch(CShowView* pView, CCmdUI* pCmdUI)
{
    if (pView->IsPreview())
        return;
    const ViewSwitchEntry* pEntry = findViewSwitch(pCmdUI->m_nID);
    pCmdUI->Enable(pEntry != nullptr);
    pCmdUI->SetCheck(pEntry && DocHasView(pView->GetDocument(), pEntry->pViewClass));
}

void CViewSwitcher::OnViewLayouts(CFrameWnd* pFrame, CShowView* pView)
{
    UINT nCommand = 0;
    if (dynamic_cast<CSpeakerView*>(pView)) {
        nCommand = ID_VIEW_SPEAKER_NOTE_LAYOUT;
    } else if (dynamic_cast<CHandoutView*>(pView)) {
        nCommand = ID_VIEW_HANDOUT_LAYOUT;
    } else {
        CShowDoc* pDoc = pView->GetDocument();
        CPageFrame* pSlide = pDoc ? pDoc->GetCurrentSlide() : nullptr;
        CMasterPageFrame* pMaster = pSlide ? pSlide->GetMaster() : nullptr;
        const LONG nId = pMaster ? pMaster->GetTemplateId() : 0;
        if (nId >= CMasterView::kFirstMasterId && nId <= CMasterView::kFirstMasterId + 2)
            nCommand = ID_VIEW_MASTER1 + static_cast<UINT>(nId - CMasterView::kFirstMasterId);
    }
    if (nCommand)
        OnViewSwitch(pFrame, pView, nCommand);
}

void CViewSwitcher::OnUpdateViewLayouts(CShowView* pView, CCmdUI* pCmdUI)
{
    CDocument* pDoc = pView->GetDocument();
    // The notes views always lead to the layout view of their kind.
    CRuntimeClass* pNotesLayout = dynamic_cast<CSpeakerView*>(pView)   ? RUNTIME_CLASS(CSpeakerNoteLayoutView)
                                  : dynamic_cast<CHandoutView*>(pView) ? RUNTIME_CLASS(CHandoutLayoutView)
                                                                       : nullptr;
    if (pNotesLayout) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(DocHasView(pDoc, pNotesLayout));
        return;
    }
    CPageFrame* pPage = pView->GetActivePage();
    // Slides and the other page kinds are pages too: any page with a master leads to it.
    pCmdUI->Enable(pPage && pPage->IsKind(KindPageFrame) && pPage->GetMaster());
    pCmdUI->SetCheck(DocHasView(pDoc, RUNTIME_CLASS(CSlideLayoutView)) ||
                     DocHasView(pDoc, RUNTIME_CLASS(CSpeakerNoteLayoutView)) ||
                     DocHasView(pDoc, RUNTIME_CLASS(CHandoutLayoutView)));
}
