#include "controls/allcolorgrid.h"

#include "controls/celbar.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "platform/framework/msgmap.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(WCAllColorGrid, WGridPicker)

BEGIN_MESSAGE_MAP(WCAllColorGrid, WGridPicker)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_WINDOWPOSCHANGING()
END_MESSAGE_MAP()

namespace {

int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

void WCAllColorGrid::SetHorizontal(BOOL horizontal)
{
    m_horizontal = horizontal ? TRUE : FALSE;
    m_columnMajor = m_horizontal;
}

int WCAllColorGrid::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (WGridPicker::OnCreate(lpCreateStruct) == -1 || !CreateHScrollBar())
        return -1;
    return 0;
}

// The size is fixed by the layout made at set-up, not by whoever moves the window.
void WCAllColorGrid::OnWindowPosChanging(WINDOWPOS*)
{
}

void WCAllColorGrid::OnSize(UINT, int cx, int cy)
{
    if (m_rows == 0 || m_columns == 0)
        return;
    const int thickness = ::GetSystemMetrics(SM_CXHSCROLL);
    if (!m_horizontal) {
        m_pHScrollBar->ShowWindow(SW_HIDE);
        m_pVScrollBar->MoveWindow(cx - thickness, 0, thickness, m_rows * m_cellHeight, TRUE);
        updateScrollBar();
        return;
    }
    m_pVScrollBar->ShowWindow(SW_HIDE);
    m_scrollPos = 0;
    if (m_rows * m_columns >= m_count) {
        m_pHScrollBar->SetScrollRange(0, 0, FALSE);
        m_pHScrollBar->ShowWindow(SW_HIDE);
        return;
    }
    m_pHScrollBar->MoveWindow(0, cy - thickness, m_columns * m_cellHeight, thickness, TRUE);
    m_pHScrollBar->SetScrollRange(0, std::max(ceilDiv(m_count, m_rows) - m_columns, 0), FALSE);
    m_pHScrollBar->SetScrollPos(0, TRUE);
    m_pHScrollBar->ShowWindow(SW_SHOW);
}

void WCAllColorGrid::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int position = ScrollColumnsTo(nSBCode, nPos, m_rows);
    if (position < 0)
        return;
    m_first = position * m_rows + m_leadingCount;
    Invalidate(TRUE);
    UpdateWindow();
    Default();
}

// The frame and the scroll bar's allowance around the cells; the allowance goes when all fit.
void WCAllColorGrid::CalcLayout(RECT* rect)
{
    const int frame = ::GetSystemMetrics(SM_CXDLGFRAME);
    const int allowance = m_rows * m_columns >= m_count ? 1 : ::GetSystemMetrics(SM_CXHSCROLL) + 1;
    int width = m_columns * m_cellWidth + 2 * frame;
    int height = m_rows * m_cellHeight + 2 * frame;
    if (m_horizontal)
        height += allowance;
    else
        width += allowance;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}

void WCAllColorGrid::DrawLeadingCell(HDC hdc, RECT r)
{
    if (!m_horizontal) {
        WGridPicker::DrawLeadingCell(hdc, r);
        return;
    }
    // The picture is drawn seldom: its cache lives for this drawing only.
    BtnCache cache = BtnCacheCreate(ResGetResourceInstance());
    BtnDrawBitmapButton(cache, hdc, &r, IDB_NOFILL, 0, 0, NOFILL_SIZE, NOFILL_SIZE, 0);
    BtnCacheDestroy(cache);
}

void WCAllColorGrid::DrawCell(HDC hdc, int index, int left, int top, int right, int bottom)
{
    CelBarDrawOwnerCell(m_owner, hdc, index, left, top, right, bottom);
}

// A click means what the bar's loop makes of it.
void WCAllColorGrid::OnCellChosen()
{
}

void WCAllColorGrid::OnCellHover()
{
    if (m_owner != nullptr && m_owner->m_hWnd != nullptr)
        m_owner->SendMessage(WM_GRIDPICKER, GPN_HOVER, m_hoverIndex);
}

void WCAllColorGrid::ShowCell(int first, int index)
{
    const int k = m_leadingCount;
    if (index >= first - k && index <= first - k + m_rows * m_columns - 1) {
        SelectCell(index);
        if (m_horizontal && m_rows > 0) {
            m_scrollPos = m_first / m_rows;
            m_pHScrollBar->SetScrollPos(m_scrollPos, TRUE);
        }
        return;
    }
    const int page = m_rows * m_columns - k;
    if (page <= 0)
        return;
    const int p = first / page;
    m_first = page * p;
    Invalidate(TRUE);
    m_scrollPos = p * (m_horizontal ? m_columns : m_rows);
    CScrollBar* bar = m_horizontal ? m_pHScrollBar.get() : m_pVScrollBar.get();
    if (bar->m_hWnd != nullptr)
        bar->SetScrollPos(m_scrollPos, TRUE);
}
