// WDesktopPageView: the window between a presentation window's frame and its page view. It
// fills the frame's client area and lays out the page view (the pane), a vertical scroll bar,
// a horizontal scroll bar or in its place a tab area (page tabs beside the horizontal bar),
// and the size box in the corner. The page view keeps no scroll bars of its own: it scrolls
// with this window's bars (it finds them through GetScrollBarCtrl), and the scroll messages
// those bars send here are passed on to it.
//
// CDesktopSimpleView is the variant without the tab area, for the background, master and
// layout views.
//
// The rulers of the ruler manager stand along the top and left of the pane; a ruler moved into
// the page floats over it and leaves no room.
#pragma once

#include "controls/behavior.h"
#include "platform/framework/wnd.h"
#include "views/desktopsite.h"

#include <memory>

class CView;
class WDesktopRulers;
class WTabView;
class WUpdateTabBehavior;

class WDesktopPageView : public CWnd, public WDesktopSite {
    DECLARE_DYNCREATE(WDesktopPageView)
public:
    // The children's ids: those of the framework's pane and shared scroll bars.
    enum : UINT {
        ID_PANE = 0xE900,
        ID_HSCROLL = 59904,
        ID_VSCROLL = 59920,
        ID_SIZEBOX = 59936,
    };

    WDesktopPageView();
    ~WDesktopPageView() override;

    // Makes the window over the parent's whole client area, then its bars and the pane of the
    // context's new view class, which becomes the frame's active view. The class name, window
    // name and rectangle are not used. FALSE when the window, a bar or the pane cannot be made.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

    // SB_VERT: the vertical bar; SB_HORZ: the tab area's scroll bar when the tab area is used,
    // else the horizontal bar; NULL for any other bar.
    CScrollBar* GetScrollBarCtrl(int nBar) const override;

    // Tab area forwarding: the tab area owns what it takes; without sheet tabs the update
    // behaviour stays the caller's and the others are deleted.
    BOOL SetViewTabBehavior(WUpdateTabBehavior* pBehavior) override;
    void SetGotoPageBehavior(WBehavior* pBehavior) override;
    void SetAddPageBehaviors(WBehavior* pBefore, WBehavior* pAfter) override;
    // The tab area's share of the width; FALSE when there is no tab area or it refuses.
    BOOL SetTabSplitRatio(double ratio) override;

    // Lays the children out (see the header comment).
    void RecalcLayout() override;
    // Makes the horizontal (style 0) or vertical (style 1) bar, or the size box, as a child
    // with the id; the horizontal bar is the tab area when one is used. Nonzero when made.
    virtual BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID);
    // When the view is the pane, its scroll operation (position 0) or scroll-by operation;
    // otherwise FALSE.
    virtual BOOL DoScroll(CView* pView, UINT nScrollCode, BOOL bDoScroll);
    virtual BOOL DoScrollBy(CView* pView, CSize sizeScroll, BOOL bDoScroll);

    // The pane (the page view), or NULL.
    CWnd* GetPaneView() const;
    WDesktopRulers* GetRulerManager() const override { return m_pRulers.get(); }
    // The rectangle the pane may use: the client area inside the borders and the bars.
    void GetPaneRect(RECT* pRect) const override;

    WTabView* GetTabArea() const { return m_pTabArea.get(); }
    BOOL IsHorizontalBarShown() const { return m_bHasHScroll; }
    BOOL IsVerticalBarShown() const { return m_bHasVScroll; }

protected:
    // Shows the bars the style's WS_HSCROLL and WS_VSCROLL bits ask for, making them when they
    // are missing; both bars bring the size box. Nothing changes for the same bits twice.
    // FALSE when a child cannot be made.
    BOOL SetScrollStyle(DWORD dwStyle);

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

    int m_cxBorder = 0;
    int m_cyBorder = 0;
    BOOL m_bHasHScroll = FALSE;
    BOOL m_bHasVScroll = FALSE;
    BOOL m_bUseTabArea = TRUE;
    std::unique_ptr<WTabView> m_pTabArea;
    std::unique_ptr<CScrollBar> m_pHBar;
    std::unique_ptr<CScrollBar> m_pVBar;
    std::unique_ptr<CScrollBar> m_pSizeBox;
    std::unique_ptr<WDesktopRulers> m_pRulers;

private:
    // The client rectangle inset by the borders and, for each shown bar, its thickness less
    // the overlapping border line.
    void innerRect(RECT* pRect) const;
    // Places a child in the deferred batch; scroll bars thinner than two pixels get a border.
    void placeChild(HDWP* pBatch, HWND hChild, int x, int y, int cx, int cy, BOOL bScrollBar);
    // Passes a scroll message from a bar on to the pane.
    void forwardScroll(UINT message, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
};

// The behaviour the desktop gives its rulers: a ruler moved into the page with Shift, or back
// to its edge, lays the desktop out again, so that the pane takes or gives back the ruler's
// room.
class WRulerKnobMovementBehavior : public WBehavior {
public:
    explicit WRulerKnobMovementBehavior(WDesktopPageView* pDesktop = nullptr) : m_pDesktop(pDesktop) {}
    BOOL Run() override;

private:
    WDesktopPageView* m_pDesktop = nullptr; // not owned
};

// The desktop of the background, master and layout views: no tab area.
class CDesktopSimpleView : public WDesktopPageView {
    DECLARE_DYNCREATE(CDesktopSimpleView)
public:
    CDesktopSimpleView();
};
