#include "filters/fltmodule.h"

#include <cstdlib>
#include <cstring>

bool FltModuleSizeAllowed(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= FLT_MAX_SIDE && height <= FLT_MAX_SIDE &&
           width * height <= FLT_MAX_PIXELS;
}

bool FltModuleSetPalette(FilterRequest* request, const BYTE* rgb, LONG count)
{
    FltModuleRelease(request);
    if (count <= 0) return true;
    auto* copy = static_cast<BYTE*>(malloc(static_cast<size_t>(count) * 3));
    if (!copy) return false;
    memcpy(copy, rgb, static_cast<size_t>(count) * 3);
    request->palette = copy;
    request->paletteCount = count;
    return true;
}

void FltModuleRelease(FilterRequest* request)
{
    free(const_cast<BYTE*>(request->palette));
    request->palette = nullptr;
    request->paletteCount = 0;
}

bool FltModuleSendHeader(FilterRequest* request)
{
    auto sink = reinterpret_cast<FilterRowProc>(request->rowProc);
    return sink && sink(request, 0, request->width, 0, request->bitsPerPixel, 0, 0, 0, request->filterState) != 0;
}

bool FltModuleSendRows(FilterRequest* request, const BYTE* rows, LONG stride, LONG firstRow, LONG count)
{
    auto sink = reinterpret_cast<FilterRowProc>(request->rowProc);
    LONG progress = request->height > 0 ? static_cast<LONG>((int64_t(firstRow + count) * 100) / request->height) : 100;
    // The target's row 0 is the picture's bottom row: rows counted from the top go downward
    // from the target row of the first one, which a negative width says.
    return sink && sink(rows, stride, -request->width, count, request->bitsPerPixel, request->height - 1 - firstRow,
                        progress, 0, request->filterState) != 0;
}

namespace {

// Page 2, a mask to combine with page 1.
const LONG kMaskPage[2] = {2, 2};
constexpr LONG kPassMask = 2;

} // namespace

void FltModuleNameMaskPage(FilterRequest* request)
{
    request->pageCount = 2;
    request->maskPage = kMaskPage;
}

bool FltModuleIsMaskPass(const FilterRequest* request) { return request->passKind == kPassMask; }

bool FltModuleSendMask(FilterRequest* request, const BYTE* rows)
{
    static const BYTE kBlackWhite[6] = {0, 0, 0, 255, 255, 255};
    request->bitsPerPixel = 1;
    if (!FltModuleSetPalette(request, kBlackWhite, 2)) return false;
    const LONG stride = (request->width + 7) / 8;
    return FltModuleSendHeader(request) && FltModuleSendRows(request, rows, stride, 0, request->height);
}

LONG FltModuleFail(FilterRequest* request, LONG code)
{
    if (request->errorCode == 0) request->errorCode = code;
    return 0;
}

LONG FltModuleDispatch(LONG message, FilterRequest* request, FltModuleStep open, FltModuleStep convert)
{
    if (!request) return 0;
    switch (message) {
    case FILTER_MSG_OPEN:
        return open(request);
    case FILTER_MSG_PREPARE:
        return 1;
    case FILTER_MSG_CONVERT:
        return convert(request);
    case FILTER_MSG_CLOSE:
        FltModuleRelease(request);
        return 1;
    default:
        return 0;
    }
}

bool FltModuleStartReader(const FilterRequest* request, FltModuleReader& reader)
{
    reader = {static_cast<const BYTE*>(request->sourceView), request->sourceView ? request->sourceSize : 0, 0};
    return reader.data != nullptr;
}

size_t FltModuleRead(FltModuleReader& reader, void* out, size_t count)
{
    size_t left = reader.position < reader.size ? reader.size - reader.position : 0;
    if (count > left) count = left;
    memcpy(out, reader.data + reader.position, count);
    reader.position += count;
    return count;
}
