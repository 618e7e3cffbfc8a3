// Inverse colour look-up of a colour table: the nearest entry to a colour, with the candidate
// entries of each of the 32 x 32 x 32 cells of colour space built on first use and cached.
#pragma once

#include "platform/system/types.h"

struct ImgColorLookup;

// A look-up for a table of count entries; NULL when out of memory or count is below 1 or
// above 8192.
ImgColorLookup* ImgCreateColorLookup(LONG count);
// Frees the look-up and its cells; NULL accepted.
void ImgDestroyColorLookup(ImgColorLookup* lookup);
// Forgets every cached cell (after the table's entries changed). TRUE; FALSE for NULL.
BOOL ImgResetColorLookupCache(ImgColorLookup* lookup);
// Index of the entry nearest to (c2, c1, c0), comparing entry byte 2 with c2, byte 1 with c1
// and byte 0 with c0 by the sum of squared differences; the lowest index wins a tie. entries
// holds the look-up's count 3-byte entries. 0 when a cell cannot be built.
WORD ImgLookupNearestIndex(ImgColorLookup* lookup, BYTE c2, BYTE c1, BYTE c0, const BYTE* entries);
