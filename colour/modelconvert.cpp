// Conversion of colour values between colour models. Everything goes through RGB; the steps
// between CMYK and RGB are handed to the colour-management layer with no transform, which uses
// the built-in formulas while the engine supplies none.
#include "colour/colour_internal.h"

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Starts a per-model converter: a source of another model leaves the result marked as model 0
// with its components as they were. Returns whether the converter goes on.
bool beginConverter(ColorValue* result, const ColorValue* source, WORD expected, WORD target)
{
    if (source->model != expected) {
        clrSetHeader(result, ClrModelNone);
        return false;
    }
    clrSetHeader(result, target);
    return true;
}

BYTE clampToByte(double value)
{
    return static_cast<BYTE>(std::min(255.0, std::max(0.0, value)));
}

// One CMYK-255 pixel to RGB through the layer, written into out's component bytes.
void cmyk255PixelToRgb(const BYTE cmyk[4], BYTE out[4])
{
    BYTE pixel[4] = {cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
    ClrTransformPixelRows(nullptr, out, pixel, 1, 1);
}

// The layer's RGB-to-CMYK conversion of one pixel: writes model 3 and the components only.
void rgbToCmyk255ViaLayer(ColorValue* result, const ColorValue* rgb)
{
    BYTE pixel[4] = {rgb->comp[0], rgb->comp[1], rgb->comp[2], rgb->comp[3]};
    BYTE cmyk[4] = {};
    CmsRgbToCmykRows(nullptr, cmyk, pixel, 1, 1);
    result->model = ClrModelCMYK255;
    std::memcpy(result->comp, cmyk, 4);
}

void setRegistration(ColorValue* colour, WORD model, BYTE value)
{
    clrSetHeader(colour, model);
    std::memset(colour->comp, value, 4);
}

// Brings a colour to RGB (model 5). The routes through the layer (sources 2, 3 and 20) write
// only the model word and the components; the per-model converters write the whole header.
// Returns false, writing nothing, for a model that has no way to RGB.
bool toRgb(ColorValue* out, const ColorValue* source)
{
    ColorValue src = *source;
    ColorValue cmyk255;
    switch (src.model) {
    case ClrModelCMYK:
    case ClrModelRegistration:
        if (src.model == ClrModelRegistration)
            setRegistration(&src, ClrModelCMYK, 100);
        ClrCmykToCmyk255(&cmyk255, &src);
        cmyk255PixelToRgb(cmyk255.comp, out->comp);
        out->model = ClrModelRGB;
        return true;
    case ClrModelCMYK255:
        cmyk255PixelToRgb(src.comp, out->comp);
        out->model = ClrModelRGB;
        return true;
    case ClrModelCMY: ClrCmyToRgb(out, &src); return true;
    case ClrModelRGB: *out = src; return true;
    case ClrModelHSB: ClrHsbToRgb(out, &src); return true;
    case ClrModelHLS: ClrHlsToRgb(out, &src); return true;
    case ClrModelBW: ClrBwToRgb(out, &src); return true;
    case ClrModelGrey: ClrGreyToRgb(out, &src); return true;
    case ClrModelYIQ: ClrYiqToRgb(out, &src); return true;
    case ClrModelLab: ClrLabToRgb(out, &src); return true;
    default: return false;
    }
}

// Models that targets 4, 6, 7, 8 and 9 accept through RGB.
bool isConvertibleModel(WORD model)
{
    switch (model) {
    case ClrModelCMYK:
    case ClrModelCMYK255:
    case ClrModelCMY:
    case ClrModelRGB:
    case ClrModelHSB:
    case ClrModelHLS:
    case ClrModelBW:
    case ClrModelGrey:
    case ClrModelYIQ:
    case ClrModelLab:
        return true;
    default:
        return false;
    }
}

// Target 3; returns whether anything was written.
bool convertToCmyk255(ColorValue* result, const ColorValue& src)
{
    switch (src.model) {
    case ClrModelCMYK: ClrCmykToCmyk255(result, &src); return true;
    case ClrModelCMYK255: *result = src; return true;
    case ClrModelRegistration: setRegistration(result, ClrModelCMYK255, 255); return true;
    default: {
        ColorValue rgb = src;
        if (!toRgb(&rgb, &src))
            return false;
        rgbToCmyk255ViaLayer(result, &rgb);
        return true;
    }
    }
}

using Converter = void (*)(ColorValue*, const ColorValue*);

// HSB and HLS share their layout: hue in comp 0-1, then two bytes; only the cores differ.
using RgbToHueParts = void (*)(int, int, int, int*, int*, int*);
using HueToRgbParts = void (*)(int, int, int, BYTE*, BYTE*, BYTE*);

void rgbToHueModel(ColorValue* result, const ColorValue* source, WORD model, RgbToHueParts parts)
{
    int blue = source->comp[0], green = source->comp[1], red = source->comp[2];
    if (beginConverter(result, source, ClrModelRGB, model)) {
        int hue, second, third;
        parts(red, green, blue, &hue, &second, &third);
        clrSetWord(result, 0, static_cast<WORD>(hue));
        result->comp[2] = static_cast<BYTE>(second);
        result->comp[3] = static_cast<BYTE>(third);
    }
}

void hueModelToRgb(ColorValue* result, const ColorValue* source, WORD model, HueToRgbParts parts)
{
    int hue = static_cast<int16_t>(clrGetWord(source, 0));
    int second = source->comp[2], third = source->comp[3];
    if (beginConverter(result, source, model, ClrModelRGB))
        parts(hue, second, third, &result->comp[2], &result->comp[1], &result->comp[0]);
}

// Targets whose source is brought to RGB and then converted once more.
void convertThroughRgb(ColorValue* result, const ColorValue& src, Converter fromRgb)
{
    ColorValue rgb = src;
    if (toRgb(&rgb, &src))
        fromRgb(result, &rgb);
}

} // namespace

// --- per-model converters ---------------------------------------------------------------------

void ClrCmykToCmyk255(ColorValue* result, const ColorValue* source)
{
    if (beginConverter(result, source, ClrModelCMYK, ClrModelCMYK255))
        for (int i = 0; i < 4; ++i)
            result->comp[i] = static_cast<BYTE>(MulDiv(source->comp[i], 255, 100));
}

void ClrCmyk255ToCmyk(ColorValue* result, const ColorValue* source)
{
    if (beginConverter(result, source, ClrModelCMYK255, ClrModelCMYK))
        for (int i = 0; i < 4; ++i)
            result->comp[i] = static_cast<BYTE>(MulDiv(source->comp[i], 100, 255));
}

void ClrCmyToRgb(ColorValue* result, const ColorValue* source)
{
    BYTE cyan = source->comp[0], magenta = source->comp[1], yellow = source->comp[2];
    if (beginConverter(result, source, ClrModelCMY, ClrModelRGB)) {
        result->comp[2] = static_cast<BYTE>(255 - cyan);
        result->comp[1] = static_cast<BYTE>(255 - magenta);
        result->comp[0] = static_cast<BYTE>(255 - yellow);
    }
}

void ClrRgbToCmy(ColorValue* result, const ColorValue* source)
{
    BYTE blue = source->comp[0], green = source->comp[1], red = source->comp[2];
    if (beginConverter(result, source, ClrModelRGB, ClrModelCMY)) {
        result->comp[0] = static_cast<BYTE>(255 - red);
        result->comp[1] = static_cast<BYTE>(255 - green);
        result->comp[2] = static_cast<BYTE>(255 - blue);
    }
}

void ClrRgbToGrey(ColorValue* result, const ColorValue* source)
{
    int blue = source->comp[0], green = source->comp[1], red = source->comp[2];
    if (beginConverter(result, source, ClrModelRGB, ClrModelGrey))
        result->comp[0] = static_cast<BYTE>((299 * red + 587 * green + 114 * blue) / 1000);
}

void ClrGreyToBw(ColorValue* result, const ColorValue* source)
{
    BYTE grey = source->comp[0];
    if (beginConverter(result, source, ClrModelGrey, ClrModelBW))
        clrSetDword(result, grey >= 128 ? 1 : 0);
}

void ClrBwToGrey(ColorValue* result, const ColorValue* source)
{
    DWORD value = clrGetDword(source);
    if (beginConverter(result, source, ClrModelBW, ClrModelGrey))
        result->comp[0] = value == 0 ? 0 : 255;
}

void ClrBwToRgb(ColorValue* result, const ColorValue* source)
{
    DWORD value = clrGetDword(source);
    if (beginConverter(result, source, ClrModelBW, ClrModelRGB))
        std::memset(result->comp, value == 0 ? 0 : 255, 3);
}

void ClrGreyToRgb(ColorValue* result, const ColorValue* source)
{
    BYTE grey = source->comp[0];
    if (beginConverter(result, source, ClrModelGrey, ClrModelRGB))
        std::memset(result->comp, grey, 3);
}

void ClrHsbToGrey(ColorValue* result, const ColorValue* source)
{
    BYTE brightness = source->comp[3];
    if (beginConverter(result, source, ClrModelHSB, ClrModelGrey))
        result->comp[0] = brightness;
}

void ClrRgbToHsb(ColorValue* result, const ColorValue* source)
{
    rgbToHueModel(result, source, ClrModelHSB, ClrRgbToHsbParts);
}

void ClrHsbToRgb(ColorValue* result, const ColorValue* source)
{
    hueModelToRgb(result, source, ClrModelHSB, ClrHsbToRgbParts);
}

void ClrRgbToHls(ColorValue* result, const ColorValue* source)
{
    rgbToHueModel(result, source, ClrModelHLS, ClrRgbToHlsParts);
}

void ClrHlsToRgb(ColorValue* result, const ColorValue* source)
{
    hueModelToRgb(result, source, ClrModelHLS, ClrHlsToRgbParts);
}

void ClrRgbToYiq(ColorValue* result, const ColorValue* source)
{
    double blue = source->comp[0], green = source->comp[1], red = source->comp[2];
    if (beginConverter(result, source, ClrModelRGB, ClrModelYIQ)) {
        double y = 0.299 * red + 0.587 * green + 0.114 * blue + 0.5;
        double i = (0.596 * red - 0.274 * green - 0.322 * blue + 200) * 0.5 + 0.5;
        double q = (0.211 * red - 0.523 * green + 0.312 * blue + 200) * 0.5 + 0.5;
        result->comp[0] = clampToByte(y);
        result->comp[1] = clampToByte(i);
        result->comp[2] = clampToByte(q);
    }
}

void ClrYiqToRgb(ColorValue* result, const ColorValue* source)
{
    double y = source->comp[0] + 0.5;
    double i = 2.0 * source->comp[1] - 200 + 0.5;
    double q = 2.0 * source->comp[2] - 200 + 0.5;
    if (beginConverter(result, source, ClrModelYIQ, ClrModelRGB)) {
        result->comp[2] = clampToByte(y + 0.956 * i + 0.621 * q);
        result->comp[1] = clampToByte(y - 0.272 * i - 0.647 * q);
        result->comp[0] = clampToByte(y - 1.106 * i + 1.703 * q);
    }
}

// The Lab converters run the engine's fixed Lab transforms through the profile library's colour
// call-back. The null engine has none: the components are then left 0.
void ClrRgbToLab(ColorValue* result, const ColorValue* source)
{
    const float scale = 0.003921569f;
    float in[3] = {source->comp[2] * scale, source->comp[1] * scale, source->comp[0] * scale};
    float out[3] = {};
    clrSetHeader(result, ClrModelLab);
    std::memset(result->comp, 0, 3);
    if (ProfLibRcsColor(0, in, out) != 0)
        return;
    result->comp[0] = clampToByte(out[0] * 2.55);
    result->comp[1] = static_cast<BYTE>(static_cast<int8_t>(static_cast<int>(out[1])));
    result->comp[2] = static_cast<BYTE>(static_cast<int8_t>(static_cast<int>(out[2])));
}

void ClrLabToRgb(ColorValue* result, const ColorValue* source)
{
    float in[3] = {source->comp[0] * 0.39215687f, static_cast<float>(static_cast<int8_t>(source->comp[1])),
                   static_cast<float>(static_cast<int8_t>(source->comp[2]))};
    float out[3] = {};
    clrSetHeader(result, ClrModelRGB);
    std::memset(result->comp, 0, 3);
    if (ProfLibRcsColor(100, in, out) != 0)
        return;
    result->comp[2] = clampToByte(out[0] * 255.0f);
    result->comp[1] = clampToByte(out[1] * 255.0f);
    result->comp[0] = clampToByte(out[2] * 255.0f);
}

// --- the integer cores ------------------------------------------------------------------------

void ClrRgbToHsbParts(int red, int green, int blue, int* hue, int* saturation, int* brightness)
{
    int max = std::max(red, std::max(green, blue));
    int min = std::min(red, std::min(green, blue));
    *brightness = max;
    *saturation = max == 0 ? 0 : (max - min) * 255 / max;
    if (*saturation == 0) {
        *hue = 0;
        return;
    }
    int64_t d = max - min;
    int64_t rR = (max - red) * int64_t{65536} / d;
    int64_t rG = (max - green) * int64_t{65536} / d;
    int64_t rB = (max - blue) * int64_t{65536} / d;
    int64_t h;
    if (red == max)
        h = rB - rG;
    else if (green == max)
        h = 2 * 65536 + rR - rB;
    else
        h = 4 * 65536 + rG - rR;
    // An arithmetic shift floors, as the division by 65536 is meant to.
    int value = static_cast<int16_t>((h * 60 + 32768) >> 16);
    *hue = value < 0 ? value + 360 : value;
}

void ClrHsbToRgbParts(int hue, int saturation, int brightness, BYTE* red, BYTE* green, BYTE* blue)
{
    int64_t v = brightness;
    if (saturation == 0) {
        *red = *green = *blue = static_cast<BYTE>(brightness);
        return;
    }
    int64_t f = saturation * int64_t{65536} / 255;
    int64_t g = (hue % 60) * int64_t{65536} / 60; // the remainder keeps the sign of the hue
    int64_t p = ((65536 - f) * v + 32768) >> 16;
    int64_t q = ((65536 - (((f >> 1) * (g >> 1)) >> 14)) * v + 32768) >> 16;
    int64_t t = ((65536 - (((f >> 1) * ((65536 - g) >> 1)) >> 14)) * v + 32768) >> 16;
    int sector = (hue / 60) % 6;
    int64_t r, gr, b;
    switch (sector) {
    case 0: r = v, gr = t, b = p; break;
    case 1: r = q, gr = v, b = p; break;
    case 2: r = p, gr = v, b = t; break;
    case 3: r = p, gr = q, b = v; break;
    case 4: r = t, gr = p, b = v; break;
    case 5: r = v, gr = p, b = q; break;
    default: return; // a negative hue's sector: nothing is written
    }
    *red = static_cast<BYTE>(r);
    *green = static_cast<BYTE>(gr);
    *blue = static_cast<BYTE>(b);
}

void ClrRgbToHlsParts(int red, int green, int blue, int* hue, int* lightness, int* saturation)
{
    int max = std::max(red, std::max(green, blue));
    int min = std::min(red, std::min(green, blue));
    *lightness = (max + min) / 2;
    if (max == min) {
        *saturation = 0;
        *hue = 0;
        return;
    }
    int d = max - min;
    *saturation = *lightness <= 127 ? d * 255 / (max + min) : d * 255 / (510 - max - min);
    int h;
    if (red == max)
        h = (green - blue) * 60 / d;
    else if (green == max)
        h = (blue - red) * 60 / d + 120;
    else
        h = (red - green) * 60 / d + 240;
    *hue = h < 0 ? h + 360 : h;
}

int ClrHlsValue(int m1, int m2, int hue)
{
    if (hue >= 360)
        hue -= 360;
    else if (hue < 0)
        hue += 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

void ClrHlsToRgbParts(int hue, int lightness, int saturation, BYTE* red, BYTE* green, BYTE* blue)
{
    int m2 = lightness <= 127 ? (saturation + 255) * lightness / 255
                              : lightness + saturation - lightness * saturation / 255;
    int m1 = 2 * lightness - m2;
    if (saturation == 0) {
        *red = *green = *blue = static_cast<BYTE>(lightness);
        return;
    }
    *red = static_cast<BYTE>(ClrHlsValue(m1, m2, hue + 120));
    *green = static_cast<BYTE>(ClrHlsValue(m1, m2, hue));
    *blue = static_cast<BYTE>(ClrHlsValue(m1, m2, hue - 120));
}

// --- rows and tints ---------------------------------------------------------------------------

int ClrRgbRowStride(int pixels)
{
    return pixels > 0 ? (pixels * 3 + 3) / 4 * 4 : 0;
}

void ClrCmykRowsToRgb(const BYTE* source, BYTE* destination, int pixels, int rows)
{
    int stride = ClrRgbRowStride(pixels);
    for (int row = 0; row < rows; ++row) {
        const BYTE* in = source + static_cast<size_t>(row) * pixels * 4;
        BYTE* out = destination + static_cast<size_t>(row) * stride;
        for (int i = 0; i < pixels; ++i, in += 4, out += 3) {
            int black = in[3];
            for (int c = 0; c < 3; ++c) { // cyan to red (byte 2) ... yellow to blue (byte 0)
                int sum = in[c] + black;
                out[2 - c] = static_cast<BYTE>(sum >= 255 ? 0 : 255 - sum);
            }
        }
    }
}

void ClrRgbRowsToCmyk(const BYTE* source, BYTE* destination, int pixels, int rows)
{
    int stride = ClrRgbRowStride(pixels);
    for (int row = 0; row < rows; ++row) {
        const BYTE* in = source + static_cast<size_t>(row) * stride;
        BYTE* out = destination + static_cast<size_t>(row) * pixels * 4;
        for (int i = 0; i < pixels; ++i, in += 3, out += 4) {
            int c = 255 - in[2], m = 255 - in[1], y = 255 - in[0];
            int black = std::min(c, std::min(m, y));
            out[0] = static_cast<BYTE>(c - black);
            out[1] = static_cast<BYTE>(m - black);
            out[2] = static_cast<BYTE>(y - black);
            out[3] = static_cast<BYTE>(black);
        }
    }
}

void clrTintInkColor(ColorValue* colour, int tint)
{
    if (colour->model == ClrModelRGB) {
        for (int i = 0; i < 3; ++i) // 255 - (255 - c) x t / 100, kept as a byte
            colour->comp[i] = static_cast<BYTE>((colour->comp[i] - 255) * tint / 100 - 1);
        return;
    }
    for (BYTE& c : colour->comp)
        c = static_cast<BYTE>(std::min(c * tint / 100, 100));
}

// --- the conversion -------------------------------------------------------------------------

void ClrConvertColor(ColorValue* result, int target, const ColorValue* source)
{
    const ColorValue src = *source;
    if (src.model == ClrModelSpot) {
        if (target == ClrModelSpot)
            return;
        ColorValue ink;
        ClrGetInkColor(clrGetWord(&src, 0), &ink);
        int tint = clrGetWord(&src, 2);
        if (tint != 100)
            clrTintInkColor(&ink, tint);
        ClrConvertColor(result, target, &ink);
        return;
    }
    if (src.model == target && isConvertibleModel(src.model)) {
        *result = src; // a colour in its own model is copied whole
        return;
    }
    switch (target) {
    case ClrModelSpot: {
        ColorValue rgb = src;
        if (toRgb(&rgb, &src))
            ClrFindNearestInk(result, &rgb);
        break;
    }
    case ClrModelCMYK:
        if (src.model == ClrModelRegistration)
            setRegistration(result, ClrModelCMYK, 100);
        else if (convertToCmyk255(result, src) && result->model == ClrModelCMYK255)
            ClrCmyk255ToCmyk(result, result);
        break;
    case ClrModelCMYK255:
        convertToCmyk255(result, src);
        break;
    case ClrModelCMY:
        if (isConvertibleModel(src.model))
            convertThroughRgb(result, src, ClrRgbToCmy);
        break;
    case ClrModelRGB:
        if (isConvertibleModel(src.model) || src.model == ClrModelRegistration)
            toRgb(result, &src);
        break;
    case ClrModelHSB:
        if (isConvertibleModel(src.model))
            convertThroughRgb(result, src, ClrRgbToHsb);
        break;
    case ClrModelHLS:
        if (isConvertibleModel(src.model))
            convertThroughRgb(result, src, ClrRgbToHls);
        break;
    case ClrModelBW:
        if (src.model == ClrModelGrey) {
            ClrGreyToBw(result, &src);
        } else if (src.model == ClrModelHSB) {
            ClrHsbToGrey(result, &src);
            ClrGreyToBw(result, result);
        } else if (isConvertibleModel(src.model)) {
            convertThroughRgb(result, src, ClrRgbToGrey);
            ClrGreyToBw(result, result);
        }
        break;
    case ClrModelGrey:
        if (src.model == ClrModelHSB)
            ClrHsbToGrey(result, &src);
        else if (src.model == ClrModelBW)
            ClrBwToGrey(result, &src);
        else if (isConvertibleModel(src.model))
            convertThroughRgb(result, src, ClrRgbToGrey);
        break;
    case ClrModelYIQ:
        convertThroughRgb(result, src, ClrRgbToYiq);
        break;
    case ClrModelLab:
        convertThroughRgb(result, src, ClrRgbToLab);
        break;
    case ClrModelRegistration:
        setRegistration(result, ClrModelRegistration, 100);
        break;
    default:
        break;
    }
}
