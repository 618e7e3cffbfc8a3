// The tab control ("SysTabControl32"): items with a text and an application value, one row of
// tabs sized to their texts (or to a fixed width), the selection and the focus tab, hit testing
// and the display area the tabs frame. InitCommonControls registers the class.
#include "platform/window/commctrl_internal.h"

#include "platform/window/control_internal.h"
#include "platform/window/wnd_internal.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Space around a tab's text, the margin before the first tab and the frame's width inside the
// display area.
constexpr int kTabPadX = 6;
constexpr int kTabPadY = 3;
constexpr int kRowMargin = 2;
constexpr int kFrameInset = 4;
constexpr int kDefaultFixedWidth = 96;

struct TabItem {
    std::string text;
    LPARAM param = 0;
    int image = -1;
    DWORD state = 0;
};

struct TabCtrl : Control {
    using Control::Control;
    std::vector<TabItem> items;
    int cur = -1;
    int focus = -1;
    SIZE itemSize{0, 0}; // TCM_SETITEMSIZE: the fixed width and, when set, the height

    int count() const { return static_cast<int>(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    bool bottom() const { return (style() & TCS_BOTTOM) != 0; }
    bool buttons() const { return (style() & TCS_BUTTONS) != 0; }
};

int tabHeight(const TabCtrl& t)
{
    if (t.itemSize.cy > 0)
        return t.itemSize.cy;
    return CtlLineHeight(t.hwnd, t.font) + 2 * kTabPadY;
}

// The rectangles of the tabs as they are when not selected, left to right.
std::vector<RECT> tabRects(const TabCtrl& t)
{
    RECT client;
    GetClientRect(t.hwnd, &client);
    int h = tabHeight(t);
    int top = t.bottom() ? client.bottom - kRowMargin - h : kRowMargin;
    bool fixed = (t.style() & TCS_FIXEDWIDTH) != 0;
    std::vector<RECT> rects;
    int x = kRowMargin;
    for (const TabItem& item : t.items) {
        int w = fixed ? (t.itemSize.cx > 0 ? t.itemSize.cx : kDefaultFixedWidth)
                      : CtlTextWidth(t.hwnd, t.currentFont(), item.text) + 2 * kTabPadX;
        rects.push_back(RECT{x, top, x + w, top + h});
        x += w + (t.buttons() ? kRowMargin : 0);
    }
    return rects;
}

// The area below (or above) the tab row that the frame encloses.
RECT frameRect(const TabCtrl& t, const RECT& window)
{
    int h = tabHeight(t) + kRowMargin;
    RECT r = window;
    if (t.bottom())
        r.bottom -= h;
    else
        r.top += h;
    return r;
}

// TCM_ADJUSTRECT: a window rectangle to its display area, or (larger) back.
void adjustRect(const TabCtrl& t, BOOL larger, RECT* r)
{
    int h = tabHeight(t) + kRowMargin;
    int inset = t.buttons() ? 0 : kFrameInset;
    int sign = larger ? -1 : 1;
    r->left += sign * inset;
    r->right -= sign * inset;
    if (t.bottom()) {
        r->top += sign * inset;
        r->bottom -= sign * (h + inset);
    } else {
        r->top += sign * (h + inset);
        r->bottom -= sign * inset;
    }
}

int hitTest(const TabCtrl& t, POINT pt, UINT* flags)
{
    std::vector<RECT> rects = tabRects(t);
    for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
        if (PtInRect(&rects[static_cast<size_t>(i)], pt)) {
            if (flags)
                *flags = TCHT_ONITEMLABEL;
            return i;
        }
    }
    if (flags)
        *flags = TCHT_NOWHERE;
    return -1;
}

// A selection change the user asked for: the parent may refuse it.
void selectByUser(TabCtrl& t, int index)
{
    if (!t.valid(index) || index == t.cur)
        return;
    HWND hwnd = t.hwnd;
    NMHDR header{};
    if (CtlNotify(t, TCN_SELCHANGING, &header) || !IsWindow(hwnd))
        return;
    t.cur = index;
    t.focus = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    CtlNotify(t, TCN_SELCHANGE, &header);
}

void copyItemOut(const TabItem& item, TCITEM* out)
{
    if (out->mask & TCIF_TEXT)
        CtlCopyText(item.text, out->pszText, out->cchTextMax);
    if (out->mask & TCIF_PARAM)
        out->lParam = item.param;
    if (out->mask & TCIF_IMAGE)
        out->iImage = item.image;
    if (out->mask & TCIF_STATE)
        out->dwState = item.state & out->dwStateMask;
}

void copyItemIn(const TCITEM& in, TabItem* item)
{
    if ((in.mask & TCIF_TEXT) && in.pszText)
        item->text = in.pszText;
    if (in.mask & TCIF_PARAM)
        item->param = in.lParam;
    if (in.mask & TCIF_IMAGE)
        item->image = in.iImage;
    if (in.mask & TCIF_STATE)
        item->state = (item->state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

void paintTabs(TabCtrl& t, HDC dc)
{
    RECT client;
    GetClientRect(t.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (!t.buttons()) {
        RECT frame = frameRect(t, client);
        DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    }
    DcSelect select(dc, t.currentFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(t.hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    std::vector<RECT> rects = tabRects(t);
    for (int i = 0; i < t.count(); ++i) {
        RECT r = rects[static_cast<size_t>(i)];
        bool selected = i == t.cur;
        if (t.buttons()) {
            CtlDrawFace(dc, r, selected || (t.items[static_cast<size_t>(i)].state & TCIS_BUTTONPRESSED));
        } else {
            // The selected tab stands out of the row and joins the frame below it.
            if (selected)
                InflateRect(&r, kRowMargin, kRowMargin);
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &r, EDGE_RAISED, t.bottom() ? (BF_LEFT | BF_BOTTOM | BF_RIGHT) : (BF_LEFT | BF_TOP | BF_RIGHT));
        }
        const std::string& text = t.items[static_cast<size_t>(i)].text;
        RECT textRect = r;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (i == t.focus && GetFocus() == t.hwnd) {
            RECT focusRect = r;
            InflateRect(&focusRect, -kTabPadY, -kTabPadY);
            CtlDrawFocus(dc, focusRect);
        }
    }
}

LRESULT tabHandler(TabCtrl& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = t.hwnd;
    switch (msg) {
    case TCM_GETITEMCOUNT: return t.count();
    case TCM_GETITEM: {
        auto* out = reinterpret_cast<TCITEM*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || !t.valid(i))
            return FALSE;
        copyItemOut(t.items[static_cast<size_t>(i)], out);
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lParam);
        int i = static_cast<int>(wParam);
        if (!in || !t.valid(i))
            return FALSE;
        copyItemIn(*in, &t.items[static_cast<size_t>(i)]);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_INSERTITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lParam);
        if (!in || static_cast<int>(wParam) < 0)
            return -1;
        int i = std::min(static_cast<int>(wParam), t.count());
        TabItem item;
        copyItemIn(*in, &item);
        t.items.insert(t.items.begin() + i, item);
        // The first tab becomes the selection; later ones keep the selected tab selected.
        if (t.cur < 0)
            t.cur = 0;
        else if (i <= t.cur)
            ++t.cur;
        if (t.focus < 0)
            t.focus = t.cur;
        else if (i <= t.focus)
            ++t.focus;
        InvalidateRect(hwnd, nullptr, TRUE);
        return i;
    }
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (!t.valid(i))
            return FALSE;
        t.items.erase(t.items.begin() + i);
        t.cur = i == t.cur ? -1 : (i < t.cur ? t.cur - 1 : t.cur);
        t.focus = i == t.focus ? t.cur : (i < t.focus ? t.focus - 1 : t.focus);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        t.items.clear();
        t.cur = t.focus = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || !t.valid(i))
            return FALSE;
        *out = tabRects(t)[static_cast<size_t>(i)];
        return TRUE;
    }
    case TCM_GETCURSEL: return t.cur;
    case TCM_SETCURSEL: {
        int i = static_cast<int>(wParam);
        if (!t.valid(i))
            return -1;
        int old = t.cur;
        t.cur = t.focus = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETCURFOCUS: return t.focus;
    case TCM_SETCURFOCUS: {
        int i = static_cast<int>(wParam);
        if (t.valid(i)) {
            t.focus = i;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return info ? hitTest(t, info->pt, &info->flags) : -1;
    }
    case TCM_ADJUSTRECT:
        if (lParam)
            adjustRect(t, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
        return 0;
    case TCM_SETITEMSIZE: {
        LRESULT old = MAKELONG(t.itemSize.cx, t.itemSize.cy);
        t.itemSize = SIZE{LOWORD(lParam), HIWORD(lParam)};
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETROWCOUNT: return t.count() > 0 ? 1 : 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_NCHITTEST: {
        // Only the tabs belong to the control: the rest lets the point through to the windows
        // shown in its display area, which are siblings beneath it.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(hwnd, &pt);
        if (hitTest(t, pt, nullptr) < 0)
            return HTTRANSPARENT;
        return CtlDefault(&t, hwnd, msg, wParam, lParam);
    }
    case WM_LBUTTONDOWN: {
        int i = hitTest(t, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
        if (i < 0)
            return 0;
        DWORD style = t.style();
        if ((style & TCS_FOCUSONBUTTONDOWN) && !(style & TCS_FOCUSNEVER))
            SetFocus(hwnd);
        if (IsWindow(hwnd))
            selectByUser(t, i);
        return 0;
    }
    case WM_KEYDOWN: {
        NMTCKEYDOWN key{};
        key.wVKey = static_cast<WORD>(wParam);
        key.flags = static_cast<UINT>(HIWORD(lParam));
        CtlNotify(t, TCN_KEYDOWN, &key.hdr);
        if (!IsWindow(hwnd))
            return 0;
        if (wParam == VK_LEFT)
            selectByUser(t, t.cur - 1);
        else if (wParam == VK_RIGHT)
            selectByUser(t, t.cur + 1);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: return CtlPaint(t, paintTabs);
    default: return CtlDefault(&t, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TabCtrlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<TabCtrl>(hwnd, msg, wParam, lParam, tabHandler);
}

} // namespace platform
