// Writing the registry's definition tables into their table chunks: a 16-bit entry count, then
// every entry (in tagged files a field list of its own, its values in field 1; screens and
// colours are field lists by themselves; arrowhead pairs are plain in both forms).
#pragma once

#include "fills/fillrecords.h"
#include "players/zmf/zmfobjectregistry.h"
#include "players/zmf/zmfrecordwriter.h"

// The name of a PostScript screen procedure by id; null when none.
typedef const char* (*ZmfProcedureName)(int id);

// A halftone screen; a screen of kind 3 also writes the name of its procedure.
void ZmfPutScreen(ZmfRecordWriter& w, const PSOptions& screen, const char* procedureName);

// Puts the table of kind (15 outlines, 16 styles, 17 arrowhead pairs, 18 screens, 19 pens,
// 20 dash patterns, 21 colours) into the writer's body. 0, 100 for another kind, or 202 for a
// screen of kind 3 whose procedure has no name.
[[nodiscard]] int ZmfPutDefinitionTable(ZmfRecordWriter& w, const ZmfObjectRegistry& registry, int kind,
                                        ZmfProcedureName names);
