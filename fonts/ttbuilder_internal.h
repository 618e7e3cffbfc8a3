// What the TrueType builder's sources share: the font's tables and glyphs built once, laid out
// as a TrueType file (ttbuilder.cpp) or sent to a printer as a PCL download (ttpcl.cpp), with
// hinting programs (tthints.cpp).
// Included by fonts/tt*.cpp only.
#pragma once

#include "fonts/fontplayer.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ttbuild {

constexpr int32_t kUnitsPerEm = 2048;

// A glyph point in font units, y up.
struct TtPoint {
    int32_t x;
    int32_t y;
    bool on;
};

// One glyph as the player drew it at 2048 units per em, in recorded order (the file holds its
// points last first).
struct TtGlyph {
    uint16_t code = 0;
    std::vector<TtPoint> points;
    std::vector<size_t> starts; // first point of each contour
    int32_t advance = 0;
    int32_t box[4] = {}; // x min, y min, x max, y max
    // Stem edge pairs the player reported: x of vertical stems, y (lower, upper) of horizontal
    // ones.
    std::vector<std::pair<int32_t, int32_t>> xStems;
    std::vector<std::pair<int32_t, int32_t>> yStems;
    std::vector<uint8_t> instructions;
};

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
// The tables of glyphs recorded at 2048 units per em (their instructions made here) for a font
// with those font settings. kTtOk.
int Assemble(const FontSpecs& specs, uint16_t physicalId, std::vector<TtGlyph>* glyphs, Built* built);
// The offset table and the directory of the tables named (in that order).
std::vector<uint8_t> Directory(const Built& built, const std::vector<int>& which);
// The directory and the tables, each padded to 4 bytes.
std::vector<uint8_t> Sfnt(const Built& built, const std::vector<int>& which);

// ---- Cubic curves as quadratic pieces (ttcurves.cpp) ----

// Where the line through the origin with direction (dx, dy) meets the line through (px, py) with
// direction (ex, ey): 0 with the point, 1 for parallel lines.
int TtIntersectRays(int32_t dx, int32_t dy, int32_t px, int32_t py, int32_t ex, int32_t ey, int32_t* x, int32_t* y);
// How far the point b lies off the line between c1 and c2, signed by the side: the larger
// component of 2b - c1 - c2 plus half the smaller.
int TtCurveDeviation(int32_t bx, int32_t by, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y);
// The cubic p0 p1 p2 p3 as two quadratic pieces p0-c1-m and m-c2-p3, m halfway between c1 and
// c2. 0, or 1 (no tangents meet: controls halfway along the legs) or 2 (S-shaped: likewise).
int TtCubicToQuadratic(const TtPoint& p0, const TtPoint& p1, const TtPoint& p2, const TtPoint& p3, TtPoint* c1,
                       TtPoint* c2);

// ---- Hinting programs (tthints.cpp) ----

// The font's hints in 2048 units: blue values (an even count: pairs of zone edges, the
// baseline zone first), blue fuzz, standard stems; the blue scale in pixels per em.
struct TtHints {
    std::vector<int32_t> blues;
    int32_t fuzz = 0;
    int32_t blueScale = 0;
    int32_t stdVertical = 0;
    int32_t stdHorizontal = 0;
};
TtHints TtHintsOf(const FontSpecs& specs);

// A program being assembled: its instruction bytes and the arguments its instructions pop, in
// the order they pop them.
struct TtProgram {
    std::vector<uint8_t> code;
    std::vector<uint16_t> deferred;
};
// Appends an instruction: the values of a push follow it in the code, every other
// instruction's arguments are deferred.
void TtEmit(TtProgram* program, uint8_t opcode, const std::vector<int32_t>& arguments);
// The program: one push prefix of all deferred arguments, then the code; the prefix's length in
// *prefixLength.
std::vector<uint8_t> TtFinishProgram(const TtProgram& program, size_t* prefixLength);

// 'cvt ': the lower edges of the upper zones (highest first), the baseline zone's upper edge,
// the standard vertical and horizontal stems and a distant value.
std::vector<uint8_t> TtBuildCvt(const TtHints& hints);
// 'fpgm': function 0 lets a zone go above the blue scale, 1 and 2 link stems.
std::vector<uint8_t> TtBuildFpgm(const TtHints& hints, size_t* prefixLength);
// 'prep': drop-out control, the zones set for the size, the control value cut-in.
std::vector<uint8_t> TtBuildPrep(const TtHints& hints, size_t* prefixLength);
// The control value entry of the blue zone holding y, or -1.
int TtZoneOfEdge(const TtHints& hints, int32_t y);
// Links the points of a stem's second edge (written numbers) to the reference point at the
// stem width of control value entry.
void TtLinkStem(TtProgram* program, int32_t entry, const std::vector<int32_t>& points, int32_t reference);
// The instructions of a glyph from its stems; empty for a glyph without contours or stems.
std::vector<uint8_t> TtGlyphInstructions(const TtHints& hints, const TtGlyph& glyph, size_t* prefixLength);

} // namespace ttbuild
