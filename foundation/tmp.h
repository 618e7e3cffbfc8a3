// Temporary storage: numbered blocks of intermediate data shared by the graphics modules.
//
// A block is a temporary file that this module creates and deletes (kind 1), an existing file
// registered by name (2), an open multimedia-I/O handle (3), a caller's object in memory (4),
// or a view (a window of offset and size) into a block of kind 1, 2 or 3. Every block has an
// id of 1 .. 65534 (the smallest free one) and a reference count. Blocks are read and written
// through the multimedia file I/O with the I/O procedure "OTMP", which keeps views inside
// their window and moves a temporary file to another temporary directory when a write runs out
// of room.
//
// Temporary files are named "~TS6" + four hexadecimal digits of (instance number x 4096 + id)
// + ".TMP". The instance number comes from the named semaphore
// "OLD ORVEX TEMP FILE, ZAVOTH QUENLIRA" (0 for the first running instance). The directories
// are the user's private temporary folder (GetTempPath), then those of orvexapp.ini [TempPaths]
// "0", "1", ..., then the Windows folder. Files are always created exclusively: an existing
// name (or link) is never opened, truncated or followed. When the last run did not end cleanly
// ([TempPaths] Cleanup 0), the first instance deletes the leftover files, only in the private
// temporary folder and only ordinary files of the user's own. The last shutdown deletes the
// files of blocks still registered.
//
// Every call runs inside one critical section, so any thread may use the module.
#pragma once

#include "platform/system/mmio.h"
#include "platform/system/types.h"

// Block kinds.
enum : int {
    TMP_KIND_FILE = 1,
    TMP_KIND_NAMED_FILE = 2,
    TMP_KIND_MMIO = 3,
    TMP_KIND_OBJECT = 4,
};

// Starts the module for one more user. Returns 1 when usable, 0 when no temporary directory
// can be used (the module then stays stopped).
int TmpStartup();
// Ends one user's start; the last one deletes the files of remaining temporary blocks, frees
// the module and records a clean end ([TempPaths] Cleanup = 1).
void TmpShutdown();

// Creates a temporary file with at least `needed` bytes free on its disk. Returns the open
// (read and write, buffered) handle and stores the new block's id in *id; 0 and *id = 0 on
// failure. Close the handle with TmpClose; the file lives until the block's last release.
HMMIO TmpCreateFile(int* id, DWORD needed);
// Registers an existing file by name (it is never deleted by the module). Returns the id or 0.
int TmpRegisterFileName(LPCSTR fileName);
// Registers a caller's object (not null) of size bytes at offset. Returns the id or 0.
int TmpRegisterObject(LONG offset, void* object, LONG size);
// Registers an open handle (it stays the caller's). Returns the id or 0.
int TmpRegisterMmio(HMMIO mmio);
// A new view of size bytes at offset (added to the block's own offset) of a block of kind
// 1, 2 or 3; it has the block's kind and user value. Returns its id or 0.
int TmpCreateView(int id, LONG offset, LONG size);

// Adds a reference. Returns the id, or 0 when no block has it or it has 65534 references.
int TmpAddRef(int id);
// Drops a reference; the last one removes the block: a temporary file that is not a view is
// deleted, a named file stays.
void TmpRelease(int id);

// Opens a block's data at its start: kind 1 for reading (write non-zero: reading and writing),
// kinds 2 and 3 for reading only (write gives 0), kind 4 gives 0. Returns the handle or 0.
HMMIO TmpOpen(int id, int write);
// As TmpOpen with *stream = 1; for kind 4 the object's address instead, with *offset set to
// its offset and *stream = 0. Null on failure.
void* TmpOpenEx(int id, int write, LONG* offset, int* stream);
// Bytes transferred, -1 on error.
LONG TmpRead(HMMIO mmio, HPSTR buffer, LONG count);
LONG TmpWrite(HMMIO mmio, const char* buffer, LONG count);
// Flushes the buffer and seeks (within a view: relative to its window). The new position or -1.
LONG TmpSeek(HMMIO mmio, LONG offset, int origin);
// Returns 1 when the handle closed cleanly.
int TmpClose(HMMIO mmio);

// Copies the full file name of a block of kind 1 or 2 (cut to length - 1). Returns 1, else 0.
int TmpGetFileName(int id, LPSTR buffer, int length);
// Kinds 1 and 2 (also their views): the whole file's size (-1 when it cannot be opened);
// kind 3: the size of the handle's data (its position stays); views of kind 3 and kind 4: the
// stored size. 0 when no block has the id.
LONG TmpGetSize(int id);
// The caller's value of a block. 1, or 0 when no block has the id.
int TmpSetUserValue(int id, int value);
int TmpGetUserValue(int id, int* value);
