#include "controls/sheettabs.h"

#include "controls/behavior.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/framework/app.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/clock.h"
#include "platform/window/resload.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(WSheetTabWnd, CWnd)

BEGIN_MESSAGE_MAP(WSheetTabWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DRAWITEM()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_CONTROL_RANGE(BN_CLICKED, WSheetTabWnd::ID_PREVIOUS, WSheetTabWnd::ID_FIRST, OnButton)
    ON_CONTROL_RANGE(BN_DOUBLECLICKED, WSheetTabWnd::ID_PREVIOUS, WSheetTabWnd::ID_FIRST, OnButton)
END_MESSAGE_MAP()

namespace {

void fillSysColour(HDC dc, const RECT& r, int colour)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

int textWidth(HDC dc, const CString& text)
{
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text, text.GetLength(), &size);
    return size.cx;
}

} // namespace

void SheetTabDrawButtonFace(HDC dc, const RECT& rect, bool pressed)
{
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    UiPolyline(dc, GetStockObject(BLACK_PEN), {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l - 1, b - 1}});
    if (pressed) {
        UiPen shadow(dc, GetSysColor(COLOR_BTNSHADOW));
        UiPolyline(dc, {{l, b - 2}, {l, t + 1}, {r - 1, t + 1}});
        fillSysColour(dc, RECT{l + 1, t + 2, r - 1, b - 1}, COLOR_BTNFACE);
        return;
    }
    {
        UiPen highlight(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        UiPolyline(dc, {{l, b - 2}, {l, t + 1}, {r - 1, t + 1}});
    }
    {
        UiPen shadow(dc, GetSysColor(COLOR_BTNSHADOW));
        UiPolyline(dc, {{r - 2, t + 1}, {r - 2, b - 2}, {l - 1, b - 2}});
        UiPolyline(dc, {{r - 3, t + 2}, {r - 3, b - 3}, {l, b - 3}});
    }
    fillSysColour(dc, RECT{l + 1, t + 2, r - 3, b - 3}, COLOR_BTNFACE);
}

HFONT SheetTabMakeFont(int weight)
{
    LOGFONT lf{};
    HFONT dialogFont = UiGetDialogFont();
    if (dialogFont)
        GetObject(dialogFont, sizeof(lf), &lf);
    LONG ownWeight = lf.lfWeight;
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    lf.lfHeight = (cy * 8 - 8) / 16;
    lf.lfWeight = weight;
    if (HFONT font = CreateFontIndirect(&lf))
        return font;
    lf.lfWeight = ownWeight;
    if (HFONT font = CreateFontIndirect(&lf))
        return font;
    return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

// ---------------------------------------------------------------------------------------------
// Construction, fonts and layout

WSheetTabWnd::WSheetTabWnd()
    : m_counter(this)
{
    makeFonts();
}

WSheetTabWnd::~WSheetTabWnd()
{
    if (m_hWnd)
        DestroyWindow();
    HGDIOBJ stock = GetStockObject(ANSI_VAR_FONT);
    if (m_normalFont && m_normalFont != stock)
        DeleteObject(m_normalFont);
    if (m_boldFont && m_boldFont != stock)
        DeleteObject(m_boldFont);
    delete m_updateBehavior;
    delete m_addBefore;
    delete m_addAfter;
}

BOOL WSheetTabWnd::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          CCreateContext*)
{
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CreateEx(0, className, nullptr, dwStyle | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

void WSheetTabWnd::makeFonts()
{
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    if (cy == m_tabHeight + 1)
        return;
    m_tabHeight = cy - 1;
    m_slant = (cy - 1) / 2;
    HGDIOBJ stock = GetStockObject(ANSI_VAR_FONT);
    if (m_normalFont && m_normalFont != stock)
        DeleteObject(m_normalFont);
    if (m_boldFont && m_boldFont != stock)
        DeleteObject(m_boldFont);
    m_normalFont = SheetTabMakeFont(100);
    m_boldFont = SheetTabMakeFont(700);
    SIZE a{0, 0};
    {
        DcWindow dc(nullptr);
        DcSelect bold(dc, m_boldFont);
        GetTextExtentPoint32(dc, "A", 1, &a);
    }
    m_textTop = (m_tabHeight - a.cy) / 2 + 1;
}

int WSheetTabWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
    const RECT r{0, 0, 1, 1};
    if (!m_first.Create("|<", style, r, this, ID_FIRST) || !m_previous.Create("<", style, r, this, ID_PREVIOUS) ||
        !m_counter.Create("", style, r, this, ID_COUNTER) || !m_next.Create(">", style, r, this, ID_NEXT) ||
        !m_last.Create(">|", style, r, this, ID_LAST))
        return -1;
    LayoutButtons();
    return 0;
}

void WSheetTabWnd::LayoutButtons()
{
    if (!m_hWnd || !m_counter.m_hWnd)
        return;
    const int cx = GetSystemMetrics(SM_CXHSCROLL);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    const int w = m_counter.GetCounterWidth();
    m_first.MoveWindow(0, 0, cx, cy);
    m_previous.MoveWindow(cx - 1, 0, cx, cy);
    m_counter.MoveWindow(2 * cx - 2, 0, w, cy);
    m_next.MoveWindow(2 * cx + w - 3, 0, cx, cy);
    m_last.MoveWindow(3 * cx + w - 4, 0, cx, cy);
    m_tabOrigin = w + 4 * cx - 4;
}

void WSheetTabWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    makeFonts();
    LayoutButtons();
    recalcWidths(0);
}

void WSheetTabWnd::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CWnd::OnWindowPosChanging(lpwndpos);
    if ((lpwndpos->flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE))
        lpwndpos->cy = GetSystemMetrics(SM_CYHSCROLL);
}

void WSheetTabWnd::recalcWidths(int from)
{
    if (from < 0)
        from = 0;
    const int pad = 2 * (m_textPad + m_slant);
    DcWindow dc(m_hWnd);
    DcSelect bold(dc, m_boldFont);
    for (int k = from; k < m_count; ++k) {
        SheetTab& tab = m_tabs[static_cast<size_t>(k)];
        tab.left = k == 0 ? 0 : m_tabs[static_cast<size_t>(k - 1)].right - m_slant - 1;
        tab.right = tab.left + textWidth(dc, tab.text) + pad - 1;
    }
}

// ---------------------------------------------------------------------------------------------
// The tab list

LPCSTR WSheetTabWnd::GetTabText(int index) const
{
    if (index < 0 || index >= m_count)
        return "";
    return m_tabs[static_cast<size_t>(index)].text;
}

void WSheetTabWnd::InsertTab(int index, LPCSTR text)
{
    if (index < 0 || index > m_count)
        index = m_count;
    SheetTab tab;
    tab.text = text ? text : "";
    m_tabs.insert(m_tabs.begin() + index, tab);
    ++m_count;
    recalcWidths(index);
    if (m_hWnd)
        Invalidate(FALSE);
}

void WSheetTabWnd::SetTabText(int index, LPCSTR text)
{
    if (index < 0 || index >= m_count)
        return;
    CString& current = m_tabs[static_cast<size_t>(index)].text;
    if (current == (text ? text : ""))
        return;
    current = text ? text : "";
    recalcWidths(index);
    if (m_hWnd)
        Invalidate(FALSE);
}

void WSheetTabWnd::DeleteTab(int index)
{
    if (index < 0 || index >= m_count)
        return;
    bool several = m_count >= 2;
    m_tabs.erase(m_tabs.begin() + index);
    --m_count;
    // The current index keeps naming the same tab, so that it never points past the list.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    if (several)
        recalcWidths(index);
    if (m_firstVisible >= m_count)
        setFirstVisible(m_count - 1);
    if (m_hWnd)
        Invalidate(FALSE);
}

void WSheetTabWnd::DeleteAllTabs()
{
    m_tabs.clear();
    m_count = 0;
    m_selected = -1;
    m_firstVisible = 0;
    m_scrollOffset = 0;
    if (m_hWnd) {
        recalcWidths(0);
        Invalidate(FALSE);
    }
}

RECT WSheetTabWnd::tabRect(int index) const
{
    const SheetTab& tab = m_tabs[static_cast<size_t>(index)];
    return RECT{windowX(tab.left), 0, windowX(tab.right), m_tabHeight + 1};
}

void WSheetTabWnd::invalidateTab(int index)
{
    if (!m_hWnd || index < 0 || index >= m_count)
        return;
    RECT r = tabRect(index);
    InvalidateRect(&r, FALSE);
}

int WSheetTabWnd::SelectTab(int index)
{
    if (index == m_selected)
        return index;
    if (index == -1) {
        invalidateTab(m_selected);
        m_selected = -1;
        return -1;
    }
    if (index < 0 || index >= m_count)
        return -1;
    invalidateTab(m_selected);
    m_selected = index;
    if (m_hWnd) {
        if (m_addBefore)
            m_previous.Invalidate(FALSE);
        if (m_addAfter)
            m_next.Invalidate(FALSE);
    }
    invalidateTab(index);
    scrollIntoView(index);
    // The counter follows at once: a click behaviour may open a menu or dialog before the
    // next idle pass would bring it up to date.
    if (m_counter.m_hWnd)
        m_counter.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    return index;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

int WSheetTabWnd::visibleWidth() const
{
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    return client.right - m_tabOrigin;
}

void WSheetTabWnd::setFirstVisible(int first)
{
    // Without tabs there is nothing to show first.
    if (m_count == 0) {
        m_firstVisible = 0;
        m_scrollOffset = 0;
        return;
    }
    first = std::clamp(first, 0, m_count - 1);
    const int visible = visibleWidth();
    int limit = m_count - 1;
    int sum = 0;
    for (int k = m_count - 1; k >= 1; --k) {
        const SheetTab& tab = m_tabs[static_cast<size_t>(k)];
        sum += tab.right - tab.left;
        if (sum > visible) {
            limit = k;
            break;
        }
    }
    first = std::min(first, limit);
    m_firstVisible = first;
    m_scrollOffset = m_tabs[static_cast<size_t>(first)].left;
}

void WSheetTabWnd::ScrollTabs(int n)
{
    int before = m_scrollOffset;
    setFirstVisible(m_firstVisible + n);
    if (m_scrollOffset == before || !m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    RECT area{m_tabOrigin, client.top, client.right - 1, client.bottom};
    ScrollWindow(before - m_scrollOffset, 0, &area, &area);
}

void WSheetTabWnd::scrollIntoView(int index)
{
    if (index < m_firstVisible) {
        ScrollTabs(index - m_firstVisible);
        return;
    }
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    const int rightEdge = client.right + m_scrollOffset - m_tabOrigin;
    int beyond = 0;
    for (int k = m_firstVisible; k <= index; ++k)
        if (m_tabs[static_cast<size_t>(k)].right > rightEdge)
            ++beyond;
    if (beyond > 0)
        ScrollTabs(beyond);
}

// ---------------------------------------------------------------------------------------------
// Painting and hit testing

void WSheetTabWnd::GetTabCorners(int index, POINT corners[4]) const
{
    const SheetTab& tab = m_tabs[static_cast<size_t>(index)];
    corners[0] = POINT{windowX(tab.left), 1};
    corners[1] = POINT{windowX(tab.left + m_slant), m_tabHeight};
    corners[2] = POINT{windowX(tab.right - m_slant), m_tabHeight};
    corners[3] = POINT{windowX(tab.right), 1};
}

BOOL WSheetTabWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void WSheetTabWnd::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    fillSysColour(dc, client, COLOR_BTNFACE);
    UiLine(dc, 0, m_tabHeight, client.right, m_tabHeight);

    // The top line: the current tab's stretch in the colour of its face.
    if (m_selected >= 0 && m_selected < m_count) {
        const SheetTab& cur = m_tabs[static_cast<size_t>(m_selected)];
        UiLine(dc, 0, 0, windowX(cur.left), 0);
        {
            UiPen face(dc, GetSysColor(COLOR_APPWORKSPACE));
            UiLine(dc, windowX(cur.left), 0, windowX(cur.right) + 1, 0);
        }
        UiLine(dc, windowX(cur.right) + 1, 0, client.right, 0);
    } else {
        UiLine(dc, 0, 0, client.right, 0);
    }

    COLORREF work = GetSysColor(COLOR_APPWORKSPACE);
    bool darkText = GetRValue(work) + GetGValue(work) + GetBValue(work) / 2 >= 190;
    int oldMode = SetBkMode(dc, TRANSPARENT);
    {
        // The tab fonts selected below are put back by this guard too.
        DcSelect font(dc, m_normalFont);
        UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);

        auto drawTab = [&](int k) {
            const SheetTab& tab = m_tabs[static_cast<size_t>(k)];
            const bool current = k == m_selected;
            POINT c[4];
            GetTabCorners(k, c);
            if (current) {
                HRGN region = CreatePolygonRgn(c, 4, ALTERNATE);
                HBRUSH brush = CreateSolidBrush(work);
                FillRgn(dc, region, brush);
                DeleteObject(brush);
                DeleteObject(region);
            }
            RECT band{windowX(tab.left + m_slant), 0, windowX(tab.right - m_slant), m_tabHeight};
            SelectObject(dc, current ? m_boldFont : m_normalFont);
            SetTextColor(dc, current ? (darkText ? RGB(0, 0, 0) : RGB(255, 255, 255)) : GetSysColor(COLOR_BTNTEXT));
            ExtTextOut(dc, (band.left + band.right) / 2, m_textTop, ETO_CLIPPED, &band, tab.text, tab.text.GetLength(),
                       nullptr);
            POINT start = c[0];
            if (k != 0 && !current) {
                // Seems to pass behind its left neighbour.
                start.x += static_cast<int>(m_slant * 0.5 + 0.5);
                start.y += static_cast<int>(m_tabHeight * 0.5 + 0.5);
            }
            UiLine(dc, start.x, start.y, c[1].x, c[1].y);
            UiLine(dc, c[3].x, c[3].y, c[2].x, c[2].y);
            UiPen shadow(dc, GetSysColor(COLOR_BTNSHADOW));
            UiLine(dc, c[1].x + 1, c[1].y - 1, c[2].x, c[2].y - 1);
            if (!current)
                UiLine(dc, c[3].x - 1, c[3].y, c[2].x - 1, c[2].y);
        };
        // The current tab lies on top of its neighbours, so it is drawn last.
        int sum = 0;
        for (int k = std::max(m_firstVisible - 1, 0); k < m_count; ++k) {
            if (k != m_selected)
                drawTab(k);
            const SheetTab& tab = m_tabs[static_cast<size_t>(k)];
            sum += tab.right - tab.left;
            if (sum > client.right)
                break;
        }
        if (m_selected >= 0 && m_selected < m_count)
            drawTab(m_selected);
        SetTextAlign(dc, oldAlign);
    }
    SetBkMode(dc, oldMode);
    ::EndPaint(m_hWnd, &ps);
}

int WSheetTabWnd::HitTest(POINT point) const
{
    auto inside = [&](int k) {
        POINT c[4];
        GetTabCorners(k, c);
        HRGN region = CreatePolygonRgn(c, 4, ALTERNATE);
        BOOL hit = PtInRegion(region, point.x, point.y);
        DeleteObject(region);
        return hit != FALSE;
    };
    if (m_selected >= 0 && m_selected < m_count && inside(m_selected))
        return m_selected;
    RECT client{0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    int sum = 0;
    for (int k = std::max(m_firstVisible - 1, 0); k < m_count; ++k) {
        if (inside(k))
            return k;
        const SheetTab& tab = m_tabs[static_cast<size_t>(k)];
        sum += tab.right - tab.left;
        if (sum > client.right)
            break;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Clicks, buttons and behaviours

void WSheetTabWnd::runBehavior(WBehavior* pBehavior)
{
    if (WTabBehavior* tabBehavior = dynamic_cast<WTabBehavior*>(pBehavior))
        tabBehavior->SetSheetTabs(this);
    pBehavior->Run();
}

void WSheetTabWnd::clickTab(int index, UINT flags, POINT point, int kind)
{
    HWND self = m_hWnd;
    m_lastClick = SheetTabClick{flags, point.x, point.y, kind == 1 ? 1 : 0, index};
    if (index != -1)
        SelectTab(index);
    WBehavior* behavior = nullptr;
    if (m_updateBehavior)
        behavior = kind == 0 ? m_updateBehavior->GetLeftClickBehavior()
                   : kind == 1 ? m_updateBehavior->GetDoubleClickBehavior()
                               : m_updateBehavior->GetRightClickBehavior();
    if (behavior && index != -1)
        runBehavior(behavior);
    else
        ::SendMessage(::GetParent(self), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(self), NOTIFY_CLICK),
                      reinterpret_cast<LPARAM>(self));
    if (!::IsWindow(self))
        return;
    m_lastClick = SheetTabClick{};
}

void WSheetTabWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    clickTab(HitTest(point), nFlags, point, 0);
    if (m_hWnd)
        CWnd::OnLButtonDown(nFlags, point);
}

void WSheetTabWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    clickTab(HitTest(point), nFlags, point, 1);
    if (m_hWnd)
        CWnd::OnLButtonDblClk(nFlags, point);
}

void WSheetTabWnd::OnRButtonDown(UINT nFlags, CPoint point)
{
    clickTab(HitTest(point), nFlags, point, 2);
    if (m_hWnd)
        CWnd::OnRButtonDown(nFlags, point);
}

void WSheetTabWnd::OnButton(UINT nID)
{
    if (CWnd* main = AfxGetMainWnd())
        if (main->m_hWnd)
            main->SetFocus();
    switch (nID) {
    case ID_PREVIOUS:
        if (firstIsCurrent() && m_addBefore)
            m_addBefore->Run();
        else
            ScrollTabs(-1);
        break;
    case ID_NEXT:
        if (lastIsCurrent() && m_addAfter)
            m_addAfter->Run();
        else
            ScrollTabs(+1);
        break;
    case ID_FIRST:
        clickTab(m_count > 0 ? 0 : -1, 0, POINT{0, 0}, 0);
        break;
    case ID_LAST:
        clickTab(m_count > 0 ? std::max(m_count - 1, 0) : -1, 0, POINT{0, 0}, 0);
        break;
    case ID_COUNTER:
        m_counter.RunGoto();
        break;
    default:
        break;
    }
}

void WSheetTabWnd::SetTabBehavior(WUpdateTabBehavior* pBehavior)
{
    if (pBehavior == m_updateBehavior)
        return;
    delete m_updateBehavior;
    m_updateBehavior = pBehavior;
    if (pBehavior)
        pBehavior->SetSheetTabs(this);
}

void WSheetTabWnd::SetGotoBehavior(WBehavior* pBehavior)
{
    m_counter.SetGotoBehavior(pBehavior);
}

void WSheetTabWnd::SetAddBehaviors(WBehavior* pBefore, WBehavior* pAfter)
{
    if (pBefore != m_addBefore)
        delete m_addBefore;
    if (pAfter != m_addAfter)
        delete m_addAfter;
    m_addBefore = pBefore;
    m_addAfter = pAfter;
    if (m_hWnd) {
        m_previous.Invalidate(FALSE);
        m_next.Invalidate(FALSE);
    }
}

LRESULT WSheetTabWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (IsWindowVisible() && m_updateBehavior) {
        HWND self = m_hWnd;
        runBehavior(m_updateBehavior);
        if (!::IsWindow(self))
            return 0;
    }
    bool last = lastIsCurrent();
    bool first = firstIsCurrent();
    if (last != m_sawLastCurrent)
        m_next.Invalidate(FALSE);
    if (first != m_sawFirstCurrent)
        m_previous.Invalidate(FALSE);
    m_sawLastCurrent = last;
    m_sawFirstCurrent = first;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Button faces and auto-repeat

UINT WSheetTabWnd::previousGlyph() const
{
    return firstIsCurrent() && m_addBefore ? GLYPH_ADD : GLYPH_PREVIOUS;
}

UINT WSheetTabWnd::nextGlyph() const
{
    return lastIsCurrent() && m_addAfter ? GLYPH_ADD : GLYPH_NEXT;
}

void WSheetTabWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
{
    if (static_cast<UINT>(nIDCtl) == ID_COUNTER) {
        m_counter.DrawItem(lpDIS);
        return;
    }
    if (lpDIS->itemAction == ODA_FOCUS)
        return;
    bool pressed = lpDIS->itemAction == ODA_SELECT && (lpDIS->itemState & ODS_SELECTED) &&
                   !(lpDIS->itemState & ODS_DISABLED);
    if (lpDIS->itemAction == ODA_SELECT) {
        if (pressed) {
            m_pressTick = GetTickCount();
            m_timerId = SetTimer(lpDIS->CtlID, REPEAT_PERIOD);
        } else {
            KillTimer(lpDIS->CtlID);
            m_timerId = 0;
        }
    }
    HDC dc = lpDIS->hDC;
    const RECT& r = lpDIS->rcItem;
    SheetTabDrawButtonFace(dc, r, pressed);
    UINT glyph = 0;
    switch (lpDIS->CtlID) {
    case ID_FIRST: glyph = GLYPH_FIRST; break;
    case ID_PREVIOUS: glyph = previousGlyph(); break;
    case ID_NEXT: glyph = nextGlyph(); break;
    case ID_LAST: glyph = GLYPH_LAST; break;
    default: break;
    }
    HBITMAP bitmap = glyph ? ::LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(glyph)) : nullptr;
    if (!bitmap)
        return;
    HDC memory = CreateCompatibleDC(dc);
    {
        DcSelect glyphBitmap(memory, bitmap);
        int shift = pressed ? 1 : 0;
        BitBlt(dc, r.left + (r.right - r.left - GLYPH_SIZE) / 2 + shift,
               r.top + (r.bottom - r.top - GLYPH_SIZE) / 2 + shift, GLYPH_SIZE, GLYPH_SIZE, memory, 0, 0, SRCAND);
    }
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void WSheetTabWnd::OnTimer(UINT_PTR nIDEvent)
{
    // A step queued before the release is not taken after it.
    if (m_timerId == 0 || nIDEvent != m_timerId || GetTickCount() - m_pressTick <= REPEAT_DELAY)
        return;
    if (nIDEvent == ID_PREVIOUS)
        ScrollTabs(-1);
    else if (nIDEvent == ID_NEXT)
        ScrollTabs(+1);
}
