// CHandoutView: the notes-page view of the current handout page; it turns through the pages of its kind.
#pragma once

#include "views/noteview.h"

class CHandoutView : public CNoteView {
    DECLARE_DYNCREATE(CHandoutView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CHandoutView), 421}; }
    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CRuntimeClass* GetPageFrameClass() override;
    CPageFormat* GetPageFormat() override;
    CGroupFrame* GetPageGroup() override;
    CString GetViewTitle() override;
    void SelectPage(int nIndex) override;
    int GetCurrentPageIndex() override;
    int GetPageCount() override;
    CLayoutPageFrame* GetNotesLayoutGroup() override;
};
