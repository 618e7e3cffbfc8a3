// The type manager module: the Type 1 faces that fontconfig lists, offered to the program's glue
// (fonts/atm.h) by face name, weight and slant. It is up when the host has at least one Type 1
// face; PostScript names come from the font files themselves (FreeType). It measures, draws
// and outlines characters of the font selected into a device context through the program's
// host procedures: FreeType renders them unhinted, in monochrome, through the caller's matrix.
#include "fonts/atmrecords.h"
#include "platform/system/modules.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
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

// What the module keeps while the program runs (it is never unloaded): the host's procedures,
// FreeType and the faces it opened, and the fonts selected with ATMSelectObject16 over the
// device contexts' own.
struct ModuleState {
    AtmHostProcs host = {};
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces; // by file
    std::map<void*, void*> selected;      // device context -> font
};

ModuleState& moduleState()
{
    static ModuleState state;
    return state;
}

// Code page 1252 from 0x80 to 0x9F; the undefined codes stand for themselves.
const char32_t kAnsiHigh[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// The face of the font that draws on a device context: the one selected with ATMSelectObject16,
// else the context's own. Null when the host cannot tell or the font is no Type 1 face here.
FT_Face contextFace(void* dc)
{
    ModuleState& state = moduleState();
    if (!state.host.selectedFont || !state.host.fontSpec)
        return nullptr;
    const auto selected = state.selected.find(dc);
    void* font = selected != state.selected.end() ? selected->second : state.host.selectedFont(dc);
    AtmFontSpec spec = {};
    if (!font || !state.host.fontSpec(font, &spec))
        return nullptr;
    const std::vector<Type1Face> faces =
        type1Faces(std::string(spec.faceName, strnlen(spec.faceName, sizeof spec.faceName)).c_str());
    const Type1Face* face = specFace(faces, spec.style);
    if (!face)
        return nullptr;
    const auto open = state.faces.find(face->file);
    if (open != state.faces.end())
        return open->second;
    if (!state.library && FT_Init_FreeType(&state.library))
        return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(state.library, face->file.c_str(), 0, &ftFace))
        return nullptr;
    state.faces[face->file] = ftFace;
    return ftFace;
}

// The glyph of a code of the program's code page: through the face's Unicode map, else (symbol
// faces) its own encoding. 0 when the face has none.
FT_UInt glyphIndex(FT_Face face, uint8_t code)
{
    const char32_t unicode = code >= 0x80 && code < 0xA0 ? kAnsiHigh[code - 0x80] : code;
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        if (FT_UInt glyph = FT_Get_Char_Index(face, unicode))
            return glyph;
    if (FT_Select_Charmap(face, FT_ENCODING_ADOBE_CUSTOM) == 0)
        return FT_Get_Char_Index(face, code);
    return 0;
}

// Sets the face up to render through the matrix in FreeType's y-up space: the em at the
// matrix's scale, the rest as FreeType's transform (none for a plain scale, so that such text
// is exactly FreeType's rendering at that pixel size). False for a degenerate or huge matrix.
bool setRenderTransform(FT_Face face, const AtmFixedMatrix& m, FT_Matrix* matrix)
{
    const double a = m.a / 65536.0;
    const double b = m.b / 65536.0;
    const double c = -m.c / 65536.0; // the output's y grows downwards
    const double d = -m.d / 65536.0;
    const double size = std::sqrt(std::fabs(a * d - b * c));
    if (!(size >= 1.0 / 64) || size > 32767)
        return false;
    if (FT_Set_Char_Size(face, 0, std::lround(size * 64), 72, 72))
        return false;
    *matrix = {static_cast<FT_Fixed>(std::lround(a / size * 65536)), static_cast<FT_Fixed>(std::lround(b / size * 65536)),
               static_cast<FT_Fixed>(std::lround(c / size * 65536)), static_cast<FT_Fixed>(std::lround(d / size * 65536))};
    return true;
}

// An outline decomposed into the caller's callbacks, its points through the matrix.
struct OutlineRun {
    const AtmFixedMatrix* matrix;
    int32_t unitsPerEm;
    AtmMoveToProc moveTo;
    AtmLineToProc lineTo;
    AtmCurveToProc curveTo;
    AtmClosePathProc closePath;
    void* user;
    AtmFixedPoint current = {};
    bool open = false;
    bool stopped = false;
};

AtmFixedPoint outputPoint(const OutlineRun& run, const FT_Vector* v)
{
    const AtmFixedMatrix& m = *run.matrix;
    const int64_t x = (int64_t{m.a} * v->x + int64_t{m.b} * v->y) / run.unitsPerEm + (int64_t{m.tx} << 16);
    const int64_t y = (int64_t{m.c} * v->x + int64_t{m.d} * v->y) / run.unitsPerEm + (int64_t{m.ty} << 16);
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

int stopWhen(OutlineRun& run, int32_t goOn)
{
    run.stopped = run.stopped || goOn == 0;
    return run.stopped ? 1 : 0;
}

int decomposeMove(const FT_Vector* to, void* user)
{
    OutlineRun& run = *static_cast<OutlineRun*>(user);
    if (run.open && stopWhen(run, run.closePath(run.user)))
        return 1;
    run.current = outputPoint(run, to);
    run.open = true;
    return stopWhen(run, run.moveTo(&run.current, run.user));
}

int decomposeLine(const FT_Vector* to, void* user)
{
    OutlineRun& run = *static_cast<OutlineRun*>(user);
    run.current = outputPoint(run, to);
    return stopWhen(run, run.lineTo(&run.current, run.user));
}

int decomposeCubic(const FT_Vector* first, const FT_Vector* second, const FT_Vector* to, void* user)
{
    OutlineRun& run = *static_cast<OutlineRun*>(user);
    const AtmFixedPoint c1 = outputPoint(run, first);
    const AtmFixedPoint c2 = outputPoint(run, second);
    run.current = outputPoint(run, to);
    return stopWhen(run, run.curveTo(&c1, &c2, &run.current, run.user));
}

// A quadratic piece (TrueType-flavoured outlines) raised to the cubic of the same curve.
int decomposeConic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineRun& run = *static_cast<OutlineRun*>(user);
    const AtmFixedPoint p0 = run.current;
    const AtmFixedPoint q = outputPoint(run, control);
    const AtmFixedPoint p2 = outputPoint(run, to);
    const AtmFixedPoint c1 = {p0.x + 2 * (q.x - p0.x) / 3, p0.y + 2 * (q.y - p0.y) / 3};
    const AtmFixedPoint c2 = {p2.x + 2 * (q.x - p2.x) / 3, p2.y + 2 * (q.y - p2.y) / 3};
    run.current = p2;
    return stopWhen(run, run.curveTo(&c1, &c2, &p2, run.user));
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

// 1 when the font selected into the context (for the module's drawing, else the context's own)
// is a Type 1 face here, else 0.
__attribute__((visibility("default"))) int32_t ATMFontSelected16(void* dc)
{
    return dc && contextFace(dc) ? 1 : 0;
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

// Takes the program's procedures over (see AtmHostProcs). 1, 0 without a record.
__attribute__((visibility("default"))) int32_t ATMSetHostProcs16(const AtmHostProcs* procs)
{
    if (!procs)
        return 0;
    moduleState().host = *procs;
    return 1;
}

// Fonts are made on demand: forcing always succeeds.
__attribute__((visibility("default"))) int32_t ATMForceCreate16()
{
    return 1;
}

__attribute__((visibility("default"))) int32_t ATMForceExactWidth16()
{
    return 1;
}

// Selects a font for the module's drawing on a device context, over the context's own; *previous
// receives the font selected this way before (null when there was none, which selected back
// gives the context its own font again).
__attribute__((visibility("default"))) int32_t ATMSelectObject16(void* dc, void* font, uint16_t, void** previous)
{
    if (!dc)
        return kBadArgument;
    std::map<void*, void*>& selected = moduleState().selected;
    const auto found = selected.find(dc);
    if (previous)
        *previous = found != selected.end() ? found->second : nullptr;
    if (font)
        selected[dc] = font;
    else if (found != selected.end())
        selected.erase(found);
    return kAtmOk;
}

// Measures (and with the draw flag draws, black) a run of characters whose origin lies at device
// (x, y), each glyph through the matrix and the pen moved by its advance. *box receives the ink
// box in the matrix's output space relative to the origin (zeros for a run without ink). 1 on
// success, 0 when the context's font is no Type 1 face here or the matrix is unusable.
__attribute__((visibility("default"))) int32_t ATMBBoxBaseXYShowText16(void* dc, int32_t x, int32_t y, uint16_t,
                                                                       const void*, const char* text, int32_t length,
                                                                       int32_t, const AtmFixedMatrix* matrix,
                                                                       int32_t draw, AtmBox* box, int32_t)
{
    if (box)
        *box = AtmBox{};
    FT_Face face = contextFace(dc);
    FT_Matrix transform;
    if (!face || !text || length < 0 || !matrix || !setRenderTransform(face, *matrix, &transform))
        return 0;
    const AtmHostProcs& host = moduleState().host;
    if (draw && !host.paintInk)
        return 0;
    FT_Vector pen = {0, 0};
    bool inked = false;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // y down, relative to the origin
    for (int32_t i = 0; i < length; ++i) {
        FT_Set_Transform(face, &transform, &pen);
        const FT_UInt glyph = glyphIndex(face, static_cast<uint8_t>(text[i]));
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) {
            FT_Set_Transform(face, nullptr, nullptr);
            return 0;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        pen.x += slot->advance.x;
        pen.y += slot->advance.y;
        if (bitmap.width == 0 || bitmap.rows == 0)
            continue;
        const int32_t glyphLeft = slot->bitmap_left;
        const int32_t glyphTop = -slot->bitmap_top;
        const int32_t width = static_cast<int32_t>(bitmap.width);
        const int32_t rows = static_cast<int32_t>(bitmap.rows);
        if (!inked) {
            left = glyphLeft, top = glyphTop, right = glyphLeft + width, bottom = glyphTop + rows;
            inked = true;
        } else {
            left = std::min(left, glyphLeft), top = std::min(top, glyphTop);
            right = std::max(right, glyphLeft + width), bottom = std::max(bottom, glyphTop + rows);
        }
        if (draw && (bitmap.pitch <= 0 ||
                     !host.paintInk(dc, x + glyphLeft, y + glyphTop, width, rows, bitmap.buffer, bitmap.pitch))) {
            FT_Set_Transform(face, nullptr, nullptr);
            return 0;
        }
    }
    FT_Set_Transform(face, nullptr, nullptr);
    if (box && inked)
        *box = {static_cast<int16_t>(left), static_cast<int16_t>(bottom), static_cast<int16_t>(right),
                static_cast<int16_t>(top)};
    return 1;
}

// The outline of one character of the context's font through the matrix, handed to the
// callbacks (every contour closed; quadratic pieces raised to cubics). kAtmOk, kAtmUnknownFont
// when the context's font is no Type 1 face here, kAtmOutlineStopped when a callback stopped it.
int32_t atmGetOutline(void* dc, uint8_t code, const AtmFixedMatrix* matrix, AtmMoveToProc moveTo,
                      AtmLineToProc lineTo, AtmCurveToProc curveTo, AtmClosePathProc closePath, void* user)
{
    if (!matrix || !moveTo || !lineTo || !curveTo || !closePath)
        return kBadArgument;
    FT_Face face = contextFace(dc);
    if (!face || face->units_per_EM == 0)
        return kAtmUnknownFont;
    if (FT_Load_Glyph(face, glyphIndex(face, code), FT_LOAD_NO_SCALE) ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return kAtmUnknownFont;
    OutlineRun run = {matrix, face->units_per_EM, moveTo, lineTo, curveTo, closePath, user};
    static const FT_Outline_Funcs funcs = {decomposeMove, decomposeLine, decomposeConic, decomposeCubic, 0, 0};
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &run);
    if (!run.stopped && run.open)
        stopWhen(run, closePath(user));
    return run.stopped ? kAtmOutlineStopped : kAtmOk;
}

// Names that are no C identifiers are exported through the module's table.
extern __attribute__((visibility("default"))) const ModuleExport VistelleModuleExports[];
const ModuleExport VistelleModuleExports[] = {
    {"_ATMGetOutline32@32", 0, reinterpret_cast<FARPROC>(atmGetOutline)},
    {nullptr, 0, nullptr},
};

} // extern "C"
