// Colour tables made for images by colour reduction.
#include "imaging/imgcolortable.h"

#include "imaging/imgconvert.h"
#include "imaging/imgimage.h"
#include "imaging/imgreduce.h"

#include <memory>

ImgColorTable* ImgBuildReducedColorTable(ImgPixelSource* source, LONG method, LONG count)
{
    if (count < 1 || count > 256)
        return nullptr;
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, count);
    if (table == nullptr)
        return nullptr;
    BYTE* entries = ImgTableEntries(table);
    LONG written = 0;
    switch (method) {
    case 0:
        written = ImgReduceMedianCut(source, entries, count);
        break;
    case 1:
        written = ImgReduceOctree(source, entries, count);
        break;
    case 2:
        written = ImgReducePopularity(source, entries, count);
        break;
    default:
        break;
    }
    if (written <= 0) {
        ImgDestroyColorTable(table);
        return nullptr;
    }
    if (written < count)
        written += ImgCopyStandardEntries(entries + 3 * written, count - written, IMG_TABLE_STANDARD_236);
    if (written < count)
        ImgCopyStandardEntries(entries + 3 * written, count - written, IMG_TABLE_GREY_RAMP);
    return table;
}

ImgColorTable* ImgMakeColorTableForImage(const ImgImage* image, LONG method, LONG count)
{
    if (image == nullptr)
        return nullptr;
    ImgPixelSource source;
    switch (image->type) {
    case IMG_TYPE_RGB:
        ImgInitPixelSource(&source, image);
        return ImgBuildReducedColorTable(&source, method, count);
    case IMG_TYPE_QUAD: {
        std::unique_ptr<ImgImage, BOOL (*)(ImgImage*)> rgb(ImgCreate(IMG_TYPE_RGB, image->width, image->height, 0, 0),
                                                           ImgDestroy);
        std::unique_ptr<ImgPaintContext, BOOL (*)(ImgPaintContext*)> context(ImgCreatePaintContext(),
                                                                             ImgDestroyPaintContext);
        if (!rgb || !context ||
            !ImgCopyConvert(context.get(), rgb.get(), 0, 0, image, 0, 0, image->width, image->height))
            return nullptr;
        ImgInitPixelSource(&source, rgb.get());
        return ImgBuildReducedColorTable(&source, method, count);
    }
    case IMG_TYPE_GREY:
    case IMG_TYPE_BIT:
        return ImgCreateColorTable(IMG_TABLE_GREY_RAMP, 0);
    case IMG_TYPE_PALETTED:
        return ImgCopyColorTable(image->colorTable);
    default:
        return nullptr;
    }
}
