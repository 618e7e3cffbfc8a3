// The text-form writer: a record-procedure table whose procedures write the metafile's text
// form on an open multimedia file. It only formats what it is given. The handle, the table and
// the row size of the last bitmap header are process-wide: one writer at a time.
//
// Every procedure answers 0, or kZmfTextWriteFailed when a write fell short (what was written
// stays); the bitmap header answers kZmfTextBadDepth, writing nothing, for a depth other than 1,
// 8 or 24. Pixel rows are always written as hex blocks (raw binary rows carry no byte count the
// reader could take), mode 2 rows as run-length coded hex.
#pragma once

#include "platform/system/mmio.h"
#include "players/zmfplyr/zmftextproc.h"

// Keeps the handle and fills the table (every slot but "@clpr", "@lyr" and the whole path, so
// that paths arrive segment by segment); calling it again re-targets the same table.
const ZmfTextProcTable* ZmfTextWriterOpen(HMMIO mmio);
