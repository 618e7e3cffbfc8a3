#include "controls/graphiclistbox.h"

#include "platform/framework/app.h"
#include "platform/gdi/dcscope.h"
#include "platform/window/resload.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(WGraphicListBox, CListBox)

namespace {

constexpr int kDefaultColumnWidth = 15;
constexpr int kLabelGap = 5;
// The glyph bitmaps' transparent colour, drawn in the window colour.
constexpr DWORD kTransparent = RGB(128, 0, 128);

struct GlbModule {
    int users = 0;
    WNDPROC listboxProc = nullptr; // the system list box's procedure, for default processing
};

GlbModule& glbModule()
{
    static GlbModule state;
    return state;
}

void fillRect(HDC hdc, const RECT& rc, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(hdc, &rc, brush);
    ::DeleteObject(brush);
}

void line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = ::CreatePen(PS_SOLID, 0, colour);
    {
        DcSelect select(hdc, pen);
        ::MoveToEx(hdc, x1, y1, nullptr);
        ::LineTo(hdc, x2, y2);
    }
    ::DeleteObject(pen);
}

} // namespace

// The class's procedure: the first message of a window makes its object, which takes the
// window over and passes default processing to the system list box.
LRESULT CALLBACK graphicListboxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = new WGraphicListBox;
    box->AttachAndSubclass(hWnd);
    box->m_pfnSuper = glbModule().listboxProc;
    return AfxWndProc(hWnd, message, wParam, lParam);
}

ATOM GraphicListboxRegister()
{
    ++glbModule().users;
    HINSTANCE hInstance = AfxGetResourceHandle();
    WNDCLASS wc{};
    if (::GetClassInfo(hInstance, kGraphicListboxClassName, &wc))
        return wc.lpfnWndProc == &graphicListboxWndProc ? TRUE : FALSE;
    if (!::GetClassInfo(nullptr, "listbox", &wc))
        return 0;
    glbModule().listboxProc = wc.lpfnWndProc;
    wc.lpfnWndProc = &graphicListboxWndProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = kGraphicListboxClassName;
    wc.lpszMenuName = nullptr;
    return ::RegisterClass(&wc);
}

BOOL GraphicListboxUnregister()
{
    if (glbModule().users > 0 && --glbModule().users == 0)
        ::UnregisterClass(kGraphicListboxClassName, AfxGetResourceHandle());
    return 1;
}

BOOL GraphicListboxSetColumns(HWND window, const int* keys, int count, UINT bitmapId)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(window);
    if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(WGraphicListBox)))
        return FALSE;
    return static_cast<WGraphicListBox*>(pWnd)->SetColumns(keys, count, bitmapId, nullptr);
}

WGraphicListBox::WGraphicListBox() : m_bAutoDelete(TRUE) {}

WGraphicListBox::WGraphicListBox(CWnd* pParent, const RECT& rect, UINT nId, DWORD dwStyle, int nItemHeight)
    : m_nItemHeight(nItemHeight), m_nCellHeight(nItemHeight <= 12 ? nItemHeight - 2 : 12)
{
    if (!Create(dwStyle, rect, pParent, nId))
        return;
    if (HFONT font = reinterpret_cast<HFONT>(pParent->SendMessage(WM_GETFONT)))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
}

WGraphicListBox::~WGraphicListBox()
{
    if (m_hWnd != nullptr)
        DestroyWindow();
    freeColumns();
}

void WGraphicListBox::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

void WGraphicListBox::freeColumns()
{
    m_columns.clear();
    if (m_cache) {
        BtnCacheDestroy(m_cache);
        m_cache = 0;
    }
}

// --- columns ---

BOOL WGraphicListBox::readColumnBitmap(Column& column)
{
    HBITMAP bitmap = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(column.bitmapId));
    if (bitmap == nullptr)
        return FALSE;
    BOOL ok = ::GetObject(bitmap, sizeof(BITMAP), &column.info) == sizeof(BITMAP);
    ::DeleteObject(bitmap);
    column.info.bmBits = nullptr; // released with the bitmap
    return ok;
}

BOOL WGraphicListBox::SetColumns(const int* keys, int count, UINT bitmapId, const int* widths)
{
    if (keys == nullptr || count < 0)
        return FALSE;
    std::vector<Column> columns(static_cast<size_t>(count));
    Column probe;
    probe.bitmapId = bitmapId;
    if (!readColumnBitmap(probe))
        return FALSE;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        Column& column = columns[static_cast<size_t>(i)];
        column = probe;
        column.key = keys[i];
        column.width = widths ? widths[i] : kDefaultColumnWidth;
        column.glyphX = x;
        x += column.width;
    }
    m_columns = std::move(columns);
    if (!m_cache)
        m_cache = BtnCacheCreate(AfxGetResourceHandle());
    return TRUE;
}

BOOL WGraphicListBox::SetColumnsEx(const int* keys, int count, const UINT* bitmapIds, const int* widths)
{
    if (keys == nullptr || bitmapIds == nullptr || count < 0)
        return FALSE;
    std::vector<Column> columns(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Column& column = columns[static_cast<size_t>(i)];
        column.key = keys[i];
        column.bitmapId = bitmapIds[i];
        column.width = widths ? widths[i] : kDefaultColumnWidth;
        if (column.bitmapId != 0 && !readColumnBitmap(column))
            return FALSE;
    }
    m_columns = std::move(columns);
    if (!m_cache)
        m_cache = BtnCacheCreate(AfxGetResourceHandle());
    return TRUE;
}

int WGraphicListBox::columnIndex(int key) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key == key)
            return static_cast<int>(i);
    return -1;
}

// --- rows ---

WGraphicListBox::Item* WGraphicListBox::itemAt(int row) const
{
    if (m_hWnd == nullptr || row < 0 || row >= GetCount())
        return nullptr;
    return reinterpret_cast<Item*>(GetItemData(row));
}

int WGraphicListBox::insertItem(int index, LPCSTR text)
{
    std::unique_ptr<Item> item(new (std::nothrow) Item);
    if (!item)
        return -2;
    try {
        item->cells.resize(m_columns.size());
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (GetCount() > 0)
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].exclusive)
                item->cells[i].value = 0;
    if (text != nullptr)
        std::strncpy(item->label, text, kLabelMax);
    LPARAM data = reinterpret_cast<LPARAM>(item.get());
    int row = static_cast<int>(index < 0 ? SendMessage(LB_ADDSTRING, 0, data)
                                         : SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(index), data));
    if (row >= 0)
        item.release();
    return row < 0 ? -2 : row;
}

int WGraphicListBox::AddItem(LPCSTR text)
{
    return insertItem(-1, text);
}

void WGraphicListBox::DeleteAllItems()
{
    if (m_hWnd == nullptr)
        return;
    std::vector<Item*> items;
    for (int i = 0, n = GetCount(); i < n; ++i)
        items.push_back(itemAt(i));
    ResetContent();
    for (Item* item : items)
        delete item;
}

int WGraphicListBox::holder(int column) const
{
    for (int i = 0, n = GetCount(); i < n; ++i)
        if (itemAt(i)->cells[static_cast<size_t>(column)].value)
            return i;
    return -1;
}

void WGraphicListBox::makeHolder(int column, int row)
{
    int previous = holder(column);
    if (previous == row)
        return;
    if (previous >= 0) {
        itemAt(previous)->cells[static_cast<size_t>(column)].value = 0;
        redrawGlyphs(previous);
    }
    itemAt(row)->cells[static_cast<size_t>(column)].value = 1;
    redrawGlyphs(row);
}

void WGraphicListBox::toggle(int column, int row)
{
    Cell& cell = itemAt(row)->cells[static_cast<size_t>(column)];
    if (m_columns[static_cast<size_t>(column)].exclusive) {
        makeHolder(column, row);
        return;
    }
    cell.value = cell.value ? 0 : 1;
    redrawGlyphs(row);
}

BOOL WGraphicListBox::setValue(int column, int row, int value)
{
    Item* item = itemAt(row);
    if (item == nullptr || column < 0)
        return FALSE;
    if (m_columns[static_cast<size_t>(column)].exclusive && value != 0)
        makeHolder(column, row);
    else {
        item->cells[static_cast<size_t>(column)].value = value;
        redrawGlyphs(row);
    }
    return TRUE;
}

BOOL WGraphicListBox::SetCellValue(int key, int item, int value)
{
    return setValue(columnIndex(key), item, value);
}

int WGraphicListBox::GetCellValue(int key, int item) const
{
    int column = columnIndex(key);
    Item* record = itemAt(item);
    return column < 0 || record == nullptr ? -1 : record->cells[static_cast<size_t>(column)].value;
}

// --- geometry ---

int WGraphicListBox::GlyphAreaWidth() const
{
    int width = 0;
    for (const Column& column : m_columns)
        width += column.width + ((m_dwStyle & GLBS_SEPARATORS) ? 1 : 0);
    return width;
}

int WGraphicListBox::EffectiveCellWidth() const
{
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    int room = rc.right - GlyphAreaWidth();
    if (room > m_nCellWidth + 4)
        return m_nCellWidth;
    return std::max(0, room - 4);
}

int WGraphicListBox::LabelAreaEnd() const
{
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    return (m_dwStyle & GLBS_GRAPHICCELL) ? rc.right - (EffectiveCellWidth() + 4) : rc.right;
}

int WGraphicListBox::ColumnAt(int x) const
{
    if (x < 0 || x >= GlyphAreaWidth())
        return 0;
    int total = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        total += m_columns[i].width + ((m_dwStyle & GLBS_SEPARATORS) ? 1 : 0);
        if (total > x)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int WGraphicListBox::RowAt(int y) const
{
    int top = GetTopIndex();
    RECT rcTop{};
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&rcTop)) == LB_ERR)
        return -1;
    int row = top + (y - rcTop.top) / std::max(1, m_nItemHeight);
    return row >= 0 && row < GetCount() ? row : -1;
}

RECT WGraphicListBox::cellRect(const RECT& rcRow) const
{
    int width = EffectiveCellWidth();
    int left = LabelAreaEnd() + ((m_dwStyle & GLBS_CELLSPACED) ? 3 : 2);
    int top = rcRow.top + (rcRow.bottom - rcRow.top - m_nCellHeight) / 2;
    return RECT{left, top, left + width, top + m_nCellHeight};
}

// --- drawing ---

void WGraphicListBox::redrawRow(int row)
{
    RECT rc{};
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc)) != LB_ERR)
        InvalidateRect(&rc, FALSE);
}

void WGraphicListBox::redrawGlyphs(int row)
{
    RECT rc{};
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return;
    DcWindow dc(m_hWnd);
    if (dc.dc())
        drawGlyphs(dc, row, rc);
}

void WGraphicListBox::drawGlyphs(HDC hdc, int row, const RECT& rcRow)
{
    Item* item = itemAt(row);
    if (item == nullptr)
        return;
    RECT client{};
    GetClientRect(&client);
    RECT area{0, rcRow.top, GlyphAreaWidth(), rcRow.bottom};
    fillRect(hdc, area, ::GetSysColor(COLOR_WINDOW));
    int x = 0;
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const Column& column = m_columns[i];
        BITMAP info = column.info;
        HBITMAP parentBitmap = nullptr;
        if (column.bitmapId == 0) {
            GLBNOTIFY block{};
            block.nItem = row;
            block.nKey = column.key;
            notify(GLBN_GETBITMAP, block);
            parentBitmap = block.hBitmap;
            if (parentBitmap && ::GetObject(parentBitmap, sizeof(BITMAP), &info) != sizeof(BITMAP))
                info = BITMAP{};
        }
        if (column.bitmapId != 0 || parentBitmap) {
            int height = info.bmHeight / 2;
            int glyphWidth = std::max(0, static_cast<int>(info.bmWidth) - column.glyphX);
            int drawX = x;
            int width = column.width;
            if (glyphWidth < column.width) {
                drawX = x + (column.width - glyphWidth) / 2;
                width = glyphWidth;
            }
            int y = rcRow.top + (rcRow.bottom - rcRow.top - height) / 2;
            int srcY = item->cells[i].value ? 0 : height;
            if (parentBitmap) {
                HDC memory = ::CreateCompatibleDC(hdc);
                {
                    DcSelect select(memory, parentBitmap);
                    ::BitBlt(hdc, drawX, y, width, height, memory, column.glyphX, srcY, SRCCOPY);
                }
                ::DeleteDC(memory);
            } else {
                BtnDrawCachedBitmap(m_cache, hdc, drawX, y, width, height, column.bitmapId, column.glyphX, srcY,
                                    kTransparent, COLOR_WINDOW);
            }
        }
        if (parentBitmap)
            ::DeleteObject(parentBitmap);
        if ((m_dwStyle & GLBS_SEPARATORS) && column.separator)
            line(hdc, x + column.width, client.top, x + column.width, client.bottom, RGB(0, 0, 0));
        x += column.width + ((m_dwStyle & GLBS_SEPARATORS) ? 1 : 0);
    }
}

void WGraphicListBox::drawFocus(HDC hdc, const RECT& rcRow) const
{
    RECT rc{GlyphAreaWidth(), rcRow.top, rcRow.right, rcRow.bottom};
    if (!(m_dwStyle & GLBS_CELLHIGHLIGHT)) {
        if (m_dwStyle & GLBS_CELLSPACED)
            rc.right = LabelAreaEnd();
        else {
            RECT client{};
            ::GetClientRect(m_hWnd, &client);
            rc.right = client.right;
        }
    }
    ::DrawFocusRect(hdc, &rc);
}

void WGraphicListBox::drawItem(const DRAWITEMSTRUCT& dis)
{
    int row = static_cast<int>(dis.itemID);
    Item* item = itemAt(row);
    if (item == nullptr)
        return;
    HDC hdc = dis.hDC;
    DcSave save(hdc);
    if (dis.itemAction != ODA_DRAWENTIRE && m_bDragging)
        return;
    if (dis.itemAction == ODA_FOCUS) {
        if (m_edit.m_hWnd == nullptr)
            drawFocus(hdc, dis.rcItem);
        return;
    }
    bool renaming = m_edit.m_hWnd != nullptr && m_edit.m_nItem == row;
    bool selected = (dis.itemState & ODS_SELECTED) && !m_bDragging && !renaming;
    RECT client{};
    GetClientRect(&client);
    RECT rcRow{client.left, dis.rcItem.top, client.right, dis.rcItem.bottom};
    drawGlyphs(hdc, row, rcRow);

    int glyphs = GlyphAreaWidth();
    int labelEnd = LabelAreaEnd();
    if (labelEnd > glyphs) {
        RECT label{glyphs, rcRow.top, labelEnd, rcRow.bottom};
        fillRect(hdc, label, ::GetSysColor(COLOR_WINDOW));
        if (HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
            ::SelectObject(hdc, font);
        TEXTMETRIC tm{};
        ::GetTextMetrics(hdc, &tm);
        COLORREF text = ::GetSysColor(COLOR_WINDOWTEXT);
        COLORREF back = ::GetSysColor(COLOR_WINDOW);
        if (selected) {
            text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
            back = ::GetSysColor(COLOR_HIGHLIGHT);
        }
        ::SetTextColor(hdc, text);
        ::SetBkColor(hdc, back);
        ::SetBkMode(hdc, OPAQUE);
        int y = rcRow.top + (rcRow.bottom - rcRow.top - tm.tmHeight) / 2;
        ::ExtTextOut(hdc, glyphs + kLabelGap, y, ETO_CLIPPED, &label, item->label,
                     static_cast<UINT>(std::strlen(item->label)), nullptr);
    }

    if (m_dwStyle & GLBS_GRAPHICCELL) {
        int width = EffectiveCellWidth();
        RECT block{labelEnd, rcRow.top, labelEnd + width + 4, rcRow.bottom};
        bool highlight = selected && (!(m_dwStyle & GLBS_CELLSPACED) || (m_dwStyle & GLBS_CELLHIGHLIGHT));
        fillRect(hdc, block, ::GetSysColor(highlight ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if ((m_dwStyle & GLBS_CELLSPACED) && width == m_nCellWidth)
            line(hdc, labelEnd, rcRow.top, labelEnd, rcRow.bottom, RGB(0, 0, 0));
        if (width > 0) {
            RECT cell = cellRect(rcRow);
            fillRect(hdc, cell, ::GetSysColor(COLOR_WINDOW));
            line(hdc, cell.left, cell.top, cell.right, cell.bottom, RGB(0, 0, 0));
            line(hdc, cell.left, cell.bottom - 1, cell.right, cell.top - 1, RGB(0, 0, 0));
            HBRUSH frame = ::CreateSolidBrush(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            ::FrameRect(hdc, &cell, frame);
            ::DeleteObject(frame);
        }
    }
    if ((dis.itemState & ODS_FOCUS) && m_edit.m_hWnd == nullptr)
        drawFocus(hdc, dis.rcItem);
}

BOOL WGraphicListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    } else if (message == WM_MEASUREITEM) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(m_nItemHeight);
    } else if (message == WM_DELETEITEM) {
        // The records are freed by the control itself.
    } else {
        return FALSE;
    }
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}

// --- notifications ---

LRESULT WGraphicListBox::notify(UINT code, GLBNOTIFY& block)
{
    block.hdr.hwndFrom = m_hWnd;
    block.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    block.hdr.code = code;
    block.bAllow = 1;
    HWND parent = ::GetParent(m_hWnd);
    if (parent == nullptr)
        return 0;
    return ::SendMessage(parent, WM_NOTIFY, block.hdr.idFrom, reinterpret_cast<LPARAM>(&block));
}

void WGraphicListBox::notifySelChange()
{
    if (HWND parent = ::GetParent(m_hWnd))
        ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void WGraphicListBox::selectRow(int row)
{
    if (m_bMultipleSel) {
        SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(row));
        SetSel(row, TRUE);
    } else {
        SetCurSel(row);
    }
}

// --- mouse ---

void WGraphicListBox::onNcCreate(CREATESTRUCT* cs)
{
    m_dwStyle = cs->style & 0xFFFF;
    m_bMultipleSel = (m_dwStyle & (GLBS_MULTIPLESEL | GLBS_EXTENDEDSEL)) ? TRUE : FALSE;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                  LBS_NOINTEGRALHEIGHT;
    if (m_dwStyle & GLBS_MULTIPLESEL)
        style |= LBS_MULTIPLESEL;
    else if (m_dwStyle & GLBS_EXTENDEDSEL)
        style |= LBS_EXTENDEDSEL;
    if (m_dwStyle & GLBS_KEEPSCROLLBAR)
        style |= LBS_DISABLENOSCROLL;
    cs->style = static_cast<LONG>(style);
    cs->dwExStyle |= WS_EX_CLIENTEDGE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, ::GetWindowLong(m_hWnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
}

void WGraphicListBox::onLButtonDown(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!CommitRename())
        return; // a refused rename swallows the click
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (pt.x < GlyphAreaWidth())
        return; // a glyph acts on the release
    if (RowAt(pt.y) < 0)
        return;
    // A second click needs a caret row that was selected: a fresh list's caret sits on row 0
    // without any selection.
    int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    m_nPressItem = caret >= 0 && GetSel(caret) > 0 ? caret : -1;
    DefWindowProc(message, wParam, lParam);
    if (m_dwStyle & GLBS_DRAGDROP) {
        m_bDragArmed = TRUE;
        m_nDragSource = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    }
}

void WGraphicListBox::drawInsertionLine(int row, bool before)
{
    RECT rc{};
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return;
    RECT client{};
    GetClientRect(&client);
    int y = before ? rc.top : rc.bottom;
    DcWindow dc(m_hWnd);
    if (!dc.dc())
        return;
    HPEN pen = ::CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    {
        DcSelect select(dc, pen);
        DcRop2 rop(dc, R2_XORPEN);
        ::MoveToEx(dc, 0, y, nullptr);
        ::LineTo(dc, client.right, y);
    }
    ::DeleteObject(pen);
}

void WGraphicListBox::onMouseMove(WPARAM wParam, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!m_bDragging) {
        if (!m_bDragArmed || !(wParam & MK_LBUTTON) || RowAt(pt.y) == m_nDragSource) {
            DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
            return;
        }
        m_bDragging = TRUE;
        m_nDropTarget = -1;
        SetCapture();
    }
    DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
    if (m_nDropTarget >= 0)
        drawInsertionLine(m_nDropTarget, m_bDropBefore != FALSE);
    m_nDropTarget = -1;
    int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    RECT rc{};
    if (SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(caret), reinterpret_cast<LPARAM>(&rc)) == LB_ERR)
        return;
    bool after = m_nDragSource < caret || (caret == m_nDragSource && pt.y > (rc.top + rc.bottom) / 2);
    RECT client{};
    GetClientRect(&client);
    int y = after ? rc.bottom : rc.top;
    if (y >= client.bottom)
        return;
    m_nDropTarget = caret;
    m_bDropBefore = after ? FALSE : TRUE;
    drawInsertionLine(m_nDropTarget, !after);
}

void WGraphicListBox::endDrag(POINT)
{
    m_bDragging = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (m_bMultipleSel)
        SetSel(-1, FALSE);
    int target = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    GLBNOTIFY block{};
    block.nItem = m_nDragSource;
    block.nItem2 = target;
    notify(GLBN_DROP, block);
    if (m_nDropTarget >= 0)
        drawInsertionLine(m_nDropTarget, m_bDropBefore != FALSE);
    m_nDropTarget = -1;
    Item* moved = itemAt(m_nDragSource);
    if (block.bAllow && moved != nullptr && target >= 0 && target != m_nDragSource) {
        // The record moves: delete the row without freeing it, insert it at the target.
        SendMessage(LB_DELETESTRING, static_cast<WPARAM>(m_nDragSource));
        SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(moved));
        selectRow(target);
    } else {
        m_nPressItem = target;
        selectRow(m_nDragSource);
    }
    Invalidate();
    notifySelChange();
}

void WGraphicListBox::toggleByUser(int column, int row)
{
    Item* item = itemAt(row);
    if (item == nullptr || column < 0 || column >= static_cast<int>(m_columns.size()))
        return;
    if (!item->cells[static_cast<size_t>(column)].enabled)
        return;
    toggle(column, row);
    GLBNOTIFY block{};
    block.nItem = row;
    block.nKey = m_columns[static_cast<size_t>(column)].key;
    block.nValue = item->cells[static_cast<size_t>(column)].value;
    notify(GLBN_GLYPHCHANGE, block);
    redrawGlyphs(row);
    block = GLBNOTIFY{};
    block.nItem = row;
    block.nKey = m_columns[static_cast<size_t>(column)].key;
    block.nValue = itemAt(row) ? itemAt(row)->cells[static_cast<size_t>(column)].value : 0;
    notify(GLBN_GLYPHCHANGED, block);
}

BOOL WGraphicListBox::onContextMenu(LPARAM lParam)
{
    // From the keyboard the request goes straight to the parent.
    if (static_cast<DWORD>(lParam) == 0xFFFFFFFF)
        return FALSE;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(&pt);
    const int row = RowAt(pt.y);
    if (row < 0)
        return FALSE;
    const int column = ColumnAt(pt.x) - 1;
    if (column < 0) {
        // Over the label the row becomes the selection the parent's menu acts on.
        if (pt.x >= GlyphAreaWidth()) {
            if (m_bMultipleSel && GetSel(row) <= 0)
                SetSel(-1, FALSE);
            selectRow(row);
            notifySelChange();
        }
        return FALSE;
    }
    m_menuPoint = pt;
    SetFocus();
    HMENU menu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDM_GLYPH));
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (popup == nullptr) {
        if (menu)
            ::DestroyMenu(menu);
        return TRUE;
    }
    const Cell& cell = itemAt(row)->cells[static_cast<size_t>(column)];
    const bool exclusive = m_columns[static_cast<size_t>(column)].exclusive != 0;
    const bool disabled = !cell.enabled;
    if (!m_bMultipleSel)
        ::DeleteMenu(popup, ID_GLYPH_SETSELECTED, MF_BYCOMMAND);
    const auto enable = [popup](UINT id, bool off) {
        ::EnableMenuItem(popup, id, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED));
    };
    enable(ID_GLYPH_SETALL, exclusive || disabled);
    enable(ID_GLYPH_TOGGLE, disabled || (exclusive && holder(column) == row));
    enable(ID_GLYPH_SETSELECTED, GetSel(row) <= 0 || exclusive || disabled);
    POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
    ::DestroyMenu(menu);
    return TRUE;
}

void WGraphicListBox::setColumnForRows(int column, int value, bool bSelectedOnly)
{
    GLBNOTIFY block{};
    block.nItem = bSelectedOnly ? 0 : -1;
    block.nKey = m_columns[static_cast<size_t>(column)].key;
    block.nValue = value;
    const GLBNOTIFY sent = block;
    notify(bSelectedOnly ? GLBN_SETSELECTED : GLBN_GLYPHCHANGE, block);
    if (!block.bAllow || !::IsWindow(m_hWnd))
        return;
    for (int row = 0, n = GetCount(); row < n; ++row) {
        Item* item = itemAt(row);
        if (item == nullptr || (bSelectedOnly && GetSel(row) <= 0))
            continue;
        Cell& cell = item->cells[static_cast<size_t>(column)];
        if (!cell.enabled)
            continue;
        cell.value = value;
        redrawGlyphs(row);
    }
    block = sent;
    notify(bSelectedOnly ? GLBN_SELECTEDCHANGED : GLBN_GLYPHCHANGED, block);
}

void WGraphicListBox::onMenuCommand(UINT nId)
{
    const int row = RowAt(m_menuPoint.y);
    const int column = ColumnAt(m_menuPoint.x) - 1;
    Item* item = itemAt(row);
    if (item == nullptr || column < 0)
        return;
    if (nId == ID_GLYPH_TOGGLE) {
        toggleByUser(column, row);
        return;
    }
    const int value = item->cells[static_cast<size_t>(column)].value ? 0 : 1;
    setColumnForRows(column, value, nId == ID_GLYPH_SETSELECTED);
}

void WGraphicListBox::onLButtonUp(WPARAM wParam, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    m_bDragArmed = FALSE;
    if (m_bDragging) {
        endDrag(pt);
        return;
    }
    int row = RowAt(pt.y);
    if (row < 0) {
        DefWindowProc(WM_LBUTTONUP, wParam, lParam);
        return;
    }
    if (int column = ColumnAt(pt.x)) {
        toggleByUser(column - 1, row);
        return;
    }
    DefWindowProc(WM_LBUTTONUP, wParam, lParam);
    int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
    RECT rc{};
    SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
    RECT cell = cellRect(rc);
    if ((m_dwStyle & GLBS_GRAPHICCELL) && ::PtInRect(&cell, pt)) {
        GLBNOTIFY block{};
        block.nItem = caret;
        notify(GLBN_CELLCLICK, block);
    } else if ((m_dwStyle & GLBS_EDITLABELS) && caret == m_nPressItem && itemAt(caret) && itemAt(caret)->editable &&
               m_edit.m_hWnd == nullptr) {
        StartRename(caret); // a second click on the caret row
    }
}

// --- renaming ---

LRESULT WInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: return CEdit::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (wParam == VK_RETURN) {
            m_list.CommitRename();
            return 0;
        }
        if (wParam == VK_ESCAPE || wParam == VK_CANCEL) {
            if (HWND dialog = ::GetParent(m_list.m_hWnd))
                ::SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        if (reinterpret_cast<HWND>(wParam) != m_list.m_hWnd && m_nItem >= 0)
            m_list.CommitRename();
        break;
    case WM_DESTROY: m_nItem = -1; break;
    default: break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

BOOL WGraphicListBox::StartRename(int row)
{
    Item* item = itemAt(row);
    if (item == nullptr)
        return FALSE;
    if (m_edit.m_hWnd != nullptr)
        m_edit.DestroyWindow();
    if (m_bMultipleSel)
        SetSel(-1, FALSE);
    if (row != static_cast<int>(SendMessage(LB_GETCARETINDEX)) || !GetSel(row)) {
        selectRow(row);
        notifySelChange();
    }
    redrawRow(row);
    RECT rc{};
    SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rc));
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    int fontHeight = 0;
    {
        DcWindow dc(m_hWnd);
        DcSelect select(dc, font);
        TEXTMETRIC tm{};
        ::GetTextMetrics(dc, &tm);
        fontHeight = tm.tmHeight;
    }
    int top = rc.top + (rc.bottom - rc.top - fontHeight) / 2 + 1;
    RECT editRect{GlyphAreaWidth() + kLabelGap, top, LabelAreaEnd() - 1, top + fontHeight};
    if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, editRect, this, WInPlaceEdit::IDC_RENAME))
        return FALSE;
    m_edit.m_nItem = row;
    if (font)
        m_edit.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font));
    m_edit.SetWindowText(item->label);
    m_edit.SetSel(0, -1);
    m_edit.SetFocus();
    return TRUE;
}

BOOL WGraphicListBox::CommitRename()
{
    if (m_edit.m_hWnd == nullptr || m_edit.m_nItem < 0)
        return TRUE;
    char text[kLabelMax] = {};
    m_edit.GetWindowText(text, kLabelMax);
    BOOL modified = m_edit.GetModify();
    int row = m_edit.m_nItem;
    if (modified) {
        GLBNOTIFY block{};
        block.nItem = row;
        block.pszText = text;
        notify(GLBN_RENAME, block);
        if (!block.bAllow) {
            m_edit.SetSel(0, -1);
            return FALSE;
        }
        if (Item* item = itemAt(row)) {
            std::memset(item->label, 0, sizeof item->label);
            std::strncpy(item->label, text, kLabelMax);
        }
    }
    redrawRow(row);
    m_edit.DestroyWindow();
    return TRUE;
}

// --- messages ---

LRESULT WGraphicListBox::privateMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    // Messages that name a cell: the key in the low word of wParam and the item in the high word.
    int cellColumn = columnIndex(static_cast<short>(LOWORD(wParam)));
    int cellRow = static_cast<short>(HIWORD(wParam));
    int item = static_cast<int>(wParam);
    switch (message) {
    case GLBM_TOGGLEGLYPH:
        if (cellColumn < 0 || itemAt(cellRow) == nullptr)
            return -1;
        toggle(cellColumn, cellRow);
        return 1;
    case GLBM_ADDITEM: return AddItem(reinterpret_cast<LPCSTR>(lParam));
    case GLBM_DELETEITEM: {
        Item* record = itemAt(item);
        LRESULT result = SendMessage(LB_DELETESTRING, wParam);
        if (result != LB_ERR)
            delete record;
        return result;
    }
    case 1041:
    case 1042:
    case 1054: return 0;
    case GLBM_GETCOUNT: return GetCount();
    case GLBM_GETCURSEL: return GetCurSel();
    case GLBM_GETHORIZONTALEXTENT: return SendMessage(LB_GETHORIZONTALEXTENT);
    case GLBM_GETITEMHEIGHT: return SendMessage(LB_GETITEMHEIGHT);
    case GLBM_GETITEMRECT: return SendMessage(LB_GETITEMRECT, wParam, lParam);
    case GLBM_GETSEL: return GetSel(item);
    case GLBM_GETTEXT: {
        Item* record = itemAt(item);
        if (record == nullptr || lParam == 0)
            return -1;
        std::strcpy(reinterpret_cast<char*>(lParam), record->label);
        return static_cast<LRESULT>(std::strlen(record->label));
    }
    case GLBM_GETTEXTLEN: {
        Item* record = itemAt(item);
        return record ? static_cast<LRESULT>(std::strlen(record->label)) : -1;
    }
    case GLBM_GETTOPINDEX: return GetTopIndex();
    case GLBM_INSERTITEM: return insertItem(item, reinterpret_cast<LPCSTR>(lParam));
    case GLBM_RESETALL:
        DeleteAllItems();
        freeColumns();
        return 0;
    case GLBM_SETCURSEL: return SetCurSel(item);
    case GLBM_SETHORIZONTALEXTENT: SendMessage(LB_SETHORIZONTALEXTENT, wParam); return 0;
    case GLBM_SETTOPINDEX: return SetTopIndex(item);
    case GLBM_SETGLYPH:
        if (cellColumn < 0 || itemAt(cellRow) == nullptr)
            return -1;
        setValue(cellColumn, cellRow, static_cast<int>(lParam));
        return 1;
    case GLBM_ENABLECELL:
        if (cellColumn < 0 || itemAt(cellRow) == nullptr)
            return -1;
        itemAt(cellRow)->cells[static_cast<size_t>(cellColumn)].enabled = static_cast<int>(lParam);
        return 1;
    case GLBM_ADDITEMS: {
        auto* texts = reinterpret_cast<LPCSTR*>(wParam);
        for (int i = 0; texts && i < static_cast<int>(lParam); ++i)
            if (AddItem(texts[i]) < 0)
                return 0;
        selectRow(0);
        notifySelChange();
        return 1;
    }
    case GLBM_SETEXCLUSIVE: {
        int column = columnIndex(item);
        if (column < 0)
            return 0;
        m_columns[static_cast<size_t>(column)].exclusive = 1;
        return 1;
    }
    case GLBM_GETGLYPH: return GetCellValue(item, static_cast<int>(lParam));
    case GLBM_ISCELLENABLED: {
        int column = columnIndex(item);
        Item* record = itemAt(static_cast<int>(lParam));
        return column < 0 || record == nullptr ? -1 : record->cells[static_cast<size_t>(column)].enabled;
    }
    case GLBM_SETDATA: {
        Item* record = itemAt(LOWORD(wParam));
        if (record == nullptr)
            return FALSE;
        const BYTE* data = reinterpret_cast<const BYTE*>(lParam);
        size_t length = data ? HIWORD(wParam) : 0;
        record->data.assign(data, data + length);
        redrawRow(LOWORD(wParam));
        return TRUE;
    }
    case GLBM_GETDATA: {
        Item* record = itemAt(item);
        if (record == nullptr || lParam == 0)
            return -1;
        std::copy(record->data.begin(), record->data.end(), reinterpret_cast<BYTE*>(lParam));
        return 1;
    }
    case GLBM_SETTEXT: {
        Item* record = itemAt(item);
        if (record == nullptr || lParam == 0)
            return FALSE;
        std::memset(record->label, 0, sizeof record->label);
        std::strncpy(record->label, reinterpret_cast<LPCSTR>(lParam), kLabelMax);
        redrawRow(item);
        return TRUE;
    }
    case GLBM_GETCOLUMNWIDTH: {
        int column = columnIndex(item);
        return column < 0 ? -1 : m_columns[static_cast<size_t>(column)].width;
    }
    case GLBM_SETCELLWIDTH: m_nCellWidth = item; return 1;
    case GLBM_GETCELLWIDTH: return EffectiveCellWidth();
    case GLBM_SETCELLHEIGHT:
        if (item > m_nItemHeight)
            return 0;
        m_nCellHeight = item;
        return 1;
    case GLBM_GETCELLHEIGHT: return m_nCellHeight;
    case GLBM_SETUSERVALUE: {
        Item* record = itemAt(item);
        if (record == nullptr)
            return -1;
        record->userValue = static_cast<int>(lParam);
        return 1;
    }
    case GLBM_GETUSERVALUE: {
        Item* record = itemAt(item);
        return record ? record->userValue : -1;
    }
    case GLBM_SETSTYLE: {
        constexpr DWORD kFixed = GLBS_MULTIPLESEL | GLBS_EXTENDEDSEL | GLBS_KEEPSCROLLBAR;
        m_dwStyle = (static_cast<DWORD>(wParam) & ~kFixed) | (m_dwStyle & kFixed);
        return 0;
    }
    case GLBM_GETSTYLE: return static_cast<LRESULT>(m_dwStyle);
    case GLBM_DELETEALLITEMS: DeleteAllItems(); return 0;
    case GLBM_SETCOLUMNTEXT: return FALSE; // the control has no text columns
    case GLBM_GETCOLUMNTEXT:
    case GLBM_GETCOLUMNTEXTLEN: return -1;
    case GLBM_RENAME: return itemAt(item) ? StartRename(item) : 0;
    case GLBM_SETEDITABLE:
        if (Item* record = itemAt(item))
            record->editable = static_cast<int>(lParam);
        return 1;
    case GLBM_ISEDITABLE: {
        Item* record = itemAt(item);
        return record ? record->editable : -1;
    }
    case GLBM_SETSEL: return SendMessage(LB_SETSEL, static_cast<WPARAM>(lParam), static_cast<LPARAM>(item));
    case GLBM_GETCARETINDEX: return SendMessage(LB_GETCARETINDEX);
    case GLBM_SETCARETINDEX: return SendMessage(LB_SETCARETINDEX, wParam, LOWORD(lParam));
    case GLBM_GETSELCOUNT: return GetSelCount();
    case GLBM_GETSELITEMS: return SendMessage(LB_GETSELITEMS, wParam, lParam);
    case GLBM_SELITEMRANGE: return SendMessage(LB_SELITEMRANGE, wParam, lParam);
    case GLBM_SETANCHORINDEX: SendMessage(LB_SETANCHORINDEX, wParam); return 0;
    case GLBM_GETANCHORINDEX: return SendMessage(LB_GETANCHORINDEX);
    case GLBM_GETDATALEN: {
        Item* record = itemAt(item);
        return record ? static_cast<LRESULT>(record->data.size()) : -1;
    }
    case GLBM_ITEMFROMPOINT: return RowAt(static_cast<short>(HIWORD(wParam)));
    case GLBM_SETSEPARATOR: {
        int column = columnIndex(item);
        if (column < 0)
            return 0;
        m_columns[static_cast<size_t>(column)].separator = static_cast<int>(lParam);
        Invalidate();
        return 1;
    }
    case GLBM_REDRAW: RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); return 0;
    default: *handled = false; return 0;
    }
}

LRESULT WGraphicListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE:
        onNcCreate(reinterpret_cast<CREATESTRUCT*>(lParam));
        break;
    case WM_CREATE: {
        LRESULT result = CListBox::WindowProc(message, wParam, lParam);
        // The parent need not be a framework window that passes WM_MEASUREITEM on.
        SendMessage(LB_SETITEMHEIGHT, 0, m_nItemHeight);
        return result;
    }
    case WM_DESTROY:
        DeleteAllItems();
        freeColumns();
        break;
    case WM_LBUTTONDOWN: onLButtonDown(message, wParam, lParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(wParam, lParam); return 0;
    case WM_LBUTTONUP: onLButtonUp(wParam, lParam); return 0;
    case WM_RBUTTONUP:
        if (!CommitRename())
            return 0;
        break;
    case WM_CONTEXTMENU:
        if (onContextMenu(lParam))
            return 0;
        break;
    case WM_COMMAND:
        if (lParam == 0 && (LOWORD(wParam) == ID_GLYPH_TOGGLE || LOWORD(wParam) == ID_GLYPH_SETALL ||
                            LOWORD(wParam) == ID_GLYPH_SETSELECTED)) {
            onMenuCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_SIZE:
        if (m_edit.m_hWnd != nullptr) {
            int caret = static_cast<int>(SendMessage(LB_GETCARETINDEX));
            RECT rc{};
            SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(caret), reinterpret_cast<LPARAM>(&rc));
            RECT edit{};
            m_edit.GetWindowRect(&edit);
            int height = edit.bottom - edit.top;
            int top = rc.top + (rc.bottom - rc.top - height) / 2 + 1;
            m_edit.MoveWindow(GlyphAreaWidth() + kLabelGap, top, LabelAreaEnd() - 1 - GlyphAreaWidth() - kLabelGap,
                              height);
        }
        {
            LRESULT result = CListBox::WindowProc(message, wParam, lParam);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            return result;
        }
    case WM_LBUTTONDBLCLK:
        if (GET_X_LPARAM(lParam) < GlyphAreaWidth())
            return 0;
        break;
    default:
        if (message >= GLBM_TOGGLEGLYPH && message <= GLBM_REDRAW) {
            bool handled = false;
            LRESULT result = privateMessage(message, wParam, lParam, &handled);
            if (handled)
                return result;
        }
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}
