// CSorterView: the slide sorter, a thumbnail view of the document's slides. Slides are
// selected, reordered by dragging, deleted and included in or left out of the show here.
#pragma once

#include "views/thumbnailview.h"

class CSorterView : public CThumbnailView {
    DECLARE_DYNCREATE(CSorterView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CSorterView), 418}; }
    void OnInitialUpdate() override;
    CRuntimeClass* GetPageFrameClass() override;
    CString GetLabelPrefix() override;
    CPageFormat* GetPageFormat() override;

protected:
    // The show-timings choice goes back into the document's preferences.
    void OnDestroy();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Command 32800 and the update of 32956 do nothing: the commands stay available.
    void OnNothing();
    void OnUpdateNothing(CCmdUI* pCmdUI);
    // Opens the slide properties page of the object sheet (posted to the view).
    void OnSlideProperties();
    void OnUpdateSlideProperties(CCmdUI* pCmdUI);
    // Every selected slide takes the opposite of the first selected slide's user mark, in
    // one undo step: the show includes the slides marked 1 and leaves out those marked 0.
    void OnIncludeInShow();
    void OnToggleTimings();
    void OnUpdateToggleTimings(CCmdUI* pCmdUI);
    void OnSelectAll();
    // Copies of the selected slides, in their order, go right after the last selected slide and
    // become the selection, in one undo step.
    void OnDuplicate();
    void OnUpdateDuplicate(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
