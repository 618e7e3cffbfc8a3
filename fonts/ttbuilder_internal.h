// What the TrueType builder's sources share: the font's tables and glyphs built once, laid out
// as a TrueType file (ttbuilder.cpp) or sent to a printer as a PCL download (ttpcl.cpp).
// Included by fonts/tt*.cpp only.
#pragma once

#include "fonts/fontplayer.h"

#include <cstdint>
#include <vector>

namespace ttbuild {

constexpr int kTableCount = 14;
inline const char* const kTags[kTableCount] = {"OS/2", "cmap", "cvt ", "fpgm", "gdir", "glyf", "head",
                                               "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};
enum Table { kOs2, kCmap, kCvt, kFpgm, kGdir, kGlyf, kHead, kHhea, kHmtx, kLoca, kMaxp, kName, kPost, kPrep };

// The player's current font built: glyph i is character codes[i], its TrueType glyph data in
// glyphs[i] (empty for a character without contours); tables[t] is table t of the list above.
struct Built {
    uint16_t physicalId = 0;
    std::vector<uint16_t> codes;
    std::vector<std::vector<uint8_t>> glyphs;
    std::vector<std::vector<uint8_t>> tables;
};

// Builds the current font of the player, replacing its output settings. kTtOk, or a builder or
// player result.
int Build(FontPlayer* player, Built* built);
// The offset table, the directory of the tables named (in that order) and the tables, each
// padded to 4 bytes.
std::vector<uint8_t> Sfnt(const Built& built, const std::vector<int>& which);

} // namespace ttbuild
