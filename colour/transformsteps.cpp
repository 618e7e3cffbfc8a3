// Colour transform steps: one colour effect (tint, filter, invert, brightness, colourise,
// spectrum, two-colour and hue ramps, add light) and its pixel operation over blue, green, red
// pixels.
#include "colour/colour_internal.h"
#include "colour/colourfx.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kTableSize = 256;

BYTE clampByte(int value)
{
    return static_cast<BYTE>(std::max(0, std::min(value, 255)));
}

// The step's colour 1 channel for pixel byte c (0 blue, 1 green, 2 red).
int colour1(const ColorTransformStep* step, int c)
{
    return c == 0 ? step->blue1 : c == 1 ? step->green1 : step->red1;
}

int greyOf(const BYTE* pixel)
{
    return (pixel[0] + pixel[1] + pixel[2]) / 3;
}

void putRef(BYTE* pixel, COLORREF ref)
{
    pixel[2] = static_cast<BYTE>(ref);
    pixel[1] = static_cast<BYTE>(ref >> 8);
    pixel[0] = static_cast<BYTE>(ref >> 16);
}

// Runs a per-channel rule over every byte of the pixels.
template <typename Rule>
BOOL eachChannel(ColorTransformStep* step, BYTE* pixels, int count, Rule rule)
{
    for (int p = 0; p < count; ++p)
        for (int c = 0; c < 3; ++c) {
            BYTE* channel = pixels + 3 * p + c;
            *channel = static_cast<BYTE>(rule(*channel, colour1(step, c)));
        }
    return TRUE;
}

BOOL tintPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    int w = step->weight, v = step->inverseWeight;
    return eachChannel(step, pixels, count, [w, v](int c, int c1) { return ((w * c1 + v * c) >> 8) & 0xFF; });
}

// A negative weight would lift channels past white; they are held at 255 rather than wrapped.
BOOL filterPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    int w = step->weight;
    return eachChannel(step, pixels, count, [w](int c, int c1) { return clampByte(c - (((255 - c1) * w) >> 8)); });
}

BOOL invertPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    return eachChannel(step, pixels, count, [](int c, int) { return 255 - c; });
}

BOOL brightenPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    int w = step->weight;
    if (w == 0)
        return TRUE;
    return eachChannel(step, pixels, count, [w](int c, int) { return clampByte(c + w); });
}

// The product is shifted as an unsigned number: a negative weight takes every channel whose
// colour-1 value is not 0 to white.
BOOL addLightPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    int w = step->weight;
    return eachChannel(step, pixels, count, [w](int c, int c1) {
        DWORD added = static_cast<DWORD>(w * c1) >> 8;
        return static_cast<int>(std::min<DWORD>(static_cast<DWORD>(c) + added, 255));
    });
}

BOOL colorizePixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    for (int p = 0; p < count; ++p) {
        BYTE* pixel = pixels + 3 * p;
        int g = greyOf(pixel);
        for (int c = 0; c < 3; ++c) {
            int c1 = colour1(step, c);
            pixel[c] = static_cast<BYTE>((c1 + (((255 - c1) * g) >> 8)) | 1);
        }
    }
    return TRUE;
}

// The spectrum shared by every spectrum step: white, through blue, violet, red and yellow, back
// to white. Built on first use and kept.
const COLORREF* spectrumTable()
{
    static COLORREF table[kTableSize];
    static bool built = false;
    if (built)
        return table;
    struct Point {
        int index, red, green, blue;
    };
    static const Point points[] = {{0, 255, 255, 255},  {31, 0, 204, 255},  {69, 102, 102, 204},
                                   {110, 153, 0, 153},  {156, 204, 51, 102}, {191, 255, 102, 0},
                                   {235, 255, 255, 0},  {255, 255, 255, 255}};
    for (size_t s = 0; s + 1 < sizeof points / sizeof points[0]; ++s) {
        const Point& a = points[s];
        const Point& b = points[s + 1];
        int n = b.index - a.index;
        for (int j = 0; j <= n; ++j) {
            auto mix = [n, j](int x, int y) { return (x * (n - j) + y * j) / n; };
            table[a.index + j] = RGB(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue));
        }
    }
    built = true;
    return table;
}

BOOL spectrumPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    const COLORREF* table = spectrumTable();
    for (int p = 0; p < count; ++p) {
        BYTE* pixel = pixels + 3 * p;
        putRef(pixel, table[(step->weight + greyOf(pixel)) & 255]);
    }
    return TRUE;
}

ColorValue stepRgb(int red, int green, int blue)
{
    ColorValue rgb = {};
    rgb.model = ClrModelRGB;
    rgb.paletteType = ClrPaletteUser;
    rgb.comp[0] = static_cast<BYTE>(blue);
    rgb.comp[1] = static_cast<BYTE>(green);
    rgb.comp[2] = static_cast<BYTE>(red);
    return rgb;
}

// Builds the step's ramp from colour 1 to colour 2 when it has none.
bool buildRampTable(ColorTransformStep* step)
{
    if (step->table)
        return true;
    step->table = new (std::nothrow) COLORREF[kTableSize];
    if (!step->table)
        return false;
    ColorValue first = stepRgb(step->red1, step->green1, step->blue1);
    ColorValue last = stepRgb(step->red2, step->green2, step->blue2);
    if (step->kind == ClrStepLinearRamp)
        ClrMakeLinearRamp(FALSE, &first, &last, kTableSize, 1, 50, step->table);
    else
        ClrMakeHueRamp(FALSE, &first, &last, kTableSize, 1, 50, step->kind == ClrStepHueFalling ? 1 : 2,
                       step->table);
    return true;
}

BOOL rampPixels(ColorTransformStep* step, BYTE* pixels, int count)
{
    if (!buildRampTable(step)) {
        ClrFreeTransformStepTable(step);
        return FALSE;
    }
    for (int p = 0; p < count; ++p) {
        BYTE* pixel = pixels + 3 * p;
        putRef(pixel, step->table[greyOf(pixel)]);
    }
    return TRUE;
}

ClrStepPixelProc pixelProcOf(int kind)
{
    switch (kind) {
    case ClrStepTint:
        return tintPixels;
    case ClrStepFilter:
        return filterPixels;
    case ClrStepInvert:
        return invertPixels;
    case ClrStepBrightness:
        return brightenPixels;
    case ClrStepColorize:
        return colorizePixels;
    case ClrStepSpectrum:
        return spectrumPixels;
    case ClrStepLinearRamp:
    case ClrStepHueFalling:
    case ClrStepHueRising:
        return rampPixels;
    default:
        return addLightPixels;
    }
}

// A colour as the RGB the step keeps; `fallback` when none is given or it has no RGB form.
void stepColour(const ColorValue* colour, int fallback, int* red, int* green, int* blue)
{
    ColorValue rgb = stepRgb(fallback, fallback, fallback);
    if (colour)
        ClrConvertForOutput(nullptr, &rgb, ClrModelRGB, colour);
    *red = rgb.comp[2];
    *green = rgb.comp[1];
    *blue = rgb.comp[0];
}

} // namespace

ColorTransformStep* ClrNewTransformStep(const ColorValue* color1, int amount, int kind)
{
    return ClrNewTransformStepPair(color1, amount, kind, nullptr);
}

ColorTransformStep* ClrNewTransformStepPair(const ColorValue* color1, int amount, int kind, const ColorValue* color2)
{
    auto* step = new (std::nothrow) ColorTransformStep;
    if (step)
        ClrInitTransformStep(step, color1, amount, kind, color2);
    return step;
}

ColorTransformStep* ClrMakeLensStep(const ColorValue* color1, SHORT rate, BYTE operation, const ColorValue* color2)
{
    return ClrNewTransformStepPair(color1, rate, operation, color2);
}

BOOL ClrInitTransformStep(ColorTransformStep* step, const ColorValue* color1, int amount, int kind,
                          const ColorValue* color2)
{
    *step = ColorTransformStep{};
    stepColour(color1, 128, &step->red1, &step->green1, &step->blue1);
    stepColour(color2, 0, &step->red2, &step->green2, &step->blue2);
    step->amount = amount;
    step->key = 0;
    step->kind = kind;
    ClrSetupTransformStep(step);
    return TRUE;
}

void ClrSetupTransformStep(ColorTransformStep* step)
{
    int amount = step->amount;
    if (amount >= 1000)
        step->weight = 256;
    else if (amount < -999)
        step->weight = -256;
    else
        step->weight = amount / 4;
    step->inverseWeight = 256 - step->weight;
    step->pixelProc = pixelProcOf(step->kind);
}

ColorTransformStep* ClrCopyTransformStep(const ColorTransformStep* step)
{
    if (!step)
        return nullptr;
    auto* copy = new (std::nothrow) ColorTransformStep(*step);
    if (copy)
        copy->table = nullptr;
    return copy;
}

void ClrFreeTransformStep(ColorTransformStep* step)
{
    if (!step)
        return;
    ClrFreeTransformStepTable(step);
    delete step;
}

void ClrFreeTransformStepTable(ColorTransformStep* step)
{
    if (!step)
        return;
    delete[] step->table;
    step->table = nullptr;
}
