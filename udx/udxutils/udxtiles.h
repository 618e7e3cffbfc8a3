// Tile positions of pattern and texture fills on a device: the walk that lays copies of one tile
// over a fill's bounds, with first-tile offsets and the row or column stagger of the fill's tile
// parameters. Tiles are laid one world unit apart and each reaches one device unit further, so
// neighbours overlap and show no seams.
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxstage.h"

struct ImgImage;

struct UdxTileIterator {
    LONG tileWidth;  // as the fill gives them
    LONG tileHeight;
    WORD offsetX; // percent of the tile width; 0 and 100 mean none
    WORD offsetY;
    WORD stagger; // percent of the tile height (columns) or width (rows)
    WORD flags;   // FillTileColumnOffset, FillTileWithObject (sizes in steps of 8 device units)
    LONG left;    // the area, shifted by the offsets and the stagger
    LONG top;
    LONG right;
    LONG bottom;
    LONG column; // -1 before the first tile
    LONG row;
    LONG usedWidth; // the tile size used (aligned when asked)
    LONG usedHeight;
    LONG xOffset; // world units
    LONG yOffset;
    LONG staggerAmount;
    LONG columns;
    LONG rows;
    LONG deviceUnit; // one device unit in world units (x)
};

// The most tiles one walk lays; a walk that would need more is refused.
constexpr long long UdxMaxTiles = 1LL << 20;

// A walk over bounds with the tile parameters, the device's mapping taken from stage; single
// lays one tile. Null when memory runs out or the walk would pass UdxMaxTiles.
UdxTileIterator* UdxBeginTiles(const FillTileParams* tile, WUdxStage* stage, const WorldRect* bounds, bool single);
// 1 and the next tile's world rectangle (left, top, right, bottom; y up), or 0 after the last.
int UdxNextTile(UdxTileIterator* tiles, WorldRect* rect);
void UdxEndTiles(UdxTileIterator* tiles);
// The tile's width and height in device units.
void UdxTileDeviceSize(const FillTileParams* tile, WUdxStage* stage, LONG* width, LONG* height);

// ---- Tiled pattern and texture fills (types 9 to 11) ----
// The tile is the fill's object drawn by the client's sub-pipeline procedure into an image, then
// laid over the path at every tile position.

// The longest side, in pixels, a rendered tile image gets; larger tiles are drawn at this
// resolution and scaled, so hostile tile sizes cannot make huge images or endless bands.
constexpr LONG UdxMaxTilePixels = 4096;
// A 24-bit tile image above this many bytes is rendered band by band.
constexpr long long UdxMaxTileBytes = 327678;

// For a texture (type 11) only: the tile becomes the bounds' size plus 10 each way, so one tile
// covers the object.
void UdxSetTextureTile(FillRecord* fill, const WorldRect* bounds);
// For a device that draws images through its own offscreen pipelines: the tile is drawn into
// device's offscreen image and laid with its FillPathWithImageBanded. 200 for other fill types,
// 201 when no tile image can be made, else the fill's result.
UdxResult UdxDrawTiledFill(WUdxStage* device, WUdxStage* head, int count, const POINT* points, const BYTE* types,
                           const FillRecord* fill, const WorldRect* bounds);
// For printing sinks: the tile is rendered through a memory-image pipeline, in bands when large,
// and each band laid at every tile position with the sink's FillBandWithImage. 200 for other fill
// types, 201 when a tile image cannot be made, else 0 or the first failing result.
UdxResult UdxDrawTiledFillBanded(WUdxStage* sink, WUdxStage* head, int count, const POINT* points,
                                 const BYTE* types, const FillRecord* fill, const WorldRect* bounds);
// The fill's object rendered by the client into a new 24-bit image of width x height pixels
// showing world; null when the pipeline cannot be made or the client drew nothing.
ImgImage* UdxRenderTile(WUdxStage* stage, WUdxStage* head, const FillRecord* fill, LONG width, LONG height,
                        const WorldRect* world);
