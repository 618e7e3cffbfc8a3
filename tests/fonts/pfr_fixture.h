// Portable font resources built by hand for the player's tests: one logical font over one
// physical font whose characters carry the glyph programs given, with hinting values and
// bitmap strikes the font recorder does not write.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace fonttest {

struct PfrFixtureChar {
    uint16_t code;
    std::vector<uint8_t> program; // a glyph program string
};

// A bitmap strike: the bitmap image of each code (codes ascending).
struct PfrFixtureStrike {
    uint8_t xPixels;
    uint8_t yPixels;
    std::vector<PfrFixtureChar> images;
};

struct PfrFixtureFont {
    uint16_t outlineResolution = 1024;
    uint16_t setWidth = 1024; // every character's
    int16_t box[4] = {0, -256, 1024, 768};
    std::vector<int16_t> blues;
    uint8_t blueFuzz = 0;
    uint8_t blueScale = 0;
    uint16_t stdVerticalStem = 0;
    uint16_t stdHorizontalStem = 0;
    uint8_t bitmapFlags = 1; // images inverted
    std::vector<PfrFixtureChar> chars; // codes ascending, below 256
    std::vector<PfrFixtureStrike> strikes; // sizes ascending
    // Programs in the glyph section that no character points at (compound elements), before
    // the characters' programs; their offsets are in the order given, from 0.
    std::vector<std::vector<uint8_t>> parts;
};

std::vector<uint8_t> BuildPfr(const PfrFixtureFont& font);

// The glyph program of one closed contour through the points (absolute outline units) from
// the first; the closing side is implied.
std::vector<uint8_t> PfrPolygonProgram(const std::vector<std::pair<int16_t, int16_t>>& points);

} // namespace fonttest
