// WGridZoomWnd: the magnified copy of one grid cell that a grid picker shows under the pressed
// mouse button. It never takes the activation and paints itself through its owner grid.
#pragma once

#include "platform/framework/wnd.h"

class WGridPicker;

class WGridZoomWnd : public CWnd {
public:
    // A visible pop-up with a thin border at the screen rectangle, child of the owner's window,
    // showing the cell of the index (as the owner sees it).
    BOOL Create(int index, const RECT& rect, WGridPicker* owner);
    // Moves the window to the point (size and z-order kept) and shows the index; nothing when
    // the index is unchanged.
    void MoveTo(int index, POINT point);
    int GetIndex() const { return m_index; }

protected:
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    WGridPicker* m_pOwner = nullptr;
    int m_index = 0;
};
