// Bitmap strikes of the font resource player: ready-made bitmaps a physical font carries for
// particular pixel sizes, copied instead of rasterising the outline when plain black-and-white
// output is asked for at exactly such a size with the axes kept (mirroring allowed).
#pragma once

#include "fonts/playercache.h"
#include "fonts/playerglyph.h"
#include "fonts/playerscaling.h"

#include <cstdint>

// A strike: its pixel size and its character table (code, image size and image offset per
// character, widened by the flags' bits 0-2), which lies after the physical font record at
// tableOffset of the font's table set.
struct PlayerStrike {
    uint16_t xPixels; // pixels per em
    uint16_t yPixels;
    uint8_t flags;
    uint32_t charCount;
    uint32_t tableOffset;
    uint32_t tableSize;
    const uint8_t* table; // null until the table is in memory
};

// The bitmap size item's total table set size; false when the item is too short.
bool PlayerStrikeSetSize(const uint8_t* item, uint32_t size, uint32_t* setSize);
// Checks a bitmap size item: every entry inside it, every table inside the tableSpace bytes
// that follow the record and able to hold its characters; with the tables in memory (tables
// non-null) each table's codes ascend and its images lie inside the glyph program section.
bool PlayerCheckStrikes(const uint8_t* item, uint32_t size, const uint8_t* tables, uint32_t tableSpace,
                        uint32_t glyphSize);
// Checks one strike's table once it is in memory.
bool PlayerCheckStrikeTable(const PlayerStrike& strike, uint32_t glyphSize);

// The entry of a checked bitmap size item at the scaling's pixel size (table not set), or
// false: only for axes kept or mirrored.
bool PlayerSelectStrike(const uint8_t* item, uint32_t size, const PlayerScaling& scaling, PlayerStrike* out);

// Hands a character's stored bitmap to the device. escapementX and Y (16.16, y down) are the
// character's own, used unless the image carries one. headerFlags: bit 0 images inverted, bit 1
// image rows from the last. kFpNoChar when the strike lacks the code (the outline is drawn
// instead), kFpBadGlyph when the image does not hold, kFpReadFailed when it cannot be read.
int PlayerRenderBitmapChar(const PlayerStrike& strike, uint16_t code, PlayerPrograms* programs, uint8_t headerFlags,
                           const PlayerScaling& scaling, bool vertical, int32_t escapementX, int32_t escapementY,
                           PlayerBitmapDevice* device);
