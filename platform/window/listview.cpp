// The list view ("SysListView32"): items with texts, images, states and application values, in
// report view (rows under a header, one column per sub-item) or icon view (rows of cells with
// the label below the image); selection and focus by mouse and keys with the parent's say, label
// editing in an edit control, finding, sorting, scrolling by rows and dragging out of it.
// InitCommonControls registers the class.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include "platform/system/codepage.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace platform {

namespace {

constexpr int kMargin = 2;        // between a row's parts
constexpr int kLabelPad = 2;      // around a label's text
constexpr int kIconCellMin = 76;  // the narrowest cell of icon view
constexpr int kIconGap = 4;       // between an icon and its label
constexpr int kMaxSubItems = 256; // sub-item indexes beyond this are refused
constexpr int kMaxWidth = 0x7FFF;  // of a column, so that the sum of the columns cannot overflow

struct LvItem {
    std::string text;
    bool callback = false; // the parent gives the text (LPSTR_TEXTCALLBACK)
    int image = -1;
    UINT state = 0;
    LPARAM param = 0;
    std::map<int, std::string> sub; // texts of the further columns by sub-item
};

struct LvColumn {
    std::string text;
    int width = 0;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
};

struct ListView : Control {
    using Control::Control;
    std::vector<LvItem> items;
    std::vector<LvColumn> columns;
    HIMAGELIST normal = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST stateImages = nullptr;
    HWND header = nullptr;
    int top = 0; // the first visible row
    int anchor = -1;
    COLORREF background = CLR_DEFAULT;
    COLORREF textColour = CLR_DEFAULT;
    HWND edit = nullptr;
    int editItem = -1;
    bool layingOut = false;
    // A press of the left button on an item, until it becomes a click or a drag.
    int pressItem = -1;
    POINT pressAt{0, 0};
    bool pressWasFocused = false;

    int count() const { return static_cast<int>(items.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    UINT view() const { return style() & LVS_TYPEMASK; }
    bool report() const { return view() == LVS_REPORT; }
    bool iconView() const { return view() == LVS_ICON; }
    HIMAGELIST rowImages() const { return iconView() ? normal : small; }
};

int stateIndex(UINT state)
{
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}

// ---------------------------------------------------------------------------------------------
// Geometry

int headerHeight(const ListView& lv)
{
    if (!lv.report() || !lv.header || !IsWindowVisible(lv.header))
        return 0;
    RECT r;
    GetWindowRect(lv.header, &r);
    return r.bottom - r.top;
}

int lineHeight(const ListView& lv)
{
    return CtlLineHeight(lv.hwnd, lv.font);
}

int cellWidth(const ListView& lv)
{
    return std::max<int>(kIconCellMin, CtlImageSize(lv.normal).cx + 4 * kMargin);
}

int rowHeight(const ListView& lv)
{
    if (lv.iconView())
        return CtlImageSize(lv.normal).cy + kIconGap + lineHeight(lv) + 2 * kLabelPad + 2 * kMargin;
    int h = lineHeight(lv) + 2 * kLabelPad;
    h = std::max<int>(h, CtlImageSize(lv.small).cy);
    h = std::max<int>(h, CtlImageSize(lv.stateImages).cy);
    return h;
}

int perRow(const ListView& lv)
{
    if (!lv.iconView())
        return 1;
    RECT client;
    GetClientRect(lv.hwnd, &client);
    return std::max(1, static_cast<int>(client.right / cellWidth(lv)));
}

int rowCount(const ListView& lv)
{
    int n = perRow(lv);
    return (lv.count() + n - 1) / n;
}

int rowsPerPage(const ListView& lv)
{
    RECT client;
    GetClientRect(lv.hwnd, &client);
    return std::max(1, static_cast<int>((client.bottom - headerHeight(lv)) / rowHeight(lv)));
}

int rowOf(const ListView& lv, int i)
{
    return i / perRow(lv);
}

// The whole cell (icon view) or row (other views) of item `i`.
RECT boundsOf(const ListView& lv, int i)
{
    int row = rowOf(lv, i) - lv.top;
    int y = headerHeight(lv) + row * rowHeight(lv);
    if (lv.iconView()) {
        int x = (i % perRow(lv)) * cellWidth(lv);
        return RECT{x, y, x + cellWidth(lv), y + rowHeight(lv)};
    }
    RECT client;
    GetClientRect(lv.hwnd, &client);
    int right = client.right;
    if (lv.report()) {
        right = 0;
        for (const LvColumn& c : lv.columns)
            right += c.width;
    }
    return RECT{0, y, right, y + rowHeight(lv)};
}

struct ItemParts {
    RECT state{0, 0, 0, 0};
    RECT icon{0, 0, 0, 0};
    RECT label{0, 0, 0, 0};
};

// The text the item shows in sub-item `sub` (0: its label).
std::string displayText(ListView& lv, int i, int sub)
{
    LvItem& item = lv.items[static_cast<size_t>(i)];
    if (sub > 0) {
        auto it = item.sub.find(sub);
        return it == item.sub.end() ? std::string() : it->second;
    }
    if (!item.callback)
        return item.text;
    char buffer[260] = {};
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = i;
    info.item.pszText = buffer;
    info.item.cchTextMax = sizeof(buffer);
    info.item.lParam = item.param;
    CtlNotify(lv, LVN_GETDISPINFO, &info.hdr);
    return CtlDispText(info.item.pszText, buffer, sizeof(buffer));
}

ItemParts partsOf(ListView& lv, int i)
{
    ItemParts parts;
    RECT b = boundsOf(lv, i);
    const LvItem& item = lv.items[static_cast<size_t>(i)];
    if (lv.iconView()) {
        SIZE icon = CtlImageSize(lv.normal);
        int cx = (b.left + b.right) / 2;
        parts.icon = RECT{cx - icon.cx / 2, b.top + kMargin, cx - icon.cx / 2 + icon.cx, b.top + kMargin + icon.cy};
        if (lv.stateImages && stateIndex(item.state) > 0) {
            SIZE st = CtlImageSize(lv.stateImages);
            parts.state = RECT{parts.icon.left - st.cx, parts.icon.bottom - st.cy, parts.icon.left, parts.icon.bottom};
        }
        int w = std::min<int>(CtlTextWidth(lv.hwnd, lv.font, displayText(lv, i, 0)) + 2 * kLabelPad,
                              cellWidth(lv) - 2 * kMargin);
        int top = parts.icon.bottom + kIconGap;
        parts.label = RECT{cx - w / 2, top, cx - w / 2 + w, top + lineHeight(lv) + 2 * kLabelPad};
        return parts;
    }
    int x = b.left + kMargin;
    int h = b.bottom - b.top;
    if (lv.stateImages) {
        SIZE st = CtlImageSize(lv.stateImages);
        int y = b.top + (h - st.cy) / 2;
        parts.state = RECT{x, y, x + st.cx, y + st.cy};
        x += st.cx;
    }
    if (lv.small) {
        SIZE icon = CtlImageSize(lv.small);
        int y = b.top + (h - icon.cy) / 2;
        parts.icon = RECT{x, y, x + icon.cx, y + icon.cy};
        x += icon.cx + kMargin;
    } else {
        parts.icon = RECT{x, b.top, x, b.bottom};
    }
    int right = lv.report() && !lv.columns.empty() ? b.left + lv.columns[0].width
                                                   : x + CtlTextWidth(lv.hwnd, lv.font, displayText(lv, i, 0)) + 2 * kLabelPad;
    parts.label = RECT{x, b.top, std::max(x, right), b.bottom};
    return parts;
}

int hitTest(ListView& lv, POINT pt, UINT* flags)
{
    RECT client;
    GetClientRect(lv.hwnd, &client);
    *flags = 0;
    if (pt.y < headerHeight(lv))
        *flags |= LVHT_ABOVE;
    else if (pt.y >= client.bottom)
        *flags |= LVHT_BELOW;
    if (pt.x < 0)
        *flags |= LVHT_TOLEFT;
    else if (pt.x >= client.right)
        *flags |= LVHT_TORIGHT;
    if (*flags)
        return -1;
    int rh = rowHeight(lv);
    int row = lv.top + (pt.y - headerHeight(lv)) / rh;
    int first = row * perRow(lv);
    int last = std::min(lv.count(), first + perRow(lv));
    for (int i = first; i < last; ++i) {
        ItemParts parts = partsOf(lv, i);
        if (PtInRect(&parts.state, pt)) {
            *flags = LVHT_ONITEMSTATEICON;
            return i;
        }
        if (PtInRect(&parts.icon, pt)) {
            *flags = LVHT_ONITEMICON;
            return i;
        }
        RECT label = parts.label;
        if (lv.report()) // the whole row counts as the label in report view
            label.right = std::max(label.right, boundsOf(lv, i).right);
        if (PtInRect(&label, pt)) {
            *flags = LVHT_ONITEMLABEL;
            return i;
        }
    }
    *flags = LVHT_NOWHERE;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Layout and scrolling

void layout(ListView& lv)
{
    if (lv.layingOut)
        return;
    lv.layingOut = true;
    HWND hwnd = lv.hwnd;
    RECT client;
    GetClientRect(hwnd, &client);
    if (lv.header) {
        bool show = lv.report() && !(lv.style() & LVS_NOCOLUMNHEADER);
        if (show) {
            WINDOWPOS pos{};
            HDLAYOUT hl{&client, &pos};
            SendMessage(lv.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&hl));
            SetWindowPos(lv.header, nullptr, pos.x, pos.y, pos.cx, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            ShowWindow(lv.header, SW_HIDE);
        }
    }
    int rows = rowCount(lv);
    int page = rowsPerPage(lv);
    lv.top = std::clamp(lv.top, 0, std::max(0, rows - page));
    if (!(lv.style() & LVS_NOSCROLL)) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        si.nMax = std::max(0, rows - 1);
        si.nPage = static_cast<UINT>(page);
        si.nPos = lv.top;
        ShowScrollBar(hwnd, SB_VERT, rows > page);
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    lv.layingOut = false;
}

void scrollToRow(ListView& lv, int row)
{
    int rows = rowCount(lv);
    int top = std::clamp(row, 0, std::max(0, rows - rowsPerPage(lv)));
    if (top == lv.top)
        return;
    lv.top = top;
    layout(lv);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
}

void ensureVisible(ListView& lv, int i)
{
    if (!lv.valid(i))
        return;
    int row = rowOf(lv, i);
    int page = rowsPerPage(lv);
    if (row < lv.top)
        scrollToRow(lv, row);
    else if (row >= lv.top + page)
        scrollToRow(lv, row - page + 1);
}

void invalidateItem(ListView& lv, int i)
{
    if (!lv.valid(i))
        return;
    RECT r = boundsOf(lv, i);
    if (!lv.iconView()) {
        RECT client;
        GetClientRect(lv.hwnd, &client);
        r.right = std::max(r.right, client.right);
    }
    InvalidateRect(lv.hwnd, &r, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Changes, each asked of and told to the parent

NMLISTVIEW changeRecord(const ListView& lv, int i, UINT changed, UINT newState, UINT oldState)
{
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uChanged = changed;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.lParam = lv.items[static_cast<size_t>(i)].param;
    return nm;
}

// Sets the bits of `mask` in item `i`'s state to those of `state`. FALSE when the parent
// refused or the item is gone.
bool setItemState(ListView& lv, int i, UINT state, UINT mask)
{
    if (!lv.valid(i))
        return false;
    HWND hwnd = lv.hwnd;
    UINT old = lv.items[static_cast<size_t>(i)].state;
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    NMLISTVIEW nm = changeRecord(lv, i, LVIF_STATE, now, old);
    if (CtlNotify(lv, LVN_ITEMCHANGING, &nm.hdr) || !IsWindow(hwnd) || !lv.valid(i))
        return false;
    lv.items[static_cast<size_t>(i)].state = now;
    invalidateItem(lv, i);
    nm = changeRecord(lv, i, LVIF_STATE, now, old);
    CtlNotify(lv, LVN_ITEMCHANGED, &nm.hdr);
    return IsWindow(hwnd) != FALSE;
}

// Clears `bits` in every item but `except`.
bool clearOthers(ListView& lv, UINT bits, int except)
{
    HWND hwnd = lv.hwnd;
    for (int j = 0; j < lv.count(); ++j) {
        if (j != except && (lv.items[static_cast<size_t>(j)].state & bits)) {
            setItemState(lv, j, 0, bits);
            if (!IsWindow(hwnd))
                return false;
        }
    }
    return true;
}

// LVM_SETITEMSTATE and LVIF_STATE of LVM_SETITEM: one focused item, and one selected item with
// LVS_SINGLESEL.
bool applyState(ListView& lv, int i, UINT state, UINT mask)
{
    HWND hwnd = lv.hwnd;
    if ((mask & state & LVIS_FOCUSED) && !clearOthers(lv, LVIS_FOCUSED, i))
        return false;
    if ((mask & state & LVIS_SELECTED) && (lv.style() & LVS_SINGLESEL) && !clearOthers(lv, LVIS_SELECTED, i))
        return false;
    return IsWindow(hwnd) && setItemState(lv, i, state, mask);
}

int focusedItem(const ListView& lv)
{
    for (int i = 0; i < lv.count(); ++i)
        if (lv.items[static_cast<size_t>(i)].state & LVIS_FOCUSED)
            return i;
    return -1;
}

// The user moved to item `i`: with `extend` (Shift) the range from the anchor is selected,
// with `toggle` (Ctrl) only the focus moves (a click toggles), else `i` alone is selected.
void selectByUser(ListView& lv, int i, bool extend, bool toggle, bool click)
{
    HWND hwnd = lv.hwnd;
    bool single = (lv.style() & LVS_SINGLESEL) != 0;
    if (single)
        extend = toggle = false;
    if (!lv.valid(i))
        return;
    if (extend && lv.valid(lv.anchor)) {
        int lo = std::min(lv.anchor, i), hi = std::max(lv.anchor, i);
        for (int j = 0; j < lv.count() && IsWindow(hwnd); ++j)
            setItemState(lv, j, (j >= lo && j <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    } else if (toggle) {
        if (click)
            setItemState(lv, i, lv.items[static_cast<size_t>(i)].state ^ LVIS_SELECTED, LVIS_SELECTED);
        lv.anchor = i;
    } else {
        if (!clearOthers(lv, LVIS_SELECTED, i))
            return;
        setItemState(lv, i, LVIS_SELECTED, LVIS_SELECTED);
        lv.anchor = i;
    }
    if (!IsWindow(hwnd) || !lv.valid(i))
        return;
    if (clearOthers(lv, LVIS_FOCUSED, i))
        setItemState(lv, i, LVIS_FOCUSED, LVIS_FOCUSED);
    if (IsWindow(hwnd))
        ensureVisible(lv, i);
}

void deselectAll(ListView& lv)
{
    clearOthers(lv, LVIS_SELECTED, -1);
}

// ---------------------------------------------------------------------------------------------
// Label editing

void endEdit(ListView& lv, HWND edit, bool save);

void editDone(HWND owner, HWND edit, bool keep)
{
    if (ListView* lv = CtlGet<ListView>(owner))
        endEdit(*lv, edit, keep);
}

HWND beginEdit(ListView& lv, int i)
{
    HWND hwnd = lv.hwnd;
    if (!lv.valid(i))
        return nullptr;
    if (lv.edit)
        endEdit(lv, lv.edit, true);
    if (!IsWindow(hwnd) || !lv.valid(i))
        return nullptr;
    ensureVisible(lv, i);
    std::string text = displayText(lv, i, 0);
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM;
    info.item.iItem = i;
    info.item.pszText = const_cast<LPSTR>(text.c_str());
    info.item.lParam = lv.items[static_cast<size_t>(i)].param;
    if (CtlNotify(lv, LVN_BEGINLABELEDIT, &info.hdr) || !IsWindow(hwnd) || !lv.valid(i))
        return nullptr;
    RECT r = partsOf(lv, i).label;
    int minWidth = lv.iconView() ? cellWidth(lv) - 2 * kMargin : 4 * lineHeight(lv);
    if (lv.iconView()) {
        int cx = (r.left + r.right) / 2;
        r.left = cx - minWidth / 2;
        r.right = r.left + minWidth;
    } else {
        r.right = std::max<int>(r.right, r.left + minWidth);
    }
    HWND edit = CtlBeginLabelEdit(hwnd, r, text, lv.font, editDone);
    if (!edit || !IsWindow(hwnd))
        return nullptr;
    lv.edit = edit;
    lv.editItem = i;
    return IsWindow(edit) ? edit : nullptr;
}

// Ends the edit in `edit` (nothing when it is no longer the current one): the parent gets the
// text (null when cancelled) and says whether the item takes it. The parent may start another
// edit meanwhile.
void endEdit(ListView& lv, HWND edit, bool save)
{
    if (!edit || edit != lv.edit)
        return;
    HWND hwnd = lv.hwnd;
    int i = lv.editItem;
    lv.edit = nullptr;
    lv.editItem = -1;
    std::string text = CtlCloseLabelEdit(hwnd, edit);
    if (lv.valid(i)) {
        NMLVDISPINFO info{};
        info.item.mask = LVIF_TEXT | LVIF_PARAM;
        info.item.iItem = i;
        info.item.pszText = save ? text.data() : nullptr;
        info.item.cchTextMax = static_cast<int>(text.size()) + 1;
        info.item.lParam = lv.items[static_cast<size_t>(i)].param;
        LRESULT take = CtlNotify(lv, LVN_ENDLABELEDIT, &info.hdr);
        if (IsWindow(hwnd) && take && save && lv.valid(i)) {
            lv.items[static_cast<size_t>(i)].text = text;
            lv.items[static_cast<size_t>(i)].callback = false;
            invalidateItem(lv, i);
        }
    }
    if (IsWindow(edit))
        DestroyWindow(edit);
}

// ---------------------------------------------------------------------------------------------
// Items and columns

bool subItemOk(int sub)
{
    return sub >= 0 && sub < kMaxSubItems;
}

void setText(LvItem& item, int sub, LPCSTR text)
{
    if (sub > 0) {
        item.sub[sub] = text ? text : "";
        return;
    }
    item.callback = text == LPSTR_TEXTCALLBACK;
    item.text = (text && !item.callback) ? text : "";
}

int sortedPosition(ListView& lv, const std::string& text)
{
    bool descending = (lv.style() & LVS_SORTDESCENDING) != 0;
    int i = 0;
    for (; i < lv.count(); ++i) {
        int c = AnsiCompareNoCase(text, displayText(lv, i, 0));
        if (descending ? c > 0 : c < 0)
            break;
    }
    return i;
}

int insertItem(ListView& lv, const LVITEM& in)
{
    if (in.iItem < 0 || in.iSubItem != 0)
        return -1;
    LvItem item;
    if (in.mask & LVIF_TEXT)
        setText(item, 0, in.pszText);
    if (in.mask & LVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & LVIF_PARAM)
        item.param = in.lParam;
    if (in.mask & LVIF_STATE)
        item.state = in.state & in.stateMask;
    // A new item takes the focus only when it asks for it, from the item that had it.
    if (item.state & LVIS_FOCUSED)
        for (LvItem& other : lv.items)
            other.state &= ~LVIS_FOCUSED;
    int i = (lv.style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) && !item.callback
                ? sortedPosition(lv, item.text)
                : std::min(in.iItem, lv.count());
    lv.items.insert(lv.items.begin() + i, std::move(item));
    if (lv.anchor >= i)
        ++lv.anchor;
    HWND hwnd = lv.hwnd;
    layout(lv);
    InvalidateRect(hwnd, nullptr, TRUE);
    NMLISTVIEW nm = changeRecord(lv, i, 0, 0, 0);
    CtlNotify(lv, LVN_INSERTITEM, &nm.hdr);
    return i;
}

bool deleteItem(ListView& lv, int i)
{
    if (!lv.valid(i))
        return false;
    HWND hwnd = lv.hwnd;
    if (lv.editItem == i && lv.edit)
        endEdit(lv, lv.edit, false);
    if (!IsWindow(hwnd) || !lv.valid(i))
        return false;
    NMLISTVIEW nm = changeRecord(lv, i, 0, 0, 0);
    CtlNotify(lv, LVN_DELETEITEM, &nm.hdr);
    if (!IsWindow(hwnd) || !lv.valid(i))
        return false;
    lv.items.erase(lv.items.begin() + i);
    if (lv.anchor == i)
        lv.anchor = -1;
    else if (lv.anchor > i)
        --lv.anchor;
    if (lv.editItem > i)
        --lv.editItem;
    layout(lv);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

bool deleteAll(ListView& lv)
{
    HWND hwnd = lv.hwnd;
    if (lv.edit)
        endEdit(lv, lv.edit, false);
    if (!IsWindow(hwnd))
        return false;
    NMLISTVIEW nm{};
    nm.iItem = -1;
    // A TRUE answer spares the parent the notification for each item.
    bool each = !CtlNotify(lv, LVN_DELETEALLITEMS, &nm.hdr);
    if (!IsWindow(hwnd))
        return false;
    if (each) {
        while (lv.count() > 0)
            if (!deleteItem(lv, lv.count() - 1))
                return false;
    }
    lv.items.clear();
    lv.anchor = -1;
    lv.top = 0;
    layout(lv);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

bool setItem(ListView& lv, const LVITEM& in)
{
    int i = in.iItem;
    if (!lv.valid(i) || !subItemOk(in.iSubItem))
        return false;
    HWND hwnd = lv.hwnd;
    UINT changed = in.mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM);
    if (in.iSubItem > 0)
        changed &= LVIF_TEXT;
    if (changed) {
        NMLISTVIEW nm = changeRecord(lv, i, changed, 0, 0);
        if (CtlNotify(lv, LVN_ITEMCHANGING, &nm.hdr) || !IsWindow(hwnd) || !lv.valid(i))
            return false;
        LvItem& item = lv.items[static_cast<size_t>(i)];
        if (changed & LVIF_TEXT)
            setText(item, in.iSubItem, in.pszText);
        if (changed & LVIF_IMAGE)
            item.image = in.iImage;
        if (changed & LVIF_PARAM)
            item.param = in.lParam;
        invalidateItem(lv, i);
        nm = changeRecord(lv, i, changed, 0, 0);
        CtlNotify(lv, LVN_ITEMCHANGED, &nm.hdr);
        if (!IsWindow(hwnd) || !lv.valid(i))
            return false;
    }
    if ((in.mask & LVIF_STATE) && in.iSubItem == 0)
        return applyState(lv, i, in.state, in.stateMask);
    return true;
}

bool getItem(ListView& lv, LVITEM* out)
{
    int i = out->iItem;
    if (!lv.valid(i) || !subItemOk(out->iSubItem))
        return false;
    const LvItem& item = lv.items[static_cast<size_t>(i)];
    if (out->mask & LVIF_TEXT) {
        if (out->iSubItem == 0 && item.callback)
            out->pszText = LPSTR_TEXTCALLBACK;
        else
            CtlCopyText(displayText(lv, i, out->iSubItem), out->pszText, out->cchTextMax);
    }
    if (out->iSubItem == 0) {
        if (out->mask & LVIF_IMAGE)
            out->iImage = item.image;
        if (out->mask & LVIF_PARAM)
            out->lParam = item.param;
        if (out->mask & LVIF_STATE)
            out->state = item.state & out->stateMask;
    }
    return true;
}

void copyColumnIn(const LVCOLUMN& in, LvColumn* column)
{
    if ((in.mask & LVCF_TEXT) && in.pszText)
        column->text = in.pszText;
    if (in.mask & LVCF_WIDTH)
        column->width = std::clamp(in.cx, 0, kMaxWidth);
    if (in.mask & LVCF_FMT)
        column->fmt = in.fmt & (LVCFMT_RIGHT | LVCFMT_CENTER);
    if ((in.mask & LVCF_SUBITEM) && subItemOk(in.iSubItem))
        column->subItem = in.iSubItem;
}

void syncHeader(ListView& lv)
{
    if (!lv.header)
        return;
    while (SendMessage(lv.header, HDM_GETITEMCOUNT, 0, 0) > 0)
        SendMessage(lv.header, HDM_DELETEITEM, 0, 0);
    for (size_t c = 0; c < lv.columns.size(); ++c) {
        HDITEM hd{};
        hd.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        hd.pszText = const_cast<LPSTR>(lv.columns[c].text.c_str());
        hd.cxy = lv.columns[c].width;
        hd.fmt = lv.columns[c].fmt | HDF_STRING;
        SendMessage(lv.header, HDM_INSERTITEM, c, reinterpret_cast<LPARAM>(&hd));
    }
}

int autoWidth(ListView& lv, int c, bool useHeader)
{
    const LvColumn& column = lv.columns[static_cast<size_t>(c)];
    int width = 0;
    for (int i = 0; i < lv.count(); ++i)
        width = std::max(width, CtlTextWidth(lv.hwnd, lv.font, displayText(lv, i, column.subItem)));
    width += 2 * kLabelPad + 2 * kMargin;
    if (c == 0) {
        width += CtlImageSize(lv.small).cx + CtlImageSize(lv.stateImages).cx + kMargin;
    }
    if (useHeader)
        width = std::max(width, CtlTextWidth(lv.hwnd, lv.font, column.text) + 4 * kLabelPad);
    return width;
}

bool setColumnWidth(ListView& lv, int c, int width)
{
    if (c < 0 || c >= static_cast<int>(lv.columns.size()))
        return false;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        width = autoWidth(lv, c, width == LVSCW_AUTOSIZE_USEHEADER);
    lv.columns[static_cast<size_t>(c)].width = std::clamp(width, 0, kMaxWidth);
    if (lv.header) {
        HDITEM hd{};
        hd.mask = HDI_WIDTH;
        hd.cxy = lv.columns[static_cast<size_t>(c)].width;
        SendMessage(lv.header, HDM_SETITEM, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&hd));
    }
    InvalidateRect(lv.hwnd, nullptr, TRUE);
    return true;
}

int findItem(ListView& lv, int start, const LVFINDINFO& find)
{
    int n = lv.count();
    if (n == 0)
        return -1;
    int from = std::clamp(start + 1, 0, n);
    int steps = (find.flags & LVFI_WRAP) ? n : n - from;
    for (int k = 0; k < steps; ++k) {
        int i = (from + k) % n;
        if (!lv.valid(i)) // the parent took items away while giving a text
            return -1;
        if (find.flags & LVFI_PARAM) {
            if (lv.items[static_cast<size_t>(i)].param == find.lParam)
                return i;
        } else if ((find.flags & (LVFI_STRING | LVFI_PARTIAL)) && find.psz) {
            std::string text = displayText(lv, i, 0);
            bool match = (find.flags & LVFI_PARTIAL) ? CtlStartsWithNoCase(text, find.psz)
                                                      : AnsiCompareNoCase(text, find.psz) == 0;
            if (match)
                return i;
        }
    }
    return -1;
}

int nextItem(const ListView& lv, int start, UINT flags)
{
    UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_DROPHILITED);
    auto fits = [&](int i) {
        UINT state = lv.items[static_cast<size_t>(i)].state;
        return (state & want) == want;
    };
    int per = perRow(lv);
    if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
        if (!lv.valid(start))
            return -1;
        int step = (flags & LVNI_ABOVE) ? -per : (flags & LVNI_BELOW) ? per : (flags & LVNI_TOLEFT) ? -1 : 1;
        for (int i = start + step; lv.valid(i); i += step)
            if (fits(i))
                return i;
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < lv.count(); ++i)
        if (fits(i))
            return i;
    return -1;
}

void sortItems(ListView& lv, PFNLVCOMPARE compare, LPARAM data)
{
    std::stable_sort(lv.items.begin(), lv.items.end(), [&](const LvItem& a, const LvItem& b) {
        return compare(a.param, b.param, data) < 0;
    });
    lv.anchor = focusedItem(lv);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Drawing

COLORREF backColour(const ListView& lv)
{
    return lv.background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : lv.background;
}

void drawLabel(ListView& lv, HDC dc, const std::string& text, RECT r, UINT align, bool highlighted, bool focusRect)
{
    bool hasFocus = GetFocus() == lv.hwnd;
    if (highlighted) {
        bool strong = hasFocus;
        FillRect(dc, &r, GetSysColorBrush(strong ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(strong ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    } else {
        SetTextColor(dc, lv.textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : lv.textColour);
    }
    RECT t = r;
    InflateRect(&t, -kLabelPad, 0);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &t, align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focusRect && hasFocus)
        CtlDrawFocus(dc, r);
}

void paintItem(ListView& lv, HDC dc, int i)
{
    // Asking the parent for a text may change the items: the item is read after that.
    ItemParts parts = partsOf(lv, i);
    std::string label = displayText(lv, i, 0);
    if (!lv.valid(i))
        return;
    const LvItem item = lv.items[static_cast<size_t>(i)];
    bool showSel = GetFocus() == lv.hwnd || (lv.style() & LVS_SHOWSELALWAYS);
    bool selected = ((item.state & LVIS_SELECTED) && showSel) || (item.state & LVIS_DROPHILITED);
    // State image indices count from 1 (0 is no state image): index n shows image n - 1 of the
    // list, so a check list's images are the unticked box and then the ticked one.
    int st = stateIndex(item.state);
    if (lv.stateImages && st > 0)
        ImageList_Draw(lv.stateImages, st - 1, dc, parts.state.left, parts.state.top, ILD_NORMAL);
    HIMAGELIST images = lv.rowImages();
    if (images && item.image >= 0)
        ImageList_Draw(images, item.image, dc, parts.icon.left, parts.icon.top,
                       selected ? ILD_SELECTED : ILD_NORMAL);
    UINT align = lv.iconView() ? DT_CENTER : DT_LEFT;
    drawLabel(lv, dc, label, parts.label, align, selected, (item.state & LVIS_FOCUSED) != 0);
    if (!lv.report())
        return;
    int x = lv.columns.empty() ? 0 : lv.columns[0].width;
    SetTextColor(dc, lv.textColour == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : lv.textColour);
    for (size_t c = 1; c < lv.columns.size(); ++c) {
        const LvColumn& column = lv.columns[c];
        RECT r{x, parts.label.top, x + column.width, parts.label.bottom};
        x += column.width;
        std::string text = displayText(lv, i, column.subItem);
        InflateRect(&r, -(kLabelPad + kMargin), 0);
        UINT colAlign = column.fmt == LVCFMT_RIGHT ? DT_RIGHT : column.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, colAlign | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void paintList(ListView& lv, HDC dc)
{
    RECT client;
    GetClientRect(lv.hwnd, &client);
    HBRUSH back = CreateSolidBrush(backColour(lv));
    FillRect(dc, &client, back);
    DeleteObject(back);
    DcSelect font(dc, lv.currentFont());
    SetBkMode(dc, TRANSPARENT);
    int per = perRow(lv);
    int first = lv.top * per;
    int last = std::min(lv.count(), (lv.top + rowsPerPage(lv) + 1) * per);
    int headerBottom = headerHeight(lv);
    IntersectClipRect(dc, 0, headerBottom, client.right, client.bottom);
    for (int i = first; i < last; ++i)
        paintItem(lv, dc, i);
}

// ---------------------------------------------------------------------------------------------
// Input

POINT pointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void notifyActivate(ListView& lv, UINT code, int item, POINT pt)
{
    NMITEMACTIVATE nm{};
    nm.iItem = item;
    nm.ptAction = pt;
    if (lv.valid(item))
        nm.lParam = lv.items[static_cast<size_t>(item)].param;
    CtlNotify(lv, code, &nm.hdr);
}

void buttonDown(ListView& lv, WPARAM keys, POINT pt)
{
    HWND hwnd = lv.hwnd;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return;
    UINT flags = 0;
    int i = hitTest(lv, pt, &flags);
    lv.pressItem = -1;
    if (i < 0) {
        if (!(keys & (MK_CONTROL | MK_SHIFT)))
            deselectAll(lv);
        if (IsWindow(hwnd))
            SetCapture(hwnd);
        return;
    }
    const LvItem& item = lv.items[static_cast<size_t>(i)];
    lv.pressWasFocused = (item.state & (LVIS_FOCUSED | LVIS_SELECTED)) == (LVIS_FOCUSED | LVIS_SELECTED);
    // A press on an item already selected keeps the selection, so that several can be dragged.
    if (!(item.state & LVIS_SELECTED) || (keys & (MK_CONTROL | MK_SHIFT)))
        selectByUser(lv, i, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, true);
    else if (clearOthers(lv, LVIS_FOCUSED, i))
        setItemState(lv, i, LVIS_FOCUSED, LVIS_FOCUSED);
    if (!IsWindow(hwnd))
        return;
    lv.pressItem = i;
    lv.pressAt = pt;
    SetCapture(hwnd);
}

void buttonUp(ListView& lv, WPARAM keys, POINT pt)
{
    HWND hwnd = lv.hwnd;
    if (GetCapture() != hwnd)
        return;
    // Releasing the capture forgets the press, so it is read first.
    int pressed = lv.pressItem;
    lv.pressItem = -1;
    ReleaseCapture();
    UINT flags = 0;
    int i = hitTest(lv, pt, &flags);
    // A click on one of several selected items leaves it alone selected.
    if (pressed >= 0 && i == pressed && !(keys & (MK_CONTROL | MK_SHIFT)) && lv.valid(i)) {
        clearOthers(lv, LVIS_SELECTED, i);
        if (!IsWindow(hwnd))
            return;
    }
    notifyActivate(lv, NM_CLICK, i, pt);
    if (!IsWindow(hwnd))
        return;
    // A second click on the focused, selected item starts editing its label.
    if (pressed >= 0 && i == pressed && lv.pressWasFocused && (flags & LVHT_ONITEMLABEL) &&
        (lv.style() & LVS_EDITLABELS) && SendMessage(hwnd, LVM_GETSELECTEDCOUNT, 0, 0) == 1)
        beginEdit(lv, i);
}

void mouseMove(ListView& lv, POINT pt)
{
    if (lv.pressItem < 0 || GetCapture() != lv.hwnd)
        return;
    if (!CtlBeyondDrag(lv.pressAt, pt))
        return;
    int i = lv.pressItem;
    lv.pressItem = -1;
    ReleaseCapture();
    if (!lv.valid(i))
        return;
    NMLISTVIEW nm = changeRecord(lv, i, 0, 0, 0);
    nm.ptAction = lv.pressAt;
    CtlNotify(lv, LVN_BEGINDRAG, &nm.hdr);
}

void keyDown(ListView& lv, WPARAM vk, LPARAM lParam)
{
    HWND hwnd = lv.hwnd;
    NMLVKEYDOWN key{};
    key.wVKey = static_cast<WORD>(vk);
    key.flags = static_cast<UINT>(HIWORD(lParam));
    CtlNotify(lv, LVN_KEYDOWN, &key.hdr);
    if (!IsWindow(hwnd) || lv.count() == 0)
        return;
    int focus = focusedItem(lv);
    int per = perRow(lv);
    int page = lv.iconView() ? rowsPerPage(lv) * per : rowsPerPage(lv);
    int target = -1;
    switch (vk) {
    case VK_UP: target = focus < 0 ? 0 : focus - per; break;
    case VK_DOWN: target = focus < 0 ? 0 : focus + per; break;
    case VK_LEFT: target = lv.iconView() ? focus - 1 : -1; break;
    case VK_RIGHT: target = lv.iconView() ? focus + 1 : -1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = lv.count() - 1; break;
    case VK_PRIOR: target = std::max(0, focus - page); break;
    case VK_NEXT: target = std::min(lv.count() - 1, focus + page); break;
    case VK_F2:
        if ((lv.style() & LVS_EDITLABELS) && focus >= 0)
            beginEdit(lv, focus);
        return;
    default: return;
    }
    if (!lv.valid(target))
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    selectByUser(lv, target, shift, ctrl, false);
}

void scroll(ListView& lv, WPARAM wParam)
{
    scrollToRow(lv, CtlScrollRow(wParam, lv.top, rowsPerPage(lv), rowCount(lv)));
}

void setFocusState(ListView& lv, UINT code)
{
    int focus = focusedItem(lv);
    if (focus >= 0)
        invalidateItem(lv, focus);
    for (int i = 0; i < lv.count(); ++i)
        if (lv.items[static_cast<size_t>(i)].state & LVIS_SELECTED)
            invalidateItem(lv, i);
    NMHDR header{};
    CtlNotify(lv, code, &header);
}

HIMAGELIST* imageSlot(ListView& lv, WPARAM which)
{
    switch (which) {
    case LVSIL_NORMAL: return &lv.normal;
    case LVSIL_SMALL: return &lv.small;
    case LVSIL_STATE: return &lv.stateImages;
    default: return nullptr;
    }
}

LRESULT listHandler(ListView& lv, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = lv.hwnd;
    switch (msg) {
    case WM_CREATE:
        lv.header = CreateWindowEx(0, WC_HEADER, "", WS_CHILD | HDS_BUTTONS, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
        layout(lv);
        return lv.header ? 0 : -1;
    case WM_DESTROY:
        if (!(lv.style() & LVS_SHAREIMAGELISTS)) {
            ImageList_Destroy(lv.normal);
            ImageList_Destroy(lv.small);
            ImageList_Destroy(lv.stateImages);
        }
        lv.normal = lv.small = lv.stateImages = nullptr;
        return 0;
    case WM_SIZE:
    case WM_STYLECHANGED:
        layout(lv);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        lv.font = reinterpret_cast<HFONT>(wParam);
        if (lv.header)
            SendMessage(lv.header, WM_SETFONT, wParam, lParam);
        layout(lv);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;

    case LVM_GETITEMCOUNT: return lv.count();
    case LVM_INSERTITEM: {
        auto* in = reinterpret_cast<const LVITEM*>(lParam);
        return in ? insertItem(lv, *in) : -1;
    }
    case LVM_DELETEITEM: return deleteItem(lv, static_cast<int>(wParam)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS: return deleteAll(lv) ? TRUE : FALSE;
    case LVM_GETITEM: {
        auto* out = reinterpret_cast<LVITEM*>(lParam);
        return out && getItem(lv, out) ? TRUE : FALSE;
    }
    case LVM_SETITEM: {
        auto* in = reinterpret_cast<const LVITEM*>(lParam);
        return in && setItem(lv, *in) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXT: {
        auto* out = reinterpret_cast<LVITEM*>(lParam);
        int i = static_cast<int>(wParam);
        if (!out || !lv.valid(i) || !subItemOk(out->iSubItem))
            return 0;
        return CtlCopyText(displayText(lv, i, out->iSubItem), out->pszText, out->cchTextMax);
    }
    case LVM_SETITEMTEXT: {
        auto* in = reinterpret_cast<const LVITEM*>(lParam);
        if (!in)
            return FALSE;
        LVITEM copy = *in;
        copy.mask = LVIF_TEXT;
        copy.iItem = static_cast<int>(wParam);
        return setItem(lv, copy) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: {
        int i = static_cast<int>(wParam);
        return lv.valid(i) ? lv.items[static_cast<size_t>(i)].state & static_cast<UINT>(lParam) : 0;
    }
    case LVM_SETITEMSTATE: {
        auto* in = reinterpret_cast<const LVITEM*>(lParam);
        if (!in)
            return FALSE;
        int i = static_cast<int>(wParam);
        if (i == -1) { // every item
            for (int j = 0; j < lv.count() && IsWindow(hwnd); ++j)
                setItemState(lv, j, in->state, in->stateMask);
            return TRUE;
        }
        return applyState(lv, i, in->state, in->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETNEXTITEM: return nextItem(lv, static_cast<int>(wParam), LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(lv.items.begin(), lv.items.end(), [](const LvItem& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_FINDITEM: {
        auto* find = reinterpret_cast<const LVFINDINFO*>(lParam);
        return find ? findItem(lv, static_cast<int>(wParam), *find) : -1;
    }
    case LVM_SORTITEMS:
        if (!lParam)
            return FALSE;
        sortItems(lv, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
        return TRUE;
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!r || !lv.valid(i))
            return FALSE;
        ItemParts parts = partsOf(lv, i);
        switch (r->left) {
        case LVIR_ICON: *r = parts.icon; break;
        case LVIR_LABEL: *r = parts.label; break;
        case LVIR_SELECTBOUNDS: UnionRect(r, &parts.icon, &parts.label); break;
        default: *r = boundsOf(lv, i); break;
        }
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!pt || !lv.valid(i))
            return FALSE;
        RECT b = boundsOf(lv, i);
        *pt = POINT{b.left, b.top};
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = hitTest(lv, info->pt, &info->flags);
        info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE: ensureVisible(lv, static_cast<int>(wParam)); return lv.valid(static_cast<int>(wParam));
    case LVM_SCROLL: {
        int rows = static_cast<int>(lParam) / std::max(1, rowHeight(lv));
        scrollToRow(lv, lv.top + rows);
        return TRUE;
    }
    case LVM_GETTOPINDEX: return lv.top * perRow(lv);
    case LVM_GETCOUNTPERPAGE: return rowsPerPage(lv) * perRow(lv);
    case LVM_REDRAWITEMS: {
        int last = std::min(static_cast<int>(lParam), lv.count() - 1);
        for (int i = std::max(static_cast<int>(wParam), 0); i <= last; ++i)
            invalidateItem(lv, i);
        return TRUE;
    }
    case LVM_UPDATE: invalidateItem(lv, static_cast<int>(wParam)); return TRUE;
    case LVM_EDITLABEL: return reinterpret_cast<LRESULT>(beginEdit(lv, static_cast<int>(wParam)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(lv.edit);
    case LVM_GETSTRINGWIDTH:
        return lParam ? CtlTextWidth(hwnd, lv.font, reinterpret_cast<LPCSTR>(lParam)) : 0;
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(backColour(lv));
    case LVM_SETBKCOLOR:
        lv.background = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(lv.textColour);
    case LVM_SETTEXTCOLOR:
        lv.textColour = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_GETIMAGELIST: {
        HIMAGELIST* slot = imageSlot(lv, wParam);
        return slot ? reinterpret_cast<LRESULT>(*slot) : 0;
    }
    case LVM_SETIMAGELIST: {
        HIMAGELIST* slot = imageSlot(lv, wParam);
        if (!slot)
            return 0;
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lParam);
        layout(lv);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(lv.header);
    case LVM_CREATEDRAGIMAGE: {
        int i = static_cast<int>(wParam);
        if (!lv.valid(i))
            return 0;
        ItemParts parts = partsOf(lv, i);
        if (auto* at = reinterpret_cast<POINT*>(lParam))
            *at = POINT{parts.icon.left, std::min(parts.icon.top, parts.label.top)};
        const LvItem& item = lv.items[static_cast<size_t>(i)];
        return reinterpret_cast<LRESULT>(CtlCreateDragImage(hwnd, lv.font, lv.rowImages(), item.image, displayText(lv, i, 0)));
    }
    case LVM_INSERTCOLUMN: {
        auto* in = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!in || static_cast<int>(wParam) < 0 || lv.columns.size() >= static_cast<size_t>(kMaxSubItems))
            return -1;
        int c = std::min(static_cast<int>(wParam), static_cast<int>(lv.columns.size()));
        LvColumn column;
        column.subItem = c;
        copyColumnIn(*in, &column);
        lv.columns.insert(lv.columns.begin() + c, column);
        syncHeader(lv);
        InvalidateRect(hwnd, nullptr, TRUE);
        return c;
    }
    case LVM_DELETECOLUMN: {
        int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(lv.columns.size()))
            return FALSE;
        lv.columns.erase(lv.columns.begin() + c);
        syncHeader(lv);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMN: {
        auto* out = reinterpret_cast<LVCOLUMN*>(lParam);
        int c = static_cast<int>(wParam);
        if (!out || c < 0 || c >= static_cast<int>(lv.columns.size()))
            return FALSE;
        const LvColumn& column = lv.columns[static_cast<size_t>(c)];
        if (out->mask & LVCF_TEXT)
            CtlCopyText(column.text, out->pszText, out->cchTextMax);
        if (out->mask & LVCF_WIDTH)
            out->cx = column.width;
        if (out->mask & LVCF_FMT)
            out->fmt = column.fmt;
        if (out->mask & LVCF_SUBITEM)
            out->iSubItem = column.subItem;
        return TRUE;
    }
    case LVM_SETCOLUMN: {
        auto* in = reinterpret_cast<const LVCOLUMN*>(lParam);
        int c = static_cast<int>(wParam);
        if (!in || c < 0 || c >= static_cast<int>(lv.columns.size()))
            return FALSE;
        copyColumnIn(*in, &lv.columns[static_cast<size_t>(c)]);
        syncHeader(lv);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
        int c = static_cast<int>(wParam);
        if (!lv.report())
            return cellWidth(lv);
        return c >= 0 && c < static_cast<int>(lv.columns.size()) ? lv.columns[static_cast<size_t>(c)].width : 0;
    }
    case LVM_SETCOLUMNWIDTH: return setColumnWidth(lv, static_cast<int>(wParam), static_cast<short>(LOWORD(lParam))) ? TRUE : FALSE;

    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header || header->hwndFrom != lv.header)
            return 0;
        auto* nm = reinterpret_cast<NMHEADER*>(lParam);
        // The list's parent hears its header too, and may refuse what the header asks.
        HWND target = lv.notifyTarget();
        LRESULT answer = target ? SendMessage(target, WM_NOTIFY, header->idFrom, lParam) : 0;
        if (!IsWindow(hwnd))
            return answer;
        if (header->code == HDN_ITEMCHANGED && nm->iItem >= 0 && nm->iItem < static_cast<int>(lv.columns.size())) {
            HDITEM hd{};
            hd.mask = HDI_WIDTH;
            SendMessage(lv.header, HDM_GETITEM, static_cast<WPARAM>(nm->iItem), reinterpret_cast<LPARAM>(&hd));
            lv.columns[static_cast<size_t>(nm->iItem)].width = hd.cxy;
            InvalidateRect(hwnd, nullptr, TRUE);
        } else if (header->code == HDN_ITEMCLICK) {
            NMLISTVIEW click{};
            click.iItem = -1;
            click.iSubItem = nm->iItem;
            CtlNotify(lv, LVN_COLUMNCLICK, &click.hdr);
        }
        return answer;
    }

    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN: buttonDown(lv, wParam, pointOf(lParam)); return 0;
    case WM_LBUTTONUP: buttonUp(lv, wParam, pointOf(lParam)); return 0;
    case WM_MOUSEMOVE: mouseMove(lv, pointOf(lParam)); return 0;
    case WM_LBUTTONDBLCLK: {
        UINT flags = 0;
        POINT pt = pointOf(lParam);
        int i = hitTest(lv, pt, &flags);
        notifyActivate(lv, NM_DBLCLK, i, pt);
        return 0;
    }
    case WM_RBUTTONDOWN: {
        SetFocus(hwnd);
        UINT flags = 0;
        int i = hitTest(lv, pointOf(lParam), &flags);
        if (IsWindow(hwnd) && lv.valid(i) && !(lv.items[static_cast<size_t>(i)].state & LVIS_SELECTED))
            selectByUser(lv, i, false, false, true);
        return 0;
    }
    case WM_RBUTTONUP: {
        UINT flags = 0;
        POINT pt = pointOf(lParam);
        notifyActivate(lv, NM_RCLICK, hitTest(lv, pt, &flags), pt);
        if (!IsWindow(hwnd))
            return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CAPTURECHANGED: lv.pressItem = -1; return 0;
    case WM_KEYDOWN: keyDown(lv, wParam, lParam); return 0;
    case WM_VSCROLL: scroll(lv, wParam); return 0;
    case WM_SETFOCUS: setFocusState(lv, NM_SETFOCUS); return 0;
    case WM_KILLFOCUS: setFocusState(lv, NM_KILLFOCUS); return 0;
    case WM_PAINT: return CtlPaint(lv, paintList);
    default: return CtlDefault(&lv, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ListViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<ListView>(hwnd, msg, wParam, lParam, listHandler);
}

} // namespace platform
