#include "filters/fltmanager_internal.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"

#include <cstring>

namespace {

bool isGreyRamp(const FilterRequest& request)
{
    if (request.paletteCount != 256 || !request.palette) return false;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            if (request.palette[i * 3 + c] != i) return false;
    return true;
}

bool isBlackWhite(const FilterRequest& request)
{
    static const BYTE kBlackWhite[6] = {0, 0, 0, 255, 255, 255};
    return request.paletteCount == 2 && request.palette && memcmp(request.palette, kBlackWhite, 6) == 0;
}

ImgImage* paletted(const FilterRequest& request, LONG width, LONG height)
{
    LONG limit = 1L << request.bitsPerPixel;
    if (!request.palette || request.paletteCount < 1 || request.paletteCount > limit) return nullptr;
    ImgColorTable* table = ImgCreateColorTable(IMG_TABLE_GENERAL, request.paletteCount);
    if (!table) return nullptr;
    for (LONG i = 0; i < request.paletteCount; ++i) {
        const BYTE* rgb = request.palette + i * 3;
        ImgSetColorTableEntry(table, static_cast<UINT>(i), rgb[0], rgb[1], rgb[2]);
    }
    ImgClassifyColorTable(table);
    ImgImage* image = ImgCreatePaletted(table, width, height, request.bitsPerPixel, 1, request.xResolution,
                                        request.yResolution);
    if (!image) ImgDestroyColorTable(table);
    return image;
}

// The header call: the image the rows go into, of the request's depth and size.
ImgImage* imageOfHeader(const FilterRequest& request)
{
    // FIXME: a crop rectangle in bounds is not applied yet; the sink builds the whole image.
    if (request.bounds[1] != request.bounds[3]) return nullptr;
    LONG width = request.width;
    LONG height = request.height;
    if (width <= 0 || height <= 0) return nullptr;
    LONG xRes = request.xResolution, yRes = request.yResolution;
    switch (request.bitsPerPixel) {
    case 1:
        return isBlackWhite(request) ? ImgCreate(IMG_TYPE_BIT, width, height, xRes, yRes)
                                     : paletted(request, width, height);
    case 4:
        return paletted(request, width, height);
    case 8:
        return isGreyRamp(request) ? ImgCreate(IMG_TYPE_GREY, width, height, xRes, yRes)
                                   : paletted(request, width, height);
    case 24:
        return ImgCreate(IMG_TYPE_RGB, width, height, xRes, yRes);
    case 32:
        return ImgCreate(IMG_TYPE_QUAD, width, height, xRes, yRes);
    default:
        return nullptr;
    }
}

} // namespace

LONG FilterImageRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                        LONG firstRow, LONG progress, LONG firstColumn, FilterState* state)
{
    if (!state) return 0;
    if (rowCount == 0) {
        auto* request = static_cast<FilterRequest*>(const_cast<void*>(pixels));
        if (!request || !state->headerPending || state->targetImage) return 0;
        ImgImage* image = imageOfHeader(*request);
        if (!image) return 0;
        state->request = request;
        state->requestCopy = *request;
        state->progressProc = request->progressProc;
        state->targetImage = image;
        state->headerPending = 0;
        return 1;
    }
    auto* image = static_cast<ImgImage*>(state->targetImage);
    if (!image || !pixels || rowCount < 0 || bitsPerPixel != image->bitsPerPixel) return 0;
    LONG count = width < 0 ? -static_cast<int64_t>(width) : width;
    if (firstColumn < 0 || count > image->width - firstColumn) return 0;
    // Only whole bytes are copied, so a row that starts inside a byte is refused.
    if ((static_cast<int64_t>(firstColumn) * bitsPerPixel) % 8 != 0) return 0;
    size_t offset = static_cast<size_t>(firstColumn) * bitsPerPixel / 8;
    size_t bytes = (static_cast<size_t>(count) * bitsPerPixel + 7) / 8;
    if (stride >= 0 && static_cast<size_t>(stride) < bytes && rowCount > 1) return 0;
    int direction = width < 0 ? -1 : 1;
    for (LONG r = 0; r < rowCount; ++r) {
        int64_t target = firstRow + static_cast<int64_t>(direction) * r;
        if (target < 0 || target >= image->height) return 0;
        const BYTE* source = static_cast<const BYTE*>(pixels) + static_cast<ptrdiff_t>(r) * stride;
        memcpy(image->pixels + target * image->rowBytes + offset, source, bytes);
    }
    FilterRequest* request = state->request;
    if (state->progressProc && request && !state->progressProc(progress, state->progressData)) {
        request->errorCode = FLT_ERR_CANCELLED;
        return 0;
    }
    return 1;
}
