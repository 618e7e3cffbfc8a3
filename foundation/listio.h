// List files: one list (listman.h) with a 16-bit caller value in a small file.
//
// Version 2 (written): "ListIO", two zero bytes, the version 2 (16-bit), two zero bytes, the
// caller value (16-bit), the block size N (32-bit), then the N bytes of the block as in memory.
// Version 1 (read only): caller value (16-bit), N (16-bit), an indexed list of 16-bit words.
// All numbers little-endian.
#pragma once

#include "foundation/listman.h"

// Loads directory + name (the directory ends with a backslash). The block is checked before it
// is used: total, count, offsets ascending inside the block and, for a keyed block, ascending
// keys; a damaged file is refused. Returns the new list, or 0. *callerValue (when given) is
// cleared first and receives the file's caller value as an unsigned 16-bit number.
[[nodiscard]] LMList LIOLoadList(LPCSTR directory, LPCSTR name, int reserved, int* callerValue);

// Saves the list to directory + name: written to a new, uniquely named file in the same folder
// and renamed over the target only when complete. With a backup name the previous file is kept
// under it. Returns 1 on success; 0 on failure with the previous file in place.
[[nodiscard]] int LIOSaveList(LPCSTR directory, LPCSTR name, LPCSTR backup, int reserved, WORD callerValue,
                              LMList list);
