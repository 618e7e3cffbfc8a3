// CBackgroundView: the page view of the current slide's background page. It turns through the
// slides as the slide view does and disables the commands that make no sense on a background.
#pragma once

#include "views/slideview.h"

class CBackgroundView : public CSlideView {
    DECLARE_DYNCREATE(CBackgroundView)
public:
    CPageFrame* GetActivePage() override;
    CRuntimeClass* GetPageFrameClass() override;

protected:
    void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
