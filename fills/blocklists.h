// The shared arrowhead and pattern blocks: two module-wide intern lists of memory blocks, one of
// arrowhead shapes (named by outline records) and one of two-colour pattern bitmaps (named by
// fill types 7 and 8). Equal blocks are kept once, so records that name them compare equal byte
// for byte. No record owns a listed block; the module's last stop frees them all.
#pragma once

#include "foundation/mem.h"

// Each interns a block in its list and returns the handle to keep: the same handle when it is
// listed already; the listed handle of an equal block (same size and bytes), after freeing the
// given one; otherwise the given handle, now listed. 0 gives 0.
[[nodiscard]] MemHandle ArrowBlockIntern(MemHandle block);
[[nodiscard]] MemHandle PatternBlockIntern(MemHandle block);

// Frees every block of both lists and empties them.
void FillFreeBlockLists();

// The number of blocks in each list.
int ArrowBlockCount();
int PatternBlockCount();

// Checks of blocks read from outside the program, before anything reads inside them.
// An arrowhead shape: node count n at 4, the point array's offset minus 4 at 6 equal to n + 7,
// and 9 n + 11 bytes in all.
BOOL ArrowBlockIsValid(const void* data, DWORD size);
// A one-bit pattern bitmap: a 40-byte header (width and height 1 to 256, one plane, one bit per
// pixel, no compression, no colour counts), two colours and exactly the rows of 16-bit words
// the size asks for.
BOOL PatternBlockIsValid(const void* data, DWORD size);
