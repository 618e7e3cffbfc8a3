// CThumbnailTool: the mode tool of the thumbnail views. A press selects the page under the
// pointer (plain, Ctrl and Shift clicks); a drag within the view moves the selected pages to
// where the button is released: after the page under the pointer, or before the first page
// of its row when released left of the grid.
//
// FIXME: pages are dragged inside their own view only; dragging them to other windows goes
// through OLE drag and drop once the platform offers it.
#pragma once

#include "tools/showtool.h"

class CFrame;

class CThumbnailTool : public CShowTool {
public:
    // A drag starts once the pointer has left the press point by this many pixels.
    static constexpr int kDragDistance = 5;

    int OnLButtonDown(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnMouseMove(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonUp(CShowView* pView, UINT nFlags, POINT* pPoint) override;
    int OnLButtonDblClk(CShowView* pView, UINT nFlags, POINT* pPoint) override;

private:
    // Shift click: the pages from the first selected one to the clicked one.
    void selectRange(CShowView* pView, CFrame* pPage);

    BOOL m_bPressed = FALSE;
    BOOL m_bDragging = FALSE;
    POINT m_pressDevice = {0, 0};
};
