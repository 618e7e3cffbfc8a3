#include "imaging/imgcombine.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool pure(int w)
{
    return w < 0;
}

// The stepped value of s, or s itself in the pure form.
int target(int d, int s, int w)
{
    return pure(w) ? s : ImgStepToward(s, d, w);
}

void toRgb(const BYTE* quad, BYTE* bgr)
{
    ClrCmykRowsToRgb(quad, bgr, 1, 1);
}

void toQuad(const BYTE* bgr, BYTE* quad)
{
    BYTE row[4] = {bgr[0], bgr[1], bgr[2], 0};
    ClrRgbRowsToCmyk(row, quad, 1, 1);
}

int largest(const BYTE* bgr)
{
    return std::max({bgr[0], bgr[1], bgr[2]});
}

// Hue, saturation or brightness (code 10, 11, 12) of the destination colour taken from or
// moved toward the source colour's; the result in bgr.
void combineHsb(const BYTE* dBgr, const BYTE* sBgr, LONG code, int w, BYTE* out)
{
    ColorValue d{}, s{};
    ImgRgbToHsb(&d, dBgr[2], dBgr[1], dBgr[0]);
    ImgRgbToHsb(&s, sBgr[2], sBgr[1], sBgr[0]);
    if (code == IMG_COMBINE_HUE) {
        SHORT dh = static_cast<SHORT>(d.comp[0] | d.comp[1] << 8), sh = static_cast<SHORT>(s.comp[0] | s.comp[1] << 8);
        SHORT h = pure(w) ? sh : static_cast<SHORT>(dh + (sh - dh) * w / 255);
        d.comp[0] = static_cast<BYTE>(h & 0xFF);
        d.comp[1] = static_cast<BYTE>((h >> 8) & 0xFF);
    } else {
        int k = code == IMG_COMBINE_SATURATION ? 2 : 3;
        d.comp[k] = pure(w) ? s.comp[k] : static_cast<BYTE>(d.comp[k] + (s.comp[k] - d.comp[k]) * w / 255);
    }
    ColorValue rgb{};
    rgb.comp[0] = dBgr[0];
    rgb.comp[1] = dBgr[1];
    rgb.comp[2] = dBgr[2];
    ImgHsbToRgb(&rgb, &d);
    out[0] = rgb.comp[0];
    out[1] = rgb.comp[1];
    out[2] = rgb.comp[2];
}

// Multiply by a luminance L: d L / 255, or d + (L - 255) w d / 65025.
BYTE byLuminance(int d, int L, int w)
{
    return static_cast<BYTE>(pure(w) ? d * L / 255 : d + (L - 255) * w * d / 65025);
}

} // namespace

int ImgCombineWeight(int masks, BYTE m1, BYTE m2, BYTE opacity)
{
    switch (masks) {
    case 0:
        return opacity == 255 ? IMG_COMBINE_PURE : opacity;
    case 1:
        return opacity == 255 ? m1 : m1 * opacity / 255;
    default:
        return opacity == 255 ? m1 * m2 / 255 : m1 * m2 * opacity / 65025;
    }
}

BYTE ImgStepToward(int t, int d, int w)
{
    return static_cast<BYTE>(d + (t - d) * w / 255);
}

BYTE ImgStepTwoWeights(int t, int d, int m, int o)
{
    return ImgStepToward(t, d, m * o / 255);
}

BYTE ImgStepThreeWeights(int t, int d, int m1, int m2, int o)
{
    return ImgStepToward(t, d, o * m2 * m1 / 65025);
}

BYTE ImgCombineChannel(int d, int s, LONG code, int w)
{
    bool p = pure(w);
    switch (code) {
    case IMG_COMBINE_ADD:
        return static_cast<BYTE>(std::min(p ? d + s : d + s * w / 255, 255));
    case IMG_COMBINE_SUBTRACT:
        return static_cast<BYTE>(std::max(p ? d + s - 255 : d - (255 - s) * w / 255, 0));
    case IMG_COMBINE_MULTIPLY:
    case IMG_COMBINE_MULTIPLY_LUMINANCE:
        return byLuminance(d, s, w);
    case IMG_COMBINE_DIVIDE:
        // No clamp: a quotient above 255 keeps its low 8 bits.
        if (s == 0)
            return static_cast<BYTE>(p ? 255 : ImgStepToward(255, d, w));
        return static_cast<BYTE>(p ? d * 255 / s : d + w * d * (255 - s) / (255 * s));
    case IMG_COMBINE_LIGHTER:
    case IMG_COMBINE_LIGHTEN_CHANNEL: {
        int t = target(d, s, w);
        return static_cast<BYTE>(t > d ? t : d);
    }
    case IMG_COMBINE_DARKER: {
        int t = target(d, s, w);
        return static_cast<BYTE>(t <= d ? t : d);
    }
    case IMG_COMBINE_INVERT:
        return static_cast<BYTE>(target(d, 255 - s, w));
    case IMG_COMBINE_DIFFERENCE:
        return static_cast<BYTE>(std::abs(d - (p ? s : s * w / 255)));
    case IMG_COMBINE_XOR:
        return static_cast<BYTE>(target(d, d ^ s, w));
    case IMG_COMBINE_OR:
        return static_cast<BYTE>(target(d, d | s, w));
    case IMG_COMBINE_AND:
        return static_cast<BYTE>(target(d, d & s, w));
    case IMG_COMBINE_SUBTRACT_CLAMPED:
        return static_cast<BYTE>(std::max(d - (p ? s : s * w / 255), 0));
    default:
        return static_cast<BYTE>(target(d, s, w));
    }
}

void ImgCombineGrey(BYTE* d, BYTE s, LONG code, int w)
{
    *d = ImgCombineChannel(*d, s, code, w);
}

void ImgCombineRgb(BYTE* d, const BYTE* s, LONG code, int w)
{
    switch (code) {
    case IMG_COMBINE_LIGHTER:
    case IMG_COMBINE_DARKER: {
        BYTE t[3];
        for (int k = 0; k < 3; ++k)
            t[k] = static_cast<BYTE>(target(d[k], s[k], w));
        bool below = largest(d) < largest(t);
        if (below == (code == IMG_COMBINE_LIGHTER))
            std::copy(t, t + 3, d);
        return;
    }
    case IMG_COMBINE_MULTIPLY_LUMINANCE: {
        int L = (s[0] + 6 * s[1] + 3 * s[2]) / 10;
        for (int k = 0; k < 3; ++k)
            d[k] = byLuminance(d[k], L, w);
        return;
    }
    case IMG_COMBINE_HUE:
    case IMG_COMBINE_SATURATION:
    case IMG_COMBINE_BRIGHTNESS:
        combineHsb(d, s, code, w, d);
        return;
    case IMG_COMBINE_CHANNEL_0:
    case IMG_COMBINE_CHANNEL_0 + 1:
    case IMG_COMBINE_CHANNEL_0 + 2: {
        int k = code - IMG_COMBINE_CHANNEL_0;
        d[k] = static_cast<BYTE>(target(d[k], s[k], w));
        return;
    }
    default:
        for (int k = 0; k < 3; ++k)
            d[k] = ImgCombineChannel(d[k], s[k], code, w);
        return;
    }
}

void ImgCombineQuad(BYTE* d, const BYTE* s, LONG code, int w)
{
    switch (code) {
    case IMG_COMBINE_ADD:
    case IMG_COMBINE_SUBTRACT:
        // Adding light removes ink: the two formulas change places.
        for (int k = 0; k < 4; ++k)
            d[k] = ImgCombineChannel(d[k], s[k], code == IMG_COMBINE_ADD ? IMG_COMBINE_SUBTRACT : IMG_COMBINE_ADD, w);
        return;
    case IMG_COMBINE_LIGHTEN_CHANNEL:
        for (int k = 0; k < 4; ++k)
            d[k] = ImgCombineChannel(d[k], s[k], IMG_COMBINE_DARKER, w);
        return;
    case IMG_COMBINE_LIGHTER:
    case IMG_COMBINE_DARKER: {
        BYTE t[4];
        for (int k = 0; k < 4; ++k)
            t[k] = static_cast<BYTE>(target(d[k], s[k], w));
        bool below = ImgFourChannelBrighter(d[0], d[1], d[2], d[3], t[0], t[1], t[2], t[3]) != FALSE;
        if (below == (code == IMG_COMBINE_LIGHTER))
            std::copy(t, t + 4, d);
        return;
    }
    case IMG_COMBINE_MULTIPLY_LUMINANCE: {
        int L = ImgFourChannelLuminance(s[0], s[1], s[2], s[3]);
        for (int k = 0; k < 4; ++k)
            d[k] = byLuminance(d[k], L, w);
        return;
    }
    case IMG_COMBINE_HUE:
    case IMG_COMBINE_SATURATION:
    case IMG_COMBINE_BRIGHTNESS: {
        BYTE dBgr[3], sBgr[3], out[3];
        toRgb(d, dBgr);
        toRgb(s, sBgr);
        combineHsb(dBgr, sBgr, code, w, out);
        toQuad(out, d);
        return;
    }
    case IMG_COMBINE_CHANNEL_0:
    case IMG_COMBINE_CHANNEL_0 + 1:
    case IMG_COMBINE_CHANNEL_0 + 2:
    case IMG_COMBINE_CHANNEL_3: {
        int k = code - IMG_COMBINE_CHANNEL_0;
        d[k] = static_cast<BYTE>(target(d[k], s[k], w));
        return;
    }
    default:
        for (int k = 0; k < 4; ++k)
            d[k] = ImgCombineChannel(d[k], s[k], code, w);
        return;
    }
}

void ImgRgbToHsb(ColorValue* out, BYTE red, BYTE green, BYTE blue)
{
    int r = red, g = green, b = blue;
    int V = std::max({r, g, b}), n = std::min({r, g, b}), delta = V - n;
    int S = V > 0 ? delta * 255 / V : 0;
    int H = 0;
    if (S != 0) {
        int x = r == V ? g - b : g == V ? 2 * delta + b - r : 4 * delta + r - g;
        H = (60 * x + delta / 2) / delta;
        if (H < 0)
            H += 360;
    }
    out->model = ClrModelHSB;
    out->paletteType = 5;
    out->entry = 0;
    out->comp[0] = static_cast<BYTE>(H & 0xFF);
    out->comp[1] = static_cast<BYTE>((H >> 8) & 0xFF);
    out->comp[2] = static_cast<BYTE>(S);
    out->comp[3] = static_cast<BYTE>(V);
}

void ImgHsbToRgb(ColorValue* out, const ColorValue* hsb)
{
    int H = static_cast<SHORT>(hsb->comp[0] | hsb->comp[1] << 8);
    int S = hsb->comp[2], V = hsb->comp[3];
    int red = V, green = V, blue = V;
    if (S != 0) {
        int s = S * 65536 / 255;
        int f = H % 60 * 65536 / 60;
        int p = ((65536 - s) * V + 32768) >> 16;
        int q = ((65536 - (((f >> 1) * (s >> 1)) >> 14)) * V + 32768) >> 16;
        int t = ((65536 - ((((65536 - f) >> 1) * (s >> 1)) >> 14)) * V + 32768) >> 16;
        int sector = H / 60 % 6;
        const int table[6][3] = {{V, t, p}, {q, V, p}, {p, V, t}, {p, q, V}, {t, p, V}, {V, p, q}};
        if (sector < 0)
            return;
        red = table[sector][0];
        green = table[sector][1];
        blue = table[sector][2];
    }
    out->model = ClrModelRGB;
    out->paletteType = 5;
    out->entry = 0;
    out->comp[0] = static_cast<BYTE>(blue);
    out->comp[1] = static_cast<BYTE>(green);
    out->comp[2] = static_cast<BYTE>(red);
}

int ImgFourChannelLuminance(BYTE c0, BYTE c1, BYTE c2, BYTE c3)
{
    const BYTE quad[4] = {c0, c1, c2, c3};
    BYTE bgr[3];
    toRgb(quad, bgr);
    return (bgr[0] + 6 * bgr[1] + 3 * bgr[2]) / 10;
}

void ImgFourChannelPixelToHsb(ColorValue* out, const BYTE* pixel)
{
    BYTE bgr[3];
    toRgb(pixel, bgr);
    ImgRgbToHsb(out, bgr[2], bgr[1], bgr[0]);
}

void ImgFourChannelColorToHsb(ColorValue* out, BYTE c0, BYTE c1, BYTE c2, BYTE c3)
{
    const BYTE quad[4] = {c0, c1, c2, c3};
    ImgFourChannelPixelToHsb(out, quad);
}

BOOL ImgFourChannelBrighter(BYTE a0, BYTE a1, BYTE a2, BYTE a3, BYTE b0, BYTE b1, BYTE b2, BYTE b3)
{
    const BYTE a[4] = {a0, a1, a2, a3}, b[4] = {b0, b1, b2, b3};
    BYTE aBgr[3], bBgr[3];
    toRgb(a, aBgr);
    toRgb(b, bBgr);
    return largest(aBgr) < largest(bBgr) ? TRUE : FALSE;
}
