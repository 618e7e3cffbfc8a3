// The "ComboBox" class: simple (edit over a list), drop-down (edit and a pop-up list) and
// drop-down list (a selection field and a pop-up list) combo boxes, owner-drawn ones, the
// extended keyboard interface and CB_DIR. The list is a "ComboLBox" list box: a child of a
// simple combo box, otherwise a pop-up owned by it that drops down below the field.
#include "platform/window/control_internal.h"

#include "platform/system/codepage.h"

#include <algorithm>
#include <string>

namespace platform {

namespace {

constexpr int kListId = 1000;
constexpr int kEditId = 1001;

struct Combo : Control {
    using Control::Control;
    HWND list = nullptr;
    HWND edit = nullptr;
    WNDPROC editProc = nullptr; // the edit's own procedure, under our subclass
    int fieldHeight = 0;        // height of the selection field
    int droppedHeight = 0;      // the height given at creation: field and list together
    bool dropped = false;
    bool extendedUI = false;
    bool focused = false;
    bool settingText = false;   // the edit's text is being set from the list
    int selAtDrop = -1;
    int lastSel = -1;           // the selection last reported with CBN_SELCHANGE

    DWORD kind() const { return style() & 3; }
    bool simple() const { return kind() == CBS_SIMPLE; }
    bool hasEdit() const { return kind() != CBS_DROPDOWNLIST; }
    int current() const { return static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
};

Combo* comboOf(HWND hwnd)
{
    return CtlGet<Combo>(hwnd);
}

RECT fieldRect(const Combo& c)
{
    RECT r;
    GetClientRect(c.hwnd, &r);
    r.bottom = r.top + c.fieldHeight;
    return r;
}

RECT buttonRect(const Combo& c)
{
    RECT r = fieldRect(c);
    InflateRect(&r, -2, -2);
    r.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    return r;
}

// The area inside the field's edge, left of the button.
RECT textRect(const Combo& c)
{
    RECT r = fieldRect(c);
    InflateRect(&r, -2, -2);
    if (!c.simple())
        r.right = buttonRect(c).left;
    return r;
}

std::string itemText(const Combo& c, int i)
{
    LRESULT n = SendMessage(c.list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n < 0)
        return std::string();
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessage(c.list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

bool hasStrings(const Combo& c)
{
    return !(c.style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (c.style() & CBS_HASSTRINGS);
}

// The field shows the current item: in the edit, or drawn by the combo box.
void showCurrent(Combo& c)
{
    if (c.edit) {
        int sel = c.current();
        std::string s = sel >= 0 && hasStrings(c) ? itemText(c, sel) : std::string();
        c.settingText = true;
        SetWindowText(c.edit, s.c_str());
        c.settingText = false;
        SendMessage(c.edit, EM_SETSEL, 0, -1);
    }
    RECT r = fieldRect(c);
    InvalidateRect(c.hwnd, &r, TRUE);
}

void reportSelection(Combo& c)
{
    int sel = c.current();
    if (sel == c.lastSel)
        return;
    c.lastSel = sel;
    c.notify(CBN_SELCHANGE);
}

void dropDown(Combo& c)
{
    if (c.dropped || c.simple())
        return;
    HWND hwnd = c.hwnd;
    c.notify(CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    c.selAtDrop = c.current();
    RECT window;
    GetWindowRect(hwnd, &window);
    int count = static_cast<int>(SendMessage(c.list, LB_GETCOUNT, 0, 0));
    int itemHeight = static_cast<int>(SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0));
    int border = 2 * GetSystemMetrics(SM_CYBORDER);
    int wanted = std::max(count, 1) * itemHeight + border;
    int room = std::max(c.droppedHeight - c.fieldHeight, itemHeight + border);
    int height = std::min(wanted, room);
    SetWindowPos(c.list, HWND_TOP, window.left, window.top + c.fieldHeight, window.right - window.left, height,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (c.selAtDrop >= 0)
        SendMessage(c.list, LB_SETTOPINDEX, static_cast<WPARAM>(c.selAtDrop), 0);
    c.dropped = true;
    SetCapture(c.list);
    RECT b = buttonRect(c);
    InvalidateRect(hwnd, &b, TRUE);
}

// Closes the list: `ok` keeps the selection made in it, otherwise the selection at the drop
// comes back.
void closeUp(Combo& c, bool ok)
{
    if (!c.dropped)
        return;
    HWND hwnd = c.hwnd;
    c.dropped = false;
    if (GetCapture() == c.list)
        ReleaseCapture();
    SetWindowPos(c.list, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT b = buttonRect(c);
    InvalidateRect(hwnd, &b, TRUE);
    if (!ok && c.current() != c.selAtDrop) {
        SendMessage(c.list, LB_SETCURSEL, static_cast<WPARAM>(c.selAtDrop), 0);
        showCurrent(c);
    }
    if (ok)
        showCurrent(c);
    reportSelection(c);
    if (!IsWindow(hwnd))
        return;
    c.notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hwnd))
        c.notify(CBN_CLOSEUP);
}

// Keys of the combo box (also those its edit passes on). TRUE when used.
bool comboKey(Combo& c, UINT msg, int vk)
{
    bool alt = msg == WM_SYSKEYDOWN;
    if ((alt && (vk == VK_DOWN || vk == VK_UP)) || (vk == VK_F4 && !alt && !c.extendedUI)) {
        if (c.dropped)
            closeUp(c, true);
        else
            dropDown(c);
        return true;
    }
    if (alt)
        return false;
    if (c.dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
        closeUp(c, vk == VK_RETURN);
        return true;
    }
    if (c.extendedUI && vk == VK_DOWN && !c.dropped && !c.simple()) {
        dropDown(c);
        return true;
    }
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        SendMessage(c.list, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
        return true;
    case VK_HOME:
    case VK_END:
        if (c.hasEdit())
            return false; // they move in the edit
        SendMessage(c.list, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
        return true;
    default: return false;
    }
}

// While the list is dropped, Enter and Escape close it instead of acting in the dialog; Tab
// still moves on (and the lost focus closes the list).
bool wantsKey(const Combo& c, LPARAM lParam)
{
    if (!c.dropped)
        return false;
    auto* m = reinterpret_cast<const MSG*>(lParam);
    return !m || (m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE));
}

// The edit of a combo box passes the list's keys to the combo box and reports focus changes.
LRESULT CALLBACK comboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND comboWnd = GetParent(hwnd);
    Combo* c = comboOf(comboWnd);
    if (!c || !c->editProc)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    WNDPROC base = c->editProc;
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (comboKey(*c, msg, static_cast<int>(wParam)))
            return 0;
        break;
    case WM_CHAR:
        if (c->dropped && (wParam == '\r' || wParam == 27))
            return 0;
        break;
    case WM_GETDLGCODE: {
        LRESULT code = CallWindowProc(base, hwnd, msg, wParam, lParam);
        return wantsKey(*c, lParam) ? code | DLGC_WANTALLKEYS : code;
    }
    case WM_SETFOCUS: {
        LRESULT r = CallWindowProc(base, hwnd, msg, wParam, lParam);
        if (!c->focused && (c = comboOf(comboWnd)) != nullptr) {
            c->focused = true;
            c->notify(CBN_SETFOCUS);
        }
        return r;
    }
    case WM_KILLFOCUS: {
        LRESULT r = CallWindowProc(base, hwnd, msg, wParam, lParam);
        HWND to = reinterpret_cast<HWND>(wParam);
        if ((c = comboOf(comboWnd)) != nullptr && to != comboWnd && to != c->list) {
            c->focused = false;
            closeUp(*c, false);
            if ((c = comboOf(comboWnd)) != nullptr)
                c->notify(CBN_KILLFOCUS);
        }
        return r;
    }
    default: break;
    }
    return CallWindowProc(base, hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Creation and layout

DWORD listStyle(DWORD comboStyle)
{
    DWORD s = LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    if (comboStyle & CBS_SORT)
        s |= LBS_SORT;
    if (comboStyle & CBS_HASSTRINGS)
        s |= LBS_HASSTRINGS;
    if (comboStyle & CBS_OWNERDRAWFIXED)
        s |= LBS_OWNERDRAWFIXED;
    if (comboStyle & CBS_OWNERDRAWVARIABLE)
        s |= LBS_OWNERDRAWVARIABLE;
    if (comboStyle & CBS_NOINTEGRALHEIGHT)
        s |= LBS_NOINTEGRALHEIGHT;
    if (comboStyle & CBS_DISABLENOSCROLL)
        s |= LBS_DISABLENOSCROLL;
    return s;
}

void layout(Combo& c)
{
    RECT client;
    GetClientRect(c.hwnd, &client);
    if (c.edit) {
        RECT t = textRect(c);
        MoveWindow(c.edit, t.left, t.top, t.right - t.left, t.bottom - t.top, TRUE);
    }
    if (c.simple())
        MoveWindow(c.list, 0, c.fieldHeight, client.right, std::max<int>(client.bottom - c.fieldHeight, 0), TRUE);
}

int measureField(Combo& c)
{
    int height = CtlLineHeight(c.hwnd, c.currentFont()) + 2;
    if (c.style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX, static_cast<UINT>(c.id()), static_cast<UINT>(-1), 0,
                              static_cast<UINT>(height), 0};
        if (HWND parent = GetParent(c.hwnd))
            SendMessage(parent, WM_MEASUREITEM, static_cast<WPARAM>(c.id()), reinterpret_cast<LPARAM>(&mis));
        height = static_cast<int>(mis.itemHeight);
    }
    return height + 4; // the sunken edge
}

LRESULT create(Combo& c, const CREATESTRUCT* cs)
{
    HWND hwnd = c.hwnd;
    c.droppedHeight = cs->cy;
    c.fieldHeight = measureField(c);
    if (!IsWindow(hwnd))
        return -1;
    HINSTANCE instance = cs->hInstance;
    DWORD ls = listStyle(static_cast<DWORD>(cs->style));
    if (c.simple())
        c.list = CreateWindowEx(0, kComboListClass, nullptr, WS_CHILD | WS_VISIBLE | ls, 0, c.fieldHeight, cs->cx,
                                std::max(cs->cy - c.fieldHeight, 0), hwnd,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(kListId)), instance, hwnd);
    else
        c.list = CreateWindowEx(WS_EX_TOOLWINDOW, kComboListClass, nullptr, WS_POPUP | ls, 0, 0, cs->cx, 10, hwnd,
                                nullptr, instance, hwnd);
    if (!c.list)
        return -1;
    if (c.hasEdit()) {
        DWORD es = WS_CHILD | WS_VISIBLE | ((cs->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        c.edit = CreateWindowEx(0, "Edit", nullptr, es, 0, 0, 10, 10, hwnd,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), instance, nullptr);
        if (!c.edit)
            return -1;
        c.editProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(c.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(comboEditProc)));
    }
    if (!c.simple())
        SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, c.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layout(c);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Painting

void paint(Combo& c, HDC dc)
{
    DcSelect font(dc, c.currentFont());
    RECT field = fieldRect(c);
    RECT inner = field;
    InflateRect(&inner, -2, -2);
    bool enabled = IsWindowEnabled(c.hwnd) != FALSE;
    HBRUSH background = CtlColor(c, dc, c.hasEdit() ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    FillRect(dc, &inner, background);
    DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
    if (!c.simple()) {
        RECT b = buttonRect(c);
        CtlDrawFace(dc, b, c.dropped);
        if (c.dropped)
            OffsetRect(&b, 1, 1);
        CtlDrawArrowGlyph(dc, b, CtlArrow::Down, enabled);
    }
    if (c.hasEdit())
        return;
    RECT t = textRect(c);
    int sel = c.current();
    if (c.style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        UINT state = ODS_COMBOBOXEDIT | (c.focused && !c.dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                     (enabled ? 0 : ODS_DISABLED);
        ULONG_PTR data = sel >= 0 ? static_cast<ULONG_PTR>(SendMessage(c.list, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0)) : 0;
        DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(c.id()), static_cast<UINT>(sel), ODA_DRAWENTIRE, state, c.hwnd, dc, t, data};
        if (HWND parent = GetParent(c.hwnd))
            SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(c.id()), reinterpret_cast<LPARAM>(&dis));
        return;
    }
    bool highlight = c.focused && !c.dropped;
    if (highlight) {
        FillRect(dc, &t, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    if (sel >= 0) {
        std::string s = itemText(c, sel);
        RECT area = t;
        area.left += 1;
        DrawText(dc, s.c_str(), static_cast<int>(s.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (highlight)
        CtlDrawFocus(dc, t);
}

// ---------------------------------------------------------------------------------------------
// Messages

// The CB_ messages that are the list's LB_ ones.
UINT listMessageFor(UINT msg)
{
    switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    case CB_GETHORIZONTALEXTENT: return LB_GETHORIZONTALEXTENT;
    case CB_SETHORIZONTALEXTENT: return LB_SETHORIZONTALEXTENT;
    default: return 0;
    }
}

LRESULT setCurrent(Combo& c, UINT lbMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT r = SendMessage(c.list, lbMsg, wParam, lParam);
    c.lastSel = c.current();
    showCurrent(c);
    return r;
}

void command(Combo& c, WPARAM wParam)
{
    int code = HIWORD(wParam);
    if (LOWORD(wParam) == kEditId) {
        if (c.settingText)
            return;
        if (code == EN_CHANGE)
            c.notify(CBN_EDITCHANGE);
        else if (code == EN_UPDATE)
            c.notify(CBN_EDITUPDATE);
        return;
    }
    // From the list (a child of a simple combo box, else owned by it).
    if (code == LBN_SELCHANGE) {
        showCurrent(c);
        reportSelection(c);
    } else if (code == LBN_DBLCLK && c.simple()) {
        c.notify(CBN_DBLCLK);
    }
}

void mouseDown(Combo& c, POINT p)
{
    HWND hwnd = c.hwnd;
    if (GetFocus() != (c.edit ? c.edit : hwnd)) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return;
    }
    RECT b = buttonRect(c);
    bool onButton = PtInRect(&b, p) != FALSE;
    if (c.simple() || (c.hasEdit() && !onButton))
        return;
    if (c.dropped)
        closeUp(c, true);
    else
        dropDown(c);
}

void focusChange(Combo& c, bool gained, HWND other)
{
    if (c.edit) {
        if (gained)
            SetFocus(c.edit);
        return;
    }
    if (gained == c.focused)
        return;
    HWND hwnd = c.hwnd;
    if (!gained && other == c.list)
        return;
    c.focused = gained;
    RECT f = fieldRect(c);
    InvalidateRect(hwnd, &f, TRUE);
    if (!gained)
        closeUp(c, false);
    if (IsWindow(hwnd))
        c.notify(gained ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

LRESULT comboMessage(Combo& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = c.hwnd;
    if (UINT lbMsg = listMessageFor(msg)) {
        LRESULT r = SendMessage(c.list, lbMsg, wParam, lParam);
        if (msg == CB_DELETESTRING && IsWindow(hwnd))
            c.lastSel = c.current();
        return r;
    }
    switch (msg) {
    case WM_NCCREATE:
        // Scroll bar styles are the list's: the combo itself has none.
        SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VSCROLL | WS_HSCROLL));
        return CtlDefault(&c, hwnd, msg, wParam, lParam);
    case WM_CREATE: return create(c, reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_DESTROY:
        if (IsWindow(c.list))
            DestroyWindow(c.list);
        c.list = nullptr;
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return wantsKey(c, lParam) ? code | DLGC_WANTALLKEYS : code;
    }
    case WM_PAINT: return CtlPaint(c, paint);
    case WM_SIZE: layout(c); return 0;
    case WM_WINDOWPOSCHANGING: {
        // A height asked for a drop-down combo is the height of field and dropped list together:
        // it becomes the list's, and the window keeps the field's height.
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!c.simple() && c.list != nullptr && pos != nullptr && !(pos->flags & SWP_NOSIZE) &&
            pos->cy != c.fieldHeight) {
            c.droppedHeight = pos->cy;
            pos->cy = c.fieldHeight;
        }
        return CtlDefault(&c, hwnd, msg, wParam, lParam);
    }
    case WM_SETFONT:
        CtlDefault(&c, hwnd, msg, wParam, lParam);
        if (c.edit)
            SendMessage(c.edit, WM_SETFONT, wParam, lParam);
        SendMessage(c.list, WM_SETFONT, wParam, lParam);
        c.fieldHeight = measureField(c);
        layout(c);
        return 0;
    case WM_ENABLE:
        if (c.edit)
            EnableWindow(c.edit, static_cast<BOOL>(wParam));
        EnableWindow(c.list, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS: focusChange(c, true, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_KILLFOCUS: focusChange(c, false, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: mouseDown(c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (comboKey(c, msg, static_cast<int>(wParam)))
            return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        // Typing in a drop-down list selects the next item with that initial.
        if (!c.hasEdit() && wParam >= 0x20)
            SendMessage(c.list, WM_CHAR, wParam, lParam);
        return 0;
    case WM_COMMAND: command(c, wParam); return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
        // The parent colours the combo box's parts as it colours the combo box.
        HWND parent = GetParent(hwnd);
        LRESULT brush = parent ? SendMessage(parent, msg, wParam, lParam) : 0;
        return brush ? brush : DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_SETTEXT:
        if (c.edit)
            return SendMessage(c.edit, WM_SETTEXT, wParam, lParam);
        if (lParam) {
            LRESULT found = SendMessage(c.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
            if (found < 0)
                return CB_ERR;
            setCurrent(c, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
        }
        return TRUE;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (c.edit)
            return SendMessage(c.edit, msg, wParam, lParam);
        int sel = c.current();
        std::string s = sel >= 0 && hasStrings(c) ? itemText(c, sel) : std::string();
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(s.size());
        if (!wParam || !lParam)
            return 0;
        lstrcpyn(reinterpret_cast<LPSTR>(lParam), s.c_str(), static_cast<int>(wParam));
        return std::min<LRESULT>(static_cast<LRESULT>(s.size()), static_cast<LRESULT>(wParam) - 1);
    }
    case CB_SETCURSEL: {
        LRESULT r = setCurrent(c, LB_SETCURSEL, wParam, lParam);
        return static_cast<int>(wParam) < 0 ? CB_ERR : r;
    }
    case CB_SELECTSTRING: return setCurrent(c, LB_SELECTSTRING, wParam, lParam);
    case CB_RESETCONTENT:
        SendMessage(c.list, LB_RESETCONTENT, 0, 0);
        c.lastSel = -1;
        showCurrent(c);
        return CB_OKAY;
    case CB_DIR: {
        LRESULT r = ListBoxDir(c.list, static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
        return r < 0 ? CB_ERR : r;
    }
    case CB_SHOWDROPDOWN:
        if (wParam)
            dropDown(c);
        else
            closeUp(c, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return c.dropped;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT* r = reinterpret_cast<RECT*>(lParam);
            GetWindowRect(hwnd, r);
            if (!c.simple())
                r->bottom = r->top + std::max(c.droppedHeight, c.fieldHeight);
        }
        return CB_OKAY;
    case CB_SETEXTENDEDUI: c.extendedUI = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return c.extendedUI;
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) {
            c.fieldHeight = std::clamp(static_cast<int>(LOWORD(lParam)), 1, 255) + 4;
            if (!c.simple()) {
                RECT w;
                GetWindowRect(hwnd, &w);
                SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, c.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            layout(c);
            return CB_OKAY;
        }
        return SendMessage(c.list, LB_SETITEMHEIGHT, wParam, lParam);
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1)
            return c.fieldHeight - 4;
        return SendMessage(c.list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_LIMITTEXT: return c.edit ? (SendMessage(c.edit, EM_LIMITTEXT, wParam, 0), TRUE) : CB_ERR;
    case CB_GETEDITSEL: return c.edit ? SendMessage(c.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!c.edit)
            return CB_ERR;
        SendMessage(c.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                    static_cast<SHORT>(HIWORD(lParam)));
        return TRUE;
    default: return CtlDefault(&c, hwnd, msg, wParam, lParam);
    }
}

} // namespace

void ComboListDone(HWND combo, bool ok)
{
    if (Combo* c = comboOf(combo))
        closeUp(*c, ok);
}

LRESULT CALLBACK ComboBoxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Combo>(hwnd, msg, wParam, lParam, comboMessage);
}

} // namespace platform
