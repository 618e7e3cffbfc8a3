// Global memory blocks: fixed blocks named by their address, moveable blocks named by an opaque
// handle that stays the same while the block moves.
//
// A moveable handle is an id (never a pointer): a multiple of 8 plus 4, which no heap address
// is, so every entry point can tell the two kinds apart and check the handle against the table.
// A freed handle is not reused while the process runs (until 2^28 handles have been made), so a
// stale handle fails cleanly with ERROR_INVALID_HANDLE. Blocks are never discarded.
#pragma once

#include "platform/system/types.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define ERROR_NOT_LOCKED 158L

// Allocates bytes (0 is allowed). GMEM_FIXED returns the block's address, GMEM_MOVEABLE a
// handle to lock. GMEM_ZEROINIT clears the bytes; GMEM_DDESHARE and GMEM_DISCARDABLE are only
// recorded for GlobalFlags. NULL with ERROR_NOT_ENOUGH_MEMORY when memory runs out.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);

// Resizes a block, or with GMEM_MODIFY changes its attributes: GMEM_MODIFY | GMEM_MOVEABLE
// turns a fixed block into a moveable one and returns its new handle (the address stays).
// A block may move when it is moveable and unlocked, or when flags holds GMEM_MOVEABLE;
// otherwise it must fit in place. GMEM_ZEROINIT clears the bytes added. Returns the handle (a
// fixed block's new address when it moved), or NULL with the block unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT flags);

// Frees a block, locked or not. NULL on success; the handle with ERROR_INVALID_HANDLE when it
// names no block. Freeing NULL is harmless and returns NULL.
HGLOBAL GlobalFree(HGLOBAL memory);

// Address of the block's bytes; counts a lock on a moveable block (up to 255). NULL with
// ERROR_INVALID_HANDLE for a bad handle.
LPVOID GlobalLock(HGLOBAL memory);

// Drops one lock of a moveable block. TRUE while still locked; FALSE with NO_ERROR when the
// count reaches 0 (and for fixed blocks); FALSE with ERROR_NOT_LOCKED when it was not locked,
// ERROR_INVALID_HANDLE for a bad handle.
BOOL GlobalUnlock(HGLOBAL memory);

// The size asked for; 0 with ERROR_INVALID_HANDLE for a bad handle.
size_t GlobalSize(HGLOBAL memory);

// The handle of the block whose bytes start at address; NULL with ERROR_INVALID_HANDLE.
HGLOBAL GlobalHandle(LPCVOID address);

// Lock count in the low byte plus GMEM_DDESHARE / GMEM_DISCARDABLE as allocated;
// GMEM_INVALID_HANDLE for a bad handle.
UINT GlobalFlags(HGLOBAL memory);

// Returns free heap memory to the system and reports the bytes of physical memory available.
size_t GlobalCompact(DWORD minFree);
