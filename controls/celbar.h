// WCelBar: the strip of colour cells that fills a palette bar. A WGridPicker whose cells are
// squares of one size, laid out in as many rows and columns as the owner's size allows, with
// the grid's vertical scroll bar when the cells do not all fit. Every cell is drawn by the owner
// (WM_USER + 10 with CBN_DRAWCELL); clicks, hovering and right presses go to the owner as the
// grid's WM_USER + 10 notifications. The bar remembers the cell of the last left and right
// click for the owner's colour commands.
#pragma once

#include "controls/gridpicker.h"

// Asks the owner to draw a cell: WM_USER + 10, wParam CBN_DRAWCELL, lParam a CelBarDrawItem
// valid during the call.
enum : UINT { CBN_DRAWCELL = WM_USER + 16 };

struct CelBarDrawItem {
    HDC hdc;
    RECT rect;
    int index;  // the real cell, without the leading no-fill cell
};

// The record the bar is created from (fourteen 32-bit values).
struct CelBarInit {
    DWORD style;        // grid style bits (GPS_LEADINGCELL, GPS_WELLS or GPS_FLATFRAMES)
    int length;         // extent along the bar
    int visibleLength;  // equal to length
    int swatchWidth;
    int swatchHeight;
    int cellWidth;
    int cellHeight;
    int rows;
    int columns;
    int count;          // real cells
    int border;
    int orientation;    // 1 horizontal, 2 vertical
    int originX;
    int originY;
};

class WCelBar : public WGridPicker {
    DECLARE_DYNCREATE(WCelBar)
public:
    enum { IDC_CELBAR = 12, TIMER_HOLD = 509, HOLD_MS = 750 };

    WCelBar() = default;

    using WGridPicker::Create;
    // A visible child of the owner with the given id, laid out from the record.
    BOOL Create(CWnd* owner, const CelBarInit& init, UINT id);

    void SetCount(int n) override;
    void CalcLayout(RECT* rect) override;
    void DrawCell(HDC hdc, int index, int left, int top, int right, int bottom) override;

    // Square cells of `size`; the pop-up flag sends every right press straight to the owner;
    // the no-fill flag shows or hides the leading cell with the real cells kept.
    void SetCellLook(int size, BOOL popupMenu, BOOL noFill);
    // The orientation of a dock bar id: left and right vertical, top and bottom horizontal.
    void SetSide(UINT dockBarId);
    int GetOrientation() const { return m_orientation; }
    // Wells (8) or flat swatches (4).
    void SetWellsStyle(BOOL wells);
    // The size the grid wants for its rows and columns (scroll bar included when needed).
    CSize GetOwnSize() const;

    // The first visible cell becomes 0 (start) or the one that shows the last full block; the
    // grid repaints. The new first cell.
    int ScrollToEdge(BOOL start);
    // The real cell of the last left or right click; -2 when it was the no-fill cell.
    int GetLeftChoice() const { return m_leftChoice; }
    int GetRightChoice() const { return m_rightChoice; }
    BOOL IsNoneMarked() const { return m_leadingCell && m_selected == 0; }
    void SelectItem(int index) { SelectCell(index); }
    int GetRowCount() const { return GetRows(); }
    int GetColumnCount() const { return GetColumns(); }
    int GetCellSize() const { return m_cellWidth; }
    BOOL HasNoFillCell() const { return m_leadingCell; }
    // The first visible real cell.
    int GetFirstCell() const { return m_first; }
    void SetFirstCell(int first);

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Sends the owner a right press at (x + 5, y) of the point in the owner's client area.
    void sendMenuPress(CPoint point, BOOL post);
    int choiceOf(int internalIndex) const;

    CWnd* m_owner = nullptr;
    int m_orientation = 1;
    BOOL m_immediateMenu = FALSE;
    BOOL m_menuSent = FALSE;
    CPoint m_rightPress{0, 0};
    int m_leftChoice = 0;
    int m_rightChoice = 0;
};
