// The enhanced metafile player: the Windows metafile player's state and shapes (wmfparse.h,
// wmfshapes.h) for the records of enhanced metafiles, with their own object selection (stock
// objects entered as they are selected), pens at least 3 wide, hatches lightened toward white
// and the header's bounds scaled onto the destination.
//
// Results as WmfParserDispatch; a second header record is refused too.
#pragma once

#include "players/wmfplyr/wmfparse.h"

#include <vector>

struct EmfParserState : WmfParserState {
    std::vector<BYTE> header; // a copy of the header record, empty until it arrives
    WorldRect destination{};
    int32_t stockCount = 0; // stock selections so far: they shift the record's object indexes
};

void EmfParserInit(EmfParserState* state, const WorldRect* destination, int32_t flags);
void EmfParserFree(EmfParserState* state);
// Plays one record (`size` bytes from its type on).
int EmfParserDispatch(const BYTE* record, size_t size, EmfParserState* state);
