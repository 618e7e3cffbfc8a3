// CControlBar: the base of the windows that line an edge of a frame (tool bars, status bars,
// dock bars). A bar takes its place in the frame's client area when the frame lays itself out
// (WM_SIZEPARENT from RepositionBars), keeps its items up to date at idle time through CCmdUI
// (WM_IDLEUPDATECMDUI asks OnUpdateCmdUI with the owner frame as the target), and paints its
// background and borders before the derived class paints its items (DoPaint).
//
// The bar style (CBRS_...) lives in m_dwStyle, apart from the window style: whatever CBRS_ bits
// the window style carries when the window is made are taken into m_dwStyle and removed from
// the window style. A bar made as a child of a frame registers with that frame (its dock site),
// so the frame can find it by id, dock it, float it and show or hide it.
#pragma once

#include "platform/framework/frame.h"

class CDockBar;

// Bar styles (the alignment bits CBRS_ALIGN_... are in frame.h).
#define CBRS_FLOATING 0x0001L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_ALL 0xFFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// A separator's id in the arrays of CToolBar::SetButtons and CStatusBar::SetIndicators.
#define ID_SEPARATOR 0

// The window class of every control bar (double clicks, arrow cursor, button-face background).
#define AFX_WNDCONTROLBAR "AfxControlBar"

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    ~CControlBar() override;

    // The size the bar wants: with bStretch the full length of its side (32767), else its own
    // length; bHorz asks for the horizontal shape (top, bottom or floating). The base answers
    // the borders only.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // Asks the target (the owner frame, through its command routing) for the state of every
    // item of the bar.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // Paints the bar: the base paints the background and the borders.
    virtual void DoPaint(CDC* pDC);
    // The client rectangle less the borders, where the items go.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // The sides this bar may dock to (CBRS_ALIGN_...); 0 keeps it where it is.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    // Sets the bar style; a change of the border bits repaints the bar.
    void SetBarStyle(DWORD dwStyle);
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    BOOL IsFloating() const;
    // Visible: the window is visible, or (inside a hidden floating frame) has WS_VISIBLE.
    BOOL IsVisible() const;
    // The frame the bar docks to.
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }

    // Tool tips. A bar that shows tips (the program's bars drive them from PreTranslateMessage
    // with the timer kTipTimerID) asks OnToolHitTest for the command under the mouse, makes
    // its tip window with CreateTipWindow and ends the tip with DestroyTip.
    //
    // The command id under a client point, or -1; pRectHint (when given) receives the item's
    // rectangle in client coordinates, for placing the tip. The base has no items.
    virtual int OnToolHitTest(CPoint point, CRect* pRectHint) const;
    // A bordered popup window owned by the bar, hidden, that sizes itself to its window text
    // and shows it on the tip colours. NULL on failure.
    virtual HWND CreateTipWindow();
    // Ends the tip: with bIdleStatus, a prompt the tip put in the status bar
    // (m_bTipStatusShown) gives way to the idle text (WM_SETMESSAGESTRING to the owner); with
    // bResetTimer the tip timer stops and the tip mode ends; the tip window goes.
    virtual void DestroyTip(BOOL bIdleStatus, BOOL bResetTimer);
    static constexpr UINT_PTR kTipTimerID = 0xE000;
    HWND m_hWndTip = nullptr;
    BOOL m_bTipMode = FALSE;
    BOOL m_bTipStatusShown = FALSE;

    // The bar's object is deleted with its window (bars made on the heap by the program).
    BOOL m_bAutoDelete = FALSE;
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // What the controls on a bar tell their parent (commands, notifications, owner-draw
    // requests) goes to the bar's owner when the bar's own map does not take it, so that a
    // control on a bar commands the frame as a button of the bar does.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // A size made as long as its side (32767) when bStretch asks for it.
    static CSize StretchedSize(CSize size, BOOL bStretch, BOOL bHorz);
    // Draws the borders of m_dwStyle and narrows rect to the inside.
    void DrawBorders(CDC* pDC, CRect& rect);
    // The horizontal shape: aligned to the top or bottom, or floating.
    BOOL IsHorzNow() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwStyle & CBRS_ALIGN_ANY) == 0; }
    // Makes the bar's window (class AfxControlBar) as child nID of pParentWnd.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    // Takes the bar's part of the space the parent still has free (and moves the bar there
    // unless the parent only asks).
    virtual LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    // The part of OnSizeParent that reserves the space: FALSE when the bar takes none, else
    // the bar's rectangle in the parent's client coordinates.
    BOOL TakeParentSpace(AFX_SIZEPARENTPARAMS* lpLayout, CRect& rect);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
