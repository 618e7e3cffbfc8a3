// CThumbnailTool: the mode tool of the thumbnail views. A press selects the page under the
// pointer (plain, Ctrl and Shift clicks) and hands the press to the view's drag source, so that
// the selected pages can be dragged within the view or to other windows. The cursor keys move
// the selection through the grid (with Shift they grow or shrink a range from an anchor page)
// and scroll the page they reach into view.
#pragma once

#include "views/showtool.h"

class CFrame;

class CThumbnailTool : public CShowTool {
public:
    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // The tool stays; a drag source pushed by the press has popped itself already.
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    // Page up and down, end, home and the arrows; answers 0, so the view's own key handling
    // follows.
    int OnKeyDown(CShowView* pView, UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    // Shift click: the pages from the first selected one to the clicked one.
    void selectRange(CShowView* pView, CFrame* pPage);

    // The page where a range grown by Shift and the arrows started; null when none.
    CFrame* m_pAnchor = nullptr;
};
