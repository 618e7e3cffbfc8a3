// File services for filters: numeric handle ids for the places a filter writes to (a temporary
// file, a named file, a file or multimedia-file handle the filter holds, a memory block, and a
// window into another handle). Temporary files live in the per-user private temporary folder
// with the prefix "~O6", are deleted when their handle closes, and keep their data when the
// filter gives them their final name; files a crashed instance left there are deleted by the
// next first instance or the last one to stop.
//
// Conventions: failures return 0 (FltFileSeek: FLT_FILE_SEEK_FAILED) and set the thread's last
// error: ERROR_INVALID_HANDLE for an unknown id, ERROR_INVALID_PARAMETER for a kind outside 1-6
// or an operation the kind does not have, FLT_FILE_ERROR_SEEK for a position outside a block or
// slice, ERROR_DISK_FULL when no temporary folder has room; other codes come from the
// platform's file calls. Every operation holds the service's lock; any thread may call.
#pragma once

#include "platform/system/types.h"

enum : WORD {
    FLT_FILE_TEMPORARY = 1,
    FLT_FILE_NAMED = 2,
    FLT_FILE_HANDLE = 3,
    FLT_FILE_MMIO = 4,
    FLT_FILE_MEMORY = 5,
    FLT_FILE_SLICE = 6,
};

constexpr DWORD FLT_FILE_SEEK_FAILED = 0xFFFFFFFF;
// The last error of a seek outside the block or slice.
constexpr DWORD FLT_FILE_ERROR_SEEK = 25;

// What a filter opens, filled by the filter. The fields after the tag are read by kind.
struct FilterFileSpec {
    WORD kind;
    char tag[22]; // kept with the handle, not interpreted
    union {
        DWORD expectedSize;     // temporary: the free space the folder must have
        char fileName[260];     // named: the file, NUL-terminated
        HANDLE file;            // file handle: the filter's, never closed by the service
        HMMIO mmio;             // multimedia handle: the filter's, never closed by the service
        BYTE* memory;           // memory block
        DWORD parent;           // slice: the handle id it is a window into
    };
    DWORD value2; // memory: the block's size; slice: low 32 bits of its start in the parent
    DWORD value3; // slice: high 32 bits of the start
    DWORD value4; // slice: its length
    DWORD value5; // slice: kept, not interpreted
};

// Use-counted start and stop. The first start of the process counts this instance in among the
// running ones (deleting leftover temporary files when it is the only one); the last stop
// deletes the temporary files when no other instance runs. 1, or 0 when the instance count
// cannot be had.
BOOL FltFileStartup();
BOOL FltFileShutdown();

// A handle of the spec's kind: a new temporary file (read and write, not shared), the named
// file created or opened with the disposition, or the spec's handle, block or slice (the other
// arguments are not read). The smallest id from 1 not in use, or 0.
DWORD FltFileOpen(const FilterFileSpec* spec, DWORD access, DWORD shareMode, void* security, DWORD creation,
                  DWORD attributes, HANDLE templateFile);
// Closes what the service opened (a temporary file is deleted) and frees the id.
BOOL FltFileClose(DWORD id);
// Writes count bytes; *written gets the bytes written. A memory block or slice takes what fits
// before its end.
BOOL FltFileWrite(DWORD id, const void* data, DWORD count, DWORD* written);
// Moves a handle's position (origin 0 start, 1 current, 2 end); the new position. In a block or
// slice a position addresses an existing byte: from the end, a distance of 0 is the last byte.
DWORD FltFileSeek(DWORD id, LONG distance, LONG* distanceHigh, DWORD origin);
// The path behind a temporary or named file (a slice's root's), cut to size - 1 characters.
BOOL FltFileGetName(DWORD id, LPSTR buffer, DWORD size);
// Gives a temporary file its final name and frees the id; the file is then the filter's. On
// failure the temporary file stays open under the same id.
BOOL FltFileKeep(LPCSTR newName, DWORD id);
// The temporary folder, when it has bytesNeeded bytes free, cut to size - 1 characters.
BOOL FltFileGetTempDir(LPSTR buffer, DWORD size, DWORD bytesNeeded);
