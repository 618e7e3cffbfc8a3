// CreateWindowEx and DestroyWindow with the platform's message sequences.
//
// Creation: WM_GETMINMAXINFO (overlapped and sizable windows), WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to the ancestors of a child, then, for
// WS_VISIBLE, the show sequence (WM_SHOWWINDOW, WM_WINDOWPOSCHANGING/CHANGED, activation).
// Destruction: WM_PARENTNOTIFY, hiding (and passing activation on), owned windows destroyed,
// WM_DESTROY from the window down to its children, WM_NCDESTROY from the children up.
#include "platform/window/wnd_internal.h"
#include "platform/window/menu_internal.h"
#include "platform/window/wndclass.h"

#include "platform/gdi/gdi.h"
#include "platform/system/process.h"

#include <algorithm>

namespace platform {

namespace {

// The module's state: how many overlapped windows took a default place, for the cascade.
struct CreateState {
    int cascade = 0;
};

CreateState& createState()
{
    static CreateState state;
    return state;
}

// Places overlapped windows given CW_USEDEFAULT like the original: cascading positions and
// three quarters of the screen.
void defaultPlacement(CREATESTRUCT& cs)
{
    Wnd* desktop = WndDesktop();
    int screenW = desktop->window.right;
    int screenH = desktop->window.bottom;
    if (cs.x == CW_USEDEFAULT) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        int n = createState().cascade++ % 8;
        cs.x = n * step;
        cs.y = n * step;
    }
    if (cs.cx == CW_USEDEFAULT) {
        cs.cx = screenW * 3 / 4;
        cs.cy = screenH * 3 / 4;
    }
}

void parentNotify(Wnd* w, UINT event)
{
    for (Wnd* c = w; WndIsChild(c) && !(c->exStyle & WS_EX_NOPARENTNOTIFY); c = c->parent) {
        HWND parent = c->parent->handle;
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)),
                    reinterpret_cast<LPARAM>(w->handle));
        if (!IsWindow(w->handle))
            return;
    }
}

void sendCreateSize(Wnd* w)
{
    RECT c = w->client;
    WndSend(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    if (IsWindow(w->handle))
        WndSend(w, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
}

// Frees everything the window system keeps for a window whose messages are over.
void release(Wnd* w)
{
    // The menu bar of a top-level window goes with it.
    if (!WndIsChild(w) && w->id)
        DestroyMenu(reinterpret_cast<HMENU>(w->id));
    SysMenuForget(w->handle);
    WndTimersForget(w);
    WndCaretForget(w);
    WndForgetInput(w);
    WndPaintForget(w);
    WndZOrderRemove(w);
    for (Wnd* other : WndDesktop()->children)
        if (other->owner == w)
            other->owner = nullptr;
    --w->cls->windows;
    WndRemove(w);
}

void destroyTree(Wnd* w)
{
    HWND h = w->handle;
    w->destroying = true;
    WndClipboardForget(w);
    if (!IsWindow(h))
        return;
    WndSend(w, WM_DESTROY, 0, 0);
    if (!IsWindow(h))
        return;
    std::vector<HWND> children;
    for (Wnd* c : w->children)
        children.push_back(c->handle);
    for (HWND c : children)
        if (Wnd* cw = WndGet(c))
            destroyTree(cw);
    if (!IsWindow(h))
        return;
    WndForgetFocus(w);
    WndSend(w, WM_NCDESTROY, 0, 0);
    if (Wnd* still = WndGet(h))
        release(still);
}

// Takes the window off the screen without showing it again.
void hideForDestroy(Wnd* w)
{
    if (!(w->style & WS_VISIBLE))
        return;
    WndSetPos(w, nullptr, 0, 0, 0, 0,
              SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

} // namespace platform

using namespace platform;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parentHandle, HMENU menu, HINSTANCE instance,
                    LPVOID param)
{
    WndClassRec* cls = WndFindClass(instance, className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Wnd* parent = nullptr;
    if (parentHandle && parentHandle != HWND_DESKTOP) {
        parent = WndCheck(parentHandle);
        if (!parent)
            return nullptr;
    }
    bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    // A top-level window without a menu of its own gets its class's menu.
    if (!child && !menu && (cls->menuId || !cls->menuName.empty()))
        menu = LoadMenu(cls->instance, cls->menuId ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());

    auto rec = std::make_unique<Wnd>();
    rec->cls = cls;
    rec->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    rec->exStyle = exStyle;
    // Overlapped windows always have a caption and clip their siblings.
    if (!(style & (WS_CHILD | WS_POPUP)))
        rec->style |= WS_CAPTION | WS_CLIPSIBLINGS;
    if ((rec->style & WS_CAPTION) == WS_CAPTION || (exStyle & WS_EX_DLGMODALFRAME) ||
        (rec->style & WS_THICKFRAME))
        rec->exStyle |= WS_EX_WINDOWEDGE;
    rec->proc = cls->proc;
    rec->instance = instance;
    rec->id = reinterpret_cast<ULONG_PTR>(menu);
    rec->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    rec->threadId = GetCurrentThreadId();
    rec->hscroll.shown = style & WS_HSCROLL;
    rec->vscroll.shown = style & WS_VSCROLL;
    if (child) {
        rec->parent = parent;
    } else {
        rec->parent = WndDesktop();
        rec->owner = parent ? WndTopLevel(parent) : nullptr;
    }

    CREATESTRUCT cs{param,  instance,
                    menu,   parentHandle,
                    height, width,
                    y,      x,
                    static_cast<LONG>(style), windowName,
                    className, exStyle};
    if (child) {
        if (cs.x == CW_USEDEFAULT)
            cs.x = cs.y = 0;
        if (cs.cx == CW_USEDEFAULT)
            cs.cx = cs.cy = 0;
    } else if (!(style & WS_POPUP)) {
        defaultPlacement(cs);
    } else {
        if (cs.x == CW_USEDEFAULT)
            cs.x = cs.y = 0;
        if (cs.cx == CW_USEDEFAULT)
            cs.cx = cs.cy = 0;
    }

    Wnd* w = WndAdd(std::move(rec));
    HWND hwnd = w->handle;
    ++cls->windows;
    // Children go below their siblings, so that their z-order (and with it the tab order of
    // dialogs and frames) is the order of creation; top-level windows come up on top.
    HWND insertAfter = (cs.style & WS_CHILD) ? HWND_BOTTOM : HWND_TOP;
    WndZOrderInsert(w->parent, w, insertAfter);

    if (WndHasHooks(WH_CBT)) {
        CBT_CREATEWND cbt{&cs, insertAfter};
        if (WndCallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd),
                         reinterpret_cast<LPARAM>(&cbt))) {
            --cls->windows;
            WndZOrderRemove(w);
            WndRemove(w);
            return nullptr;
        }
    }

    // Sizable and overlapped windows learn their size limits first.
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        mmi.ptMaxPosition = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        WndSend(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!IsWindow(hwnd))
            return nullptr;
        if (style & WS_THICKFRAME) {
            cs.cx = std::max<int>(cs.cx, mmi.ptMinTrackSize.x);
            cs.cy = std::max<int>(cs.cy, mmi.ptMinTrackSize.y);
        }
        cs.cx = std::min<int>(cs.cx, mmi.ptMaxTrackSize.x);
        cs.cy = std::min<int>(cs.cy, mmi.ptMaxTrackSize.y);
    }
    cs.cx = std::max(cs.cx, 0);
    cs.cy = std::max(cs.cy, 0);
    w->window = RECT{cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy};
    w->client = w->window;
    w->normalRect = w->window;

    if (!WndSend(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Wnd* still = WndGet(hwnd)) {
            WndSend(still, WM_NCDESTROY, 0, 0);
            if ((still = WndGet(hwnd)))
                release(still);
        }
        return nullptr;
    }
    if (!(w = WndGet(hwnd)))
        return nullptr;
    w->created = true;
    WndCalcClient(w);
    if (WndSend(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = WndGet(hwnd)))
        return nullptr;
    sendCreateSize(w);
    if (!(w = WndGet(hwnd)))
        return nullptr;
    parentNotify(w, WM_CREATE);
    if (!(w = WndGet(hwnd)))
        return nullptr;

    if (style & WS_VISIBLE) {
        int cmd = SW_SHOW;
        if (style & WS_MINIMIZE)
            cmd = SW_SHOWMINIMIZED;
        else if (style & WS_MAXIMIZE)
            cmd = SW_SHOWMAXIMIZED;
        else if (child || (style & WS_POPUP && (exStyle & WS_EX_TOOLWINDOW)))
            cmd = SW_SHOWNA;
        ShowWindow(hwnd, cmd);
    } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        w->style |= style & (WS_MAXIMIZE | WS_MINIMIZE);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

BOOL DestroyWindow(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !w->parent)
        return FALSE;
    if (w->destroying)
        return TRUE;
    if (w->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (WndHasHooks(WH_CBT) && WndCallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0))
        return FALSE;
    w->destroying = true;
    if (WndIsChild(w))
        parentNotify(w, WM_DESTROY);
    if (!(w = WndGet(hwnd)))
        return TRUE;
    hideForDestroy(w);
    if (!(w = WndGet(hwnd)))
        return TRUE;
    // Owned windows go first.
    if (WndIsTopLevel(w)) {
        std::vector<HWND> owned;
        for (Wnd* other : WndDesktop()->children)
            if (other->owner == w)
                owned.push_back(other->handle);
        for (HWND o : owned)
            DestroyWindow(o);
        if (!(w = WndGet(hwnd)))
            return TRUE;
    }
    destroyTree(w);
    return TRUE;
}
