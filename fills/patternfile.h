// The two-colour pattern file: the one-bit bitmaps the user chooses from, kept in "ORVEXTSL.BPT"
// in the configuration's custom folder.
//
// A pattern block is one memory block holding a packed one-bit device-independent bitmap,
// little-endian, the same bytes as a record of the file:
//   0  u32 header size 40      4  i32 width 1..256     8  i32 height 1..256
//  12  u16 planes 1           14  u16 bits per pixel 1 16  u32 compression 0
//  20  u32 size of the bits (written; readers ignore it)
//  24  8 bytes resolutions 0  32  u32 colours used 0  36  u32 important colours 0
//  40  colour 0 (black), 44 colour 1 (white) as blue, green, red, 0
//  48  the rows, top row first, each padded to 16 bits
// A bit 0 shows black, a bit 1 white.
//
// The file: a u16 pattern count (read as 0 to 200), 200 u32 offsets of the records (0 beyond the
// count), then the records back to back from offset 802. Every change rewrites the whole file
// through "TEMP.BPT" in the same folder, which then replaces it in one step.
// Used on the user-interface thread only.
#pragma once

#include "foundation/mem.h"
#include "platform/system/types.h"

// The most patterns the file holds.
constexpr int kPatFileMaxCount = 200;
// The bitmap header and the two colours in front of the rows.
constexpr DWORD kPatternHeadSize = 48;

// The bytes of the rows of a width x height pattern: rows of (width + 15) / 16 16-bit words.
constexpr DWORD PatternBitsSize(DWORD width, DWORD height)
{
    return (width + 15) / 16 * 2 * height;
}

// A new width x height pattern block (1 to 256 each) with black and white colours and the rows
// copied from bits, or all white when bits is null. 0 for a bad size or when memory is short.
[[nodiscard]] MemHandle PatternCreate(LONG width, LONG height, const BYTE* bits);

// Takes one use of the file. The first reads the pattern count; a missing or short file gives
// 0 patterns. Returns 0 when an existing file cannot be read, else 1.
int PatFileStartup();
// Gives one use back; the last forgets the cached count, so the next use reads it again. The
// interned blocks stay with the fill module, whose last stop frees them.
void PatFileShutdown();

// The number of patterns (the file is read first when no use is open).
int PatFileGetCount();
// A new block (the caller owns it) for pattern index, or 0 when there is no such pattern or
// its record is damaged.
[[nodiscard]] MemHandle PatFileLoad(int index);
// Appends a copy of the pattern; returns its index, or -1 when the file is full, the block is
// not a valid pattern or the file could not be written (the old file is then untouched).
int PatFileAdd(MemHandle block);
// Removes pattern index; the later ones move up. Damaged records are dropped by the rewrite.
// 1, or -1 for a bad index or a failed write.
int PatFileDelete(int index);
// The shared block for the pattern's bitmap (the fill module's pattern block list): the given
// handle, or the listed block of an equal bitmap after freeing the given one.
[[nodiscard]] MemHandle PatFileIntern(MemHandle block);
