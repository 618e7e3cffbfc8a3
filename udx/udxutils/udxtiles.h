// Tile positions of pattern and texture fills on a device: the walk that lays copies of one tile
// over a fill's bounds, with first-tile offsets and the row or column stagger of the fill's tile
// parameters. Tiles are laid one world unit apart and each reaches one device unit further, so
// neighbours overlap and show no seams.
#pragma once

#include "fills/fillrecords.h"
#include "udx/udxstage.h"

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
