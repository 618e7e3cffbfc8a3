// The cube, ramp and swatch modes of the colour control: what is drawn over the cube picture,
// the value slider, and the mapping of presses and drags to colours; and the colour conversion
// every picker mode uses.
#include "colourui/colorctrl.h"

#include "colourui/colorctrl_internal.h"

#include "colour/cms.h"
#include "colour/colourfx.h"
#include "foundation/look3d.h"
#include "imaging/imgimage.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A CMY colour read as RGB with bytes 8 and 10 exchanged, and back: the slider of the CMY cube
// works on the brightness of that colour.
ColorValue swapCmyRgb(const ColorValue& colour, WORD model)
{
    ColorValue out = colour;
    out.model = model;
    std::swap(out.comp[0], out.comp[2]);
    return out;
}

ColorValue convert(ColorCtrlState* s, const ColorValue& colour, int model)
{
    ColorValue out{};
    ClrCtrlConvertColor(s->colorContext, &out, model, &colour);
    return out;
}

// The CMY colour with its swapped RGB's brightness set to v.
ColorValue cmyWithBrightness(ColorCtrlState* s, const ColorValue& colour, int v)
{
    ColorValue hsb = convert(s, swapCmyRgb(colour, ClrModelRGB), ClrModelHSB);
    hsb.comp[3] = static_cast<BYTE>(v);
    return swapCmyRgb(convert(s, hsb, ClrModelRGB), ClrModelCMY);
}

// The colour a slider value gives in the cube and ramp modes.
ColorValue sliderRuleColour(ColorCtrlState* s, int v)
{
    switch (s->mode) {
    case 1: {
        ColorValue hsb = convert(s, s->curColor, ClrModelHSB);
        hsb.comp[3] = static_cast<BYTE>(v);
        return hsb;
    }
    case 2:
        return cmyWithBrightness(s, s->curColor, v);
    case 5:
        return ClrCtrlMakeColour(ClrModelCMYK255, s->curColor.comp[0], s->curColor.comp[1], s->curColor.comp[2],
                          static_cast<BYTE>(v));
    default:
        return ClrCtrlMakeColour(ClrModelGrey, static_cast<BYTE>(v), 0, 0, 0);
    }
}

// The colour of the three cube axis values in the mode's model; mode 5 keeps the black.
ColorValue cubeColour(ColorCtrlState* s, int value1, int value2, int value3)
{
    const auto b = [](int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); };
    if (s->mode == 1)
        return ClrCtrlMakeColour(ClrModelRGB, b(value3), b(value2), b(value1), 0);
    if (s->mode == 2)
        return ClrCtrlMakeColour(ClrModelCMY, b(value1), b(value2), b(value3), 0);
    return ClrCtrlMakeColour(ClrModelCMYK255, b(value1), b(value2), b(value3), s->curColor.comp[3]);
}

const RECT* sliderOf(const ColorCtrlState* s)
{
    switch (s->mode) {
    case 1:
    case 2:
    case 5:
    case 7:
    case 9:
    case 10:
        return &s->sliderRect;
    case 6:
    case 8:
    case 15:
        return &s->rampRect;
    case 4:
        return &s->palSliderRect;
    default:
        return nullptr;
    }
}

// The RGB (blue, green, red) or, for the palette slider, CMYK bytes of slider row r of n.
void sliderRow(ColorCtrlState* s, const ColorValue& colour, int r, int n, BYTE* pixel)
{
    const int level = n > 0 ? 255 * r / n : 0;
    ColorValue row{};
    switch (s->mode) {
    case 1: {
        ColorValue hsb = convert(s, colour, ClrModelHSB);
        hsb.comp[3] = static_cast<BYTE>(level);
        ClrConvertColor(&row, ClrModelRGB, &hsb);
        break;
    }
    case 2: {
        const ColorValue cmy = cmyWithBrightness(s, colour, level);
        ClrConvertColor(&row, ClrModelRGB, &cmy);
        break;
    }
    case 4: {
        ColorValue entry = s->bgColor;
        if (ClrCtrlNeedsPalSlider(s) && s->palCount > 0)
            PalGetEntry(s->palContext, s->palType, (n - 1 - r) * s->palCount / n, &entry, nullptr, 0);
        if (entry.model == ClrModelCMYK255)
            row = entry;
        else
            ClrConvertColor(&row, ClrModelCMYK255, &entry);
        std::memcpy(pixel, row.comp, 4);
        return;
    }
    case 5:
        row = ClrCtrlMakeColour(ClrModelRGB, static_cast<BYTE>(255 - level), static_cast<BYTE>(255 - level),
                         static_cast<BYTE>(255 - level), 0);
        break;
    case 6:
    case 8:
        for (int i = 0; i < 3; ++i)
            row.comp[i] = static_cast<BYTE>(n > 0 ? (r * s->rampEnd.comp[i] - (r - n) * s->rampStart.comp[i]) / n : 0);
        break;
    case 7: {
        const ColorValue lab = ClrCtrlMakeColour(ClrModelLab, static_cast<BYTE>(level), colour.comp[1], colour.comp[2], 0);
        ClrConvertColor(&row, ClrModelRGB, &lab);
        break;
    }
    case 9:
        row = convert(s, ClrCtrlMakeColour(ClrModelYIQ, static_cast<BYTE>(level), colour.comp[1], colour.comp[2], 0),
                      ClrModelRGB);
        break;
    case 10: {
        ColorValue hls = convert(s, colour, ClrModelHLS);
        hls.comp[2] = static_cast<BYTE>(level);
        ClrConvertColor(&row, ClrModelRGB, &hls);
        break;
    }
    case 15:
        row = s->rampTable[std::min(255, n > 0 ? 256 * r / n : 0)];
        break;
    default:
        break;
    }
    std::memcpy(pixel, row.comp, 3);
}

void drawTip(HDC dc, ColorCtrlState* s, POINT p, const POINT (&corners)[3], BYTE red, BYTE green, BYTE blue)
{
    const ColorValue colour = ClrCtrlMakeColour(ClrModelRGB, blue, green, red, 0);
    HBRUSH brush = ClrCreateBrush(s->colorContext, dc, &colour, ClrBrushNormal);
    POINT points[3];
    for (int i = 0; i < 3; ++i)
        points[i] = {p.x + corners[i].x, p.y + corners[i].y};
    {
        DcSelect selectBrush(dc, brush);
        UiPen black(dc, RGB(0, 0, 0));
        ::Polygon(dc, points, 3);
    }
    if (brush != nullptr)
        ::DeleteObject(brush);
}

void setSwatch(HWND dialog, int itemId, int which, const ColorValue* colour)
{
    ColorCtrlState* s = ClrCtrlGetItemState(dialog, itemId);
    if (s == nullptr)
        return;
    RECT* rects[3] = {&s->swatchRect1, &s->swatchRect2, &s->swatchRect3};
    ColorValue* colours[3] = {&s->swatchColor1, &s->swatchColor2, &s->swatchColor3};
    ::GetClientRect(s->hwnd, rects[which]);
    if (colour != nullptr)
        *colours[which] = *colour;
}

} // namespace

BOOL ClrCtrlConvertColor(ColorContext* context, ColorValue* out, int model, const ColorValue* in)
{
    if (context != nullptr && context->savedOption != 0) {
        CmsOverrideIfUnset(context->dialogSwitchOff ? 1 : 2);
        ClrConvertColor(out, model, in);
        CmsRestoreOverride();
        return out->model == model;
    }
    return ClrConvertForOutput(nullptr, out, static_cast<DWORD>(model), in);
}

void ClrCtrlInitFaceColor(ColorValue* out)
{
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    *out = ClrCtrlMakeColour(ClrModelRGB, GetBValue(face), GetGValue(face), GetRValue(face), 0);
}

void ClrCtrlDrawAxes(ColorCtrlState* s, HDC dc)
{
    const POINT* p = s->cubePoints;
    {
        UiPen axes(dc, s->mode == 1 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        UiPolyline(dc, {p[0], p[1], p[2]});
        UiPolyline(dc, {p[1], p[3]});
    }
    // Tip colours (red, green, blue) of axes 1 to 3: the RGB primaries, or cyan, magenta, yellow.
    static const BYTE kTips[2][3][3] = {{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}},
                                        {{0, 255, 255}, {255, 0, 255}, {255, 255, 0}}};
    const BYTE(&tips)[3][3] = kTips[s->mode == 1 ? 0 : 1];
    drawTip(dc, s, p[0], {{-5, 0}, {5, 0}, {0, -7}}, tips[0][0], tips[0][1], tips[0][2]);
    drawTip(dc, s, p[2], {{-3, -5}, {-7, 4}, {1, 4}}, tips[1][0], tips[1][1], tips[1][2]);
    drawTip(dc, s, p[3], {{3, -5}, {7, 4}, {-1, 4}}, tips[2][0], tips[2][1], tips[2][2]);
}

void ClrCtrlAxisValues(const ColorCtrlState* s, const ColorValue* colour, int values[3])
{
    if (s->mode == 1) {
        values[0] = colour->comp[2];
        values[1] = colour->comp[1];
        values[2] = colour->comp[0];
    } else {
        values[0] = colour->comp[0];
        values[1] = colour->comp[1];
        values[2] = colour->comp[2];
    }
}

void ClrCtrlDrawAxisMarkers(ColorCtrlState* s, HDC dc, int value1, int value2, int value3)
{
    const POINT o = s->cubePoints[1];
    const POINT a1 = ClrCtrlPointAlong(o.x, o.y, s->cubePoints[0].x, s->cubePoints[0].y, value1, 0, 255);
    const POINT a2 = ClrCtrlPointAlong(o.x, o.y, s->cubePoints[2].x, s->cubePoints[2].y, value2, 0, 255);
    const POINT a3 = ClrCtrlPointAlong(o.x, o.y, s->cubePoints[3].x, s->cubePoints[3].y, value3, 0, 255);
    DcRop2 xorMode(dc, R2_XORPEN);
    const auto frame = [dc](POINT p) {
        const RECT box = {p.x - 4, p.y - 4, p.x + 4, p.y + 4};
        ClrCtrlDrawBox(dc, &box, RGB(255, 255, 255), FALSE);
    };
    const auto same = [](POINT a, POINT b) { return a.x == b.x && a.y == b.y; };
    frame(a1);
    if (!same(a2, a1))
        frame(a2);
    if (!same(a3, a1) && a3.x != a2.x)
        frame(a3);

    const auto plus = [o](POINT a, POINT b) { return POINT{a.x + b.x - o.x, a.y + b.y - o.y}; };
    const POINT p12 = plus(a1, a2);
    const POINT p13 = plus(a1, a3);
    const POINT p23 = plus(a2, a3);
    const POINT p123 = plus(p13, a2);
    const bool on1 = a1.y != o.y;
    const bool on2 = a2.x != o.x;
    const bool on3 = a3.x != o.x;
    UiPen white(dc, RGB(255, 255, 255));
    if (on1 && on2 && on3)
        UiPolyline(dc, {a2, p12, a1, p13, a3, p23, a2});
    if (on1 || on2)
        UiPolyline(dc, {p12, p123});
    if (on2 || on3)
        UiPolyline(dc, {p123, p23});
    if (on3 || on1)
        UiPolyline(dc, {p123, p13});
}

int ClrCtrlSliderValue(ColorCtrlState* s, const ColorValue* colour)
{
    switch (colour->model) {
    case ClrModelCMYK:
    case ClrModelCMYK255:
        return colour->comp[3];
    case ClrModelCMY:
        return convert(s, swapCmyRgb(*colour, ClrModelRGB), ClrModelHSB).comp[3];
    case ClrModelRGB:
        return convert(s, *colour, ClrModelHSB).comp[3];
    case ClrModelHLS:
        return colour->comp[2];
    case ClrModelGrey:
    case ClrModelYIQ:
    case ClrModelLab:
        return colour->comp[0];
    default:
        return 0;
    }
}

void ClrCtrlDrawSlider(ColorCtrlState* s, HDC dc, const ColorValue* colour)
{
    const RECT* rect = sliderOf(s);
    if (rect == nullptr)
        return;
    if (s->mode == 4) {
        ClrCtrlDrawListArrow(s, 3, s->trackPart == 3);
        ClrCtrlDrawListArrow(s, 4, s->trackPart == 4);
    }
    const int width = rect->right - rect->left;
    const int n = rect->bottom - rect->top;
    if (width <= 0 || n <= 0)
        return;
    ImgImage* image = ImgCreate(s->mode == 4 ? 3 : 1, width, n, 0, 0);
    if (image == nullptr)
        return;
    const int bytes = s->mode == 4 ? 4 : 3;
    for (int r = 0; r < n; ++r) {
        BYTE pixel[4] = {};
        sliderRow(s, *colour, r, n, pixel);
        for (int x = 0; x < width; ++x)
            std::memcpy(ImgPixelAddress(image, x, r), pixel, static_cast<size_t>(bytes));
    }
    ClrCtrlShowImage(s, dc, image, rect->left, rect->top, width, n);
    ImgDestroy(image);
}

void ClrCtrlDrawSliderMarker(ColorCtrlState* s, HDC dc, const ColorValue* colour)
{
    const RECT* rect = sliderOf(s);
    if (rect == nullptr || s->mode == 4)
        return;
    const int v = ClrCtrlSliderValue(s, colour);
    const int y = rect->bottom + v * (rect->top - rect->bottom - 1) / 255;
    DcRop2 xorMode(dc, R2_XORPEN);
    RECT box = {rect->left - 2, y - 4, rect->right + 2, y + 3};
    ClrCtrlDrawBox(dc, &box, RGB(255, 255, 255), FALSE);
    ::InflateRect(&box, -1, -1);
    ClrCtrlDrawBox(dc, &box, RGB(255, 255, 255), FALSE);
}

void ClrCtrlCubePress(ColorCtrlState* s, HWND, UINT keys, POINT point)
{
    if (!(keys & MK_LBUTTON))
        return;
    for (int part = 1; part <= 4; ++part) {
        if (ClrCtrlHitPart(s, part, point.x, point.y)) {
            s->trackPart = part;
            return;
        }
    }
    const int x = point.x;
    const int y = point.y;
    bool hit = false;
    if (s->mode == 1 || s->mode == 2 || s->mode == 5) {
        const POINT* p = s->cubePoints;
        const POINT top = p[0], origin = p[1], left = p[2], right = p[3], bottom = p[4];
        const POINT faces[3][4] = {{top, origin, left, p[5]}, {top, origin, right, p[6]}, {origin, right, bottom, left}};
        for (int face = 0; face < 3; ++face) {
            HRGN region = ::CreatePolygonRgn(faces[face], 4, WINDING);
            const bool inside = region != nullptr && ::PtInRegion(region, x, y);
            if (region != nullptr)
                ::DeleteObject(region);
            if (!inside)
                continue;
            hit = true;
            int value1 = 0, value2 = 0, value3 = 0;
            if (face < 2) {
                const POINT side = face == 0 ? left : right;
                const int carried = side.x != origin.x ? y + (side.y - origin.y) * (top.x - x) / (side.x - origin.x) : y;
                value1 = ClrCtrlValueAlong(origin.x, origin.y, top.x, top.y, top.x, carried, 0, 255);
                const int along = side.x != origin.x ? (origin.x - x) * 255 / (origin.x - side.x) : 0;
                (face == 0 ? value2 : value3) = along;
            } else {
                POINT onAxis2 = origin;
                POINT onAxis3 = origin;
                ClrCtrlIntersectLines(&onAxis2, x, y, x + right.x - origin.x, y + right.y - origin.y, origin.x,
                                      origin.y, left.x, left.y);
                ClrCtrlIntersectLines(&onAxis3, x, y, x + left.x - origin.x, y + left.y - origin.y, origin.x,
                                      origin.y, right.x, right.y);
                value2 = ClrCtrlValueAlong(origin.x, origin.y, left.x, left.y, onAxis2.x, onAxis2.y, 0, 255);
                value3 = ClrCtrlValueAlong(origin.x, origin.y, right.x, right.y, onAxis3.x, onAxis3.y, 0, 255);
            }
            const ColorValue colour = cubeColour(s, value1, value2, value3);
            ClrCtrlApplyColor(s, &colour, TRUE, 0, TRUE, FALSE);
        }
    }
    if (hit)
        return;
    const RECT* slider = sliderOf(s);
    if (slider == nullptr || s->mode == 4 || x < slider->left || x >= slider->right)
        return;
    // A press above or below the strip takes its end value.
    const ColorValue colour = sliderRuleColour(s, ClrCtrlSliderValueAt(slider, y, 255));
    ClrCtrlApplyColor(s, &colour, TRUE, 0, TRUE, FALSE);
    s->trackPart = 4;
    ::SetCursor(s->cursorHand);
}

void ClrCtrlCubeDrag(ColorCtrlState* s, HWND, UINT, POINT point)
{
    const POINT* p = s->cubePoints;
    const POINT top = p[0], origin = p[1], left = p[2], right = p[3];
    int values[3] = {};
    ClrCtrlAxisValues(s, &s->curColor, values);
    switch (s->trackPart) {
    case 1: {
        const int y = std::clamp<int>(point.y, top.y, origin.y);
        values[0] = ClrCtrlValueAlong(origin.x, origin.y, top.x, top.y, top.x, y, 0, 255);
        break;
    }
    case 2: {
        const int x = std::clamp<int>(point.x, left.x, origin.x);
        const int y = ClrCtrlLineY(x, origin.x, origin.y, left.x, left.y);
        values[1] = ClrCtrlValueAlong(origin.x, origin.y, left.x, left.y, x, y, 0, 255);
        break;
    }
    case 3: {
        const int x = std::clamp<int>(point.x, origin.x, right.x);
        const int y = ClrCtrlLineY(x, origin.x, origin.y, right.x, right.y);
        values[2] = ClrCtrlValueAlong(origin.x, origin.y, right.x, right.y, x, y, 0, 255);
        break;
    }
    case 4: {
        const RECT* slider = sliderOf(s);
        if (slider == nullptr || s->mode == 4)
            return;
        const ColorValue colour = sliderRuleColour(s, ClrCtrlSliderValueAt(slider, point.y, 255));
        ClrCtrlApplyColor(s, &colour, TRUE, 0, TRUE, FALSE);
        return;
    }
    default:
        return;
    }
    if (s->mode != 1 && s->mode != 2 && s->mode != 5)
        return;
    const ColorValue colour = cubeColour(s, values[0], values[1], values[2]);
    ClrCtrlApplyColor(s, &colour, TRUE, 0, TRUE, FALSE);
}

void ClrCtrlSwatchPress(ColorCtrlState* s, HWND, UINT, POINT point)
{
    const std::pair<const RECT*, const ColorValue*> swatches[3] = {
        {&s->swatchRect1, &s->swatchColor1}, {&s->swatchRect2, &s->swatchColor2}, {&s->swatchRect3, &s->swatchColor3}};
    for (const auto& swatch : swatches) {
        if (::PtInRect(swatch.first, point)) {
            ClrCtrlApplyColor(s, swatch.second, TRUE, 0, TRUE, FALSE);
            break;
        }
    }
    s->trackPart = 1;
}

void ClrCtrlResetSwatchRect1(HWND dialog, int itemId)
{
    setSwatch(dialog, itemId, 0, nullptr);
}

void ClrCtrlResetSwatchRect2(HWND dialog, int itemId)
{
    setSwatch(dialog, itemId, 1, nullptr);
}

void ClrCtrlResetSwatchRect3(HWND dialog, int itemId)
{
    setSwatch(dialog, itemId, 2, nullptr);
}

void ClrCtrlSetSwatch1(HWND dialog, int itemId, const ColorValue* colour)
{
    setSwatch(dialog, itemId, 0, colour);
}

void ClrCtrlSetSwatch2(HWND dialog, int itemId, const ColorValue* colour)
{
    setSwatch(dialog, itemId, 1, colour);
}

void ClrCtrlSetSwatch3(HWND dialog, int itemId, const ColorValue* colour)
{
    setSwatch(dialog, itemId, 2, colour);
}

LRESULT ClrCtrlQueryEntry()
{
    return -1;
}
