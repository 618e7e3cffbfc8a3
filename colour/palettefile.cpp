// Palette files: the binary palette format (0xDCCC entries with a name length, written; 0xCCCC
// entries of 44 bytes, read), the CMYK and ink text palettes the user palette can be read from,
// and the colour library files of the data folder.
//
// Every file is outside input: counts are bounded by the user palette's limit, names are cut
// to 31 characters, lines to 80, and a file that ends early keeps the entries read whole.
#include "colour/palette_internal.h"
#include "colour/colorfile.h"

#include "foundation/cfg.h"
#include "foundation/mem.h"
#include "foundation/uiutil.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr size_t kLineLength = 80;  // characters of a text palette line that count
constexpr int kStepLines = 25;      // lines between steps of the busy cursor
constexpr int kNumberLimit = 99999; // numbers are cut here; every field is a percentage or less

// Reads one line of at most kLineLength characters into line (the rest of a longer line is
// skipped, so it never counts as a line of its own). False at the end of the file.
bool readLine(FILE* file, char (&line)[kLineLength + 1])
{
    size_t length = 0;
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::fgetc(file))
        if (length < kLineLength && c != '\r')
            line[length++] = static_cast<char>(c);
    line[length] = '\0';
    return true;
}

// The first run of digits at or after *text; *text moves past it. False when none is left.
bool parseNumber(const char** text, int* value)
{
    const char* p = *text;
    while (*p && !std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '\0')
        return false;
    int number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
        number = std::min(number * 10 + (*p - '0'), kNumberLimit);
    *value = number;
    *text = p;
    return true;
}

bool parseNumbers(const char* text, int* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!parseNumber(&text, &values[i]))
            return false;
    return true;
}

// The library store's path of a library type: the data folder and the type's file name.
std::string libraryPath(int type)
{
    char folder[MAX_PATH] = {};
    CfgGetDataDir(folder, sizeof folder);
    std::string path = clrJoinPath(folder, clrString(palLibraryFileId(type)).c_str());
    return path.substr(0, MAX_PATH - 1);
}

// Removes a library's prefix from a stored name that repeats it.
void stripPrefix(PaletteEntry* entry, const std::string& prefix)
{
    if (prefix.empty())
        return;
    const char* at = std::strstr(entry->name, prefix.c_str());
    if (at == nullptr)
        return;
    at += prefix.size();
    while (*at == ' ')
        ++at;
    std::string rest = at;
    palSetName(entry, rest.c_str(), rest.size());
}

// Reads one binary entry; false when the file ends inside it.
bool readBinaryEntry(FILE* file, WORD header, PaletteEntry* entry)
{
    BYTE colour[12];
    if (std::fread(colour, 1, sizeof colour, file) != sizeof colour)
        return false;
    (void)ClrReadColorValue(colour, sizeof colour, &entry->colour);
    char name[256];
    size_t length;
    if (header == PAL_HEADER_FIXED) {
        length = PAL_NAME_SIZE;
        if (std::fread(name, 1, length, file) != length)
            return false;
        length = strnlen(name, PAL_NAME_SIZE);
    } else {
        int stored = std::fgetc(file);
        if (stored == EOF)
            return false;
        length = static_cast<size_t>(stored);
        if (std::fread(name, 1, length, file) != length)
            return false;
    }
    palSetName(entry, name, length);
    return true;
}

// Reads a binary palette file into a store. 1; 0 when the file ends early or memory is short.
BOOL readBinaryFile(ColorContext* context, PaletteStore* store, int type, FILE* file)
{
    BYTE head[4] = {};
    WORD header = 0;
    int count = 0;
    if (std::fread(head, 1, 2, file) == 2)
        header = platform::LeGet16(head);
    bool known = header == PAL_HEADER_NAMES || header == PAL_HEADER_FIXED;
    bool whole = true;
    if (known) {
        whole = std::fread(head + 2, 1, 2, file) == 2;
        count = whole ? platform::LeGet16(head + 2) : 0;
    }
    if (type == PalTypeUser)
        count = std::min(count, PAL_USER_MAX);
    store->count = 0;
    store->needsRedraw = TRUE;
    if (!palRenewBlock(store, count + 1)) {
        store->type = 0;
        return FALSE;
    }
    auto* entries = static_cast<PaletteEntry*>(MemLock(store->entries, 0));
    std::string prefix = palPrefixId(type) ? clrString(palPrefixId(type)) : std::string();
    UiBeginBusyCursor();
    for (int i = 0; i < count && whole; ++i) {
        UiStepBusyCursor();
        whole = readBinaryEntry(file, header, &entries[i]);
        if (whole) {
            stripPrefix(&entries[i], prefix);
            store->count = i + 1;
        }
    }
    PalSaveUserPaletteSetting(context);
    UiEndBusyCursor();
    store->type = static_cast<DWORD>(type);
    store->modified = FALSE;
    return whole ? TRUE : FALSE;
}

// The CMYK colour of a text palette, each percentage clamped to 0..100.
ColorValue cmykColour(int c, int m, int y, int k)
{
    ColorValue colour = {};
    clrSetHeader(&colour, ClrModelCMYK);
    int values[4] = {c, m, y, k};
    for (int i = 0; i < 4; ++i)
        colour.comp[i] = static_cast<BYTE>(std::clamp(values[i], 0, 100));
    return colour;
}

// The colour and name of one ink text line; false for a line that gives none.
bool inkTextLine(const char* line, ColorValue* colour, char* name, size_t nameSize)
{
    const char* start = PalFirstNonSpace(line);
    name[0] = '\0';
    if (*start == 'P') {
        int ink, tint;
        if (!PalParseTwoNumbers(start, &ink, &tint))
            return false;
        if (ink == 0) {
            *colour = cmykColour(0, 0, 0, 0);
            colour->comp[3] = static_cast<BYTE>(tint);
        } else {
            *colour = ColorValue{};
            colour->model = ClrModelSpot;
            colour->paletteType = ClrPaletteSpot;
            clrSetWord(colour, 0, static_cast<WORD>(ink));
            clrSetWord(colour, 2, static_cast<WORD>(tint));
        }
        ClrValidateColor(colour);
        ClrGetInkName(ink, name, nameSize);
        return true;
    }
    int n[5];
    if (*start != 'U' || !PalParseFiveNumbers(start, n))
        return false;
    *colour = ColorValue{};
    clrSetHeader(colour, ClrModelCMYK);
    for (int i = 0; i < 4; ++i)
        colour->comp[i] = static_cast<BYTE>(n[i] * n[4] / 100);
    return true;
}

// The colour and name of one CMYK text line; false for a line that gives none.
bool cmykTextLine(const char* line, ColorValue* colour, char (&name)[PAL_NAME_SIZE])
{
    int n[4];
    if (!PalParseQuotedNameAndFour(line, name, n) || !PalTextHasVisibleChars(name))
        return false;
    *colour = cmykColour(n[0], n[1], n[2], n[3]);
    return true;
}

// Hands each line of a text palette to take (which answers false to stop) while the user
// palette has room, with the busy cursor stepped every kStepLines lines.
template <typename Take>
void readTextLines(FILE* file, const PaletteStore& user, Take take)
{
    UiBeginBusyCursor();
    char line[kLineLength + 1];
    for (int lines = 1; user.count < PAL_USER_MAX && readLine(file, line); ++lines) {
        if (lines % kStepLines == 0)
            UiStepBusyCursor();
        if (!take(line))
            break;
    }
    UiEndBusyCursor();
}

// Opens a text palette; on failure the file message, and the palette windows redraw.
FILE* openTextPalette(ColorContext* context, LPCSTR path)
{
    FILE* file = ClrOpenColorFile(path, CLR_FILE_TEXT);
    if (file == nullptr) {
        ClrColorFileMessage(1, path);
        context->userPalette.needsRedraw = TRUE;
    }
    return file;
}

BOOL readTextPalette(ColorContext* context, LPCSTR path, int kind)
{
    return kind == 1 ? PalReadInkTextFile(context, path) : PalReadCmykTextFile(context, path);
}

} // namespace

int palTextKind(const char* path)
{
    const char* point = path ? std::strrchr(path, '.') : nullptr;
    if (point == nullptr)
        return 0;
    for (int kind : {1, 2}) {
        std::string extension = clrString(kind == 1 ? IDS_PAL_INK_TEXT_EXT : IDS_PAL_CMYK_TEXT_EXT);
        if (!extension.empty() && extension[0] == '.')
            extension.erase(0, 1);
        if (!extension.empty() && strcasecmp(point + 1, extension.c_str()) == 0)
            return kind;
    }
    return 0;
}

BOOL PalLoad(ColorContext* context, int type, LPCSTR path)
{
    if (context == nullptr)
        return FALSE;
    PaletteStore* store = palStoreFor(context, type);
    std::string filePath;
    if (type == PalTypeUser) {
        if (int kind = palTextKind(store->path)) {
            store->loadResult = readTextPalette(context, store->path, kind);
            store->textKind = kind;
            return store->loadResult;
        }
        store->textKind = 0;
        filePath = path ? path : store->path;
    } else if (type == PalTypeInks) {
        return PalBuildInkPalette(context);
    } else if (palLibraryFileId(type) != 0) {
        if (store->type == static_cast<DWORD>(type))
            return TRUE;
        filePath = libraryPath(type);
        std::snprintf(store->path, sizeof store->path, "%s", filePath.c_str());
    } else {
        return FALSE;
    }
    FILE* file = ClrOpenColorFile(filePath.c_str(), 0);
    if (file == nullptr) {
        ClrColorFileMessage(1, filePath.c_str());
        palRenewBlock(store, PAL_NEW_ROOM);
        store->count = 0;
        store->type = static_cast<DWORD>(type);
        store->modified = FALSE;
        store->needsRedraw = TRUE;
        return FALSE;
    }
    BOOL result = readBinaryFile(context, store, type, file);
    ClrCloseColorFile(file);
    return result;
}

BOOL PalLoadUserPalette(ColorContext* context, LPCSTR path, int kind)
{
    if (context == nullptr || path == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    std::string previous = user.path;
    std::string wanted = path; // path may be the store's own
    std::snprintf(user.path, sizeof user.path, "%s", wanted.c_str());
    int textKind = kind == 1 || kind == 2 ? kind : palTextKind(user.path);
    if (textKind != 0 && !clrIsFile(wanted.c_str())) {
        // The palette stays as it was, so it must stay tied to its own file: a text path kept
        // here would never be saved to again.
        ClrColorFileMessage(1, wanted.c_str());
        user.needsRedraw = TRUE;
        std::snprintf(user.path, sizeof user.path, "%s", previous.c_str());
        user.loadResult = FALSE;
        return FALSE;
    }
    if (textKind != 0) {
        user.loadResult = readTextPalette(context, wanted.c_str(), textKind);
        user.textKind = textKind;
    } else {
        user.loadResult = PalLoad(context, PalTypeUser, wanted.c_str());
    }
    return user.loadResult;
}

BOOL PalWriteBinaryFile(LPCSTR path, const PaletteEntry* entries, int count)
{
    count = std::clamp(count, 0, 0xFFFF);
    std::string bytes(4, '\0');
    platform::LePut16(reinterpret_cast<BYTE*>(&bytes[0]), PAL_HEADER_NAMES);
    platform::LePut16(reinterpret_cast<BYTE*>(&bytes[2]), static_cast<WORD>(count));
    for (int i = 0; i < count; ++i) {
        BYTE colour[12];
        ClrWriteColorValue(&entries[i].colour, colour);
        bytes.append(reinterpret_cast<const char*>(colour), sizeof colour);
        size_t length = strnlen(entries[i].name, PAL_NAME_SIZE - 1);
        bytes += static_cast<char>(length);
        bytes.append(entries[i].name, length);
    }
    return ClrWriteWholeFile(path, bytes.data(), bytes.size(), nullptr, 0);
}

BOOL PalSaveUserPalette(ColorContext* context)
{
    if (context == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    // A palette read from a text file is never written over it in the binary form, whatever
    // the file's extension.
    if (user.textKind != 0 || palTextKind(user.path) != 0)
        return TRUE;
    auto* entries = static_cast<const PaletteEntry*>(MemLock(user.entries, 0));
    if (entries == nullptr && user.count > 0) {
        palReportLock("palfile", 1502);
        return FALSE;
    }
    if (!PalWriteBinaryFile(user.path, entries, std::clamp(user.count, 0, PAL_USER_MAX))) {
        ClrColorFileMessage(1, user.path);
        return FALSE;
    }
    PalSaveUserPaletteSetting(context);
    user.modified = FALSE;
    return TRUE;
}

BOOL PalCheckBinaryHeader(LPCSTR path)
{
    FILE* file = ClrOpenColorFile(path, 0);
    if (file == nullptr) {
        ClrColorFileMessage(1, path);
        return FALSE;
    }
    BYTE head[2];
    bool read = std::fread(head, 1, 2, file) == 2;
    ClrCloseColorFile(file);
    WORD header = read ? platform::LeGet16(head) : 0;
    return header == PAL_HEADER_NAMES || header == PAL_HEADER_FIXED;
}

BOOL PalIsPaletteFile(LPCSTR path, int kind)
{
    if (kind != 1 && kind != 2)
        return PalCheckBinaryHeader(path);
    FILE* file = ClrOpenColorFile(path, CLR_FILE_TEXT);
    if (file == nullptr) {
        ClrColorFileMessage(1, path);
        return FALSE;
    }
    char line[kLineLength + 1] = {};
    bool read = readLine(file, line);
    ClrCloseColorFile(file);
    if (!read)
        return FALSE;
    if (kind == 2) {
        ColorValue colour;
        char name[PAL_NAME_SIZE];
        return cmykTextLine(line, &colour, name);
    }
    char first = *PalFirstNonSpace(line);
    int a, b;
    return (first == 'P' || first == 'U') && PalParseTwoNumbers(line, &a, &b);
}

BOOL PalReadCmykTextFile(ColorContext* context, LPCSTR path)
{
    if (context == nullptr)
        return FALSE;
    FILE* file = openTextPalette(context, path);
    if (file == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    BOOL result = PalNewUserPalette(context, path) && palRenewBlock(&user, PAL_USER_MAX + 1);
    auto* entries = static_cast<PaletteEntry*>(MemLock(user.entries, 0));
    if (!result || entries == nullptr) {
        palReportLock("palfile", 1612);
        ClrCloseColorFile(file);
        return FALSE;
    }
    readTextLines(file, user, [&](const char* line) {
        ColorValue colour;
        char name[PAL_NAME_SIZE];
        if (cmykTextLine(line, &colour, name)) {
            entries[user.count] = {colour, {}};
            palSetName(&entries[user.count++], name, std::strlen(name));
        }
        return true;
    });
    PalSaveUserPaletteSetting(context);
    user.needsRedraw = TRUE;
    ClrCloseColorFile(file);
    user.modified = FALSE;
    return TRUE;
}

BOOL PalReadInkTextFile(ColorContext* context, LPCSTR path)
{
    if (context == nullptr)
        return FALSE;
    FILE* file = openTextPalette(context, path);
    if (file == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    BOOL result = PalNewUserPalette(context, path);
    if (result) {
        readTextLines(file, user, [&](const char* line) {
            ColorValue colour;
            char name[PAL_NAME_SIZE];
            if (inkTextLine(line, &colour, name, sizeof name))
                result = PalAppendEntry(context, &colour, name) >= 0;
            return result != FALSE;
        });
    }
    ClrCloseColorFile(file);
    PalSaveUserPaletteSetting(context);
    user.modified = FALSE;
    return result;
}

BOOL PalTextHasVisibleChars(LPCSTR text)
{
    for (; text && *text; ++text)
        if (static_cast<unsigned char>(*text) > ' ')
            return TRUE;
    return FALSE;
}

LPCSTR PalFirstNonSpace(LPCSTR line)
{
    while (line && std::isspace(static_cast<unsigned char>(*line)))
        ++line;
    return line ? line : "";
}

BOOL PalParseTwoNumbers(LPCSTR line, int* first, int* second)
{
    int n[2];
    if (line == nullptr || !parseNumbers(line, n, 2))
        return FALSE;
    *first = n[0];
    *second = n[1];
    return TRUE;
}

BOOL PalParseFiveNumbers(LPCSTR line, int numbers[5])
{
    int n[5];
    if (line == nullptr || !parseNumbers(line, n, 5))
        return FALSE;
    std::copy(n, n + 5, numbers);
    return TRUE;
}

BOOL PalParseQuotedNameAndFour(LPCSTR line, char name[PAL_NAME_SIZE], int numbers[4])
{
    const char* open = line ? std::strchr(line, '"') : nullptr;
    const char* close = open ? std::strchr(open + 1, '"') : nullptr;
    int n[4];
    if (close == nullptr || !parseNumbers(close + 1, n, 4))
        return FALSE;
    std::copy(n, n + 4, numbers);
    size_t length = std::min<size_t>(static_cast<size_t>(close - open - 1), PAL_NAME_SIZE - 1);
    std::memcpy(name, open + 1, length);
    name[length] = '\0';
    return TRUE;
}
