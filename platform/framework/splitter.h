// CSplitterWnd: a window divided into panes by movable bars. A static splitter has a fixed
// number of rows and columns whose panes the program makes (CreateView); a dynamic splitter
// starts with one pane and splits it (SplitRow, SplitColumn) into panes of the same view class,
// up to its maximum, and joins them again (DeleteRow, DeleteColumn).
//
// Each row and column has an ideal and a minimum size; RecalcLayout gives every row and column
// but the last its ideal size (a pane below its minimum is hidden) and the last the rest. The
// bars are dragged with the mouse: StartTracking with the hit code (101 + n: the bar below row
// n; 201 + n: the bar right of column n; 301 + ...: where they cross) sets the tracker and its
// limits, the mouse moves the tracker, StopTracking applies it.
//
// Pane (row, col) has the child id AFX_IDW_PANE_FIRST + row * 16 + col.
#pragma once

#include "platform/framework/wnd.h"

#include <vector>

struct CCreateContext;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    enum HitTestValue {
        noHit = 0,
        vSplitterBar1 = 101,
        vSplitterBar15 = 115,
        hSplitterBar1 = 201,
        hSplitterBar15 = 215,
        splitterIntersection1 = 301,
        splitterIntersection225 = 525
    };

    CSplitterWnd();

    // A dynamic splitter with the context's view as its first pane.
    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_PANE_FIRST);
    // A static splitter of nRows by nCols (at most 16 each); the panes are made by CreateView.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    // Current and minimum sizes; SetRowInfo/SetColumnInfo set the ideal and the minimum (the
    // layout follows at the next RecalcLayout).
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    // The active pane: the frame's active view when it is one of the panes.
    CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr) const;
    void SetActivePane(int row, int col);

    virtual void RecalcLayout();

    // Dynamic splitters only.
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int rowDelete);
    virtual void DeleteColumn(int colDelete);

    // The area the panes and bars share.
    void GetInsideRect(CRect& rect) const;
    virtual int HitTest(CPoint pt) const;
    virtual void StartTracking(int ht);
    virtual void StopTracking(BOOL bAccept);
    // Shows or hides the tracker (an inverted rectangle).
    virtual void OnInvertTracker(const CRect& rect);

    // Bar sizes and the gap between panes.
    int m_cxSplitter, m_cySplitter;
    int m_cxSplitterGap, m_cySplitterGap;

    CRect m_rectTracker;
    CRect m_rectLimit;
    BOOL m_bTracking = FALSE;
    int m_htTrack = noHit;

protected:
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };

    // The rectangle of a bar of a hit code (for an intersection: the column bar).
    void GetHitRect(int ht, CRect& rect) const;
    BOOL createCommon(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnCaptureChanged(WPARAM, LPARAM);

    int m_nMaxRows = 1, m_nMaxCols = 1;
    int m_nRows = 0, m_nCols = 0;
    std::vector<CRowColInfo> m_rowInfo, m_colInfo;
    CRuntimeClass* m_pDynamicViewClass = nullptr;
    CPoint m_ptTrackOffset;

    DECLARE_MESSAGE_MAP()
};
