// The text form of colours: "Model,components...,Palette", with the model and palette names
// taken from the resource library so that the text follows the user interface's language.
#include "colour/colour_internal.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Names are loaded with room for at most 9 characters.
std::string shortName(UINT id)
{
    return clrString(id).substr(0, 9);
}

// The string of a model's name; 0 for a model without a text form.
UINT modelNameId(int model)
{
    if (model >= 1 && model <= 9)
        return IDS_CLR_MODEL_NAME1 + model - 1;
    if (model == 11 || model == 12)
        return IDS_CLR_MODEL_NAME1 + model - 2;
    return 0;
}

std::string paletteName(int type)
{
    return shortName(IDS_CLR_PALETTE_NAME1 + type - 1);
}

// Models 2 and 5 keep the name of their own palette (types 1-4 and 6-11); the rest say 5.
int writtenPaletteType(const ColorValue* colour)
{
    int type = colour->paletteType;
    bool own = (type >= 1 && type <= 4) || (type >= 6 && type <= 11);
    return own ? type : ClrPaletteUser;
}

// Splits at commas in place, skipping empty fields as a tokenizer does.
std::vector<char*> splitFields(char* text)
{
    std::vector<char*> fields;
    char* p = text;
    while (*p) {
        while (*p == ',')
            ++p;
        if (!*p)
            break;
        fields.push_back(p);
        while (*p && *p != ',')
            ++p;
        if (*p)
            *p++ = '\0';
    }
    return fields;
}

// The field's first run of decimal digits; signs and other characters before it are skipped.
DWORD fieldNumber(const std::vector<char*>& fields, size_t index)
{
    if (index >= fields.size())
        return 0;
    const char* p = fields[index];
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    DWORD value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        value = value * 10 + static_cast<DWORD>(*p - '0');
    return value;
}

void keepDefault(ColorValue* colour)
{
    if (!ClrValidateColor(colour))
        ClrInitRgbWhite(colour);
}

} // namespace

BOOL ClrColorToText(ColorValue* colour, char* buffer, size_t size)
{
    if (colour->model == ClrModelNone)
        colour->model = ClrModelCMYK;
    UINT nameId = modelNameId(colour->model);
    if (nameId == 0 || size == 0)
        return FALSE;
    std::string model = shortName(nameId);
    std::string palette = paletteName(ClrPaletteUser);
    const BYTE* c = colour->comp;
    const char* m = model.c_str();
    switch (colour->model) {
    case ClrModelSpot:
        std::snprintf(buffer, size, "%s,%d,%d,%s", m, static_cast<int16_t>(clrGetWord(colour, 0)),
                      clrGetWord(colour, 2), paletteName(ClrPaletteSpot).c_str());
        break;
    case ClrModelCMYK:
        std::snprintf(buffer, size, "%s,%d,%d,%d,%d,%s", m, c[0], c[1], c[2], c[3],
                      paletteName(writtenPaletteType(colour)).c_str());
        break;
    case ClrModelCMYK255:
        std::snprintf(buffer, size, "%s,%d,%d,%d,%d,%s", m, c[0], c[1], c[2], c[3], palette.c_str());
        break;
    case ClrModelRGB:
        std::snprintf(buffer, size, "%s,%d,%d,%d,%s", m, c[2], c[1], c[0],
                      paletteName(writtenPaletteType(colour)).c_str());
        break;
    case ClrModelHSB:
    case ClrModelHLS:
        std::snprintf(buffer, size, "%s,%d,%d,%d,%s", m, static_cast<int16_t>(clrGetWord(colour, 0)),
                      c[2], c[3], palette.c_str());
        break;
    case ClrModelBW:
        std::snprintf(buffer, size, "%s,%d,%s", m, static_cast<int32_t>(clrGetDword(colour)), palette.c_str());
        break;
    case ClrModelGrey:
        std::snprintf(buffer, size, "%s,%d,%s", m, c[0], palette.c_str());
        break;
    case ClrModelLab:
        std::snprintf(buffer, size, "%s,%d,%d,%d,%s", m, c[0], static_cast<int8_t>(c[1]),
                      static_cast<int8_t>(c[2]), palette.c_str());
        break;
    default: // CMY and YIQ: the three bytes as they are
        std::snprintf(buffer, size, "%s,%d,%d,%d,%s", m, c[0], c[1], c[2], palette.c_str());
        break;
    }
    return TRUE;
}

void ClrColorFromText(ColorValue* colour, char* text)
{
    std::vector<char*> fields = splitFields(text);
    if (fields.empty()) {
        keepDefault(colour);
        return;
    }
    const char* first = fields[0];
    int model = ClrModelCMYK;
    bool readPalette = false;
    if (std::isupper(static_cast<unsigned char>(first[0]))) {
        for (int candidate : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12})
            if (shortName(modelNameId(candidate)) == first)
                model = candidate;
        readPalette = true;
    } else if (const char* x = std::strchr(first, 'x')) {
        model = x[1] ? std::atoi(x + 1) : ClrModelCMYK;
    } else {
        keepDefault(colour);
        return;
    }

    colour->model = static_cast<WORD>(model);
    size_t paletteField = 0; // 0: no palette field for this model
    switch (model) {
    case ClrModelSpot:
        clrSetWord(colour, 0, static_cast<WORD>(fieldNumber(fields, 1)));
        clrSetWord(colour, 2, static_cast<WORD>(fieldNumber(fields, 2)));
        paletteField = 3;
        break;
    case ClrModelCMYK:
    case ClrModelCMYK255:
        for (int i = 0; i < 4; ++i)
            colour->comp[i] = static_cast<BYTE>(fieldNumber(fields, 1 + i));
        paletteField = 5;
        break;
    case ClrModelCMY:
    case ClrModelYIQ:
    case ClrModelLab:
        for (int i = 0; i < 3; ++i)
            colour->comp[i] = static_cast<BYTE>(fieldNumber(fields, 1 + i));
        paletteField = 4;
        break;
    case ClrModelRGB:
        for (int i = 0; i < 3; ++i) // red, green, blue into bytes 10, 9, 8
            colour->comp[2 - i] = static_cast<BYTE>(fieldNumber(fields, 1 + i));
        paletteField = 4;
        break;
    case ClrModelHSB:
    case ClrModelHLS:
        clrSetWord(colour, 0, static_cast<WORD>(fieldNumber(fields, 1)));
        colour->comp[2] = static_cast<BYTE>(fieldNumber(fields, 2));
        colour->comp[3] = static_cast<BYTE>(fieldNumber(fields, 3));
        paletteField = 4;
        break;
    case ClrModelBW:
        clrSetDword(colour, fieldNumber(fields, 1));
        paletteField = 2;
        break;
    case ClrModelGrey:
        colour->comp[0] = static_cast<BYTE>(fieldNumber(fields, 1));
        paletteField = 2;
        break;
    default:
        break;
    }

    colour->paletteType = ClrPaletteUser;
    if (readPalette && paletteField != 0 && paletteField < fields.size())
        for (int type = 1; type <= 11; ++type)
            if (paletteName(type) == fields[paletteField]) {
                colour->paletteType = static_cast<WORD>(type);
                break;
            }
}
