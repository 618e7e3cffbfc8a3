// Colour transforms of mapped images: the derived tables and their application to pasted
// pixels.
#include "imaging/imgmapped.h"

#include "colour/colourfx.h"
#include "imaging/imaging_internal.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgrect.h"

#include <cstdlib>

ColorTransformChain* ImgSetMappedTransform(MappedImage* mapped, ColorTransformChain* transform)
{
    if (mapped == nullptr)
        return nullptr;
    ColorTransformChain* previous = mapped->transform;
    mapped->transform = transform;
    const ImgImage* image = mapped->image;
    if (image->type == IMG_TYPE_BIT)
        return previous;
    if (image->type == IMG_TYPE_PALETTED) {
        ImgDestroyColorTable(mapped->transformedTable);
        mapped->transformedTable = nullptr;
        if (transform == nullptr)
            return previous;
        ImgColorTable* table = ImgCopyColorTable(image->colorTable);
        if (table == nullptr)
            return nullptr;
        BYTE* entries = ImgTableEntries(table);
        for (LONG i = table->count - 1; i >= 0; --i) {
            BYTE* e = entries + 3 * i;
            int red = e[2], green = e[1], blue = e[0];
            ClrApplyTransformChain(transform, &red, &green, &blue);
            e[0] = static_cast<BYTE>(blue);
            e[1] = static_cast<BYTE>(green);
            e[2] = static_cast<BYTE>(red);
        }
        mapped->transformedTable = table;
        return previous;
    }
    if (transform == nullptr) {
        ImgFreeMappedChannelTables(mapped);
        mapped->channelwise = FALSE;
        return previous;
    }
    mapped->channelwise = ClrTransformChainIsPerChannel(transform);
    if (!mapped->channelwise)
        return previous;
    for (BYTE** table : {&mapped->redTable, &mapped->greenTable, &mapped->blueTable})
        if (*table == nullptr && (*table = static_cast<BYTE*>(std::malloc(256))) == nullptr)
            return nullptr;
    for (int i = 0; i < 256; ++i) {
        int red = i, green = i, blue = i;
        ClrApplyTransformChain(transform, &red, &green, &blue);
        mapped->redTable[i] = static_cast<BYTE>(red);
        mapped->greenTable[i] = static_cast<BYTE>(green);
        mapped->blueTable[i] = static_cast<BYTE>(blue);
    }
    return previous;
}

BOOL ImgApplyMappedTransform(const MappedImage* mapped, ImgImage* destination, LONG x, LONG y, LONG width,
                             LONG height)
{
    if (mapped == nullptr || destination == nullptr)
        return FALSE;
    if (mapped->transform == nullptr)
        return TRUE;
    ImgRect area{x, y + height - 1, x + width - 1, y}, full{};
    ImgGetRect(&full, destination);
    if (!ImgIntersectRects(&area, &area, &full))
        return TRUE;
    if (destination->type == IMG_TYPE_BIT || destination->type == IMG_TYPE_PALETTED)
        return TRUE;
    if (destination->type != IMG_TYPE_RGB)
        return FALSE;
    LONG count = area.right - area.left + 1;
    for (LONG row = area.bottom; row <= area.top; ++row) {
        BYTE* pixel = ImgPixelAddress(destination, area.left, row);
        if (mapped->channelwise) {
            for (LONG i = 0; i < count; ++i, pixel += 3) {
                pixel[0] = mapped->blueTable[pixel[0]];
                pixel[1] = mapped->greenTable[pixel[1]];
                pixel[2] = mapped->redTable[pixel[2]];
            }
        } else {
            ClrApplyTransformChainToPixels(mapped->transform, pixel, count);
        }
    }
    return TRUE;
}

