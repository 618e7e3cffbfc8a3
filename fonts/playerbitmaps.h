// Bitmap strikes of the font resource player: ready-made bitmaps a physical font carries for
// particular pixel sizes, copied instead of rasterising the outline when plain black-and-white
// output is asked for at exactly such a size with the axes kept (mirroring allowed).
#pragma once

#include "fonts/playercache.h"
#include "fonts/playerglyph.h"
#include "fonts/playerscaling.h"

#include <cstdint>
#include <vector>

struct PlayerBitmapChar {
    uint16_t code;
    uint32_t size;   // of its image in the glyph program section
    uint32_t offset;
};

struct PlayerStrike {
    uint16_t xPixels; // pixels per em
    uint16_t yPixels;
    std::vector<PlayerBitmapChar> chars; // ascending codes
};

// Where a physical font record's bitmap tables may lie and what they point into.
struct PlayerStrikeBounds {
    const uint8_t* resource;
    uint32_t tablesStart; // the end of the physical font record
    uint32_t sectionEnd;  // the end of the physical font section
    uint32_t glyphSize;   // of the glyph program section
};

// Reads the strikes of a bitmap size item (its data bytes) with their character tables,
// appending them. False when the item or a table does not hold or an image lies outside the
// glyph program section.
bool PlayerReadStrikes(const uint8_t* item, uint32_t size, const PlayerStrikeBounds& bounds,
                       std::vector<PlayerStrike>* out);

// The strike of the scaling's pixel size, or null: only for axes kept or mirrored.
const PlayerStrike* PlayerSelectStrike(const std::vector<PlayerStrike>& strikes, const PlayerScaling& scaling);

// Hands a character's stored bitmap to the device. escapementX and Y (16.16, y down) are the
// character's own, used unless the image carries one. headerFlags: bit 0 images inverted, bit 1
// image rows from the last. kFpNoChar when the strike lacks the code (the outline is drawn
// instead), kFpBadGlyph when the image does not hold, kFpReadFailed when it cannot be read.
int PlayerRenderBitmapChar(const PlayerStrike& strike, uint16_t code, PlayerPrograms* programs, uint8_t headerFlags,
                           const PlayerScaling& scaling, bool vertical, int32_t escapementX, int32_t escapementY,
                           PlayerBitmapDevice* device);
