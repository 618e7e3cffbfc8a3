// The path geometry under the output pipeline: paths drawn with their fills, outlines and text
// on a device context, and the exact geometry the pipeline and the metafile code need (polygon
// conversion, boolean clipping in double precision, welding, subtraction of covered areas).
//
// Paths are three arguments: points (signed 32-bit world units, y up), one node-type byte per
// point (foundation/crv.h: kind in bits 7-6, close flag 0x08 on the first and last node of a
// closed subpath, 0x04 a joint mark, bits 5-4 smooth nodes, 0x02 on a move node starts a new
// polygon group) and a node count.
//
// Conventions: geometry operations return 1 for success and 0 for failure, report nothing to
// the user and free their own temporary blocks on every path. Callbacks return non-zero to go
// on. Everything runs on the user-interface thread: the work buffers, the drawn-bounds pointer
// and the clip grid are module-wide and not locked. Untrusted geometry is bounded: every
// conversion works within fixed point limits and leaves out or refuses what does not fit.
#pragma once

#include "fills/fillrecords.h"
#include "fonts/fontmanager.h"
#include "foundation/affine.h"
#include "foundation/scaleddc.h"
#include "foundation/worldrect.h"
#include "platform/gdi/gdi.h"
#include "platform/system/types.h"

#include <cstdint>

struct ColorContext;
struct ImgImage;
struct ImgPaintContext;

// ---------------------------------------------------------------------------------------------
// Limits and node-type values the geometry writes (gdustartup.cpp, gdupolygon.cpp)

enum : int {
    GduMaxPolygonPoints = 12000, // points of all polygons of one conversion
    GduMaxPolygonCount = 4000,   // polygons of one conversion (counts end with a 0)
    GduMaxWorkingPoints = 8000,  // the polygon being built
    GduMaxCurvePolygonPoints = 4000,
    GduClipWorkPoints = 1000,    // device points of one clip region
};

enum : BYTE {
    GduNodeMove = 0x0C,    // move with the close flag and the joint mark
    GduNodeLine = 0x44,
    GduNodeControl = 0xC0,
    GduNodeCurveEnd = 0x84,
    GduNodeClose = 0x08,
    GduNodeJoint = 0x04,
    GduNodeNewGroup = 0x02,
};

// Device technologies as the geometry sees them: 11 counts as a raster printer.
int GduDeviceTechnology(HDC dc);

// ---------------------------------------------------------------------------------------------
// Output helper library and path splitting (gdustartup.cpp, gdusplit.cpp)

// Starts the library (first call): memory level, font manager, halftone brush, settings, screen
// palette and the five work buffers. Nested calls only count. 1, or 0 with nothing kept.
[[nodiscard]] int GduStartup();
// Ends one use; the last releases everything in reverse. Returns 1.
int GduShutdown();
// The use count (0 while stopped).
int GduUseCount();
// Settings read at start-up: "FontRasterizer" (default 1) and "UseClippingForFills" (3).
int GduFontRasterizer();
int GduClippingForFills();
// The halftone pattern brush of fill type 6 (null while stopped).
HBRUSH GduHalftoneBrush();
// The print factor (4 after start-up); the print layout multiplies by it.
int GduGetPrintFactor();
void GduSetPrintFactor(int factor);

// TRUE when any node has the close flag.
BOOL GduPathHasCloseFlag(const BYTE* types, int count);
// TRUE when a subpath does not end closed; FALSE for a path without a move node.
BOOL GduPathHasOpenSubpath(const BYTE* types, int count);
// Copies the path closing every subpath that lacks the close flag with a 0x48 node back to its
// start; runs of moves collapse to their last, a trailing move is dropped. The output needs room
// for count plus one node per subpath. *outCount receives the nodes written. Returns 1.
int GduCloseSubpaths(const POINT* points, const BYTE* types, int count, POINT* outPoints,
                     BYTE* outTypes, int* outCount);
// Nodes from the move at the start of the array up to, not including, the next move.
int GduSubpathLength(const BYTE* types, int count, int* length);

typedef int(CALLBACK* GduPieceProc)(const POINT* points, const BYTE* types, int count, void* userData);

// A slab between two lines: axis 1 between y = low and y = high, axis 2 between x = low and high.
struct GduSlab {
    int32_t low;
    int32_t high;
    int32_t axis;
};

// Cuts the closed area of the path into slabs until every piece holds at most limit nodes and
// hands each piece to proc. 0 when a block cannot be had, a cut fails or proc answers 0.
[[nodiscard]] int GduSplitPath(const POINT* points, const BYTE* types, int count, int limit,
                               GduPieceProc proc, void* userData);
// The part of the path's closed subpaths inside the slab; counts outside 1..8191 are refused.
// Output room: GduMaxBandPoints.
[[nodiscard]] int GduClipPathToSlab(const POINT* points, const BYTE* types, int count,
                                    POINT* outPoints, BYTE* outTypes, int* outCount,
                                    const GduSlab* slab);
// Cuts the path along its subpaths into pieces of at most limit nodes (outlines).
[[nodiscard]] int GduSplitSubpaths(const POINT* points, const BYTE* types, int count, int limit,
                                   const OutlineRecord* outline, GduPieceProc proc, void* userData);

// ---------------------------------------------------------------------------------------------
// Drawing context and path-to-polygon conversion (gdupolygon.cpp)

// The tile procedure of pattern and texture fills: draws the tile object into sdc; 0 stops.
typedef int(CALLBACK* GduTileProc)(const FillRecord* fill, ScaledDC* sdc, MemHandle object, void* data);
typedef int(CALLBACK* GduPrintHook)(void* data);

// The pipeline stage whose clip path a complex fill may use instead of a GDI region. The display
// sink fills the record in; pushPathClip and popClip answer the pipeline's result (0 success).
struct GduClipState {
    void* stage;
    int (*isClipPathOnDevice)(void* stage);
    int (*pushPathClip)(void* stage, int count, const POINT* points, const BYTE* types);
    int (*popClip)(void* stage);
};

// The five hook words of the client: the tile procedure first, its data word last.
struct GduHooks {
    GduTileProc tileProc;
    void* hook2;
    void* hook3;
    void* hook4;
    void* tileData;
};

// The client block of every sink that draws on a device context.
struct GduDrawContext {
    ScaledDC* dc;
    int32_t outlineMode;            // 1 joins, caps and the stretched nib; 0 segments alone
    int32_t emulatePostScriptFills; // 1 on printers
    int32_t printerFlag;
    ColorContext* colorContext;
    int32_t banded;
    WorldRect bandRect;
    int32_t flattenLevel;           // 1 finest; each step above halves the curve segments
    int32_t miterLimit;             // millionths of a degree
    int32_t fillClipping;           // the "UseClippingForFills" bits
    int32_t fountainSteps;          // default steps of a fountain whose record says 0
    int32_t printerKind;
    int32_t polyFillMode;           // ALTERNATE or WINDING
    int32_t greekThreshold;         // device pixels; 0 never greeks
    int32_t paletteMode;            // 2 asks for palette-relative colours
    GduPrintHook printHook;
    void* printHookData;
    int32_t textOutlineFlag;
    int32_t imageFlag;
    GduHooks hooks;
    GduClipState* clipState;
};

enum : int32_t { GduDefaultMiterLimit = 45000000, GduDefaultFountainSteps = 50 };

// Zeroes the record and sets the defaults; 0 for a null context, else 1.
int GduInitDrawContext(GduDrawContext* context, ScaledDC* sdc, ColorContext* colorContext);
// Returns 1.
int GduCheckDrawContext(GduDrawContext* context);

// Converts a path into polygons in the module's buffers (valid until the next conversion):
// *outPoints the points polygon after polygon, *outCounts the point counts ended by 0, the
// totals, and (optional) the polygon count of each group. The polygon count is 0 when no
// subpath is marked closed. Never fails; what does not fit is flattened more coarsely or left
// out. Returns 1 (0 only while the library is stopped).
int GduPathToPolygons(GduDrawContext* context, const BYTE* types, const POINT* points, int count,
                      const POINT** outPoints, const INT** outCounts, int* outPointTotal,
                      int* outPolygonCount, const INT** outGroups, int* outGroupCount);
// Flattens a cubic curve (four points) into steps + 1 points (out needs 33); returns steps.
// The step count follows the curve's extent on sdc's device, or in world units for null.
int GduFlattenCurve(const ScaledDC* sdc, const POINT* curve, POINT* out, int flattenLevel);
// Draws a polygon list with the selected brush and pen after a visibility test. 1 when nothing
// needed drawing, else the GDI result.
int GduDrawPolygons(GduDrawContext* context, const POINT* points, const INT* counts,
                    int polygonCount, int pointTotal);
// Draws an open polyline with the selected pen; fewer than 2 points return 1.
int GduDrawPolyline(ScaledDC* sdc, const POINT* points, int count);
// Bounds of points ordered for the device's clip tests.
void GduPolygonBounds(const ScaledDC* sdc, const POINT* points, int count, WorldRect* out);
// Adds a rectangle to the drawn bounds when somebody asks for them.
void GduAddDrawnBounds(const WorldRect* rect);
// Points the drawn bounds at rect (null: nobody asks); returns the previous pointer.
WorldRect* GduSetDrawnBounds(WorldRect* rect);
// World length of n device pixels along x (y): at least 1.
int GduDevicePixelWidth(const ScaledDC* sdc, int n);
int GduDevicePixelHeight(const ScaledDC* sdc, int n);

struct GduSavedBuffers;
// Sets the polygon point and count buffers aside for nested drawing; null (nothing changed)
// when memory runs out. Restore puts them back and frees the fresh ones.
GduSavedBuffers* GduSwapOutPolygonBuffers();
void GduRestorePolygonBuffers(GduSavedBuffers* saved);

// ---------------------------------------------------------------------------------------------
// Fill on a device context (gdufill.cpp, gdufountain.cpp)

// Fills the closed subpaths of a path; layout is the rectangle complex fills are laid out over.
// Returns 1 (also when nothing is drawn), or 0 when a drawing step failed.
int GduFillPathOnDC(GduDrawContext* context, int count, const POINT* points, const BYTE* types,
                    const FillRecord* fill, const WorldRect* layout);
// Paints a complex fill (types 2, 7 to 11) over the layout rectangle: copyMode 1 inside a clip,
// else the mask pass (1 first, 0 second). 1, or 0 on failure or for another type.
int GduDrawComplexFill(GduDrawContext* context, const POINT* points, int pointCount,
                       const WorldRect* shapeBounds, const WorldRect* layout,
                       const FillRecord* fill, int copyMode, const INT* counts,
                       int polygonCount, int maskPass);
int GduFillPolygonGroup(GduDrawContext* context, const POINT* points, int pointCount,
                        const FillRecord* fill, const INT* counts, int polygonCount,
                        int copyMode, const WorldRect* shapeBounds, const WorldRect* layout);
// Band procedure of the fountain band generators on metafile devices: fills the band path with
// a solid brush of the RGB colour (userData is the GduDrawContext); non-zero to go on.
int CALLBACK GduFillBandProc(const POINT* points, const BYTE* types, int count, COLORREF rgb,
                             void* userData);
// Fills one polygon with a brush of the colour (the pen as selected); 1 or 0.
int GduFillPolygonWithColor(GduDrawContext* context, const POINT* points, int count,
                            const ColorValue* colour);
// Record size by type (null: the largest, 1668) and a copy of exactly that many bytes.
DWORD GduFillRecordSize(const FillRecord* record);
int GduCopyFillRecord(FillRecord* destination, const FillRecord* source);

// ---------------------------------------------------------------------------------------------
// Fountain fill bands (gdubands.cpp)

// Receives each band of a fountain: path data of closed subpaths (count 0 for an empty band) and
// the band's RGB colour; returns non-zero to go on.
typedef int(CALLBACK* GduBandProc)(const POINT* points, const BYTE* types, int count, COLORREF rgb,
                                   void* userData);

// Cut the path's closed area into the bands of a fountain of their kind (1 linear, 3 conical,
// 2 radial, 4 square) and hand each band to proc, first colour first. bounds (null: the points'
// box) is the fountain's box; defaultSteps stands in for a step count of 0. 1, or 0 for another
// fill type or kind, a path over the count limit (linear 8191 nodes, conical 4095), no memory or
// proc answering 0.
[[nodiscard]] int GduFountainLinear(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                                    int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData);
[[nodiscard]] int GduFountainRadial(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                                    int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData);
[[nodiscard]] int GduFountainConical(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                                     int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData);
[[nodiscard]] int GduFountainSquare(const POINT* points, const BYTE* types, int count, const WorldRect* bounds,
                                    int defaultSteps, const FillRecord* fill, GduBandProc proc, void* userData);

// ---------------------------------------------------------------------------------------------
// Outline rendering (gduoutline.cpp)

// Receives each polygon or polyline of an outline drawn without a device.
typedef int(CALLBACK* GduContourProc)(const POINT* points, int count, void* data);

// Draws the outline of the path on context's device, or with a null context (or a context
// without a device) hands every polygon to proc. Returns 1, or 0 when the pen or brush could not
// be made or a polygon or polyline failed to draw (the rest is still drawn).
int GduDrawOutline(GduDrawContext* context, const BYTE* types, const POINT* points, int count,
                   const OutlineRecord* outline, int flattenLevel, int miterLimit,
                   GduContourProc proc, void* procData);
// Whether the outline must be built from polygons; *width the nib's larger world extent.
int GduOutlineIsThick(const ScaledDC* sdc, const OutlineRecord* outline, LONG* width);
// The margin an outline adds around what it strokes, in world units.
LONG GduOutlineExtent(const OutlineRecord* outline);
// Palette of a device: kind 1 none, 2 from the logical palette, else a colour cube on palette
// devices. The caller deletes it.
HPALETTE GduCreateDevicePalette(HDC dc, int kind, const LOGPALETTE* palette);
int GduDevicePaletteSize(HDC dc);

// ---------------------------------------------------------------------------------------------
// Text output (gdutext.cpp)

// Draws a run of laid-out characters: GDI text for plain fills without an outline, else glyph
// outlines; characters below the greek threshold as boxes. fontSize is the font record's size
// in world units; angles one per character (null: all 0). 1, or 0 when a step failed.
int GduDrawTextOnDC(GduDrawContext* context, FontHandle font, LONG fontSize,
                    const uint16_t* chars, int count, const POINT* positions,
                    const AffineMatrix* matrix, const Angle* angles, const FillRecord* fill,
                    const OutlineRecord* outline, int reserved, const WorldRect* layout,
                    WorldRect* bounds);
// The memory-image sink's variant: GDI text with the given brush, no greeking.
int GduDrawTextOnScaledDC(ScaledDC* sdc, FontHandle font, LONG fontSize, const uint16_t* chars,
                          int count, const POINT* positions, const AffineMatrix* matrix,
                          const Angle* angles, HBRUSH brush);
// Whether a character must be greeked, and its greek box (five points).
int GduIsGreeked(const GduDrawContext* context, LONG fontSize, POINT position,
                 const AffineMatrix* matrix, POINT* box);

// ---------------------------------------------------------------------------------------------
// Shape paths and small helpers (gdushapes.cpp)

// Ellipse, arc, pie or ring as cubic curves; returns the node count, 0 when capacity is too small.
int GduEllipseToPath(LONG cx, LONG cy, LONG width, LONG height, LONG innerWidth, LONG innerHeight,
                     Angle startAngle, Angle endAngle, int keepDirection, int pie, Angle rotation,
                     int capacity, POINT* outPoints, BYTE* outTypes);
// Rectangle (5 nodes) or rounded rectangle (17 nodes) turned about its centre; 0 when too small.
int GduRectToPath(LONG cx, LONG cy, LONG width, LONG height, LONG radius, Angle rotation,
                  int capacity, POINT* outPoints, BYTE* outTypes);
// The closed five-node rectangle; types optional. Returns 1.
int GduRectToPoints(LONG left, LONG top, LONG right, LONG bottom, POINT* outPoints, BYTE* outTypes);
void GduPointsBounds(const POINT* points, int count, WorldRect* out);
// A pipeline stage's point conversions (count, input points, output points), for the output
// side's flatteners; stage null means points are copied unchanged.
struct GduStageMapping {
    void* stage;
    int (*worldToDevice)(void* stage, int count, const POINT* in, POINT* out);
    int (*deviceToWorld)(void* stage, int count, const POINT* in, POINT* out);
};
// Flattens one cubic curve into out (room for 33 points) with the step count of
// GduFlattenCurve taken from the curve's box on the device, mapped through the stage's
// WorldToDevice. Returns the steps (steps + 1 points written).
int GduFlattenCurveForStage(const GduStageMapping* stage, const POINT* curve, POINT* out);
LONG GduWorldToMils(LONG value);
LONG GduMilsToWorld(LONG value);
void GduMilsRectToWorld(const int16_t* mils, LONG* world);
// Splits a 29-bit word into 18 and 11 bits and joins them back.
struct GduPackedWord {
    int32_t low18;
    int16_t high11;
};
void GduSplitPackedWord(DWORD word, GduPackedWord* out);
void GduJoinPackedWord(const GduPackedWord* record, DWORD* word);
// Converts a fountain of the old stored layout (kind, a 10-byte PostScript block, edge pad, angle
// and screen angle in tenths of a degree, centre offsets, steps, blend, stop count and 16-byte
// stops, oldSize bytes) into the fountain fields of *out; the type word is kept, everything else
// cleared first. Stops beyond 101 or beyond oldSize are left out. 0 for a record shorter than
// its 26-byte head, else 1.
int GduConvertOldFountain(const BYTE* oldBlock, DWORD oldSize, FillFountain* out);
// The old 10-byte PostScript block alone (screen angle in tenths of a degree). 1, or 0 for null.
int GduConvertOldFountainHeader(const BYTE* oldBlock, PSOptions* out);
// Move both rectangles so that B's left-bottom (A's left-top) is the origin and fold the offset
// into the matrix.
void GduRebaseRects(WorldRect* a, WorldRect* b, AffineMatrix* matrix);
void GduRebaseRectsAtFirst(WorldRect* a, WorldRect* b, AffineMatrix* matrix);

// ---------------------------------------------------------------------------------------------
// Path and text-run drawing entries (gdudraw.cpp)

// Draws a path with its fill and outline in the record's order; *touched (optional) receives
// what it covered. 1, or 0 when a step failed.
int GduDrawPathOnDC(GduDrawContext* context, int count, const POINT* points, const BYTE* types,
                    const FillRecord* fill, const OutlineRecord* outline, int reserved,
                    const WorldRect* fillBounds, WorldRect* touched);
// Begins (begin 1) or ends (0) the complex fill of a text run over bounds; 0 for other fills.
int GduTextRunComplexFill(GduDrawContext* context, const WorldRect* bounds, const FillRecord* fill,
                          int begin);

// ---------------------------------------------------------------------------------------------
// Polygon clipping (gduclip.cpp)

// The clip operand: kind 1 a path, 2 a band, 3 a rectangle (0 no clip).
struct GduClipShape {
    int32_t kind;
    // kind 1: points, types, count. kind 2: bounds a, b and orientation (1 band of y, 2 of x).
    // kind 3: left, top, right, bottom.
    const POINT* points;
    const BYTE* types;
    int32_t count;
    int32_t values[4];
};

enum GduPolygonOp : int {
    GduOpUnion = 0,
    GduOpIntersection = 1,
    GduOpFirstMinusSecond = 2,
    GduOpSecondMinusFirst = 3,
    GduOpThreeWay = 5,
};

// Intersects the path with the clip shape and calls proc once with the whole result (count 0
// when empty). 1, or 0 for an unknown clip kind, no memory or proc answering 0.
[[nodiscard]] int GduClipPathToShape(const POINT* points, const BYTE* types, int count,
                                     const GduClipShape* clip, GduPieceProc proc, void* userData);
// Combines the polygons of an index table (starts, then the total) by op. The output needs room
// for GduMaxClipPoints points. *outFlag (and the result) 1 when the result is non-empty.
int GduCombinePolygons(const POINT* points, const BYTE* types, int count, INT* indexTable,
                       int op, POINT* outPoints, BYTE* outTypes, int* outCount, int* outFlag);
int GduCombinePolygonsUnmarked(const POINT* points, const BYTE* types, int count, INT* indexTable,
                               int op, POINT* outPoints, BYTE* outTypes, int* outCount,
                               int* outFlag);
enum : int { GduMaxClipPoints = 4000, GduClipGridCoarse = 0, GduClipGridFine = 1 };
// Mode 0 coarse, 1 fine, other values change nothing; returns the previous mode.
int GduSetClipGrid(int mode);
int GduGetClipGrid();

// ---------------------------------------------------------------------------------------------
// Fill clip regions and mapped curve flattening (gdufillclip.cpp)

struct GduFillClip {
    BYTE kind; // 0 none, 1 the pipeline's clip path, 2 a GDI region
    int32_t value;
};

// Sets up the clip of a complex fill from the shape's polygons; null when none could be had.
GduFillClip* GduBeginFillClip(GduDrawContext* context, int count, const POINT* points,
                              const BYTE* types, const POINT* polygonPoints, int pointCount,
                              int polygonCount, const INT* counts);
// Releases the clip and frees the state (null harmless); 1 when a clip was released.
int GduEndFillClip(GduDrawContext* context, GduFillClip* clip);
// Selects the polygons as the device's clip region inside a saved state: non-zero on success.
int GduSelectPolygonClip(GduDrawContext* context, const POINT* points, int pointCount,
                         int polygonCount, const INT* counts);
// Restores the state saved by a successful GduSelectPolygonClip; 1 when it did.
int GduRestorePolygonClip(GduDrawContext* context, int value);

// Maps count points (code 2: the box as two points) for the mapped flattener.
struct GduTransformHook {
    int (*proc)(int code, const POINT* in, POINT* out, int count, void* data);
    void* data;
};
int GduFlattenCurveMapped(const GduTransformHook* hook, const POINT* curve, POINT* out,
                          int flattenLevel);

// ---------------------------------------------------------------------------------------------
// Packed DIB helpers (gdudib.cpp). A packed DIB is a header (information or core form), its
// colour table and the pixel rows in one block.

// Colour-table entries: the colours-used word when non-zero (held to 256), else 2, 16 or 256 for
// 1, 4 and 8 bits and none otherwise.
int GduDibColorCount(const void* dib);
// The table's bytes: entries x 4 (information header) or x 3 (core header).
int GduDibColorTableSize(const void* dib);
const BYTE* GduDibBits(const void* dib);
LONG GduDibWidth(const void* dib);
LONG GduDibHeight(const void* dib);
int GduDibBitCount(const void* dib);
// An information header for the wanted depth (1 below 2, 4 up to 4, 8 below 9, else 24 bits).
void GduInitDibHeader(BITMAPINFOHEADER* header, LONG width, LONG height, int depth);
// A new zero-filled movable block with header, colour table (black and white for depth 1, the
// source's colours or palette indices below 24) and room for the pixels; null on failure or for
// a size that does not fit one block.
HGLOBAL GduAllocDib(LONG width, LONG height, int depth, const void* source, int copyColours);
// A new packed DIB (movable block) holding the image's pixels: 1 bit with a black and white
// table for mask images, 24-bit rows converted for printing on raster printers, else the image's
// own depth and colour table. conversion is the image engine's paint context. Null when memory
// runs out or the pixels cannot be copied. The caller frees the block.
HGLOBAL GduImageToDib(const GduDrawContext* context, ImgPaintContext* conversion, const ImgImage* image);
// The PostScript output of a print job as the pass-through writes it, in the order the job's
// record holds these words.
enum : DWORD { GduPostScriptToMask = 0x180, GduPostScriptToFile = 0x100 };
struct GduPostScriptOutput {
    DWORD flags;   // flags & GduPostScriptToMask == GduPostScriptToFile: the output is a file
    void* output;  // the file's HMMIO, or the printer's ScaledDC
    BYTE errorFlag; // set by a failed write; every later write is then skipped
};
// Writes a block (a signed 16-bit byte count, then the bytes) to the output unless its error
// flag is set. A short write, or a negative count, sets the flag. 1 when written, else 0.
int GduPassThrough(GduPostScriptOutput* output, const BYTE* block);
// 1 when the context's device is a raster printer (technology 2 or 11).
int GduIsRasterPrinterDC(const GduDrawContext* context);
// Orders a rectangle: left <= right and bottom <= top (y up).
void GduNormalizeRect(WorldRect* rect);
// Bounds of four points and the node types of a closed quadrilateral (5 nodes).
void GduQuadBounds(const POINT* points, WorldRect* out);
void GduQuadNodeTypes(BYTE* types);

// ---------------------------------------------------------------------------------------------
// Curves, segments and containment: the small routines every area operation shares
// (gducurves.cpp, gdusegments.cpp). Points come back rounded half away from zero.

// P0 + (P1 - P0) * t.
void GduLinePointAt(const POINT* p0, const POINT* p1, double t, POINT* out);
// The curve's point at t.
void GduBezierPointAt(const POINT* curve, double t, POINT* out);
// De Casteljau at t: both halves (4 points each) share the curve's point at t.
void GduBezierSplitAt(const POINT* curve, double t, POINT* first, POINT* second);
// The part of the curve between t0 and t1 (t0 < t1) as 4 points. A t0 within 1e-8 of 1 gives
// the degenerate curve at the end point.
void GduBezierSubcurve(const POINT* curve, double t0, double t1, POINT* out);
// Box of the four points.
void GduBezierBounds(const POINT* curve, WorldRect* out);
// Pieces a curve is flattened into from the larger extent of its box (measured on the device
// of sdc when one is given): 4 below 30, 8 below 160, 16 below 650, else 32.
int GduBezierSegmentCount(const ScaledDC* sdc, const POINT* curve);
// The n + 1 points of the curve at t = i / n; n is taken as 1 .. 32.
void GduFlattenBezier(const POINT* curve, POINT* out, int n);
// Appends the arc of the circle (cx, cy, r) from angle start to angle end (radians) at
// *position: a single line node for an arc of at most one degree, else 1 to 4 cubic pieces
// (0xC0, 0xC0, 0x94). Direction 1 runs counter-clockwise (angles increasing), 0 clockwise; an
// end equal to the start is no turn. 0 when the pieces would pass capacity nodes.
[[nodiscard]] int GduArcToBeziers(double start, double end, int direction, LONG cx, LONG cy, LONG r,
                                  POINT* outPoints, BYTE* outTypes, int* position, int capacity);
// Appends the part of one segment (a line's two points or a curve's four) between parameters
// t0 <= t1: forward (direction 1) from t0 to t1, backward from t1 to t0. A line writes its end
// point (0x44), a curve the sub-curve (0xC0, 0xC0, 0x84). 0 when it would pass capacity nodes.
[[nodiscard]] int GduEmitSegmentPart(const POINT* segment, int isCurve, double t0, double t1, int direction,
                                     POINT* outPoints, BYTE* outTypes, int* position, int capacity);

// Relation flags of two segments (GduClassifySegments).
enum : int {
    GduRelDisjoint = 0x1,      // neither straddles the other's line, not collinear
    GduRelMiss = 0x2,          // only one straddles the other's line
    GduRelMeet = 0x4,          // each straddles or touches the other's line
    GduRelCollinear = 0x8,     // parallel on one line
    GduRelStraddleA = 0x10,    // A straddles or touches B's line
    GduRelLeftA = 0x20,        // orientations, only with GduRelMiss
    GduRelRightA = 0x40,
    GduRelStartA = 0x90,       // A's start lies on B's line
    GduRelEndA = 0x110,        // A's end lies on B's line
    GduRelStraddleB = 0x200,   // B straddles or touches A's line
    GduRelLeftB = 0x400,
    GduRelRightB = 0x800,
    GduRelStartB = 0x1200,     // B's start lies on A's line
    GduRelEndB = 0x2200,       // B's end lies on A's line
};

// 1 when segments a (2 points) and b meet, with their parameters: non-parallel segments at the
// crossing; collinear ones by end containment (each t is 0 or 1 for the other's end lying
// within the segment, -1 for none), meeting unless both are -1.
int GduSegmentIntersection(const POINT* a, const POINT* b, double* ta, double* tb);
// The relation flags of segments a and b (GduRel...); with GduRelMeet or GduRelMiss, *point
// (optional) is where a's line meets b's line.
int GduClassifySegments(const POINT* a, const POINT* b, POINT* point);
// The parameters and kind of a meeting classified as relation at point: 1 for a crossing inside
// both pieces or at a start (kind 1 B's start on A's line, 2 both starts, 3 A's start only, 0
// neither), or for collinear pieces where B starts within A and ends outside it. Meetings at an
// end are left to the following segment; anything else is 0.
int GduCrossingParameters(const POINT* a, const POINT* b, const POINT* point, double* ta, double* tb,
                          int relation, int* kind);
// Containment by a half-line cast to the left. 0 when the point lies on the path; else 1 with
// *inside 1 for an odd crossing count. GduPointInClosedSubpaths counts only closed subpaths
// (close flag on the last node, last point equal to the first); GduPointInPath counts every
// subpath, closing open ones with a line, but a path without any close flag covers nothing.
int GduPointInClosedSubpaths(const POINT* points, const BYTE* types, int count, POINT point, int* inside);
int GduPointInPath(const POINT* points, const BYTE* types, int count, POINT point, int* inside);
// The sum over consecutive points of (x[i+1] - x[i]) (y[i] + y[i+1]), without a closing term:
// not negative for a subpath running clockwise (y up), negative counter-clockwise.
double PathTrapezoidSum(const POINT* points, int count);
// 1 when the point at start + k lies inside the closed subpaths of the path other than the one
// starting at start (a point on one of their edges is not inside).
int PathPointNested(const POINT* points, const BYTE* types, int count, int start, int k);

// ---------------------------------------------------------------------------------------------
// Boundary crossings and the outlines built from them (gducrossings.cpp, gduoutlines.cpp). Only
// closed subpaths take part. A record index with GduSecondTable set names the second table of
// a pair; the low 15 bits give the index.

enum : int {
    GduMaxCrossings = 1024,   // records of one crossing table
    GduMaxInsideList = 128,   // subpaths without crossings that lie inside a band
    GduMaxBandPoints = 4096,  // nodes of one built outline
    GduSecondTable = 0x8000,
};

// Where a path crosses the horizontal line y = c. The side flags say whether the segment's start
// (before) and end (after) lie below the line; callers cutting a band turn them into "the path
// runs inside the band on that side".
struct GduCrossing {
    int32_t x;       // rounded half away from zero
    double t;        // parameter along the segment
    int32_t node;    // the segment's last node
    BYTE before;
    BYTE backwardVisited;
    int32_t previous; // the subpath's cyclic list
    BYTE after;
    BYTE forwardVisited;
    int32_t next;
};

// The crossings of the closed subpaths with y = c, sorted by x. Only real passes count: a
// vertex that touches the line and pieces lying along it leave no record. 0 when more than
// GduMaxCrossings would be found.
[[nodiscard]] int GduLineCrossings(LONG c, const POINT* points, const BYTE* types, int count, GduCrossing* table,
                                   int* outCount);
// Where a path crosses the half-line from a centre (the edge of a conical band). x is on the
// x axis of the path turned so that the half-line is the negative x axis.
struct GduRayCrossing {
    int32_t x;        // negative; rounded half away from zero
    double t;         // parameter along the segment
    int32_t node;     // the segment's last node
    int32_t side;     // 1 when the segment's end this record stands for lies at y >= 1
    int32_t reserved; // 0
    int32_t kind;     // 1 the segment arriving at the half-line, 0 the segment leaving it
    int32_t visited;
    int32_t previous; // the subpath's cyclic list
    int32_t next;
};

// The crossings of the closed subpaths with the half-line from (cx, cy) opposite to the angle
// (millionths of a degree): the path is copied into work (count points), moved by (-cx, -cy)
// and turned by -angle, which makes the half-line the negative x axis. Only crossings below
// x = -4 count. A pass across the axis gives a record of each kind with one x and t, sided by
// the segment's start (kind 1) and end (kind 0); a segment ending on the axis gives a kind 1
// record at t = 1, one starting on it a kind 0 record at t = 0. Sorted by x. 0 when more than
// GduMaxCrossings would be found.
[[nodiscard]] int GduRayCrossings(const POINT* points, const BYTE* types, int count, POINT* work,
                                  GduRayCrossing* table, int* outCount, LONG cx, LONG cy, Angle angle);
// The sector of a conical band lies between half-line 1 (table 1, whose side flags the caller
// has turned to mean "in this sector") and half-line 2 counter-clockwise from it; work1 and
// work2 are the path as each half-line's crossings turned it (gdusectors.cpp). Threads the
// records of both tables into one cyclic list per closed subpath in path order, each arrival
// before its departure; a vertex touching a half-line from inside the sector leaves the list
// (marked visited). Subpaths without records whose first node off both axes lies in the sector
// (below the first axis, above the second) go to the inside list. 0 on a record index outside
// its table.
[[nodiscard]] int GduLinkSectorCrossings(const POINT* work1, const POINT* work2, const BYTE* types, int count,
                                         GduRayCrossing* table1, int count1, GduRayCrossing* table2, int count2,
                                         int* inside, int* insideCount);
// The sector's outline from linked tables: walks that follow the path inside the sector
// (backward from an arrival, forward from a departure) and the half-lines between, through the
// centre when a half-line's part inside the shape reaches it; then the inside list. Output
// room: GduMaxBandPoints. 0 on overflow, a record index outside its table or a walk that does
// not close.
[[nodiscard]] int GduBuildSectorOutline(const POINT* points, const BYTE* types, int count, GduRayCrossing* table1,
                                        int count1, GduRayCrossing* table2, int count2, const int* inside,
                                        int insideCount, POINT* outPoints, BYTE* outTypes, int* outCount, LONG cx,
                                        LONG cy);
// Threads the records of both tables into one cyclic list per closed subpath in path order;
// subpaths with no record whose first on-curve node off both lines lies strictly between c1 and
// c2 go to the inside list (their start nodes, at most GduMaxInsideList). 0 on a record index
// outside its table.
[[nodiscard]] int GduLinkSlabCrossings(const POINT* points, const BYTE* types, int count, GduCrossing* table1,
                                       int count1, LONG c1, GduCrossing* table2, int count2, LONG c2, int* inside,
                                       int* insideCount);
// Appends the path between two positions (segment end node and parameter) of one closed
// subpath, forward (direction 1) or backward, wrapping past the subpath's end: parts of the
// end segments and the whole segments between, curves reversed when going backward. 0 when it
// would pass capacity nodes.
[[nodiscard]] int GduEmitPathPiece(int direction, const POINT* points, const BYTE* types, int count, int fromNode,
                                   double fromT, int toNode, double toT, POINT* outPoints, BYTE* outTypes,
                                   int* position, int capacity);
// The part of the path between the two lines of linked tables whose side flags mean "inside":
// walks the crossings, following the path on inside sides and the lines between them, then
// appends the inside list's subpaths. Output room: GduMaxBandPoints. 0 on overflow or a record
// index outside its table.
[[nodiscard]] int GduBuildSlabOutline(const POINT* points, const BYTE* types, int count, GduCrossing* table1,
                                      int count1, GduCrossing* table2, int count2, const int* inside,
                                      int insideCount, POINT* outPoints, BYTE* outTypes, int* outCount);

// ---------------------------------------------------------------------------------------------
// Where two paths meet (gdupathcrossings.cpp)

// A meeting of a piece of path A with a piece of path B.
struct GduPathCrossing {
    int32_t relation; // GduClassifySegments of the two pieces
    int32_t kind;     // GduCrossingParameters: 1 B starts on A, 2 both start there, 3 A starts on B
    BYTE crossing;    // cleared where the paths only touch
    BYTE undecided;
    double tA;        // along A's segment
    int32_t nodeA;
    double tB;
    int32_t nodeB;
    BYTE aBefore, aBeforeVisited, bBefore, bBeforeVisited, aAfter, aAfterVisited, bAfter, bAfterVisited;
    int32_t previousA, previousB, nextA, nextB;
    int32_t pieceA, pieceB; // piece within the segment, counted from 1
};

// The meetings of the closed subpaths of A with those of B, sorted along A. 0 when more than
// GduMaxCrossings would be found.
[[nodiscard]] int GduPathCrossings(const POINT* pointsA, const BYTE* typesA, int countA, const POINT* pointsB,
                                   const BYTE* typesB, int countB, GduPathCrossing* table, int* outCount);
// Threads the meetings into one cyclic list per closed subpath of the path given: along A
// (which 0, the previousA and nextA fields) or along B (which 1).
void GduLinkPathCrossings(const POINT* points, const BYTE* types, int count, GduPathCrossing* table, int n,
                          int which);
// Drops the meetings at a start point where the neighbouring pieces show that the paths only
// touch there, keeping the order of the rest. 0 when a meeting's piece cannot be found.
[[nodiscard]] int GduRefinePathCrossings(const POINT* pointsA, const BYTE* typesA, int countA,
                                         const POINT* pointsB, const BYTE* typesB, int countB,
                                         GduPathCrossing* table, int* count);

// ---------------------------------------------------------------------------------------------
// Ring boundaries of the radial and square bands (gdurings.cpp)

enum : int {
    GduRingCircle = 1,
    GduRingSquare = 3,
    GduBoundaryPolygonPoints = 129, // a circle's polygon of 128 points, the first repeated
};

// Where a path crosses a boundary polygon; the inside flags say the path runs inside the band
// going forward or backward from the crossing.
struct GduBoundaryCrossing {
    double edgeT;  // along the polygon edge
    int32_t edge;
    double t;      // along the path segment
    int32_t node;
    BYTE forwardInside;
    BYTE forwardVisited;
    int32_t next;
    BYTE backwardInside;
    BYTE backwardVisited;
    int32_t previous;
};

// The circle as a polygon (16, 32, 64 or 128 points by its size, the first repeated; none for
// radius 0) from four quarter curves, and the crossings of the closed subpaths with it, sorted
// round it. 0 when more than GduMaxCrossings would be found.
[[nodiscard]] int GduCircleCrossings(LONG cx, LONG cy, LONG radius, POINT* polygon, int* polygonCount,
                                     const POINT* points, const BYTE* types, int count, GduBoundaryCrossing* table,
                                     int* outCount);
// The same for the square of half side halfSide about (cx, cy), turned by rotation (5 points).
[[nodiscard]] int GduSquareCrossings(LONG cx, LONG cy, const AffineMatrix* rotation, LONG halfSide, POINT* polygon,
                                     int* polygonCount, const POINT* points, const BYTE* types, int count,
                                     GduBoundaryCrossing* table, int* outCount);
// Threads the crossings of the outer (1) and inner (2) boundaries of a band per closed subpath
// and marks the sides that run inside the band; crossings where the path only touches a
// boundary from inside are taken out. Subpaths without crossings whose first node lies in the
// band go to the inside list. boundary1 and boundary2 are the radii or half sides
// (2147483647: no outer boundary, 0: no inner one).
[[nodiscard]] int GduLinkRingCrossings(int kind, const POINT* points, const BYTE* types, int count,
                                       GduBoundaryCrossing* table1, int count1, LONG boundary1,
                                       GduBoundaryCrossing* table2, int count2, LONG boundary2,
                                       const POINT* polygon1, int polygonCount1, const POINT* polygon2,
                                       int polygonCount2, int* inside, int* insideCount, LONG cx, LONG cy);
// The band's outline from linked tables: whole boundaries that meet nothing but lie inside the
// shape first, then the walks along the path and the boundaries (true arcs for circles, the
// corners for squares), then the inside list. Output room: GduMaxBandPoints.
[[nodiscard]] int GduBuildRingOutline(int kind, const POINT* points, const BYTE* types, int count,
                                      GduBoundaryCrossing* table1, int count1, const POINT* polygon1,
                                      int polygonCount1, LONG boundary1, GduBoundaryCrossing* table2, int count2,
                                      const POINT* polygon2, int polygonCount2, LONG boundary2, const int* inside,
                                      int insideCount, LONG cx, LONG cy, POINT* outPoints, BYTE* outTypes,
                                      int* outCount);

// ---------------------------------------------------------------------------------------------
// Welding (gduweld.cpp)

// Welds the subpaths of a path into the outline of the area they cover together: each subpath
// is cut at its self-crossings into loops (with loopFilter, loops turning against the subpath
// are dropped), then closed subpaths are merged at their mutual crossings; nested subpaths
// become holes unless nesting is 1. Curves stay curves. The output has room for capacity nodes;
// 0 when the weld cannot be done (the caller keeps its path). *changed (optional) 1 when some
// subpath crossed itself or there were two or more subpaths.
[[nodiscard]] int GduWeldPath(const POINT* points, const BYTE* types, int count, POINT* outPoints,
                              BYTE* outTypes, int* outCount, int capacity, int loopFilter, int nesting,
                              int* changed);
// One subpath (a move node first) cut into its loops, in two blocks it allocates (4096 points
// and node bytes; the caller frees them). orientation is the wanted trapezoid-sum sign (1 for
// not negative) of the loops kept by the loop filter.
[[nodiscard]] int GduWeldSubpath(const POINT* points, const BYTE* types, int count, MemHandle* outPoints,
                                 MemHandle* outTypes, int* outCount, int loopFilter, int orientation,
                                 int* changed);
// Closed subpaths merged at their mutual crossings into the outline of their union (at most
// 4095 nodes): key is the orientation of outer boundaries (1 clockwise), nesting 1 leaves the
// subpaths' directions as they are.
[[nodiscard]] int GduWeldSubpaths(const POINT* points, const BYTE* types, int count, POINT* outPoints,
                                  BYTE* outTypes, int* outCount, int key, int nesting, int* changed);
// Reverses one subpath in place; curves stay curves (gdushapes.cpp).
void GduReverseSubpath(POINT* points, BYTE* types, int count);

// ---------------------------------------------------------------------------------------------
// Subtracting a path from a covered area (gdusubtract.cpp)

// The part of shape B outside covered area A, open form (outline runs) or closed form (area);
// with grow, A (room for coveredCapacity points) becomes the union. Output room: 4095 points.
// 1, or 0 on failure with A unchanged.
[[nodiscard]] int GduSubtractCovered(POINT* coveredPoints, BYTE* coveredTypes, int* coveredCount,
                                     int coveredCapacity, const POINT* shapePoints,
                                     const BYTE* shapeTypes, int shapeCount, POINT* outPoints,
                                     BYTE* outTypes, int* outCount, int grow, int closedForm);
