// The font recorder: outlines drawn into it (move, line, quadratic and cubic calls in whole
// outline units, y up) become a portable font resource, the program's own embedded font format:
// signature "PFR0", header version 3, big-endian, ended by the trailer "$PFR$" (layout in
// fonts/pfrformat.h).
//
// Conventions: every operation returns 0 on success or a FontRecorderResult; a recorder is used
// by one thread. A client opens a recorder, sets a font, adds characters (each drawn by the
// client's outline procedure through the drawing calls and ended by one move to the escapement
// point, in metrics units), finishes (the resource goes to the output procedure in pieces of at
// most 32767 bytes, offsets strictly in sequence from 0) and closes. The client keeps ownership
// of everything it passes.
//
// Memory: the recorder keeps its context and all its records in the one block (the arena) the
// client gives it: the context at the block's top, the records below it and the glyph program
// bytes from the block's start. Only the working storage of the character being drawn and of
// the resource being written lives elsewhere, and only for that call. When the arena fills it spills
// to the client's store (fonts/recorderstore.h) in steps: first the glyph program bytes (every
// later one goes straight to the store), then the character data of each physical font, which
// becomes a block of its own loaded only while that font is current, and last, in an arena of
// kFontRecorderLargeArena or more, glyph sharing is given up for the room its entries took.
// Without spill procedures, or when nothing more can be spilled, an addition fails with
// kFrNoMemory and what was recorded before stays whole.
//
// Contours are stored as drawn, curves split at their extrema and inflections and quadratic
// pieces raised to cubics; outer contours are written counter-clockwise from their lowest point
// and holes clockwise from their highest. Each glyph carries its stems as control values. With
// an arena of kFontRecorderLargeArena or more, glyphs are shared: an equal shape points at the
// string written before, a smaller copy becomes a compound glyph placing it, and a glyph of two
// to five outer contours a compound of one string per outer contour.
#pragma once

#include <cstdint>

enum FontRecorderResult : int {
    kFrOk = 0,
    kFrBadState = 1,          // wrong state or not a recorder
    kFrMissingPage = -1,      // a spill store range that was never written
    kFrNoMemory = 2,
    kFrSpillWriteFailed = 3,
    kFrSpillReadFailed = 4,
    kFrBadLineJoin = 5,       // line join outside 0..2
    kFrBadOutlineResolution = 6,
    kFrBadMetricsResolution = 7,
    kFrAuxWithoutData = 8,    // auxiliary data size without data
    kFrBadOutline = 9,        // drawing before a move, or no final escapement move
    kFrOutlineFailed = 10,    // the character outline procedure failed
    kFrBadEscapement = 11,    // escapement along both axes, or against the font's direction
    kFrAsciiDiffers = 12,     // the character exists with another ASCII code
    kFrOutputFailed = 13,
    kFrBadStyle = 14,         // style other than 0, 1, 2
    kFrPagesExhausted = 15,   // the spill store ran out of page numbers
    kFrBadBitmapSizes = 16,   // bitmap sizes asked for without sizes, or more than 8
    kFrBadBitmap = 17,        // a bitmap description with an unknown polarity, row format or order
    kFrBitmapFailed = 18,     // the bitmap image procedure failed
    kFrBadBlueCount = 19,     // blue count outside 0..8 or odd
    kFrZoneUpsideDown = 20,   // an alignment zone's top below its bottom
    kFrZoneTooTall = 21,
    kFrZonesTooClose = 22,    // alignment zones overlapping or closer than twice the blue fuzz
    kFrBitmapTables = -2,     // an image for a size or code the tables do not expect
    kFrTooManyBlueValues = -3,
};

struct FontRecorder;

// The logical font: a 16.16 matrix, the style (0 plain, 1 stroked, 2 emboldened), for styles 1
// and 2 the thickness in outline units, for style 1 the line join (0..2) and, with join 0, the
// 16.16 miter limit.
struct FontLogicalSpec {
    int32_t matrix[4];
    uint16_t style;
    int16_t thickness;
    uint16_t lineJoin;
    int32_t miterLimit;
};

// Bitmap images: a logical font is admitted to them when the admission procedure answers
// non-zero (only plain fonts whose matrix keeps or swaps the axes are asked); after each
// recorded character, the image procedure is asked for its image at every pixel size of the
// admitted logical fonts, which it gives through FontRecorderAddBitmap.
typedef int (*FontRecorderAdmitProc)(const char* fontId, const FontLogicalSpec* spec, void* client);
typedef int (*FontRecorderImageProc)(FontRecorder* recorder, const void* charData, int32_t xPixels, int32_t yPixels,
                                     void* client);

// What the font information procedure fills in (the recorder first sets both resolutions to 1000
// and everything else to zero).
struct FontRecorderInfo {
    uint16_t outlineResolution;   // outline units per em, at most 2048
    uint16_t metricsResolution;   // units of the set widths, at most 2048
    const uint8_t* auxData;       // copied by the recorder
    uint32_t auxSize;
    const int16_t* blueValues;    // ascending pairs (bottom, top), outline units
    uint16_t blueCount;           // 0..8, even
    uint8_t blueFuzz;
    uint8_t blueScale;
    uint16_t stdVerticalStem;
    uint16_t stdHorizontalStem;
    FontRecorderAdmitProc admitBitmaps; // bitmaps only with both procedures and some sizes
    FontRecorderImageProc bitmapImage;
    uint16_t bitmapSizeCount;           // at most 8
    const int32_t* bitmapSizes;         // pixels per em, 16.16
};

// A character image given to FontRecorderAddBitmap: the position of its origin, its size in
// pixels, its escapement (positions and escapements 16.16 pixels, y up), which source bits are
// ink (polarity 1: the 1 bits; 0: the 0 bits), how rows are padded (0 not at all, 1 to bytes, 2
// to 16 bits, 4 to 32 bits) and their order. Rows count upward from the origin's: order 0 gives
// the first (bottom) row first, 1 the last (top) row first.
struct FontRecorderBitmap {
    int32_t x;
    int32_t y;
    uint16_t width;
    uint16_t height;
    int32_t escapementX;
    int32_t escapementY;
    uint8_t polarity;
    uint8_t rowFormat;
    uint8_t rowOrder;
};

typedef void (*FontRecorderInfoProc)(const char* fontId, FontRecorderInfo* info, void* client);
// The character data of a reference character (by code) for the outline procedure, or null
// when the font lacks it.
typedef const void* (*FontRecorderLookupProc)(uint16_t code, void* client);
// Draws the outline of the character whose data the client gave; 0 on success.
typedef int (*FontRecorderOutlineProc)(FontRecorder* recorder, const void* charData, void* client);
// Takes a piece of the resource at its offset; non-zero means failure.
typedef int (*FontRecorderOutputProc)(const uint8_t* data, int32_t length, uint32_t offset, void* client);

// The spill store's procedures: write or read length bytes at a byte offset of the store;
// non-zero means failure.
typedef int (*FontRecorderSpillWriteProc)(const uint8_t* data, int32_t length, uint32_t offset, void* client);
typedef int (*FontRecorderSpillReadProc)(uint8_t* buffer, int32_t length, uint32_t offset, void* client);

// The arena size from which glyph sharing and the further spilling steps are allowed.
constexpr uint32_t kFontRecorderLargeArena = 45000;

// A new recorder in *out (null on failure) that lives in the arenaSize bytes at arena (the
// client's until it closes the recorder), spills through the two store procedures (both null:
// no spilling) and writes through output.
[[nodiscard]] int FontRecorderOpen(FontRecorder** out, void* arena, uint32_t arenaSize,
                                   FontRecorderSpillWriteProc spillWrite,
                                   FontRecorderSpillReadProc spillRead, FontRecorderOutputProc output, void* client);
// Selects (by font ID, at most 254 characters count) or creates the physical font and, within
// it, the logical font that spec describes; *logicalFont receives its number. A new physical
// font takes the alignment zones, blue fuzz and scale and standard stems its information
// gives; whatever is left at 0 is found by outlining the reference characters "O", "H", "x",
// "v", "o", "7", "0" and "n" that the lookup procedure (may be null) supplies.
[[nodiscard]] int FontRecorderSetFont(FontRecorder* recorder, const char* fontId, const FontLogicalSpec* spec,
                                      FontRecorderInfoProc info, FontRecorderLookupProc lookup,
                                      FontRecorderOutlineProc outline, int* logicalFont);
// Records a character of the current font: code (16-bit), the client's data for the outline
// procedure and the ASCII code (0 for none). A code recorded before with the same ASCII code
// is kept as it was.
[[nodiscard]] int FontRecorderAddChar(FontRecorder* recorder, uint16_t code, const void* charData, uint8_t ascii);
// The drawing calls, valid only inside a character outline procedure (else kFrBadState).
int FontRecorderMoveTo(FontRecorder* recorder, int32_t x, int32_t y);
int FontRecorderLineTo(FontRecorder* recorder, int32_t x, int32_t y);
int FontRecorderQuadTo(FontRecorder* recorder, int32_t cx, int32_t cy, int32_t x, int32_t y);
int FontRecorderCurveTo(FontRecorder* recorder, int32_t c1x, int32_t c1y, int32_t c2x, int32_t c2y, int32_t x,
                        int32_t y);
// Records the image of the character and pixel size asked for, valid only inside the image
// procedure (else kFrBadState); no bits records nothing.
[[nodiscard]] int FontRecorderAddBitmap(FontRecorder* recorder, const FontRecorderBitmap* bitmap, const uint8_t* bits);
// Writes the resource through the output procedure.
[[nodiscard]] int FontRecorderFinish(FontRecorder* recorder);
// Ends the recorder; its arena is the client's again. Closing null is harmless.
int FontRecorderClose(FontRecorder* recorder);
