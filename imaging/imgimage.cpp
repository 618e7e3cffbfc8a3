#include "imaging/imgimage.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr int64_t kMaxBytes = 0x7FFFFFFF;

LONG bitsOfType(DWORD type)
{
    switch (type) {
    case IMG_TYPE_RGB:
        return 24;
    case IMG_TYPE_QUAD:
        return 32;
    case IMG_TYPE_GREY:
        return 8;
    case IMG_TYPE_BIT:
        return 1;
    default:
        return 0;
    }
}

// Fills a header; FALSE when the sizes do not fit its fields.
bool initHeader(ImgImage* image, DWORD type, LONG width, LONG height, LONG bits, LONG planes, LONG xResolution,
                LONG yResolution)
{
    LONG rowBytes = ImgRowBytes(width, bits);
    if (rowBytes < 0 || height < 0 || planes < 1)
        return false;
    int64_t pixelBytes = static_cast<int64_t>(rowBytes) * height * planes;
    if (pixelBytes > kMaxBytes)
        return false;
    *image = ImgImage{};
    image->type = type;
    image->version = 1;
    image->width = width;
    image->height = height;
    image->planes = planes;
    image->bitsPerPixel = bits;
    image->rowBytes = rowBytes;
    image->pixelBytes = static_cast<DWORD>(pixelBytes);
    image->xResolution = xResolution;
    image->yResolution = yResolution;
    return true;
}

// A header of the given geometry; with withPixels its pixels follow it in the same block,
// else they are the caller's.
ImgImage* makeImage(DWORD type, LONG width, LONG height, LONG bits, LONG planes, LONG xResolution,
                    LONG yResolution, bool withPixels, BYTE* pixels)
{
    ImgImage header;
    if (!initHeader(&header, type, width, height, bits, planes, xResolution, yResolution))
        return nullptr;
    size_t bytes = sizeof(ImgImage) + (withPixels ? header.pixelBytes : 0);
    auto* image = static_cast<ImgImage*>(ImgMemAlloc(bytes));
    if (image == nullptr)
        return nullptr;
    *image = header;
    image->pixels = withPixels ? reinterpret_cast<BYTE*>(image + 1) : pixels;
    return image;
}

bool palettedArgumentsValid(const ImgColorTable* table, LONG bits, LONG planes)
{
    if (table == nullptr || planes != 1)
        return false;
    LONG count = ImgGetColorTableCount(table);
    switch (bits) {
    case 1:
        return count >= 1 && count <= 2;
    case 4:
        return count >= 1 && count <= 16;
    case 8:
        return count >= 1 && count <= 256;
    default:
        return true;
    }
}

ImgImage* makePaletted(ImgColorTable* table, LONG width, LONG height, LONG bits, LONG planes, LONG xResolution,
                       LONG yResolution, bool withPixels, BYTE* pixels)
{
    if (!palettedArgumentsValid(table, bits, planes))
        return nullptr;
    ImgImage* image =
        makeImage(IMG_TYPE_PALETTED, width, height, bits, planes, xResolution, yResolution, withPixels, pixels);
    if (image != nullptr) {
        image->colorTable = table;
        image->flags = IMG_FLAG_SHARED_TABLE;
    }
    return image;
}

// Types 8 and 9: a paletted image on a new standard table that the image owns.
ImgImage* makeStandardPaletted(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution,
                               bool withPixels, BYTE* pixels)
{
    bool is236 = type == IMG_TYPE_PAL236;
    ImgColorTable* table = ImgCreateColorTable(is236 ? IMG_TABLE_STANDARD_236 : IMG_TABLE_STANDARD_16, 0);
    if (table == nullptr)
        return nullptr;
    ImgImage* image = makePaletted(table, width, height, is236 ? 8 : 4, 1, xResolution, yResolution, withPixels, pixels);
    if (image == nullptr) {
        ImgDestroyColorTable(table);
        return nullptr;
    }
    image->flags &= ~IMG_FLAG_SHARED_TABLE;
    return image;
}

ImgImage* create(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution, bool withPixels,
                 BYTE* pixels)
{
    if (type == IMG_TYPE_PAL236 || type == IMG_TYPE_PAL16)
        return makeStandardPaletted(type, width, height, xResolution, yResolution, withPixels, pixels);
    LONG bits = bitsOfType(type);
    if (bits == 0)
        return nullptr;
    return makeImage(type, width, height, bits, 1, xResolution, yResolution, withPixels, pixels);
}

} // namespace

LONG ImgRowBytes(LONG width, LONG bitsPerPixel)
{
    if (width < 0 || bitsPerPixel < 1 || bitsPerPixel > 32)
        return -1;
    int64_t rowBytes = ((static_cast<int64_t>(width) * bitsPerPixel + 7) / 8 + 3) & ~int64_t{3};
    return rowBytes > kMaxBytes ? -1 : static_cast<LONG>(rowBytes);
}

ImgImage* ImgCreate(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution)
{
    return create(type, width, height, xResolution, yResolution, true, nullptr);
}

ImgImage* ImgCreatePaletted(ImgColorTable* colorTable, LONG width, LONG height, LONG bitsPerPixel, LONG planes,
                            LONG xResolution, LONG yResolution)
{
    return makePaletted(colorTable, width, height, bitsPerPixel, planes, xResolution, yResolution, true, nullptr);
}

ImgImage* ImgCreateOnBits(DWORD type, LONG width, LONG height, LONG xResolution, LONG yResolution, BYTE* pixels)
{
    return create(type, width, height, xResolution, yResolution, false, pixels);
}

ImgImage* ImgCreatePalettedOnBits(ImgColorTable* colorTable, LONG width, LONG height, LONG bitsPerPixel,
                                  LONG planes, LONG xResolution, LONG yResolution, BYTE* pixels)
{
    return makePaletted(colorTable, width, height, bitsPerPixel, planes, xResolution, yResolution, false, pixels);
}

ImgImage* ImgCreateImageOfSize(const ImgImage* header, LONG width, LONG height)
{
    if (header == nullptr)
        return nullptr;
    if (header->type == IMG_TYPE_PALETTED && header->colorTable != nullptr)
        return ImgCreatePaletted(header->colorTable, width, height, header->bitsPerPixel, header->planes,
                                 header->xResolution, header->yResolution);
    ImgImage* image = ImgCreate(header->type, width, height, header->xResolution, header->yResolution);
    if (image != nullptr && header->colorTable != nullptr) {
        image->colorTable = header->colorTable;
        image->flags |= IMG_FLAG_SHARED_TABLE;
    }
    return image;
}

BOOL ImgReleaseImage(ImgImage* image)
{
    return ImgDestroy(image);
}

BOOL ImgDestroy(ImgImage* image)
{
    if (image == nullptr)
        return FALSE;
    if ((image->flags & IMG_FLAG_SHARED_TABLE) == 0)
        ImgDestroyColorTable(image->colorTable);
    ImgDestroyMaskPlane(image->mask);
    ImgDestroySpanMask(image->spanMask);
    ImgMemFree(image->dibHeader);
    ImgMemFree(image);
    return TRUE;
}

ImgImage* ImgDuplicate(const ImgImage* image)
{
    if (image == nullptr)
        return nullptr;
    ImgImage* copy = nullptr;
    if (image->type == IMG_TYPE_PALETTED) {
        ImgColorTable* table = ImgCopyColorTable(image->colorTable);
        if (table == nullptr)
            return nullptr;
        copy = ImgCreatePaletted(table, image->width, image->height, image->bitsPerPixel, image->planes,
                                 image->xResolution, image->yResolution);
        if (copy == nullptr) {
            ImgDestroyColorTable(table);
            return nullptr;
        }
        copy->flags &= ~IMG_FLAG_SHARED_TABLE;
    } else {
        copy = ImgCreate(image->type, image->width, image->height, image->xResolution, image->yResolution);
        if (copy == nullptr)
            return nullptr;
    }
    if (image->pixels != nullptr)
        std::memcpy(copy->pixels, image->pixels, copy->pixelBytes);
    if (image->mask != nullptr && (copy->mask = ImgCopyMaskPlane(image->mask)) == nullptr) {
        ImgDestroy(copy);
        return nullptr;
    }
    if (image->spanMask != nullptr && (copy->spanMask = ImgCopySpanMask(image->spanMask)) == nullptr) {
        ImgDestroy(copy);
        return nullptr;
    }
    return copy;
}

BOOL ImgFill(ImgImage* image, UINT value)
{
    if (image == nullptr || image->pixels == nullptr)
        return FALSE;
    std::memset(image->pixels, static_cast<BYTE>(value), image->pixelBytes);
    return TRUE;
}

ImgSpanMask* ImgSetSpanMask(ImgImage* image, ImgSpanMask* spanMask)
{
    if (image == nullptr)
        return nullptr;
    ImgSpanMask* previous = image->spanMask;
    image->spanMask = spanMask;
    return previous;
}

ImgSpanMask* ImgGetSpanMask(const ImgImage* image)
{
    return image != nullptr ? image->spanMask : nullptr;
}

ImgMaskPlane* ImgSetMask(ImgImage* image, ImgMaskPlane* mask)
{
    if (image == nullptr)
        return nullptr;
    ImgMaskPlane* previous = image->mask;
    image->mask = mask;
    return previous;
}

ImgMaskPlane* ImgGetMask(const ImgImage* image)
{
    return image != nullptr ? image->mask : nullptr;
}

BYTE* ImgPixelAddress(const ImgImage* image, LONG x, LONG y)
{
    if (image == nullptr || image->pixels == nullptr)
        return nullptr;
    return image->pixels + static_cast<ptrdiff_t>(y) * image->rowBytes +
           static_cast<ptrdiff_t>(x) * image->bitsPerPixel / 8;
}
