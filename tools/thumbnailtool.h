// CThumbnailTool: the mode tool of the thumbnail views. A press selects the page under the
// pointer (plain, Ctrl and Shift clicks) and hands the press to the view's drag source, so that
// the selected pages can be dragged within the view or to other windows.
#pragma once

#include "tools/showtool.h"

class CFrame;

class CThumbnailTool : public CShowTool {
public:
    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // The tool stays; a drag source pushed by the press has popped itself already.
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint) override;

private:
    // Shift click: the pages from the first selected one to the clicked one.
    void selectRange(CShowView* pView, CFrame* pPage);
};
