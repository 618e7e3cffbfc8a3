// The layout views: page views of one layout page, the page from which pages of one kind take
// the arrangement of their placeholders. The user moves, sizes and formats placeholders here but
// draws nothing new and exchanges nothing through the clipboard; deleting a placeholder keeps it
// in the layout. CLayoutView shows nothing by itself; the slide layout view follows the current
// slide's layout, the handout and speaker-notes layout views show the document's default layout
// of their kind. None of them turns pages or gives the sheet tabs anything to show.
#pragma once

#include "views/masterview.h"

class CGroupPageFrame;

class CLayoutView : public CPageView {
    DECLARE_DYNCREATE(CLayoutView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CLayoutView), 419}; }

    CPageFrame* GetActivePage() override { return nullptr; }
    CRuntimeClass* GetPageFrameClass() override;
    // The placeholders stay in the layout page: deleting clears their user marks. TRUE.
    BOOL DeleteSelectedFrames() override { return ClearSelectedUserMarks(this); }
    // The group of layouts of the view's page kind.
    virtual CGroupPageFrame* GetSlideLayoutGroup();

protected:
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CSlideLayoutView : public CLayoutView {
    DECLARE_DYNCREATE(CSlideLayoutView)
public:
    // The current slide's layout, else the default slide layout.
    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CPageFormat* GetPageFormat() override;
};

class CHandoutLayoutView : public CLayoutView {
    DECLARE_DYNCREATE(CHandoutLayoutView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CHandoutLayoutView), 426}; }
    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CPageFormat* GetPageFormat() override;
    CGroupPageFrame* GetSlideLayoutGroup() override;
};

class CSpeakerNoteLayoutView : public CLayoutView {
    DECLARE_DYNCREATE(CSpeakerNoteLayoutView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CSpeakerNoteLayoutView), 427}; }
    CPageFrame* GetActivePage() override;
    CGuidelineArray* GetGuidelines() override;
    CPageFormat* GetPageFormat() override;
    CGroupPageFrame* GetSlideLayoutGroup() override;
};
