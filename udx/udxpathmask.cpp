#include "udx/udxpathmask.h"

#include "foundation/dib.h"
#include "imaging/imgimage.h"
#include "platform/system/globalmem.h"
#include "udx/udxhead.h"
#include "udx/udxmemorysink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

ImgImage* UdxRenderPathMask(LONG width, LONG height, int count, const POINT* points, const BYTE* types,
                            const WorldRect* world)
{
    if (!world || width <= 0 || height <= 0)
        return nullptr;
    MemorySinkBlock block = {};
    block.createMode = 1;
    block.kind = MemorySinkBit;
    block.width = width;
    block.height = height;
    block.worldRect = *world;
    block.fountainSteps = 10;
    block.miterLimit = 100;
    block.ditherMode = 3;
    block.xResolution = block.yResolution = 1;
    WUdxHead* pipeline = UdxOpen(UdxDeviceMemory, &block);
    if (!pipeline)
        return nullptr;
    ColorValue black = {};
    black.model = ClrModelRGB;
    ColorValue white = black;
    white.comp[0] = white.comp[1] = white.comp[2] = 255;
    (void)pipeline->ClearToColor(0, &black);
    (void)pipeline->FillPathRaw(points, types, count, &white);
    // Closing the pipeline turns the grey working image into the 1-bit mask.
    UdxClose(pipeline);
    return block.image;
}

int UdxFreePathMask(ImgImage* mask)
{
    if (mask)
        ImgDestroy(mask);
    return 1;
}

ImgImage* UdxDibToMaskImage(HGLOBAL dib)
{
    auto* header = dib ? static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    if (!header)
        return nullptr;
    ImgImage* image = nullptr;
    const LONG width = header->biWidth, height = std::abs(header->biHeight);
    const size_t rowBytes = (size_t(std::max<LONG>(width, 0)) + 15) / 16 * 2;
    const BYTE* bits = header->biSize >= sizeof(BITMAPINFOHEADER) ? DibGetBits(header) : nullptr;
    const size_t offset = bits ? size_t(bits - reinterpret_cast<const BYTE*>(header)) : 0;
    // The block is untrusted: its rows must lie inside it.
    const bool fits = bits && header->biBitCount == 1 && width > 0 && height > 0 &&
                      offset + rowBytes * size_t(height) <= GlobalSize(dib);
    if (fits)
        image = ImgCreate(IMG_TYPE_BIT, width, height, 1000, 1000);
    if (image) {
        ImgFill(image, 0);
        const size_t copied = std::min(rowBytes, size_t(image->rowBytes));
        for (LONG i = 0; i < height; ++i)
            std::memcpy(ImgPixelAddress(image, 0, i), bits + rowBytes * size_t(height - 1 - i), copied);
    }
    GlobalUnlock(dib);
    return image;
}

namespace {

// Truncated toward zero and kept inside the coordinate range (rectangles may come from files).
LONG toLong(double value)
{
    return LONG(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

void UdxMapRect(const WorldRect* a, const WorldRect* b, const WorldRect* c, WorldRect* out)
{
    double aw = double(a->right) - a->left + 1, ah = double(a->top) - a->bottom + 1;
    const double cw = double(c->right) - c->left + 1, ch = double(c->top) - c->bottom + 1;
    // A space without width or height maps everything onto C's sides.
    aw = aw == 0 ? 1 : aw;
    ah = ah == 0 ? 1 : ah;
    out->left = toLong(c->left + (double(b->left) - a->left) * cw / aw);
    out->right = toLong(c->right + (double(b->right) - a->right) * cw / aw);
    out->top = toLong(c->top + (double(b->top) - a->top) * ch / ah);
    out->bottom = toLong(c->bottom + (double(b->bottom) - a->bottom) * ch / ah);
}

UdxBandIterator* UdxBeginBands(LONG width, LONG height, int bitsPerPixel, const WorldRect* source,
                               const WorldRect* target)
{
    if (!source || !target || width <= 0 || height <= 0 || bitsPerPixel < 1 || bitsPerPixel > 32)
        return nullptr;
    auto* bands = new (std::nothrow) UdxBandIterator{};
    if (!bands)
        return nullptr;
    bands->source = *source;
    bands->pixels = {0, height - 1, width - 1, 0};
    bands->target = *target;
    UdxMapRect(source, target, &bands->pixels, &bands->mapped);
    const WorldRect& mapped = bands->mapped;
    const long long columns = (long long)mapped.right - mapped.left + 1;
    const long long rows = (long long)mapped.top - mapped.bottom + 1;
    // A target that maps to no pixel row or column gives no bands.
    if (columns <= 0 || rows <= 0) {
        delete bands;
        return nullptr;
    }
    const long long rowBytes = (bitsPerPixel * columns + 31) / 32 * 4;
    bands->bandHeight = LONG(std::min<long long>(rows, INT32_MAX / 2));
    if (rows > UdxBandBytes / rowBytes)
        bands->bandHeight = LONG(std::max<long long>(UdxBandBytes / rowBytes, 1));
    // A band must move up by at least one row past the overlap.
    bands->bandHeight = std::max<LONG>(bands->bandHeight, UdxBandOverlap + 1);
    bands->bandPixels = {mapped.left, mapped.bottom + bands->bandHeight - 1, mapped.right, mapped.bottom};
    UdxMapRect(&bands->pixels, &bands->bandPixels, source, &bands->bandWorld);
    return bands;
}

int UdxNextBand(UdxBandIterator* bands, WorldRect* world, WorldRect* pixels)
{
    if (!bands || bands->done || bands->bandPixels.bottom > bands->mapped.top)
        return 0;
    if (bands->bandPixels.top >= bands->mapped.top) {
        bands->bandPixels.top = bands->mapped.top;
        UdxMapRect(&bands->pixels, &bands->bandPixels, &bands->source, &bands->bandWorld);
        bands->bandWorld.top = bands->target.top;
        bands->done = true;
    }
    if (world)
        *world = bands->bandWorld;
    if (pixels)
        *pixels = bands->bandPixels;
    const long long next = (long long)bands->bandPixels.bottom + bands->bandHeight - UdxBandOverlap;
    if (next > bands->mapped.top) {
        bands->done = true;
        return 1;
    }
    bands->bandPixels.bottom = LONG(next);
    bands->bandPixels.top = LONG(std::min<long long>(next + bands->bandHeight - 1, INT32_MAX));
    UdxMapRect(&bands->pixels, &bands->bandPixels, &bands->source, &bands->bandWorld);
    return 1;
}

int UdxEndBands(UdxBandIterator* bands)
{
    if (!bands)
        return 0;
    delete bands;
    return 1;
}
