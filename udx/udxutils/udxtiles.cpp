#include "udx/udxutils/udxtiles.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Both offsets and the stagger count only between 0 and 100 exclusive.
bool isShift(WORD percent)
{
    return percent != 0 && percent != 100;
}

LONG percentOf(LONG size, WORD percent)
{
    return LONG((long long)size * percent / 100);
}

LONG clampToLong(long long value)
{
    return LONG(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
}

// ceil(extent / size) for a positive size.
long long countOver(long long extent, LONG size)
{
    return (std::llabs(extent) + size - 1) / size;
}

} // namespace

void UdxTileDeviceSize(const FillTileParams* tile, WUdxStage* stage, LONG* width, LONG* height)
{
    const POINT world[3] = {{0, 0}, {tile->tileWidth, 0}, {0, tile->tileHeight}};
    POINT device[3] = {};
    stage->WorldToDevice(3, world, device);
    *width = clampToLong(std::llabs((long long)device[1].x - device[0].x));
    *height = clampToLong(std::llabs((long long)device[2].y - device[0].y));
}

UdxTileIterator* UdxBeginTiles(const FillTileParams* tile, WUdxStage* stage, const WorldRect* bounds, bool single)
{
    if (!tile || !stage || !bounds)
        return nullptr;
    auto* tiles = new (std::nothrow) UdxTileIterator{};
    if (!tiles)
        return nullptr;
    tiles->tileWidth = tile->tileWidth;
    tiles->tileHeight = tile->tileHeight;
    tiles->offsetX = tile->firstOffsetX;
    tiles->offsetY = tile->firstOffsetY;
    tiles->stagger = tile->rowColumnOffset;
    tiles->flags = tile->tileFlags;
    tiles->left = bounds->left;
    tiles->top = bounds->top;
    tiles->right = bounds->right;
    tiles->bottom = bounds->bottom;
    tiles->column = -1;
    tiles->row = 0;
    const POINT device[2] = {{0, 0}, {1, 0}};
    POINT world[2] = {};
    stage->DeviceToWorld(2, device, world);
    tiles->deviceUnit = clampToLong(std::llabs((long long)world[1].x - world[0].x));

    tiles->usedWidth = tile->tileWidth;
    tiles->usedHeight = tile->tileHeight;
    if (tile->tileFlags & FillTileWithObject) {
        // Whole steps of 8 device units, so dithered neighbours meet without seams.
        LONG width = 0, height = 0;
        UdxTileDeviceSize(tile, stage, &width, &height);
        const POINT aligned[3] = {{0, 0}, {width - width % 8, 0}, {0, height - height % 8}};
        POINT back[3] = {};
        stage->DeviceToWorld(3, aligned, back);
        tiles->usedWidth = clampToLong(std::llabs((long long)back[1].x - back[0].x));
        tiles->usedHeight = clampToLong(std::llabs((long long)back[2].y - back[0].y));
    }
    const LONG width = tiles->usedWidth, height = tiles->usedHeight;
    if (isShift(tiles->offsetX)) {
        tiles->xOffset = percentOf(width, tiles->offsetX);
        tiles->left = clampToLong((long long)tiles->left - tiles->xOffset);
    }
    if (isShift(tiles->offsetY)) {
        tiles->yOffset = percentOf(height, tiles->offsetY);
        tiles->top = clampToLong((long long)tiles->top + tiles->yOffset);
    }
    if (isShift(tiles->stagger)) {
        if (tiles->flags & FillTileColumnOffset) {
            tiles->staggerAmount = percentOf(height, tiles->stagger);
            tiles->top = clampToLong((long long)tiles->top + height + (tiles->xOffset ? tiles->staggerAmount : 0));
        } else {
            tiles->staggerAmount = percentOf(width, tiles->stagger);
            tiles->left = clampToLong((long long)tiles->left - width - (tiles->yOffset ? tiles->staggerAmount : 0));
        }
    }
    if (single) {
        tiles->columns = tiles->rows = 1;
    } else if (width > 0 && height > 0) {
        const long long columns = countOver((long long)tiles->right - tiles->left, width);
        const long long rows = countOver((long long)tiles->top - tiles->bottom, height);
        if (columns * rows > UdxMaxTiles) {
            delete tiles;
            return nullptr;
        }
        tiles->columns = LONG(columns);
        tiles->rows = LONG(rows);
    }
    return tiles;
}

int UdxNextTile(UdxTileIterator* tiles, WorldRect* rect)
{
    if (!tiles || !rect)
        return 0;
    if (++tiles->column >= tiles->columns) {
        tiles->column = 0;
        ++tiles->row;
    }
    if (tiles->row >= tiles->rows)
        return 0;
    const long long width = tiles->usedWidth, height = tiles->usedHeight;
    long long x, y;
    if (tiles->flags & FillTileColumnOffset) {
        const long long shift = height > 0 ? (long long)tiles->staggerAmount * tiles->column % height : 0;
        x = (long long)tiles->left + tiles->xOffset + (width + 1) * tiles->column;
        y = (long long)tiles->top + tiles->yOffset - shift - (height + 1) * tiles->row;
    } else {
        const long long shift = width > 0 ? (long long)tiles->staggerAmount * tiles->row % width : 0;
        y = (long long)tiles->top + tiles->yOffset - (height + 1) * tiles->row;
        x = (long long)tiles->left + tiles->xOffset + shift + (width + 1) * tiles->column;
    }
    *rect = {clampToLong(x), clampToLong(y), clampToLong(x + width + 1 + tiles->deviceUnit),
             clampToLong(y - height - 1 - tiles->deviceUnit)};
    return 1;
}

void UdxEndTiles(UdxTileIterator* tiles)
{
    delete tiles;
}
