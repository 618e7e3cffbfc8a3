#include "filters/fltmodule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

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
const LONG kMaskOfChosenPicture[2] = {0, 2};
constexpr LONG kPassMask = 2;

} // namespace

void FltModuleNameMaskPage(FilterRequest* request)
{
    if (request->pageCount > 1) {
        request->maskPage = kMaskOfChosenPicture;
        return;
    }
    request->pageCount = 2;
    request->maskPage = kMaskPage;
}

LONG FltModuleChosenPicture(const FilterRequest* request, LONG count)
{
    return request->pageNumber >= 1 && request->pageNumber <= count ? request->pageNumber - 1 : 0;
}

LONG FltModuleBrowsePages(FilterRequest* request)
{
    // The second page of a single picture is its mask, which is not browsed.
    if (request->pageCount > 1 && request->maskPage != kMaskPage) request->reportFlags |= FLT_REPORT_PAGES;
    return 1;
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

LONG FltModuleDispatch(LONG message, FilterRequest* request, FltModuleStep open, FltModuleStep convert,
                       FltModuleStep exportPicture, FltModuleStep queryPages)
{
    if (!request) return 0;
    switch (message) {
    case FILTER_MSG_EXPORT:
        return exportPicture ? exportPicture(request) : 0;
    case FILTER_MSG_END_EXPORT:
        return exportPicture ? 1 : 0;
    case FILTER_MSG_OPEN:
        return open(request);
    case FILTER_MSG_PREPARE:
        return 1;
    case FILTER_MSG_CONVERT:
        return convert(request);
    case FILTER_MSG_CLOSE:
        FltModuleRelease(request);
        return 1;
    case FILTER_MSG_QUERY_PAGES:
        return queryPages ? queryPages(request) : 0;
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

bool FltModuleExportRgb(FilterRequest* request, std::vector<BYTE>* rgb)
{
    const auto* pixels = static_cast<const BYTE*>(request->outputView);
    const LONG bits = request->bitsPerPixel;
    if (!pixels || !FltModuleSizeAllowed(request->width, request->height) ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
        return false;
    }
    if (bits <= 8 && (!request->palette || request->paletteCount <= 0)) {
        FltModuleFail(request, FLT_ERR_UNKNOWN_TYPE);
        return false;
    }
    const size_t width = static_cast<size_t>(request->width), height = static_cast<size_t>(request->height);
    const size_t rowBytes = ((width * static_cast<size_t>(bits) + 31) / 32) * 4;
    try {
        rgb->assign(width * height * 3, 0);
    } catch (const std::bad_alloc&) {
        FltModuleFail(request, FLT_ERR_MEMORY);
        return false;
    }
    for (size_t y = 0; y < height; ++y) {
        const BYTE* row = pixels + (height - 1 - y) * rowBytes;
        BYTE* out = rgb->data() + y * width * 3;
        for (size_t x = 0; x < width; ++x, out += 3) {
            if (bits == 24) {
                const BYTE* p = row + x * 3;
                out[0] = p[2], out[1] = p[1], out[2] = p[0];
                continue;
            }
            if (bits == 32) {
                // Cyan, magenta, yellow and black: each colour is what its ink and the black
                // leave of full strength.
                const BYTE* p = row + x * 4;
                for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>(std::max(0, 255 - p[c] - p[3]));
                continue;
            }
            // Indexes, the leftmost pixel in the high bits; one the palette lacks is black.
            const size_t bit = x * static_cast<size_t>(bits);
            const LONG index = (row[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & ((1 << bits) - 1);
            if (index < request->paletteCount) memcpy(out, request->palette + 3 * index, 3);
        }
    }
    return true;
}

bool FltModuleWriteOut(FilterRequest* request, const std::vector<BYTE>& bytes)
{
    auto writer = reinterpret_cast<FilterWriteProc>(request->rowProc);
    if (!writer) return FltModuleFail(request, FLT_ERR_OPEN_FILE) != 0;
    constexpr size_t kPiece = 65536;
    for (size_t at = 0; at < bytes.size(); at += kPiece) {
        const size_t count = std::min(kPiece, bytes.size() - at);
        const LONG progress = static_cast<LONG>((at + count) * 100 / bytes.size());
        if (!writer(bytes.data() + at, request, static_cast<LONG>(count), progress, request->filterState))
            return FltModuleFail(request, FLT_ERR_OPEN_FILE) != 0;
    }
    return true;
}

LONG FltModuleExportEncoded(FilterRequest* request, FltModuleEncoder encode)
{
    std::vector<BYTE> rgb, file;
    if (!FltModuleExportRgb(request, &rgb)) return 0;
    if (!encode(request, rgb, &file)) return FltModuleFail(request, FLT_ERR_MEMORY);
    return FltModuleWriteOut(request, file) ? 1 : 0;
}

size_t FltModuleShownIndex(int orientation, size_t r, size_t c, size_t storedWidth, size_t storedHeight)
{
    size_t x = c, y = r;
    switch (orientation) {
    case 2: x = storedWidth - 1 - c; break;
    case 3: x = storedWidth - 1 - c; y = storedHeight - 1 - r; break;
    case 4: y = storedHeight - 1 - r; break;
    case 5: x = r; y = c; break;
    case 6: x = storedHeight - 1 - r; y = c; break;
    case 7: x = storedHeight - 1 - r; y = storedWidth - 1 - c; break;
    case 8: x = r; y = storedWidth - 1 - c; break;
    default: break;
    }
    return y * (FltModuleOrientationTurns(orientation) ? storedHeight : storedWidth) + x;
}
