// The enhanced metafile player: the Windows metafile player's state and shapes (wmfparse.h,
// wmfshapes.h) for the records of enhanced metafiles, with their own objects (kept at the handle
// their record names; stock objects selected without a handle), extended pens with their caps,
// joins and dashes, pens at least 3 wide, hatches lightened toward white, world transforms, path
// brackets, curves, block transfers and the header's bounds scaled onto the destination.
//
// Results as WmfParserDispatch, but a record that names an object the player does not keep, or
// a save that was never made, is passed over; records the player does not draw are passed over
// too. A second header record and counts that pass their record's end are refused.
#pragma once

#include "players/wmfplyr/wmfparse.h"

#include <vector>

struct EmfParserState : WmfParserState {
    std::vector<BYTE> header; // a copy of the header record, empty until it arrives
    WorldRect destination{};
};

void EmfParserInit(EmfParserState* state, const WorldRect* destination, int32_t flags);
void EmfParserFree(EmfParserState* state);
// Plays one record (`size` bytes from its type on).
int EmfParserDispatch(const BYTE* record, size_t size, EmfParserState* state);
