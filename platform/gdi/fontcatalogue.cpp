// The catalogue of faces: installed faces listed by fontconfig, private faces added by
// AddFontResource, the platform's face-name aliases and the matching of a LOGFONT.

#include "platform/gdi/fontengine.h"
#include "platform/gdi/fontengine_internal.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_FONT_FORMATS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <iterator>
#include <strings.h>

namespace platform {

namespace {

int formatRank(FontFormat format)
{
    switch (format) {
    case FontFormat::TrueType: return 0;
    case FontFormat::Cff: return 1;
    case FontFormat::Type1: return 2;
    }
    return 3;
}

bool sameName(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Order within a family: normal width first, then weight, upright before italic, the
// preferred format, then the file name so that the order never depends on the listing.
bool recordBefore(const std::shared_ptr<const FontFaceRecord>& a,
                  const std::shared_ptr<const FontFaceRecord>& b)
{
    int caseOrder = strcasecmp(a->family.c_str(), b->family.c_str());
    if (caseOrder != 0)
        return caseOrder < 0;
    if ((a->width != 100) != (b->width != 100))
        return a->width == 100;
    if (a->weight != b->weight)
        return a->weight < b->weight;
    if (a->italic != b->italic)
        return !a->italic;
    if (a->format != b->format)
        return formatRank(a->format) < formatRank(b->format);
    if (a->file != b->file)
        return a->file < b->file;
    return a->index < b->index;
}

FontFormat formatOfName(const char* name)
{
    if (name && strcmp(name, "CFF") == 0)
        return FontFormat::Cff;
    if (name && strcmp(name, "Type 1") == 0)
        return FontFormat::Type1;
    return FontFormat::TrueType;
}

std::string patternString(FcPattern* pattern, const char* object, int index)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

// The last family name fontconfig lists is the face's legacy family (name id 1), the one the
// platform's programs know: "DejaVu Sans Condensed" rather than "DejaVu Sans".
std::string legacyFamily(FcPattern* pattern)
{
    std::string family;
    for (int i = 0;; ++i) {
        std::string value = patternString(pattern, FC_FAMILY, i);
        if (value.empty())
            break;
        family = value;
    }
    return family;
}

std::string legacyStyle(FcPattern* pattern)
{
    std::string style;
    for (int i = 0;; ++i) {
        std::string value = patternString(pattern, FC_STYLE, i);
        if (value.empty())
            break;
        style = value;
    }
    return style;
}

std::vector<std::shared_ptr<const FontFaceRecord>> listInstalledFaces()
{
    std::vector<std::shared_ptr<const FontFaceRecord>> records;
    if (!FcInit())
        return records;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX,
                                            FC_WEIGHT, FC_SLANT, FC_SPACING, FC_WIDTH,
                                            FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set)
        return records;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        auto record = std::make_shared<FontFaceRecord>();
        record->family = legacyFamily(font);
        record->style = legacyStyle(font);
        record->fullName = patternString(font, FC_FULLNAME, 0);
        record->file = patternString(font, FC_FILE, 0);
        if (record->family.empty() || record->file.empty())
            continue;
        int intValue = 0;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &intValue) == FcResultMatch)
            record->index = intValue;
        double weight = FC_WEIGHT_REGULAR;
        if (FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) != FcResultMatch &&
            FcPatternGetInteger(font, FC_WEIGHT, 0, &intValue) == FcResultMatch)
            weight = intValue;
        record->weight = static_cast<LONG>(FcWeightToOpenTypeDouble(weight) + 0.5);
        if (record->weight <= 0)
            record->weight = FW_NORMAL;
        if (FcPatternGetInteger(font, FC_SLANT, 0, &intValue) == FcResultMatch)
            record->italic = intValue != FC_SLANT_ROMAN;
        if (FcPatternGetInteger(font, FC_SPACING, 0, &intValue) == FcResultMatch)
            record->fixedPitch = intValue == FC_MONO;
        double width = 100;
        if (FcPatternGetDouble(font, FC_WIDTH, 0, &width) == FcResultMatch ||
            FcPatternGetInteger(font, FC_WIDTH, 0, &intValue) == FcResultMatch)
            record->width = width != 100 ? static_cast<int>(width) : intValue ? intValue : 100;
        std::string format = patternString(font, FC_FONTFORMAT, 0);
        record->format = formatOfName(format.c_str());
        // Whether the bytes are symbol codes shows only in the face's charmaps.
        FT_Face face = nullptr;
        if (FT_New_Face(FontLibrary(), record->file.c_str(), record->index, &face) != 0)
            continue;
        record->symbol = FontFaceIsSymbol(face);
        FT_Done_Face(face);
        records.push_back(record);
    }
    FcFontSetDestroy(set);
    return records;
}

struct PrivateFile {
    int count = 0;
    std::vector<std::shared_ptr<const FontFaceRecord>> records;
};

struct Catalogue {
    bool listed = false;
    std::vector<std::shared_ptr<const FontFaceRecord>> installed;
    std::map<std::string, PrivateFile> privateFiles;
};

// The fonts matched since the faces last changed, most recently used last: a font made again
// (text output makes one for each open of a font) is not looked up in the catalogue again.
constexpr size_t kRememberedMatches = 64;

std::deque<std::pair<LOGFONT, std::optional<FontSelection>>>& matches()
{
    static std::deque<std::pair<LOGFONT, std::optional<FontSelection>>> remembered;
    return remembered;
}

Catalogue& catalogue()
{
    static Catalogue instance;
    if (!instance.listed) {
        instance.installed = listInstalledFaces();
        FontAddSymbolFaces(instance.installed);
        std::sort(instance.installed.begin(), instance.installed.end(), recordBefore);
        instance.listed = true;
    }
    return instance;
}

// Every record whose family is the name, private faces taking the place of installed ones.
std::vector<std::shared_ptr<const FontFaceRecord>> recordsOfFamily(const std::string& name)
{
    std::vector<std::shared_ptr<const FontFaceRecord>> found;
    for (const auto& entry : catalogue().privateFiles)
        for (const auto& record : entry.second.records)
            if (sameName(record->family, name))
                found.push_back(record);
    if (!found.empty()) {
        std::sort(found.begin(), found.end(), recordBefore);
        return found;
    }
    for (const auto& record : catalogue().installed)
        if (sameName(record->family, name))
            found.push_back(record);
    return found;
}

std::vector<std::shared_ptr<const FontFaceRecord>> recordsOfAlias(const FontAlias& alias)
{
    auto found = recordsOfFamily(alias.family);
    if (found.empty() && alias.fallback)
        found = recordsOfFamily(alias.fallback);
    return found;
}

const FontAlias* findAlias(const std::string& name)
{
    for (const FontAlias& alias : FontAliases())
        if (sameName(name, alias.name))
            return &alias;
    return nullptr;
}

// The face Windows picks for a LOGFONT without a usable face name.
const FontAlias& defaultAliasFor(const LOGFONT& logFont)
{
    const char* name = "Arial";
    BYTE family = logFont.lfPitchAndFamily & 0xF0;
    if (logFont.lfCharSet == SYMBOL_CHARSET)
        name = "Symbol";
    else if (family == FF_ROMAN)
        name = "Times New Roman";
    else if (family == FF_MODERN || (logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        name = "Courier New";
    return *findAlias(name);
}

std::string faceNameOf(const LOGFONT& logFont)
{
    return std::string(logFont.lfFaceName, strnlen(logFont.lfFaceName, LF_FACESIZE));
}

} // namespace

std::shared_ptr<const FontFaceRecord> FontClosestStyle(
    const std::vector<std::shared_ptr<const FontFaceRecord>>& records, LONG weight, bool italic)
{
    std::shared_ptr<const FontFaceRecord> best;
    long bestScore = 0;
    for (const auto& record : records) {
        long score = std::labs(static_cast<long>(record->weight) - weight);
        if (record->italic != italic)
            score += 10000;
        if (record->width != 100)
            score += 1000;
        if (!best || score < bestScore) {
            best = record;
            bestScore = score;
        }
    }
    return best;
}

const std::vector<FontAlias>& FontAliases()
{
    static const std::vector<FontAlias> aliases = {
        {"Arial", "Liberation Sans", "DejaVu Sans", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_SWISS},
        {"Courier New", "Liberation Mono", "DejaVu Sans Mono", TRUETYPE_FONTTYPE, FIXED_PITCH | FF_MODERN},
        {"MS Sans Serif", "DejaVu Sans Condensed", "DejaVu Sans", RASTER_FONTTYPE, VARIABLE_PITCH | FF_SWISS},
        {"Small Fonts", "DejaVu Sans", "Liberation Sans", RASTER_FONTTYPE, VARIABLE_PITCH | FF_SWISS},
        {"Symbol", "Standard Symbols PS", nullptr, TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_DECORATIVE},
        {"System", "DejaVu Sans", "Liberation Sans", RASTER_FONTTYPE, VARIABLE_PITCH | FF_SWISS},
        {"Times New Roman", "Liberation Serif", "DejaVu Serif", TRUETYPE_FONTTYPE, VARIABLE_PITCH | FF_ROMAN},
    };
    return aliases;
}

bool FontRasterHeight(const FontSelection& selection, int dpi, double* deviceHeight)
{
    // The sizes of "MS Sans Serif" at 96 dpi (8, 10, 12, 14, 18 and 24 points): the em and the
    // cell in pixels.
    struct RasterSize {
        int em;
        int cell;
    };
    static const RasterSize kSizes[] = {{11, 13}, {13, 16}, {16, 20}, {19, 24}, {24, 29}, {32, 37}};
    if (selection.fontType != RASTER_FONTTYPE || !sameName(selection.faceName, "MS Sans Serif") || dpi <= 0)
        return false;
    const bool bCell = *deviceHeight > 0;
    const double requested = std::fabs(*deviceHeight);
    auto pixels = [dpi](int pixels96) { return std::lround(pixels96 * dpi / 96.0); };
    auto asked = [&](const RasterSize& size) { return pixels(bCell ? size.cell : size.em); };
    if (requested > asked(kSizes[std::size(kSizes) - 1]))
        return false;
    // The size chosen is drawn by its em, whichever height was asked for.
    const RasterSize* chosen = &kSizes[0];
    for (const RasterSize& size : kSizes)
        if (asked(size) <= std::lround(requested))
            chosen = &size;
    *deviceHeight = -pixels(chosen->em);
    return true;
}

std::vector<FontFamilyEntry> FontFamilies()
{
    std::vector<FontFamilyEntry> families;
    for (const FontAlias& alias : FontAliases()) {
        FontFamilyEntry entry;
        entry.name = alias.name;
        entry.fontType = alias.fontType;
        entry.pitchAndFamily = alias.pitchAndFamily;
        entry.faces = recordsOfAlias(alias);
        if (!entry.faces.empty())
            families.push_back(std::move(entry));
    }
    std::vector<std::shared_ptr<const FontFaceRecord>> all;
    for (const auto& entry : catalogue().privateFiles)
        all.insert(all.end(), entry.second.records.begin(), entry.second.records.end());
    all.insert(all.end(), catalogue().installed.begin(), catalogue().installed.end());
    std::stable_sort(all.begin(), all.end(), recordBefore);
    std::string previous;
    for (const auto& record : all) {
        if (sameName(previous, record->family))
            continue;
        previous = record->family;
        FontFamilyEntry entry;
        entry.name = record->family;
        entry.faces = recordsOfFamily(record->family);
        entry.pitchAndFamily = FontFamilyClass(*entry.faces.front());
        families.push_back(std::move(entry));
    }
    return families;
}

namespace {

std::optional<FontSelection> matchInCatalogue(const LOGFONT& logFont)
{
    FontSelection selection;
    std::string name = faceNameOf(logFont);
    std::vector<std::shared_ptr<const FontFaceRecord>> records;
    const FontAlias* alias = nullptr;
    if (!name.empty()) {
        records = recordsOfFamily(name);
        if (!records.empty()) {
            selection.faceName = records.front()->family;
        } else if ((alias = findAlias(name)) != nullptr) {
            records = recordsOfAlias(*alias);
        }
    }
    if (records.empty()) {
        alias = &defaultAliasFor(logFont);
        records = recordsOfAlias(*alias);
        if (records.empty()) {
            // Without the customary faces, any installed face will do.
            if (catalogue().installed.empty())
                return std::nullopt;
            records = recordsOfFamily(catalogue().installed.front()->family);
            alias = nullptr;
            selection.faceName = records.front()->family;
        }
    }
    if (alias) {
        selection.faceName = alias->name;
        selection.fontType = alias->fontType;
        selection.pitchAndFamily = alias->pitchAndFamily;
    }
    LONG weight = logFont.lfWeight > 0 ? logFont.lfWeight : FW_NORMAL;
    bool italic = logFont.lfItalic != 0;
    selection.record = FontClosestStyle(records, weight, italic);
    if (!alias)
        selection.pitchAndFamily = FontFamilyClass(*selection.record);
    selection.simulateBold = weight >= FW_SEMIBOLD && selection.record->weight < FW_SEMIBOLD;
    selection.simulateItalic = italic && !selection.record->italic;
    return selection;
}

} // namespace

std::optional<FontSelection> FontMatch(const LOGFONT& logFont)
{
    auto& remembered = matches();
    for (auto it = remembered.begin(); it != remembered.end(); ++it) {
        if (FontSameLogFont(it->first, logFont))
            return FontUseAgain(remembered, it).second;
    }
    remembered.emplace_back(logFont, matchInCatalogue(logFont));
    if (remembered.size() > kRememberedMatches)
        remembered.pop_front();
    return remembered.back().second;
}


int FontAddPrivateFile(const std::string& path)
{
    Catalogue& state = catalogue();
    auto existing = state.privateFiles.find(path);
    if (existing != state.privateFiles.end()) {
        ++existing->second.count;
        return static_cast<int>(existing->second.records.size());
    }
    PrivateFile file;
    long faceCount = 1;
    for (long index = 0; index < faceCount; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(FontLibrary(), path.c_str(), index, &face) != 0)
            break;
        faceCount = face->num_faces;
        if (FT_IS_SCALABLE(face) && face->family_name) {
            auto record = std::make_shared<FontFaceRecord>();
            record->family = face->family_name;
            record->style = face->style_name ? face->style_name : "Regular";
            record->fullName = record->family + " " + record->style;
            record->file = path;
            record->index = static_cast<int>(index);
            record->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            record->weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
                if (os2->version != 0xFFFF && os2->usWeightClass >= 100 && os2->usWeightClass <= 1000)
                    record->weight = os2->usWeightClass;
            record->fixedPitch = FT_IS_FIXED_WIDTH(face);
            record->symbol = FontFaceIsSymbol(face);
            const char* format = FT_Get_Font_Format(face);
            record->format = formatOfName(format);
            record->isPrivate = true;
            file.records.push_back(record);
        }
        FT_Done_Face(face);
    }
    if (file.records.empty())
        return 0;
    file.count = 1;
    int added = static_cast<int>(file.records.size());
    state.privateFiles.emplace(path, std::move(file));
    matches().clear();
    return added;
}

bool FontRemovePrivateFile(const std::string& path)
{
    Catalogue& state = catalogue();
    auto existing = state.privateFiles.find(path);
    if (existing == state.privateFiles.end())
        return false;
    if (--existing->second.count == 0) {
        state.privateFiles.erase(existing);
        matches().clear();
        FontForgetFaces(path);
    }
    return true;
}

} // namespace platform

BOOL GdiRescanInstalledFonts()
{
    using namespace platform;
    const bool configured = FcInitReinitialize() == FcTrue;
    Catalogue& state = catalogue();
    state.installed = configured ? listInstalledFaces() : std::vector<std::shared_ptr<const FontFaceRecord>>();
    FontAddSymbolFaces(state.installed);
    std::sort(state.installed.begin(), state.installed.end(), recordBefore);
    matches().clear();
    return configured ? TRUE : FALSE;
}
