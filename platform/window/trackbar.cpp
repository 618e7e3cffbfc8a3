// The track bar ("msctls_trackbar32"): a thumb on a sunken channel, moved by dragging, by
// clicks beside it (a page at a time, repeating while held) and by keys, with tick marks and a
// selected range. InitCommonControls registers the class.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr int kChannelThickness = 8; // a sunken edge of 2 around 4 inside
constexpr int kThumbLength = 10; // along the channel
constexpr int kThumbWidth = 20;  // across it
constexpr int kTickLength = 4;
constexpr int kMargin = 4;       // between the thumb's travel and the ends
constexpr long long kMaxAutoTicks = 4096;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400;
constexpr UINT kRepeatRate = 100;

struct TrackBar : Control {
    using Control::Control;
    int low = 0;
    int high = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    int tickFreq = 1;
    std::vector<int> ticks; // TBM_SETTIC marks between the ends
    int selStart = 0;
    int selEnd = 0;
    bool dragging = false;
    int dragOffset = 0;       // from the pointer to the thumb's centre
    int pageDirection = 0;    // -1 or 1 while a press beside the thumb repeats
    POINT pagePoint{0, 0};

    bool vertical() const { return (style() & TBS_VERT) != 0; }
};

RECT clientOf(const TrackBar& t)
{
    RECT r;
    GetClientRect(t.hwnd, &r);
    return r;
}

// The channel lies across the middle of the thumb's path; with TBS_TOP (TBS_LEFT) the ticks
// are on the other side, so the channel shifts away from them.
RECT channelRect(const TrackBar& t)
{
    RECT c = clientOf(t);
    DWORD style = t.style();
    bool both = (style & TBS_BOTH) != 0;
    bool before = (style & TBS_TOP) != 0;
    int across = t.vertical() ? c.right : c.bottom;
    int mid = both ? across / 2 : before ? across / 2 + kTickLength / 2 : across / 2 - kTickLength / 2;
    mid = std::max(mid, kThumbWidth / 2);
    int lo = mid - kChannelThickness / 2;
    if (t.vertical())
        return RECT{lo, c.top + kMargin, lo + kChannelThickness, c.bottom - kMargin};
    return RECT{c.left + kMargin, lo, c.right - kMargin, lo + kChannelThickness};
}

// The pixel along the channel of a position.
// The pixels along the channel where the thumb's centre stands at the minimum and maximum.
void travel(const TrackBar& t, int* from, int* to)
{
    RECT ch = channelRect(t);
    *from = (t.vertical() ? ch.top : ch.left) + kThumbLength / 2;
    *to = (t.vertical() ? ch.bottom : ch.right) - kThumbLength / 2;
}

int pixelOf(const TrackBar& t, int value)
{
    int from = 0, to = 0;
    travel(t, &from, &to);
    long long span = static_cast<long long>(t.high) - t.low;
    if (span <= 0 || to <= from)
        return from;
    return from + static_cast<int>((static_cast<long long>(value) - t.low) * (to - from) / span);
}

int valueAt(const TrackBar& t, int pixel)
{
    int from = 0, to = 0;
    travel(t, &from, &to);
    long long span = static_cast<long long>(t.high) - t.low;
    if (span <= 0 || to <= from)
        return t.low;
    long long offset = std::clamp(pixel, from, to) - from;
    // Round to the nearest position.
    return static_cast<int>(t.low + (offset * span + (to - from) / 2) / (to - from));
}

RECT thumbRect(const TrackBar& t)
{
    RECT ch = channelRect(t);
    int at = pixelOf(t, t.pos);
    if (t.vertical()) {
        int cx = (ch.left + ch.right) / 2;
        return RECT{cx - kThumbWidth / 2, at - kThumbLength / 2, cx - kThumbWidth / 2 + kThumbWidth, at - kThumbLength / 2 + kThumbLength};
    }
    int cy = (ch.top + ch.bottom) / 2;
    return RECT{at - kThumbLength / 2, cy - kThumbWidth / 2, at - kThumbLength / 2 + kThumbLength, cy - kThumbWidth / 2 + kThumbWidth};
}

int clampPos(const TrackBar& t, int pos)
{
    return std::clamp(pos, t.low, std::max(t.low, t.high));
}

void setPos(TrackBar& t, int pos)
{
    pos = clampPos(t, pos);
    if (pos != t.pos) {
        t.pos = pos;
        InvalidateRect(t.hwnd, nullptr, TRUE);
    }
}

void notifyScroll(TrackBar& t, int code)
{
    HWND target = t.notifyTarget();
    if (!target)
        return;
    WPARAM wParam = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? MAKEWPARAM(code, static_cast<WORD>(t.pos))
                                                                       : static_cast<WPARAM>(code);
    SendMessage(target, t.vertical() ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(t.hwnd));
}

// Moves by the user with `code`, then tells the parent; FALSE when the control went away.
bool moveBy(TrackBar& t, int code, int pos)
{
    HWND hwnd = t.hwnd;
    setPos(t, pos);
    notifyScroll(t, code);
    return IsWindow(hwnd) != FALSE;
}

std::vector<int> tickPositions(const TrackBar& t)
{
    std::vector<int> out{t.low, t.high};
    if (t.style() & TBS_AUTOTICKS) {
        // More ticks than pixels would only merge: the step grows to keep them apart.
        long long span = static_cast<long long>(t.high) - t.low;
        long long step = std::max<long long>({1, t.tickFreq, span / kMaxAutoTicks});
        for (long long v = static_cast<long long>(t.low) + step; v < t.high; v += step)
            out.push_back(static_cast<int>(v));
    }
    for (int v : t.ticks)
        out.push_back(v);
    return out;
}

void paintTrackBar(TrackBar& t, HDC dc)
{
    RECT c = clientOf(t);
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    RECT ch = channelRect(t);
    RECT channel = ch;
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
    DWORD style = t.style();
    if ((style & TBS_ENABLESELRANGE) && t.selEnd > t.selStart) {
        int a = pixelOf(t, std::max(t.selStart, t.low));
        int b = pixelOf(t, std::min(t.selEnd, t.high));
        RECT sel = t.vertical() ? RECT{channel.left, a, channel.right, b + 1} : RECT{a, channel.top, b + 1, channel.bottom};
        FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    if (!(style & TBS_NOTICKS)) {
        HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
        RECT thumb = thumbRect(t);
        bool both = (style & TBS_BOTH) != 0;
        bool before = both || (style & TBS_TOP);
        bool after = both || !(style & TBS_TOP);
        for (int v : tickPositions(t)) {
            if (v < t.low || v > t.high)
                continue;
            int at = pixelOf(t, v);
            if (t.vertical()) {
                if (before) {
                    RECT tick{thumb.left - 2 - kTickLength, at, thumb.left - 2, at + 1};
                    FillRect(dc, &tick, ink);
                }
                if (after) {
                    RECT tick{thumb.right + 2, at, thumb.right + 2 + kTickLength, at + 1};
                    FillRect(dc, &tick, ink);
                }
            } else {
                if (before) {
                    RECT tick{at, thumb.top - 2 - kTickLength, at + 1, thumb.top - 2};
                    FillRect(dc, &tick, ink);
                }
                if (after) {
                    RECT tick{at, thumb.bottom + 2, at + 1, thumb.bottom + 2 + kTickLength};
                    FillRect(dc, &tick, ink);
                }
            }
        }
    }
    if (!(style & TBS_NOTHUMB))
        CtlDrawFace(dc, thumbRect(t), t.dragging);
    if (GetFocus() == t.hwnd) {
        RECT focus = c;
        CtlDrawFocus(dc, focus);
    }
}

void pageStep(TrackBar& t)
{
    RECT thumb = thumbRect(t);
    int pointer = t.vertical() ? t.pagePoint.y : t.pagePoint.x;
    int thumbLo = t.vertical() ? thumb.top : thumb.left;
    int thumbHi = t.vertical() ? thumb.bottom : thumb.right;
    // The paging stops when the thumb reaches the pointer.
    if ((t.pageDirection < 0 && pointer >= thumbLo) || (t.pageDirection > 0 && pointer < thumbHi))
        return;
    int code = t.pageDirection < 0 ? TB_PAGEUP : TB_PAGEDOWN;
    moveBy(t, code, t.pos + t.pageDirection * t.page);
}

void endPress(TrackBar& t)
{
    HWND hwnd = t.hwnd;
    bool wasDragging = t.dragging;
    bool wasPaging = t.pageDirection != 0;
    t.dragging = false;
    t.pageDirection = 0;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (wasDragging) {
        InvalidateRect(hwnd, nullptr, TRUE);
        notifyScroll(t, TB_THUMBPOSITION);
        if (!IsWindow(hwnd))
            return;
    }
    if (wasDragging || wasPaging)
        notifyScroll(t, TB_ENDTRACK);
}

LRESULT trackHandler(TrackBar& t, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = t.hwnd;
    switch (msg) {
    case TBM_GETPOS: return t.pos;
    case TBM_GETRANGEMIN: return t.low;
    case TBM_GETRANGEMAX: return t.high;
    case TBM_SETPOS:
        setPos(t, static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        t.low = static_cast<short>(LOWORD(lParam));
        t.high = static_cast<short>(HIWORD(lParam));
        setPos(t, t.pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        (msg == TBM_SETRANGEMIN ? t.low : t.high) = static_cast<int>(lParam);
        setPos(t, t.pos);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETTIC: {
        int v = static_cast<int>(lParam);
        if (v <= t.low || v >= t.high)
            return FALSE;
        t.ticks.push_back(v);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TBM_GETTIC: {
        int i = static_cast<int>(wParam);
        return i >= 0 && i < static_cast<int>(t.ticks.size()) ? t.ticks[static_cast<size_t>(i)] : -1;
    }
    case TBM_CLEARTICS:
        t.ticks.clear();
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETNUMTICS: {
        if (t.style() & TBS_NOTICKS)
            return 0;
        return static_cast<LRESULT>(tickPositions(t).size());
    }
    case TBM_SETTICFREQ:
        t.tickFreq = std::max(1, static_cast<int>(wParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETSEL:
        t.selStart = static_cast<short>(LOWORD(lParam));
        t.selEnd = static_cast<short>(HIWORD(lParam));
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETSELSTART:
    case TBM_SETSELEND:
        (msg == TBM_SETSELSTART ? t.selStart : t.selEnd) = static_cast<int>(lParam);
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETSELSTART: return t.selStart;
    case TBM_GETSELEND: return t.selEnd;
    case TBM_CLEARSEL:
        t.selStart = t.selEnd = 0;
        if (wParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: {
        int old = t.page;
        t.page = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE: return t.page;
    case TBM_SETLINESIZE: {
        int old = t.line;
        t.line = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE: return t.line;
    case TBM_GETTHUMBRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = thumbRect(t);
        return 0;
    case TBM_GETCHANNELRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = channelRect(t);
        return 0;

    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT thumb = thumbRect(t);
        SetCapture(hwnd);
        if (PtInRect(&thumb, pt)) {
            t.dragging = true;
            t.dragOffset = t.vertical() ? pt.y - (thumb.top + thumb.bottom) / 2 : pt.x - (thumb.left + thumb.right) / 2;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        int along = t.vertical() ? pt.y : pt.x;
        int centre = t.vertical() ? (thumb.top + thumb.bottom) / 2 : (thumb.left + thumb.right) / 2;
        t.pageDirection = along < centre ? -1 : 1;
        t.pagePoint = pt;
        pageStep(t);
        if (IsWindow(hwnd))
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (t.dragging) {
            int along = t.vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            int pos = valueAt(t, along - t.dragOffset);
            if (pos != t.pos)
                moveBy(t, TB_THUMBTRACK, pos);
        } else if (t.pageDirection) {
            t.pagePoint = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && t.pageDirection) {
            SetTimer(hwnd, kRepeatTimer, kRepeatRate, nullptr);
            pageStep(t);
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            endPress(t);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd && (t.dragging || t.pageDirection))
            endPress(t);
        return 0;
    case WM_KEYDOWN: {
        // Up and left move towards the minimum (for a vertical bar, up is the top).
        int code = -1, pos = t.pos;
        switch (wParam) {
        case VK_LEFT:
        case VK_UP: code = TB_LINEUP; pos -= t.line; break;
        case VK_RIGHT:
        case VK_DOWN: code = TB_LINEDOWN; pos += t.line; break;
        case VK_PRIOR: code = TB_PAGEUP; pos -= t.page; break;
        case VK_NEXT: code = TB_PAGEDOWN; pos += t.page; break;
        case VK_HOME: code = TB_TOP; pos = t.low; break;
        case VK_END: code = TB_BOTTOM; pos = t.high; break;
        default: return 0;
        }
        if (moveBy(t, code, pos))
            notifyScroll(t, TB_ENDTRACK);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: return CtlPaint(t, paintTrackBar);
    default: return CtlDefault(&t, hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK TrackBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<TrackBar>(hwnd, msg, wParam, lParam, trackHandler);
}

} // namespace platform
