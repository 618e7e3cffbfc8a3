// WPathSidePicker: a small picture control of the fit-text dialog that shows on which side of a
// closed shape the text runs (1 top, 2 left, 3 bottom, 4 right, 0 none) and lets a click choose
// it: the quarter of the control around its centre that the click lands in is the side.
#pragma once

#include "platform/framework/gdiobjects.h"
#include "platform/framework/wnd.h"

class WPathSidePicker : public CWnd {
    DECLARE_DYNAMIC(WPathSidePicker)
public:
    enum : LONG { SideNone = 0, SideTop = 1, SideLeft = 2, SideBottom = 3, SideRight = 4 };

    // Loads the five pictures from the current resource module.
    WPathSidePicker();

    void SetSide(LONG nSide);
    LONG GetSide() const { return m_nSide; }
    // The side of a click at (dx, dy) from the centre, y downwards.
    static LONG SideAt(int dx, int dy);
    // A click at a client point chooses its side (the dialog passes on the clicks that land on
    // the control, which lets them through).
    void ClickAt(POINT point);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmaps[5];
    LONG m_nSide = SideNone;
};
