// The Windows metafile player: turns the records of a Windows metafile into paths of the output
// pipeline, keeping its own copy of the drawing state the records change (mapping, objects,
// pens, brushes, fonts, colours and modes) and drawing only through the output procedures of its
// state. One state serves one play on the user-interface thread.
//
// Results of WmfParserDispatch: kWmfGoOn to continue; kWmfRefused for a record that cannot be
// played (a bad object index, a restore that cannot be done, a record whose counts pass its
// end, the device-dependent bitmap records, a bitmap that is no readable DIB, text the pipeline
// refused); kWmfNoMemory when a table or a pipeline image cannot be had; kWmfBitmapRefused when
// the pipeline refused a bitmap. Any non-zero result ends the play.
#pragma once

#include "fills/fillrecords.h"
#include "foundation/affine.h"
#include "foundation/worldrect.h"
#include "platform/gdi/font.h"
#include "platform/system/types.h"

#include <vector>

class WUdxHead;
struct UdxImage;

enum WmfResult : int {
    kWmfGoOn = 0,
    kWmfRefused = 1,
    kWmfNoMemory = 2,
    kWmfBitmapRefused = 4,
};

// Object table kinds.
enum WmfObjectKind : int32_t {
    kWmfObjectPen = 16,
    kWmfObjectBrush = 32,
    kWmfObjectFont = 48,
    kWmfObjectFree = 254,
    kWmfObjectPlaceholder = 255, // palettes and regions: they keep later indices right
};

// Where the player's output goes. Each procedure answers 0 to go on.
struct PlyOutputTable {
    // A path of `count` points with node-type bytes, the fill and outline records, a reserved
    // null and the path's world bounds.
    int (*drawPath)(WUdxHead* pipeline, int count, const POINT* points, const BYTE* types,
                    const FillRecord* fill, const OutlineRecord* outline, void* reserved,
                    const WorldRect* bounds);
    // `count` characters of an open font (a font manager handle) at `size`, placed at
    // `positions` under `matrix` (world positions under the identity, or font units under a
    // matrix that carries the placement), turned by `angle`; bounds in world units. The
    // outline may be null.
    int (*drawText)(WUdxHead* pipeline, int32_t font, const void* reserved, LONG size, const FillRecord* fill,
                    const OutlineRecord* outline, const WorldRect* bounds, const AffineMatrix* matrix, int count,
                    const WORD* characters, const POINT* positions, int32_t angle);
    // An image of width x height pixels (the height negative: rows counted down from 0),
    // the image rectangle (0, 0, width, -height), the part of it to draw and the matrix that
    // places image points in the world; oneBit for a one-bit image.
    int (*drawBitmap)(WUdxHead* pipeline, UdxImage* image, LONG width, LONG minusHeight,
                      const WorldRect* imageRect, const WorldRect* part, const AffineMatrix* matrix,
                      const FillRecord* fill, const OutlineRecord* outline, int oneBit);
};

struct WmfObject {
    int32_t kind;
    int32_t index; // into the pen, brush or font table
};

struct WmfPen {
    uint32_t style; // the line style, with an enhanced pen's end cap and join bits
    int32_t widthX, widthY;
    COLORREF colour;
    // An enhanced pen's own dash pattern (a user style) in multiples of its width.
    WORD dashCount = 0;
    SHORT dashes[OUTLINE_MAX_DASHES] = {};
};

struct WmfBrush {
    uint32_t style;
    COLORREF colour;
    uint32_t hatch;
};

// What META_SAVEDC copies and META_RESTOREDC brings back.
struct WmfDrawingState {
    int32_t coordinateMode = 1; // 2 = relative
    uint32_t textAlign = 0;
    int32_t justifyRemainder = 0, justifyQuotient = 0;
    int32_t rop2 = 13;
    int32_t mapMode = 1;
    int32_t bkMode = 2; // opaque
    int32_t polyFillMode = 1;
    int32_t stretchMode = 1;
    int32_t charExtra = 0;
    int32_t transformValid = 0;
    WmfBrush brush{0, 0xFFFFFF, 0};
    LOGFONT font{};
    WmfPen pen{0, 1, 0, 0};
    COLORREF textColour = 0, bkColour = 0xFFFFFF;
    POINT current{0, 0};
    POINT windowOrg{0, 0};
    SIZE windowExt{0, 0};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{0, 0};
    POINT mirror{0, 0};
    AffineMatrix matrix{};
    int32_t keepAspect = 0;
    // An enhanced metafile's world transform, applied before the mapping when set.
    bool worldSet = false;
    AffineMatrix world{};
};

struct WmfParserState {
    std::vector<WmfObject> objects;
    std::vector<WmfPen> pens;
    std::vector<WmfBrush> brushes;
    std::vector<LOGFONT> fonts;
    std::vector<WmfDrawingState> saved;
    // The path buffer: room for `pathCapacity` points, replaced by one of the needed size plus 20
    // when a record needs more.
    size_t pathCapacity = 0;
    std::vector<POINT> points;
    std::vector<BYTE> types;
    WmfDrawingState state;
    FillUniform fill{};
    OutlineRecord outline{};
    WUdxHead* pipeline = nullptr;
    PlyOutputTable output{};
    // Set by the enhanced metafile player: its pens, hatches and header scale differ.
    bool enhanced = false;
    // Scaled into the matrix after the viewport when both are non-zero.
    double headerScaleX = 0, headerScaleY = 0;
    // Where the picture's logical space is put after the mapping and the header's scale: the
    // destination's left and bottom corner. The records' own viewport origin counts from it.
    POINT placement{0, 0};
    // An enhanced metafile's path bracket: while open, shapes are kept (in world units) instead
    // of drawn, until a record strokes or fills them. figureStart is the open figure's first node.
    bool pathOpen = false;
    std::vector<POINT> pathPoints;
    std::vector<BYTE> pathTypes;
    size_t figureStart = 0;
};

// Sets the initial drawing state for a destination rectangle (world units, y up: left, top,
// right, bottom) and flags (non-zero keeps the picture's aspect ratio), and the table sizes.
void WmfParserInit(WmfParserState* state, const WorldRect* destination, int32_t flags);
// Releases the tables.
void WmfParserFree(WmfParserState* state);
// Plays one record (`size` bytes from its size field on).
int WmfParserDispatch(const BYTE* record, size_t size, WmfParserState* state);
