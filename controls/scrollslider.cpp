#include "controls/scrollslider.h"

#include "controls/buddyedit.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/window/controls.h"
#include "platform/window/resload.h"
#include "platform/window/window.h"

#include <algorithm>

namespace {

// What every scroll slider shares: the marker bitmap and the grab offset of the drag under way.
struct ScrollSliderModule {
    // Shared by all scroll sliders: the marker images and the offset of the last press from the
    // marker's centre.
    HBITMAP markerBitmap = nullptr;
    int grabOffset = 0;
};

ScrollSliderModule& scrollSliderModule()
{
    static ScrollSliderModule state;
    return state;
}

// Raster operation: destination OR (pattern AND NOT source).
constexpr DWORD ROP_DPSNAO = 0x00BA0B09;

bool noWindow(HWND hwnd)
{
    if (hwnd && IsWindow(hwnd))
        return false;
    MessageBeep(MB_OK);
    return true;
}

int value(HWND hwnd, int index)
{
    return static_cast<int>(GetWindowLong(hwnd, index));
}

BOOL isVerticalScrollSlider(HWND hwnd)
{
    return (GetWindowLong(hwnd, GWL_STYLE) & SSS_VERTICAL) != 0;
}

ScrollSliderMetrics measure(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    return ScrollSliderMeasure(isVerticalScrollSlider(hwnd), rc.right - rc.left, rc.bottom - rc.top);
}

long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The ramp's rectangle on the paint rectangle (client area less its last row or column).
RECT rampRect(const RECT& rc, BOOL vertical, const ScrollSliderMetrics& m)
{
    if (vertical)
        return RECT{rc.left, rc.top + m.margin, m.rampExtent, rc.bottom - m.margin};
    return RECT{rc.left + m.margin, rc.top, rc.right - m.margin, m.rampExtent};
}

// The marker's place along the axis for a position (its centre).
int markerCentre(HWND hwnd, int position)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    BOOL vertical = isVerticalScrollSlider(hwnd);
    ScrollSliderMetrics m = measure(hwnd);
    RECT ramp = rampRect(rc, vertical, m);
    long long minimum = value(hwnd, SSV_MINIMUM);
    long long range = value(hwnd, SSV_MAXIMUM) - minimum;
    if (range <= 0)
        return vertical ? ramp.bottom : ramp.left;
    if (vertical)
        return static_cast<int>(ramp.top + (ramp.bottom - ramp.top) * (value(hwnd, SSV_MAXIMUM) - position) / range - 1);
    return static_cast<int>(ramp.left + (ramp.right - ramp.left) * (position - minimum) / range);
}

RECT markerRect(HWND hwnd, int position)
{
    ScrollSliderMetrics m = measure(hwnd);
    int c = markerCentre(hwnd, position);
    if (isVerticalScrollSlider(hwnd))
        return RECT{m.rampExtent + 2, c - m.margin, m.rampExtent + 2 + m.across, c - m.margin + m.along};
    return RECT{c - m.margin, m.rampExtent + 2, c - m.margin + m.along, m.rampExtent + 2 + m.across};
}

COLORREF mixColour(COLORREF from, COLORREF to, int k)
{
    auto channel = [k](int a, int b) { return (a * (39 - k) + b * k) / 39; };
    return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
               channel(GetBValue(from), GetBValue(to)));
}

// The hue conversion at half lightness and full saturation, in thousandths.
int hueLevel(int x)
{
    if (x < 0)
        x += 3600;
    else if (x >= 3600)
        x -= 3600;
    if (x < 600)
        return 1000 * x / 600;
    if (x < 1800)
        return 1000;
    if (x < 2400)
        return 1000 * (2400 - x) / 600;
    return 0;
}

COLORREF hueColour(int h)
{
    return RGB(hueLevel(h + 1200) * 255 / 1000, hueLevel(h - 1200) * 255 / 1000, hueLevel(h) * 255 / 1000);
}

void fillSolid(HDC dc, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (brush)
        DeleteObject(brush);
}

void fillTriangle(HDC dc, POINT a, POINT b, POINT c, int stock)
{
    POINT points[3] = {a, b, c};
    DcSelect brush(dc, GetStockObject(stock == WHITE_BRUSH ? WHITE_BRUSH : BLACK_BRUSH));
    DcSelect pen(dc, GetStockObject(stock == WHITE_BRUSH ? WHITE_PEN : BLACK_PEN));
    Polygon(dc, points, 3);
}

// The band k of 40 along a length: its start and its length.
void band(int length, int k, int* start, int* size)
{
    *start = k * length / 40;
    *size = length / 40 + 1;
}

void paintBands(HDC dc, const RECT& in, bool alongX, COLORREF (*colourOf)(int k, void* context), void* context)
{
    int length = alongX ? in.right - in.left : in.bottom - in.top;
    HRGN clip = CreateRectRgn(in.left, in.top, in.right, in.bottom);
    {
        DcSave saved(dc);
        SelectClipRgn(dc, clip);
        for (int k = 0; k < 40; ++k) {
            int start;
            int size;
            band(length, k, &start, &size);
            RECT r = alongX ? RECT{in.left + start, in.top, in.left + start + size, in.bottom}
                            : RECT{in.left, in.top + start, in.right, in.top + start + size};
            fillSolid(dc, r, colourOf(k, context));
        }
    }
    DeleteObject(clip);
}

struct RampColours {
    COLORREF from;
    COLORREF to;
    bool reversed; // vertical: the end colour at the top
};

COLORREF twoColourBand(int k, void* context)
{
    const RampColours& c = *static_cast<RampColours*>(context);
    return c.reversed ? mixColour(c.to, c.from, k) : mixColour(c.from, c.to, k);
}

COLORREF hueBand(int k, void* context)
{
    bool vertical = *static_cast<bool*>(context);
    return hueColour(vertical ? 3600 * (39 - k) / 39 : 3600 * k / 39);
}

COLORREF greyBand(int k, void* context)
{
    int level = 128 + ((255 * k) / 39) / 2;
    if (*static_cast<bool*>(context))
        level = 255 - level;
    return RGB(level, level, level);
}

void paintRamp(HWND hwnd, HDC dc, const RECT& ramp, BOOL vertical)
{
    RECT in{ramp.left + 1, ramp.top + 1, ramp.right - 1, ramp.bottom - 1};
    if (in.right <= in.left || in.bottom <= in.top)
        return;
    int height = in.bottom - in.top;
    DWORD kind = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SSS_RAMPMASK;
    RampColours colours{static_cast<COLORREF>(value(hwnd, SSV_STARTCOLOR)),
                        static_cast<COLORREF>(value(hwnd, SSV_ENDCOLOR)), vertical != 0};
    switch (kind) {
    case 0x20:
    case 0xA0:
        colours.from = RGB(0, 0, 0);
        colours.to = RGB(255, 255, 255);
        break;
    case 0x60:
        colours.from = RGB(0, 0, 0);
        colours.to = RGB(255, 0, 0);
        break;
    case 0x70:
        colours.from = RGB(0, 0, 0);
        colours.to = RGB(0, 255, 0);
        break;
    case 0x80:
        colours.from = RGB(0, 0, 0);
        colours.to = RGB(0, 0, 255);
        break;
    case 0xB0:
        colours.from = RGB(128, 128, 128);
        colours.to = RGB(0, 0, 255);
        break;
    default:
        break;
    }
    switch (kind) {
    case 0x30:
    case 0xD0: {
        bool lower = false;
        RECT upper{in.left, in.top, in.right, in.top + height / 2};
        paintBands(dc, upper, true, greyBand, &lower);
        lower = true;
        RECT below{in.left, in.top + height / 2, in.right, in.bottom};
        paintBands(dc, below, true, greyBand, &lower);
        break;
    }
    case 0x40: {
        RECT field{in.left, in.top + 1, in.right, in.bottom - 1};
        FillRect(dc, &field, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        fillTriangle(dc, {in.left, in.top}, {in.left, in.top + height / 2}, {in.right - 1, in.top}, WHITE_BRUSH);
        fillTriangle(dc, {in.left, in.bottom - 1}, {in.left, in.bottom - 1 - height / 2}, {in.right - 1, in.bottom - 1},
                     BLACK_BRUSH);
        break;
    }
    case 0x50:
        FillRect(dc, &in, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        fillTriangle(dc, {in.left, in.top}, {in.left, in.bottom - 1}, {in.right - 1, in.top + height / 2}, BLACK_BRUSH);
        break;
    case 0x90: {
        bool vert = vertical != 0;
        paintBands(dc, in, !vert, hueBand, &vert);
        break;
    }
    default:
        paintBands(dc, in, !vertical, twoColourBand, &colours);
        break;
    }
}

void paintRuler(HDC dc, const RECT& rc, const RECT& ramp, BOOL vertical, const ScrollSliderMetrics& m, int count)
{
    int length = vertical ? ramp.bottom - ramp.top : ramp.right - ramp.left;
    int depth = (vertical ? rc.right - (m.rampExtent + 1) : rc.bottom - (m.rampExtent + 1)) + 1;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    if (!brush)
        return;
    for (const ScrollSliderTick& t : ScrollSliderRuler(length, depth, count)) {
        RECT r = vertical ? RECT{m.rampExtent + 1, ramp.bottom - 1 - t.offset, m.rampExtent + 1 + t.length,
                                 ramp.bottom - t.offset}
                          : RECT{ramp.left + t.offset, m.rampExtent + 1, ramp.left + t.offset + 1,
                                 m.rampExtent + 1 + t.length};
        FillRect(dc, &r, brush);
    }
    DeleteObject(brush);
}

void paintMarker(HWND hwnd, HDC dc, BOOL vertical, const ScrollSliderMetrics& m)
{
    HBITMAP& marker = scrollSliderModule().markerBitmap;
    if (!marker)
        marker = LoadBitmap(ResGetResourceInstance(), MAKEINTRESOURCE(SCROLLSLIDER_MARKER_BITMAP));
    if (!scrollSliderModule().markerBitmap)
        return;
    RECT r = markerRect(hwnd, value(hwnd, SSV_POSITION));
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    int row = (vertical ? 32 : 0) + (m.along == 15 ? 16 : 0);
    HDC memory = CreateCompatibleDC(dc);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    {
        DcSelect bitmap(memory, scrollSliderModule().markerBitmap);
        DcSelect brush(dc, face ? face : GetStockObject(WHITE_BRUSH));
        // The first mask's black area becomes face colour, then the image is laid in through
        // the second mask.
        BitBlt(dc, r.left, r.top, width, height, memory, 32, row, SRCAND);
        BitBlt(dc, r.left, r.top, width, height, memory, 32, row, ROP_DPSNAO);
        BitBlt(dc, r.left, r.top, width, height, memory, 16, row, SRCAND);
        BitBlt(dc, r.left, r.top, width, height, memory, 0, row, SRCPAINT);
    }
    if (face)
        DeleteObject(face);
    DeleteDC(memory);
}

void paintScrollSlider(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    BOOL vertical = isVerticalScrollSlider(hwnd);
    ScrollSliderMetrics m = measure(hwnd);
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT ramp = rampRect(rc, vertical, m);
    if (vertical)
        rc.right -= 1;
    else
        rc.bottom -= 1;
    RECT meet;
    if (IntersectRect(&meet, &ramp, &ps.rcPaint)) {
        paintRamp(hwnd, dc, ramp, vertical);
        HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
        if (frame) {
            FrameRect(dc, &ramp, frame);
            DeleteObject(frame);
        }
    }
    int minimum = value(hwnd, SSV_MINIMUM);
    int maximum = value(hwnd, SSV_MAXIMUM);
    if (maximum > minimum) {
        paintRuler(dc, rc, ramp, vertical, m, maximum - minimum);
        paintMarker(hwnd, dc, vertical, m);
    }
    EndPaint(hwnd, &ps);
}

void reportScroll(HWND hwnd, WORD code, int position)
{
    UINT msg = isVerticalScrollSlider(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(GetParent(hwnd), msg, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(hwnd));
}

void reportPoint(HWND hwnd, int x, int y)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    ScrollSliderMetrics m = measure(hwnd);
    BOOL vertical = isVerticalScrollSlider(hwnd);
    int span = vertical ? rc.bottom - rc.top - 2 * m.margin : rc.right - rc.left - 2 * m.margin;
    const int grab = scrollSliderModule().grabOffset;
    int offset = vertical ? (rc.bottom - m.margin) - y : x + grab - (rc.left + m.margin);
    int position;
    if (ScrollSliderValueAt(value(hwnd, SSV_MINIMUM), value(hwnd, SSV_MAXIMUM), span, offset, &position))
        reportScroll(hwnd, SB_THUMBTRACK, position);
}

void scrollSliderPress(HWND hwnd, int x, int y)
{
    SetCapture(hwnd);
    SetFocus(hwnd);
    scrollSliderModule().grabOffset = 0;
    if (!isVerticalScrollSlider(hwnd)) {
        int centre = markerCentre(hwnd, value(hwnd, SSV_POSITION));
        if (std::abs(x - centre) <= measure(hwnd).margin)
            scrollSliderModule().grabOffset = centre - x;
    }
    reportPoint(hwnd, x, y);
}

void scrollSliderKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WORD code;
    switch (wParam) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
        CtlPassKeyToParent(hwnd, msg, wParam, lParam);
        return;
    case VK_UP:
    case VK_RIGHT:
        code = SB_LINEUP;
        break;
    case VK_LEFT:
    case VK_DOWN:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return;
    }
    reportScroll(hwnd, code, 0);
}

// A vertical slider grows by the end margins so that the ramp between them covers the height
// its creator gave it.
void growVertical(HWND hwnd)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    ScrollSliderMetrics m = measure(hwnd);
    RECT w;
    GetWindowRect(hwnd, &w);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&w), 2);
    SetWindowPos(hwnd, nullptr, w.left, w.top - m.margin, w.right - w.left, rc.bottom - 1 + 2 * m.margin,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK scrollSliderWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        ScrollSliderSetRange(hwnd, 0, 100, FALSE);
        ScrollSliderSetPos(hwnd, 0, FALSE);
        ScrollSliderSetColors(hwnd, RGB(0, 0, 0), RGB(255, 255, 255), FALSE);
        if (isVerticalScrollSlider(hwnd))
            growVertical(hwnd);
        return 0;
    case WM_PAINT:
        paintScrollSlider(hwnd);
        return 0;
    case WM_LBUTTONDBLCLK:
        MessageBeep(MB_OK);
        scrollSliderPress(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        scrollSliderPress(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            reportPoint(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            ReleaseCapture();
            reportPoint(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        scrollSliderKey(hwnd, msg, wParam, lParam);
        return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        CtlPassKeyToParent(hwnd, msg, wParam, lParam);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

ScrollSliderMetrics ScrollSliderMeasure(BOOL vertical, int clientWidth, int clientHeight)
{
    int cross = (vertical ? clientWidth : clientHeight) - 1;
    ScrollSliderMetrics m;
    if (cross < 23) {
        m.along = 10;
        m.across = 10;
    } else {
        m.along = 15;
        m.across = 14;
    }
    m.margin = m.along / 2;
    m.rampExtent = cross - ((cross % 2) ^ (m.across % 2)) - m.across - 2;
    return m;
}

int ScrollSliderUnitStep(int length, int count)
{
    long long l = length;
    long long b = count;
    if (b == 0 || l / b > 2)
        return 1;
    if (2 * l / b > 2)
        return 2;
    if (b == 256) {
        if (4 * l / b > 2)
            return 4;
        return 8 * l / b < 3 ? 16 : 8;
    }
    if (5 * l / b > 2)
        return 5;
    if (10 * l / b > 2)
        return 10;
    if (25 * l / b > 2)
        return 25;
    return 50 * l / b < 3 ? 100 : 50;
}

bool ScrollSliderValueAt(int minimum, int maximum, int span, int offset, int* result)
{
    long long range = static_cast<long long>(maximum) - minimum;
    if (range <= 0 || span <= 0)
        return false;
    // A range of one unit has no second division; half the span then rounds to the nearer end.
    long long divisions = range > 1 ? range - 1 : 1;
    long long s = span;
    long long a = offset;
    long long e = minimum + floorDiv(range * (a + (s / divisions) / 2) + range / 2, s);
    e = std::clamp<long long>(e, minimum, maximum);
    if (range >= s) {
        // The first value whose pixel is not before the point.
        if (a > 0)
            e = std::max(e, minimum + (a * range + s - 1) / s);
        long long step = ScrollSliderUnitStep(span, static_cast<int>(range + 1));
        long long below = floorDiv(e, step) * step;
        if ((below - minimum) * s / range == a)
            e = below;
        else if ((below + step - minimum) * s / range == a)
            e = below + step;
    }
    *result = static_cast<int>(std::clamp<long long>(e, minimum, maximum));
    return true;
}

std::vector<ScrollSliderTick> ScrollSliderRuler(int length, int depth, int count)
{
    std::vector<ScrollSliderTick> ticks;
    if (count <= 0)
        return ticks;
    int step = ScrollSliderUnitStep(length, count + 1);
    int longEvery;
    int mediumEvery;
    switch (count) {
    case 255:
        longEvery = 64;
        mediumEvery = step > 4 ? 32 : 16;
        break;
    case 360:
        longEvery = 60;
        mediumEvery = 30;
        break;
    case 1000:
        longEvery = 250;
        mediumEvery = 50;
        break;
    case 3600:
    case 3610:
        longEvery = 600;
        mediumEvery = 300;
        break;
    default:
        longEvery = 50;
        mediumEvery = std::max(step, 10);
        break;
    }
    if (count == 255)
        count = 256;
    int n = count / step;
    if (n == 0)
        n = 1;
    int sinceMedium = 0;
    int sinceLong = 0;
    for (int i = 0; i <= n; ++i) {
        int tickLength = depth / 3;
        if (i > 0) {
            sinceMedium += step;
            sinceLong += step;
        }
        if (i == 0 || i == n) {
            tickLength = depth;
        } else if (sinceMedium >= mediumEvery) {
            sinceMedium = 0;
            if (sinceLong == longEvery) {
                sinceLong = 0;
                tickLength = depth;
            } else {
                tickLength = 2 * (depth / 3);
            }
        }
        ticks.push_back(ScrollSliderTick{static_cast<int>(static_cast<long long>(i) * length / n), tickLength});
    }
    return ticks;
}

void ScrollSliderSetColors(HWND hwnd, COLORREF start, COLORREF end, BOOL redraw)
{
    if (noWindow(hwnd))
        return;
    SetWindowLong(hwnd, SSV_STARTCOLOR, static_cast<LONG>(start));
    SetWindowLong(hwnd, SSV_ENDCOLOR, static_cast<LONG>(end));
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

void ScrollSliderSetRange(HWND hwnd, int minimum, int maximum, BOOL redraw)
{
    if (noWindow(hwnd))
        return;
    SetWindowLong(hwnd, SSV_MINIMUM, minimum);
    SetWindowLong(hwnd, SSV_MAXIMUM, maximum);
    if (redraw) {
        RECT rc;
        GetClientRect(hwnd, &rc);
        // The ruler's last tick and the marker at the maximum sit one pixel into the margin.
        int margin = measure(hwnd).margin - 1;
        if (isVerticalScrollSlider(hwnd))
            InflateRect(&rc, 0, -margin);
        else
            InflateRect(&rc, -margin, 0);
        InvalidateRect(hwnd, &rc, TRUE);
        UpdateWindow(hwnd);
    }
}

int ScrollSliderSetPos(HWND hwnd, int position, BOOL redraw)
{
    if (noWindow(hwnd))
        return 0;
    int previous = value(hwnd, SSV_POSITION);
    if (previous == position)
        return previous;
    RECT before = markerRect(hwnd, previous);
    SetWindowLong(hwnd, SSV_POSITION, position);
    if (redraw) {
        {
            DcWindow dc(hwnd);
            fillSolid(dc, before, GetSysColor(COLOR_BTNFACE));
        }
        RECT rc;
        GetClientRect(hwnd, &rc);
        ScrollSliderMetrics m = measure(hwnd);
        int a = markerCentre(hwnd, previous);
        int b = markerCentre(hwnd, position);
        int low = std::min(a, b) - (m.margin + 1);
        int high = std::max(a, b) + m.margin + 2;
        RECT strip = isVerticalScrollSlider(hwnd) ? RECT{m.rampExtent + 1, low, rc.right, high}
                                                  : RECT{low, m.rampExtent + 1, high, rc.bottom};
        InvalidateRect(hwnd, &strip, TRUE);
        UpdateWindow(hwnd);
    }
    return previous;
}

void ScrollSliderGetRange(HWND hwnd, int* minimum, int* maximum)
{
    if (noWindow(hwnd))
        return;
    *minimum = value(hwnd, SSV_MINIMUM);
    *maximum = value(hwnd, SSV_MAXIMUM);
}

int ScrollSliderGetPos(HWND hwnd)
{
    if (noWindow(hwnd))
        return 0;
    return value(hwnd, SSV_POSITION);
}

int ScrollSliderRegister(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = scrollSliderWndProc;
    wc.cbWndExtra = SSV_EXTRABYTES;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    int background = CfgGet3DLook(0) ? COLOR_BTNFACE : COLOR_WINDOW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(background + 1));
    wc.lpszClassName = SCROLLSLIDER_CLASS;
    return RegisterClass(&wc) ? 1 : 0;
}

void ScrollSliderUnregister(HINSTANCE instance)
{
    UnregisterClass(SCROLLSLIDER_CLASS, instance);
}
