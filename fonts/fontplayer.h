// The font resource player: reads portable font resources (fonts/pfrformat.h), as the font
// recorder writes them or as they arrive inside a presentation from outside, and turns their
// characters into black-and-white pixel runs or outlines.
//
// Conventions: every operation takes the player first and returns 0 or a FontPlayerResult.
// Everything in a resource is untrusted: opening checks the header, the directory, every
// logical and physical font record and every character's glyph program extent against the
// resource's bytes, and a glyph program is decoded with a bounds check before every read, so a
// damaged resource is refused with kFpBadResource (or a character with kFpBadGlyph), never read
// past its end; records read again later are checked again. An in-memory resource must stay
// in place until the player is closed.
//
// Coordinates: glyph outlines are in outline units, y up. Pen positions and output are in 16.16
// device pixels with y growing downwards: a glyph point (u, v) of a font whose composed matrix
// is (xx, xy, yx, yy) (pixels per em, 16.16) lands at x + (xx u + yx v) / res, y - (xy u + yy v)
// / res. The composed matrix is the output matrix times the font's matrix, for outline output
// the output matrix alone. A pixel belongs to a glyph when its centre lies inside the outline
// (non-zero winding).
#pragma once

#include <cstdint>

enum FontPlayerResult : int {
    kFpOk = 0,
    kFpBadState = 1,      // not an open player, or the font or output is not set
    kFpNoMemory = 2,
    kFpReadFailed = 3,    // a reader returned non-zero
    kFpBadResource = 4,   // not a portable font resource, or its structure does not hold
    kFpBadFont = 5,       // font number out of range
    kFpStopped = 6,       // an enumeration callback asked to stop
    kFpNoChar = 7,        // character not in the font
    kFpBadOutputKind = 8, // output kind not 1, 2 or 4
    kFpBadStyle = 9,      // a style is not 0, 1 or 2
    kFpBadJoin = 10,      // a stroked style's line join is not 0, 1 or 2
    kFpBadResourceIndex = 11,
    kFpNoFontName = 12,   // no font carries the font id string
    kFpNoDerivedSlot = 13, // 32 derived fonts exist already
    kFpBadDepth = 14,     // grey output with bits per pixel outside 1 to 8
    kFpBadGlyph = 15,     // a character's glyph program is damaged
};

struct FontPlayer;

// Reads count bytes (at most 32767) at offset of the resource into destination; 0 on success.
typedef int (*FontPlayerReader)(uint8_t* destination, uint32_t count, uint32_t offset, void* user);

// The same with the resource's own data before the user data, so that one reader serves
// several resources.
typedef int (*FontPlayerResourceReader)(uint8_t* destination, uint32_t count, uint32_t offset, void* data, void* user);

enum FontResourceKind : uint16_t { kFpSourceReader = 0, kFpSourceResourceReader = 1, kFpSourceMemory = 2 };

struct FontResourceSource {
    uint16_t kind; // FontResourceKind
    union {
        FontPlayerReader reader;                 // kFpSourceReader
        FontPlayerResourceReader resourceReader; // kFpSourceResourceReader
    };
    union {
        const uint8_t* base; // kFpSourceMemory: the resource's first byte
        void* data;          // kFpSourceResourceReader: handed to its reader
    };
    uint32_t size; // kFpSourceMemory: the bytes readable at base
};

// The font's fixed values (pointers into the player, valid while it is open and the font is
// current).
struct FontSpecs {
    uint16_t outlineResolution;
    uint16_t metricsResolution;
    const uint8_t* auxData;
    uint32_t auxSize;
    const int16_t* blueValues;
    uint16_t blueCount;
    uint16_t blueFuzz;
    uint16_t blueScale;
    uint16_t stdVerticalStem;
    uint16_t stdHorizontalStem;
    const char* fontId;
    int16_t box[4];            // x min, y min, x max, y max in outline units
    uint16_t charCount;
};

// A logical font's style: 16.16 matrix xx, xy, yx, yy; style 0 plain, 1 stroked, 2 emboldened.
struct FontStyleRecord {
    int32_t matrix[4];
    uint16_t style;
    int16_t thickness;
    uint16_t lineJoin;
    int32_t miterLimit;
};

// Escapement and ink box of a character in outline units.
struct CharMetrics {
    int16_t escapementX;
    int16_t escapementY;
    int16_t box[4];
};

enum FontPlayerOutputKind : uint16_t { kFpOutputBitmap = 1, kFpOutputOutline = 2, kFpOutputGrey = 4 };
// Bits of the outline output's option word.
enum FontPlayerOutlineOptions : uint16_t { kFpReverseContours = 1, kFpReverseOuterContours = 2 };

struct FontPlayerOutputSpec {
    uint16_t kind;
    int32_t matrix[4]; // pixels per em, 16.16: xx, xy, yx, yy
    // Bitmap output: the bitmap's top-left pixel (x in the low, y in the high 16 bits) and its
    // size (width low, height high), then the runs of set pixels of each row, then the close.
    void (*openBitmap)(uint32_t position, uint32_t size, void* user);
    void (*setRun)(int32_t row, int32_t first, int32_t end, void* user);
    void (*closeBitmap)(void* user);
    // Bitmap and grey output: the pixels that may be drawn, left, top, right and bottom (right
    // and bottom exclusive), all 0 for no clipping. Characters wholly outside it only advance
    // the pen, and a horizontal line of text above or below it is not drawn at all (the pen
    // stays); bitmaps through a cache come whole, for the caller to clip.
    int16_t clip[4];
    // Bitmap output through a character bitmap cache: a cached bitmap's top-left pixel (x low,
    // y high) and size (width low, height high), and its rows in the cache's format.
    void (*putCachedBitmap)(uint32_t position, uint32_t size, const uint8_t* rows, void* user);
    // Grey output of 2 to 8 bits per pixel: each pixel's covered fraction (in 64ths, under the
    // non-zero rule) as a level 0-255 shifted down to the depth; fully covered pixels come as
    // runs, partly covered ones as grey pixels, at most 8 a call. One bit is bitmap output.
    uint16_t bitsPerPixel;
    void (*setGreyPixels)(int32_t row, int32_t first, int32_t count, const uint8_t* values, void* user);
    // Outline output, in 16.16 device units: each contour a move, lines and curves, the last of
    // which ends on the contour's start, then the close. The option word (none: 0) may ask for
    // contours the other way round: every contour, the outer ones, or with both bits the holes.
    const uint16_t* options;
    void (*moveTo)(int32_t x, int32_t y, void* user);
    void (*lineTo)(int32_t x, int32_t y, void* user);
    void (*curveTo)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, void* user);
    void (*closeContour)(void* user);
    // Outline output of a glyph with hints, before its contours: each vertical stem (its left
    // and right edge, x in 16.16 device units) and each horizontal stem (its lower and upper
    // edge, y in 16.16 device units), in the order the glyph lists them. Only for a font matrix
    // and output matrix without rotation or shear.
    void (*verticalStem)(int32_t edge1, int32_t edge2, void* user);
    void (*horizontalStem)(int32_t edge1, int32_t edge2, void* user);
};

struct CharBitmapCache;

// Grants the player its memory: asked once with the least size that works (every record and
// glyph program then read as it is used), a comfortable size (font records resident, glyph
// programs read as characters are drawn) and the size that keeps every section resident;
// answers a block of at least the least size and its size in *granted. The player lays its
// context and all its tables into that block and allocates nothing else; the caller keeps the
// block until it is done with the player.
typedef void* (*FontPlayerMemory)(uint32_t minimum, uint32_t comfortable, uint32_t full, uint32_t* granted, void* user);

// Opens a player on count resources (each checked whole; the first failure is returned). The
// user data goes back to the readers, the memory procedure and the callbacks. With a cache
// (emptied here), bitmap and grey output go through it. The crossing hint (0: 600) sizes the
// scan converters' crossing tables. Without a memory procedure the player takes a block of the
// full size itself, freed by FontPlayerClose; with one a block too small fails with
// kFpNoMemory and the block then holds no open player.
[[nodiscard]] int FontPlayerOpen(FontPlayer** out, CharBitmapCache* cache, uint16_t crossingHint, uint16_t count,
                                 const FontResourceSource* sources, FontPlayerMemory memory, void* user);
// FontPlayerOpen over one resource read through a reader.
[[nodiscard]] int FontPlayerOpenSingle(FontPlayer** out, CharBitmapCache* cache, uint16_t crossingHint,
                                       FontPlayerReader reader, FontPlayerMemory memory, void* user);
// Ends the player: its block then holds no open player (a block the player took itself is
// freed). Closing null is harmless.
void FontPlayerClose(FontPlayer* player);
// True when the pointer is no open player.
bool FontPlayerIsInvalid(const FontPlayer* player);
// Restricts fonts to one resource (-1: all of them, numbered in resource order).
int FontPlayerSelectResource(FontPlayer* player, int index);
// Logical fonts in scope (0 for an invalid player).
int FontPlayerGetFontCount(const FontPlayer* player);
// Makes a font current. Setting the font that is current already (also after selecting a
// resource) keeps its record as it stands, style included.
int FontPlayerSetFont(FontPlayer* player, int font);
int FontPlayerGetFontSpecs(FontPlayer* player, uint16_t* physicalId, FontSpecs* specs, FontStyleRecord* style);
// Calls back for every character code of the current font in ascending order; a non-zero answer
// stops the enumeration with kFpStopped.
int FontPlayerListChars(FontPlayer* player, int (*callback)(FontPlayer*, uint16_t code, void* user));
int FontPlayerGetCharMetrics(FontPlayer* player, uint16_t code, CharMetrics* metrics);
int FontPlayerSetOutputSpec(FontPlayer* player, const FontPlayerOutputSpec* spec);
// Replaces the current font's style (matrix, plain, stroked or emboldened; thickness in outline
// units) until another font is set; the bitmaps of the character cache are dropped, since they
// were drawn at the old style.
int FontPlayerSetFontStyle(FontPlayer* player, const FontStyleRecord* style);
// Renders a character with its origin at (*x, *y) and advances them by its escapement.
int FontPlayerRenderChar(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y);
// Advances (*x, *y) by a character's escapement without drawing it; a character in the cache
// at this size advances by its cached escapement, as it does when drawn.
int FontPlayerGetCharAdvance(FontPlayer* player, uint16_t code, int32_t* x, int32_t* y);
// The box of a character's outline at the output's size (curves by their control points), as
// 16.16 pixels from the pen, y down: left, top, right, bottom; all 0 for an empty glyph.
int FontPlayerGetCharBox(FontPlayer* player, uint16_t code, int32_t box[4]);
// A distance in outline units (y up) as 16.16 pixels at the output's size (y down), as the pen
// would move by it.
int FontPlayerTransformVector(FontPlayer* player, int32_t dx, int32_t dy, int32_t* x, int32_t* y);

// Flags of the string operations: 16-bit codes (else 8-bit); the pen rounded to a whole pixel
// across, upright, after each character.
enum FontPlayerStringFlags : int { kFpString16 = 1, kFpStringRoundX = 2, kFpStringRoundY = 4 };
// Renders (measures) the codes (length 0: up to a zero code) one after the other; the first
// failure is returned.
int FontPlayerRenderString(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y);
int FontPlayerGetStringAdvance(FontPlayer* player, int flags, const void* codes, int length, int32_t* x, int32_t* y);

// ---- Derived fonts ----
//
// A derived font is the outlines of every physical font carrying a font id string (a code
// that several have is drawn from the one entered last), drawn at a style of the caller's: its
// matrix (pixels per em, 16.16, y up as for logical fonts), plain, stroked or emboldened (the
// thickness given at size pixels per em). Its box and character count span all those fonts.
// At most 32 live; numbers follow the logical fonts and select them with FontPlayerSetFont.
int FontPlayerCreateDerivedFont(FontPlayer* player, const char* fontId, uint16_t size, const FontStyleRecord* style,
                                int* number);
// kFpBadFont for a number that is no live derived font; deleting the current font leaves none
// current.
int FontPlayerDeleteDerivedFont(FontPlayer* player, int number);
int FontPlayerGetDerivedFontCount(const FontPlayer* player);
// The number of the index-th live derived font, oldest first; -1 past the last.
int FontPlayerGetDerivedFont(const FontPlayer* player, int index);

// ---- Character bitmap cache ----
//
// Rendered character bitmaps kept in a caller's block, keyed by font and code, and drawn again
// from there at the same output matrix through the put-cached-bitmap callback. Rows are in the
// cache's format: pixels most significant bit first at the output's depth, ink bits one (or
// zero), rows padded to the alignment, the top row first (or last). A size is cached when the
// block holds at least the minimum count of its largest bitmaps; the least recently drawn
// characters make room for new ones.

// Lays a cache into a block of size bytes (at least 580), which the caller keeps until every
// player using it is gone; *out is null for a smaller block.
void FontPlayerInitCache(CharBitmapCache** out, uint32_t size, void* block);
// The cache's format: enabled, minimum count, ink is one, row alignment in bytes, top row
// first; -1 for any but the first keeps its default (4, 1, 4, 1). A change of the row layout
// empties the cache. Nothing happens without a cache.
int FontPlayerSetCacheFormat(FontPlayer* player, int enabled, int minimumCount, int inkIsOne, int alignment,
                             int topFirst);
// The cache entry of a character of the current font at the current output: found and made
// the most recently drawn, or rendered into the cache as drawing it would. Null without a
// cache, for outline output, a size the cache does not take, a missing character or a bitmap
// that does not fit. The entry stays valid until the cache next changes.
struct CacheEntry;
const CacheEntry* CacheLookUp(FontPlayer* player, uint16_t code);
