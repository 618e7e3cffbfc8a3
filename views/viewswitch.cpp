// View switching: the commands that replace the presentation window's view by a view of
// another kind, keeping the window's placement, and the show and hide lists of the bars.
#include "app/mainframe.h"
#include "app/pospalette.h"
#include "bars/toolbar/barmodule.h"
#include "platform/framework/app.h"
#include "platform/framework/doctemplate.h"
#include "platform/framework/frame.h"
#include "views/animview.h"
#include "views/backgroundview.h"
#include "document/masterpageframe.h"
#include "document/objectkind.h"
#include "document/pageframe.h"
#include "views/handoutview.h"
#include "views/layoutview.h"
#include "views/masterview.h"
#include "views/outlineview.h"
#include "views/showview.h"
#include "views/slideview.h"
#include "views/sorterview.h"
#include "views/speakerview.h"
#include "views/viewids.h"

#include <cstring>

namespace {

// The templates the application object registers, one per view kind.
CDocTemplate*& viewTemplatesSlot(int nKind)
{
    static CDocTemplate* templates[CShowView::TemplateKindCount] = {};
    return templates[nKind];
}

struct SwitchEntry {
    UINT nId;
    CShowView::TemplateKind nTemplate;
    CRuntimeClass* pViewClass;
    int showBars[4];
    int hideBars[5];
    bool bCelPalette; // the main frame's cel palette is shown with the view, else hidden
};

const SwitchEntry* findSwitch(UINT nId)
{
    static const SwitchEntry entries[] = {
        {ID_VIEW_SORTER, CShowView::TemplateSorter, RUNTIME_CLASS(CSorterView), {11552, 0},
         {32992, 518, 901, 11553, 0}, false},
        {ID_VIEW_SLIDE, CShowView::TemplateSlide, RUNTIME_CLASS(CSlideView), {32992, 518, 0},
         {901, 11552, 11553, 0}, true},
        {ID_VIEW_BACKGROUND, CShowView::TemplateBackground, RUNTIME_CLASS(CBackgroundView),
         {518, 32992, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_SPEAKER_NOTES, CShowView::TemplateSpeakerNotes, RUNTIME_CLASS(CSpeakerView),
         {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_HANDOUT, CShowView::TemplateHandout, RUNTIME_CLASS(CHandoutView),
         {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_ANIMATION, CShowView::TemplateAnimation, RUNTIME_CLASS(WAnimView),
         {32992, 518, 901, 0}, {11552, 11553, 0}, true},
        {ID_VIEW_OUTLINE, CShowView::TemplateOutline, RUNTIME_CLASS(COutlineView),
         {518, 11553, 0}, {32992, 901, 11552, 0}, false},
        {ID_VIEW_MASTER1, CShowView::TemplateSlide, RUNTIME_CLASS(CMasterView), {32992, 518, 0},
         {901, 11552, 11553, 0}, true},
        {ID_VIEW_MASTER2, CShowView::TemplateSlide, RUNTIME_CLASS(CMasterView), {32992, 518, 0},
         {901, 11552, 11553, 0}, true},
        {ID_VIEW_MASTER3, CShowView::TemplateSlide, RUNTIME_CLASS(CMasterView), {32992, 518, 0},
         {901, 11552, 11553, 0}, true},
        {ID_VIEW_HANDOUT_LAYOUT, CShowView::TemplateSlide, RUNTIME_CLASS(CHandoutLayoutView),
         {32992, 518, 0}, {901, 11552, 11553, 0}, true},
        {ID_VIEW_SPEAKER_NOTE_LAYOUT, CShowView::TemplateSlide, RUNTIME_CLASS(CSpeakerNoteLayoutView),
         {32992, 518, 0}, {901, 11552, 11553, 0}, true},
    };
    for (const SwitchEntry& entry : entries)
        if (entry.nId == nId)
            return &entry;
    return nullptr;
}

bool sameClassName(const CObject* pObject, const CRuntimeClass* pClass)
{
    return std::strcmp(pObject->GetRuntimeClass()->m_lpszClassName, pClass->m_lpszClassName) ==
           0;
}

} // namespace

void CShowView::SetViewTemplate(TemplateKind nKind, CDocTemplate* pTemplate)
{
    if (nKind >= 0 && nKind < TemplateKindCount)
        viewTemplatesSlot(nKind) = pTemplate;
}

CDocTemplate* CShowView::GetViewTemplate(TemplateKind nKind)
{
    return nKind >= 0 && nKind < TemplateKindCount ? viewTemplatesSlot(nKind) : nullptr;
}

BOOL CShowView::DocHasView(CRuntimeClass* pViewClass) const
{
    CDocument* pDoc = m_pDocument;
    if (!pDoc || !pViewClass)
        return FALSE;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos) {
        auto* pView = dynamic_cast<CShowView*>(pDoc->GetNextView(pos));
        if (pView && !pView->IsPreview() && sameClassName(pView, pViewClass))
            return TRUE;
    }
    return FALSE;
}

CView* CShowView::SwitchToView(CDocTemplate* pTemplate, CRuntimeClass* pViewClass)
{
    CDocument* pDoc = m_pDocument;
    if (!pTemplate || !pDoc)
        return nullptr;
    pTemplate->m_pViewClass = pViewClass;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos) {
        auto* pView = dynamic_cast<CShowView*>(pDoc->GetNextView(pos));
        if (pView && !pView->IsPreview() && sameClassName(pView, pViewClass)) {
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
        if (!pNewView && pView->GetRuntimeClass() == pViewClass &&
            pView->GetParentFrame() == pNewFrame)
            pNewView = pView;
        if (!pOldView && pView != pNewView && sameClassName(pView, GetRuntimeClass()))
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
    // This view may be the one destroyed: nothing of it is used afterwards.
    if (pOldFrame)
        pOldFrame->DestroyWindow();
    return pNewFrame->GetActiveView();
}

void CShowView::OnViewSwitch(UINT nId)
{
    const SwitchEntry* pEntry = findSwitch(nId);
    if (!pEntry)
        return;
    auto* pMain = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (pMain)
        BarShowBarSet(pEntry->showBars, pEntry->hideBars, pMain);
    if (auto* pShell = dynamic_cast<CMainFrame*>(pMain)) {
        CPOSPalette* pPalette = pShell->GetCelPalette();
        if (pPalette && pPalette->GetSafeHwnd())
            pShell->ShowControlBar(pPalette, pEntry->bCelPalette, FALSE);
    }
    CView* pView = SwitchToView(GetViewTemplate(pEntry->nTemplate), pEntry->pViewClass);
    // This view may be gone: only the new one is used from here.
    if (auto* pMaster = dynamic_cast<CMasterView*>(pView)) {
        pMaster->SetMasterId(CMasterView::kFirstMasterId + static_cast<LONG>(nId - ID_VIEW_MASTER1));
        pMaster->Invalidate(TRUE);
    }
}

void CShowView::OnUpdateMasterSwitch(CCmdUI* pCmdUI)
{
    auto* pMaster = dynamic_cast<CMasterView*>(this);
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pMaster && pMaster->GetMasterId() == CMasterView::kFirstMasterId +
                                                           static_cast<LONG>(pCmdUI->m_nID -
                                                                             ID_VIEW_MASTER1));
}

void CShowView::OnUpdateViewSwitch(CCmdUI* pCmdUI)
{
    if (m_bPreview)
        return;
    const SwitchEntry* pEntry = findSwitch(pCmdUI->m_nID);
    pCmdUI->Enable(pEntry != nullptr);
    pCmdUI->SetCheck(pEntry && DocHasView(pEntry->pViewClass));
}

// The layouts of the view's kind: the notes views lead to their layout views, the other views
// to the master of the current slide.
void CShowView::OnViewLayouts()
{
    UINT nCommand = 0;
    if (dynamic_cast<CSpeakerView*>(this)) {
        nCommand = ID_VIEW_SPEAKER_NOTE_LAYOUT;
    } else if (dynamic_cast<CHandoutView*>(this)) {
        nCommand = ID_VIEW_HANDOUT_LAYOUT;
    } else {
        CShowDoc* pDoc = GetDocument();
        CPageFrame* pSlide = pDoc ? pDoc->GetCurrentSlide() : nullptr;
        CMasterPageFrame* pMaster = pSlide ? pSlide->GetMaster() : nullptr;
        const LONG nId = pMaster ? pMaster->GetTemplateId() : 0;
        if (nId >= CMasterView::kFirstMasterId && nId <= CMasterView::kFirstMasterId + 2)
            nCommand = ID_VIEW_MASTER1 + static_cast<UINT>(nId - CMasterView::kFirstMasterId);
    }
    // This view may be gone afterwards: nothing of it is used.
    if (nCommand)
        OnViewSwitch(nCommand);
}

void CShowView::OnUpdateViewLayouts(CCmdUI* pCmdUI)
{
    // The notes views always lead to the layout view of their kind.
    CRuntimeClass* pNotesLayout = dynamic_cast<CSpeakerView*>(this)
                                      ? RUNTIME_CLASS(CSpeakerNoteLayoutView)
                                      : dynamic_cast<CHandoutView*>(this)
                                            ? RUNTIME_CLASS(CHandoutLayoutView)
                                            : nullptr;
    if (pNotesLayout) {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(DocHasView(pNotesLayout));
        return;
    }
    CPageFrame* pPage = GetActivePage();
    // Slides and the other page kinds are pages too: any page with a master leads to it.
    pCmdUI->Enable(pPage && pPage->IsKind(KindPageFrame) && pPage->GetMaster());
    pCmdUI->SetCheck(DocHasView(RUNTIME_CLASS(CSlideLayoutView)) ||
                     DocHasView(RUNTIME_CLASS(CSpeakerNoteLayoutView)) ||
                     DocHasView(RUNTIME_CLASS(CHandoutLayoutView)));
}
