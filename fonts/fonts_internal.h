// What only the files of the font manager share: the font list's block and counters, its
// low-level operations, the default font, the sources that fill the list and the table of open
// font instances.
#pragma once

#include "fonts/fontmanager.h"
#include "foundation/look3d.h"
#include "foundation/mem.h"
#include "platform/gdi/dcscope.h"
#include "platform/gdi/gdi.h"

// Resource strings of the font manager.
enum : UINT {
    IDS_FM_CAPTION = 25118,         // caption of the start-up messages
    IDS_FM_NO_TEXT_FONT = 25119,    // no text font is installed
    IDS_FM_NO_DEFAULT_FONT = 25120, // no font can be the default
    IDS_FM_NO_FONTS_DIR = 25121,    // the fonts folder is missing
    IDB_FM_FONT_TYPES = 25123,      // type icons of list items: 20 x 12 cells, GDI at 0, Type 1 at 20
    IDS_FM_UNVERIFIED_PREFIX = 25124, // before the name of a font not verified
    IDS_FM_LISTED_NAME_FIRST = 25248,
    IDS_FM_LISTED_NAME_LAST = 25324,
};

// Roles of the built-in fonts that unknown described faces map to.
enum FMBuiltinRole : int {
    kFMBuiltinLightSans,
    kFMBuiltinSans,
    kFMBuiltinBlackSans,
    kFMBuiltinSerif,
    kFMBuiltinModern,
    kFMBuiltinScript,
    kFMBuiltinDecorative,
    kFMBuiltinCount
};

constexpr int kFMSlotCount = 20;
constexpr int32_t kFMMaxKernPairs = 8187;

// Flags of an open font instance.
constexpr uint32_t kFMInstInUse = 0x001;
constexpr uint32_t kFMInstOwnContext = 0x002;  // the instance owns its information context
constexpr uint32_t kFMInstMetrics = 0x004;     // text metrics loaded
constexpr uint32_t kFMInstWidths = 0x008;      // widths of codes first..last loaded
constexpr uint32_t kFMInstKerning = 0x010;     // kerning pairs loaded (perhaps none)
constexpr uint32_t kFMInstKernSorted = 0x020;  // pairs in key order: binary search
constexpr uint32_t kFMInstTextOutput = 0x080;  // a rotation with uniform scale: text output
constexpr uint32_t kFMInstSeparation = 0x100;  // opened with the separation flag
constexpr uint32_t kFMInstDescribed = 0x200;   // opened from a font description

// One kerning pair as the system hands it out (amount in device units of the context).
struct FMKernPair {
    uint16_t first;
    uint16_t second;
    int32_t amount;
};
static_assert(sizeof(FMKernPair) == 8 && sizeof(KERNINGPAIR) == 8, "kerning pair layout");

// The mapping of a caller's context when an instance was first opened on it.
struct FMContextMapping {
    SIZE windowExt;
    SIZE viewportExt;
    POINT windowOrg;
    POINT viewportOrg;
};

// One slot of the open-font table.
struct FMFontInstance {
    uint32_t flags;          // kFMInst...
    int32_t useCount;        // users of an own-context instance; 1 on a caller's context
    FontNumber font;
    uint32_t style;          // as opened; caps mode 3 for small caps
    int32_t source;
    int32_t deviceSize;      // font height in device units, 1 to 32767, after style reductions
    AffineMatrix matrix;     // the caller's, translation included
    AffineMatrix residual;   // base angle, then the matrix, then 1/scale; no translation
    double scale;
    double inverseScale;
    Angle baseAngle;         // remainder modulo a full turn
    int32_t widths[256];     // world units by code
    MemHandle glyphCache[256];
    int32_t kernCount;
    MemHandle kernBlock;
    FMKernPair* kernPairs;   // the locked block
    ScaledDC* sdc;
    TEXTMETRIC metrics;
    POINT baselineOffset;    // text units, y up
    HFONT secondFont;        // the same logical font, for other contexts
    HFONT unitFont;          // type manager faces only: height -1
    HFONT previousFont;      // put back into the context at close
    HFONT instanceFont;      // selected into the context
    FMFontDescription description;
    FMContextMapping mapping;
    Angle totalAngle;        // matrix angle + base angle, remainder modulo a full turn
    int32_t worldSize;       // requested size x scale, rounded
    int32_t requestedSize;
    FontHandle companion;    // small-caps companion or 0
    uint32_t stamp;          // least recently used: smallest stamp
};

// The font list and the module state of the font manager (process-wide).
struct FMState {
    int useCount = 0;
    MemHandle listBlock = 0;
    int total = 0;
    int textCount = 0;
    int symbolCount = 0;
    FontNumber defaultFont = -1;
    uint32_t defaultStyle = 0;
    bool nominalWidth = false; // explicit widths are derived while this is off
    // The fonts that stand in for unknown described faces, one per role (FMBuiltinRole).
    struct {
        FontNumber font;
        uint32_t styleMask;
    } builtins[kFMBuiltinCount] = {};
    FMFontInstance slots[kFMSlotCount] = {};
    uint32_t stampCounter = 0;
    AffineMatrix identity = {1, 0, 0, 0, 1, 0}; // for opens without a matrix
    BtnCache buttonCache = 0;                   // the type icons of the font list controls
};
FMState& fmState();

// The sources that fill the list at start-up and refresh. The font manager runs the GDI source
// and then the type manager source; tests put their own in place.
struct FMListSources {
    int (*enumGdiFonts)(ScaledDC* sdc);
    int (*enumAtmFamilies)();
};
// Installs sources; null restores FMEnumGdiFonts and FMEnumAtmFamilies.
void FMSetListSources(const FMListSources* sources);
const FMListSources& fmListSources();

// Counters to 0 (the block is kept for reuse).
void FMResetFontList();
// Counters to 0 and the block freed. Returns 1, 0 when the block could not be freed.
int FMFreeFontList();
// The entry array, null when there is none or it cannot be locked; pair with FMUnlockFontList.
FMListEntry* FMLockFontList();
void FMUnlockFontList();

// Adds a face or merges it into the entry of the same name (ignoring case): text and symbol
// flags and the double-byte flag are added, a type manager face takes the entry over and adds
// its style bits, and the validity becomes the candidate's. Returns 1, 0 when the list cannot
// grow (the entries already listed stay).
int FMAddListEntry(LPCSTR faceName, LPCSTR secondName, uint32_t styleMask, int symbol, int dbcs,
                   int32_t source, int32_t validity);

// The GDI source: every TrueType face of the context with the styles it has.
int FMEnumGdiFonts(ScaledDC* sdc);
// The type manager source. This system has no separate type manager (the graphics device
// interface lists Type 1 faces itself), so it adds nothing and returns 1.
int FMEnumAtmFamilies();

// Every entry's validity to 2. Returns 1, 0 when the list cannot be locked.
int FMMarkFontsUnverified();
// Checks each entry still unverified against the face the graphics device interface selects
// for it on the display; a match makes it valid again. Returns 1, 0 when the display context
// cannot be made.
int FMVerifyFonts();

// ---------------------------------------------------------------------------------------------
// Open-font table

// The slot of an open handle, null for a handle outside 1..20 or a slot not in use.
FMFontInstance* FMInstanceOf(FontHandle handle);
// Frees the slot's kerning pairs and cached glyph paths.
void FMReleaseSlotCaches(FMFontInstance* slot);
// Every slot zeroed and the stamp counter 0; nothing is freed (start-up).
void FMResetFontTable();
// Every slot's caches freed, then every slot zeroed (last stop).
void FMFreeFontTable();
// Frees the caches of every slot not in use and zeroes it. Returns 1 when all 20 were emptied.
int FMEmptyUnusedSlots();
// Reads the text metrics of an instance from its context when not yet loaded. 0 on failure.
int FMLoadTextMetrics(FMFontInstance* slot);

// Small caps draw and measure these in the companion instance.
inline bool FMIsLowerAsciiLetter(uint16_t code)
{
    return code >= 'a' && code <= 'z';
}

// The single-character upper-casing of code page 1252; codes above 255 stay as they are.
uint16_t FMUpperChar(uint16_t code);

// ---------------------------------------------------------------------------------------------
// Font descriptions

// Looks up the seven built-in fonts by their file names; a name that is not a face of the list
// gets the default font and its style mask. Returns 1.
int FMResolveBuiltinFonts();

// ---------------------------------------------------------------------------------------------
// Instance fonts

// The device context of the instance's scaled context, null when it has none. A query or a
// drawing selects the instance's font there with a DcSelect and puts back what was selected:
// another instance opened later on the same context may have its own font there.
HDC FMInstanceDC(const FMFontInstance& slot);

// The linear map from a glyph in world units of the instance's context (y up from the
// baseline) to device pixels (y down): the glyph turned so that its up is the world's up, then
// the residual matrix, then the context's world-to-device scaling. No translation.
AffineMatrix FMGlyphToDevice(const FMFontInstance& slot);

// ---------------------------------------------------------------------------------------------
// Glyph outlines. A glyph path is a count, points (x, y, y up) and one node-type byte per point
// with the node kinds of the curve layer (foundation/crv.h): cubic curves only, every sub-path
// closed. The arrays come from malloc/realloc; the caller frees them with free().

// A node count a glyph path never exceeds (its block stores the count in 16 bits).
constexpr int kFMMaxGlyphNodes = 65535;

// Builds a glyph path node by node, holding up to ten nodes back so that a move-to that follows
// a move-to replaces it.
struct FMPathBuilder {
    POINT* points = nullptr;
    BYTE* types = nullptr;
    int count = 0;              // nodes in the arrays
    POINT batchPoints[10] = {};
    BYTE batchTypes[10] = {};
    int batchCount = 0;
    bool lastIsMove = false;
    POINT last = {-16000, -16000};
};

// Adds one node, or with no point flushes the batch into the arrays. 0 when memory runs out or
// the path would exceed kFMMaxGlyphNodes nodes.
int FMPathAppendNode(FMPathBuilder* builder, const POINT* point, BYTE type);
// Frees the builder's arrays.
void FMPathDiscard(FMPathBuilder* builder);
// Marks the nodes whose neighbouring segments meet within 15 degrees smooth and sets the close
// flag on the first and last node of each closed sub-path. 0 only for a null array.
int FMMarkSmoothNodes(const POINT* points, BYTE* types, int count);
// Converts a native outline (polygons of lines and quadratic splines in 16.16 device units) to a
// glyph path with cubic curves. 0 for a damaged outline or when memory runs out.
int FMConvertNativeOutline(const BYTE* buffer, DWORD size, POINT** points, BYTE** types, int* count);
// The outline of a character of the font selected into the device context. A blank glyph gives
// 1 with null arrays and count 0.
int FMGetTrueTypeGlyphPath(HDC hdc, UINT code, POINT** points, BYTE** types, int* count);
// Fills a glyph path as polygons with the alternate rule, through the matrix moved by (x, y),
// in the world units of the context. 1 on success (also when nothing is left to fill).
int FMFillGlyphPath(ScaledDC* sdc, int x, int y, const POINT* points, const BYTE* types,
                    int count, const AffineMatrix* matrix);

// ---------------------------------------------------------------------------------------------
// Type 1 faces through the type manager (glyphoutline.cpp, atmdraw.cpp)

struct AtmFixedMatrix;

// The matrix in the type manager's fixed form: the linear part x 65536 truncated, the translation
// / 254 truncated; with flip the second and fourth values are negated (y-up outlines into y-down
// device space).
void FMMatrixToAtm(const AffineMatrix* matrix, AtmFixedMatrix* out, int flip);
// The outline of a character (its low 8 bits) of the type manager's font on the context, through
// the matrix, as a glyph path (y up). 1 when the type manager reported success; null arrays and
// count 0 for a character without outline.
int FMGetAtmGlyphPath(HDC hdc, UINT code, POINT** points, BYTE** types, int* count, const AffineMatrix* matrix);
// 1 when the character's outline has at least one element (identity matrix).
int FMAtmGlyphHasOutline(ScaledDC* sdc, UINT code);
// Draws a run of a type manager instance (open-font index 0..19): text output for a plain brush
// and an unturned uniform scale on a raster device, else glyph by glyph, as the type manager's
// bitmaps or, above 32768 bytes of bitmap, as filled outlines. 1 when every character was drawn.
int FMDrawAtmChars(int index, const uint16_t* codes, int count, const POINT* positions);
// Draws characters as one monochrome bitmap of the type manager with the glyph origin at the
// device point, through the brush (inverted with mix mode R2_NOTCOPYPEN). 1 on success.
int FMDrawAtmCharBitmap(int index, int x, int y, const uint16_t* codes, int count, const AtmFixedMatrix* matrix);
// Results of FMGetAtmGlyphBitmap.
enum FMAtmBitmapResult : int { kFMAtmBitmapFailed = -1, kFMAtmBitmapTooLarge = 0, kFMAtmBitmapMade = 1 };
// The glyph bitmap of a character (its low byte) of a type manager instance (open-font index
// 0..19) through the matrix at a size, drawn by the type manager: rows top first, 16-bit
// padded, 1 = ink; the box (left, top, right, bottom) about the glyph origin, y up. The block is
// the caller's. kFMAtmBitmapTooLarge (nothing made) above size 500 or 32768 bytes of bitmap.
int FMGetAtmGlyphBitmap(int index, BYTE character, const AffineMatrix& matrix, int32_t size, RECT* box,
                        MemHandle* block, void** bits, DWORD* bytes);
// The brush selected into the context, read by swapping the white stock brush in and out.
// False only when the brush cannot be put back.
bool FMReadBrush(HDC hdc, LOGBRUSH* brush);
// The superscript or subscript shift of an instance in world units, turned with the text.
POINT FMBaselineShift(const FMFontInstance& slot);
// GDI text output of the codes within first..last in runs on one baseline, in the colour.
bool FMDrawTextRuns(FMFontInstance& slot, int count, const uint16_t* codes, const POINT* positions,
                    COLORREF colour, uint16_t first, uint16_t last);
// Raster operations that paint the brush, or the inverted brush, where a monochrome source is black.
constexpr DWORD kFMRopPaintBrush = 0x00B8074A;
constexpr DWORD kFMRopPaintInverted = 0x008B0666;

// ---------------------------------------------------------------------------------------------
// Glyph bitmap rasteriser and its cache of up to 400 bitmaps (process-wide, from start-up to
// stop). Bitmaps have 16-bit aligned rows, most significant bit first, 1 = white, 0 = ink.

constexpr int kFMGlyphCacheSize = 400;
constexpr int kFMMaxGlyphBitmapSide = 2000;  // pixels
constexpr int kFMMaxGlyphBitmapBytes = 16000;

int FMInitGlyphCache();
int FMFreeGlyphCache();
// The number of bitmaps in the cache.
int FMGlyphCacheCount();
// Renders the instance's character into the shared work bitmap, from the cache when it is
// there: width and height in pixels, left and top the device position of its first column and
// row relative to the glyph origin (top y up). 0 when the glyph is too large, has no path or
// memory runs out; the outs are written only on success and stay valid until the next call.
int FMRasteriseGlyph(ScaledDC* sdc, FMFontInstance* slot, uint16_t code, int* width, int* height,
                     int* left, int* top, const BYTE** bits);
// Draws the work bitmap with the glyph origin at the logical point: white keeps the
// destination, ink paints the brush (the inverted brush with mix mode R2_NOTCOPYPEN).
int FMBlitGlyphBitmap(ScaledDC* sdc, int x, int y);
