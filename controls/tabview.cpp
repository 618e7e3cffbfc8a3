#include "controls/tabview.h"

#include "controls/sheettabs.h"
#include "controls/tabsplitter.h"
#include "platform/framework/msgmap.h"

IMPLEMENT_DYNCREATE(WTabView, CWnd)

BEGIN_MESSAGE_MAP(WTabView, CWnd)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

WTabView::WTabView() = default;

WTabView::~WTabView()
{
    // The children go before the window that holds them.
    m_sheetTabs.reset();
    m_scrollBar.reset();
    m_splitter.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL WTabView::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (!CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    const RECT empty{0, 0, 0, 0};
    m_sheetTabs = std::make_unique<WSheetTabWnd>();
    m_scrollBar = std::make_unique<CScrollBar>();
    m_splitter = std::make_unique<WTabSplitter>(this);
    BOOL tabs = m_sheetTabs->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, this, ID_SHEETTABS);
    BOOL bar = m_scrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, empty, this, ID_SCROLLBAR);
    BOOL box = m_splitter->Create(RECT{0, 0, 1, 1}, this, ID_SPLITTER);
    return tabs && bar && box;
}

int WTabView::GetMinimumWidths(int* pTabsWidth, int* pScrollWidth)
{
    *pTabsWidth = m_sheetTabs && m_sheetTabs->m_hWnd ? m_sheetTabs->GetTabOrigin() : 0;
    *pScrollWidth = ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CXHSCROLL) +
                    ::GetSystemMetrics(SM_CXHTHUMB);
    return 1;
}

double WTabView::clampRatio(double r, int width)
{
    int tabsWidth = 0, scrollWidth = 0;
    GetMinimumWidths(&tabsWidth, &scrollWidth);
    // A strip without width has no minimum widths to keep; the share stays between 0 and 1.
    double lo = width > 0 ? static_cast<double>(tabsWidth) / width : 0.0;
    double hi = width > 0 ? static_cast<double>(width - scrollWidth) / width : 1.0;
    if (lo < 0.0)
        lo = 0.0;
    if (hi > 1.0)
        hi = 1.0;
    if (r < lo)
        r = lo;
    if (r > hi)
        r = hi;
    return r;
}

void WTabView::placeChild(HDWP* batch, CWnd* child, int x, int y, int cx, int cy, bool borderRule)
{
    if (!child || !child->m_hWnd || !*batch)
        return;
    // A window cannot be narrower than nothing: a strip too narrow for the scroll bar's minimum
    // leaves the tabs without width.
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;
    if (borderRule) {
        bool tiny = cx < 2 || cy < 2;
        child->ModifyStyle(tiny ? 0 : WS_BORDER, tiny ? WS_BORDER : 0);
    }
    if (child->GetExStyle() & WS_EX_CLIENTEDGE) {
        int bx = ::GetSystemMetrics(SM_CXBORDER), by = ::GetSystemMetrics(SM_CYBORDER);
        x -= bx;
        y -= by;
        cx += 2 * bx;
        cy += 2 * by;
    }
    RECT now;
    child->GetWindowRect(&now);
    ScreenToClient(&now);
    if (now.left == x && now.top == y && now.right - now.left == cx && now.bottom - now.top == cy)
        return;
    *batch = ::DeferWindowPos(*batch, child->m_hWnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WTabView::RecalcLayout()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    const int left = client.left + m_marginX, top = client.top + m_marginY;
    const int W = client.right - client.left - 2 * m_marginX;
    const int H = client.bottom - client.top - 2 * m_marginY;
    const int w = static_cast<int>(clampRatio(m_ratio, W) * W);
    const int k = m_splitter && m_splitter->m_hWnd ? static_cast<int>(SPLITTER_WIDTH) : 0;
    HDWP batch = ::BeginDeferWindowPos(3);
    placeChild(&batch, m_scrollBar.get(), left + w + k, top, W - k - w, H, true);
    placeChild(&batch, m_sheetTabs.get(), left, top, w, H, true);
    placeChild(&batch, m_splitter.get(), left + w, top, k, H, false);
    if (batch)
        ::EndDeferWindowPos(batch);
}

BOOL WTabView::SetRatio(double ratio)
{
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    double r = clampRatio(ratio, client.right - client.left - 2 * m_marginX);
    if (r != m_ratio) {
        m_ratio = r;
        RecalcLayout();
    }
    int tabsWidth = 0, scrollWidth = 0;
    return GetMinimumWidths(&tabsWidth, &scrollWidth);
}

void WTabView::SetTabBehavior(WUpdateTabBehavior* pBehavior)
{
    if (m_sheetTabs)
        m_sheetTabs->SetTabBehavior(pBehavior);
}

void WTabView::SetGotoBehavior(WBehavior* pBehavior)
{
    if (m_sheetTabs)
        m_sheetTabs->SetGotoBehavior(pBehavior);
}

void WTabView::SetAddBehaviors(WBehavior* pBefore, WBehavior* pAfter)
{
    if (m_sheetTabs)
        m_sheetTabs->SetAddBehaviors(pBefore, pAfter);
}

CScrollBar* WTabView::GetScrollBarCtrl(int nBar) const
{
    return nBar == SB_HORZ ? m_scrollBar.get() : nullptr;
}

void WTabView::OnSize(UINT nType, int cx, int cy)
{
    if (nType != SIZE_MINIMIZED && cx > 0 && cy > 0)
        RecalcLayout();
    CWnd::OnSize(nType, cx, cy);
}

void WTabView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar && m_scrollBar && pScrollBar->m_hWnd == m_scrollBar->m_hWnd) {
        ::SendMessage(::GetParent(m_hWnd), WM_HSCROLL, MAKEWPARAM(nSBCode, nPos),
                      reinterpret_cast<LPARAM>(m_scrollBar->m_hWnd));
        return;
    }
    CWnd::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT WTabView::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_sheetTabs)
        m_tabCount = m_sheetTabs->GetTabCount();
    return 0;
}
