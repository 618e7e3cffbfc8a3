// Painting: update regions, WM_PAINT and WM_ERASEBKGND, window DCs on the shared screen surface
// clipped to visible regions, scrolling, WM_SETREDRAW and LockWindowUpdate.
//
// There is no backing store: every window draws straight into the one screen surface, so what
// a window draws outside WM_PAINT (XOR tracking through GetDC) stays until something repaints
// it, exactly as on the original.
#include "platform/window/testhooks.h"
#include "platform/window/wnd_internal.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/window/display.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {

namespace {

struct DcRecord {
    HWND hwnd;
    bool own; // the CS_OWNDC window's DC, kept until the window goes
};

struct PaintState {
    std::map<HDC, DcRecord> dcs;
    std::map<HWND, HDC> ownDcs;
    HWND locked = nullptr;
    bool dirty = true; // something may have drawn on the screen since it was last shown
    std::chrono::steady_clock::time_point lastPresent{}; // when the screen was last shown
};

PaintState& paintState()
{
    static PaintState s;
    return s;
}

RECT windowBounds(const Wnd* w)
{
    return RECT{0, 0, w->window.right - w->window.left, w->window.bottom - w->window.top};
}

bool lockedOut(Wnd* w)
{
    Wnd* locked = WndGet(paintState().locked);
    return locked && (locked == w || WndIsDescendant(locked, w));
}

bool needsPaint(const Wnd* w)
{
    RECT client = WndClientInWindow(w);
    return w->internalPaint || w->framePending || w->update.overlaps(client);
}

void paintNow(Wnd* w, bool children)
{
    HWND h = w->handle;
    if (WndReallyVisible(w) && needsPaint(w))
        WndSend(w, WM_PAINT, 0, 0);
    if (!children || !(w = WndGet(h)))
        return;
    std::vector<HWND> list;
    for (Wnd* c : w->children)
        list.push_back(c->handle);
    for (HWND c : list)
        if (Wnd* cw = WndGet(c))
            paintNow(cw, true);
}

} // namespace

void WndRedraw(Wnd* w, const RegionData* screenRegion, UINT flags)
{
    if (!WndReallyVisible(w))
        return;
    for (const Wnd* p = w; p; p = p->parent)
        if (p->redrawOff)
            return;
    RECT screenWindow = WndScreenWindow(w);
    RegionData area(windowBounds(w));
    if (screenRegion) {
        RegionData local(*screenRegion);
        local.offset(-screenWindow.left, -screenWindow.top);
        area.intersect(local);
    }
    if (!(flags & RDW_FRAME))
        area.intersect(RegionData(WndClientInWindow(w)));
    if (flags & RDW_INVALIDATE) {
        if (area.kind() != NULLREGION) {
            w->update.combine(w->update, area, RGN_OR);
            if (flags & RDW_ERASE)
                w->erasePending = true;
            RECT client = WndClientInWindow(w);
            RegionData outside;
            outside.combine(area, RegionData(client), RGN_DIFF);
            if ((flags & RDW_FRAME) && outside.kind() != NULLREGION)
                w->framePending = true;
        }
    } else if (flags & RDW_VALIDATE) {
        w->update.combine(w->update, area, RGN_DIFF);
        if (flags & RDW_NOFRAME)
            w->framePending = false;
        if (w->update.kind() == NULLREGION)
            w->erasePending = false;
        if (flags & RDW_NOERASE)
            w->erasePending = false;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;

    bool children = (flags & RDW_ALLCHILDREN) ||
                    (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
    if (children) {
        RegionData childArea(area);
        childArea.offset(screenWindow.left, screenWindow.top);
        UINT childFlags = (flags & ~(RDW_UPDATENOW | RDW_ERASENOW)) | RDW_FRAME;
        for (Wnd* c : w->children)
            WndRedraw(c, &childArea, childFlags);
    }
    if (flags & RDW_UPDATENOW)
        paintNow(w, children);
    else if (flags & RDW_ERASENOW)
        WndPaintFrameNow(w);
}

void WndExposeScreen(const RegionData& screenRegion)
{
    WndRedraw(WndDesktop(), &screenRegion, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

Wnd* WndFindPaint(Wnd* filter)
{
    // Parents paint before their children, so children end up on top.
    std::vector<Wnd*> stack{WndDesktop()};
    DWORD thread = WndDesktop()->threadId;
    (void)thread;
    while (!stack.empty()) {
        Wnd* w = stack.back();
        stack.pop_back();
        if (!(w->style & WS_VISIBLE))
            continue;
        if (needsPaint(w) && (!filter || w == filter || WndIsDescendant(filter, w)))
            return w;
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

void WndPaintFrameNow(Wnd* w)
{
    HWND h = w->handle;
    if (w->framePending) {
        w->framePending = false;
        WndSend(w, WM_NCPAINT, 1, 0);
        if (!(w = WndGet(h)))
            return;
    }
    if (w->erasePending) {
        w->erasePending = false;
        HDC dc = GetDCEx(h, nullptr, DCX_USESTYLE);
        WndSend(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(h, dc);
    }
}

void WndPaintForget(Wnd* w)
{
    PaintState& s = paintState();
    for (auto it = s.dcs.begin(); it != s.dcs.end();) {
        if (it->second.hwnd == w->handle) {
            DeleteDC(it->first);
            it = s.dcs.erase(it);
        } else {
            ++it;
        }
    }
    s.ownDcs.erase(w->handle);
    if (s.locked == w->handle)
        s.locked = nullptr;
}

void WndMarkScreenDirty()
{
    paintState().dirty = true;
}

void WndPresent()
{
    DisplayDriver* driver = WinGetDisplayDriver();
    PaintState& s = paintState();
    // DCs still held (own DCs, tracking DCs) may draw at any time.
    if (!driver || (!s.dirty && s.dcs.empty()))
        return;
    s.dirty = false;
    s.lastPresent = std::chrono::steady_clock::now();
    driver->present();
}

} // namespace platform

using namespace platform;

// ---------------------------------------------------------------------------------------------
// Device contexts

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags)
{
    Wnd* w = hwnd ? WndCheck(hwnd) : WndDesktop();
    if (!w)
        return nullptr;
    // The screen's DC (no window) draws over every window.
    if (!hwnd)
        flags &= ~(DCX_USESTYLE | DCX_CLIPCHILDREN);
    if (flags & DCX_USESTYLE) {
        if ((w->style & WS_CLIPCHILDREN) && !(flags & DCX_WINDOW))
            flags |= DCX_CLIPCHILDREN;
        if (w->style & WS_CLIPSIBLINGS)
            flags |= DCX_CLIPSIBLINGS;
        if (w->cls->style & CS_PARENTDC)
            flags |= DCX_PARENTCLIP;
    }
    RegionData visible = WndVisibleRegion(w, flags);
    if (lockedOut(w) && !(flags & DCX_LOCKWINDOWUPDATE))
        visible = RegionData();
    if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
        if (RegionObject* rgn = RegionFromHandle(clip)) {
            if (flags & DCX_INTERSECTRGN)
                visible.intersect(rgn->data());
            else
                visible.combine(visible, rgn->data(), RGN_DIFF);
        }
    }
    RECT origin = (flags & DCX_WINDOW) ? WndScreenWindow(w) : WndScreenClient(w);
    WndMarkScreenDirty();
    auto region = std::make_shared<RegionData>(visible);
    PaintState& s = paintState();
    if ((w->cls->style & CS_OWNDC) && !(flags & DCX_CACHE)) {
        auto own = s.ownDcs.find(w->handle);
        if (own != s.ownDcs.end()) {
            DeviceContext* dc = DcFromHandle(own->second);
            dc->setOrigin(POINT{origin.left, origin.top});
            dc->setVisibleRegion(region);
            return own->second;
        }
        HDC dc = DcCreateSurfaceDC(WinScreenSurface(), POINT{origin.left, origin.top}, region);
        s.ownDcs[w->handle] = dc;
        s.dcs[dc] = DcRecord{w->handle, true};
        return dc;
    }
    HDC dc = DcCreateSurfaceDC(WinScreenSurface(), POINT{origin.left, origin.top}, region);
    s.dcs[dc] = DcRecord{w->handle, false};
    return dc;
}

HDC GetDC(HWND hwnd)
{
    return GetDCEx(hwnd, nullptr, DCX_USESTYLE);
}

HDC GetWindowDC(HWND hwnd)
{
    return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_USESTYLE);
}

int ReleaseDC(HWND, HDC hdc)
{
    PaintState& s = paintState();
    auto it = s.dcs.find(hdc);
    if (it == s.dcs.end())
        return 0;
    s.dirty = true;
    if (!it->second.own) {
        DeleteDC(hdc);
        s.dcs.erase(it);
    }
    return 1;
}

namespace platform {

namespace {
std::vector<WinTestPaintRecord>& paintRecords()
{
    static std::vector<WinTestPaintRecord> records;
    return records;
}
} // namespace

const std::vector<WinTestPaintRecord>& WinTestPaints()
{
    return paintRecords();
}

void WinTestClearPaints()
{
    paintRecords().clear();
}

} // namespace platform

HWND WindowFromDC(HDC hdc)
{
    PaintState& s = paintState();
    auto it = s.dcs.find(hdc);
    return it == s.dcs.end() ? nullptr : it->second.hwnd;
}

// ---------------------------------------------------------------------------------------------
// Painting

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    Wnd* w = WndCheck(hwnd);
    if (!w || !ps)
        return nullptr;
    std::memset(ps, 0, sizeof(*ps));
    WndCaretHideForPaint(w);
    if (w->framePending) {
        w->framePending = false;
        WndSend(w, WM_NCPAINT, 1, 0);
        if (!(w = WndGet(hwnd)))
            return nullptr;
    }
    RECT clientInWindow = WndClientInWindow(w);
    RegionData paint(w->update);
    paint.intersect(RegionData(clientInWindow));
    bool erase = w->erasePending;
    w->update = RegionData();
    w->erasePending = false;
    w->internalPaint = false;

    RECT screenWindow = WndScreenWindow(w);
    RegionData screenPaint(paint);
    screenPaint.offset(screenWindow.left, screenWindow.top);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    RegionFromHandle(clip)->data() = screenPaint;
    HDC dc = GetDCEx(hwnd, clip, DCX_USESTYLE | DCX_INTERSECTRGN);
    DeleteObject(clip);

    paint.offset(-clientInWindow.left, -clientInWindow.top);
    ps->hdc = dc;
    ps->rcPaint = paint.kind() == NULLREGION ? RECT{0, 0, 0, 0} : paint.box();
    platform::paintRecords().push_back(platform::WinTestPaintRecord{hwnd, ps->rcPaint});
    if (erase) {
        ps->fErase = WndSend(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
        // A window that does not clip its children has just erased over them; the children
        // under the erased part paint again after it, so that they stay on top even when one
        // of them painted itself since the region became invalid.
        w = WndGet(hwnd);
        if (w && !(w->style & WS_CLIPCHILDREN))
            for (Wnd* c : w->children)
                WndRedraw(c, &screenPaint, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (ps)
        ReleaseDC(hwnd, ps->hdc);
    if (Wnd* w = WndGet(hwnd))
        WndCaretShowAfterPaint(w);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    Wnd* w = hwnd ? WndCheck(hwnd) : WndDesktop();
    if (!w)
        return FALSE;
    // Rectangle and region are in client coordinates (window coordinates for the desktop).
    RECT origin = WndScreenClient(w);
    RegionData area;
    const RegionData* pass = nullptr;
    if (region) {
        RegionObject* rgn = RegionFromHandle(region);
        if (!rgn)
            return FALSE;
        area = rgn->data();
        area.offset(origin.left, origin.top);
        pass = &area;
    } else if (rect) {
        RECT r = *rect;
        OffsetRect(&r, origin.left, origin.top);
        area = RegionData(r);
        pass = &area;
    }
    WndRedraw(w, pass, flags);
    return TRUE;
}

namespace {
// Invalidating no window means the whole screen: every window with its frame.
UINT invalidateFlags(HWND hwnd, BOOL erase)
{
    return RDW_INVALIDATE | (erase ? RDW_ERASE : 0) | (hwnd ? 0 : RDW_ALLCHILDREN | RDW_FRAME);
}
} // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    return RedrawWindow(hwnd, rect, nullptr, invalidateFlags(hwnd, erase));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    return RedrawWindow(hwnd, nullptr, region, invalidateFlags(hwnd, erase));
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    return RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL UpdateWindow(HWND hwnd)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    paintNow(w, true);
    // A screen drawn directly shows what was painted at once. The display shows the screen
    // when the program waits; painting done in the middle of long work (a start-up that shows
    // its welcome screen and goes on loading) reaches the display at the latest a tenth of a
    // second after it was last shown.
    constexpr auto kLongestUnshown = std::chrono::milliseconds(100);
    if (std::chrono::steady_clock::now() - paintState().lastPresent >= kLongestUnshown)
        WndPresent();
    return TRUE;
}

namespace {
RegionData clientUpdate(Wnd* w)
{
    RECT client = WndClientInWindow(w);
    RegionData r(w->update);
    r.intersect(RegionData(client));
    r.offset(-client.left, -client.top);
    return r;
}
} // namespace

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    RegionData r = clientUpdate(w);
    if (rect)
        *rect = r.kind() == NULLREGION ? RECT{0, 0, 0, 0} : r.box();
    if (erase && r.kind() != NULLREGION)
        WndPaintFrameNow(w);
    return r.kind() != NULLREGION;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Wnd* w = WndCheck(hwnd);
    RegionObject* rgn = RegionFromHandle(region);
    if (!w || !rgn)
        return ERROR;
    rgn->data() = clientUpdate(w);
    if (erase && rgn->data().kind() != NULLREGION)
        WndPaintFrameNow(w);
    return rgn->data().kind();
}

BOOL LockWindowUpdate(HWND hwnd)
{
    PaintState& s = paintState();
    if (hwnd) {
        if (s.locked && IsWindow(s.locked))
            return FALSE;
        if (!WndCheck(hwnd))
            return FALSE;
        s.locked = hwnd;
        return TRUE;
    }
    HWND was = s.locked;
    s.locked = nullptr;
    // Whatever the locked window would have drawn is drawn now.
    if (Wnd* w = WndGet(was))
        WndRedraw(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Scrolling

namespace {

// Moves the pixels of `dest` (screen coordinates) from dest - (dx, dy).
void copyScreenPixels(const RegionData& dest, int dx, int dy)
{
    std::shared_ptr<Surface> screen = WinScreenSurface();
    if (dest.kind() == NULLREGION || screen->bitCount() != 32)
        return;
    RECT box = dest.box();
    OffsetRect(&box, -dx, -dy);
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    std::vector<uint32_t> copy(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        int sy = box.top + y;
        if (sy < 0 || sy >= screen->height())
            continue;
        for (int x = 0; x < width; ++x) {
            int sx = box.left + x;
            if (sx >= 0 && sx < screen->width())
                copy[static_cast<size_t>(y) * width + x] = screen->getPixel(sx, sy);
        }
    }
    for (const RECT& r : dest.rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                screen->setPixel(x, y, copy[static_cast<size_t>(y - dy - box.top) * width + (x - dx - box.left)]);
    WndMarkScreenDirty();
}

} // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clipRect, HRGN update,
                   LPRECT updateRect, UINT flags)
{
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return ERROR;
    RECT client{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    RECT area = client;
    if (scroll)
        IntersectRect(&area, scroll, &client);
    if (clipRect)
        IntersectRect(&area, &area, clipRect);
    POINT origin = WndClientOrigin(w);

    HideCaret(hwnd);
    RegionData source(area);
    source.offset(origin.x, origin.y);
    source.intersect(WndVisibleRegion(w, DCX_CLIPSIBLINGS));
    RegionData dest(source);
    dest.offset(dx, dy);
    dest.intersect(source);
    copyScreenPixels(dest, dx, dy);

    // What was to be repainted in the area moves with the pixels.
    RECT clientInWindow = WndClientInWindow(w);
    RegionData areaInWindow(area);
    areaInWindow.offset(clientInWindow.left, clientInWindow.top);
    RegionData pending(w->update);
    pending.intersect(areaInWindow);
    if (pending.kind() != NULLREGION) {
        w->update.combine(w->update, pending, RGN_DIFF);
        pending.offset(dx, dy);
        pending.intersect(areaInWindow);
        w->update.combine(w->update, pending, RGN_OR);
    }

    RegionData uncovered(area);
    uncovered.offset(origin.x, origin.y);
    uncovered.combine(uncovered, dest, RGN_DIFF);

    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> children;
        for (Wnd* c : w->children) {
            RECT r = c->window;
            OffsetRect(&r, -w->client.left, -w->client.top);
            RECT overlap;
            if (!scroll || IntersectRect(&overlap, &r, scroll))
                children.push_back(c->handle);
        }
        for (HWND c : children)
            if (Wnd* cw = WndGet(c)) {
                RECT r = cw->window;
                WndSetPos(cw, nullptr, r.left + dx, r.top + dy, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
                if ((cw = WndGet(c)))
                    WndRedraw(cw, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
        if (!(w = WndGet(hwnd)))
            return ERROR;
    }

    if (flags & SW_INVALIDATE)
        WndRedraw(w, &uncovered, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) |
                                     ((flags & SW_SCROLLCHILDREN) ? RDW_ALLCHILDREN : 0));
    uncovered.offset(-origin.x, -origin.y);
    if (update)
        if (RegionObject* rgn = RegionFromHandle(update))
            rgn->data() = uncovered;
    if (updateRect)
        *updateRect = uncovered.kind() == NULLREGION ? RECT{0, 0, 0, 0} : uncovered.box();
    ShowCaret(hwnd);
    return uncovered.kind();
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != ERROR;
}
