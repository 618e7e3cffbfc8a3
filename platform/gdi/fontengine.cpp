// FreeType faces and faces realised at a device size: metrics, advances, monochrome glyphs
// and outlines.

#include "platform/gdi/fontengine.h"
#include "platform/gdi/fontengine_internal.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/system/codepage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <strings.h>
#include <tuple>

namespace platform {

namespace {

// Shear of simulated italic (about 12 degrees), 16.16.
const FT_Fixed kObliqueShear = 0x0366A;
const double kPi = 3.14159265358979323846;

// The largest em, in pixels, a face is realised at. FreeType keeps sizes in 16 bits of whole
// pixels and a glyph's bitmap grows with the square of the size; the players already cap
// their fonts at 4096 pixels, so the limit only tames absurd requests (billions of pixels), and
// with it every metric and advance fits in 32 bits.
constexpr double kMaxEmPixels = 16384;

double clampEm(double pixels)
{
    return std::isnan(pixels) ? 1.0 : std::clamp(pixels, 1.0, kMaxEmPixels);
}

// Faces by file, index and code map: a platform symbol face shares its file with a text face.
using FaceKey = std::tuple<std::string, int, const char32_t*>;

std::map<FaceKey, std::shared_ptr<FontFace>>& faceCache()
{
    static std::map<FaceKey, std::shared_ptr<FontFace>> cache;
    return cache;
}

// Sizes realised for any font object, most recently used last: enough for the fonts of a few
// pages' texts at a few zoom factors.
constexpr size_t kSharedSizes = 32;
// Sizes taller than this, in device pixels, are not kept for other font objects: their glyphs'
// bitmaps (a size holds up to 256) would make the kept sizes take much memory.
constexpr double kLargestSharedSize = 256;

struct SharedSize {
    LOGFONT logFont;
    FontSelection selection;
    double height;
    double width;
    std::shared_ptr<FontSize> size;
};

std::deque<SharedSize>& sharedSizes()
{
    static std::deque<SharedSize> sizes;
    return sizes;
}

bool sameSelection(const FontSelection& a, const FontSelection& b)
{
    return a.record == b.record && a.faceName == b.faceName && a.fontType == b.fontType &&
           a.pitchAndFamily == b.pitchAndFamily && a.simulateBold == b.simulateBold &&
           a.simulateItalic == b.simulateItalic;
}

// Decomposes an outline for a FontOutlineSink, replacing each cubic curve by quadratic ones
// close enough (1/16 pixel) that no pixel of a filled glyph changes.
struct OutlineWalk {
    FontOutlineSink* sink;
    FT_Vector current{0, 0};
    bool open = false;
};

int walkMove(const FT_Vector* to, void* user)
{
    auto* walk = static_cast<OutlineWalk*>(user);
    if (walk->open)
        walk->sink->closeContour();
    walk->sink->moveTo(to->x, to->y);
    walk->current = *to;
    walk->open = true;
    return 0;
}

int walkLine(const FT_Vector* to, void* user)
{
    auto* walk = static_cast<OutlineWalk*>(user);
    if (to->x == walk->current.x && to->y == walk->current.y)
        return 0;
    walk->sink->lineTo(to->x, to->y);
    walk->current = *to;
    return 0;
}

int walkConic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* walk = static_cast<OutlineWalk*>(user);
    walk->sink->conicTo(control->x, control->y, to->x, to->y);
    walk->current = *to;
    return 0;
}

int walkCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* walk = static_cast<OutlineWalk*>(user);
    const double p[4][2] = {{double(walk->current.x), double(walk->current.y)},
                            {double(c1->x), double(c1->y)},
                            {double(c2->x), double(c2->y)},
                            {double(to->x), double(to->y)}};
    // The distance between a cubic and its best single quadratic is sqrt(3)/36 |p3 - 3 c2 +
    // 3 c1 - p0|, and falls with the cube of the number of pieces.
    double dx = p[3][0] - 3 * p[2][0] + 3 * p[1][0] - p[0][0];
    double dy = p[3][1] - 3 * p[2][1] + 3 * p[1][1] - p[0][1];
    double error = std::sqrt(3.0) / 36.0 * std::sqrt(dx * dx + dy * dy);
    const double tolerance = 4.0;  // 26.6 units: 1/16 pixel
    int pieces = static_cast<int>(std::ceil(std::cbrt(error / tolerance)));
    pieces = std::max(1, std::min(pieces, 32));
    auto point = [&](double t, int axis) {
        double u = 1 - t;
        return u * u * u * p[0][axis] + 3 * u * u * t * p[1][axis] + 3 * u * t * t * p[2][axis] +
               t * t * t * p[3][axis];
    };
    auto slope = [&](double t, int axis) {
        double u = 1 - t;
        return 3 * u * u * (p[1][axis] - p[0][axis]) + 6 * u * t * (p[2][axis] - p[1][axis]) +
               3 * t * t * (p[3][axis] - p[2][axis]);
    };
    for (int i = 0; i < pieces; ++i) {
        double t0 = double(i) / pieces;
        double t1 = double(i + 1) / pieces;
        double h = (t1 - t0) / 3;
        long control[2];
        long end[2];
        for (int axis = 0; axis < 2; ++axis) {
            double q0 = point(t0, axis);
            double q3 = point(t1, axis);
            double q1 = q0 + h * slope(t0, axis);
            double q2 = q3 - h * slope(t1, axis);
            control[axis] = RoundToLong((3 * (q1 + q2) - q0 - q3) / 4);
            end[axis] = i + 1 == pieces ? (axis ? to->y : to->x) : RoundToLong(q3);
        }
        walk->sink->conicTo(control[0], control[1], end[0], end[1]);
    }
    walk->current = *to;
    return 0;
}

} // namespace

FT_Library FontLibrary()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        FT_Init_FreeType(&made);
        return made;
    }();
    return library;
}

bool FontFaceIsSymbol(FT_Face face)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_Encoding encoding = face->charmaps[i]->encoding;
        if (encoding == FT_ENCODING_MS_SYMBOL || encoding == FT_ENCODING_ADOBE_CUSTOM)
            return true;
    }
    return FT_Get_Char_Index(face, 'A') == 0;
}

BYTE FontFamilyClass(const FontFaceRecord& record)
{
    BYTE pitch = record.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
    if (record.symbol)
        return pitch | FF_DECORATIVE;
    auto face = FontFace::Open(record);
    TT_OS2* os2 = face ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face->face(), FT_SFNT_OS2)) : nullptr;
    if (os2 && os2->version != 0xFFFF && os2->panose[0] != 0) {
        const FT_Byte* panose = os2->panose;
        if (panose[0] == 3)
            return pitch | FF_SCRIPT;
        if (panose[0] == 4 || panose[0] == 5)
            return pitch | FF_DECORATIVE;
        if (panose[3] == 9 || record.fixedPitch)
            return FIXED_PITCH | FF_MODERN;
        if (panose[1] >= 11 && panose[1] <= 13)
            return pitch | FF_SWISS;
        if (panose[1] >= 2)
            return pitch | FF_ROMAN;
    }
    if (record.fixedPitch)
        return FIXED_PITCH | FF_MODERN;
    const std::string& name = record.family;
    if (strcasestr(name.c_str(), "serif") && !strcasestr(name.c_str(), "sans"))
        return pitch | FF_ROMAN;
    if (strcasestr(name.c_str(), "roman"))
        return pitch | FF_ROMAN;
    return pitch | FF_SWISS;
}

bool FontSameLogFont(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

void FontForgetFaces(const std::string& file)
{
    auto& cache = faceCache();
    for (auto it = cache.begin(); it != cache.end();)
        it = std::get<0>(it->first) == file ? cache.erase(it) : std::next(it);
    auto& sizes = sharedSizes();
    for (auto it = sizes.begin(); it != sizes.end();)
        it = it->selection.record->file == file ? sizes.erase(it) : std::next(it);
}

// ---- FontFace ----

FontFace::FontFace(FT_Face face, const FontFaceRecord& record) : m_face(face), m_record(record)
{
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
            m_msSymbol = true;
        if (face->charmaps[i]->encoding == FT_ENCODING_ADOBE_CUSTOM)
            m_adobeCustom = true;
    }
}

FontFace::~FontFace()
{
    FT_Done_Face(m_face);
}

std::shared_ptr<FontFace> FontFace::Open(const FontFaceRecord& record)
{
    const FaceKey key(record.file, record.index, record.symbolCodes);
    auto& cache = faceCache();
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(FontLibrary(), record.file.c_str(), record.index, &face) != 0)
        return nullptr;
    std::shared_ptr<FontFace> made(new FontFace(face, record));
    cache.emplace(key, made);
    return made;
}

UINT FontFace::glyphOfByte(BYTE byte) const
{
    // The charmap is chosen on every call because faces are shared by many sizes.
    if (m_record.symbolCodes) {
        const char32_t c = m_record.symbolCodes[byte];
        if (c == 0)
            return 0;
        FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
        return FT_Get_Char_Index(m_face, c);
    }
    if (m_msSymbol && FT_Select_Charmap(m_face, FT_ENCODING_MS_SYMBOL) == 0) {
        UINT glyph = FT_Get_Char_Index(m_face, 0xF000 + byte);
        return glyph ? glyph : FT_Get_Char_Index(m_face, byte);
    }
    if (m_record.symbol) {
        // A symbol face's own encoding holds the byte codes; without one (or when it is
        // empty, as in some OpenType conversions) its Unicode cmap holds them unconverted.
        if (m_adobeCustom && FT_Select_Charmap(m_face, FT_ENCODING_ADOBE_CUSTOM) == 0) {
            if (UINT glyph = FT_Get_Char_Index(m_face, byte))
                return glyph;
        }
        FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
        return FT_Get_Char_Index(m_face, byte);
    }
    FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
    return FT_Get_Char_Index(m_face, AnsiCharToUnicode(byte));
}

UINT FontFace::glyphOfChar(char32_t c) const
{
    unsigned char byte = 0;
    if (UnicodeToAnsiChar(c, &byte))
        return glyphOfByte(byte);
    if (m_record.symbol && c >= 0xF020 && c <= 0xF0FF)
        return glyphOfByte(static_cast<BYTE>(c & 0xFF));
    FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
    return FT_Get_Char_Index(m_face, c);
}

// ---- FontSize ----

FontSize::FontSize(std::shared_ptr<FontFace> face, const FontSelection& selection,
                   const LOGFONT& logFont, double deviceHeight, double deviceWidth, double angle)
    : m_face(std::move(face)), m_selection(selection), m_emHeight(0), m_emWidth(0), m_angle(angle)
{
    FT_Face ft = m_face->face();
    double unitsPerEm = ft->units_per_EM ? ft->units_per_EM : 1000;
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    bool haveOs2 = os2 && os2->version != 0xFFFF;
    double ascent = ft->ascender;
    double descent = -ft->descender;
    if (haveOs2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    }
    if (ascent + descent <= 0) {
        ascent = ft->bbox.yMax;
        descent = -ft->bbox.yMin;
    }
    // A positive height is the cell (ascent + descent), a negative one the em (character)
    // height.
    if (deviceHeight > 0)
        m_emHeight = deviceHeight * unitsPerEm / (ascent + descent);
    else
        m_emHeight = -deviceHeight;
    m_emHeight = clampEm(m_emHeight);
    m_scaleY = m_emHeight / unitsPerEm;
    double averageUnits = haveOs2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth
                                                            : ft->max_advance_width / 2.0;
    if (deviceWidth > 0 && averageUnits > 0)
        m_scaleX = clampEm(deviceWidth / averageUnits * unitsPerEm) / unitsPerEm;
    else
        m_scaleX = m_scaleY;
    m_emWidth = m_scaleX * unitsPerEm;
    if (m_selection.simulateBold)
        m_boldStrength = 64 * std::max<LONG>(1, RoundToLong(m_emHeight / 24));

    FT_New_Size(ft, &m_size);
    activate();

    TEXTMETRIC& tm = m_metrics;
    tm.tmAscent = RoundToLong(ascent * m_scaleY);
    tm.tmDescent = RoundToLong(descent * m_scaleY);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - RoundToLong(m_emHeight));
    TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    if (haveOs2 && hhea) {
        double gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = std::max<LONG>(0, RoundToLong(gap * m_scaleY));
    }
    LONG boldExtra = static_cast<LONG>(m_boldStrength / 64);
    tm.tmAveCharWidth = RoundToLong(averageUnits * m_scaleX) + boldExtra;
    double maxAdvance = hhea ? hhea->advance_Width_Max : ft->max_advance_width;
    tm.tmMaxCharWidth = RoundToLong(maxAdvance * m_scaleX) + boldExtra;
    tm.tmWeight = m_selection.simulateBold ? FW_BOLD : m_selection.record->weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = logFont.lfItalic ? 1 : 0;
    tm.tmUnderlined = logFont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
    // The TMPF_FIXED_PITCH bit is set for variable-pitch faces.
    tm.tmPitchAndFamily = (m_selection.record->fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                          (m_selection.pitchAndFamily & 0xF0);
    if (m_selection.fontType == TRUETYPE_FONTTYPE)
        tm.tmPitchAndFamily |= TMPF_VECTOR | TMPF_TRUETYPE;
    tm.tmCharSet = m_selection.record->symbol ? SYMBOL_CHARSET : ANSI_CHARSET;

    m_underlinePos = std::max<LONG>(1, RoundToLong(-ft->underline_position * m_scaleY));
    m_underlineSize = std::max<LONG>(1, RoundToLong(ft->underline_thickness * m_scaleY));
    if (haveOs2 && os2->yStrikeoutSize > 0) {
        m_strikeoutPos = RoundToLong(os2->yStrikeoutPosition * m_scaleY);
        m_strikeoutSize = std::max<LONG>(1, RoundToLong(os2->yStrikeoutSize * m_scaleY));
    } else {
        m_strikeoutPos = RoundToLong(m_emHeight * 0.26);
        m_strikeoutSize = m_underlineSize;
    }
}

FontSize::~FontSize()
{
    if (m_size)
        FT_Done_Size(m_size);
}

bool FontSize::activate()
{
    if (!m_size || FT_Activate_Size(m_size) != 0)
        return false;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.width = RoundToLong(m_emWidth * 64);
    request.height = RoundToLong(m_emHeight * 64);
    return FT_Request_Size(m_face->face(), &request) == 0;
}

int FontSize::advance(BYTE byte)
{
    if (!m_haveAdvance[byte]) {
        m_advances[byte] = glyphAdvance(m_face->glyphOfByte(byte));
        m_haveAdvance[byte] = true;
    }
    return m_advances[byte];
}

int FontSize::glyphAdvance(UINT glyphIndex)
{
    FT_Fixed units = 0;
    FT_Get_Advance(m_face->face(), glyphIndex, FT_LOAD_NO_SCALE, &units);
    return static_cast<int>(RoundToLong(units * m_scaleX) + m_boldStrength / 64);
}

ABC FontSize::abcWidths(BYTE byte)
{
    ABC abc{0, 0, advance(byte)};
    if (!activate() || !loadGlyph(m_face->glyphOfByte(byte), false))
        return abc;
    FT_Outline& outline = m_face->face()->glyph->outline;
    if (outline.n_points == 0)
        return abc;
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    int left = static_cast<int>(std::floor(box.xMin / 64.0));
    int right = static_cast<int>(std::ceil(box.xMax / 64.0));
    abc.abcA = left;
    abc.abcB = static_cast<UINT>(std::max(right - left, 0));
    abc.abcC = advance(byte) - left - static_cast<int>(abc.abcB);
    return abc;
}

bool FontSize::loadGlyph(UINT glyphIndex, bool hinted)
{
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_HINTING);
    FT_Face ft = m_face->face();
    if (FT_Load_Glyph(ft, glyphIndex, flags) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    applyStyleSimulation();
    return true;
}

void FontSize::applyStyleSimulation()
{
    FT_Outline* outline = &m_face->face()->glyph->outline;
    if (m_selection.simulateItalic) {
        FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
        FT_Outline_Transform(outline, &shear);
    }
    if (m_boldStrength)
        FT_Outline_EmboldenXY(outline, m_boldStrength, 0);
}

bool FontSize::renderGlyph(UINT glyphIndex, const long matrix[4], FontGlyphBitmap& out,
                           long* advanceX, long* advanceY)
{
    out = FontGlyphBitmap();
    if (!activate())
        return false;
    bool identity = matrix[0] == 0x10000 && matrix[1] == 0 && matrix[2] == 0 && matrix[3] == 0x10000;
    if (!loadGlyph(glyphIndex, identity))
        return false;
    FT_GlyphSlot slot = m_face->face()->glyph;
    FT_Matrix transform{matrix[0], matrix[1], matrix[2], matrix[3]};
    if (!identity)
        FT_Outline_Transform(&slot->outline, &transform);
    if (slot->outline.n_points > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return false;
    FT_Fixed units = 0;
    FT_Get_Advance(m_face->face(), glyphIndex, FT_LOAD_NO_SCALE, &units);
    FT_Vector pen{RoundToLong(units * m_scaleX * 64) + m_boldStrength, 0};
    FT_Vector_Transform(&pen, &transform);
    if (advanceX)
        *advanceX = pen.x;
    if (advanceY)
        *advanceY = pen.y;
    if (slot->outline.n_points == 0 || slot->format != FT_GLYPH_FORMAT_BITMAP)
        return true;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pitch = (out.width + 7) / 8;
    out.bits.assign(static_cast<size_t>(out.pitch) * out.height, 0);
    for (int row = 0; row < out.height; ++row) {
        const unsigned char* source = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        if (bitmap.pitch < 0)
            source = bitmap.buffer + static_cast<long>(out.height - 1 - row) * -bitmap.pitch;
        std::memcpy(&out.bits[static_cast<size_t>(row) * out.pitch], source, out.pitch);
    }
    return true;
}

const FontGlyphBitmap& FontSize::glyph(BYTE byte)
{
    auto found = m_glyphs.find(byte);
    if (found != m_glyphs.end())
        return found->second;
    return m_glyphs.emplace(byte, renderEscaped(m_face->glyphOfByte(byte))).first->second;
}

const FontGlyphBitmap& FontSize::indexGlyph(UINT glyphIndex)
{
    auto found = m_indexGlyphs.find(glyphIndex);
    if (found != m_indexGlyphs.end())
        return found->second;
    return m_indexGlyphs.emplace(glyphIndex, renderEscaped(glyphIndex)).first->second;
}

FontGlyphBitmap FontSize::renderEscaped(UINT glyphIndex)
{
    long matrix[4] = {0x10000, 0, 0, 0x10000};
    if (m_angle != 0.0) {
        long c = RoundToLong(std::cos(m_angle) * 65536);
        long s = RoundToLong(std::sin(m_angle) * 65536);
        matrix[0] = c;
        matrix[1] = -s;
        matrix[2] = s;
        matrix[3] = c;
    }
    FontGlyphBitmap bitmap;
    renderGlyph(glyphIndex, matrix, bitmap, nullptr, nullptr);
    return bitmap;
}

bool FontSize::outline(UINT glyphIndex, const long matrix[4], FontOutlineSink& sink)
{
    if (!activate() || !loadGlyph(glyphIndex, false))
        return false;
    FT_Outline* outline = &m_face->face()->glyph->outline;
    FT_Matrix transform{matrix[0], matrix[1], matrix[2], matrix[3]};
    FT_Outline_Transform(outline, &transform);
    FT_Outline_Funcs funcs{};
    funcs.move_to = walkMove;
    funcs.line_to = walkLine;
    funcs.conic_to = walkConic;
    funcs.cubic_to = walkCubic;
    OutlineWalk walk{&sink};
    if (FT_Outline_Decompose(outline, &funcs, &walk) != 0)
        return false;
    if (walk.open)
        sink.closeContour();
    return true;
}

const std::vector<KERNINGPAIR>& FontSize::kerningPairs()
{
    if (m_kerning)
        return *m_kerning;
    m_kerning.emplace();
    FT_Face ft = m_face->face();
    if (!FT_HAS_KERNING(ft))
        return *m_kerning;
    UINT glyphs[256];
    for (int byte = 32; byte < 256; ++byte)
        glyphs[byte] = m_face->glyphOfByte(static_cast<BYTE>(byte));
    for (int first = 32; first < 256; ++first) {
        if (!glyphs[first])
            continue;
        for (int second = 32; second < 256; ++second) {
            FT_Vector amount{0, 0};
            if (!glyphs[second] ||
                FT_Get_Kerning(ft, glyphs[first], glyphs[second], FT_KERNING_UNSCALED, &amount) != 0)
                continue;
            long pixels = RoundToLong(amount.x * m_scaleX);
            if (pixels != 0)
                m_kerning->push_back({static_cast<WORD>(first), static_cast<WORD>(second),
                                      static_cast<int>(pixels)});
        }
    }
    return *m_kerning;
}

std::shared_ptr<FontSize> FontRealizeSize(const std::shared_ptr<FontFace>& face,
                                          const FontSelection& selection, const LOGFONT& logFont,
                                          double deviceHeight, double deviceWidth)
{
    auto& sizes = sharedSizes();
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        if (it->height == deviceHeight && it->width == deviceWidth && FontSameLogFont(it->logFont, logFont) &&
            sameSelection(it->selection, selection))
            return FontUseAgain(sizes, it).size;
    }
    double angle = (logFont.lfEscapement % 3600) * kPi / 1800.0;
    auto size = std::make_shared<FontSize>(face, selection, logFont, deviceHeight, deviceWidth, angle);
    if (std::fabs(deviceHeight) > kLargestSharedSize || deviceWidth > kLargestSharedSize)
        return size;
    sizes.push_back(SharedSize{logFont, selection, deviceHeight, deviceWidth, size});
    if (sizes.size() > kSharedSizes)
        sizes.pop_front();
    return size;
}

} // namespace platform
