// The type manager module: the Type 1 faces that fontconfig lists, offered to the program's glue
// (fonts/atm.h) by face name, weight and slant. It is up when the host has at least one Type 1
// face; PostScript names come from the font files themselves (FreeType).
#include "fonts/atmrecords.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The only way the naming and path entries take a font: by an AtmFontSpec.
constexpr uint16_t kOptionBySpec = 3;
constexpr int32_t kBadArgument = -1;

struct Type1Face {
    std::string file;
    int weight; // as the program's fonts report it (100 .. 900)
    bool italic;
};

// The Type 1 faces of a family (every family when name is null).
std::vector<Type1Face> type1Faces(const char* family)
{
    std::vector<Type1Face> faces;
    if (!FcInit())
        return faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("Type 1"));
    if (family)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return faces;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        double weight = FC_WEIGHT_REGULAR;
        int intValue = 0;
        if (FcPatternGetDouble(set->fonts[i], FC_WEIGHT, 0, &weight) != FcResultMatch &&
            FcPatternGetInteger(set->fonts[i], FC_WEIGHT, 0, &intValue) == FcResultMatch)
            weight = intValue;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(set->fonts[i], FC_SLANT, 0, &slant);
        faces.push_back({reinterpret_cast<const char*>(file), static_cast<int>(FcWeightToOpenTypeDouble(weight) + 0.5),
                         slant != FC_SLANT_ROMAN});
    }
    FcFontSetDestroy(set);
    return faces;
}

// The face a face-and-style record names: the family's face of the asked slant whose weight is
// nearest to bold (700) or regular (400). Null when the family has none.
const Type1Face* specFace(const std::vector<Type1Face>& faces, uint16_t style)
{
    const bool italic = (style & kAtmStyleItalic) != 0;
    const int target = (style & kAtmStyleBold) ? 700 : 400;
    const Type1Face* best = nullptr;
    for (const Type1Face& face : faces)
        if (face.italic == italic && (!best || std::abs(face.weight - target) < std::abs(best->weight - target)))
            best = &face;
    return best;
}

// The font file a face-and-style record names: kAtmOk, kAtmUnknownFont, or kBadArgument for an option
// other than kOptionBySpec or a missing pointer.
int32_t specFile(uint16_t option, const AtmFontSpec* spec, const void* out, std::string* file)
{
    if (option != kOptionBySpec || !spec || !out)
        return kBadArgument;
    const std::vector<Type1Face> faces =
        type1Faces(std::string(spec->faceName, strnlen(spec->faceName, sizeof spec->faceName)).c_str());
    const Type1Face* face = specFace(faces, spec->style);
    if (!face)
        return kAtmUnknownFont;
    *file = face->file;
    return kAtmOk;
}

void copyOut(char* out, size_t size, const std::string& text)
{
    const size_t length = std::min(size - 1, text.size());
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t ATMIsUp16()
{
    return type1Faces(nullptr).empty() ? 0 : 1;
}

// 1 when the call worked; *available tells whether the family has a Type 1 face of exactly that
// weight and slant. Underline and strike-out are drawn for every face.
__attribute__((visibility("default"))) int32_t ATMFontAvailable16(const char* faceName, uint16_t weight,
                                                                  uint8_t italic, uint8_t, uint8_t,
                                                                  int32_t* available)
{
    if (!faceName || !available)
        return 0;
    *available = 0;
    for (const Type1Face& face : type1Faces(faceName))
        if (face.weight == weight && face.italic == (italic != 0))
            *available = 1;
    return 1;
}

// The PostScript name (at most 63 characters) of the font, as its file gives it.
__attribute__((visibility("default"))) int32_t ATMGetPostScriptName16(uint16_t option, const AtmFontSpec* spec,
                                                                      char* name)
{
    std::string file;
    const int32_t found = specFile(option, spec, name, &file);
    if (found != kAtmOk)
        return found;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library))
        return kAtmUnknownFont;
    int32_t result = kAtmUnknownFont;
    FT_Face ftFace = nullptr;
    if (!FT_New_Face(library, file.c_str(), 0, &ftFace)) {
        if (const char* psName = FT_Get_Postscript_Name(ftFace)) {
            copyOut(name, 64, psName);
            result = kAtmOk;
        }
        FT_Done_Face(ftFace);
    }
    FT_Done_FreeType(library);
    return result;
}

// The outline file of the font. A path too long for the record is refused, never cut.
__attribute__((visibility("default"))) int32_t ATMGetFontPaths16(uint16_t option, const AtmFontSpec* spec,
                                                                 AtmFontPaths* paths)
{
    std::string file;
    const int32_t found = specFile(option, spec, paths, &file);
    if (found != kAtmOk)
        return found;
    if (file.size() >= sizeof paths->outline)
        return kBadArgument;
    copyOut(paths->outline, sizeof paths->outline, file);
    return kAtmOk;
}

} // extern "C"
