// The "ListBox" class: single, multiple and extended selection, sorted lists, owner-drawn items
// of fixed or variable height (WM_MEASUREITEM, WM_DRAWITEM, WM_COMPAREITEM, WM_DELETEITEM),
// tab stops, horizontal extent, item data, keyboard and mouse selection with prefix search.
// The same procedure runs the drop-down list of a combo box ("ComboLBox"), which reports to
// its combo box and draws through the combo box's parent.
#include "platform/window/control_internal.h"

#include "platform/system/codepage.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0; // LBS_OWNERDRAWVARIABLE only
};

struct ListBox : Control {
    using Control::Control;
    std::vector<Item> items;
    int top = 0;       // first visible item
    int caret = 0;     // the item with the focus rectangle
    int anchor = 0;    // where a range selection starts
    int current = -1;  // the selection of a single-selection list
    int itemHeight = 1;
    int extent = 0;    // horizontal extent (pixels)
    int scrollX = 0;
    std::vector<int> tabStops; // pixels
    HWND combo = nullptr;      // the combo box this list belongs to
    bool focused = false;
    bool tracking = false;     // the mouse is selecting
    bool verticalBar = false;
    bool horizontalBar = false;
    bool fitting = false;      // fitIntegralHeight is resizing the window

    int count() const { return static_cast<int>(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    bool multi() const { return (style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
    bool extended() const { return (style() & LBS_EXTENDEDSEL) != 0; }
    bool ownerDraw() const { return (style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool variable() const { return (style() & LBS_OWNERDRAWVARIABLE) != 0; }
    bool hasStrings() const { return !ownerDraw() || (style() & LBS_HASSTRINGS); }
    bool noSelection() const { return (style() & LBS_NOSEL) != 0; }
    // The pop-up list of a drop-down combo box (a simple combo box's list is a child).
    bool dropList() const { return combo && !(style() & WS_CHILD); }

    HWND notifyTarget() const override { return combo ? combo : CtlNotifyTarget(hwnd); }
    // Owner-draw messages go to the owner with the combo box standing in for its list.
    HWND ownerWindow() const { return combo ? GetParent(combo) : CtlNotifyTarget(hwnd); }
    HWND itemWindow() const { return combo ? combo : hwnd; }
    UINT ctlType() const { return combo ? ODT_COMBOBOX : ODT_LISTBOX; }
    UINT ctlId() const { return static_cast<UINT>(GetDlgCtrlID(itemWindow())); }
    void notifySelChange() const
    {
        if (combo || (style() & LBS_NOTIFY))
            notify(LBN_SELCHANGE);
    }
};

// ---------------------------------------------------------------------------------------------
// Geometry

int heightOf(const ListBox& lb, int i)
{
    return lb.variable() && lb.valid(i) ? std::max(lb.items[static_cast<size_t>(i)].height, 1) : lb.itemHeight;
}

int clientHeight(const ListBox& lb)
{
    RECT r;
    GetClientRect(lb.hwnd, &r);
    return r.bottom - r.top;
}

// Items wholly visible from the top one (at least one).
int pageSize(const ListBox& lb)
{
    int h = clientHeight(lb);
    int n = 0;
    for (int i = lb.top; i < lb.count() && h >= heightOf(lb, i); ++i) {
        h -= heightOf(lb, i);
        ++n;
    }
    if (!lb.variable() && lb.top + n >= lb.count())
        n += h / lb.itemHeight;
    return std::max(n, 1);
}

RECT itemRect(const ListBox& lb, int i)
{
    RECT client;
    GetClientRect(lb.hwnd, &client);
    int y = 0;
    if (lb.variable()) {
        for (int k = lb.top; k < i; ++k)
            y += heightOf(lb, k);
        for (int k = i; k < lb.top; ++k)
            y -= heightOf(lb, k);
    } else {
        y = (i - lb.top) * lb.itemHeight;
    }
    return RECT{client.left, y, client.right, y + heightOf(lb, i)};
}

int itemAt(const ListBox& lb, POINT p)
{
    int y = 0;
    for (int i = lb.top; i < lb.count(); ++i) {
        int h = heightOf(lb, i);
        if (p.y >= y && p.y < y + h)
            return i;
        y += h;
    }
    return -1;
}

// The top index that shows the last items (the most the list can scroll).
int maxTop(const ListBox& lb)
{
    int h = clientHeight(lb);
    int i = lb.count();
    while (i > 0 && h >= heightOf(lb, i - 1)) {
        h -= heightOf(lb, i - 1);
        --i;
    }
    return std::min(i, std::max(lb.count() - 1, 0));
}

void updateScrollBars(ListBox& lb)
{
    if (lb.verticalBar) {
        UINT flags = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (lb.style() & LBS_DISABLENOSCROLL)
            flags |= SIF_DISABLENOSCROLL;
        int visible = lb.count() - maxTop(lb);
        SCROLLINFO si{sizeof(si), flags, 0, std::max(lb.count() - 1, 0), static_cast<UINT>(std::max(visible, 1)), lb.top, 0};
        SetScrollInfo(lb.hwnd, SB_VERT, &si, TRUE);
    }
    if (lb.horizontalBar) {
        RECT r;
        GetClientRect(lb.hwnd, &r);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(lb.extent - 1, 0),
                      static_cast<UINT>(r.right - r.left), lb.scrollX, 0};
        SetScrollInfo(lb.hwnd, SB_HORZ, &si, TRUE);
    }
}

// Without LBS_NOINTEGRALHEIGHT a fixed-height list shows whole items only: its window shrinks
// to the last whole item.
void fitIntegralHeight(ListBox& lb)
{
    if ((lb.style() & LBS_NOINTEGRALHEIGHT) || lb.variable() || lb.fitting)
        return;
    int h = clientHeight(lb);
    int extra = h % lb.itemHeight;
    if (extra == 0 || h < lb.itemHeight)
        return;
    RECT w;
    GetWindowRect(lb.hwnd, &w);
    lb.fitting = true;
    SetWindowPos(lb.hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    lb.fitting = false;
}

void setTop(ListBox& lb, int top)
{
    top = std::clamp(top, 0, maxTop(lb));
    if (top == lb.top)
        return;
    lb.top = top;
    updateScrollBars(lb);
    InvalidateRect(lb.hwnd, nullptr, TRUE);
}

void showItem(ListBox& lb, int i)
{
    if (!lb.valid(i))
        return;
    if (i < lb.top) {
        setTop(lb, i);
        return;
    }
    int top = lb.top;
    while (top < i && itemRect(lb, i).bottom + (itemRect(lb, lb.top).top - itemRect(lb, top).top) > clientHeight(lb))
        ++top;
    setTop(lb, top);
}

void invalidateItem(ListBox& lb, int i)
{
    if (!lb.valid(i))
        return;
    RECT r = itemRect(lb, i);
    InvalidateRect(lb.hwnd, &r, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Owner-drawn items

void measure(ListBox& lb, int index, ULONG_PTR data, int* height)
{
    MEASUREITEMSTRUCT mis{lb.ctlType(), lb.ctlId(), static_cast<UINT>(index), 0,
                          static_cast<UINT>(CtlLineHeight(lb.hwnd, lb.currentFont())), data};
    RECT r;
    GetClientRect(lb.hwnd, &r);
    mis.itemWidth = static_cast<UINT>(r.right - r.left);
    if (HWND owner = lb.ownerWindow())
        SendMessage(owner, WM_MEASUREITEM, lb.ctlId(), reinterpret_cast<LPARAM>(&mis));
    *height = std::max<int>(static_cast<int>(mis.itemHeight), 1);
}

// WM_COMPAREITEM: <0 when the first item sorts before the second.
int compareByOwner(ListBox& lb, int id1, ULONG_PTR data1, int id2, ULONG_PTR data2)
{
    COMPAREITEMSTRUCT cis{lb.ctlType(), lb.ctlId(), lb.itemWindow(), static_cast<UINT>(id1), data1,
                          static_cast<UINT>(id2), data2, 0};
    HWND owner = lb.ownerWindow();
    if (!owner)
        return 0;
    return static_cast<int>(SendMessage(owner, WM_COMPAREITEM, lb.ctlId(), reinterpret_cast<LPARAM>(&cis)));
}

// WM_DELETEITEM goes to the owner for each removed item that has data.
void deleteItemNotice(ListBox& lb, int index, const Item& item)
{
    if (!item.data)
        return;
    DELETEITEMSTRUCT dis{lb.ctlType(), lb.ctlId(), static_cast<UINT>(index), lb.itemWindow(), item.data};
    if (HWND owner = lb.ownerWindow())
        SendMessage(owner, WM_DELETEITEM, lb.ctlId(), reinterpret_cast<LPARAM>(&dis));
}

// ---------------------------------------------------------------------------------------------
// Items

// The index a new entry takes in a sorted list.
int sortedPosition(ListBox& lb, const Item& item)
{
    HWND hwnd = lb.hwnd;
    for (int i = 0; i < lb.count(); ++i) {
        int order = lb.hasStrings() ? lstrcmpi(item.text.c_str(), lb.items[static_cast<size_t>(i)].text.c_str())
                                    : compareByOwner(lb, -1, item.data, i, lb.items[static_cast<size_t>(i)].data);
        if (!IsWindow(hwnd))
            return -1;
        if (order < 0)
            return i;
    }
    return lb.count();
}

LRESULT insertItem(ListBox& lb, int index, LPARAM value, bool sorted)
{
    HWND hwnd = lb.hwnd;
    Item item;
    if (lb.hasStrings())
        item.text = value ? reinterpret_cast<LPCSTR>(value) : "";
    else
        item.data = static_cast<ULONG_PTR>(value);
    if (sorted)
        index = sortedPosition(lb, item);
    else if (index < 0)
        index = lb.count();
    if (!IsWindow(hwnd))
        return LB_ERR;
    if (index > lb.count())
        return LB_ERR;
    if (lb.variable())
        measure(lb, index, item.data, &item.height);
    if (!IsWindow(hwnd))
        return LB_ERR;
    lb.items.insert(lb.items.begin() + index, std::move(item));
    if (lb.current >= index)
        ++lb.current;
    if (lb.multi() && lb.caret >= index && lb.count() > 1)
        ++lb.caret;
    updateScrollBars(lb);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT deleteItem(ListBox& lb, int index)
{
    if (!lb.valid(index))
        return LB_ERR;
    Item gone = lb.items[static_cast<size_t>(index)];
    HWND hwnd = lb.hwnd;
    deleteItemNotice(lb, index, gone);
    if (!IsWindow(hwnd))
        return LB_ERR;
    lb.items.erase(lb.items.begin() + index);
    if (lb.current == index)
        lb.current = -1;
    else if (lb.current > index)
        --lb.current;
    if (lb.caret > index || lb.caret >= lb.count())
        lb.caret = std::max(lb.caret - 1, 0);
    lb.anchor = std::min(lb.anchor, std::max(lb.count() - 1, 0));
    lb.top = std::min(lb.top, maxTop(lb));
    updateScrollBars(lb);
    InvalidateRect(hwnd, nullptr, TRUE);
    return lb.count();
}

void resetContent(ListBox& lb)
{
    HWND hwnd = lb.hwnd;
    std::vector<Item> gone;
    gone.swap(lb.items);
    lb.current = -1;
    lb.caret = lb.anchor = lb.top = 0;
    for (size_t i = 0; i < gone.size() && IsWindow(hwnd); ++i)
        deleteItemNotice(lb, static_cast<int>(i), gone[i]);
    if (!IsWindow(hwnd))
        return;
    updateScrollBars(lb);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// LB_FINDSTRING and LB_FINDSTRINGEXACT: searches after `start` (-1: from the top) round to it.
int findItem(ListBox& lb, int start, LPARAM value, bool exact)
{
    int n = lb.count();
    if (n == 0)
        return LB_ERR;
    if (start < -1 || start >= n)
        start = -1;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        const Item& item = lb.items[static_cast<size_t>(i)];
        bool match;
        if (lb.hasStrings()) {
            LPCSTR s = value ? reinterpret_cast<LPCSTR>(value) : "";
            match = exact ? lstrcmpi(item.text.c_str(), s) == 0 : CtlStartsWithNoCase(item.text, s);
        } else if (lb.style() & LBS_SORT) {
            HWND hwnd = lb.hwnd;
            match = compareByOwner(lb, -1, static_cast<ULONG_PTR>(value), i, item.data) == 0;
            if (!IsWindow(hwnd))
                return LB_ERR;
        } else {
            match = item.data == static_cast<ULONG_PTR>(value);
        }
        if (match)
            return i;
    }
    return LB_ERR;
}

// ---------------------------------------------------------------------------------------------
// Selection

void setCaret(ListBox& lb, int i)
{
    if (!lb.valid(i) || i == lb.caret)
        return;
    invalidateItem(lb, lb.caret);
    lb.caret = i;
    invalidateItem(lb, i);
}

bool setCurrent(ListBox& lb, int i)
{
    if (i == lb.current)
        return false;
    invalidateItem(lb, lb.current);
    lb.current = i;
    if (lb.valid(i)) {
        lb.caret = i;
        invalidateItem(lb, i);
    }
    return true;
}

bool selectRange(ListBox& lb, int first, int last, bool select)
{
    if (first > last)
        std::swap(first, last);
    bool changed = false;
    for (int i = std::max(first, 0); i <= last && i < lb.count(); ++i) {
        Item& item = lb.items[static_cast<size_t>(i)];
        if (item.selected != select) {
            item.selected = select;
            changed = true;
            invalidateItem(lb, i);
        }
    }
    return changed;
}

// Selects only the range between the anchor and `to`.
bool selectOnly(ListBox& lb, int from, int to)
{
    bool changed = false;
    int lo = std::min(from, to);
    int hi = std::max(from, to);
    for (int i = 0; i < lb.count(); ++i) {
        bool want = i >= lo && i <= hi;
        if (lb.items[static_cast<size_t>(i)].selected != want) {
            lb.items[static_cast<size_t>(i)].selected = want;
            changed = true;
            invalidateItem(lb, i);
        }
    }
    return changed;
}

bool isSelected(const ListBox& lb, int i)
{
    if (!lb.valid(i))
        return false;
    return lb.multi() ? lb.items[static_cast<size_t>(i)].selected : lb.current == i;
}

// Moves to item `i` from the keyboard or the mouse, selecting by the list's kind.
enum class Pick { Move, Extend, Toggle };

void pick(ListBox& lb, int i, Pick how)
{
    if (!lb.valid(i) || lb.noSelection()) {
        setCaret(lb, i);
        showItem(lb, i);
        return;
    }
    bool changed = false;
    if (!lb.multi()) {
        changed = setCurrent(lb, i);
    } else if (lb.extended()) {
        if (how == Pick::Extend) {
            changed = selectOnly(lb, lb.anchor, i);
        } else if (how == Pick::Toggle) {
            lb.anchor = i;
            changed = selectRange(lb, i, i, !lb.items[static_cast<size_t>(i)].selected);
        } else {
            lb.anchor = i;
            changed = selectOnly(lb, i, i);
        }
        setCaret(lb, i);
    } else {
        if (how == Pick::Toggle)
            changed = selectRange(lb, i, i, !lb.items[static_cast<size_t>(i)].selected);
        setCaret(lb, i);
    }
    showItem(lb, i);
    if (changed)
        lb.notifySelChange();
}

// ---------------------------------------------------------------------------------------------
// Painting

void drawItem(ListBox& lb, HDC dc, int i, UINT action)
{
    RECT r = itemRect(lb, i);
    const Item& item = lb.items[static_cast<size_t>(i)];
    bool selected = isSelected(lb, i);
    bool focus = lb.focused && lb.caret == i;
    if (lb.ownerDraw()) {
        UINT state = (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(lb.hwnd) ? 0 : ODS_DISABLED);
        DRAWITEMSTRUCT dis{lb.ctlType(), lb.ctlId(), static_cast<UINT>(i), action, state, lb.itemWindow(), dc, r, item.data};
        if (HWND owner = lb.ownerWindow())
            SendMessage(owner, WM_DRAWITEM, lb.ctlId(), reinterpret_cast<LPARAM>(&dis));
        return;
    }
    COLORREF oldText = GetTextColor(dc);
    if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    int x = r.left + 1 - lb.scrollX;
    if (lb.style() & LBS_USETABSTOPS) {
        TabbedTextOut(dc, x, r.top, item.text.data(), static_cast<int>(item.text.size()),
                      static_cast<int>(lb.tabStops.size()), lb.tabStops.empty() ? nullptr : lb.tabStops.data(), x);
    } else {
        TextOut(dc, x, r.top, item.text.data(), static_cast<int>(item.text.size()));
    }
    SetTextColor(dc, oldText);
    if (focus)
        CtlDrawFocus(dc, r);
}

void paint(ListBox& lb, HDC dc)
{
    DcSelect font(dc, lb.currentFont());
    HBRUSH background = CtlColor(lb, dc, WM_CTLCOLORLISTBOX);
    RECT client;
    GetClientRect(lb.hwnd, &client);
    FillRect(dc, &client, background);
    if (!IsWindowEnabled(lb.hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    HWND hwnd = lb.hwnd;
    for (int i = lb.top; i < lb.count() && IsWindow(hwnd); ++i) {
        if (itemRect(lb, i).top >= client.bottom)
            break;
        drawItem(lb, dc, i, ODA_DRAWENTIRE);
    }
}

// ---------------------------------------------------------------------------------------------
// Keyboard and mouse

void keyDown(ListBox& lb, int vk)
{
    HWND hwnd = lb.hwnd;
    if ((lb.style() & LBS_WANTKEYBOARDINPUT) && !lb.combo) {
        LRESULT r = SendMessage(lb.ownerWindow(), WM_VKEYTOITEM, MAKEWPARAM(vk, lb.caret), reinterpret_cast<LPARAM>(hwnd));
        if (!IsWindow(hwnd) || r == -2)
            return;
        if (r >= 0) {
            pick(lb, static_cast<int>(r), Pick::Move);
            return;
        }
    }
    if (lb.count() == 0)
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int from = lb.multi() ? lb.caret : (lb.current < 0 ? -1 : lb.current);
    int page = pageSize(lb);
    int to;
    switch (vk) {
    case VK_UP: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_PRIOR: to = from - page + 1; break;
    case VK_NEXT: to = from + page - 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = lb.count() - 1; break;
    case VK_SPACE:
        if (lb.multi())
            pick(lb, lb.caret, lb.extended() && !ctrl ? Pick::Move : Pick::Toggle);
        return;
    default: return;
    }
    to = std::clamp(to, 0, lb.count() - 1);
    Pick how = Pick::Move;
    if (lb.extended() && shift)
        how = Pick::Extend;
    if (lb.multi() && (!lb.extended() || (ctrl && !shift))) {
        // Multiple selection, or Ctrl in an extended list: the caret moves alone.
        setCaret(lb, to);
        showItem(lb, to);
        return;
    }
    pick(lb, to, how);
}

// Prefix search by one typed character from the item after the caret.
void character(ListBox& lb, unsigned char ch)
{
    HWND hwnd = lb.hwnd;
    if ((lb.style() & LBS_WANTKEYBOARDINPUT) && !lb.hasStrings() && !lb.combo) {
        LRESULT r = SendMessage(lb.ownerWindow(), WM_CHARTOITEM, MAKEWPARAM(ch, lb.caret), reinterpret_cast<LPARAM>(hwnd));
        if (IsWindow(hwnd) && r >= 0)
            pick(lb, static_cast<int>(r), Pick::Move);
        return;
    }
    if (!lb.hasStrings() || ch < 0x20)
        return;
    char prefix[2] = {static_cast<char>(ch), '\0'};
    int start = lb.multi() ? lb.caret : lb.current;
    int found = findItem(lb, start, reinterpret_cast<LPARAM>(prefix), false);
    if (found >= 0 && IsWindow(hwnd))
        pick(lb, found, Pick::Move);
}

// A press on a dropped list's own scroll bar (the list holds the capture, so it comes as a client
// press outside the client area) scrolls the list, which stays dropped and takes the capture
// back. False when the press is elsewhere.
bool scrollBarPress(ListBox& lb, POINT p)
{
    HWND hwnd = lb.hwnd;
    POINT screen = p;
    ClientToScreen(hwnd, &screen);
    const LPARAM at = MAKELPARAM(screen.x, screen.y);
    const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, at);
    if (hit != HTVSCROLL && hit != HTHSCROLL)
        return false;
    DefWindowProc(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    if (IsWindow(hwnd) && IsWindowVisible(hwnd))
        SetCapture(hwnd);
    return true;
}

void mouseDown(ListBox& lb, POINT p, bool doubleClick)
{
    HWND hwnd = lb.hwnd;
    if (lb.dropList()) {
        RECT client;
        GetClientRect(hwnd, &client);
        if (!PtInRect(&client, p)) { // a press outside the dropped list closes it
            if (!scrollBarPress(lb, p))
                ComboListDone(lb.combo, false);
            return;
        }
    } else if (!lb.combo && GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return;
    }
    int i = itemAt(lb, p);
    if (i < 0)
        return;
    if (doubleClick && (lb.style() & LBS_NOTIFY || lb.combo)) {
        lb.notify(LBN_DBLCLK);
        return;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    Pick how = Pick::Move;
    if (lb.multi() && !lb.extended())
        how = Pick::Toggle;
    else if (lb.extended() && shift)
        how = Pick::Extend;
    else if (lb.extended() && ctrl)
        how = Pick::Toggle;
    pick(lb, i, how);
    if (IsWindow(hwnd) && !lb.dropList()) {
        lb.tracking = true;
        SetCapture(hwnd);
    }
}

void mouseMove(ListBox& lb, POINT p)
{
    if (lb.dropList()) { // the selection follows the pointer over a dropped list
        int i = itemAt(lb, p);
        RECT client;
        GetClientRect(lb.hwnd, &client);
        if (i >= 0 && PtInRect(&client, p) && i != lb.current)
            setCurrent(lb, i);
        return;
    }
    if (!lb.tracking || (lb.multi() && !lb.extended()))
        return;
    RECT client;
    GetClientRect(lb.hwnd, &client);
    int i = p.y < 0 ? lb.top - 1 : itemAt(lb, p);
    if (i < 0 && p.y >= client.bottom)
        i = std::min(lb.top + pageSize(lb), lb.count() - 1);
    if (lb.valid(i) && i != lb.caret) // only a move onto another item selects
        pick(lb, i, lb.extended() ? Pick::Extend : Pick::Move);
}

void mouseUp(ListBox& lb, POINT p)
{
    if (lb.dropList()) {
        RECT client;
        GetClientRect(lb.hwnd, &client);
        if (PtInRect(&client, p) && itemAt(lb, p) >= 0)
            ComboListDone(lb.combo, true);
        return;
    }
    if (lb.tracking) {
        lb.tracking = false;
        if (GetCapture() == lb.hwnd)
            ReleaseCapture();
    }
}

void scroll(ListBox& lb, int bar, int code, int thumb)
{
    if (bar == SB_HORZ) {
        RECT r;
        GetClientRect(lb.hwnd, &r);
        int width = r.right - r.left;
        int x = lb.scrollX;
        switch (code) {
        case SB_LINELEFT: x -= 8; break;
        case SB_LINERIGHT: x += 8; break;
        case SB_PAGELEFT: x -= width; break;
        case SB_PAGERIGHT: x += width; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = thumb; break;
        default: return;
        }
        x = std::clamp(x, 0, std::max(lb.extent - width, 0));
        if (x != lb.scrollX) {
            lb.scrollX = x;
            updateScrollBars(lb);
            InvalidateRect(lb.hwnd, nullptr, TRUE);
        }
        return;
    }
    switch (code) {
    case SB_LINEUP: setTop(lb, lb.top - 1); break;
    case SB_LINEDOWN: setTop(lb, lb.top + 1); break;
    case SB_PAGEUP: setTop(lb, lb.top - pageSize(lb)); break;
    case SB_PAGEDOWN: setTop(lb, lb.top + pageSize(lb)); break;
    case SB_TOP: setTop(lb, 0); break;
    case SB_BOTTOM: setTop(lb, lb.count()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setTop(lb, thumb); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Messages

void create(ListBox& lb, const CREATESTRUCT* cs)
{
    if (cs->lpszClass && !IS_INTRESOURCE(cs->lpszClass) && lstrcmpi(cs->lpszClass, kComboListClass) == 0)
        lb.combo = static_cast<HWND>(cs->lpCreateParams);
    lb.verticalBar = (cs->style & WS_VSCROLL) != 0;
    lb.horizontalBar = (cs->style & WS_HSCROLL) != 0;
    lb.itemHeight = CtlLineHeight(lb.hwnd, lb.currentFont());
    if (lb.style() & LBS_OWNERDRAWFIXED)
        measure(lb, 0, 0, &lb.itemHeight);
    fitIntegralHeight(lb);
    updateScrollBars(lb);
}

LRESULT text(const ListBox& lb, int i, LPSTR buffer)
{
    if (!lb.valid(i))
        return LB_ERR;
    const Item& item = lb.items[static_cast<size_t>(i)];
    if (!lb.hasStrings()) {
        if (buffer)
            std::memcpy(buffer, &item.data, sizeof(item.data));
        return sizeof(item.data);
    }
    if (buffer)
        std::memcpy(buffer, item.text.c_str(), item.text.size() + 1);
    return static_cast<LRESULT>(item.text.size());
}

void setTabStops(ListBox& lb, int n, const int* stops)
{
    lb.tabStops.clear();
    // Tab stops come in dialog units: a quarter of the font's average character width.
    TEXTMETRIC tm{};
    {
        DcWindow dc(lb.hwnd);
        DcSelect font(dc, lb.currentFont());
        GetTextMetrics(dc, &tm);
    }
    int unit = std::max<int>(tm.tmAveCharWidth, 1);
    if (n == 1 && stops)
        lb.tabStops.push_back(MulDiv(stops[0], unit, 4));
    for (int i = 0; n > 1 && stops && i < n; ++i)
        lb.tabStops.push_back(MulDiv(stops[i], unit, 4));
    if (n == 0)
        lb.tabStops.push_back(MulDiv(32, unit, 4)); // every 8 characters
    InvalidateRect(lb.hwnd, nullptr, TRUE);
}

LRESULT listMessage(ListBox& lb, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = lb.hwnd;
    int index = static_cast<int>(wParam);
    switch (msg) {
    case WM_CREATE: create(lb, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: return CtlPaint(lb, paint);
    case WM_SIZE:
        fitIntegralHeight(lb);
        // A list made taller shows its last items down to its bottom, not blank rows below a top
        // item that was scrolled into view while the list was shorter (or hidden).
        setTop(lb, lb.top);
        updateScrollBars(lb);
        return 0;
    case WM_SETFONT:
        CtlDefault(&lb, hwnd, msg, wParam, lParam);
        if (!lb.ownerDraw())
            lb.itemHeight = CtlLineHeight(hwnd, lb.currentFont());
        fitIntegralHeight(lb);
        updateScrollBars(lb);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        lb.focused = msg == WM_SETFOCUS;
        invalidateItem(lb, lb.caret);
        if (lb.style() & LBS_NOTIFY)
            lb.notify(lb.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN: keyDown(lb, index); return 0;
    case WM_CHAR: character(lb, static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        mouseDown(lb, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE: mouseMove(lb, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: mouseUp(lb, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_CAPTURECHANGED: lb.tracking = false; return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: scroll(lb, msg == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam))); return 0;
    case WM_DESTROY: resetContent(lb); return 0;

    case LB_ADDSTRING: return insertItem(lb, -1, lParam, (lb.style() & LBS_SORT) != 0);
    case LB_INSERTSTRING: return insertItem(lb, index, lParam, false);
    case LB_DELETESTRING: return deleteItem(lb, index);
    case LB_RESETCONTENT: resetContent(lb); return 0;
    case LB_GETCOUNT: return lb.count();
    case LB_GETTEXT: return text(lb, index, reinterpret_cast<LPSTR>(lParam));
    case LB_GETTEXTLEN: return text(lb, index, nullptr);
    case LB_GETITEMDATA: return lb.valid(index) ? static_cast<LRESULT>(lb.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!lb.valid(index))
            return LB_ERR;
        lb.items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    case LB_FINDSTRING: return findItem(lb, index, lParam, false);
    case LB_FINDSTRINGEXACT: return findItem(lb, index, lParam, true);
    case LB_SELECTSTRING: {
        int found = findItem(lb, index, lParam, false);
        if (found < 0 || !IsWindow(hwnd))
            return LB_ERR;
        if (lb.multi()) {
            setCaret(lb, found);
            selectRange(lb, found, found, true);
        } else {
            setCurrent(lb, found);
        }
        showItem(lb, found);
        return found;
    }
    case LB_SETCURSEL:
        if (lb.multi())
            return LB_ERR;
        setCurrent(lb, lb.valid(index) ? index : -1);
        showItem(lb, index);
        return lb.valid(index) ? index : LB_ERR;
    case LB_GETCURSEL: return lb.multi() ? (lb.count() ? lb.caret : LB_ERR) : lb.current;
    case LB_SETSEL: {
        if (!lb.multi())
            return LB_ERR;
        int i = static_cast<int>(lParam);
        if (i == -1)
            selectRange(lb, 0, lb.count() - 1, wParam != 0);
        else if (lb.valid(i))
            selectRange(lb, i, i, wParam != 0);
        else
            return LB_ERR;
        return LB_OKAY;
    }
    case LB_GETSEL: return lb.valid(index) ? isSelected(lb, index) : LB_ERR;
    case LB_GETSELCOUNT: {
        if (!lb.multi())
            return LB_ERR;
        return std::count_if(lb.items.begin(), lb.items.end(), [](const Item& it) { return it.selected; });
    }
    case LB_GETSELITEMS: {
        if (!lb.multi())
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        for (int i = 0; i < lb.count() && n < index; ++i)
            if (lb.items[static_cast<size_t>(i)].selected && out)
                out[n++] = i;
        return n;
    }
    case LB_SELITEMRANGE:
        if (!lb.multi())
            return LB_ERR;
        selectRange(lb, LOWORD(lParam), HIWORD(lParam), wParam != 0);
        return LB_OKAY;
    case LB_SETANCHORINDEX:
        if (!lb.valid(index))
            return LB_ERR;
        lb.anchor = index;
        return LB_OKAY;
    case LB_GETANCHORINDEX: return lb.anchor;
    case LB_SETCARETINDEX:
        if (!lb.valid(index))
            return LB_ERR;
        setCaret(lb, index);
        showItem(lb, index);
        return LB_OKAY;
    case LB_GETCARETINDEX: return lb.caret;
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX:
        if (!lb.valid(index) && !(index == 0 && lb.count() == 0))
            return LB_ERR;
        setTop(lb, index);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        if (!lb.valid(index) && !(index == 0 && lb.count() == 0))
            return LB_ERR;
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = itemRect(lb, index);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        int i = itemAt(lb, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return i < 0 ? MAKELRESULT(std::max(lb.count() - 1, 0), 1) : MAKELRESULT(i, 0);
    }
    case LB_SETITEMHEIGHT: {
        int h = std::clamp(static_cast<int>(LOWORD(lParam)), 1, 255);
        if (lb.variable()) {
            if (!lb.valid(index))
                return LB_ERR;
            lb.items[static_cast<size_t>(index)].height = h;
        } else {
            lb.itemHeight = h;
            fitIntegralHeight(lb);
        }
        updateScrollBars(lb);
        InvalidateRect(hwnd, nullptr, TRUE);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: return heightOf(lb, lb.variable() ? index : 0);
    case LB_SETTABSTOPS: setTabStops(lb, index, reinterpret_cast<const int*>(lParam)); return TRUE;
    case LB_GETHORIZONTALEXTENT: return lb.extent;
    case LB_SETHORIZONTALEXTENT:
        lb.extent = std::max(index, 0);
        updateScrollBars(lb);
        return 0;
    case LB_DIR: return ListBoxDir(hwnd, static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
    default: return CtlDefault(&lb, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<ListBox>(hwnd, msg, wParam, lParam, listMessage);
}

} // namespace platform
