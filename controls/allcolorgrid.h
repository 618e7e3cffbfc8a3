// WCAllColorGrid: the pop-out grid that the cell bar's more button opens beside the bar, showing
// many of the bar's cells at once. Its cells are drawn by the bar's owner; beside a horizontal
// bar the rows scroll with the vertical scroll bar, beside a vertical bar the cells run column
// by column and the columns scroll sideways with a horizontal scroll bar. The bar's loop decides
// what a click in it means; hovering is reported to the owner.
#pragma once

#include "controls/gridpicker.h"

class WCAllColorGrid : public WGridPicker {
    DECLARE_DYNCREATE(WCAllColorGrid)
public:
    enum { IDB_NOFILL = 21572, NOFILL_SIZE = 17 };

    WCAllColorGrid() = default;

    // owner: the window that draws the cells and hears of hovering.
    void SetOwner(CWnd* owner) { m_owner = owner; }
    // Columns scroll sideways (beside a vertical bar) instead of rows.
    void SetHorizontal(BOOL horizontal);
    BOOL IsHorizontal() const { return m_horizontal; }

    void DrawCell(HDC hdc, int index, int left, int top, int right, int bottom) override;
    void OnCellChosen() override;
    void OnCellHover() override;
    void CalcLayout(RECT* rect) override;
    // Beside a vertical bar the no-fill cell is the library's picture on a button face.
    void DrawLeadingCell(HDC hdc, RECT r) override;

    // Shows the page holding `first` (the bar's first real cell) and marks the real cell `index`
    // when it is on that page.
    void ShowCell(int first, int index);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_owner = nullptr;
    BOOL m_horizontal = FALSE;
};
