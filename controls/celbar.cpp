#include "controls/celbar.h"

#include "platform/framework/frameworkids.h"
#include "platform/framework/msgmap.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(WCelBar, WGridPicker)

BEGIN_MESSAGE_MAP(WCelBar, WGridPicker)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

BOOL WCelBar::Create(CWnd* owner, const CelBarInit& init, UINT id)
{
    m_owner = owner;
    m_orientation = init.orientation == 2 ? 2 : 1;
    const int cellWidth = std::max(init.cellWidth, 1);
    const int cellHeight = std::max(init.cellHeight, 1);
    const int rows = std::max(init.rows, 1);
    const int columns = std::max(init.columns, 1);
    const int leading = (init.style & GPS_LEADINGCELL) ? 1 : 0;
    const int scroll = rows * columns < init.count + leading ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    const RECT rect{init.originX, init.originY, init.originX + columns * cellWidth + scroll,
                    init.originY + rows * cellHeight};
    if (!WGridPicker::Create(nullptr, WS_CHILD | WS_VISIBLE, rect, owner, id))
        return FALSE;
    GridPickerInit grid{};
    grid.style = init.style;
    grid.count = std::max(init.count, 0);
    grid.rows = rows;
    grid.columns = columns;
    grid.cellWidth = cellWidth;
    grid.cellHeight = cellHeight;
    return InitGrid(grid);
}

void WCelBar::SetCount(int n)
{
    WGridPicker::SetCount(std::max(n, 0));
    if (m_hWnd != nullptr) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        CalcLayout(&client);
        Invalidate(TRUE);
    }
}

// The cells fill the rectangle; when they do not all fit, the scroll bar takes its width at
// the right and the grid scrolls by rows.
void WCelBar::CalcLayout(RECT* rect)
{
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    const int scroll = ::GetSystemMetrics(SM_CXVSCROLL);
    m_rows = std::max(height / m_cellHeight, 1);
    m_columns = std::max(width / m_cellWidth, 1);
    const bool overflow = m_rows * m_columns < m_count;
    if (overflow)
        m_columns = std::max((width - scroll) / m_cellWidth, 1);
    m_rows = std::max(std::min(m_rows, ceilDiv(m_count, m_columns)), 1);
    m_scrollBarMode = overflow ? 2 : 0;
    m_marginX = 0;
    m_marginY = 0;
    rect->right = rect->left + m_columns * m_cellWidth + (overflow ? scroll : 0);
    rect->bottom = rect->top + m_rows * m_cellHeight;
}

void WCelBar::DrawCell(HDC hdc, int index, int left, int top, int right, int bottom)
{
    CWnd* owner = m_owner != nullptr ? m_owner : GetParent();
    if (owner == nullptr) {
        WGridPicker::DrawCell(hdc, index, left, top, right, bottom);
        return;
    }
    CelBarDrawItem item{hdc, RECT{left, top, right, bottom}, index};
    owner->SendMessage(WM_GRIDPICKER, CBN_DRAWCELL, reinterpret_cast<LPARAM>(&item));
}

void WCelBar::SetCellLook(int size, BOOL popupMenu, BOOL noFill)
{
    size = std::max(size, 1);
    m_cellWidth = size;
    m_cellHeight = size;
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
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        CalcLayout(&client);
        Invalidate(TRUE);
    }
}

void WCelBar::SetSide(UINT dockBarId)
{
    if (dockBarId == AFX_IDW_DOCKBAR_LEFT || dockBarId == AFX_IDW_DOCKBAR_RIGHT)
        m_orientation = 2;
    else if (dockBarId == AFX_IDW_DOCKBAR_TOP || dockBarId == AFX_IDW_DOCKBAR_BOTTOM)
        m_orientation = 1;
}

void WCelBar::SetWellsStyle(BOOL wells)
{
    m_style &= ~static_cast<DWORD>(GPS_WELLS | GPS_FLATFRAMES);
    m_style |= wells ? GPS_WELLS : GPS_FLATFRAMES;
    m_frameKind = wells ? 8 : 4;
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

CSize WCelBar::GetOwnSize() const
{
    const bool overflow = m_rows * m_columns < m_count;
    return CSize(m_columns * m_cellWidth + (overflow ? ::GetSystemMetrics(SM_CXVSCROLL) : 0) + 1,
                 m_rows * m_cellHeight + 1);
}

void WCelBar::SetFirstCell(int first)
{
    const int last = std::max(m_count - std::min(m_columns, m_count) * m_rows, 0);
    m_first = std::min(std::max(first, 0), last);
    m_scrollPos = ceilDiv(m_first, std::max(m_columns, 1));
    if (m_pVScrollBar->m_hWnd != nullptr)
        m_pVScrollBar->SetScrollPos(m_scrollPos, TRUE);
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

int WCelBar::ScrollToEdge(BOOL start)
{
    SetFirstCell(start ? 0 : m_count - std::min(m_columns, m_count) * m_rows);
    return m_first;
}

int WCelBar::choiceOf(int internalIndex) const
{
    if (m_leadingCell && internalIndex == 0)
        return -2;
    return internalIndex - m_leadingCount;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void WCelBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (HitTest(point.x, point.y) != -1) {
        WGridPicker::OnLButtonDown(nFlags, point);
        return;
    }
    // A press beside the cells drags the bar that holds them.
    CWnd* owner = m_owner != nullptr ? m_owner : GetParent();
    if (owner == nullptr)
        return;
    MapWindowPoints(owner, &point, 1);
    owner->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void WCelBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    RECT client;
    GetClientRect(&client);
    const bool chosen = m_pressed && ::PtInRect(&client, point) && HitTest(point.x, point.y) != -1;
    WGridPicker::OnLButtonUp(nFlags, point);
    if (chosen && ::IsWindow(m_hWnd))
        m_leftChoice = choiceOf(m_selected);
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
    WGridPicker::OnRButtonDown(nFlags, point);
    if (!::IsWindow(m_hWnd))
        return;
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
}

void WCelBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_immediateMenu && !m_menuSent)
        KillTimer(TIMER_HOLD);
    const int index = HitTest(point.x, point.y);
    WGridPicker::OnRButtonUp(nFlags, point);
    if (index != -1 && ::IsWindow(m_hWnd))
        m_rightChoice = choiceOf(index);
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

void WCelBar::OnDestroy()
{
    KillTimer(TIMER_HOLD);
    WGridPicker::OnDestroy();
}
