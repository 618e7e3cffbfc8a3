// Display of images on a device: the screen context (the display's capabilities, its colour
// table, palette, background colour, ditherer and colour transform), the tile layout that
// splits a scaled display into tiles of exact integer ratio, and the drawing of the tiles.
//
// Device rectangles are ImgRects too: inclusive, with top >= bottom numerically, so a device
// rectangle's "bottom" is its topmost screen row (device y grows downward). The display maps
// device rows downward onto image rows upward.
//
// Conventions: creators return the record or NULL; operations TRUE or FALSE; NULL records
// give the failure value.
#pragma once

#include "imaging/imgpaintcontext.h"
#include "platform/gdi/gdi.h"

struct ImgDitherer;
struct CmsTransform;

struct ImgScreenContext {
    LONG screenWidth = 0;
    LONG screenHeight = 0;
    LONG pixelsPerInchX = 0;
    LONG pixelsPerInchY = 0;
    LONG bitsPerPlane = 0;
    LONG planes = 0;
    LONG depth = 0;       // bits per plane x planes
    LONG colourCount = 0; // 2^depth; the palette size of a palette device below 15 bits; 2^24 above 24
    LONG previewChannel = 0; // 0 normal; 1-6 show grey images without a table as one channel
    ImgColorTable* colorTable = nullptr; // owned: 16 entries on 4-bit screens, else the 236
    HPALETTE palette = nullptr;          // the colour context's; not owned
    BOOL stretchByEngine = TRUE;         // magnify across in software
    BOOL shrinkByEngine = TRUE;          // magnify down in software
    CmsTransform* colourTransform = nullptr; // the colour context's display transform; not owned
    BYTE background[3] = {};                 // blue, green, red painted around images
    ImgDitherer* ditherer = nullptr;         // owned
};

// The tile layout of one display: tile sizes, the scale reduced to lowest terms (signed), the
// origin and offset points, and the rectangles the grid is cut from.
struct ImgTileScale {
    LONG deviceTileWidth = 0;
    LONG deviceTileHeight = 0;
    LONG sourceTileWidth = 0;
    LONG sourceTileHeight = 0;
    LONG deviceX = 0; // reduced horizontal destination term
    LONG deviceY = 0;
    LONG sourceX = 0;
    LONG sourceY = 0;
    LONG oneToOne = 0;
    ImgPoint origin{};
    ImgPoint offset{};
    ImgRect deviceRect{};      // the device rectangle the source rectangle covers
    ImgRect sourceRect{};
    ImgRect deviceWholeRect{}; // the part of deviceRect made of whole tiles
    ImgRect sourceWholeRect{};
};

// The tiles of one request: whole tiles and the four partial strips around them.
struct ImgTilePlan {
    LONG deviceTileWidth = 0;
    LONG deviceTileHeight = 0;
    LONG sourceTileWidth = 0;
    LONG sourceTileHeight = 0;
    ImgRect device{};      // clipped device rectangle
    ImgRect deviceWhole{};
    ImgRect source{};      // clipped source rectangle
    ImgRect sourceWhole{};
    LONG columns = 0; // whole tile columns
    LONG rows = 0;    // whole tile rows
    BOOL partial[4] = {}; // left, right, before the whole rows (above on screen), after them
    ImgRect partialDevice[4] = {};
    ImgRect partialSource[4] = {};
    ImgPoint origin{};
};

// ===== imgscreen.cpp ============================================================================

// A screen context for the display: capabilities read from the "DISPLAY" device, the colour
// table by depth, the background the button-face colour, both engine switches on, dither mode
// 1 above 8 bits, else 3. NULL when memory, the device or the ditherer cannot be had.
ImgScreenContext* ImgCreateScreenContext();
// Frees the colour table, the ditherer and the record; TRUE when both releases succeed.
BOOL ImgDestroyScreenContext(ImgScreenContext* context);
// Replaces the ditherer by one of the mode (kept when it already has that mode); depth class
// 0 for 1-bit screens, 1 for 4- and 8-bit screens, 2 above (where mode 6 becomes 1). FALSE,
// and no ditherer, when it cannot be made.
BOOL ImgSetScreenDitherMode(ImgScreenContext* context, LONG mode);
LONG ImgGetScreenDitherMode(const ImgScreenContext* context); // 0 without a context or ditherer
// Converts the colour to RGB and keeps its bytes; nothing happens when either is missing.
void ImgSetScreenBackground(ImgScreenContext* context, const ColorValue* colour);
ImgScreenContext* ImgSetScreenStretchByCpu(ImgScreenContext* context, BOOL value);
ImgScreenContext* ImgSetScreenShrinkByCpu(ImgScreenContext* context, BOOL value);
// Reads the display's capabilities into the first eight fields. FALSE without a device.
BOOL ImgQueryScreen(ImgScreenContext* context);
// The colour table by depth (16 entries at 4 bits, else the 236); the old one freed. A
// ditherer is made for the table and depth of its time: set the dither mode again after a
// change of either.
BOOL ImgSetScreenColorTable(ImgScreenContext* context);
void ImgFreeScreenColorTable(ImgScreenContext* context);

// Draws the source rectangle of the image (NULL: the whole image, which must otherwise lie in
// the image) into the inclusive device rectangle (y growing downward), scaled, in tiles; the
// device rectangle's part the image does not cover is painted with the background. FALSE for
// missing arguments or a failed tile.
BOOL ImgDisplayImage(ImgScreenContext* screen, HDC dc, const ImgImage* image, const RECT* deviceRect,
                     const ImgRect* sourceRect);

// The layout and grid computation. The paint context holds the scale as (device width,
// device height) to (source width, -source height), the origin at the device corner and the
// offset at the source corner.
BOOL ImgDisplayTileScale(ImgTileScale* scale, const ImgPaintContext* context, BOOL preferAcross, BOOL preferDown);
void ImgTileMapPoint(LONG* outX, LONG* outY, const ImgTileScale* scale, LONG x, LONG y);   // device to source
void ImgTileUnmapPoint(LONG* outX, LONG* outY, const ImgTileScale* scale, LONG x, LONG y); // source to device
void ImgTileMapSize(LONG* outWidth, LONG* outHeight, const ImgTileScale* scale, LONG width, LONG height);
void ImgIntersectTileRects(ImgRect* out, const ImgRect* a, const ImgRect* b);
void ImgTileInnerRect(ImgRect* out, const ImgTileScale* scale, const ImgRect* rect);
// Grows (x, y, width, height) to whole tiles of the grid that starts at the origin.
void ImgSnapToTiles(const ImgTileScale* scale, LONG* x, LONG* y, LONG* width, LONG* height);
void ImgSetupDisplayGeometry(const ImgPaintContext* context, ImgTileScale* scale, const ImgRect* sourceRect,
                             BOOL preferAcross, BOOL preferDown);
// FALSE when the request misses the image (nothing to draw).
BOOL ImgPlanTiles(ImgTilePlan* plan, const ImgTileScale* scale, LONG x, LONG y, LONG width, LONG height,
                  const ImgPoint* sourceOffset);
// Draws the device area (x, y, width, height) in the geometry's tiles with the context's paint
// mode, the background around the part the image covers; only the background (TRUE) when
// the area misses the image. sourceOffset, when given, is subtracted from source positions
// (for an image holding only part of the source). FALSE for a failed tile.
BOOL ImgDisplayRect(ImgScreenContext* screen, const ImgPaintContext* context, HDC dc, LONG x, LONG y, LONG width,
                    LONG height, const ImgImage* image, const ImgTileScale* scale, const ImgPoint* sourceOffset);
// Paints the device rectangle with the background, or only its bands around the covered part.
void ImgPaintScreenBackground(const ImgScreenContext* screen, HDC dc, const ImgRect* deviceRect,
                              const ImgRect* covered);

// ===== imgdisplay.cpp ===========================================================================

// Draws the plan's tiles: the image converted tile by tile into device-independent bitmaps the
// screen takes (reduced and dithered on screens of 8 bits or fewer) and stretched onto the
// device with the raster operation of the context's paint mode. The palette and stretch mode
// are restored. FALSE when the tile images cannot be made or a tile fails.
BOOL ImgDrawTiles(ImgScreenContext* screen, const ImgPaintContext* context, HDC dc, const ImgImage* image,
                  const ImgTilePlan* plan);
