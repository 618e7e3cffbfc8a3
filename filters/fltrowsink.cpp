#include "filters/fltmanager_internal.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "foundation/affine.h"
#include "foundation/worldrect.h"

#include <cstring>

// The image-building row sink makes the shared image through the services table, as a module's
// own sink would, and writes the rows the module delivers into its master.

namespace {

bool isBlackWhite(const FilterRequest& request)
{
    static const BYTE kBlackWhite[6] = {0, 0, 0, 255, 255, 255};
    return request.paletteCount == 2 && request.palette && memcmp(request.palette, kBlackWhite, 6) == 0;
}

// A colour table of the request's palette, classified; null when the palette does not fit the
// depth.
ImgColorTable* tableOfPalette(const FilterServiceTable& services, const FilterRequest& request)
{
    LONG limit = 1L << request.bitsPerPixel;
    if (!request.palette || request.paletteCount < 1 || request.paletteCount > limit) return nullptr;
    ImgColorTable* table = services.ImgCreateColorTable(IMG_TABLE_GENERAL, request.paletteCount);
    if (!table) return nullptr;
    for (LONG i = 0; i < request.paletteCount; ++i) {
        const BYTE* rgb = request.palette + i * 3;
        services.ImgSetColorTableEntry(table, static_cast<UINT>(i), rgb[0], rgb[1], rgb[2]);
    }
    services.ImgClassifyColorTable(table);
    return table;
}

// The header call: the shared image the rows go into, of the request's depth and size.
UdxImage* imageOfHeader(const FilterServiceTable& services, const FilterRequest& request)
{
    // FIXME: a crop rectangle in bounds is not applied yet; the sink builds the whole image.
    if (request.bounds[1] != request.bounds[3]) return nullptr;
    LONG width = request.width;
    LONG height = request.height;
    if (width <= 0 || height <= 0) return nullptr;
    DWORD type = 0;
    ImgColorTable* table = nullptr;
    switch (request.bitsPerPixel) {
    case 1:
        if (isBlackWhite(request)) {
            type = IMG_TYPE_BIT;
            break;
        }
        [[fallthrough]];
    case 4:
        type = IMG_TYPE_PALETTED;
        break;
    case 8:
        type = FltMgrIsGreyPalette(&request) ? IMG_TYPE_GREY : IMG_TYPE_PALETTED;
        break;
    case 24:
        type = IMG_TYPE_RGB;
        break;
    case 32:
        type = IMG_TYPE_QUAD;
        break;
    default:
        return nullptr;
    }
    if (type == IMG_TYPE_PALETTED && !(table = tableOfPalette(services, request))) return nullptr;
    UdxImage* image = services.UdxCreateImage(type, table, width, height, request.xResolution, request.yResolution);
    // The shared image keeps a copy of the table.
    if (table) ImgDestroyColorTable(table);
    return image;
}

// The 32-bit aligned size of a row of the image engine.
size_t alignedRowBytes(LONG width, LONG bitsPerPixel)
{
    return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// The mask page a source names (FilterRequest::maskPage): its page number and kind.
constexpr LONG kMaskPageKindMask = 2;
constexpr LONG kPassMask = 2;

// Converts the source's mask page through a copy of the request and gives the image the result
// as its mask. A mask that cannot be had leaves the image without one: the picture itself is
// still drawn.
void applyMaskPage(FilterRequest* request, UdxImage* image)
{
    const FilterServiceTable& services = *request->services;
    FilterRequest copy = *request;
    // The copy opens the page anew, with a state and a palette of its own, and leaves the
    // mask's image in its result instead of drawing it.
    copy.pageNumber = request->maskPage[0];
    copy.flags &= ~FLT_REQ_DRAW_RASTER;
    copy.filterState = nullptr;
    copy.palette = nullptr;
    copy.paletteCount = 0;
    copy.errorText = nullptr;
    copy.resultObject = nullptr;
    if (FltMgrOpenSource(&copy)) {
        copy.passKind = kPassMask;
        if (FltMgrConvert(&copy)) {
            auto* mask = static_cast<UdxImage*>(copy.resultObject);
            services.UdxSetImageMask(image, mask);
            services.UdxReleaseImage(mask);
            copy.resultObject = nullptr;
        }
    }
    // Closing the copy frees its state and palette; the source stays mapped and open for the
    // request.
    copy.sourceView = nullptr;
    copy.fileName = nullptr;
    copy.sourceHandle = nullptr;
    (void)FltMgrCloseSource(&copy);
    FltMgrFreeErrorText(&copy);
}

} // namespace

LONG FilterImageRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                        LONG firstRow, LONG progress, LONG firstColumn, FilterState* state)
{
    if (!state) return 0;
    if (rowCount == 0) {
        auto* request = static_cast<FilterRequest*>(const_cast<void*>(pixels));
        if (!request || !request->services || !state->headerPending || state->targetImage) return 0;
        const FilterServiceTable& services = *request->services;
        UdxImage* image = imageOfHeader(services, *request);
        if (!image) return 0;
        request->resultObject = image;
        state->request = request;
        state->requestCopy = *request;
        state->progressProc = request->progressProc;
        state->targetImage = services.UdxGetImage(image);
        state->headerPending = 0;
        return 1;
    }
    auto* mapped = static_cast<MappedImage*>(state->targetImage);
    FilterRequest* request = state->request;
    // The rows must have the depth the header announced and fall inside the image.
    if (!mapped || !request || !request->services || !pixels || rowCount < 0 ||
        bitsPerPixel != state->requestCopy.bitsPerPixel)
        return 0;
    const FilterServiceTable& services = *request->services;
    const ImgImage* header = mapped->image;
    LONG count = width < 0 ? -static_cast<int64_t>(width) : width;
    if (firstColumn < 0 || count > header->width - firstColumn) return 0;
    int64_t lastRow = firstRow + static_cast<int64_t>(width < 0 ? -1 : 1) * (rowCount - 1);
    if (firstRow < 0 || firstRow >= header->height || lastRow < 0 || lastRow >= header->height) return 0;
    size_t rowBytes = alignedRowBytes(count, bitsPerPixel);
    if (width >= 0 && stride >= 0 && static_cast<size_t>(stride) == rowBytes) {
        if (!services.ImgPutMappedRows(mapped, bitsPerPixel, stride, firstColumn, firstRow, count, rowCount,
                                       static_cast<const BYTE*>(pixels)))
            return 0;
    } else {
        int direction = width < 0 ? -1 : 1;
        for (LONG r = 0; r < rowCount; ++r) {
            const BYTE* source = static_cast<const BYTE*>(pixels) + static_cast<ptrdiff_t>(r) * stride;
            if (!services.ImgPutMappedRows(mapped, bitsPerPixel, stride, firstColumn,
                                           firstRow + direction * r, count, 1, source))
                return 0;
        }
    }
    if (state->progressProc) {
        LONG pages = request->pageCount < 1 ? 1 : request->pageCount;
        LONG value = ((request->pageNumber - 1) * 100 + progress) / pages;
        if (!state->progressProc(value, state->progressData)) {
            request->errorCode = FLT_ERR_CANCELLED;
            return 0;
        }
    }
    return 1;
}

LONG FilterDrawRasterResult(FilterRequest* request)
{
    auto* image = static_cast<UdxImage*>(request->resultObject);
    auto* table = static_cast<FilterDrawingTable*>(request->drawTable);
    if (!image || !request->services) return 0;
    const FilterServiceTable& services = *request->services;
    if (request->maskPage && request->maskPage[1] == kMaskPageKindMask) {
        if (request->pageNumber > 1) {
            // The mask page is not a picture of its own.
            services.UdxReleaseImage(image);
            request->resultObject = nullptr;
            return 1;
        }
        applyMaskPage(request, image);
    }
    // FIXME: a mask file's companion image is not drawn yet; no module writes one.
    LONG width = request->width, height = request->height;
    if (request->bounds[1] != request->bounds[3]) {
        width = request->bounds[2] - request->bounds[0] + 1;
        height = request->bounds[3] - request->bounds[1] + 1;
    }
    // 10^10 / dots per kilometre is world units per pixel; an unknown resolution counts as
    // 96 dots per inch so that the picture still gets a size.
    constexpr double kDefaultResolution = 96 / 0.0254 * 1000;
    double xResolution = request->xResolution > 0 ? request->xResolution : kDefaultResolution;
    double yResolution = request->yResolution > 0 ? request->yResolution : kDefaultResolution;
    auto halfWidth = static_cast<LONG>(width * 0.5 / xResolution * 1e10);
    auto halfHeight = static_cast<LONG>(height * 0.5 / yResolution * 1e10);
    WorldRect world{-halfWidth, halfHeight, halfWidth, -halfHeight};
    if (request->flags & FLT_REQ_ATTACH_NAME && request->fileName)
        services.UdxSetImageName(image, request->fileName, static_cast<int>(strlen(request->fileName)));
    AffineMatrix identity;
    services.MatSetIdentity(&identity);
    // FIXME: a one-bit picture is drawn without its black fill and white outline records.
    int kind = request->bitsPerPixel == 1 ? 2 : 5;
    LONG drawn = table && table->DrawBitmap
                     ? table->DrawBitmap(table->receiver, nullptr, image, kind, &world, &identity, nullptr, 0, 0)
                     : 1;
    services.UdxReleaseImage(image);
    request->resultObject = nullptr;
    return drawn == 0 ? 1 : 0;
}
