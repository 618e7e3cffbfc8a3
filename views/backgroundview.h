// CBackgroundView: the page view of the current slide's background page. It turns through the
// slides as the slide view does and disables the commands that make no sense on a background.
#pragma once

#include "views/slideview.h"

class CBackgroundView : public CSlideView {
    DECLARE_DYNCREATE(CBackgroundView)
public:
    HelpBase GetHelpBase() const override { return HelpBase{RUNTIME_CLASS(CBackgroundView), 423}; }
    CPageFrame* GetActivePage() override;
    CRuntimeClass* GetPageFrameClass() override;

protected:
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    // The first selected frame, when it is a draw-object frame, becomes the background's fill
    // and leaves the page's children, as one undo step.
    void OnUseAsBackground();
    DECLARE_MESSAGE_MAP()
};
