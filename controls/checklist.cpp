#include "controls/checklist.h"

#include "foundation/res.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kBoxSize = 11;
constexpr int kCellPadding = 3;

struct CheckListState {
    std::vector<int> columns;
    struct Entry {
        std::string text;
        std::uint32_t checks = 0; // a bit per column
    };
    std::vector<Entry> entries;
    int top = 0;   // the first entry shown
    int focus = 0; // the entry the keyboard acts on
    HFONT font = nullptr;
};

CheckListState* stateOf(HWND list)
{
    return reinterpret_cast<CheckListState*>(GetWindowLongPtr(list, 0));
}

int rowHeight(HWND list, const CheckListState& s)
{
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return std::max<int>(tm.tmHeight, kBoxSize) + 2;
}

int cellWidth()
{
    return kBoxSize + 2 * kCellPadding;
}

int visibleRows(HWND list, const CheckListState& s)
{
    RECT client{};
    GetClientRect(list, &client);
    return std::max(1, static_cast<int>(client.bottom - client.top) / rowHeight(list, s));
}

void updateScrollBar(HWND list, const CheckListState& s)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(0, static_cast<int>(s.entries.size()) - 1);
    info.nPage = static_cast<UINT>(visibleRows(list, s));
    info.nPos = s.top;
    SetScrollInfo(list, SB_VERT, &info, TRUE);
}

void scrollTo(HWND list, CheckListState& s, int top)
{
    const int last = std::max(0, static_cast<int>(s.entries.size()) - visibleRows(list, s));
    top = std::clamp(top, 0, last);
    if (top == s.top)
        return;
    s.top = top;
    updateScrollBar(list, s);
    InvalidateRect(list, nullptr, TRUE);
}

// Brings the focused entry into view.
void showFocus(HWND list, CheckListState& s)
{
    const int rows = visibleRows(list, s);
    if (s.focus < s.top)
        scrollTo(list, s, s.focus);
    else if (s.focus >= s.top + rows)
        scrollTo(list, s, s.focus - rows + 1);
}

int columnIndex(const CheckListState& s, int columnId)
{
    auto it = std::find(s.columns.begin(), s.columns.end(), columnId);
    return it == s.columns.end() ? -1 : static_cast<int>(it - s.columns.begin());
}

void drawBox(HDC dc, int left, int top, bool checked)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, left, top, left + kBoxSize, top + kBoxSize);
    if (checked) {
        // A tick from the left middle down to the bottom third and up to the top right.
        for (int dy = 0; dy < 2; ++dy) {
            MoveToEx(dc, left + 2, top + 5 + dy, nullptr);
            LineTo(dc, left + 4, top + 7 + dy);
            LineTo(dc, left + 9, top + 2 + dy);
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

void paint(HWND list, CheckListState& s)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(list, &ps);
    RECT client{};
    GetClientRect(list, &client);
    FillRect(dc, &client, GetSysColorBrush(IsWindowEnabled(list) ? COLOR_WINDOW : COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, s.font ? s.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(list) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const int height = rowHeight(list, s);
    const int cells = static_cast<int>(s.columns.size()) * cellWidth();
    for (int i = s.top, y = 0; i < static_cast<int>(s.entries.size()) && y < client.bottom; ++i, y += height) {
        const CheckListState::Entry& entry = s.entries[static_cast<size_t>(i)];
        for (size_t c = 0; c < s.columns.size(); ++c)
            drawBox(dc, static_cast<int>(c) * cellWidth() + kCellPadding, y + (height - kBoxSize) / 2,
                    (entry.checks >> c) & 1u);
        RECT text{cells + kCellPadding, y, client.right, y + height};
        DrawText(dc, entry.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (i == s.focus && GetFocus() == list) {
            RECT focus{cells, y, client.right, y + height};
            DrawFocusRect(dc, &focus);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(list, &ps);
}

void notifyParent(HWND list)
{
    SendMessage(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CLN_CHECKCHANGE),
                reinterpret_cast<LPARAM>(list));
}

void toggle(HWND list, CheckListState& s, int entry, int column)
{
    s.entries[static_cast<size_t>(entry)].checks ^= 1u << column;
    InvalidateRect(list, nullptr, TRUE);
    notifyParent(list);
}

void onClick(HWND list, CheckListState& s, int x, int y)
{
    SetFocus(list);
    const int entry = s.top + y / rowHeight(list, s);
    if (entry < 0 || entry >= static_cast<int>(s.entries.size()))
        return;
    s.focus = entry;
    InvalidateRect(list, nullptr, TRUE);
    const int column = x / cellWidth();
    const int inCell = x % cellWidth();
    if (x >= 0 && column < static_cast<int>(s.columns.size()) && inCell >= kCellPadding &&
        inCell < kCellPadding + kBoxSize)
        toggle(list, s, entry, column);
}

void onKey(HWND list, CheckListState& s, WPARAM key)
{
    const int count = static_cast<int>(s.entries.size());
    if (count == 0)
        return;
    switch (key) {
    case VK_UP: s.focus = std::max(0, s.focus - 1); break;
    case VK_DOWN: s.focus = std::min(count - 1, s.focus + 1); break;
    case VK_HOME: s.focus = 0; break;
    case VK_END: s.focus = count - 1; break;
    case VK_SPACE:
        if (!s.columns.empty())
            toggle(list, s, s.focus, 0);
        return;
    default: return;
    }
    showFocus(list, s);
    InvalidateRect(list, nullptr, TRUE);
}

void onVScroll(HWND list, CheckListState& s, WORD code, WORD position)
{
    const int rows = visibleRows(list, s);
    switch (code) {
    case SB_LINEUP: scrollTo(list, s, s.top - 1); break;
    case SB_LINEDOWN: scrollTo(list, s, s.top + 1); break;
    case SB_PAGEUP: scrollTo(list, s, s.top - rows); break;
    case SB_PAGEDOWN: scrollTo(list, s, s.top + rows); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scrollTo(list, s, position); break;
    default: break;
    }
}

// The entry and column of a check message; false when either is unknown.
bool locate(const CheckListState& s, WPARAM wParam, int* entry, int* column)
{
    *entry = HIWORD(wParam);
    *column = columnIndex(s, static_cast<short>(LOWORD(wParam)));
    return *entry < static_cast<int>(s.entries.size()) && *column >= 0;
}

LRESULT CALLBACK checkListWndProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* s = new (std::nothrow) CheckListState;
        if (!s)
            return FALSE;
        SetWindowLongPtr(list, 0, reinterpret_cast<LONG_PTR>(s));
        return DefWindowProc(list, message, wParam, lParam);
    }
    CheckListState* s = stateOf(list);
    if (!s)
        return DefWindowProc(list, message, wParam, lParam);
    int entry = 0;
    int column = 0;
    switch (message) {
    case WM_NCDESTROY:
        SetWindowLongPtr(list, 0, 0);
        delete s;
        return DefWindowProc(list, message, wParam, lParam);
    case CLM_ADDENTRY:
        if (!lParam)
            return -1;
        s->entries.push_back({reinterpret_cast<const char*>(lParam), 0});
        updateScrollBar(list, *s);
        InvalidateRect(list, nullptr, TRUE);
        return static_cast<LRESULT>(s->entries.size() - 1);
    case CLM_GETCOUNT:
        return static_cast<LRESULT>(s->entries.size());
    case CLM_SETCHECK:
        if (!locate(*s, wParam, &entry, &column))
            return FALSE;
        if (lParam)
            s->entries[static_cast<size_t>(entry)].checks |= 1u << column;
        else
            s->entries[static_cast<size_t>(entry)].checks &= ~(1u << column);
        InvalidateRect(list, nullptr, TRUE);
        return TRUE;
    case CLM_GETCHECK:
        if (!locate(*s, wParam, &entry, &column))
            return -1;
        return (s->entries[static_cast<size_t>(entry)].checks >> column) & 1u;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        updateScrollBar(list, *s);
        if (LOWORD(lParam))
            InvalidateRect(list, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_PAINT:
        paint(list, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        updateScrollBar(list, *s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onClick(list, *s, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_KEYDOWN:
        onKey(list, *s, wParam);
        return 0;
    case WM_VSCROLL:
        onVScroll(list, *s, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        scrollTo(list, *s, s->top - static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(list, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(list, message, wParam, lParam);
    }
}

} // namespace

ATOM CheckListRegisterClass()
{
    HINSTANCE instance = ResGetResourceInstance();
    WNDCLASS wc{};
    if (GetClassInfo(instance, CHECKLIST_CLASS, &wc))
        return wc.lpfnWndProc == &checkListWndProc ? 1 : 0;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = checkListWndProc;
    wc.cbWndExtra = sizeof(CheckListState*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = CHECKLIST_CLASS;
    return RegisterClass(&wc);
}

int CheckListSetup(HWND list, const int* columnIds, int count, UINT headingId)
{
    // Only a window of this class has the state in its extra bytes.
    if (!list || reinterpret_cast<WNDPROC>(GetWindowLongPtr(list, GWLP_WNDPROC)) != checkListWndProc)
        return 0;
    CheckListState* s = stateOf(list);
    if (!s)
        return 0;
    if (count < 0 || count > CHECKLIST_MAX_COLUMNS || (count > 0 && !columnIds))
        return 0;
    s->columns.assign(columnIds, columnIds + count);
    s->entries.clear();
    s->top = 0;
    s->focus = 0;
    SetWindowText(list, headingId ? ResLoadString(headingId) : "");
    updateScrollBar(list, *s);
    InvalidateRect(list, nullptr, TRUE);
    return 1;
}
