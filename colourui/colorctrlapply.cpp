// Every change of a colour control's colour ends in ClrCtrlApplyColor, which moves the markers
// without repainting the picture where it can. Also the hit test of the draggable handles and the
// mouse handling of the wheel, plane and disc modes and of the palette slider.
#include "colourui/colorctrl.h"

#include "colourui/colorctrl_internal.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace {

bool differ(const ColorValue& a, const ColorValue& b, std::initializer_list<int> bytes)
{
    for (int byte : bytes)
        if (a.comp[byte - 8] != b.comp[byte - 8])
            return true;
    return false;
}

bool inBox(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

void moveCubeMarkers(ColorCtrlState* s, HDC dc, const ColorValue& old)
{
    int values[3] = {};
    ClrCtrlAxisValues(s, &old, values);
    ClrCtrlDrawAxisMarkers(s, dc, values[0], values[1], values[2]);
    ClrCtrlAxisValues(s, &s->curColor, values);
    ClrCtrlDrawAxisMarkers(s, dc, values[0], values[1], values[2]);
}

// The slider marker leaves the old colour, the strip is drawn for the new one, the marker comes
// back at the new colour.
void moveSliderMarker(ColorCtrlState* s, HDC dc, const ColorValue& old)
{
    ClrCtrlDrawSliderMarker(s, dc, &old);
    ClrCtrlDrawSlider(s, dc, &s->curColor);
    ClrCtrlDrawSliderMarker(s, dc, &s->curColor);
}

void moveOverlay(ColorCtrlState* s, HDC dc, const ColorValue& old)
{
    ClrCtrlDrawOverlay(s, dc, &old);
    ClrCtrlDrawOverlay(s, dc, &s->curColor);
}

void drawRubberCircle(ColorCtrlState* s, HDC dc, int radius)
{
    if (radius <= 0)
        return;
    DcRop2 invert(dc, R2_NOT);
    DcSelect noBrush(dc, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(dc, s->discX - radius + 1, s->discY - radius + 1, s->discX + radius, s->discY + radius);
}

// Stores a colour as the current one, converted into its model when asked; a colour that cannot
// be converted leaves the current one as it is.
void storeColour(ColorCtrlState* s, const ColorValue* colour)
{
    if (!s->convertColors) {
        s->curColor = *colour;
        return;
    }
    ColorValue converted{};
    if (ClrCtrlConvertColor(s->colorContext, &converted, s->curColor.model, colour) &&
        converted.model == s->curColor.model)
        s->curColor = converted;
}

ColorValue sliderColour(const ColorCtrlState* s, int v)
{
    const ColorValue& c = s->curColor;
    if (s->mode == 10)
        return ColorValue{ClrModelHLS, ClrPaletteUser, 0, {c.comp[0], c.comp[1], static_cast<BYTE>(v), c.comp[3]}};
    const WORD model = s->mode == 7 ? ClrModelLab : ClrModelYIQ;
    return ColorValue{model, ClrPaletteUser, 0, {static_cast<BYTE>(v), c.comp[1], c.comp[2], 0}};
}

} // namespace

void ClrCtrlApplyColor(ColorCtrlState* s, const ColorValue* colour, BOOL redraw, LPARAM value, BOOL notify,
                       BOOL suppress)
{
    storeColour(s, colour);
    bool changed = s->convertColors != FALSE;
    // Markers move on the screen only once the control has been painted.
    std::optional<DcWindow> window;
    if (redraw && s->painted)
        window.emplace(s->hwnd);
    const HDC dc = window ? window->dc() : nullptr;
    const bool draw = dc != nullptr;
    const ColorValue old = s->prevColor;
    const ColorValue& now = s->curColor;
    switch (s->mode) {
    case 1:
    case 2:
        if (differ(old, now, {8, 9, 10})) {
            changed = true;
            if (draw) {
                moveCubeMarkers(s, dc, old);
                moveSliderMarker(s, dc, old);
            }
        }
        break;
    case 3:
        if (differ(old, now, {8, 9, 11, 10})) {
            changed = true;
            if (draw)
                moveOverlay(s, dc, old);
        }
        if (differ(old, now, {8, 9})) {
            changed = true;
            if (draw)
                ::InvalidateRect(s->hwnd, nullptr, FALSE); // the triangle shows the hue
        }
        break;
    case 4:
        changed = true;
        if (draw && ClrCtrlHasPalSlider(s)) {
            ClrCtrlDrawPalSlider(s, dc, TRUE);
            ClrCtrlDrawPalSlider(s, dc, FALSE);
            s->prevPalSliderPos = s->palSliderPos;
        }
        break;
    case 5:
        changed = true;
        if (draw) {
            moveCubeMarkers(s, dc, old);
            if (differ(old, now, {11})) {
                ClrCtrlDrawSliderMarker(s, dc, &old);
                ClrCtrlDrawSliderMarker(s, dc, &now);
            }
        }
        break;
    case 6:
    case 8:
    case 15:
        if (differ(old, now, {8})) {
            changed = true;
            if (draw) {
                ClrCtrlDrawSliderMarker(s, dc, &old);
                ClrCtrlDrawSliderMarker(s, dc, &now);
            }
        }
        break;
    case 7:
    case 9:
        if (differ(old, now, {8, 9, 10})) {
            changed = true;
            if (draw) {
                moveSliderMarker(s, dc, old);
                moveOverlay(s, dc, old);
            }
        }
        if (s->mode == 9 && differ(old, now, {8}) && draw)
            ::InvalidateRect(s->hwnd, nullptr, FALSE); // the plane shows Y
        break;
    case 10:
        if (differ(old, now, {8, 9, 10, 11})) {
            changed = true;
            if (draw) {
                moveSliderMarker(s, dc, s->prevSliderColor);
                s->prevSliderColor = now;
                moveOverlay(s, dc, old);
            }
        }
        if (draw && s->rubberRadius != 0) {
            drawRubberCircle(s, dc, s->rubberRadius);
            s->rubberRadius = 0;
        }
        if (differ(old, now, {10}) && draw)
            ::InvalidateRect(s->hwnd, nullptr, FALSE); // the disc's size follows the lightness
        break;
    case 11:
    case 12:
    case 13:
    case 14:
        changed = true;
        break;
    default:
        break;
    }
    if (!changed)
        return;
    s->prevColor = s->curColor;
    if (notify == 1 && !suppress)
        ClrCtrlNotifyChanged(s, value);
}

void ClrCtrlApplyLightness(ColorCtrlState* s, const ColorValue* colour, BOOL redraw)
{
    storeColour(s, colour);
    if (s->mode != 10 || !redraw || !s->painted)
        return;
    DcWindow dc(s->hwnd);
    if (dc.dc() == nullptr)
        return;
    const int radius = ClrCtrlLightnessRadius(s->discRadius, s->curColor.comp[2], 2);
    drawRubberCircle(s, dc, s->rubberRadius);
    drawRubberCircle(s, dc, radius);
    s->rubberRadius = radius;
    if (differ(s->prevSliderColor, s->curColor, {8, 9, 10, 11})) {
        moveSliderMarker(s, dc, s->prevSliderColor);
        if (s->convertColors)
            s->prevSliderColor = s->curColor;
    }
}

BOOL ClrCtrlHitPart(ColorCtrlState* s, int part, int x, int y)
{
    const int mode = s->mode;
    const auto sliderHandle = [&](const RECT& r) {
        const int v = ClrCtrlSliderValue(s, &s->curColor);
        const int handleY = r.bottom + v * (r.top - r.bottom - 1) / 255;
        return inBox(x, y, r.left - 2, handleY - 4, r.right + 2, handleY + 3);
    };
    const auto markerBox = [&](POINT p, int half) { return inBox(x, y, p.x - half, p.y - half, p.x + half, p.y + half); };

    if (mode == 1 || mode == 2 || mode == 5) {
        if (part == 4)
            return sliderHandle(s->sliderRect);
        if (part < 1 || part > 3)
            return FALSE;
        int values[3] = {};
        ClrCtrlAxisValues(s, &s->curColor, values);
        const POINT origin = s->cubePoints[1];
        const POINT end = s->cubePoints[part == 1 ? 0 : part == 2 ? 2 : 3];
        return markerBox(ClrCtrlPointAlong(origin.x, origin.y, end.x, end.y, values[part - 1], 0, 255), 3);
    }
    if ((mode == 6 || mode == 8 || mode == 15) && part == 4)
        return sliderHandle(s->rampRect);
    if ((mode == 7 || mode == 9 || mode == 10) && part == 2)
        return sliderHandle(s->sliderRect);
    if ((mode == 3 || mode == 7 || mode == 9 || mode == 10) && part == 1) {
        POINT p{};
        ClrCtrlColorToPoint(s, &p, &s->curColor);
        return markerBox(p, 4);
    }
    if (mode == 3 && part == 3) {
        const double theta = -ClrCtrlHueOf(&s->curColor) * kClrCtrlRadiansPerDegree;
        const int r = s->wheelRadius - 2;
        const POINT p{s->wheelX + static_cast<int>(r * std::cos(theta)), s->wheelY + static_cast<int>(r * std::sin(theta))};
        return markerBox(p, 4);
    }
    if (mode == 4 && ClrCtrlHasPalSlider(s) && s->palCount > 0 && part >= 2 && part <= 6) {
        const RECT& r = s->palSliderRect;
        const int handleY = r.bottom + (r.top - r.bottom - 1) * s->palSliderPos / s->palCount;
        switch (part) {
        case 2:
            return inBox(x, y, r.left - 2, handleY - 4, r.right + 2, handleY + 3);
        case 3:
        case 4: {
            RECT arrow{};
            ClrCtrlGetArrowRect(s, part, &arrow);
            return inBox(x, y, arrow.left, arrow.top, arrow.right, arrow.bottom);
        }
        case 5:
            return inBox(x, y, r.right + 2, handleY - 4, r.right + 9, handleY + 7);
        default:
            return inBox(x, y, r.left - 9, handleY - 4, r.left - 2, handleY + 7);
        }
    }
    return FALSE;
}

int ClrCtrlSliderValueAt(const RECT* slider, int y, int topValue)
{
    if (slider->top == slider->bottom)
        return 0;
    y = std::clamp<int>(y, slider->top, slider->bottom);
    return topValue * (y - slider->bottom) / (slider->top - slider->bottom);
}

void ClrCtrlPickerPress(ColorCtrlState* s, UINT keys, POINT point)
{
    if (!(keys & MK_LBUTTON))
        return;
    for (int part : {1, 2, 3}) {
        if (ClrCtrlHitPart(s, part, point.x, point.y)) {
            s->trackPart = part; // the handle is picked up where it is
            return;
        }
    }
    ColorValue colour = s->curColor;
    if (s->mode != 3 && ::PtInRect(&s->sliderRect, point)) {
        s->trackPart = 2;
        colour = sliderColour(s, ClrCtrlSliderValueAt(&s->sliderRect, point.y, 255));
    } else if (s->mode == 3) {
        s->trackPart = ClrCtrlPointToColor(s, point, &colour, &s->curColor);
    } else if (s->mode == 7 || s->mode == 9) {
        s->trackPart = 1;
        ClrCtrlPointToColor(s, point, &colour, &s->curColor);
    } else {
        const int L = s->curColor.comp[2];
        const int g = ClrCtrlLightnessRadius(s->discRadius, L, 1);
        const int dx = point.x - s->discX;
        const int dy = s->discY - point.y;
        const int d = ClrCtrlDistance(dx, dy);
        if (d > g)
            return;
        s->trackPart = 1;
        const int hue = ClrCtrlAngleOf(dx, dy);
        colour = ColorValue{ClrModelHLS, ClrPaletteUser, 0,
                            {static_cast<BYTE>(hue & 0xFF), static_cast<BYTE>(hue >> 8), static_cast<BYTE>(L),
                             static_cast<BYTE>(d * 255 / g)}};
    }
    ClrCtrlApplyColor(s, &colour, TRUE, 0, TRUE, FALSE);
    ::SetCursor(s->cursorHand);
}

void ClrCtrlPickerDrag(ColorCtrlState* s, POINT point, BOOL buttonUp)
{
    ColorValue colour = s->curColor;
    const bool picker = (s->mode == 3 && (s->trackPart == 1 || s->trackPart == 3)) ||
                        ((s->mode == 7 || s->mode == 9 || s->mode == 10) && s->trackPart == 1);
    if (picker) {
        ClrCtrlPointToColor(s, point, &colour, &s->curColor);
    } else if ((s->mode == 7 || s->mode == 9 || s->mode == 10) && s->trackPart == 2) {
        colour = sliderColour(s, ClrCtrlSliderValueAt(&s->sliderRect, point.y, 255));
        // While the lightness is dragged the disc keeps its size: a rubber circle shows the new
        // one and the host hears of it when the button goes up.
        if (s->mode == 10 && !buttonUp) {
            ClrCtrlApplyLightness(s, &colour, TRUE);
            return;
        }
    } else {
        return;
    }
    ClrCtrlApplyColor(s, &colour, TRUE, 0, TRUE, FALSE);
}

void ClrCtrlPalSliderDrag(ColorCtrlState* s, POINT point)
{
    const int count = s->palCount;
    const int k = ClrCtrlSliderValueAt(&s->palSliderRect, point.y, count);
    const int d = count - k;
    s->palSliderPos = k;
    if (s->setup.horizontal) {
        s->palScrollPos = d / std::max<LONG>(s->palRows, 1);
        if (s->palScrollPos + s->palColumns - 1 > s->palScrollMax)
            s->palScrollPos = s->palScrollMax;
    } else {
        s->palScrollPos = d / std::max<LONG>(s->palColumns, 1);
        ClrCtrlUpdateScrollRange(s);
        if (s->palScrollPos >= s->palScrollMax)
            s->palScrollPos = std::max(0, static_cast<int>(s->palScrollPos) - 1);
    }
    if (s->setup.namesMode && s->palRows > 0)
        s->palScrollPos -= s->palScrollPos % s->palRows;
    ClrCtrlSetScrollPos(s);
    ::InvalidateRect(s->hwnd, nullptr, FALSE);
}
