// Keyboard navigation in dialogs: IsDialogMessage, tab and group order, mnemonics, Enter and
// Escape.
#include "platform/window/dialog_internal.h"

#include "platform/system/codepage.h"
#include "platform/window/window.h"

#include <strings.h>
#include <vector>

namespace platform {

namespace {

// Dialogs inside dialogs (WS_EX_CONTROLPARENT) nest only so deep.
constexpr int kMaxNesting = 16;

bool styleShown(HWND hwnd)
{
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The controls of a dialog in tab order, with the controls of child dialogs that take part in
// the parent's navigation (WS_EX_CONTROLPARENT) in place of the child dialog.
void collectItems(HWND parent, std::vector<HWND>& out, int depth)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if ((GetWindowLong(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && depth < kMaxNesting) {
            if (styleShown(c))
                collectItems(c, out, depth + 1);
        } else {
            out.push_back(c);
        }
    }
}

std::vector<HWND> itemsOf(HWND dialog)
{
    std::vector<HWND> items;
    collectItems(dialog, items, 0);
    return items;
}

int indexOf(const std::vector<HWND>& items, HWND control)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == control)
            return static_cast<int>(i);
    return -1;
}

std::string textOf(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, &text[0], length + 1)));
    return text;
}

bool isStaticWithoutPrefix(HWND hwnd)
{
    char name[16] = {};
    GetClassName(hwnd, name, sizeof(name));
    return strcasecmp(name, "Static") == 0 && (GetWindowLong(hwnd, GWL_STYLE) & SS_NOPREFIX);
}

// Acts on the control whose mnemonic is `ch`, searching from the control after `from` so
// that repeated presses cycle through controls with the same mnemonic. A label passes the
// focus to the control after it; a push button is pressed; another button takes the focus and
// is clicked; any other control takes the focus.
bool doMnemonic(HWND dialog, unsigned char ch, HWND from)
{
    unsigned char wanted = AnsiToUpper(ch);
    if (!wanted)
        return false;
    std::vector<HWND> items = itemsOf(dialog);
    int n = static_cast<int>(items.size());
    int start = indexOf(items, from);
    for (int step = 1; step <= n; ++step) {
        int i = ((start < 0 ? -1 : start) + step + n) % n;
        HWND c = items[static_cast<size_t>(i)];
        if (!styleShown(c) || isStaticWithoutPrefix(c) || DlgMnemonic(textOf(c)) != wanted)
            continue;
        UINT code = DlgCode(c);
        if (code & DLGC_STATIC) {
            for (int k = 1; k < n; ++k) {
                HWND next = items[static_cast<size_t>((i + k) % n)];
                if (styleShown(next) && !(DlgCode(next) & DLGC_STATIC)) {
                    DlgSetFocus(dialog, next);
                    return true;
                }
            }
            return true;
        }
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessage(c, BM_CLICK, 0, 0);
        } else if (code & DLGC_BUTTON) {
            DlgSetFocus(dialog, c);
            SendMessage(c, BM_CLICK, 0, 0);
        } else {
            DlgSetFocus(dialog, c);
        }
        return true;
    }
    return false;
}

void pressDefault(HWND dialog, HWND focus, UINT code)
{
    int id = 0;
    HWND button = nullptr;
    if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
        button = GetDlgItem(dialog, id);
        if (button && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return;
        }
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void cancel(HWND dialog)
{
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The keys a dialog acts on; TRUE when the message was used up.
bool dialogKey(HWND dialog, const MSG* msg)
{
    HWND target = msg->hwnd;
    // Alt with a letter is the dialog's, even over a control that wants every key.
    if (msg->message == WM_SYSCHAR)
        return doMnemonic(dialog, static_cast<unsigned char>(msg->wParam), target);
    UINT code = target != dialog ? DlgCode(target, msg) : 0;
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg->message) {
    case WM_KEYDOWN:
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                return false;
            SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS)
                return false;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = GetNextDlgGroupItem(dialog, target, back);
            if (next && next != target) {
                SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                // Moving onto a radio button selects it.
                if (DlgCode(next) & DLGC_RADIOBUTTON)
                    SendMessage(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN:
        case VK_EXECUTE: pressDefault(dialog, target, code); return true;
        case VK_ESCAPE: cancel(dialog); return true;
        default: return false;
        }
    case WM_CHAR:
        // The characters of the keys handled above.
        if (msg->wParam == '\t')
            return !(code & DLGC_WANTTAB);
        if (msg->wParam == '\r' || msg->wParam == 0x1B)
            return true;
        if (code & DLGC_WANTCHARS)
            return false;
        return doMnemonic(dialog, static_cast<unsigned char>(msg->wParam), target);
    default: return false;
    }
}

} // namespace

unsigned char DlgMnemonic(const std::string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiToUpper(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

namespace {

// The control that takes the focus when the tab order reaches `control`: in a group of radio
// buttons the checked one, so that taking the focus (which checks an automatic radio button)
// leaves the group's choice alone.
HWND tabTarget(HWND dialog, HWND control, size_t bound)
{
    if (!control || !(DlgCode(control) & DLGC_RADIOBUTTON))
        return control;
    // The group walk wraps back to `control`; the bound keeps a group that changes under the
    // walk from looping.
    HWND c = control;
    for (size_t i = 0; c && i < bound; ++i) {
        if ((DlgCode(c) & DLGC_RADIOBUTTON) && SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return c;
        c = GetNextDlgGroupItem(dialog, c, FALSE);
        if (c == control)
            break;
    }
    return control;
}

} // namespace

HWND DlgNextTabTarget(HWND dialog, HWND from, bool previous)
{
    // A radio group is one stop: a tab stop that leads back to `from` (the group's checked
    // button) is passed over.
    size_t bound = itemsOf(dialog).size();
    HWND stop = from;
    for (size_t i = 0; i < bound; ++i) {
        stop = GetNextDlgTabItem(dialog, stop, previous);
        HWND to = tabTarget(dialog, stop, bound);
        if (!to || to != from)
            return to;
    }
    return from;
}

} // namespace platform

using namespace platform;

BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    if (CallMsgFilter(msg, MSGF_DIALOGBOX))
        return TRUE;
    if (!dialogKey(dialog, msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> items = itemsOf(dialog);
    int n = static_cast<int>(items.size());
    int at = indexOf(items, control);
    if (at < 0)
        at = previous ? n : -1;
    for (int step = 1; step <= n; ++step) {
        int i = ((at + (previous ? -step : step)) % n + n) % n;
        HWND c = items[static_cast<size_t>(i)];
        if (styleShown(c) && (GetWindowLong(c, GWL_STYLE) & WS_TABSTOP))
            return c;
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> items = itemsOf(dialog);
    int at = indexOf(items, control);
    if (at < 0)
        return nullptr;
    // The group runs from the nearest WS_GROUP control at or before `control` to the control
    // before the next WS_GROUP control.
    int first = at;
    while (first > 0 && !(GetWindowLong(items[static_cast<size_t>(first)], GWL_STYLE) & WS_GROUP))
        --first;
    int end = at + 1;
    while (end < static_cast<int>(items.size()) && !(GetWindowLong(items[static_cast<size_t>(end)], GWL_STYLE) & WS_GROUP))
        ++end;
    int n = end - first;
    for (int step = 1; step < n; ++step) {
        int i = first + (((at - first) + (previous ? -step : step)) % n + n) % n;
        HWND c = items[static_cast<size_t>(i)];
        if (styleShown(c))
            return c;
    }
    return control;
}
