// The font list's block and its entries: adding and merging faces, look-ups by number and name,
// the information record and the vertical twins of double-byte faces.

#include "fonts/fonts_internal.h"

#include "foundation/res.h"
#include "platform/system/codepage.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

void copyField(char* field, size_t size, LPCSTR text)
{
    std::memset(field, 0, size);
    if (text)
        std::strncpy(field, text, size - 1);
}

std::string_view nameOf(const char* field, size_t size)
{
    return std::string_view(field, strnlen(field, size));
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return platform::AnsiCompareNoCase(a, b) == 0;
}

// Whether the face name begins with one of the listed names of the resource library.
bool beginsWithListedName(std::string_view face)
{
    for (UINT id = IDS_FM_LISTED_NAME_FIRST; id <= IDS_FM_LISTED_NAME_LAST; ++id) {
        std::string_view listed = ResLoadString(id);
        if (listed.empty() || listed.size() > face.size())
            continue;
        if (sameNameIgnoringCase(face.substr(0, listed.size()), listed))
            return true;
    }
    return false;
}

// The entry array and its length for the duration of a query.
class ListAccess {
public:
    ListAccess() : m_entries(FMLockFontList()) {}
    ~ListAccess()
    {
        if (m_entries)
            FMUnlockFontList();
    }
    ListAccess(const ListAccess&) = delete;
    ListAccess& operator=(const ListAccess&) = delete;

    // The entry, or null for a number outside the list or a list that cannot be locked.
    FMListEntry* entry(FontNumber font) const
    {
        if (!m_entries || font < 0 || font >= fmState().total)
            return nullptr;
        return &m_entries[font];
    }
    bool locked() const { return m_entries != nullptr; }

private:
    FMListEntry* m_entries;
};

// The first entry whose face name equals the name exactly, or -1.
FontNumber findExact(const ListAccess& list, LPCSTR faceName)
{
    // Entry names hold at most 31 characters, so a longer name is never equal to one.
    if (!faceName || std::strlen(faceName) >= sizeof(FMListEntry::faceName))
        return -1;
    // A list that could not be locked has no entries to compare.
    for (FontNumber i = 0; i < fmState().total; ++i) {
        const FMListEntry* entry = list.entry(i);
        if (!entry)
            return -1;
        if (std::strncmp(entry->faceName, faceName, sizeof(entry->faceName)) == 0)
            return i;
    }
    return -1;
}

} // namespace

void FMResetFontList()
{
    FMState& state = fmState();
    state.total = 0;
    state.textCount = 0;
    state.symbolCount = 0;
}

int FMFreeFontList()
{
    FMState& state = fmState();
    FMResetFontList();
    if (!state.listBlock)
        return 1;
    int freed = MemFree(state.listBlock);
    state.listBlock = 0;
    return freed;
}

FMListEntry* FMLockFontList()
{
    MemHandle block = fmState().listBlock;
    return block ? static_cast<FMListEntry*>(MemLock(block, 0)) : nullptr;
}

void FMUnlockFontList()
{
    MemUnlock(fmState().listBlock);
}

int FMAddListEntry(LPCSTR faceName, LPCSTR secondName, uint32_t styleMask, int symbol, int dbcs,
                   int32_t source, int32_t validity)
{
    FMListEntry candidate = {};
    copyField(candidate.secondName, sizeof candidate.secondName, secondName);
    copyField(candidate.faceName, sizeof candidate.faceName, faceName);
    candidate.styleMask = styleMask;
    candidate.source = source;
    candidate.validity = validity;
    candidate.flags = (symbol ? kFMEntrySymbol : kFMEntryText) | (dbcs ? kFMEntryDbcs : 0);
    std::string_view face = nameOf(candidate.faceName, sizeof candidate.faceName);
    if (beginsWithListedName(face))
        candidate.flags |= kFMEntryListedName;

    FMState& state = fmState();
    {
        ListAccess list;
        for (FontNumber i = 0; i < state.total; ++i) {
            FMListEntry* entry = list.entry(i);
            if (!entry)
                return 0;
            if ((entry->flags & kFMEntryPrinterOnly) != (candidate.flags & kFMEntryPrinterOnly) ||
                !sameNameIgnoringCase(nameOf(entry->faceName, sizeof entry->faceName), face))
                continue;
            if (!(entry->flags & kFMEntryText) && (candidate.flags & kFMEntryText)) {
                entry->flags |= kFMEntryText;
                ++state.textCount;
            }
            if (!(entry->flags & kFMEntrySymbol) && (candidate.flags & kFMEntrySymbol)) {
                entry->flags |= kFMEntrySymbol;
                ++state.symbolCount;
            }
            entry->flags |= candidate.flags & kFMEntryDbcs;
            if (source == kFMSourceTypeManager) {
                entry->source = kFMSourceTypeManager;
                entry->styleMask |= styleMask & kFMStyleMask;
            }
            entry->validity = validity;
            return 1;
        }
    }

    DWORD size = static_cast<DWORD>((state.total + 1) * sizeof(FMListEntry));
    if (!state.listBlock) {
        state.listBlock = MemAlloc(1, 0, size);
        if (!state.listBlock)
            return 0;
    } else if (MemSize(state.listBlock) < size && !MemReAlloc(state.listBlock, size, 0)) {
        return 0;
    }
    FMListEntry* entries = FMLockFontList();
    if (!entries)
        return 0;
    entries[state.total] = candidate;
    FMUnlockFontList();
    if (symbol)
        ++state.symbolCount;
    else
        ++state.textCount;
    ++state.total;
    return 1;
}

int FMIsValidFontNumber(FontNumber font)
{
    return font >= 0 && font < fmState().total ? 1 : 0;
}

int FMIsVerifiedFont(FontNumber font)
{
    ListAccess list;
    const FMListEntry* entry = list.entry(font);
    return entry && entry->validity == kFMValid ? 1 : 0;
}

int FMEntryIsDbcs(FontNumber font)
{
    ListAccess list;
    const FMListEntry* entry = list.entry(font);
    return entry && (entry->flags & kFMEntryDbcs) ? 1 : 0;
}

int FMGetEntryStyles(FontNumber font, uint32_t* styleMask)
{
    if (styleMask)
        *styleMask = kFMStyleNormal;
    if (!FMIsValidFontNumber(font))
        return 0;
    if (!styleMask)
        return 1;
    ListAccess list;
    const FMListEntry* entry = list.entry(font);
    if (!entry)
        return 0;
    *styleMask = entry->styleMask;
    return 1;
}

int FMFillFontInfo(FontNumber font, FMFontInfo* info)
{
    if (!info)
        return 0;
    std::memset(info, 0, sizeof *info);
    ListAccess list;
    const FMListEntry* entry = list.entry(font);
    if (!entry)
        return 0;
    std::memcpy(info->faceName, entry->faceName, sizeof info->faceName - 1);
    info->fontNumber = font;
    info->style = entry->styleMask;
    info->source = entry->source;
    if (entry->flags & kFMEntrySymbol)
        info->flags |= kFMInfoSymbol;
    if (entry->flags & kFMEntryText)
        info->flags |= kFMInfoText;
    if (entry->flags & kFMEntryPrinterOnly)
        info->flags |= kFMInfoPrinterOnly;
    if (entry->flags & kFMEntryListedName)
        info->flags |= kFMInfoListedName;
    if (entry->validity == kFMValid)
        info->flags |= kFMInfoVerified;
    return 1;
}

int FMFindFontNumber(LPCSTR faceName, FontNumber* font, uint32_t* styleMask)
{
    FontNumber found = -1;
    {
        ListAccess list;
        if (list.locked())
            found = findExact(list, faceName);
    }
    FontNumber number = found >= 0 ? found : fmState().defaultFont;
    if (font)
        *font = number;
    uint32_t mask = kFMStyleNormal;
    FMGetEntryStyles(number, &mask);
    if (styleMask)
        *styleMask = mask;
    return found >= 0 ? 1 : 0;
}

int FMLookupFontByName(LPCSTR faceName, FMFontInfo* info, int* notFound)
{
    FontNumber font = -1;
    int found = FMFindFontNumber(faceName, &font, nullptr);
    if (notFound)
        *notFound = found ? 0 : 1;
    return FMFillFontInfo(font, info);
}

FontNumber FMFindRequestedFont(LPCSTR faceName, uint32_t style)
{
    if (!faceName)
        return -1;
    ListAccess list;
    if (!list.locked())
        return -1;
    for (FontNumber i = 0; i < fmState().total; ++i) {
        const FMListEntry* entry = list.entry(i);
        if (!sameNameIgnoringCase(nameOf(entry->faceName, sizeof entry->faceName), faceName))
            continue;
        if (FMIsSingleStyle(style) && (entry->styleMask & style & kFMStyleMask))
            return i;
        return -1;
    }
    return -1;
}

FontNumber FMFindVerticalTwin(FontNumber font, int wantVertical)
{
    ListAccess list;
    const FMListEntry* entry = list.entry(font);
    if (!entry || !(entry->flags & kFMEntryDbcs))
        return font;
    std::string_view face = nameOf(entry->faceName, sizeof entry->faceName);
    bool vertical = !face.empty() && face.front() == '@';
    if (vertical == (wantVertical != 0))
        return font;
    std::string twin = vertical ? std::string(face.substr(1)) : "@" + std::string(face);
    FontNumber found = findExact(list, twin.c_str());
    return found >= 0 ? found : font;
}
