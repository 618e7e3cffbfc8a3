// The scroll bars of a window's non-client area (WS_HSCROLL, WS_VSCROLL): their information,
// drawing and mouse tracking. The SB_CTL forms go to scroll bar controls as SBM_ messages.
#include "platform/window/wnd_internal.h"

#include "platform/gdi/gdi.h"

#include <algorithm>

namespace platform {

namespace {

ScrollBarState* barOf(Wnd* w, int bar)
{
    if (bar == SB_HORZ)
        return &w->hscroll;
    if (bar == SB_VERT)
        return &w->vscroll;
    return nullptr;
}

int arrowSize(int bar)
{
    return GetSystemMetrics(bar == SB_VERT ? SM_CYVSCROLL : SM_CXHSCROLL);
}

bool enabled(const ScrollBarState& s)
{
    const SCROLLINFO& i = s.info;
    return s.disabledArrows != ESB_DISABLE_BOTH && i.nMax > i.nMin &&
           (i.nPage == 0 || i.nPage <= static_cast<UINT>(i.nMax - i.nMin));
}

int maxPos(const SCROLLINFO& i)
{
    int page = i.nPage ? static_cast<int>(i.nPage) - 1 : 0;
    return std::max(i.nMin, i.nMax - page);
}

// The thumb's start and length along the bar, from the bar's start; length 0 when none.
void thumbGeometry(const ScrollBarState& s, int length, int bar, int* start, int* size)
{
    int arrow = arrowSize(bar);
    int track = length - 2 * arrow;
    *start = arrow;
    *size = 0;
    if (!enabled(s) || track < 8)
        return;
    const SCROLLINFO& i = s.info;
    int range = i.nMax - i.nMin + 1;
    int thumb = i.nPage ? std::max(MulDiv(track, static_cast<int>(i.nPage), range), 8)
                        : GetSystemMetrics(bar == SB_VERT ? SM_CYVTHUMB : SM_CXHTHUMB);
    thumb = std::min(thumb, track);
    int usable = maxPos(i) - i.nMin;
    int pos = i.nPos;
    *start = arrow + (usable > 0 ? MulDiv(track - thumb, pos - i.nMin, usable) : 0);
    *size = thumb;
}

// The rectangle of a bar in window coordinates, and its length along its axis.
int barLength(const RECT& r, int bar)
{
    return bar == SB_VERT ? r.bottom - r.top : r.right - r.left;
}

RECT partRect(const RECT& r, int bar, int from, int to)
{
    if (bar == SB_VERT)
        return RECT{r.left, r.top + from, r.right, r.top + to};
    return RECT{r.left + from, r.top, r.left + to, r.bottom};
}

void drawArrow(HDC dc, const RECT& r, int bar, bool first, bool pressed, bool active)
{
    WndDrawButtonFace(dc, r, pressed);
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0);
    int cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    HBRUSH brush = GetSysColorBrush(active ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // A triangle of four rows pointing along the bar.
    for (int i = 0; i < 4; ++i) {
        RECT line;
        int d = first ? i : 3 - i;
        if (bar == SB_VERT)
            line = RECT{cx - d, cy - 2 + i, cx + d + 1, cy - 1 + i};
        else
            line = RECT{cx - 2 + i, cy - d, cx - 1 + i, cy + d + 1};
        FillRect(dc, &line, brush);
    }
}

// Which part of the bar a point (window coordinates) is on.
int partAt(Wnd* w, int bar, POINT p)
{
    RECT r = WndScrollBarRect(w, bar);
    ScrollBarState& s = *barOf(w, bar);
    int along = bar == SB_VERT ? p.y - r.top : p.x - r.left;
    int length = barLength(r, bar);
    int arrow = arrowSize(bar);
    if (along < arrow)
        return SB_LINEUP;
    if (along >= length - arrow)
        return SB_LINEDOWN;
    int start, size;
    thumbGeometry(s, length, bar, &start, &size);
    if (size == 0)
        return -1;
    if (along < start)
        return SB_PAGEUP;
    if (along >= start + size)
        return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

void redrawBar(HWND hwnd, int bar)
{
    Wnd* w = WndGet(hwnd);
    if (!w || !WndReallyVisible(w))
        return;
    HDC dc = GetWindowDC(hwnd);
    WndScrollBarDraw(w, dc, bar);
    ReleaseDC(hwnd, dc);
}

// Shows or hides a bar; the client area changes, so the frame is recalculated.
void setShown(Wnd* w, int bar, bool show)
{
    ScrollBarState* s = barOf(w, bar);
    if (s->shown == show)
        return;
    s->shown = show;
    DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    w->style = show ? (w->style | bit) : (w->style & ~bit);
    WndSetPos(w, nullptr, 0, 0, 0, 0,
              SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

RECT WndScrollBarRect(Wnd* w, int bar)
{
    ScrollBarState* s = barOf(w, bar);
    if (!s || !s->shown)
        return RECT{0, 0, 0, 0};
    RECT c = WndClientInWindow(w);
    if (bar == SB_VERT)
        return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void WndScrollBarDraw(Wnd* w, HDC dc, int bar)
{
    RECT r = WndScrollBarRect(w, bar);
    if (IsRectEmpty(&r))
        return;
    ScrollBarState& s = *barOf(w, bar);
    int length = barLength(r, bar);
    int arrow = std::min(arrowSize(bar), length / 2);
    bool active = enabled(s);
    drawArrow(dc, partRect(r, bar, 0, arrow), bar, true, false,
              active && !(s.disabledArrows & ESB_DISABLE_LTUP));
    drawArrow(dc, partRect(r, bar, length - arrow, length), bar, false, false,
              active && !(s.disabledArrows & ESB_DISABLE_RTDN));
    RECT track = partRect(r, bar, arrow, length - arrow);
    WndFill(dc, track, COLOR_SCROLLBAR);
    int start, size;
    thumbGeometry(s, length, bar, &start, &size);
    if (size > 0)
        WndDrawButtonFace(dc, partRect(r, bar, start, start + size), false);
}

void WndScrollBarTrack(Wnd* w, int bar, POINT screen)
{
    HWND hwnd = w->handle;
    UINT msg = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    RECT ws = WndScreenWindow(w);
    POINT p{screen.x - ws.left, screen.y - ws.top};
    int part = partAt(w, bar, p);
    if (part < 0 || !enabled(*barOf(w, bar)))
        return;
    SetCapture(hwnd);
    MSG m{};
    if (part == SB_THUMBTRACK) {
        RECT r = WndScrollBarRect(w, bar);
        int start, size;
        thumbGeometry(*barOf(w, bar), barLength(r, bar), bar, &start, &size);
        int grab = (bar == SB_VERT ? p.y - r.top : p.x - r.left) - start;
        int pos = barOf(w, bar)->info.nPos;
        while (GetCapture() == hwnd && WndModalGet(&m, MSGF_SCROLLBAR)) {
            if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
                Wnd* cur = WndGet(hwnd);
                ScrollBarState& s = *barOf(cur, bar);
                RECT now = WndScrollBarRect(cur, bar);
                RECT sw = WndScreenWindow(cur);
                int along = (bar == SB_VERT ? m.pt.y - sw.top - now.top : m.pt.x - sw.left - now.left) - grab;
                int track = barLength(now, bar) - 2 * arrowSize(bar) - size;
                int usable = maxPos(s.info) - s.info.nMin;
                int newPos = track > 0 ? s.info.nMin + MulDiv(along - arrowSize(bar), usable, track) : s.info.nMin;
                newPos = std::clamp(newPos, s.info.nMin, maxPos(s.info));
                if (newPos != pos || m.message == WM_LBUTTONUP) {
                    pos = newPos;
                    s.info.nTrackPos = pos;
                    SendMessage(hwnd, msg, MAKEWPARAM(m.message == WM_LBUTTONUP ? SB_THUMBPOSITION : SB_THUMBTRACK, pos), 0);
                }
                if (m.message == WM_LBUTTONUP || !IsWindow(hwnd))
                    break;
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    } else {
        SendMessage(hwnd, msg, MAKEWPARAM(part, 0), 0);
        // Holding the button repeats: first after 400 ms, then every 100 ms.
        UINT_PTR timer = SetTimer(nullptr, 0, 400, nullptr);
        while (IsWindow(hwnd) && GetCapture() == hwnd && WndModalGet(&m, MSGF_SCROLLBAR)) {
            if (m.message == WM_LBUTTONUP)
                break;
            if (m.message == WM_MOUSEMOVE) {
                Wnd* cur = WndGet(hwnd);
                RECT sw = WndScreenWindow(cur);
                p = POINT{m.pt.x - sw.left, m.pt.y - sw.top};
                continue;
            }
            if (m.message == WM_TIMER && !m.hwnd && m.wParam == timer) {
                SetTimer(nullptr, timer, 100, nullptr);
                Wnd* cur = WndGet(hwnd);
                if (partAt(cur, bar, p) == part)
                    SendMessage(hwnd, msg, MAKEWPARAM(part, 0), 0);
                continue;
            }
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        KillTimer(nullptr, timer);
    }
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (IsWindow(hwnd))
        SendMessage(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

} // namespace platform

using namespace platform;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    Wnd* w = WndCheck(hwnd);
    ScrollBarState* s = w ? barOf(w, bar) : nullptr;
    if (!s || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SCROLLINFO& i = s->info;
    if (info->fMask & SIF_RANGE) {
        i.nMin = info->nMin;
        i.nMax = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        i.nPage = info->nPage;
    i.nPage = std::min<UINT>(i.nPage, static_cast<UINT>(i.nMax - i.nMin + 1));
    if (info->fMask & SIF_POS)
        i.nPos = info->nPos;
    i.nPos = std::clamp(i.nPos, i.nMin, maxPos(i));
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        bool usable = enabled(*s) || s->disabledArrows == ESB_DISABLE_BOTH;
        bool show = usable || ((info->fMask & SIF_DISABLENOSCROLL) && s->shown);
        if (show != s->shown) {
            setShown(w, bar, show);
            return i.nPos;
        }
    }
    if (redraw)
        redrawBar(hwnd, bar);
    return i.nPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    Wnd* w = WndCheck(hwnd);
    ScrollBarState* s = w ? barOf(w, bar) : nullptr;
    if (!s || !info) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SCROLLINFO& i = s->info;
    if (info->fMask & SIF_RANGE) {
        info->nMin = i.nMin;
        info->nMax = i.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = i.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = i.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = i.nTrackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    int old = GetScrollPos(hwnd, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE,
                                             static_cast<WPARAM>(minPos), maxPos));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    return WndGet(hwnd) ? (SetScrollInfo(hwnd, bar, &info, redraw), TRUE) : FALSE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos)
{
    if (minPos)
        *minPos = 0;
    if (maxPos)
        *maxPos = 0;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos),
                                             reinterpret_cast<LPARAM>(maxPos)));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    if (minPos)
        *minPos = info.nMin;
    if (maxPos)
        *maxPos = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (bar == SB_CTL)
        return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    if (bar == SB_HORZ || bar == SB_BOTH)
        setShown(w, SB_HORZ, show);
    if ((w = WndGet(hwnd)) && (bar == SB_VERT || bar == SB_BOTH))
        setShown(w, SB_VERT, show);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows)
{
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    Wnd* w = WndCheck(hwnd);
    if (!w)
        return FALSE;
    for (int b : {SB_HORZ, SB_VERT})
        if (bar == static_cast<UINT>(b) || bar == SB_BOTH) {
            barOf(w, b)->disabledArrows = arrows;
            redrawBar(hwnd, b);
        }
    return TRUE;
}
