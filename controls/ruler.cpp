#include "controls/ruler_internal.h"

#include "foundation/res.h"

#include "foundation/look3d.h"
#include "foundation/uiutil.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

RulerModule& rulerModule()
{
    static RulerModule module;
    return module;
}

namespace {

// The glyph strips of the resource library.
constexpr UINT kTabGlyphBitmap = 21750;
constexpr UINT kKnobGlyphBitmap = 21751;
constexpr UINT kCornerGlyphBitmap = 21752;
constexpr COLORREF kGlyphMask = 255; // red pixels are transparent

void ensureMetrics()
{
    RulerModule& m = rulerModule();
    if (m.unitHeight > 0)
        return;
    int h = UiGetDialogUnitHeight();
    if (h <= 0)
        h = 13;
    m.unitHeight = h;
    m.thickness = static_cast<int>(std::ceil(1.6 * h)) + 2;
    m.major = 7 * h / 13;
}

HFONT rulerFont()
{
    HFONT font = UiGetSmallFont();
    return font ? font : static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
}

RulerSet* setOf(HWND hwnd)
{
    return reinterpret_cast<RulerSet*>(GetWindowLongPtr(hwnd, 0));
}

// The client-window offset of a ruler window's pixel 0.
POINT clientOffset(RulerSet* set, HWND hwnd)
{
    return RulerToClient(set, hwnd, POINT{0, 0});
}

double valueOfPixel(UnitType unit, double resolution, double scale, double origin, double pixel)
{
    return UnitConvert(unit, UNIT_PIXEL, resolution, pixel - origin) / scale;
}

// --------------------------------------------------------------------------------------------
// Feedback and marker: XOR lines on the client window, drawn twice to erase.

void clampToHost(RulerSet* set, POINT* point, int inset)
{
    RECT host{0, 0, 0, 0};
    if (set->host)
        GetClientRect(set->host, &host);
    if (set->host && set->client)
        MapWindowPoints(set->host, set->client, reinterpret_cast<POINT*>(&host), 2);
    point->x = std::clamp<LONG>(point->x, host.left, std::max<LONG>(host.left, host.right - 1 - inset));
    point->y = std::clamp<LONG>(point->y, host.top, std::max<LONG>(host.top, host.bottom - 1 - inset));
}

void drawFeedback(RulerSet* set, POINT point)
{
    if (!set->client)
        return;
    const bool bMove = set->state == 4 || set->state == 5;
    const int inset = bMove ? RulerGetThickness() - 1 : 0;
    clampToHost(set, &point, inset);
    RECT client;
    GetClientRect(set->client, &client);
    DcWindow hdc(set->client);
    if (!hdc)
        return;
    {
        DcSelect pen(hdc, rulerModule().feedbackPen ? rulerModule().feedbackPen : GetStockObject(WHITE_PEN));
        DcRop2 rop(hdc, R2_XORPEN);
        const int passes = bMove ? 2 : 1;
        for (int i = 0; i < passes; ++i) {
            const int dx = i * inset;
            if (set->dragKind & 2) {
                MoveToEx(hdc, point.x + dx, client.top, nullptr);
                LineTo(hdc, point.x + dx, client.bottom);
            }
            if (set->dragKind & 1) {
                MoveToEx(hdc, client.left, point.y + dx, nullptr);
                LineTo(hdc, client.right, point.y + dx);
            }
        }
    }
}

void drawMarkerOn(RulerSet* set, HWND hwnd, bool bHorizontal, POINT marker)
{
    if (!hwnd || !IsWindowVisible(hwnd))
        return;
    const POINT offset = clientOffset(set, hwnd);
    RECT rect;
    GetClientRect(hwnd, &rect);
    DcWindow hdc(hwnd);
    if (!hdc)
        return;
    {
        DcSelect pen(hdc, rulerModule().feedbackPen ? rulerModule().feedbackPen : GetStockObject(WHITE_PEN));
        DcRop2 rop(hdc, R2_XORPEN);
        if (bHorizontal) {
            const int x = marker.x - offset.x;
            MoveToEx(hdc, x, rect.top + 1, nullptr);
            LineTo(hdc, x, rect.bottom - 1);
        } else {
            const int y = marker.y - offset.y;
            MoveToEx(hdc, rect.left + 1, y, nullptr);
            LineTo(hdc, rect.right - 1, y);
        }
    }
}

// Draws the marker where it was last drawn (which removes it) or at the new point.
void toggleMarker(RulerSet* set, POINT marker)
{
    // The text layout shows no marker.
    if ((marker.x == -1 && marker.y == -1) || set->layout == 1)
        return;
    drawMarkerOn(set, set->horizontal, true, marker);
    drawMarkerOn(set, set->vertical, false, marker);
}

void markerOff(RulerSet* set)
{
    toggleMarker(set, set->markerDrawn);
    set->markerDrawn = POINT{-1, -1};
}

void markerOn(RulerSet* set)
{
    set->markerDrawn = set->marker;
    toggleMarker(set, set->markerDrawn);
}

// --------------------------------------------------------------------------------------------
// Painting

const int* tickPattern(int n)
{
    static const int p2[] = {0, 8};
    static const int p3[] = {0, 8, 8};
    static const int p4[] = {0, 5, 8, 5};
    static const int p5[] = {0, 8, 8, 8, 8};
    static const int p6[] = {0, 3, 5, 8, 5, 3};
    static const int p8[] = {0, 3, 5, 3, 8, 3, 5, 3};
    static const int p12[] = {0, 2, 3, 2, 5, 2, 8, 2, 5, 2, 3, 2};
    static const int p16[] = {0, 2, 3, 2, 5, 2, 3, 2, 8, 2, 3, 2, 5, 2, 3, 2};
    static const int p10[] = {0, 5, 5, 5, 5, 8, 5, 5, 5, 5};
    switch (n) {
    case 2:
        return p2;
    case 3:
        return p3;
    case 4:
        return p4;
    case 5:
        return p5;
    case 6:
        return p6;
    case 8:
        return p8;
    case 12:
        return p12;
    case 16:
        return p16;
    default:
        return p10;
    }
}

// The label text of a tick value and the length of its whole-number part.
void labelText(double value, UnitType unit, char* text, size_t size, int* wholeLength, int* separatorLength)
{
    char raw[64];
    std::snprintf(raw, sizeof(raw), "% .6g", std::fabs(value));
    char separator[8] = "";
    if (UnitGetSeparator(unit, separator) < 0)
        separator[0] = 0;
    const char* dot = std::strchr(raw, '.');
    if (dot) {
        const int whole = static_cast<int>(dot - raw);
        std::snprintf(text, size, "%.*s%s%s", whole, raw, separator, dot + 1);
        *wholeLength = whole;
    } else if (unit != UNIT_PIXEL) {
        std::snprintf(text, size, "%s%s0", raw, separator);
        *wholeLength = static_cast<int>(std::strlen(raw));
    } else {
        std::snprintf(text, size, "%s", raw);
        *wholeLength = static_cast<int>(std::strlen(raw));
    }
    *separatorLength = static_cast<int>(std::strlen(separator));
}

void paintFace(HDC hdc, const RECT& rect)
{
    HBRUSH face = UiGetFaceBrush();
    FillRect(hdc, &rect, face ? face : GetSysColorBrush(COLOR_BTNFACE));
}

void paintHorizontal(RulerSet* set, HWND hwnd, HDC hdc)
{
    RulerModule& m = rulerModule();
    RECT rect;
    GetClientRect(hwnd, &rect);
    paintFace(hdc, rect);
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN ink = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    {
        DcSelect pen(hdc, GetStockObject(BLACK_PEN));
        RulerLine(hdc, rect.left, rect.bottom - 1, rect.right, rect.bottom - 1);
        SelectObject(hdc, shadow);
        RulerLine(hdc, rect.left, rect.bottom - 2, rect.right, rect.bottom - 2);
        SelectObject(hdc, highlight);
        RulerLine(hdc, rect.left, rect.top, rect.right, rect.top);
        SelectObject(hdc, ink);
        const bool bText = set->layout == 1;
        if (bText) {
            RulerTextPaintField(set, hwnd, hdc);
            SelectObject(hdc, ink);
        }

        DcSelect font(hdc, rulerFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        SetTextAlign(hdc, TA_LEFT | TA_TOP);
        char caption[32];
        std::snprintf(caption, sizeof(caption), " %s ", UnitGetName(set->unitH, 1));
        SIZE captionSize{0, 0};
        GetTextExtentPoint32(hdc, caption, static_cast<int>(std::strlen(caption)), &captionSize);
        const bool bCaption = rect.left < rect.right - captionSize.cx;
        const int captionLimit = bCaption ? rect.right - captionSize.cx : rect.right;

        // The zero point in this window's pixels: the measuring ruler's origin, or the left edge
        // of the text layout's current column.
        const double origin = bText ? set->columnRect.left : set->originX - clientOffset(set, hwnd).x;
        const int tickLimit = bText ? captionLimit : rect.right;
        double pixels = 0.0;
        const double interval = RulerMajorInterval(set->unitH, set->resolutionX, set->scaleX, &pixels);
        const int n = RulerSubdivisions(set->unitH, interval, pixels);
        const int* pattern = tickPattern(n);
        const auto valueAt = [&](double x) {
            return valueOfPixel(set->unitH, set->resolutionX, set->scaleX, origin, x);
        };
        const auto pixelAt = [&](double value) {
            return static_cast<int>(
                RulerRoundAway(UnitConvert(UNIT_PIXEL, set->unitH, set->resolutionX, value * set->scaleX) + origin));
        };
        const int minorFoot = bText ? rect.top + m.unitHeight / 2 + 2 : rect.bottom - 3;
        const long first = static_cast<long>(std::floor(valueAt(rect.left) / interval));
        const long last = static_cast<long>(std::ceil(valueAt(rect.right) / interval));
        int labelLimit = rect.left;
        for (long i = first; i <= last && last - first < 100000; ++i) {
            const int x = pixelAt(static_cast<double>(i) * interval);
            if (rect.left < x && x < tickLimit)
                RulerLine(hdc, x, rect.bottom - 3, x, rect.bottom - 3 - m.major);
            for (int k = 1; k < n; ++k) {
                const int xk = pixelAt((static_cast<double>(i) + static_cast<double>(k) / n) * interval);
                if (rect.left < xk && xk < tickLimit)
                    RulerLine(hdc, xk, minorFoot, xk, minorFoot - m.major * pattern[k] / 16);
            }
            if (x >= captionLimit)
                continue;
            char text[64];
            int whole = 0;
            int sepLength = 0;
            labelText(static_cast<double>(i) * interval, set->unitH, text, sizeof(text), &whole, &sepLength);
            SIZE wholeSize{0, 0};
            SIZE sepSize{0, 0};
            SIZE textSize{0, 0};
            GetTextExtentPoint32(hdc, text, whole, &wholeSize);
            GetTextExtentPoint32(hdc, text + whole, sepLength, &sepSize);
            GetTextExtentPoint32(hdc, text, static_cast<int>(std::strlen(text)), &textSize);
            const int left = x - wholeSize.cx - (sepSize.cx + 1) / 2;
            if (left > labelLimit && left + textSize.cx < captionLimit) {
                TextOut(hdc, left, rect.top + 3, text, static_cast<int>(std::strlen(text)));
                labelLimit = left + textSize.cx + m.unitHeight;
            }
        }
        if (bCaption) {
            SetTextAlign(hdc, TA_RIGHT | TA_TOP);
            TextOut(hdc, rect.right, rect.top + 3, caption, static_cast<int>(std::strlen(caption)));
        }
        if (bText)
            RulerTextPaintMarks(set, hwnd, hdc);
    }
    DeleteObject(shadow);
    DeleteObject(highlight);
    DeleteObject(ink);
}

void paintVertical(RulerSet* set, HWND hwnd, HDC hdc)
{
    RulerModule& m = rulerModule();
    RECT rect;
    GetClientRect(hwnd, &rect);
    paintFace(hdc, rect);
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN ink = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    {
        DcSelect pen(hdc, GetStockObject(BLACK_PEN));
        RulerLine(hdc, rect.right - 1, rect.top, rect.right - 1, rect.bottom);
        SelectObject(hdc, shadow);
        RulerLine(hdc, rect.right - 2, rect.top, rect.right - 2, rect.bottom);
        SelectObject(hdc, highlight);
        RulerLine(hdc, rect.left, rect.top, rect.left, rect.bottom);
        SelectObject(hdc, ink);
        const bool bText = set->layout == 1;
        if (bText) {
            RulerTextPaintField(set, hwnd, hdc);
            SelectObject(hdc, ink);
        }

        DcSelect font(hdc, rulerFont());
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
        SetTextAlign(hdc, TA_LEFT | TA_BOTTOM);
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);

        // The zero point in this window's pixels: the measuring ruler's origin, or the lower end
        // of the text layout's bands.
        const double origin = bText ? set->bandRectV.bottom : set->originY - clientOffset(set, hwnd).y;
        double pixels = 0.0;
        const double interval = RulerMajorInterval(set->unitV, set->resolutionY, set->scaleY, &pixels);
        const int n = RulerSubdivisions(set->unitV, interval, pixels);
        const int* pattern = tickPattern(n);
        const auto valueAt = [&](double y) {
            return valueOfPixel(set->unitV, set->resolutionY, set->scaleY, origin, y);
        };
        const auto pixelAt = [&](double value) {
            return static_cast<int>(
                RulerRoundAway(UnitConvert(UNIT_PIXEL, set->unitV, set->resolutionY, value * set->scaleY) + origin));
        };
        double a = valueAt(rect.top) / interval;
        double b = valueAt(rect.bottom) / interval;
        const long first = static_cast<long>(std::floor(std::min(a, b)));
        const long last = static_cast<long>(std::ceil(std::max(a, b)));
        int labelBottom = rect.top;
        for (long i = first; i <= last && last - first < 100000; ++i) {
            const int y = pixelAt(static_cast<double>(i) * interval);
            if (rect.top < y && y < rect.bottom)
                RulerLine(hdc, rect.right - 3, y, rect.right - m.major, y);
            for (int k = 1; k < n; ++k) {
                const int yk = pixelAt((static_cast<double>(i) + static_cast<double>(k) / n) * interval);
                if (rect.top < yk && yk < rect.bottom)
                    RulerLine(hdc, rect.right - 3, yk, rect.right - 3 - m.major * pattern[k] / 16, yk);
            }
            char text[64];
            int whole = 0;
            int sepLength = 0;
            labelText(static_cast<double>(i) * interval, set->unitV, text, sizeof(text), &whole, &sepLength);
            const int length = static_cast<int>(std::strlen(text));
            const int after = length - whole - sepLength;
            int bottom = y + after * metrics.tmHeight + metrics.tmDescent + 1;
            const int top = bottom - metrics.tmHeight * length;
            if (bottom >= rect.bottom || top <= labelBottom)
                continue;
            labelBottom = bottom;
            // One character a line, upward from the last.
            for (int c = length - 1; c >= 0; --c) {
                TextOut(hdc, rect.left + 5, bottom, text + c, 1);
                bottom -= c >= whole && c < whole + sepLength ? 2 * metrics.tmDescent + 1 : metrics.tmHeight;
            }
        }
        if (bText)
            RulerTextPaintMarks(set, hwnd, hdc);
    }
    DeleteObject(shadow);
    DeleteObject(highlight);
    DeleteObject(ink);
}

void paintCorner(RulerSet* set, HWND hwnd, HDC hdc)
{
    RECT rect;
    GetClientRect(hwnd, &rect);
    paintFace(hdc, rect);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    SetPixel(hdc, rect.right - 1, rect.bottom - 1, RGB(0, 0, 0));
    SetPixel(hdc, rect.right - 1, rect.bottom - 2, shadow);
    SetPixel(hdc, rect.right - 2, rect.bottom - 2, shadow);
    SetPixel(hdc, rect.right - 2, rect.bottom - 1, shadow);
    HPEN highlight = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    {
        DcSelect pen(hdc, highlight);
        RulerLine(hdc, rect.left, rect.bottom, rect.left, rect.top);
        RulerLine(hdc, rect.left, rect.top, rect.right, rect.top);
    }
    DeleteObject(highlight);
    if (!set->cornerShown)
        return;
    InflateRect(&rect, -1, -1);
    if (set->cornerBitmap) {
        InflateRect(&rect, -1, -1);
        BITMAP info{};
        GetObject(set->cornerBitmap, sizeof info, &info);
        HDC memory = CreateCompatibleDC(hdc);
        if (!memory)
            return;
        {
            DcSelect image(memory, set->cornerBitmap);
            const int w = rect.right - rect.left, h = rect.bottom - rect.top;
            if (info.bmWidth > w || info.bmHeight > h)
                StretchBlt(hdc, rect.left, rect.top, w, h, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
            else
                BitBlt(hdc, rect.left + (w - info.bmWidth) / 2, rect.top + (h - info.bmHeight) / 2, info.bmWidth,
                       info.bmHeight, memory, 0, 0, SRCCOPY);
        }
        DeleteDC(memory);
    } else if (set->style == RulerStyleMeasuring) {
        // A raised button in the middle marks where the zero point is dragged from.
        RECT button{0, 0, 19, 18};
        OffsetRect(&button, rect.left + (rect.right - rect.left - 19) / 2, rect.top + (rect.bottom - rect.top - 18) / 2);
        BtnDrawFrame(hdc, &button, nullptr, 0);
        if (rulerModule().cornerGlyphs)
            ImageList_Draw(rulerModule().cornerGlyphs, 0, hdc, button.left + 2, button.top + 2, ILD_TRANSPARENT);
    }
}

// --------------------------------------------------------------------------------------------
// Mouse

POINT filtered(RulerSet* set, HWND hwnd, POINT point)
{
    if (!set->filter)
        return point;
    POINT inClient = RulerToClient(set, hwnd, point);
    POINT out = inClient;
    set->filter(&inClient, &out);
    if (set->client)
        MapWindowPoints(set->client, hwnd, &out, 1);
    return out;
}

void onMouseMove(RulerSet* set, HWND hwnd, POINT point, bool bButton)
{
    RulerNotify(set, RULER_MOUSEMOVE, 3);
    point = filtered(set, hwnd, point);
    const POINT inClient = RulerToClient(set, hwnd, point);
    if (RulerTextMove(set, hwnd, point, bButton))
        return;
    switch (set->state) {
    case 1: {
        markerOff(set);
        RECT client{0, 0, 0, 0};
        if (set->client)
            GetClientRect(set->client, &client);
        set->marker = PtInRect(&client, inClient) ? inClient : POINT{-1, -1};
        markerOn(set);
        break;
    }
    case 2:
    case 4:
        drawFeedback(set, set->feedback);
        set->feedback = inClient;
        drawFeedback(set, set->feedback);
        break;
    case 3:
    case 5:
        if (std::max(std::abs(inClient.x - set->press.x), std::abs(inClient.y - set->press.y)) >= 3) {
            set->state = set->state == 3 ? 2 : 4;
            set->feedback = inClient;
            drawFeedback(set, set->feedback);
        }
        break;
    default:
        break;
    }
}

void onButtonUp(RulerSet* set, HWND hwnd, POINT point)
{
    if (GetCapture() != hwnd)
        return;
    point = filtered(set, hwnd, point);
    const int state = set->state;
    if (state == RulerStateKnobDrag || state == RulerStateBandDrag || state == RulerStateTabDrag) {
        // The release takes the capture back itself, after the drag has ended.
        RulerTextRelease(set, hwnd, point);
        markerOn(set);
        return;
    }
    if (state == RulerStateLineDrag || state == RulerStateMove)
        drawFeedback(set, set->feedback);
    // Idle first, so that the capture change is not taken for a lost capture.
    set->state = RulerStateIdle;
    ReleaseCapture();
    if (state == RulerStateLineDrag || state == RulerStateMove) {
        set->drop = RulerToClient(set, hwnd, point);
        RulerNotify(set, state == RulerStateLineDrag ? RULER_LINE_END : RULER_MOVE_END, set->dragKind);
    }
    markerOn(set);
}

// The capture went elsewhere during a drag: the drag ends and leaves nothing behind.
void onCaptureLost(RulerSet* set, HWND hwnd)
{
    switch (set->state) {
    case RulerStateLineDrag:
    case RulerStateMove:
    case RulerStateLinePending:
    case RulerStateMovePending:
        RulerEndLineDrag(set);
        break;
    case RulerStateKnobDrag:
    case RulerStateBandDrag:
    case RulerStateTabDrag:
        if (set->dragWindow == hwnd)
            RulerCancelDrag(set);
        break;
    default:
        break;
    }
}

// The context menu at the screen point (the cursor's for a menu asked for by key). In the text
// layout the menu remembers the tab stop under the point, whose kind its tab commands set.
void showContextMenu(RulerSet* set, HWND hwnd, POINT screen)
{
    if (screen.x == -1 && screen.y == -1)
        GetCursorPos(&screen);
    set->menuTab = -1;
    if (set->layout == 1 && set->horizontal) {
        POINT inRuler = screen;
        ScreenToClient(set->horizontal, &inRuler);
        set->menuTab = RulerTextTabAt(set, inRuler);
    }
    const UINT nMenu = set->menuVariant ? IDR_RULER_TEXT_MENU : IDR_RULER_MENU;
    HMENU menu = LoadMenu(ResGetResourceInstance(), MAKEINTRESOURCE(nMenu));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    const BOOL shown = popup && TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y, 0, hwnd, nullptr);
    if (menu)
        DestroyMenu(menu);
    if (!popup || !shown)
        RulerNotify(set, RULER_NO_MENU, RulerValueOf(RulerWhichOf(hwnd)));
}

void onMenuCommand(RulerSet* set, HWND hwnd, UINT nCommand)
{
    switch (nCommand) {
    case RULER_CMD_POPUP:
        RulerNotify(set, RULER_MENU_POPUP, RulerWhichOf(hwnd));
        break;
    case RULER_CMD_OTHER:
        RulerNotify(set, RULER_MENU_COMMAND, RulerWhichOf(hwnd));
        break;
    case RULER_CMD_SETUP:
        RulerNotify(set, RULER_MENU_SETUP, RulerWhichOf(hwnd));
        break;
    default:
        RulerTextSetTabKind(set, nCommand);
        break;
    }
}

LRESULT CALLBACK rulerWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    RulerSet* set = message == WM_CREATE ? nullptr : setOf(hwnd);
    switch (message) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        auto* params = cs ? static_cast<RulerCreateParams*>(cs->lpCreateParams) : nullptr;
        if (!params || !params->set)
            return -1;
        SetWindowLongPtr(hwnd, 0, reinterpret_cast<LONG_PTR>(params->set));
        SetWindowLongPtr(hwnd, static_cast<int>(sizeof(LONG_PTR)), params->which);
        HWND* slot = params->which == RulerVertical     ? &params->set->vertical
                     : params->which == RulerHorizontal ? &params->set->horizontal
                                                        : &params->set->corner;
        *slot = hwnd;
        params->set->state = 1;
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        if (set && hdc) {
            markerOff(set);
            const int which = RulerWhichOf(hwnd);
            if (which == RulerHorizontal)
                paintHorizontal(set, hwnd, hdc);
            else if (which == RulerVertical)
                paintVertical(set, hwnd, hdc);
            else
                paintCorner(set, hwnd, hdc);
        }
        EndPaint(hwnd, &ps);
        if (set)
            markerOn(set);
        return 0;
    }
    case WM_SIZE:
        return 0;
    case WM_SYSCOLORCHANGE:
        // The face brush the rulers paint with is one of the shared brushes.
        UiSysColorChange();
        break;
    case WM_CONTEXTMENU:
        if (set)
            showContextMenu(set, hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_COMMAND:
        if (set)
            onMenuCommand(set, hwnd, LOWORD(wParam));
        return 0;
    case WM_MOUSEMOVE:
        if (set) {
            if (!(wParam & MK_LBUTTON))
                SetCursor(LoadCursor(nullptr, IDC_ARROW));
            onMouseMove(set, hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_LBUTTON) != 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (!set)
            return 0;
        if (set->style == RulerStyleText && RulerWhichOf(hwnd) != RulerCorner)
            RulerTextPress(set, hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        else
            RulerNotify(set, (wParam & MK_SHIFT) ? RULER_SHIFT_PRESS : RULER_PRESS, RulerValueOf(RulerWhichOf(hwnd)));
        return 0;
    case WM_CAPTURECHANGED:
        if (set)
            onCaptureLost(set, hwnd);
        return 0;
    case WM_KEYDOWN:
        if (set && wParam == VK_ESCAPE && RulerCancelDrag(set))
            return 0;
        break;
    case WM_LBUTTONUP:
        if (set)
            onButtonUp(set, hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONDBLCLK:
        if (set) {
            const int which = RulerWhichOf(hwnd);
            const bool bShift = (wParam & MK_SHIFT) != 0;
            const bool bCtrl = (wParam & MK_CONTROL) != 0;
            if (set->layout == 1 && which != RulerCorner)
                RulerNotify(set, RULER_DOUBLE_CLICK, RulerValueOf(which));
            else if (bShift)
                RulerNotify(set, RULER_SHIFT_DOUBLE_CLICK, RulerValueOf(which));
            else if (which == RulerCorner)
                RulerNotify(set, RULER_CORNER_DOUBLE_CLICK, 0);
            else if (bCtrl)
                RulerNotify(set, RULER_CTRL_DOUBLE_CLICK, RulerValueOf(which));
            else
                RulerNotify(set, RULER_DOUBLE_CLICK, RulerValueOf(which));
        }
        return 0;
    case WM_DESTROY:
        if (set) {
            if (set->vertical == hwnd)
                set->vertical = nullptr;
            if (set->horizontal == hwnd)
                set->horizontal = nullptr;
            if (set->corner == hwnd)
                set->corner = nullptr;
            if (!set->vertical && !set->horizontal && !set->corner)
                set->state = 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Helpers shared with the text layout

int RulerEndLineDrag(RulerSet* set)
{
    const int state = set->state;
    if (state != RulerStateLineDrag && state != RulerStateMove && state != RulerStateLinePending &&
        state != RulerStateMovePending)
        return 0;
    if (state == RulerStateLineDrag || state == RulerStateMove)
        drawFeedback(set, set->feedback);
    // Idle first, so that giving the capture back is not taken for its loss.
    set->state = RulerStateIdle;
    HWND capture = GetCapture();
    if (capture && (capture == set->horizontal || capture == set->vertical || capture == set->corner))
        ReleaseCapture();
    markerOn(set);
    return 1;
}

void RulerNotify(RulerSet* set, UINT code, int value)
{
    if (!set->owner)
        return;
    set->notifyValue = value;
    SendMessage(set->owner, RULER_NOTIFY, MAKEWPARAM(set->id & 0xFFFF, code), reinterpret_cast<LPARAM>(set->owner));
}

POINT RulerToClient(RulerSet* set, HWND hwnd, POINT point)
{
    if (set->client)
        MapWindowPoints(hwnd, set->client, &point, 1);
    return point;
}

POINT RulerFromClient(RulerSet* set, HWND hwnd, POINT point)
{
    if (set->client)
        MapWindowPoints(set->client, hwnd, &point, 1);
    return point;
}

LONG RulerRoundAway(double value)
{
    return static_cast<LONG>(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

void RulerLine(HDC hdc, int x0, int y0, int x1, int y1)
{
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}

int RulerValueOf(int which)
{
    return which == RulerHorizontal ? 1 : which == RulerVertical ? 2 : 3;
}

int RulerWhichOf(HWND hwnd)
{
    return static_cast<int>(GetWindowLongPtr(hwnd, static_cast<int>(sizeof(LONG_PTR))));
}

// ---------------------------------------------------------------------------------------------

ATOM RulerRegisterClass(HINSTANCE hInstance)
{
    RulerModule& m = rulerModule();
    ++m.registrations;
    if (m.atom)
        return m.atom;
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = rulerWndProc;
    wc.cbWndExtra = 2 * static_cast<int>(sizeof(LONG_PTR));
    wc.hInstance = hInstance;
    wc.lpszClassName = kRulerClassName;
    m.atom = RegisterClass(&wc);
    if (!m.atom) {
        --m.registrations;
        return 0;
    }
    LOGPEN dotted{PS_DOT, POINT{0, 0}, RGB(255, 255, 255)};
    m.feedbackPen = CreatePenIndirect(&dotted);
    HINSTANCE library = ResGetResourceInstance();
    m.tabGlyphs = ImageList_LoadImage(library, MAKEINTRESOURCE(kTabGlyphBitmap), 8, 1, kGlyphMask, IMAGE_BITMAP, 0);
    m.knobGlyphs =
        ImageList_LoadImage(library, MAKEINTRESOURCE(kKnobGlyphBitmap), 12, 1, kGlyphMask, IMAGE_BITMAP, 0x1800);
    m.cornerGlyphs =
        ImageList_LoadImage(library, MAKEINTRESOURCE(kCornerGlyphBitmap), 17, 1, kGlyphMask, IMAGE_BITMAP, 0);
    ensureMetrics();
    return m.atom;
}

int RulerUnregisterClass()
{
    RulerModule& m = rulerModule();
    if (m.registrations <= 0)
        return 1;
    if (--m.registrations == 0) {
        UnregisterClass(kRulerClassName, nullptr);
        if (m.feedbackPen)
            DeleteObject(m.feedbackPen);
        for (HIMAGELIST list : {m.tabGlyphs, m.knobGlyphs, m.cornerGlyphs})
            if (list)
                ImageList_Destroy(list);
        m = RulerModule{};
    }
    return 1;
}

RulerSet* RulerCreate()
{
    ensureMetrics();
    return new (std::nothrow) RulerSet;
}

void RulerDestroy(RulerSet* set)
{
    delete set;
}

int RulerSetClientWindow(RulerSet* set, HWND hwnd)
{
    if (!set)
        return 0;
    set->client = hwnd;
    return 1;
}

int RulerSetHostWindow(RulerSet* set, HWND hwnd)
{
    if (!set)
        return 0;
    set->host = hwnd;
    return 1;
}

int RulerSetOwner(RulerSet* set, HWND hwnd, int id)
{
    if (!set)
        return 0;
    set->owner = hwnd;
    if (id != 0)
        set->id = id;
    return 1;
}

int RulerSetScale(RulerSet* set, double horizontal, double vertical)
{
    if (!set)
        return 0;
    set->scaleX = horizontal;
    set->scaleY = vertical;
    return 1;
}

int RulerSetResolution(RulerSet* set, double horizontal, double vertical)
{
    if (!set)
        return 0;
    set->resolutionX = horizontal < 1.0 ? kRulerDefaultResolution : horizontal;
    set->resolutionY = vertical < 1.0 ? kRulerDefaultResolution : vertical;
    return 1;
}

int RulerSetUnits(RulerSet* set, UnitType unit, int flags)
{
    if (!set)
        return 0;
    if ((flags & 2) && set->vertical)
        set->unitV = unit;
    if ((flags & 1) && set->horizontal)
        set->unitH = unit;
    return 1;
}

int RulerSetOrigin(RulerSet* set, POINT point, int flags)
{
    if (!set)
        return 0;
    if (flags & 2)
        set->originX = point.x;
    if (flags & 1)
        set->originY = point.y;
    return 1;
}

int RulerSetOriginValues(RulerSet* set, double x, double y, int flags)
{
    if (!set)
        return 0;
    if (flags & 1)
        set->originX = x;
    if (flags & 2)
        set->originY = y;
    return 1;
}

int RulerGetOrigin(RulerSet* set, POINT* out)
{
    if (!set || !out)
        return 0;
    *out = POINT{RulerRoundAway(set->originX), RulerRoundAway(set->originY)};
    return 1;
}

int RulerGetOriginValues(RulerSet* set, double* x, double* y)
{
    if (!set)
        return 0;
    if (x)
        *x = set->originX;
    if (y)
        *y = set->originY;
    return 1;
}

int RulerSetPointFilter(RulerSet* set, RulerPointFilter filter)
{
    if (!set)
        return 0;
    set->filter = filter;
    return 1;
}

int RulerShowWindows(RulerSet* set, int flags, int show)
{
    if (!set)
        return 0;
    const int command = show ? SW_SHOW : SW_HIDE;
    int touched = 0;
    if ((flags & 1) && set->horizontal) {
        ShowWindow(set->horizontal, command);
        touched = 1;
    }
    if ((flags & 2) && set->vertical) {
        ShowWindow(set->vertical, command);
        touched = 1;
    }
    if (flags && set->corner) {
        ShowWindow(set->corner, command);
        touched = 1;
    }
    if (!set->horizontal && !set->vertical && !set->corner) {
        set->state = 0;
        return 0;
    }
    return touched;
}

int RulerDestroyWindows(RulerSet* set, int flags)
{
    if (!set)
        return 0;
    if ((flags & 1) && set->horizontal)
        DestroyWindow(set->horizontal);
    if ((flags & 2) && set->vertical)
        DestroyWindow(set->vertical);
    set->horizontal = (flags & 1) ? nullptr : set->horizontal;
    set->vertical = (flags & 2) ? nullptr : set->vertical;
    if (!set->horizontal && !set->vertical) {
        if (set->corner)
            DestroyWindow(set->corner);
        set->corner = nullptr;
        set->state = 0;
    }
    return 1;
}

HWND RulerGetWindow(RulerSet* set, int which)
{
    if (!set)
        return nullptr;
    return which == RulerVertical ? set->vertical : which == RulerHorizontal ? set->horizontal : set->corner;
}

int RulerGetThickness()
{
    ensureMetrics();
    return rulerModule().thickness;
}

int RulerGetWindowRect(RulerSet* set, int which, RECT* out)
{
    if (!set || !out)
        return 0;
    *out = RECT{0, 0, 0, 0};
    if (which == RulerCorner) {
        *out = RECT{0, 0, RulerGetThickness(), RulerGetThickness()};
        return 1;
    }
    HWND hwnd = RulerGetWindow(set, which);
    if (hwnd)
        GetWindowRect(hwnd, out);
    return 1;
}

int RulerResize(RulerSet* set, int flags)
{
    if (!set)
        return 0;
    RECT host{0, 0, 0, 0};
    if (set->host)
        GetClientRect(set->host, &host);
    const int t = RulerGetThickness();
    const UINT keep = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    if (set->horizontal)
        SetWindowPos(set->horizontal, nullptr, 0, 0, host.right - host.left, t, keep);
    if (set->vertical)
        SetWindowPos(set->vertical, nullptr, 0, 0, t, host.bottom - host.top, keep);
    if (set->corner)
        SetWindowPos(set->corner, nullptr, 0, 0, t, t, keep);
    RulerInvalidate(set, flags);
    return RulerMoveTo(set, POINT{set->verticalX, set->horizontalY}, 3);
}

int RulerMoveTo(RulerSet* set, POINT point, int flags)
{
    if (!set)
        return 0;
    RECT host{0, 0, 0, 0};
    if (set->host)
        GetClientRect(set->host, &host);
    const int t = RulerGetThickness();
    const LONG x = std::clamp<LONG>(point.x, host.left, std::max<LONG>(host.left, host.right - t + 1));
    const LONG y = std::clamp<LONG>(point.y, host.top, std::max<LONG>(host.top, host.bottom - t + 1));
    const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    if ((flags & 1) && set->horizontal) {
        SetWindowPos(set->horizontal, nullptr, host.left, y, 0, 0, keep);
        set->horizontalY = y;
    }
    if ((flags & 2) && set->vertical) {
        SetWindowPos(set->vertical, nullptr, x, host.top, 0, 0, keep);
        set->verticalX = x;
    }
    if (set->corner)
        SetWindowPos(set->corner, nullptr, set->verticalX, set->horizontalY, 0, 0, keep);
    RulerInvalidate(set, 3);
    return 1;
}

int RulerMoveWindows(RulerSet* set, int flags, int x, int y, int width, int height)
{
    if (!set)
        return 0;
    int moved = 0;
    for (int flag : {1, 2}) {
        HWND hwnd = (flags & flag) ? (flag == 1 ? set->horizontal : set->vertical) : nullptr;
        if (!hwnd)
            continue;
        // A zero width or height keeps the window's own.
        RECT client{0, 0, 0, 0};
        GetClientRect(hwnd, &client);
        MoveWindow(hwnd, x, y, width ? width : client.right, height ? height : client.bottom, FALSE);
        if (flag == 1)
            set->horizontalY = y;
        else
            set->verticalX = x;
        moved = 1;
    }
    // The text ruler's bands follow the ruler's new size.
    if (set->layout == 1)
        RulerTextLayout(set);
    RulerRedraw(set, 3, TRUE);
    return moved;
}

int RulerSetLayout(RulerSet* set, int flags, int x, int y, int width, int height)
{
    return RulerMoveWindows(set, flags, x, y, width, height);
}

int RulerGetPosition(RulerSet* set, POINT* out, int flags)
{
    if (!set || !out)
        return 0;
    if ((flags & 1) && set->horizontal)
        out->y = set->horizontalY;
    if ((flags & 2) && set->vertical)
        out->x = set->verticalX;
    return 1;
}

int RulerInvalidate(RulerSet* set, int flags)
{
    if (!set)
        return 0;
    if (flags && set->corner)
        InvalidateRect(set->corner, nullptr, FALSE);
    if ((flags & 2) && set->vertical)
        InvalidateRect(set->vertical, nullptr, FALSE);
    if ((flags & 1) && set->horizontal)
        InvalidateRect(set->horizontal, nullptr, FALSE);
    return 1;
}

int RulerRedraw(RulerSet* set, int flags, int erase)
{
    if (!set)
        return 0;
    for (HWND hwnd : {flags ? set->corner : nullptr, (flags & 2) ? set->vertical : nullptr,
                      (flags & 1) ? set->horizontal : nullptr}) {
        if (!hwnd)
            continue;
        InvalidateRect(hwnd, nullptr, erase);
        UpdateWindow(hwnd);
    }
    return 1;
}

int RulerTrackCursor(RulerSet* set, POINT point)
{
    if (!set || set->state != 1)
        return 0;
    markerOff(set);
    set->marker = point;
    markerOn(set);
    return 1;
}

int RulerBeginDrag(RulerSet* set, int type, int which, const POINT* point)
{
    if (!set)
        return 0;
    HWND hwnd = which == 2 ? set->vertical : which == 1 ? set->horizontal : which == 3 ? set->corner : nullptr;
    if (!hwnd || type < 0 || type == 2 || type > 5)
        return 0;
    POINT press{0, 0};
    if (point) {
        press = *point;
    } else if (set->pressTold) {
        press = set->press;
    } else {
        GetCursorPos(&press);
        if (set->client)
            ScreenToClient(set->client, &press);
    }
    if (type >= 3)
        return RulerTextBeginDrag(set, hwnd, type, RulerFromClient(set, hwnd, press));
    markerOff(set);
    SetCapture(hwnd);
    set->state = type == 0 ? 3 : 5;
    set->dragKind = which;
    set->press = press;
    return 1;
}

int RulerGetNotifyValue(RulerSet* set)
{
    return set ? set->notifyValue : 0;
}

int RulerGetDropPoint(RulerSet* set, POINT* out)
{
    if (!set || !out)
        return 0;
    *out = set->drop;
    return 1;
}

int RulerGetState(RulerSet* set)
{
    return set ? set->state : 0;
}

int RulerShowCornerContent(RulerSet* set, int show)
{
    if (!set)
        return 0;
    set->cornerShown = show ? 1 : 0;
    if (set->corner)
        InvalidateRect(set->corner, nullptr, TRUE);
    return 1;
}

int RulerSetCornerBitmap(RulerSet* set, HBITMAP bitmap)
{
    if (!set)
        return 0;
    if (!set->cornerBitmap)
        set->cornerBitmap = bitmap;
    return 1;
}

int RulerSetMenuVariant(RulerSet* set, int variant)
{
    if (!set)
        return 0;
    set->menuVariant = variant ? 1 : 0;
    return 1;
}

int RulerGetMenuTab(RulerSet* set)
{
    return set ? set->menuTab : -1;
}

// ---------------------------------------------------------------------------------------------
// Scale arithmetic

double RulerMajorInterval(UnitType unit, double resolution, double scale, double* pixels)
{
    double interval = 1.0;
    if (scale >= 1e-8) {
        const double length = UnitConvert(unit, UNIT_PIXEL, resolution, 40.0 / scale);
        if (length > 1.0) {
            interval = std::ceil(length);
        } else {
            // 1, 0.5, 0.2, 0.1, 0.05, 0.02 ...: halve, times 0.4, halve, in turn.
            static const double steps[] = {0.5, 0.4, 0.5};
            interval = 1.0;
            for (int i = 0; i < 60; ++i) {
                const double next = interval * steps[i % 3];
                if (next < length)
                    break;
                interval = next;
            }
        }
    }
    if (pixels)
        *pixels = UnitConvert(UNIT_PIXEL, unit, resolution, scale * interval);
    return interval;
}

int RulerSubdivisions(UnitType unit, double interval, double pixels)
{
    int n = 10;
    if (unit == UNIT_INCH || unit == UNIT_MILE) {
        // Each product is rounded to a double before it is compared.
        volatile double tenth = interval * 0.1;
        volatile double fifth = interval * 0.2;
        const double ten = tenth * 10;
        const double five = fifth * 5;
        n = ten == interval ? 10 : five == interval ? 5 : 16;
    } else if (unit == UNIT_PICA || unit == UNIT_FOOT || unit == UNIT_CICERO) {
        n = 12;
    }
    while (n > 1 && pixels / n < 5.0)
        n /= 2;
    return n;
}

int RulerPixelOfValue(RulerSet* set, int flags, double value)
{
    if (!set)
        return 0;
    if (flags & 2)
        return RulerRoundAway(UnitConvert(UNIT_PIXEL, set->unitV, set->resolutionY, value * set->scaleY) + set->originY);
    return RulerRoundAway(UnitConvert(UNIT_PIXEL, set->unitH, set->resolutionX, value * set->scaleX) + set->originX);
}
