// Dialogs from templates: reading DLGTEMPLATE/DLGTEMPLATEEX, the dialog font and units,
// creating the window and its controls, WM_INITDIALOG, the modal loop, EndDialog and the
// default dialog procedure.
#include "platform/window/dialog_internal.h"

#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/littleendian.h"
#include "platform/system/resource.h"
#include "platform/window/menu.h"
#include "platform/window/resload_internal.h"
#include "platform/window/testhooks.h"
#include "platform/window/window.h"
#include "platform/window/wndclass.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char kDialogClass[] = "#32770";
constexpr WORD kDialogExSignature = 0xFFFF;
constexpr WORD kSystemFontPoints = 0x7FFF;

struct DlgItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    std::string className;
    std::string title;
    const BYTE* creationData = nullptr; // the size word and the bytes, when there are any
};

struct DlgTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string menuName;
    WORD menuOrdinal = 0;
    std::string className;
    WORD classOrdinal = 0;
    std::string caption;
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::string face;
    std::vector<DlgItem> items;
};

std::map<HWND, std::unique_ptr<DialogState>>& dialogs()
{
    static std::map<HWND, std::unique_ptr<DialogState>> d;
    return d;
}

const char* predefinedClass(WORD ordinal)
{
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
    }
}

short asShort(WORD w)
{
    return static_cast<short>(w);
}

bool readItem(TemplateReader& r, bool extended, DlgItem* item)
{
    WORD x, y, cx, cy;
    r.align(4);
    if (extended) {
        r.u32(&item->helpId);
        r.u32(&item->exStyle);
        r.u32(&item->style);
    } else {
        r.u32(&item->style);
        r.u32(&item->exStyle);
    }
    r.u16(&x);
    r.u16(&y);
    r.u16(&cx);
    r.u16(&cy);
    if (extended) {
        r.u32(&item->id);
    } else {
        WORD id = 0;
        r.u16(&id);
        item->id = id;
    }
    item->x = asShort(x);
    item->y = asShort(y);
    item->cx = asShort(cx);
    item->cy = asShort(cy);
    WORD ordinal = 0;
    if (!r.nameOrOrdinal(&item->className, &ordinal))
        return false;
    if (item->className.empty()) {
        const char* name = predefinedClass(ordinal);
        if (!name)
            return false;
        item->className = name;
    }
    WORD titleOrdinal = 0;
    if (!r.nameOrOrdinal(&item->title, &titleOrdinal))
        return false;
    // A resource named by number (an icon or bitmap of a static) travels as "#n".
    if (item->title.empty() && titleOrdinal)
        item->title = "#" + std::to_string(titleOrdinal);
    WORD extra = 0;
    const BYTE* start = r.here();
    if (!r.u16(&extra) || !r.skip(extra))
        return false;
    item->creationData = extra ? start : nullptr;
    return true;
}

// Reads a whole template; FALSE for a truncated or malformed one.
bool readTemplate(const void* data, size_t size, DlgTemplate* t)
{
    TemplateReader r(data, size);
    WORD version = 0, signature = 0;
    if (size >= 4) {
        const BYTE* b = static_cast<const BYTE*>(data);
        version = LeGet16(b);
        signature = LeGet16(b + 2);
    }
    t->extended = version == 1 && signature == kDialogExSignature;
    WORD count = 0, x, y, cx, cy;
    if (t->extended) {
        r.skip(4);
        r.u32(&t->helpId);
        r.u32(&t->exStyle);
        r.u32(&t->style);
    } else {
        r.u32(&t->style);
        r.u32(&t->exStyle);
    }
    r.u16(&count);
    r.u16(&x);
    r.u16(&y);
    r.u16(&cx);
    r.u16(&cy);
    t->x = asShort(x);
    t->y = asShort(y);
    t->cx = asShort(cx);
    t->cy = asShort(cy);
    if (!r.nameOrOrdinal(&t->menuName, &t->menuOrdinal) || !r.nameOrOrdinal(&t->className, &t->classOrdinal) ||
        !r.wideString(&t->caption))
        return false;
    if (t->style & DS_SETFONT) {
        r.u16(&t->pointSize);
        if (t->extended) {
            r.u16(&t->weight);
            r.u8(&t->italic);
            r.u8(&t->charset);
        }
        if (!r.wideString(&t->face))
            return false;
    }
    // Each item takes at least 18 bytes: a count beyond what remains is damage, not a reason
    // to reserve memory.
    if (count > r.remaining() / 18)
        return false;
    t->items.resize(count);
    for (DlgItem& item : t->items)
        if (!readItem(r, t->extended, &item))
            return false;
    return !r.failed();
}

HFONT createTemplateFont(const DlgTemplate& t, bool* owned)
{
    *owned = false;
    if (!(t.style & DS_SETFONT))
        return nullptr;
    if (t.pointSize == kSystemFontPoints)
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    int dpi = GetDeviceCaps(DcWindow(nullptr), LOGPIXELSY);
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(t.pointSize, dpi, 72);
    lf.lfWeight = t.extended ? t.weight : FW_NORMAL;
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.extended ? t.charset : DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    *owned = font != nullptr;
    return font;
}

// A top-level dialog's rectangle moved as little as needed to lie on the screen.
RECT keptOnScreen(RECT r)
{
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    r.left = std::max<LONG>(0, std::min<LONG>(r.left, GetSystemMetrics(SM_CXSCREEN) - width));
    r.top = std::max<LONG>(0, std::min<LONG>(r.top, GetSystemMetrics(SM_CYSCREEN) - height));
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

// The window rectangle of the dialog, in the coordinates CreateWindowEx takes.
RECT dialogRect(const DlgTemplate& t, SIZE base, DWORD style, DWORD exStyle, bool menu, HWND parent)
{
    RECT r{MulDiv(t.x, base.cx, 4), MulDiv(t.y, base.cy, 8), 0, 0};
    r.right = r.left + MulDiv(t.cx, base.cx, 4);
    r.bottom = r.top + MulDiv(t.cy, base.cy, 8);
    AdjustWindowRectEx(&r, style, menu, exStyle);
    if (style & WS_CHILD)
        return r;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    if (t.style & DS_CENTER) {
        RECT around = screen;
        if (owner && IsWindowVisible(owner) && !IsIconic(owner))
            GetWindowRect(owner, &around);
        r.left = (around.left + around.right - width) / 2;
        r.top = (around.top + around.bottom - height) / 2;
    } else if (t.style & DS_CENTERMOUSE) {
        POINT p{0, 0};
        GetCursorPos(&p);
        r.left = p.x - width / 2;
        r.top = p.y - height / 2;
    } else if (parent && !(t.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        r.left += origin.x;
        r.top += origin.y;
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return keptOnScreen(r);
}

HWND createControls(HWND dlg, const DlgTemplate& t, HINSTANCE instance, DialogState& state)
{
    for (const DlgItem& item : t.items) {
        int x = MulDiv(item.x, state.baseX, 4);
        int y = MulDiv(item.y, state.baseY, 8);
        int cx = MulDiv(item.cx, state.baseX, 4);
        int cy = MulDiv(item.cy, state.baseY, 8);
        DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
        HWND ctl = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.title.c_str(),
                                  style, x, y, cx, cy, dlg,
                                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(static_cast<WORD>(item.id))),
                                  instance, const_cast<BYTE*>(item.creationData));
        if (!IsWindow(dlg))
            return nullptr;
        if (!ctl) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return nullptr;
        }
        if (state.font)
            SendMessage(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
        bool isDefault = (DlgCode(ctl) & DLGC_DEFPUSHBUTTON) != 0;
        if (!IsWindow(dlg))
            return nullptr; // a control took its dialog down
        if (!state.defId && isDefault)
            state.defId = static_cast<WORD>(item.id);
    }
    return dlg;
}

void forget(HWND dlg)
{
    auto it = dialogs().find(dlg);
    if (it == dialogs().end())
        return;
    if (it->second->ownsFont)
        DeleteObject(it->second->font);
    dialogs().erase(it);
}

// The whole creation from a template. Null with the dialog destroyed on any failure.
HWND createDialog(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM param,
                  bool modal)
{
    DlgTemplate t;
    if (!data || !readTemplate(data, size, &t)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Templates name the standard control classes.
    WndRegisterControlClasses();
    auto state = std::make_unique<DialogState>();
    state->modal = modal;
    state->font = createTemplateFont(t, &state->ownsFont);
    SIZE base = DlgBaseUnits(state->font);
    state->baseX = base.cx;
    state->baseY = base.cy;

    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTEXTHELP)
        exStyle |= WS_EX_CONTEXTHELP;
    if (style & DS_SYSMODAL)
        exStyle |= WS_EX_TOPMOST;
    if (style & DS_CONTROL) {
        // A dialog inside another: no frame of its own, and its controls join the parent's
        // keyboard navigation.
        style &= ~(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    if (modal)
        style &= ~WS_CHILD;
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;

    HMENU menu = nullptr;
    if (!(style & WS_CHILD) && (t.menuOrdinal || !t.menuName.empty())) {
        menu = LoadMenu(instance, t.menuOrdinal ? MAKEINTRESOURCE(t.menuOrdinal) : t.menuName.c_str());
        if (!menu) {
            if (state->ownsFont)
                DeleteObject(state->font);
            return nullptr;
        }
    }
    RECT r = dialogRect(t, base, style, exStyle, menu != nullptr, parent);
    std::string className = t.className.empty() && !t.classOrdinal ? DlgClassName()
                            : t.classOrdinal ? "#" + std::to_string(t.classOrdinal)
                                             : t.className;
    HWND dlg = CreateWindowEx(exStyle, className.c_str(), t.caption.c_str(), style, r.left, r.top,
                              r.right - r.left, r.bottom - r.top, parent, menu, instance, nullptr);
    if (!dlg) {
        if (menu)
            DestroyMenu(menu);
        if (state->ownsFont)
            DeleteObject(state->font);
        return nullptr;
    }
    DialogState& s = *state;
    dialogs()[dlg] = std::move(state);
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (s.font)
        SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), FALSE);
    if (!IsWindow(dlg) || !createControls(dlg, t, instance, s)) {
        if (IsWindow(dlg))
            DestroyWindow(dlg);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dlg)) {
        // TRUE: the dialog manager gives the focus to the first tab stop (as it is after the
        // dialog procedure's changes); FALSE: the procedure has placed the focus itself.
        if (HWND now = DlgNextTabTarget(dlg, nullptr, false))
            DlgSetFocus(dlg, now);
    }
    if (!IsWindow(dlg))
        return nullptr;
    if (visible && !modal)
        ShowWindow(dlg, SW_SHOWNORMAL);
    if ((t.style & DS_SETFOREGROUND) && IsWindow(dlg))
        SetForegroundWindow(dlg);
    return IsWindow(dlg) ? dlg : nullptr;
}

bool templateOf(HINSTANCE instance, LPCSTR name, const BYTE** data, DWORD* size)
{
    return ResLoadBlock(instance, name, RT_DIALOG, data, size);
}

INT_PTR runModal(HINSTANCE instance, const void* data, size_t size, HWND parent, DLGPROC proc, LPARAM param)
{
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    HWND dlg = createDialog(instance, data, size, parent, proc, param, true);
    if (!dlg)
        return -1;
    DialogState* s = DlgState(dlg);
    HWND owner = GetWindow(dlg, GW_OWNER);
    bool ownerDisabled = false;
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    if (!s->ended) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        if (!IsChild(dlg, GetFocus()) && GetFocus() != dlg)
            if (HWND first = DlgNextTabTarget(dlg, nullptr, false))
                DlgSetFocus(dlg, first);
    }
    bool idleMessages = !(GetWindowLong(dlg, GWL_STYLE) & DS_NOIDLEMSG);
    MSG msg;
    while ((s = DlgState(dlg)) && !s->ended) {
        if (idleMessages && owner && !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
        if ((s = DlgState(dlg)) == nullptr || s->ended)
            break;
        // IsDialogMessage lets the message-filter hooks (MSGF_DIALOGBOX) see each message.
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    INT_PTR result = s && s->ended ? s->result : 0;
    // The owner is enabled first, so that activation returns to it when the dialog goes.
    if (ownerDisabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) {
        ShowWindow(dlg, SW_HIDE);
        DestroyWindow(dlg);
    }
    return result;
}

// The answers of a DefDlgProc message that are the dialog procedure's return value itself.
bool returnsDirectly(UINT msg)
{
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

// The focus control to restore when the dialog is activated again.
HWND focusToRestore(HWND dlg, DialogState& s)
{
    if (s.savedFocus && IsChild(dlg, s.savedFocus) && IsWindowVisible(s.savedFocus) &&
        IsWindowEnabled(s.savedFocus))
        return s.savedFocus;
    return DlgNextTabTarget(dlg, nullptr, false);
}

void setDefaultId(HWND dlg, DialogState& s, int id)
{
    HWND old = s.defId ? GetDlgItem(dlg, s.defId) : nullptr;
    HWND now = id ? GetDlgItem(dlg, id) : nullptr;
    if (old && old != now && (DlgCode(old) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    // The focused push button keeps the default look while it has the focus.
    HWND focus = GetFocus();
    bool focusIsButton = focus && IsChild(dlg, focus) && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    if (now && (DlgCode(now) & DLGC_UNDEFPUSHBUTTON) && (!focusIsButton || focus == now))
        SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    s.defId = id;
}

LRESULT defaultHandling(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* s = DlgState(dlg);
    if (!s)
        return DefWindowProc(dlg, msg, wParam, lParam);
    switch (msg) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(dlg, focus))
                s->savedFocus = focus;
        } else if (HWND to = focusToRestore(dlg, *s)) {
            DlgSetFocus(dlg, to);
        } else {
            SetFocus(dlg);
        }
        return 0;
    case WM_SETFOCUS:
        // The dialog passes the focus on to one of its controls.
        if (HWND to = focusToRestore(dlg, *s))
            DlgSetFocus(dlg, to);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam) {
            HWND focus = GetFocus();
            if (focus && IsChild(dlg, focus))
                s->savedFocus = focus;
        }
        return DefWindowProc(dlg, msg, wParam, lParam);
    case WM_ERASEBKGND: {
        // The dialog's background is the brush WM_CTLCOLORDLG answers.
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dlg)));
        if (!brush || !IsWindow(dlg))
            return DefWindowProc(dlg, msg, wParam, lParam);
        RECT r;
        GetClientRect(dlg, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_CLOSE: {
        // Closing is Cancel, when Cancel is possible.
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND to = nullptr;
        if (LOWORD(lParam))
            to = reinterpret_cast<HWND>(wParam);
        else
            to = DlgNextTabTarget(dlg, GetFocus(), wParam != 0);
        if (to && (to == dlg || IsChild(dlg, to)))
            DlgSetFocus(dlg, to);
        return 0;
    }
    case DM_GETDEFID:
        return s->defId ? MAKELONG(s->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        setDefaultId(dlg, *s, static_cast<int>(wParam));
        return TRUE;
    case DM_REPOSITION:
        if (!(GetWindowLong(dlg, GWL_STYLE) & WS_CHILD)) {
            RECT r;
            GetWindowRect(dlg, &r);
            RECT kept = keptOnScreen(r);
            if (kept.left != r.left || kept.top != r.top)
                SetWindowPos(dlg, nullptr, kept.left, kept.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 0;
    case WM_INITDIALOG:
        return TRUE; // without a dialog procedure the first tab stop takes the focus
    case WM_SETFONT:
        if (s->ownsFont && s->font != reinterpret_cast<HFONT>(wParam))
            DeleteObject(s->font);
        if (s->font != reinterpret_cast<HFONT>(wParam))
            s->ownsFont = false;
        s->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case WM_NCDESTROY:
        // The menu a template named goes with the window, as every menu bar does.
        forget(dlg);
        return DefWindowProc(dlg, msg, wParam, lParam);
    default: return DefWindowProc(dlg, msg, wParam, lParam);
    }
}

} // namespace

const char* DlgClassName()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEX wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_SAVEBITS;
        wc.lpfnWndProc = DefDlgProc;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kDialogClass;
        WndRegisterSystemClass(wc);
        registered = true;
    }
    return kDialogClass;
}

DialogState* DlgState(HWND dialog)
{
    auto it = dialogs().find(dialog);
    return it == dialogs().end() ? nullptr : it->second.get();
}

UINT DlgCode(HWND control, const MSG* msg)
{
    if (!IsWindow(control))
        return 0;
    return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

void DlgSetFocus(HWND dialog, HWND control)
{
    HWND old = GetFocus();
    UINT code = DlgCode(control);
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    DialogState* s = DlgState(dialog);
    if (!s || old == control)
        return;
    // The default push button's look follows the focus: a focused push button wears it, and
    // it goes back to the default button when the focus leaves the push buttons.
    HWND def = s->defId ? GetDlgItem(dialog, s->defId) : nullptr;
    bool toButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    if (old && old != def && IsChild(dialog, old) && (DlgCode(old) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (toButton) {
        if (def && def != control && (DlgCode(def) & DLGC_DEFPUSHBUTTON))
            SendMessage(def, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (code & DLGC_UNDEFPUSHBUTTON)
            SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (def && (DlgCode(def) & DLGC_UNDEFPUSHBUTTON)) {
        SendMessage(def, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

SIZE DlgBaseUnits(HFONT font)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    TEXTMETRIC tm{};
    SIZE extent{0, 0};
    {
        DcWindow dc(nullptr);
        DcSelect selected(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
        GetTextMetrics(dc, &tm);
        GetTextExtentPoint32(dc, kAlphabet, 52, &extent);
    }
    // The average width of the letters, rounded.
    SIZE base{(extent.cx / 26 + 1) / 2, tm.tmHeight};
    if (base.cx <= 0)
        base.cx = 1;
    if (base.cy <= 0)
        base.cy = 1;
    return base;
}

} // namespace platform

using namespace platform;

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!templateOf(instance, name, &data, &size))
        return nullptr;
    return createDialog(instance, data, size, parent, proc, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc)
{
    return CreateDialogParam(instance, name, parent, proc, 0);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc, LPARAM param)
{
    return createDialog(instance, tmpl, kResUnboundedTemplate, parent, proc, param, false);
}

HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc)
{
    return CreateDialogIndirectParam(instance, tmpl, parent, proc, 0);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    INT_PTR answer = 0;
    if (IS_INTRESOURCE(name) && WinTestDialogAnswer(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)), &answer))
        return answer;
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!templateOf(instance, name, &data, &size))
        return -1;
    return runModal(instance, data, size, parent, proc, param);
}

INT_PTR DialogBox(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc)
{
    return DialogBoxParam(instance, name, parent, proc, 0);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc, LPARAM param)
{
    return runModal(instance, tmpl, kResUnboundedTemplate, parent, proc, param);
}

INT_PTR DialogBoxIndirect(HINSTANCE instance, LPCDLGTEMPLATE tmpl, HWND parent, DLGPROC proc)
{
    return DialogBoxIndirectParam(instance, tmpl, parent, proc, 0);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* s = DlgState(dialog);
    if (!s) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    s->ended = true;
    s->result = result;
    // A modeless dialog is only hidden; a modal one goes when its loop sees the end.
    if (!s->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dialog, DWLP_DLGPROC));
    if (proc) {
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, msg, wParam, lParam);
        if (!IsWindow(dialog))
            return returnsDirectly(msg) ? handled : 0;
        if (returnsDirectly(msg) && (handled || msg == WM_INITDIALOG))
            return handled;
        if (handled)
            return GetWindowLongPtr(dialog, DWLP_MSGRESULT);
    }
    return defaultHandling(dialog, msg, wParam, lParam);
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* s = DlgState(dialog);
    if (!s || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    rect->left = MulDiv(rect->left, s->baseX, 4);
    rect->right = MulDiv(rect->right, s->baseX, 4);
    rect->top = MulDiv(rect->top, s->baseY, 8);
    rect->bottom = MulDiv(rect->bottom, s->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    static const SIZE base = DlgBaseUnits(nullptr);
    return MAKELONG(base.cx, base.cy);
}
