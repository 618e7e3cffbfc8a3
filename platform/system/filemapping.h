// File mappings: views of a file, or of anonymous memory, in the address space.
//
// A mapping keeps its own reference to the file, so the file handle may be closed while the
// mapping lives; a view keeps its mapping alive after CloseHandle until UnmapViewOfFile, as on
// the original platform. Named mappings are not provided (nothing shares one); a name makes
// CreateFileMapping fail with ERROR_NOT_SUPPORTED.
#pragma once

#include "platform/system/kernelobject.h"
#include "platform/system/security.h"

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08
#define SEC_COMMIT 0x08000000

#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

#define ERROR_FILE_INVALID 1006L
#define ERROR_MAPPED_ALIGNMENT 1132L

// Creates a mapping of maximumSize (high and low DWORDs) bytes over a file from CreateFile, or
// over fresh zeroed memory when file is INVALID_HANDLE_VALUE (the size must then not be 0).
// For a file, size 0 means the file's current size (ERROR_FILE_INVALID when the file is
// empty); a larger size grows the file with zeros under PAGE_READWRITE, and fails with
// ERROR_INVALID_PARAMETER under PAGE_READONLY. PAGE_READWRITE needs a file opened for reading
// and writing (ERROR_ACCESS_DENIED); PAGE_WRITECOPY gives views whose changes stay private.
// Returns a kernel HANDLE (CloseHandle), or NULL with the last error set.
HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                         DWORD maximumSizeLow, LPCSTR name);

// Maps bytes of the mapping (0: up to its end) from an offset that is a multiple of the
// allocation granularity, 65536 (ERROR_MAPPED_ALIGNMENT otherwise). FILE_MAP_WRITE or
// FILE_MAP_ALL_ACCESS give a writable view (ERROR_ACCESS_DENIED on a read-only mapping);
// FILE_MAP_COPY a private copy. ERROR_ACCESS_DENIED too when the range passes the mapping's
// end. Returns the view's address, or NULL.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, size_t bytes);

// Unmaps the view that starts at base; FALSE with ERROR_INVALID_ADDRESS for any other address.
BOOL UnmapViewOfFile(LPCVOID base);

// Writes the changed pages of bytes (0: to the view's end) from address, which may lie
// anywhere inside a view, to the file. FALSE with ERROR_INVALID_ADDRESS outside every view.
BOOL FlushViewOfFile(LPCVOID address, size_t bytes);
