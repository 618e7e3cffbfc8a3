// Pixel access by format, shared by the converters and the paste driver.
#include "imaging/imaging_internal.h"

#include "colour/colour.h"
#include "imaging/imgcolorlookup.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmask.h"
#include "imaging/imgmemory.h"
#include "imaging/imgpaintcontext.h"

#include <algorithm>
#include <cstring>

ImgPixelFormat ImgFormatOf(const ImgImage* image)
{
    if (image == nullptr || image->pixels == nullptr)
        return ImgPixelFormat::None;
    switch (image->type) {
    case IMG_TYPE_RGB:
        return image->bitsPerPixel == 24 ? ImgPixelFormat::Rgb : ImgPixelFormat::None;
    case IMG_TYPE_QUAD:
        return image->bitsPerPixel == 32 ? ImgPixelFormat::Quad : ImgPixelFormat::None;
    case IMG_TYPE_GREY:
        return image->bitsPerPixel == 8 ? ImgPixelFormat::Grey : ImgPixelFormat::None;
    case IMG_TYPE_BIT:
        return image->bitsPerPixel == 1 ? ImgPixelFormat::Bit : ImgPixelFormat::None;
    case IMG_TYPE_PALETTED:
        if (image->colorTable == nullptr)
            return ImgPixelFormat::None;
        switch (image->bitsPerPixel) {
        case 1:
            return ImgPixelFormat::Pal1;
        case 4:
            return ImgPixelFormat::Pal4;
        case 8:
            return ImgPixelFormat::Pal8;
        default:
            return ImgPixelFormat::None;
        }
    default:
        return ImgPixelFormat::None;
    }
}

BYTE ImgReadIndex(const ImgImage* image, LONG x, LONG y)
{
    const BYTE* byte = ImgPixelAddress(image, x, y);
    switch (image->bitsPerPixel) {
    case 1:
        return static_cast<BYTE>((*byte >> (7 - (x & 7))) & 1);
    case 4:
        return static_cast<BYTE>((x & 1) ? (*byte & 0x0F) : (*byte >> 4));
    default:
        return *byte;
    }
}

void ImgWriteIndex(ImgImage* image, LONG x, LONG y, BYTE index)
{
    BYTE* byte = ImgPixelAddress(image, x, y);
    switch (image->bitsPerPixel) {
    case 1: {
        BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        *byte = static_cast<BYTE>((index & 1) ? (*byte | bit) : (*byte & ~bit));
        break;
    }
    case 4:
        *byte = static_cast<BYTE>((x & 1) ? ((*byte & 0xF0) | (index & 0x0F)) : ((*byte & 0x0F) | (index << 4)));
        break;
    default:
        *byte = index;
        break;
    }
}

void ImgReadBgr(const ImgImage* image, LONG x, LONG y, BYTE* bgr)
{
    const BYTE* pixel = ImgPixelAddress(image, x, y);
    switch (ImgFormatOf(image)) {
    case ImgPixelFormat::Rgb:
        std::memcpy(bgr, pixel, 3);
        break;
    case ImgPixelFormat::Quad:
        ClrCmykRowsToRgb(pixel, bgr, 1, 1);
        break;
    case ImgPixelFormat::Grey:
        bgr[0] = bgr[1] = bgr[2] = *pixel;
        break;
    case ImgPixelFormat::Bit:
        bgr[0] = bgr[1] = bgr[2] = ImgReadIndex(image, x, y) ? 255 : 0;
        break;
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
    case ImgPixelFormat::Pal8: {
        BYTE index = ImgReadIndex(image, x, y);
        bgr[0] = bgr[1] = bgr[2] = 0;
        if (index < image->colorTable->count)
            std::memcpy(bgr, ImgTableEntries(image->colorTable) + 3 * index, 3);
        break;
    }
    case ImgPixelFormat::None:
        break;
    }
}

void ImgWriteBgr(ImgImage* image, LONG x, LONG y, const BYTE* bgr)
{
    BYTE* pixel = ImgPixelAddress(image, x, y);
    switch (ImgFormatOf(image)) {
    case ImgPixelFormat::Rgb:
        std::memcpy(pixel, bgr, 3);
        break;
    case ImgPixelFormat::Quad: {
        BYTE row[4] = {bgr[0], bgr[1], bgr[2], 0};
        ClrRgbRowsToCmyk(row, pixel, 1, 1);
        break;
    }
    case ImgPixelFormat::Grey:
        *pixel = ImgGreyOfBgr(bgr);
        break;
    case ImgPixelFormat::Bit:
        ImgWriteIndex(image, x, y, ImgBgrIsWhite(bgr) ? 1 : 0);
        break;
    case ImgPixelFormat::Pal1:
    case ImgPixelFormat::Pal4:
    case ImgPixelFormat::Pal8:
        ImgWriteIndex(image, x, y, static_cast<BYTE>(ImgSearchIndex(image->colorTable, bgr[2], bgr[1], bgr[0])));
        break;
    case ImgPixelFormat::None:
        break;
    }
}

LONG ImgFormatBytes(ImgPixelFormat format)
{
    switch (format) {
    case ImgPixelFormat::Rgb:
        return 3;
    case ImgPixelFormat::Quad:
        return 4;
    case ImgPixelFormat::Grey:
    case ImgPixelFormat::Pal8:
        return 1;
    default:
        return 0;
    }
}

BYTE ImgCubeIndex(BYTE red, BYTE green, BYTE blue)
{
    if (red == green && green == blue) {
        if (red == 0)
            return 0;
        int v = 5 * red + 33;
        return static_cast<BYTE>(v >= 1275 ? 215 : 216 + v / 67);
    }
    auto level = [](BYTE channel) { return std::min(channel + 25, 255) / 51; };
    return static_cast<BYTE>(36 * level(red) + 6 * level(green) + level(blue));
}

WORD ImgSearchIndex(ImgColorTable* table, BYTE red, BYTE green, BYTE blue)
{
    if (table != nullptr && table->kind == IMG_TABLE_STANDARD_236)
        return ImgCubeIndex(red, green, blue);
    return ImgLookupColorIndex(table, red, green, blue);
}

int ImgTableIndexOf(const ImgColorTable* table, const BYTE* bgr)
{
    if (table->kind == IMG_TABLE_STANDARD_236)
        return ImgCubeIndex(bgr[2], bgr[1], bgr[0]);
    if (table->lookupKind == 1)
        return ImgLookupNearestIndex(table->lookup, bgr[2], bgr[1], bgr[0], ImgTableEntries(table));
    return -1;
}

void ImgMemRelease::operator()(void* block) const
{
    ImgMemFree(block);
}

void ImgImageRelease::operator()(ImgImage* image) const
{
    ImgDestroy(image);
}

void ImgPlaneRelease::operator()(ImgMaskPlane* plane) const
{
    ImgDestroyMaskPlane(plane);
}

void ImgContextRelease::operator()(ImgPaintContext* context) const
{
    ImgDestroyPaintContext(context);
}
