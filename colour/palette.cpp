// Palettes of named colours: the three stores of a context, reading entries with their display
// names, finding colours, and editing the user palette.
#include "colour/palette_internal.h"

#include "foundation/mem.h"
#include "platform/window/window.h"
#include "platform/window/winuser.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// The module's state: whether the ink palette is in use.
struct PaletteState {
    // Whether the ink palette's build took a use of the ink library that the colour core's stop
    // gives back.
    bool inkPaletteUse = false;
};

PaletteState& paletteState()
{
    static PaletteState state;
    return state;
}

// The user palette block keeps room for one entry more than its count.
PaletteEntry* lockUser(ColorContext* context, int line)
{
    auto* entries = static_cast<PaletteEntry*>(MemLock(context->userPalette.entries, 0));
    if (entries == nullptr)
        palReportLock("palfile", line);
    return entries;
}

void markEdited(ColorContext* context)
{
    context->userPalette.needsRedraw = TRUE;
    context->userPalette.modified = TRUE;
}

PaletteEntry makeEntry(const ColorValue* colour, const char* name)
{
    PaletteEntry entry = {};
    entry.colour = *colour;
    palSetName(&entry, name, name ? std::strlen(name) : 0);
    return entry;
}

// Cuts a full user palette back to PAL_USER_MAX - 1 entries before one is added.
void cutFullPalette(PaletteStore& user)
{
    if (user.count > PAL_USER_MAX - 1)
        user.count = PAL_USER_MAX - 1;
}

} // namespace

PaletteStore* palStoreFor(ColorContext* context, int type)
{
    if (context == nullptr)
        return nullptr;
    if (type == PalTypeExtra)
        return &context->extraPalette;
    if (type == PalTypeUser)
        return &context->userPalette;
    if (type >= PalTypeLibrary1 && type <= PalTypeLibrary11)
        return &context->libraryPalette;
    return nullptr;
}

bool palIsLibraryType(int type)
{
    return (type >= PalTypeLibrary1 && type <= PalTypeInks) || (type >= PalTypeLibrary7 && type <= PalTypeLibrary11);
}

UINT palLibraryFileId(int type)
{
    // String 14348 is not a library's file name.
    static const UINT ids[12] = {0, 14345, 14346, 0, 0, 0, 0, 14347, 14349, 14350, 14351, 14352};
    return type >= 0 && type < 12 ? ids[type] : 0;
}

UINT palPrefixId(int type)
{
    static const UINT ids[12] = {0, 14476, 14475, 0, 0, 0, 0, 14478, 14477, 14479, 14480, 14481};
    return type >= 0 && type < 12 ? ids[type] : 0;
}

void palSetName(PaletteEntry* entry, const char* name, size_t length)
{
    length = std::min<size_t>(length, PAL_NAME_SIZE - 1);
    std::memset(entry->name, 0, sizeof entry->name);
    if (name)
        std::memcpy(entry->name, name, length);
}

BOOL palRenewBlock(PaletteStore* store, int room)
{
    MemFreeHandle(&store->entries);
    if (room <= 0)
        return TRUE;
    store->entries = MemAlloc(1, 0, static_cast<DWORD>(room) * sizeof(PaletteEntry));
    return store->entries != 0;
}

void palReportLock(const char* module, int line)
{
    clrErrReport(1001, module, line);
}

int PalGetCount(ColorContext* context, int type)
{
    PaletteStore* store = palStoreFor(context, type);
    if (store == nullptr)
        return 0;
    if (palIsLibraryType(type))
        PalLoad(context, type, nullptr);
    return store->count;
}

PaletteEntry* PalLockEntries(ColorContext* context, int type, UINT mode)
{
    if (context == nullptr)
        return nullptr;
    PaletteStore* store = palStoreFor(context, type);
    if (palIsLibraryType(type))
        PalLoad(context, type, nullptr);
    if (store == nullptr || (type == PalTypeExtra && store->count == 0))
        store = &context->userPalette;
    return store->entries ? static_cast<PaletteEntry*>(MemLock(store->entries, mode)) : nullptr;
}

void PalUnlockEntries(ColorContext* context, int type)
{
    PaletteStore* store = palStoreFor(context, type);
    if (store)
        MemUnlock(store->entries);
}

BOOL PalGrowEntries(ColorContext* context, int type, int n)
{
    if (context == nullptr || n < 0)
        return FALSE;
    PaletteStore* store = palStoreFor(context, type);
    if (store == nullptr)
        store = &context->libraryPalette;
    DWORD size = static_cast<DWORD>(store->count + n) * sizeof(PaletteEntry);
    if (store->entries == 0) {
        if (store == &context->userPalette)
            return FALSE;
        store->entries = MemAlloc(1, 0, size);
        return store->entries != 0;
    }
    return MemReAlloc(store->entries, size, 0) != 0;
}

void PalMakeEntryName(LPSTR destination, size_t size, LPCSTR stored, int type)
{
    if (destination == nullptr || stored == nullptr || size == 0)
        return;
    UINT prefix = palPrefixId(type);
    std::string name = prefix ? clrString(prefix) + stored : std::string(stored);
    std::snprintf(destination, size, "%s", name.c_str());
}

BOOL PalGetEntry(ColorContext* context, int type, int index, ColorValue* colour, LPSTR name, size_t nameSize)
{
    int count = PalGetCount(context, type);
    if (context == nullptr || index < 0 || index >= count)
        return FALSE;
    PaletteEntry* entries = PalLockEntries(context, type, 0);
    if (entries == nullptr) {
        palReportLock("palfile", 455);
        return FALSE;
    }
    if (colour) {
        *colour = entries[index].colour;
        if (palIsLibraryType(type))
            colour->paletteType = static_cast<WORD>(type);
    }
    PalMakeEntryName(name, nameSize, entries[index].name, type);
    return TRUE;
}

namespace {

// The first entry equal to the colour for which `accept` holds; -1 when none.
template <typename Accept>
int findEntry(ColorContext* context, int type, const ColorValue* colour, int line, Accept accept)
{
    if (context == nullptr || colour == nullptr)
        return -1;
    int count = PalGetCount(context, type);
    if (count == 0)
        return -1;
    PaletteEntry* entries = PalLockEntries(context, type, 0);
    if (entries == nullptr) {
        palReportLock("palmain", line);
        return -1;
    }
    for (int i = 0; i < count; ++i)
        if (ClrEqual(&entries[i].colour, colour) && accept(entries[i]))
            return i;
    return -1;
}

} // namespace

int PalFindColor(ColorContext* context, int type, const ColorValue* colour, LPSTR name, size_t nameSize)
{
    int index = findEntry(context, type, colour, 386, [](const PaletteEntry&) { return true; });
    if (index >= 0 && name)
        PalGetEntry(context, type, index, nullptr, name, nameSize);
    return index;
}

int PalFindColorAndName(ColorContext* context, int type, const ColorValue* colour, LPCSTR name)
{
    if (name == nullptr)
        return -1;
    return findEntry(context, type, colour, 449, [&](const PaletteEntry& entry) {
        char shown[PAL_DISPLAY_NAME_SIZE];
        PalMakeEntryName(shown, sizeof shown, entry.name, type);
        return strcasecmp(shown, name) == 0;
    });
}

LPCSTR PalGetInkName(int ink)
{
    static char buffer[48];
    buffer[0] = '\0';
    ClrGetInkName(ink, buffer, sizeof buffer);
    return buffer;
}

LPCSTR PalGetDefaultName(ColorContext* context, int type, const ColorValue* colour)
{
    static char buffer[PAL_NAME_SIZE];
    if (colour && colour->model == ClrModelSpot)
        return PalGetInkName(clrGetWord(colour, 0));
    char found[PAL_DISPLAY_NAME_SIZE];
    std::string name = PalFindColor(context, type, colour, found, sizeof found) >= 0 ? std::string(found)
                                                                                     : clrString(IDS_PAL_DEFAULT_NAME);
    name.resize(std::min(name.size(), sizeof buffer - 1));
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return buffer;
}

int PalSetEntry(ColorContext* context, int index, ColorValue* colour, LPCSTR name)
{
    if (context == nullptr || index < 0)
        return -1;
    if (colour)
        colour->paletteType = ClrPaletteUser;
    PaletteStore& user = context->userPalette;
    if (index >= user.count) {
        if (colour == nullptr)
            return -1;
        return PalAppendEntry(context, colour, name ? name : PalGetDefaultName(context, PalTypeUser, colour));
    }
    PaletteEntry* entries = lockUser(context, 592);
    if (entries == nullptr)
        return -1;
    PaletteEntry wanted = makeEntry(colour ? colour : &entries[index].colour, name);
    bool changed = false;
    if (colour && !ClrEqual(colour, &entries[index].colour)) {
        entries[index] = wanted;
        changed = true;
    } else if (wanted.name[0] != '\0') {
        bool rename = true;
        for (int i = 0; i < user.count; ++i) {
            if (std::strcmp(entries[i].name, wanted.name) != 0)
                continue;
            if (i != index && ClrEqual(&entries[i].colour, &entries[index].colour)) {
                MessageBox(context->ownerWindow, clrString(IDS_PAL_DUPLICATE_NAME).c_str(),
                           clrString(IDS_PAL_CAPTION).c_str(), MB_OK);
                rename = false;
            }
            // The entry's own name, or another colour's: either way the search ends here.
            rename = rename && i != index;
            break;
        }
        if (rename) {
            std::memcpy(entries[index].name, wanted.name, sizeof wanted.name);
            changed = true;
        }
    }
    if (changed) {
        markEdited(context);
        PalNotifyChanged(context);
    }
    return index;
}

namespace {

// Writes an entry at `at` (moving the entries from there up one place) and grows the block by
// one, keeping the spare entry. -1 when the block cannot be locked or grown.
int placeEntry(ColorContext* context, const ColorValue* colour, LPCSTR name, int at, int line)
{
    PaletteStore& user = context->userPalette;
    cutFullPalette(user);
    // The spare entry is written first; a block without it (none or too small) grows first.
    if (user.entries == 0) {
        user.count = 0;
        if (!palRenewBlock(&user, PAL_NEW_ROOM))
            return -1;
    } else if (MemSize(user.entries) < static_cast<DWORD>(user.count + 1) * sizeof(PaletteEntry) &&
               !PalGrowEntries(context, PalTypeUser, 1)) {
        return -1;
    }
    PaletteEntry* entries = lockUser(context, line);
    if (entries == nullptr)
        return -1;
    at = std::min(at, user.count);
    std::memmove(entries + at + 1, entries + at, static_cast<size_t>(user.count - at) * sizeof(PaletteEntry));
    entries[at] = makeEntry(colour, name);
    ++user.count;
    if (!PalGrowEntries(context, PalTypeUser, 1))
        return -1;
    markEdited(context);
    return at;
}

} // namespace

int PalAppendEntry(ColorContext* context, const ColorValue* colour, LPCSTR name)
{
    if (context == nullptr || colour == nullptr)
        return -1;
    int index = placeEntry(context, colour, name, PAL_USER_MAX, 747);
    if (index >= 0)
        PalNotifyChanged(context);
    return index;
}

int PalInsertEntry(ColorContext* context, const ColorValue* colour, LPCSTR name, int index)
{
    if (context == nullptr || colour == nullptr || index < 0 || index >= context->userPalette.count)
        return 0;
    return placeEntry(context, colour, name, index, 960) < 0 ? -1 : 1;
}

int PalDeleteEntry(ColorContext* context, int index)
{
    if (context == nullptr)
        return -1;
    PaletteStore& user = context->userPalette;
    // Nothing to remove: an empty palette would count below zero.
    if (index < 0 || index >= user.count)
        return -1;
    PaletteEntry* entries = lockUser(context, 685);
    if (entries == nullptr)
        return -1;
    std::memmove(entries + index, entries + index + 1, static_cast<size_t>(user.count - index - 1) * sizeof(PaletteEntry));
    --user.count;
    markEdited(context);
    PalNotifyChanged(context);
    return std::min(index, user.count - 1);
}

BOOL PalMoveEntry(ColorContext* context, int from, int to)
{
    if (context == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    if (from < 0 || from >= user.count || to < 0 || to >= user.count)
        return FALSE;
    PaletteEntry* entries = lockUser(context, 2388);
    if (entries == nullptr)
        return FALSE;
    PaletteEntry kept = entries[from];
    if (from < to)
        std::memmove(entries + from, entries + from + 1, static_cast<size_t>(to - from) * sizeof(PaletteEntry));
    else
        std::memmove(entries + to + 1, entries + to, static_cast<size_t>(from - to) * sizeof(PaletteEntry));
    entries[to] = kept;
    markEdited(context);
    PalNotifyChanged(context);
    return TRUE;
}

int PalAppendTemporary(ColorContext* context, const ColorValue* colours, int n)
{
    if (context == nullptr || colours == nullptr || n <= 0)
        return 0;
    PaletteStore& store = context->libraryPalette;
    if (!PalGrowEntries(context, PalTypeTemporary, n))
        return 0;
    auto* entries = static_cast<PaletteEntry*>(MemLock(store.entries, 0));
    if (entries == nullptr)
        return 0;
    for (int i = 0; i < n; ++i)
        entries[store.count + i] = makeEntry(&colours[i], "\\");
    store.count += n;
    return store.count;
}

BOOL PalBuildInkPalette(ColorContext* context)
{
    if (context == nullptr)
        return FALSE;
    if (ClrGetInkCount() == 0) {
        if (!ClrInkLibraryAcquire())
            return FALSE;
        if (paletteState().inkPaletteUse)
            ClrInkLibraryRelease();
        paletteState().inkPaletteUse = true;
    }
    PaletteStore& store = context->libraryPalette;
    if (store.type == PalTypeInks)
        return TRUE;
    int count = ClrGetInkCount();
    if (!palRenewBlock(&store, std::max(count, 1))) {
        store.count = 0;
        store.type = 0;
        return FALSE;
    }
    auto* entries = static_cast<PaletteEntry*>(MemLock(store.entries, 0));
    for (int i = 0; i < count; ++i) {
        ClrGetInkByPosition(i, &entries[i].colour);
        char name[64] = {};
        ClrGetInkName(clrGetWord(&entries[i].colour, 0), name, sizeof name);
        palSetName(&entries[i], name, std::strlen(name));
    }
    store.type = PalTypeInks;
    store.count = count;
    return TRUE;
}

void clrReleaseInkPalette()
{
    if (paletteState().inkPaletteUse)
        ClrInkLibraryRelease();
    paletteState().inkPaletteUse = false;
}

BOOL PalNewUserPalette(ColorContext* context, LPCSTR path)
{
    if (context == nullptr)
        return FALSE;
    PaletteStore& user = context->userPalette;
    user.count = 0;
    user.needsRedraw = TRUE;
    user.modified = FALSE;
    user.textKind = 0;
    // The path may be the store's own (a reload), so it is copied before it is written.
    std::string newPath = path ? std::string(path) : context->customDir + clrString(IDS_PAL_USER_FILE);
    std::snprintf(user.path, sizeof user.path, "%s", newPath.c_str());
    return palRenewBlock(&user, PAL_NEW_ROOM);
}

void PalInitStores(ColorContext* context)
{
    if (context == nullptr)
        return;
    context->libraryPalette.entries = 0;
    context->libraryPalette.count = 0;
    context->libraryPalette.type = 0;
    context->extraPalette.entries = 0;
    context->extraPalette.count = 0;
    context->extraPalette.type = PalTypeExtra;
}

void PalResetStores(ColorContext* context)
{
    if (context == nullptr)
        return;
    MemFreeHandle(&context->libraryPalette.entries);
    MemFreeHandle(&context->extraPalette.entries);
    PalInitStores(context);
}

void PalFreeStores(ColorContext* context)
{
    if (context == nullptr)
        return;
    for (PaletteStore* store : {&context->userPalette, &context->libraryPalette}) {
        MemFreeHandle(&store->entries);
        store->count = 0;
    }
    // The library store holds nothing now, so the next request of a library reads it again.
    context->libraryPalette.type = 0;
}
