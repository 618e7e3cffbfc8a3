// CPageView: going to a page chosen in the go-to-page dialog, which the dialogs register.
#include "views/pageview.h"

#include "document/grouppageframe.h"
#include "document/notesgrouppageframe.h"
#include "document/showdoc.h"
#include "platform/framework/app.h"
#include "views/handoutview.h"
#include "views/slideview.h"
#include "views/speakerview.h"
#include "views/viewdialogs.h"
#include "views/viewids.h"

void CPageView::OnGotoPage(UINT nId)
{
    CShowDoc* pDoc = GetDocument();
    if (!pDoc)
        return;
    CGroupFrame* pGroup = nullptr;
    int nCurrent = -1;
    UINT nSwitch = 0;
    bool bRightView = false;
    if (nId == ID_GOTO_HANDOUT) {
        pGroup = pDoc->GetHandoutGroup();
        nCurrent = pDoc->GetCurrentHandoutIndex();
        nSwitch = ID_VIEW_HANDOUT;
        bRightView = IsKindOf(RUNTIME_CLASS(CHandoutView));
    } else if (nId == ID_GOTO_SPEAKER_NOTE) {
        pGroup = pDoc->GetSpeakerNoteGroup();
        nCurrent = pDoc->GetCurrentSpeakerNoteIndex();
        nSwitch = ID_VIEW_SPEAKER_NOTES;
        bRightView = IsKindOf(RUNTIME_CLASS(CSpeakerView));
    } else {
        pGroup = pDoc->GetSlideGroup();
        nCurrent = pDoc->GetCurrentSlideIndex();
        nSwitch = ID_VIEW_SLIDE;
        bRightView = IsKindOf(RUNTIME_CLASS(CSlideView));
    }
    const auto pfnChoosePage = GetViewDialogs().pfnChoosePage;
    int nChosen = -1;
    if (!pfnChoosePage || !pfnChoosePage(nId, pGroup, this, &nChosen))
        return;
    // An empty list answers no page: there is nothing to go to.
    if (nChosen < 0)
        return;
    if (nChosen != nCurrent) {
        if (nId == ID_GOTO_HANDOUT)
            pDoc->SelectHandout(nChosen);
        else if (nId == ID_GOTO_SPEAKER_NOTE)
            pDoc->SelectSpeakerNote(nChosen);
        else
            pDoc->SelectSlide(nChosen);
        Invalidate(TRUE);
    }
    // The main frame switches the active view, this one: nothing may follow it.
    if (!bRightView)
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_COMMAND, nSwitch, 0);
}
