// The frame base that docks the program's tool bars, and the floating frame they float in.
//
// WOrvexMDIFrameWnd keeps a tool bar's dock state and item orientation in step with every dock
// and float, makes WOrvexMiniFrameWnd the floating frame of its tool bars (and WFloatFrame that
// of the framework's own tool bars), and shows the bars by their remembered visibility when the
// frame is first shown. The main frame derives from it.
//
// WOrvexMiniFrameWnd drags its bar by the caption, docks it again on a caption double click and
// resizes it edge by edge (never diagonally) by re-wrapping its items.
//
// Every dock and float of a WOrvexToolBar goes through BarDock and BarFloat.
#pragma once

#include "platform/framework/mdi.h"
#include "platform/framework/minidockframe.h"

class WOrvexToolBar;

// The bar style of the floating frames of tool bars.
constexpr DWORD kBarFloatingFrameStyle = 0x80C83500;

class WOrvexMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(WOrvexMDIFrameWnd)
public:
    // The framework's, then WFloatFrame becomes the floating frame of framework bars.
    void EnableDocking(DWORD dwDockStyle);
    // For a WOrvexToolBar: its placement is saved, its dock state and orientation follow the
    // side; then the framework docks it.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect);
    // Floats a bar at the screen point; a bar alone in a floating frame of a matching alignment
    // only moves that frame.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle);
    // Tool bars float in a WOrvexMiniFrameWnd made for them (throws the framework's resource
    // exception when it cannot be created); other bars in the framework's floating frame class.
    CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle) override;
    // Print preview shows none of the frame's tool bars: entering it keeps every bar's
    // visibility and hides them all; leaving it shows and hides each bar as it was.
    void SetPreviewMode(BOOL bPreview);

    int m_firstShow = 1;

protected:
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);

    // The tool bar being floated while CreateFloatingFrame runs.
    CControlBar* m_pFloatingBar = nullptr;

    DECLARE_MESSAGE_MAP()
};

class WOrvexMiniFrameWnd : public CMiniDockFrameWnd {
    DECLARE_DYNCREATE(WOrvexMiniFrameWnd)
public:
    // A popup of a class with the arrow cursor: captionless for a flyout, else with a caption and
    // a system menu (without Size); its dock bar (id 59423) aligned for barStyle.
    BOOL CreateFor(CWnd* pParent, DWORD dwBarStyle, WOrvexToolBar* pBar);
    BOOL Create(CWnd* pParent, DWORD dwBarStyle) override { return CreateFor(pParent, dwBarStyle, nullptr); }

    // The tool bar the frame holds (its first), or null.
    WOrvexToolBar* Bar() const;

    // Edge resizing (codes HTLEFT, HTRIGHT, HTTOP, HTBOTTOM).
    void StartEdgeResize(int edge, int x, int y);
    void EdgeResizeMove(int x, int y);
    BOOL EdgeResizeLoop();
    void FinishEdgeResize();
    void EndEdgeResize();
    void DrawTrackRect(BOOL erase);

    int m_resizeWidth = 0;
    int m_grabOffset = 0;
    CRect m_trackRect;
    CRect m_lastTrackRect;
    CPoint m_lastPoint;
    int m_hitEdge = 0;
    HDC m_trackDC = nullptr;

protected:
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(CPoint point);
    void OnClose();

    DECLARE_MESSAGE_MAP()
};

// The corners of a frame's hit test turned into the nearer edge (shared by the floating frames).
LRESULT BarEdgeOnlyHitTest(LRESULT hit, const CRect& window, CPoint point);

// Docks or floats a bar through the frame base; nothing for a frame of another class.
void BarDock(CFrameWnd* frame, CControlBar* bar, UINT dockBarId, LPCRECT rect);
void BarFloat(CFrameWnd* frame, CControlBar* bar, int x, int y, DWORD style);
// The frame's dock bar of a side state (2..5), or null.
CControlBar* BarGetDockBar(CFrameWnd* frame, int dockState);
// Mode 1 remembers every bar's visibility; any other mode shows or hides the bars by it. Then
// the bars are arranged.
void BarKeepVisibility(int mode, CFrameWnd* frame);
// The application's idle processing once (after a drag or drop while customising).
void BarIdleOnce();
