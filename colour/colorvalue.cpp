// Colour values: stored form, initial values, clamping and equality.
#include "colour/colour_internal.h"

#include <cstring>

namespace {

ColorValue* initValue(ColorValue* colour, WORD model, BYTE c0, BYTE c1, BYTE c2, int c3)
{
    clrSetHeader(colour, model);
    colour->comp[0] = c0;
    colour->comp[1] = c1;
    colour->comp[2] = c2;
    if (c3 >= 0) // the RGB initialisers leave the fourth byte alone
        colour->comp[3] = static_cast<BYTE>(c3);
    return colour;
}

} // namespace

BOOL ClrReadColorValue(const BYTE* data, size_t remaining, ColorValue* out)
{
    std::memset(out, 0, sizeof *out);
    if (data == nullptr || remaining < 12)
        return FALSE;
    out->model = static_cast<WORD>(data[0] | (data[1] << 8));
    out->paletteType = static_cast<WORD>(data[2] | (data[3] << 8));
    out->entry = data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<DWORD>(data[7]) << 24);
    std::memcpy(out->comp, data + 8, 4);
    return TRUE;
}

void ClrWriteColorValue(const ColorValue* colour, BYTE out[12])
{
    out[0] = static_cast<BYTE>(colour->model);
    out[1] = static_cast<BYTE>(colour->model >> 8);
    out[2] = static_cast<BYTE>(colour->paletteType);
    out[3] = static_cast<BYTE>(colour->paletteType >> 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = static_cast<BYTE>(colour->entry >> (8 * i));
    std::memcpy(out + 8, colour->comp, 4);
}

ColorValue* ClrInitCmykCyan(ColorValue* c) { return initValue(c, ClrModelCMYK, 100, 0, 0, 0); }
ColorValue* ClrInitCmykMagenta(ColorValue* c) { return initValue(c, ClrModelCMYK, 0, 100, 0, 0); }
ColorValue* ClrInitCmykYellow(ColorValue* c) { return initValue(c, ClrModelCMYK, 0, 0, 100, 0); }
ColorValue* ClrInitCmykBlack(ColorValue* c) { return initValue(c, ClrModelCMYK, 0, 0, 0, 100); }
ColorValue* ClrInitCmykWhite(ColorValue* c) { return initValue(c, ClrModelCMYK, 0, 0, 0, 0); }
ColorValue* ClrInitRgbBlack(ColorValue* c) { return initValue(c, ClrModelRGB, 0, 0, 0, -1); }
ColorValue* ClrInitRgbWhite(ColorValue* c) { return initValue(c, ClrModelRGB, 255, 255, 255, -1); }

BOOL ClrValidateColor(ColorValue* colour)
{
    switch (colour->model) {
    case ClrModelSpot:
        colour->paletteType = ClrPaletteSpot;
        if (clrGetWord(colour, 2) > 100)
            clrSetWord(colour, 2, 100);
        if (!ClrInkExists(clrGetWord(colour, 0)))
            return FALSE;
        break;
    case ClrModelCMYK:
        for (BYTE& c : colour->comp)
            if (c > 100)
                c = 100;
        break;
    case ClrModelHSB:
    case ClrModelHLS:
        if (static_cast<int16_t>(clrGetWord(colour, 0)) >= 360)
            clrSetWord(colour, 0, 360);
        break;
    case ClrModelBW:
        if (static_cast<int32_t>(clrGetDword(colour)) >= 1)
            clrSetDword(colour, 1);
        break;
    default:
        break;
    }
    if (colour->paletteType == 0)
        colour->paletteType = ClrPaletteUser;
    return TRUE;
}

BOOL ClrEqual(const ColorValue* first, const ColorValue* second)
{
    if (first->model != second->model)
        return FALSE;
    size_t bytes = 0;
    switch (first->model) {
    case ClrModelSpot:
    case ClrModelCMYK:
    case ClrModelCMYK255:
    case ClrModelHSB:
    case ClrModelHLS:
    case ClrModelBW:
        bytes = 4;
        break;
    case ClrModelCMY:
    case ClrModelRGB:
    case ClrModelYIQ:
    case ClrModelLab:
        bytes = 3;
        break;
    case ClrModelGrey:
        bytes = 1;
        break;
    default: // no components: the model alone decides
        return TRUE;
    }
    return std::memcmp(first->comp, second->comp, bytes) == 0 ? TRUE : FALSE;
}
