#include "colourui/palettewnd.h"

#include "colour/colourfx.h"
#include "colour/palette.h"
#include "colourui/colourui.h"
#include "foundation/err.h"
#include "foundation/look3d.h"
#include "foundation/mem.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>

namespace {

constexpr int kMaxRowsOrColumns = 80;
// The highest entry count the row limit allows for.
constexpr int kRowLimitEntries = 3005;
// Reported when a palette's entries cannot be locked for painting.
constexpr int kLockError = 1001;
constexpr int kLockErrorLine = 1036;

// The drag is process-wide: one palette window drags at a time.
struct PalWndShared {
    bool dragging = false;
    int dragStart = -1;
};

PalWndShared& shared()
{
    static PalWndShared state;
    return state;
}

PalWndState* stateOf(HWND hwnd)
{
    auto block = static_cast<MemHandle>(::GetWindowLong(hwnd, 0));
    return block ? static_cast<PalWndState*>(MemLock(block, 0)) : nullptr;
}

int scrollMaximum(const PalWndState* s)
{
    return std::min(s->count / s->columns - s->rows + 2, s->rowLimit);
}

void setScroll(HWND hwnd, const PalWndState* s)
{
    ::SetScrollRange(hwnd, SB_VERT, 0, std::max(0, scrollMaximum(s)), FALSE);
    ::SetScrollPos(hwnd, SB_VERT, s->topRow, TRUE);
}

bool isEntry(const PalWndState* s, int index)
{
    return index >= 0 && index < s->count;
}

// The cell of an entry in client coordinates; false when its row is not visible.
bool cellRect(const PalWndState* s, int index, RECT* cell)
{
    if (!isEntry(s, index))
        return false;
    int row = index / s->columns - s->topRow;
    if (row < 0 || row >= s->rows)
        return false;
    int column = index % s->columns;
    *cell = {column * s->cellWidth, row * s->cellHeight, (column + 1) * s->cellWidth, (row + 1) * s->cellHeight};
    return true;
}

void invalidateSelection(HWND hwnd, const PalWndState* s)
{
    RECT cell = {};
    if (!cellRect(s, s->selection, &cell))
        return;
    ::InflateRect(&cell, 2, 2);
    ::InvalidateRect(hwnd, &cell, TRUE);
}

// A one-pixel rectangle outline through the inclusive corner pixels.
void outline(HDC dc, int left, int top, int right, int bottom)
{
    UiPolyline(dc, {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
}

void drawSelectionFrame(HWND hwnd, const PalWndState* s)
{
    RECT cell = {};
    if (!cellRect(s, s->selection, &cell))
        return;
    DcWindow dc(hwnd);
    int x = cell.left;
    int y = cell.top;
    int x2 = cell.right;
    int y2 = cell.bottom;
    {
        UiPen black(dc, RGB(0, 0, 0));
        outline(dc, x - 1, y, x2 - 1, y2);
        outline(dc, x + 1, y + 2, x2 - 3, y2 - 2);
    }
    UiPen white(dc, RGB(255, 255, 255));
    outline(dc, x, y + 1, x2 - 2, y2 - 1);
}

void paintCell(HDC dc, PalWndState* s, int index, const RECT& cell)
{
    if (!isEntry(s, index)) {
        ::FillRect(dc, &cell, UiGetFaceBrush());
        return;
    }
    ColorValue colour = {};
    PalGetEntry(s->context, s->palType, index, &colour, nullptr, 0);
    HBRUSH brush = ClrCreateBrush(s->context, dc, &colour, 0);
    int l = cell.left + 2;
    int t = cell.top + 2;
    int r = cell.right - 2;
    int b = cell.bottom - 2;
    RECT inside = {l, t + 1, r - 1, b};
    if (brush)
        ::FillRect(dc, &inside, brush);
    UiPolyline(dc, {{r, t - 1}, {r, b + 1}, {l - 2, b + 1}});
    {
        UiPen shadow(dc, ::GetSysColor(COLOR_BTNSHADOW));
        UiPolyline(dc, {{l - 2, b + 1}, {l - 2, t - 1}, {r, t - 1}});
    }
    {
        UiPen face(dc, ::GetSysColor(COLOR_BTNFACE));
        UiPolyline(dc, {{r - 1, t}, {r - 1, b}, {l - 1, b}});
    }
    {
        UiPen text(dc, ::GetSysColor(COLOR_BTNTEXT));
        UiPolyline(dc, {{l - 1, b}, {l - 1, t}, {r - 1, t}});
    }
    if (brush)
        ::DeleteObject(brush);
}

void paint(HWND hwnd, PalWndState* s)
{
    // An empty palette has nothing to lock: its cells are all empty.
    PaletteEntry* entries = s->count > 0 ? PalLockEntries(s->context, s->palType, 0) : nullptr;
    if (s->count > 0 && !entries) {
        // Validated before the report, whose message box paints the windows beneath it: the
        // report comes again only with the next invalidation.
        ::ValidateRect(hwnd, nullptr);
        ErrReport(kLockError, "palwind", kLockErrorLine, nullptr, 0);
        return;
    }
    invalidateSelection(hwnd, s);
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    PalSelectPalette(s->context, dc);
    RECT client = {};
    ::GetClientRect(hwnd, &client);
    {
        // The highlight pen draws the first sunken edge; the others are selected per edge.
        UiPen highlight(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        for (int row = 0; row < s->rows; ++row) {
            RECT band = {client.left, row * s->cellHeight, client.right, (row + 1) * s->cellHeight};
            RECT overlap = {};
            if (!::IntersectRect(&overlap, &band, &ps.rcPaint))
                continue;
            for (int column = 0; column < s->columns; ++column) {
                RECT cell = {column * s->cellWidth, band.top, (column + 1) * s->cellWidth, band.bottom};
                paintCell(dc, s, column + (s->topRow + row) * s->columns, cell);
            }
        }
    }
    ::EndPaint(hwnd, &ps);
    if (entries)
        PalUnlockEntries(s->context, s->palType);
    drawSelectionFrame(hwnd, s);
    ::SetScrollPos(hwnd, SB_VERT, s->topRow, TRUE);
}

int hitTest(HWND hwnd, const PalWndState* s, int x, int y, bool notify)
{
    if (x < 0 || y < 0 || s->cellWidth <= 0 || s->cellHeight <= 0)
        return -1;
    int row = y / s->cellHeight;
    int column = x / s->cellWidth;
    if (row > s->rows - 1 || column > s->columns - 1)
        return -1;
    int index = column + s->columns * (row + s->topRow);
    if (notify && isEntry(s, index))
        ::SendMessage(::GetParent(hwnd), PWN_PICK, static_cast<WPARAM>(index & 0xFFFF),
                      reinterpret_cast<LPARAM>(hwnd));
    return index;
}

// Pages and the thumb move the first row within the row limit and repaint everything.
void moveTo(HWND hwnd, PalWndState* s, int row)
{
    s->topRow = std::max(0, std::min(row, s->rowLimit));
    ::SetScrollPos(hwnd, SB_VERT, s->topRow, TRUE);
    ::InvalidateRect(hwnd, nullptr, TRUE);
}

void onScroll(HWND hwnd, PalWndState* s, int code, int position)
{
    int maximum = std::max(0, scrollMaximum(s));
    ::SetScrollRange(hwnd, SB_VERT, 0, maximum, FALSE);
    switch (code) {
    case SB_LINEUP:
    case SB_LINEDOWN: {
        bool up = code == SB_LINEUP;
        if (up ? s->topRow <= 0 : s->topRow >= maximum)
            return;
        s->topRow += up ? -1 : 1;
        ::ScrollWindow(hwnd, 0, up ? s->cellHeight : -s->cellHeight, nullptr, nullptr);
        ::SetScrollPos(hwnd, SB_VERT, s->topRow, TRUE);
        ::UpdateWindow(hwnd);
        return;
    }
    case SB_PAGEUP:
        if (s->topRow != 0)
            moveTo(hwnd, s, s->topRow - s->rows + 1);
        return;
    case SB_PAGEDOWN:
        if (s->topRow != maximum)
            moveTo(hwnd, s, s->topRow + s->rows - 1);
        return;
    case SB_THUMBPOSITION:
        moveTo(hwnd, s, position);
        return;
    default:
        return;
    }
}

void onButtonDown(HWND hwnd, PalWndState* s, int x, int y)
{
    invalidateSelection(hwnd, s);
    int index = hitTest(hwnd, s, x, y, true);
    if (!::IsWindow(hwnd))
        return;
    s = stateOf(hwnd);
    shared().dragStart = index;
    s->selection = index;
    drawSelectionFrame(hwnd, s);
    if (isEntry(s, index) && s->dragEnabled) {
        ::SetCapture(hwnd);
        shared().dragging = true;
    }
}

void onButtonUp(HWND hwnd, PalWndState* s, int x, int y)
{
    int index = hitTest(hwnd, s, x, y, false);
    if (shared().dragging && index >= 0 && index != shared().dragStart) {
        if (index >= s->count)
            index = s->count - 1;
        PalMoveEntry(s->context, shared().dragStart, index);
        if (!::IsWindow(hwnd))
            return;
        s = stateOf(hwnd);
        s->selection = index;
        drawSelectionFrame(hwnd, s);
        ::InvalidateRect(hwnd, nullptr, TRUE);
        PalNotifyChanged(s->context);
    }
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    shared().dragging = false;
}

void onMouseMove(HWND hwnd, int y)
{
    if (!shared().dragging) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    if (HCURSOR cursor = ClrUiGetDragCursor())
        ::SetCursor(cursor);
    RECT client = {};
    ::GetClientRect(hwnd, &client);
    if (y >= client.bottom)
        ::SendMessage(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
    else if (y < 0)
        ::SendMessage(hwnd, WM_VSCROLL, SB_LINEUP, 0);
}

void onSelectColor(HWND hwnd, PalWndState* s, const ColorValue* colour)
{
    int index = colour ? PalFindColor(s->context, s->palType, colour, nullptr, 0) : -1;
    if (index == s->selection)
        return;
    s->selection = index;
    s->topRow = std::max(0, index / s->columns - s->rows + 1);
    setScroll(hwnd, s);
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
}

POINT pointOf(LPARAM lParam)
{
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

} // namespace

void PalWndInstall()
{
    ClrUiSetPaletteWindowProc(PalWndProc);
}

LRESULT CALLBACK PalWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const auto* given = static_cast<const PalWndState*>(create->lpCreateParams);
        MemHandle block = given ? MemAlloc(0, 0, sizeof(PalWndState)) : 0;
        if (!block)
            return FALSE;
        *static_cast<PalWndState*>(MemLock(block, 0)) = *given;
        ::SetWindowLong(hwnd, 0, static_cast<LONG>(block));
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
    PalWndState* s = stateOf(hwnd);
    if (!s)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        MemFree(static_cast<MemHandle>(::GetWindowLong(hwnd, 0)));
        ::SetWindowLong(hwnd, 0, 0);
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
    s->count = PalGetCount(s->context, s->palType);
    switch (message) {
    case WM_PAINT:
        paint(hwnd, s);
        return 0;
    case WM_ERASEBKGND: {
        RECT client = {};
        ::GetClientRect(hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client, UiGetFaceBrush());
        return 1;
    }
    case WM_VSCROLL:
        onScroll(hwnd, s, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p = pointOf(lParam);
        onButtonDown(hwnd, s, p.x, p.y);
        return 0;
    }
    case WM_MOUSEMOVE:
        onMouseMove(hwnd, pointOf(lParam).y);
        return 0;
    case WM_LBUTTONUP: {
        POINT p = pointOf(lParam);
        onButtonUp(hwnd, s, p.x, p.y);
        return 0;
    }
    case WM_SHOWWINDOW:
        if (wParam) {
            shared().dragging = false;
            s->topRow = std::max(0, s->selection / s->columns - s->rows + 1);
            setScroll(hwnd, s);
        }
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    case PWM_SELECTCOLOR:
        onSelectColor(hwnd, s, reinterpret_cast<const ColorValue*>(lParam));
        return 0;
    case PWM_REFRESH:
        ::InvalidateRect(hwnd, nullptr, TRUE);
        setScroll(hwnd, s);
        return 0;
    default:
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND PalWndCreate(ColorContext* context, HWND parent, const RECT* area, int palType, int selection, int rows,
                  int columns, BOOL dragEnabled)
{
    if (!context || !area || rows < 1 || columns < 1)
        return nullptr;
    PalWndState s = {};
    s.context = context;
    s.palType = palType;
    s.count = PalGetCount(context, palType);
    // A caller whose colour is not in the palette passes -1 (as PalFindColor answers): no cell is
    // shown selected then, as when that colour is selected later; the first entry framed would say
    // the colour is that entry's.
    s.selection = selection < 0 ? -1 : selection >= s.count ? 0 : selection;
    s.rows = std::min(rows, kMaxRowsOrColumns);
    s.columns = std::min(columns, kMaxRowsOrColumns);
    s.dragEnabled = dragEnabled ? 1 : 0;
    int border = ::GetSystemMetrics(SM_CXBORDER);
    int borderHeight = ::GetSystemMetrics(SM_CYBORDER);
    int scrollWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    s.cellHeight = (area->bottom - area->top - 2 * borderHeight) / s.rows;
    s.cellWidth = (area->right - area->left - scrollWidth - border) / s.columns;
    int width = scrollWidth + border + s.columns * s.cellWidth;
    int height = s.rows * s.cellHeight + 2 * borderHeight;
    int left = area->left + (area->right - area->left - width) / 2;
    s.rowLimit = ((kRowLimitEntries + s.columns) / s.columns - s.rows) * s.columns;
    HWND hwnd = ::CreateWindowEx(0, CLR_PALETTE_WINDOW_CLASS, "", WS_CHILD | WS_BORDER | WS_VSCROLL, left,
                                 area->top, width, height, parent, nullptr, nullptr, &s);
    if (!hwnd)
        return nullptr;
    ::ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

LRESULT PalWndSelectColor(HWND hwnd, const ColorValue* colour)
{
    return ::SendMessage(hwnd, PWM_SELECTCOLOR, 0, reinterpret_cast<LPARAM>(colour));
}

void PalWndDestroy(HWND hwnd)
{
    if (hwnd)
        ::DestroyWindow(hwnd);
}

void ClrNotifyDialogDone(ColorContext* context)
{
    if (context && context->ownerWindow)
        ::SendMessage(context->ownerWindow, CLR_DIALOG_DONE_MESSAGE, CLR_DIALOG_DONE_PARAM, 0);
}

const PalWndState* PalWndGetState(HWND hwnd)
{
    return hwnd ? stateOf(hwnd) : nullptr;
}
