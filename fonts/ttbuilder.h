// The TrueType builder: the current font of a font resource player (fonts/fontplayer.h) as a
// TrueType font file, so that an embedded font can be installed and rendered like any other.
//
// Conventions: TtBuildFont returns 0 or an error number (TtBuildResult, or a player result
// passed on); one build at a time. The file holds fourteen tables in a fixed order ("OS/2",
// "cmap", "cvt ", "fpgm", "gdir" (empty), "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name",
// "post", "prep") at 2048 units per em, glyph i being the font's i-th character code; every
// checksum is 0. Cubic curves become two quadratic pieces each; the glyphs carry no hinting
// instructions.
#pragma once

#include <cstdint>

struct FontPlayer;

enum TtBuildResult : int {
    kTtOk = 0,
    kTtNoMemory = 2001,
    kTtWriteFailed = 2003,
};

// Takes the next bytes of the file; 0 on success, -1 on failure.
typedef int (*TtWriteProc)(const uint8_t* bytes, uint32_t count, void* user);

// Writes the player's current font (FontPlayerSetFont) as a TrueType file through write. The
// player's output settings are replaced by the builder's.
[[nodiscard]] int TtBuildFont(FontPlayer* player, TtWriteProc write, void* user);
