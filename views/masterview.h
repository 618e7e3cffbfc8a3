// CMasterView: the page view of one of the document's master pages, chosen by its template id
// (9150 to 9152). The drawing, grouping, insertion and clipboard commands are disabled here,
// and deleting frames only clears their user marks.
#pragma once

#include "views/pageview.h"

class CMasterView : public CPageView {
    DECLARE_DYNCREATE(CMasterView)
public:
    static constexpr LONG kFirstMasterId = 9150;

    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CRuntimeClass* GetPageFrameClass() override;
    CPageFormat* GetPageFormat() override;
    // Frames stay on a master page: deleting only clears their user marks.
    // FIXME: the user marks come with the frame model; until then nothing is deleted here.
    BOOL DeleteSelectedFrames() override { return FALSE; }

    LONG GetMasterId() const { return m_nMasterId; }
    void SetMasterId(LONG nId) { m_nMasterId = nId; }

protected:
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    void OnNotHere(UINT nId);
    DECLARE_MESSAGE_MAP()

    LONG m_nMasterId = kFirstMasterId;
};
