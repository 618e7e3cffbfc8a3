// Packed device-independent bitmaps (one movable block: header, colour table, pixel rows) for the
// banded image output, and the small rectangle and quadrilateral helpers of rotated image frames.
#include "gdiutils/gdiutils_internal.h"

#include "colour/colour.h"
#include "imaging/imgcolortable.h"
#include "imaging/imgconvert.h"
#include "imaging/imgtypes.h"
#include "platform/gdi/print.h"
#include "platform/system/globalmem.h"
#include "platform/system/mmio.h"

#include <algorithm>
#include <cstring>

namespace {

bool isCore(const void* dib)
{
    DWORD size;
    std::memcpy(&size, dib, 4);
    return size == sizeof(BITMAPCOREHEADER);
}

int bitsFor(int depth)
{
    return depth < 2 ? 1 : depth <= 4 ? 4 : depth < 9 ? 8 : 24;
}

} // namespace

int GduDibColorCount(const void* dib)
{
    if (isCore(dib)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, dib, sizeof h);
        return h.bcBitCount == 1 ? 2 : h.bcBitCount == 4 ? 16 : h.bcBitCount == 8 ? 256 : 0;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    // A colours-used word from outside is held to what an 8-bit table can name, so that the
    // offset of the pixel rows stays bounded.
    if (h.biClrUsed != 0)
        return int(std::min<DWORD>(h.biClrUsed, 256));
    return h.biBitCount == 1 ? 2 : h.biBitCount == 4 ? 16 : h.biBitCount == 8 ? 256 : 0;
}

int GduDibColorTableSize(const void* dib)
{
    return GduDibColorCount(dib) * (isCore(dib) ? 3 : 4);
}

const BYTE* GduDibBits(const void* dib)
{
    const DWORD size = isCore(dib) ? DWORD(sizeof(BITMAPCOREHEADER)) : DWORD(sizeof(BITMAPINFOHEADER));
    return static_cast<const BYTE*>(dib) + size + GduDibColorTableSize(dib);
}

LONG GduDibWidth(const void* dib)
{
    if (isCore(dib)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, dib, sizeof h);
        return h.bcWidth;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    return h.biWidth;
}

LONG GduDibHeight(const void* dib)
{
    if (isCore(dib)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, dib, sizeof h);
        return h.bcHeight;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    return h.biHeight;
}

int GduDibBitCount(const void* dib)
{
    if (isCore(dib)) {
        BITMAPCOREHEADER h;
        std::memcpy(&h, dib, sizeof h);
        return h.bcBitCount;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    return h.biBitCount;
}

void GduInitDibHeader(BITMAPINFOHEADER* header, LONG width, LONG height, int depth)
{
    std::memset(header, 0, sizeof *header);
    header->biSize = sizeof *header;
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = WORD(bitsFor(depth));
    const double row = double(((int64_t(std::max<LONG>(width, 0)) * header->biBitCount + 31) >> 5) * 4);
    header->biSizeImage = DWORD(std::min(row * std::max<LONG>(height, 0), double(0xFFFFFFFFu)));
    if (header->biBitCount == 8)
        header->biClrUsed = header->biClrImportant = 236;
}

HGLOBAL GduAllocDib(LONG width, LONG height, int depth, const void* source, int copyColours)
{
    BITMAPINFOHEADER header;
    GduInitDibHeader(&header, width, height, depth);
    const int entries = header.biBitCount == 1 ? 2 : header.biBitCount == 4 ? 16 : header.biBitCount == 8 ? 236 : 0;
    const size_t bytes = sizeof header + size_t(entries) * 4 + header.biSizeImage;
    // A block must stay addressable by the 32-bit sizes of the format: larger ones are refused.
    if (width <= 0 || height <= 0 || header.biSizeImage > 0x7FFFFFFFu - 2048)
        return nullptr;
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    BYTE* p = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, &header, sizeof header);
    BYTE* table = p + sizeof header;
    if (depth == 1) {
        const BYTE bw[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        std::memcpy(table, bw, 8);
    } else if (depth < 24 && entries > 0) {
        if (copyColours && source) {
            const int wanted = header.biBitCount == 1 ? 2 : header.biBitCount == 4 ? 16 : 236;
            const int available = GduDibColorCount(source);
            const BYTE* from = static_cast<const BYTE*>(source) +
                               (isCore(source) ? sizeof(BITMAPCOREHEADER) : sizeof(BITMAPINFOHEADER));
            const int step = isCore(source) ? 3 : 4;
            for (int i = 0; i < std::min(wanted, available); ++i)
                std::memcpy(table + 4 * i, from + step * i, 3);
        } else {
            // Palette indices, the form StretchDIBits takes with DIB_PAL_COLORS.
            for (int i = 0; i < entries; ++i) {
                WORD index = WORD(i);
                std::memcpy(table + 2 * i, &index, 2);
            }
        }
    }
    GlobalUnlock(block);
    return block;
}

int GduIsRasterPrinterDC(const GduDrawContext* context)
{
    return context && context->dc && GduDeviceTechnology(context->dc->hdc) == DT_RASPRINTER ? 1 : 0;
}

void GduNormalizeRect(WorldRect* rect)
{
    if (rect->right < rect->left)
        std::swap(rect->left, rect->right);
    if (rect->top < rect->bottom)
        std::swap(rect->top, rect->bottom);
}

void GduQuadBounds(const POINT* points, WorldRect* out)
{
    GduPointsBounds(points, 4, out);
}

void GduQuadNodeTypes(BYTE* types)
{
    const BYTE quad[5] = {8, 64, 64, 64, 72};
    std::memcpy(types, quad, 5);
}

HGLOBAL GduImageToDib(const GduDrawContext* context, ImgPaintContext* conversion, const ImgImage* image)
{
    if (!context || !image || image->width <= 0 || image->height <= 0 || !image->pixels)
        return nullptr;
    const bool mask = image->type == IMG_TYPE_BIT;
    // Printers take 24-bit rows converted for printing; that conversion reads RGB and ink
    // images only, so other kinds take the way of the other devices.
    const bool printer = !mask && GduIsRasterPrinterDC(context) &&
                         (image->type == IMG_TYPE_RGB || image->type == IMG_TYPE_QUAD);
    const int depth = mask ? 1 : printer ? 24 : int(image->bitsPerPixel * std::max<LONG>(1, image->planes));
    HGLOBAL block = GduAllocDib(image->width, image->height, depth, nullptr, 0);
    BYTE* dib = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    if (!dib) {
        GlobalFree(block);
        return nullptr;
    }
    bool ok = true;
    BYTE* table = dib + sizeof(BITMAPINFOHEADER);
    if (mask) {
        ok = ImgPastePackedDib(conversion, dib, image) != FALSE;
        const BYTE bw[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        std::memcpy(table, bw, 8);
    } else if (printer) {
        const int sourceType = image->type == IMG_TYPE_RGB ? 5 : 3;
        const LONG sourceRow = image->rowBytes;
        const LONG destinationRow = ((image->width * 24 + 31) >> 5) * 4;
        const int pixelBytes = image->type == IMG_TYPE_RGB ? 3 : 4;
        if (sourceRow < LONG(image->width) * pixelBytes || int64_t(sourceRow) * image->height > image->pixelBytes)
            ok = false; // rows that do not hold the pixels they claim
        BYTE* bits = dib + GduDibColorTableSize(dib) + sizeof(BITMAPINFOHEADER);
        for (LONG row = 0; ok && row < image->height; ++row)
            ok = ClrConvertPixelRows(context->colorContext, image->pixels + size_t(sourceRow) * size_t(row),
                                     sourceType, bits + size_t(destinationRow) * size_t(row), ClrPurposePrinter,
                                     image->width, 1) != FALSE;
    } else {
        const int entries = GduDibColorCount(dib);
        for (int i = 0; i < entries; ++i) {
            BYTE red = 0, green = 0, blue = 0;
            if (image->colorTable && ImgGetColorTableEntry(image->colorTable, &red, &green, &blue, UINT(i))) {
                table[4 * i] = blue;
                table[4 * i + 1] = green;
                table[4 * i + 2] = red;
                table[4 * i + 3] = 0;
            }
        }
        ok = ImgPastePackedDib(conversion, dib, image) != FALSE;
    }
    GlobalUnlock(block);
    if (!ok) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

int GduPassThrough(GduPostScriptOutput* output, const BYTE* block)
{
    if (!output || output->errorFlag)
        return 0;
    int16_t count = 0;
    if (block)
        std::memcpy(&count, block, 2);
    if (!block || count < 0) {
        output->errorFlag = 1;
        return 0;
    }
    LONG written = -1;
    if ((output->flags & GduPostScriptToMask) == GduPostScriptToFile) {
        written = mmioWrite(static_cast<HMMIO>(output->output), reinterpret_cast<const char*>(block + 2), count);
    } else if (const auto* sdc = static_cast<const ScaledDC*>(output->output); sdc && sdc->hdc) {
        // The escape takes the whole block, count included, and answers the bytes it wrote.
        written = Escape(sdc->hdc, PASSTHROUGH, count + 2, reinterpret_cast<const char*>(block), nullptr);
    }
    if (written != count) {
        output->errorFlag = 1;
        return 0;
    }
    return 1;
}
