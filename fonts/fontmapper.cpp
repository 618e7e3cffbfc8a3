// The font mapper: its mappers with their mapping tables and matchers, the fallback font, item
// lists and permanent rules.

#include "fonts/fontmapper.h"
#include "fonts/fontmapper_internal.h"

#include "foundation/res.h"
#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "platform/system/files.h"
#include "platform/system/littleendian.h"
#include "platform/system/resource.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr UINT kIdSettings = 27904;
constexpr UINT kIdRules = 27905;
constexpr UINT kIdAliases = 27906;
constexpr UINT kIdsDefaultSuffix = 27920;
constexpr UINT kIdsFallbackSuffix = 27921;
constexpr uint32_t kSettingsPrefix = 36;
constexpr uint32_t kSettingsNamePrefix = 26;
constexpr int kWriteAlways = 16;
constexpr int kWriteChanged = 17;

struct Fallback {
    char name[kFMapNameSize] = {};
    char displayName[96] = {};
    PanoseNumber panose = kFMapUnknownPanose;
};

struct MapperState {
    std::map<FMapHandle, std::unique_ptr<fontmap::Mapper>> mappers;
    FMapHandle next = 1;
    Fallback fallback;
};

MapperState& mapperState()
{
    static MapperState state;
    return state;
}

const void* resourceBytes(UINT id, DWORD* size)
{
    HINSTANCE library = ResGetResourceInstance();
    HRSRC found = FindResource(library, MAKEINTRESOURCE(id), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(library, found) : nullptr;
    *size = loaded ? SizeofResource(library, found) : 0;
    return loaded ? LockResource(loaded) : nullptr;
}

// The pairs of terminated names of a resource, up to the first empty name.
template <typename Add>
void resourcePairs(UINT id, Add add)
{
    DWORD size = 0;
    const auto* p = static_cast<const char*>(resourceBytes(id, &size));
    const char* end = p ? p + size : nullptr;
    while (p && p < end && *p) {
        const char* first = p;
        p += strnlen(p, static_cast<size_t>(end - p)) + 1;
        if (p >= end)
            break;
        const char* second = p;
        p += strnlen(p, static_cast<size_t>(end - p)) + 1;
        add(first, second);
    }
}

void copyName(char* out, size_t size, LPCSTR name)
{
    std::memset(out, 0, size);
    std::strncpy(out, name ? name : "", size - 1);
}

// A new table from the resource library's settings, rules and aliases.
FMapTable defaultTable()
{
    FMapTable table;
    DWORD size = 0;
    const auto* settings = static_cast<const uint8_t*>(resourceBytes(kIdSettings, &size));
    if (settings && size >= kSettingsPrefix) {
        table.settings.enabled = platform::LeGet32(settings);
        table.settings.ask = platform::LeGet32(settings + 4);
        table.settings.tolerance = static_cast<uint16_t>(platform::LeGet16(settings + 8));
        std::memcpy(table.settings.defaultSubstitute, settings + 10, kSettingsNamePrefix);
        table.settings.defaultSubstitute[kSettingsNamePrefix - 1] = '\0';
    }
    FMapLookupPanose(table.settings.defaultSubstitute, &table.settings.panose);
    std::string display = std::string(table.settings.defaultSubstitute) + ResLoadString(kIdsDefaultSuffix);
    copyName(table.settings.displayName, sizeof table.settings.displayName, display.c_str());
    resourcePairs(kIdRules, [&table](const char* missing, const char* substitute) {
        FMapRule rule = {};
        copyName(rule.missing, sizeof rule.missing, missing);
        copyName(rule.substitute, sizeof rule.substitute, substitute);
        rule.kind = kFMapRuleNamed;
        table.rules.push_back(rule);
    });
    resourcePairs(kIdAliases, [&table](const char* first, const char* second) {
        FMapAlias alias = {};
        copyName(alias.first, sizeof alias.first, first);
        copyName(alias.second, sizeof alias.second, second);
        table.aliases.push_back(alias);
    });
    return table;
}

} // namespace

namespace fontmap {

Mapper* FindMapper(FMapHandle handle)
{
    auto found = mapperState().mappers.find(handle);
    return found == mapperState().mappers.end() ? nullptr : found->second.get();
}

const PanoseNumber& FallbackPanose()
{
    return mapperState().fallback.panose;
}

LPCSTR FallbackDisplayName()
{
    return mapperState().fallback.displayName;
}

FMapItem* Item(MemHandle list, int index)
{
    return static_cast<FMapItem*>(FMapListGet(list, index));
}

} // namespace fontmap

int FMapOpen(FMapHandle* mapper, LPCSTR tablePath, uint16_t argument)
{
    if (!mapper)
        return kFMapBadFile;
    *mapper = 0;
    if (!tablePath || FMapOpenDatabase() != kFMapOk)
        return kFMapBadFile;
    auto opened = std::make_unique<fontmap::Mapper>();
    opened->path = tablePath;
    opened->argument = argument;
    if (FMapReadTable(tablePath, &opened->table) != kFMapOk) {
        // No readable table: a new one from the defaults, written at once.
        opened->table = defaultTable();
        if (FMapWriteTable(tablePath, opened->table) != kFMapOk) {
            FMapCloseDatabase();
            return kFMapBadFile;
        }
    }
    FMapInitMatcher(opened->matcher, sizeof opened->matcher);
    // The fallback font is the face of the variable-pitch stock font until told otherwise.
    if (mapperState().fallback.name[0] == '\0') {
        LOGFONT lf = {};
        if (GetObject(GetStockObject(ANSI_VAR_FONT), sizeof lf, &lf) == sizeof lf)
            FMapSetFallback(lf.lfFaceName);
    }
    *mapper = mapperState().next++;
    mapperState().mappers.emplace(*mapper, std::move(opened));
    return kFMapOk;
}

int FMapClose(FMapHandle mapper, int writeMode)
{
    fontmap::Mapper* open = fontmap::FindMapper(mapper);
    if (!open)
        return kFMapBadFile;
    int result = kFMapOk;
    if (writeMode == kWriteAlways || (writeMode == kWriteChanged && (open->changed || open->table.changed)))
        result = FMapWriteTable(open->path.c_str(), open->table);
    mapperState().mappers.erase(mapper);
    if (mapperState().mappers.empty())
        FMapCloseDatabase();
    return result;
}

int FMapIsEnabled(FMapHandle mapper)
{
    const fontmap::Mapper* open = fontmap::FindMapper(mapper);
    return open ? static_cast<int>(open->table.settings.enabled) : 0;
}

FMapTable* FMapGetTable(FMapHandle mapper)
{
    fontmap::Mapper* open = fontmap::FindMapper(mapper);
    return open ? &open->table : nullptr;
}

uint16_t FMapGetDetail(FMapHandle mapper)
{
    const fontmap::Mapper* open = fontmap::FindMapper(mapper);
    return open ? open->detail : static_cast<uint16_t>(kFMapDetailNone);
}

void FMapSetFallback(LPCSTR faceName)
{
    Fallback& fallback = mapperState().fallback;
    copyName(fallback.name, sizeof fallback.name, faceName);
    std::string display = std::string(fallback.name) + ResLoadString(kIdsFallbackSuffix);
    copyName(fallback.displayName, sizeof fallback.displayName, display.c_str());
    FMapLookupPanose(fallback.name, &fallback.panose);
}

LPCSTR FMapGetFallback()
{
    return mapperState().fallback.name;
}

int FMapAddItem(FMapHandle mapper, MemHandle* list, std::initializer_list<FMapTagValue> tags)
{
    auto fail = [list](int code) {
        MemFree(*list);
        *list = 0;
        return code;
    };
    if (!list)
        return kFMapBadFile;
    fontmap::Mapper* open = fontmap::FindMapper(mapper);
    if (!open)
        return fail(kFMapBadFile);
    if (tags.size() == 0)
        return fail(kFMapNoTags);
    FMapItem item = {};
    item.panose.digits[0] = 255;
    item.flags = kFMapItemShown;
    item.substitute = -1;
    for (const FMapTagValue& t : tags) {
        if (!t.value)
            return fail(kFMapBadFile);
        switch (t.tag) {
        case kFMapTagName: copyName(item.name, sizeof item.name, static_cast<LPCSTR>(t.value)); break;
        case kFMapTagPanose: item.panose = *static_cast<const PanoseNumber*>(t.value); break;
        case kFMapTagUser: item.user = *static_cast<const int32_t*>(t.value); break;
        default: return fail(kFMapUnknownTag);
        }
    }
    if (item.panose.digits[0] == 255)
        FMapLookupPanose(item.name, &item.panose);

    if (!*list && !FMapListCreate(list, kFMapListItems, sizeof(FMapItem), 1, fontmap::kItemsPerPage))
        return fail(kFMapNoMemory);
    if (FMapListAppend(*list, &item, &open->detail) < 0 && FMapListCount(*list) == 0)
        return fail(kFMapNoMemory);
    // A list that holds items keeps them when the new one finds no room.
    return kFMapOk;
}

int FMapGetItem(FMapHandle mapper, MemHandle list, int index, std::initializer_list<FMapTagOut> tags)
{
    const FMapItem* item = fontmap::FindMapper(mapper) ? fontmap::Item(list, index) : nullptr;
    if (!item)
        return -1;
    for (const FMapTagOut& t : tags) {
        if (!t.out)
            return -1;
        switch (t.tag) {
        case kFMapTagName: std::memcpy(t.out, item->name, sizeof item->name); break;
        case kFMapTagPanose: *static_cast<PanoseNumber*>(t.out) = item->panose; break;
        case kFMapTagUser: *static_cast<int32_t*>(t.out) = item->user; break;
        case kFMapTagShown: *static_cast<uint8_t*>(t.out) = (item->flags & kFMapItemShown) ? 1 : 0; break;
        case kFMapTagReserved: *static_cast<uint16_t*>(t.out) = static_cast<uint16_t>(item->reserved); break;
        case kFMapTagMatchKind: *static_cast<int16_t*>(t.out) = static_cast<int16_t>(item->matchKind); break;
        case kFMapTagSubstitute: *static_cast<int32_t*>(t.out) = item->substitute; break;
        default: return -1;
        }
    }
    return fontmap::Item(list, index + 1) ? index + 1 : -1;
}

int FMapItemCount(MemHandle list)
{
    return FMapListCount(list);
}

int FMapFreeList(FMapHandle mapper, MemHandle list)
{
    if (!fontmap::FindMapper(mapper))
        return kFMapBadFile;
    FMapListFree(list);
    return kFMapOk;
}

int FMapAddRule(FMapHandle mapper, LPCSTR missing, LPCSTR substitute, FMapRuleKind kind)
{
    fontmap::Mapper* open = fontmap::FindMapper(mapper);
    if (!open)
        return kFMapBadFile;
    auto trimmed = [](LPCSTR text) {
        std::string s = text ? text : "";
        const size_t first = s.find_first_not_of(' ');
        const size_t last = s.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
    };
    const std::string name = trimmed(missing);
    const std::string other = kind == kFMapRuleNamed ? trimmed(substitute) : std::string(substitute ? substitute : "");
    open->detail = kFMapDetailNone;
    if (name.empty() || (kind == kFMapRuleNamed && other.empty()))
        open->detail = kFMapDetailEmptyRuleName;
    for (const FMapRule& rule : open->table.rules)
        if (open->detail == kFMapDetailNone && name == rule.missing)
            open->detail = kFMapDetailRuleExists;
    if (open->detail == kFMapDetailNone && open->table.rules.size() >= static_cast<size_t>(kFMapMaxRecords))
        open->detail = kFMapDetailListFull;
    if (open->detail != kFMapDetailNone)
        return kFMapBadFile;
    FMapRule rule = {};
    copyName(rule.missing, sizeof rule.missing, name.c_str());
    copyName(rule.substitute, sizeof rule.substitute, other.c_str());
    rule.kind = kind;
    open->table.rules.push_back(rule);
    open->changed = true;
    return kFMapOk;
}
