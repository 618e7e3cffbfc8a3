// The font mapper's record lists: records of one size kept in at most four pages, each page a
// memory block that grows as records are appended. The request, available and result lists of
// a mapping run and the rules and aliases of the mapping table are record lists; a list is
// written and read as a 92-byte header followed by the full room of every page that has room.
//
// Conventions: a list is a memory handle of the list manager's blocks (foundation/mem.h)
// owned by whoever created or read it, freed with FMapListFree (freeing 0 is harmless). Record
// n lives in page n / records-per-page at slot n mod records-per-page. A list holds at most
// kFMapListMaxRecords records. User-interface thread only.
#pragma once

#include "foundation/mem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Detail statuses of the font mapper's last operation; the record lists give 9 and 11.
enum FMapDetail : uint16_t {
    kFMapDetailNone = 0,
    kFMapDetailEmptyRuleName = 1,
    kFMapDetailRuleExists = 3,
    kFMapDetailAliasByFirst = 5,
    kFMapDetailAliasBySecond = 7,
    kFMapDetailNoMemory = 9, // a page could not be grown
    kFMapDetailListFull = 11,
};

// Kinds of list.
enum FMapListKind : uint32_t { kFMapListRules = 0, kFMapListAliases = 1, kFMapListItems = 3 };

constexpr int kFMapListPages = 4;
constexpr int kFMapListMaxRecords = 1024;
constexpr uint32_t kFMapListHeaderBytes = 92;

// The header of a list, as it is kept in the list's block.
struct FMapRecordList {
    uint32_t kind;
    uint32_t changed;
    uint16_t recordSize;
    uint16_t perPage;
    uint16_t count[kFMapListPages];
    uint16_t capacity[kFMapListPages];
    MemHandle pages[kFMapListPages];
};

// Makes a list with room for `room` records, each page in turn taking up to `perPage` slots.
// 1 with *list set; 0 with *list 0 when the room does not fit into four pages, a size is 0 or
// memory runs out.
[[nodiscard]] int FMapListCreate(MemHandle* list, uint32_t kind, uint16_t recordSize, int room, uint16_t perPage);

// Copies `record` (recordSize bytes) into the first page with a free slot, first growing the
// list by two slots when none has one, and sets the changed flag. The record's position, or
// -1 when no room could be made: *detail (may be null) then says kFMapDetailListFull (the
// list would pass kFMapListMaxRecords or four pages) or kFMapDetailNoMemory. A failed grow
// keeps every record and page the list had.
int FMapListAppend(MemHandle list, const void* record, uint16_t* detail);

// The address of record n until the list next changes, or null when it does not exist.
void* FMapListGet(MemHandle list, int n);

// The number of records, at most kFMapListMaxRecords; 0 for no list.
int FMapListCount(MemHandle list);

// The list's changed flag, and setting it.
bool FMapListChanged(MemHandle list);
void FMapListSetChanged(MemHandle list, bool changed);

// Appends the list's stored form to *out: the header (run-time handles written as zeros), then
// the full room of every page with room. The number of bytes written, 0 for a bad list.
uint32_t FMapListWrite(MemHandle list, std::vector<uint8_t>* out);

// Reads a list from `size` bytes at `data` into a new list: 1 with *list set and *used the
// bytes it took; 0 with *list 0 for a header that does not hold (counts above the room, room
// above the records per page, more than kFMapListMaxRecords records, a zero record size or
// pages past the end) or when memory runs out.
[[nodiscard]] int FMapListRead(MemHandle* list, const uint8_t* data, size_t size, uint32_t* used);

void FMapListFree(MemHandle list);

// Tests: after `allocations` more page allocations or resizes succeed, the ones after fail
// (-1: none fails).
void FMapListFailPagesAfter(int allocations);
