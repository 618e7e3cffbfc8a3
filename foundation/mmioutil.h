// Small helpers over the multimedia file I/O: sizes, copying between open files, and deleting
// or testing files by name.
#pragma once

#include "platform/system/mmio.h"
#include "platform/system/types.h"

// The length of the data of an open file; the position stays where it was.
LONG MmioGetSize(HMMIO mmio);

// Copies count bytes from the source's position to the destination's, in chunks of at most
// 8192 bytes. Returns 1 when all were copied; 0 for a count of 0 or below or a short read or
// write.
int MmioCopyBytes(HMMIO destination, HMMIO source, LONG count);

// Rewinds both files and copies the whole source (as MmioCopyBytes).
int MmioCopyAll(HMMIO destination, HMMIO source);

// Returns 1 when the file was deleted, else 0.
int MmioDeleteFile(LPCSTR fileName);

// Non-zero when the name is not empty and the file exists.
int MmioFileExists(LPCSTR fileName);

// The file's size, or -1 when it cannot be opened.
LONG MmioFileSize(LPCSTR fileName);
