// Tiled object fills (vector patterns, full-colour patterns, textures): the client's tile
// procedure draws the tile object, either straight onto the device at every tile position or
// once into an off-screen bitmap, in strips of about 48 KB, whose strips are blitted to every
// tile position. The strips' bits stay cached from the first exclusive-or pass of the mask way
// to the second, so the object is drawn once per fill.
#include "gdiutils/gdufill_internal.h"
#include "platform/gdi/dcscope.h"

#include <algorithm>
#include <cstring>

namespace {

// Estimated bytes of one tile bitmap above which tiles are drawn straight onto the device.
constexpr int64_t kDirectLimit = 0x600000;
// Estimated bytes of one off-screen strip.
constexpr int64_t kStripBytes = 0xC000;
constexpr int kMaxCachedStrips = 16;

// The tile's placement on the device: size (negative mirrors), positions and the band.
struct Tiling {
    int tw = 1;
    int th = 1;
    int stepX = 1;
    int stepY = 1;
    std::vector<POINT> positions;
    bool banded = false;
    RECT band{};

    bool skips(POINT at) const
    {
        return banded && (at.x >= band.right || at.x + stepX <= band.left || at.y >= band.bottom ||
                          at.y + stepY <= band.top);
    }
};

// Maps the object's rectangle (left, top, right, bottom, y up) onto a tile whose top-left corner
// lies at (x, y) on sdc's device, mirrored for negative tile sizes.
void mapObjectOntoTile(ScaledDC* sdc, const FillPatternTile* fill, const Tiling& tiling, int x, int y)
{
    const LONG* r = fill->tileRect;
    SdcSetMapMode(sdc, MM_ANISOTROPIC);
    SdcSetWindowOrg(sdc, r[0], r[1], nullptr);
    SdcSetWindowExt(sdc, std::max<LONG>(1, r[2] - r[0]), std::max<LONG>(1, r[1] - r[3]), nullptr);
    SdcSetViewportExt(sdc, tiling.tw, -tiling.th, nullptr);
    SdcSetViewportOrg(sdc, x + (tiling.tw < 0 ? tiling.stepX : 0), y + (tiling.th < 0 ? tiling.stepY : 0), nullptr);
}

int callTileProc(GduDrawContext* context, const FillPatternTile* fill, ScaledDC* sdc)
{
    return context->hooks.tileProc(&fill->header, sdc, fill->patternObject, context->hooks.tileData);
}

// Direct drawing: the tile procedure draws at every position with the device's own raster mode.
// The mask passes draw with exclusive-or, so that the second pass over the black shape gives the
// object's own colours (inverting exclusive-or would give their complements there).
int drawTilesDirectly(GduDrawContext* context, const FillPatternTile* fill, const Tiling& tiling, int copyMode)
{
    ScaledDC* sdc = context->dc;
    HDC dc = sdc->hdc;
    const int saved = SdcSaveDC(sdc);
    {
        DcRop2 mode(dc, gduPassRop(dc, copyMode));
        for (POINT at : tiling.positions) {
            if (tiling.skips(at))
                continue;
            mapObjectOntoTile(sdc, fill, tiling, at.x, at.y);
            if (!callTileProc(context, fill, sdc))
                break; // the procedure stops the tiling
        }
    }
    if (saved)
        SdcRestoreDC(sdc, -1);
    SelectObject(dc, GetStockObject(NULL_PEN));
    return 1;
}

// The cached bits of one strip, or false when the cache holds nothing for this key.
bool cachedStrip(const FillPatternTile* fill, const Tiling& tiling, int strips, int strip, HBITMAP bitmap)
{
    const auto& cache = gduState().tileCache;
    if (!cache.keyed || cache.object != fill->patternObject || cache.width != tiling.stepX ||
        cache.height != tiling.stepY || cache.stripCount != strips || !cache.strips[strip])
        return false;
    const void* bits = MemLock(cache.strips[strip], 0);
    if (!bits)
        return false;
    const LONG size = LONG(MemSize(cache.strips[strip]));
    const bool copied = SetBitmapBits(bitmap, DWORD(size), bits) == size;
    MemUnlock(cache.strips[strip]);
    return copied;
}

void keepStrip(int strip, HBITMAP bitmap)
{
    auto& cache = gduState().tileCache;
    const LONG size = GetBitmapBits(bitmap, 0, nullptr);
    MemHandle block = 0;
    void* bits = nullptr;
    if (size <= 0 || !MemAllocLocked(&block, &bits, DWORD(size)))
        return; // not cached: the second pass draws the strip again
    if (GetBitmapBits(bitmap, size, bits) != size) {
        MemFree(block);
        return;
    }
    MemUnlock(block);
    MemFree(cache.strips[strip]);
    cache.strips[strip] = block;
}

// Off-screen drawing: each strip of the tile is drawn (or taken from the cache) into a bitmap
// compatible with the device, then stretched to every tile position.
int drawTilesOffScreen(GduDrawContext* context, const FillPatternTile* fill, const Tiling& tiling, int64_t estimate,
                       DWORD rop)
{
    ScaledDC* sdc = context->dc;
    HDC dc = sdc->hdc;
    int stripHeight = tiling.stepY;
    int strips = 1;
    if (estimate > kStripBytes) {
        const int k = int(tiling.stepY / (estimate / kStripBytes + 1));
        stripHeight = k + 1;
        strips = (k + tiling.stepY) / (k + 1);
    }
    ScaledDC* memory = SdcCreateCompatibleDC(sdc);
    if (!memory)
        return 0;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, tiling.stepX, stripHeight);
    if (!bitmap) {
        SdcDeleteDC(memory);
        return 0;
    }
    int result = 1;
    {
        DcSelect selectedBitmap(memory->hdc, bitmap);
        const bool cacheStrips = strips <= kMaxCachedStrips;
        DcSave saved(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
        for (int strip = 0; strip < strips && result; ++strip) {
            const int top = strip * stripHeight;
            const int height = std::min(stripHeight, tiling.stepY - top);
            if (height <= 0)
                break;
            if (!(cacheStrips && cachedStrip(fill, tiling, strips, strip, bitmap))) {
                // White one pixel beyond every edge, then the object mapped onto the tile and
                // moved up by the strip's top.
                PatBlt(memory->hdc, -1, -1, tiling.stepX + 2, stripHeight + 2, WHITENESS);
                const int memorySaved = SdcSaveDC(memory);
                mapObjectOntoTile(memory, fill, tiling, 0, -top);
                SetBrushOrgEx(memory->hdc, 0, -top, nullptr);
                SetROP2(memory->hdc, R2_COPYPEN);
                if (!callTileProc(context, fill, memory))
                    result = 0;
                if (memorySaved)
                    SdcRestoreDC(memory, -1);
                if (result && cacheStrips)
                    keepStrip(strip, bitmap);
            }
            for (POINT at : tiling.positions) {
                if (!result || tiling.skips(at))
                    continue;
                StretchBlt(dc, at.x, at.y + top, tiling.stepX, height, memory->hdc, 0, 0, tiling.stepX, height, rop);
            }
        }
        if (result && cacheStrips) {
            auto& cache = gduState().tileCache;
            cache.object = fill->patternObject;
            cache.width = tiling.stepX;
            cache.height = tiling.stepY;
            cache.stripCount = strips;
            cache.keyed = true;
        }
    }
    DeleteObject(bitmap);
    SdcDeleteDC(memory);
    return result;
}

int paintTiles(GduDrawContext* context, const WorldRect* shapeBounds, const WorldRect* layout,
               const FillPatternTile* fill, int copyMode)
{
    ScaledDC* sdc = context->dc;
    HDC dc = sdc->hdc;
    int fx, fy;
    gduScalingFactor(dc, &fx, &fy);
    const RECT area = gduDeviceRect(sdc, layout);
    const RECT shape = gduDeviceRect(sdc, shapeBounds);
    const bool texture = fill->header.type == FillTypeTexture;
    Tiling tiling;
    if (texture) {
        tiling.tw = std::max<LONG>(1, area.right - area.left);
        tiling.th = std::max<LONG>(1, area.bottom - area.top);
    } else {
        tiling.tw = SdcWorldToDeviceX(sdc, fill->tile.tileWidth) / fx;
        tiling.th = -SdcWorldToDeviceY(sdc, fill->tile.tileHeight) / fy;
        tiling.tw = tiling.tw ? tiling.tw : 1;
        tiling.th = tiling.th ? tiling.th : 1;
    }
    const int technology = GduDeviceTechnology(dc);
    const int64_t planes = std::max(1, GetDeviceCaps(dc, PLANES));
    const int64_t bits = std::max(1, GetDeviceCaps(dc, BITSPIXEL));
    auto estimateOf = [&](int w, int h) { return (int64_t(w) + 15) / 16 * planes * bits * h * 2; };
    int64_t estimate = estimateOf(std::abs(tiling.tw), std::abs(tiling.th));
    const bool direct = estimate > kDirectLimit || (texture && copyMode && technology != DT_RASPRINTER);
    const bool align = !direct && (fill->tile.tileFlags & FillTileWithObject) != 0;
    if (align) {
        // A fill that goes with its object has its tiles aligned to 8 device pixels, so that
        // dithered brushes meet across tiles.
        tiling.tw = (tiling.tw < 0 ? -1 : 1) * std::max(8, gduRoundTo8(std::abs(tiling.tw)));
        tiling.th = (tiling.th < 0 ? -1 : 1) * std::max(8, gduRoundTo8(std::abs(tiling.th)));
        estimate = estimateOf(std::abs(tiling.tw), std::abs(tiling.th));
    }
    tiling.stepX = std::abs(tiling.tw);
    tiling.stepY = std::abs(tiling.th);
    if (texture)
        tiling.positions.push_back({area.left, area.top});
    else
        tiling.positions = gduTilePositions(area, shape, tiling.stepX, tiling.stepY, fill->tile, align);
    tiling.banded = context->banded && technology == DT_RASPRINTER;
    if (tiling.banded)
        tiling.band = gduDeviceRect(sdc, &context->bandRect);
    if (direct)
        return drawTilesDirectly(context, fill, tiling, copyMode);
    DWORD rop = SRCINVERT;
    if (copyMode)
        rop = GetROP2(dc) == R2_NOTCOPYPEN ? NOTSRCCOPY : SRCCOPY;
    return drawTilesOffScreen(context, fill, tiling, estimate, rop);
}

} // namespace

void gduEmptyTileCache()
{
    auto& cache = gduState().tileCache;
    for (MemHandle& strip : cache.strips) {
        MemFree(strip);
        strip = 0;
    }
    cache.keyed = false;
    cache.object = 0;
    cache.width = cache.height = cache.stripCount = 0;
}

int gduPaintTiles(GduDrawContext* context, const WorldRect* shapeBounds, const WorldRect* layout,
                  const FillPatternTile* fill, int copyMode, int maskPass)
{
    if (!context->hooks.tileProc)
        return 0;
    // The cache lives from the first mask pass to the second, or for one copy-mode pass.
    if (copyMode || maskPass)
        gduEmptyTileCache();
    // The tile procedure may draw paths itself: the polygons being filled are set aside.
    GduSavedBuffers* buffers = GduSwapOutPolygonBuffers();
    if (!buffers)
        return 0;
    const int result = paintTiles(context, shapeBounds, layout, fill, copyMode);
    GduRestorePolygonBuffers(buffers);
    if (copyMode || !maskPass)
        gduEmptyTileCache();
    return result;
}
