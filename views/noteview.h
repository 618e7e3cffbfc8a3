// CNoteView: the base of the page views whose pages are generated from the slides (handout and
// speaker-notes pages). It brings the notes page group in step with the slides before it shows
// or draws, opens on the page holding the current slide and repaints the whole page whenever
// anything on it changes.
#pragma once

#include "views/pageview.h"

class CLayoutPageFrame;

class CNoteView : public CPageView {
    DECLARE_DYNCREATE(CNoteView)
public:
    // Brings the view's notes page group in step with the slides; TRUE.
    BOOL SyncNotesPages();

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL InvalidateItem(CObject* pItem, LONG nHint, BOOL bErase) override;
    BOOL InvalidateObject(CObject* pObject, LONG nHint, BOOL bErase) override;
    // The document's layout page of the view's page kind, from which the pages take their
    // layout and their number of slides; none in this class.
    virtual CLayoutPageFrame* GetNotesLayoutGroup() { return nullptr; }

protected:
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    // Set while the page group is brought in step, so that a paint meanwhile is skipped.
    BOOL m_bSynchronising = FALSE;
};
