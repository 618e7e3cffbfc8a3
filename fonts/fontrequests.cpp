// Font requests: names of fonts resolved to font numbers, directly or through the font mapper;
// the mapper kept supplied with the installed fonts and the default font; resident PostScript
// names of styled fonts.

#include "fonts/fontmanager.h"
#include "fonts/fontmapper.h"

#include "foundation/cfg.h"
#include "foundation/res.h"
#include "platform/system/codepage.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kIdsFirstStyleName = 25098;
constexpr UINT kIdsTableName = 25122;
constexpr int kCloseWhenChanged = 17;
constexpr uint32_t kHasStyle = 0x1;
constexpr uint32_t kHasPanose = 0x2;
constexpr int kKindShift = 2;
constexpr uint32_t kKindMask = 0xC;
constexpr uint32_t kNoResult = 0x10; // in memory only: the entry waits for its result
constexpr int kDefaultWeightDigit = 5;
constexpr int kStyleBits = 17;       // bits 0-16 are listed; bit 17 is not
constexpr uint32_t kDecorationBits = 0x1FFC0000; // underline, third decoration, strike-out, position
constexpr int kNameSize = 64;

struct Request {
    uint32_t flags = 0;
    char face[kNameSize] = {};
    uint32_t style = 0;
    PanoseNumber panose = {};
    FontNumber font = -1;
    uint32_t resultStyle = 0;
};

struct RequestState {
    FMapHandle mapper = 0;
    MemHandle installed = 0;
    MemHandle requests = 0;
    MemHandle results = 0;
    bool listChanged = false;
    bool detached = false;
};

RequestState& requestState()
{
    static RequestState state;
    return state;
}

bool singleStyleBit(uint32_t style)
{
    const uint32_t bits = style & kFMStyleMask;
    return bits != 0 && (bits & (bits - 1)) == 0;
}

int weightDigitOf(uint32_t style)
{
    if (!singleStyleBit(style))
        return kDefaultWeightDigit;
    int bit = 0;
    while (!((style >> bit) & 1))
        ++bit;
    return bit / 2 + 2;
}

bool italicOf(uint32_t style)
{
    return (style & kFMStyleMask & 0x2AAAA) != 0;
}

// The style bit of a PANOSE weight digit and italic flag.
uint32_t styleBitOf(int weightDigit, bool italic)
{
    if (weightDigit > 10)
        weightDigit = 10;
    if (weightDigit < 2)
        weightDigit = kDefaultWeightDigit;
    return uint32_t{1} << (2 * (weightDigit - 2) + (italic ? 1 : 0));
}

void setKind(Request& entry, uint32_t kind)
{
    entry.flags = (entry.flags & ~(kKindMask | kNoResult)) | (kind << kKindShift);
}

void takeDefault(Request& entry)
{
    FontNumber font = -1;
    uint32_t style = kFMStyleNormal;
    FMGetDefaultFont(&font, &style);
    entry.font = font;
    entry.resultStyle = style;
    setKind(entry, kFMRequestDefault);
}

// A symbol face of the list asked for in a style it lacks (a bullet set in an italic
// paragraph is stored as the symbol face in italic): its number, the style fitted to it. The
// mapper offers text faces only, whose codes name other characters, so a symbol face is kept
// whatever its style; -1 when the face is not a symbol face of the list.
FontNumber symbolFaceInAnyStyle(LPCSTR faceName, uint32_t* style)
{
    struct Search {
        LPCSTR face;
        FontNumber found = -1;
    } search{faceName};
    (void)FMEnumFonts(
        [](const FMFontInfo* info, void* data) {
            auto* wanted = static_cast<Search*>(data);
            if (platform::AnsiCompareNoCase(info->faceName, wanted->face) != 0)
                return 1;
            wanted->found = info->fontNumber;
            return 0;
        },
        &search, 1);
    if (search.found >= 0)
        (void)FMFitStyleToFont(search.found, style);
    return search.found;
}

int addInstalledFont(const FMFontInfo* info, void*)
{
    RequestState& state = requestState();
    if (!(info->flags & kFMInfoVerified))
        return 1;
    for (int bit = 0; bit < kStyleBits; ++bit) {
        const uint32_t style = uint32_t{1} << bit;
        if (!(info->style & style))
            continue;
        char name[kNameSize] = {};
        FMMappingName(info->faceName, style, name, sizeof name);
        const int32_t user = static_cast<int32_t>(static_cast<uint32_t>(info->fontNumber & 0xFFFF) |
                                                  (static_cast<uint32_t>(weightDigitOf(style)) << 16) |
                                                  ((italicOf(style) ? 1u : 0u) << 21) |
                                                  ((static_cast<uint32_t>(info->source) & 3u) << 22));
        if (FMapAddItem(state.mapper, &state.installed, {{kFMapTagName, name}, {kFMapTagUser, &user}}) != kFMapOk)
            return 0;
    }
    return 1;
}

void freeMapperLists()
{
    RequestState& state = requestState();
    FMapFreeList(state.mapper, state.requests);
    FMapFreeList(state.mapper, state.results);
    state.requests = state.results = 0;
}

// Hands the mapper's results to the waiting entries.
void takeResults(std::vector<Request>& entries, MemHandle results)
{
    const int count = FMapItemCount(results);
    for (int i = 0; i < count; ++i) {
        int32_t user = -1, substitute = -1;
        int16_t matchKind = 0;
        FMapGetItem(requestState().mapper, results, i,
                    {{kFMapTagUser, &user}, {kFMapTagSubstitute, &substitute}, {kFMapTagMatchKind, &matchKind}});
        if (user < 0 || static_cast<size_t>(user) >= entries.size())
            continue;
        Request& entry = entries[static_cast<size_t>(user)];
        if (!(entry.flags & kNoResult))
            continue;
        if (substitute == -1) {
            takeDefault(entry);
            continue;
        }
        const auto value = static_cast<uint32_t>(substitute);
        const FontNumber font = static_cast<FontNumber>(value & 0xFFFF);
        const uint32_t style = (entry.style & ~kFMStyleMask) | styleBitOf((value >> 16) & 0x1F, (value >> 21) & 1);
        if (!FMIsValidFontNumber(font)) {
            takeDefault(entry);
            continue;
        }
        entry.font = font;
        entry.resultStyle = style;
        FMFitStyleToFont(font, &entry.resultStyle);
        setKind(entry, matchKind == kFMapByDefault ? kFMRequestRule : kFMRequestMapped);
    }
}

} // namespace

struct FMFontRequestList {
    std::vector<Request> entries;
};

void FMMappingName(LPCSTR faceName, uint32_t style, LPSTR out, int size)
{
    if (!out || size <= 0)
        return;
    char suffix[33] = {};
    FMapStyleSuffix(weightDigitOf(style), italicOf(style) ? 1 : 0, suffix, sizeof suffix);
    std::string name = std::string(faceName ? faceName : "") + suffix;
    std::strncpy(out, name.c_str(), static_cast<size_t>(size) - 1);
    out[size - 1] = '\0';
}

FMFontRequestList* FMNewFontRequestList()
{
    return new (std::nothrow) FMFontRequestList;
}

int FMAddFontRequest(FMFontRequestList* list, LPCSTR faceName, const uint32_t* style, const uint8_t* panose)
{
    if (!list || !faceName)
        return -1;
    for (size_t i = 0; i < list->entries.size(); ++i) {
        const Request& entry = list->entries[i];
        const bool hasStyle = (entry.flags & kHasStyle) != 0;
        if (std::strcmp(entry.face, faceName) == 0 && hasStyle == (style != nullptr) &&
            (!style || entry.style == *style))
            return static_cast<int>(i);
    }
    Request entry;
    std::strncpy(entry.face, faceName, sizeof entry.face - 1);
    entry.flags = kNoResult;
    if (style) {
        entry.flags |= kHasStyle;
        entry.style = *style;
    }
    if (panose) {
        entry.flags |= kHasPanose;
        std::memcpy(entry.panose.digits, panose, kPanoseLength);
    }
    list->entries.push_back(entry);
    return static_cast<int>(list->entries.size() - 1);
}

int FMResolveFontRequests(FMFontRequestList* list, int dialogMode, HWND parent)
{
    if (!list)
        return 0;
    RequestState& state = requestState();
    bool mapping = FMIsMappingEnabled() != 0;
    bool listBuilt = false;
    for (size_t i = 0; i < list->entries.size(); ++i) {
        Request& entry = list->entries[i];
        if (!(entry.flags & kNoResult))
            continue;
        char face[kNameSize] = {};
        uint32_t style = entry.style;
        bool keyed = true;
        if (entry.flags & kHasStyle) {
            lstrcpyn(face, entry.face, sizeof face);
        } else {
            style = 0;
            keyed = FMAskGdiForFace(entry.face, face, sizeof face, &style) != 0;
        }
        FontNumber found = keyed ? FMFindRequestedFont(face, style) : -1;
        if (found < 0 && keyed)
            found = symbolFaceInAnyStyle(face, &style);
        if (found >= 0) {
            entry.font = found;
            entry.resultStyle = style;
            setKind(entry, kFMRequestFound);
            continue;
        }
        if (mapping && !listBuilt) {
            listBuilt = true;
            mapping = FMEnsureInstalledList() != 0;
        }
        if (!mapping) {
            takeDefault(entry);
            continue;
        }
        char name[kNameSize] = {};
        if (entry.flags & kHasStyle)
            FMMappingName(entry.face, entry.style, name, sizeof name);
        else
            lstrcpyn(name, entry.face, sizeof name);
        const int32_t user = static_cast<int32_t>(i);
        const int added = (entry.flags & kHasPanose)
                              ? FMapAddItem(state.mapper, &state.requests,
                                            {{kFMapTagName, name}, {kFMapTagPanose, &entry.panose}, {kFMapTagUser, &user}})
                              : FMapAddItem(state.mapper, &state.requests, {{kFMapTagName, name}, {kFMapTagUser, &user}});
        // A request the mapper cannot take goes to the default font; so do those it had.
        if (added != kFMapOk)
            takeDefault(entry);
    }
    if (state.requests) {
        // A font change during the dialog only marks the installed list; it is released after.
        state.detached = true;
        int cancelled = 0;
        FMapFreeList(state.mapper, state.results);
        state.results = FMapRun(state.mapper, state.installed, state.requests, parent, 1,
                                dialogMode ? kFMapDialogNever : kFMapDialogAsk, &cancelled);
        state.detached = false;
        if (state.listChanged)
            FMReleaseMappingQuery();
        if (cancelled)
            return -2;
        takeResults(list->entries, state.results);
    }
    for (Request& entry : list->entries) {
        if (entry.flags & kNoResult)
            takeDefault(entry);
        if (entry.flags & kHasStyle)
            entry.resultStyle = (entry.resultStyle & ~kDecorationBits) | (entry.style & kDecorationBits);
    }
    return 0;
}

int FMGetResolvedFont(const FMFontRequestList* list, int index, FontNumber* font, uint32_t* style)
{
    if (font)
        *font = -1;
    if (style)
        *style = 0;
    if (!list || index < 0 || static_cast<size_t>(index) >= list->entries.size())
        return 0;
    const Request& entry = list->entries[static_cast<size_t>(index)];
    if (font)
        *font = entry.font;
    if (style)
        *style = entry.resultStyle;
    const int kind = FMGetRequestKind(list, index);
    return kind == kFMRequestFound || kind == kFMRequestMapped ? 1 : 0;
}

int FMGetRequestKind(const FMFontRequestList* list, int index)
{
    if (!list || index < 0 || static_cast<size_t>(index) >= list->entries.size())
        return -1;
    const Request& entry = list->entries[static_cast<size_t>(index)];
    return (entry.flags & kNoResult) ? -1 : static_cast<int>((entry.flags & kKindMask) >> kKindShift);
}

void FMFreeFontRequestList(FMFontRequestList* list)
{
    delete list;
    freeMapperLists();
}

int FMResolveFontName(LPCSTR faceName, uint32_t style, const uint8_t* panose, FontNumber* font, uint32_t* styleOut,
                      int* substituted)
{
    FMFontRequestList* list = FMNewFontRequestList();
    const int index = FMAddFontRequest(list, faceName, &style, panose);
    const int resolved = index >= 0 ? FMResolveFontRequests(list, 1, nullptr) : -1;
    const int kind = FMGetRequestKind(list, index);
    FMGetResolvedFont(list, index, font, styleOut);
    if (substituted)
        *substituted = kind == kFMRequestFound || kind == kFMRequestMapped ? 0 : 1;
    FMFreeFontRequestList(list);
    return resolved == 0 ? 1 : 0;
}

int FMOpenMappingTable()
{
    RequestState& state = requestState();
    char folder[MAX_PATH] = {};
    CfgGetCustomDir(folder, sizeof folder);
    std::string path = folder;
    // Without a custom folder the table's name alone would put it in whatever the current
    // folder is: the mapper stays closed instead.
    if (path.empty())
        return 0;
    if (path.back() != '\\')
        path += '\\';
    path += ResLoadString(kIdsTableName);
    if (FMapOpen(&state.mapper, path.c_str(), 0) != kFMapOk)
        return 0;
    FMNoteDefaultFont();
    return 1;
}

int FMEnsureMappingTable()
{
    return FMIsMappingTableOpen() || FMOpenMappingTable() ? 1 : 0;
}

int FMIsMappingTableOpen()
{
    return requestState().mapper != 0 ? 1 : 0;
}

int FMIsMappingEnabled()
{
    return FMEnsureMappingTable() ? FMapIsEnabled(requestState().mapper) : 0;
}

int FMEnsureInstalledList()
{
    RequestState& state = requestState();
    if (!FMEnsureMappingTable())
        return 0;
    if (!state.installed) {
        state.listChanged = false;
        if (!FMEnumFonts(addInstalledFont, nullptr, 0) && state.installed) {
            FMapFreeList(state.mapper, state.installed);
            state.installed = 0;
        }
    }
    return state.installed ? 1 : 0;
}

void FMReleaseMappingQuery()
{
    RequestState& state = requestState();
    state.listChanged = true;
    // A running mapping run keeps its list; it is released when the run ends.
    if (state.detached)
        return;
    FMapFreeList(state.mapper, state.installed);
    state.installed = 0;
}

void FMCloseMappingTable()
{
    RequestState& state = requestState();
    FMReleaseMappingQuery();
    freeMapperLists();
    if (state.mapper) {
        FMapClose(state.mapper, kCloseWhenChanged);
        state.mapper = 0;
    }
}

void FMNoteDefaultFont()
{
    if (!FMIsMappingTableOpen())
        return;
    FontNumber font = -1;
    uint32_t style = kFMStyleNormal;
    FMFontInfo info = {};
    if (!FMGetDefaultFont(&font, &style) || !FMGetFontInfo(font, &info))
        return;
    FMFitStyleToFont(font, &style);
    char name[kNameSize] = {};
    FMMappingName(info.faceName, style, name, sizeof name);
    FMapSetFallback(name);
}

int FMLookupFontMapping(FontNumber font, uint32_t style, uint8_t* panose)
{
    PanoseNumber number = kFMapUnknownPanose;
    FMFontInfo info = {};
    int found = 0;
    if (FMEnsureMappingTable() && FMGetFontInfo(font, &info)) {
        char name[kNameSize] = {};
        FMMappingName(info.faceName, style, name, sizeof name);
        found = FMapLookupPanose(name, &number);
    }
    if (panose)
        std::memcpy(panose, number.digits, kPanoseLength);
    return found;
}

int FMGetStyledFontName(FontNumber font, uint32_t style, LPSTR face, int faceSize, LPSTR resident, int residentSize,
                        int* residentFlag)
{
    auto clear = [](LPSTR out, int size) {
        if (out && size > 0)
            std::memset(out, 0, static_cast<size_t>(size));
    };
    clear(face, faceSize);
    clear(resident, residentSize);
    if (residentFlag)
        *residentFlag = 0;
    FMFontInfo info = {};
    if (!FMGetFontInfo(font, &info))
        return 0;
    if (resident || residentFlag) {
        int bit = 6;
        if (singleStyleBit(style))
            for (bit = 0; !((style >> bit) & 1); ++bit) {
            }
        const std::string styled = std::string(info.faceName) + ResLoadString(kIdsFirstStyleName + bit);
        char name[81] = {};
        const int flag = FMGetPSResidentName(styled.c_str(), name, sizeof name);
        if (resident && residentSize > 0)
            std::strncpy(resident, name, static_cast<size_t>(residentSize) - 1);
        if (residentFlag)
            *residentFlag = flag;
    }
    if (face && faceSize > 0)
        std::strncpy(face, info.faceName, static_cast<size_t>(faceSize) - 1);
    return 1;
}

int FMGetPSResidentName(LPCSTR styledName, LPSTR out, int size)
{
    if (out && size > 0)
        out[0] = '\0';
    char path[MAX_PATH] = {};
    if (!styledName || !*styledName || !CfgGetFntIniPath(path, sizeof path) || !path[0])
        return 0;
    char value[81] = {};
    CfgGetPSResidentFont(styledName, value, sizeof value);
    std::vector<std::string> tokens;
    for (char* token = std::strtok(value, "\t, "); token; token = std::strtok(nullptr, "\t, "))
        tokens.emplace_back(token);
    if (out && size > 0 && !tokens.empty()) {
        std::strncpy(out, tokens[0].c_str(), static_cast<size_t>(size) - 1);
        out[size - 1] = '\0';
    }
    if (tokens.size() >= 2)
        return std::atoi(tokens[1].c_str()) != 0 ? 1 : 0;
    return tokens.empty() ? 0 : 1;
}
