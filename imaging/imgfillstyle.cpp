#include "imaging/imgfillstyle.h"

#include "imaging/imaging_internal.h"

#include "imaging/imgmemory.h"

#include <cstring>

namespace {

// Percentages are taken as unsigned; 100 or more (a negative value too) becomes 100.
DWORD percent(LONG value)
{
    DWORD unsignedValue = static_cast<DWORD>(value);
    return unsignedValue >= 100 ? 100 : unsignedValue;
}

// What both creation and re-initialisation set once the kind is stored.
void setByKind(ImgGradient* style, LONG steps, DWORD stopCount, const ColorValue* stopColors,
               const DWORD* stopPositions, const ColorValue* colorA, const ColorValue* colorB, LONG angle,
               LONG centreX, LONG centreY, LONG padPercent, ImgImage* tile, ImgTileGenerator generator,
               LONG fillRule)
{
    switch (style->kind) {
    case IMG_FILL_LINEAR:
        style->angle = angle;
        style->padPercent = percent(padPercent);
        break;
    case IMG_FILL_RADIAL:
    case IMG_FILL_SQUARE:
        style->padPercent = percent(padPercent);
        style->centreX = percent(centreX);
        style->centreY = percent(centreY);
        break;
    case IMG_FILL_CONICAL:
        style->angle = angle;
        style->centreX = percent(centreX);
        style->centreY = percent(centreY);
        break;
    case IMG_FILL_TILE:
        style->tile = tile;
        break;
    default:
        break;
    }
    style->fillRule = fillRule;
    if (colorA != nullptr)
        style->colorA = *colorA;
    if (colorB != nullptr)
        style->colorB = *colorB;
    style->steps = steps;
    style->generator = generator;
    style->stopCount = stopCount;
    for (DWORD i = 0; i < stopCount; ++i) {
        if (stopColors != nullptr)
            style->stopColors[i] = stopColors[i];
        style->stopPositions[i] = stopPositions != nullptr ? stopPositions[i] : i;
    }
}

ColorValue blackRgb()
{
    ColorValue colour{};
    colour.model = ClrModelRGB;
    colour.paletteType = 5;
    return colour;
}

} // namespace

ImgGradient* ImgCreateGradient(DWORD kind, LONG steps, DWORD stopCount, const ColorValue* stopColors,
                               const DWORD* stopPositions, const ColorValue* colorA, const ColorValue* colorB,
                               LONG angle, LONG centreX, LONG centreY, LONG padPercent, ImgImage* tile,
                               ImgTileGenerator generator, LONG fillRule)
{
    if (stopCount > IMG_GRADIENT_MAX_STOPS)
        return nullptr;
    auto* style = static_cast<ImgGradient*>(ImgMemAlloc(sizeof(ImgGradient)));
    if (style == nullptr)
        return nullptr;
    // The stop slots beyond the count are cleared too, so that no read of the block sees
    // uninitialised bytes.
    std::memset(style, 0, sizeof(ImgGradient));
    style->kind = kind;
    style->midPoint = 50;
    style->colorA = blackRgb();
    style->colorB = blackRgb();
    setByKind(style, steps, stopCount, stopColors, stopPositions, colorA, colorB, angle, centreX, centreY,
              padPercent, tile, generator, fillRule);
    return style;
}

BOOL ImgDestroyGradient(ImgGradient* style)
{
    ImgMemFree(style);
    return TRUE;
}

BOOL ImgResetGradient(ImgGradient* style, DWORD kind, LONG steps, DWORD stopCount, const ColorValue* stopColors,
                      const DWORD* stopPositions, const ColorValue* colorA, const ColorValue* colorB, LONG angle,
                      LONG centreX, LONG centreY, LONG padPercent, ImgImage* tile, ImgTileGenerator generator,
                      LONG fillRule)
{
    if (style == nullptr || stopCount > IMG_GRADIENT_MAX_STOPS)
        return FALSE;
    style->kind = kind;
    setByKind(style, steps, stopCount, stopColors, stopPositions, colorA, colorB, angle, centreX, centreY,
              padPercent, tile, generator, fillRule);
    return TRUE;
}

void ImgGetGradientStop(ColorValue* out, const ImgGradient* style, DWORD i)
{
    if (out != nullptr && style != nullptr && i < style->stopCount)
        *out = style->stopColors[i];
}

void ImgExchangeGradientStop(ColorValue* oldOut, ImgGradient* style, const ColorValue* newColor, DWORD i)
{
    if (oldOut != nullptr)
        oldOut->model = 0;
    if (style == nullptr || newColor == nullptr || i >= style->stopCount)
        return;
    if (oldOut != nullptr)
        *oldOut = style->stopColors[i];
    style->stopColors[i] = *newColor;
}

ColorValue ImgSetBitColour()
{
    ColorValue bit{};
    bit.model = ClrModelBW;
    bit.paletteType = 5;
    bit.comp[0] = 1;
    return bit;
}

ImgGradient* ImgCreateSetBitFill()
{
    const ColorValue bit = ImgSetBitColour();
    return ImgCreateGradient(IMG_FILL_UNIFORM, 0, 1, &bit, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
}
