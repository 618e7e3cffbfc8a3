// Points and colours of the wheel, plane and disc pickers (modes 3, 7, 9 and 10) mapped onto
// each other. Point coordinates grow downwards; angles run counter-clockwise with y up.
#include "colourui/colorctrl.h"

#include "colourui/colorctrl_internal.h"

#include <algorithm>
#include <cmath>

namespace {

ColorValue modelColour(WORD model, const ColorValue* from)
{
    ColorValue out{model, ClrPaletteUser, 0, {from->comp[0], from->comp[1], from->comp[2], from->comp[3]}};
    return out;
}

int signedByte(BYTE value)
{
    return static_cast<signed char>(value);
}

} // namespace

int ClrCtrlPointToColor(const ColorCtrlState* s, POINT point, ColorValue* out, const ColorValue* colour)
{
    const int x = point.x;
    const int y = point.y;
    const int H = s->picHeight;
    const int cx = s->discX;
    const int cy = s->discY;
    const int R = s->discRadius;
    switch (s->mode) {
    case 3: {
        ColorValue result = modelColour(ClrModelHSB, colour);
        const int rho = s->wheelRadius;
        const int d = ClrCtrlDistance(x - s->wheelX, y - s->wheelY);
        if (((rho - 8 < d && d <= rho) || s->trackPart == 3) && s->trackPart != 1) {
            ClrCtrlSetHue(&result, ClrCtrlAngleOf(x - s->wheelX, s->wheelY - y));
            *out = result;
            return 3;
        }
        if (d <= rho)
            return s->trackPart;
        const int side = 2 * s->squareHalf;
        int h = x - (s->squareX - s->squareHalf);
        int l = (s->squareY + s->squareHalf) - y;
        if (h < 0 || l < 0 || h + l > side) {
            h = std::clamp(h, 0, side);
            l = std::clamp(l, 0, side);
            l = std::min(l, side - h);
        }
        result.comp[3] = static_cast<BYTE>(side > 0 ? 255 * (side - h) / side : 0);
        result.comp[2] = static_cast<BYTE>(side - h != 0 ? 255 * (side - l - h) / (side - h) : 0);
        *out = result;
        return 1;
    }
    case 7: {
        const int c = std::clamp(x, cx - R, cx + R) - cx;
        const int g = cy - std::clamp(y, 5, H - 5);
        const int half = (H - 10) / 2;
        int a = R != 0 ? (c >= 0 ? 127 * c / R : 128 * c / R) : 0;
        int b = half != 0 ? (g >= 0 ? 127 * g / half : 128 * g / half) : 0;
        a = std::clamp(a, -128, 127);
        b = std::clamp(b, -128, 127);
        ColorValue result{ClrModelLab, ClrPaletteUser, 0,
                          {colour->comp[0], static_cast<BYTE>(a), static_cast<BYTE>(b), 0}};
        *out = result;
        return s->trackPart;
    }
    case 9: {
        const int u = std::clamp(x, cx - R, cx + R) - cx + R;
        const int v = cy + (H - 10) / 2 - std::clamp(y, 5, H - 5);
        ColorValue result{ClrModelYIQ, ClrPaletteUser, 0,
                          {colour->comp[0], static_cast<BYTE>(R != 0 ? 255 * u / (2 * R) : 0),
                           static_cast<BYTE>(H != 10 ? 255 * v / (H - 10) : 0), 0}};
        *out = result;
        return s->trackPart;
    }
    case 10: {
        ColorValue result = modelColour(ClrModelHLS, colour);
        const int L = colour->comp[2];
        const double r = ClrCtrlLightnessRadius(R, L, 1);
        const double saturation = ClrCtrlDistance(x - cx, y - cy) * 255 / r;
        result.comp[3] = static_cast<BYTE>(std::min(255.0, saturation));
        ClrCtrlSetHue(&result, ClrCtrlAngleOf(x - cx, cy - y));
        *out = result;
        return s->trackPart;
    }
    default:
        return s->trackPart;
    }
}

void ClrCtrlColorToPoint(const ColorCtrlState* s, POINT* out, const ColorValue* colour)
{
    const int H = s->picHeight;
    const int cx = s->discX;
    const int cy = s->discY;
    const int R = s->discRadius;
    const BYTE* b = colour->comp; // bytes 8 to 11
    switch (s->mode) {
    case 3: {
        const int half = s->squareHalf;
        const int d = b[3] * 2 * half / 255;
        out->x = s->squareX + half - d;
        out->y = s->squareY + b[2] * d / 255 + half - d;
        break;
    }
    case 7:
        out->x = R * (signedByte(b[1]) + 128) * 2 / 255 + cx - R;
        out->y = H + (-signedByte(b[2]) - 128) * (H - 10) / 255 - 5;
        break;
    case 9:
        out->x = R * b[1] * 2 / 255 + cx - R;
        out->y = H + b[2] * (10 - H) / 255 - 5;
        break;
    case 10: {
        const int r = ClrCtrlLightnessRadius(R, b[2], 1);
        const double angle = ClrCtrlHueOf(colour) * kClrCtrlRadiansPerDegree;
        out->x = cx + static_cast<int>(std::cos(angle) * b[3] * r / 255);
        out->y = cy - static_cast<int>(r * std::sin(angle) * b[3] / 255);
        break;
    }
    default:
        break;
    }
}

int ClrCtrlLightnessRadius(int discRadius, int lightness, int extra)
{
    return (discRadius - 1) * std::min(lightness, 255 - lightness) / 127 + extra;
}
