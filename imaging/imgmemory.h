// Memory of the image engine, its start-up use count and the shared bit tables.
#pragma once

#include "platform/system/types.h"

#include <cstddef>

// A movable global block, kept locked; contents not cleared. NULL when out of memory.
void* ImgMemAlloc(size_t bytes);
// Unlocks the block, resizes it (it may move) and locks it again. NULL on failure (the old
// block stays valid).
void* ImgMemRealloc(void* pointer, size_t bytes);
// Unlocks and frees the block; NULL accepted. TRUE always.
BOOL ImgMemFree(void* pointer);
// The size of a block made by ImgMemAlloc; 0 for a pointer that is not the start of one.
size_t ImgMemSize(const void* pointer);

// Every client brackets its use of the engine with these. ImgShutdown frees the bit tables
// when the count comes down to exactly 0. Both return TRUE.
BOOL ImgStartup();
BOOL ImgShutdown();
LONG ImgGetUseCount();

// Builds the shared 2560-byte bit tables when they are not there yet; FALSE when out of memory.
BOOL ImgGetBitTables();
// The four sub-tables, or NULL while the tables are not built:
// set bits of each byte; each byte with its bits reversed; for each byte 4 counts of set bits
// in bits 7-6, 5-4, 3-2, 1-0; for each byte the counts of its high and low nibble and 2 zeros.
const BYTE* ImgBitCountTable();
const BYTE* ImgBitReverseTable();
const BYTE* ImgBitPairCountTable();
const BYTE* ImgBitNibbleCountTable();
