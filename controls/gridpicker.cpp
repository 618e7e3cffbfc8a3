#include "controls/gridpicker.h"

#include "controls/gridzoomwnd.h"
#include "foundation/look3d.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/msgmap.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(WGridPicker, CWnd)

BEGIN_MESSAGE_MAP(WGridPicker, CWnd)
    ON_WM_CREATE()
    ON_WM_WINDOWPOSCHANGING()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_ENABLE()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

namespace {

enum { PEN_SHADOW, PEN_TEXT, PEN_HIGHLIGHT, PEN_FACE, PEN_FACE2 };

int ceilDiv(int a, int b)
{
    return b <= 0 ? 0 : (a + b - 1) / b;
}

// Closed outline whose corners are (l, t) and (r, b), both included.
void gridOutline(HDC hdc, HPEN pen, int l, int t, int r, int b)
{
    UiPolyline(hdc, pen, {{l, t}, {l, b}, {r, b}, {r, t}, {l, t}});
}

// The sunken well of frame kind 8 around the cell rectangle.
void gridWell(HDC hdc, const HPEN* pens, const RECT& rc)
{
    const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
    UiPolyline(hdc, pens[PEN_SHADOW], {{L, B - 2}, {L, T}, {R - 2, T}});
    UiPolyline(hdc, pens[PEN_TEXT], {{L + 1, B - 3}, {L + 1, T + 1}, {R - 3, T + 1}});
    UiPolyline(hdc, pens[PEN_FACE], {{L + 1, B - 2}, {R - 3, B - 2}, {R - 3, T + 1}});
    UiPolyline(hdc, pens[PEN_HIGHLIGHT], {{L, B - 1}, {R - 2, B - 1}, {R - 2, T - 1}});
    UiPolyline(hdc, pens[PEN_FACE2], {{L - 1, T - 1}, {L - 1, B}, {R - 1, B}, {R - 1, T - 1}, {L - 1, T - 1}});
}

// The five pens of the frames: button shadow, text, highlight, face and face.
void gridCreatePens(HPEN* pens)
{
    static const int colours[5] = {COLOR_BTNSHADOW, COLOR_BTNTEXT, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE, COLOR_BTNFACE};
    for (int i = 0; i < 5; ++i)
        pens[i] = ::CreatePen(PS_SOLID, 1, ::GetSysColor(colours[i]));
}

// The flat frame of kind 4.
void gridFlatFrame(HDC hdc, HPEN pen, const RECT& rc)
{
    UiPolyline(hdc, pen, {{rc.left, rc.top - 1}, {rc.left, rc.bottom}, {rc.right, rc.bottom}, {rc.right, rc.top - 1}});
}

} // namespace

void GridPickerDrawWell(HDC hdc, const RECT& cell)
{
    HPEN pens[5];
    gridCreatePens(pens);
    gridWell(hdc, pens, cell);
    for (HPEN pen : pens)
        ::DeleteObject(pen);
}

WGridPicker::WGridPicker()
    : m_pHScrollBar(std::make_unique<CScrollBar>()), m_pVScrollBar(std::make_unique<CScrollBar>())
{
    createPens();
}

WGridPicker::~WGridPicker()
{
    HideZoom();
    m_pHScrollBar.reset();
    m_pVScrollBar.reset();
    deletePens();
}

void WGridPicker::createPens()
{
    gridCreatePens(m_pens);
}

void WGridPicker::deletePens()
{
    for (HPEN& pen : m_pens) {
        if (pen)
            ::DeleteObject(pen);
        pen = nullptr;
    }
}

void WGridPicker::PostNcDestroy()
{
    if (m_autoDelete)
        delete this;
}

void WGridPicker::Notify(UINT code)
{
    ::SendMessage(m_hNotifyWnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

void WGridPicker::NotifyParent(UINT code, LPARAM lParam)
{
    ::SendMessage(::GetParent(m_hWnd), WM_GRIDPICKER, code, lParam);
}

// ---------------------------------------------------------------------------------------------
// Creation and set-up

BOOL WGridPicker::Create(LPCSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_hNotifyWnd = AfxGetSafeHwnd(parent);
    m_clientRect = rect;
    LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, className, nullptr, style, rect, parent, id))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    return TRUE;
}

int WGridPicker::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A window made again for the same object gets a new scroll bar.
    if ((!m_scrollBarCreated || m_pVScrollBar->m_hWnd == nullptr) && !createScrollBar())
        return -1;
    return 0;
}

BOOL WGridPicker::createScrollBar()
{
    m_scrollBarCreated = TRUE;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    RECT bar{client.right, 0, client.right, client.bottom};
    return m_pVScrollBar->Create(WS_CHILD | SBS_VERT | SBS_RIGHTALIGN, bar, this, IDC_VSCROLL);
}

void WGridPicker::placeScrollBar()
{
    if (m_pVScrollBar->m_hWnd == nullptr)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int width = ::GetSystemMetrics(SM_CXVSCROLL);
    m_pVScrollBar->MoveWindow(client.right - width, 0, width, client.bottom - client.top, TRUE);
}

int WGridPicker::scrollMax() const
{
    if (m_leadingCount == 0)
        return ceilDiv(m_count, m_columns) - m_rows;
    return m_columns > 1 ? ceilDiv(m_count - m_rows * m_columns, m_columns - 1) : 0;
}

BOOL WGridPicker::CreateHScrollBar()
{
    if (m_pHScrollBar->m_hWnd != nullptr)
        return TRUE;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    return m_pHScrollBar->Create(WS_CHILD | SBS_HORZ | SBS_BOTTOMALIGN, client, this, IDC_HSCROLL);
}

int WGridPicker::ScrollColumnsTo(UINT nSBCode, UINT nPos, int page)
{
    int minimum = 0;
    int maximum = 0;
    if (m_pHScrollBar->m_hWnd != nullptr)
        m_pHScrollBar->GetScrollRange(&minimum, &maximum);
    int position = m_scrollPos;
    bool atEnd = false;
    switch (nSBCode) {
    case SB_LINELEFT:
        atEnd = --position < 0;
        break;
    case SB_LINERIGHT:
        atEnd = ++position > maximum;
        break;
    case SB_PAGELEFT: position -= page; break;
    case SB_PAGERIGHT: position += page; break;
    case SB_THUMBTRACK: position = static_cast<short>(nPos); break;
    default: break;
    }
    m_scrollPos = std::clamp(position, 0, std::max(maximum, 0));
    if (m_pHScrollBar->m_hWnd != nullptr)
        m_pHScrollBar->SetScrollPos(m_scrollPos, TRUE);
    return atEnd ? -1 : m_scrollPos;
}

void WGridPicker::updateScrollBar()
{
    if (m_pVScrollBar->m_hWnd == nullptr)
        return;
    if (m_rows * m_columns >= m_count) {
        // An empty range too, so that scroll requests find nothing to scroll.
        m_pVScrollBar->SetScrollRange(0, 0, FALSE);
        m_pVScrollBar->ShowWindow(SW_HIDE);
        return;
    }
    m_pVScrollBar->ShowWindow(SW_SHOW);
    m_pVScrollBar->SetScrollRange(0, std::max(scrollMax(), 0), TRUE);
    m_scrollPos = 0;
}

void WGridPicker::resizeToLayout(BOOL addBorder)
{
    int width = m_clientRect.right - m_clientRect.left;
    int height = m_clientRect.bottom - m_clientRect.top;
    if (addBorder) {
        if (GetStyle() & (WS_BORDER | WS_DLGFRAME)) {
            width += ::GetSystemMetrics(SM_CXBORDER);
            height += ::GetSystemMetrics(SM_CYBORDER);
        }
        ++width;
        ++height;
    }
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WGridPicker::applySetUp(BOOL addBorder)
{
    m_frameKind = (m_style & GPS_FLATFRAMES) ? 4 : (m_style & GPS_WELLS) ? 8 : m_frameKind;
    m_leadingCell = (m_style & GPS_LEADINGCELL) != 0;
    m_leadingCount = m_leadingCell ? 1 : 0;
    m_count += m_leadingCount;
    CalcLayout(&m_clientRect);
    resizeToLayout(addBorder);
    if (!m_scrollBarCreated)
        createScrollBar();
    if (m_scrollBarMode == 2) {
        updateScrollBar();
        placeScrollBar();
    }
}

int WGridPicker::InitGrid(const GridPickerInit& init)
{
    if (m_hNotifyWnd == nullptr)
        m_hNotifyWnd = ::GetParent(m_hWnd);
    m_cellWidth = init.cellWidth;
    m_cellHeight = init.cellHeight;
    m_rows = init.rows;
    m_columns = init.columns;
    m_count = init.count;
    m_first = init.first;
    m_style = init.style;
    m_marginX = init.marginX;
    m_marginY = init.marginY;
    m_userData = init.userData;
    m_drawProc = init.drawProc;
    ::GetClientRect(m_hWnd, &m_clientRect);
    applySetUp(FALSE);
    return 1;
}

int WGridPicker::InitSquareGrid(const GridPickerSquareInit& init)
{
    if (m_hNotifyWnd == nullptr)
        m_hNotifyWnd = ::GetParent(m_hWnd);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int size = std::max(init.cellSize, 1);
    m_cellWidth = size;
    m_cellHeight = size;
    m_rows = init.rows != 0 ? init.rows : (client.bottom - client.top) / size;
    m_columns = init.columns != 0 ? init.columns : (client.right - client.left) / size;
    m_count = init.count;
    m_style = init.style;
    m_userData = init.userData;
    m_drawProc = init.drawProc;
    m_pContextMenu = init.contextMenu;
    m_first = 0;
    m_marginX = 0;
    m_marginY = 0;
    m_clientRect = client;
    applySetUp(TRUE);
    if (m_style & GPS_ZOOM) {
        m_zoomEnabled = TRUE;
        m_zoomPercent = 100;
    }
    UpdateWindow();
    return 1;
}

void WGridPicker::SetCount(int n)
{
    m_selected = m_leadingCount;
    m_first = 0;
    m_count = n + m_leadingCount;
    if (m_rows != 1 && m_columns > 0)
        m_rows = std::min(m_rows, ceilDiv(n, m_columns));
    updateScrollBar();
    if (m_pVScrollBar->m_hWnd != nullptr)
        m_pVScrollBar->SetScrollPos(m_scrollPos, TRUE);
}

void WGridPicker::SetZoom(BOOL enabled, int percent)
{
    if (!(m_style & GPS_ZOOM))
        return;
    m_zoomEnabled = enabled;
    m_zoomPercent = std::max(percent, 100);
}

int WGridPicker::HideZoom()
{
    if (m_pZoomWnd != nullptr) {
        m_pZoomWnd->DestroyWindow();
        delete m_pZoomWnd;
        m_pZoomWnd = nullptr;
    }
    m_zoomShown = FALSE;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void WGridPicker::CalcLayout(RECT* rect)
{
    int W = rect->right - rect->left;
    const int H = rect->bottom - rect->top;
    const int scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int border = ::GetSystemMetrics(SM_CYBORDER);
    if (m_rows * m_columns < m_count || m_rows == 1)
        W -= scrollWidth;
    int gridWidth = m_cellWidth + 2 * border;
    for (int n = m_columns; n >= 1; --n) {
        int w = n * m_cellWidth + 2 * border;
        if (w <= W) {
            m_columns = n;
            gridWidth = w;
            break;
        }
    }
    rect->right = rect->left + gridWidth;
    int gridHeight = m_cellHeight;
    for (int n = m_rows; n >= 1; --n) {
        int h = n * m_cellHeight;
        if (h <= H) {
            m_rows = n;
            gridHeight = h;
            break;
        }
    }
    rect->bottom = rect->top + gridHeight;
    if (m_rows == 1)
        rect->right = rect->left + gridWidth + m_marginX + m_marginY;
    if (m_columns == 1)
        rect->bottom = rect->top + gridHeight + m_marginX + m_marginY;
    if (m_rows * m_columns < m_count || m_rows == 1) {
        if (m_rows != 1)
            m_scrollBarMode = 2;
        rect->right += scrollWidth;
    }
}

void WGridPicker::GetGridRect(RECT* rect)
{
    *rect = m_clientRect;
    if (m_scrollBarMode == 2)
        rect->right -= ::GetSystemMetrics(SM_CXVSCROLL);
}

void WGridPicker::positionRect(int position, RECT* rect) const
{
    const int columns = std::max(m_columns, 1);
    const int rows = std::max(m_rows, 1);
    const int row = m_columnMajor ? position % rows : position / columns;
    const int column = m_columnMajor ? position / rows : position % columns;
    rect->left = column * m_cellWidth + 1;
    rect->right = rect->left + m_cellWidth;
    rect->top = row * m_cellHeight + 1;
    rect->bottom = row * m_cellHeight + m_cellHeight;
    if (m_rows == 1) {
        rect->left += m_marginX;
        rect->right += m_marginX;
    }
    if (m_columns == 1) {
        rect->top += m_marginX;
        rect->bottom += m_marginX;
    }
}

void WGridPicker::GetCellRect(int position, RECT* rect)
{
    const int shown = std::min(m_rows * m_columns, m_count - m_first);
    if (position < 0 || position >= shown) {
        ::SetRectEmpty(rect);
        return;
    }
    positionRect(position, rect);
}

int WGridPicker::PositionOf(int index) const
{
    if (m_leadingCell && index == 0)
        return 0;
    int position = index - m_first;
    // Cells scrolled under the pinned leading cell are not shown.
    if (m_leadingCell && position <= 0)
        return -1;
    return position;
}

bool WGridPicker::isVisible(int index) const
{
    if (index < 0)
        return false;
    const int position = PositionOf(index);
    return position >= 0 && position < std::min(m_rows * m_columns, m_count - m_first);
}

int WGridPicker::HitTest(int x, int y)
{
    const int x0 = m_rows == 1 ? m_marginX : 0;
    const int y0 = m_columns == 1 ? m_marginX : 0;
    int column = -1;
    for (int c = 0; c < m_columns; ++c)
        if (x <= x0 + (c + 1) * m_cellWidth) {
            column = c;
            break;
        }
    int row = -1;
    for (int r = 0; r < m_rows; ++r)
        if (y <= y0 + (r + 1) * m_cellHeight) {
            row = r;
            break;
        }
    if (column < 0 || row < 0)
        return -1;
    int index = m_columnMajor ? row + m_rows * column : row * m_columns + column;
    if (!(m_leadingCell && index == 0))
        index += m_first;
    return index >= m_count ? -1 : index;
}

void WGridPicker::hitCellRect(int index, RECT* rect)
{
    GetCellRect(PositionOf(index), rect);
    if (m_frameKind == 8)
        ::InflateRect(rect, -2, -2);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void WGridPicker::PrepareDC(HDC hdc)
{
    ::SetMapMode(hdc, MM_TEXT);
    ::SetWindowOrgEx(hdc, 0, 0, nullptr);
    ::SetViewportOrgEx(hdc, 0, 0, nullptr);
    ::SetStretchBltMode(hdc, COLORONCOLOR);
}

void WGridPicker::DrawLeadingCell(HDC hdc, RECT r)
{
    r.bottom += 1;
    HPEN wide = ::CreatePen(PS_SOLID, 2, ::GetSysColor(COLOR_BTNFACE));
    HPEN thin = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    {
        DcSelect brush(hdc, ::GetStockObject(WHITE_BRUSH));
        DcSelect nullPen(hdc, ::GetStockObject(NULL_PEN));
        ::Rectangle(hdc, r.left, r.top, r.right, r.bottom);
        for (HPEN pen : {wide, thin}) {
            // The guard above puts the first pen back.
            ::SelectObject(hdc, pen);
            ::MoveToEx(hdc, r.left, r.top, nullptr);
            ::LineTo(hdc, r.right, r.bottom);
            ::MoveToEx(hdc, r.left - 2, r.bottom, nullptr);
            ::LineTo(hdc, r.right, r.top - 2);
        }
    }
    ::DeleteObject(wide);
    ::DeleteObject(thin);
}

void WGridPicker::DrawCell(HDC hdc, int index, int left, int top, int right, int bottom)
{
    RECT rc{left, top, right, bottom};
    if (m_drawProc != nullptr) {
        m_drawProc(hdc, &rc, index, m_userData);
        return;
    }
    if (m_style != GPS_NUMBERS)
        return;
    ::Rectangle(hdc, left, top, right, bottom);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", index);
    const int length = static_cast<int>(std::strlen(text));
    SIZE size{0, 0};
    ::GetTextExtentPoint32(hdc, text, length, &size);
    const int x = left + (right - left) / 2 - size.cx / 2;
    const int y = top + (bottom - top) / 2 - size.cy / 2;
    ::ExtTextOut(hdc, x, y, ETO_CLIPPED, &rc, text, static_cast<UINT>(length), nullptr);
}

void WGridPicker::DrawCells(HDC hdc)
{
    RECT paint;
    ::GetClipBox(hdc, &paint);
    DcSelect nullPen(hdc, ::GetStockObject(NULL_PEN));
    HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    const int positions = m_rows * m_columns;
    for (int position = 0; position < positions; ++position) {
        RECT cell;
        positionRect(position, &cell);
        RECT meet;
        if (!::IntersectRect(&meet, &cell, &paint))
            continue;
        const bool leading = m_leadingCell && position == 0;
        const int index = leading ? 0 : position + m_first;
        if (index >= m_count) {
            ::FillRect(hdc, &cell, face);
            continue;
        }
        RECT content = cell;
        if (m_frameKind == 8)
            ::InflateRect(&content, -2, -2);
        if (leading)
            DrawLeadingCell(hdc, content);
        else
            DrawCell(hdc, index - m_leadingCount, content.left, content.top, content.right, content.bottom);
        if (m_frameKind == 4)
            gridFlatFrame(hdc, m_pens[PEN_FACE], cell);
        else if (m_frameKind == 8)
            gridWell(hdc, m_pens, cell);
    }
}

void WGridPicker::DrawSelection(HDC hdc, int index, BOOL on)
{
    RECT rc;
    GetCellRect(PositionOf(index), &rc);
    if (::IsRectEmpty(&rc))
        return;
    DcSelect nullBrush(hdc, ::GetStockObject(NULL_BRUSH));
    if (m_frameKind == 4) {
        const int L = rc.left, T = rc.top - 1, R = rc.right, B = rc.bottom;
        HPEN black = static_cast<HPEN>(::GetStockObject(BLACK_PEN));
        gridOutline(hdc, on ? black : m_pens[PEN_FACE], L, T, R, B);
        DcRop2 inverting(hdc, R2_NOTXORPEN);
        gridOutline(hdc, black, L + 1, T + 1, R - 1, B - 1);
    } else if (m_frameKind == 8) {
        const int L = rc.left - 1, T = rc.top - 1, R = rc.right, B = rc.bottom + 1;
        if (on) {
            gridOutline(hdc, m_pens[PEN_TEXT], L, T, R - 1, B - 1);
            gridOutline(hdc, m_pens[PEN_HIGHLIGHT], L + 1, T + 1, R - 2, B - 2);
            gridOutline(hdc, m_pens[PEN_TEXT], L + 2, T + 2, R - 3, B - 3);
        } else {
            gridOutline(hdc, m_pens[PEN_FACE], L, T, R - 1, B - 1);
            const int l = L + 1, t = T + 1, r = R - 1, b = B - 2;
            UiPolyline(hdc, m_pens[PEN_SHADOW], {{l, b - 1}, {l, t}, {r - 1, t}});
            UiPolyline(hdc, m_pens[PEN_TEXT], {{l + 1, b - 2}, {l + 1, t + 1}, {r - 3, t + 1}});
            UiPolyline(hdc, m_pens[PEN_FACE], {{l + 1, b - 1}, {r - 2, b - 1}, {r - 2, t}});
            UiPolyline(hdc, m_pens[PEN_HIGHLIGHT], {{l, b}, {r - 1, b}, {r - 1, t - 1}});
        }
    }
}

void WGridPicker::markOn(HDC hdc)
{
    if (m_markDrawn || m_selected < 0)
        return;
    DrawSelection(hdc, m_selected, TRUE);
    m_markDrawn = TRUE;
}

void WGridPicker::markOff(HDC hdc)
{
    if (!m_markDrawn)
        return;
    if (m_selected >= 0)
        DrawSelection(hdc, m_selected, FALSE);
    m_markDrawn = FALSE;
}

void WGridPicker::toggleFocusRect(HDC hdc)
{
    if (m_selected < 0)
        return;
    RECT rc;
    GetCellRect(PositionOf(m_selected), &rc);
    if (::IsRectEmpty(&rc))
        return;
    rc.right -= 1;
    ::DrawFocusRect(hdc, &rc);
}

void WGridPicker::moveSelection(int index)
{
    DcWindow hdc(m_hWnd);
    markOff(hdc);
    m_selected = index;
    if (::IsWindowEnabled(m_hWnd))
        markOn(hdc);
}

void WGridPicker::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (m_selected == -1)
        m_selected = 0;
    PrepareDC(hdc);
    if (IsWindowEnabled()) {
        DrawCells(hdc);
        m_markDrawn = FALSE;
        markOn(hdc);
    } else {
        HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
        DcSelect nullPen(hdc, ::GetStockObject(NULL_PEN));
        const int positions = m_rows * m_columns;
        const int shown = std::min(positions, m_count - m_first);
        for (int position = 0; position < shown; ++position) {
            RECT cell;
            positionRect(position, &cell);
            RECT content = cell;
            if (m_frameKind == 8)
                ::InflateRect(&content, -2, -2);
            ::FillRect(hdc, &content, face);
            if (m_frameKind == 4)
                gridFlatFrame(hdc, m_pens[PEN_FACE], cell);
            else if (m_frameKind == 8)
                gridWell(hdc, m_pens, cell);
        }
        // The rest of the last row after the last cell.
        if (shown > 0 && shown < positions && m_columns > 0 && shown % m_columns != 0) {
            RECT last;
            positionRect(shown - 1, &last);
            RECT rest{last.right, last.top, m_columns * m_cellWidth + 2, last.bottom + 1};
            DcSelect brush(hdc, ::GetStockObject(LTGRAY_BRUSH));
            ::Rectangle(hdc, rest.left, rest.top, rest.right, rest.bottom);
        }
        m_markDrawn = FALSE;
    }
    ::EndPaint(m_hWnd, &ps);
}

BOOL WGridPicker::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Mouse

void WGridPicker::zoomRect(int index, RECT* rect)
{
    GetCellRect(PositionOf(index), rect);
    const int dx = (m_zoomPercent - 100) * (rect->right - rect->left) / 100;
    const int dy = (m_zoomPercent - 100) * (rect->bottom - rect->top) / 100;
    ::InflateRect(rect, dx, dy);
    RECT window;
    GetWindowRect(&window);
    ::OffsetRect(rect, window.left, window.top);
}

void WGridPicker::showZoom(int index)
{
    if (index < 0)
        return;
    RECT rect;
    zoomRect(index, &rect);
    if (m_pZoomWnd == nullptr) {
        auto* zoom = new WGridZoomWnd;
        if (!zoom->Create(index - m_leadingCount, rect, this)) {
            delete zoom;
            return;
        }
        m_pZoomWnd = zoom;
        m_zoomShown = TRUE;
    } else {
        m_pZoomWnd->MoveTo(index - m_leadingCount, POINT{rect.left, rect.top});
    }
}

void WGridPicker::OnLButtonDown(UINT, CPoint point)
{
    const int index = HitTest(point.x, point.y);
    if (index == -1)
        return;
    m_buttonFlag = 1;
    m_tracking = TRUE;
    SetCapture();
    m_pressed = TRUE;
    m_dragFlag = FALSE;
    moveSelection(index);
    if ((m_style & GPS_ZOOM) && m_zoomEnabled)
        showZoom(m_hoverIndex >= 0 ? m_hoverIndex : index);
    Default();
}

void WGridPicker::OnMouseMove(UINT nFlags, CPoint point)
{
    m_dragFlag = FALSE;
    if (nFlags & MK_LBUTTON) {
        if (m_style & GPS_DRAGMOVE)
            ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
        if ((m_style & GPS_ZOOM) && m_zoomEnabled && m_pZoomWnd != nullptr) {
            ::SetCursor(nullptr);
            showZoom(HitTest(point.x, point.y));
        }
        m_dragFlag = TRUE;
    } else {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    }
    if (m_tracking) {
        GetClientRect(&m_trackRect);
        const bool barShown = m_pVScrollBar->m_hWnd != nullptr && m_pVScrollBar->IsWindowVisible();
        if (barShown && point.y < m_trackRect.top)
            SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        else if (barShown && point.y >= m_trackRect.bottom)
            SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        if (!(m_style & GPS_DRAGMOVE))
            moveSelection(HitTest(point.x, point.y));
    }
    m_hoverIndex = HitTest(point.x, point.y);
    RECT client;
    GetClientRect(&client);
    if (m_hoverIndex != -1 && ::PtInRect(&client, point)) {
        if (!(m_leadingCell && m_hoverIndex == 0))
            NotifyParent(GPN_HOVER, MAKELPARAM(m_hoverIndex - m_leadingCount, 0));
        OnCellHover();
    }
}

void WGridPicker::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    RECT client;
    GetClientRect(&client);
    const int index = HitTest(point.x, point.y);
    if (!::PtInRect(&client, point) || index == -1)
        return;
    m_tracking = FALSE;
    if (m_dragFlag && (m_style & GPS_DRAGMOVE)) {
        m_dragFlag = FALSE;
        if (index != m_selected) {
            const int from = m_selected - m_leadingCount;
            const int to = index - m_leadingCount;
            NotifyParent(GPN_MOVED, MAKELPARAM(from, to));
            OnMoveCell(from, to);
            if (!::IsWindow(m_hWnd))
                return;
            DcWindow hdc(m_hWnd);
            m_markDrawn = FALSE;
            markOn(hdc);
        }
    }
    if (m_pressed) {
        m_pressed = FALSE;
        // The mark follows the selection to where the button went up.
        if (index != m_selected)
            moveSelection(index);
        if (m_leadingCell && m_selected == 0) {
            m_leadingChosen = TRUE;
            OnLeadingCellChosen();
        }
        if (::IsWindow(m_hWnd) && m_selected < m_count) {
            NotifyParent(GPN_CLICKED, MAKELPARAM(m_selected - m_leadingCount, m_buttonFlag));
            if (!m_leadingChosen)
                OnCellChosen();
        }
        m_leadingChosen = FALSE;
    }
    if ((m_style & GPS_ZOOM) && m_zoomEnabled)
        HideZoom();
    Default();
}

void WGridPicker::OnLButtonDblClk(UINT, CPoint)
{
    OnCellDoubleClick();
    Default();
}

void WGridPicker::OnRButtonDown(UINT, CPoint point)
{
    m_buttonFlag = 0;
    const int index = HitTest(point.x, point.y);
    moveSelection(index);
    m_rightClicked = index;
    Default();
}

void WGridPicker::OnRButtonUp(UINT, CPoint point)
{
    m_buttonFlag = 0;
    m_rightClicked = HitTest(point.x, point.y);
    const bool leading = m_leadingCell && m_rightClicked == 0;
    NotifyParent(GPN_CLICKED, MAKELPARAM(m_rightClicked - m_leadingCount, 0));
    if ((m_style & GPS_RIGHTCLICK) && m_rightClicked != -1) {
        RECT cell;
        hitCellRect(m_rightClicked, &cell);
        if (::PtInRect(&cell, point)) {
            if (leading)
                OnLeadingCellRightClick();
            else
                OnCellRightClick();
        }
    }
    if (::IsWindow(m_hWnd))
        Default();
}

WGridPicker::ContextMenuAction WGridPicker::ContextMenuActionAt(CPoint pos)
{
    if (::GetCapture() != nullptr)
        return ContextMenuAction::Ignore;
    if (m_pContextMenu == nullptr)
        return ContextMenuAction::Default;
    if (m_style & GPS_RIGHTCLICK) {
        POINT client = pos;
        ScreenToClient(&client);
        const int index = HitTest(client.x, client.y);
        if (index != -1) {
            RECT cell;
            hitCellRect(index, &cell);
            if (::PtInRect(&cell, client))
                return ContextMenuAction::Default;
        }
    }
    return ContextMenuAction::Menu;
}

void WGridPicker::OnContextMenu(CWnd*, CPoint pos)
{
    const ContextMenuAction action = ContextMenuActionAt(pos);
    if (action == ContextMenuAction::Default)
        Default();
    if (action != ContextMenuAction::Menu)
        return;
    HMENU popup = ::GetSubMenu(m_pContextMenu->GetSafeHmenu(), 0);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, pos.x, pos.y, 0, m_hNotifyWnd, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and scrolling

UINT WGridPicker::OnGetDlgCode()
{
    return DLGC_WANTARROWS;
}

void WGridPicker::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    int target = m_selected;
    int scroll = -1;
    switch (nChar) {
    case VK_PRIOR:
        if (m_first > 0)
            SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        return;
    case VK_NEXT:
        if (m_rows * m_columns + m_first <= m_count)
            SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
        return;
    case VK_END:
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        return;
    case VK_HOME:
        SendMessage(WM_VSCROLL, SB_TOP, 0);
        return;
    case VK_LEFT:
        target = std::max(m_selected - 1, 0);
        if (!isVisible(target))
            scroll = SB_LINEUP;
        break;
    case VK_RIGHT:
        target = std::min(m_selected + 1, m_count - 1);
        if (!isVisible(target))
            scroll = SB_LINEDOWN;
        break;
    case VK_UP:
        target = m_selected - m_columns;
        if (!isVisible(target)) {
            target += m_leadingCount;
            scroll = SB_LINEUP;
        }
        target = std::max(target, 0);
        break;
    case VK_DOWN:
        target = m_selected + m_columns;
        if (!isVisible(target)) {
            target -= m_leadingCount;
            scroll = SB_LINEDOWN;
        }
        target = std::min(target, m_count - 1);
        break;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    moveSelectionByKey(target, [this, scroll] {
        if (scroll == -1)
            return;
        const int delta = scroll == SB_LINEUP ? -1 : 1;
        const int maximum = std::max(scrollMax(), 0);
        const int clamped = std::clamp(delta, -m_scrollPos, maximum - m_scrollPos);
        if (clamped != 0)
            scrollRows(clamped);
    });
}

void WGridPicker::moveSelectionByKey(int target, const std::function<void()>& bringIntoView)
{
    const bool focused = ::GetFocus() == m_hWnd;
    {
        DcWindow hdc(m_hWnd);
        if (focused)
            toggleFocusRect(hdc);
        markOff(hdc);
        m_selected = target;
    }
    bringIntoView();
    DcWindow hdc(m_hWnd);
    markOn(hdc);
    if (focused)
        toggleFocusRect(hdc);
}

void WGridPicker::scrollRows(int delta)
{
    m_scrollPos += delta;
    m_first += delta * (m_columns - m_leadingCount);
    // The whole grid area is repainted: with a leading cell the other cells shift by a column
    // per row while it stays, so the picture cannot simply be moved.
    RECT area{0, 0, m_columns * m_cellWidth + 1, m_rows * m_cellHeight + 1};
    InvalidateRect(&area, FALSE);
    UpdateWindow();
    if (m_pVScrollBar->m_hWnd != nullptr)
        m_pVScrollBar->SetScrollPos(m_scrollPos, TRUE);
}

void WGridPicker::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    {
        DcWindow hdc(m_hWnd);
        markOff(hdc);
    }
    int minimum = 0;
    int maximum = 0;
    if (m_pVScrollBar->m_hWnd != nullptr)
        m_pVScrollBar->GetScrollRange(&minimum, &maximum);
    const int range = maximum - minimum;
    int delta = 0;
    switch (nSBCode) {
    case SB_LINEUP: delta = -1; break;
    case SB_LINEDOWN: delta = 1; break;
    case SB_PAGEUP: delta = -std::max(m_rows, 1); break;
    case SB_PAGEDOWN: delta = std::max(m_rows, 1); break;
    case SB_THUMBTRACK: delta = static_cast<int>(static_cast<short>(nPos)) - m_scrollPos; break;
    case SB_TOP: delta = -m_scrollPos; break;
    case SB_BOTTOM: delta = range - m_scrollPos; break;
    case SB_ENDSCROLL:
        {
            DcWindow hdc(m_hWnd);
            markOn(hdc);
        }
        break;
    default: break;
    }
    delta = std::max(delta, -m_scrollPos);
    delta = std::min(delta, range - m_scrollPos);
    if (delta != 0)
        scrollRows(delta);
    Default();
}

void WGridPicker::SelectCell(int i)
{
    // Only real cells: the leading cell is not counted in the owner's indices.
    if (i < 0 || i > m_count - 1 - m_leadingCount)
        return;
    {
        DcWindow hdc(m_hWnd);
        markOff(hdc);
    }
    m_selected = i + m_leadingCount;
    const int page = m_rows * m_columns - m_leadingCount;
    if (page > 0) {
        m_first = page * (m_selected / page);
        m_scrollPos = m_rows * (m_selected / page);
    }
    Invalidate(TRUE);
    if (m_pVScrollBar->m_hWnd != nullptr)
        m_pVScrollBar->SetScrollPos(m_scrollPos, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Size, focus and system changes

void WGridPicker::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    if (m_hWnd == nullptr || (lpwndpos->flags & SWP_NOSIZE) || (lpwndpos->cx == 0 && lpwndpos->cy == 0))
        return;
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return;
    m_columns = std::max(lpwndpos->cx / m_cellWidth, 1);
    m_rows = std::min(lpwndpos->cy / m_cellHeight, ceilDiv(m_count - m_first, m_columns));
    m_clientRect = RECT{0, 0, lpwndpos->cx, lpwndpos->cy};
    CalcLayout(&m_clientRect);
    int width = m_clientRect.right - m_clientRect.left + 1;
    int height = m_clientRect.bottom - m_clientRect.top + 1;
    if (GetStyle() & (WS_BORDER | WS_DLGFRAME)) {
        width += ::GetSystemMetrics(SM_CXBORDER);
        height += ::GetSystemMetrics(SM_CYBORDER);
    }
    lpwndpos->cx = width;
    lpwndpos->cy = height;
    if (m_pVScrollBar->m_hWnd != nullptr) {
        const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
        m_pVScrollBar->MoveWindow(m_clientRect.right - barWidth, 0, barWidth, m_clientRect.bottom - m_clientRect.top, TRUE);
        updateScrollBar();
        if (m_columns - m_leadingCount > 0)
            m_scrollPos = ceilDiv(m_first, m_columns - m_leadingCount);
    }
}

void WGridPicker::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (::GetCapture() != nullptr)
        ::ReleaseCapture();
    DcWindow hdc(m_hWnd);
    toggleFocusRect(hdc);
}

void WGridPicker::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    DcWindow hdc(m_hWnd);
    toggleFocusRect(hdc);
}

void WGridPicker::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Invalidate(TRUE);
}

void WGridPicker::OnSysColorChange()
{
    deletePens();
    createPens();
}

void WGridPicker::OnSettingChange(UINT, LPCSTR)
{
    Invalidate(TRUE);
}

void WGridPicker::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (pWndOther != nullptr && pWndOther->m_hWnd != nullptr)
        SetActiveWindow();
}

// ---------------------------------------------------------------------------------------------
// Operations for subclasses

int WGridPicker::OnMoveCell(int, int)
{
    return 1;
}

void WGridPicker::OnCellChosen()
{
    Notify(GPN_CHOSEN);
}

void WGridPicker::OnCellHover()
{
    Notify(GPN_HOVERED);
}

void WGridPicker::OnCellDoubleClick()
{
    Notify(GPN_OTHER);
}

void WGridPicker::OnCellRightClick()
{
    Notify(GPN_OTHER);
}

void WGridPicker::OnLeadingCellRightClick()
{
    Notify(GPN_OTHER);
}

void WGridPicker::OnLeadingCellChosen()
{
    Notify(GPN_OTHER);
}
