// The metafile generator: takes the drawing that the pipeline's metafile glue (device type 10)
// hands it and reduces what its client cannot draw to what it can, by the client's capabilities
// in the options: curves are flattened, fountain fills become bands of uniform colour, stretched,
// angled and dashed outlines become filled contours, fills of kinds the client lacks become a
// uniform grey, paths too long or of too many parts are split, and in pen-plotter mode fills are
// drawn as outlines of their colour and may be hatched, welded and hidden by later objects. What
// remains goes to the output layer (zmfouthl.h), which drives the client's record procedures.
//
// Drawing calls answer 1, or -1 on failure (memory, a geometry step, a client code; the client's
// code through ZmfGenLastCode). The client, the hiding pools and the replacement fill are
// process-wide: one generator context draws at a time, on the user-interface thread.
#pragma once

#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "players/zmfglue/zmfouthl.h"
#include "players/zmfplyr/zmftextproc.h"

#include <cstddef>
#include <cstdint>

struct FillRecord;
struct ImgImage;
struct OutlineRecord;

// The client's capabilities and the output settings, 32-bit words numbered as the metafile glue
// reads them (non-zero means yes), then the 16-bit hatching and flattening values.
struct ZmfGenOptions {
    int32_t curves;             // 0: paths go out with their curves
    int32_t pens;               // 1: the client draws stretched and angled pens
    int32_t bitmaps1;           // 2: one-bit bitmaps
    int32_t bitmaps8;           // 3: 8-bit bitmaps
    int32_t bitmaps24;          // 4: 24-bit bitmaps
    int32_t subpaths;           // 5: one path call may hold several closed subpaths
    int32_t twoColourPatterns;  // 6: fill types 7 and 8 stay
    int32_t fountains;          // 7: fountain fills stay
    int32_t fullColourPatterns; // 8: fill types 9 to 11 stay and vector-fill brackets are sent
    int32_t packing;            // 9: not 0 selects run-length coded bitmap rows
    int32_t rawBitmaps;         // 10: bitmap rows as raw bytes
    int32_t shapes;             // 11: ellipses and rectangles are drawn by the client
    int32_t separateBehind;     // 12: an outline behind the fill goes as its own path call first
    int32_t penPlotter;         // 13
    int32_t maxNodes;           // 14: the most nodes of one path call (0: no limit)
    int32_t expansion[2];       // 15, 16: handed to the outline expansion (flattening level, miter)
    int32_t textGlyphs;         // 17: text one glyph at a time
    int32_t textStrings;        // 18: a plain string at one position
    int32_t textStyled;         // 19: styled text
    int32_t textBoxes[3];       // 20 to 22: a string in a transformed box (21, 22 also rotated)
    int32_t textPositions;      // 23: a string with a position per glyph
    int32_t overlapRemoval;     // 24: objects are welded first (pen-plotter mode)
    int32_t hiding;             // 25: parts covered by later objects are removed (pen-plotter mode)
    int32_t unchanged;          // 26: every fill and outline goes to the generator unchanged
    int32_t reserved[5];        // 27 to 31
    int32_t filteredFills;      // 32: with word 26, fills still pass the pipeline's filters
    int16_t hatchKind;          // 0 none, 1 one direction, 2 two directions, 3 horizontal
    int16_t hatchSpacing;       // thousandths of an inch
    int16_t hatchAngles[2];     // tenths of a degree
    int16_t tolerance;          // flattening tolerance, thousandths of an inch
};
static_assert(offsetof(ZmfGenOptions, shapes) == 11 * 4 && offsetof(ZmfGenOptions, textGlyphs) == 17 * 4 &&
                  offsetof(ZmfGenOptions, textPositions) == 23 * 4 && offsetof(ZmfGenOptions, unchanged) == 26 * 4 &&
                  offsetof(ZmfGenOptions, filteredFills) == 32 * 4,
              "the glue reads the option words by number");

// One generator context.
struct ZmfGenerator {
    void* drawContext; // the glue stage (a WUdxStage), asked for the fountain step count; or null
    ZmfGenOptions options;
    // The fill and outline of the path being drawn, for the geometry's callbacks.
    const FillRecord* fill;
    const OutlineRecord* outline;
    bool fillReplaced;
    // The text object's rectangle while one is open (fountain bands are clipped to it).
    bool textRectSet;
    WorldRect textRect;
};

// The pieces of a matrix: translation, scales (negative for a mirrored axis), rotation and
// skew.
struct ZmfGenMatrixParts {
    LONG x, y;
    float scaleX, scaleY;
    Angle rotation;
    Angle skew;
};

// ---- Client and lifetime ----------------------------------------------------------------------

// The client's table and user data (the table must live while it is the client); answers the
// user data.
void* ZmfGenSetClient(const ZmfTextProcTable* table, void* user);
// The 16-bit code the client answered last.
WORD ZmfGenLastCode();
// A new context for the glue stage (null: 30 fountain steps) with a copy of the options
// (pen-plotter mode clears every capability but the several-subpaths one; with hiding it takes
// the pools). Null when memory runs out.
ZmfGenerator* ZmfGenCreate(void* drawContext, const ZmfGenOptions* options);
// Frees the context (null accepted) and, when it had hiding on, the pools.
void ZmfGenDestroy(ZmfGenerator* gen);

// ---- Structure ------------------------------------------------------------------------------

int ZmfGenBeginPicture(ZmfGenerator* gen, const WorldRect* rect);
int ZmfGenEndPicture(ZmfGenerator* gen);
// Only for a client with the full-colour pattern capability; 1 without sending otherwise.
int ZmfGenBeginVectorFill(ZmfGenerator* gen, const int32_t params[10]);
int ZmfGenEndVectorFill(ZmfGenerator* gen);
int ZmfGenBeginObject(ZmfGenerator* gen);
int ZmfGenEndObject(ZmfGenerator* gen);
// Keeps the rectangle while the text object is open.
int ZmfGenBeginText(ZmfGenerator* gen, const WorldRect* rect);
int ZmfGenEndText(ZmfGenerator* gen);

// ---- Drawing --------------------------------------------------------------------------------

int ZmfGenDrawPath(ZmfGenerator* gen, int count, const POINT* points, const BYTE* types, const FillRecord* fill,
                   const OutlineRecord* outline);
// A colour image on rect, in the depth the client takes nearest to the image's (4 bits to 8,
// else 24, else 1; 8 stays, else 24, else 1; 24 stays, else 8, else 1; 32 to 24, else 8, else
// 1). An image no capability allows is not sent (1).
// Row 0 of the image lies at the rectangle's top, or at its bottom with rowZeroAtBottom.
int ZmfGenDrawBitmap(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom);
// A one-bit image whose set pixels are painted in the colour: as it is for a client of one-bit
// bitmaps, else expanded to 8 or 24 bits; not sent (1) when the client takes none of them.
int ZmfGenDrawOneBitBitmap(ZmfGenerator* gen, const WorldRect* rect, const ImgImage* image, int rowZeroAtBottom,
                           const FillRecord* fill, const ZmfOutColourRecord* colour);

// The matrix taken apart: translation, rotation, skew and scales.
void ZmfGenDecomposeMatrix(const AffineMatrix* matrix, ZmfGenMatrixParts* parts);
