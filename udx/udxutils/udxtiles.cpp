#include "udx/udxutils/udxtiles.h"

#include "imaging/imgimage.h"
#include "udx/udxhead.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"
#include "udx/udxpathmask.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

bool isTiledFill(const FillRecord* fill)
{
    return fill && fill->type >= FillTypeFullColorPattern && fill->type <= FillTypeTexture;
}

// The fill copied so that the texture's tile can be sized without touching the caller's record.
struct TiledFillCopy {
    FillTexture record;

    TiledFillCopy(const FillRecord* fill, const WorldRect* bounds) : record()
    {
        std::memcpy(&record, fill, fill->type == FillTypeTexture ? sizeof(FillTexture) : sizeof(FillPatternTile));
        UdxSetTextureTile(&record.head.header, bounds);
    }
    const FillRecord* fill() const { return &record.head.header; }
    const FillPatternTile& tile() const { return record.head; }
    WorldRect tileRect() const
    {
        const LONG* r = record.head.tileRect;
        return {r[0], r[1], r[2], r[3]};
    }
};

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

void UdxSetTextureTile(FillRecord* fill, const WorldRect* bounds)
{
    if (!fill || !bounds || fill->type != FillTypeTexture)
        return;
    FillTileParams& tile = reinterpret_cast<FillPatternTile*>(fill)->tile;
    tile.tileWidth = clampToLong(std::llabs((long long)bounds->right - bounds->left) + 10);
    tile.tileHeight = clampToLong(std::llabs((long long)bounds->top - bounds->bottom) + 10);
}

ImgImage* UdxRenderTile(WUdxStage* stage, WUdxStage* head, const FillRecord* fill, LONG width, LONG height,
                        const WorldRect* world)
{
    // A tile showing no area (the rectangle comes from the document) has nothing to map.
    if (!stage || !head || !isTiledFill(fill) || !world || world->left == world->right || world->top == world->bottom)
        return nullptr;
    MemorySinkBlock block = {};
    block.dibMode = 0;
    block.createMode = 1;
    block.kind = MemorySinkRgb;
    block.width = width;
    block.height = height;
    block.worldRect = *world;
    block.fountainSteps = stage->GetFountainSteps();
    block.miterLimit = 100;
    block.ditherMode = 3;
    (void)stage->ExchangeClientHooks(nullptr, &block.hooks);
    auto* tile = new (std::nothrow) WUdxHead(UdxDeviceMemory, &block);
    if (!tile)
        return nullptr;
    if (!tile->IsValid()) {
        delete tile;
        return nullptr;
    }
    // The client's sub-pipeline procedure answers 0 when it drew the object.
    const LONG object = LONG(reinterpret_cast<const FillPatternTile*>(fill)->patternObject);
    const bool drawn = head->LinkSubPipeline(tile) == UdxOk && tile->CallClientHook(object) == UdxOk;
    delete tile;
    if (!drawn && block.image) {
        ImgDestroy(block.image);
        block.image = nullptr;
    }
    return block.image;
}

UdxResult UdxDrawTiledFill(WUdxStage* device, WUdxStage* head, int count, const POINT* points, const BYTE* types,
                           const FillRecord* fill, const WorldRect* bounds)
{
    if (!isTiledFill(fill))
        return UdxWrongNesting;
    if (!device || !head || !bounds)
        return UdxOutOfMemory;
    const TiledFillCopy copy(fill, bounds);
    WUdxHead* nested = device->BeginOffscreen(copy.fill());
    if (!nested)
        return UdxOutOfMemory;
    if (head->LinkSubPipeline(nested) != UdxOk || nested->CallClientHook(LONG(copy.tile().patternObject)) != UdxOk) {
        (void)device->DiscardOffscreen(nested);
        return UdxOutOfMemory;
    }
    auto* drawn = static_cast<ImgImage*>(device->EndOffscreen(nested));
    if (!drawn)
        return UdxOutOfMemory;
    UdxImage* image = UdxWrapImage(drawn);
    const UdxResult result =
        image ? device->FillPathWithImageBanded(image, copy.fill(), nullptr, points, types, count, bounds)
              : UdxOutOfMemory;
    if (image)
        UdxReleaseImage(image);
    (void)device->FreeOffscreenImage(drawn);
    return result;
}

namespace {

// Lays one band (its world rectangle within the tile's) at every tile position over bounds.
UdxResult layBand(WUdxStage* sink, const TiledFillCopy& copy, bool single, ImgImage* band, const WorldRect& bandWorld,
                  int count, const POINT* points, const BYTE* types, const WorldRect* bounds)
{
    UdxImage* image = UdxCreateImageCopy(band);
    UdxTileIterator* tiles = image ? UdxBeginTiles(&copy.tile().tile, sink, bounds, single) : nullptr;
    UdxResult result = UdxOutOfMemory;
    if (tiles) {
        const WorldRect tileRect = copy.tileRect();
        // The tile shows its own colours: colour transforms are suspended while it is laid.
        result = sink->PushColorTransform(nullptr);
        if (result == UdxOk) {
            WorldRect position, placed;
            while (result == UdxOk && UdxNextTile(tiles, &position)) {
                UdxMapRect(&tileRect, &bandWorld, &position, &placed);
                result = sink->FillBandWithImage(image, count, points, types, nullptr, nullptr, &placed);
            }
            (void)sink->PopColorTransform(1);
        }
    }
    UdxEndTiles(tiles);
    if (image)
        UdxReleaseImage(image);
    return result;
}

} // namespace

UdxResult UdxDrawTiledFillBanded(WUdxStage* sink, WUdxStage* head, int count, const POINT* points,
                                 const BYTE* types, const FillRecord* fill, const WorldRect* bounds)
{
    if (!isTiledFill(fill))
        return UdxWrongNesting;
    if (!sink || !head || !bounds)
        return UdxOutOfMemory;
    const bool single = fill->type == FillTypeTexture;
    const TiledFillCopy copy(fill, bounds);
    const WorldRect tileRect = copy.tileRect();
    LONG width = 0, height = 0;
    UdxTileDeviceSize(&copy.tile().tile, sink, &width, &height);
    width = std::clamp<LONG>(width, 1, UdxMaxTilePixels);
    height = std::clamp<LONG>(height, 1, UdxMaxTilePixels);
    const long long bytes = ((long long)width * 24 + 31) / 32 * 4 * height;
    if (bytes <= UdxMaxTileBytes) {
        ImgImage* drawn = UdxRenderTile(sink, head, copy.fill(), width, height, &tileRect);
        if (!drawn)
            return UdxOutOfMemory;
        UdxImage* image = UdxWrapImage(drawn);
        UdxResult result = image ? sink->PushColorTransform(nullptr) : UdxOutOfMemory;
        if (result == UdxOk) {
            result = sink->FillPathWithImageBanded(image, copy.fill(), nullptr, points, types, count, bounds);
            (void)sink->PopColorTransform(1);
        }
        if (image)
            UdxReleaseImage(image);
        ImgDestroy(drawn);
        return result;
    }
    UdxBandIterator* bands = UdxBeginBands(width, height, 24, &tileRect, &tileRect);
    if (!bands)
        return UdxOutOfMemory;
    UdxResult result = UdxOk;
    WorldRect bandWorld, bandPixels;
    while (result == UdxOk && UdxNextBand(bands, &bandWorld, &bandPixels)) {
        const LONG bandWidth = bandPixels.right - bandPixels.left + 1;
        const LONG bandHeight = std::abs(bandPixels.top - bandPixels.bottom) + 1;
        ImgImage* band = UdxRenderTile(sink, head, copy.fill(), bandWidth, bandHeight, &bandWorld);
        if (!band) {
            result = UdxOutOfMemory;
            break;
        }
        result = layBand(sink, copy, single, band, bandWorld, count, points, types, bounds);
        ImgDestroy(band);
    }
    UdxEndBands(bands);
    return result;
}
