// Colour transform chains: an ordered list of at most ten transform steps that owns them, and
// the runs of pixels, single colours and colour values through it.
#include "colour/colour_internal.h"
#include "colour/colourfx.h"

#include <new>

namespace {

// Runs one pixel through every step; false at the first step that fails.
bool runPixel(const ColorTransformChain* chain, BYTE pixel[3])
{
    return ClrApplyTransformChainToPixels(chain, pixel, 1) != FALSE;
}

bool mapsThroughGrey(int kind)
{
    return kind == ClrStepColorize || kind == ClrStepSpectrum || kind == ClrStepLinearRamp ||
           kind == ClrStepHueFalling || kind == ClrStepHueRising;
}

} // namespace

ColorTransformChain* ClrNewTransformChain()
{
    auto* chain = new (std::nothrow) ColorTransformChain;
    if (chain)
        *chain = ColorTransformChain{};
    return chain;
}

void ClrFreeTransformChain(ColorTransformChain* chain)
{
    if (!chain)
        return;
    ClrClearTransformChain(chain);
    delete chain;
}

BOOL ClrAddTransformStep(ColorTransformChain* chain, ColorTransformStep* step)
{
    if (!chain || chain->count >= CLR_CHAIN_MAX_STEPS)
        return FALSE;
    chain->steps[chain->count++] = step;
    return TRUE;
}

ColorTransformStep* ClrPopTransformStep(ColorTransformChain* chain)
{
    if (!chain || chain->count <= 0)
        return nullptr;
    return chain->steps[--chain->count];
}

BOOL ClrClearTransformChain(ColorTransformChain* chain)
{
    if (!chain)
        return FALSE;
    for (int i = 0; i < chain->count; ++i)
        ClrFreeTransformStep(chain->steps[i]);
    chain->count = 0;
    return TRUE;
}

int ClrGetTransformStepCount(const ColorTransformChain* chain)
{
    return chain ? chain->count : 0;
}

void ClrRemoveTransformSteps(ColorTransformChain* chain, DWORD key)
{
    if (!chain)
        return;
    int kept = 0;
    for (int i = 0; i < chain->count; ++i) {
        if (chain->steps[i]->key == key)
            ClrFreeTransformStep(chain->steps[i]);
        else
            chain->steps[kept++] = chain->steps[i];
    }
    chain->count = kept;
}

BOOL ClrAppendTransformChain(ColorTransformChain* destination, const ColorTransformChain* source)
{
    if (!destination || !source)
        return FALSE;
    for (int i = 0; i < source->count; ++i) {
        ColorTransformStep* copy = ClrCopyTransformStep(source->steps[i]);
        if (!copy)
            return FALSE;
        if (!ClrAddTransformStep(destination, copy))
            ClrFreeTransformStep(copy);
    }
    return TRUE;
}

ColorTransformChain* ClrDuplicateTransformChain(const ColorTransformChain* source)
{
    if (!source)
        return nullptr;
    ColorTransformChain* chain = ClrNewTransformChain();
    if (chain && !ClrAppendTransformChain(chain, source)) {
        ClrFreeTransformChain(chain);
        return nullptr;
    }
    return chain;
}

BOOL ClrApplyTransformChainToPixels(const ColorTransformChain* chain, BYTE* pixels, int count)
{
    if (!chain)
        return FALSE;
    for (int i = 0; i < chain->count; ++i) {
        ColorTransformStep* step = chain->steps[i];
        if (!step->pixelProc(step, pixels, count))
            return FALSE;
    }
    return TRUE;
}

BOOL ClrApplyTransformChain(const ColorTransformChain* chain, int* red, int* green, int* blue)
{
    BYTE pixel[3] = {static_cast<BYTE>(*blue), static_cast<BYTE>(*green), static_cast<BYTE>(*red)};
    if (!chain || !runPixel(chain, pixel))
        return FALSE;
    *blue = pixel[0];
    *green = pixel[1];
    *red = pixel[2];
    return TRUE;
}

BOOL ClrApplyTransformChainToColor(const ColorTransformChain* chain, const ColorValue* source, ColorValue* result)
{
    if (!chain)
        return FALSE;
    COLORREF ref = ClrToColorRef(nullptr, source, FALSE);
    BYTE pixel[3] = {static_cast<BYTE>(ref >> 16), static_cast<BYTE>(ref >> 8), static_cast<BYTE>(ref)};
    if (!runPixel(chain, pixel))
        return FALSE;
    ColorValue rgb = {};
    clrSetHeader(&rgb, ClrModelRGB);
    rgb.comp[0] = pixel[0];
    rgb.comp[1] = pixel[1];
    rgb.comp[2] = pixel[2];
    WORD model = source->model;
    // The models a separation or a print path keeps go back to the source's model.
    if (model == ClrModelCMYK || model == ClrModelCMYK255 || model == ClrModelCMY || model == ClrModelYIQ)
        ClrConvertForOutput(nullptr, result, model, &rgb);
    else
        *result = rgb;
    return TRUE;
}

BOOL ClrTransformChainIsPerChannel(const ColorTransformChain* chain)
{
    if (!chain)
        return FALSE;
    for (int i = 0; i < chain->count; ++i)
        if (mapsThroughGrey(chain->steps[i]->kind))
            return FALSE;
    return TRUE;
}
