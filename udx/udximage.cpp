#include "udx/udximage.h"

#include "fills/fillrecords.h"
#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgoperation.h"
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

int UdxRebuildImageVariants(UdxImage* image)
{
    if (!image || image->variants.empty())
        return 0;
    const UdxImageVariant& master = image->variants.front();
    int result = 1;
    for (size_t i = 1; i < image->variants.size(); ++i) {
        UdxImageVariant& variant = image->variants[i];
        MappedImage* scaled = ImgScaleMappedImage(master.image, variant.width, variant.height);
        MappedImage* scaledMask = master.mask ? ImgScaleMappedImage(master.mask, variant.width, variant.height)
                                              : nullptr;
        if (!scaled || (master.mask && !scaledMask)) {
            ImgFreeMappedImage(scaled);
            ImgFreeMappedImage(scaledMask);
            result = 0;
            continue;
        }
        ImgFreeMappedImage(variant.image);
        ImgFreeMappedImage(variant.mask);
        variant.image = scaled;
        variant.mask = scaledMask;
    }
    return result;
}

int UdxApplyImageMask(UdxImage* image, MappedImage* mask, MappedImage** oldMask)
{
    if (oldMask)
        *oldMask = nullptr;
    if (!image || image->variants.empty())
        return 0;
    UdxImageVariant& master = image->variants.front();
    if (oldMask)
        *oldMask = master.mask;
    master.mask = nullptr;
    if (!mask) {
        UdxRebuildImageVariants(image);
        return 1;
    }
    const ImgImage* masterPixels = master.image->image;
    MappedImage* made = ImgCreateMappedImage(IMG_TYPE_BIT, nullptr, master.width, master.height,
                                             masterPixels->xResolution, masterPixels->yResolution);
    if (!made)
        return 0;
    const ImgImage* from = mask->image;
    BOOL done = FALSE;
    if (from->type == IMG_TYPE_BIT) {
        done = ImgApplyOperation(nullptr, made->image, 0, 0, master.width, master.height, from, 0, 0, from->width,
                                 from->height, IMG_OP_PASTE);
    } else if (from->width == master.width && from->height == master.height) {
        done = ImgCopyConvert(nullptr, made->image, 0, 0, from, 0, 0, master.width, master.height);
    } else {
        ImgImage* grey = ImgCreate(IMG_TYPE_GREY, master.width, master.height, masterPixels->xResolution,
                                   masterPixels->yResolution);
        done = grey &&
               ImgApplyOperation(nullptr, grey, 0, 0, master.width, master.height, from, 0, 0, from->width,
                                 from->height, IMG_OP_PASTE) &&
               ImgCopyConvert(nullptr, made->image, 0, 0, grey, 0, 0, master.width, master.height);
        if (grey)
            ImgDestroy(grey);
    }
    if (!done) {
        ImgFreeMappedImage(made);
        return 0;
    }
    master.mask = made;
    UdxRebuildImageVariants(image);
    return 1;
}

int UdxSetImageMask(UdxImage* image, UdxImage* maskImage)
{
    if (!image)
        return 0;
    MappedImage* old = nullptr;
    const int result = UdxApplyImageMask(image, UdxGetLargestImageVariant(maskImage, nullptr), &old);
    ImgFreeMappedImage(old);
    return result;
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
