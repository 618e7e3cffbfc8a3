// CSpeakerView: the notes-page view of the current speaker-notes page; it turns through the pages of its kind.
#pragma once

#include "views/noteview.h"

class CSpeakerView : public CNoteView {
    DECLARE_DYNCREATE(CSpeakerView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CSpeakerView), 420}; }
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
