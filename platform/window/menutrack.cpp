// Showing and tracking menus: the popup menu windows (class "#32768"), their layout and
// drawing, the menu bar band of a frame, and the menu loop that follows the mouse and the
// keyboard until an item is chosen or the menu is dismissed.
#include "platform/window/menu_internal.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"
#include "platform/window/dialog_internal.h"
#include "platform/window/window.h"
#include "platform/window/wnd_internal.h"
#include "platform/window/wndclass.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace platform {

namespace {

constexpr char kPopupClass[] = "#32768";
constexpr int kSeparatorHeight = 8;
constexpr int kArrowWidth = 12;
constexpr int kAcceleratorGap = 12;
constexpr int kBarItemPadding = 6;
constexpr int kPopupBorder = 1;

struct Level {
    HMENU menu = nullptr;
    HWND wnd = nullptr;
    int hot = -1;
};

// The one menu being tracked (menus do not nest).
struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    bool bar = false; // the owner's menu bar is part of the menu
    bool sysMenu = false; // the owner's system menu
    bool byMouse = false; // a click on the bar opened it
    HMENU barMenu = nullptr;
    int barHot = -1;
    std::vector<Level> levels;
    RECT exclude{0, 0, 0, 0};
    bool done = false;
    UINT chosen = 0;
};

// The module's state: the menu being tracked, null between menus.
struct MenuTrackState {
    Tracker* tracker = nullptr;
};

MenuTrackState& trackState()
{
    static MenuTrackState state;
    return state;
}

HFONT menuFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool selectable(const MenuItemRec& item)
{
    return !(item.type & MF_SEPARATOR);
}

bool enabled(const MenuItemRec& item)
{
    return !(item.state & MFS_GRAYED);
}

int checkColumn()
{
    return GetSystemMetrics(SM_CXMENUCHECK) + 4;
}

void splitText(const std::string& text, std::string* left, std::string* right)
{
    size_t tab = text.find('\t');
    *left = text.substr(0, tab);
    *right = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

SIZE textExtent(HDC dc, const std::string& text)
{
    RECT r{0, 0, 0, 0};
    if (!text.empty())
        DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

SIZE bitmapSize(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !GetObject(bitmap, sizeof(bm), &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Lays out a popup menu's items in columns (MF_MENUBREAK and MF_MENUBARBREAK start new ones).
void layoutPopup(HWND owner, MenuRec& m)
{
    DcWindow dc(nullptr);
    DcSelect font(dc, menuFont());
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int textHeight = std::max<int>(tm.tmHeight + 4, GetSystemMetrics(SM_CYMENUCHECK) + 4);
    int x = 0, y = 0, columnWidth = 0, height = 0;
    size_t columnStart = 0;
    auto closeColumn = [&](size_t end) {
        for (size_t k = columnStart; k < end; ++k) {
            m.items[k].rect.left = x;
            m.items[k].rect.right = x + columnWidth;
        }
        x += columnWidth;
        columnWidth = 0;
        columnStart = end;
        y = 0;
    };
    for (size_t i = 0; i < m.items.size(); ++i) {
        MenuItemRec& item = m.items[i];
        if (i > 0 && (item.type & (MF_MENUBREAK | MF_MENUBARBREAK))) {
            closeColumn(i);
            if (item.type & MF_MENUBARBREAK)
                x += 2; // room for the line between the columns
        }
        int w = 0, h = textHeight;
        if (item.type & MF_SEPARATOR) {
            h = kSeparatorHeight;
        } else if (item.type & MF_OWNERDRAW) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, 0, item.data};
            if (owner)
                SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            w = static_cast<int>(mis.itemWidth) + checkColumn();
            h = static_cast<int>(mis.itemHeight);
        } else if (item.type & MF_BITMAP) {
            SIZE b = bitmapSize(item.bitmap);
            w = checkColumn() + b.cx + kArrowWidth;
            h = std::max<int>(b.cy + 2, 4);
        } else {
            std::string left, right;
            splitText(item.text, &left, &right);
            w = checkColumn() + textExtent(dc, left).cx + kArrowWidth;
            if (!right.empty())
                w += kAcceleratorGap + textExtent(dc, right).cx;
        }
        item.rect.top = y;
        item.rect.bottom = y + h;
        y += h;
        height = std::max(height, y);
        columnWidth = std::max(columnWidth, w);
    }
    closeColumn(m.items.size());
    m.size = SIZE{std::max(x, 8), std::max(height, 4)};
}

// Lays out the items of a menu bar in its band (window coordinates); MF_HELP items and those
// after them keep to the right.
void layoutBar(HWND hwnd, MenuRec& m)
{
    RECT band = MenuBarBand(hwnd);
    DcWindow dc(nullptr);
    DcSelect font(dc, menuFont());
    int x = band.left;
    size_t right = m.items.size();
    for (size_t i = 0; i < m.items.size(); ++i)
        if (m.items[i].type & MF_HELP) {
            right = i;
            break;
        }
    std::vector<int> widths;
    for (MenuItemRec& item : m.items) {
        std::string left, unused;
        splitText(item.text, &left, &unused);
        widths.push_back((item.type & MF_BITMAP) ? bitmapSize(item.bitmap).cx + 2 * kBarItemPadding
                                                 : textExtent(dc, left).cx + 2 * kBarItemPadding);
    }
    for (size_t i = 0; i < right; ++i) {
        m.items[i].rect = RECT{x, band.top, x + widths[i], band.bottom};
        x += widths[i];
    }
    int xr = band.right;
    for (size_t i = m.items.size(); i-- > right;) {
        m.items[i].rect = RECT{xr - widths[i], band.top, xr, band.bottom};
        xr -= widths[i];
    }
}

void blitBitmap(HDC dc, HBITMAP bitmap, int x, int y)
{
    SIZE b = bitmapSize(bitmap);
    HDC mem = CreateCompatibleDC(dc);
    {
        DcSelect selected(mem, bitmap);
        BitBlt(dc, x, y, b.cx, b.cy, mem, 0, 0, SRCCOPY);
    }
    DeleteDC(mem);
}

void drawCheck(HDC dc, const MenuItemRec& item, const RECT& column, COLORREF colour)
{
    bool checked = (item.state & MFS_CHECKED) != 0;
    HBITMAP bitmap = checked ? item.checked : item.unchecked;
    int cx = (column.left + column.right) / 2;
    int cy = (column.top + column.bottom) / 2;
    if (bitmap) {
        SIZE b = bitmapSize(bitmap);
        blitBitmap(dc, bitmap, cx - b.cx / 2, cy - b.cy / 2);
        return;
    }
    if (!checked)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    if (item.type & MFT_RADIOCHECK) {
        DcSelect selectedBrush(dc, brush);
        DcSelect selectedPen(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
    } else {
        // A tick: down to the right for three pixels, then up for four.
        for (int i = 0; i < 7; ++i) {
            int y = i < 3 ? cy - 1 + i : cy + 1 - (i - 2);
            RECT px{cx - 3 + i, y, cx - 2 + i, y + 3};
            FillRect(dc, &px, brush);
        }
    }
    DeleteObject(brush);
}

void drawArrow(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    int x = r.right - kArrowWidth / 2 - 2;
    int cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        RECT line{x + i, cy - 3 + i, x + i + 1, cy + 4 - i};
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

void drawItem(HDC dc, HWND owner, HMENU menu, const MenuItemRec& item, bool hot, bool inBar)
{
    RECT r = item.rect;
    if (item.type & MF_SEPARATOR) {
        WndFill(dc, r, COLOR_MENU);
        RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    if (item.type & MF_OWNERDRAW) {
        UINT state = (hot ? ODS_SELECTED : 0) | ((item.state & MF_GRAYED) ? ODS_GRAYED : 0) |
                     ((item.state & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.state & MFS_CHECKED) ? ODS_CHECKED : 0);
        DRAWITEMSTRUCT dis{ODT_MENU, 0, item.id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(menu), dc, r, item.data};
        if (owner)
            SendMessage(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    WndFill(dc, r, hot ? COLOR_HIGHLIGHT : COLOR_MENU);
    COLORREF colour = GetSysColor(!enabled(item) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    std::string left, right;
    splitText(item.text, &left, &right);
    if (inBar) {
        if (item.type & MF_BITMAP) {
            SIZE b = bitmapSize(item.bitmap);
            blitBitmap(dc, item.bitmap, (r.left + r.right - b.cx) / 2, (r.top + r.bottom - b.cy) / 2);
        } else {
            DrawText(dc, left.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        return;
    }
    RECT column{r.left, r.top, r.left + checkColumn(), r.bottom};
    drawCheck(dc, item, column, colour);
    RECT text{column.right, r.top, r.right - kArrowWidth, r.bottom};
    if (item.type & MF_BITMAP) {
        blitBitmap(dc, item.bitmap, text.left, (r.top + r.bottom - bitmapSize(item.bitmap).cy) / 2);
    } else {
        DrawText(dc, left.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!right.empty())
            DrawText(dc, right.c_str(), -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    if (item.submenu)
        drawArrow(dc, r, colour);
}

Level* levelOf(HWND wnd)
{
    if (!trackState().tracker)
        return nullptr;
    for (Level& l : trackState().tracker->levels)
        if (l.wnd == wnd)
            return &l;
    return nullptr;
}

Level* levelOfMenu(HMENU menu)
{
    if (!trackState().tracker)
        return nullptr;
    for (Level& l : trackState().tracker->levels)
        if (l.menu == menu)
            return &l;
    return nullptr;
}

LRESULT CALLBACK popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        WndFill(reinterpret_cast<HDC>(wParam), r, COLOR_MENU);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Level* level = levelOf(hwnd);
        MenuRec* m = level ? MenuGet(level->menu) : nullptr;
        if (m) {
            DcSelect font(dc, menuFont());
            for (size_t i = 0; i < m->items.size(); ++i) {
                drawItem(dc, trackState().tracker->owner, m->handle, m->items[i], static_cast<int>(i) == level->hot, false);
                if (i > 0 && (m->items[i].type & MF_MENUBARBREAK)) {
                    RECT line{m->items[i].rect.left - 2, 0, m->items[i].rect.left, m->size.cy};
                    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
                }
            }
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

const char* popupClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_SAVEBITS | CS_DBLCLKS;
        wc.lpfnWndProc = popupProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kPopupClass;
        WndRegisterSystemClass(wc);
        registered = true;
    }
    return kPopupClass;
}

void redrawBar(Tracker& t)
{
    if (t.bar && IsWindow(t.owner))
        MenuRedrawBar(t.owner, TRUE);
}

void menuSelect(Tracker& t, HMENU menu, int index)
{
    if (t.flags & TPM_NONOTIFY)
        return;
    const MenuRec* m = MenuGet(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    const MenuItemRec& item = m->items[static_cast<size_t>(index)];
    UINT flags = (item.state | item.type | (item.submenu ? MF_POPUP : 0) | (t.sysMenu ? MF_SYSMENU : 0) | MF_HILITE) &
                 0xFFFF;
    UINT idOrIndex = item.submenu ? static_cast<UINT>(index) : item.id;
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(idOrIndex, flags), reinterpret_cast<LPARAM>(menu));
}

void closeFrom(Tracker& t, size_t level)
{
    while (t.levels.size() > level) {
        HWND wnd = t.levels.back().wnd;
        t.levels.pop_back();
        if (IsWindow(wnd))
            DestroyWindow(wnd);
    }
}

void setHot(Tracker& t, size_t level, int index)
{
    Level& l = t.levels[level];
    if (l.hot == index)
        return;
    l.hot = index;
    InvalidateRect(l.wnd, nullptr, TRUE);
    UpdateWindow(l.wnd);
    menuSelect(t, l.menu, index);
}

// Where a popup of `size` goes for a point and the TPM_ alignment flags, kept on the screen and
// clear of the exclusion rectangle where it can.
POINT placePopup(const Tracker& t, POINT at, SIZE size, UINT flags)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    POINT p = at;
    if (flags & TPM_CENTERALIGN)
        p.x -= size.cx / 2;
    else if (flags & TPM_RIGHTALIGN)
        p.x -= size.cx;
    if (flags & TPM_VCENTERALIGN)
        p.y -= size.cy / 2;
    else if (flags & TPM_BOTTOMALIGN)
        p.y -= size.cy;
    if (p.x + size.cx > sw)
        p.x = at.x - size.cx >= 0 ? at.x - size.cx : sw - size.cx;
    if (p.y + size.cy > sh)
        p.y = at.y - size.cy >= 0 ? at.y - size.cy : sh - size.cy;
    RECT placed{p.x, p.y, p.x + size.cx, p.y + size.cy}, overlap;
    if (!IsRectEmpty(&t.exclude) && IntersectRect(&overlap, &placed, &t.exclude)) {
        if (flags & TPM_VERTICAL)
            p.y = t.exclude.bottom + size.cy <= sh ? t.exclude.bottom : t.exclude.top - size.cy;
        else
            p.x = t.exclude.right + size.cx <= sw ? t.exclude.right : t.exclude.left - size.cx;
    }
    p.x = std::max<LONG>(0, std::min<LONG>(p.x, sw - size.cx));
    p.y = std::max<LONG>(0, std::min<LONG>(p.y, sh - size.cy));
    return p;
}

bool openPopup(Tracker& t, HMENU menu, POINT at, UINT flags, int indexInParent)
{
    MenuRec* m = MenuGet(menu);
    if (!m || !IsWindow(t.owner))
        return false;
    if (!(t.flags & TPM_NONOTIFY))
        SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(std::max(indexInParent, 0), t.sysMenu));
    if (!(m = MenuGet(menu)))
        return false;
    layoutPopup(t.owner, *m);
    SIZE size{m->size.cx + 2 * kPopupBorder, m->size.cy + 2 * kPopupBorder};
    POINT p = placePopup(t, at, size, flags);
    HWND wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, popupClass(), "", WS_POPUP | WS_BORDER, p.x, p.y,
                              size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
    if (!wnd)
        return false;
    t.levels.push_back(Level{menu, wnd, -1});
    ShowWindow(wnd, SW_SHOWNA);
    UpdateWindow(wnd);
    return true;
}

// Selects the first item of the deepest popup that can be selected.
void selectFirstItem(Tracker& t)
{
    if (t.levels.empty())
        return;
    MenuRec* m = MenuGet(t.levels.back().menu);
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (selectable(m->items[i])) {
            setHot(t, t.levels.size() - 1, static_cast<int>(i));
            return;
        }
}

// Opens the submenu of item `index` of level `level` beside it.
void openSubmenu(Tracker& t, size_t level, int index, bool selectFirst)
{
    closeFrom(t, level + 1);
    MenuRec* m = level < t.levels.size() ? MenuGet(t.levels[level].menu) : nullptr;
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    // Copies: the owner may change the menus while it is notified.
    const MenuItemRec item = m->items[static_cast<size_t>(index)];
    if (!item.submenu || !enabled(item))
        return;
    RECT wr;
    GetWindowRect(t.levels[level].wnd, &wr);
    POINT at{wr.left + 2 * kPopupBorder + item.rect.right, wr.top + item.rect.top}; // past the right border
    if (MenuRec* sub = MenuGet(item.submenu)) {
        // To the left of the parent when there is no room on the right.
        layoutPopup(t.owner, *sub);
        if (at.x + sub->size.cx + 2 > GetSystemMetrics(SM_CXSCREEN))
            at.x = wr.left - sub->size.cx - 2 * kPopupBorder;
    }
    if (openPopup(t, item.submenu, at, TPM_LEFTALIGN, index) && selectFirst)
        selectFirstItem(t);
}

MenuRec* barMenuRec(Tracker& t)
{
    MenuRec* m = t.bar ? MenuGet(t.barMenu) : nullptr;
    if (m)
        layoutBar(t.owner, *m);
    return m;
}

// Selects bar item `index` and opens its popup.
void openBarItem(Tracker& t, int index, bool selectFirst)
{
    MenuRec* m = barMenuRec(t);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    closeFrom(t, 0);
    t.barHot = index;
    redrawBar(t);
    menuSelect(t, t.barMenu, index);
    // The owner may have changed the bar while it was notified.
    m = barMenuRec(t);
    if (!m || index >= static_cast<int>(m->items.size()))
        return;
    const MenuItemRec item = m->items[static_cast<size_t>(index)];
    if (!item.submenu || !enabled(item))
        return;
    RECT wr;
    GetWindowRect(t.owner, &wr);
    POINT at{wr.left + item.rect.left, wr.top + item.rect.bottom};
    if (openPopup(t, item.submenu, at, TPM_LEFTALIGN, index) && selectFirst)
        selectFirstItem(t);
}

void choose(Tracker& t, const MenuItemRec& item)
{
    if (!enabled(item) || item.submenu || !selectable(item))
        return;
    t.chosen = item.id;
    t.done = true;
}

// What lies under a screen point: a popup level (>= 0), the bar (-1) or nothing (-2), and the
// item there (-1 for none).
int hitTest(Tracker& t, POINT pt, int* item)
{
    *item = -1;
    for (size_t l = t.levels.size(); l-- > 0;) {
        RECT wr;
        GetWindowRect(t.levels[l].wnd, &wr);
        if (!PtInRect(&wr, pt))
            continue;
        POINT c = pt;
        ScreenToClient(t.levels[l].wnd, &c);
        if (MenuRec* m = MenuGet(t.levels[l].menu))
            for (size_t i = 0; i < m->items.size(); ++i)
                if (PtInRect(&m->items[i].rect, c))
                    *item = static_cast<int>(i);
        return static_cast<int>(l);
    }
    if (MenuRec* m = barMenuRec(t)) {
        RECT wr;
        GetWindowRect(t.owner, &wr);
        POINT c{pt.x - wr.left, pt.y - wr.top};
        RECT band = MenuBarBand(t.owner);
        if (PtInRect(&band, c)) {
            for (size_t i = 0; i < m->items.size(); ++i)
                if (PtInRect(&m->items[i].rect, c))
                    *item = static_cast<int>(i);
            return -1;
        }
    }
    return -2;
}

void mouseMessage(Tracker& t, const MSG& msg)
{
    int item = -1;
    int where = hitTest(t, msg.pt, &item);
    bool up = msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP;
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK ||
                msg.message == WM_RBUTTONDBLCLK;
    bool rightButton = msg.message == WM_RBUTTONUP || msg.message == WM_RBUTTONDOWN || msg.message == WM_RBUTTONDBLCLK;
    if (rightButton && !t.bar && !(t.flags & TPM_RIGHTBUTTON) && where != -2)
        return; // the right button does not choose from this menu
    if (where == -2) {
        // A press elsewhere dismisses the menu and is then the window's under the pointer,
        // once the menu has let go of the mouse: the click that closes a context menu over the
        // menu bar opens the bar's menu, one on a button presses it.
        if (down) {
            t.done = true;
            WndPutBackPress(msg);
        }
        return;
    }
    if (where == -1) {
        if (item < 0)
            return;
        if (down) {
            if (item == t.barHot && !t.levels.empty())
                t.done = true; // a second click on the open item closes the menu
            else
                openBarItem(t, item, false);
        } else if (msg.message == WM_MOUSEMOVE) {
            if (item != t.barHot && t.barHot >= 0)
                openBarItem(t, item, false);
        } else if (up && t.levels.empty() && item == t.barHot) {
            if (MenuRec* m = MenuGet(t.barMenu))
                choose(t, m->items[static_cast<size_t>(item)]); // a command right on the bar
        }
        return;
    }
    size_t level = static_cast<size_t>(where);
    MenuRec* m = MenuGet(t.levels[level].menu);
    if (item < 0 || !m || item >= static_cast<int>(m->items.size()))
        return;
    const MenuItemRec it = m->items[static_cast<size_t>(item)];
    if (msg.message == WM_MOUSEMOVE || down) {
        // Moving within the item whose submenu is open changes nothing.
        bool itsSubmenuOpen = it.submenu && t.levels.size() > level + 1 && t.levels[level + 1].menu == it.submenu;
        if (t.levels[level].hot != item || (t.levels.size() > level + 1 && !itsSubmenuOpen)) {
            closeFrom(t, level + 1);
            setHot(t, level, selectable(it) ? item : -1);
            if (it.submenu)
                openSubmenu(t, level, item, false);
        }
    } else if (up) {
        choose(t, it);
    }
}

void moveHot(Tracker& t, int direction)
{
    Level& l = t.levels.back();
    MenuRec* m = MenuGet(l.menu);
    int n = m ? static_cast<int>(m->items.size()) : 0;
    int at = l.hot;
    for (int step = 0; step < n; ++step) {
        at = at < 0 ? (direction > 0 ? 0 : n - 1) : ((at + direction) % n + n) % n;
        if (selectable(m->items[static_cast<size_t>(at)])) {
            setHot(t, t.levels.size() - 1, at);
            return;
        }
    }
}

void nextBarItem(Tracker& t, int direction)
{
    MenuRec* m = barMenuRec(t);
    if (!m || m->items.empty())
        return;
    int n = static_cast<int>(m->items.size());
    openBarItem(t, ((t.barHot + direction) % n + n) % n, true);
}

// Opens or chooses item `index` of the deepest level, or of the bar when no popup is open.
void activate(Tracker& t, int index)
{
    if (t.levels.empty()) {
        MenuRec* m = barMenuRec(t);
        if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
            return;
        if (m->items[static_cast<size_t>(index)].submenu)
            openBarItem(t, index, true);
        else
            choose(t, m->items[static_cast<size_t>(index)]);
        return;
    }
    size_t level = t.levels.size() - 1;
    MenuRec* m = MenuGet(t.levels[level].menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size()))
        return;
    const MenuItemRec item = m->items[static_cast<size_t>(index)];
    setHot(t, level, index);
    if (item.submenu)
        openSubmenu(t, level, index, true);
    else
        choose(t, item);
}

bool keyMessage(Tracker& t, WPARAM vk)
{
    switch (vk) {
    case VK_ESCAPE:
        // Escape closes the deepest popup; with none open (or the last of a popup menu) the
        // menu ends. From a bar's first popup opened with the keyboard it goes back to the
        // selected bar item; one opened by a click ends, so that the keys reach the program
        // again at once.
        if (t.levels.empty()) {
            t.done = true;
        } else {
            closeFrom(t, t.levels.size() - 1);
            if (t.levels.empty() && (!t.bar || t.byMouse))
                t.done = true;
        }
        return true;
    case VK_UP:
    case VK_DOWN:
        if (!t.levels.empty())
            moveHot(t, vk == VK_DOWN ? 1 : -1);
        else if (t.bar && vk == VK_DOWN)
            openBarItem(t, t.barHot, true);
        return true;
    case VK_RIGHT: {
        if (!t.levels.empty()) {
            Level& l = t.levels.back();
            MenuRec* m = MenuGet(l.menu);
            if (m && l.hot >= 0 && l.hot < static_cast<int>(m->items.size()) &&
                m->items[static_cast<size_t>(l.hot)].submenu) {
                openSubmenu(t, t.levels.size() - 1, l.hot, true);
                return true;
            }
        }
        if (t.bar)
            nextBarItem(t, 1);
        return true;
    }
    case VK_LEFT:
        if (t.levels.size() > 1)
            closeFrom(t, t.levels.size() - 1);
        else if (t.bar)
            nextBarItem(t, -1);
        return true;
    case VK_RETURN:
        if (!t.levels.empty())
            activate(t, t.levels.back().hot);
        else
            activate(t, t.barHot);
        return true;
    case VK_MENU:
    case VK_F10: t.done = true; return true;
    default: return false;
    }
}

// The items of `m` whose mnemonic is `ch`, in menu order.
std::vector<int> mnemonicItems(const MenuRec* m, WPARAM ch)
{
    std::vector<int> items;
    unsigned char wanted = DlgMnemonic(std::string("&") + static_cast<char>(ch));
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (selectable(m->items[i]) && DlgMnemonic(m->items[i].text) == wanted)
            items.push_back(static_cast<int>(i));
    return items;
}

// Selects item `index` of the deepest popup, or of the bar when no popup is open, without
// opening or choosing it.
void selectItem(Tracker& t, int index)
{
    if (!t.levels.empty()) {
        setHot(t, t.levels.size() - 1, index);
        return;
    }
    t.barHot = index;
    redrawBar(t);
    menuSelect(t, t.barMenu, index);
}

// A mnemonic that one item of the menu carries opens or chooses that item. A mnemonic that
// several share only selects the next of them after the selected item, going round, so that
// pressing the letter again steps through them and Enter chooses. False when no item has it.
bool mnemonic(Tracker& t, const MenuRec* m, WPARAM ch)
{
    std::vector<int> items = mnemonicItems(m, ch);
    if (items.empty())
        return false;
    if (items.size() == 1) {
        activate(t, items.front());
        return true;
    }
    int hot = t.levels.empty() ? t.barHot : t.levels.back().hot;
    auto next = std::upper_bound(items.begin(), items.end(), hot);
    selectItem(t, next != items.end() ? *next : items.front());
    return true;
}

void charMessage(Tracker& t, WPARAM ch)
{
    HMENU menu = t.levels.empty() ? t.barMenu : t.levels.back().menu;
    MenuRec* m = t.levels.empty() ? barMenuRec(t) : MenuGet(menu);
    if (!m || mnemonic(t, m, ch))
        return;
    LRESULT answer = SendMessage(t.owner, WM_MENUCHAR, MAKEWPARAM(ch, t.levels.empty() ? 0 : MF_POPUP),
                                 reinterpret_cast<LPARAM>(menu));
    switch (HIWORD(answer)) {
    case MNC_EXECUTE: activate(t, LOWORD(answer)); break;
    case MNC_SELECT:
        if (!t.levels.empty())
            setHot(t, t.levels.size() - 1, LOWORD(answer));
        break;
    case MNC_CLOSE: t.done = true; break;
    default: MessageBeep(0); break;
    }
}

// The menu loop; returns the chosen command, 0 when none.
UINT runLoop(Tracker& t)
{
    HWND owner = t.owner;
    SetCapture(owner);
    MSG msg;
    while (!t.done) {
        if (!(t.flags & TPM_NONOTIFY) && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            SendMessage(owner, WM_ENTERIDLE, MSGF_MENU,
                        reinterpret_cast<LPARAM>(t.levels.empty() ? owner : t.levels.back().wnd));
        if (t.done || !IsWindow(owner))
            break;
        if (!WndModalGet(&msg, MSGF_MENU))
            break;
        if (GetCapture() != owner)
            break; // something else took the mouse: the menu goes
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            mouseMessage(t, msg);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (!keyMessage(t, msg.wParam))
                TranslateMessage(&msg);
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            charMessage(t, msg.wParam);
        } else if (msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP) {
            DispatchMessage(&msg);
        }
    }
    closeFrom(t, 0);
    if (GetCapture() == owner)
        ReleaseCapture();
    return t.done ? t.chosen : 0;
}

// Runs a menu from start to end with its notifications; the chosen command or 0.
UINT track(Tracker& t, HMENU top, const std::function<bool()>& open)
{
    trackState().tracker = &t;
    HWND owner = t.owner;
    if (!(t.flags & TPM_NONOTIFY)) {
        SendMessage(owner, WM_ENTERMENULOOP, t.bar ? FALSE : TRUE, 0);
        SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(top), 0);
    }
    UINT chosen = IsWindow(owner) && open() ? runLoop(t) : 0;
    closeFrom(t, 0);
    t.barHot = -1;
    redrawBar(t);
    trackState().tracker = nullptr;
    if (IsWindow(owner) && !(t.flags & TPM_NONOTIFY)) {
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_EXITMENULOOP, t.bar ? FALSE : TRUE, 0);
    }
    return chosen;
}

// Opens the system menu of `hwnd` below its system-menu box (its top-left corner without one);
// the chosen item is posted as WM_SYSCOMMAND.
void trackSystemMenu(HWND hwnd)
{
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    Wnd* w = WndGet(hwnd);
    if (!menu || !w || trackState().tracker || !IsWindowEnabled(hwnd))
        return;
    SysMenuUpdate(hwnd, menu);
    RECT wr, box;
    GetWindowRect(hwnd, &wr);
    POINT at{wr.left, wr.top};
    if (WndCaptionButtonRect(w, HTSYSMENU, &box))
        at = POINT{wr.left + box.left, wr.top + box.bottom};
    Tracker t;
    t.owner = hwnd;
    t.sysMenu = true;
    UINT chosen = track(t, menu, [&]() { return openPopup(t, menu, at, TPM_LEFTALIGN, 0); });
    if (chosen && IsWindow(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, chosen, 0);
}

} // namespace

void MenuDrawBar(HWND hwnd, HDC windowDc)
{
    MenuRec* m = MenuGet(GetMenu(hwnd));
    RECT band = MenuBarBand(hwnd);
    WndFill(windowDc, band, COLOR_MENU);
    if (!m)
        return;
    layoutBar(hwnd, *m);
    DcSelect font(windowDc, menuFont());
    bool tracking = trackState().tracker && trackState().tracker->bar && trackState().tracker->owner == hwnd;
    for (size_t i = 0; i < m->items.size(); ++i)
        drawItem(windowDc, hwnd, m->handle, m->items[i], tracking && trackState().tracker->barHot == static_cast<int>(i), true);
}

void MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lParam)
{
    bool keyboard = (command & 0xFFF0) == SC_KEYMENU;
    // Alt+Space opens the top-level window's system menu, a click on the box the clicked one's.
    HWND sysOwner = keyboard ? (lParam == ' ' ? GetAncestor(hwnd, GA_ROOT) : nullptr)
                             : ((command & 0x000F) == HTSYSMENU ? hwnd : nullptr);
    if (sysOwner && (GetWindowLong(sysOwner, GWL_STYLE) & WS_SYSMENU)) {
        trackSystemMenu(sysOwner);
        return;
    }
    HWND frame = GetAncestor(hwnd, GA_ROOT);
    HMENU bar = GetMenu(frame);
    if (!MenuGet(bar) || trackState().tracker || !IsWindowEnabled(frame))
        return;
    Tracker t;
    t.owner = frame;
    t.bar = true;
    t.byMouse = !keyboard;
    t.barMenu = bar;
    UINT chosen = track(t, bar, [&]() {
        if (!keyboard) {
            int item = -1;
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (hitTest(t, pt, &item) != -1 || item < 0)
                return false;
            openBarItem(t, item, false);
            return true;
        }
        if (lParam == 0) {
            // Alt alone: the bar's first item is selected, nothing opens yet.
            t.barHot = 0;
            redrawBar(t);
            menuSelect(t, bar, 0);
            return true;
        }
        if (!mnemonic(t, barMenuRec(t), static_cast<WPARAM>(lParam))) {
            MessageBeep(0);
            return false;
        }
        return !t.done || t.chosen != 0;
    });
    if (chosen && IsWindow(frame))
        PostMessage(frame, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

} // namespace platform

using namespace platform;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params)
{
    if (!MenuCheck(menu))
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (trackState().tracker)
        return FALSE; // one menu at a time
    Tracker t;
    t.owner = owner;
    t.flags = flags;
    if (params)
        t.exclude = params->rcExclude;
    UINT chosen = track(t, menu, [&]() { return openPopup(t, menu, POINT{x, y}, flags, 0); });
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (!chosen)
        return FALSE;
    if (!(flags & TPM_NONOTIFY) && IsWindow(owner))
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT index, LPRECT rect)
{
    if (!rect)
        return FALSE;
    SetRectEmpty(rect);
    MenuRec* m = MenuCheck(menu);
    if (!m || index >= m->items.size())
        return FALSE;
    RECT origin{0, 0, 0, 0};
    if (hwnd && GetMenu(hwnd) == menu) {
        layoutBar(hwnd, *m);
        GetWindowRect(hwnd, &origin);
    } else if (Level* level = levelOfMenu(menu)) {
        POINT p{0, 0};
        ClientToScreen(level->wnd, &p);
        origin = RECT{p.x, p.y, p.x, p.y};
    } else {
        return FALSE;
    }
    *rect = m->items[index].rect;
    OffsetRect(rect, origin.left, origin.top);
    return TRUE;
}

BOOL EndMenu()
{
    if (!trackState().tracker)
        return FALSE;
    trackState().tracker->chosen = 0;
    trackState().tracker->done = true;
    return TRUE;
}
