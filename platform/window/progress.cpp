// The progress bar ("msctls_progress32"): a position within a range, drawn as a sunken well
// filled in proportion, in blocks or (PBS_SMOOTH) as one bar. InitCommonControls registers the
// class.
#include "platform/window/commctrl_internal.h"
#include "platform/window/control_internal.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

constexpr int kInset = 1; // between the sunken edge and the bar
constexpr int kBlockGap = 2;

struct Progress : Control {
    using Control::Control;
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF background = CLR_DEFAULT;

    bool vertical() const { return (style() & PBS_VERTICAL) != 0; }
};

// Sets the position (kept within the range) and returns the previous one.
int setPos(Progress& p, int pos)
{
    int old = p.pos;
    pos = std::clamp(pos, std::min(p.low, p.high), std::max(p.low, p.high));
    if (pos != p.pos) {
        p.pos = pos;
        InvalidateRect(p.hwnd, nullptr, FALSE);
    }
    return old;
}

LRESULT setRange(Progress& p, int low, int high)
{
    LRESULT old = MAKELONG(static_cast<WORD>(p.low), static_cast<WORD>(p.high));
    p.low = low;
    p.high = high;
    setPos(p, p.pos);
    InvalidateRect(p.hwnd, nullptr, FALSE);
    return old;
}

LRESULT setColour(Progress& p, COLORREF* slot, COLORREF colour)
{
    COLORREF old = *slot;
    *slot = colour;
    InvalidateRect(p.hwnd, nullptr, FALSE);
    return static_cast<LRESULT>(old);
}

COLORREF colourOr(COLORREF colour, int sysColour)
{
    return colour == CLR_DEFAULT ? GetSysColor(sysColour) : colour;
}

void fill(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void paintProgress(Progress& p, HDC dc)
{
    RECT client;
    GetClientRect(p.hwnd, &client);
    RECT well = client;
    DrawEdge(dc, &well, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    fill(dc, well, colourOr(p.background, COLOR_BTNFACE));
    InflateRect(&well, -kInset, -kInset);
    long long span = static_cast<long long>(p.high) - p.low;
    if (span <= 0 || well.right <= well.left || well.bottom <= well.top)
        return;
    bool vertical = p.vertical();
    int length = vertical ? well.bottom - well.top : well.right - well.left;
    int filled = static_cast<int>((static_cast<long long>(p.pos) - p.low) * length / span);
    COLORREF colour = colourOr(p.bar, COLOR_HIGHLIGHT);
    if (p.style() & PBS_SMOOTH) {
        RECT r = vertical ? RECT{well.left, well.bottom - filled, well.right, well.bottom}
                          : RECT{well.left, well.top, well.left + filled, well.bottom};
        fill(dc, r, colour);
        return;
    }
    // Blocks two thirds as long as the bar is thick; only whole blocks are drawn, except that a
    // full bar fills to the end.
    int thickness = vertical ? well.right - well.left : well.bottom - well.top;
    int block = std::max(2, thickness * 2 / 3);
    for (int at = 0; at < filled; at += block + kBlockGap) {
        int end = std::min(at + block, length);
        if (at + block > filled && filled < length)
            break;
        RECT r = vertical ? RECT{well.left, well.bottom - end, well.right, well.bottom - at}
                          : RECT{well.left + at, well.top, well.left + end, well.bottom};
        fill(dc, r, colour);
    }
}

LRESULT progressHandler(Progress& p, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case PBM_SETRANGE: return setRange(p, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case PBM_SETRANGE32: return setRange(p, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE: {
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) {
            range->iLow = p.low;
            range->iHigh = p.high;
        }
        return wParam ? p.low : p.high;
    }
    case PBM_SETPOS: return setPos(p, static_cast<int>(wParam));
    case PBM_GETPOS: return p.pos;
    case PBM_DELTAPOS:
        return setPos(p, static_cast<int>(std::clamp<long long>(static_cast<long long>(p.pos) + static_cast<int>(wParam), INT32_MIN, INT32_MAX)));
    case PBM_SETSTEP: {
        int old = p.step;
        p.step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning of the range.
        long long next = static_cast<long long>(p.pos) + p.step;
        if (next > std::max(p.low, p.high) || next < std::min(p.low, p.high))
            next = p.low + (next - p.low) % std::max<long long>(1, static_cast<long long>(p.high) - p.low);
        return setPos(p, static_cast<int>(next));
    }
    case PBM_SETBARCOLOR: return setColour(p, &p.bar, static_cast<COLORREF>(lParam));
    case PBM_SETBKCOLOR: return setColour(p, &p.background, static_cast<COLORREF>(lParam));
    case WM_PAINT: return CtlPaint(p, paintProgress);
    default: return CtlDefault(&p, p.hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT CALLBACK ProgressWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CtlDispatch<Progress>(hwnd, msg, wParam, lParam, progressHandler);
}

} // namespace platform
