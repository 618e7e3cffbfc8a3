// Positions and z-order: SetWindowPos and everything built on it (MoveWindow, ShowWindow,
// deferred positioning, placements), rectangles, coordinate mapping and windows from points.
#include "platform/window/wnd_internal.h"

#include "platform/gdi/gdi.h"

#include <algorithm>

// Internal SetWindowPos flags telling DefWindowProc's WM_WINDOWPOSCHANGED whether the client
// area moved or changed size.
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000

namespace platform {

void WndZOrderRemove(Wnd* w)
{
    if (!w->parent)
        return;
    auto& list = w->parent->children;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

void WndZOrderInsert(Wnd* parent, Wnd* w, HWND insertAfter)
{
    auto& list = parent->children;
    bool topLevel = !parent->parent;
    if (topLevel && insertAfter == HWND_TOPMOST)
        w->exStyle |= WS_EX_TOPMOST;
    else if (topLevel && insertAfter == HWND_NOTOPMOST)
        w->exStyle &= ~WS_EX_TOPMOST;
    // Topmost top-level windows stay above the others.
    auto firstPlain = list.begin();
    if (topLevel)
        firstPlain = std::find_if(list.begin(), list.end(),
                                  [](Wnd* s) { return !(s->exStyle & WS_EX_TOPMOST); });
    bool topmost = topLevel && (w->exStyle & WS_EX_TOPMOST);
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(w);
        return;
    }
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list.insert(topmost ? list.begin() : firstPlain, w);
        return;
    }
    Wnd* after = WndGet(insertAfter);
    auto it = std::find(list.begin(), list.end(), after);
    if (it == list.end()) {
        list.insert(topmost ? list.begin() : firstPlain, w);
        return;
    }
    list.insert(it + 1, w);
}

namespace {
// The client rectangle a WM_NCCALCSIZE answered, kept inside the window.
RECT clampClient(RECT c, const RECT& window)
{
    c.left = std::clamp(c.left, window.left, window.right);
    c.right = std::clamp(c.right, c.left, window.right);
    c.top = std::clamp(c.top, window.top, window.bottom);
    c.bottom = std::clamp(c.bottom, c.top, window.bottom);
    return c;
}
} // namespace

void WndCalcClient(Wnd* w)
{
    RECT r = w->window;
    if (w->style & WS_MINIMIZE) {
        w->client = RECT{r.left, r.top, r.left, r.top};
        return;
    }
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = r;
    WndSend(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params.rgrc[0]));
    if (!IsWindow(w->handle))
        return;
    w->client = clampClient(params.rgrc[0], r);
}

namespace {

// After hiding or minimising the active window, activation goes to its owner or to the next
// visible top-level window.
void passActivation(Wnd* w)
{
    Wnd* next = nullptr;
    if (w->owner && WndReallyVisible(w->owner) && !(w->owner->style & WS_DISABLED))
        next = w->owner;
    if (!next)
        for (Wnd* c : WndDesktop()->children)
            if (c != w && (c->style & WS_VISIBLE) && !(c->style & (WS_DISABLED | WS_MINIMIZE)) &&
                !(c->exStyle & WS_EX_TOOLWINDOW)) {
                next = c;
                break;
            }
    WndActivate(next, false);
}

void bringOwnedAbove(Wnd* w)
{
    // Owned top-level windows stay above their owner.
    std::vector<Wnd*> owned;
    for (Wnd* c : WndDesktop()->children)
        if (c->owner == w && !(c->exStyle & WS_EX_TOPMOST))
            owned.push_back(c);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        WndZOrderRemove(*it);
        WndZOrderInsert(WndDesktop(), *it, HWND_TOP);
    }
}

} // namespace

bool WndSetPos(Wnd* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!w->parent)
        return false;
    HWND hwnd = w->handle;
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE))
        flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE))
        flags &= ~SWP_HIDEWINDOW;
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        wp.x = w->window.left;
        wp.y = w->window.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->window.right - w->window.left;
        wp.cy = w->window.bottom - w->window.top;
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        WndSend(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = WndGet(hwnd)))
            return false;
    }
    flags = wp.flags;
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);

    bool wasVisible = WndReallyVisible(w);
    RegionData oldArea = wasVisible ? WndVisibleRegion(w, DCX_WINDOW | DCX_CLIPSIBLINGS) : RegionData();
    RECT oldWindow = w->window;
    RECT oldClient = w->client;

    RECT newWindow{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool geometry = !EqualRect(&newWindow, &oldWindow) || (flags & SWP_FRAMECHANGED);
    if (geometry) {
        w->window = newWindow;
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        if (w->style & WS_MINIMIZE) {
            params.rgrc[0] = RECT{newWindow.left, newWindow.top, newWindow.left, newWindow.top};
        } else {
            WndSend(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
            if (!(w = WndGet(hwnd)))
                return false;
        }
        w->client = clampClient(params.rgrc[0], newWindow);
    }
    bool zChanged = false;
    if (!(flags & SWP_NOZORDER)) {
        auto& list = w->parent->children;
        size_t before = std::find(list.begin(), list.end(), w) - list.begin();
        WndZOrderRemove(w);
        WndZOrderInsert(w->parent, w, wp.hwndInsertAfter);
        if (WndIsTopLevel(w) && !(flags & SWP_NOOWNERZORDER))
            bringOwnedAbove(w);
        zChanged = before != static_cast<size_t>(std::find(list.begin(), list.end(), w) - list.begin());
    }
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;

    bool nowVisible = WndReallyVisible(w);
    bool changed = geometry || zChanged || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    if (changed && !(flags & SWP_NOREDRAW)) {
        RegionData newArea = nowVisible ? WndVisibleRegion(w, DCX_WINDOW | DCX_CLIPSIBLINGS) : RegionData();
        if (nowVisible && (geometry || (flags & SWP_SHOWWINDOW) || zChanged))
            WndRedraw(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        RegionData exposed;
        exposed.combine(oldArea, newArea, RGN_DIFF);
        if (exposed.kind() != NULLREGION)
            WndExposeScreen(exposed);
    }

    if ((flags & SWP_HIDEWINDOW) && WndIsTopLevel(w) && WndActive() == w)
        passActivation(w);
    else if ((flags & SWP_HIDEWINDOW))
        WndForgetFocus(w); // a hidden child loses the focus it or its children held

    if (!(w = WndGet(hwnd)))
        return false;
    if (!(flags & SWP_NOACTIVATE) && WndIsTopLevel(w) && (w->style & WS_VISIBLE) &&
        !(w->style & WS_DISABLED))
        WndActivate(w, false);
    if (!(w = WndGet(hwnd)))
        return false;

    WINDOWPOS done{hwnd, wp.hwndInsertAfter, w->window.left, w->window.top,
                   w->window.right - w->window.left, w->window.bottom - w->window.top, flags};
    if (oldClient.right - oldClient.left == w->client.right - w->client.left &&
        oldClient.bottom - oldClient.top == w->client.bottom - w->client.top)
        done.flags |= SWP_NOCLIENTSIZE;
    if (oldClient.left == w->client.left && oldClient.top == w->client.top)
        done.flags |= SWP_NOCLIENTMOVE;
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) || (flags & SWP_FRAMECHANGED) ||
        changed)
        WndSend(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return true;
}

} // namespace platform

using namespace platform;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    return WndSetPos(w, insertAfter, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

RECT minimizedRect(Wnd* w)
{
    int width = GetSystemMetrics(SM_CXMINIMIZED);
    int height = GetSystemMetrics(SM_CYMINIMIZED);
    if (w->minPosition.x != -1 || w->minPosition.y != -1)
        return RECT{w->minPosition.x, w->minPosition.y, w->minPosition.x + width, w->minPosition.y + height};
    RECT area;
    if (WndIsChild(w))
        area = RECT{0, 0, w->parent->client.right - w->parent->client.left,
                    w->parent->client.bottom - w->parent->client.top};
    else
        area = WndDesktop()->window;
    return RECT{area.left, area.bottom - height, area.left + width, area.bottom};
}

RECT maximizedRect(Wnd* w)
{
    if (WndIsChild(w)) {
        RECT r{0, 0, w->parent->client.right - w->parent->client.left,
               w->parent->client.bottom - w->parent->client.top};
        RECT insets = WndNonClientInsets(w->style & ~WS_MAXIMIZE, w->exStyle, false);
        return RECT{r.left - insets.left, r.top - insets.top, r.right + insets.right, r.bottom + insets.bottom};
    }
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    mmi.ptMaxPosition = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    if (!(w->style & WS_THICKFRAME)) {
        int fx = GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
        int fy = GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYDLGFRAME);
        mmi.ptMaxPosition.x += fx;
        mmi.ptMaxPosition.y += fy;
        mmi.ptMaxSize.x -= 2 * fx;
        mmi.ptMaxSize.y -= 2 * fy;
    }
    WndSend(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Changes between normal, minimised and maximised; returns the rectangle to take.
RECT changeState(Wnd* w, DWORD state)
{
    DWORD current = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    if (!current)
        w->normalRect = w->window;
    if (current == WS_MAXIMIZE && state == WS_MINIMIZE)
        w->restoreToMaximized = true;
    else if (state != WS_MINIMIZE)
        w->restoreToMaximized = false;
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | state;
    if (state == WS_MINIMIZE) {
        RECT r = minimizedRect(w);
        w->minPosition = POINT{r.left, r.top};
        return r;
    }
    if (state == WS_MAXIMIZE) {
        RECT r = maximizedRect(w);
        w->maxPosition = POINT{r.left, r.top};
        return r;
    }
    return w->normalRect;
}

// Owned windows go away while their owner is minimised and come back with it.
void showOwned(Wnd* owner, bool show)
{
    std::vector<HWND> owned;
    for (Wnd* c : WndDesktop()->children)
        if (c->owner == owner && (show ? c->hiddenWithOwner : (c->style & WS_VISIBLE) != 0))
            owned.push_back(c->handle);
    for (HWND h : owned) {
        Wnd* c = WndGet(h);
        if (!c)
            continue;
        c->hiddenWithOwner = !show;
        WndSend(c, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
        if ((c = WndGet(h)))
            WndSetPos(c, nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                          (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

} // namespace

BOOL ShowWindow(HWND hwnd, int cmd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !w->parent)
        return FALSE;
    bool wasVisible = w->style & WS_VISIBLE;
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    bool showing = true;
    RECT target = w->window;
    DWORD state = w->style & (WS_MINIMIZE | WS_MAXIMIZE);
    DWORD newState = state;
    bool activate = true;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        showing = false;
        activate = false;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        activate = false;
        newState = WS_MINIMIZE;
        break;
    case SW_MINIMIZE:
        activate = false;
        newState = WS_MINIMIZE;
        break;
    case SW_SHOWMINIMIZED: newState = WS_MINIMIZE; break;
    case SW_SHOWMAXIMIZED: newState = WS_MAXIMIZE; break;
    case SW_SHOWNOACTIVATE:
        activate = false;
        if (state == WS_MINIMIZE)
            newState = w->restoreToMaximized ? WS_MAXIMIZE : 0;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        newState = 0;
        break;
    case SW_RESTORE:
        newState = state == WS_MINIMIZE && w->restoreToMaximized ? WS_MAXIMIZE : 0;
        break;
    case SW_SHOW: break;
    case SW_SHOWNA: activate = false; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    if (newState != state) {
        target = changeState(w, newState);
        flags &= ~(SWP_NOSIZE | SWP_NOMOVE);
        flags |= SWP_FRAMECHANGED;
    }
    if (showing && !wasVisible) {
        WndSend(w, WM_SHOWWINDOW, TRUE, 0);
        flags |= SWP_SHOWWINDOW;
    } else if (!showing) {
        WndSend(w, WM_SHOWWINDOW, FALSE, 0);
        flags |= SWP_HIDEWINDOW;
    }
    if (!(w = WndGet(hwnd)))
        return wasVisible;
    if (!activate || WndIsChild(w) || newState == WS_MINIMIZE)
        flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    // A child shown by a command comes to the top; SW_SHOWNA (also the show at creation)
    // leaves it where it is, so children keep their creation order.
    if (WndIsChild(w) && showing && !wasVisible && cmd != SW_SHOWNA)
        flags &= ~SWP_NOZORDER;
    WndSetPos(w, HWND_TOP, target.left, target.top, target.right - target.left,
              target.bottom - target.top, flags);
    bool topLevel = (w = WndGet(hwnd)) && WndIsTopLevel(w);
    if (topLevel && newState == WS_MINIMIZE && state != WS_MINIMIZE)
        showOwned(w, false);
    if ((w = WndGet(hwnd)) && newState == WS_MINIMIZE && cmd == SW_MINIMIZE && WndActive() == w)
        passActivation(w);
    if (topLevel && (w = WndGet(hwnd)) && state == WS_MINIMIZE && newState != WS_MINIMIZE)
        showOwned(w, true);
    return wasVisible;
}

// ---------------------------------------------------------------------------------------------
// Deferred positioning: the batch is applied in order by EndDeferWindowPos.

namespace {
struct DeferBatch {
    std::vector<WINDOWPOS> items;
};
// The module's state: the open batches by handle, and the last handle given out.
struct DeferState {
    std::map<uintptr_t, DeferBatch> batches;
    uintptr_t lastBatch = 0x20000;
};

DeferState& deferState()
{
    static DeferState state;
    return state;
}

std::map<uintptr_t, DeferBatch>& batches()
{
    return deferState().batches;
}
} // namespace

HDWP BeginDeferWindowPos(int count)
{
    if (count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    uintptr_t id = deferState().lastBatch += 4;
    batches()[id].items.reserve(static_cast<size_t>(count));
    return reinterpret_cast<HDWP>(id);
}

HDWP DeferWindowPos(HDWP dwp, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto it = batches().find(reinterpret_cast<uintptr_t>(dwp));
    if (it == batches().end()) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return nullptr;
    }
    if (!WndCheck(hwnd)) {
        batches().erase(it);
        return nullptr;
    }
    for (WINDOWPOS& item : it->second.items)
        if (item.hwnd == hwnd) {
            item = WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags};
            return dwp;
        }
    it->second.items.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    return dwp;
}

BOOL EndDeferWindowPos(HDWP dwp)
{
    auto it = batches().find(reinterpret_cast<uintptr_t>(dwp));
    if (it == batches().end()) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return FALSE;
    }
    std::vector<WINDOWPOS> items = std::move(it->second.items);
    batches().erase(it);
    BOOL ok = TRUE;
    for (const WINDOWPOS& p : items)
        if (IsWindow(p.hwnd) && !SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags))
            ok = FALSE;
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Placement

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !placement)
        return FALSE;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
    if (!(w->style & WS_VISIBLE))
        placement->showCmd = SW_HIDE;
    else if (w->style & WS_MINIMIZE)
        placement->showCmd = SW_SHOWMINIMIZED;
    else if (w->style & WS_MAXIMIZE)
        placement->showCmd = SW_SHOWMAXIMIZED;
    else
        placement->showCmd = SW_SHOWNORMAL;
    placement->ptMinPosition = w->minPosition;
    placement->ptMaxPosition = w->maxPosition;
    placement->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->window;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !placement)
        return FALSE;
    if (placement->flags & WPF_SETMINPOSITION)
        w->minPosition = placement->ptMinPosition;
    w->maxPosition = placement->ptMaxPosition;
    w->restoreToMaximized = placement->flags & WPF_RESTORETOMAXIMIZED;
    const RECT& r = placement->rcNormalPosition;
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE))
        w->normalRect = r;
    else
        WndSetPos(w, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                  SWP_NOZORDER | SWP_NOACTIVATE);
    if (!IsWindow(hwnd))
        return FALSE;
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Rectangles and mapping

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    RECT insets = WndNonClientInsets(style, exStyle, menu);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = WndScreenWindow(w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Wnd* a = from ? WndCheck(from) : WndDesktop();
    Wnd* b = to ? WndCheck(to) : WndDesktop();
    if (!a || !b)
        return 0;
    POINT oa = WndClientOrigin(a);
    POINT ob = WndClientOrigin(b);
    int dx = oa.x - ob.x;
    int dy = oa.y - ob.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    SetLastError(NO_ERROR);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = WndClientOrigin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = WndClientOrigin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

namespace platform {

// The deepest visible window under a screen point, asking WM_NCHITTEST from the deepest
// candidate up; windows answering HTTRANSPARENT let the point through to those beneath.
Wnd* WndFromPoint(Wnd* parent, POINT pt, int* hit)
{
    for (Wnd* c : parent->children) {
        if (!(c->style & WS_VISIBLE))
            continue;
        RECT r = WndScreenWindow(c);
        if (!PtInRect(&r, pt))
            continue;
        if (WndIsChild(c) && (c->style & WS_DISABLED))
            continue;
        RECT client = WndScreenClient(c);
        if (PtInRect(&client, pt) && !(c->style & WS_MINIMIZE))
            if (Wnd* sub = WndFromPoint(c, pt, hit))
                return sub;
        int h = static_cast<int>(WndSend(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
        if (!WndGet(c->handle))
            return nullptr;
        if (h == HTTRANSPARENT)
            continue;
        if (hit)
            *hit = h;
        return c;
    }
    return nullptr;
}

} // namespace platform

HWND WindowFromPoint(POINT point)
{
    Wnd* w = WndFromPoint(WndDesktop(), point, nullptr);
    return H(w ? w : WndDesktop());
}

HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags)
{
    Wnd* p = WndCheck(parent);
    if (!p)
        return nullptr;
    RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!PtInRect(&client, point))
        return nullptr;
    POINT screen = point;
    ClientToScreen(parent, &screen);
    for (Wnd* c : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT))
            continue;
        RECT r = WndScreenWindow(c);
        if (PtInRect(&r, screen))
            return c->handle;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}
