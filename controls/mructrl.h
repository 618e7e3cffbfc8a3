// WMruCtrl: the recent-value picker as dialog templates place it (window class
// "TSL60_MruControl", which a picker object subclasses): it fits as many swatches as its width
// takes, draws each in a sunken well and keeps the arrow as a separate button at the right.
#pragma once

#include "controls/dropdngrid.h"

#define MRUCONTROL_CLASS "TSL60_MruControl"

class WMruCtrl : public WDropDnGrid {
    DECLARE_DYNCREATE(WMruCtrl)
public:
    // Init with a copy of the set-up, then Relayout to the client size. Returns 1.
    int InitAndFit(const MruSetup& setup);
    // Fits the swatches to the width: n = (width - arrow - 6) / cell size (at least 1) swatches
    // showing values 0 ... n - 1, at least 3 grid columns, and the window resized to them.
    void Relayout(int width, int height);

    void GetButtonRect(RECT* rect) override;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    DECLARE_MESSAGE_MAP()

private:
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
};

// Registers "TSL60_MruControl" for the resource library's module. When the class exists the
// result is whether it is this class; otherwise whether registration succeeded.
BOOL RegisterMruControlClass();
