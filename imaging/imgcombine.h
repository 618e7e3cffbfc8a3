// Combine arithmetic: how a source value changes a destination channel of grey, RGB and
// four-channel pixels under the paint context's combine code, in the pure form (no masks at
// full opacity) or weighted by the masks and opacity.
#pragma once

#include "colour/colour.h"
#include "imaging/imgtypes.h"

// Combine codes of a paint context.
enum : LONG {
    IMG_COMBINE_REPLACE = 0,
    IMG_COMBINE_ADD = 1,
    IMG_COMBINE_SUBTRACT = 2,
    IMG_COMBINE_MULTIPLY = 3,
    IMG_COMBINE_DIVIDE = 4,
    IMG_COMBINE_LIGHTER = 5,
    IMG_COMBINE_DARKER = 6,
    IMG_COMBINE_MULTIPLY_LUMINANCE = 7,
    IMG_COMBINE_LIGHTEN_CHANNEL = 8,
    IMG_COMBINE_INVERT = 9,
    IMG_COMBINE_HUE = 10,
    IMG_COMBINE_SATURATION = 11,
    IMG_COMBINE_BRIGHTNESS = 12,
    IMG_COMBINE_CHANNEL_0 = 13, // 13-16: only channel code - 13 changes
    IMG_COMBINE_CHANNEL_3 = 16,
    IMG_COMBINE_DIFFERENCE = 17,
    IMG_COMBINE_XOR = 18,
    IMG_COMBINE_OR = 19,
    IMG_COMBINE_AND = 20,
    IMG_COMBINE_SUBTRACT_CLAMPED = 21,
};

// The weight argument of the pure form (variant 0: no masks, full opacity).
constexpr int IMG_COMBINE_PURE = -1;

// Weight of a pixel: masks is 0, 1 or 2 (the bytes m1 and m2 in use), opacity the paint
// context's byte; IMG_COMBINE_PURE when there is no mask and the opacity is 255. Two masks
// below full opacity divide the triple product once.
int ImgCombineWeight(int masks, BYTE m1, BYTE m2, BYTE opacity);

// d + (t - d) x w / 255 (truncating toward zero), in 8 bits.
BYTE ImgStepToward(int t, int d, int w);
// The step with w = m x o / 255, and with w = o x m2 x m1 / 65025.
BYTE ImgStepTwoWeights(int t, int d, int m, int o);
BYTE ImgStepThreeWeights(int t, int d, int m1, int m2, int o);

// One channel by the per-channel formulas (grey pixels; each channel of the others).
BYTE ImgCombineChannel(int d, int s, LONG code, int w);
// Pixels of the three types, changed in place; s holds the source's channels in pixel order.
void ImgCombineGrey(BYTE* d, BYTE s, LONG code, int w);
void ImgCombineRgb(BYTE* d, const BYTE* s, LONG code, int w);
void ImgCombineQuad(BYTE* d, const BYTE* s, LONG code, int w);

// HSB colour (model 6: hue 0-359 in components 0-1, saturation, brightness) of a colour.
void ImgRgbToHsb(ColorValue* out, BYTE red, BYTE green, BYTE blue);
// RGB colour (model 5: blue, green, red) of an HSB colour; a negative hue stores nothing.
void ImgHsbToRgb(ColorValue* out, const ColorValue* hsb);

// Through the 24-bit conversion of four-channel colours.
int ImgFourChannelLuminance(BYTE c0, BYTE c1, BYTE c2, BYTE c3);
void ImgFourChannelPixelToHsb(ColorValue* out, const BYTE* pixel);
void ImgFourChannelColorToHsb(ColorValue* out, BYTE c0, BYTE c1, BYTE c2, BYTE c3);
// TRUE when the largest 24-bit channel of a is below that of b.
BOOL ImgFourChannelBrighter(BYTE a0, BYTE a1, BYTE a2, BYTE a3, BYTE b0, BYTE b1, BYTE b2, BYTE b3);
