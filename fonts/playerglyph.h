// Glyph programs of the font resource player decoded into device outlines. The program's
// control values (the edges of its stems) and the font's alignment zones are snapped to the
// pixel grid first; every outline point then maps through a piecewise-linear map between the
// snapped edges, so that stems keep whole-pixel widths and flat tops and bottoms sit on pixel
// boundaries. Curves carry their halving count, raised or lowered by the size's depth bias.
//
// Device coordinates are sub-pixel units of the scaling (fonts/playerscaling.h), y up, the
// glyph origin at 0.
#pragma once

#include "fonts/pfrformat.h"
#include "fonts/playerscaling.h"

#include <cstdint>

struct PlayerPoint {
    int32_t x;
    int32_t y;
};

// Where a decoded glyph goes: the ten methods of an output kind, or of a filter in front of
// them. Per character the decoder calls BeginChar once, then hands over the glyph's stems and
// contours (each element of a compound glyph after one BeginElement, decoded again while
// EndElement answers false) and calls EndChar; the glyph is decoded again, without another
// BeginChar, while EndChar answers false. Slots a kind has no use for keep the defaults.
class OutputMethodTable {
public:
    virtual ~OutputMethodTable() = default;
    // The size: pixels per outline unit, 16.16 (x from x, y from x, x from y, y from y), and
    // whether the style emboldens. Called once a scaling is derived, before any character.
    virtual void Start(const int32_t[4], bool) {}
    // A character: its escapement and the font's device box.
    virtual bool BeginChar(PlayerPoint, PlayerPoint, PlayerPoint) { return true; }
    // An element of a compound glyph, within the font's device box.
    virtual bool BeginElement(PlayerPoint, PlayerPoint) { return true; }
    // A stem of the glyph: kind 1 a vertical stem (left and right edge, device x), 2 a
    // horizontal one (bottom and top, device y), before the contours.
    virtual void Stem(int, int32_t, int32_t) {}
    // The contours that follow run the other way round (a stroke's second side): a table that
    // fills by winding counts them the other way, the outline output hands them over reversed.
    virtual void TurnContours(bool) {}
    virtual void BeginContour(PlayerPoint p, bool inner) = 0;
    // A cubic from the current point; depth is how often it is to be halved.
    virtual void CurveTo(PlayerPoint c1, PlayerPoint c2, PlayerPoint end, int depth) = 0;
    virtual void LineTo(PlayerPoint p) = 0;
    virtual void EndContour() = 0;
    // False to have the element, or the character, decoded again.
    virtual bool EndElement() { return true; }
    virtual bool EndChar() { return true; }
};

// Starts a table at a scaling: its composed terms divided by the outline resolution.
void PlayerStartTable(OutputMethodTable* table, const PlayerScaling& scaling, bool emboldened);

// Halvings of one curve at most: the deepest a program gives with the largest depth bias.
constexpr int kPlayerMaxCurveDepth = pfr::kMaxDepth + 5;

// The most work the decoder hands a table for one character, over every pass the table asks
// for (bands, stroke sides, reversed chunks): lines, each curve counting the lines it is split
// into. Well-formed glyphs take a small part of it at any size; a damaged program decoded again
// and again is refused once it passes the limit.
constexpr int64_t kPlayerMaxGlyphWork = int64_t{1} << 22;

// The lines a curve of depth halvings is split into (fonts/playerglyph.cpp).
int64_t PlayerCurveLines(int depth);

// Flattens a cubic from the current point into 2^depth lines (2 for a depth below 2) by
// halving at the middle, in integer device units, handed to the table's LineTo.
void PlayerSplitCurve(OutputMethodTable* out, PlayerPoint current, PlayerPoint c1, PlayerPoint c2, PlayerPoint end,
                      int depth);

// The hinting values of a physical font, in outline units.
struct PlayerFontHints {
    const int16_t* blues; // pairs bottom, top; the first pair is the bottom zone
    int blueCount;
    int blueFuzz;
    int blueScale;        // below this many pixels per em tops and bottoms do not overshoot
    int stdVerticalStem;  // 0: none
    int stdHorizontalStem;
    uint16_t resolution;
};

struct PlayerBlueZone {
    int32_t bottom;
    int32_t top;
    int32_t reference; // where the zone's flat edges sit
};

// The standard stem of an axis at a size: stems whose width lies in [lower, upper] take the
// snapped standard width.
struct PlayerStemWindow {
    bool present;
    int32_t width;
    int32_t lower;
    int32_t upper;
};

// The font's hints at the size, in device units.
struct PlayerSizeHints {
    int zoneCount;
    PlayerBlueZone zones[4];
    bool smallSize;
    PlayerStemWindow xStem; // vertical stems
    PlayerStemWindow yStem; // horizontal stems
};

void PlayerBuildHints(const PlayerScaling& scaling, const PlayerFontHints& font, PlayerSizeHints* out);

// One axis of a glyph: its control values (outline units), their snapped device positions,
// and the zones of the map between them (zone j holds the values up to values[j]).
struct PlayerAxisMap {
    uint32_t count;        // control values
    uint32_t zones;        // values the map is built on: count, or 0 when the axis is not hinted
    int32_t values[pfr::kMaxControls];
    int32_t device[pfr::kMaxControls];
    int32_t slope[pfr::kMaxControls + 1];
    int64_t offset[pfr::kMaxControls + 1];
};

// Snap the stems of the axis (a count of 0 when the axis cannot be hinted) and build its map.
void PlayerSnapXStems(const PlayerScaling& scaling, const PlayerSizeHints& hints, PlayerAxisMap* x);
void PlayerSnapYStems(const PlayerScaling& scaling, const PlayerSizeHints& hints, PlayerAxisMap* y);
// An unscaled value of the axis (0 x, 1 y) through its map.
int32_t PlayerMapValue(const PlayerScaling& scaling, const PlayerAxisMap& map, int32_t v);

// Where glyph programs come from: a glyph program section in memory, or read on demand.
class PlayerPrograms {
public:
    virtual ~PlayerPrograms() = default;
    // The size bytes at offset of the section, or null with *result set (kFpBadGlyph for a
    // program outside the section, kFpReadFailed when reading fails). The programs of a
    // compound glyph's elements (element true) stay valid beside the glyph's own.
    virtual const uint8_t* Fetch(uint32_t offset, uint32_t size, bool element, int* result) = 0;
};

// What the decoder knows of a character besides its program: its advance in ems (16.16) and
// direction, and for the tables its escapement and the font's device box (device units).
struct PlayerCharFrame {
    int32_t emAdvance;
    bool vertical;
    PlayerPoint escapement;
    PlayerPoint boxMin;
    PlayerPoint boxMax;
};

// Decodes the glyph program of size bytes at offset of the glyph program section (simple, or
// compound of simple elements) into the table. On return *hintShift holds how far the bitmap
// of a simple glyph moves across so that its snapped stems keep their place in the advance
// (device units; 0 for compound glyphs). A player result: kFpBadGlyph when the program is
// damaged (the table may have been given part of it), kFpReadFailed when it cannot be read,
// kFpNoMemory when the passes together pass kPlayerMaxGlyphWork.
int PlayerDecodeGlyph(PlayerPrograms* programs, uint32_t offset, uint32_t size, const PlayerScaling& scaling,
                      const PlayerSizeHints& hints, const PlayerCharFrame& frame, OutputMethodTable* out,
                      int32_t* hintShift);
