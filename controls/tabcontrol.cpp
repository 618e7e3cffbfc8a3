#include "controls/tabcontrol.h"

#include "controls/buddyedit.h"
#include "foundation/err.h"
#include "foundation/look3d.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/controls.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <strings.h>

namespace {

// What every tab control shares: the pen of the inner right and bottom edges, made at registration.
struct TabCtlModule {
    // The pen of the tabs' inner right and bottom edges, made at registration.
    HPEN tabShadowPen = nullptr;
};

TabCtlModule& tabCtlModule()
{
    static TabCtlModule state;
    return state;
}

constexpr size_t kPrefixLength = 4;
constexpr int kMaxDeferredWindows = 30;

HFONT tabFont(const TabCtlState& s)
{
    if (s.font)
        return s.font;
    return reinterpret_cast<HFONT>(SendMessage(s.parent, WM_GETFONT, 0, 0));
}

// The size of a tab bitmap, zero when it cannot be loaded.
SIZE tabBitmapSize(const TabCtlState& s, WORD id)
{
    SIZE size{0, 0};
    HBITMAP bitmap = LoadBitmap(s.instance, MAKEINTRESOURCE(id));
    if (!bitmap)
        return size;
    BITMAP info{};
    if (GetObject(bitmap, sizeof(info), &info)) {
        size.cx = info.bmWidth;
        size.cy = info.bmHeight;
    }
    DeleteObject(bitmap);
    return size;
}

SIZE tabTextSize(HDC dc, const std::string& text)
{
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// Tab width and height from the widest and tallest content, with the control's font selected.
void measureTabs(HWND hwnd, TabCtlState* s)
{
    if (s->tabWidth != 0 && s->tabHeight != 0)
        return;
    {
        DcWindow dc(hwnd);
        DcSelect font(dc, tabFont(*s));
        SIZE zero = tabTextSize(dc, "0");
        int tallest = zero.cy;
        int widest = 0;
        for (int i = 0; i < s->count; ++i) {
            const TabCtlEntry& e = s->tabs[static_cast<size_t>(i)];
            SIZE content = e.bitmapId ? tabBitmapSize(*s, e.bitmapId) : tabTextSize(dc, e.text);
            tallest = std::max<int>(tallest, e.bitmapId ? content.cy : zero.cy);
            widest = std::max<int>(widest, content.cx);
        }
        if (s->tabHeight == 0)
            s->tabHeight = tallest + zero.cy / 2 + 6;
        if (s->tabWidth == 0)
            s->tabWidth = widest + 2 * zero.cx + 6;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    s->tabRow = RECT{client.left, client.top, client.left + s->count * s->tabWidth + 1,
                     client.top + s->tabHeight + 1};
}

bool hasMnemonicClass(HWND window)
{
    char name[32];
    if (!GetClassName(window, name, sizeof(name)))
        return false;
    return strcasecmp(name, "static") == 0 || strcasecmp(name, "button") == 0;
}

// Puts the prefix in front of a static text's or button's text (lose) or takes it away.
void setMnemonic(HWND window, bool keep)
{
    if (!hasMnemonicClass(window))
        return;
    char text[256];
    int length = GetWindowText(window, text, sizeof(text));
    bool prefixed = std::strncmp(text, TABCTL_MNEMONIC_PREFIX, kPrefixLength) == 0;
    if (keep) {
        if (prefixed)
            SetWindowText(window, text + kPrefixLength);
        return;
    }
    if (prefixed || length >= 120)
        return;
    std::string changed = std::string(TABCTL_MNEMONIC_PREFIX) + text;
    SetWindowText(window, changed.c_str());
}

// The windows of page k: the parent's items in id-range mode, the listed windows otherwise.
std::vector<HWND> pageWindows(const TabCtlState& s, int k)
{
    std::vector<HWND> out;
    const TabCtlEntry& e = s.tabs[static_cast<size_t>(k)];
    if (s.idRangePages) {
        for (int id = e.firstId; id <= e.lastId; ++id)
            if (HWND item = GetDlgItem(s.parent, id))
                out.push_back(item);
    } else if (s.windowListPages) {
        for (HWND w : e.windows)
            out.push_back(w);
    }
    return out;
}

// Shows or hides one window: through the batch when there is one, else at once. False when the
// batch failed (it is gone then).
bool placeWindow(HDWP* batch, HWND window, bool show)
{
    UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                 (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    if (!batch) {
        if (IsWindow(window))
            SetWindowPos(window, nullptr, 0, 0, 0, 0, flags);
        return true;
    }
    *batch = DeferWindowPos(*batch, window, nullptr, 0, 0, 0, 0, flags);
    return *batch != nullptr;
}

bool leavePage(TabCtlState* s, int k, bool save, HDWP* batch)
{
    TabCtlEntry& e = s->tabs[static_cast<size_t>(k)];
    std::vector<HWND> windows = pageWindows(*s, k);
    for (size_t i = 0; i < windows.size(); ++i) {
        HWND w = windows[i];
        if (s->idRangePages) {
            EnableWindow(w, FALSE);
            setMnemonic(w, false);
        } else {
            if (!IsWindow(w))
                continue;
            if (save && i < e.visibleStates.size()) {
                e.visibleStates[i] = IsWindowVisible(w) ? 1 : 0;
                e.enabledStates[i] = IsWindowEnabled(w) ? 1 : 0;
            }
            // No flicker from the text change of a window about to be hidden.
            SendMessage(w, WM_SETREDRAW, FALSE, 0);
            EnableWindow(w, FALSE);
            setMnemonic(w, false);
            SendMessage(w, WM_SETREDRAW, TRUE, 0);
        }
        if (!placeWindow(batch, w, false))
            return false;
    }
    return true;
}

bool enterPage(TabCtlState* s, int k, HDWP* batch)
{
    const TabCtlEntry& e = s->tabs[static_cast<size_t>(k)];
    std::vector<HWND> windows = pageWindows(*s, k);
    for (size_t i = 0; i < windows.size(); ++i) {
        HWND w = windows[i];
        bool show = true;
        if (s->idRangePages) {
            EnableWindow(w, TRUE);
        } else {
            if (!IsWindow(w))
                continue;
            bool enabled = i < e.enabledStates.size() ? e.enabledStates[i] != 0 : true;
            show = i < e.visibleStates.size() ? e.visibleStates[i] != 0 : true;
            EnableWindow(w, enabled ? TRUE : FALSE);
        }
        setMnemonic(w, true);
        if (!placeWindow(batch, w, show))
            return false;
    }
    return true;
}

void invalidateTabRow(HWND hwnd, const TabCtlState& s, UINT extra)
{
    RedrawWindow(hwnd, &s.tabRow, nullptr, RDW_INVALIDATE | RDW_ERASE | extra);
}

void selectTab(HWND hwnd, TabCtlState* s, int k, bool repaint)
{
    if (k < 0 || k >= s->count)
        return;
    if (s->selected == -1) {
        for (int i = 0; i < s->count; ++i)
            for (HWND w : pageWindows(*s, i))
                if (IsWindow(w) && !IsWindowVisible(w)) {
                    EnableWindow(w, FALSE);
                    setMnemonic(w, false);
                }
        enterPage(s, k, nullptr);
        s->selected = k;
    } else if (k != s->selected) {
        int old = s->selected;
        HDWP batch = BeginDeferWindowPos(kMaxDeferredWindows);
        bool batched = batch && leavePage(s, old, true, &batch) && enterPage(s, k, &batch);
        if (batch)
            batched = EndDeferWindowPos(batch) && batched;
        if (!batched) {
            leavePage(s, old, false, nullptr);
            enterPage(s, k, nullptr);
        }
        s->selected = k;
        CtlNotifyParent(hwnd, TABCTL_SELCHANGE);
        if (!IsWindow(hwnd))
            return;
    }
    if (repaint)
        invalidateTabRow(hwnd, *s, RDW_UPDATENOW);
    SetFocus(hwnd);
}

// The focus rectangle of the selected tab, empty when there is none.
RECT focusRect(HWND hwnd, const TabCtlState& s)
{
    RECT r{0, 0, 0, 0};
    if (s.selected < 0 || s.selected >= s.count)
        return r;
    int x0 = s.selected * s.tabWidth;
    int x1 = x0 + s.tabWidth;
    int H = s.tabHeight;
    const TabCtlEntry& e = s.tabs[static_cast<size_t>(s.selected)];
    if (e.bitmapId)
        return RECT{x0 + 1, 1, x1, H - 1};
    SIZE text{0, 0};
    {
        DcWindow dc(hwnd);
        DcSelect font(dc, tabFont(s));
        text = tabTextSize(dc, e.text);
    }
    int w = text.cx + 4;
    int h = text.cy + 4;
    int left = x0 + 1 + ((x1 - (x0 + 1)) - w) / 2;
    int top = 3 + ((H - 1 - 3) - h) / 2;
    return RECT{left, top, left + w, top + h};
}

void invertFocus(HWND hwnd, const TabCtlState& s)
{
    RECT r = focusRect(hwnd, s);
    if (IsRectEmpty(&r))
        return;
    DcWindow dc(hwnd);
    DrawFocusRect(dc, &r);
}

void drawTabBitmap(HDC dc, const TabCtlState& s, WORD id, const RECT& r)
{
    HBITMAP bitmap = LoadBitmap(s.instance, MAKEINTRESOURCE(id));
    if (!bitmap)
        return;
    BITMAP info{};
    GetObject(bitmap, sizeof(info), &info);
    HDC memory = CreateCompatibleDC(dc);
    {
        DcSelect selected(memory, bitmap);
        StretchBlt(dc, r.left + 2, r.top + 2, r.right - r.left - 4, r.bottom - r.top - 4, memory, 0, 0,
                   info.bmWidth, info.bmHeight, SRCCOPY);
    }
    DeleteDC(memory);
    DeleteObject(bitmap);
}

void paintTabs(HWND hwnd, TabCtlState* s)
{
    // The first selection happens before the paint begins, so that the focus rectangle the
    // focus change draws is covered by the erase and drawn once by the paint below.
    measureTabs(hwnd, s);
    if (s->selected == -1 && s->count > 0) {
        selectTab(hwnd, s, 0, false);
        if (!IsWindow(hwnd))
            return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    const int W = s->tabWidth, H = s->tabHeight, S = s->selected;
    const int Y = T + H - 2, R1 = R - 1, B1 = B - 1;
    {
        DcSelect pen(dc, GetStockObject(BLACK_PEN));
        DcSelect font(dc, tabFont(*s));
        SetTextColor(dc, RGB(0, 0, 0));
        int oldMode = SetBkMode(dc, TRANSPARENT);

        // The page frame, open under the selected tab.
        if (S >= 0) {
            UiLine(dc, L + 1, Y, L + S * W, Y);
            UiLine(dc, L + (S + 1) * W + 1, Y, R1, Y);
        } else {
            UiLine(dc, L + 1, Y, R1, Y);
        }
        UiLine(dc, R1, Y, R1, B1);
        UiLine(dc, L, Y + 1, L, B1);
        UiLine(dc, L, B1, R1 + 1, B1);
        for (int i = 0; i < s->count; ++i) {
            const TabCtlEntry& e = s->tabs[static_cast<size_t>(i)];
            int x0 = i * W, x1 = x0 + W, y = i == S ? 0 : 2;
            UiLine(dc, x0 + 1, y, x1, y);
            UiLine(dc, x0, y + 1, x0, H - 1);
            UiLine(dc, x1, y + 1, x1, H - 1);
            if (e.bitmapId) {
                drawTabBitmap(dc, *s, e.bitmapId, RECT{x0, y, x1, H - 1});
            } else {
                RECT r{x0, y, x1, H + 1};
                DrawText(dc, e.text.c_str(), static_cast<int>(e.text.size()), &r,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }

        SelectObject(dc, GetStockObject(WHITE_PEN));
        if (S >= 0) {
            UiLine(dc, L + 1, Y + 1, L + S * W + 2, Y + 1);
            UiLine(dc, L + (S + 1) * W, Y + 1, R1 - 1, Y + 1);
        } else {
            UiLine(dc, L + 1, Y + 1, R1 - 1, Y + 1);
        }
        UiLine(dc, L + 1, Y + 1, L + 1, B1 - 1);
        for (int i = 0; i < s->count; ++i) {
            int x0 = i * W, x1 = x0 + W, y = i == S ? 0 : 2;
            int bottom = i == S ? H - 1 : H - 2;
            UiLine(dc, x0 + 1, y + 1, x1 - 1, y + 1);
            UiLine(dc, x0 + 1, y + 1, x0 + 1, bottom);
        }

        HPEN shadow = tabCtlModule().tabShadowPen;
        SelectObject(dc, shadow ? static_cast<HGDIOBJ>(shadow) : GetStockObject(BLACK_PEN));
        UiLine(dc, R - 2, T + H, R - 2, B - 1);
        UiLine(dc, L + 2, B - 2, R - 1, B - 2);
        for (int i = 0; i < s->count; ++i) {
            int x1 = i * W + W, y = i == S ? 0 : 2;
            UiLine(dc, x1 - 1, y + 2, x1 - 1, i == S ? H - 1 : H - 2);
        }

        SetBkMode(dc, oldMode);
    }
    if (GetFocus() == hwnd) {
        RECT f = focusRect(hwnd, *s);
        if (!IsRectEmpty(&f))
            DrawFocusRect(dc, &f);
    }
    EndPaint(hwnd, &ps);
}

void tabKeyDown(HWND hwnd, TabCtlState* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case VK_RETURN:
    case VK_ESCAPE:
        CtlPassKeyToParent(hwnd, msg, wParam, lParam);
        return;
    case VK_LEFT:
    case VK_UP:
        if (s->count > 0)
            selectTab(hwnd, s, std::max(s->selected - 1, 0), true);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        if (s->count > 0)
            selectTab(hwnd, s, std::min(s->selected + 1, s->count - 1), true);
        return;
    default:
        DefWindowProc(hwnd, msg, wParam, lParam);
        return;
    }
}

void tabPress(HWND hwnd, TabCtlState* s, int x, int y)
{
    POINT p{x, y};
    if (s->count == 0 || s->tabWidth <= 0 || !PtInRect(&s->tabRow, p))
        return;
    selectTab(hwnd, s, std::min(x / s->tabWidth, s->count - 1), true);
}

LRESULT createTabCtl(HWND hwnd, const CREATESTRUCT* cs)
{
    TabCtlState* s = new (std::nothrow) TabCtlState;
    if (!s) {
        ErrReport(ERR_ALLOC, "tabctl", 263, nullptr, 0);
        return -1;
    }
    try {
        s->tabs.resize(1);
    } catch (const std::bad_alloc&) {
        delete s;
        ErrReport(ERR_ALLOC, "tabctl", 289, nullptr, 0);
        return -1;
    }
    s->instance = cs->hInstance;
    s->window = hwnd;
    s->parent = GetParent(hwnd);
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return 0;
}

LRESULT CALLBACK tabCtlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return createTabCtl(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    TabCtlState* s = CtlGetRecord<TabCtlState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        SetWindowLongPtr(hwnd, 0, 0);
        delete s;
        return 0;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            invalidateTabRow(hwnd, *s, 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_NCHITTEST: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &p);
        return PtInRect(&s->tabRow, p) ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_GETDLGCODE:
        return DLGC_BUTTON | DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        FillRect(reinterpret_cast<HDC>(wParam), &s->tabRow, UiGetFaceBrush());
        return 1;
    case WM_PAINT:
        paintTabs(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        invertFocus(hwnd, *s);
        return 0;
    case WM_KEYDOWN:
        tabKeyDown(hwnd, s, msg, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        tabPress(hwnd, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

int TabCtlRegister(HINSTANCE instance)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    if (!pen)
        return 0;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = tabCtlWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TABCTL_CLASS;
    // A failed second registration leaves the registered class its pen.
    if (!RegisterClass(&wc)) {
        DeleteObject(pen);
        return 0;
    }
    if (tabCtlModule().tabShadowPen)
        DeleteObject(tabCtlModule().tabShadowPen);
    tabCtlModule().tabShadowPen = pen;
    return 1;
}

void TabCtlUnregister(HINSTANCE instance)
{
    if (tabCtlModule().tabShadowPen) {
        DeleteObject(tabCtlModule().tabShadowPen);
        tabCtlModule().tabShadowPen = nullptr;
    }
    UnregisterClass(TABCTL_CLASS, instance);
}

TabCtlState* TabCtlGetState(HWND hwnd)
{
    char name[32];
    if (!hwnd || !GetClassName(hwnd, name, sizeof(name)) || strcasecmp(name, TABCTL_CLASS) != 0)
        return nullptr;
    return CtlGetRecord<TabCtlState>(hwnd);
}

BOOL TabCtlSetTabs(HWND control, const TabCtlPage* pages, int count, TabCtlPageMode mode)
{
    TabCtlState* s = TabCtlGetState(control);
    if (!s || count < 0 || (count > 0 && !pages) || (mode != TABCTL_IDRANGE && mode != TABCTL_WINDOWLIST))
        return FALSE;
    std::vector<TabCtlEntry> tabs(static_cast<size_t>(std::max(count, 1)));
    for (int i = 0; i < count; ++i) {
        const TabCtlPage& p = pages[i];
        TabCtlEntry& e = tabs[static_cast<size_t>(i)];
        e.text = p.text ? p.text : "";
        e.bitmapId = p.bitmapId;
        e.firstId = p.firstId;
        e.lastId = p.lastId;
        if (mode == TABCTL_WINDOWLIST && p.windows)
            for (const HWND* w = p.windows; *w; ++w) {
                e.windows.push_back(*w);
                e.visibleStates.push_back(1);
                e.enabledStates.push_back(IsWindowEnabled(*w) ? 1 : 0);
            }
    }
    s->tabs = std::move(tabs);
    s->count = count;
    s->idRangePages = mode == TABCTL_IDRANGE ? 1 : 0;
    s->windowListPages = mode == TABCTL_WINDOWLIST ? 1 : 0;
    s->selected = -1;
    s->tabWidth = 0;
    s->tabHeight = 0;
    s->tabRow = RECT{0, 0, 0, 0};
    InvalidateRect(control, nullptr, TRUE);
    return TRUE;
}
