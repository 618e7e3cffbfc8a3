// WCelBar: the strip of colour cells that fills a palette bar. A WGridPicker whose cells are
// squares of one size. Given the size of a single line it shows one row (or column) of cells
// between scroll-arrow buttons and a "more" button that opens a pop-out grid of many cells;
// given more it shows several lines with a scroll bar: a horizontal bar runs row by row with a
// vertical scroll bar, a vertical bar column by column with a horizontal one. Every cell is drawn
// by the owner (WM_USER + 10 with CBN_DRAWCELL); clicks, hovering and right presses go to the
// owner as the grid's WM_USER + 10 notifications. The owner's colour commands take the selected
// and the last right-clicked cell.
#pragma once

#include "controls/gridpicker.h"

#include <memory>

class WRepeatButton;
class WGlyphButton;
class WCAllColorGrid;

// Asks the owner to draw a cell: WM_USER + 10, wParam CBN_DRAWCELL, lParam a CelBarDrawItem
// valid during the call.
enum : UINT { CBN_DRAWCELL = WM_USER + 16 };

struct CelBarDrawItem {
    HDC hdc;
    RECT rect;
    int index;  // the real cell, without the leading no-fill cell
};

// The record the bar is created from (fourteen 32-bit values).
struct CellBarInit {
    DWORD style;        // grid style bits (GPS_LEADINGCELL, GPS_WELLS or GPS_FLATFRAMES)
    int length;         // the owner's extent along the bar; not used by the bar
    int visibleLength;  // not used by the bar
    int buttonHeight;   // the arrow and more buttons
    int buttonWidth;
    int cellHeight;
    int cellWidth;
    int rows;
    int columns;
    int count;          // real cells
    int origin;         // from the owner's client origin to the bar, both ways
    int orientation;    // 1 horizontal, 2 vertical
    GridPickerDrawProc drawProc;  // the owner draws the cells; kept for the grid
    DWORD userData;
};

// Sends the owner's drawing request for one cell of the bar or its pop-out.
void CelBarDrawOwnerCell(CWnd* owner, HDC hdc, int index, int left, int top, int right, int bottom);

class WCelBar : public WGridPicker {
    DECLARE_DYNCREATE(WCelBar)
public:
    enum { IDC_CELBAR = 150, TIMER_HOLD = 509, HOLD_MS = 750, REPEAT_MS = 75, IDC_MORE = 5 };
    // The button reported with a left click while the right button is held down.
    enum { RIGHT_HELD = -2 };

    WCelBar();
    ~WCelBar() override;

    using WGridPicker::Create;
    // A visible child of the owner with the id IDC_CELBAR, laid out from the record. The last
    // argument is not used: every cell bar has the same id.
    virtual BOOL Create(CWnd* owner, const CellBarInit& init, UINT unused = 0);
    // An extension point for derived bars; the bar itself does nothing with it.
    virtual void OnBarHook(int) {}

    void SetCount(int n) override;
    void CalcLayout(RECT* rect) override;
    void DrawCells(HDC hdc) override;
    void DrawCell(HDC hdc, int index, int left, int top, int right, int bottom) override;
    void GetGridRect(RECT* rect) override;

    // Square cells of `size`; the pop-up flag sends every right press straight to the owner;
    // the no-fill flag shows or hides the leading cell with the real cells kept.
    void SetCellSize(int size, BOOL popupMenu, BOOL noFill);
    // The side of a dock bar id: left and right make the bar vertical, top and bottom horizontal;
    // the more button shows the side's glyph. Other values are ignored.
    void SetDockSide(UINT dockBarId);
    UINT GetDockSide() const { return m_dockSide; }
    int GetOrientation() const { return m_orientation; }
    // One line of cells between the arrow buttons (else several lines with a scroll bar).
    BOOL IsOneLine() const { return m_endButtons == 3; }
    // Wells (8) or flat swatches (4).
    void SetWellsStyle(BOOL wells);
    // The size the bar wants for its rows and columns: one line as laid out, several lines with
    // the scroll bar's room.
    CSize GetPreferredSize() const;

    // The first visible cell becomes 0 (start) or the one that shows the last full block; the
    // grid repaints. The new first cell.
    int ScrollToEnd(BOOL start);
    // The selected and the last right-clicked cell counted without the leading cell (-1 for
    // it); each notes whether it named the leading cell, which IsLeadingChosen then tells.
    int GetSelectedCell();
    int GetRightClickedCell();
    BOOL IsLeadingChosen() const { return m_leadingCell ? m_leadingChosen : FALSE; }
    void SelectItem(int index) { SelectCell(index); }
    int GetRowCount() const { return GetRows(); }
    int GetColumnCount() const { return GetColumns(); }
    int GetCellSize() const { return m_cellWidth; }
    BOOL HasNoFillCell() const { return m_leadingCell; }
    // The first visible real cell.
    int GetFirstCell() const { return m_first; }
    void SetFirstCell(int first);
    CWnd* GetButton(UINT id);
    CScrollBar* GetHScrollBar() const { return m_pHScrollBar.get(); }
    // The open pop-out grid, or none.
    WCAllColorGrid* GetPopOut() const { return m_popOut; }
    // Opens the pop-out beside the bar and runs its loop until it closes (the more button).
    void RunPopOut();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    LRESULT OnRepeatStep(WPARAM page, LPARAM id);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Sends the owner a right press at (x + 5, y) of the point in the owner's client area.
    void sendMenuPress(CPoint point, BOOL post);
    // Counts an internal index without the leading cell and notes whether it was that cell.
    int realCell(int internalIndex);
    // The size proposed to the bar fitted to whole cells in one or several lines.
    void fitSize(int& width, int& height);
    // Shows and places the buttons and scroll bars for the current mode.
    void placeParts(int width, int height);
    // The horizontal scroll bar's range: the columns that do not fit.
    int columnScrollMax() const;
    // Repaints the cells between the buttons at once.
    void redrawCells(const RECT& area);
    // The pop-out's window rectangle beside the bar, with its rows, columns and scrolling.
    void popOutPlace(RECT* rect, int* rows, int* columns, BOOL* horizontal);
    // Closes the pop-out and forgets it.
    void closePopOut();
    // Handles one waiting message of the pop-out's loop (which ends when it closes).
    void popOutStep(const MSG& msg);

    CWnd* m_owner = nullptr;
    UINT m_dockSide = 0;
    CSize m_laidOut{0, 0};
    int m_scrollThickness = 0;
    std::unique_ptr<WRepeatButton> m_left, m_right, m_up, m_down;
    std::unique_ptr<WGlyphButton> m_more;
    WCAllColorGrid* m_popOut = nullptr;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    int m_endButtons = 3;
    BOOL m_orientationChanged = FALSE;
    int m_orientation = 1;
    BOOL m_immediateMenu = FALSE;
    BOOL m_menuSent = FALSE;
    CPoint m_rightPress{0, 0};
};
