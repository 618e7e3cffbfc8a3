#include "filters/fltmanager_internal.h"

#include "imaging/imgcolortable.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "imaging/imgstream.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"
#include "platform/system/files.h"
#include "platform/system/globalmem.h"
#include "foundation/affine.h"
#include "foundation/tmp.h"
#include "foundation/worldrect.h"
#include "colour/colour.h"
#include "fills/fillrecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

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

// Where the source's rows go: the modules deliver the picture as the file holds it, and the
// sink keeps the part that bounds names or scales the picture to its size.
struct TargetShape {
    LONG width = 0, height = 0; // of the image built
    bool scaled = false;        // the whole source resampled to width x height
    LONG left = 0, top = 0;     // the crop's first source column and row (rows counted from the top)
};

// With empty bounds (top equal to bottom) the whole source; with FLT_REQ_BOUNDS_AS_GIVEN or
// FLT_REQ_PREVIEW the source resampled to the size of bounds; otherwise the part of the source
// inside bounds (left, top, right, bottom, rows counted from the top, inclusive). False when
// nothing is left.
bool targetShape(const FilterRequest& request, TargetShape* shape)
{
    *shape = TargetShape{};
    const LONG* b = request.bounds;
    if (request.width <= 0 || request.height <= 0) return false;
    if (b[1] == b[3]) {
        shape->width = request.width;
        shape->height = request.height;
        return true;
    }
    if (request.flags & (FLT_REQ_BOUNDS_AS_GIVEN | FLT_REQ_PREVIEW)) {
        shape->width = b[2] - b[0] + 1;
        shape->height = b[3] - b[1] + 1;
        shape->scaled = shape->width != request.width || shape->height != request.height;
        return shape->width > 0 && shape->height > 0;
    }
    const LONG left = std::max<LONG>(b[0], 0), top = std::max<LONG>(b[1], 0);
    const LONG right = std::min(b[2], request.width - 1), bottom = std::min(b[3], request.height - 1);
    shape->left = left;
    shape->top = top;
    shape->width = right - left + 1;
    shape->height = bottom - top + 1;
    return shape->width > 0 && shape->height > 0;
}

// The image type of the request's depth and palette, and (paletted) a new colour table of the
// palette, which the caller frees. False for another depth or a palette that does not fit.
bool imageTypeOf(const FilterServiceTable& services, const FilterRequest& request, DWORD* outType,
                 ImgColorTable** outTable)
{
    DWORD& type = *outType;
    ImgColorTable*& table = *outTable;
    type = 0;
    table = nullptr;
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
        return false;
    }
    return type != IMG_TYPE_PALETTED || (table = tableOfPalette(services, request)) != nullptr;
}

// The header call: the shared image the rows go into, of the request's depth and target size.
UdxImage* imageOfHeader(const FilterServiceTable& services, const FilterRequest& request)
{
    TargetShape shape;
    DWORD type = 0;
    ImgColorTable* table = nullptr;
    if (!targetShape(request, &shape) || !imageTypeOf(services, request, &type, &table)) return nullptr;
    UdxImage* image =
        services.UdxCreateImage(type, table, shape.width, shape.height, request.xResolution, request.yResolution);
    // The shared image keeps a copy of the table.
    if (table) ImgDestroyColorTable(table);
    return image;
}

// The 32-bit aligned size of a row of the image engine.
size_t alignedRowBytes(LONG width, LONG bitsPerPixel)
{
    return (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Pixel `index` of a packed row of the depth.
void copyPixel(BYTE* to, LONG toIndex, const BYTE* from, LONG fromIndex, LONG bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1: {
        const bool set = (from[fromIndex >> 3] & (0x80 >> (fromIndex & 7))) != 0;
        const BYTE bit = static_cast<BYTE>(0x80 >> (toIndex & 7));
        to[toIndex >> 3] = static_cast<BYTE>(set ? to[toIndex >> 3] | bit : to[toIndex >> 3] & ~bit);
        break;
    }
    case 4: {
        const BYTE nibble = static_cast<BYTE>((fromIndex & 1) ? from[fromIndex >> 1] & 0x0F : from[fromIndex >> 1] >> 4);
        BYTE& out = to[toIndex >> 1];
        out = static_cast<BYTE>((toIndex & 1) ? (out & 0xF0) | nibble : (out & 0x0F) | (nibble << 4));
        break;
    }
    default: {
        const size_t bytes = static_cast<size_t>(bitsPerPixel) / 8;
        memcpy(to + toIndex * bytes, from + fromIndex * bytes, bytes);
        break;
    }
    }
}

// Writes delivered source rows (row numbers counted from the bottom, as the target's) into a
// target that holds only a part of the source or the source at another size: each target row
// takes the pixels of the source row it shows, nearest pixel when scaled. The rows hold count
// pixels each and go upward (direction 1) or downward (-1) from firstRow.
bool putShapedRows(const FilterServiceTable& services, MappedImage* mapped, const TargetShape& shape,
                   LONG sourceWidth, LONG sourceHeight, const BYTE* pixels, LONG stride, LONG count, int direction,
                   LONG rowCount, LONG bitsPerPixel, LONG firstRow, LONG firstColumn)
{
    std::vector<BYTE> row(alignedRowBytes(shape.width, bitsPerPixel));
    std::vector<LONG> columns(static_cast<size_t>(shape.width));
    for (LONG tx = 0; tx < shape.width; ++tx)
        columns[static_cast<size_t>(tx)] =
            shape.scaled ? static_cast<LONG>(static_cast<int64_t>(tx) * sourceWidth / shape.width) : shape.left + tx;
    for (LONG r = 0; r < rowCount; ++r) {
        const LONG sourceRow = firstRow + direction * r;
        const LONG fromTop = sourceHeight - 1 - sourceRow;
        const BYTE* from = pixels + static_cast<ptrdiff_t>(r) * stride;
        // The target rows (counted from the top) that show this source row.
        LONG firstTarget, endTarget;
        if (shape.scaled) {
            firstTarget = static_cast<LONG>((static_cast<int64_t>(fromTop) * shape.height + sourceHeight - 1) / sourceHeight);
            endTarget = static_cast<LONG>((static_cast<int64_t>(fromTop + 1) * shape.height + sourceHeight - 1) / sourceHeight);
        } else {
            firstTarget = fromTop - shape.top;
            endTarget = firstTarget + 1;
        }
        firstTarget = std::max<LONG>(firstTarget, 0);
        endTarget = std::min(endTarget, shape.height);
        if (firstTarget >= endTarget) continue;
        bool any = false;
        for (LONG tx = 0; tx < shape.width; ++tx) {
            const LONG column = columns[static_cast<size_t>(tx)] - firstColumn;
            if (column < 0 || column >= count) continue;
            copyPixel(row.data(), tx, from, column, bitsPerPixel);
            any = true;
        }
        if (!any) continue;
        for (LONG t = firstTarget; t < endTarget; ++t)
            if (!services.ImgPutMappedRows(mapped, bitsPerPixel, static_cast<LONG>(row.size()), 0,
                                           shape.height - 1 - t, shape.width, 1, row.data()))
                return false;
    }
    return true;
}

// The mask page a source names (FilterRequest::maskPage): its page number and kind.
constexpr LONG kMaskPageKindMask = 2;
constexpr LONG kPassMask = 2;

// The picture's world rectangle, centred on the origin: 10^10 / dots per kilometre is world
// units per pixel, and an unknown resolution counts as 96 dots per inch so that the picture
// still gets a size. A resolution so fine that a side would pass the range of a world
// rectangle scales both sides down alike: the picture keeps its proportions at the largest
// size a rectangle holds.
WorldRect pictureWorldRect(LONG width, LONG height, LONG xResolution, LONG yResolution)
{
    constexpr double kDefaultResolution = 96 / 0.0254 * 1000;
    // Half the largest side whose full width is still a LONG.
    constexpr double kLargestHalf = 0x3FFFFFFF;
    double halfWidth = width * 0.5 / (xResolution > 0 ? xResolution : kDefaultResolution) * 1e10;
    double halfHeight = height * 0.5 / (yResolution > 0 ? yResolution : kDefaultResolution) * 1e10;
    const double larger = std::max(std::fabs(halfWidth), std::fabs(halfHeight));
    if (larger > kLargestHalf) {
        halfWidth = halfWidth / larger * kLargestHalf;
        halfHeight = halfHeight / larger * kLargestHalf;
    }
    const auto x = static_cast<LONG>(halfWidth), y = static_cast<LONG>(halfHeight);
    return WorldRect{-x, y, x, -y};
}

// Converts the source's mask page through a copy of the request and gives the image the result
// as its mask. A mask that cannot be had leaves the image without one: the picture itself is
// still drawn.
void applyMaskPage(FilterRequest* request, UdxImage* image)
{
    const FilterServiceTable& services = *request->services;
    FilterRequest copy = *request;
    // The copy opens the page anew, with a state and a palette of its own, and leaves the
    // mask's image in its result instead of drawing it.
    // A source of several pictures names no page of its own for the mask: the chosen picture's
    // is made from that picture.
    copy.pageNumber = request->maskPage[0] ? request->maskPage[0] : request->pageNumber;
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
        const CFilterManager::GivenResolution& given = CFilterManager::Get().m_given;
        if (given.set && (request->flags & FLT_REQ_BOUNDS_AS_GIVEN)) {
            request->xResolution = given.x;
            request->yResolution = given.y;
        }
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
    // The rows must have the depth the header announced and fall inside the source.
    if (!mapped || !request || !request->services || !pixels || rowCount < 0 ||
        bitsPerPixel != state->requestCopy.bitsPerPixel)
        return 0;
    const FilterServiceTable& services = *request->services;
    TargetShape shape;
    if (!targetShape(state->requestCopy, &shape)) return 0;
    const LONG sourceWidth = state->requestCopy.width, sourceHeight = state->requestCopy.height;
    // The row's pixel count is checked in 64 bits: a width of INT_MIN has no LONG magnitude.
    const int64_t wideCount = width < 0 ? -static_cast<int64_t>(width) : width;
    if (firstColumn < 0 || wideCount > sourceWidth - firstColumn) return 0;
    const auto count = static_cast<LONG>(wideCount);
    const int direction = width < 0 ? -1 : 1;
    int64_t lastRow = firstRow + static_cast<int64_t>(direction) * (rowCount - 1);
    if (firstRow < 0 || firstRow >= sourceHeight || lastRow < 0 || lastRow >= sourceHeight) return 0;
    size_t rowBytes = alignedRowBytes(count, bitsPerPixel);
    if (shape.scaled || shape.left != 0 || shape.top != 0 || shape.width != sourceWidth ||
        shape.height != sourceHeight) {
        if (!putShapedRows(services, mapped, shape, sourceWidth, sourceHeight, static_cast<const BYTE*>(pixels),
                           stride, count, direction, rowCount, bitsPerPixel, firstRow, firstColumn))
            return 0;
    } else if (width >= 0 && stride >= 0 && static_cast<size_t>(stride) == rowBytes) {
        if (!services.ImgPutMappedRows(mapped, bitsPerPixel, stride, firstColumn, firstRow, count, rowCount,
                                       static_cast<const BYTE*>(pixels)))
            return 0;
    } else {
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

// ---- the memory and file sinks ---------------------------------------------------------------

namespace {

struct HeaderRelease {
    void operator()(ImgImage* image) const { ImgDestroy(image); }
};
using HeaderPtr = std::unique_ptr<ImgImage, HeaderRelease>;

// The header of the request's image over the pixels (which may be null while only sizes are
// wanted), its colour table owned by the header.
HeaderPtr headerOfRequest(const FilterRequest& request, BYTE* pixels)
{
    if (!request.services) return nullptr;
    TargetShape shape;
    DWORD type = 0;
    ImgColorTable* table = nullptr;
    if (!targetShape(request, &shape) || !imageTypeOf(*request.services, request, &type, &table)) return nullptr;
    static BYTE placeholder;
    BYTE* bits = pixels ? pixels : &placeholder;
    HeaderPtr header(table ? ImgCreatePalettedOnBits(table, shape.width, shape.height, request.bitsPerPixel, 1,
                                                     request.xResolution, request.yResolution, bits)
                           : ImgCreateOnBits(type, shape.width, shape.height, request.xResolution,
                                             request.yResolution, bits));
    if (!header) {
        if (table) ImgDestroyColorTable(table);
        return nullptr;
    }
    if (table) header->flags &= ~IMG_FLAG_SHARED_TABLE;
    return header;
}

LONG reportProgress(FilterState* state, LONG progress)
{
    if (!state->progressProc) return 1;
    if (state->progressProc(progress, state->progressData)) return 1;
    if (state->request) state->request->errorCode = FLT_ERR_CANCELLED;
    return 0;
}

bool writeAt(HANDLE file, int64_t position, const void* bytes, size_t count)
{
    LONG high = static_cast<LONG>(position >> 32);
    if (SetFilePointer(file, static_cast<LONG>(position & 0xFFFFFFFF), &high, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return false;
    DWORD written = 0;
    return WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) && written == count;
}

// The checks every row call of the two sinks makes: the header came, the depth is the
// announced one and the rows lie inside the image. The row size in the target, or 0.
size_t rowCallSize(FilterState* state, const void* pixels, LONG width, LONG rowCount, LONG bitsPerPixel,
                   LONG firstRow, LONG* outHeight)
{
    if (!state || state->headerPending || !pixels || rowCount < 0 || bitsPerPixel != state->requestCopy.bitsPerPixel)
        return 0;
    TargetShape shape;
    if (!targetShape(state->requestCopy, &shape)) return 0;
    const LONG count = width < 0 ? -width : width;
    const int64_t lastRow = firstRow + static_cast<int64_t>(width < 0 ? -1 : 1) * (rowCount - 1);
    if (count > shape.width || firstRow < 0 || firstRow >= shape.height || lastRow < 0 || lastRow >= shape.height)
        return 0;
    *outHeight = shape.height;
    return alignedRowBytes(count, bitsPerPixel);
}

} // namespace

size_t FilterRasterOutputSize(const FilterRequest& request)
{
    TargetShape shape;
    if (!targetShape(request, &shape)) return 0;
    size_t row = 0;
    switch (request.bitsPerPixel) {
    case 1: row = (static_cast<size_t>(shape.width) + 7) / 8; break;
    case 4: row = (static_cast<size_t>(shape.width) + 1) / 2; break;
    case 8: row = static_cast<size_t>(shape.width); break;
    case 16:
    case 24: row = 3 * static_cast<size_t>(shape.width); break;
    case 32: row = 4 * static_cast<size_t>(shape.width); break;
    default: return 0;
    }
    row = (row + 3) / 4 * 4;
    size_t size = IMG_STREAM_IMAGE_HEADER_BYTES + row * static_cast<size_t>(shape.height);
    if (request.flags & FLT_REQ_OUTPUT_FILE)
        size += IMG_STREAM_FILE_HEADER_BYTES + (request.paletteCount != 0 ? 12 + 3 * static_cast<size_t>(request.paletteCount) : 0);
    return size;
}

LONG FilterRasterHeaderSizes(const ImgImage* image, DWORD* outPixelOffset, DWORD* outTotal)
{
    if (!image) return 0;
    DWORD pixelOffset = 0;
    const DWORD total = ImgLayoutImageStream(image, IMG_STREAM_FILE_HEADER_BYTES, &pixelOffset, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr);
    if (outPixelOffset) *outPixelOffset = pixelOffset;
    if (outTotal) *outTotal = total;
    return 1;
}

LONG FilterColorTableBytes(const ImgImage* image)
{
    return image ? static_cast<LONG>(ImgColorTableStreamSize(image->colorTable)) : 0;
}

LONG FilterBuildRasterFileHeader(std::vector<BYTE>* block, const ImgImage* image)
{
    DWORD pixelOffset = 0, total = 0;
    if (!block || !FilterRasterHeaderSizes(image, &pixelOffset, &total)) return 0;
    block->assign(pixelOffset, 0);
    ImgInitStreamHeader(block->data(), total, pixelOffset);
    ImgLayoutImageStream(image, IMG_STREAM_FILE_HEADER_BYTES, nullptr, nullptr, nullptr, nullptr,
                         block->data() + IMG_STREAM_FILE_HEADER_BYTES, nullptr, nullptr);
    if (const ImgColorTable* table = image->colorTable) {
        BYTE* out = block->data() + IMG_STREAM_FILE_HEADER_BYTES + IMG_STREAM_IMAGE_HEADER_BYTES;
        out[0] = static_cast<BYTE>(table->kind);
        out[1] = static_cast<BYTE>(table->kind >> 8);
        out[2] = static_cast<BYTE>(table->count);
        out[3] = static_cast<BYTE>(static_cast<WORD>(table->count) >> 8);
        const size_t entries = 3 * static_cast<size_t>(table->count > 0 ? table->count : 0);
        memcpy(out + 12, ImgTableEntries(const_cast<ImgColorTable*>(table)), entries);
    }
    return 1;
}

LONG FilterMemoryRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel,
                         LONG firstRow, LONG progress, LONG, FilterState* state)
{
    if (!state) return 0;
    if (rowCount == 0) {
        auto* request = static_cast<FilterRequest*>(const_cast<void*>(pixels));
        if (!request || !state->headerPending || !request->outputView) return 0;
        state->request = request;
        state->requestCopy = *request;
        state->progressProc = request->progressProc;
        auto* block = static_cast<BYTE*>(request->outputView);
        HeaderPtr header = headerOfRequest(*request, block + IMG_STREAM_IMAGE_HEADER_BYTES);
        if (!header) return 0;
        // The block holds no colour table: its header names the pixels right after it.
        ImgColorTable* table = header->colorTable;
        header->colorTable = nullptr;
        ImgLayoutImageStream(header.get(), 0, nullptr, nullptr, nullptr, nullptr, block, nullptr, nullptr);
        header->colorTable = table;
        state->rowCursor = block + IMG_STREAM_IMAGE_HEADER_BYTES;
        state->headerPending = 0;
        return 1;
    }
    LONG height = 0;
    const size_t rowBytes = rowCallSize(state, pixels, width, rowCount, bitsPerPixel, firstRow, &height);
    if (rowBytes == 0) return 0;
    BYTE* destination = state->rowCursor + rowBytes * static_cast<size_t>(firstRow);
    const auto* source = static_cast<const BYTE*>(pixels);
    if (width < 0 || stride < 0 || static_cast<size_t>(stride) != rowBytes) {
        const ptrdiff_t step = width < 0 ? -static_cast<ptrdiff_t>(rowBytes) : static_cast<ptrdiff_t>(rowBytes);
        for (LONG r = 0; r < rowCount; ++r, destination += step)
            memcpy(destination, source + static_cast<ptrdiff_t>(r) * stride, rowBytes);
    } else {
        memcpy(destination, source, rowBytes * static_cast<size_t>(rowCount));
    }
    return reportProgress(state, progress);
}

LONG FilterFileRowSink(const void* pixels, LONG stride, LONG width, LONG rowCount, LONG bitsPerPixel, LONG firstRow,
                       LONG progress, LONG, FilterState* state)
{
    if (!state) return 0;
    if (rowCount == 0) {
        auto* request = static_cast<FilterRequest*>(const_cast<void*>(pixels));
        if (!request || !state->headerPending || !request->outputHandle) return 0;
        state->request = request;
        state->requestCopy = *request;
        state->progressProc = request->progressProc;
        HeaderPtr header = headerOfRequest(*request, nullptr);
        std::vector<BYTE> block;
        if (!header || !FilterBuildRasterFileHeader(&block, header.get())) return 0;
        if (!writeAt(request->outputHandle, 0, block.data(), block.size())) return 0;
        state->headerBytes = static_cast<LONG>(block.size());
        state->headerPending = 0;
        return 1;
    }
    LONG height = 0;
    const size_t rowBytes = rowCallSize(state, pixels, width, rowCount, bitsPerPixel, firstRow, &height);
    if (rowBytes == 0 || !state->request) return 0;
    HANDLE file = state->request->outputHandle;
    const int64_t position = state->headerBytes + static_cast<int64_t>(rowBytes) * firstRow;
    const auto* source = static_cast<const BYTE*>(pixels);
    if (width < 0 || stride < 0 || static_cast<size_t>(stride) != rowBytes) {
        const int64_t step = width < 0 ? -static_cast<int64_t>(rowBytes) : static_cast<int64_t>(rowBytes);
        for (LONG r = 0; r < rowCount; ++r)
            if (!writeAt(file, position + step * r, source + static_cast<ptrdiff_t>(r) * stride, rowBytes)) return 0;
    } else if (!writeAt(file, position, source, rowBytes * static_cast<size_t>(rowCount))) {
        return 0;
    }
    return reportProgress(state, progress);
}

// ---- raster export --------------------------------------------------------------------------

bool FilterFillRasterImageBlock(const FilterRequest& request, MemorySinkBlock* block)
{
    MemorySinkKind kind;
    const bool grey = request.filterState && request.filterState->greyChoice;
    switch (request.bitsPerPixel) {
    case 1: kind = MemorySinkBit; break;
    case 4: kind = grey ? MemorySinkGrey4 : MemorySinkColor4; break;
    case 8: kind = grey ? MemorySinkGrey : MemorySinkColor8; break;
    case 24: kind = MemorySinkRgb; break;
    case 32: kind = MemorySinkQuad; break;
    default: return false;
    }
    if (request.width <= 0 || request.height <= 0) return false;
    *block = MemorySinkBlock{};
    block->createMode = 1;
    block->kind = kind;
    block->width = request.width;
    block->height = request.height;
    // Dots per kilometre to dots per inch.
    constexpr double kInchesPerKilometre = 39370.07874015748;
    constexpr LONG kDefaultDpi = 300;
    block->xResolution = request.xResolution > 0 ? static_cast<LONG>(request.xResolution / kInchesPerKilometre + 0.5)
                                                 : kDefaultDpi;
    block->yResolution = request.yResolution > 0 ? static_cast<LONG>(request.yResolution / kInchesPerKilometre + 0.5)
                                                 : kDefaultDpi;
    const LONG* b = request.bounds;
    block->worldRect = b[1] != b[3] ? WorldRect{b[0], b[1], b[2], b[3]} : WorldRect{-1016000, 1397000, 1016000, -1397000};
    // The rasterise settings' choices: diffusion (dither mode 3) or none, smoothed painting.
    const FilterState* state = request.filterState;
    block->ditherMode = state && state->ditherChoice ? 3 : 0;
    block->smooth = state ? state->rasterOption : 0;
    return true;
}

bool FilterPaletteFromImage(FilterRequest* request, const ImgImage* image, std::vector<BYTE>* storage)
{
    if (!request || !image || !storage) return false;
    const LONG bits = image->type == IMG_TYPE_BIT ? 1 : image->type == IMG_TYPE_GREY ? 8 : image->bitsPerPixel;
    if (bits > 8) return true;
    const ImgColorTable* table = image->colorTable;
    const LONG count = table && table->count > 0 ? table->count : 1L << bits;
    try {
        storage->assign(3 * static_cast<size_t>(count), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BYTE* out = storage->data();
    for (LONG i = 0; i < count; ++i) {
        BYTE rgb[3] = {};
        if (image->type == IMG_TYPE_BIT) {
            rgb[0] = rgb[1] = rgb[2] = i == 0 ? 0 : 255;
        } else if (image->type == IMG_TYPE_GREY) {
            rgb[0] = rgb[1] = rgb[2] = static_cast<BYTE>(i);
        } else if (bits == 4 && (!table || table->kind == IMG_TABLE_GREYS)) {
            rgb[0] = rgb[1] = rgb[2] = static_cast<BYTE>(17 * i);
        } else if (table) {
            // The engine keeps blue, green, red; the request's palette is red first.
            const BYTE* e = ImgTableEntries(const_cast<ImgColorTable*>(table)) + 3 * i;
            rgb[0] = e[2], rgb[1] = e[1], rgb[2] = e[0];
        }
        memcpy(out + 3 * i, rgb, 3);
    }
    request->paletteCount = count;
    request->palette = storage->data();
    return true;
}

LONG FilterDrawRasterResult(FilterRequest* request)
{
    auto* image = static_cast<UdxImage*>(request->resultObject);
    auto* table = static_cast<FilterDrawingTable*>(request->drawTable);
    if (!image || !request->services) return 0;
    const FilterServiceTable& services = *request->services;
    if (request->maskPage && request->maskPage[1] == kMaskPageKindMask) {
        if (request->maskPage[0] && request->pageNumber > 1) {
            // The mask page is not a picture of its own.
            services.UdxReleaseImage(image);
            request->resultObject = nullptr;
            return 1;
        }
        applyMaskPage(request, image);
    }
    // With a mask file beside it, the raster file serves as the image's companion, a storage
    // block that lives for the drawing.
    const int companion = request->maskFileName && request->maskFileName[0] && request->tempFileName
                              ? TmpRegisterFileName(request->tempFileName)
                              : 0;
    LONG width = request->width, height = request->height;
    if (request->bounds[1] != request->bounds[3]) {
        width = request->bounds[2] - request->bounds[0] + 1;
        height = request->bounds[3] - request->bounds[1] + 1;
    }
    WorldRect world = pictureWorldRect(width, height, request->xResolution, request->yResolution);
    const int nameLength = request->fileName ? static_cast<int>(strlen(request->fileName)) : 0;
    if (companion)
        services.UdxSetImageLinkName(image, reinterpret_cast<UdxImage*>(static_cast<intptr_t>(companion)),
                                     request->fileName, nameLength);
    if (request->flags & FLT_REQ_ATTACH_NAME && request->fileName)
        services.UdxSetImageName(image, request->fileName, nameLength);
    AffineMatrix identity;
    services.MatSetIdentity(&identity);
    // A one-bit picture carries its two colours: a black fill and a white outline one unit wide.
    const bool oneBit = request->bitsPerPixel == 1;
    FillUniform black = {};
    black.header.type = FillTypeUniform;
    ClrInitRgbBlack(&black.color);
    PSOptionsInit(&black.psOptions);
    OutlineRecord white;
    OutlineRecordInitDefault(&white, TRUE);
    white.width = 1;
    ClrInitRgbWhite(&white.color);
    const UdxAttributePair colours = {&black.header, &white, nullptr, 0, nullptr};
    LONG drawn = table && table->DrawBitmap
                     ? table->DrawBitmap(table->receiver, oneBit ? &colours : nullptr, image, oneBit ? 2 : 5, &world,
                                         &identity, nullptr, companion, 0)
                     : 1;
    services.UdxReleaseImage(image);
    request->resultObject = nullptr;
    if (companion) TmpRelease(companion);
    return drawn == 0 ? 1 : 0;
}

LONG FltMgrDrawRasterised(FilterRequest* request)
{
    if (!request || !request->outputView) return 0;
    auto* image = static_cast<ImgImage*>(request->outputView);
    request->outputView = nullptr;
    UdxImage* shared = UdxCreateImageCopy(image);
    ImgDestroy(image);
    if (!shared) return 0;
    // The picture is the memory image whole, at the pixel size and resolutions the
    // rasterising gave; the vector picture's bounds no longer size it.
    FilterRequest drawing = *request;
    drawing.bounds[0] = drawing.bounds[1] = drawing.bounds[2] = drawing.bounds[3] = 0;
    drawing.maskPage = nullptr;
    drawing.resultObject = shared;
    if (!drawing.services) drawing.services = FltMgrGetServiceTable();
    return FilterDrawRasterResult(&drawing);
}
