// CSlideView: the page view of the document's current slide, the first view of every
// presentation window; it turns through the slides. CBackgroundView (backgroundview.h) and
// the animation views derive from it.
#pragma once

#include "views/pageview.h"

class CSlideView : public CPageView {
    DECLARE_DYNCREATE(CSlideView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CSlideView), 417}; }
    CSlideView();

    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CRuntimeClass* GetPageFrameClass() override;
    CPageFormat* GetPageFormat() override;
    CGroupFrame* GetPageGroup() override;
    CString GetViewTitle() override;
    void SelectPage(int nIndex) override;
    int GetCurrentPageIndex() override;
    int GetPageCount() override;

protected:
    // Command 32883: the text attributes of the first selected frame's content, shown alone in
    // a modal sheet; nothing changes.
    void OnTextProperties();
    DECLARE_MESSAGE_MAP()
};
