// Memory handles: 32-bit ids of zero-filled heap blocks shared by the procedural modules.
//
// A handle names a slot in a two-level table (slot-table index in the high word, slot in the
// low word, both counted from 3), so it stays the same when a resize moves the block and can
// sit inside stored records. Locking is a look-up and unlocking does nothing. The tables live
// while a level opened with MemInit is open; closing the last level frees every block still
// registered. Not thread-safe: all callers run on the user-interface thread.
#pragma once

#include "platform/system/types.h"

typedef DWORD MemHandle;

// Opens one level of the manager and compacts the heap. Returns 1.
int MemInit();

// Closes one level and compacts the heap. Closing the last open level frees every registered
// block and the tables; the next MemAlloc starts again at 0x30003. Returns 1.
int MemTerm();

// Allocates a zero-filled block of size bytes. flags and reserved are ignored.
// Returns its handle (0x30003 for the first block ever), or 0 when the block or a table cannot
// be had (after one heap compaction and retry).
[[nodiscard]] MemHandle MemAlloc(UINT flags, UINT reserved, DWORD size);

// How many times the last level has closed. Handles are numbered from 0x30003 again after each
// close, so a handle kept from an earlier generation may name another caller's block: a module
// that keeps a handle across levels compares the generation it was made in with this one.
DWORD MemGeneration();

// Resizes a block; the leading min(old, new) bytes stay. Bytes added are zero only when the
// block moved. Returns the same handle, or 0 on failure with the block unchanged.
[[nodiscard]] MemHandle MemReAlloc(MemHandle handle, DWORD size, UINT reserved);

// Allocates a new block holding a copy of handle's bytes. Returns the new handle or 0.
[[nodiscard]] MemHandle MemDuplicate(UINT reserved, MemHandle handle);

// Returns the block's current address, or null for an invalid or freed handle. mode is ignored.
void* MemLock(MemHandle handle, UINT mode);

// Does nothing. Returns 1.
int MemUnlock(MemHandle handle);

// Blocks are never counted as locked: always 0.
int MemLockCount(MemHandle handle);

// Frees the block and releases its slot for reuse (last freed, first reused).
// Returns 1, or 0 for an invalid handle (the tables then stay unchanged). Freeing 0 is harmless.
int MemFree(MemHandle handle);

// Returns the block's size in bytes as asked by the caller, 0 for an invalid handle.
DWORD MemSize(MemHandle handle);

// Allocates and locks a block. Returns 1 with *handle and *pointer set; 0 with *handle cleared.
[[nodiscard]] int MemAllocLocked(MemHandle* handle, void** pointer, DWORD size);

// As MemAllocLocked; a failure also reports error 1000 with the caller's file and line.
[[nodiscard]] int MemAllocLockedChecked(MemHandle* handle, void** pointer, DWORD size, LPCSTR file,
                                        int line);

// Resizes *handle's block. Returns 1 with *pointer set to the new address; 0 on failure (the
// block and both variables unchanged).
[[nodiscard]] int MemReAllocLocked(MemHandle* handle, void** pointer, DWORD size);

// As MemReAllocLocked; a failure also reports error 1002 with the caller's file and line.
[[nodiscard]] int MemReAllocLockedChecked(MemHandle* handle, void** pointer, DWORD size, LPCSTR file,
                                          int line);

// Frees *handle (when valid) and clears the variable.
void MemFreeHandle(MemHandle* handle);

// Copies length bytes from source to destination (the ranges may overlap). Returns 1.
int MemCopyBytes(void* destination, const void* source, DWORD length);
