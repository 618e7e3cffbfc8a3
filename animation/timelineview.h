// CTimelineView: the base of the timeline window's two panes, the item list and the time bars.
// Both are views of the presentation with one row per item of their own CTLDataAdapter, all
// rows of one height; they share the selection by clicks (plain, Shift and Ctrl), going into a
// slide and back, the Delete key, the context menu and the formatting of times.
//
// CTLRightPaneView adds the time scale of the bars pane: one logical unit across is one frame
// and one second is 12 x zoom pixels wide; frame 0 lies 7 pixels right of the pane's left edge.
#pragma once

#include "views/showview.h"

#include <memory>

class CHeaderBar;
class CHeaderCtrl;
class CStatusBar;
class CTLDataAdapter;
class CTLineFrameWnd;
class CTLineToolBar;
class CTLRuler;
class CMenu;

class CTimelineView : public CShowView {
    DECLARE_DYNAMIC(CTimelineView)
public:
    ~CTimelineView() override;

    CTLDataAdapter* GetAdapter() const { return m_pAdapter.get(); }
    CTLineFrameWnd* GetFrameWnd() const { return m_pFrameWnd; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetAnchorRow() const { return m_nAnchorRow; }

    // The pane's operations, in the order of their slots.
    virtual void SetRowHeight(int nHeight);
    virtual int MoveItemTo(int nRow, LONG nFrames, int bCommit);
    virtual int SetItemStart(int nRow, LONG nFrames, int bCommit);
    virtual int SetItemEnd(int nRow, LONG nFrames, int bCommit);
    virtual int GetLevel() const;
    // Appends the time in a format of the format combo box (0 to 3), any other in the list's.
    virtual void AppendTimeText(CString& rText, const WTime* pTime, int nFormat);
    virtual void AppendFrameText(CString& rText, LONG nFrames, int nFormat);
    // Goes up from a slide, or down into the selected slide; repaints when the level changed.
    virtual void ToggleLevel();
    virtual void ZoomIn() {}
    virtual void ZoomOut() {}
    virtual int GetContentWidth() = 0;
    virtual int GetPageWidth() = 0;
    virtual int GetLineWidth() = 0;

    // The adapter's current group: the slide group at the top level, the entered slide inside.
    CPageFrame* GetActivePage() override;
    CGroupFrame* GetActiveGroup() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // Rows first..end-1 in view (both 0 without a row height).
    void GetVisibleRows(int* pFirst, int* pEnd) const;
    // The row whose band holds the point's y (the lower border included); -1 when none.
    int RowAtPoint(CPoint point) const;
    // Selects as a click with the keyboard state of now; returns 1.
    int ClickSelect(int nRow);
    CSize GetTotalSize();
    CSize GetPageSize();
    // The frames of the row's entry (exit) transition; FALSE and 0 without one.
    BOOL GetEntryFrames(int nRow, LONG* pFrames) const;
    BOOL GetExitFrames(int nRow, LONG* pFrames) const;
    // A new transition length as one undo step; the adapter's result.
    int SetEntryLength(int nRow, LONG nFrames, int bCommit);
    int SetExitLength(int nRow, LONG nFrames, int bCommit);
    LONG GetDurationFrames(int nRow) const;
    CTLRuler* GetRuler() const;
    void RefreshStatusBar();
    // Deletes the selected frames of the current group (and at the top level the selected
    // presentation sounds) as the Clear command does.
    void DeleteSelection();

protected:
    CTimelineView() = default;

    // The popup of the context menu for a frame of the timeline, by the level and the class of
    // the active view of the main window: the menu id and the submenu index.
    void ChooseContextMenu(CFrame* pFrame, CView* pActiveView, UINT* pMenu, int* pSubMenu) const;

    int setTransitionLength(int nRow, LONG nFrames, int bCommit, bool bEntry);
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnUpdateToggleLevel(CCmdUI* pCmdUI);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    int m_nRowHeight = 0;
    std::unique_ptr<CTLDataAdapter> m_pAdapter;
    CTLineFrameWnd* m_pFrameWnd = nullptr;
    BOOL m_bDragging = FALSE;
    BOOL m_bButtonDown = FALSE;
    CPoint m_ptPress;
    CTLineToolBar* m_pToolBar = nullptr;
    CHeaderBar* m_pHeaderBar = nullptr;
    CHeaderCtrl* m_pHeaderCtrl = nullptr;
    CStatusBar* m_pStatusBar = nullptr;
    int m_nPressedRow = -1;
    int m_nAnchorRow = 0;
};

class CTLRightPaneView : public CTimelineView {
    DECLARE_DYNCREATE(CTLRightPaneView)
public:
    CTLRightPaneView();

    double GetFramesPerPixel() const { return m_dFramesPerPixel; }
    int GetZoom() const { return m_nZoom; }
    int GetMaxZoom() const { return m_nMaxZoom; }
    int GetStepWidth() const { return m_nStepWidth; }

    int GetContentWidth() override { return 0; }
    int GetPageWidth() override { return 0; }
    int GetLineWidth() override { return 0; }
    void ZoomIn() override;
    void ZoomOut() override;
    void ToggleLevel() override {}
    virtual CPoint GetScrollPosition() { return CPoint(0, 0); }

    // Anisotropic: (frames, pixels) to client pixels, frame 0 at x 7 when not scrolled.
    void PrepareMapping(CDC* pDC);
    void OnPrepareDC(CDC* pDC) override;
    CPoint DeviceToLogical(CPoint point);
    void LogicalToDevice(RECT* pRect);
    void DeviceRectToLogical(RECT* pRect);
    LONG PixelsToFrames(int nPixels);
    // TRUE when the scroll position changed.
    BOOL UpdateScrollSizes();
    void OnDraw(CDC* /*pDC*/) override {}

protected:
    void computeScale();
    void OnUpdateZoomIn(CCmdUI* pCmdUI);
    void OnUpdateZoomOut(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

    double m_dFramesPerPixel = 1.0;
    double m_dPixelsPerStep = 0.25;
    int m_nZoom = 4;
    int m_nStepWidth = 12;
    int m_nMaxZoom = 8;
    int m_nMinZoom = 1;
};
