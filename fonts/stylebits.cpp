// Style bits of the style word and their conversions to and from weights and italic flags.

#include "fonts/fonts_internal.h"

namespace {

// The upright style bit of an exact hundred weight 100 ... 900.
uint32_t uprightBitOfWeight(int weight)
{
    return 1u << (2 * (weight / 100 - 1));
}

uint32_t lowestBit(uint32_t bits)
{
    return bits & (~bits + 1);
}

} // namespace

int FMIsSingleStyle(uint32_t style)
{
    uint32_t bits = style & kFMStyleMask;
    return bits != 0 && lowestBit(bits) == bits ? 1 : 0;
}

int FMFitStyleToFont(FontNumber font, uint32_t* style)
{
    if (!style)
        return 0;
    uint32_t others = *style & ~kFMStyleMask;
    uint32_t requested = lowestBit(*style & kFMStyleMask);
    uint32_t available = 0;
    FMGetEntryStyles(font, &available);
    available &= kFMStyleMask;
    if (requested && (available & requested)) {
        *style = others | requested;
        return 1;
    }
    uint32_t fitted = (available & kFMStyleNormal) ? kFMStyleNormal : lowestBit(available);
    *style = others | fitted;
    return 0;
}

uint32_t FMWeightToStyleBit(uint32_t styleMask, int weight, int italic)
{
    if (weight < 100 || weight > 900 || weight % 100 != 0)
        return kFMStyleNormal;
    for (int w = weight; w >= 100; w -= 100) {
        uint32_t bit = uprightBitOfWeight(w) << (italic ? 1 : 0);
        if (styleMask & bit)
            return bit;
    }
    return kFMStyleNormal;
}

uint32_t FMStyleBitOfLogFont(const LOGFONT* logFont)
{
    if (!logFont)
        return kFMStyleNormal;
    LONG weight = logFont->lfWeight;
    if (weight < 100)
        return 1;
    int hundreds = weight >= 900 ? 9 : static_cast<int>(weight / 100);
    return uprightBitOfWeight(hundreds * 100) << (logFont->lfItalic ? 1 : 0);
}

void FMStyleToLogFont(uint32_t style, LOGFONT* logFont)
{
    if (!logFont)
        return;
    uint32_t bits = style & kFMStyleMask;
    bool italic = (bits & kFMItalicStyles) != 0;
    if (italic)
        bits >>= 1;
    LONG weight = FW_NORMAL;
    for (int k = 0; k < 9; ++k)
        if (bits == 1u << (2 * k))
            weight = (k + 1) * 100;
    logFont->lfWeight = weight;
    logFont->lfItalic = italic ? 1 : 0;
}
