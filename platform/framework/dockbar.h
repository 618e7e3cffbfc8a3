// CDockBar: the control bar along one side of a frame (or inside a floating frame) that holds
// docked control bars as its children, in rows along its side: a top or bottom dock bar stacks
// rows of bars placed left to right, a left or right one columns of bars placed top to
// bottom. It is as thick as its rows together, so an empty dock bar takes no space. The frame
// makes its dock bars in EnableDocking, with the ids AFX_IDW_DOCKBAR_TOP ... _RIGHT; the dock
// bar of a floating frame has the id AFX_IDW_DOCKBAR_FLOAT.
//
// CFrameWnd's docking operations (EnableDocking, DockControlBar, FloatControlBar,
// ShowControlBar, GetControlBar) are defined in dockbar.cpp beside it.
#pragma once

#include "platform/framework/controlbar.h"

#include <vector>

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Takes a bar (from another dock bar or from the frame): it becomes a child of this dock
    // bar, takes its alignment and joins the row that lpRect (screen coordinates) falls in,
    // in order of the left (top) edges; without a rectangle, or outside every row, it starts a
    // row of its own (at the end, or at the start when the rectangle lies before the first).
    // The caller lays out the frame afterwards.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Lets a bar go; FALSE when it was not docked here.
    BOOL RemoveControlBar(CControlBar* pBar);
    // The bars docked here (all, or the visible ones only).
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    // The rows of bars, each in order along the side.
    const std::vector<std::vector<CControlBar*>>& GetRows() const { return m_rows; }

    // Places the visible bars inside rect (client coordinates of this dock bar).
    void LayoutBars(const CRect& rect);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The docked bars update themselves.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    BOOL m_bFloating = FALSE;

protected:
    // A row's thickness across the side and its length along it.
    struct RowExtent {
        int nThickness = 0;
        int nLength = 0;
    };
    RowExtent MeasureRow(const std::vector<CControlBar*>& row, BOOL bHorz) const;
    // The bar's size in this dock bar's orientation.
    static CSize BarSize(CControlBar* pBar, BOOL bHorz);

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;

    std::vector<std::vector<CControlBar*>> m_rows;

    DECLARE_MESSAGE_MAP()
};
