// The font mapper: finds installed fonts to stand in for the fonts a document names but this
// machine lacks. Every styled font name (a face name and one of the style suffixes of strings
// 27928-27945) gets a PANOSE number from the data file, the name database of the resource
// library, or the installed font itself; a mapping run then gives each requested name the
// installed font of that name, the one a permanent rule names, the nearest one by PANOSE
// distance (fonts/panose.h), the table's default substitute or the fallback font, and can let
// the user change the choices in the font mapping dialog and keep them as rules in the mapping
// table (fonts/fontmaptable.h).
//
// Conventions: functions return kFMapOk (0) or an FMapResult code unless stated otherwise.
// Mapper handles are ids checked on entry (0 is never one); item lists are memory blocks owned
// by the caller who made them, freed with FMapFreeList. User-interface thread only.
#pragma once

#include "fonts/fontmaptable.h"
#include "fonts/panose.h"
#include "foundation/mem.h"
#include "platform/system/types.h"

#include <cstdint>
#include <initializer_list>

enum FMapRunResult : int {
    kFMapNoMemory = 25000,
    kFMapCancelled = 25001,
    kFMapUnknownTag = 25006,
    kFMapNoTags = 25007,
};

typedef uint32_t FMapHandle;

// Flags of an item.
constexpr uint32_t kFMapItemShown = 0x1;      // third column of the dialog: mapped
constexpr uint32_t kFMapItemDefault = 0x2;    // the default substitute was used
constexpr uint32_t kFMapItemFallback = 0x4;   // the fallback font was used
constexpr uint32_t kFMapItemChanged = 0x8;    // changed in the dialog

// How a result was found.
enum FMapMatchKind : int32_t { kFMapByName = 1, kFMapByPanose = 2, kFMapByDefault = 4 };

// One item of a request, available or result list.
struct FMapItem {
    char name[kFMapNameSize];
    PanoseNumber panose;   // digit 0 of 255: not given
    int32_t user;          // the caller's value
    uint32_t flags;        // kFMapItem...
    uint32_t reserved;     // 0
    int32_t substitute;    // results: the user value of the chosen available item, -1 for none
    int32_t matchKind;     // results: FMapMatchKind
};
static_assert(sizeof(FMapItem) == 96, "an item record is 96 bytes");

// Tags of FMapAddItem and FMapGetItem; FMapGetItem also answers the last four.
enum FMapTag : int {
    kFMapTagName = 1,
    kFMapTagPanose = 2,
    kFMapTagUser = 4,
    kFMapTagShown = 5,      // flag bit 0, one byte
    kFMapTagReserved = 6,   // 16-bit
    kFMapTagMatchKind = 7,  // 16-bit
    kFMapTagSubstitute = 12 // 32-bit
};
struct FMapTagValue {
    int tag;
    const void* value; // name: LPCSTR; PANOSE: const PanoseNumber*; user: const int32_t*
};
// An output of FMapGetItem: name char[kFMapNameSize]; PANOSE PanoseNumber; user and substitute
// int32_t; shown uint8_t; reserved uint16_t; match kind int16_t.
struct FMapTagOut {
    int tag;
    void* out;
};

// ---- PANOSE numbers of styled names (fontmapdb.cpp) ----

// Loads the name database (resource 27916 of type 27917 of the resource library) and opens the
// data file of the data folder when it is there and valid. kFMapBadFile without the database.
[[nodiscard]] int FMapOpenDatabase();
void FMapCloseDatabase();
// The PANOSE number of a styled name: data file, name database, then the installed font of
// that face (a TrueType font with an "OS/2" table, of whatever version). 1 when found; 0 with
// the unknown number (ten 1 digits).
int FMapLookupPanose(LPCSTR styledName, PanoseNumber* out);
// Cuts the first suffix (in table order) that ends the name off it: 1 with the weight digit and
// italic flag, 0 when none does (the name unchanged).
int FMapSplitStyleSuffix(LPSTR styledName, int* weightDigit, int* italic);
// The suffix of a weight digit and italic flag into out (at most size - 1 characters).
void FMapStyleSuffix(int weightDigit, int italic, LPSTR out, int size);
// The name without spaces and hyphens, upper-cased, as names are compared.
void FMapNormaliseName(LPCSTR name, LPSTR out, int size);
// The bucket hash of a normalised name.
uint16_t FMapHashName(LPCSTR normalisedName);
constexpr PanoseNumber kFMapUnknownPanose = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};

// ---- The mapper, its table and item lists (fontmapper.cpp) ----

// Opens a mapper on the mapping table file at a path of the platform, creating the file from
// the resource library's defaults when it cannot be read. kFMapOk with *mapper set, else
// kFMapBadFile (or kFMapNoMemory) with *mapper 0.
[[nodiscard]] int FMapOpen(FMapHandle* mapper, LPCSTR tablePath, uint16_t argument);
// Write mode 16 writes the table always, 17 when it changed, others never; then closes.
// kFMapOk, kFMapWriteFailed or kFMapBadFile for a bad handle.
int FMapClose(FMapHandle mapper, int writeMode);
// The table's mapping-enabled setting (0 for a bad handle).
int FMapIsEnabled(FMapHandle mapper);
// The table itself, for the dialog and tests; null for a bad handle.
FMapTable* FMapGetTable(FMapHandle mapper);
// The mapper's detail status of its last operation.
uint16_t FMapGetDetail(FMapHandle mapper);
// Names the fallback font (process-wide); its PANOSE number is looked up.
void FMapSetFallback(LPCSTR faceName);
LPCSTR FMapGetFallback();
// Appends an item to *list, making the list on first use (a record list of kind
// kFMapListItems, 512 items a page). The item's PANOSE number, when not given, is looked up by
// its name. kFMapOk, also when a list that holds items has no room for it (the item is not
// added; the detail status says why); kFMapNoTags, kFMapUnknownTag, kFMapNoMemory (no room in
// an empty list) or kFMapBadFile, each freeing the whole list and clearing *list.
[[nodiscard]] int FMapAddItem(FMapHandle mapper, MemHandle* list, std::initializer_list<FMapTagValue> tags);
// Copies the fields the tags ask for of item index: index + 1 while a later item exists, -1
// after the last (the fields copied), for an index outside the list (nothing copied) and at a
// tag it does not know (the fields of the tags before it copied).
int FMapGetItem(FMapHandle mapper, MemHandle list, int index, std::initializer_list<FMapTagOut> tags);
// The number of items of a list (0 for none).
int FMapItemCount(MemHandle list);
// Frees a list; freeing 0 is harmless. kFMapOk, or kFMapBadFile for a bad mapper.
int FMapFreeList(FMapHandle mapper, MemHandle list);
// Adds a permanent rule. kFMapOk, or kFMapBadFile with the detail status saying why
// (kFMapDetailEmptyRuleName, kFMapDetailRuleExists, kFMapDetailListFull).
[[nodiscard]] int FMapAddRule(FMapHandle mapper, LPCSTR missing, LPCSTR substitute, FMapRuleKind kind);

// ---- The mapping run and the font mapping dialog (fontmaprun.cpp) ----

enum FMapDialogMode : int { kFMapDialogAlways = 0, kFMapDialogAsk = 1, kFMapDialogNever = 2 };

// Finds a substitute for every request: the result list (the caller frees it), or 0 when a
// list is empty, memory runs out or the user cancelled (*cancelled 1). Alias direction 0
// renames requests found as an alias's second name to its first, 1 the reverse.
MemHandle FMapRun(FMapHandle mapper, MemHandle available, MemHandle requests, HWND owner, int aliasDirection,
                  int dialogMode, int* cancelled);
// Shows dialog 27915 over the mapper's running lists: kFMapOk after OK, kFMapCancelled after
// Cancel, kFMapBadFile when it cannot be shown.
int FMapShowDialog(HWND owner, FMapHandle mapper);
