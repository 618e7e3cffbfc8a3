#include "udx/udximage.h"

#include "fills/fillrecords.h"
#include "udx/udxhead.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

UdxImageVariant variantOf(MappedImage* mapped, MappedImage* mask)
{
    ImgRect rect = {};
    ImgGetMappedRect(mapped, &rect);
    return {mapped, mask, rect.right - rect.left + 1, rect.top - rect.bottom + 1};
}

} // namespace

UdxImage* UdxCreateImageFromMapped(MappedImage* mapped, MappedImage* mask)
{
    if (!mapped)
        return nullptr;
    auto* image = new (std::nothrow) UdxImage;
    if (!image)
        return nullptr;
    try {
        image->variants.push_back(variantOf(mapped, mask));
    } catch (const std::bad_alloc&) {
        delete image;
        return nullptr;
    }
    return image;
}

UdxImage* UdxWrapImage(ImgImage* source)
{
    if (!source)
        return nullptr;
    MappedImage* mapped = ImgWrapImageAsMapped(source);
    if (!mapped)
        return nullptr;
    UdxImage* image = UdxCreateImageFromMapped(mapped, nullptr);
    if (!image)
        ImgFreeMappedImage(mapped);
    return image;
}

UdxImage* UdxAddRefImage(UdxImage* image)
{
    if (image)
        ++image->useCount;
    return image;
}

LONG UdxReleaseImage(UdxImage* image)
{
    if (!image || image->useCount <= 0)
        return image ? image->useCount : 0;
    if (--image->useCount > 0)
        return image->useCount;
    for (UdxImageVariant& variant : image->variants) {
        ImgFreeMappedImage(variant.image);
        ImgFreeMappedImage(variant.mask);
    }
    delete image;
    return 0;
}

MappedImage* UdxGetImageVariant(UdxImage* image, LONG width, LONG, MappedImage** mask)
{
    if (mask)
        *mask = nullptr;
    if (!image || image->variants.empty())
        return nullptr;
    const UdxImageVariant* chosen = &image->variants.front();
    for (const UdxImageVariant& variant : image->variants) {
        if (chosen->width >= width) {
            if (variant.width >= width && variant.width < chosen->width)
                chosen = &variant;
        } else if (variant.width >= chosen->width) {
            chosen = &variant;
        }
    }
    ImgSetMappedTransform(chosen->image, image->transforms);
    if (mask)
        *mask = chosen->mask;
    return chosen->image;
}

MappedImage* UdxGetLargestImageVariant(UdxImage* image, MappedImage** mask)
{
    return UdxGetImageVariant(image, INT32_MAX, 0, mask);
}

UdxResult UdxDrawImage(WUdxHead* pipeline, UdxImage* image, const POINT* corners)
{
    if (!pipeline || !image || !corners)
        return UdxFailed;
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    MatSetTranslation(&matrix, corners[0].x, corners[0].y);
    const WorldRect rect = {0, corners[1].y - corners[0].y, corners[1].x - corners[0].x, 0};
    MappedImage* variant = UdxGetLargestImageVariant(image, nullptr);
    if (!variant)
        return UdxFailed;
    UdxAttributePair pair = {nullptr, nullptr, nullptr, 0, nullptr};
    FillUniform white = {};
    OutlineRecord black = {};
    int kind = 5;
    if (ImgGetMappedBitsPerPixel(variant) < 2) {
        // Set pixels take the outline's colour, clear ones the fill's.
        white.header.type = FillTypeUniform;
        white.color.model = ClrModelRGB;
        white.color.comp[0] = white.color.comp[1] = white.color.comp[2] = 255;
        black.flags = OutlineKindSolid;
        black.width = 254;
        black.stretch = 100;
        MatSetIdentity(&black.penMatrix);
        black.color.model = ClrModelRGB;
        pair.fill = &white.header;
        pair.outline = &black;
        kind = 2;
    }
    return pipeline->DrawBitmap(&pair, image, kind, &rect, &matrix, &rect, 0, 0);
}

UdxResult UdxDrawRawImage(WUdxHead* pipeline, ImgImage* raw, const POINT* corners)
{
    UdxImage* image = UdxWrapImage(raw);
    if (!image)
        return UdxOutOfMemory;
    UdxResult result = UdxDrawImage(pipeline, image, corners);
    UdxReleaseImage(image);
    return result;
}
