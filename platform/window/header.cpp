// The header control ("SysHeader32"): titles side by side as wide as their items, resized by
// dragging their dividers and, with HDS_BUTTONS, clicked like buttons. InitCommonControls
// registers the class.
#include "platform/window/commctrl.h"
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int kPadX = 6;
constexpr int kPadY = 2;
// How far either side of a divider a press still grabs it.
constexpr int kDividerGrip = 4;
// The widest item, so that the sum of the items cannot overflow.
constexpr int kMaxWidth = 0x7FFF;

struct HeaderItem {
    std::string text;
    int width = 0;
    int fmt = HDF_LEFT;
    LPARAM param = 0;
};

struct Header : Control {
    using Control::Control;
    std::vector<HeaderItem> items;
    CtlPress press;      // a title pressed as a button
    int pressed = -1;
    int tracking = -1;   // the item whose divider is dragged
    int trackOffset = 0; // the pointer's distance from the divider at the press

    int count() const { return static_cast<int>(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
};

int headerHeight(const Header& h)
{
    if (h.style() & HDS_HIDDEN)
        return 0;
    return CtlLineHeight(h.hwnd, h.font) + 2 * kPadY + 2;
}

RECT itemRect(const Header& h, int index)
{
    RECT client;
    GetClientRect(h.hwnd, &client);
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += h.items[static_cast<size_t>(i)].width;
    return RECT{x, 0, x + h.items[static_cast<size_t>(index)].width, client.bottom};
}

int hitTest(const Header& h, POINT pt, UINT* flags)
{
    RECT client;
    GetClientRect(h.hwnd, &client);
    UINT where = 0;
    if (pt.y < client.top)
        where |= HHT_ABOVE;
    else if (pt.y >= client.bottom)
        where |= HHT_BELOW;
    if (pt.x < client.left)
        where |= HHT_TOLEFT;
    else if (pt.x >= client.right)
        where |= HHT_TORIGHT;
    if (where) {
        *flags = where;
        return -1;
    }
    // A divider wins over the title it borders; the last divider is searched first so that a
    // column of width zero can still be pulled open.
    for (int i = h.count() - 1; i >= 0; --i) {
        RECT r = itemRect(h, i);
        if (pt.x >= r.right - kDividerGrip && pt.x < r.right + kDividerGrip) {
            *flags = HHT_ONDIVIDER;
            return i;
        }
    }
    for (int i = 0; i < h.count(); ++i) {
        RECT r = itemRect(h, i);
        if (pt.x >= r.left && pt.x < r.right) {
            *flags = HHT_ONHEADER;
            return i;
        }
    }
    *flags = HHT_NOWHERE;
    return -1;
}

LRESULT notifyItem(Header& h, UINT code, int index, HDITEM* item)
{
    NMHEADER nm{};
    nm.iItem = index;
    nm.pitem = item;
    return CtlNotify(h, code, &nm.hdr);
}

// Applies `in` to item `index`, asking the parent first; FALSE when it refuses or the control
// went away meanwhile.
bool changeItem(Header& h, int index, const HDITEM& in)
{
    HWND hwnd = h.hwnd;
    HDITEM copy = in;
    if (notifyItem(h, HDN_ITEMCHANGING, index, &copy) || !IsWindow(hwnd) || !h.valid(index))
        return false;
    HeaderItem& item = h.items[static_cast<size_t>(index)];
    if ((in.mask & HDI_TEXT) && in.pszText)
        item.text = in.pszText;
    if (in.mask & HDI_WIDTH)
        item.width = std::clamp(in.cxy, 0, kMaxWidth);
    if (in.mask & HDI_FORMAT)
        item.fmt = in.fmt;
    if (in.mask & HDI_LPARAM)
        item.param = in.lParam;
    InvalidateRect(hwnd, nullptr, TRUE);
    notifyItem(h, HDN_ITEMCHANGED, index, &copy);
    return true;
}

void paintHeader(Header& h, HDC dc)
{
    RECT client;
    GetClientRect(h.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DcSelect font(dc, h.currentFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(h.hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    for (int i = 0; i < h.count(); ++i) {
        RECT r = itemRect(h, i);
        if (r.right <= r.left)
            continue;
        bool down = i == h.pressed && h.press.inside;
        CtlDrawFace(dc, r, down);
        const HeaderItem& item = h.items[static_cast<size_t>(i)];
        RECT text = r;
        InflateRect(&text, -kPadX, 0);
        if (down)
            OffsetRect(&text, 1, 1);
        UINT align = (item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                     : (item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                  : DT_LEFT;
        DrawText(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text,
                 align | DT_VCENTER | DT_SINGLELINE);
    }
}

POINT pointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void trackTo(Header& h, POINT pt)
{
    int index = h.tracking;
    RECT r = itemRect(h, index);
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = std::max(0, static_cast<int>(pt.x) - h.trackOffset - static_cast<int>(r.left));
    if (item.cxy == h.items[static_cast<size_t>(index)].width)
        return;
    HWND hwnd = h.hwnd;
    if (notifyItem(h, HDN_TRACK, index, &item) || !IsWindow(hwnd) || !h.valid(index)) {
        if (IsWindow(hwnd))
            h.tracking = -1;
        return;
    }
    changeItem(h, index, item);
}

LRESULT headerHandler(Header& h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = h.hwnd;
    switch (msg) {
    case HDM_GETITEMCOUNT: return h.count();
    case HDM_INSERTITEM: {
        auto* in = reinterpret_cast<const HDITEM*>(lParam);
        if (!in || static_cast<int>(wParam) < 0)
            return -1;
        int i = std::min(static_cast<int>(wParam), h.count());
        HeaderItem item;
        if ((in->mask & HDI_TEXT) && in->pszText)
            item.text = in->pszText;
        if (in->mask & HDI_WIDTH)
            item.width = std::clamp(in->cxy, 0, kMaxWidth);
        if (in->mask & HDI_FORMAT)
            item.fmt = in->fmt;
        if (in->mask & HDI_LPARAM)
            item.param = in->lParam;
        h.items.insert(h.items.begin() + i, item);
        InvalidateRect(hwnd, nullptr, TRUE);
        return i;
    }
    case HDM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (!h.valid(i))
            return FALSE;
        h.items.erase(h.items.begin() + i);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case HDM_GETITEM: {
        auto* out = reinterpret_cast<HDITEM*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || !h.valid(i))
            return FALSE;
        const HeaderItem& item = h.items[static_cast<size_t>(i)];
        if (out->mask & HDI_TEXT)
            CtlCopyText(item.text, out->pszText, out->cchTextMax);
        if (out->mask & HDI_WIDTH)
            out->cxy = item.width;
        if (out->mask & HDI_FORMAT)
            out->fmt = item.fmt;
        if (out->mask & HDI_LPARAM)
            out->lParam = item.param;
        return TRUE;
    }
    case HDM_SETITEM: {
        auto* in = reinterpret_cast<const HDITEM*>(lParam);
        int i = static_cast<int>(wParam);
        if (!in || !h.valid(i))
            return FALSE;
        return changeItem(h, i, *in) ? TRUE : FALSE;
    }
    case HDM_LAYOUT: {
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (!layout || !layout->prc || !layout->pwpos)
            return FALSE;
        RECT* r = layout->prc;
        int height = headerHeight(h);
        *layout->pwpos = WINDOWPOS{};
        layout->pwpos->hwnd = hwnd;
        layout->pwpos->x = r->left;
        layout->pwpos->y = r->top;
        layout->pwpos->cx = r->right - r->left;
        layout->pwpos->cy = height;
        layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
        r->top += height;
        return TRUE;
    }
    case HDM_HITTEST: {
        auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = hitTest(h, info->pt, &info->flags);
        return info->iItem;
    }
    case HDM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || !h.valid(i))
            return FALSE;
        *out = itemRect(h, i);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        UINT flags = 0;
        POINT pt = pointOf(lParam);
        int i = hitTest(h, pt, &flags);
        if (i < 0)
            return 0;
        if (flags & HHT_ONDIVIDER) {
            HDITEM item{};
            item.mask = HDI_WIDTH;
            item.cxy = h.items[static_cast<size_t>(i)].width;
            if (notifyItem(h, HDN_BEGINTRACK, i, &item) || !IsWindow(hwnd))
                return 0;
            h.tracking = i;
            h.trackOffset = pt.x - itemRect(h, i).right;
            SetCapture(hwnd);
        } else if (h.style() & HDS_BUTTONS) {
            h.pressed = i;
            h.press.start(hwnd, itemRect(h, i));
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (h.tracking >= 0 && h.valid(h.tracking))
            trackTo(h, pointOf(lParam));
        else if (h.pressed >= 0 && h.press.move(pointOf(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP:
        if (h.tracking >= 0) {
            int i = h.tracking;
            h.tracking = -1;
            if (GetCapture() == hwnd)
                ReleaseCapture();
            if (h.valid(i)) {
                HDITEM item{};
                item.mask = HDI_WIDTH;
                item.cxy = h.items[static_cast<size_t>(i)].width;
                notifyItem(h, HDN_ENDTRACK, i, &item);
            }
        } else if (h.pressed >= 0) {
            int i = h.pressed;
            bool clicked = h.press.finish(hwnd);
            h.pressed = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            if (clicked && h.valid(i))
                notifyItem(h, HDN_ITEMCLICK, i, nullptr);
        }
        return 0;
    case WM_LBUTTONDBLCLK: {
        UINT flags = 0;
        int i = hitTest(h, pointOf(lParam), &flags);
        if (i >= 0 && (flags & HHT_ONDIVIDER))
            notifyItem(h, HDN_DIVIDERDBLCLICK, i, nullptr);
        else
            return headerHandler(h, WM_LBUTTONDOWN, wParam, lParam);
        return 0;
    }
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        if (msg == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) == hwnd)
            return 0;
        h.tracking = -1;
        if (h.pressed >= 0) {
            h.press.tracking = false;
            h.press.inside = false;
            h.pressed = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_SETCURSOR: {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(hwnd, &pt);
        UINT flags = 0;
        if (hitTest(h, pt, &flags) >= 0 && (flags & HHT_ONDIVIDER)) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_PAINT: return CtlPaint(h, paintHeader);
    default: return CtlDefault(&h, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK HeaderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Header>(hwnd, msg, wParam, lParam, headerHandler);
}

} // namespace platform
