// WGridPicker: a child window showing a grid of equally sized cells, one of which the user
// picks with the mouse or the arrow keys. The owner draws the cells through a callback (or the
// cells show their own number), the grid scrolls by whole rows with a vertical scroll bar of its
// own, may pin a leading "none" cell at the top-left, may show a magnified copy of the cell under
// the pressed button and may let the user drag one cell onto another. It reports to its owner
// with WM_COMMAND codes 1 (chosen), 2 (hover) and 3 (double click, right click, leading cell) and
// to its parent with WM_USER + 10. Every index the owner sees is counted without the leading
// cell, which is reported as -1. Subclasses (the drop-down grid of the recent-value picker, the
// cell bar) replace the virtual operations.
#pragma once

#include "platform/framework/wnd.h"

#include <functional>
#include <memory>

class CMenu;
class WGridZoomWnd;

// Draws one cell: device context, cell rectangle, the cell's index as the owner sees it, the
// user data given at set-up.
typedef void (*GridPickerDrawProc)(HDC hdc, const RECT* rect, int index, DWORD userData);

// Style bits of the grid.
enum : DWORD {
    GPS_NUMBERS = 0x01,     // the whole style word equal to 1: cells show their numbers
    GPS_FLATFRAMES = 0x04,  // frame kind 4
    GPS_WELLS = 0x08,       // frame kind 8 (0x04 wins when both are set)
    GPS_LEADINGCELL = 0x10, // a leading "none" cell at index 0, pinned to the top-left
    GPS_ZOOM = 0x20,        // magnified cell while the left button is held (when enabled)
    GPS_DRAGMOVE = 0x80,    // dragging one cell onto another reports a move
    GPS_RIGHTCLICK = 0x800, // a right click on a cell is reported instead of opening the menu
};

// Private messages to the parent: WM_USER + 10 with one of the three codes below in wParam.
enum : UINT {
    WM_GRIDPICKER = WM_USER + 10,
    GPN_MOVED = WM_USER + 11,   // lParam: from index (low word), to index (high word)
    GPN_HOVER = WM_USER + 12,   // lParam: the hovered index (low word)
    GPN_CLICKED = WM_USER + 13, // lParam: index (low word), 1 left or 0 right button (high word)
};

// Notification codes of WM_COMMAND to the notify window.
enum : UINT {
    GPN_CHOSEN = 1,
    GPN_HOVERED = 2,
    GPN_OTHER = 3,
};

// Set-up of the cell bar and its pop-out grid.
struct GridPickerInit {
    GridPickerDrawProc drawProc;
    DWORD userData;
    HWND hwnd;      // not used by the grid
    DWORD reserved1;
    int cellWidth;
    DWORD style;
    int count;      // real cells
    int rows;
    int columns;
    int cellHeight;
    DWORD reserved2;
    int first;
    int marginX;
    int marginY;
};

// Set-up of square cells (the recent-value drop-down).
struct GridPickerSquareInit {
    GridPickerDrawProc drawProc;
    DWORD userData;
    int cellSize;
    DWORD style;
    int count;      // real cells
    int rows;       // 0: as many as fit the client height
    int columns;    // 0: as many as fit the client width
    int first;
    CMenu* contextMenu;
};

// The sunken well that frames a cell of frame kind 8, in the current system colours.
void GridPickerDrawWell(HDC hdc, const RECT& cell);

class WGridPicker : public CWnd {
    DECLARE_DYNCREATE(WGridPicker)
public:
    enum { IDC_VSCROLL = 201, IDC_HSCROLL = 8 };

    WGridPicker();
    ~WGridPicker() override;

    using CWnd::Create;
    // The class name is ignored: the window is made in the framework's child class that
    // delivers double clicks. The parent becomes the notify window.
    virtual BOOL Create(LPCSTR className, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Starts over with n real cells, nothing scrolled.
    virtual void SetCount(int n);

    int InitGrid(const GridPickerInit& init);
    int InitSquareGrid(const GridPickerSquareInit& init);
    int GetSelectedItem() const { return m_selected - m_leadingCount; }
    int GetHoverItem() const { return m_hoverIndex - m_leadingCount; }
    void Redraw() { Invalidate(TRUE); }
    void SetFrameKind(int kind) { m_frameKind = kind; }
    // Selects real cell i and scrolls to its page; ignored for an index that names no real cell.
    void SelectCell(int i);
    void SetZoom(BOOL enabled, int percent);
    int HideZoom();
    BOOL IsZoomShown() const { return m_zoomShown; }

    // What the layout fixed and the state the owner and the tests look at.
    int GetRows() const { return m_rows; }
    int GetColumns() const { return m_columns; }
    int GetCount() const { return m_count; }
    int GetFirst() const { return m_first; }
    int GetScrollPosition() const { return m_scrollPos; }
    int GetRightClicked() const { return m_rightClicked; }
    int GetLeadingCount() const { return m_leadingCount; }
    CScrollBar* GetVScrollBar() const { return m_pVScrollBar.get(); }
    void SetNotifyWindow(HWND hwnd) { m_hNotifyWnd = hwnd; }
    void SetAutoDelete(BOOL autoDelete) { m_autoDelete = autoDelete; }

    // The leading cell's white square with a cross, into r.
    virtual void DrawLeadingCell(HDC hdc, RECT r);

    virtual void PrepareDC(HDC hdc);
    virtual void DrawCells(HDC hdc);
    virtual void DrawCell(HDC hdc, int index, int left, int top, int right, int bottom);
    virtual void DrawSelection(HDC hdc, int index, BOOL on);
    virtual int OnMoveCell(int from, int to);
    virtual void GetGridRect(RECT* rect);
    virtual void OnCellChosen();
    virtual void OnCellHover();
    virtual void OnCellDoubleClick();
    virtual void OnCellRightClick();
    virtual void OnLeadingCellRightClick();
    virtual void OnLeadingCellChosen();
    virtual void CalcLayout(RECT* rect);
    virtual int HitTest(int x, int y);
    virtual void GetCellRect(int position, RECT* rect);

    // The position of an internal index counted from first (0 for the leading cell).
    int PositionOf(int index) const;

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnEnable(BOOL bEnable);
    void OnSysColorChange();
    void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    // How a context-menu request at a screen point is answered: ignored while any window holds
    // the capture, the framework default without a menu or (with GPS_RIGHTCLICK) over a cell,
    // else the menu.
    enum class ContextMenuAction { Ignore, Default, Menu };
    ContextMenuAction ContextMenuActionAt(CPoint pos);
    // Sends WM_COMMAND with the code to the notify window.
    void Notify(UINT code);
    // Sends WM_USER + 10 with the code and lParam to the parent.
    void NotifyParent(UINT code, LPARAM lParam);
    // The vertical scroll bar shown with the range of the rows that do not fit, or hidden with
    // an empty range when all cells fit.
    void updateScrollBar();
    int scrollMax() const;
    // The hidden horizontal scroll bar (id 8) of the grids that scroll by columns.
    BOOL CreateHScrollBar();
    // Moves the horizontal scroll bar for a scroll code, a page being `page` columns, and returns
    // the new position; -1 when a line step ran into either end, so that nothing scrolls.
    int ScrollColumnsTo(UINT nSBCode, UINT nPos, int page);

    DECLARE_MESSAGE_MAP()

    BOOL m_zoomShown = FALSE;
    BOOL m_autoDelete = FALSE;
    BOOL m_zoomEnabled = FALSE;
    int m_zoomPercent = 0;
    BOOL m_scrollBarCreated = FALSE;
    BOOL m_dragFlag = TRUE;
    int m_marginX = 0;
    int m_marginY = 0;
    int m_hoverIndex = 0;
    RECT m_clientRect{0, 0, 0, 0};
    WGridZoomWnd* m_pZoomWnd = nullptr;
    HWND m_hNotifyWnd = nullptr;
    int m_buttonFlag = -1;
    CMenu* m_pContextMenu = nullptr;
    BOOL m_leadingCell = FALSE;
    BOOL m_leadingChosen = FALSE;
    BOOL m_pressed = FALSE;
    int m_leadingCount = 0;
    // Button shadow, button text, button highlight, button face, button face.
    HPEN m_pens[5]{};
    std::unique_ptr<CScrollBar> m_pHScrollBar;
    std::unique_ptr<CScrollBar> m_pVScrollBar;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_rows = 0;
    int m_columns = 0;
    int m_count = 0;
    int m_first = 0;
    DWORD m_style = 0;
    int m_frameKind = 0;
    DWORD m_userData = 0;
    GridPickerDrawProc m_drawProc = nullptr;
    BOOL m_tracking = FALSE;
    int m_selected = -1;
    int m_rightClicked = 0;
    RECT m_trackRect{0, 0, 0, 0};
    int m_scrollPos = 0;
    int m_scrollBarMode = 0;
    // Cells run down the columns (index = row + rows x column) instead of along the rows.
    BOOL m_columnMajor = FALSE;

    // Whether an internal index is shown on the current page.
    bool isVisible(int index) const;
    // The selection mark, drawn or removed only when that changes its state on the screen.
    void markOn(HDC hdc);
    void markOff(HDC hdc);
    void toggleFocusRect(HDC hdc);
    // Moves the mark (and, with the focus, the focus rectangle) to another internal index.
    void moveSelection(int index);
    // A keyboard move of the selection to target: the mark and the focus rectangle come off,
    // the caller's bringIntoView scrolls as its layout needs, and they go back on.
    void moveSelectionByKey(int target, const std::function<void()>& bringIntoView);

private:
    // The rectangle of a position regardless of whether a cell is there.
    void positionRect(int position, RECT* rect) const;
    void createPens();
    void deletePens();
    BOOL createScrollBar();
    void placeScrollBar();
    void resizeToLayout(BOOL addBorder);
    // The style, the leading cell and the layout of a set-up whose fields are copied; the
    // window takes the laid-out size (plus its border and a pixel with addBorder).
    void applySetUp(BOOL addBorder);
    // Scrolls by delta rows (already clamped) and repaints the grid.
    void scrollRows(int delta);
    void zoomRect(int index, RECT* rect);
    void showZoom(int index);
    // The cell rectangle used for the right-click test, inset for wells.
    void hitCellRect(int index, RECT* rect);

    BOOL m_markDrawn = FALSE;
};
