// What the fill sources share: the fountain painters on a device context and the tile layout.
#pragma once

#include "gdiutils/gdiutils_internal.h"

#include <vector>

// The raster mode of a fill pass: exclusive-or for the mask passes (copyMode 0); else copying,
// or the inverted copy the device already draws with.
inline int gduPassRop(HDC dc, int copyMode)
{
    if (!copyMode)
        return R2_XORPEN;
    return GetROP2(dc) == R2_NOTCOPYPEN ? R2_NOTCOPYPEN : R2_COPYPEN;
}

// The four fountains painted over the layout rectangle on the context's device: copyMode 1
// inside a clip, else the exclusive-or mask pass. 1, or 0 on failure.
int gduPaintFountain(GduDrawContext* context, const POINT* points, int pointCount,
                     const WorldRect* shapeBounds, const WorldRect* layout,
                     const FillFountain* fill, int copyMode);

// Device positions of the tiles that cover the layout rectangle (area) and meet the shape: from
// the area's corner, moved by the first-tile offsets (rounded to multiples of 8 pixels when
// asked), every row (or column) shifted by a further percentage of the tile. Empty when the
// tiles would be too many to draw (tiny tiles over a huge area are refused rather than drawn
// for minutes).
std::vector<POINT> gduTilePositions(RECT area, RECT shape, int stepX, int stepY, const FillTileParams& tile,
                                    bool alignOffsets);
// A world rectangle mapped to device and ordered (left <= right, top <= bottom).
RECT gduDeviceRect(ScaledDC* sdc, const WorldRect* world);
// The nearest multiple of 8 of a non-negative number.
inline int gduRoundTo8(int value)
{
    return (value + 4) / 8 * 8;
}

// Tiled object fills (types 9 to 11): the client's tile procedure draws the tile object, straight
// onto the device or into off-screen strips blitted to every tile position. copyMode 1 inside a
// clip, else mask pass 1 (first) or 0 (second). 1, or 0 on failure.
int gduPaintTiles(GduDrawContext* context, const WorldRect* shapeBounds, const WorldRect* layout,
                  const FillPatternTile* fill, int copyMode, int maskPass);
