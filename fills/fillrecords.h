// The outline (pen) and fill records every drawn shape carries, and the PostScript options of a
// colour. The records are written into files byte for byte, so every layout below is a stored
// format: offsets and reserved fields count, and the static_asserts keep them in place.
#pragma once

#include "colour/colour.h"
#include "foundation/affine.h"
#include "foundation/mem.h"
#include "platform/system/types.h"

#include <cstddef>
#include <cstdint>

// How a colour is printed: screen and overprint.
struct PSOptions {
    LONG screenType;      // only the low 7 bits are used
    LONG overprint;       // 1 overprint this colour, 0 knock out
    LONG screenAngle;     // millionths of a degree
    WORD screenFrequency; // lines per inch
    SHORT screenParam;
};
static_assert(sizeof(PSOptions) == 16, "PSOptions is a 16-byte stored record");

// Screen angle 45 degrees, frequency 60, everything else 0.
void PSOptionsInit(PSOptions* options);

// Kinds in the low three bits of the outline flag word, and its two option bits.
constexpr WORD OutlineKindNone = 1;
constexpr WORD OutlineKindSolid = 2;
constexpr WORD OutlineKindDashed = 4;
constexpr WORD OutlineKindMask = 7;
constexpr WORD OutlineBehindFill = 0x10;
constexpr WORD OutlineFollowsPenMatrix = 0x20;

#define OUTLINE_MAX_DASHES 10

struct OutlineRecord {
    WORD flags;    // kind and option bits above
    WORD lineCap;  // 0 butt, 1 round, 2 projecting square
    WORD lineJoin; // 0 miter, 1 round, 2 bevel
    WORD reserved1;
    LONG width;    // world units
    WORD stretch;  // percent 1-100: the nib's other side is width x stretch / 100
    WORD reserved2;
    LONG nibAngle; // millionths of a degree
    LONG reserved3;
    AffineMatrix penMatrix;
    ColorValue color;
    PSOptions psOptions;
    WORD dashCount; // 0 to OUTLINE_MAX_DASHES
    SHORT dashes[OUTLINE_MAX_DASHES]; // dash and gap lengths, alternating, first a dash
    WORD reserved4;
    MemHandle startArrow; // interned arrowhead shape block, 0 = none
    MemHandle endArrow;
    DWORD reserved5;
};
static_assert(sizeof(OutlineRecord) == 136, "OutlineRecord is a 136-byte stored record");
static_assert(offsetof(OutlineRecord, width) == 8 && offsetof(OutlineRecord, stretch) == 12 &&
                  offsetof(OutlineRecord, nibAngle) == 16 && offsetof(OutlineRecord, penMatrix) == 24 &&
                  offsetof(OutlineRecord, color) == 72 && offsetof(OutlineRecord, psOptions) == 84 &&
                  offsetof(OutlineRecord, dashCount) == 100 && offsetof(OutlineRecord, dashes) == 102 &&
                  offsetof(OutlineRecord, startArrow) == 124 && offsetof(OutlineRecord, endArrow) == 128,
              "OutlineRecord field offsets are stored");

// The default outline: solid (or none without the flag), width 50, stretch 100, identity pen
// matrix, RGB colour with component bytes 0, 128, 0, 0; no dash, no arrowheads.
void OutlineRecordInitDefault(OutlineRecord* record, BOOL bSolid);

// Fill types.
constexpr WORD FillTypeNone = 0;
constexpr WORD FillTypeUniform = 1;
constexpr WORD FillTypeFountain = 2;
constexpr WORD FillTypePostScript = 6;
constexpr WORD FillTypeTwoColorPattern = 7;
constexpr WORD FillTypeTwoColorPatternAlt = 8; // stored, copied and drawn like type 7
constexpr WORD FillTypeFullColorPattern = 9;
constexpr WORD FillTypeVectorPattern = 10;
constexpr WORD FillTypeTexture = 11;

// Every fill record starts with this header; the type's data follows.
struct FillRecord {
    WORD type;
    WORD reserved;
};
static_assert(sizeof(FillRecord) == 4, "the fill record header is 4 bytes");

struct FillUniform {
    FillRecord header;
    ColorValue color;
    PSOptions psOptions;
};
static_assert(sizeof(FillUniform) == 32 && offsetof(FillUniform, psOptions) == 16, "type 1 layout");

#define FILL_FOUNTAIN_MAX_STOPS 101

struct FillColorStop {
    ColorValue color;
    WORD position; // percent 0-100
    WORD reserved;
};
static_assert(sizeof(FillColorStop) == 16, "a colour stop is 16 bytes");

struct FillFountain {
    FillRecord header;
    WORD kind; // 1 linear, 2 radial, 3 conical, 4 square
    WORD reserved1;
    PSOptions psOptions;
    WORD edgePad; // percent
    WORD reserved2;
    LONG angle;    // millionths of a degree
    LONG centerX;  // percent of the width, -100 to 100
    LONG centerY;  // percent of the height, positive up
    WORD steps;    // 0: the drawing context's default
    WORD blend;    // 0 direct, 1 and 2 rainbow, 3 custom
    WORD midPointSwitch;
    WORD midPoint;
    WORD stopCount;
    WORD reserved3;
    FillColorStop stops[FILL_FOUNTAIN_MAX_STOPS];
};
static_assert(offsetof(FillFountain, psOptions) == 8 && offsetof(FillFountain, edgePad) == 24 &&
                  offsetof(FillFountain, angle) == 28 && offsetof(FillFountain, steps) == 40 &&
                  offsetof(FillFountain, stopCount) == 48 && offsetof(FillFountain, stops) == 52 &&
                  sizeof(FillFountain) == 1668,
              "type 2 layout");

struct FillPostScript {
    FillRecord header;
    WORD texture;    // number in the PostScript procedure library
    WORD paramCount; // 0 to 5
    SHORT params[5];
};
static_assert(sizeof(FillPostScript) == 18, "type 6 layout");

// Tile width and height, first tile offsets, row or column offset and flags: the same 16 bytes
// at offset 8 of every pattern and texture type.
struct FillTileParams {
    LONG tileWidth;
    LONG tileHeight;
    WORD firstOffsetX;
    WORD firstOffsetY;
    WORD rowColumnOffset;
    WORD tileFlags; // FillTile... flags below
};
static_assert(sizeof(FillTileParams) == 16, "tile parameters are 16 bytes");

// Tile flags. The pattern dialogs edit FillTileWithObject as "transform the fill with the object";
// the device tiling reads the same bit: the tiles of such a fill are sized in whole steps of 8
// device pixels, so that the dithered brushes of neighbouring tiles meet without seams.
constexpr WORD FillTileColumnOffset = 1; // the row-or-column offset shifts columns (clear: rows)
constexpr WORD FillTileWithObject = 2;
constexpr WORD FillTileRelativeSize = 4; // tile width and height are percent of the object's size

struct FillTwoColorPattern {
    FillRecord header;
    MemHandle pattern; // interned pattern bitmap block
    FillTileParams tile;
    ColorValue foreground;
    ColorValue background;
    PSOptions psOptions;
};
static_assert(offsetof(FillTwoColorPattern, tile) == 8 && offsetof(FillTwoColorPattern, foreground) == 24 &&
                  offsetof(FillTwoColorPattern, psOptions) == 48 && sizeof(FillTwoColorPattern) == 64,
              "types 7 and 8 layout");

// Types 9 (full-colour pattern) and 10 (vector pattern), and the head of type 11.
struct FillPatternTile {
    FillRecord header;
    MemHandle patternObject; // pattern object block (see below)
    FillTileParams tile;
    LONG tileRect[4]; // left, top, right, bottom (y up) of the picture inside one tile
    LONG reserved;
    DWORD imageId; // temporary-storage id: 9 and 11 the tile image, 10 the picture data
};
static_assert(offsetof(FillPatternTile, tileRect) == 24 && offsetof(FillPatternTile, imageId) == 44 &&
                  sizeof(FillPatternTile) == 48,
              "types 9 and 10 layout");

#define FILL_TEXTURE_RECORD_SIZE 204

struct FillTexture {
    FillPatternTile head;
    BYTE texture[FILL_TEXTURE_RECORD_SIZE]; // the texture description
};
static_assert(sizeof(FillTexture) == 252, "type 11 layout");

// The pattern object block of types 9 to 11: a name, a temporary-storage id of a preview image,
// six values copied with the block, then a pointer back to the attribute that owns the record.
// The block lives in memory only; the pointer takes a full pointer's room here, so the block is
// longer than its 32-bit form by the pointer's extra bytes.
#define FILL_PATTERN_NAME_LENGTH 256
#define FILL_PATTERN_OBJECT_OWNER 284
#define FILL_PATTERN_OBJECT_SIZE (FILL_PATTERN_OBJECT_OWNER + sizeof(void*))

// The room a record of the type takes in memory (a fountain has room for 101 stops); 4 for
// types without data.
DWORD FillTypeMaxSize(WORD type);
// The bytes of the record that are stored and compared: the type's fixed size, for a fountain
// 52 plus 16 per colour stop. 0 for a null record.
DWORD FillRecordStoredSize(const FillRecord* record);
