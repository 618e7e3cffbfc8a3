// PANOSE numbers of styled font names: the hashed data file, the name database of the resource
// library and the installed fonts' own tables. Every offset and count read from the database or
// the file is checked against the bytes there.

#include "fonts/fontmapper.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/codepage.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"
#include "platform/system/resource.h"
#include "platform/window/window.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using platform::LeGet16;
using platform::LeGet32;

namespace {

constexpr UINT kIdNameDatabase = 27916;
constexpr UINT kTypeNameDatabase = 27917;
constexpr UINT kIdsDataFile = 27926;
constexpr UINT kIdsFirstSuffix = 27928;
constexpr int kSuffixCount = 18;
constexpr uint32_t kEntrySize = 16;
constexpr uint32_t kDatabaseHeader = 24;
constexpr uint16_t kDataMagic = 0x6512;
constexpr uint16_t kDataVersion = 4;
constexpr uint32_t kDataHeader = 20;
constexpr int kNameMax = 64;

// Weight digit and italic flag of the suffix strings, in table order.
const int kSuffixWeight[kSuffixCount] = {5, 5, 8, 8, 2, 2, 3, 3, 4, 4, 6, 6, 7, 7, 9, 9, 10, 10};

struct DatabaseState {
    const uint8_t* database = nullptr;
    uint32_t databaseSize = 0;
    HFILE dataFile = HFILE_ERROR;
    uint16_t blockSize = 0;
    std::vector<uint32_t> buckets;
    std::vector<uint8_t> block;
};

DatabaseState& dbState()
{
    static DatabaseState state;
    return state;
}

std::string normalised(LPCSTR name)
{
    char out[kNameMax * 2] = {};
    FMapNormaliseName(name, out, sizeof out);
    return out;
}

// The first entry among count entries at entries (each kEntrySize bytes, names counted from
// names, which holds namesSize bytes) whose normalised name is key; entries are sorted when
// sorted is set, and searched in order otherwise.
const uint8_t* findEntry(const uint8_t* entries, uint32_t count, const uint8_t* names, uint32_t namesSize,
                         const std::string& key, bool sorted)
{
    auto nameOf = [&](uint32_t i) -> std::string {
        const uint32_t offset = LeGet16(entries + i * kEntrySize);
        if (offset >= namesSize)
            return std::string();
        const char* p = reinterpret_cast<const char*>(names + offset);
        return normalised(std::string(p, strnlen(p, namesSize - offset)).c_str());
    };
    if (!sorted) {
        for (uint32_t i = 0; i < count; ++i)
            if (nameOf(i) == key)
                return entries + i * kEntrySize;
        return nullptr;
    }
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        const std::string name = nameOf(mid);
        const int order = std::memcmp(name.c_str(), key.c_str(), std::min(name.size(), key.size()) + 1);
        if (order == 0)
            return entries + mid * kEntrySize;
        if (order < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

bool fromDatabase(const std::string& key, PanoseNumber* out)
{
    const DatabaseState& state = dbState();
    if (!state.database || state.databaseSize < kDatabaseHeader)
        return false;
    const uint8_t* db = state.database;
    const uint32_t count = LeGet16(db + 6);
    const uint32_t namesSize = LeGet16(db + 20);
    const uint32_t namesAt = LeGet16(db + 22);
    if (kDatabaseHeader + count * kEntrySize > state.databaseSize || namesAt > state.databaseSize ||
        namesSize > state.databaseSize - namesAt)
        return false;
    const uint8_t* entry = findEntry(db + kDatabaseHeader, count, db + namesAt, namesSize, key, true);
    if (!entry)
        return false;
    std::memcpy(out->digits, entry + 6, kPanoseLength);
    return true;
}

bool fromDataFile(const std::string& key, PanoseNumber* out)
{
    DatabaseState& state = dbState();
    if (state.dataFile == HFILE_ERROR || state.buckets.empty())
        return false;
    const uint32_t at = state.buckets[FMapHashName(key.c_str()) % state.buckets.size()];
    if (at == 0 || _llseek(state.dataFile, static_cast<LONG>(at * 4), 0) == HFILE_ERROR ||
        _lread(state.dataFile, state.block.data(), state.blockSize) != state.blockSize)
        return false;
    const uint32_t count = LeGet16(state.block.data());
    if (2 + count * kEntrySize > state.blockSize)
        return false;
    const uint8_t* entry = findEntry(state.block.data() + 2, count, state.block.data(), state.blockSize, key, false);
    if (!entry)
        return false;
    std::memcpy(out->digits, entry + 6, kPanoseLength);
    return true;
}

// The PANOSE number of the installed TrueType face the styled name stands for.
bool fromFont(LPCSTR styledName, PanoseNumber* out)
{
    char face[kNameMax] = {};
    std::strncpy(face, styledName, sizeof face - 1);
    int weightDigit = 5, italic = 0;
    FMapSplitStyleSuffix(face, &weightDigit, &italic);
    static const LONG kWeights[] = {0, 0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 900};
    DcWindow screen(GetDesktopWindow());
    if (!screen.dc())
        return false;
    LOGFONT lf = {};
    lf.lfHeight = -(18 * GetDeviceCaps(screen.dc(), LOGPIXELSY) / 72);
    lf.lfWeight = weightDigit >= 0 && weightDigit < 12 ? kWeights[weightDigit] : 0;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
    HFONT font = CreateFontIndirect(&lf);
    if (!font)
        return false;
    bool found = false;
    {
        DcSelect selected(screen.dc(), font);
        TEXTMETRIC tm = {};
        char selectedFace[LF_FACESIZE] = {};
        GetTextFace(screen.dc(), LF_FACESIZE, selectedFace);
        // Every version of the "OS/2" table keeps the PANOSE number at the same place, so the
        // table's version is not asked.
        if (GetTextMetrics(screen.dc(), &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE) &&
            std::strcmp(selectedFace, lf.lfFaceName) == 0)
            found = FMapPanoseOfFont(screen.dc(), out) == 1;
    }
    DeleteObject(font);
    return found;
}

void closeDataFile()
{
    DatabaseState& state = dbState();
    if (state.dataFile != HFILE_ERROR)
        _lclose(state.dataFile);
    state.dataFile = HFILE_ERROR;
    state.buckets.clear();
    state.block.clear();
}

void openDataFile()
{
    DatabaseState& state = dbState();
    char folder[MAX_PATH] = {};
    CfgGetDataDir(folder, sizeof folder);
    std::string path = folder;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    path += ResLoadString(kIdsDataFile);
    state.dataFile = _lopen(path.c_str(), OF_READ);
    if (state.dataFile == HFILE_ERROR)
        return;
    uint8_t header[kDataHeader] = {};
    bool ok = _lread(state.dataFile, header, kDataHeader) == kDataHeader && LeGet16(header) == kDataMagic &&
              LeGet16(header + 2) == kDataVersion && LeGet16(header + 6) != 0 && LeGet16(header + 8) != 0 &&
              LeGet32(header + 12) != 0 && LeGet16(header + 18) != 0 &&
              LeGet16(header + 18) * 4u == LeGet16(header + 16);
    if (ok) {
        state.blockSize = static_cast<uint16_t>(LeGet16(header + 8));
        state.block.assign(state.blockSize, 0);
        std::vector<uint8_t> table(LeGet16(header + 16));
        ok = _llseek(state.dataFile, static_cast<LONG>(LeGet32(header + 12)), 0) != HFILE_ERROR &&
             _lread(state.dataFile, table.data(), static_cast<UINT>(table.size())) == table.size();
        for (size_t i = 0; ok && i + 4 <= table.size(); i += 4)
            state.buckets.push_back(LeGet32(table.data() + i));
    }
    if (!ok)
        closeDataFile();
}

} // namespace

void FMapNormaliseName(LPCSTR name, LPSTR out, int size)
{
    if (!out || size <= 0)
        return;
    int n = 0;
    for (const char* p = name; p && *p && n < size - 1; ++p)
        if (*p != ' ' && *p != '-')
            out[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    out[n] = '\0';
}

uint16_t FMapHashName(LPCSTR normalisedName)
{
    uint16_t h = 0;
    for (const char* p = normalisedName; p && *p; ++p) {
        const auto c = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(*p)));
        h = static_cast<uint16_t>((h >> 3) + (h << 5) + c);
    }
    return h;
}

int FMapOpenDatabase()
{
    FMapCloseDatabase();
    DatabaseState& state = dbState();
    HINSTANCE library = ResGetResourceInstance();
    HRSRC found = FindResource(library, MAKEINTRESOURCE(kIdNameDatabase), MAKEINTRESOURCE(kTypeNameDatabase));
    HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
    state.database = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    state.databaseSize = state.database ? SizeofResource(library, found) : 0;
    if (!state.database)
        return kFMapBadFile;
    openDataFile();
    return kFMapOk;
}

void FMapCloseDatabase()
{
    closeDataFile();
    dbState().database = nullptr;
    dbState().databaseSize = 0;
}

int FMapLookupPanose(LPCSTR styledName, PanoseNumber* out)
{
    if (!out)
        return 0;
    const std::string key = normalised(styledName);
    if (styledName && (fromDataFile(key, out) || fromDatabase(key, out) || fromFont(styledName, out)))
        return 1;
    *out = kFMapUnknownPanose;
    return 0;
}

int FMapSplitStyleSuffix(LPSTR styledName, int* weightDigit, int* italic)
{
    if (!styledName)
        return 0;
    const size_t length = std::strlen(styledName);
    for (int i = 0; i < kSuffixCount; ++i) {
        const char* suffix = ResLoadString(kIdsFirstSuffix + i);
        const size_t n = suffix ? std::strlen(suffix) : 0;
        if (n == 0 || n > length)
            continue;
        const char* first = std::strstr(styledName, suffix);
        if (first && first + n == styledName + length) {
            styledName[length - n] = '\0';
            if (weightDigit)
                *weightDigit = kSuffixWeight[i];
            if (italic)
                *italic = i % 2;
            return 1;
        }
    }
    return 0;
}

void FMapStyleSuffix(int weightDigit, int italic, LPSTR out, int size)
{
    if (!out || size <= 0)
        return;
    if (weightDigit == 11)
        weightDigit = 10;
    int row = 0;
    for (int i = 0; i < kSuffixCount; i += 2)
        if (kSuffixWeight[i] == weightDigit)
            row = i;
    const char* suffix = ResLoadString(kIdsFirstSuffix + row + (italic ? 1 : 0));
    std::strncpy(out, suffix ? suffix : "", static_cast<size_t>(size) - 1);
    out[size - 1] = '\0';
}
