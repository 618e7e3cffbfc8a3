// The TrueType builder: the current font of a font resource player (fonts/fontplayer.h) as a
// TrueType font file, so that an embedded font can be installed and rendered like any other.
//
// Conventions: TtBuildFont returns 0 or an error number (TtBuildResult, or a player result
// passed on); one build at a time. The file holds fourteen tables in a fixed order ("OS/2",
// "cmap", "cvt ", "fpgm", "gdir" (empty), "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name",
// "post", "prep") at 2048 units per em, glyph i being the font's i-th character code; every
// checksum is 0. Cubic curves become two quadratic pieces each. The resource's blue zones and
// standard stems become control values, and each glyph's stems instructions that anchor them to
// the zones and link their edges at the standard widths.
#pragma once

#include <cstdint>

struct FontPlayer;

enum TtBuildResult : int {
    kTtOk = 0,
    kTtNoMemory = 2001,
    kTtSeekFailed = 2002,
    kTtWriteFailed = 2003,
};

// Takes the next bytes of the file; 0 on success, -1 on failure.
typedef int (*TtWriteProc)(const uint8_t* bytes, uint32_t count, void* user);

// Where a TrueType file goes: its next bytes, a move to an offset from the output's start (0 on
// success) and the current position.
struct TtOutput {
    TtWriteProc write;
    int (*seek)(uint32_t offset, void* user);
    uint32_t (*tell)(void* user);
};

// Writes the player's current font (FontPlayerSetFont) as a TrueType file at the output's
// current position: the directory, the tables, then the directory again over the first
// (kTtSeekFailed when the output cannot go back; the first directory then stays). The player's
// output settings are replaced by the builder's.
[[nodiscard]] int TtBuildFont(FontPlayer* player, const TtOutput& output, void* user);

// ---- PCL 5 font download (ttpcl.cpp) ----
//
// The fonts of a player sent to a PCL 5 printer as downloadable TrueType fonts: a font header
// of format 15 (a 72-byte descriptor, the "PA" segment, the "GT" segment holding a TrueType
// directory of 'cvt ', 'fpgm', an empty 'gdir', 'head', 'hhea', 'hmtx', 'maxp' and 'prep', and
// the null segment), then
// one character download of class 15 per glyph with contours, each followed by the font's
// selection by font ID (physical font id + 1000) and height. Every checksum byte makes the
// bytes it covers add up to 0 modulo 256. The write procedure carries the printer data; one
// download session at a time.

// Starts a session over the player with the height matrix (16.16: m0, m1, m2, m3). kTtOk.
[[nodiscard]] int TtPclBegin(FontPlayer* player, const int32_t heightMatrix[4], TtWriteProc write, void* user);
// Makes logical font index current, downloads its physical font the first time the session
// needs it, and selects it on the printer. kTtOk, kTtWriteFailed, or a player result.
[[nodiscard]] int TtPclSelectFont(int logicalFont);
// Ends the session.
void TtPclEnd();
