// The text-form reader: parses the metafile's text form from an open multimedia file and calls
// the matching procedure of a record-procedure table for every record (zmftextproc.h). It knows
// nothing of drawing; it also works out the bounds of a picture whose header has none.
//
// The text is untrusted: keywords, numbers and strings are cut to their sizes, counts of dash
// values, fountain stops and per-character values are bounded, bitmap rows are read into
// buffers of the row size the header gives (no larger than kZmfTextMaxRowBytes), the path
// grows to at most kZmfTextMaxNodes nodes, and "@vF" blocks nest at most kZmfTextMaxDepth deep.
#pragma once

#include "platform/system/mmio.h"
#include "players/zmfplyr/zmftextproc.h"

constexpr int kZmfTextMaxNodes = 1 << 20;
constexpr int kZmfTextMaxRowBytes = 1 << 24;
constexpr int kZmfTextMaxStops = 256;
constexpr int kZmfTextMaxDepth = 64;

// Called after every record with message 0x2000 and a pointer to the percentage read; a zero
// answer stops the reading with kZmfTextStopped.
constexpr int kZmfTextProgressMessage = 0x2000;
typedef int (*ZmfTextProgressProc)(int message, void* data);

// Reads the picture from the handle's position. kZmfTextOk; kZmfTextStopped when cancelled or
// nothing was drawn; kZmfTextMalformed (with the line of the fault in *line when given) for a
// missing or malformed header or required token; kZmfTextSeekFailed; kZmfTextNoMemory; or the
// first non-zero answer of a procedure. The handle is put back where it was.
int ZmfTextRead(HMMIO mmio, const ZmfTextProcTable* table, ZmfTextProgressProc progress, void* user,
                int* line = nullptr);

// The bounds of the records from the handle's position (file units, y up), the handle put back.
// 0 when the handle cannot be sought.
int ZmfTextScanBounds(HMMIO mmio, RECT* bounds);
