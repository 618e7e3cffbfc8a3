// The window table, relations, geometry and visible regions, window longs, properties, text,
// enumeration and FindWindow.
#include "platform/window/wnd_internal.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/system/process.h"
#include "platform/window/display.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace platform {

namespace {

struct WindowTable {
    std::mutex lock;
    std::map<uintptr_t, std::unique_ptr<Wnd>> windows;
    uintptr_t next = 0x10010;
    Wnd* desktop = nullptr;
};

WindowTable& table()
{
    static WindowTable t;
    return t;
}

LRESULT CALLBACK desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND) {
        RECT rect;
        GetClientRect(hwnd, &rect);
        WndFill(reinterpret_cast<HDC>(wParam), rect, COLOR_BACKGROUND);
        return 1;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

WndClassRec& desktopClass()
{
    static WndClassRec cls;
    cls.name = "#32769";
    cls.proc = desktopProc;
    cls.system = true;
    return cls;
}

bool nameEquals(const std::string& a, LPCSTR b)
{
    return b && strcasecmp(a.c_str(), b) == 0;
}

} // namespace

Wnd* WndGet(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    WindowTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == t.windows.end() ? nullptr : it->second.get();
}

Wnd* WndCheck(HWND hwnd)
{
    Wnd* w = WndGet(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

Wnd* WndAdd(std::unique_ptr<Wnd> wnd)
{
    WindowTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    uintptr_t value = t.next;
    t.next += 0x10;
    wnd->handle = reinterpret_cast<HWND>(value);
    Wnd* raw = wnd.get();
    t.windows[value] = std::move(wnd);
    return raw;
}

void WndRemove(Wnd* wnd)
{
    WindowTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.windows.erase(reinterpret_cast<uintptr_t>(wnd->handle));
}

namespace {

// After SetSysColors: every top-level window hears of the change and everything on the screen
// is painted again in the new colours.
void sysColorsChanged()
{
    std::vector<HWND> topLevel;
    for (Wnd* c : WndDesktop()->children)
        topLevel.push_back(c->handle);
    for (HWND h : topLevel)
        if (IsWindow(h))
            SendMessage(h, WM_SYSCOLORCHANGE, 0, 0);
    for (HWND h : topLevel)
        if (IsWindow(h))
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace

Wnd* WndDesktop()
{
    WindowTable& t = table();
    if (t.desktop)
        return t.desktop;
    GdiSetSysColorListener(&sysColorsChanged);
    std::shared_ptr<Surface> screen = WinScreenSurface();
    auto w = std::make_unique<Wnd>();
    w->cls = &desktopClass();
    w->proc = desktopProc;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    w->window = RECT{0, 0, GdiScreen().width, GdiScreen().height};
    w->client = w->window;
    w->threadId = GetCurrentThreadId();
    w->created = true;
    // The new screen is painted with the desktop first.
    w->update = RegionData(w->window);
    w->erasePending = true;
    t.desktop = WndAdd(std::move(w));
    return t.desktop;
}

bool WndIsTopLevel(const Wnd* w)
{
    return w->parent && !w->parent->parent;
}

bool WndIsChild(const Wnd* w)
{
    return (w->style & (WS_CHILD | WS_POPUP)) == WS_CHILD && w->parent && w->parent->parent;
}

Wnd* WndTopLevel(Wnd* w)
{
    while (w && w->parent && w->parent->parent)
        w = w->parent;
    return w;
}

Wnd* WndRootOwner(Wnd* w)
{
    w = WndTopLevel(w);
    while (w && w->owner)
        w = WndTopLevel(w->owner);
    return w;
}

bool WndIsDescendant(const Wnd* ancestor, const Wnd* w)
{
    for (const Wnd* p = w ? w->parent : nullptr; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

bool WndReallyVisible(const Wnd* w)
{
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

bool WndReallyEnabled(const Wnd* w)
{
    for (; w && w->parent; w = w->parent) {
        if (w->style & WS_DISABLED)
            return false;
        if (!WndIsChild(w))
            break;
    }
    return true;
}

POINT WndClientOrigin(const Wnd* w)
{
    POINT p{0, 0};
    for (; w; w = w->parent) {
        p.x += w->client.left;
        p.y += w->client.top;
    }
    return p;
}

namespace {
POINT parentOrigin(const Wnd* w)
{
    return w->parent ? WndClientOrigin(w->parent) : POINT{0, 0};
}
} // namespace

RECT WndScreenWindow(const Wnd* w)
{
    POINT o = parentOrigin(w);
    RECT r = w->window;
    OffsetRect(&r, o.x, o.y);
    return r;
}

RECT WndScreenClient(const Wnd* w)
{
    POINT o = parentOrigin(w);
    RECT r = w->client;
    OffsetRect(&r, o.x, o.y);
    return r;
}

RECT WndClientInWindow(const Wnd* w)
{
    RECT r = w->client;
    OffsetRect(&r, -w->window.left, -w->window.top);
    return r;
}

namespace {
void subtractRect(RegionData& rgn, const RECT& r)
{
    RegionData cut(r);
    rgn.combine(rgn, cut, RGN_DIFF);
}

// Removes the windows above `c` among its siblings.
void subtractSiblingsAbove(RegionData& rgn, const Wnd* c)
{
    for (const Wnd* s : c->parent->children) {
        if (s == c)
            break;
        if (s->style & WS_VISIBLE)
            subtractRect(rgn, WndScreenWindow(s));
    }
}
} // namespace

RegionData WndVisibleRegion(Wnd* w, DWORD flags)
{
    if (!WndReallyVisible(w))
        return RegionData();
    for (const Wnd* p = w; p; p = p->parent)
        if (p->redrawOff)
            return RegionData();
    if ((flags & DCX_PARENTCLIP) && WndIsChild(w))
        return WndVisibleRegion(w->parent, DCX_CLIPSIBLINGS);
    RegionData rgn((flags & DCX_WINDOW) ? WndScreenWindow(w) : WndScreenClient(w));
    for (const Wnd* p = w->parent; p; p = p->parent)
        rgn.intersect(RegionData(WndScreenClient(p)));
    for (const Wnd* c = w; c->parent; c = c->parent) {
        bool clip = c == w ? ((flags & DCX_CLIPSIBLINGS) || WndIsTopLevel(c))
                           : ((c->style & WS_CLIPSIBLINGS) || WndIsTopLevel(c));
        if (clip)
            subtractSiblingsAbove(rgn, c);
    }
    if (flags & DCX_CLIPCHILDREN)
        for (const Wnd* c : w->children)
            if (c->style & WS_VISIBLE)
                subtractRect(rgn, WndScreenWindow(c));
    return rgn;
}

LRESULT WndSend(Wnd* w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(w->proc, w->handle, msg, wParam, lParam);
}

} // namespace platform

using namespace platform;

// ---------------------------------------------------------------------------------------------
// Relations

BOOL IsWindow(HWND hwnd)
{
    return WndGet(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd)
{
    Wnd* w = WndGet(hwnd);
    return w && WndReallyVisible(w);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Wnd* w = WndGet(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    Wnd* p = WndGet(parent);
    Wnd* w = WndGet(hwnd);
    if (!p || !w)
        return FALSE;
    for (; w && WndIsChild(w); w = w->parent)
        if (w->parent == p)
            return TRUE;
    return FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    Wnd* w = WndGet(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd)
{
    Wnd* w = WndGet(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

HWND GetDesktopWindow()
{
    return H(WndDesktop());
}

HWND GetParent(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return nullptr;
    if (WndIsChild(w))
        return H(w->parent);
    if (w->style & WS_POPUP)
        return H(w->owner);
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !w->parent)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return H(w->parent);
    case GA_ROOT: return H(WndTopLevel(w));
    case GA_ROOTOWNER: return H(WndRootOwner(w));
    default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_OWNER)
        return H(w->owner);
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : H(w->children.front());
    if (!w->parent)
        return nullptr;
    const std::vector<Wnd*>& list = w->parent->children;
    auto it = std::find(list.begin(), list.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return H(list.front());
    case GW_HWNDLAST: return H(list.back());
    case GW_HWNDNEXT: return it + 1 == list.end() ? nullptr : H(*(it + 1));
    case GW_HWNDPREV: return it == list.begin() ? nullptr : H(*(it - 1));
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT cmd)
{
    return GetWindow(hwnd, cmd);
}

HWND GetLastActivePopup(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return nullptr;
    // The topmost enabled, visible popup owned by the window, else the window itself.
    for (Wnd* c : WndDesktop()->children)
        if (c->owner == w && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            return H(c);
    return hwnd;
}

int GetDlgCtrlID(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    return w && WndIsChild(w) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Wnd* d = WndCheck(dialog);
    if (!d)
        return nullptr;
    for (Wnd* c : d->children)
        if (WndIsChild(c) && static_cast<int>(c->id) == id)
            return H(c);
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return w->threadId;
}

HWND SetParent(HWND child, HWND newParent)
{
    Wnd* w = WndCheck(child);
    Wnd* p = newParent ? WndCheck(newParent) : WndDesktop();
    if (!w || !p || !w->parent)
        return nullptr;
    if (p == w || WndIsDescendant(w, p)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Wnd* old = w->parent;
    bool visible = w->style & WS_VISIBLE;
    if (visible)
        ShowWindow(child, SW_HIDE);
    // Keep the window at the same place on the screen.
    RECT screen = WndScreenWindow(w);
    WndZOrderRemove(w);
    w->parent = p;
    WndZOrderInsert(p, w, HWND_TOP);
    POINT o = WndClientOrigin(p);
    int dx = screen.left - o.x - w->window.left;
    int dy = screen.top - o.y - w->window.top;
    OffsetRect(&w->window, dx, dy);
    OffsetRect(&w->client, dx, dy);
    if (visible)
        ShowWindow(child, SW_SHOWNA);
    return old == WndDesktop() ? GetDesktopWindow() : H(old);
}

// ---------------------------------------------------------------------------------------------
// Window longs

namespace {

bool extraRange(Wnd* w, int index, size_t size)
{
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    return true;
}

template <typename T> T readExtra(Wnd* w, int index)
{
    T value;
    std::memcpy(&value, w->extra.data() + index, sizeof(T));
    return value;
}

template <typename T> T writeExtra(Wnd* w, int index, T value)
{
    T old = readExtra<T>(w, index);
    std::memcpy(w->extra.data() + index, &value, sizeof(T));
    return old;
}

LONG_PTR getLong(HWND hwnd, int index, size_t extraSize)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(WndIsChild(w) ? H(w->parent) : H(w->owner));
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    default: break;
    }
    if (!extraRange(w, index, extraSize))
        return 0;
    return extraSize == sizeof(LONG) ? readExtra<LONG>(w, index) : readExtra<LONG_PTR>(w, index);
}

void setStyle(Wnd* w, int index, DWORD value)
{
    STYLESTRUCT ss{index == GWL_STYLE ? w->style : w->exStyle, value};
    WndSend(w, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
    if (!IsWindow(w->handle))
        return;
    DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
    ss.styleOld = field;
    field = ss.styleNew;
    if (index == GWL_STYLE) {
        // The scroll bars shown follow the style bits.
        w->hscroll.shown = w->style & WS_HSCROLL;
        w->vscroll.shown = w->style & WS_VSCROLL;
    }
    WndSend(w, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
}

LONG_PTR setLong(HWND hwnd, int index, LONG_PTR value, size_t extraSize)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWL_HWNDPARENT:
        if (WndIsChild(w))
            return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
        old = reinterpret_cast<LONG_PTR>(H(w->owner));
        w->owner = WndGet(reinterpret_cast<HWND>(value));
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        old = static_cast<LONG>(index == GWL_STYLE ? w->style : w->exStyle);
        setStyle(w, index, static_cast<DWORD>(value));
        return old;
    case GWL_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    case GWL_ID:
        old = static_cast<LONG_PTR>(w->id);
        w->id = static_cast<ULONG_PTR>(value);
        return old;
    default: break;
    }
    if (!extraRange(w, index, extraSize))
        return 0;
    SetLastError(NO_ERROR);
    if (extraSize == sizeof(LONG))
        return writeExtra<LONG>(w, index, static_cast<LONG>(value));
    return writeExtra<LONG_PTR>(w, index, value);
}

} // namespace

LONG GetWindowLong(HWND hwnd, int index)
{
    return static_cast<LONG>(getLong(hwnd, index, sizeof(LONG)));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    return static_cast<LONG>(setLong(hwnd, index, value, sizeof(LONG)));
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    return getLong(hwnd, index, sizeof(LONG_PTR));
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    return setLong(hwnd, index, value, sizeof(LONG_PTR));
}

WORD GetWindowWord(HWND hwnd, int index)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !extraRange(w, index, sizeof(WORD)))
        return 0;
    return readExtra<WORD>(w, index);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !extraRange(w, index, sizeof(WORD)))
        return 0;
    return writeExtra<WORD>(w, index, value);
}

// ---------------------------------------------------------------------------------------------
// Properties. Names compare without case; an atom name (an integer resource) is kept as "#n".

namespace {
std::string propName(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

std::vector<std::pair<std::string, HANDLE>>::iterator findProp(Wnd* w, const std::string& name)
{
    return std::find_if(w->props.begin(), w->props.end(),
                        [&](const auto& p) { return strcasecmp(p.first.c_str(), name.c_str()) == 0; });
}
} // namespace

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !name)
        return FALSE;
    std::string key = propName(name);
    auto it = findProp(w, key);
    if (it != w->props.end())
        it->second = data;
    else
        w->props.emplace_back(key, data);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name)
{
    Wnd* w = WndGet(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = findProp(w, propName(name));
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = findProp(w, propName(name));
    if (it == w->props.end())
        return nullptr;
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !proc)
        return -1;
    // A copy, so the procedure may remove properties.
    auto props = w->props;
    int result = -1;
    for (const auto& p : props) {
        result = proc(hwnd, p.first.c_str(), p.second);
        if (!result)
            break;
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Text

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    return static_cast<BOOL>(WndSend(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    Wnd* w = WndCheck(hwnd);
    if (!w || !buffer || size <= 0)
        return 0;
    return static_cast<int>(WndSend(w, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    return w ? static_cast<int>(WndSend(w, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// ---------------------------------------------------------------------------------------------
// Enumeration and search. Each walk works on a snapshot of handles and skips windows destroyed
// by the callback.

namespace {

void collect(Wnd* parent, std::vector<HWND>& out, bool deep)
{
    for (Wnd* c : parent->children) {
        out.push_back(c->handle);
        if (deep)
            collect(c, out, true);
    }
}

BOOL enumHandles(const std::vector<HWND>& handles, WNDENUMPROC proc, LPARAM param)
{
    for (HWND h : handles) {
        if (!IsWindow(h))
            continue;
        if (!proc(h, param))
            return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param)
{
    std::vector<HWND> handles;
    collect(WndDesktop(), handles, false);
    return enumHandles(handles, proc, param);
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param)
{
    Wnd* p = parent ? WndCheck(parent) : WndDesktop();
    if (!p)
        return FALSE;
    std::vector<HWND> handles;
    collect(p, handles, true);
    return enumHandles(handles, proc, param);
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM param)
{
    std::vector<HWND> handles;
    for (Wnd* c : WndDesktop()->children)
        if (c->threadId == threadId)
            handles.push_back(c->handle);
    return enumHandles(handles, proc, param);
}

namespace {
bool classMatches(const Wnd* w, LPCSTR className)
{
    if (!className)
        return true;
    if (IS_INTRESOURCE(className))
        return w->cls->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className));
    return nameEquals(w->cls->name, className);
}
} // namespace

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName)
{
    Wnd* p = parent ? WndCheck(parent) : WndDesktop();
    if (!p)
        return nullptr;
    bool started = childAfter == nullptr;
    for (Wnd* c : p->children) {
        if (!started) {
            started = c->handle == childAfter;
            continue;
        }
        if (classMatches(c, className) && (!windowName || c->text == windowName))
            return c->handle;
    }
    return nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    return FindWindowEx(nullptr, nullptr, className, windowName);
}
