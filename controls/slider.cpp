#include "controls/slider.h"

#include "controls/buddyedit.h"
#include "foundation/look3d.h"
#include "foundation/res.h"
#include "foundation/uiutil.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <strings.h>

namespace {

BOOL isVerticalSlider(HWND hwnd)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & SLS_VERTICAL) != 0;
}

// Up to the minimum first, then down to the maximum: a minimum above the maximum gives it.
int clampSliderPos(const SliderState& s, long long value)
{
    if (value < s.minimum)
        value = s.minimum;
    if (value > s.maximum)
        value = s.maximum;
    return static_cast<int>(value);
}

// The nearest multiple of the step, halves upward.
long long snapToStep(long long r, int step)
{
    if (step <= 1)
        return r;
    long long twice = 2LL * step;
    long long n = 2 * r + step;
    long long q = n / twice;
    if (n % twice != 0 && n < 0)
        --q;
    return q * step;
}

struct SliderMeasures {
    int bx4;
    int by8;
    int eh;
};

SliderMeasures sliderMeasures()
{
    SIZE units{0, 0};
    UiGetDialogBaseUnits(&units);
    return SliderMeasures{units.cx, units.cy, units.cy * 12 / 8};
}

// Track and groove from the client rectangle; buddyWidth is the horizontal buddy's width.
void layoutSlider(HWND hwnd, SliderState* s, DWORD style, int buddyWidth, RECT* buddyRect)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    *buddyRect = rc;
    s->track = rc;
    SliderMeasures m = sliderMeasures();
    BOOL vertical = (style & SLS_VERTICAL) != 0;
    if (!(style & SLS_NOBUDDYROOM)) {
        if (vertical) {
            int gap = m.by8 * 6 / 8;
            if (style & SLS_BUDDYLEFT) {
                buddyRect->bottom = rc.top + m.eh;
                s->track.top = rc.top + m.eh + gap;
            } else {
                buddyRect->top = rc.bottom - m.eh;
                s->track.bottom = rc.bottom - m.eh - gap;
            }
        } else {
            int gap = m.bx4 * 6 / 4;
            buddyRect->top += 2;
            if (style & SLS_BUDDYRIGHT) {
                buddyRect->left = rc.right - buddyWidth;
                s->track.right = rc.right - buddyWidth - gap;
            } else {
                buddyRect->right = rc.left + buddyWidth;
                s->track.left = rc.left + buddyWidth + gap;
            }
        }
    }
    int a = s->thumbHalfLength;
    const RECT& t = s->track;
    if (!vertical) {
        int h = rc.bottom - rc.top;
        int inset = (h - h / 3) / 2;
        s->groove = RECT{t.left + a, t.top + inset - 1, t.right - a, t.bottom - inset};
    } else {
        int thickness = (m.by8 * 12 / 7) / 3;
        int side = (t.right - thickness) / 2 + 1;
        s->groove = RECT{t.left + side - 1, t.top + a + 1, t.right - side, t.bottom - a - 1};
    }
}

// The value under a point, measured from the left or from the top.
double sliderValueAt(const SliderState& s, BOOL vertical, int x, int y)
{
    int a = s.thumbHalfLength;
    int span = vertical ? s.track.bottom - 2 * a - s.track.top : s.track.right - 2 * a - s.track.left;
    if (span == 0)
        return s.minimum;
    double perPixel = static_cast<double>(s.maximum - s.minimum) / span;
    return s.minimum + perPixel * (vertical ? y - a - s.track.top : x - a - s.track.left);
}

// Stores the position and repaints the old and new thumb at once; with withText the buddy
// shows the stored position.
void applySliderPos(HWND hwnd, SliderState* s, long long value, bool withText)
{
    BOOL vertical = isVerticalSlider(hwnd);
    RECT before;
    SliderThumbRect(*s, vertical, &before);
    if (vertical)
        InflateRect(&before, 1, 2);
    else
        InflateRect(&before, 2, 1);
    s->position = clampSliderPos(*s, value);
    RECT after;
    SliderThumbRect(*s, vertical, &after);
    InflateRect(&after, 1, 1);
    InvalidateRect(hwnd, &before, TRUE);
    InvalidateRect(hwnd, &after, TRUE);
    UpdateWindow(hwnd);
    if (withText && s->buddy)
        CtlSetBuddyNumber(s->buddy, s->position);
}

// A quarter of the range as automatic ticks (argument -1), a given interval, or no change.
void setTickInterval(SliderState* s, int interval)
{
    int range = s->maximum - s->minimum;
    if (interval >= 0 || range < 4) {
        s->tickInterval = interval;
        s->automaticTicks = 0;
    } else if (interval == -1) {
        s->tickInterval = range / 4;
        s->automaticTicks = 1;
    }
}

void sliderPress(HWND hwnd, SliderState* s, int x, int y)
{
    POINT p{x, y};
    if (!PtInRect(&s->track, p))
        return;
    s->dragging = 1;
    SetCapture(hwnd);
    SetFocus(hwnd);
    BOOL vertical = isVerticalSlider(hwnd);
    RECT thumb;
    SliderThumbRect(*s, vertical, &thumb);
    if (PtInRect(&thumb, p))
        return;
    // Worked in position units for both orientations, so that a vertical slider's thumb moves
    // towards the click as a horizontal one's does.
    double measured = sliderValueAt(*s, vertical, x, y);
    float v = static_cast<float>(vertical ? s->maximum + s->minimum - measured : measured);
    long long pos = s->position;
    long long r = pos < v ? static_cast<long long>(std::ceil(v)) : static_cast<long long>(std::floor(v));
    r = snapToStep(r, s->step);
    if (pos < v) {
        if (r != pos + 1 && r - 1 >= s->minimum)
            r -= s->step;
    } else if (v < pos) {
        if (r != pos - 1 && r + 1 <= s->maximum)
            r += s->step;
    }
    int next = clampSliderPos(*s, r);
    if (next != s->position)
        applySliderPos(hwnd, s, next, true);
    CtlNotifyParent(hwnd, 0);
}

void sliderDrag(HWND hwnd, SliderState* s, int x, int y)
{
    BOOL vertical = isVerticalSlider(hwnd);
    long long r = static_cast<long long>(std::floor(sliderValueAt(*s, vertical, x, y) + 0.5));
    int next = clampSliderPos(*s, snapToStep(r, s->step));
    if (vertical)
        next = s->maximum + s->minimum - next;
    if (next != s->position)
        applySliderPos(hwnd, s, next, true);
    s->focused = 1;
    CtlNotifyParent(hwnd, 0);
}

void sliderRelease(HWND hwnd, SliderState* s)
{
    s->dragging = 0;
    RECT thumb;
    SliderThumbRect(*s, isVerticalSlider(hwnd), &thumb);
    InvalidateRect(hwnd, &thumb, TRUE);
    UpdateWindow(hwnd);
    CtlNotifyParent(hwnd, 0);
    if (IsWindow(hwnd))
        ReleaseCapture();
}

void sliderKeyDown(HWND hwnd, SliderState* s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) {
        CtlPassKeyToParent(hwnd, msg, wParam, lParam);
        if (IsWindow(hwnd))
            applySliderPos(hwnd, s, s->position, true);
        return;
    }
    long long value;
    if (CtlStepKeyValue(wParam, s->position, s->step, s->minimum, s->maximum, &value))
        applySliderPos(hwnd, s, value, true);
}

// A key released in the buddy: the typed number becomes the position unless it is a beginning
// of a number at or above a positive minimum.
void sliderTyped(HWND hwnd, SliderState* s, HWND buddy)
{
    char text[16];
    int length = CtlGetBuddyText(buddy, text);
    if (length == 0)
        return;
    int typed = CtlParseNumber(text);
    if (s->minimum > 0 && typed >= 0 && typed < s->minimum) {
        if (CtlDecimalLength(typed) != length)
            CtlSetBuddyNumber(buddy, typed);
        return;
    }
    int value = clampSliderPos(*s, typed);
    s->position = value;
    bool outside = typed < s->minimum || typed > s->maximum;
    if ((outside && !(text[0] == '-' && value == s->maximum)) || CtlDecimalLength(value) != length)
        CtlSetBuddyNumber(buddy, value);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    CtlNotifyParent(hwnd, 0);
}

LRESULT CALLBACK sliderBuddyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND slider = GetParent(hwnd);
    SliderState* s = CtlGetRecord<SliderState>(slider);
    switch (msg) {
    case WM_KEYDOWN:
        if (CtlIsBuddyControlKey(wParam)) {
            SendMessage(slider, msg, wParam, lParam);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam != VK_TAB && s)
            sliderTyped(slider, s, hwnd);
        break;
    case WM_KILLFOCUS:
        if (s)
            applySliderPos(slider, s, s->position, true);
        break;
    default:
        break;
    }
    return CtlBuddyCallEdit(hwnd, msg, wParam, lParam);
}

// The dotted look of a dragged or disabled thumb: highlight pixels on alternate rows (or
// columns), shifted by one between neighbours.
void paintThumbDots(HDC dc, const RECT& t, BOOL vertical, COLORREF colour)
{
    if (!vertical) {
        for (int x = t.left + 2; x <= t.right - 2; ++x)
            for (int y = t.top + ((x - t.left) % 2 == 0 ? 3 : 2); y < t.bottom - 1; y += 2)
                SetPixel(dc, x, y, colour);
    } else {
        for (int y = t.top + 2; y <= t.bottom - 2; ++y)
            for (int x = t.left + ((y - t.top) % 2 == 0 ? 3 : 2); x <= t.right - 4; x += 2)
                SetPixel(dc, x, y, colour);
    }
}

void paintSlider(HWND hwnd, SliderState* s)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    BOOL vertical = (style & SLS_VERTICAL) != 0;
    {
        UiSysPens pens;
        DcSelect brush(dc, UiGetFaceBrush());
        DcSelect pen(dc, pens.shadow);
        HGDIOBJ black = GetStockObject(BLACK_PEN);
        const RECT& g = s->groove;
        RECT t;
        SliderThumbRect(*s, vertical, &t);
        int a = s->thumbHalfLength;
        bool dotted = s->dragging || !IsWindowEnabled(hwnd);
        int ticks = SliderTickCount(*s, style);
        if (!vertical) {
            int L = g.left, T = g.top, R = g.right;
            UiPolyline(dc, pens.shadow, {{L, T + 2}, {L, T}, {R, T}});
            UiPolyline(dc, black, {{L + 1, T + 1}, {R, T + 1}});
            UiPolyline(dc, pens.face, {{L + 1, T + 2}, {R - 1, T + 2}});
            UiPolyline(dc, pens.highlight, {{L, T + 3}, {R, T + 3}, {R, T - 1}});
            RECT fill{t.left + 1, t.top + 1, t.right - 1, t.bottom};
            FillRect(dc, &fill, UiGetFaceBrush());
            if (dotted)
                paintThumbDots(dc, t, FALSE, GetSysColor(COLOR_BTNHIGHLIGHT));
            UiPolyline(dc, pens.highlight, {{t.left + a, t.bottom}, {t.left, t.bottom - a}, {t.left, t.top}, {t.right, t.top}});
            UiPolyline(dc, black, {{t.right, t.top}, {t.right, t.bottom - a}, {t.left + a - 1, t.bottom + 1}});
            UiPolyline(dc, pens.shadow, {{t.left + a, t.bottom - 1}, {t.right - 1, t.bottom - a}, {t.right - 1, t.top}});
            int y = t.bottom + 2;
            if (!(style & SLS_NOTICKS) && ticks >= 2 && ps.rcPaint.bottom > y) {
                double spacing = static_cast<double>(R - L) / (ticks - 1);
                if (spacing < 2) {
                    spacing = 2;
                    ticks = (R - L) / 2 + 1;
                }
                UiPolyline(dc, pens.text, {{L, y}, {L, y + 4}});
                for (int i = 1; i <= ticks - 2; ++i) {
                    int x = L + static_cast<int>(spacing * i);
                    UiPolyline(dc, pens.text, {{x, y}, {x, y + 3}});
                }
                UiPolyline(dc, pens.text, {{R, y}, {R, y + 4}});
            }
        } else {
            int L = g.left, T = g.top, B = g.bottom;
            UiPolyline(dc, pens.shadow, {{L + 2, B}, {L, B}, {L, T}});
            UiPolyline(dc, black, {{L + 1, B - 1}, {L + 1, T}});
            UiPolyline(dc, pens.face, {{L + 2, B - 1}, {L + 2, T + 1}});
            UiPolyline(dc, pens.highlight, {{L + 3, B}, {L + 3, T}, {L - 1, T}});
            RECT fill{t.left + 1, t.top + 1, t.right - 3, t.bottom - 1};
            FillRect(dc, &fill, UiGetFaceBrush());
            if (dotted)
                paintThumbDots(dc, t, TRUE, GetSysColor(COLOR_BTNHIGHLIGHT));
            UiPolyline(dc, pens.highlight, {{t.right, t.top + a}, {t.right - a, t.top}, {t.left, t.top}, {t.left, t.bottom}});
            UiPolyline(dc, black, {{t.left, t.bottom}, {t.right - a, t.bottom}, {t.right + 1, t.top + a - 1}});
            UiPolyline(dc, pens.shadow, {{t.right - 1, t.top + a}, {t.right - a, t.bottom - 1}, {t.left, t.bottom - 1}});
            int x = t.right + 2;
            if (!(style & SLS_NOTICKS) && ticks >= 2 && ps.rcPaint.right > x) {
                double spacing = static_cast<double>(B - T) / (ticks - 1);
                if (spacing < 2) {
                    spacing = 2;
                    ticks = (B - T) / 2 + 1;
                }
                UiPolyline(dc, pens.text, {{x, T}, {x + 4, T}});
                for (int i = 1; i <= ticks - 2; ++i) {
                    int y = T + static_cast<int>(spacing * i);
                    UiPolyline(dc, pens.text, {{x, y}, {x + 3, y}});
                }
                UiPolyline(dc, pens.text, {{x, B}, {x + 4, B}});
            }
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT createSlider(HWND hwnd, const CREATESTRUCT* cs)
{
    SliderState* s = new (std::nothrow) SliderState;
    if (!s)
        return -1;
    SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    DWORD style = static_cast<DWORD>(cs->style);
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (style & SLS_VERTICAL) {
        int eh = sliderMeasures().eh;
        s->thumbHalfLength = MulDiv(eh, 4, 20);
        s->thumbHalfWidth = MulDiv(eh, 6, 20);
    } else {
        int h = rc.bottom - rc.top;
        s->thumbHalfLength = MulDiv(h, 4, 23);
        s->thumbHalfWidth = MulDiv(h, 6, 23);
    }
    RECT buddyRect;
    layoutSlider(hwnd, s, style, CtlBuddyTextSize(nullptr, s->minimum, s->maximum).cx, &buddyRect);
    if (style & (SLS_BUDDYRIGHT | SLS_BUDDYLEFT)) {
        s->buddy = CtlCreateBuddy(hwnd, WS_EX_CLIENTEDGE, buddyRect, cs->hInstance, sliderBuddyProc);
        if (!s->buddy) {
            SetWindowLongPtr(hwnd, 0, 0);
            delete s;
            return -1;
        }
        CtlSetBuddyNumber(s->buddy, s->position);
    }
    return 0;
}

LRESULT CALLBACK sliderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CREATE)
        return createSlider(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
    SliderState* s = CtlGetRecord<SliderState>(hwnd);
    if (!s)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        SetWindowLongPtr(hwnd, 0, 0);
        delete s;
        return 0;
    case WM_PAINT:
        paintSlider(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        sliderPress(hwnd, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (s->dragging)
            sliderDrag(hwnd, s, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        sliderRelease(hwnd, s);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        sliderKeyDown(hwnd, s, msg, wParam, lParam);
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    if (CtlBuddyControlMessage(hwnd, msg, wParam, lParam, &s->focused, s->buddy, TRUE, 0, &result))
        return result;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

SliderState* SliderGetState(HWND hwnd)
{
    char name[32];
    if (!hwnd || !GetClassName(hwnd, name, sizeof(name)) || strcasecmp(name, SLIDER_CLASS) != 0)
        return nullptr;
    return CtlGetRecord<SliderState>(hwnd);
}

void SliderThumbRect(const SliderState& s, BOOL vertical, RECT* rect)
{
    const RECT& g = s.groove;
    const RECT& t = s.track;
    long long p = clampSliderPos(s, s.position);
    long long range = static_cast<long long>(s.maximum) - s.minimum;
    int a = s.thumbHalfLength;
    int w = s.thumbHalfWidth;
    if (!vertical) {
        int x = range == 0 ? g.right : static_cast<int>(g.left + (g.right - g.left) * (p - s.minimum) / range);
        int y = (t.top + t.bottom) / 2;
        rect->left = std::max<LONG>(t.left, x - a);
        rect->right = std::min<LONG>(t.right, x + a);
        rect->top = std::max<LONG>(t.top, y - w - 2);
        rect->bottom = std::min<LONG>(t.bottom - 5, y + w);
    } else {
        int y = range == 0 ? g.bottom : static_cast<int>(g.top + (s.maximum - p) * (g.bottom - g.top) / range);
        int x = (t.left + t.right) / 2;
        rect->left = std::max<LONG>(t.left, x - w - 2);
        rect->right = std::min<LONG>(t.right, x + w);
        rect->top = std::max<LONG>(t.top, y - a);
        rect->bottom = std::min<LONG>(t.bottom, y + a);
    }
}

int SliderTickCount(const SliderState& s, DWORD style)
{
    int range = s.maximum - s.minimum;
    if ((style & SLS_TICKEVERYSTEP) && !s.automaticTicks)
        return range / s.step + 1;
    if (s.tickInterval == 0)
        return 0;
    return range / s.tickInterval + 1;
}

void SliderSetRange(HWND dialog, int id, int minimum, int maximum, int step, int position)
{
    HWND hwnd = GetDlgItem(dialog, id);
    SliderState* s = SliderGetState(hwnd);
    if (!s)
        return;
    DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    s->step = step > 0 ? step : 1;
    s->minimum = minimum;
    s->maximum = maximum;
    s->position = clampSliderPos(*s, position);
    setTickInterval(s, (style & SLS_TICKEVERYSTEP) ? step : -1);
    if (!(style & SLS_VERTICAL) && s->buddy) {
        int width = CtlBuddyTextSize(s->buddy, minimum, maximum).cx;
        RECT client;
        GetClientRect(s->buddy, &client);
        if (width != client.right - client.left) {
            RECT buddyRect;
            layoutSlider(hwnd, s, style, width, &buddyRect);
            MoveWindow(s->buddy, buddyRect.left, buddyRect.top, buddyRect.right - buddyRect.left,
                       buddyRect.bottom - buddyRect.top, TRUE);
        }
    }
    CtlInvalidateInParent(hwnd, TRUE, 0);
    // The parent paints its part first, so that a parent that does not clip its children cannot
    // paint over the slider afterwards; a parent that clips them does not pass its invalidation
    // on to the slider.
    UpdateWindow(GetParent(hwnd));
    InvalidateRect(hwnd, nullptr, TRUE);
    applySliderPos(hwnd, s, s->position, true);
}

void SliderSetPos(HWND dialog, int id, int position)
{
    HWND hwnd = GetDlgItem(dialog, id);
    SliderState* s = SliderGetState(hwnd);
    if (s)
        applySliderPos(hwnd, s, position, true);
}

int SliderGetPos(HWND dialog, int id)
{
    SliderState* s = SliderGetState(GetDlgItem(dialog, id));
    return s ? clampSliderPos(*s, s->position) : 0;
}

ATOM SliderRegister()
{
    WNDCLASS wc{};
    wc.style = CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = sliderWndProc;
    wc.cbWndExtra = sizeof(SliderState*);
    wc.hInstance = ResGetResourceInstance();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = SLIDER_CLASS;
    return RegisterClass(&wc);
}

void SliderUnregister()
{
    UnregisterClass(SLIDER_CLASS, ResGetResourceInstance());
}
