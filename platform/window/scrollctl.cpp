// The "ScrollBar" class: horizontal and vertical scroll bar controls (SBM_ messages; WM_HSCROLL
// and WM_VSCROLL to the parent with the control's handle) and size boxes / size grips that
// size their top-level window.
#include "platform/window/control_internal.h"
#include "platform/window/wnd_internal.h"

#include <algorithm>

namespace platform {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400; // ms before a held arrow or page repeats
constexpr UINT kRepeatRate = 100;
constexpr int kMinThumb = 8;

struct ScrollCtl : Control {
    using Control::Control;
    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    UINT disabledArrows = 0;
    CtlPress press;
    int part = -1;        // the part being pressed (an SB_ code)
    int grab = 0;         // pointer offset into the thumb while dragging it
    bool focused = false;

    bool vertical() const { return (style() & SBS_VERT) != 0; }
    bool sizeBox() const { return (style() & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }
};

int lastPos(const SCROLLINFO& i)
{
    int page = i.nPage ? static_cast<int>(i.nPage) - 1 : 0;
    return std::max(i.nMin, i.nMax - page);
}

bool usable(const ScrollCtl& s)
{
    return s.disabledArrows != ESB_DISABLE_BOTH && s.info.nMax > s.info.nMin && IsWindowEnabled(s.hwnd);
}

// Lengths along the bar: the whole bar, each arrow, and the thumb's start and size (0 when
// there is no thumb).
struct Geometry {
    int length = 0;
    int arrow = 0;
    int thumbStart = 0;
    int thumbSize = 0;
};

Geometry geometry(const ScrollCtl& s)
{
    RECT r;
    GetClientRect(s.hwnd, &r);
    Geometry g;
    g.length = s.vertical() ? r.bottom : r.right;
    int breadth = s.vertical() ? r.right : r.bottom;
    g.arrow = std::min(breadth, g.length / 2);
    int track = g.length - 2 * g.arrow;
    g.thumbStart = g.arrow;
    if (!usable(s) || track < kMinThumb)
        return g;
    const SCROLLINFO& i = s.info;
    int range = i.nMax - i.nMin + 1;
    int thumb = i.nPage ? std::max(MulDiv(track, static_cast<int>(i.nPage), range), kMinThumb) : std::min(breadth, track);
    thumb = std::min(thumb, track);
    int span = lastPos(i) - i.nMin;
    g.thumbStart = g.arrow + (span > 0 ? MulDiv(track - thumb, i.nPos - i.nMin, span) : 0);
    g.thumbSize = thumb;
    return g;
}

RECT partRect(const ScrollCtl& s, int from, int to)
{
    RECT r;
    GetClientRect(s.hwnd, &r);
    if (s.vertical())
        return RECT{r.left, from, r.right, to};
    return RECT{from, r.top, to, r.bottom};
}

int partAt(const ScrollCtl& s, POINT p)
{
    Geometry g = geometry(s);
    int along = s.vertical() ? p.y : p.x;
    if (along < g.arrow)
        return SB_LINEUP;
    if (along >= g.length - g.arrow)
        return SB_LINEDOWN;
    if (g.thumbSize == 0)
        return -1;
    if (along < g.thumbStart)
        return SB_PAGEUP;
    if (along >= g.thumbStart + g.thumbSize)
        return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

RECT rectOfPart(const ScrollCtl& s, int part)
{
    Geometry g = geometry(s);
    switch (part) {
    case SB_LINEUP: return partRect(s, 0, g.arrow);
    case SB_LINEDOWN: return partRect(s, g.length - g.arrow, g.length);
    case SB_PAGEUP: return partRect(s, g.arrow, g.thumbStart);
    case SB_PAGEDOWN: return partRect(s, g.thumbStart + g.thumbSize, g.length - g.arrow);
    default: return partRect(s, g.thumbStart, g.thumbStart + g.thumbSize);
    }
}

void drawGrip(HDC dc, const RECT& r)
{
    WndFill(dc, r, COLOR_BTNFACE);
    // Three pairs of diagonal lines in the bottom-right corner.
    for (int k = 0; k < 3; ++k) {
        for (int d = 0; d < 2; ++d) {
            int offset = 3 + k * 4 + d;
            int colour = d == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
            for (int i = 0; i < offset && i < r.right - r.left && i < r.bottom - r.top; ++i) {
                RECT px{r.right - offset + i, r.bottom - 1 - i, r.right - offset + i + 1, r.bottom - i};
                WndFill(dc, px, colour);
            }
        }
    }
}

void paint(ScrollCtl& s, HDC dc)
{
    RECT client;
    GetClientRect(s.hwnd, &client);
    if (s.sizeBox()) {
        if (s.style() & SBS_SIZEGRIP)
            drawGrip(dc, client);
        else
            WndFill(dc, client, COLOR_BTNFACE);
        return;
    }
    Geometry g = geometry(s);
    bool active = usable(s);
    CtlArrow first = s.vertical() ? CtlArrow::Up : CtlArrow::Left;
    CtlArrow second = s.vertical() ? CtlArrow::Down : CtlArrow::Right;
    bool pressedUp = s.press.tracking && s.press.inside && s.part == SB_LINEUP;
    bool pressedDown = s.press.tracking && s.press.inside && s.part == SB_LINEDOWN;
    RECT up = partRect(s, 0, g.arrow);
    RECT down = partRect(s, g.length - g.arrow, g.length);
    CtlDrawFace(dc, up, pressedUp);
    CtlDrawArrowGlyph(dc, up, first, active && !(s.disabledArrows & ESB_DISABLE_LTUP));
    CtlDrawFace(dc, down, pressedDown);
    CtlDrawArrowGlyph(dc, down, second, active && !(s.disabledArrows & ESB_DISABLE_RTDN));
    RECT track = partRect(s, g.arrow, g.length - g.arrow);
    FillRect(dc, &track, CtlColor(s, dc, WM_CTLCOLORSCROLLBAR));
    if (s.press.tracking && s.press.inside && (s.part == SB_PAGEUP || s.part == SB_PAGEDOWN)) {
        RECT pressed = rectOfPart(s, s.part);
        WndFill(dc, pressed, COLOR_3DDKSHADOW);
    }
    if (g.thumbSize > 0) {
        RECT thumb = partRect(s, g.thumbStart, g.thumbStart + g.thumbSize);
        CtlDrawFace(dc, thumb, false);
        if (s.focused)
            CtlDrawFocus(dc, thumb);
    }
}

void send(ScrollCtl& s, int code, int pos = 0)
{
    if (HWND target = s.notifyTarget())
        SendMessage(target, s.vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                    reinterpret_cast<LPARAM>(s.hwnd));
}

int setInfo(ScrollCtl& s, const SCROLLINFO& in, bool redraw)
{
    SCROLLINFO& i = s.info;
    if (in.fMask & SIF_RANGE) {
        i.nMin = in.nMin;
        i.nMax = std::max(in.nMin, in.nMax);
    }
    if (in.fMask & SIF_PAGE)
        i.nPage = in.nPage;
    i.nPage = std::min<UINT>(i.nPage, static_cast<UINT>(i.nMax - i.nMin + 1));
    if (in.fMask & SIF_POS)
        i.nPos = in.nPos;
    i.nPos = std::clamp(i.nPos, i.nMin, lastPos(i));
    if (redraw)
        InvalidateRect(s.hwnd, nullptr, TRUE);
    return i.nPos;
}

// The position for the thumb's start at `along` pixels.
int positionAt(const ScrollCtl& s, int along)
{
    Geometry g = geometry(s);
    int track = g.length - 2 * g.arrow - g.thumbSize;
    int span = lastPos(s.info) - s.info.nMin;
    int pos = track > 0 ? s.info.nMin + MulDiv(along - g.arrow, span, track) : s.info.nMin;
    return std::clamp(pos, s.info.nMin, lastPos(s.info));
}

void mouseDown(ScrollCtl& s, POINT p)
{
    HWND hwnd = s.hwnd;
    if (s.sizeBox()) {
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        HWND top = GetAncestor(hwnd, GA_ROOT);
        if (top && (GetWindowLong(top, GWL_STYLE) & WS_THICKFRAME))
            SendMessage(top, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(screen.x, screen.y));
        return;
    }
    if ((s.style() & WS_TABSTOP) && GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return;
    }
    int part = usable(s) ? partAt(s, p) : -1;
    if (part < 0)
        return;
    if ((part == SB_LINEUP && (s.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == SB_LINEDOWN && (s.disabledArrows & ESB_DISABLE_RTDN)))
        return;
    s.part = part;
    s.press.start(hwnd, rectOfPart(s, part));
    if (part == SB_THUMBTRACK) {
        s.grab = (s.vertical() ? p.y : p.x) - geometry(s).thumbStart;
        s.info.nTrackPos = s.info.nPos;
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    send(s, part);
    if (IsWindow(hwnd))
        SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
}

void mouseMove(ScrollCtl& s, POINT p)
{
    if (!s.press.tracking)
        return;
    if (s.part == SB_THUMBTRACK) {
        int pos = positionAt(s, (s.vertical() ? p.y : p.x) - s.grab);
        if (pos != s.info.nTrackPos) {
            s.info.nTrackPos = pos;
            send(s, SB_THUMBTRACK, pos);
        }
        return;
    }
    if (s.press.move(p))
        InvalidateRect(s.hwnd, nullptr, FALSE);
}

void mouseUp(ScrollCtl& s)
{
    if (!s.press.tracking)
        return;
    HWND hwnd = s.hwnd;
    KillTimer(hwnd, kRepeatTimer);
    int part = s.part;
    s.press.finish(hwnd);
    s.part = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (part == SB_THUMBTRACK)
        send(s, SB_THUMBPOSITION, s.info.nTrackPos);
    if (IsWindow(hwnd))
        send(s, SB_ENDSCROLL);
}

void repeat(ScrollCtl& s)
{
    if (!s.press.tracking || s.part == SB_THUMBTRACK) {
        KillTimer(s.hwnd, kRepeatTimer);
        return;
    }
    SetTimer(s.hwnd, kRepeatTimer, kRepeatRate, nullptr);
    // A page press repeats only while the pointer is over the part as it now lies.
    s.press.part = rectOfPart(s, s.part);
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(s.hwnd, &p);
    if (s.press.inside && partAt(s, p) == s.part)
        send(s, s.part);
}

void keyDown(ScrollCtl& s, int vk)
{
    int code;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: code = SB_LINEUP; break;
    case VK_DOWN:
    case VK_RIGHT: code = SB_LINEDOWN; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return;
    }
    HWND hwnd = s.hwnd;
    send(s, code);
    if (IsWindow(hwnd))
        send(s, SB_ENDSCROLL);
}

// Bars and size boxes with an alignment style take the standard thickness at one side of the
// rectangle they were created with.
void align(ScrollCtl& s, const CREATESTRUCT* cs)
{
    DWORD style = static_cast<DWORD>(cs->style);
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int cy = GetSystemMetrics(SM_CYHSCROLL);
    RECT r{cs->x, cs->y, cs->x + cs->cx, cs->y + cs->cy};
    bool first = (style & SBS_TOPALIGN) != 0;
    bool last = (style & SBS_BOTTOMALIGN) != 0;
    if (!first && !last)
        return;
    if (s.sizeBox()) {
        r = first ? RECT{r.left, r.top, r.left + cx, r.top + cy} : RECT{r.right - cx, r.bottom - cy, r.right, r.bottom};
    } else if (style & SBS_VERT) {
        r = first ? RECT{r.left, r.top, r.left + cx, r.bottom} : RECT{r.right - cx, r.top, r.right, r.bottom};
    } else {
        r = first ? RECT{r.left, r.top, r.right, r.top + cy} : RECT{r.left, r.bottom - cy, r.right, r.bottom};
    }
    SetWindowPos(s.hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT scrollMessage(ScrollCtl& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = s.hwnd;
    switch (msg) {
    case WM_CREATE: align(s, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: return CtlPaint(s, paint);
    case WM_SETCURSOR:
        if (s.sizeBox() && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
            return TRUE;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: mouseDown(s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_MOUSEMOVE: mouseMove(s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP: mouseUp(s); return 0;
    case WM_CAPTURECHANGED:
        if (s.press.tracking && reinterpret_cast<HWND>(lParam) != hwnd)
            mouseUp(s);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer)
            repeat(s);
        return 0;
    case WM_KEYDOWN: keyDown(s, static_cast<int>(wParam)); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focused = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case SBM_SETPOS: {
        int old = s.info.nPos;
        SCROLLINFO in{sizeof(in), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        setInfo(s, in, lParam != 0);
        return old;
    }
    case SBM_GETPOS: return s.info.nPos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s.info.nPos;
        SCROLLINFO in{sizeof(in), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        setInfo(s, in, msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        if (wParam)
            *reinterpret_cast<LPINT>(wParam) = s.info.nMin;
        if (lParam)
            *reinterpret_cast<LPINT>(lParam) = s.info.nMax;
        return TRUE;
    case SBM_ENABLE_ARROWS:
        s.disabledArrows = static_cast<UINT>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case SBM_SETSCROLLINFO:
        if (!lParam)
            return s.info.nPos;
        return setInfo(s, *reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: {
        auto* out = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!out)
            return FALSE;
        if (out->fMask & SIF_RANGE) {
            out->nMin = s.info.nMin;
            out->nMax = s.info.nMax;
        }
        if (out->fMask & SIF_PAGE)
            out->nPage = s.info.nPage;
        if (out->fMask & SIF_POS)
            out->nPos = s.info.nPos;
        if (out->fMask & SIF_TRACKPOS)
            out->nTrackPos = s.info.nTrackPos;
        return TRUE;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    default: return CtlDefault(&s, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ScrollBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<ScrollCtl>(hwnd, msg, wParam, lParam, scrollMessage);
}

} // namespace platform
