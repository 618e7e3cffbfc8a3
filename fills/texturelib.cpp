// Texture libraries: the two profile files, their list values, the style definitions and the
// names of a texture record.
#include "fills/texture.h"

#include "fills/texture_internal.h"
#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/files.h"
#include "platform/system/profile.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kStylesFileName = "orvextsl.txr";
constexpr const char* kUserFileName = "library.txr";
constexpr const char* kHeader = "Header";
constexpr const char* kStylesLibraryKey = "StylesLibraryName";
constexpr const char* kLastUsedKey = "LastUsedName";
// A profile value of a texture file is read into this much room.
constexpr DWORD kValueRoom = 256;

TxrState& state()
{
    static TxrState s;
    return s;
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// A name cut to the record's 31 characters.
void copyName(char* field, const std::string& name)
{
    std::snprintf(field, kTxrNameLength, "%s", name.c_str());
}

std::string key(char letter, int n)
{
    return std::string(1, letter) + std::to_string(n);
}

bool parseShort(const std::string& item, SHORT* value)
{
    if (item.empty())
        return false;
    char* end = nullptr;
    long number = std::strtol(item.c_str(), &end, 10);
    if (end == item.c_str())
        return false;
    *value = static_cast<SHORT>(std::min<long>(std::max<long>(number, -32768), 32767));
    return true;
}

int valueCountOf(int type)
{
    switch (type) {
    case kTxrTypeNum:
        return 1;
    case kTxrTypeRgb:
    case kTxrTypeHsb:
        return 3;
    case kTxrTypeCmyk:
        return 4;
    default:
        return 0;
    }
}

int typeOf(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper == "NUM")
        return kTxrTypeNum;
    if (upper == "RGB")
        return kTxrTypeRgb;
    if (upper == "HSB")
        return kTxrTypeHsb;
    if (upper == "CMYK")
        return kTxrTypeCmyk;
    return kTxrTypeUnknown;
}

bool isStylesLibrary(const char* library)
{
    return !library || !*library || state().stylesLibrary == library;
}

// The key numbers of a library's "T" keys in order and their names.
std::vector<std::string> listOf(const std::string& section, const std::string& file, char letter)
{
    std::vector<std::string> names;
    for (int n = 0; n < kTxrMaxListed; ++n) {
        std::string value;
        if (!TxrReadValue(section, key(letter, n), file, &value))
            break;
        size_t position = 0;
        std::string item;
        TxrNextToken(value.c_str(), &position, &item);
        names.push_back(item);
    }
    return names;
}

// The first item of a value, or empty.
std::string firstItem(const std::string& value)
{
    size_t position = 0;
    std::string item;
    TxrNextToken(value.c_str(), &position, &item);
    return item;
}

bool sectionExists(const std::string& section, const std::string& file)
{
    char buffer[4] = {};
    return GetPrivateProfileSection(section.c_str(), buffer, sizeof buffer, file.c_str()) > 0;
}

} // namespace

TxrState& TxrModuleState()
{
    return state();
}

bool TxrReadValue(const std::string& section, const std::string& keyName, const std::string& file, std::string* value)
{
    // A default that no file holds tells a missing key from an empty one.
    static const char kMissing[] = "\x01missing";
    char buffer[kValueRoom] = {};
    GetPrivateProfileString(section.c_str(), keyName.c_str(), kMissing, buffer, sizeof buffer, file.c_str());
    if (std::strcmp(buffer, kMissing) == 0)
        return false;
    *value = buffer;
    return true;
}

void TxrMessage(HWND owner, UINT text)
{
    std::string body = ResLoadString(text);
    std::string caption = ResLoadString(kTxrCaption);
    MessageBox(owner, body.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION | (owner ? 0u : MB_TASKMODAL));
}

bool TxrBuildPaths()
{
    TxrState& s = state();
    char folder[MAX_PATH] = {};
    if (CfgGetCustomDir(folder, sizeof folder) <= 0)
        folder[0] = '\0';
    std::string base = folder;
    if (!base.empty() && base.back() != '\\')
        base += '\\';
    s.stylesFile = base + kStylesFileName;
    s.userFile = base + kUserFileName;
    s.stylesLibrary.clear();
    if (GetFileAttributes(s.stylesFile.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    std::string value;
    if (TxrReadValue(kHeader, kStylesLibraryKey, s.stylesFile, &value))
        s.stylesLibrary = firstItem(value).substr(0, kTxrNameLength - 1);
    return true;
}

int TxrStartup()
{
    if (!TxrBuildPaths()) {
        TxrMessage(nullptr, kTxrStylesMissing);
        return 0;
    }
    return TxrStylesLibraryName().empty() ? 0 : 1;
}

const std::string& TxrStylesFile()
{
    return state().stylesFile;
}

const std::string& TxrUserFile()
{
    return state().userFile;
}

const std::string& TxrStylesLibraryName()
{
    return state().stylesLibrary;
}

void TxrReset()
{
    state() = TxrState{};
}

BOOL TxrNextToken(const char* value, size_t* position, std::string* item)
{
    item->clear();
    if (!value)
        return FALSE;
    const size_t length = std::strlen(value);
    size_t at = *position;
    if (at > length || length == 0)
        return FALSE;
    while (at < length && isBlank(value[at]))
        ++at;
    if (at < length && value[at] == ';') {
        *position = length + 1;
        return FALSE;
    }
    if (at < length && (value[at] == '"' || value[at] == '\'')) {
        const char quote = value[at++];
        const size_t start = at;
        while (at < length && value[at] != quote)
            ++at;
        item->assign(value + start, at - start);
        while (at < length && value[at] != ',' && value[at] != ';')
            ++at;
    } else {
        const size_t start = at;
        while (at < length && value[at] != ',' && value[at] != ';')
            ++at;
        size_t end = at;
        while (end > start && isBlank(value[end - 1]))
            --end;
        item->assign(value + start, end - start);
    }
    // A comma leads on to the next item; a semicolon or the end closes the list after this one.
    *position = at < length && value[at] == ',' ? at + 1 : length + 1;
    return TRUE;
}

BOOL TxrParseParam(const char* line, TxrParamDef* def, SHORT* defaults)
{
    std::memset(def, 0, sizeof *def);
    std::fill(defaults, defaults + 4, SHORT{0});
    size_t position = 0;
    std::string items[6];
    for (std::string& item : items)
        TxrNextToken(line, &position, &item);
    def->type = typeOf(items[0]);
    def->valueCount = valueCountOf(def->type);
    copyName(def->label, items[1]);
    def->defined = !items[1].empty();
    if (!def->defined)
        return TRUE;
    SHORT column = 0, row = 0;
    if (!parseShort(items[2], &column) || !parseShort(items[3], &row) || !parseShort(items[4], &def->minimum) ||
        !parseShort(items[5], &def->maximum))
        return FALSE;
    def->column = column;
    def->row = row;
    if (column < 0 || column >= kTxrGridColumns || row < 0 || row >= kTxrGridRows)
        return FALSE;
    if (def->maximum < def->minimum)
        std::swap(def->minimum, def->maximum);
    for (int i = 0; i < def->valueCount; ++i) {
        std::string item;
        SHORT value = 0;
        if (!TxrNextToken(line, &position, &item) || !parseShort(item, &value))
            return FALSE;
        defaults[i] = std::min(std::max(value, def->minimum), def->maximum);
    }
    std::string vary;
    SHORT flag = 0;
    def->vary = TxrNextToken(line, &position, &vary) && parseShort(vary, &flag) && flag != 0;
    return TRUE;
}

BOOL TxrParseValues(const char* line, TxrParamDef* def, SHORT* values)
{
    size_t position = 0;
    for (int i = 0; i < def->valueCount; ++i) {
        std::string item;
        SHORT value = 0;
        if (!TxrNextToken(line, &position, &item) || !parseShort(item, &value))
            return FALSE;
        values[i] = std::min(std::max(value, def->minimum), def->maximum);
    }
    std::string vary;
    SHORT flag = 0;
    def->vary = TxrNextToken(line, &position, &vary) && parseShort(vary, &flag) && flag != 0;
    return TRUE;
}

std::string TxrWriteValues(const TxrParamDef& def, const SHORT* values)
{
    std::string line;
    char item[16];
    for (int i = 0; i < def.valueCount; ++i) {
        std::snprintf(item, sizeof item, " %i,", values[i]);
        line += item;
    }
    std::snprintf(item, sizeof item, " %i", def.vary ? 1 : 0);
    return line + item;
}

std::vector<std::string> TxrLibraryNames()
{
    return listOf(kHeader, state().stylesFile, 'L');
}

std::vector<std::string> TxrTextureNames(const char* library)
{
    const TxrState& s = state();
    if (isStylesLibrary(library))
        return listOf(s.stylesLibrary, s.stylesFile, 'T');
    return listOf(library, s.userFile, 'T');
}

void TxrResolveNames(TextureRecord* record)
{
    const TxrState& s = state();
    record->library[kTxrNameLength - 1] = record->texture[kTxrNameLength - 1] = record->style[kTxrNameLength - 1] = 0;
    if (!isStylesLibrary(record->library) &&
        !sectionExists(std::string(record->library) + "." + record->texture, s.userFile))
        record->library[0] = '\0';
    if (record->library[0] == '\0') {
        std::vector<std::string> textures = TxrTextureNames(nullptr);
        for (size_t n = 0; n < textures.size(); ++n) {
            if (textures[n] == record->texture) {
                std::string style;
                if (TxrReadValue(s.stylesLibrary, key('S', static_cast<int>(n)), s.stylesFile, &style))
                    copyName(record->style, firstItem(style));
                return;
            }
        }
    }
    if (!sectionExists(std::string(".") + record->style, s.stylesFile)) {
        std::vector<std::string> textures = TxrTextureNames(record->library);
        copyName(record->style, textures.empty() ? std::string() : textures[0]);
    }
    // The texture takes the name the styles library gives its style.
    std::vector<std::string> styles = TxrTextureNames(nullptr);
    for (size_t n = 0; n < styles.size(); ++n) {
        std::string style;
        if (TxrReadValue(s.stylesLibrary, key('S', static_cast<int>(n)), s.stylesFile, &style) &&
            firstItem(style) == record->style) {
            if (record->library[0] == '\0')
                copyName(record->texture, styles[n]);
            break;
        }
    }
}

BOOL TxrLoadParams(TextureRecord* record, BOOL withDefaults)
{
    TxrState& s = state();
    std::memset(s.defs, 0, sizeof s.defs);
    const bool user = !isStylesLibrary(record->library);
    std::string userSection = std::string(record->library) + "." + record->texture;
    auto fail = [record]() {
        record->paramCount = 0;
        return FALSE;
    };
    if (user) {
        std::string style;
        if (!sectionExists(userSection, s.userFile) || !TxrReadValue(userSection, "S", s.userFile, &style))
            return fail();
        copyName(record->style, firstItem(style));
    }
    std::string styleSection = std::string(".") + record->style;
    if (!sectionExists(styleSection, s.stylesFile))
        return fail();
    int count = 0;
    for (; count < kTxrMaxParams; ++count) {
        std::string line;
        if (!TxrReadValue(styleSection, key('P', count), s.stylesFile, &line))
            break;
        SHORT defaults[4];
        if (!TxrParseParam(line.c_str(), &s.defs[count], defaults))
            return fail();
        if (withDefaults)
            std::copy(defaults, defaults + 4, record->params[count]);
        std::string saved;
        if (user && s.defs[count].defined && TxrReadValue(userSection, key('P', count), s.userFile, &saved) &&
            !TxrParseValues(saved.c_str(), &s.defs[count], record->params[count]))
            return fail();
    }
    record->paramCount = static_cast<WORD>(count);
    return TRUE;
}

const TxrParamDef* TxrParamDefs()
{
    return state().defs;
}

BOOL TxrChooseTexture(TextureRecord* record, int n)
{
    std::vector<std::string> textures = TxrTextureNames(record->library);
    if (n < 0 || n >= static_cast<int>(textures.size()))
        return FALSE;
    copyName(record->texture, textures[static_cast<size_t>(n)]);
    if (isStylesLibrary(record->library)) {
        std::string style;
        if (!TxrReadValue(state().stylesLibrary, key('S', n), state().stylesFile, &style))
            return FALSE;
        copyName(record->style, firstItem(style));
    }
    return TxrLoadParams(record, TRUE);
}

BOOL TxrChooseLibrary(TextureRecord* record, const char* library)
{
    const TxrState& s = state();
    copyName(record->library, isStylesLibrary(library) ? std::string() : std::string(library));
    std::vector<std::string> textures = TxrTextureNames(record->library);
    std::string last;
    bool styles = record->library[0] == '\0';
    if (TxrReadValue(styles ? s.stylesLibrary : std::string(record->library), kLastUsedKey,
                     styles ? s.stylesFile : s.userFile, &last)) {
        auto found = std::find(textures.begin(), textures.end(), firstItem(last));
        if (found != textures.end())
            return TxrChooseTexture(record, static_cast<int>(found - textures.begin()));
    }
    return TxrChooseTexture(record, 0);
}

BOOL TxrColorFromParam(int type, const SHORT* values, ColorValue* colour)
{
    std::memset(colour, 0, sizeof *colour);
    colour->paletteType = ClrPaletteUser;
    auto percent = [values](int i) { return std::min<int>(std::max<int>(values[i], 0), 100); };
    switch (type) {
    case kTxrTypeRgb:
        colour->model = ClrModelRGB;
        colour->comp[2] = static_cast<BYTE>((percent(0) * 255 + 50) / 100);
        colour->comp[1] = static_cast<BYTE>((percent(1) * 255 + 50) / 100);
        colour->comp[0] = static_cast<BYTE>((percent(2) * 255 + 50) / 100);
        return TRUE;
    case kTxrTypeHsb: {
        ColorValue hsb = {ClrModelHSB, ClrPaletteUser, 0, {}};
        int hue = ((values[0] % 360) + 360) % 360;
        hsb.comp[0] = static_cast<BYTE>(hue & 0xFF);
        hsb.comp[1] = static_cast<BYTE>(hue >> 8);
        hsb.comp[2] = static_cast<BYTE>(percent(1) * 255 / 100);
        hsb.comp[3] = static_cast<BYTE>(percent(2) * 255 / 100);
        ClrConvertColor(colour, ClrModelCMYK, &hsb);
        return TRUE;
    }
    case kTxrTypeCmyk:
        colour->model = ClrModelCMYK;
        for (int i = 0; i < 4; ++i)
            colour->comp[i] = static_cast<BYTE>(percent(i));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL TxrParamFromColor(int type, const ColorValue* colour, SHORT* values)
{
    ColorValue converted = {};
    switch (type) {
    case kTxrTypeRgb:
        ClrConvertColor(&converted, ClrModelRGB, colour);
        values[0] = static_cast<SHORT>((converted.comp[2] * 100 + 127) / 255);
        values[1] = static_cast<SHORT>((converted.comp[1] * 100 + 127) / 255);
        values[2] = static_cast<SHORT>((converted.comp[0] * 100 + 127) / 255);
        return TRUE;
    case kTxrTypeHsb:
        ClrConvertColor(&converted, ClrModelHSB, colour);
        values[0] = static_cast<SHORT>(converted.comp[0] | (converted.comp[1] << 8));
        values[1] = static_cast<SHORT>((converted.comp[2] * 100 + 127) / 255);
        values[2] = static_cast<SHORT>((converted.comp[3] * 100 + 127) / 255);
        return TRUE;
    case kTxrTypeCmyk:
        ClrConvertColor(&converted, ClrModelCMYK, colour);
        for (int i = 0; i < 4; ++i)
            values[i] = converted.comp[i];
        return TRUE;
    default:
        return FALSE;
    }
}
