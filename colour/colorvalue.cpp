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
    out->model = platform::LeGet16(data);
    out->paletteType = platform::LeGet16(data + 2);
    out->entry = platform::LeGet32(data + 4);
    std::memcpy(out->comp, data + 8, 4);
    return TRUE;
}

void ClrWriteColorValue(const ColorValue* colour, BYTE out[12])
{
    platform::LePut16(out, colour->model);
    platform::LePut16(out + 2, colour->paletteType);
    platform::LePut32(out + 4, colour->entry);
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
