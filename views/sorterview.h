// CSorterView: the slide sorter, a thumbnail view of the document's slides. Slides are
// selected, reordered by dragging, deleted and included in or left out of the show here.
#pragma once

#include "views/thumbnailview.h"

class CSorterView : public CThumbnailView {
    DECLARE_DYNCREATE(CSorterView)
public:
    void OnInitialUpdate() override;
    CRuntimeClass* GetPageFrameClass() override;
    CString GetLabelPrefix() override;
    CPageFormat* GetPageFormat() override;

    // Moves the selected slides before the reference slide (to the end for null) in one undo
    // step; FALSE when nothing moves.
    BOOL MoveSelectionBefore(CFrame* pReference);

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnToggleTimings();
    void OnUpdateToggleTimings(CCmdUI* pCmdUI);
    void OnSelectAll();
    DECLARE_MESSAGE_MAP()
};
