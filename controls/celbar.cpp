#include "controls/celbar.h"

#include "controls/allcolorgrid.h"
#include "controls/celbarowner.h"
#include "controls/glyphbutton.h"
#include "controls/repeatbutton.h"
#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(WCelBar, WGridPicker)

BEGIN_MESSAGE_MAP(WCelBar, WGridPicker)
    ON_WM_CREATE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_REPEATBUTTON_STEP, OnRepeatStep)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

// The more button's glyph for a dock side; 0 for other values.
int glyphOfSide(UINT side)
{
    switch (side) {
    case AFX_IDW_DOCKBAR_TOP: return 5;
    case AFX_IDW_DOCKBAR_BOTTOM: return 6;
    case AFX_IDW_DOCKBAR_RIGHT: return 7;
    case AFX_IDW_DOCKBAR_LEFT: return 8;
    default: return 0;
    }
}

void showPart(CWnd& part, bool shown)
{
    if (part.m_hWnd != nullptr)
        part.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void movePart(CWnd& part, int x, int y, int width, int height)
{
    if (part.m_hWnd != nullptr)
        part.MoveWindow(x, y, width, height, TRUE);
}

} // namespace

void CelBarDrawOwnerCell(CWnd* owner, HDC hdc, int index, int left, int top, int right, int bottom)
{
    if (owner == nullptr || owner->m_hWnd == nullptr)
        return;
    CelBarDrawItem item{hdc, RECT{left, top, right, bottom}, index};
    owner->SendMessage(WM_GRIDPICKER, CBN_DRAWCELL, reinterpret_cast<LPARAM>(&item));
}

WCelBar::WCelBar()
    : m_left(std::make_unique<WRepeatButton>(RPB_LEFT, REPEAT_MS)),
      m_right(std::make_unique<WRepeatButton>(RPB_RIGHT, REPEAT_MS)),
      m_up(std::make_unique<WRepeatButton>(RPB_UP, REPEAT_MS)),
      m_down(std::make_unique<WRepeatButton>(RPB_DOWN, REPEAT_MS)),
      m_more(std::make_unique<WGlyphButton>(glyphOfSide(AFX_IDW_DOCKBAR_TOP)))
{
}

WCelBar::~WCelBar()
{
    closePopOut();
}

// ---------------------------------------------------------------------------------------------
// Creation

BOOL WCelBar::Create(CWnd* owner, const CellBarInit& init, UINT)
{
    m_owner = owner;
    m_orientation = init.orientation == 2 ? 2 : 1;
    m_columnMajor = m_orientation == 2;
    m_more->SetGlyph(glyphOfSide(m_orientation == 2 ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP));
    const int cellWidth = std::max(init.cellWidth, 1);
    const int cellHeight = std::max(init.cellHeight, 1);
    const int rows = std::max(init.rows, 1);
    const int columns = std::max(init.columns, 1);
    m_buttonWidth = std::max(init.buttonWidth, 1);
    m_buttonHeight = std::max(init.buttonHeight, 1);
    m_scrollThickness = ::GetSystemMetrics(SM_CYHSCROLL);
    m_endButtons = 3;
    const bool horizontal = m_orientation == 1;
    const int width = cellWidth * columns + (horizontal ? 2 * m_buttonWidth : 0) + 1;
    const int height = cellHeight * rows + (horizontal ? 0 : 2 * m_buttonHeight) + 1;
    const RECT rect{init.origin, init.origin, init.origin + width, init.origin + height};
    if (!WGridPicker::Create(nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, owner, IDC_CELBAR))
        return FALSE;
    GridPickerInit grid{};
    grid.drawProc = init.drawProc;
    grid.userData = init.userData;
    grid.hwnd = m_hWnd;
    grid.style = init.style;
    grid.count = std::max(init.count, 0);
    grid.rows = rows;
    grid.columns = columns;
    grid.cellWidth = cellWidth;
    grid.cellHeight = cellHeight;
    grid.marginX = m_buttonWidth;
    grid.marginY = m_buttonWidth;
    return InitGrid(grid);
}

int WCelBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (WGridPicker::OnCreate(lpCreateStruct) == -1 || !CreateHScrollBar())
        return -1;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Hidden until the bar lies in one line; the id of each is its direction.
    for (UINT id : {RPB_LEFT, RPB_RIGHT, RPB_UP, RPB_DOWN})
        if (!static_cast<WRepeatButton*>(GetButton(id))->Create("", WS_CHILD | BS_OWNERDRAW, client, this, id))
            return -1;
    if (!m_more->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, client, this, IDC_MORE))
        return -1;
    m_orientationChanged = FALSE;
    return 0;
}

void WCelBar::OnDestroy()
{
    KillTimer(TIMER_HOLD);
    closePopOut();
    WGridPicker::OnDestroy();
}

CWnd* WCelBar::GetButton(UINT id)
{
    switch (id) {
    case RPB_LEFT: return m_left.get();
    case RPB_RIGHT: return m_right.get();
    case RPB_UP: return m_up.get();
    case RPB_DOWN: return m_down.get();
    case IDC_MORE: return m_more.get();
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Layout

void WCelBar::SetDockSide(UINT dockBarId)
{
    const int glyph = glyphOfSide(dockBarId);
    if (glyph == 0)
        return;
    m_dockSide = dockBarId;
    m_more->SetGlyph(glyph);
    const int orientation = dockBarId == AFX_IDW_DOCKBAR_LEFT || dockBarId == AFX_IDW_DOCKBAR_RIGHT ? 2 : 1;
    if (orientation != m_orientation) {
        m_orientation = orientation;
        m_columnMajor = orientation == 2;
        m_orientationChanged = TRUE;
    }
}

void WCelBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    if (m_hWnd == nullptr || (lpwndpos->flags & SWP_NOSIZE) || m_rows == 0 || m_columns == 0 || m_cellWidth <= 0)
        return;
    int width = std::min(std::abs(lpwndpos->cx), ::GetSystemMetrics(SM_CXSCREEN) - 2);
    int height = std::min(std::abs(lpwndpos->cy), ::GetSystemMetrics(SM_CYSCREEN) - 2);
    const int rows = m_rows;
    const int columns = m_columns;
    const int orientation = m_orientation;
    if (m_orientationChanged) {
        m_orientationChanged = FALSE;
        m_selected = -1;
    }
    fitSize(width, height);
    // A new arrangement of the cells starts at the first one; the same one keeps its scrolling.
    if (rows != m_rows || columns != m_columns || orientation != m_orientation) {
        m_first = 0;
        m_scrollPos = 0;
    }
    lpwndpos->cx = width + 1;
    lpwndpos->cy = height + 1;
    m_laidOut = CSize(width + 1, height + 1);
    m_clientRect = RECT{0, 0, width + 1, height + 1};
    // The parts follow at once: the size may stay the same while the cells change.
    placeParts(width + 1, height + 1);
}

// A horizontal bar's lines are rows of cells along its width, a vertical bar's lines columns
// along its height; the same rules fit both.
void WCelBar::fitSize(int& width, int& height)
{
    const int s = m_cellWidth;
    const int b = m_buttonWidth;
    const bool horizontal = m_orientation == 1;
    int& lines = horizontal ? m_rows : m_columns;
    int& perLine = horizontal ? m_columns : m_rows;
    int& along = horizontal ? width : height;
    int& across = horizontal ? height : width;
    lines = std::max(1, across / s);
    if (lines == 1) {
        m_endButtons = 3;
        perLine = std::max(1, (along - 3 * b) / s);
        if (!horizontal && m_count > 1)
            perLine = std::min(perLine, m_count);
        if (perLine == 1)
            along = std::max(along, 3 * b + s);
        across = s;
        return;
    }
    m_endButtons = 1;
    const int beside = horizontal ? m_scrollThickness : m_buttonHeight;
    if (along < beside + s) {
        // No room for a cell beside the scroll bar: one line across the old direction, at the
        // left or the bottom.
        perLine = 1;
        m_orientation = horizontal ? 2 : 1;
        m_columnMajor = m_orientation == 2;
        m_orientationChanged = TRUE;
        m_endButtons = 3;
        SetDockSide(horizontal ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_BOTTOM);
        along = s;
        across = lines * s + 3 * b;
        return;
    }
    // As many cells along as fit beside the scroll bar, no more than there are.
    perLine = std::max(std::min(std::max(1, (along - m_scrollThickness) / s), m_count), 1);
    lines = std::max(std::min(lines, ceilDiv(m_count, perLine)), 1);
    if (lines == 1) {
        m_endButtons = 3;
        along = s * perLine + 3 * b;
    } else {
        along = m_scrollThickness + s * perLine;
    }
    across = s * lines;
}

int WCelBar::columnScrollMax() const
{
    if (m_leadingCount == 0)
        return ceilDiv(m_count, m_rows) - m_columns;
    return m_rows > 1 ? ceilDiv(m_count - m_rows * m_columns, m_rows - 1) : 0;
}

void WCelBar::OnSize(UINT, int cx, int cy)
{
    placeParts(cx, cy);
}

void WCelBar::placeParts(int width, int height)
{
    if (m_rows == 0 || m_columns == 0 || m_more->m_hWnd == nullptr)
        return;
    const int b = m_buttonWidth;
    const int bh = m_buttonHeight;
    const int t = m_scrollThickness;
    const bool oneLine = m_endButtons == 3;
    const bool horizontal = m_orientation == 1;
    showPart(*m_left, oneLine && horizontal);
    showPart(*m_right, oneLine && horizontal);
    showPart(*m_up, oneLine && !horizontal);
    showPart(*m_down, oneLine && !horizontal);
    showPart(*m_more, oneLine);
    showPart(*m_pVScrollBar, !oneLine && horizontal);
    showPart(*m_pHScrollBar, !oneLine && !horizontal);
    if (oneLine) {
        if (horizontal) {
            movePart(*m_left, 0, 0, b, bh);
            movePart(*m_right, width - b - 2, 0, b, bh);
            movePart(*m_more, width - 2 * b - 2, 0, b, bh);
        } else {
            movePart(*m_up, 0, 0, b, bh);
            movePart(*m_more, 0, height - 2 * bh, b, bh);
            movePart(*m_down, 0, height - bh, b, bh);
        }
        m_more->EnableWindow((horizontal ? m_columns : m_rows) < m_count);
        return;
    }
    // Several lines: the more button is not shown but stays usable.
    m_more->EnableWindow(TRUE);
    const bool overflow = m_rows * m_columns < m_count;
    CScrollBar& bar = horizontal ? *m_pVScrollBar : *m_pHScrollBar;
    if (horizontal)
        movePart(bar, width - t, 0, t, m_rows * m_cellHeight);
    else
        movePart(bar, 0, height - t, width, t);
    if (bar.m_hWnd == nullptr)
        return;
    bar.SetScrollRange(0, overflow ? std::max(horizontal ? scrollMax() : columnScrollMax(), 0) : 0, FALSE);
    bar.SetScrollPos(m_scrollPos, TRUE);
    bar.EnableWindow(overflow);
}

// The cells' extent: one line fitted between the buttons, several lines beside the scroll bar.
void WCelBar::CalcLayout(RECT* rect)
{
    const int s = std::max(m_cellWidth, 1);
    const int b = m_buttonWidth;
    int c = rect->right - rect->left;
    int h = rect->bottom - rect->top;
    const int r = h / s;
    const int k = c / s;
    const bool horizontal = m_orientation == 1;
    if (horizontal && r == 1) {
        c = std::max(1, (c - 3 * b - 1) / s) * s + 3 * b + 1;
        h = s;
    }
    if (!horizontal && k == 1) {
        h = std::max(1, (h - 3 * b - 1) / s) * s + 3 * b + 1;
        c = s;
    }
    if (!(r == 1 && k == 1) && m_count < r * k) {
        if (horizontal) {
            c = b + s * std::max(1, (c - b) / s);
            h = s * r;
        } else {
            h = b + s * std::max(1, (h - b) / s);
            c = s * k;
        }
    }
    int border = 0;
    if (m_hWnd != nullptr && (GetStyle() & (WS_DLGFRAME | WS_BORDER)))
        border = ::GetSystemMetrics(SM_CXBORDER);
    rect->right = rect->left + c + border;
    rect->bottom = rect->top + h + border;
}

void WCelBar::GetGridRect(RECT* rect)
{
    *rect = RECT{0, 0, m_laidOut.cx, m_laidOut.cy};
    const int b = m_buttonWidth;
    const bool oneLine = m_endButtons == 3;
    if (m_orientation == 1) {
        if (oneLine) {
            rect->left += b;
            rect->right -= 2 * b;
        } else {
            rect->right -= b;
        }
    } else if (oneLine) {
        rect->top += b;
        rect->bottom -= 2 * b;
    } else {
        rect->bottom -= b;
    }
}

CSize WCelBar::GetPreferredSize() const
{
    const int s = m_cellWidth;
    const bool oneLine = m_endButtons == 3;
    if (m_orientation == 1) {
        const int width = oneLine ? m_laidOut.cx
                                  : std::min(m_columns * s + m_scrollThickness + 1, ::GetSystemMetrics(SM_CXSCREEN) - 2);
        return CSize(width, m_rows * s);
    }
    const int height = oneLine ? m_laidOut.cy
                               : std::min(m_rows * s + m_scrollThickness + 1, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    return CSize(m_columns * s, height);
}

void WCelBar::SetCount(int n)
{
    m_selected = 0;
    m_first = 0;
    m_scrollPos = 0;
    m_count = std::max(n, 0) + m_leadingCount;
    if (m_hWnd == nullptr)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    placeParts(client.right, client.bottom);
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Drawing

// Around the cells (between them and the buttons or the scroll bar) the bar shows the button face.
void WCelBar::DrawCells(HDC hdc)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int x0 = m_rows == 1 ? m_marginX : 0;
    const int y0 = m_columns == 1 ? m_marginX : 0;
    const int saved = ::SaveDC(hdc);
    ::ExcludeClipRect(hdc, x0 + 1, y0 + 1, x0 + m_columns * m_cellWidth + 1, y0 + m_rows * m_cellHeight);
    ::FillRect(hdc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::RestoreDC(hdc, saved);
    WGridPicker::DrawCells(hdc);
}

void WCelBar::DrawCell(HDC hdc, int index, int left, int top, int right, int bottom)
{
    CelBarDrawOwnerCell(m_owner != nullptr ? m_owner : GetParent(), hdc, index, left, top, right, bottom);
}

void WCelBar::SetCellSize(int size, BOOL popupMenu, BOOL noFill)
{
    size = std::max(size, 1);
    m_cellWidth = size;
    m_cellHeight = size;
    m_buttonWidth = size;
    m_buttonHeight = size;
    m_marginX = size;
    m_immediateMenu = popupMenu;
    noFill = noFill ? TRUE : FALSE;
    if (noFill != m_leadingCell) {
        // The real cells stay the same; only the leading cell comes or goes.
        const int delta = noFill ? 1 : -1;
        m_count += delta;
        m_selected = std::max(m_selected + delta, 0);
        m_leadingCell = noFill;
        m_leadingCount = noFill ? 1 : 0;
        m_style = noFill ? (m_style | GPS_LEADINGCELL) : (m_style & ~static_cast<DWORD>(GPS_LEADINGCELL));
    }
    if (m_hWnd != nullptr) {
        // Fitted again to the new cells.
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(TRUE);
    }
}

void WCelBar::SetWellsStyle(BOOL wells)
{
    m_style &= ~static_cast<DWORD>(GPS_WELLS | GPS_FLATFRAMES);
    m_style |= wells ? GPS_WELLS : GPS_FLATFRAMES;
    m_frameKind = wells ? 8 : 4;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void WCelBar::SetFirstCell(int first)
{
    const int last = std::max(m_count - std::min(m_columns, m_count) * m_rows, 0);
    m_first = std::min(std::max(first, 0), last);
    // The scroll bar of several lines: rows of a horizontal bar, columns of a vertical one.
    CScrollBar& bar = m_columnMajor ? *m_pHScrollBar : *m_pVScrollBar;
    m_scrollPos = ceilDiv(m_first, std::max((m_columnMajor ? m_rows : m_columns) - m_leadingCount, 1));
    if (bar.m_hWnd != nullptr)
        bar.SetScrollPos(m_scrollPos, TRUE);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

int WCelBar::ScrollToEnd(BOOL start)
{
    SetFirstCell(start ? 0 : m_count - std::min(m_columns, m_count) * m_rows);
    return m_first;
}

void WCelBar::redrawCells(const RECT& area)
{
    InvalidateRect(&area, TRUE);
    UpdateWindow();
}

// An arrow button held down: a step of one cell (wParam 0) or a page (1) in its direction.
LRESULT WCelBar::OnRepeatStep(WPARAM page, LPARAM id)
{
    const int k = m_leadingCount;
    const bool across = id == RPB_LEFT || id == RPB_RIGHT;
    const bool forward = id == RPB_RIGHT || id == RPB_DOWN;
    if (!across && id != RPB_UP && id != RPB_DOWN)
        return 0;
    const int pageSize = across ? (m_columns - k) * m_rows : (m_rows - k) * m_columns;
    const int delta = page != 0 ? pageSize : 1;
    int first = m_first;
    if (forward) {
        first += delta;
        if (page == 0 && first > m_count - k)
            return 1;
        // The last page stays full.
        const int lines = across ? std::min(m_columns, m_count) : std::min(m_rows, m_count);
        const int lastPage = (lines - k) * (across ? m_rows : m_columns);
        if (m_count - first - k < lastPage)
            first = m_count - k - lastPage;
    } else {
        first -= delta;
    }
    m_first = std::max(first, 0);
    RECT area;
    ::GetClientRect(m_hWnd, &area);
    const int b = m_buttonWidth;
    if (m_orientation == 1) {
        area.left += (k + 1) * b;
        area.right -= 2 * b;
    } else {
        area.top += (k + 1) * b;
        area.bottom -= 2 * b;
    }
    redrawCells(area);
    return 1;
}

// Several columns of a vertical bar scroll sideways, a column of cells at a time.
void WCelBar::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int position = ScrollColumnsTo(nSBCode, nPos, m_rows);
    if (position < 0)
        return;
    m_first = (m_rows - m_leadingCount) * position;
    RECT area;
    ::GetClientRect(m_hWnd, &area);
    area.bottom -= m_scrollThickness;
    redrawCells(area);
    Default();
}

// ---------------------------------------------------------------------------------------------
// Mouse

int WCelBar::realCell(int internalIndex)
{
    m_leadingChosen = m_leadingCell && internalIndex == 0;
    return internalIndex - m_leadingCount;
}

int WCelBar::GetSelectedCell() { return realCell(m_selected); }

int WCelBar::GetRightClickedCell() { return realCell(m_rightClicked); }

void WCelBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (HitTest(point.x, point.y) != -1) {
        WGridPicker::OnLButtonDown(nFlags, point);
        return;
    }
    // A press beside the cells drags the bar that holds them.
    auto* owner = dynamic_cast<WCelBarOwner*>(m_owner != nullptr ? m_owner : GetParent());
    if (owner == nullptr)
        return;
    ClientToScreen(&point);
    owner->StartBarDrag(point.x, point.y);
}

void WCelBar::sendMenuPress(CPoint point, BOOL post)
{
    CWnd* owner = m_owner != nullptr ? m_owner : GetParent();
    if (owner == nullptr)
        return;
    MapWindowPoints(owner, &point, 1);
    const LPARAM at = MAKELPARAM(point.x + 5, point.y);
    if (post)
        owner->PostMessage(WM_RBUTTONDOWN, 0, at);
    else
        owner->SendMessage(WM_RBUTTONDOWN, 0, at);
}

void WCelBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    m_rightPress = point;
    m_menuSent = FALSE;
    const int index = HitTest(point.x, point.y);
    const int selected = m_selected;
    WGridPicker::OnRButtonDown(nFlags, point);
    if (!::IsWindow(m_hWnd))
        return;
    // The release comes back to the bar wherever it happens, so the click is always reported;
    // a menu the owner opens meanwhile takes the mouse over for its own loop.
    SetCapture();
    if (index == -1) {
        // Beside the cells the selection stays and stands for the right-clicked cell.
        moveSelection(selected);
        m_rightClicked = selected;
    }
    RECT cell{0, 0, 0, 0};
    if (index != -1)
        GetCellRect(PositionOf(index), &cell);
    if (m_frameKind == 8)
        ::InflateRect(&cell, -2, -2);
    if (index == -1 || !::PtInRect(&cell, point) || m_immediateMenu) {
        m_menuSent = TRUE;
        sendMenuPress(point, FALSE);
    } else {
        // Holding the button on a cell opens the owner's menu.
        SetTimer(TIMER_HOLD, HOLD_MS, nullptr);
    }
    // A left release while the right button is down reports the right button's flag.
    if (::IsWindow(m_hWnd))
        m_buttonFlag = RIGHT_HELD;
}

void WCelBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_immediateMenu && !m_menuSent)
        KillTimer(TIMER_HOLD);
    WGridPicker::OnRButtonUp(nFlags, point);
    if (!::IsWindow(m_hWnd))
        return;
    m_leadingChosen = m_leadingCell && m_rightClicked == 0;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void WCelBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_HOLD)
        return;
    KillTimer(TIMER_HOLD);
    if (!m_immediateMenu) {
        m_menuSent = TRUE;
        sendMenuPress(m_rightPress, TRUE);
    }
}


// A vertical bar runs down its columns: the up and down keys move a cell, left and right a
// column, and the bar scrolls (by cells in one column, by columns in several) until the new
// selection shows. A horizontal bar moves as any grid.
void WCelBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool along = nChar == VK_UP || nChar == VK_DOWN;
    if (m_orientation != 2 || m_rows <= 0 || (!along && nChar != VK_LEFT && nChar != VK_RIGHT)) {
        WGridPicker::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool back = nChar == VK_UP || nChar == VK_LEFT;
    const int step = along ? 1 : m_rows;
    const int target = m_selected + (back ? -step : step);
    if (m_selected < 0 || target < 0 || target >= m_count)
        return;
    moveSelectionByKey(target, [this, target, back] {
        while (!isVisible(target)) {
            const int first = m_first;
            if (m_columns == 1)
                SendMessage(WM_REPEATBUTTON_STEP, 0, back ? RPB_UP : RPB_DOWN);
            else
                SendMessage(WM_HSCROLL, back ? SB_LINELEFT : SB_LINERIGHT, 0);
            if (m_first == first)
                break;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// The pop-out grid

BOOL WCelBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_MORE && HIWORD(wParam) == BN_CLICKED) {
        RunPopOut();
        return TRUE;
    }
    return WGridPicker::OnCommand(wParam, lParam);
}

void WCelBar::popOutPlace(RECT* rect, int* rows, int* columns, BOOL* horizontal)
{
    // A floating bar opens it as if docked at the top or the left.
    if (m_dockSide != AFX_IDW_DOCKBAR_TOP && m_dockSide != AFX_IDW_DOCKBAR_BOTTOM && m_dockSide != AFX_IDW_DOCKBAR_LEFT &&
        m_dockSide != AFX_IDW_DOCKBAR_RIGHT)
        SetDockSide(m_orientation == 1 ? AFX_IDW_DOCKBAR_TOP : AFX_IDW_DOCKBAR_LEFT);
    RECT bar;
    GetWindowRect(&bar);
    const int k = m_leadingCount;
    const int s = m_cellWidth;
    const int f = ::GetSystemMetrics(SM_CXDLGFRAME);
    const int v = ::GetSystemMetrics(SM_CXHSCROLL);
    *horizontal = m_dockSide == AFX_IDW_DOCKBAR_LEFT || m_dockSide == AFX_IDW_DOCKBAR_RIGHT;
    if (!*horizontal) {
        *rows = std::max(std::min(ceilDiv(m_count, m_columns), 3), 1);
        *columns = std::max(m_columns - k, 1);
        rect->left = bar.left + (k + 1) * s - f;
        rect->right = rect->left + m_columns * s + 2 * f + v;
        if (m_dockSide == AFX_IDW_DOCKBAR_TOP) {
            rect->top = bar.bottom - 2;
            rect->bottom = rect->top + *rows * s + 2 * f;
        } else {
            rect->bottom = bar.top - 2;
            rect->top = rect->bottom - 2 * f - *rows * s;
        }
        return;
    }
    *rows = std::max(m_rows - k, 1);
    *columns = 3;
    rect->top = bar.top + (k + 1) * s - f;
    rect->bottom = rect->top + m_rows * s + 2 * f + v;
    if (m_dockSide == AFX_IDW_DOCKBAR_LEFT) {
        rect->left = bar.right + 2;
        rect->right = rect->left + 3 * s + 2 * f;
    } else {
        rect->right = bar.left - 2;
        rect->left = bar.left - 2 - 2 * f - 3 * s;
    }
}

void WCelBar::closePopOut()
{
    if (m_popOut == nullptr)
        return;
    WCAllColorGrid* popOut = m_popOut;
    m_popOut = nullptr;
    if (popOut->m_hWnd != nullptr)
        popOut->DestroyWindow();
    delete popOut;
}

void WCelBar::RunPopOut()
{
    if (m_popOut != nullptr)
        return;
    RECT rect;
    int rows = 1;
    int columns = 1;
    BOOL horizontal = FALSE;
    popOutPlace(&rect, &rows, &columns, &horizontal);
    auto popOut = std::make_unique<WCAllColorGrid>();
    popOut->SetOwner(m_owner != nullptr ? m_owner : GetParent());
    popOut->SetHorizontal(horizontal);
    // A pop-up window's id would be taken for a menu, so it has none.
    if (!popOut->Create(nullptr, WS_POPUP | WS_DLGFRAME, rect, this, 0))
        return;
    GridPickerInit init{};
    init.hwnd = m_hWnd;
    init.cellWidth = m_cellWidth;
    init.cellHeight = m_cellHeight;
    init.style = m_style & (GPS_FLATFRAMES | GPS_WELLS);
    init.count = m_count - m_leadingCount;
    init.rows = rows;
    init.columns = columns;
    popOut->InitGrid(init);
    popOut->ShowCell(m_first, m_selected - m_leadingCount);
    popOut->ShowWindow(SW_SHOWNA);
    m_popOut = popOut.release();

    const HWND self = m_hWnd;
    while (m_popOut != nullptr) {
        MSG msg;
        // A key closes it and is left for whoever has the focus.
        if (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) {
            closePopOut();
            break;
        }
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            ::WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT || !::IsWindow(m_popOut->m_hWnd)) {
            closePopOut();
            break;
        }
        popOutStep(msg);
        // Whatever was dispatched may have destroyed the bar (and the pop-out with it).
        if (!::IsWindow(self))
            return;
    }
    Invalidate(TRUE);
}

namespace {

// Removes the waiting message that was looked at, and dispatches it when asked.
void takeMessage(const MSG& looked, bool dispatch)
{
    MSG msg;
    if (::PeekMessage(&msg, nullptr, looked.message, looked.message, PM_REMOVE) && dispatch) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

} // namespace

void WCelBar::popOutStep(const MSG& msg)
{
    RECT window;
    m_popOut->GetWindowRect(&window);
    POINT screen{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd != nullptr)
        ::ClientToScreen(msg.hwnd, &screen);
    const bool inside = ::PtInRect(&window, screen) != FALSE;
    switch (msg.message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        if (!inside)
            closePopOut();
        takeMessage(msg, true);
        return;
    case WM_MOUSEMOVE:
        // Moves elsewhere are dropped, so that nothing else reacts while it is open.
        takeMessage(msg, inside);
        return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        break;
    default:
        takeMessage(msg, true);
        return;
    }
    const bool left = msg.message == WM_LBUTTONDOWN;
    if (left && msg.hwnd == m_more->m_hWnd) {
        takeMessage(msg, false);
        closePopOut();
        return;
    }
    if (!inside) {
        closePopOut();
        takeMessage(msg, true);
        return;
    }
    POINT point = screen;
    m_popOut->ScreenToClient(&point);
    const RECT cells{0, 0, m_popOut->GetColumns() * m_cellWidth, m_popOut->GetRows() * m_cellHeight};
    if (left && !::PtInRect(&cells, point)) {
        // The pop-out's scroll bar.
        takeMessage(msg, true);
        return;
    }
    const int hit = m_popOut->HitTest(point.x, point.y);
    takeMessage(msg, false);
    closePopOut();
    if (hit < 0)
        return;
    if (left) {
        // The chosen cell comes first in the bar, as far as the last page allows.
        SelectCell(hit);
        SetFirstCell(std::min(m_count - m_columns * m_rows, hit));
        NotifyParent(GPN_CLICKED, MAKELPARAM(hit, 1));
    } else {
        m_rightClicked = hit + m_leadingCount;
        m_buttonFlag = 0;
        m_leadingChosen = FALSE;
        NotifyParent(GPN_CLICKED, MAKELPARAM(hit, 0));
    }
}
