#include "controls/tabhost.h"

#include "platform/gdi/gdi.h"
#include "platform/system/process.h"
#include "platform/window/commctrl.h"
#include "platform/window/dialog.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr DWORD kTabStyleBit = 0x4000;
constexpr int kImageSize = 23;
constexpr UINT kFirstPrivateMessage = 0x5000;
constexpr UINT kLastPrivateMessage = 0x5FFF;
constexpr char kDialogClass[] = "#32770";

struct HostRecord {
    HWND tabControl = nullptr;
    std::vector<HWND> pages;
    HWND current = nullptr;
    HIMAGELIST images = nullptr;
};

// The module's state: the hosts (in the order they joined the hook's list) and the hook.
struct TabHostState {
    std::map<HWND, HostRecord> records;
    std::vector<HWND> hooked;
    HHOOK hook = nullptr;
    bool inHook = false;
};

TabHostState& state()
{
    static TabHostState s;
    return s;
}

HostRecord* recordOf(HWND host)
{
    auto it = state().records.find(host);
    return it == state().records.end() ? nullptr : &it->second;
}

bool hasClass(HWND window, const char* name)
{
    char text[64] = {};
    return window && ::GetClassName(window, text, sizeof text) > 0 && std::strcmp(text, name) == 0;
}

LRESULT CALLBACK messageFilter(int code, WPARAM wParam, LPARAM lParam);

void joinHook(HWND host)
{
    TabHostState& s = state();
    if (std::find(s.hooked.begin(), s.hooked.end(), host) != s.hooked.end()) return;
    s.hooked.push_back(host);
    if (!s.hook) s.hook = ::SetWindowsHookEx(WH_MSGFILTER, messageFilter, nullptr, ::GetCurrentThreadId());
}

void leaveHook(HWND host)
{
    TabHostState& s = state();
    s.hooked.erase(std::remove(s.hooked.begin(), s.hooked.end(), host), s.hooked.end());
    if (s.hooked.empty() && s.hook) {
        ::UnhookWindowsHookEx(s.hook);
        s.hook = nullptr;
    }
}

// The page's first or last tab stop: the item after the last one, or before the first.
HWND pageEdge(HWND page, bool last)
{
    HWND lastChild = nullptr;
    for (HWND h = ::GetWindow(page, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) lastChild = h;
    return last ? ::GetNextDlgTabItem(page, ::GetWindow(page, GW_CHILD), TRUE)
                : ::GetNextDlgTabItem(page, lastChild, FALSE);
}

// Where Tab (or Shift+Tab) moves the focus from the control of a dialog when the pair is the
// host's page or the host itself; null when the dialog manager's own order holds.
HWND tabTarget(HWND host, const HostRecord& record, HWND dialog, HWND control, bool backwards)
{
    HWND page = record.current;
    if (!page) return nullptr;
    if (dialog == page) {
        HWND next = ::GetNextDlgTabItem(page, control, backwards ? TRUE : FALSE);
        if (backwards && next == pageEdge(page, true)) return record.tabControl;
        if (!backwards && next == pageEdge(page, false)) return ::GetNextDlgTabItem(host, record.tabControl, FALSE);
        return nullptr;
    }
    if (dialog == host) {
        if (backwards && ::GetNextDlgTabItem(host, control, TRUE) == record.tabControl) return pageEdge(page, true);
        if (!backwards && control == record.tabControl) return pageEdge(page, false);
    }
    return nullptr;
}

LRESULT CALLBACK messageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    TabHostState& s = state();
    if (code != MSGF_DIALOGBOX) return ::CallNextHookEx(s.hook, code, wParam, lParam);
    if (s.inHook) return 0;
    s.inHook = true;
    auto* msg = reinterpret_cast<MSG*>(lParam);
    const bool backwards = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // The control is the window under a dialog that the message went to.
    HWND control = msg->hwnd;
    while (control && ::GetParent(control) && !hasClass(::GetParent(control), kDialogClass))
        control = ::GetParent(control);
    HWND dialog = control ? ::GetParent(control) : nullptr;
    const LRESULT code2 = control ? ::SendMessage(control, WM_GETDLGCODE, 0, 0) : 0;
    const bool takesTab = (code2 & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
    LRESULT answer = 0;
    const std::vector<HWND> hosts = s.hooked;
    for (HWND host : hosts) {
        HostRecord* record = recordOf(host);
        if (!record) continue;
        HWND target = nullptr;
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !takesTab && dialog)
            target = tabTarget(host, *record, dialog, control, backwards);
        if (target) {
            ::SetFocus(target);
            answer = 1;
        } else if (record->current && ::IsWindow(record->current)) {
            answer = ::IsDialogMessage(record->current, msg);
        }
        if (answer) break;
    }
    s.inHook = false;
    return answer;
}

// Adds the pages, children of the tab control or of the host.
int addPages(HWND host, const TabPageDesc* pages, int count, UINT bitmapId, HINSTANCE instance, bool toHost)
{
    HostRecord* record = recordOf(host);
    if (!record || !pages || count <= 0) return 0;
    if (bitmapId != 0) {
        HIMAGELIST images = ImageList_Create(kImageSize, kImageSize, ILC_COLOR, count, count);
        HBITMAP bitmap = images ? ::LoadBitmap(instance, MAKEINTRESOURCE(bitmapId)) : nullptr;
        if (bitmap) {
            ImageList_Add(images, bitmap, nullptr);
            ::DeleteObject(bitmap);
        }
        if (!images || ImageList_GetImageCount(images) < count) {
            if (images) ImageList_Destroy(images);
            return 0;
        }
        record->images = images;
    }
    const LONG units = ::GetDialogBaseUnits();
    const int bx = LOWORD(units), by = HIWORD(units);
    RECT control{};
    ::GetWindowRect(record->tabControl, &control);
    ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&control), 2);
    for (int i = 0; i < count; ++i) {
        TCITEM item{};
        item.mask = TCIF_TEXT | (record->images ? TCIF_IMAGE : 0);
        item.pszText = const_cast<char*>(pages[i].caption);
        item.iImage = pages[i].image;
        ::SendMessage(record->tabControl, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        RECT tab{};
        ::SendMessage(record->tabControl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
        HWND page = ::CreateDialogParam(instance, MAKEINTRESOURCE(pages[i].templateId),
                                        toHost ? host : record->tabControl, pages[i].proc, 0);
        if (!page) return 0;
        const int x = (toHost ? control.left : 0) + 2 * (bx / 4);
        const int y = (toHost ? control.top : tab.bottom - tab.top) + 6 * (by / 8);
        ::SetWindowPos(page, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::ShowWindow(page, SW_HIDE);
        record->pages.push_back(page);
    }
    ::SendMessage(record->tabControl, TCM_SETCURSEL, 0, 0);
    TabShowSelected(host);
    joinHook(host);
    return 1;
}

} // namespace

HWND TabCreateControl(HWND parent, DWORD extraStyle, int id, HINSTANCE instance, int x, int y, int width, int height)
{
    if (!parent) return nullptr;
    const LONG units = ::GetDialogBaseUnits();
    const int bx = LOWORD(units), by = HIWORD(units);
    RECT client{};
    ::GetClientRect(parent, &client);
    if (x == 0) x = 2 * (bx / 4) + client.left;
    if (y == 0) y = 2 * (by / 8) + client.top;
    if (width == 0) width = client.right - 4 * (bx / 4);
    if (height == 0) height = client.bottom - 18 * (by / 8);
    HWND control = ::CreateWindowEx(0, WC_TABCONTROL, "",
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | kTabStyleBit | extraStyle, x,
                                    y, width, height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                    instance, nullptr);
    if (control) state().records[parent].tabControl = control;
    return control;
}

int TabAttachControl(HWND parent, HWND tabControl)
{
    if (!parent || !tabControl || ::GetParent(tabControl) != parent) return 0;
    state().records[parent].tabControl = tabControl;
    return 1;
}

int TabAddPages(HWND host, const TabPageDesc* pages, int count, UINT bitmapId, HINSTANCE instance)
{
    return addPages(host, pages, count, bitmapId, instance, false);
}

int TabAddPagesToHost(HWND host, const TabPageDesc* pages, int count, UINT bitmapId, HINSTANCE instance)
{
    return addPages(host, pages, count, bitmapId, instance, true);
}

void TabShowSelected(HWND host)
{
    HostRecord* record = recordOf(host);
    if (!record) return;
    const LRESULT selection = ::SendMessage(record->tabControl, TCM_GETCURSEL, 0, 0);
    if (selection < 0 || selection >= static_cast<LRESULT>(record->pages.size())) return;
    HWND page = record->pages[static_cast<size_t>(selection)];
    if (record->current && record->current != page) ::ShowWindow(record->current, SW_HIDE);
    record->current = page;
    ::ShowWindow(page, SW_SHOW);
}

int TabInsertPage(HWND host, int index, const TabPageDesc* page, HINSTANCE instance, BOOL withImage)
{
    HostRecord* record = recordOf(host);
    if (!record || !page || index < 0 || index > static_cast<int>(record->pages.size())) return 0;
    TCITEM item{};
    item.mask = TCIF_TEXT | (withImage ? TCIF_IMAGE : 0);
    item.pszText = const_cast<char*>(page->caption);
    item.iImage = page->image;
    ::SendMessage(record->tabControl, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    HWND window = ::CreateDialogParam(instance, MAKEINTRESOURCE(page->templateId), record->tabControl, page->proc, 0);
    if (!window) {
        ::SendMessage(record->tabControl, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
        return 0;
    }
    RECT tab{};
    ::SendMessage(record->tabControl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab));
    const LONG units = ::GetDialogBaseUnits();
    ::SetWindowPos(window, nullptr, 2 * (LOWORD(units) / 4), tab.bottom - tab.top + 6 * (HIWORD(units) / 8), 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window, SW_HIDE);
    record->pages.insert(record->pages.begin() + index, window);
    return 1;
}

LRESULT TabBroadcast(HWND host, UINT message, WPARAM wParam, LPARAM lParam)
{
    HostRecord* record = recordOf(host);
    if (!record) return 0;
    const bool combined = message == WM_DESTROY || message == WM_MOVE || message == WM_SIZE || message == WM_CLOSE ||
                          message == WM_COMMAND || (message >= kFirstPrivateMessage && message <= kLastPrivateMessage);
    LRESULT answer = 1;
    const std::vector<HWND> pages = record->pages;
    for (HWND page : pages) {
        const LRESULT one = ::SendMessage(page, message, wParam, lParam);
        answer = answer && one;
    }
    return combined ? answer : 0;
}

HWND TabGetHost(HWND window)
{
    HWND parent = window ? ::GetParent(window) : nullptr;
    return parent && hasClass(parent, WC_TABCONTROL) ? ::GetParent(parent) : nullptr;
}

HWND TabCurrentPage(HWND host)
{
    HostRecord* record = recordOf(host);
    return record ? record->current : nullptr;
}

HWND TabGetPage(HWND host, int index)
{
    HostRecord* record = recordOf(host);
    return record && index >= 0 && index < static_cast<int>(record->pages.size()) ? record->pages[static_cast<size_t>(index)]
                                                                                   : nullptr;
}

void TabDestroy(HWND host)
{
    HostRecord* record = recordOf(host);
    if (!record) return;
    for (HWND page : record->pages)
        if (::IsWindow(page)) ::DestroyWindow(page);
    if (record->images) ImageList_Destroy(record->images);
    state().records.erase(host);
    leaveHook(host);
}

bool TabHookInstalled()
{
    return state().hook != nullptr;
}
