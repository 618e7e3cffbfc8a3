// The dash style table: the dash patterns the outline dialogs offer, read from a text file in
// the user's custom folder.
//
// The file holds one style per line: a count n, then n integers (dash, gap, dash, ...) separated
// by blanks. A line is read up to its line feed or 80 characters and parsed on its own; a line
// whose first number is missing or not above 0 is skipped; a count above 9 is read as 10 and
// only that many values are read; values missing from the line stay 0. At most 40 styles are
// read. A file holding a NUL byte is not a text file and is refused as a whole.
//
// The table is one memory block of 22-byte entries in file order, each the u16 count and
// 10 i16 values exactly as an outline record holds its dash. It always has at least one entry:
// with nothing read, one zeroed entry.
#pragma once

#include "fills/fillrecords.h"
#include "foundation/mem.h"
#include "platform/system/types.h"

// One table entry's bytes, equal to the dash count and values of an outline record.
constexpr DWORD kDashEntrySize = 2 + 2 * OUTLINE_MAX_DASHES;
static_assert(kDashEntrySize == 22, "a dash table entry is 22 bytes");
// The most styles a file gives.
constexpr int kDashStyleMax = 40;
// A line's length limit; longer lines go on as further lines.
constexpr int kDashLineMax = 80;

// Replaces the table by the styles of the file at path (a platform path). Returns the number of
// styles read (0 to 40); 0 also for a missing, unreadable or refused file, which leaves the one
// zeroed entry. Returns -1 when memory is short (the table is then empty, count 0).
int DashTableLoad(LPCSTR path);

// Frees the table; the count becomes 0. Harmless when there is none.
void DashTableFree();

// The table's memory block (the table owns it), 0 before a load.
MemHandle DashTableGet();

// The number of entries, at least 1 after a load; 0 before one.
int DashTableCount();

// The number of styles the file gave: the entries a picker offers after its solid line.
int DashTableStyleCount();

// The index of the first style whose 22 bytes equal the record's dash count and values, or -1
// (also for a null record and when no style was read).
int DashTableFind(const OutlineRecord* record);

// Copies style index (0 to style count - 1) into the record's dash count and values. FALSE for
// an index outside the styles or a null record (the record is then unchanged).
BOOL DashTableCopyTo(int index, OutlineRecord* record);
// Makes the record dashed (its kind bits; the option bits stay) with style index's count and
// values. FALSE, and the record unchanged, as for DashTableCopyTo.
BOOL DashTableApply(int index, OutlineRecord* record);
