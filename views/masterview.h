// CMasterView: the page view of one of the document's master pages, chosen by its template id
// (9150 to 9152). The drawing, grouping, insertion and clipboard commands are disabled here,
// and deleting frames only clears their user marks.
#pragma once

#include "views/pageview.h"

// The delete of the page views whose frames stay on their page (masters and layouts): in one
// delete step the selected frames' user marks become 0 and the selection is emptied with
// notification. TRUE, also without an active page.
BOOL ClearSelectedUserMarks(CPageView* pView);

class CMasterView : public CPageView {
    DECLARE_DYNCREATE(CMasterView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CMasterView), 425}; }
    static constexpr LONG kFirstMasterId = 9150;

    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CRuntimeClass* GetPageFrameClass() override;
    CPageFormat* GetPageFormat() override;
    // Frames stay on a master page: deleting only clears their user marks.
    BOOL DeleteSelectedFrames() override { return ClearSelectedUserMarks(this); }

    LONG GetMasterId() const { return m_nMasterId; }
    void SetMasterId(LONG nId) { m_nMasterId = nId; }

protected:
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    LONG m_nMasterId = kFirstMasterId;
};
