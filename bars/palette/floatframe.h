// WFloatFrame: the floating frame of framework bars in the program's frames. When the bar inside
// is a WToolBar, its caption drags the bar with the bar's own loop, a caption double click docks
// the bar where it was docked last, and its borders resize the bar edge by edge (never
// diagonally) through the bar's fitting rule.
#pragma once

#include "platform/framework/minidockframe.h"

class WToolBar;

class WFloatFrame : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(WFloatFrame)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The WToolBar the frame is for (its owner, else its parent), or null.
    WToolBar* Bar() const;

protected:
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(CPoint point);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    // The sizing loop on a border.
    void TrackSize(int edge, CPoint point);
    // One step: the grabbed edge at the pointer, the bar's fit, the window rectangle.
    CRect SizeStep(CPoint point);

    int m_grabOffset = 0;
    CRect m_trackRect;
    CRect m_lastRect;
    CPoint m_lastPoint;
    int m_grabbedEdge = 0;
    CRect m_savedClip;

    DECLARE_MESSAGE_MAP()
};
