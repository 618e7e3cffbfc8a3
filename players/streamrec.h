// Stream records: one small interface of read, seek and write procedures over a named file
// through multimedia file I/O, a caller's open multimedia handle, a global memory block being
// read, or a file of the run-time library's buffered I/O.
#pragma once

#include "platform/system/types.h"

#include <cstdint>

// The handle the procedures take: an HMMIO or a run-time FILE, by the record's kind.
typedef uintptr_t StrmHandle;

// (handle, buffer, count) -> bytes read, 0 at the end, -1 on an error.
typedef LONG (*StrmReadProc)(StrmHandle handle, void* buffer, LONG count);
// (handle, origin 0/1/2, offset) -> the new position from the start, or -1.
typedef LONG (*StrmSeekProc)(StrmHandle handle, int origin, LONG offset);
// (handle, buffer, count) -> bytes written, or -1.
typedef LONG (*StrmWriteProc)(StrmHandle handle, const void* buffer, LONG count);

enum : DWORD {
    kStrmKindMask = 0x0F,
    kStrmKindMmio = 0x01,
    kStrmKindCrt = 0x02,
    kStrmMemory = 0x80,
    kStrmBorrowedHandle = 0x100,
};

struct StreamRec {
    DWORD flags = 0;
    StrmHandle handle = 0;
    HGLOBAL memory = nullptr;
    StrmHandle keptHandle = 0;
    StrmReadProc read = nullptr;
    StrmSeekProc seek = nullptr;
    StrmWriteProc write = nullptr;
    LONG startOffset = 0;
};

// Opens record on source: a file name (kinds 1 and 2), an open HMMIO (0x101) or, for reading,
// a global memory block (0x80 or 0x81). reading non-zero opens for reading. Returns 1, or 0
// on failure (also for writing into memory, which this layer does not offer).
[[nodiscard]] int StrmOpen(const void* source, DWORD flags, int reading, StreamRec* record);

// Closes what StrmOpen opened. A borrowed handle stays open and is handed back in keptHandle;
// a memory block stays the caller's in memory. Closing a closed record does nothing.
void StrmClose(StreamRec* record);

// A new, empty memory file for writing and reading back through multimedia I/O, growing by step
// bytes at a time; null on failure. Close it with mmioClose.
HMMIO StrmCreateMemoryFile(LONG step);
// The whole content of a multimedia file in a new movable global block (shareable with the
// clipboard); null for an empty file or on failure.
HGLOBAL StrmCopyToGlobal(HMMIO file);
